// `tsuzuri update` and `tsuzuri check`; see scriptcommand.h.
#include "app/scriptcommand.h"

#include "app/linediff.h"
#include "app/scriptproject.h"
#include "app/scriptreport.h"
#include "document/finishplan.h"
#include "document/kanryou.h"
#include "document/markdownreadme.h"
#include "document/readmeformat.h"
#include "document/release.h"
#include "document/settei.h"
#include "document/textlayout.h"
#include "platform/filewriter.h"
#include "platform/programfolder.h"
#include "platform/savefile.h"
#include "project/projectfacts.h"
#include "template/templatefile.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace tsuzuri {

namespace {

// Also the initial value of Options::historySection, so it takes effect when --history-from comes
// without --history-section. scriptCommandHelp() spells the same heading out in its text; a change
// here has to be made there too.
const QString kDefaultHistory = u"VerUp履歴"_s;

// The facts a script can set: the fields the read-me's header shows, in
// its rows' order.
std::vector<const SetteiField *> facts()
{
    std::vector<const SetteiField *> fields;
    for (const HeaderRow &row : headerRows()) {
        for (const SetteiField &field : setteiFields()) {
            if (field.text == row.field)
                fields.push_back(&field);
        }
    }
    return fields;
}

// The field that FIELD of --set names: its English key, the label a
// read-me shows (the text layout's header label, which Markdown's list
// uses too), the wizard's caption of the field, or the field's own name;
// ASCII letters in any case.
QString settei::*factNamed(const QString &name)
{
    const QString key = name.trimmed();
    const auto same = [&](const QString &candidate) {
        return candidate.compare(key, Qt::CaseInsensitive) == 0;
    };
    const std::vector<const SetteiField *> fields = facts();
    // The keys first, then the labels: the names a script is told of.
    for (const SetteiField *field : fields) {
        if (same(field->key) || same(field->headerLabel.trimmed()))
            return field->text;
    }
    for (const SetteiField *field : fields) {
        if (same(field->caption) || same(field->name))
            return field->text;
    }
    return nullptr;
}

QString knownFieldNames()
{
    QStringList keys;
    QStringList labels;
    for (const SetteiField *field : facts()) {
        keys << field->key;
        labels << field->headerLabel.trimmed();
    }
    return (keys + labels).join(u", "_s);
}

// The options of update and check: one row each builds the parser's
// option and its lines of --help.
struct ScriptOption
{
    QStringList names; // the long name last, as messages name it
    QString valueName; // empty for a switch
    QString help;      // its lines in --help, one "\n" between lines
};

int displayWidth(const QString &text)
{
    int width = 0;
    for (const QChar c : text)
        width += c.unicode() >= 0x1100 ? 2 : 1;
    return width;
}

// The lines of --set's help that list the fields: each field's label and
// its key, in the header's order.
QString fieldListHelp()
{
    QStringList lines;
    int widest = 0;
    for (const SetteiField *field : facts())
        widest = std::max(widest, displayWidth(field->headerLabel.trimmed()));
    for (const SetteiField *field : facts()) {
        const QString label = field->headerLabel.trimmed();
        lines << u"  "_s + label + QString(widest - displayWidth(label) + 2, u' ') + field->key;
    }
    return lines.join(u'\n');
}

const std::vector<ScriptOption> &scriptOptions()
{
    static const std::vector<ScriptOption> options = {
        {{u"version"_s},
         u"版"_s,
         u"バージョンを「版」にします。最初の数字の前の\n"
         u"「v」は版に含めません（v1.03 は 1.03）。"_s},
        {{u"version-from"_s},
         u"読み込み元"_s,
         u"バージョンをプロジェクトから読みます。読み込み元は\n"
         u"cmake（CMakeLists.txt の project() の VERSION）、\n"
         u"npm（package.json）、cargo（Cargo.toml）、python\n"
         u"（pyproject.toml）、dotnet（.csproj と\n"
         u"Directory.Build.props）、git（一番新しいタグ）、\n"
         u"exe:PATH（Windows のプログラムのバージョン情報）、\n"
         u"auto（cmake、npm、cargo、python、dotnet、git の順に\n"
         u"見て、最初にバージョンがあるもの）。--version と\n"
         u"--set の version とは一緒に使えません。check では\n"
         u"違っている欄に読み込み元の場所（CMakeLists.txt:3）\n"
         u"を添えます。"_s},
        {{u"facts-from"_s},
         u"読み込み元"_s,
         u"読み込み元（--version-from と同じ名前）にある欄を\n"
         u"すべて使います: ソフト名、作成者、バージョン、\n"
         u"ホームページ、メール。auto は欄ごとに最初にある\n"
         u"もの。--version-from のバージョン、--set、\n"
         u"--version、--date は、これより後に効きます。\n"
         u"読み込み元がない、値が一つもない、値が変数で\n"
         u"決まらないときはステータス 2 で、何も書き込みません。"_s},
        {{u"date"_s},
         u"日付"_s,
         u"作成日時を「日付」にします。today は今日の日付\n"
         u"（SOURCE_DATE_EPOCH があればその時刻のUTCの日付）。\n"
         u"日付は 2026-12-20、2026/12/20、2026年12月20日の\n"
         u"どれかの形で。ファイルが使っている書き方\n"
         u"（2026/12/20、2026-12-20、2026年12月20日）で書き、\n"
         u"分からなければ YYYY/MM/DD で書きます。"_s},
        {{u"set"_s},
         u"欄=値"_s,
         u"ヘッダの欄のどれかを「値」にします\n"
         u"（そのまま書きます）。欄はRead Meに出る名前か\n"
         u"英語の名前で:\n"_s +
             fieldListHelp() + u"\n--version と --date はこれより後に効きます。"_s},
        {{u"add-section"_s},
         u"見出し"_s,
         u"まだない見出しを最後の見出しの後に足します\n"
         u"（ウィザードの「追加」と同じく空行二つと一緒に）。\n"
         u"何度でも指定できます。"_s},
        {{u"history-from"_s},
         u"ファイル"_s,
         u"変更履歴の一番新しい版を、履歴の見出しの先頭に\n"
         u"書きます。その見出しがまだその版を書いていない\n"
         u"ときだけなので、二度実行しても一度だけ入ります。\n"
         u"見出しがなければ作ります。--version（--set の\n"
         u"version）がないときは、ヘッダのバージョンも版の\n"
         u"番号にし、--date（date）もなければ作成日時も版の\n"
         u"日付にします。読める変更履歴は二つの形です:\n"
         u"  ChangeLog 形式:  「1.03 2026-12-20」の行と、\n"
         u"    その下の字下げした行（# で始まる行は注釈）\n"
         u"  Keep a Changelog:「## [1.03] - 2026-12-20」と\n"
         u"    その下のリスト（[Unreleased] は飛ばします）\n"
         u"変更履歴は Read Me と同じに読みます（BOM の\n"
         u"有無を含めた UTF-8、BOM のある UTF-16、UTF-8 で\n"
         u"なければシフトJIS）。版の最初の数字の前の「v」は\n"
         u"版に含めません。\n"
         u"書く形:\n"
         u"  .txt: 「Ver 1.03（2026/12/20）」の行と、字下げを\n"
         u"    全角空白一つにした各行（Keep a Changelog の\n"
         u"    「- 」は「・」、「### Added」は「[Added]」）\n"
         u"  .md:  「### 1.03 (2026/12/20)」、空行、そして\n"
         u"    ChangeLog 形式の行は段落（「-」「*」「・」で\n"
         u"    始まる行はリスト）、Keep a Changelog の行は\n"
         u"    そのまま（### は #### に）\n"
         u"日付はファイルのヘッダの書き方で書きます。"_s},
        {{u"history-section"_s}, u"見出し"_s, u"履歴の見出し（既定: VerUp履歴）。"_s},
        {{u"dry-run"_s}, {}, u"update: 何も書き込まず、変わる所を差分で示します。"_s},
        {{u"diff"_s}, {}, u"update: 書き込み、変わる所を差分でも示します。"_s},
        {{u"lossy"_s},
         {},
         u"シフトJIS（コードページ932）で書けない文字を「?」に\n"
         u"して書きます（ウィザードの「書き込む」と同じ）。"_s},
        {{u"format"_s},
         u"形式"_s,
         u"知らせの形式: text（既定。これまでどおり）、github\n"
         u"（見つけたことと誤りの一つずつを GitHub Actions の\n"
         u"注釈「::error file=…,line=…::…」に）、json（ファイル\n"
         u"ごとに一行のJSON）。github と json は標準出力に出し、\n"
         u"差分は出しません。"_s},
        {{u"project"_s},
         u"フォルダ"_s,
         u"プロジェクトのフォルダ（既定: それぞれのRead Meの\n"
         u"フォルダ）。--version-from と --facts-from はここを\n"
         u"読みます。"_s},
        {{u"encoding"_s},
         u"文字コード"_s,
         u"new: .txt の文字コード。cp932（シフトJIS、既定）か\n"
         u"utf-8（BOM付き）。"_s},
        {{u"template"_s},
         u"名前"_s,
         u"new: 保存したテンプレート「名前」から始めます\n"
         u"（ウィザードの「テンプレートをロードする」と同じ）。"_s},
        {{u"force"_s}, {}, u"new: ファイルがすでにあっても置き換えます。"_s},
        {{u"adopt"_s},
         {},
         u"TSUZURIの形でないRead Meも取り込みます: タイトル、\n"
         u"見出し、事実として読んだ行を標準エラーに示し、\n"
         u"ヘッダ（.md は事実のリスト）を書き足します。\n"
         u"ほかの行はすべてそのまま残します。"_s},
        {{u"h"_s, u"help"_s}, {}, u"この説明を表示します。"_s},
    };
    return options;
}

const ScriptOption *scriptOptionNamed(QStringView name)
{
    for (const ScriptOption &option : scriptOptions()) {
        if (option.names.contains(name))
            return &option;
    }
    return nullptr;
}

// The lines of --help that list the options.
QString optionsHelp()
{
    constexpr int column = 27;
    QString text;
    for (const ScriptOption &option : scriptOptions()) {
        QStringList names;
        for (const QString &name : option.names)
            names << (name.size() == 1 ? u"-"_s : u"--"_s) + name;
        QString head = u"  "_s + names.join(u", "_s);
        if (!option.valueName.isEmpty())
            head += u' ' + option.valueName;
        const QStringList lines = option.help.split(u'\n');
        const int width = displayWidth(head);
        text += head + QString(std::max(1, column - width), u' ') + lines.constFirst() + u'\n';
        for (qsizetype i = 1; i < lines.size(); ++i)
            text += QString(column, u' ') + lines.at(i) + u'\n';
    }
    return text;
}

// Whether @p c would break the line a value is written in, or be written
// as a character that no editor shows: a control character, or a line or
// paragraph separator.
bool breaksLine(QChar c)
{
    return c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
           c == QChar::ParagraphSeparator;
}

// A text value given on the command line, made what the read-me's line is
// to hold: the line end at its end that `$(cat FILE)` leaves of a file
// saved with CR LF is dropped. False when a line break or another control
// character stands in what is left, which no line of a read-me can hold.
bool oneLineValue(QString &value)
{
    while (value.endsWith(u'\n') || value.endsWith(u'\r'))
        value.chop(1);
    return std::none_of(value.cbegin(), value.cend(), breaksLine);
}

struct Options
{
    bool check = false;
    bool create = false; // new
    QString command;     // "update", "check" or "new", for the messages
    ReportFormat format = ReportFormat::Text;
    // Where the project is: empty for each read-me's own folder.
    QString project;
    // The sources of facts that --version-from and --facts-from name.
    std::optional<FactSource> versionFrom;
    std::optional<FactSource> factsFrom;
    // new: the text format's encoding, the template to start from, and
    // whether a file standing there is replaced.
    QString combo8Text = choiceList(8).value(0);
    bool encodingGiven = false;
    QString templateName;
    bool force = false;
    std::optional<QString> version;
    std::optional<QDate> date;
    QList<std::pair<QString settei::*, QString>> sets;
    QStringList addSections;
    std::optional<ChangelogEntry> history;
    QString historySection = kDefaultHistory;
    bool dryRun = false;
    bool diff = false;
    bool lossy = false;
    bool adopt = false; // take up read-mes not in the program's layout
    QStringList files;

    // The folder whose project files the facts of the read-me at @p path
    // come from.
    QString projectFor(const QString &path) const
    {
        return project.isEmpty() ? QFileInfo(path).absolutePath() : project;
    }
};

// What one file would become.
struct Planned
{
    QString given;
    QString path;
    QByteArray before;
    QByteArray after;
    QString beforeText;
    QString afterText;
    // The facts as the file holds them and as the options make them, in
    // the header's order (facts()), and the file's extension.
    QStringList factsBefore;
    QStringList factsAfter;
    QString extension;
    // new: a file stood at the path, which --force replaces.
    bool existed = false;
    // Where the project gave a fact the record holds in the end, by the
    // field's name ("ver" → "CMakeLists.txt:3").
    QHash<QString, QString> sources;
};

// Where the project gave each fact that @p record holds in the end: a fact
// that an option overrode is the option's.
void noteSources(const std::optional<ProjectFacts> &project, const settei &record, Planned &planned)
{
    if (!project)
        return;
    for (const project::ProjectFact &fact : project->facts) {
        const SetteiField *field = setteiField(fact.field);
        if (field && field->text && record.*field->text == fact.value)
            planned.sources.insert(fact.field, project->place(fact));
    }
}

// The lines of the file that hold the facts, in the header's order, from 1;
// 0 where it is not known. The text layout has its header rows under the
// ruling line; a Markdown read-me its title and list where the parse found
// them, each checked against the line it names.
std::vector<int> factLines(const Planned &p)
{
    const int count = int(headerRows().size());
    std::vector<int> lines(size_t(count), 0);
    if (p.extension.compare(u".md"_s, Qt::CaseInsensitive) != 0) {
        for (int row = 0; row < count; ++row)
            lines[size_t(row)] = row + 2;
        return lines;
    }
    MarkdownReadme doc;
    if (!parseMarkdownReadme(p.before, doc) || doc.valueLines.size() < count)
        return lines;
    const QStringList text = diffLines(p.beforeText);
    int line = int(doc.beforeTitle.size()) + 1;
    const auto confirmed = [&](int at, const QByteArray &held) {
        const QString first = QString::fromUtf8(held.left(held.indexOf('\n'))).remove(u'\r');
        return at >= 1 && at <= text.size() && text.at(at - 1).endsWith(first) ? at : 0;
    };
    lines[0] = confirmed(line, doc.valueLines.at(0));
    line += int(doc.valueLines.at(0).count('\n')) + 1 + int(doc.beforeList.size());
    for (int row = 1; row < count; ++row) {
        if (row > 1)
            line += 1 + int(doc.entryGaps.value(row - 2).size());
        lines[size_t(row)] = confirmed(line, doc.valueLines.at(row));
    }
    return lines;
}

// The lines of @p before that differ in @p after, from 1: each line taken
// out or changed, and for lines only added the line they come before.
QList<int> changedLines(const QString &before, const QString &after)
{
    const QStringList old = diffLines(before);
    const QString diff = unifiedDiff(old, diffLines(after), u"a"_s, u"b"_s, 0);
    QList<int> lines;
    for (const QString &hunk : diff.split(u'\n')) {
        if (!hunk.startsWith(u"@@ -"_s))
            continue;
        const QString range = hunk.mid(4, hunk.indexOf(u' ', 4) - 4);
        const qsizetype comma = range.indexOf(u',');
        const int start = range.left(comma).toInt();
        const int length = comma < 0 ? 1 : range.mid(comma + 1).toInt();
        if (length == 0)
            lines << std::clamp(start + 1, 1, std::max(1, int(old.size())));
        for (int i = 0; i < length; ++i)
            lines << start + i;
    }
    return lines;
}

// The format new writes @p file in: Markdown for a ".md" name, the text
// format of --encoding otherwise.
const ReadmeFormat &newFormat(const Options &options, const QString &file)
{
    const ReadmeFormat &markdown = markdownFormat();
    if (file.endsWith(markdown.extension(), Qt::CaseInsensitive))
        return markdown;
    return readmeFormat(options.combo8Text);
}

QStringList factValues(const settei &s)
{
    QStringList values;
    for (const SetteiField *field : facts())
        values << s.*field->text;
    return values;
}

class Command
{
public:
    explicit Command(const ScriptOutput &output) : output_(output) {}

    int run(const QStringList &arguments);

private:
    // A line that tells what was done or found ("変更はありません: …"): on
    // standard error with the reasons, so that standard output holds the
    // diff alone, for patch or git apply.
    void out(const QString &text) const
    {
        if (output_.err)
            output_.err(text);
    }
    // The help, or a diff decoded for the terminal, on standard output.
    void print(const QString &text) const
    {
        if (output_.out)
            output_.out(text);
    }
    // A diff of a file's own bytes, on standard output as they are.
    void printBytes(const QByteArray &bytes) const
    {
        if (output_.outBytes)
            output_.outBytes(bytes);
        else if (output_.out)
            output_.out(QString::fromUtf8(bytes));
    }
    // What taking up @p given read in it, one line each, for standard error.
    QString adoptionReport(const QString &given, const ReadmeAdoption &adoption) const
    {
        QString text = u"取り込み: %1（%2に%3を書きます）\n"_s.arg(
            shown(given), adoption.headerPlace,
            adoption.headingsKeptAsWritten ? u"事実のリスト"_s : u"ヘッダ"_s);
        for (const AdoptedLine &line : adoption.lines) {
            QString kind;
            switch (line.kind) {
            case AdoptedLine::Kind::Title:
                kind = u"タイトル"_s;
                break;
            case AdoptedLine::Kind::Heading:
                kind = u"見出し「%1」"_s.arg(line.field);
                break;
            case AdoptedLine::Kind::Underline:
                kind = u"見出しの下線"_s;
                break;
            case AdoptedLine::Kind::Fact: {
                // By the key --set takes, as the script would name it.
                const SetteiField *field = setteiField(line.field);
                kind = u"事実 %1"_s.arg(field && !field->key.isEmpty() ? field->key : line.field);
                break;
            }
            case AdoptedLine::Kind::Ruling:
                kind = u"区切り線"_s;
                break;
            }
            text += u"  %1行目 %2: %3\n"_s.arg(line.line).arg(kind, line.text);
        }
        return text;
    }
    // A reason, on standard error, after the command's name.
    void fail(const QString &text) const
    {
        if (output_.err)
            output_.err(u"tsuzuri %1: %2\n"_s.arg(command_, text));
    }
    int usage(const QString &text)
    {
        fail(text);
        if (output_.err)
            output_.err(u"使い方は「tsuzuri %1 --help」で表示します。\n"_s.arg(command_));
        return failedRun(text, ScriptUsage);
    }
    // A failure that concerns the whole run, for the reports.
    int failedRun(const QString &text, int status)
    {
        errors_.append({status, text});
        return status;
    }
    // A failure of one file: told with its name, and kept in its report.
    int failFile(const QString &given, const QString &reason, int status)
    {
        fail(u"%1: %2"_s.arg(shown(given), reason));
        ScriptFileReport &report = reportOf(given);
        report.status = status;
        report.error = reason;
        return status;
    }
    ScriptFileReport &reportOf(const QString &given)
    {
        for (ScriptFileReport &report : reports_) {
            if (report.file == shown(given))
                return report;
        }
        reports_.push_back({});
        reports_.back().file = shown(given);
        return reports_.back();
    }
    // The reports of --format github and json, once the run is done.
    void printReports() const;

    // A path as the messages name it: as it was given on the command line
    // (a file's path made absolute is named as given too).
    QString shown(const QString &path) const
    {
        return QDir::toNativeSeparators(given_.value(path, path));
    }
    // What the parser would find wrong with @p arguments, the options named
    // as typed ("--bogus", where the parser says 'bogus'); empty for nothing.
    QString optionError(const QStringList &arguments) const;
    int parse(const QStringList &arguments, Options &options);
    // Prints the diff from what @p planned holds now to what it would hold.
    void showDiff(const Planned &planned) const;
    // Plans one file; returns its status (ScriptDone when it can be written).
    int plan(const Options &options, const QString &given, Planned &planned);
    // Plans a fresh read-me for new; returns its status (ScriptDone when it
    // can be written).
    int planNew(const Options &options, const QString &given, Planned &planned);
    using Planner = int (Command::*)(const Options &, const QString &, Planned &);
    // Plans each file given with @p planner; ScriptDone when all can be written.
    int planAll(const Options &options, Planner planner, std::vector<Planned> &planned);
    // The project's facts for the read-me at @p path, as the options ask
    // for them; status 2, told, where they cannot be had.
    int projectFacts(const Options &options, const QString &given, const QString &path,
                     std::optional<ProjectFacts> &facts);
    // The changes of the record that options make, in the order update
    // applies them: the project's facts first, then what the options give.
    void applyFacts(const Options &options, const std::optional<ProjectFacts> &project, settei &s,
                    DateStyle style) const;
    // Status 4, told, when @p file loses characters and --lossy is not given.
    int lossyRefusal(const Options &options, const QString &given, const FinishPlan &plan,
                     const PlannedFile &file);
    // What check found in a file that would change.
    QList<ScriptFinding> findingsOf(const Planned &planned) const;
    int execute(const QStringList &arguments);
    int runNew(const Options &options);

    const ScriptOutput &output_;
    QString command_ = u"update"_s;
    ReportFormat format_ = ReportFormat::Text;
    // What the run found, file by file in the order given, and the failures
    // that concern no one file.
    std::vector<ScriptFileReport> reports_;
    QList<std::pair<int, QString>> errors_;
    // The files given, by their absolute paths.
    QHash<QString, QString> given_;
    // Each file is read once in a run, for as long as it stays as it was.
    ReadmeReadings readings_{ReadmeReadings::Trust::WholeRun};
    // Each project once, however many read-mes take their facts from it.
    ProjectFactReader projects_;
};

// The date for `--date today`. An unset or empty SOURCE_DATE_EPOCH gives the local date; 86400
// gives 1970-01-02 in any time zone. Text that is no number, or a negative one, is an error with
// its reason in @p why, rather than a silent fall back to the clock.
std::optional<QDate> today(QString &why)
{
    // Reproducible builds give the date of the sources, in UTC as that
    // convention has it.
    const QByteArray epoch = qgetenv("SOURCE_DATE_EPOCH");
    if (epoch.isEmpty())
        return QDate::currentDate();
    bool ok = false;
    const qint64 seconds = epoch.trimmed().toLongLong(&ok);
    if (!ok || seconds < 0) {
        why = u"SOURCE_DATE_EPOCH「%1」は秒数ではありません"_s.arg(QString::fromLocal8Bit(epoch));
        return std::nullopt;
    }
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).date();
}

int Command::parse(const QStringList &arguments, Options &options)
{
    options.command = command_;
    options.check = command_ == u"check"_s;
    options.create = command_ == u"new"_s;

    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const ScriptOption &option : scriptOptions())
        parser.addOption(QCommandLineOption(option.names, option.help, option.valueName));
    parser.addPositionalArgument(u"FILE"_s, {}, u"FILE..."_s);
    // The program's name and the command's stand where the parser takes
    // the program's name.
    QStringList rest = arguments.mid(2);
    if (const QString error = optionError(rest); !error.isEmpty())
        return usage(error);
    rest.prepend(u"tsuzuri "_s + command_);
    if (!parser.parse(rest))
        return usage(parser.errorText());
    const QString help = u"help"_s;
    const QString version = u"version"_s;
    const QString date = u"date"_s;
    const QString set = u"set"_s;
    const QString addSection = u"add-section"_s;
    const QString historyFrom = u"history-from"_s;
    const QString historySection = u"history-section"_s;
    const QString dryRun = u"dry-run"_s;
    const QString diff = u"diff"_s;
    const QString lossy = u"lossy"_s;
    const QString format = u"format"_s;
    const QString project = u"project"_s;
    const QString versionFrom = u"version-from"_s;
    const QString factsFrom = u"facts-from"_s;
    const QString encoding = u"encoding"_s;
    const QString templateOption = u"template"_s;
    const QString force = u"force"_s;
    if (parser.isSet(help)) {
        print(scriptCommandHelp());
        return -1;
    }

    if (options.check && (parser.isSet(dryRun) || parser.isSet(diff)))
        return usage(u"check は書き込まないので --dry-run と --diff は使えません"_s);
    if (options.create) {
        for (const QString &option : {dryRun, diff, historyFrom, historySection}) {
            if (parser.isSet(option))
                return usage(u"new では --%1 は使えません"_s.arg(option));
        }
    } else {
        for (const QString &option : {encoding, templateOption, force}) {
            if (parser.isSet(option))
                return usage(u"--%1 は new だけのオプションです"_s.arg(option));
        }
    }
    options.dryRun = parser.isSet(dryRun);
    options.diff = parser.isSet(diff);
    options.lossy = parser.isSet(lossy);
    options.adopt = parser.isSet(u"adopt"_s);

    const auto single = [&](const QString &option, QString &value) {
        const QStringList values = parser.values(option);
        if (values.size() > 1) {
            usage(u"--%1 は一度だけ指定できます"_s.arg(option));
            return false;
        }
        if (!values.isEmpty())
            value = values.constFirst();
        return true;
    };
    // A text the read-me is to hold: one line, its line end dropped.
    const auto line = [&](const QString &option, QString &value) {
        if (oneLineValue(value))
            return true;
        usage(
            u"--%1 の値に改行か制御文字があります（Read Meの一行に書けません）。何も書き込んでいません"_s
                .arg(option));
        return false;
    };
    QString text;
    if (!single(format, text))
        return ScriptUsage;
    if (parser.isSet(format)) {
        if (text == u"text"_s)
            options.format = ReportFormat::Text;
        else if (text == u"github"_s)
            options.format = ReportFormat::GitHub;
        else if (text == u"json"_s)
            options.format = ReportFormat::Json;
        else
            return usage(u"--format「%1」はありません（text、github、json のどれか）"_s.arg(text));
    }
    text.clear();
    // A path is taken as given, whatever characters it holds.
    if (!single(project, text))
        return ScriptUsage;
    if (parser.isSet(project)) {
        if (!QFileInfo(text).isDir())
            return usage(u"--project「%1」はフォルダではありません"_s.arg(shown(text)));
        options.project = QFileInfo(text).absoluteFilePath();
    }
    for (const auto &[option, source] :
         {std::pair{versionFrom, &options.versionFrom}, std::pair{factsFrom, &options.factsFrom}}) {
        text.clear();
        if (!single(option, text))
            return ScriptUsage;
        if (!parser.isSet(option))
            continue;
        QString why;
        *source = parseFactSource(text, why);
        if (!*source)
            return usage(u"--%1: %2"_s.arg(option, why));
    }
    if (options.versionFrom && parser.isSet(version))
        return usage(
            u"--version-from と --version は一緒に使えません（バージョンはどちらか一つから）"_s);
    text.clear();
    if (!single(encoding, text))
        return ScriptUsage;
    if (parser.isSet(encoding)) {
        const QString name = text.toLower();
        if (name == u"cp932"_s)
            options.combo8Text = choiceList(8).value(0);
        else if (name == u"utf-8"_s)
            options.combo8Text = choiceList(8).value(1);
        else
            return usage(u"--encoding「%1」はありません（cp932 か utf-8）"_s.arg(text));
        options.encodingGiven = true;
    }
    text.clear();
    if (!single(templateOption, text))
        return ScriptUsage;
    if (parser.isSet(templateOption)) {
        if (const QString why = templateNameRefusal(text); !why.isEmpty())
            return usage(u"--template「%1」: %2"_s.arg(text, why));
        options.templateName = text;
    }
    options.force = parser.isSet(force);
    text.clear();
    if (!single(version, text) || !line(version, text))
        return ScriptUsage;
    if (parser.isSet(version))
        options.version = versionNumber(text);
    text.clear();
    if (!single(date, text) || !line(date, text))
        return ScriptUsage;
    if (parser.isSet(date)) {
        if (text == u"today"_s) {
            QString why;
            options.date = today(why);
            if (!options.date)
                return usage(why);
        } else {
            const QDate given = parseDate(text);
            if (!given.isValid())
                return usage(u"--date「%1」は日付ではありません（today、2026-12-20、2026/12/20、"
                             u"2026年12月20日のどれかの形で）"_s.arg(text));
            options.date = given;
        }
    }

    for (const QString &assignment : parser.values(set)) {
        const qsizetype eq = assignment.indexOf(u'=');
        if (eq <= 0)
            return usage(u"--set「%1」は「欄=値」の形ではありません"_s.arg(assignment));
        const QString name = assignment.left(eq);
        QString settei::*field = factNamed(name);
        if (!field) {
            const QString why =
                u"欄「%1」はありません（使える欄: %2）"_s.arg(name, knownFieldNames());
            fail(why);
            return failedRun(why, ScriptCannotUpdate);
        }
        QString value = assignment.mid(eq + 1);
        if (!line(set, value))
            return ScriptUsage;
        if (options.versionFrom && field == &settei::ver)
            return usage(
                u"--version-from と --set の version は一緒に使えません（バージョンはどちらか一つから）"_s);
        options.sets.append({field, value});
    }
    for (QString heading : parser.values(addSection)) {
        if (!line(addSection, heading))
            return ScriptUsage;
        if (heading.isEmpty())
            return usage(u"--add-section の見出しが空です"_s);
        options.addSections << heading;
    }

    text.clear();
    if (!single(historySection, text) || !line(historySection, text))
        return ScriptUsage;
    if (parser.isSet(historySection)) {
        if (!parser.isSet(historyFrom))
            return usage(u"--history-section は --history-from と一緒に使います"_s);
        if (text.isEmpty())
            return usage(u"--history-section の見出しが空です"_s);
        options.historySection = text;
    }
    text.clear();
    // A path is taken as given, whatever characters it holds.
    if (!single(historyFrom, text))
        return ScriptUsage;
    if (parser.isSet(historyFrom)) {
        QByteArray bytes;
        if (const platform::FileResult read = platform::readWholeFile(text, bytes); !read) {
            const QString why =
                u"%1: 変更履歴を読み込めませんでした: %2"_s.arg(shown(text), read.reason);
            fail(why);
            return failedRun(why, ScriptUsage);
        }
        ChangelogEntry entry;
        QString why, changelog;
        if (!decodeChangelog(bytes, changelog, why)) {
            why = u"%1: 変更履歴の文字コードを読み取れません: %2"_s.arg(shown(text), why);
            fail(why);
            return failedRun(why, ScriptUsage);
        }
        if (!newestChangelogEntry(changelog, entry, why)) {
            why = u"%1: 変更履歴の一番新しい版を読み取れません: %2"_s.arg(shown(text), why);
            fail(why);
            return failedRun(why, ScriptUsage);
        }
        options.history = entry;
    }

    options.files = parser.positionalArguments();
    if (options.files.isEmpty())
        return usage(u"Read Meのファイルを指定してください"_s);
    if (options.create && options.encodingGiven) {
        for (const QString &file : std::as_const(options.files)) {
            if (&newFormat(options, file) == &markdownFormat())
                return usage(u"--encoding は .txt のファイルのためのものです（%1）"_s.arg(file));
        }
    }
    return ScriptDone;
}

QString Command::optionError(const QStringList &arguments) const
{
    // As QCommandLineParser reads them: "--" ends the options; a word
    // behind one dash or two is an option's name, up to an "="; an option
    // that takes a value takes the next argument when no "=" gives one.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == u"--"_s)
            break;
        if (argument.size() < 2 || !argument.startsWith(u'-'))
            continue;
        const qsizetype eq = argument.indexOf(u'=');
        const QString typed = eq < 0 ? argument : argument.left(eq);
        const QStringView name = QStringView(typed).sliced(typed.startsWith(u"--"_s) ? 2 : 1);
        const ScriptOption *option = scriptOptionNamed(name);
        if (!option)
            return u"オプション「%1」はありません"_s.arg(typed);
        if (option->valueName.isEmpty()) {
            if (eq >= 0)
                return u"オプション「%1」は値を取りません"_s.arg(typed);
        } else if (eq < 0) {
            if (i + 1 == arguments.size())
                return u"オプション「%1」には値が要ります"_s.arg(typed);
            ++i;
        }
    }
    return {};
}

int Command::plan(const Options &options, const QString &given, Planned &planned)
{
    planned.given = given;
    planned.path = QFileInfo(given).absoluteFilePath();
    const platform::PathRules rules = platform::PathRules::native();
    // One reading of the file serves the opening, the plan and the diff.
    platform::FileResult read;
    ReadmeAdoption adoption;
    if (const ReadmeFormat *kind = readmeFormatOfFile(planned.path)) {
        const std::shared_ptr<const ReadmeReading> reading = readings_.reading(planned.path, *kind);
        read = reading->read;
        planned.before = reading->bytes;
        adoption = reading->parsed.adoption;
    } else {
        read = platform::readWholeFile(planned.path, planned.before);
    }
    if (!read)
        return failFile(given, u"Read Meを読み込めませんでした: "_s + read.reason, ScriptUsage);

    // A file the program did not write is rewritten only when asked: a
    // script never changes a foreign file by surprise.
    if (adoption.adopted && !options.adopt)
        return failFile(
            given,
            u"このファイルは更新できません: %1（取り込むには --adopt を付けてください）"_s.arg(
                adoption.notOwn),
            ScriptCannotUpdate);
    if (adoption.adopted)
        out(adoptionReport(given, adoption));

    // The record, as the wizard has it once the file is opened into it.
    settei s = startupSettei(rules);
    if (const platform::FileResult opened =
            openReadmeByExtension(planned.path, rules, s, &readings_);
        !opened)
        return failFile(given, u"このファイルは更新できません: "_s + opened.reason,
                        ScriptCannotUpdate);
    s.Check1 = false;
    planned.factsBefore = factValues(s);
    const DateStyle style = dateStyleOf(s.nitiji);
    std::optional<ProjectFacts> project;
    if (const int status = projectFacts(options, given, planned.path, project);
        status != ScriptDone)
        return status;
    applyFacts(options, project, s, style);

    FinishPlan plan = planFinish(s, rules, &readings_);
    switch (plan.standing()) {
    case FinishPlan::Standing::Readme:
        break;
    case FinishPlan::Standing::OtherFile:
        return failFile(given, u"このファイルは更新できません: "_s + plan.existing().whyNot,
                        ScriptCannotUpdate);
    case FinishPlan::Standing::Nothing:
    case FinishPlan::Standing::OpenedIsGone:
        return failFile(given, u"Read Meを読み込めませんでした: ファイルが見つかりません"_s,
                        ScriptUsage);
    }
    planned.factsAfter = factValues(plan.record());
    noteSources(project, plan.record(), planned);
    planned.extension = plan.format().extension();

    if (options.history) {
        const ChangelogEntry &entry = *options.history;
        // Once the section names the version, the entry is there: a second
        // run adds nothing.
        if (!namesVersion(plan.sectionText(options.historySection), entry.version)) {
            const QStringList lines =
                historyEntryLines(entry, formatDate(entry.date, style), plan.format());
            if (!plan.putAtSectionTop(options.historySection, lines))
                return failFile(given, u"この形式には履歴を書き込めません"_s, ScriptCannotUpdate);
        }
    }

    const PlannedFile &file = plan.update();
    if (const int status = lossyRefusal(options, given, plan, file); status != ScriptDone)
        return status;
    planned.after = file.bytes;
    planned.afterText = file.text;
    planned.beforeText = plan.textOf(planned.before);
    return ScriptDone;
}

int Command::projectFacts(const Options &options, const QString &given, const QString &path,
                          std::optional<ProjectFacts> &facts)
{
    if (!options.versionFrom && !options.factsFrom)
        return ScriptDone;
    QString why;
    facts =
        projects_.factsFor(options.projectFor(path), options.versionFrom, options.factsFrom, why);
    if (!facts)
        return failFile(given, u"プロジェクトから読み込めません: "_s + why, ScriptUsage);
    return ScriptDone;
}

void Command::applyFacts(const Options &options, const std::optional<ProjectFacts> &project,
                         settei &s, DateStyle style) const
{
    // The project's facts give way to every value the options name.
    if (project) {
        for (const project::ProjectFact &fact : project->facts) {
            if (const SetteiField *field = setteiField(fact.field); field && field->text)
                s.*field->text = fact.value;
        }
    }
    const bool projectVersion = project && project->fact(u"ver");
    for (const auto &[field, value] : options.sets)
        s.*field = value;
    const auto addHeading = [&s](const QString &heading) {
        if (s.List2.contains(heading))
            return;
        // As the wizard's 追加 does: after the last heading, taken out of
        // the headings offered.
        s.List2.append(heading);
        s.List1.removeAll(heading);
    };
    for (const QString &heading : options.addSections)
        addHeading(heading);
    if (options.history) {
        addHeading(options.historySection);
        // With no version given, the release is the entry's: its version,
        // and its date unless one is given. A version given says the header
        // is set by the options alone, so that `check --version V
        // --history-from FILE` agrees with an update that also set the date.
        const auto setByOption = [&options](QString settei::*field) {
            return std::any_of(options.sets.cbegin(), options.sets.cend(),
                               [field](const auto &set) { return set.first == field; });
        };
        if (!options.version && !projectVersion && !setByOption(&settei::ver)) {
            s.ver = options.history->version;
            if (!options.date && !setByOption(&settei::nitiji))
                s.nitiji = formatDate(options.history->date, style);
        }
    }
    if (options.version)
        s.ver = *options.version;
    if (options.date)
        s.nitiji = formatDate(*options.date, style);
}

int Command::lossyRefusal(const Options &options, const QString &given, const FinishPlan &plan,
                          const PlannedFile &file)
{
    if (!file.lost.isEmpty() && !options.lossy) {
        QStringList lines;
        for (const UnmappableCharacter &c : plan.unmappable(file)) {
            QStringList places;
            for (const UnmappablePlace &place : c.places) {
                if (place.readme)
                    places << unmappablePlaceName(place);
            }
            lines << u"　「%1」(%2): %3"_s.arg(c.character, codePointsOf(c.character),
                                               places.join(u"、"_s));
        }
        return failFile(given,
                        u"次の文字はシフトJIS（コードページ932）で書けません。「?」にして書くには "
                        u"--lossy を付けます。何も書き込んでいません。\n"_s +
                            lines.join(u'\n'),
                        ScriptLossy);
    }
    return ScriptDone;
}

void Command::showDiff(const Planned &p) const
{
    const QString name = shown(p.given);
    // Bytes that are UTF-8 throughout a terminal shows as they are: their
    // diff is the bytes, which patch and git apply take back to exactly
    // what the update writes. Code page 932 and UTF-16 would show as
    // garbage, so their diff is of the lines as the file's encoding
    // decodes them.
    if (p.before.isValidUtf8() && p.after.isValidUtf8()) {
        printBytes(unifiedByteDiff(p.before, p.after, name.toUtf8(), name.toUtf8()));
        return;
    }
    QString diff = unifiedDiff(diffLines(p.beforeText), diffLines(p.afterText), name, name);
    // Bytes that change where the text does not (a line end, a byte that
    // does not decode) still make a change.
    if (diff.isEmpty())
        diff = u"--- %1\n+++ %1\n（文字は同じで、バイトだけが変わります）\n"_s.arg(name);
    print(diff);
}

// The report format that @p arguments ask for, read before the parser
// runs, so that a failure to parse is reported in it too; text for a value
// the parser will refuse.
ReportFormat formatIn(const QStringList &arguments)
{
    ReportFormat format = ReportFormat::Text;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == u"--"_s)
            break;
        QString value;
        if (argument == u"--format"_s || argument == u"-format"_s)
            value = arguments.value(++i);
        else if (argument.startsWith(u"--format="_s) || argument.startsWith(u"-format="_s))
            value = argument.mid(argument.indexOf(u'=') + 1);
        else
            continue;
        if (value == u"github"_s)
            format = ReportFormat::GitHub;
        else if (value == u"json"_s)
            format = ReportFormat::Json;
        else
            format = ReportFormat::Text;
    }
    return format;
}

int Command::run(const QStringList &arguments)
{
    command_ = arguments.value(1);
    format_ = formatIn(arguments.mid(2));
    const int status = execute(arguments);
    if (status >= 0)
        printReports();
    return status < 0 ? ScriptDone : status;
}

void Command::printReports() const
{
    switch (format_) {
    case ReportFormat::Text:
        return;
    case ReportFormat::GitHub:
        for (const auto &[status, error] : errors_)
            print(githubAnnotation({}, 0, error));
        for (const ScriptFileReport &report : reports_)
            print(githubReport(report));
        return;
    case ReportFormat::Json:
        for (const auto &[status, error] : errors_)
            print(jsonError(status, error));
        for (const ScriptFileReport &report : reports_)
            print(jsonReport(report));
        return;
    }
}

QList<ScriptFinding> Command::findingsOf(const Planned &p) const
{
    QList<ScriptFinding> findings;
    const std::vector<const SetteiField *> fields = facts();
    const std::vector<int> lines = factLines(p);
    QList<int> factAt;
    for (size_t i = 0; i < fields.size(); ++i) {
        factAt << lines.at(i);
        const QString was = p.factsBefore.value(qsizetype(i));
        const QString now = p.factsAfter.value(qsizetype(i));
        if (was == now)
            continue;
        ScriptFinding finding;
        finding.file = shown(p.given);
        finding.line = lines.at(i);
        finding.field = fields.at(i)->key;
        finding.label = fields.at(i)->headerLabel.trimmed();
        finding.readmeValue = was;
        finding.expected = now;
        finding.source = p.sources.value(fields.at(i)->name);
        findings << finding;
    }
    // What changes besides the facts (a section to add, a changelog entry,
    // a line the update writes anew) is one finding at its first line, so
    // that every file that would change is reported.
    const QStringList before = diffLines(p.beforeText);
    const QStringList after = diffLines(p.afterText);
    for (const int line : changedLines(p.beforeText, p.afterText)) {
        if (factAt.contains(line))
            continue;
        ScriptFinding finding;
        finding.file = shown(p.given);
        finding.line = line;
        finding.readmeValue = before.value(line - 1);
        findings << finding;
        break;
    }
    if (findings.isEmpty()) {
        // Bytes that change where no line of text does (a line end).
        ScriptFinding finding;
        finding.file = shown(p.given);
        findings << finding;
    }
    return findings;
}

// Plans every file given once (a file named twice is one), before any is
// written: all problems are told, the status being the first of 2, 3 and 4
// that any file has.
int Command::planAll(const Options &options, Planner planner, std::vector<Planned> &planned)
{
    QSet<QString> seen;
    QSet<int> statuses;
    for (const QString &given : std::as_const(options.files)) {
        const QString key = QFileInfo(given).absoluteFilePath();
        if (seen.contains(key))
            continue;
        seen.insert(key);
        given_.insert(key, given);
        reportOf(given);
        Planned p;
        const int status = (this->*planner)(options, given, p);
        if (status != ScriptDone)
            statuses.insert(status);
        else
            planned.push_back(std::move(p));
    }
    for (const int status : {ScriptUsage, ScriptCannotUpdate, ScriptLossy}) {
        if (statuses.contains(status)) {
            if (!options.check && options.files.size() > 1)
                fail(u"どのファイルも書き込んでいません。"_s);
            return status;
        }
    }
    return ScriptDone;
}

int Command::execute(const QStringList &arguments)
{
    Options options;
    if (const int status = parse(arguments, options); status != ScriptDone)
        return status;
    format_ = options.format;
    if (options.create)
        return runNew(options);

    std::vector<Planned> planned;
    if (const int status = planAll(options, &Command::plan, planned); status != ScriptDone)
        return status;

    const bool text = options.format == ReportFormat::Text;
    bool anyChange = false;
    // Written as Finish writes, all or none; each file must still hold the
    // bytes it was planned from, or another program saved it meanwhile.
    FinishDecision writes;
    for (const Planned &p : planned) {
        if (p.after == p.before) {
            out(u"変更はありません: %1\n"_s.arg(shown(p.given)));
            continue;
        }
        anyChange = true;
        ScriptFileReport &report = reportOf(p.given);
        report.changed = true;
        if (options.check) {
            report.status = ScriptWouldChange;
            report.findings = findingsOf(p);
            // file:line: message, as compilers write it, before the status
            // line; the diff stays on standard output.
            for (const ScriptFinding &finding : std::as_const(report.findings)) {
                const QString place = finding.line > 0
                                          ? u"%1:%2"_s.arg(finding.file).arg(finding.line)
                                          : finding.file;
                out(u"%1: %2\n"_s.arg(place, findingMessage(finding)));
            }
        }
        if (text && (options.check || options.dryRun || options.diff))
            showDiff(p);
        if (!options.check && !options.dryRun)
            writes.files.append({p.path, p.after, platform::FileExpectation::holding(p.before)});
        else if (options.dryRun)
            out(u"書き込みません（--dry-run）: %1\n"_s.arg(shown(p.given)));
        else
            out(u"更新が要ります: %1\n"_s.arg(shown(p.given)));
    }
    if (options.check)
        return anyChange ? ScriptWouldChange : ScriptDone;
    if (writes.files.isEmpty())
        return ScriptDone;

    if (const FinishResult written = carryOut(writes);
        written.status != FinishResult::Status::Written) {
        failFile(written.failure.path,
                 u"Read Meを書き込めませんでした: "_s + written.failure.reason, ScriptUsage);
        fail(u"どのファイルも書き込んでいません。"_s);
        return ScriptUsage;
    }
    for (const platform::FileToWrite &write : std::as_const(writes.files)) {
        reportOf(write.path).written = true;
        out(u"更新しました: %1\n"_s.arg(shown(write.path)));
    }
    return ScriptDone;
}

int Command::planNew(const Options &options, const QString &given, Planned &planned)
{
    planned.given = given;
    planned.path = QFileInfo(given).absoluteFilePath();
    const QFileInfo info(planned.path);
    if (info.isDir())
        return failFile(given, u"フォルダがあります。Read Meは書けません"_s, ScriptUsage);
    if (info.exists() || info.isSymLink()) {
        if (!options.force)
            return failFile(given,
                            u"ファイルがすでにあります。置き換えるには --force を付けます。"
                            u"何も書き込んでいません"_s,
                            ScriptUsage);
        planned.existed = true;
    }
    const QString folder = info.absolutePath();
    if (!QFileInfo(folder).isDir())
        return failFile(given,
                        u"保存先のフォルダがありません: "_s + QDir::toNativeSeparators(folder),
                        ScriptUsage);

    // The record as the wizard starts, or as the template loads it, with
    // the file's folder, name and format in place of the page 4 choices.
    const platform::PathRules rules = platform::PathRules::native();
    settei s = startupSettei(rules);
    if (!options.templateName.isEmpty()) {
        if (const platform::FileResult loaded =
                tmpyomi(options.templateName, platform::programFolder(), s);
            !loaded)
            return failFile(given, u"テンプレートを読み込めませんでした: "_s + loaded.reason,
                            ScriptUsage);
    }
    s.Check1 = false;
    const ReadmeFormat &format = newFormat(options, given);
    s.Combo8 = format.name();
    s.hozonsaki = QDir::toNativeSeparators(folder);
    s.Combo7 = info.fileName().endsWith(format.extension(), Qt::CaseInsensitive)
                   ? info.fileName().chopped(format.extension().size())
                   : info.fileName();
    std::optional<ProjectFacts> project;
    if (const int status = projectFacts(options, given, planned.path, project);
        status != ScriptDone)
        return status;
    applyFacts(options, project, s, dateStyleOf(s.nitiji));

    const FinishPlan plan = planFinish(s, rules, &readings_);
    if (const platform::FileResult refused = finishNameRefusal(plan, rules); !refused)
        return failFile(given, refused.reason, ScriptUsage);
    const PlannedFile &file = plan.fresh();
    if (const int status = lossyRefusal(options, given, plan, file); status != ScriptDone)
        return status;
    planned.after = file.bytes;
    planned.afterText = file.text;
    planned.factsAfter = factValues(plan.record());
    noteSources(project, plan.record(), planned);
    planned.extension = format.extension();
    return ScriptDone;
}

int Command::runNew(const Options &options)
{
    // As update: every file planned first, then all written or none.
    std::vector<Planned> planned;
    if (const int status = planAll(options, &Command::planNew, planned); status != ScriptDone)
        return status;

    // Nothing may have come to stand at a fresh file's path since it was
    // planned; with --force whatever stands there is replaced.
    FinishDecision writes;
    for (const Planned &p : planned) {
        writes.files.append({p.path, p.after,
                             options.force ? platform::FileExpectation::any()
                                           : platform::FileExpectation::absent()});
    }
    if (const FinishResult written = carryOut(writes);
        written.status != FinishResult::Status::Written) {
        failFile(written.failure.path,
                 u"Read Meを書き込めませんでした: "_s + written.failure.reason, ScriptUsage);
        if (writes.files.size() > 1)
            fail(u"どのファイルも書き込んでいません。"_s);
        return ScriptUsage;
    }
    for (const Planned &p : planned) {
        ScriptFileReport &report = reportOf(p.given);
        report.changed = true;
        report.written = true;
        out((p.existed ? u"置き換えました: %1\n"_s : u"作りました: %1\n"_s).arg(shown(p.given)));
    }
    return ScriptDone;
}

} // namespace

bool isScriptCommand(const QStringList &arguments)
{
    return arguments.size() > 1 && (arguments.at(1) == u"update"_s ||
                                    arguments.at(1) == u"check"_s || arguments.at(1) == u"new"_s);
}

// Returns the exit status for the process. @p output is only borrowed for the length of the call.
int runScriptCommand(const QStringList &arguments, const ScriptOutput &output)
{
    Command command(output);
    return command.run(arguments);
}

QString scriptCommandHelp()
{
    return uR"help(使い方: tsuzuri update [オプション] ファイル...
        tsuzuri check  [オプション] ファイル...
        tsuzuri new    [オプション] ファイル...

TSUZURIで作ったRead Me（.txt と .md）を、ウィザードの「完了」で「更新する」
を選んだときと同じに更新します。書いた文章、文字コード（シフトJIS、BOMの
有無を含めたUTF-8、UTF-16）、改行、ファイル名、罫線はそのまま残します。
値は欄の意味で書き換え、文章の中を探して置き換えることはしません。
質問はせず、ウィザードが尋ねることは標準エラーの説明と終了ステータスに
なります。update はファイルを書き換え、check は書き込まずに、更新が要る
ファイルがあるかどうかを終了ステータスで返します。check は違っている欄を
「README.md:4: バージョン: Read Meは「1.00」、正しくは「1.03」」の形で
示します。new は「完了」が何もない所に書くのと同じ新しいRead Meを書きます
（名前が .md なら Markdown、ほかは .txt の形）。そこにファイルがあれば、
--force がない限り書きません。

オプション:
)help"_s + optionsHelp() +
           uR"help(
値の終わりの改行（CR LF で保存したファイルを "$(cat VERSION)" で渡したときの
CR など）は取り除きます。値の中の改行や制御文字は書けないので、ステータス 2 で
終わり、何も書き込みません。

差分（--dry-run、--diff、check）は標準出力に、それ以外の知らせは標準エラーに
出ます。--format github と json では、差分の代わりに注釈かJSONが標準出力に
出ます。UTF-8 のファイルの差分はファイルのバイトそのままの unified diff で、
patch -p0 や git apply でそのまま当てられます（CR も行の一部として出し、
最後に改行のない行には「\ No newline at end of file」を付けます）。シフトJIS
や UTF-16 のファイルの差分は、端末で読めるように、ファイルの文字コードで
読んだ行の差分です。
ファイルを複数指定すると、すべてを先に確かめ、どれか一つでも書けなければ
どれも書きません。書くときは、それぞれを一度に置き換えます。

終了ステータス:
  0  終わった、または変えることがなかった
  1  check: 更新が要るファイルがある（その差分を表示します）
  2  使い方の誤り、読めないか書けないファイル（理由を表示します）、
     new ですでにあるファイル（--force がないとき）
  3  TSUZURIが更新できないファイル（TSUZURIの形でない、Read Meでない。理由と
     行を表示します）、またはない欄を指定した
  4  シフトJIS（コードページ932）で書けない文字がある（文字と場所を表示し、
     --lossy がなければ何も書き込みません）
  ファイルごとに違う問題があるときは 2、3、4 の順で先のものを返します。

例:
  tsuzuri update "Read Me.txt" README.md --version 1.03 --date today \
      --history-from ChangeLog
  tsuzuri check "Read Me.txt" README.md --version 1.03 --history-from ChangeLog
  tsuzuri check "Read Me.txt" README.md --version 1.03 --format github
  tsuzuri new README.md --template MyApp --version 1.03 --date today
  tsuzuri check "Read Me.txt" README.md --version-from auto --format github
  tsuzuri update "Read Me.txt" README.md --version-from auto --date today
  tsuzuri new README.md --facts-from auto
)help"_s;
}

QStringList scriptOptionNames()
{
    QStringList names;
    for (const ScriptOption &option : scriptOptions())
        names << u"--"_s + option.names.constLast();
    return names;
}

} // namespace tsuzuri
