// `tsuzuri update` and `tsuzuri check`; see scriptcommand.h.
#include "app/scriptcommand.h"

#include "app/linediff.h"
#include "document/finishplan.h"
#include "document/readmeformat.h"
#include "document/release.h"
#include "document/settei.h"
#include "document/textlayout.h"
#include "platform/savefile.h"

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

const QString kDefaultHistory = u"VerUp履歴"_s;

// The ten facts by the plain English keys a script uses.
const std::vector<std::pair<QString, QString settei::*>> &englishKeys()
{
    static const std::vector<std::pair<QString, QString settei::*>> keys = {
        {u"title"_s, &settei::title},   {u"author"_s, &settei::sakusya},
        {u"version"_s, &settei::ver},   {u"date"_s, &settei::nitiji},
        {u"tested"_s, &settei::Combo1}, {u"requires"_s, &settei::Combo2},
        {u"kind"_s, &settei::Combo3},   {u"reprint"_s, &settei::Combo4},
        {u"homepage"_s, &settei::hp},   {u"mail"_s, &settei::mail},
    };
    return keys;
}

// The field that FIELD of --set names: an English key, the caption a
// read-me shows (the text layout's header label, which Markdown's list
// uses too), the wizard's caption of the field, or the field's own name;
// ASCII letters in any case.
QString settei::*factNamed(const QString &name)
{
    const QString key = name.trimmed();
    const auto same = [&](const QString &candidate) {
        return candidate.compare(key, Qt::CaseInsensitive) == 0;
    };
    for (const auto &[english, field] : englishKeys()) {
        if (same(english))
            return field;
    }
    for (const HeaderRow &row : headerRows()) {
        if (same(row.label.trimmed()))
            return row.field;
    }
    for (const SetteiField &field : setteiFields()) {
        if (!field.text)
            continue;
        const bool fact =
            std::any_of(headerRows().cbegin(), headerRows().cend(),
                        [&](const HeaderRow &row) { return row.field == field.text; });
        if (fact && (same(field.caption) || same(field.name)))
            return field.text;
    }
    return nullptr;
}

QString knownFieldNames()
{
    QStringList names;
    for (const auto &[english, field] : englishKeys())
        names << english;
    for (const HeaderRow &row : headerRows())
        names << row.label.trimmed();
    return names.join(u", "_s);
}

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

struct Options
{
    bool check = false;
    QString command; // "update" or "check", for the messages
    std::optional<QString> version;
    std::optional<QDate> date;
    QList<std::pair<QString settei::*, QString>> sets;
    QStringList addSections;
    std::optional<ChangelogEntry> history;
    QString historySection = kDefaultHistory;
    bool dryRun = false;
    bool diff = false;
    bool lossy = false;
    QStringList files;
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
};

class Command
{
public:
    explicit Command(const ScriptOutput &output) : output_(output) {}

    int run(const QStringList &arguments);

private:
    void out(const QString &text) const
    {
        if (output_.out)
            output_.out(text);
    }
    // A reason, on standard error, after the command's name.
    void fail(const QString &text) const
    {
        if (output_.err)
            output_.err(u"tsuzuri %1: %2\n"_s.arg(command_, text));
    }
    int usage(const QString &text) const
    {
        fail(text);
        if (output_.err)
            output_.err(u"使い方は「tsuzuri %1 --help」で表示します。\n"_s.arg(command_));
        return ScriptUsage;
    }

    int parse(const QStringList &arguments, Options &options);
    // Plans one file; returns its status (ScriptDone when it can be written).
    int plan(const Options &options, const QString &given, Planned &planned);

    const ScriptOutput &output_;
    QString command_ = u"update"_s;
};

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
    command_ = arguments.value(1);
    options.command = command_;
    options.check = command_ == u"check"_s;

    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({u"h"_s, u"help"_s}, {});
    const QCommandLineOption version(u"version"_s, {}, u"V"_s);
    const QCommandLineOption date(u"date"_s, {}, u"DATE"_s);
    const QCommandLineOption set(u"set"_s, {}, u"FIELD=VALUE"_s);
    const QCommandLineOption addSection(u"add-section"_s, {}, u"HEADING"_s);
    const QCommandLineOption historyFrom(u"history-from"_s, {}, u"FILE"_s);
    const QCommandLineOption historySection(u"history-section"_s, {}, u"NAME"_s);
    const QCommandLineOption dryRun(u"dry-run"_s, {});
    const QCommandLineOption diff(u"diff"_s, {});
    const QCommandLineOption lossy(u"lossy"_s, {});
    parser.addOptions(
        {help, version, date, set, addSection, historyFrom, historySection, dryRun, diff, lossy});
    parser.addPositionalArgument(u"FILE"_s, {}, u"FILE..."_s);
    // The program's name and the command's stand where the parser takes
    // the program's name.
    QStringList rest = arguments.mid(2);
    rest.prepend(u"tsuzuri "_s + command_);
    if (!parser.parse(rest))
        return usage(parser.errorText());
    if (parser.isSet(help)) {
        out(scriptCommandHelp());
        return -1;
    }

    if (options.check && (parser.isSet(dryRun) || parser.isSet(diff)))
        return usage(u"check は書き込まないので --dry-run と --diff は使えません"_s);
    options.dryRun = parser.isSet(dryRun);
    options.diff = parser.isSet(diff);
    options.lossy = parser.isSet(lossy);

    const auto single = [&](const QCommandLineOption &option, QString &value) {
        const QStringList values = parser.values(option);
        if (values.size() > 1) {
            usage(u"--%1 は一度だけ指定できます"_s.arg(option.names().constLast()));
            return false;
        }
        if (!values.isEmpty())
            value = values.constFirst();
        return true;
    };
    QString text;
    if (!single(version, text))
        return ScriptUsage;
    if (parser.isSet(version))
        options.version = versionNumber(text);
    text.clear();
    if (!single(date, text))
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
            fail(u"欄「%1」はありません（使える欄: %2）"_s.arg(name, knownFieldNames()));
            return ScriptCannotUpdate;
        }
        options.sets.append({field, assignment.mid(eq + 1)});
    }
    options.addSections = parser.values(addSection);
    for (const QString &heading : std::as_const(options.addSections)) {
        if (heading.isEmpty() || heading.contains(u'\n') || heading.contains(u'\r'))
            return usage(u"--add-section の見出しが空か、改行を含んでいます"_s);
    }

    text.clear();
    if (!single(historySection, text))
        return ScriptUsage;
    if (parser.isSet(historySection)) {
        if (!parser.isSet(historyFrom))
            return usage(u"--history-section は --history-from と一緒に使います"_s);
        if (text.isEmpty() || text.contains(u'\n') || text.contains(u'\r'))
            return usage(u"--history-section の見出しが空か、改行を含んでいます"_s);
        options.historySection = text;
    }
    text.clear();
    if (!single(historyFrom, text))
        return ScriptUsage;
    if (parser.isSet(historyFrom)) {
        QByteArray bytes;
        if (const platform::FileResult read = platform::readWholeFile(text, bytes); !read) {
            fail(u"%1: 変更履歴を読み込めませんでした: %2"_s.arg(shown(text), read.reason));
            return ScriptUsage;
        }
        ChangelogEntry entry;
        QString why, changelog;
        if (!decodeChangelog(bytes, changelog, why)) {
            fail(u"%1: 変更履歴の文字コードを読み取れません: %2"_s.arg(shown(text), why));
            return ScriptUsage;
        }
        if (!newestChangelogEntry(changelog, entry, why)) {
            fail(u"%1: 変更履歴の一番新しい版を読み取れません: %2"_s.arg(shown(text), why));
            return ScriptUsage;
        }
        options.history = entry;
    }

    options.files = parser.positionalArguments();
    if (options.files.isEmpty())
        return usage(u"Read Meのファイルを指定してください"_s);
    return ScriptDone;
}

int Command::plan(const Options &options, const QString &given, Planned &planned)
{
    planned.given = given;
    planned.path = QFileInfo(given).absoluteFilePath();
    const platform::PathRules rules = platform::PathRules::native();
    if (const platform::FileResult read = platform::readWholeFile(planned.path, planned.before);
        !read) {
        fail(u"%1: Read Meを読み込めませんでした: %2"_s.arg(shown(given), read.reason));
        return ScriptUsage;
    }

    // The record, as the wizard has it once the file is opened into it.
    settei s = startupSettei(rules);
    if (const platform::FileResult opened = openReadmeByExtension(planned.path, rules, s);
        !opened) {
        fail(u"%1: このファイルは更新できません: %2"_s.arg(shown(given), opened.reason));
        return ScriptCannotUpdate;
    }
    s.Check1 = false;
    const DateStyle style = dateStyleOf(s.nitiji);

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
        if (!options.version && !setByOption(&settei::ver)) {
            s.ver = options.history->version;
            if (!options.date && !setByOption(&settei::nitiji))
                s.nitiji = formatDate(options.history->date, style);
        }
    }
    if (options.version)
        s.ver = *options.version;
    if (options.date)
        s.nitiji = formatDate(*options.date, style);

    FinishPlan plan = planFinish(s, rules);
    switch (plan.standing()) {
    case FinishPlan::Standing::Readme:
        break;
    case FinishPlan::Standing::OtherFile:
        fail(u"%1: このファイルは更新できません: %2"_s.arg(shown(given), plan.existing().whyNot));
        return ScriptCannotUpdate;
    case FinishPlan::Standing::Nothing:
    case FinishPlan::Standing::OpenedIsGone:
        fail(u"%1: Read Meを読み込めませんでした: ファイルが見つかりません"_s.arg(shown(given)));
        return ScriptUsage;
    }

    if (options.history) {
        const ChangelogEntry &entry = *options.history;
        // Once the section names the version, the entry is there: a second
        // run adds nothing.
        if (!namesVersion(plan.sectionText(options.historySection), entry.version)) {
            const bool markdown = plan.format().extension() == u".md"_s;
            const QStringList lines =
                historyEntryLines(entry, formatDate(entry.date, style), markdown);
            if (!plan.putAtSectionTop(options.historySection, lines)) {
                fail(u"%1: この形式には履歴を書き込めません"_s.arg(shown(given)));
                return ScriptCannotUpdate;
            }
        }
    }

    const PlannedFile &file = plan.update();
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
        fail(u"%1: 次の文字はシフトJIS（コードページ932）で書けません。「?」にして書くには "
             u"--lossy を付けます。何も書き込んでいません。\n%2"_s.arg(shown(given),
                                                                       lines.join(u'\n')));
        return ScriptLossy;
    }
    planned.after = file.bytes;
    planned.afterText = file.text;
    planned.beforeText = plan.textOf(planned.before);
    return ScriptDone;
}

int Command::run(const QStringList &arguments)
{
    Options options;
    if (const int status = parse(arguments, options); status != ScriptDone)
        return status < 0 ? ScriptDone : status;

    // Every file is planned before any is written; all problems are told,
    // the status being the first of 2, 3 and 4 that any file has.
    std::vector<Planned> planned;
    QSet<QString> seen;
    QSet<int> statuses;
    for (const QString &given : std::as_const(options.files)) {
        const QString key = QFileInfo(given).absoluteFilePath();
        if (seen.contains(key))
            continue;
        seen.insert(key);
        Planned p;
        const int status = plan(options, given, p);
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

    bool anyChange = false;
    QList<QPair<QString, QByteArray>> writes;
    for (const Planned &p : planned) {
        if (p.after == p.before) {
            out(u"変更はありません: %1\n"_s.arg(shown(p.given)));
            continue;
        }
        anyChange = true;
        if (options.check || options.dryRun || options.diff) {
            const QString name = shown(p.given);
            QString diff = unifiedDiff(diffLines(p.beforeText), diffLines(p.afterText), name, name);
            // Bytes that change where the text does not (a line end, a byte
            // that does not decode) still make a change.
            if (diff.isEmpty())
                diff = u"--- %1\n+++ %1\n（文字は同じで、バイトだけが変わります）\n"_s.arg(name);
            out(diff);
        }
        if (!options.check && !options.dryRun)
            writes.append({p.path, p.after});
        else if (options.dryRun)
            out(u"書き込みません（--dry-run）: %1\n"_s.arg(shown(p.given)));
        else
            out(u"更新が要ります: %1\n"_s.arg(shown(p.given)));
    }
    if (options.check)
        return anyChange ? ScriptWouldChange : ScriptDone;
    if (writes.isEmpty())
        return ScriptDone;

    qsizetype replaced = 0;
    if (const platform::FileResult written = platform::writeWholeFiles(writes, &replaced);
        !written) {
        fail(u"%1: Read Meを書き込めませんでした: %2"_s.arg(shown(written.path), written.reason));
        if (replaced == 0)
            fail(u"どのファイルも書き込んでいません。"_s);
        else
            for (qsizetype i = 0; i < replaced; ++i)
                fail(u"書き込み済み: %1"_s.arg(shown(writes.at(i).first)));
        return ScriptUsage;
    }
    for (const auto &write : std::as_const(writes))
        out(u"更新しました: %1\n"_s.arg(shown(write.first)));
    return ScriptDone;
}

} // namespace

bool isScriptCommand(const QStringList &arguments)
{
    return arguments.size() > 1 &&
           (arguments.at(1) == u"update"_s || arguments.at(1) == u"check"_s);
}

int runScriptCommand(const QStringList &arguments, const ScriptOutput &output)
{
    Command command(output);
    return command.run(arguments);
}

QString scriptCommandHelp()
{
    return uR"(使い方: tsuzuri update [オプション] ファイル...
        tsuzuri check  [オプション] ファイル...

TSUZURIで作ったRead Me（.txt と .md）を、ウィザードの「完了」で「更新する」
を選んだときと同じに更新します。書いた文章、文字コード（シフトJIS、BOMの
有無を含めたUTF-8、UTF-16）、改行、ファイル名、罫線はそのまま残します。
値は欄の意味で書き換え、文章の中を探して置き換えることはしません。
質問はせず、ウィザードが尋ねることは標準エラーの説明と終了ステータスに
なります。update はファイルを書き換え、check は書き込まずに、更新が要る
ファイルがあるかどうかを終了ステータスで返します。

オプション:
  --version 版             バージョンを「版」にします。
  --date 日付              作成日時を「日付」にします。today は今日の日付
                           （SOURCE_DATE_EPOCH があればその時刻のUTCの日付）。
                           日付は 2026-12-20、2026/12/20、2026年12月20日の
                           どれかの形で。ファイルが使っている書き方
                           （2026/12/20、2026-12-20、2026年12月20日）で書き、
                           分からなければ YYYY/MM/DD で書きます。
  --set 欄=値              十の欄のどれかを「値」にします（そのまま書きます）。
                           欄はRead Meに出る名前（ソフト名、作成者、
                           バージョン、作成日時、動作確認環境、必須環境、種類、
                           転載、HOMEPAGE、MAIL）か英語の名前（title, author,
                           version, date, tested, requires, kind, reprint,
                           homepage, mail）。--version と --date はこれより
                           後に効きます。
  --add-section 見出し     まだない見出しを最後の見出しの後に足します
                           （ウィザードの「追加」と同じく空行二つと一緒に）。
                           何度でも指定できます。
  --history-from ファイル  変更履歴の一番新しい版を、履歴の見出しの先頭に
                           書きます。その見出しがまだその版を書いていない
                           ときだけなので、二度実行しても一度だけ入ります。
                           見出しがなければ作ります。--version（--set の
                           version）がないときは、ヘッダのバージョンも版の
                           番号にし、--date（date）もなければ作成日時も版の
                           日付にします。読める変更履歴は二つの形です:
                             ChangeLog 形式:  「1.03 2026-12-20」の行と、
                               その下の字下げした行（# で始まる行は注釈）
                             Keep a Changelog:「## [1.03] - 2026-12-20」と
                               その下のリスト（[Unreleased] は飛ばします）
                           書く形:
                             .txt: 「Ver 1.03（2026/12/20）」の行と、字下げを
                               全角空白一つにした各行（Keep a Changelog の
                               「- 」は「・」、「### Added」は「[Added]」）
                             .md:  「### 1.03 (2026/12/20)」、空行、そして
                               ChangeLog 形式の行は段落（「-」「*」「・」で
                               始まる行はリスト）、Keep a Changelog の行は
                               そのまま（### は #### に）
                           日付はファイルのヘッダの書き方で書きます。
  --history-section 見出し 履歴の見出し（既定: VerUp履歴）。
  --dry-run                update: 何も書き込まず、変わる所を差分で示します。
  --diff                   update: 書き込み、変わる所を差分でも示します。
  --lossy                  シフトJIS（コードページ932）で書けない文字を「?」に
                           して書きます（ウィザードの「書き込む」と同じ）。
  -h, --help               この説明を表示します。

差分はファイルの文字コードで読んだ行の unified diff で、標準出力に出ます。
ファイルを複数指定すると、すべてを先に確かめ、どれか一つでも書けなければ
どれも書きません。書くときは、それぞれを一度に置き換えます。

終了ステータス:
  0  終わった、または変えることがなかった
  1  check: 更新が要るファイルがある（その差分を表示します）
  2  使い方の誤り、読めないか書けないファイル（理由を表示します）
  3  TSUZURIが更新できないファイル（TSUZURIの形でない、Read Meでない。理由と
     行を表示します）、またはない欄を指定した
  4  シフトJIS（コードページ932）で書けない文字がある（文字と場所を表示し、
     --lossy がなければ何も書き込みません）
  ファイルごとに違う問題があるときは 2、3、4 の順で先のものを返します。

例:
  tsuzuri update "Read Me.txt" README.md --version 1.03 --date today \
      --history-from ChangeLog
  tsuzuri check "Read Me.txt" README.md --version 1.03 --history-from ChangeLog
)"_s;
}

} // namespace tsuzuri
