/*
 * Runs Finish (kanryou) and its planning half (planFinish) against real files in temporary
 * folders, and checks the returned status, the hooks called and their order, and the bytes and
 * entries left on disk. A typical test takes the example settings, changes a few fields, hands
 * kanryou a set of path rules and the hooks of a Probe, and then compares result, recorded events
 * and folder listings. The Probe gives answers set beforehand, so questions are settled without a
 * window. init gives every test row a fresh work folder that is also the current folder, which
 * relative paths rely on. Some later tests share a ReadmeReadings between plans and count file
 * reads to check what is remembered.
 */
#include "document/finishplan.h"
#include "document/gfm.h"
#include "document/kanryou.h"
#include "document/markdownreadme.h"
#include "document/readmeformat.h"
#include "document/textlayout.h"
#include "document/textreadme.h"
#include "fixtures.h"
#include "platform/cp932.h"
#include "platform/programfolder.h"
#include "template/templatefile.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

#include <csignal>
#ifndef Q_OS_WIN
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;
using namespace tsuzuri;

using Status = FinishResult::Status;
// A QTest data column needs a type known to Qt's metatype system. The macro has to stand outside
// any namespace, which is why both enums are written with their full names.
Q_DECLARE_METATYPE(tsuzuri::FinishResult::Status)
Q_DECLARE_METATYPE(tsuzuri::ExistingAnswer)

namespace {

// Outside Windows a destination such as "C:\" or "D:\docs" is a file name
// with backslashes inside the work folder. On Windows it is a real drive,
// which a test must not write to, and a folder named " " cannot be made;
// Windows has its own cases of the destination in tst_platform.
bool isRealPathOnWindows(const QString &path)
{
#ifdef Q_OS_WIN
    // A backslash anywhere, a colon as the second character, or a name of blanks alone counts as
    // real. So "D:" and " " are skipped on Windows, while "docs/" still runs there. An empty path
    // is not real.
    return path.contains(u'\\') || (path.size() >= 2 && path.at(1) == u':') ||
           (!path.isEmpty() && path.trimmed().isEmpty());
#else
    Q_UNUSED(path);
    return false;
#endif
}
// This has to be a macro: QSKIP returns from the function it is expanded in, so inside a helper it
// would leave the helper and the test would go on to write. The do-while makes it one statement,
// so it can follow an if without braces.
#define SKIP_REAL_PATH_ON_WINDOWS(path)                                                            \
    do {                                                                                           \
        if (isRealPathOnWindows(path))                                                             \
            QSKIP("a drive, backslash or blank here is a real one on Windows (POSIX case)");       \
    } while (false)

#ifndef Q_OS_WIN
// Runs Finish in a child process that may write no file larger than `limit`
// bytes; SIGXFSZ is ignored, so a write past it is cut short instead of
// killing the child. The child reports the outcome and how often it ended
// the program through its exit code (status * 10 + ends); -1 when it did
// not exit normally, 99 when the limit could not be set.
int finishUnderFileSizeLimit(rlim_t limit, settei s, const platform::PathRules &rules,
                             FinishHooks hooks)
{
    // The child works on a copy of the parent's memory, so nothing the hooks record there comes
    // back; the exit code is the one value returned. The files on disk are shared, and the caller
    // checks those afterwards.
    const pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        // The same number is the soft and the hard limit. It applies per file, not to the sum of
        // the files a Finish writes.
        const rlimit small{limit, limit};
        if (setrlimit(RLIMIT_FSIZE, &small) != 0)
            _exit(99);
        int ends = 0;
        // Replaces whatever endProgram the caller passed in, so the child counts the ends instead
        // of acting on them. Capturing by reference holds because kanryou is called while this
        // frame is alive.
        hooks.endProgram = [&] { ++ends; };
        const FinishResult r = kanryou(s, rules, hooks);
        // Status 3 with one end gives 31, which the caller takes apart with / 10 and % 10; this
        // works while there are fewer than ten ends and the sum stays within the 255 an exit code
        // can hold. _exit matters too: returning from here would run the rest of the tests a
        // second time in the child, and its cleanup would remove the work folder under the parent.
        _exit(int(r.status) * 10 + ends);
    }
    int wstatus = 0;
    // A child killed by a signal has no exit code and so gives -1, which the callers catch with
    // code >= 0. The 99 of a limit that could not be set passes that check, but then fails the one
    // on code % 10, as 99 % 10 is 9.
    if (waitpid(pid, &wstatus, 0) != pid || !WIFEXITED(wstatus))
        return -1;
    return WEXITSTATUS(wstatus);
}
#endif

// Any name other than "windows" gives the POSIX rules, so a misspelt name in a data row would run
// as POSIX without a word.
platform::PathRules rulesNamed(const QString &name)
{
    return name == u"windows" ? platform::PathRules::windows()
                              : platform::PathRules::posix(u"/home/user"_s);
}

// Opening with WriteOnly alone empties a file that is already there. A failed check in here
// returns from this helper only: the test is marked as failed but its body goes on. Relative paths
// land in the work folder, as init makes it the current one.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // write can take fewer bytes than it was given without closing the file, so the count is
    // compared as well.
    QCOMPARE(f.write(bytes), bytes.size());
}

// The composed text has no line end after its last line while the written file has one, hence the
// added CR LF: the 462 bytes of the example fixture stand for a file of 464. Characters code page
// 932 cannot hold go through the same encoder as in the program, so they compare in their replaced
// form.
QByteArray readmeBytes(const settei &s)
{
    return platform::encodeCp932(composeReadme(s)) + "\r\n";
}

// Stands in for the window: records what Finish asks of it, in order.
struct Probe
{
    // One word per hook call, in call order, so that a test can compare the whole sequence at
    // once. The templateRefusal hook adds no word, which is why a refused title can leave this
    // list empty.
    QStringList events;
    // One inner list per question, holding the characters alone; places keeps the same questions
    // with where each character stands.
    QList<QStringList> asked;
    QList<QList<UnmappableCharacter>> places;
    /// When set, a missing destination is asked about and this is the answer.
    std::optional<bool> create;
    QList<MissingDestination> missing;
    // Takes a plain bool for going on or going back, or UnmappableDecision::writeAs to go on in
    // another format.
    UnmappableDecision answer = true;
    int ends = 0;
    /// The program folder whose template folder the template goes to; empty:
    /// no template is written.
    QString program;
    // Off by default, so a title that cannot name a template passes this hook unless a test turns
    // the refusal on.
    bool refuse = false;
    // With this default a file in the way is replaced, so tests that want it updated or kept have
    // to say so.
    ExistingAnswer existingAnswer = ExistingAnswer::Replace;
    QList<ExistingReadme> existing;
    bool writeAfterGone = true;
    QStringList gone;
    bool writeUndecodable = true;
    QList<ReadmeLine> undecodable;

    // The lambdas hold a pointer to this Probe, so it must outlive the hooks and not move.
    // Assigning a new Probe() to the same variable between two runs is fine: the address stays,
    // the records are emptied and every answer goes back to its default, which is why the tests
    // set their answers again.
    FinishHooks hooks()
    {
        FinishHooks h;
        // sakusei: the plan goes to the preview.
        h.planned = [this](const FinishPlan &) { events << u"compose"_s; };
        h.confirmUnmappable = [this](const QList<UnmappableCharacter> &characters) {
            events << u"confirm"_s;
            QStringList shown;
            for (const UnmappableCharacter &c : characters)
                shown << c.character;
            asked << shown;
            places << characters;
            return answer;
        };
        // Whether this hook exists is settled when hooks() is called, so create must be set before
        // that; the other answers are read at the moment they are asked for. Without the hook
        // Finish has no one to offer a missing folder to, and goes on until the write fails.
        if (create) {
            h.createDestination = [this](const MissingDestination &m) {
                events << u"create"_s;
                missing << m;
                return *create;
            };
        }
        h.templateRefusal = [this](const settei &s) {
            // An empty string means there is nothing against the title.
            return refuse ? templateNameRefusal(s.title) : QString();
        };
        h.askExisting = [this](const ExistingReadme &e) {
            events << u"existing"_s;
            existing << e;
            return existingAnswer;
        };
        h.confirmOpenedGone = [this](const QString &path) {
            events << u"gone"_s;
            gone << path;
            return writeAfterGone;
        };
        h.confirmUndecodable = [this](const QString &, const QList<ReadmeLine> &lines) {
            events << u"undecodable"_s;
            // Adds the lines one by one to a flat list, unlike places, which gains one inner list
            // per question.
            undecodable << lines;
            return writeUndecodable;
        };
        h.templateFile = [this](const settei &s, platform::FileToWrite &file) {
            events << u"template"_s;
            // With no program folder set this reports success and leaves file untouched, so a test
            // can tick Check1 without a template being written.
            return program.isEmpty() ? platform::FileResult::success(QString())
                                     : templateToWrite(s, program, file);
        };
        // Counts and returns, so control comes back to the test. A Finish that ends the program
        // exactly once leaves ends at 1 and "end" as the last event.
        h.endProgram = [this] {
            events << u"end"_s;
            ++ends;
        };
        return h;
    }
};

// The lines a reader is shown of Markdown @p bytes as cmark-gfm renders them:
// a line break or the end of a block ends a line, tags go, references are
// read back and no-break spaces show as spaces.
QStringList renderedLines(const QByteArray &bytes)
{
    QString html = gfmHtml(bytes);
    html.replace(u"<br />\n"_s, u"\n"_s);
    static const QRegularExpression tag(u"<[^>]*>"_s);
    // Tags go before the references are read back. The other way round, a less-than sign the
    // author typed would turn into a real one first, and the text after it could be removed as if
    // it were a tag.
    html.remove(tag);
    html.replace(u"&lt;"_s, u"<"_s).replace(u"&gt;"_s, u">"_s).replace(u"&quot;"_s, u"\""_s);
    // The ampersand is read back last, after the other references. If the author's own text spells
    // out such a reference, its ampersand arrives escaped; reading that back first would let the
    // earlier replacements turn the author's text into the character it names.
    html.replace(u"&amp;"_s, u"&"_s).replace(QChar::Nbsp, u' ');
    return html.split(u'\n');
}

// The lines the author wrote in the read-me @p bytes, outside this program's
// header and headings, as text.
QStringList authorLines(const QByteArray &bytes, bool markdown)
{
    // Raw lines are collected first and turned into text at the end, because a text read-me may be
    // in code page 932 or another encoding that is known only after parsing.
    QList<QByteArray> lines;
    ReadmeEncoding encoding = ReadmeEncoding::Utf8;
    if (markdown) {
        MarkdownReadme doc;
        // A file that does not parse gives a single marker line, so the caller's check that there
        // are more than ten lines fails instead of passing with nothing to compare.
        if (!parseMarkdownReadme(bytes, doc))
            return {u"(not read)"_s};
        // The parts that lie outside any section come first, then the section bodies in file
        // order. inOrder depends on this order when it compares the lines with a written file.
        lines = doc.beforeTitle + doc.beforeList + doc.afterList;
        for (const ReadmeSection &section : doc.sections)
            lines += section.body;
    } else {
        ReadmeDocument doc;
        if (!parseReadme(bytes, doc))
            return {u"(not read)"_s};
        encoding = doc.encoding;
        lines = doc.preamble;
        for (const ReadmeSection &section : doc.sections)
            lines += section.body;
    }
    QStringList text;
    for (const QByteArray &line : lines)
        text << readmeLineText(line, encoding);
    return text;
}

// Whether every line of @p wanted that is not blank stands in @p lines as a
// whole line, in the same order; the first missing one in @p missing.
bool inOrder(const QStringList &wanted, const QStringList &lines, QString *missing)
{
    // Never moves back, so a line wanted twice has to stand there twice: {a, a} is not found in
    // {a, b}, with the second a reported as missing.
    qsizetype at = 0;
    for (QString line : wanted) {
        // Only the wanted side loses its trailing blanks and tabs, so the matching entry in lines
        // has to stand without them.
        while (line.endsWith(u' ') || line.endsWith(u'\t'))
            line.chop(1);
        // trimmed() takes the full-width space U+3000 for white space as well. A line made of
        // those is content an author may have meant, so it is not skipped as blank and still has
        // to be found.
        if (line.trimmed().isEmpty() && !line.contains(u'\u3000'))
            continue;
        while (at < lines.size() && lines.at(at) != line)
            ++at;
        // Reached the end without a match. missing is written only in this case and must not be
        // null.
        if (at == lines.size()) {
            *missing = line;
            return false;
        }
        ++at;
    }
    return true;
}

} // namespace

// Qt Test runs the private slots as tests; a slot whose name ends in _data fills the table for the
// slot without that ending, and the test body runs once per row. A new test has to be declared
// here as well as defined below, as a slot is found through the moc output for this class.
class TestKanryou : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every data row, not just once per test, so no row sees the files of another. The
    // _data functions run before it, when there is no work folder yet; their tables therefore
    // write '@' for it and the test puts the path in.
    void init();
    void cleanup();

    void shouldCompleteTheDestinationAndWriteTheReadme_data();
    void shouldCompleteTheDestinationAndWriteTheReadme();
    void shouldDoNothingForAnEmptyDestination_data();
    void shouldDoNothingForAnEmptyDestination();
    void shouldReplaceAnExistingReadme();
    void shouldWriteTheTemplateWithTheReadme();
    void shouldAskAboutUnmappableCharactersBeforeWriting_data();
    void shouldAskAboutUnmappableCharactersBeforeWriting();
    void shouldSayWhereEachUnmappableCharacterStands_data();
    void shouldSayWhereEachUnmappableCharacterStands();
    void shouldOfferToCreateAMissingDestinationFirst_data();
    void shouldOfferToCreateAMissingDestinationFirst();
    void shouldReportADestinationThatCannotBeCreated();
    void shouldSayADriveThatIsNotThereIsMissing();
    void shouldRefuseATemplateTitleBeforeWritingAnything_data();
    void shouldRefuseATemplateTitleBeforeWritingAnything();
    void shouldUpdateBothReadmesInOneGo_data();
    void shouldUpdateBothReadmesInOneGo();
    void shouldWriteNeitherReadmeWhenTheOtherCannotBeWritten();
    void shouldWriteNothingWhateverStepFails_data();
    void shouldWriteNothingWhateverStepFails();
    void shouldRefuseANameThatCannotMakeAFile_data();
    void shouldRefuseANameThatCannotMakeAFile();
    void shouldReportAReadmeThatCannotBeWritten_data();
    void shouldReportAReadmeThatCannotBeWritten();
    void shouldWriteNothingWhenTheTemplateFails();
    void shouldLeaveNoCutFileWhenTheFileSizeLimitIsHit_data();
    void shouldLeaveNoCutFileWhenTheFileSizeLimitIsHit();
    void shouldAskBeforeReplacingAFile_data();
    void shouldAskBeforeReplacingAFile();
    void shouldAskAboutTheFileBeforeTheCharactersItCannotHold_data();
    void shouldAskAboutTheFileBeforeTheCharactersItCannotHold();
    void shouldLeaveTheOldFileWholeWhenAnUpdateCannotBeWritten();
    void shouldKeepAReadmeAsEditorsLeaveIt_data();
    void shouldKeepAReadmeAsEditorsLeaveIt();
    void shouldTakeAFileDifferingOnlyInCaseForTheExistingReadme();
    void shouldSayWhenTheOpenedReadmeWentAwayOrChanged();
    void shouldTakeItsOwnWriteForTheOpenedReadme_data();
    void shouldTakeItsOwnWriteForTheOpenedReadme();
    void shouldKeepACodePage932LineWhenTheUpdateIsInCodePage932();
    void shouldListAndKeepBytesThatDoNotDecode();
    void shouldSayWhichBytesAnUpdateIntoUtf8Replaces();
    void shouldSayWhenLinesLookLikeHeadingsButNoneIsOne();
    void shouldWriteInTheFormatTheAnswerChooses_data();
    void shouldWriteInTheFormatTheAnswerChooses();
    void shouldPlanWhatStandsAtThePathWithoutWriting_data();
    void shouldPlanWhatStandsAtThePathWithoutWriting();
    void shouldReadAReadmeOnceForAsLongAsItStaysAsItWas();
    void shouldFindTheOtherSpellingAsTheFolderChanges();
    void shouldReadTheReadmeAndItsCompanionOnce();
    void shouldCarryTheOpenedReadmeIntoTheOtherFormat_data();
    void shouldCarryTheOpenedReadmeIntoTheOtherFormat();

private:
    // Each test writes into a fresh folder that is also the current folder,
    // so that relative destinations such as "C:\" or " " stay inside it.
    std::unique_ptr<QTemporaryDir> work_;
    // Stands for the folder the program sits in, where the template folder belongs. It is kept
    // apart from the work folder so that the listing of one never shows the files of the other.
    std::unique_ptr<QTemporaryDir> program_;
    QString oldCurrent_;
};

void TestKanryou::init()
{
    work_ = std::make_unique<QTemporaryDir>();
    program_ = std::make_unique<QTemporaryDir>();
    // A failed check here keeps the test body from running, so no test writes into whatever folder
    // happens to be current.
    QVERIFY(work_->isValid() && program_->isValid());
    oldCurrent_ = QDir::currentPath();
    QVERIFY(QDir::setCurrent(work_->path()));
}

void TestKanryou::cleanup()
{
    // The order matters: the process leaves the work folder first, then the folder is deleted as
    // its QTemporaryDir goes. Windows does not delete a folder that is some process's current one,
    // and elsewhere the next init would start from a folder that no longer exists.
    QDir::setCurrent(oldCurrent_);
    work_.reset();
    program_.reset();
}

// Each row gives a destination as typed, the destination Finish should complete it to, and the
// file that should exist afterwards. The completed destination plus Combo7 plus ".txt" must be the
// path Finish reports.
void TestKanryou::shouldCompleteTheDestinationAndWriteTheReadme_data()
{
    QTest::addColumn<QString>("rules");
    QTest::addColumn<QString>("hozonsaki"); // "@" stands for the work folder
    QTest::addColumn<QString>("combo7");
    QTest::addColumn<QString>("completed");
    QTest::addColumn<QStringList>("folders"); // made before Finish
    QTest::addColumn<QString>("file");        // as this system names it

    // Outside Windows a Windows destination is a file name with backslashes
    // in it, which keeps the Windows cases inside the work folder.
    QTest::newRow("windows: C:\\ stays") << u"windows"_s << u"C:\\"_s << u"Read Me"_s << u"C:\\"_s
                                         << QStringList() << u"C:\\Read Me.txt"_s;
    // "D:\docs" does not end in the separator, so one is added, and the read-me becomes
    // "D:\docs\Read Me.txt". Run on a POSIX system, that whole string is the name of one file in
    // the work folder.
    QTest::newRow("windows: D:\\docs gets its backslash")
        << u"windows"_s << u"D:\\docs"_s << u"Read Me"_s << u"D:\\docs\\"_s << QStringList()
        << u"D:\\docs\\Read Me.txt"_s;
    // Under the Windows rules only a backslash closes a destination, so "docs/" becomes "docs/\".
    // On a POSIX disk this is a file whose name starts with a backslash, inside docs, which is why
    // docs has to be made first.
    QTest::newRow("windows: a closing / is not the separator")
        << u"windows"_s << u"docs/"_s << u"Read Me"_s << u"docs/\\"_s << QStringList{u"docs"_s}
        << u"docs/\\Read Me.txt"_s;
    QTest::newRow("windows: a full-width reverse solidus is not the separator")
        << u"windows"_s << u"D:\\docs＼"_s << u"Read Me"_s << u"D:\\docs＼\\"_s << QStringList()
        << u"D:\\docs＼\\Read Me.txt"_s;
    QTest::newRow("windows: a single blank is not empty")
        << u"windows"_s << u" "_s << u"Read Me"_s << u" \\"_s << QStringList()
        << u" \\Read Me.txt"_s;
    QTest::newRow("posix: a folder gets its slash")
        << u"posix"_s << u"@/docs"_s << u"リードミー"_s << u"@/docs/"_s << QStringList{u"docs"_s}
        << u"docs/リードミー.txt"_s;
    QTest::newRow("posix: a closing slash stays")
        << u"posix"_s << u"docs/"_s << u"Read Me"_s << u"docs/"_s << QStringList{u"docs"_s}
        << u"docs/Read Me.txt"_s;
    // The mirror case: under the POSIX rules the backslash is part of the folder's name, so the
    // folder made is called "docs\" and a slash is still added after it.
    QTest::newRow("posix: a closing backslash is not the separator")
        << u"posix"_s << u"docs\\"_s << u"Read Me"_s << u"docs\\/"_s << QStringList{u"docs\\"_s}
        << u"docs\\/Read Me.txt"_s;
    QTest::newRow("posix: a full-width reverse solidus is not the separator")
        << u"posix"_s << u"docs＼"_s << u"Read Me"_s << u"docs＼/"_s << QStringList{u"docs＼"_s}
        << u"docs＼/Read Me.txt"_s;
    QTest::newRow("posix: a single blank is not empty")
        << u"posix"_s << u" "_s << u"Read Me"_s << u" /"_s << QStringList{u" "_s}
        << u" /Read Me.txt"_s;
    // The names Windows keeps for its devices are plain names elsewhere
    // (Windows itself cannot make these two), and there only the name
    // itself is kept, not one that starts like it.
#ifndef Q_OS_WIN
    QTest::newRow("posix: Windows device names make a folder and a file")
        << u"posix"_s << u"docs/COM1"_s << u"CON"_s << u"docs/COM1/"_s
        << QStringList{u"docs"_s, u"docs/COM1"_s} << u"docs/COM1/CON.txt"_s;
#endif
    QTest::newRow("windows: names that start like a device's are no device")
        << u"windows"_s << u"C:\\COM10"_s << u"CONSOLE"_s << u"C:\\COM10\\"_s << QStringList()
        << u"C:\\COM10\\CONSOLE.txt"_s;
}

void TestKanryou::shouldCompleteTheDestinationAndWriteTheReadme()
{
    QFETCH(QString, rules);
    QFETCH(QString, hozonsaki);
    QFETCH(QString, combo7);
    QFETCH(QString, completed);
    QFETCH(QStringList, folders);
    QFETCH(QString, file);
    SKIP_REAL_PATH_ON_WINDOWS(hozonsaki);
    SKIP_REAL_PATH_ON_WINDOWS(file);
    // '@' is put in after the skip check, because the temporary folder's own path could look like
    // a real Windows path and skip rows that are meant to run there.
    hozonsaki.replace(u'@', work_->path());
    completed.replace(u'@', work_->path());
    // mkdir makes one level at a time, so a row lists parents before children. The same list,
    // followed by the read-me, is also the expected listing at the end.
    for (const QString &folder : folders)
        QVERIFY(QDir().mkdir(folder));

    // Kept const as the state before Finish. kanryou takes the settings by reference and writes
    // the completed destination back, so the call gets its own copy.
    const settei original = [&] {
        settei s = examples::readme();
        s.hozonsaki = hozonsaki;
        s.Combo7 = combo7;
        return s;
    }();
    settei s = original;
    Probe probe;
    const FinishResult result = kanryou(s, rulesNamed(rules), probe.hooks());

    QCOMPARE(result.status, Status::Ended);
    QCOMPARE(s.hozonsaki, completed);
    // The destination is the one field Finish may change here: with the old value put back, the
    // record has to equal the original in full.
    settei others = s;
    others.hozonsaki = original.hozonsaki;
    QVERIFY(others == original);
    QCOMPARE(result.writtenReadme, completed + combo7 + u".txt"_s);
    QCOMPARE(readmePath(s), result.writtenReadme);
    QCOMPARE(probe.events, QStringList({u"compose"_s, u"end"_s}));

    const QByteArray fixture = examples::fixture(u"readme-example.txt"_s);
    // Pins the fixture's size, so that a checkout that changed its line ends is told apart from a
    // wrong read-me.
    QCOMPARE(fixture.size(), 462);
    QCOMPARE(examples::readAll(file), fixture + "\r\n");
    // The whole listing is compared, not just the read-me's presence, so a temporary file left
    // behind would show too.
    QCOMPARE(examples::entriesUnder(work_->path()), (folders + QStringList{file}));
}

void TestKanryou::shouldDoNothingForAnEmptyDestination_data()
{
    QTest::addColumn<bool>("check1");
    QTest::newRow("no template") << false;
    QTest::newRow("template ticked") << true;
}

// An empty destination ends Finish before it completes, plans or asks anything. The record stays
// equal, no hook runs, and neither folder gains an entry, even with the template ticked.
void TestKanryou::shouldDoNothingForAnEmptyDestination()
{
    QFETCH(bool, check1);
    settei s = examples::readme();
    s.hozonsaki.clear();
    s.Check1 = check1;
    const settei original = s;
    Probe probe;
    probe.program = program_->path();

    const FinishResult result = kanryou(s, platform::PathRules::windows(), probe.hooks());
    QCOMPARE(result.status, Status::EmptyDestination);
    QVERIFY(s == original);
    QVERIFY(probe.events.isEmpty());
    QCOMPARE(examples::entriesUnder(work_->path()), QStringList());
    QCOMPARE(examples::entriesUnder(program_->path()), QStringList());
}

void TestKanryou::shouldReplaceAnExistingReadme()
{
    QVERIFY(QDir().mkdir(u"docs"_s));
    // Much longer than the new read-me, so bytes left over from the old file would show up in the
    // comparison. The Probe's default answer, Replace, lets the write go ahead.
    writeFile(u"docs/Read Me.txt"_s, QByteArray(5000, 'x'));
    settei s = examples::readme();
    s.hozonsaki = u"docs"_s;
    Probe probe;

    QCOMPARE(kanryou(s, platform::PathRules::posix(u"/"_s), probe.hooks()).status, Status::Ended);
    QCOMPARE(examples::readAll(u"docs/Read Me.txt"_s), readmeBytes(s));
    QCOMPARE(examples::entriesUnder(work_->path()),
             QStringList({u"docs"_s, u"docs/Read Me.txt"_s}));
}

void TestKanryou::shouldWriteTheTemplateWithTheReadme()
{
    settei s = examples::readme();
    s.hozonsaki = u"D:\\docs"_s;
    SKIP_REAL_PATH_ON_WINDOWS(s.hozonsaki);
    s.Check1 = true;
    const QString readme = u"D:\\docs\\Read Me.txt"_s;
    Probe probe;
    probe.program = program_->path();
    // The template is asked for once everything else is settled, and
    // written along with the read-me.
    QByteArray readmeWhenAsked = "not asked";
    FinishHooks hooks = probe.hooks();
    // The Probe's hook is copied out before the slot is overwritten; calling hooks.templateFile
    // from inside the new lambda would call that lambda again without end.
    const auto templateFile = hooks.templateFile;
    hooks.templateFile = [&](const settei &r, platform::FileToWrite &file) {
        readmeWhenAsked = examples::readAll(readme);
        return templateFile(r, file);
    };

    const FinishResult result = kanryou(s, platform::PathRules::windows(), hooks);
    QCOMPARE(result.status, Status::Ended);
    QCOMPARE(probe.events, QStringList({u"compose"_s, u"template"_s, u"end"_s}));
    QCOMPARE(probe.ends, 1);
    // An empty array means the hook ran while there was no read-me yet. Had the hook never run,
    // the starting text "not asked" would still be there and the check would fail.
    QCOMPARE(readmeWhenAsked, QByteArray());
    QCOMPARE(examples::readAll(readme), readmeBytes(s));
    QCOMPARE(result.writtenTemplate, templatePath(program_->path(), u"SampleApp"_s));

    settei read;
    // Reads the template back the way the program does. It holds the completed destination with
    // its closing backslash, not the text as typed.
    QVERIFY(tmpyomi(u"SampleApp"_s, program_->path(), read));
    QCOMPARE(read.hozonsaki, u"D:\\docs\\"_s);
    QCOMPARE(read.List2, s.List2);
}

// The last two columns are what must be asked and how Finish must end. A row whose asked list is
// empty expects no question at all, so its answer plays no part.
void TestKanryou::shouldAskAboutUnmappableCharactersBeforeWriting_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("list1");
    QTest::addColumn<bool>("check1");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<Status>("status");

    const QStringList none;
    const QStringList headings = defaultHeadings();
    QTest::newRow("nothing to ask")
        << u"SampleApp"_s << headings << true << false << none << Status::Ended;
    QTest::newRow("in the read-me, go back")
        << u"café"_s << headings << false << false << QStringList{u"é"_s} << Status::GoneBack;
    QTest::newRow("in the read-me, write anyway")
        << u"café"_s << headings << false << true << QStringList{u"é"_s} << Status::Ended;
    // List1 goes into the template and not into the read-me. With no template ticked its "ü" is
    // lost nowhere, so there is nothing to ask.
    QTest::newRow("only in List1, no template")
        << u"SampleApp"_s << QStringList{u"über"_s} << false << false << none << Status::Ended;
    QTest::newRow("only in List1, template ticked, go back")
        << u"SampleApp"_s << QStringList{u"über"_s} << true << false << QStringList{u"ü"_s}
        << Status::GoneBack;
    // Order of first appearance across both files: "é" and the emoji from the title, then "ü" from
    // List1, whose own "é" is already named. The emoji takes two UTF-16 units but has to be listed
    // as one character.
    QTest::newRow("in both, named once")
        << u"é\U0001F600"_s << QStringList{u"é"_s, u"ü"_s} << true << true
        << QStringList{u"é"_s, u"\U0001F600"_s, u"ü"_s} << Status::Ended;
}

void TestKanryou::shouldAskAboutUnmappableCharactersBeforeWriting()
{
    QFETCH(QString, title);
    QFETCH(QStringList, list1);
    QFETCH(bool, check1);
    QFETCH(bool, answer);
    QFETCH(QStringList, asked);
    QFETCH(Status, status);
    settei s = examples::readme();
    s.title = title;
    s.List1 = list1;
    s.Check1 = check1;
    s.hozonsaki = u"C:\\"_s;
    SKIP_REAL_PATH_ON_WINDOWS(s.hozonsaki);
    Probe probe;
    probe.answer = answer;
    probe.program = program_->path();

    const FinishResult result = kanryou(s, platform::PathRules::windows(), probe.hooks());
    QCOMPARE(result.status, status);
    QCOMPARE(probe.asked, asked.isEmpty() ? QList<QStringList>() : QList<QStringList>{asked});
    // Going back has to leave both folders empty and the program running, whichever file the
    // character belonged to.
    if (status == Status::GoneBack) {
        QCOMPARE(probe.ends, 0);
        QCOMPARE(examples::entriesUnder(work_->path()), QStringList());
        QCOMPARE(examples::entriesUnder(program_->path()), QStringList());
        return;
    }
    QCOMPARE(probe.ends, 1);
    const QByteArray written = examples::readAll(u"C:\\Read Me.txt"_s);
    QCOMPARE(written, readmeBytes(s));
    if (check1)
        QVERIFY(QFile::exists(templatePath(program_->path(), title)));
}

// One line per character: the character, then each place as field,
// "/heading" for a list entry, and R and T for the files that lose it.
static QStringList describe(const QList<UnmappableCharacter> &characters)
{
    // A character lost from the title in both files and from the List1 entry "é1" in the template
    // gives "é: title RT, List1/é1 T". Compact lines like this let the data table state the
    // expected places as plain strings.
    QStringList lines;
    for (const UnmappableCharacter &c : characters) {
        QStringList places;
        for (const UnmappablePlace &p : c.places) {
            // A place without a field still gets a word, so it cannot vanish from the comparison.
            QString place = p.field.isEmpty() ? u"(text)"_s : p.field;
            if (!p.heading.isEmpty())
                place += u'/' + p.heading;
            places << place + u' ' + (p.readme ? u"R"_s : QString()) +
                          (p.inTemplate ? u"T"_s : QString());
        }
        lines << c.character + u": "_s + places.join(u", "_s);
    }
    return lines;
}

void TestKanryou::shouldSayWhereEachUnmappableCharacterStands_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("list1");
    QTest::addColumn<QStringList>("list2");
    QTest::addColumn<QString>("combo5");
    QTest::addColumn<QString>("combo7");
    QTest::addColumn<QString>("hozonsaki");
    QTest::addColumn<bool>("check1");
    QTest::addColumn<QStringList>("places"); // empty: nothing is asked

    // Every row starts from the example settings and changes as few fields as it can, so a
    // character that is asked about can only come from the field the row sets.
    const settei e = examples::readme();
    const QString t = e.title;
    const QString c5 = e.Combo5;
    const QString c7 = e.Combo7;
    const QStringList l1 = e.List1;
    const QStringList l2 = e.List2;
    const QString out = u"out"_s;
    QTest::newRow("a heading of List1 reaches the template only")
        << t << QStringList{u"über"_s} << l2 << c5 << c7 << out << true
        << QStringList{u"ü: List1/über T"_s};
    QTest::newRow("a heading of List1 without a template: nothing asked")
        << t << QStringList{u"über"_s} << l2 << c5 << c7 << out << false << QStringList();
    QTest::newRow("the title: both files")
        << u"café"_s << l1 << l2 << c5 << c7 << out << true << QStringList{u"é: title RT"_s};
    QTest::newRow("the title without a template: the read-me")
        << u"café"_s << l1 << l2 << c5 << c7 << out << false << QStringList{u"é: title R"_s};
    // The destination is saved in the template but does not appear in the read-me, so the template
    // alone loses the "ü".
    QTest::newRow("hozonsaki: the template only")
        << t << l1 << l2 << c5 << c7 << u"dü"_s << true << QStringList{u"ü: hozonsaki T"_s};
    QTest::newRow("Combo7 names the file, which holds it: nothing asked")
        << t << l1 << l2 << c5 << u"Read Me ü"_s << out << true << QStringList();
    QTest::newRow("a Combo5 that is no choice writes no brackets: nothing asked")
        << t << l1 << l2 << u"ü ü"_s << c7 << out << true << QStringList();
    // Places come in the order title, List1, List2, each with its own file letters: "é1" is lost
    // from the template only, "é2" from both. The "€" follows because it first appears later.
    QTest::newRow("one character in many places, each named")
        << u"é"_s << QStringList{u"é1"_s, u"x"_s} << QStringList{u"é2"_s, u"€"_s} << c5 << c7 << out
        << true << QStringList{u"é: title RT, List1/é1 T, List2/é2 RT"_s, u"€: List2/€ RT"_s};
}

void TestKanryou::shouldSayWhereEachUnmappableCharacterStands()
{
    QFETCH(QString, title);
    QFETCH(QStringList, list1);
    QFETCH(QStringList, list2);
    QFETCH(QString, combo5);
    QFETCH(QString, combo7);
    QFETCH(QString, hozonsaki);
    QFETCH(bool, check1);
    QFETCH(QStringList, places);
    // The destination is made beforehand, so that no question about a missing folder mixes with
    // the one about characters.
    QVERIFY(QDir().mkdir(hozonsaki));
    settei s = examples::readme();
    s.title = title;
    s.List1 = list1;
    s.List2 = list2;
    s.Combo5 = combo5;
    s.Combo7 = combo7;
    s.hozonsaki = hozonsaki;
    s.Check1 = check1;
    Probe probe;
    probe.program = program_->path();

    const FinishResult result = kanryou(s, platform::PathRules::posix(u"/"_s), probe.hooks());
    QCOMPARE(result.status, Status::Ended);
    if (places.isEmpty()) {
        QVERIFY(probe.places.isEmpty());
    } else {
        QCOMPARE(probe.places.size(), 1);
        QCOMPARE(describe(probe.places.first()), places);
    }
    // Written anyway: the read-me under its own name, as composed.
    QCOMPARE(examples::readAll(hozonsaki + u'/' + combo7 + u".txt"_s), readmeBytes(s));
}

// The events column shows how far each Finish got: the missing folder is asked about first, then
// the title is checked, then the characters. entries shows that agreeing to create the folders
// makes none of them until all of that has passed.
void TestKanryou::shouldOfferToCreateAMissingDestinationFirst_data()
{
    QTest::addColumn<QString>("hozonsaki");
    QTest::addColumn<bool>("create");
    QTest::addColumn<bool>("refuseTitle"); // Check1 on, a title no template can have
    QTest::addColumn<bool>("writeAnyway"); // the answer about the character "€"
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<Status>("status");
    QTest::addColumn<QStringList>("entries"); // under the work folder afterwards

    const QStringList made = {u"new"_s, u"new/deeper"_s};
    QTest::newRow("作成する: made with its parents, then written")
        << u"new/deeper"_s << true << false << true
        << QStringList{u"create"_s, u"compose"_s, u"confirm"_s, u"end"_s} << Status::Ended
        << made + QStringList{u"new/deeper/Read Me.txt"_s};
    QTest::newRow("戻る: nothing made, nothing written")
        << u"new/deeper"_s << false << false << true << QStringList{u"create"_s} << Status::GoneBack
        << QStringList();
    QTest::newRow("戻る comes before the title and the characters")
        << u"new/deeper"_s << false << true << true << QStringList{u"create"_s} << Status::GoneBack
        << QStringList();
    // 作成する makes the folders only once nothing else stops the Finish.
    QTest::newRow("作成する, then the title is refused: nothing made")
        << u"new/deeper"_s << true << true << true << QStringList{u"create"_s}
        << Status::TemplateRefused << QStringList();
    QTest::newRow("作成する, then 戻る at the characters: nothing made")
        << u"new/deeper"_s << true << false << false
        << QStringList{u"create"_s, u"compose"_s, u"confirm"_s} << Status::GoneBack
        << QStringList();
    // "." exists, so the create hook is set but never called.
    QTest::newRow("an existing destination asks nothing")
        << u"."_s << true << false << true << QStringList{u"compose"_s, u"confirm"_s, u"end"_s}
        << Status::Ended << QStringList{u"Read Me.txt"_s};
}

void TestKanryou::shouldOfferToCreateAMissingDestinationFirst()
{
    QFETCH(QString, hozonsaki);
    QFETCH(bool, create);
    QFETCH(bool, refuseTitle);
    QFETCH(bool, writeAnyway);
    QFETCH(QStringList, events);
    QFETCH(Status, status);
    QFETCH(QStringList, entries);
    settei s = examples::readme();
    s.hozonsaki = hozonsaki;
    // A character to ask about, and a title that cannot name a template.
    s.List2 << u"€"_s;
    // The slash in the title is what a template's file name cannot have. Check1 has to be on as
    // well, because without a template no title is refused.
    if (refuseTitle) {
        s.title = u"a/b€"_s;
        s.Check1 = true;
    }
    Probe probe;
    probe.create = create;
    probe.refuse = refuseTitle;
    probe.answer = writeAnyway;

    const FinishResult result = kanryou(s, platform::PathRules::posix(u"/"_s), probe.hooks());
    QCOMPARE(probe.events, events);
    QCOMPARE(result.status, status);
    QCOMPARE(examples::entriesUnder(work_->path()), entries);
    // The folders to be made are named in the question itself, parent first: for "new/deeper/"
    // these are "new" and "new/deeper".
    if (events.startsWith(u"create"_s)) {
        QCOMPARE(probe.missing.size(), 1);
        QCOMPARE(probe.missing.first().folder, hozonsaki + u'/');
        // The temporary folder may be reached through a symbolic link, as /tmp is on macOS. Taking
        // both sides relative to the resolved folder makes the comparison independent of that.
        const QString root = QDir(work_->path()).canonicalPath();
        QStringList created;
        for (const QString &f : probe.missing.first().created)
            created << QDir(root).relativeFilePath(f);
        QCOMPARE(created, (QStringList{u"new"_s, u"new/deeper"_s}));
    }
}

void TestKanryou::shouldReportADestinationThatCannotBeCreated()
{
    // A name longer than any file system takes: the first folder is made,
    // the second cannot be.
    const QString tooLong(300, u'a');
    settei s = examples::readme();
    s.hozonsaki = u"new/"_s + tooLong;
    Probe probe;
    probe.create = true;

    const FinishResult result = kanryou(s, platform::PathRules::posix(u"/"_s), probe.hooks());
    QCOMPARE(result.status, Status::DestinationFailed);
    // Made, and so found out, just before the read-me would be written.
    QCOMPARE(probe.events, (QStringList{u"create"_s, u"compose"_s}));
    QCOMPARE(result.failure.path, s.hozonsaki);
    QVERIFY2(result.failure.reason.contains(tooLong), qPrintable(result.failure.reason));
    QVERIFY(result.writtenReadme.isEmpty());
    // The folder it did make is taken away again: a failed Finish leaves
    // no new folder.
    QCOMPARE(examples::entriesUnder(work_->path()), QStringList());
}

void TestKanryou::shouldSayADriveThatIsNotThereIsMissing()
{
#ifndef Q_OS_WIN
    QSKIP("only Windows has drives that may not be there");
#else
    QString drive;
    // Looks for a letter with no drive behind it and stops at the first one. If all nine from Q:
    // to Y: are taken, the check below fails rather than letting the test write to a real drive.
    for (char16_t letter = u'Q'; letter <= u'Y' && drive.isEmpty(); ++letter) {
        if (!QFileInfo::exists(QString(QChar(letter)) + u":/"_s))
            drive = QString(QChar(letter)) + u":\\"_s;
    }
    QVERIFY2(!drive.isEmpty(), "every drive from Q: to Y: is there");
    settei s = examples::readme();
    s.hozonsaki = drive + u"x"_s;
    Probe probe;
    // Set so that an offer to create the folder would be recorded as an event; the empty event
    // list then proves that none was made.
    probe.create = true;

    const FinishResult result = kanryou(s, platform::PathRules::windows(), probe.hooks());
    // No offer to create it: no folder makes a drive.
    QVERIFY2(probe.events.isEmpty(), qPrintable(probe.events.join(u", "_s)));
    QCOMPARE(result.status, Status::DestinationFailed);
    QCOMPARE(result.failure.path, drive + u"x\\"_s);
    QCOMPARE(result.failure.reason, u"ドライブ「"_s + drive + u"」がありません。"_s);
    QVERIFY(result.writtenReadme.isEmpty());
#endif
}

// The same title, "CON", appears with and without the template: the refusal depends on Check1, as
// the title names the template's file and not the read-me.
void TestKanryou::shouldRefuseATemplateTitleBeforeWritingAnything_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("check1");
    QTest::newRow("device name") << u"CON"_s << true;
    QTest::newRow("leaves the template folder") << u"../escape"_s << true;
    QTest::newRow("no template, no refusal") << u"CON"_s << false;
}

void TestKanryou::shouldRefuseATemplateTitleBeforeWritingAnything()
{
    QFETCH(QString, title);
    QFETCH(bool, check1);
    settei s = examples::readme();
    s.title = title;
    s.Check1 = check1;
    s.hozonsaki = u"D:"_s;
    // Only the row that goes on to write needs a harmless path. The refused ones touch no file, so
    // they can run on Windows with a real drive name.
    if (!check1)
        SKIP_REAL_PATH_ON_WINDOWS(s.hozonsaki);
    Probe probe;
    probe.refuse = true;
    probe.program = program_->path();

    const FinishResult result = kanryou(s, platform::PathRules::windows(), probe.hooks());
    // The destination is completed from "D:" to "D:\" even when the title is refused afterwards,
    // so a caller may find that field changed after a refusal.
    QCOMPARE(s.hozonsaki, u"D:\\"_s);
    if (!check1) {
        QCOMPARE(result.status, Status::Ended);
        QCOMPARE(examples::entriesUnder(work_->path()), QStringList{u"D:\\Read Me.txt"_s});
        return;
    }
    QCOMPARE(result.status, Status::TemplateRefused);
    QVERIFY(!result.failure.ok);
    QCOMPARE(result.failure.reason, templateNameRefusal(title));
    QVERIFY(!result.failure.reason.isEmpty());
    // The Probe's refusal hook records nothing, so an empty list means no question, no plan shown
    // and no template asked for.
    QVERIFY(probe.events.isEmpty());
    QCOMPARE(examples::entriesUnder(work_->path()), QStringList());
    QCOMPARE(examples::entriesUnder(program_->path()), QStringList());
}

namespace {

// A read-me of @p s as a fresh Finish writes it, in the format @p combo8,
// named @p name in the work folder.
QString writeReadmeAs(settei s, const QString &combo8, const QString &name)
{
    // The settings are taken by value, so the caller's record keeps its own format and
    // destination.
    s.Combo8 = combo8;
    s.hozonsaki = QDir::currentPath() + u'/';
    const QString path = s.hozonsaki + name;
    // Only the plan's bytes are used, not its path, so the file can bear a name that Combo7 would
    // not give it. The plan's fresh version leaves out whatever stands at the path, and no hook is
    // involved.
    writeFile(path, planFinish(s, platform::PathRules::posix(u"/"_s)).fresh().bytes);
    return path;
}

} // namespace

// offered says whether the question should name the other read-me as its companion. The companion
// has to carry the same title: with "OtherApp" none is named.
void TestKanryou::shouldUpdateBothReadmesInOneGo_data()
{
    QTest::addColumn<QString>("format");      // Combo8 of the Finish
    QTest::addColumn<QString>("otherFormat"); // the other read-me's own format
    QTest::addColumn<QString>("otherTitle");
    QTest::addColumn<ExistingAnswer>("answer");
    QTest::addColumn<bool>("offered");

    const QString sjis = u"Shift_JIS (.txt)"_s, utf8 = u"UTF-8 (.txt)"_s;
    const QString markdown = u"Markdown (.md)"_s;
    QTest::newRow("from the text read-me, both")
        << sjis << markdown << u"SampleApp"_s << ExistingAnswer::UpdateBoth << true;
    QTest::newRow("from the Markdown read-me, both, the text one in UTF-8")
        << markdown << utf8 << u"SampleApp"_s << ExistingAnswer::UpdateBoth << true;
    QTest::newRow("更新する alone leaves the other as it was")
        << sjis << markdown << u"SampleApp"_s << ExistingAnswer::Update << true;
    QTest::newRow("another title is not offered")
        << sjis << markdown << u"OtherApp"_s << ExistingAnswer::Update << false;
}

// A project that ships Read Me.txt and README.md updates both with one 完了,
// each in its own format and encoding.
void TestKanryou::shouldUpdateBothReadmesInOneGo()
{
    QFETCH(QString, format);
    QFETCH(QString, otherFormat);
    QFETCH(QString, otherTitle);
    QFETCH(ExistingAnswer, answer);
    QFETCH(bool, offered);
    const settei old = examples::readme();
    // The Finish starts from one format and the other read-me has the other one, so the two file
    // names swap with it.
    const bool fromText = format != u"Markdown (.md)"_s;
    const QString ours = writeReadmeAs(old, format, fromText ? u"Read Me.txt"_s : u"README.md"_s);
    settei otherOld = old;
    otherOld.title = otherTitle;
    const QString other =
        writeReadmeAs(otherOld, otherFormat, fromText ? u"README.md"_s : u"Read Me.txt"_s);
    const QByteArray otherBefore = examples::readAll(other);

    settei s = old;
    s.Combo8 = format;
    s.Combo7 = fromText ? u"Read Me"_s : u"README"_s;
    s.hozonsaki = QDir::currentPath() + u'/';
    // The example has version 1.00. The new number therefore tells an updated file from an
    // untouched one by its bytes alone.
    s.ver = u"2.00"_s;
    Probe probe;
    probe.existingAnswer = answer;
    const FinishResult result = kanryou(s, platform::PathRules::posix(u"/"_s), probe.hooks());

    // Both files are settled by a single question, which names the second one in companion; the
    // path stays empty when there is none to offer.
    QCOMPARE(probe.existing.size(), 1);
    QCOMPARE(probe.existing.first().path, ours);
    QCOMPARE(probe.existing.first().companion, offered ? other : QString());
    QCOMPARE(result.status, Status::Ended);
    QVERIFY(examples::readAll(ours).contains("2.00"));
    const bool both = answer == ExistingAnswer::UpdateBoth;
    QCOMPARE(result.writtenCompanion, both ? other : QString());
    const QByteArray now = examples::readAll(other);
    if (!both) {
        QCOMPARE(now, otherBefore);
        return;
    }
    QVERIFY(now.contains("2.00"));
    QVERIFY(!now.contains("1.00"));
    // Each in its own format and encoding.
    if (otherFormat == u"Markdown (.md)"_s) {
        QVERIFY(now.startsWith("# SampleApp"));
        // Markdown is written with bare line feeds, text with CR LF and, in UTF-8, a byte-order
        // mark. Finding the wrong one would mean that the companion was written in the format of
        // the Finish instead of its own.
        QVERIFY(!now.contains('\r'));
    } else {
        QVERIFY(now.startsWith("\xEF\xBB\xBF"));
        QVERIFY(now.contains("\r\n"));
    }
    QCOMPARE(examples::entriesUnder(work_->path()),
             (QStringList{u"README.md"_s, u"Read Me.txt"_s}));
}

void TestKanryou::shouldWriteNeitherReadmeWhenTheOtherCannotBeWritten()
{
    const settei old = examples::readme();
    const QString text = writeReadmeAs(old, u"Shift_JIS (.txt)"_s, u"Read Me.txt"_s);
    const QString markdown = writeReadmeAs(old, u"Markdown (.md)"_s, u"README.md"_s);
    const QByteArray textBefore = examples::readAll(text);

    settei s = old;
    s.Combo7 = u"Read Me"_s;
    s.hozonsaki = QDir::currentPath() + u'/';
    s.ver = u"2.00"_s;
    Probe probe;
    probe.existingAnswer = ExistingAnswer::UpdateBoth;
    FinishHooks hooks = probe.hooks();
    // Another program puts a folder in the Markdown read-me's place while
    // the question is open: that one cannot be written.
    const auto ask = hooks.askExisting;
    // The question comes after planning, so the plan has already taken README.md for a readable
    // file when the folder appears in its place. The failure can then show up only while writing.
    hooks.askExisting = [ask, markdown](const ExistingReadme &e) {
        QFile::remove(markdown);
        QDir().mkdir(markdown);
        return ask(e);
    };
    const FinishResult result = kanryou(s, platform::PathRules::posix(u"/"_s), hooks);

    QCOMPARE(probe.existing.first().companion, markdown);
    // A companion that cannot be written gives the same status as the read-me itself; failure.path
    // is what tells the two apart.
    QCOMPARE(result.status, Status::ReadmeFailed);
    QCOMPARE(result.failure.path, markdown);
    QVERIFY(result.writtenReadme.isEmpty());
    QCOMPARE(probe.ends, 0);
    // The text read-me is as it was.
    QCOMPARE(examples::readAll(text), textBefore);
}

// Three sets of files and the steps that can fail give 13 rows: 3 for the single read-me, and 5
// each for the two pairs.
void TestKanryou::shouldWriteNothingWhateverStepFails_data()
{
    QTest::addColumn<QString>("files");
    QTest::addColumn<QString>("step"); // "staging", "replacing", or "changed" after planning
    // Counts from 1, in the order in which Finish writes the files.
    QTest::addColumn<int>("number");   // the file it fails at: the read-me, then the other
    QTest::addColumn<Status>("status");

    for (const QString &files : {u"read-me"_s, u"both read-mes"_s, u"read-me and template"_s}) {
        const int count = files == u"read-me"_s ? 1 : 2;
        for (const QString &step : {u"staging"_s, u"replacing"_s}) {
            for (int n = 1; n <= count; ++n) {
                // Of the files in these sets only the second one in the template pair is a
                // template, so that is the one case that reports TemplateFailed.
                const bool templateFails = files == u"read-me and template"_s && n == 2;
                QTest::addRow("%s, %s file %d", qPrintable(files), qPrintable(step), n)
                    << files << step << n
                    << (templateFails ? Status::TemplateFailed : Status::ReadmeFailed);
            }
        }
        // Saved by an editor while the question was open. A template is
        // replaced whoever changed it, so there the read-me is the one.
        QTest::addRow("%s, changed after planning", qPrintable(files))
            << files << u"changed"_s << (files == u"both read-mes"_s ? 2 : 1)
            << Status::ReadmeFailed;
    }
}

// Whatever step fails, for any set of files: every file holds the bytes it
// held before (a file another program saved keeps that program's), no
// staged or kept-aside file is left, and the program goes on.
void TestKanryou::shouldWriteNothingWhateverStepFails()
{
    QFETCH(QString, files);
    QFETCH(QString, step);
    QFETCH(int, number);
    QFETCH(Status, status);
    const settei old = examples::readme();
    // The order of this list has to match the write order, read-me first, because number picks the
    // failing file from it and the write probe counts the same way.
    QStringList paths{writeReadmeAs(old, u"Shift_JIS (.txt)"_s, u"Read Me.txt"_s)};
    if (files == u"both read-mes"_s)
        paths << writeReadmeAs(old, u"Markdown (.md)"_s, u"README.md"_s);
    // Made in every row, including those without a template, so that the program folder's listing
    // before and after can be compared as it is.
    QVERIFY(QDir().mkdir(platform::templateFolder(program_->path())));
    if (files == u"read-me and template"_s) {
        paths << templatePath(program_->path(), old.title);
        writeFile(paths.last(), "\"old template\"\r\n");
    }
    const QString failing = paths.at(number - 1);
    QHash<QString, QByteArray> before;
    for (const QString &path : std::as_const(paths))
        before.insert(path, examples::readAll(path));
    const QStringList work = examples::entriesUnder(work_->path());
    const QStringList program = examples::entriesUnder(program_->path());

    settei s = old;
    s.Combo7 = u"Read Me"_s;
    s.hozonsaki = QDir::currentPath() + u'/';
    s.ver = u"2.00"_s;
    s.Check1 = files == u"read-me and template"_s;
    Probe probe;
    probe.program = program_->path();
    probe.existingAnswer =
        files == u"both read-mes"_s ? ExistingAnswer::UpdateBoth : ExistingAnswer::Update;
    FinishHooks hooks = probe.hooks();
    const QByteArray edited = "saved by an editor\r\n";
    if (step == u"changed"_s) {
        // The editor's version is now the one that has to survive, so it replaces the bytes
        // expected for that file.
        before[failing] = edited;
        const auto ask = hooks.askExisting;
        // Writing from inside the question puts the change between the plan, which has read the
        // file, and the write, which has to notice that it is no longer the same.
        hooks.askExisting = [&, ask](const ExistingReadme &e) {
            writeFile(failing, edited);
            return ask(e);
        };
    } else {
        const platform::WriteStep at =
            step == u"staging"_s ? platform::WriteStep::Staging : platform::WriteStep::Replacing;
        // Returning no value lets a step go ahead as usual; DiskFull is reported at one step for
        // one file only, so the earlier ones have really been done by then and have to be undone.
        platform::setWriteProbeForTests([=](platform::WriteStep was, int n, const QString &) {
            return was == at && n == number ? std::optional(platform::FileFailure::DiskFull)
                                            : std::nullopt;
        });
    }
    const FinishResult result = kanryou(s, platform::PathRules::posix(u"/"_s), hooks);
    // The probe is global to the process. It is cleared before the first comparison, since a
    // failing comparison returns from the test and would leave the probe to break the tests that
    // follow.
    platform::setWriteProbeForTests({});

    QCOMPARE(result.status, status);
    // The failure names the file that caused it, not the first one of the set.
    QCOMPARE(result.failure.path, failing);
    QCOMPARE(result.failure.kind, step == u"changed"_s ? platform::FileFailure::ChangedMeanwhile
                                                       : platform::FileFailure::DiskFull);
    QVERIFY(result.writtenReadme.isEmpty());
    QCOMPARE(probe.ends, 0);
    // Also covers files whose own step had succeeded before the failure: they must hold their old
    // bytes again.
    for (const QString &path : std::as_const(paths))
        QCOMPARE(examples::readAll(path), before.value(path));
    QCOMPARE(examples::entriesUnder(work_->path()), work);
    QCOMPARE(examples::entriesUnder(program_->path()), program);
}

// The reason column holds the full message, so a change of wording in the program has to be made
// here as well. A %1 still left in a reason stands for the blocker's absolute path, which is known
// only when the test runs.
void TestKanryou::shouldRefuseANameThatCannotMakeAFile_data()
{
    QTest::addColumn<QString>("rules");
    QTest::addColumn<QString>("hozonsaki");
    QTest::addColumn<QString>("combo7");
    QTest::addColumn<QString>("combo8");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("check1");
    QTest::addColumn<QString>("blocker"); // a file made before Finish
    QTest::addColumn<QString>("path");    // the file or folder the refusal names
    QTest::addColumn<QString>("reason");

    const QString text = u"Shift_JIS (.txt)"_s;
    const QString markdown = u"Markdown (.md)"_s;
    const QString emptyName =
        u"「ファイル名」欄が空です。このままでは名前のない隠しファイル「%1」に"
        u"なります。ファイル名を入れてください。"_s;
    const QString badCharacter = u"ファイル名「%1」に、ファイル名には使えない文字%2が入っています。"
                                 u"保存先のフォルダは「保存先」欄に入れてください。"_s;
    const QString likeReadme = u"保存先「%1」はフォルダではなく、Read Meのファイル名のようです"
                               u"（「%2」で終わっています）。保存先にはフォルダを、"
                               u"ファイル名は「ファイル名」欄に入れてください。"_s;

    QTest::newRow("posix: empty file name")
        << u"posix"_s << u"docs/"_s << QString() << text << u"App"_s << false << QString()
        << u"docs/.txt"_s << emptyName.arg(u".txt"_s);
    QTest::newRow("windows: empty file name")
        << u"windows"_s << u"C:\\"_s << QString() << text << u"App"_s << false << QString()
        << u"C:\\.txt"_s << emptyName.arg(u".txt"_s);
    QTest::newRow("markdown: empty file name")
        << u"posix"_s << u"docs/"_s << QString() << markdown << u"App"_s << false << QString()
        << u"docs/.md"_s << emptyName.arg(u".md"_s);
    QTest::newRow("posix: a slash in the file name")
        << u"posix"_s << u"docs/"_s << u"sub/Read Me"_s << text << u"App"_s << false << QString()
        << u"docs/sub/Read Me.txt"_s << badCharacter.arg(u"sub/Read Me.txt"_s, u"「/」"_s);
    QTest::newRow("windows: a backslash in the file name")
        << u"windows"_s << u"C:\\"_s << u"a\\b"_s << text << u"App"_s << false << QString()
        << u"C:\\a\\b.txt"_s << badCharacter.arg(u"a\\b.txt"_s, u"「\\」"_s);
    QTest::newRow("windows: a colon in the file name")
        << u"windows"_s << u"C:\\"_s << u"Read:Me"_s << text << u"App"_s << false << QString()
        << u"C:\\Read:Me.txt"_s << badCharacter.arg(u"Read:Me.txt"_s, u"「:」"_s);
    QTest::newRow("windows: a tab in the file name")
        << u"windows"_s << u"C:\\"_s << u"Read\tMe"_s << text << u"App"_s << false << QString()
        << u"C:\\Read\tMe.txt"_s << badCharacter.arg(u"Read\tMe.txt"_s, u"U+0009"_s);
    // Windows opens its device for these names, whatever follows the dot,
    // and Finish would report a read-me that is nowhere.
    const QString deviceFile = u"「%1」はWindowsでは装置の名前（%2）なので、ファイルにできません。"
                               u"「ファイル名」欄で別の名前にしてください。"_s;
    const QString deviceFolder = u"保存先「%1」の「%2」はWindowsでは装置の名前（%3）なので、"
                                 u"フォルダにできません。保存先には別の名前のフォルダを"
                                 u"指定してください。"_s;
    const struct
    {
        const char *row;
        QString combo7;
        QString combo8;
        QString device;
    } devices[] = {
        {"CON.txt", u"CON"_s, text, u"CON"_s},
        {"nul.md", u"nul"_s, markdown, u"nul"_s},
        {"COM1.txt", u"COM1"_s, text, u"COM1"_s},
        {"LPT9.md", u"LPT9"_s, markdown, u"LPT9"_s},
        {"Aux with spaces before the dot", u"Aux  "_s, text, u"Aux"_s},
        {"PRN with a dot before the extension", u"PRN."_s, markdown, u"PRN"_s},
        {"a superscript digit", u"com\u00B2"_s, text, u"com\u00B2"_s},
    };
    // Each row expects the file name as typed and the bare device name found in it. "Aux" with two
    // spaces gives "Aux  .txt" and is still Aux; "PRN." gives "PRN..md" and is still PRN.
    for (const auto &d : devices) {
        const QString name = d.combo7 + (d.combo8 == text ? u".txt"_s : u".md"_s);
        QTest::addRow("windows: device file name %s", d.row)
            << u"windows"_s << u"docs"_s << d.combo7 << d.combo8 << u"App"_s << false << QString()
            << u"docs\\"_s + name << deviceFile.arg(name, d.device);
    }
    // Every folder on the way counts, not only the last, and under the Windows rules the slash
    // separates folders here although it does not close a destination.
    QTest::newRow("windows: a folder to create named like a device")
        << u"windows"_s << u"docs/con/sub"_s << u"Read Me"_s << text << u"App"_s << false
        << QString() << u"docs/con/sub\\"_s
        << deviceFolder.arg(u"docs/con/sub\\"_s, u"con"_s, u"con"_s);
    QTest::newRow("windows: a device folder with an extension, by /")
        << u"windows"_s << u"docs/LPT1.log"_s << u"Read Me"_s << text << u"App"_s << false
        << QString() << u"docs/LPT1.log\\"_s
        << deviceFolder.arg(u"docs/LPT1.log\\"_s, u"LPT1.log"_s, u"LPT1"_s);
    QTest::newRow("a file as the destination")
        << u"posix"_s << u"docs"_s << u"Read Me"_s << text << u"App"_s << false << u"docs"_s
        << u"docs/"_s
        << u"保存先「docs/」はフォルダではなくファイルです。保存先にはフォルダを指定してください。"_s;
    // The path reported is the destination, while the message names the file that stands in the
    // way.
    QTest::newRow("a file on the way to the destination")
        << u"posix"_s << u"docs/sub"_s << u"Read Me"_s << text << u"App"_s << false << u"docs"_s
        << u"docs/sub/"_s
        << u"保存先「docs/sub/」の途中の「%1」はフォルダではなくファイルなので、"
           u"その中にフォルダは作れません。"_s;
    QTest::newRow("a destination named like a text read-me")
        << u"posix"_s << u"out/Read Me.txt"_s << u"Read Me"_s << text << u"App"_s << false
        << QString() << u"out/Read Me.txt/"_s << likeReadme.arg(u"out/Read Me.txt/"_s, u".txt"_s);
    // The ending is compared without regard to case: "README.MD" is caught and the message shows
    // it as ".md".
    QTest::newRow("a destination named like a Markdown read-me")
        << u"posix"_s << u"README.MD"_s << u"README"_s << markdown << u"App"_s << false << QString()
        << u"README.MD/"_s << likeReadme.arg(u"README.MD/"_s, u".md"_s);
    QTest::newRow("an empty title with the template ticked")
        << u"posix"_s << u"docs/"_s << u"Read Me"_s << text << QString() << true << QString()
        << u"docs/"_s
        << u"「ソフトウェアのタイトル」欄が空です。テンプレートのファイル名はタイトルから作るので、"
           u"このままでは保存できません。タイトルを入れるか、"
           u"「この設定をテンプレートとして保存」のチェックを外してください。"_s;
}

void TestKanryou::shouldRefuseANameThatCannotMakeAFile()
{
    QFETCH(QString, rules);
    QFETCH(QString, hozonsaki);
    QFETCH(QString, combo7);
    QFETCH(QString, combo8);
    QFETCH(QString, title);
    QFETCH(bool, check1);
    QFETCH(QString, blocker);
    QFETCH(QString, path);
    QFETCH(QString, reason);
    SKIP_REAL_PATH_ON_WINDOWS(hozonsaki);
    QVERIFY(QDir().mkpath(u"docs"_s) || !blocker.isEmpty());
    if (!blocker.isEmpty()) {
        // In the rows with a blocker a file has to take the place of docs, so the folder made just
        // above goes first.
        QVERIFY(QDir(u"docs"_s).removeRecursively());
        writeFile(blocker, "a file\r\n");
    }
    // Rows without a blocker have no %1 left by now, so this changes nothing for them.
    reason.replace(u"%1"_s, QDir::toNativeSeparators(QFileInfo(blocker).absoluteFilePath()));
    // The message shows the destination in the system's separators.
    if (!path.isEmpty())
        reason.replace(u'「' + path, u'「' + QDir::toNativeSeparators(path));
    const QStringList entries = examples::entriesUnder(work_->path());

    settei s = examples::readme();
    s.hozonsaki = hozonsaki;
    s.Combo7 = combo7;
    s.Combo8 = combo8;
    s.title = title;
    s.Check1 = check1;
    Probe probe;
    // With an answer ready, an offer to create a folder would show up as an event; the refusal has
    // to come before it.
    probe.create = true;
    probe.program = program_->path();
    // The same refusal can be had from a plan alone, without running Finish. Both ways have to
    // give the same words.
    const FinishPlan plan = planFinish(s, rulesNamed(rules));
    QCOMPARE(finishNameRefusal(plan, rulesNamed(rules)).reason, reason);

    const FinishResult result = kanryou(s, rulesNamed(rules), probe.hooks());
    QCOMPARE(result.status, Status::NameRefused);
    QVERIFY(!result.failure.ok);
    QCOMPARE(result.failure.path, path);
    QCOMPARE(result.failure.reason, reason);
    // Refused before anything is asked or written.
    QVERIFY2(probe.events.isEmpty(), qPrintable(probe.events.join(u", "_s)));
    QVERIFY(result.writtenReadme.isEmpty());
    QCOMPARE(examples::entriesUnder(work_->path()), entries);
    QCOMPARE(examples::entriesUnder(program_->path()), QStringList());
}

void TestKanryou::shouldReportAReadmeThatCannotBeWritten_data()
{
    QTest::addColumn<QString>("hozonsaki");
    QTest::addColumn<QString>("blocker"); // made before Finish: "dir/" a folder, else a file
    QTest::addColumn<QString>("path");

    QTest::newRow("missing folder")
        << u"missing/sub"_s << QString() << u"missing/sub/Read Me.txt"_s;
    QTest::newRow("a folder in the file's place")
        << u"docs/"_s << u"docs/Read Me.txt/"_s << u"docs/Read Me.txt"_s;
}

void TestKanryou::shouldReportAReadmeThatCannotBeWritten()
{
    QFETCH(QString, hozonsaki);
    QFETCH(QString, blocker);
    QFETCH(QString, path);
    if (blocker.endsWith(u'/')) {
        QVERIFY(QDir().mkpath(blocker));
        // A file inside makes the folder one that cannot simply be swapped for the read-me, and
        // lets the end of the test see that its contents survived.
        writeFile(blocker + u"keep.txt"_s, "kept");
    } else if (!blocker.isEmpty()) {
        writeFile(blocker, "old contents\r\n");
    }
    const QStringList entries = examples::entriesUnder(work_->path());

    settei s = examples::readme();
    s.hozonsaki = hozonsaki;
    s.Check1 = true;
    // create is left unset, so no folder is offered: in the "missing folder" row Finish goes on
    // and fails at the write itself.
    Probe probe;
    probe.program = program_->path();
    const FinishResult result = kanryou(s, platform::PathRules::posix(u"/"_s), probe.hooks());

    QCOMPARE(result.status, Status::ReadmeFailed);
    QCOMPARE(result.failure.path, path);
    QVERIFY(!result.failure.ok);
    QVERIFY(!result.failure.reason.isEmpty());
    QVERIFY(result.writtenReadme.isEmpty());
    // The template was to go with it: neither is written, and no end.
    QCOMPARE(probe.events, (QStringList{u"compose"_s, u"template"_s}));
    QCOMPARE(examples::entriesUnder(program_->path()), QStringList());
    QCOMPARE(examples::entriesUnder(work_->path()), entries);
    if (blocker.endsWith(u'/'))
        QCOMPARE(examples::readAll(blocker + u"keep.txt"_s), QByteArray("kept"));
    else if (!blocker.isEmpty())
        QCOMPARE(examples::readAll(blocker), QByteArray("old contents\r\n"));
}

// The reverse of a failing read-me: here the template cannot be written, and the read-me, which
// could be, must not appear either.
void TestKanryou::shouldWriteNothingWhenTheTemplateFails()
{
    // A file where the template folder belongs.
    writeFile(platform::templateFolder(program_->path()), "not a folder");
    settei s = examples::readme();
    s.hozonsaki = u"C:\\"_s;
    SKIP_REAL_PATH_ON_WINDOWS(s.hozonsaki);
    s.Check1 = true;
    Probe probe;
    probe.program = program_->path();

    const FinishResult result = kanryou(s, platform::PathRules::windows(), probe.hooks());
    QCOMPARE(result.status, Status::TemplateFailed);
    QVERIFY(result.writtenReadme.isEmpty());
    QVERIFY(!QFile::exists(u"C:\\Read Me.txt"_s));
    // Names the template file that was to be written, although it is the folder above it that is
    // blocked by a plain file.
    QCOMPARE(result.failure.path, templatePath(program_->path(), u"SampleApp"_s));
    QVERIFY(!result.failure.reason.isEmpty());
    QCOMPARE(probe.ends, 0);
    QCOMPARE(examples::readAll(platform::templateFolder(program_->path())),
             QByteArray("not a folder"));
    QCOMPARE(examples::entriesUnder(work_->path()), QStringList());
}

// Each entry is four characters of two bytes in code page 932, so 2000 entries are at least 16000
// bytes, almost four times the 4096-byte limit. The small counts pass it only together with
// brackets or quotes and line ends.
void TestKanryou::shouldLeaveNoCutFileWhenTheFileSizeLimitIsHit_data()
{
    QTest::addColumn<bool>("templateTooLarge"); // else the read-me is
    QTest::addColumn<int>("entries");
    // Below and above the size that a file device buffers before it writes.
    QTest::newRow("read-me a little over the limit") << false << 300;
    QTest::newRow("read-me far over the limit") << false << 2000;
    QTest::newRow("template a little over the limit") << true << 400;
    QTest::newRow("template far over the limit") << true << 2000;
}

void TestKanryou::shouldLeaveNoCutFileWhenTheFileSizeLimitIsHit()
{
#ifdef Q_OS_WIN
    QSKIP("a file size limit for one process (RLIMIT_FSIZE) is POSIX");
#else
    QFETCH(bool, templateTooLarge);
    QFETCH(int, entries);
    constexpr rlim_t limit = 4096;
    const QByteArray oldReadme = "old read-me\r\n";
    const QByteArray oldTemplate = "\"old template\"\r\n";
    writeFile(u"C:\\Read Me.txt"_s, oldReadme);
    QVERIFY(QDir().mkdir(platform::templateFolder(program_->path())));
    const QString templateFile = templatePath(program_->path(), u"SampleApp"_s);
    writeFile(templateFile, oldTemplate);

    settei s = examples::readme();
    s.hozonsaki = u"C:\\"_s;
    SKIP_REAL_PATH_ON_WINDOWS(s.hozonsaki);
    s.Check1 = true;
    const QStringList many(entries, u"注意事項"_s);
    if (templateTooLarge)
        s.List1 = many;
    else
        s.List2 = many;
    // Checks the setup before the child starts. With the template too large the read-me still has
    // to fit, so that the failure can only come from the template.
    if (templateTooLarge) {
        QVERIFY(readmeBytes(s).size() < qsizetype(limit));
        QVERIFY(templateBytes(s).size() > qsizetype(limit));
    } else {
        QVERIFY(readmeBytes(s).size() > qsizetype(limit));
    }

    // The limit applies to the child alone; it reports the outcome and how
    // often the program was ended through its exit code.
    const QString program = program_->path();
    FinishHooks hooks;
    // askExisting is left unset: Finish then goes on over the old read-me without a question, as
    // it must to reach the size limit.
    hooks.templateFile = [&](const settei &r, platform::FileToWrite &file) {
        return templateToWrite(r, program, file);
    };
    const int code = finishUnderFileSizeLimit(limit, s, platform::PathRules::windows(), hooks);
    QVERIFY(code >= 0);
    // All or none: a template that cannot be written keeps the read-me too.
    QCOMPARE(examples::readAll(u"C:\\Read Me.txt"_s), oldReadme);
    QCOMPARE(examples::readAll(templateFile), oldTemplate);
    const Status expected = templateTooLarge ? Status::TemplateFailed : Status::ReadmeFailed;
    // The exit code carries the status in its tens and the number of ends in its last digit.
    QCOMPARE(Status(code / 10), expected);
    QCOMPARE(code % 10, 0); // never ended
    // No temporary file was left beside either.
    QCOMPARE(examples::entriesUnder(work_->path()), QStringList{u"C:\\Read Me.txt"_s});
    QCOMPARE(examples::entriesUnder(program), QStringList({u"tmp"_s, u"tmp/SampleApp.tmp"_s}));
#endif
}

void TestKanryou::shouldAskBeforeReplacingAFile_data()
{
    QTest::addColumn<QByteArray>("old");
    QTest::addColumn<ExistingAnswer>("answer");
    QTest::addColumn<bool>("updatable");
    QTest::addColumn<Status>("status");
    const QByteArray filled = examples::fixture(u"readme-filled.txt"_s);
    // Bytes that do not read as text: not a read-me to take up either.
    const QByteArray foreign = "my own notes\r\nnot made by TSUZURI\x81\r\n";
    using A = ExistingAnswer;
    QTest::newRow("filled read-me, back") << filled << A::Back << true << Status::GoneBack;
    QTest::newRow("filled read-me, replace") << filled << A::Replace << true << Status::Ended;
    QTest::newRow("filled read-me, update") << filled << A::Update << true << Status::Ended;
    QTest::newRow("foreign file, back") << foreign << A::Back << false << Status::GoneBack;
    QTest::newRow("foreign file, replace") << foreign << A::Replace << false << Status::Ended;
    // Only a window that offered it could answer so; it writes nothing.
    QTest::newRow("foreign file, update") << foreign << A::Update << false << Status::GoneBack;
}

void TestKanryou::shouldAskBeforeReplacingAFile()
{
    QFETCH(QByteArray, old);
    QFETCH(ExistingAnswer, answer);
    QFETCH(bool, updatable);
    QFETCH(Status, status);
    QVERIFY(QDir().mkdir(u"docs"_s));
    const QString path = u"docs/Read Me.txt"_s;
    writeFile(path, old);
    settei s = examples::readme();
    s.hozonsaki = u"docs"_s;
    s.ver = u"1.01"_s;
    // The file's headings that are missing from this list are the ones the question has to account
    // for. Those with text under them are kept and the empty one is dropped; メモ stands in the file
    // twice and is counted as two.
    s.List2 = {u"はじめに"_s, u"VerUp履歴"_s};
    s.Check1 = true;
    Probe probe;
    probe.existingAnswer = answer;
    probe.program = program_->path();

    const FinishResult result = kanryou(s, platform::PathRules::posix(u"/"_s), probe.hooks());

    QCOMPARE(result.status, status);
    QCOMPARE(probe.existing.size(), 1);
    const ExistingReadme &asked = probe.existing.first();
    QCOMPARE(asked.path, u"docs/Read Me.txt"_s);
    QCOMPARE(asked.updatable, updatable);
    if (updatable) {
        QVERIFY(asked.whyNot.isEmpty());
        // メモ and 注意事項 hold text, ソフト紹介 too; 謝辞 is empty.
        QCOMPARE(asked.kept, (QStringList{u"ソフト紹介"_s, u"メモ"_s, u"注意事項"_s, u"メモ"_s}));
        QCOMPARE(asked.dropped, QStringList{u"謝辞"_s});
    } else {
        // The byte 81 opens a two-byte character in code page 932, but a carriage return follows
        // it. It stands on the second line, which the message has to name.
        QVERIFY2(asked.whyNot.contains(u"2行目"_s), qPrintable(asked.whyNot));
        QVERIFY(asked.kept.isEmpty() && asked.dropped.isEmpty());
    }
    QCOMPARE(probe.events.first(), u"existing"_s);
    if (status == Status::GoneBack) {
        // Going back ends the run at the question: nothing is composed and no template is asked
        // for.
        QCOMPARE(probe.events, QStringList{u"existing"_s});
        QCOMPARE(examples::readAll(path), old);
        QCOMPARE(examples::entriesUnder(program_->path()), QStringList());
        return;
    }
    QCOMPARE(probe.events, (QStringList{u"existing"_s, u"compose"_s, u"template"_s, u"end"_s}));
    QCOMPARE(result.updated, answer == ExistingAnswer::Update);
    if (answer == ExistingAnswer::Replace) {
        QCOMPARE(examples::readAll(path), readmeBytes(s));
    } else {
        ReadmeDocument doc;
        QVERIFY(parseReadme(old, doc));
        // The expected file is the parsed old one with the new settings applied, so this checks
        // that Finish writes what updateReadme gives; the update's own rules are not checked here.
        QCOMPARE(examples::readAll(path), updateReadme(doc, s));
    }
    QCOMPARE(examples::entriesUnder(work_->path()), (QStringList{u"docs"_s, path}));
}

// What decides is the encoding written, not the one read: "€" is asked about exactly when the
// chosen format is Shift_JIS, for updates and replacements alike.
void TestKanryou::shouldAskAboutTheFileBeforeTheCharactersItCannotHold_data()
{
    QTest::addColumn<bool>("utf8");
    QTest::addColumn<QString>("combo8");
    QTest::addColumn<ExistingAnswer>("answer");
    QTest::addColumn<bool>("confirmed"); // whether "€" is asked about
    const QString sjis = u"Shift_JIS (.txt)"_s, utf8 = u"UTF-8 (.txt)"_s;
    QTest::newRow("code page 932 file updated") << false << sjis << ExistingAnswer::Update << true;
    QTest::newRow("UTF-8 file updated") << true << utf8 << ExistingAnswer::Update << false;
    QTest::newRow("UTF-8 file replaced") << true << utf8 << ExistingAnswer::Replace << false;
    QTest::newRow("UTF-8 file replaced in code page 932")
        << true << sjis << ExistingAnswer::Replace << true;
    // An update writes in the chosen format: the file's lines are carried
    // over into the other encoding.
    QTest::newRow("UTF-8 file updated into code page 932")
        << true << sjis << ExistingAnswer::Update << true;
    QTest::newRow("code page 932 file updated into UTF-8")
        << false << utf8 << ExistingAnswer::Update << false;
}

void TestKanryou::shouldAskAboutTheFileBeforeTheCharactersItCannotHold()
{
    QFETCH(bool, utf8);
    QFETCH(QString, combo8);
    QFETCH(ExistingAnswer, answer);
    QFETCH(bool, confirmed);
    QByteArray old = examples::fixture(u"readme-example.txt"_s) + "\r\n";
    if (utf8)
        old = platform::decodeCp932(old).toUtf8();
    writeFile(u"Read Me.txt"_s, old);
    settei s = examples::readme();
    s.hozonsaki = work_->path();
    s.title = u"€"_s;
    s.Combo8 = combo8;
    Probe probe;
    probe.existingAnswer = answer;

    const FinishResult result = kanryou(s, platform::PathRules::posix(u"/"_s), probe.hooks());
    QCOMPARE(result.status, Status::Ended);
    if (confirmed) {
        QCOMPARE(probe.events, (QStringList{u"existing"_s, u"compose"_s, u"confirm"_s, u"end"_s}));
        QCOMPARE(probe.asked, QList<QStringList>{QStringList{u"€"_s}});
    } else {
        QCOMPARE(probe.events, (QStringList{u"existing"_s, u"compose"_s, u"end"_s}));
        const QByteArray written = examples::readAll(u"Read Me.txt"_s);
        // A fresh UTF-8 read-me has a byte-order mark, and so has a code page
        // 932 file carried over into UTF-8; an update of a UTF-8 file keeps
        // it as its editor saved it, here without one.
        QCOMPARE(written.startsWith("\xEF\xBB\xBF"), answer == ExistingAnswer::Replace || !utf8);
        QVERIFY(written.contains(u" 【  ソフト名  】 €\r\n"_s.toUtf8()));
    }
    // Names the format the file already has, which in two of the rows is not the one it will be
    // written in.
    QCOMPARE(probe.existing.first().fileFormat, utf8 ? u"UTF-8 (.txt)"_s : u"Shift_JIS (.txt)"_s);

    // A title that cannot name a template is refused before the question.
    Probe refusing;
    refusing.refuse = true;
    s.title = u"a/b"_s;
    s.Check1 = true;
    const QByteArray now = examples::readAll(u"Read Me.txt"_s);
    QCOMPARE(kanryou(s, platform::PathRules::posix(u"/"_s), refusing.hooks()).status,
             Status::TemplateRefused);
    QVERIFY(refusing.events.isEmpty());
    QCOMPARE(examples::readAll(u"Read Me.txt"_s), now);
}

void TestKanryou::shouldLeaveTheOldFileWholeWhenAnUpdateCannotBeWritten()
{
#ifdef Q_OS_WIN
    QSKIP("a file size limit for one process (RLIMIT_FSIZE) is POSIX");
#else
    // A filled-in read-me whose update is larger than the child may write.
    constexpr rlim_t limit = 4096;
    QByteArray old = examples::fixture(u"readme-filled.txt"_s);
    // Nine characters of two bytes and a CR LF make 20 bytes, so 300 of these lines add 6000 bytes
    // and pass the limit of 4096 on their own.
    const QByteArray line = platform::encodeCp932(u"長い本文の行です。"_s) + "\r\n";
    for (int i = 0; i < 300; ++i)
        old.append(line);
    QVERIFY(old.size() > qsizetype(limit));
    writeFile(u"Read Me.txt"_s, old);
    settei s = examples::readme();
    s.hozonsaki = work_->path() + u'/';
    s.ver = u"1.01"_s;

    FinishHooks hooks;
    // If the file were not taken for a read-me the answer would be Back, and the status would be
    // GoneBack instead of the expected ReadmeFailed.
    hooks.askExisting = [](const ExistingReadme &e) {
        return e.updatable ? ExistingAnswer::Update : ExistingAnswer::Back;
    };
    const int code = finishUnderFileSizeLimit(limit, s, platform::PathRules::posix(u"/"_s), hooks);
    QVERIFY(code >= 0);
    QCOMPARE(Status(code / 10), Status::ReadmeFailed);
    QCOMPARE(code % 10, 0);
    QCOMPARE(examples::readAll(u"Read Me.txt"_s), old);
    QCOMPARE(examples::entriesUnder(work_->path()), QStringList{u"Read Me.txt"_s});

    // Without the limit the same update goes through and keeps every line.
    Probe probe;
    probe.existingAnswer = ExistingAnswer::Update;
    QCOMPARE(kanryou(s, platform::PathRules::posix(u"/"_s), probe.hooks()).status, Status::Ended);
    const QByteArray updated = examples::readAll(u"Read Me.txt"_s);
    // The update that failed before now succeeds with the same settings, so the limit was the
    // cause and not the file.
    QCOMPARE(updated.count(line), 300);
#endif
}

namespace {

// The lines of cp932 bytes that look like headings in 【 】 or header rows
// that end at their closing bracket, given back their one trailing space:
// TSUZURI's own form of a file an editor trimmed.
QByteArray untrimmed(const QByteArray &bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    for (QByteArray &line : lines) {
        // Splitting at the line feed leaves the carriage return at the end of the line. It is
        // taken off so that the closing bracket can be seen there, and put back after the space: "
        // 【メモ】" then ends in a space and CR LF.
        const bool cr = line.endsWith('\r');
        if (cr)
            line.chop(1);
        if (line.startsWith(" \x81\x79") && line.endsWith("\x81\x7A"))
            line += ' ';
        if (cr)
            line += '\r';
    }
    return lines.join('\n');
}

// The fixture read-me with its ruling lines (68 hyphens) replaced.
QByteArray withRuling(const QString &ruling)
{
    // Every run of 68 hyphens is replaced, so the rulings above and below the header stay alike.
    // The pair "◆◇" repeated 34 times also makes 68 characters, but 136 bytes.
    return examples::fixture(u"readme-filled.txt"_s)
        .replace(QByteArray(68, '-'), platform::encodeCp932(ruling));
}

// readme-filled.txt written with no brackets: its header rows and headings
// lose their 【】, the body keeps them. With @p trimmed, an editor's trim
// has taken the white space at the end of the header rows, and with
// @p everywhere at the end of every line.
QByteArray withoutBrackets(bool trimmed, bool everywhere = true)
{
    QStringList lines =
        platform::decodeCp932(examples::fixture(u"readme-filled.txt"_s)).split(u"\r\n"_s);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString &line = lines[i];
        const bool header = i >= 1 && i <= 10;
        const bool heading = i > 11 && line.startsWith(u" 【"_s) && line.endsWith(u"】 "_s);
        if (header || heading) {
            // Takes out the first opening and the first closing bracket only, so any later in a
            // row's value stay.
            line.remove(line.indexOf(u'【'), 1);
            line.remove(line.indexOf(u'】'), 1);
        }
        // Header rows are trimmed in either mode, other lines only with everywhere. Plain spaces
        // alone go; full-width ones at the end of a line stay.
        if (trimmed && (header || everywhere)) {
            while (line.endsWith(u' '))
                line.chop(1);
        }
    }
    return platform::encodeCp932(lines.join(u"\r\n"_s));
}

} // namespace

void TestKanryou::shouldKeepAReadmeAsEditorsLeaveIt_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    // For most rows this equals the file itself. The others show what Finish restores: one space
    // after a heading or an empty value, whether the editor had removed it or doubled it.
    QTest::addColumn<QByteArray>("unchanged"); // what Finish without a change writes
    const auto same = [](const char *row, const QString &name, const QByteArray &b) {
        QTest::newRow(row) << name << b << b;
    };
    const QString readme = u"Read Me.txt"_s;
    const QByteArray filled = examples::fixture(u"readme-filled.txt"_s);
    same("capital extension, 70 hyphens", u"README.TXT"_s, examples::fixture(u"README.TXT"_s));
    same("extension in mixed case", u"Read Me.Txt"_s, filled);
    same("a repeated two-character motif", readme, withRuling(u"◆◇"_s.repeated(34)));
    same("a ruling with a trailing space", readme, withRuling(QString(68, u'-') + u' '));
    const QByteArray trimmed = examples::fixture(u"readme-trimmed.txt"_s);
    QTest::newRow("trailing white space trimmed") << readme << trimmed << untrimmed(trimmed);
    QByteArray twoSpaces = filled;
    twoSpaces.replace(platform::encodeCp932(u" 【ソフト紹介】 \r\n"_s),
                      platform::encodeCp932(u" 【ソフト紹介】  \r\n"_s));
    // Makes sure the replacement found its heading; otherwise the row would quietly repeat the
    // plain fixture.
    QVERIFY(twoSpaces != filled);
    QTest::newRow("a heading with two trailing spaces") << readme << twoSpaces << filled;
    same("UTF-16 little-endian", readme, examples::fixture(u"readme-utf16le.txt"_s));
    same("UTF-16 big-endian", readme, examples::fixture(u"readme-utf16be.txt"_s));
    same("UTF-8 with a code page 932 line", readme,
         examples::fixture(u"readme-utf8-cp932-line.txt"_s));
    same("no brackets", readme, withoutBrackets(false));
    QTest::newRow("no brackets, empty values trimmed")
        << readme << withoutBrackets(true, false) << withoutBrackets(false);
}

// Opened, finished unchanged and then updated with a new version: the file
// keeps its name, its ruling, every heading and every body line, and no
// second file appears.
void TestKanryou::shouldKeepAReadmeAsEditorsLeaveIt()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, unchanged);
    const QString path = work_->filePath(name);
    writeFile(path, bytes);
    ReadmeDocument before;
    QVERIFY(parseReadme(bytes, before));
    QVERIFY(!before.sections.isEmpty());

    const platform::PathRules rules = platform::PathRules::posix(u"/home/user"_s);
    settei s = startupSettei(rules);
    const platform::FileResult opened = openReadmeByExtension(path, rules, s);
    QVERIFY2(opened, qPrintable(opened.reason));
    // Opening alone already has to lead back to the same path, with the name and the extension in
    // the file's own mix of cases.
    QCOMPARE(readmePath(s), path);
    // The preview shows the ruling that will be written.
    QCOMPARE(composeReadme(s).section(u"\r\n"_s, 0, 0), before.ruling);

    Probe probe;
    probe.existingAnswer = ExistingAnswer::Update;
    FinishResult result = kanryou(s, rules, probe.hooks());
    QCOMPARE(result.status, Status::Ended);
    QVERIFY(result.updated);
    QCOMPARE(result.writtenReadme, path);
    QCOMPARE(probe.existing.size(), 1);
    QCOMPARE(probe.existing.first().path, path);
    QVERIFY(!probe.existing.first().changedSinceOpened);
    QVERIFY(probe.existing.first().undecodable.isEmpty());
    // No Combo8 entry writes UTF-16, so the question says the file stays so.
    QCOMPARE(probe.existing.first().staysUtf16, before.encoding == ReadmeEncoding::Utf16LE ||
                                                    before.encoding == ReadmeEncoding::Utf16BE);
    QCOMPARE(examples::readAll(path), unchanged);
    QCOMPARE(examples::entriesUnder(work_->path()), QStringList{name});

    s.ver = u"1.01"_s;
    // A new Probe empties the records of the first run, so the answer has to be set again.
    probe = Probe();
    probe.existingAnswer = ExistingAnswer::Update;
    result = kanryou(s, rules, probe.hooks());
    QCOMPARE(result.status, Status::Ended);
    QCOMPARE(examples::entriesUnder(work_->path()), QStringList{name});
    ReadmeDocument after;
    QVERIFY(parseReadme(examples::readAll(path), after));
    QCOMPARE(after.encoding, before.encoding);
    QCOMPARE(after.ruling, before.ruling);
    // The values follow the order of the header rows, so index 2 is the third row, the version.
    QCOMPARE(after.values.at(2), u"1.01"_s);
    QCOMPARE(after.preamble, before.preamble);
    QCOMPARE(after.sections, before.sections);
}

void TestKanryou::shouldTakeAFileDifferingOnlyInCaseForTheExistingReadme()
{
    const QByteArray filled = examples::fixture(u"readme-filled.txt"_s);
    writeFile(u"README.TXT"_s, filled);
    settei s = examples::readme();
    s.hozonsaki = work_->path() + u'/';
    s.Combo7 = u"readme"_s; // typed, not opened
    s.List2 = {u"はじめに"_s};
    Probe probe;
    probe.existingAnswer = ExistingAnswer::Update;
    const FinishResult result = kanryou(s, platform::PathRules::posix(u"/"_s), probe.hooks());
    QCOMPARE(result.status, Status::Ended);
    QCOMPARE(probe.existing.size(), 1);
#ifdef Q_OS_WIN
    // A system that ignores case finds the file under the name asked for.
    const QString found = work_->filePath(u"readme.txt"_s);
    QVERIFY(probe.existing.first().askedFor.isEmpty());
#else
    const QString found = work_->filePath(u"README.TXT"_s);
    QCOMPARE(probe.existing.first().askedFor, work_->filePath(u"readme.txt"_s));
#endif
    QCOMPARE(probe.existing.first().path, found);
    QCOMPARE(result.writtenReadme, found);
    const QStringList entries = examples::entriesUnder(work_->path());
    QCOMPARE(entries.size(), 1);
    // Compared without regard to case, as a system that ignores case may list the file under
    // either spelling. What matters is that no second file was made.
    QCOMPARE(entries.first().compare(u"README.TXT"_s, Qt::CaseInsensitive), 0);
    ReadmeDocument old;
    QVERIFY(parseReadme(filled, old));
    QCOMPARE(examples::readAll(found), updateReadme(old, s));
}

void TestKanryou::shouldSayWhenTheOpenedReadmeWentAwayOrChanged()
{
    const QByteArray filled = examples::fixture(u"readme-filled.txt"_s);
    const QString path = work_->filePath(u"Read Me.txt"_s);
    writeFile(path, filled);
    const platform::PathRules rules = platform::PathRules::posix(u"/"_s);
    settei s = startupSettei(rules);
    QVERIFY(openReadmeByExtension(path, rules, s));

    // Gone: asked before a fresh one is written; going back writes nothing.
    QVERIFY(QFile::remove(path));
    Probe probe;
    // Answers the question about the vanished file with no. The new Probe further down goes back
    // to the default, yes, and the same settings then write the file.
    probe.writeAfterGone = false;
    FinishResult result = kanryou(s, rules, probe.hooks());
    QCOMPARE(result.status, Status::GoneBack);
    QCOMPARE(probe.gone, QStringList{path});
    QVERIFY(probe.existing.isEmpty());
    QCOMPARE(examples::entriesUnder(work_->path()), QStringList());
    probe = Probe();
    result = kanryou(s, rules, probe.hooks());
    QCOMPARE(result.status, Status::Ended);
    QCOMPARE(probe.events.first(), u"gone"_s);
    QCOMPARE(examples::readAll(path), platform::encodeCp932(composeReadme(s)) + "\r\n");

    // Replaced by another file: the question says so.
    writeFile(path, examples::fixture(u"readme-example.txt"_s));
    probe = Probe();
    probe.existingAnswer = ExistingAnswer::Back;
    QCOMPARE(kanryou(s, rules, probe.hooks()).status, Status::GoneBack);
    QVERIFY(probe.gone.isEmpty());
    QCOMPARE(probe.existing.size(), 1);
    // The last Finish wrote the file, and the settings remember that state. Bytes from another
    // fixture differ from it, which is what the question reports.
    QVERIFY(probe.existing.first().changedSinceOpened);

    // A destination of the user's choosing is not the opened file's place.
    settei elsewhere = s;
    // Still remembers the opened read-me, as a copy of the settings, but points to another folder.
    // There neither the question about a vanished file nor the one about an existing file may come
    // up.
    elsewhere.hozonsaki = work_->filePath(u"other"_s) + u'/';
    QVERIFY(QDir(work_->path()).mkdir(u"other"_s));
    probe = Probe();
    QCOMPARE(kanryou(elsewhere, rules, probe.hooks()).status, Status::Ended);
    QVERIFY(probe.gone.isEmpty() && probe.existing.isEmpty());
}

void TestKanryou::shouldTakeItsOwnWriteForTheOpenedReadme_data()
{
    QTest::addColumn<bool>("gone"); // the opened file went away before the first Finish
    QTest::newRow("updated") << false;
    QTest::newRow("written afresh after it went away") << true;
}

// A Finish that wrote the opened read-me while the window stays (its end
// hook ends nothing): the next Finish finds the file as it left it, not
// replaced by another.
void TestKanryou::shouldTakeItsOwnWriteForTheOpenedReadme()
{
    QFETCH(bool, gone);
    const QString path = work_->filePath(u"Read Me.txt"_s);
    writeFile(path, examples::fixture(u"readme-filled.txt"_s));
    const platform::PathRules rules = platform::PathRules::posix(u"/"_s);
    settei s = startupSettei(rules);
    QVERIFY(openReadmeByExtension(path, rules, s));
    if (gone)
        QVERIFY(QFile::remove(path));
    s.ver = u"1.01"_s;

    Probe probe;
    probe.existingAnswer = ExistingAnswer::Update;
    QCOMPARE(kanryou(s, rules, probe.hooks()).status, Status::Ended);
    QCOMPARE(probe.gone.size(), gone ? 1 : 0);
    QCOMPARE(s.opened.path, path);
    // Finish writes the fingerprint of its own output back into the settings. The next call
    // compares the file with this value; with the old fingerprint it would report a change made by
    // Finish itself.
    QCOMPARE(s.opened.fingerprint, readmeFingerprint(examples::readAll(path)));

    probe = Probe();
    probe.existingAnswer = ExistingAnswer::Update;
    QCOMPARE(kanryou(s, rules, probe.hooks()).status, Status::Ended);
    QCOMPARE(probe.existing.size(), 1);
    QVERIFY(!probe.existing.first().changedSinceOpened);
}

// A UTF-8 read-me with a line pasted from a code page 932 file, updated
// into code page 932: that line already is code page 932 and stays as it
// is, and the question names no character that nobody typed.
void TestKanryou::shouldKeepACodePage932LineWhenTheUpdateIsInCodePage932()
{
    const QByteArray bytes = examples::fixture(u"readme-utf8-cp932-line.txt"_s);
    const QByteArray pasted =
        platform::encodeCp932(u"　SampleAppは表計算ソフトの機能を試すためのソフトです。\r\n"_s);
    QVERIFY(bytes.contains(pasted));
    const QString path = work_->filePath(u"Read Me.txt"_s);
    writeFile(path, bytes);
    const platform::PathRules rules = platform::PathRules::posix(u"/"_s);
    settei s = startupSettei(rules);
    QVERIFY(openReadmeByExtension(path, rules, s));
    // Opening sets the format found in the file, so the change to code page 932 has to come after
    // it.
    s.Combo8 = shiftJisTextFormat().name();

    Probe probe;
    probe.existingAnswer = ExistingAnswer::Update;
    QCOMPARE(kanryou(s, rules, probe.hooks()).status, Status::Ended);
    QVERIFY(probe.asked.isEmpty());
    const QByteArray written = examples::readAll(path);
    QVERIFY(written.contains(pasted));
    // A question mark is what the encoder puts in place of a character it cannot hold, so its
    // absence shows that the pasted bytes were not read as UTF-8 and encoded again.
    QVERIFY(!written.contains('?'));
    ReadmeDocument before, after;
    QVERIFY(parseReadme(bytes, before));
    QVERIFY(parseReadme(written, after));
    QCOMPARE(after.encoding, ReadmeEncoding::Cp932);
    QCOMPARE(after.sections.size(), before.sections.size());
    QVERIFY(after.undecodable.isEmpty());
}

void TestKanryou::shouldListAndKeepBytesThatDoNotDecode()
{
    // A UTF-8 read-me whose author and one heading came from a code page
    // 932 file.
    QString text = platform::decodeCp932(examples::fixture(u"readme-filled.txt"_s));
    QByteArray bytes = text.toUtf8();
    bytes.replace(u" 】 sample"_s.toUtf8(),
                  u" 】 "_s.toUtf8() + platform::encodeCp932(u"さんぷる"_s));
    // The brackets stay in UTF-8 and only the word between them is in code page 932, so the line
    // is still a heading whose name does not decode. Both メモ headings change.
    bytes.replace(u"【メモ】"_s.toUtf8(),
                  u"【"_s.toUtf8() + platform::encodeCp932(u"メモ"_s) + u"】"_s.toUtf8());
    const QString path = work_->filePath(u"Read Me.txt"_s);
    writeFile(path, bytes);
    const platform::PathRules rules = platform::PathRules::posix(u"/"_s);
    settei s = startupSettei(rules);
    QVERIFY(openReadmeByExtension(path, rules, s));

    Probe probe;
    probe.existingAnswer = ExistingAnswer::Update;
    QCOMPARE(kanryou(s, rules, probe.hooks()).status, Status::Ended);
    const QList<ReadmeLine> &bad = probe.existing.first().undecodable;
    QCOMPARE(bad.size(), 3); // the author's row and the two メモ headings
    QCOMPARE(bad.at(0).line, 3);
    // Bytes that do not decode are shown in hexadecimal between angle brackets. さんぷる is four
    // characters of two bytes each, which gives the eight numbers.
    QCOMPARE(bad.at(0).text, u" 【   作成者   】 <82 B3 82 F1 82 D5 82 E9>"_s);
    QCOMPARE(bad.at(1).text, u" 【<83 81 83 82>】 "_s);
    QVERIFY(bad.at(1).line > 12 && bad.at(2).line > bad.at(1).line);
    for (const ReadmeLine &line : bad)
        QVERIFY(!line.text.contains(QChar::ReplacementCharacter));
    // With no setting changed, the update gives the file back byte for byte, including those it
    // could not read.
    QCOMPARE(examples::readAll(path), bytes);

    // A value the user changed is written in the file's encoding.
    s.sakusya = u"さんぷる"_s;
    probe = Probe();
    probe.existingAnswer = ExistingAnswer::Update;
    QCOMPARE(kanryou(s, rules, probe.hooks()).status, Status::Ended);
    const QByteArray updated = examples::readAll(path);
    QVERIFY(updated.contains(u" 】 さんぷる\r\n"_s.toUtf8()));
    // Changing the author leaves the two damaged headings alone: their raw bytes are still there.
    QCOMPARE(updated.count(platform::encodeCp932(u"メモ"_s)), 2);
}

void TestKanryou::shouldSayWhichBytesAnUpdateIntoUtf8Replaces()
{
    // A code page 932 read-me with a byte that decodes to nothing in the
    // author's row and one in a line of the author's under a heading.
    QByteArray bytes = examples::fixture(u"readme-filled.txt"_s);
    const QByteArray author = platform::encodeCp932(u" 】 sample"_s);
    QVERIFY(bytes.contains(author));
    bytes.replace(author, author + "\x80");
    const QByteArray heading = platform::encodeCp932(u"【メモ】 "_s) + "\r\n";
    const qsizetype memo = bytes.indexOf(heading);
    QVERIFY(memo > 0);
    // Goes in right after the first メモ heading, so it becomes a line of that section's body.
    bytes.insert(memo + heading.size(), QByteArray("note \xFF\r\n"));
    const QString path = work_->filePath(u"Read Me.txt"_s);
    writeFile(path, bytes);
    const platform::PathRules rules = platform::PathRules::posix(u"/"_s);
    settei s = startupSettei(rules);
    QVERIFY(openReadmeByExtension(path, rules, s));
    QCOMPARE(s.Combo8, choiceList(8).at(0));

    // In its own encoding both stay as they are, and only the row is named.
    Probe probe;
    probe.existingAnswer = ExistingAnswer::Back;
    QCOMPARE(kanryou(s, rules, probe.hooks()).status, Status::GoneBack);
    // Kept bytes are reported only where they stand in a header row; the body line is left as it
    // is and not mentioned.
    QCOMPARE(probe.existing.first().undecodable.size(), 1);
    QVERIFY(probe.existing.first().undecodableReplaced.isEmpty());

    // Into UTF-8 both become U+FFFD, and the question names both.
    s.Combo8 = choiceList(8).at(1);
    probe = Probe();
    probe.existingAnswer = ExistingAnswer::Update;
    QCOMPARE(kanryou(s, rules, probe.hooks()).status, Status::Ended);
    const ExistingReadme &asked = probe.existing.first();
    // The bytes are now listed in undecodableReplaced instead, because the change of encoding
    // cannot carry them. One byte becomes one U+FFFD, so the written file holds two.
    QVERIFY(asked.undecodable.isEmpty());
    QCOMPARE(asked.undecodableReplaced.size(), 2);
    QCOMPARE(asked.undecodableReplaced.at(0).line, 3);
    QVERIFY(asked.undecodableReplaced.at(0).text.endsWith(u"sample<80>"_s));
    QCOMPARE(asked.undecodableReplaced.at(1).text, u"note <FF>"_s);
    const QString written = QString::fromUtf8(examples::readAll(path));
    QCOMPARE(written.count(QChar::ReplacementCharacter), 2);
}

void TestKanryou::shouldSayWhenLinesLookLikeHeadingsButNoneIsOne()
{
    // Headings that lost their leading space.
    QList<QByteArray> lines = examples::fixture(u"readme-filled.txt"_s).split('\n');
    for (qsizetype i = 12; i < lines.size(); ++i) {
        if (lines[i].startsWith(" \x81\x79"))
            lines[i].remove(0, 1);
    }
    const QByteArray bytes = lines.join('\n');
    settei s = examples::readme();
    s.hozonsaki = work_->path() + u'/';
    writeFile(readmePath(s), bytes);
    ReadmeDocument doc;
    QVERIFY(parseReadme(bytes, doc));
    QVERIFY(doc.sections.isEmpty());
    Probe probe;
    probe.existingAnswer = ExistingAnswer::Back;
    // The returned status is of no interest here; going back leaves the file alone and the
    // question holds what is checked.
    kanryou(s, platform::PathRules::posix(u"/"_s), probe.hooks());
    const QList<ReadmeLine> &like = probe.existing.first().headingLike;
    QVERIFY(!like.isEmpty());
    QCOMPARE(like.first().line, 13);
    QCOMPARE(like.first().text, u"【はじめに】 "_s);

    // Without brackets a trimmed heading is " X", which body text can be
    // too: not taken, but named in the question.
    const QByteArray noBrackets = withoutBrackets(true);
    QVERIFY(parseReadme(noBrackets, doc));
    QVERIFY(doc.sections.isEmpty());
    // The tenth header row lost its trailing space with the trim and reads as an empty value.
    QCOMPARE(doc.values.at(9), QString());
    writeFile(readmePath(s), noBrackets);
    s.Combo5 = QString();
    probe = Probe();
    probe.existingAnswer = ExistingAnswer::Back;
    kanryou(s, platform::PathRules::posix(u"/"_s), probe.hooks());
    const QList<ReadmeLine> &noBracketLike = probe.existing.first().headingLike;
    QVERIFY(noBracketLike.size() >= 6);
    QCOMPARE(noBracketLike.first().line, 13);
    QCOMPARE(noBracketLike.first().text, u" はじめに"_s);
}

// The question is answered by naming another format. Only one that keeps the file's extension may
// be taken up; with any other name Finish goes back and writes nothing.
void TestKanryou::shouldWriteInTheFormatTheAnswerChooses_data()
{
    QTest::addColumn<bool>("existing"); // a filled read-me stands there, and is updated
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("written");

    const QString utf8 = utf8TextFormat().name();
    QTest::newRow("UTF-8") << false << utf8 << true;
    QTest::newRow("UTF-8, updating") << true << utf8 << true;
    // Another extension is another file, which nobody was asked about.
    QTest::newRow("Markdown") << false << markdownFormat().name() << false;
    QTest::newRow("Markdown, updating") << true << markdownFormat().name() << false;
    QTest::newRow("no format's name") << false << u"UTF-16"_s << false;
}

void TestKanryou::shouldWriteInTheFormatTheAnswerChooses()
{
    QFETCH(bool, existing);
    QFETCH(QString, format);
    QFETCH(bool, written);
    settei s = examples::readme();
    s.title = u"café"_s;
    s.hozonsaki = work_->path() + u'/';
    const QString path = work_->path() + u"/Read Me.txt"_s;
    const QByteArray old = examples::fixture(u"readme-filled.txt"_s);
    if (existing)
        writeFile(path, old);
    Probe probe;
    probe.existingAnswer = ExistingAnswer::Update;
    probe.answer = UnmappableDecision::writeAs(format);

    const FinishResult result =
        kanryou(s, platform::PathRules::posix(u"/home/user"_s), probe.hooks());
    // Exactly one question: after the switch to UTF-8 there is nothing left to ask about.
    QCOMPARE(probe.asked, QList<QStringList>{{u"é"_s}});
    if (!written) {
        QCOMPARE(result.status, Status::GoneBack);
        // An answer that is not taken up must not leave its format in the settings.
        QCOMPARE(s.Combo8, shiftJisTextFormat().name());
        QCOMPARE(examples::entriesUnder(work_->path()),
                 existing ? QStringList{u"Read Me.txt"_s} : QStringList());
        if (existing)
            QCOMPARE(examples::readAll(path), old);
        return;
    }
    QCOMPARE(result.status, Status::Ended);
    QCOMPARE(result.updated, existing);
    QCOMPARE(s.Combo8, format);
    const QByteArray bytes = examples::readAll(path);
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    // Skips the three bytes of the byte-order mark.
    const QString text = QString::fromUtf8(bytes.mid(3));
    QVERIFY(text.contains(u" café\r\n"_s));
    QVERIFY(!text.contains(u'?'));
    if (existing) {
        // The author's lines, carried over from code page 932.
        QVERIFY(text.contains(u"　ソースはありません。\r\n"_s));
        std::shared_ptr<const ReadmeContent> content;
        QVERIFY(utf8TextFormat().readForUpdate(path, content));
        QCOMPARE(content->fileFormat(), format);
    } else {
        QCOMPARE(bytes, utf8TextFormat().fileBytes(composeReadme(s), nullptr));
    }
}

void TestKanryou::shouldPlanWhatStandsAtThePathWithoutWriting_data()
{
    QTest::addColumn<QString>("hozonsaki"); // '@' is the work folder
    QTest::addColumn<QString>("existing");  // the file put there first, if any
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("opened"); // the settings come from opening "Read Me.txt"
    // Stored as a plain int, so this enum needs no metatype declaration like the two at the top.
    QTest::addColumn<int>("standing");
    QTest::addColumn<QString>("path"); // '@' is the work folder
    QTest::addColumn<QStringList>("folders");

    using Standing = FinishPlan::Standing;
    const QByteArray filled = examples::fixture(u"readme-filled.txt"_s);
    QTest::newRow("nothing there") << u"@"_s << QString() << QByteArray() << false
                                   << int(Standing::Nothing) << u"@/Read Me.txt"_s << QStringList();
    QTest::newRow("a read-me") << u"@/"_s << u"Read Me.txt"_s << filled << false
                               << int(Standing::Readme) << u"@/Read Me.txt"_s << QStringList();
    QTest::newRow("another spelling")
        << u"@/"_s << u"READ ME.TXT"_s << filled << false << int(Standing::Readme)
        << u"@/READ ME.TXT"_s << QStringList();
    QTest::newRow("not a read-me")
        << u"@/"_s << u"Read Me.txt"_s << QByteArray("notes\x81\r\n") << false
        << int(Standing::OtherFile) << u"@/Read Me.txt"_s << QStringList();
    QTest::newRow("the opened read-me gone")
        << u"@/"_s << QString() << QByteArray() << true << int(Standing::OpenedIsGone)
        << u"@/Read Me.txt"_s << QStringList();
    QTest::newRow("folders to make")
        << u"@/a/b"_s << QString() << QByteArray() << false << int(Standing::Nothing)
        << u"@/a/b/Read Me.txt"_s << QStringList{u"@/a"_s, u"@/a/b"_s};
}

void TestKanryou::shouldPlanWhatStandsAtThePathWithoutWriting()
{
    QFETCH(QString, hozonsaki);
    QFETCH(QString, existing);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, opened);
    QFETCH(int, standing);
    QFETCH(QString, path);
    QFETCH(QStringList, folders);
    const QString work = work_->path();
    settei s = examples::readme();
    s.hozonsaki = hozonsaki.replace(u'@', work);
    // Sets by hand what opening a read-me would have remembered, without there ever being a file,
    // so the plan finds the opened one gone.
    if (opened) {
        s.opened.path = work + u"/Read Me.txt"_s;
        s.opened.name = u"Read Me.txt"_s;
        s.opened.Combo7 = s.Combo7;
    }
    if (!existing.isEmpty())
        writeFile(existing, bytes);
    const QStringList before = examples::entriesUnder(work);

    // Where names ignore case, the file is found under the name asked for.
    const bool caseBlind = QFileInfo::exists(work + u"/read me.txt"_s) && !existing.isEmpty();
    if (caseBlind)
        path = u"@/Read Me.txt"_s;
    const FinishPlan plan = planFinish(s, platform::PathRules::posix(u"/"_s));
    QCOMPARE(int(plan.standing()), standing);
    QCOMPARE(plan.path(), path.replace(u'@', work));
    QCOMPARE(plan.record().hozonsaki,
             s.hozonsaki.endsWith(u'/') ? s.hozonsaki : s.hozonsaki + u'/');
    for (QString &folder : folders)
        folder.replace(u'@', work);
    QCOMPARE(plan.foldersToCreate(), folders);
    if (plan.standing() == FinishPlan::Standing::Readme) {
        QVERIFY(plan.existing().updatable);
        QCOMPARE(plan.existing().askedFor,
                 existing == u"Read Me.txt"_s || caseBlind ? QString() : work + u"/Read Me.txt"_s);
        // What the preview shows is the update, and the update is the file
        // as it was for settings that change nothing in it.
        QCOMPARE(&plan.shown(), &plan.update());
        QVERIFY(plan.update().text.contains(u"ソースはありません。"_s));
    } else {
        QCOMPARE(&plan.shown(), &plan.fresh());
        // Uses the plan's own record, as that is the one with the completed destination.
        QCOMPARE(plan.fresh().bytes, readmeBytes(plan.record()));
    }
    if (plan.standing() == FinishPlan::Standing::OtherFile)
        QVERIFY(!plan.existing().whyNot.isEmpty());
    // Planning writes nothing and makes no folder.
    QCOMPARE(examples::entriesUnder(work), before);
    if (!existing.isEmpty())
        QCOMPARE(examples::readAll(work + u'/' + existing), bytes);
}

void TestKanryou::shouldReadAReadmeOnceForAsLongAsItStaysAsItWas()
{
    settei s = examples::readme();
    s.hozonsaki = work_->path() + u'/';
    const QString path = work_->path() + u"/Read Me.txt"_s;
    writeFile(path, examples::fixture(u"readme-filled.txt"_s));
    // A reading is remembered only for a file whose time stamp has settled, so the stamp is moved
    // into the past first.
    QVERIFY(examples::makeOld(path));
    const platform::PathRules rules = platform::PathRules::posix(u"/"_s);
    ReadmeReadings readings;
    // The counter runs for the whole process, so the test works with the difference from here.
    // Reads made through examples::readAll do not count in it, which lets the test look at files
    // in between.
    const quint64 start = platform::wholeFileReads();
    const auto reads = [&] { return platform::wholeFileReads() - start; };

    // The preview planning at each pause, then Finish: one reading.
    for (const QString &ver : {u"1.01"_s, u"1.02"_s, u"1.03"_s}) {
        s.ver = ver;
        QVERIFY(planFinish(s, rules, &readings).update().text.contains(ver));
    }
    QCOMPARE(reads(), quint64(1));
    Probe probe;
    probe.existingAnswer = ExistingAnswer::Update;
    // A copy goes to Finish, so that what it writes back does not reach the settings used for the
    // later plans.
    settei finished = s;
    QCOMPARE(kanryou(finished, rules, probe.hooks(), &readings).status, Status::Ended);
    QCOMPARE(reads(), quint64(1));
    QVERIFY(examples::readAll(path).contains("1.03"));

    // The file Finish wrote is another state: while its stamp is fresh it is
    // read at each plan, as it could change again under the same stamps;
    // once settled, once more and then remembered.
    s.ver = u"1.04"_s;
    planFinish(s, rules, &readings);
    planFinish(s, rules, &readings);
    // One reading from before plus one for each of the two plans, as the file is too fresh to be
    // remembered.
    QCOMPARE(reads(), quint64(3));
    QVERIFY(examples::makeOld(path));
    QVERIFY(planFinish(s, rules, &readings).existing().updatable);
    planFinish(s, rules, &readings);
    QCOMPARE(reads(), quint64(4));

    // Changed by another program, to bytes of the same size: read again,
    // and the update holds the author's new line.
    QByteArray edited = examples::readAll(path);
    // The title is in the header, above the second ruling; the body's own
    // mention of it below.
    const qsizetype ruling = edited.indexOf("-\r\n", edited.indexOf("-\r\n") + 3);
    const qsizetype body = edited.indexOf("SampleApp", ruling);
    QVERIFY(body > 0);
    // Nine bytes for nine bytes: the size stays the same, so only the time stamps can tell that
    // the file changed.
    edited.replace(body, 9, "SampleZZZ");
    // File times come from a coarse clock (a tick of a few milliseconds):
    // an edit within the tick of Finish's own write would carry its stamps,
    // which no editor a person uses can do.
    const QDateTime written = QFileInfo(path).lastModified();
    QTRY_VERIFY(QDateTime::currentDateTime() > written.addMSecs(20));
    // ReadWrite does not empty the file, so the new bytes are laid over the old ones in place.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QCOMPARE(file.write(edited), edited.size());
    file.close();
    const FinishPlan again = planFinish(s, rules, &readings);
    QCOMPARE(reads(), quint64(5));
    QVERIFY(again.update().text.contains(u"SampleZZZ"_s));
}

// The destination's names are listed once per state of the folder: a read-me
// added, renamed or removed under another case is found at the next plan,
// even when the folder's modification time is put back as it was.
void TestKanryou::shouldFindTheOtherSpellingAsTheFolderChanges()
{
#ifdef Q_OS_WIN
    QSKIP("names ignore case here: the file is found under the name asked for");
#else
    // Finds out whether names ignore case on this file system, as they can on macOS, and skips the
    // test if so. The helper file is removed again before the folder's stamps are set.
    writeFile(u"probe.txt"_s, "x");
    if (QFileInfo::exists(work_->filePath(u"PROBE.TXT"_s)))
        QSKIP("names ignore case here: the file is found under the name asked for");
    QVERIFY(QFile::remove(work_->filePath(u"probe.txt"_s)));
    writeFile(u"other.txt"_s, "x");
    const QByteArray folder = QFile::encodeName(work_->path());
    const time_t hourAgo = time(nullptr) - 3600;
    const auto putBack = [&] {
        const struct timeval times[2] = {{hourAgo, 0}, {hourAgo, 0}};
        // This puts back the modification time, but the system sets the folder's change time to
        // now. That second stamp is what still gives a later change away.
        return utimes(folder.constData(), times) == 0;
    };
    QVERIFY(putBack());
    settei s = examples::readme();
    s.hozonsaki = work_->path() + u'/';
    const platform::PathRules rules = platform::PathRules::posix(u"/"_s);
    ReadmeReadings readings;
    const auto planned = [&] { return planFinish(s, rules, &readings); };
    const QString asked = work_->filePath(u"Read Me.txt"_s);
    // An empty name means that nothing matches: the plan then keeps the name asked for, finds
    // nothing there and reports no other spelling. Otherwise it takes the file's spelling and
    // gives the wanted one in askedFor.
    const auto expect = [&](const QString &name) {
        const FinishPlan plan = planned();
        QCOMPARE(plan.path(), name.isEmpty() ? asked : work_->filePath(name));
        QCOMPARE(int(plan.standing()), int(name.isEmpty() ? FinishPlan::Standing::Nothing
                                                          : FinishPlan::Standing::Readme));
        QCOMPARE(plan.existing().askedFor, name.isEmpty() ? QString() : asked);
    };
    // Once both of the folder's stamps have settled, its listing is kept.
    QTest::qWait((ReadmeReadings::settledSeconds + 1) * 1000);
    // The first plan lists the folder, the second can use the kept listing; both have to come to
    // the same result.
    expect({});
    expect({});

    const QByteArray filled = examples::fixture(u"readme-filled.txt"_s);
    writeFile(u"READ ME.TXT"_s, filled);
    expect(u"READ ME.TXT"_s);
    QVERIFY(QFile::rename(work_->filePath(u"READ ME.TXT"_s), work_->filePath(u"read me.TXT"_s)));
    QVERIFY(putBack());
    expect(u"read me.TXT"_s);
    QVERIFY(QFile::rename(work_->filePath(u"read me.TXT"_s), work_->filePath(u"Read me.txt"_s)));
    expect(u"Read me.txt"_s);
    expect(u"Read me.txt"_s);
    QVERIFY(QFile::remove(work_->filePath(u"Read me.txt"_s)));
    // After the removal the stamp is put back once more, so a plan that trusted the modification
    // time alone would still find the old spelling.
    QVERIFY(putBack());
    expect({});
#endif
}

// The read-me at the destination and the project's read-me of the other
// format, planned at every pause of the preview and again by Finish, are
// each read and parsed once: the companion's opening and its plan take one
// reading.
void TestKanryou::shouldReadTheReadmeAndItsCompanionOnce()
{
    const settei old = examples::readme();
    const QString text = writeReadmeAs(old, u"Shift_JIS (.txt)"_s, u"Read Me.txt"_s);
    const QString markdown = writeReadmeAs(old, u"Markdown (.md)"_s, u"README.md"_s);
    QVERIFY(examples::makeOld(text));
    QVERIFY(examples::makeOld(markdown));
    settei s = old;
    s.Combo7 = u"Read Me"_s;
    s.hozonsaki = QDir::currentPath() + u'/';
    const platform::PathRules rules = platform::PathRules::posix(u"/"_s);
    ReadmeReadings readings;
    const quint64 reads = platform::wholeFileReads();
    const quint64 parses = readmeParses();
    for (const QString &ver : {u"2.00"_s, u"2.01"_s, u"2.02"_s}) {
        s.ver = ver;
        const FinishPlan plan = planFinish(s, rules, &readings);
        QCOMPARE(plan.path(), text);
        QVERIFY(plan.update().text.contains(ver));
        // Plans the other read-me from the first one's plan, with the same readings. An empty
        // result would mean there is no companion.
        const std::optional<FinishPlan> companion = companionPlan(plan, rules, &readings);
        QVERIFY(companion);
        QCOMPARE(companion->path(), markdown);
        QVERIFY(companion->update().text.contains(ver));
    }
    // Three rounds plan two files each, six plans in all, yet each file is read and parsed once.
    QCOMPARE(platform::wholeFileReads() - reads, quint64(2));
    QCOMPARE(readmeParses() - parses, quint64(2));
}

void TestKanryou::shouldCarryTheOpenedReadmeIntoTheOtherFormat_data()
{
    QTest::addColumn<QString>("opened"); // the file opened into the settings
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QList<QStringList>>("asked"); // the characters asked about
    QTest::addColumn<QList<int>>("undecodable");   // the lines asked about
    QTest::addColumn<bool>("write");               // the answer to the question
    const QByteArray filled = examples::fixture(u"readme-filled.txt"_s);
    const QByteArray filledUtf8 = utf8Bom.toByteArray() + platform::decodeCp932(filled).toUtf8();
    // A lone 80 in code page 932 is no character.
    QByteArray broken = filled;
    const QByteArray line = platform::encodeCp932(u"一つ目のメモ。"_s);
    QVERIFY(broken.contains(line));
    // The added byte stands in the author's text and not in a heading, so the section around it
    // still reads as before.
    broken.replace(line, line + "\x80");
    // Line numbers count from 1: the line feeds before the text plus one.
    const int brokenLine = int(filled.left(filled.indexOf(line)).count('\n')) + 1;
    QByteArray edited = examples::fixture(u"readme-edited.md"_s);
    // Of these characters "é" and "☃" are not in code page 932 while "と" is, so a question has to
    // name exactly the two, in this order.
    edited += "\ncafé と ☃\n";
    const QString md = markdownFormat().name();
    const QString sjis = shiftJisTextFormat().name();
    const QString utf8 = utf8TextFormat().name();

    QTest::newRow("Shift_JIS text to Markdown")
        << u"Read Me.txt"_s << filled << md << u"README.md"_s << QList<QStringList>()
        << QList<int>() << true;
    QTest::newRow("UTF-8 text to Markdown")
        << u"Read Me.txt"_s << filledUtf8 << md << u"Read Me.md"_s << QList<QStringList>()
        << QList<int>() << true;
    QTest::newRow("bytes that do not decode, written")
        << u"Read Me.txt"_s << broken << md << u"README.md"_s << QList<QStringList>()
        << QList<int>{brokenLine} << true;
    QTest::newRow("bytes that do not decode, back")
        << u"Read Me.txt"_s << broken << md << u"README.md"_s << QList<QStringList>()
        << QList<int>{brokenLine} << false;
    QTest::newRow("Markdown to UTF-8 text") << u"README.md"_s << edited << utf8 << u"Read Me.txt"_s
                                            << QList<QStringList>() << QList<int>() << true;
    QTest::newRow("Markdown to Shift_JIS, written")
        << u"README.md"_s << edited << sjis << u"Read Me.txt"_s
        << QList<QStringList>{{u"é"_s, u"☃"_s}} << QList<int>() << true;
    QTest::newRow("Markdown to Shift_JIS, back")
        << u"README.md"_s << edited << sjis << u"Read Me.txt"_s
        << QList<QStringList>{{u"é"_s, u"☃"_s}} << QList<int>() << false;
    // A Markdown file that cannot be updated, as a heading after its end
    // would fall into the block left open: the text format has no block to
    // close, and takes its lines as they stand.
    const QByteArray fixture = examples::fixture(u"readme-edited.md"_s);
    QTest::newRow("Markdown ending in an open fence to UTF-8 text")
        << u"README.md"_s << fixture + "\n```sh\nmake\n## 見出しではない\n"
        << utf8 << u"Read Me.txt"_s << QList<QStringList>() << QList<int>() << true;
    QTest::newRow("Markdown ending in an open comment to Shift_JIS text")
        << u"README.md"_s << fixture + "\n<!--\n書きかけのメモ\n"
        << sjis << u"Read Me.txt"_s << QList<QStringList>() << QList<int>() << true;
}

void TestKanryou::shouldCarryTheOpenedReadmeIntoTheOtherFormat()
{
    QFETCH(QString, opened);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, format);
    QFETCH(QString, written);
    QFETCH(QList<QStringList>, asked);
    QFETCH(QList<int>, undecodable);
    QFETCH(bool, write);
    const platform::PathRules rules = platform::PathRules::posix(u"/home/user"_s);
    const QString from = work_->path() + u'/' + opened;
    writeFile(from, bytes);
    settei s;
    QVERIFY(openReadmeByExtension(from, rules, s));
    s.Combo8 = format;
    // The base name comes from the expected file and the extension from the format, so "README.md"
    // gives "README".
    s.Combo7 = QFileInfo(written).completeBaseName();
    const QString path = work_->path() + u'/' + written;

    // The preview shows what is written.
    const FinishPlan plan = planFinish(s, rules);
    // Nothing stands at the new path, as the opened file has another extension. Its contents are
    // carried over from carriedFrom and not updated in place.
    QCOMPARE(plan.standing(), FinishPlan::Standing::Nothing);
    QCOMPARE(plan.carriedFrom(), from);
    const QByteArray shown = plan.shown().bytes;

    Probe probe;
    probe.answer = write;
    probe.writeUndecodable = write;
    const FinishResult result = kanryou(s, rules, probe.hooks());
    QCOMPARE(probe.asked, asked);
    QList<int> lines;
    for (const ReadmeLine &l : probe.undecodable)
        lines << l.line;
    QCOMPARE(lines, undecodable);
    for (const ReadmeLine &l : probe.undecodable)
        QVERIFY2(l.text.contains(u"<80>"_s), qPrintable(l.text));
    // The opened file is the source only; it must stay as it was whether or not the new one is
    // written.
    QCOMPARE(examples::readAll(from), bytes);
    if (!write) {
        QCOMPARE(result.status, Status::GoneBack);
        QCOMPARE(examples::entriesUnder(work_->path()), QStringList{opened});
        return;
    }
    QCOMPARE(result.status, Status::Ended);
    const QByteArray out = examples::readAll(path);
    QCOMPARE(out, shown);

    const bool toMarkdown = format == markdownFormat().name();
    // The source has the opposite format to the target, so writing text means that the author's
    // lines are read as Markdown.
    QStringList wanted = authorLines(bytes, !toMarkdown);
    QVERIFY(wanted.size() > 10);
    QStringList got;
    if (toMarkdown) {
        got = renderedLines(out);
    } else {
        got = readmeFormat(format).decode(out).split(u"\r\n"_s);
        // What code page 932 cannot hold arrives as "?", as asked.
        if (format == shiftJisTextFormat().name()) {
            // Sends the expected lines through the same encoding and back, so a character that is
            // lost compares as the "?" it turns into.
            for (QString &line : wanted)
                line = platform::decodeCp932(platform::encodeCp932(line));
        }
        // Kept as written: each section's lines, blank ones too, one after
        // another.
        MarkdownReadme doc;
        QVERIFY(parseMarkdownReadme(bytes, doc));
        for (const ReadmeSection &section : doc.sections) {
            // inOrder passes over blank lines and lets other lines stand between. Joining a
            // section's body and looking for it as one piece checks those too: nothing added,
            // dropped or moved inside it.
            QStringList block;
            for (const QByteArray &line : section.body) {
                const QString text = QString::fromUtf8(line);
                block << (format == shiftJisTextFormat().name()
                              ? platform::decodeCp932(platform::encodeCp932(text))
                              : text);
            }
            QVERIFY2(got.join(u'\n').contains(block.join(u'\n')), qPrintable(section.heading));
        }
    }
    QString missing;
    QVERIFY2(inOrder(wanted, got, &missing), qPrintable(missing + u"\n"_s + got.join(u'\n')));
    // The file written reads back in its format, with the old file's headings.
    std::shared_ptr<const ReadmeContent> content;
    QVERIFY(readmeFormat(format).readForUpdate(path, content));
    settei back;
    QVERIFY(openReadmeByExtension(path, rules, back));
    // Opening the new file gives the same headings in the same order as the old one gave.
    QCOMPARE(back.List2, s.List2);
}

// The test class is defined in this source file and not in a header, so its moc output has to be
// included here, after the class.
QTEST_MAIN(TestKanryou)
#include "tst_kanryou.moc"
