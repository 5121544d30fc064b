// The three read-me formats through what picks them: Finish, the question
// about an existing file, and opening a read-me.
#include "document/finishplan.h"
#include "document/kanryou.h"
#include "document/markdownreadme.h"
#include "document/readmeformat.h"
#include "document/textlayout.h"
#include "document/textreadme.h"
#include "fixtures.h"
#include "platform/cp932.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace tsuzuri;

using Status = FinishResult::Status;

namespace {

// The texts that stand in Combo8 and name a format. readmeFormat matches them exactly, case
// included, so a changed letter here would pick the Shift_JIS format instead.
const QString kShiftJis = u"Shift_JIS (.txt)"_s;
const QString kUtf8 = u"UTF-8 (.txt)"_s;
const QString kMarkdown = u"Markdown (.md)"_s;
constexpr char kBom[] = "\xEF\xBB\xBF";

// The worked example as each format writes it.
QByteArray workedExample(const QString &format)
{
    // The text fixture is in code page 932 and needs a CR LF added to be what the format writes.
    // The UTF-8 version is made from it by decoding, so both text formats are held to the same
    // characters; Markdown has a fixture of its own.
    const QByteArray text = examples::fixture(u"readme-example.txt"_s);
    if (format == kShiftJis)
        return text + "\r\n";
    if (format == kUtf8)
        return kBom + platform::decodeCp932(text).toUtf8() + "\r\n";
    return examples::fixture(u"readme-example.md"_s);
}

// A filled read-me of each format, the author's text in it.
QByteArray filled(const QString &format)
{
    const QByteArray text = examples::fixture(u"readme-filled.txt"_s);
    if (format == kShiftJis)
        return text;
    if (format == kUtf8)
        return kBom + platform::decodeCp932(text).toUtf8();
    return examples::fixture(u"readme-filled.md"_s);
}

// The author's lines of a read-me (before the first heading and under each),
// as its format reads them.
QList<QByteArray> authorsLines(const QString &format, const QByteArray &bytes)
{
    QList<QByteArray> lines;
    QList<ReadmeSection> sections;
    if (format == kMarkdown) {
        MarkdownReadme doc;
        // A file that cannot be read gives one made-up line, so the comparison that follows fails
        // and shows it, where an empty list could pass for a read-me without any text of the
        // author's.
        if (!parseMarkdownReadme(bytes, doc))
            return {"(not read)"};
        lines = doc.afterList;
        sections = doc.sections;
    } else {
        ReadmeDocument doc;
        if (!parseReadme(bytes, doc))
            return {"(not read)"};
        lines = doc.preamble;
        sections = doc.sections;
    }
    for (const ReadmeSection &section : std::as_const(sections))
        lines += section.body;
    // Blank lines are left out: the callers compare the text the author wrote, not the spacing.
    lines.removeAll(QByteArray());
    return lines;
}

// Both line endings come out alike, so a caller can look for a line without knowing the format.
// Bytes that end in a line break give a last, empty line.
QList<QByteArray> linesOf(QByteArray bytes)
{
    bytes.replace("\r\n", "\n");
    return bytes.split('\n');
}

// Runs Finish with hooks that answer for the user and note what they were asked. The answer about
// an existing file is set beforehand, Update unless a test says otherwise, and the question about
// characters is answered with yes. The lists grow over several runs of one object, so a second run
// whose questions matter gets a new one.
struct Finish
{
    QList<ExistingReadme> asked;
    QList<QStringList> characters;
    ExistingAnswer answer = ExistingAnswer::Update;
    int ends = 0;

    FinishResult run(settei &s, const platform::PathRules &rules)
    {
        FinishHooks hooks;
        hooks.askExisting = [this](const ExistingReadme &e) {
            asked << e;
            return answer;
        };
        hooks.confirmUnmappable = [this](const QList<UnmappableCharacter> &c) {
            // One entry per question, holding the characters it named: two characters asked about
            // together make one list of two.
            QStringList shown;
            for (const UnmappableCharacter &one : c)
                shown << one.character;
            characters << shown;
            return true;
        };
        hooks.endProgram = [this] { ++ends; };
        return kanryou(s, rules, hooks);
    }
};

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

} // namespace

class TestFormats : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void shouldOfferTheFormatsInComboOrder();
    void shouldFollowTheFormatWithTheFileName_data();
    void shouldFollowTheFormatWithTheFileName();
    void shouldWriteTheWorkedExampleInEachFormat_data();
    void shouldWriteTheWorkedExampleInEachFormat();
    void shouldAskAboutCharactersOnlyWhereTheyCanBeLost_data();
    void shouldAskAboutCharactersOnlyWhereTheyCanBeLost();
    void shouldOpenEachFormatSettingTheCombo_data();
    void shouldOpenEachFormatSettingTheCombo();
    void shouldRefuseWhatNoFormatTakes();
    void shouldUpdateEachFormatKeepingTheAuthorsLines_data();
    void shouldUpdateEachFormatKeepingTheAuthorsLines();
    void shouldUpdateAnUntouchedSkeletonToAFreshFinish_data();
    void shouldUpdateAnUntouchedSkeletonToAFreshFinish();
    void shouldOfferOnlyReplacingAFileNotInTheLayout();
    void shouldKeepAZeroWidthNoBreakSpaceThatBeginsALine();
    void shouldUpdateWhatAnotherEditorSavedAfterOpening_data();
    void shouldUpdateWhatAnotherEditorSavedAfterOpening();
    void shouldUpdateWhatAnotherEditorSavedToATextReadme_data();
    void shouldUpdateWhatAnotherEditorSavedToATextReadme();

private:
    std::unique_ptr<QTemporaryDir> work_;
    // Fixed POSIX rules, so the separator in the checks does not depend on the system; on Windows,
    // shouldWriteTheWorkedExampleInEachFormat takes the Windows rules instead.
    platform::PathRules rules_ = platform::PathRules::posix(u"/home/user/"_s);
};

// Qt Test calls this before each test and each data row. The assignment deletes the former folder
// with its files, so no row finds a read-me left by the row before and is asked about it.
void TestFormats::init()
{
    work_ = std::make_unique<QTemporaryDir>();
    QVERIFY(work_->isValid());
}

void TestFormats::shouldOfferTheFormatsInComboOrder()
{
    QStringList names, extensions;
    for (const ReadmeFormat *format : readmeFormats()) {
        names << format->name();
        extensions << format->extension();
    }
    // The order matters: the formats and the Combo8 choices must agree, and the first format is
    // the one that a new record and an unknown text get.
    QCOMPARE(names, (QStringList{kShiftJis, kUtf8, kMarkdown}));
    QCOMPARE(names, choiceList(8));
    QCOMPARE(extensions, (QStringList{u".txt"_s, u".txt"_s, u".md"_s}));
    QCOMPARE(startupSettei().Combo8, kShiftJis);
    QCOMPARE(settei().Combo8, kShiftJis);
    QVERIFY(readmeFormat(kShiftJis).mayLoseCharacters());
    QVERIFY(!readmeFormat(kUtf8).mayLoseCharacters());
    QVERIFY(!readmeFormat(kMarkdown).mayLoseCharacters());
    // A text that names no format, like a Combo5 text that names no
    // brackets, gives the first.
    QCOMPARE(readmeFormat(u"markdown (.md)"_s).name(), kShiftJis);
    QCOMPARE(readmeFormat(QString()).name(), kShiftJis);
    QCOMPARE(readmeNamePatterns(), (QStringList{u"*.txt"_s, u"*.md"_s}));
    QVERIFY(choiceList(7).contains(u"README"_s));
    // What the question about "?" offers instead: the format of the same
    // extension that holds every character.
    const auto lossless = [](const QString &name) {
        // The result is a pointer that may be null; the lambda turns null into an empty name,
        // which fails the comparison.
        const ReadmeFormat *format = losslessFormatLike(readmeFormat(name));
        return format ? format->name() : QString();
    };
    QCOMPARE(lossless(kShiftJis), kUtf8);
    QCOMPARE(lossless(kUtf8), kUtf8);
    QCOMPARE(lossless(kMarkdown), kMarkdown);
}

// The rule behind the rows: Read Me belongs to the text formats and README to Markdown, and a
// change of kind swaps one for the other. The match is exact, so readme and a name of the user's
// own stay. When a read-me was opened, its own name comes back as soon as the format has that
// file's extension again.
void TestFormats::shouldFollowTheFormatWithTheFileName_data()
{
    QTest::addColumn<QString>("combo7");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("openedName"); // the read-me opened; empty for none
    QTest::addColumn<QString>("expected");
    QTest::newRow("Read Me to Markdown")
        << u"Read Me"_s << kShiftJis << kMarkdown << QString() << u"README"_s;
    QTest::newRow("README to text")
        << u"README"_s << kMarkdown << kShiftJis << QString() << u"Read Me"_s;
    QTest::newRow("README to UTF-8 text")
        << u"README"_s << kMarkdown << kUtf8 << QString() << u"Read Me"_s;
    QTest::newRow("Read Me between texts")
        << u"Read Me"_s << kShiftJis << kUtf8 << QString() << u"Read Me"_s;
    QTest::newRow("README stays Markdown")
        << u"README"_s << kMarkdown << kMarkdown << QString() << u"README"_s;
    QTest::newRow("a name of the user's")
        << u"りどみ"_s << kShiftJis << kMarkdown << QString() << u"りどみ"_s;
    QTest::newRow("case counts") << u"readme"_s << kMarkdown << kShiftJis << QString()
                                 << u"readme"_s;
    // An opened README.TXT stays that file between the two text formats, and
    // a trip to Markdown and back returns to it.
    QTest::newRow("opened README.TXT between texts")
        << u"README"_s << kShiftJis << kUtf8 << u"README.TXT"_s << u"README"_s;
    // The new format has .txt and the opened file is README.TXT, so its base name README replaces
    // Read Me; the case of the extension does not count.
    QTest::newRow("opened README.TXT, back from Markdown")
        << u"Read Me"_s << kMarkdown << kShiftJis << u"README.TXT"_s << u"README"_s;
    QTest::newRow("opened Read Me.txt, to Markdown")
        << u"Read Me"_s << kShiftJis << kMarkdown << u"Read Me.txt"_s << u"README"_s;
    QTest::newRow("opened readme.md, back to Markdown")
        << u"Read Me"_s << kUtf8 << kMarkdown << u"readme.md"_s << u"readme"_s;
}

void TestFormats::shouldFollowTheFormatWithTheFileName()
{
    QFETCH(QString, combo7);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, openedName);
    QFETCH(QString, expected);
    OpenedReadme opened;
    // No file is made at this path: the test needs just the names in the record. completeBaseName
    // cuts the last extension, README.TXT to README.
    if (!openedName.isEmpty()) {
        opened.name = openedName;
        opened.path = u"/home/user/"_s + openedName;
        opened.Combo7 = QFileInfo(openedName).completeBaseName();
    }
    QCOMPARE(fileNameForFormat(combo7, readmeFormat(from), readmeFormat(to), opened), expected);
}

// Also serves shouldUpdateAnUntouchedSkeletonToAFreshFinish, whose data function calls this one
// and which reads the format column only; a new row here runs in both.
void TestFormats::shouldWriteTheWorkedExampleInEachFormat_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("extension");
    QTest::newRow("Shift_JIS") << kShiftJis << u".txt"_s;
    QTest::newRow("UTF-8") << kUtf8 << u".txt"_s;
    QTest::newRow("Markdown") << kMarkdown << u".md"_s;
}

void TestFormats::shouldWriteTheWorkedExampleInEachFormat()
{
    QFETCH(QString, format);
    QFETCH(QString, extension);
    const QByteArray expected = workedExample(format);
    // 462 bytes in the fixture and 2 for the CR LF that workedExample adds, 464 in all. A fixture
    // whose line endings were converted fails here, ahead of the longer comparison.
    if (format == kShiftJis)
        QCOMPARE(expected.size(), 462 + 2);
    QCOMPARE(
        readmeFormat(format).fileBytes(readmeFormat(format).compose(examples::readme()), nullptr),
        expected);

    settei s = examples::readme();
    s.Combo8 = format;
    // The first five characters, Shift, UTF-8 or Markd, give each row a file name of its own, with
    // a space and Japanese characters in it.
    s.Combo7 = u"形式の例 "_s + format.left(5);
#ifdef Q_OS_WIN
    // The destination of a fresh start on Windows, a real drive under wine:
    // the bytes must be the ones Linux writes.
    s.hozonsaki = u"C:\\"_s;
    const platform::PathRules rules = platform::PathRules::windows();
#else
    s.hozonsaki = work_->path();
    const platform::PathRules rules = rules_;
#endif
    // The separator is added only where the folder lacks one: the Windows drive has it, the
    // temporary folder's path does not.
    const QString path = s.hozonsaki +
                         (s.hozonsaki.endsWith(rules.separator) ? QString() : rules.separator) +
                         s.Combo7 + extension;
    // On Windows the file goes to a real drive, where an earlier run could have left it. Finish
    // would then ask about an existing file, and the last check wants no question.
    QFile::remove(path);
    Finish finish;
    const FinishResult result = finish.run(s, rules);
    QCOMPARE(result.status, Status::Ended);
    QCOMPARE(result.writtenReadme, path);
    QCOMPARE(readmePath(s), path);
    const QByteArray written = examples::readAll(path);
    // Removed before the comparison, because a failed QCOMPARE leaves the function and the file
    // would stay on the drive.
    QFile::remove(path);
    QCOMPARE(written, expected);
    QVERIFY(finish.asked.isEmpty() && finish.characters.isEmpty());
}

void TestFormats::shouldAskAboutCharactersOnlyWhereTheyCanBeLost_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("update");
    for (bool update : {false, true}) {
        const char *how = update ? "update" : "fresh";
        QTest::addRow("Shift_JIS, %s", how) << kShiftJis << update;
        QTest::addRow("UTF-8, %s", how) << kUtf8 << update;
        QTest::addRow("Markdown, %s", how) << kMarkdown << update;
    }
}

void TestFormats::shouldAskAboutCharactersOnlyWhereTheyCanBeLost()
{
    QFETCH(QString, format);
    QFETCH(bool, update);
    settei s = examples::readme();
    s.Combo8 = format;
    s.hozonsaki = work_->path() + u'/';
    // Writes the old read-me under the name Finish will use, before title and List2 change, so the
    // run finds a file and asks about it.
    if (update)
        writeFile(readmePath(s), workedExample(format));
    // Neither character exists in code page 932, while ♪ and ～ do, so only the first two may be
    // asked about.
    s.title = u"€😀"_s;
    s.List2.append(u"♪～"_s);
    Finish finish;
    QCOMPARE(finish.run(s, rules_).status, Status::Ended);
    QCOMPARE(finish.asked.size(), update ? 1 : 0);
    const QByteArray written = examples::readAll(readmePath(s));
    if (format == kShiftJis) {
        // Both characters come in one question. Each turns into one question mark, the emoji too,
        // though it is two units in a QString: hence two marks at the end of the line.
        QCOMPARE(finish.characters, QList<QStringList>{(QStringList{u"€"_s, u"😀"_s})});
        QVERIFY(written.contains(" ??\r\n"));
    } else {
        QVERIFY(finish.characters.isEmpty());
        QVERIFY(written.contains(u"€😀"_s.toUtf8()));
        QVERIFY(written.contains(u"♪～"_s.toUtf8()));
    }
}

// The names vary the case of the extension, .TXT and .Md, which must not matter. mid(3) cuts off
// the three bytes of the byte-order mark: a text file without it must still be known as UTF-8 by
// its contents. The last row has CR LF, which the Markdown format reads but does not write.
void TestFormats::shouldOpenEachFormatSettingTheCombo_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("combo8");
    QTest::addColumn<QString>("combo7");
    QTest::newRow("Shift_JIS") << u"Read Me.txt"_s << workedExample(kShiftJis) << kShiftJis
                               << u"Read Me"_s;
    QTest::newRow("UTF-8 with byte-order mark")
        << u"Read Me.TXT"_s << workedExample(kUtf8) << kUtf8 << u"Read Me"_s;
    QTest::newRow("UTF-8 without")
        << u"りどみ.txt"_s << workedExample(kUtf8).mid(3) << kUtf8 << u"りどみ"_s;
    QTest::newRow("Markdown") << u"README.md"_s << workedExample(kMarkdown) << kMarkdown
                              << u"README"_s;
    QTest::newRow("Markdown with CR LF")
        << u"x.Md"_s << QByteArray(workedExample(kMarkdown)).replace("\n", "\r\n") << kMarkdown
        << u"x"_s;
}

void TestFormats::shouldOpenEachFormatSettingTheCombo()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, combo8);
    QFETCH(QString, combo7);
    // A folder of its own, so that hozonsaki must come from the file's path and not from a value
    // already in the record.
    QVERIFY(QDir(work_->path()).mkdir(u"docs"_s));
    const QString path = work_->path() + u"/docs/"_s + name;
    writeFile(path, bytes);

    // Filled beforehand with values that differ from what the file gives, to tell fields that
    // opening sets from fields it leaves. Combo8 must be replaced, Check1 must stay, and the
    // Combo5 brackets change only for a text read-me.
    settei record = startupSettei(rules_);
    record.Combo8 = u"something else"_s;
    record.Combo5 = u"≪ ≫"_s;
    record.Check1 = true;
    const platform::FileResult result = openReadmeByExtension(path, rules_, record);
    QVERIFY2(result, qPrintable(result.reason));

    settei expected = examples::readme();
    expected.hozonsaki = work_->path() + u"/docs/"_s;
    expected.Combo7 = combo7;
    expected.Combo8 = combo8;
    expected.List1 = {u"フォルダの中身"_s,  u"ソフト紹介"_s, u"ソフトの説明"_s,
                      u"ｲﾝｽﾄｰﾙ/ｱﾝｲﾝｽﾄｰﾙ"_s, u"謝辞"_s,       u"VerUp履歴"_s};
    // The brackets are the text layout's, which Markdown does not carry.
    expected.Combo5 = combo8 == kMarkdown ? u"≪ ≫"_s : u"【 】"_s;
    expected.Check1 = true;
    // Finish is to write back to this very file.
    QCOMPARE(record.opened.name, name);
    QCOMPARE(record.opened.path, expected.hozonsaki + name);
    QCOMPARE(record.opened.Combo7, combo7);
    QVERIFY(!record.opened.fingerprint.isEmpty());
    // The test cannot know the fingerprint's value, so the opened part is copied over after the
    // checks above; the comparison then covers the rest of the record.
    expected.opened = record.opened;
    QCOMPARE(record, expected);
}

void TestFormats::shouldRefuseWhatNoFormatTakes()
{
    const QString doc = work_->path() + u"/a.doc"_s;
    writeFile(doc, workedExample(kShiftJis));
    const QString md = work_->path() + u"/a.md"_s;
    writeFile(md, workedExample(kUtf8)); // the text layout, named .md
    const QString txt = work_->path() + u"/a.txt"_s;
    writeFile(txt, workedExample(kMarkdown)); // Markdown, named .txt

    const settei before = startupSettei(rules_);
    // A read-me in the other format's layout is taken up as one not in this
    // format's (tst_adopt); only an extension no format has is refused.
    for (const QString &path : {md, txt}) {
        // Calls the format chosen by extension directly, to see how the file was taken: opened,
        // yet marked as adopted, with a reason that names a line.
        const ParsedReadme parsed = readmeFormatOfFile(path)->parse(path, examples::readAll(path));
        QVERIFY(parsed.opened);
        QVERIFY(parsed.adoption.adopted);
        QVERIFY2(parsed.adoption.notOwn.contains(u"行目"_s), qPrintable(parsed.adoption.notOwn));
    }
    for (const QString &path : {doc}) {
        // A refused file must leave the record untouched, so the try starts from a copy that is
        // compared with the original afterwards.
        settei record = before;
        const platform::FileResult result = openReadmeByExtension(path, rules_, record);
        QVERIFY(!result);
        QCOMPARE(result.path, path);
        QCOMPARE(record, before);
        if (path == doc)
            QVERIFY2(result.reason.contains(u"「.txt」と「.md」"_s), qPrintable(result.reason));
        else
            QVERIFY2(result.reason.contains(u"行目"_s), qPrintable(result.reason));
    }
}

// kept has headings that the new List2 lacks but that hold text of the author's; dropped has those
// that are missing there and hold none. メモ stands twice because two sections of that name are
// kept, and each is reported.
void TestFormats::shouldUpdateEachFormatKeepingTheAuthorsLines_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QStringList>("kept");
    QTest::addColumn<QStringList>("dropped");
    const QStringList textKept = {u"ソフト紹介"_s, u"メモ"_s, u"メモ"_s};
    QTest::newRow("Shift_JIS") << kShiftJis << textKept << QStringList{u"謝辞"_s};
    QTest::newRow("UTF-8") << kUtf8 << textKept << QStringList{u"謝辞"_s};
    QTest::newRow("Markdown") << kMarkdown << QStringList{u"ソフト紹介"_s, u"ダウンロード"_s}
                              << QStringList{u"謝辞"_s};
}

void TestFormats::shouldUpdateEachFormatKeepingTheAuthorsLines()
{
    QFETCH(QString, format);
    QFETCH(QStringList, kept);
    QFETCH(QStringList, dropped);
    const QByteArray old = filled(format);
    settei s = examples::readme();
    s.Combo8 = format;
    s.hozonsaki = work_->path() + u'/';
    const QString path = readmePath(s);
    writeFile(path, old);
    // A new version and a new section list: the update has to rewrite a line and settle sections
    // that the list no longer names.
    s.ver = u"1.01"_s;
    s.List2 = {u"はじめに"_s, u"VerUp履歴"_s, u"注意事項"_s};

    Finish finish;
    QCOMPARE(finish.run(s, rules_).status, Status::Ended);
    QCOMPARE(finish.asked.size(), 1);
    const ExistingReadme &asked = finish.asked.first();
    QVERIFY2(asked.updatable, qPrintable(asked.whyNot));
    QCOMPARE(asked.fileFormat, format);
    QCOMPARE(asked.kept, kept);
    QCOMPARE(asked.dropped, dropped);
    QVERIFY(finish.characters.isEmpty());

    const QByteArray updated = examples::readAll(path);
    // An update keeps the file in its format: a byte-order mark for UTF-8 text alone, CR LF for
    // the text formats and bare LF for Markdown.
    QCOMPARE(updated.startsWith(kBom), format == kUtf8);
    QCOMPARE(updated.contains('\r'), format != kMarkdown);
    // Every line the author wrote is there, in the order of the sections
    // kept; and a second update with the same settings changes nothing.
    const QList<QByteArray> lines = linesOf(updated);
    // Counts how often each line occurs. A line of the author's uses up one, so a line written
    // twice must be there twice; a plain search would miss a lost duplicate.
    QHash<QByteArray, int> count;
    for (const QByteArray &line : lines)
        ++count[line];
    for (const QByteArray &line : authorsLines(format, old))
        QVERIFY2(count[line]-- > 0, line.constData());
    const QString version =
        format == kMarkdown ? u"- バージョン: 1.01"_s : u" 【 バージョン 】 1.01"_s;
    QVERIFY(
        lines.contains(format == kShiftJis ? platform::encodeCp932(version) : version.toUtf8()));

    Finish again;
    QCOMPARE(again.run(s, rules_).status, Status::Ended);
    QCOMPARE(examples::readAll(path), updated);
    QVERIFY(again.asked.first().dropped.isEmpty());
    // Sorted, so that sections may change places. Unlike the count above, this works in both
    // directions: an update that added lines to the author's text would fail here.
    QList<QByteArray> before = authorsLines(format, old), after = authorsLines(format, updated);
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    QCOMPARE(after, before);
}

void TestFormats::shouldUpdateAnUntouchedSkeletonToAFreshFinish_data()
{
    shouldWriteTheWorkedExampleInEachFormat_data();
}

void TestFormats::shouldUpdateAnUntouchedSkeletonToAFreshFinish()
{
    QFETCH(QString, format);
    settei before = examples::readme();
    before.Combo8 = format;
    before.hozonsaki = work_->path() + u'/';
    // Nothing is typed into this file, so the update has nothing to keep and must give the bytes
    // of a fresh Finish with the same settings. The reference is written to a second, empty
    // folder, where Finish starts from no file.
    Finish fresh;
    QCOMPARE(fresh.run(before, rules_).status, Status::Ended);

    settei after = before;
    // Asterisks mean emphasis in Markdown, so the update and the fresh Finish have to write this
    // title in the same way. はじめに twice asks for a second section of that name, and 注意事項 is left
    // out, the one heading to be dropped.
    after.title = u"改名 *2*"_s;
    after.List2 = {u"謝辞"_s, u"はじめに"_s, u"はじめに"_s};
    Finish update;
    QCOMPARE(update.run(after, rules_).status, Status::Ended);
    QCOMPARE(update.asked.size(), 1);
    QVERIFY(update.asked.first().kept.isEmpty());
    QCOMPARE(update.asked.first().dropped, QStringList{u"注意事項"_s});
    const QByteArray updated = examples::readAll(readmePath(after));

    after.hozonsaki = work_->path() + u"/fresh/"_s;
    QVERIFY(QDir().mkpath(after.hozonsaki));
    Finish reference;
    QCOMPARE(reference.run(after, rules_).status, Status::Ended);
    QCOMPARE(updated, examples::readAll(readmePath(after)));
}

void TestFormats::shouldOfferOnlyReplacingAFileNotInTheLayout()
{
    settei s = examples::readme();
    s.Combo8 = kMarkdown;
    s.hozonsaki = work_->path() + u'/';
    // Not UTF-8 on line 3: neither this layout nor one to take up.
    const QByteArray notOurs = "# Project\n\nSome \xFF text.\n\n## Usage\n";
    writeFile(readmePath(s), notOurs);
    Finish finish;
    finish.answer = ExistingAnswer::Update;
    // Update is answered although it is not on offer: the run goes back, and the file keeps its
    // bytes.
    QCOMPARE(finish.run(s, rules_).status, Status::GoneBack);
    QCOMPARE(finish.asked.size(), 1);
    QVERIFY(!finish.asked.first().updatable);
    QVERIFY2(finish.asked.first().whyNot.contains(u"3行目"_s),
             qPrintable(finish.asked.first().whyNot));
    QCOMPARE(examples::readAll(readmePath(s)), notOurs);

    // One that ends in an open code fence cannot take a heading after it.
    const QByteArray open = workedExample(kMarkdown) + "```\ncode\n";
    writeFile(readmePath(s), open);
    Finish again;
    QCOMPARE(again.run(s, rules_).status, Status::GoneBack);
    QVERIFY(!again.asked.first().updatable);
    QVERIFY2(again.asked.first().whyNot.contains(u"19行目"_s),
             qPrintable(again.asked.first().whyNot));
    // The first Finish again, now answering Replace. That works for a file that cannot be updated,
    // and since the record is unchanged the result is the worked example without the fence.
    finish.answer = ExistingAnswer::Replace;
    QCOMPARE(finish.run(s, rules_).status, Status::Ended);
    QCOMPARE(examples::readAll(readmePath(s)), workedExample(kMarkdown));
}

void TestFormats::shouldKeepAZeroWidthNoBreakSpaceThatBeginsALine()
{
    // U+FEFF at the start of a body line is the author's text (a byte-order
    // mark is only the one at the start of the file).
    const QByteArray line = "\xEF\xBB\xBF\xE6\x9C\xAC\xE6\x96\x87"; // U+FEFF 本文
    settei s = examples::readme();

    // A UTF-8 text read-me updated into code page 932: the character is one
    // that becomes "?", and the question is told so.
    QByteArray text = QByteArray("\xEF\xBB\xBF") +
                      platform::decodeCp932(examples::fixture(u"readme-filled.txt"_s)).toUtf8();
    const QByteArray heading = u" 【はじめに】 \r\n"_s.toUtf8();
    // Checked first because replace does nothing without a match, and the test would then look at
    // a file with no such line in it.
    QVERIFY(text.contains(heading));
    text.replace(heading, heading + line + "\r\n");
    const QString txt = work_->path() + u"/Read Me.txt"_s;
    writeFile(txt, text);
    std::shared_ptr<const ReadmeContent> content;
    // The Shift_JIS format reads a file that is in UTF-8: the encoding of the file is found out on
    // reading, while the format decides how the update is written.
    QVERIFY(shiftJisTextFormat().readForUpdate(txt, content));
    QStringList lost;
    const QByteArray updated = content->update(s, &lost);
    QVERIFY(lost.contains(QString(QChar(0xFEFF))));
    QVERIFY(updated.contains("?" + platform::encodeCp932(u"本文"_s) + "\r\n"));

    // A Markdown read-me holding it opens and keeps the line as it is.
    QByteArray md = composeMarkdown(s).toUtf8();
    const QByteArray section = u"## はじめに\n"_s.toUtf8();
    QVERIFY(md.contains(section));
    md.replace(section, section + line + "\n");
    const QString mdPath = work_->path() + u"/README.md"_s;
    writeFile(mdPath, md);
    // Emptied so that the check below cannot run on the content of the text read-me.
    content.reset();
    const platform::FileResult read = markdownFormat().readForUpdate(mdPath, content);
    QVERIFY2(read, qPrintable(read.reason));
    QVERIFY(content->update(s, nullptr).contains(line + "\n"));
}

// Three values meet in each row: MAIL as opened, as it stands in the file now, and as it is in the
// wizard. A value typed into the wizard wins; one not touched there leaves the file's line as the
// other editor saved it.
void TestFormats::shouldUpdateWhatAnotherEditorSavedAfterOpening_data()
{
    QTest::addColumn<QByteArray>("elsewhere"); // the MAIL line another editor saves, or none
    QTest::addColumn<QString>("typed");        // MAIL as typed into the wizard, or none
    QTest::addColumn<QByteArray>("written");   // the MAIL line the update writes
    const QByteArray opened = "- MAIL: <sample_1@example.ne.jp>";
    QTest::newRow("no other editor") << QByteArray() << QString() << opened;
    QTest::newRow("changed elsewhere")
        << QByteArray("- MAIL: <sample_2@example.ne.jp>") << QString()
        << QByteArray("- MAIL: <sample_2@example.ne.jp>");
    QTest::newRow("changed elsewhere and in the wizard")
        << QByteArray("- MAIL: <sample_2@example.ne.jp>") << u"sample_3@example.ne.jp"_s
        << QByteArray("- MAIL: <sample_3@example.ne.jp>");
}

void TestFormats::shouldUpdateWhatAnotherEditorSavedAfterOpening()
{
    QFETCH(QByteArray, elsewhere);
    QFETCH(QString, typed);
    QFETCH(QByteArray, written);
    // A read-me as editors leave it: front matter, a comment, badges and a
    // picture under the title, a loose list, marked-up headings, a table,
    // a task list, a <details> block on the last line.
    const QByteArray fixture = examples::fixture(u"readme-edited.md"_s);
    const QString path = work_->path() + u"/README.md"_s;
    writeFile(path, fixture);
    settei s = examples::readme();
    // The order matters: the file is opened first and changed afterwards, so the record has the
    // fingerprint of the old bytes and Finish can tell that the file is another one now.
    const platform::FileResult opened = openReadmeByExtension(path, rules_, s);
    QVERIFY2(opened, qPrintable(opened.reason));
    QCOMPARE(s.Combo8, kMarkdown);
    QCOMPARE(s.mail, u"sample_1@example.ne.jp"_s);
    QCOMPARE(s.List2, (QStringList{u"はじめに"_s, u"ダウンロード"_s, u"tsuzuri --help の出力"_s,
                                   u"注意事項"_s}));

    // Another editor saves the file: a new line, and perhaps MAIL.
    QByteArray expected = fixture;
    // Not tied to the row: the new line goes in even where MAIL was not changed elsewhere.
    expected.replace("小さな道具です。\n", "小さな道具です。\n別のエディタで足した行。\n");
    if (!elsewhere.isEmpty())
        expected.replace("- MAIL: <sample_1@example.ne.jp>", elsewhere);
    if (expected != fixture)
        writeFile(path, expected);
    if (!typed.isEmpty())
        s.mail = typed;

    Finish finish;
    QCOMPARE(finish.run(s, rules_).status, Status::Ended);
    QCOMPARE(finish.asked.size(), 1);
    QVERIFY2(finish.asked.first().updatable, qPrintable(finish.asked.first().whyNot));
    QCOMPARE(finish.asked.first().changedSinceOpened, expected != fixture);
    // Of the saved file the MAIL line may change and nothing else: the whole file is compared, so
    // front matter, badges, table and comment must come through byte for byte.
    expected.replace(
        elsewhere.isEmpty() ? QByteArray("- MAIL: <sample_1@example.ne.jp>") : elsewhere, written);
    QCOMPARE(examples::readAll(path), expected);
}

void TestFormats::shouldUpdateWhatAnotherEditorSavedToATextReadme_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("elsewhere"); // the version another editor saves, or none
    QTest::addColumn<QString>("typed");     // the version typed into the wizard, or none
    QTest::addColumn<QString>("written");   // the version the update writes
    // Eight rows, four for each text format. An empty string stands for no change on that side. In
    // the last of the four the file still has 1.00 and the wizard alone has moved on to 2.00.
    for (const QString &format : {kShiftJis, kUtf8}) {
        const auto row = [&format](const char *name, const QString &elsewhere, const QString &typed,
                                   const QString &written) {
            QTest::addRow("%s, %s", qPrintable(format), name)
                << format << elsewhere << typed << written;
        };
        row("no other editor", QString(), QString(), u"1.00"_s);
        row("changed elsewhere", u"1.01"_s, QString(), u"1.01"_s);
        row("changed elsewhere and in the wizard", u"1.01"_s, u"2.00"_s, u"2.00"_s);
        row("changed in the wizard only", QString(), u"2.00"_s, u"2.00"_s);
    }
}

void TestFormats::shouldUpdateWhatAnotherEditorSavedToATextReadme()
{
    QFETCH(QString, format);
    QFETCH(QString, elsewhere);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    settei s = examples::readme();
    s.Combo8 = format;
    s.hozonsaki = work_->path() + u'/';
    const QString path = readmePath(s);
    // Takes the bytes from the plan without running Finish, so no question comes up and the test
    // itself puts the file in place.
    const QByteArray first = planFinish(s, rules_).fresh().bytes;
    writeFile(path, first);
    // A copy takes the opened state; s stays as it was, because edited builds its files from it.
    settei opened = s;
    const platform::FileResult read = openReadmeByExtension(path, rules_, opened);
    QVERIFY2(read, qPrintable(read.reason));
    QCOMPARE(opened.ver, u"1.00"_s);

    // The file as it is after an editor: a line of the author's under the
    // first heading, and perhaps a new version.
    const QByteArray heading =
        format == kShiftJis ? platform::encodeCp932(u"はじめに"_s) : u"はじめに"_s.toUtf8();
    // Builds the file for a version as a fresh Finish would write it, then adds the author's line:
    // it finds the heading, then the CR LF that ends that line, and inserts 2 bytes further on.
    // The test uses it both for the file the other editor saves and for the expected result, so
    // the two can differ in the version alone.
    const auto edited = [&](const QString &version) {
        settei v = s;
        v.ver = version;
        QByteArray bytes = planFinish(v, rules_).fresh().bytes;
        const qsizetype end = bytes.indexOf("\r\n", bytes.indexOf(heading));
        bytes.insert(end + 2, "author's line\r\n");
        return bytes;
    };
    const QByteArray saved = edited(elsewhere.isEmpty() ? u"1.00"_s : elsewhere);
    writeFile(path, saved);
    if (!typed.isEmpty())
        opened.ver = typed;

    Finish finish;
    QCOMPARE(finish.run(opened, rules_).status, Status::Ended);
    QCOMPARE(finish.asked.size(), 1);
    // True in each row, since the author's line is new even where the version is not.
    QVERIFY(finish.asked.first().changedSinceOpened);
    QCOMPARE(examples::readAll(path), edited(written));
}

QTEST_MAIN(TestFormats)
#include "tst_formats.moc"
