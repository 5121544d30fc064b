// `tsuzuri update` and `tsuzuri check`, run as the program itself on copies
// of the read-me fixtures: exit status, standard error and the bytes after,
// the bytes compared with what Finish writes through 更新する for the same
// settings.
#include "app/scriptcommand.h"
#include "app/scriptreport.h"
#include "document/finishplan.h"
#include "document/gfm.h"
#include "document/kanryou.h"
#include "document/readmeformat.h"
#include "document/settei.h"
#include "platform/cp932.h"
#include "platform/filewriter.h"
#include "platform/programfolder.h"
#include "platform/savefile.h"
#include "template/templatefile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#ifdef __linux__
#include <linux/capability.h>
#include <sys/prctl.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;
using namespace tsuzuri;

namespace {

// The outcome of one child run, filled by runProgram. A child that crashes, fails to start or runs
// out of time leaves the object as constructed, so a test that compares the status fails instead
// of reading half a result.
struct Run
{
    // -1 lies outside the statuses 0 to 4 that --help lists, so a run that never ended normally
    // cannot pass for an expected exit status.
    int status = -1;
    QString out;
    QString err;
    QByteArray outBytes; // standard output as written
};

// A file that cannot be opened gives the same empty array as an empty file. Tests that use the
// result as the expected value therefore check that it is not empty first; otherwise two missing
// files would compare equal.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Creates the file or cuts an existing one to nothing before writing. The QFile closes when the
// function returns, so a child started afterwards finds the bytes in place.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The text of read-me bytes whatever their encoding, for looking at lines.
QString textOf(const QByteArray &bytes)
{
    // Byte order marks are looked at before any guess, because the mark settles the encoding. The
    // two mark bytes are skipped and the rest is counted in 16-bit units, so 10 bytes make (10 -
    // 2) / 2 = 4 units.
    if (bytes.startsWith("\xFF\xFE"))
        return QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2),
                                  (bytes.size() - 2) / 2);
    if (bytes.startsWith("\xFE\xFF")) {
        QString text;
        // Joins each pair with the high byte first: 0x30 then 0x42 becomes 0x3042, あ. The bound i
        // + 1 < size means a lone last byte is dropped and never read past the end.
        for (qsizetype i = 2; i + 1 < bytes.size(); i += 2)
            text += QChar(char16_t((uchar(bytes.at(i)) << 8) | uchar(bytes.at(i + 1))));
        return text;
    }
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    // Without a mark, UTF-8 is tried first, because code page 932 Japanese rarely forms valid
    // UTF-8. One replacement character is enough to reject the reading and decode as code page 932
    // instead.
    const QString utf8 = QString::fromUtf8(bytes);
    if (!utf8.contains(QChar::ReplacementCharacter))
        return utf8;
    return platform::decodeCp932(bytes);
}

QStringList linesOf(const QByteArray &bytes)
{
    return textOf(bytes).remove(u'\r').split(u'\n');
}

// The child gives up the capabilities that let root write a read-only file,
// so that a read-only file stops it as it stops an ordinary user.
void dropOverrideInChild()
{
#ifdef __linux__
    // Only root holds these capabilities by default, so other users skip the calls. Taking them
    // out of the bounding set matters at exec: the program that replaces this child can no longer
    // gain them, although it still runs as root. The test process itself is untouched, since this
    // runs after the fork.
    if (geteuid() == 0) {
        prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0);
        // This one lets a process read files and search folders whatever their permissions say, so
        // it goes together with the write override.
        prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0);
    }
#endif
}

// Runs the built program to its end in the given folder and collects what it said. Relative names
// in the arguments are resolved against that folder, which lets tests compare messages with the
// names as typed. Entries of the environment list have the form "NAME=value" and are added last,
// so they win over the inherited variables and over the removals below.
Run runProgram(const QStringList &arguments, const QString &folder,
               const QStringList &environment = {})
{
    QProcess process;
    process.setWorkingDirectory(folder);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A value set by a build system would change what "today" means to the child. The tests that
    // want a fixed day pass the variable themselves through the environment argument.
    env.remove(u"SOURCE_DATE_EPOCH"_s);
    // No display at all: the commands must not need one.
    env.remove(u"DISPLAY"_s);
    env.remove(u"WAYLAND_DISPLAY"_s);
    // A platform plug-in chosen for the surrounding session must not reach the child either, or
    // the run would no longer show what happens with no display configured.
    env.remove(u"QT_QPA_PLATFORM"_s);
    for (const QString &pair : environment) {
        // Splits at the first equals sign only, so a value may hold more of them.
        // "SOURCE_DATE_EPOCH=1797768000" gives the name before the sign and 1797768000 after it.
        const qsizetype eq = pair.indexOf(u'=');
        env.insert(pair.left(eq), pair.mid(eq + 1));
    }
    process.setProcessEnvironment(env);
    // The modifier runs in the child between fork and exec, so only the program under test loses
    // the capabilities. Without it, the read-only rows would succeed in writing when the tests run
    // as root, as they often do in a container.
    process.setChildProcessModifier(dropOverrideInChild);
    // The path of the program comes from the build as a string macro. The arguments go over as a
    // list with no shell between, so spaces, line breaks and control characters in the rows arrive
    // exactly as written.
    process.start(QStringLiteral(TSUZURI_PROGRAM), arguments);
    Run run;
    // Also false when the program could not be started. After a timeout the child is killed and
    // waited for, so no process outlives the temporary folder it works in, and the default Run
    // with status -1 is returned.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    // After a crash the exit code means nothing, so the status stays at -1.
    if (process.exitStatus() != QProcess::NormalExit)
        return run;
    run.status = process.exitCode();
    // Reading empties the process's buffer, so the bytes are taken once and the text is decoded
    // from that copy. The diff test needs the raw bytes, because patch and git must get exactly
    // what was written.
    run.outBytes = process.readAllStandardOutput();
    run.out = QString::fromUtf8(run.outBytes);
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// The test data folder is compiled in through a macro, so fixtures are found from whatever folder
// the tests are started in. The files there are never edited in place: tests copy them or rewrite
// their bytes elsewhere first.
QString fixture(const QString &name)
{
    return QStringLiteral(TSUZURI_TEST_DATA "/") + name;
}

// What 完了 writes with 更新する for the file at @p path opened into the
// wizard, @p change applied to the record, and 書き込む for characters that
// become "?". Works on a copy in a folder of its own.
QByteArray finishWrites(const QString &path, const std::function<void(settei &)> &change)
{
    // The expected bytes come from the same functions the wizard uses and not from stored files.
    // The copy keeps its file name because the extension decides how the read-me is opened. Any
    // failure on the way returns an empty array, which updatesAsFinishDoes rejects before it
    // compares.
    QTemporaryDir dir;
    const QString copy = dir.filePath(QFileInfo(path).fileName());
    if (!QFile::copy(path, copy))
        return {};
    const platform::PathRules rules = platform::PathRules::native();
    // The start-up settings are the base, then the opened file fills the record, and only then
    // does the change apply. The other order would let the file's own values overwrite the change.
    settei s = startupSettei(rules);
    if (!openReadmeByExtension(copy, rules, s))
        return {};
    change(s);
    FinishHooks hooks;
    // The hooks stand in for the wizard's questions. Each answers at once without a window: update
    // the existing file, accept characters that cannot be written, and do nothing where the wizard
    // would end the program.
    hooks.askExisting = [](const ExistingReadme &) { return ExistingAnswer::Update; };
    hooks.confirmUnmappable = [](const QList<UnmappableCharacter> &) { return true; };
    hooks.endProgram = [] {};
    const FinishResult result = kanryou(s, rules, hooks);
    // An ending that did not update the file in place is no model for the update command, so it
    // counts as a failure and gives an empty result.
    if (result.status != FinishResult::Status::Ended || !result.updated)
        return {};
    // The bytes are read into the return value before the temporary folder goes out of scope and
    // is deleted.
    return readBytes(copy);
}

// Sets one text field of the record, looked up by the name settei uses for it, such as "sakusya"
// or "Combo1". An unknown name or a field without text fails the test and leaves the record
// unchanged. The check returns from this helper only, so the caller goes on with the failure
// recorded.
void setField(settei &s, const QString &name, const QString &value)
{
    const SetteiField *field = setteiField(name);
    QVERIFY2(field && field->text, qPrintable(name));
    // The member pointer is read from the field first and then applied to s, since -> binds
    // tighter than .* does.
    s.*field->text = value;
}

using Change = std::function<void(settei &)>;

// What 完了 writes where no file stands: the record as the wizard starts,
// @p change applied, then the file's folder, name and format. Works in a
// folder of its own.
QByteArray finishWritesFresh(const QString &combo7, const QString &combo8, const Change &change)
{
    // The counterpart of finishWrites for the new command. The folder is new and empty, so no
    // existing read-me can turn up and no answer for one is hooked in. An ending that reports an
    // update is treated as a failure, because nothing stood there to update.
    QTemporaryDir dir;
    const platform::PathRules rules = platform::PathRules::native();
    settei s = startupSettei(rules);
    // The change comes before the folder, name and format, so that one which loads a whole
    // template cannot replace them. newStartsFromTheTemplate depends on this: its template carries
    // a folder of its own.
    change(s);
    s.hozonsaki = QDir::toNativeSeparators(dir.path());
    // Combo7 takes the name without its extension and Combo8 the format with it, for example
    // "README" and "Markdown (.md)".
    s.Combo7 = combo7;
    s.Combo8 = combo8;
    s.Check1 = false;
    FinishHooks hooks;
    hooks.confirmUnmappable = [](const QList<UnmappableCharacter> &) { return true; };
    hooks.endProgram = [] {};
    const FinishResult result = kanryou(s, rules, hooks);
    if (result.status != FinishResult::Status::Ended || result.updated)
        return {};
    // The path is taken from the result and not put together here, because kanryou forms the final
    // name from the folder, name and format.
    return readBytes(result.writtenReadme);
}

// Copies each fixture into @p folder, "fixture=name" under another name.
bool copyFixtures(const QStringList &sources, const QString &folder)
{
    // Stops at the first copy that fails, leaving the earlier ones in place. QFile::copy does not
    // replace a file that exists, so two sources with the same target name make it return false.
    for (const QString &source : sources) {
        const QString from = source.section(u'=', 0, 0);
        // Only the first equals sign separates the two names; later ones stay in the target.
        // "readme-filled.txt=v1,2:3%.txt" copies the fixture readme-filled.txt to v1,2:3%.txt.
        const QString to =
            QDir(folder).filePath(source.contains(u'=') ? source.section(u'=', 1) : source);
        if (!QFile::copy(fixture(from), to))
            return false;
        // A copy takes over the permissions of its source. Setting them here lets the program
        // write to it even when the test data are stored read-only.
        QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
    }
    return true;
}

// Whether @p actual holds everything @p expected does: each key of an
// object (others may stand beside them), each entry of an array of the same
// length, each other value equal.
bool holds(const QJsonValue &actual, const QJsonValue &expected)
{
    // Descends into objects key by key, so a row need list only the keys it cares about. A key the
    // row expects but the line lacks is a mismatch even if the expected value is null.
    if (expected.isObject()) {
        const QJsonObject want = expected.toObject();
        const QJsonObject have = actual.toObject();
        for (auto it = want.begin(); it != want.end(); ++it) {
            if (!have.contains(it.key()) || !holds(have.value(it.key()), it.value()))
                return false;
        }
        // toObject() on something that is not an object gives an empty one. Without this last
        // check an expected {} would match a string or a number.
        return actual.isObject();
    }
    if (expected.isArray()) {
        const QJsonArray want = expected.toArray();
        const QJsonArray have = actual.toArray();
        // Arrays are held to the exact length, unlike objects. An expected "findings":[] therefore
        // means no findings at all, and an unexpected extra finding fails the row.
        if (!actual.isArray() || want.size() != have.size())
            return false;
        for (qsizetype i = 0; i < want.size(); ++i) {
            if (!holds(have.at(i), want.at(i)))
                return false;
        }
        return true;
    }
    // Plain values must agree in type as well as content: the number 1 does not match the string
    // "1".
    return actual == expected;
}

// Puts the modification time far in the past, at 2001-02-03 04:05:06 UTC. A later comparison then
// shows that a file was rewritten even if its bytes are the same, which a time from moments ago
// might not.
void setOldTimes(const QString &path)
{
    QFile file(path);
    // Opened for reading and writing because write-only would empty the file.
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC),
                             QFileDevice::FileModificationTime));
}

// Builds a new QFileInfo on each call, so the time is read from the disk and not from an earlier
// look.
QDateTime modified(const QString &path)
{
    return QFileInfo(path).lastModified();
}

// 2026-12-20 12:00 UTC, a time whose date is the same in every time zone
// but those twelve hours or more from UTC.
const QString kEpoch20261220 = u"1797768000"_s;

// A plain change log with the newest entry first: a comment, then entries of version and date with
// indented notes. The notes under 1.03 cover both kinds the converter has to handle, a sentence
// and a "・" item. The 1.02 entry is there to prove that only the newest one is taken.
const char kChangeLog[] = "# コメント\n"
                          "\n"
                          "1.03 2026-12-24\n"
                          "  一覧の並べ替えを直しました。\n"
                          "  ・保存先を覚えます\n"
                          "\n"
                          "1.02 2026-11-01\n"
                          "  前の版。\n";

// The same release in the Keep a Changelog layout, with three traps around it: an Unreleased
// section above, whose note must not be used, a subheading inside the entry, and a link definition
// at the end.
const char kKeepAChangelog[] = "# Changelog\n"
                               "\n"
                               "## [Unreleased]\n"
                               "- まだ\n"
                               "\n"
                               "## [1.03] - 2026-12-24\n"
                               "### Fixed\n"
                               "- 一覧の並べ替え\n"
                               "\n"
                               "## [1.02] - 2026-11-01\n"
                               "- 前の版\n"
                               "\n"
                               "[1.03]: https://example.jp/1.03\n";

} // namespace

// Most tests start the built program through runProgram and look at its status, output and files.
// Three call runScriptCommand inside this process instead, because they need what a child cannot
// share: the write probe, the read and parse counters, and the template location. Each test works
// in temporary folders of its own, so they do not depend on the order they run in.
class TestScriptCommand : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds a slot with the suffix _data by its name and runs it first. The test of the
    // same name is then called once for each row it made, with QFETCH reading the columns by name.
    void updatesAsFinishDoes_data();
    void updatesAsFinishDoes();
    void refusesWithItsStatus_data();
    void refusesWithItsStatus();
    void dryRunAndCheckLeaveFilesAlone_data();
    void dryRunAndCheckLeaveFilesAlone();
    void secondUpdateChangesNothing();
    void adoptsWhenTold_data();
    void adoptsWhenTold();
    void severalFilesWriteAllOrNone_data();
    void severalFilesWriteAllOrNone();
    void severalFilesWriteAllOrNoneToTheLastStep_data();
    void severalFilesWriteAllOrNoneToTheLastStep();
    void writesTodayInTheFilesStyle_data();
    void writesTodayInTheFilesStyle();
    void writesTheNewestChangelogEntryOnce_data();
    void writesTheNewestChangelogEntryOnce();
    void keepsTheSpacingUnderTheHeading();
    void givenValuesOutrankTheEntry();
    void addsTheHistoryAfterABlockOnlyAnEmptyLineEnds_data();
    void addsTheHistoryAfterABlockOnlyAnEmptyLineEnds();
    void readsTheChangelogInItsOwnEncoding_data();
    void readsTheChangelogInItsOwnEncoding();
    void namesTheChangelogLineThatDoesNotDecode();
    void keepsTheFilesLineEnds_data();
    void keepsTheFilesLineEnds();
    void takesAVersionWithoutItsV();
    void helpDescribesTheCommands();
    void dropsTheLineEndOfAValue_data();
    void dropsTheLineEndOfAValue();
    void diffAppliesWithPatchAndGit_data();
    void diffAppliesWithPatchAndGit();
    void namesPathsAsGiven();
    void documentsNameEveryOptionAndField();
    void readsEachFileOnce_data();
    void readsEachFileOnce();
    void reportsAsGitHubAnnotations_data();
    void reportsAsGitHubAnnotations();
    void reportsAsJsonLines_data();
    void reportsAsJsonLines();
    void escapesAnnotations();
    void newWritesAsFinishDoes_data();
    void newWritesAsFinishDoes();
    void newReplacesOnlyWithForce();
    void newStartsFromTheTemplate();
};

// Each row states one change twice: as command-line options and as a function on the wizard's
// record. The test passes when both lead to the same bytes.
void TestScriptCommand::updatesAsFinishDoes_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<Change>("change");

    // The option gives the date with hyphens, but the record gets it with slashes. The fixtures
    // hold dates such as 2000/04/01, and --date is rewritten in the style the file already has.
    const Change version = [](settei &s) {
        s.ver = u"1.03"_s;
        s.nitiji = u"2026/12/20"_s;
    };
    // One set of options serves each encoding and the Markdown layout, so a difference between
    // those rows points to reading or writing and not to the options.
    const QStringList versionOptions = {u"--version"_s, u"1.03"_s, u"--date"_s, u"2026-12-20"_s};
    QTest::newRow("cp932") << u"readme-filled.txt"_s << versionOptions << version;
    QTest::newRow("UTF-8") << u"readme-utf8.txt"_s << versionOptions << version;
    QTest::newRow("UTF-8 with its mark") << u"readme-utf8bom.txt"_s << versionOptions << version;
    QTest::newRow("UTF-16 LE") << u"readme-utf16le.txt"_s << versionOptions << version;
    QTest::newRow("UTF-16 BE") << u"readme-utf16be.txt"_s << versionOptions << version;
    QTest::newRow("Markdown") << u"readme-filled.md"_s << versionOptions << version;
    QTest::newRow("an upper-case name") << u"README.TXT"_s << versionOptions << version;

    // Captions as the read-me shows them, English keys, the wizard's caption.
    const QStringList setOptions = {u"--set"_s, u"作成者=山田 太郎"_s,
                                    u"--set"_s, u"tested=Linux"_s,
                                    u"--set"_s, u"HOMEPAGE=https://example.jp/"_s,
                                    u"--set"_s, u"ソフトウェアのタイトル=別名"_s,
                                    u"--set"_s, u"Mail=a@example.jp"_s};
    // Names the fields by the record's own names, so the row shows which one each caption reaches:
    // 作成者 sets sakusya, tested sets Combo1 and ソフトウェアのタイトル sets title. HOMEPAGE and Mail reach hp
    // and mail.
    const Change setChange = [](settei &s) {
        setField(s, u"sakusya"_s, u"山田 太郎"_s);
        setField(s, u"Combo1"_s, u"Linux"_s);
        setField(s, u"hp"_s, u"https://example.jp/"_s);
        setField(s, u"title"_s, u"別名"_s);
        setField(s, u"mail"_s, u"a@example.jp"_s);
    };
    QTest::newRow("fields, cp932") << u"readme-filled.txt"_s << setOptions << setChange;
    QTest::newRow("fields, Markdown") << u"readme-filled.md"_s << setOptions << setChange;

    const QStringList addOptions = {u"--add-section"_s, u"ダウンロード"_s,  u"--add-section"_s,
                                    u"はじめに"_s,      u"--add-section"_s, u"謝辞"_s};
    const Change add = [](settei &s) {
        // The wizard's 追加 of a heading the read-me lacks; the two it holds
        // stay where they are.
        if (!s.List2.contains(u"ダウンロード"_s))
            s.List2.append(u"ダウンロード"_s);
        // Taken up in List2, a standard heading must leave List1, so that it is not in both lists.
        // The test for whether it is already there lets one function serve three fixtures with
        // different sections.
        if (!s.List2.contains(u"謝辞"_s)) {
            s.List2.append(u"謝辞"_s);
            s.List1.removeAll(u"謝辞"_s);
        }
        if (!s.List2.contains(u"はじめに"_s)) {
            s.List2.append(u"はじめに"_s);
            s.List1.removeAll(u"はじめに"_s);
        }
    };
    QTest::newRow("sections, cp932") << u"readme-example.txt"_s << addOptions << add;
    QTest::newRow("sections, UTF-16") << u"readme-utf16le.txt"_s << addOptions << add;
    QTest::newRow("sections, Markdown") << u"readme-example.md"_s << addOptions << add;

    // Code page 932 has 髙 but not 𠮷, so only the last character becomes "?". --lossy on the
    // command line corresponds to the confirmUnmappable hook in finishWrites, which agrees to the
    // loss.
    QTest::newRow("lossy, cp932") << u"readme-filled.txt"_s
                                  << QStringList{u"--set"_s, u"author=髙橋𠮷"_s, u"--lossy"_s}
                                  << Change([](settei &s) { s.sakusya = u"髙橋𠮷"_s; });
}

void TestScriptCommand::updatesAsFinishDoes()
{
    QFETCH(QString, source);
    QFETCH(QStringList, options);
    QFETCH(Change, change);

    QTemporaryDir dir;
    const QString path = dir.filePath(source);
    QVERIFY(QFile::copy(fixture(source), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    // Kept so that the test can tell a real change from none at all.
    const QByteArray before = readBytes(path);
    // Worked out before the program runs, while the file still has its original bytes. Afterwards
    // it would be opened with the change already in it.
    const QByteArray expected = finishWrites(path, change);
    QVERIFY(!expected.isEmpty());
    // Without this, an option that changes nothing would make the row pass even if the program did
    // nothing.
    QVERIFY(expected != before);

    const Run run = runProgram(QStringList{u"update"_s, source} + options, dir.path());
    QCOMPARE(run.status, 0);
    // What was done, on standard error, the file named as given.
    QCOMPARE(run.out, QString());
    QCOMPARE(run.err, u"更新しました: %1\n"_s.arg(source));
    QCOMPARE(readBytes(path), expected);
}

// The rows fix the meaning of the exit statuses: 2 for a wrong command line or a file that cannot
// be read or written, 3 for a read-me or field that cannot be updated, 4 for characters the
// encoding lacks. A row with an empty source names its files, if any, in the arguments; otherwise
// the test adds the source at the end.
void TestScriptCommand::refusesWithItsStatus_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("err"); // a pattern standard error must match
    QTest::addColumn<bool>("readOnly");

    // The message has to name the encoding it recognised and the line where it was found, so the
    // pattern asks for both, with any words between them.
    QTest::newRow("a file TSUZURI cannot update")
        << u"readme-eucjp.txt"_s << QStringList{u"update"_s, u"--version"_s, u"2"_s} << 3
        << u"^tsuzuri update: readme-eucjp.txt: このファイルは更新できません: .*EUC-JP.*2行目"_s
        << false;
    // A read-me TSUZURI did not write: refused unless taken up by --adopt.
    for (const QString &file : {u"adopt-github.md"_s, u"adopt-sjis-brackets.txt"_s}) {
        // Both commands must refuse alike, since a check that accepted the file would promise an
        // update that then fails. The file name is escaped because its dot would otherwise match
        // any character.
        for (const QString &command : {u"update"_s, u"check"_s})
            QTest::newRow(qPrintable(u"not TSUZURI's, without --adopt: "_s + command + u' ' + file))
                << file << QStringList{command, u"--version"_s, u"2"_s} << 3
                << u"^tsuzuri %1: %2: このファイルは更新できません: TSUZURIで作った.*行目.*--adopt"_s
                       .arg(command, QRegularExpression::escape(file))
                << false;
    }
    // No fixture stands behind this name. The test writes kChangeLog under it, a text file that
    // has nothing of a read-me's layout.
    QTest::newRow("not a read-me")
        << u"ChangeLog"_s << QStringList{u"update"_s, u"--version"_s, u"2"_s} << 3
        << u"^tsuzuri update: ChangeLog: このファイルは更新できません: "_s << false;
    QTest::newRow("a missing file")
        << QString() << QStringList{u"update"_s, u"--version"_s, u"2"_s, u"none.txt"_s} << 2
        << u"^tsuzuri update: none.txt: Read Meを読み込めませんでした: ファイルが見つかりません"_s
        << false;
    QTest::newRow("a read-only file")
        << u"readme-filled.txt"_s << QStringList{u"update"_s, u"--version"_s, u"2"_s} << 2
        << u"^tsuzuri update: readme-filled.txt: Read Meを書き込めませんでした: "
           u"ファイルが読み取り専用になっています。"_s
        << true;
    QTest::newRow("a field that is not there")
        << u"readme-filled.txt"_s << QStringList{u"update"_s, u"--set"_s, u"色=赤"_s} << 3
        << u"^tsuzuri update: 欄「色」はありません"_s << false;
    // Two characters are missing from the code page, one in a field and one in a section heading.
    // The message must list each with its code point and its place. The closing $ makes these the
    // last lines, so no other character may be reported.
    QTest::newRow("characters code page 932 cannot hold")
        << u"readme-filled.txt"_s
        << QStringList{u"update"_s, u"--set"_s, u"author=𠮷"_s, u"--add-section"_s, u"♥の話"_s} << 4
        << u"書けません。.*--lossy.*\n　「𠮷」\\(U\\+20BB7\\): 「作成者」欄\n"
           u"　「♥」\\(U\\+2665\\): 「書き込む項目」の見出し「♥の話」\n$"_s
        << false;
    QTest::newRow("no file") << QString() << QStringList{u"update"_s, u"--version"_s, u"2"_s} << 2
                             << u"Read Meのファイルを指定してください"_s << false;
    // The misspelling is the point of the row: the option must be reported, not guessed at or
    // ignored.
    QTest::newRow("an unknown option")
        << u"readme-filled.txt"_s << QStringList{u"check"_s, u"--versoin"_s, u"2"_s} << 2
        << u"versoin"_s << false;
    // Well formed, but February has no 30th day, so the date has to be checked against the
    // calendar and not only by its shape.
    QTest::newRow("a date that is none")
        << u"readme-filled.txt"_s << QStringList{u"update"_s, u"--date"_s, u"2026-02-30"_s} << 2
        << u"--date「2026-02-30」は日付ではありません"_s << false;
    // The last entry is not an argument. The test takes entries that contain "SOURCE_DATE_EPOCH="
    // out of the list and passes them as environment variables.
    QTest::newRow("SOURCE_DATE_EPOCH that is no number")
        << u"readme-filled.txt"_s
        << QStringList{u"update"_s, u"--date"_s, u"today"_s, u"SOURCE_DATE_EPOCH=tomorrow"_s} << 2
        << u"SOURCE_DATE_EPOCH「tomorrow」は秒数ではありません"_s << false;
    QTest::newRow("a missing changelog")
        << u"readme-filled.txt"_s << QStringList{u"update"_s, u"--history-from"_s, u"NEWS"_s} << 2
        << u"NEWS: 変更履歴を読み込めませんでした: ファイルが見つかりません"_s << false;
    // Options named as typed.
    QTest::newRow("an unknown option, as typed")
        << u"readme-filled.txt"_s << QStringList{u"update"_s, u"--bogus"_s, u"x"_s} << 2
        << u"^tsuzuri update: オプション「--bogus」はありません\n"_s << false;
    QTest::newRow("an unknown option behind one dash")
        << u"readme-filled.txt"_s << QStringList{u"update"_s, u"-bogus=1"_s} << 2
        << u"^tsuzuri update: オプション「-bogus」はありません\n"_s << false;
    // The source is empty so that nothing is appended to the arguments. A file name after
    // --add-section would be taken as its value, and the option would no longer lack one.
    QTest::newRow("an option without its value")
        << QString() << QStringList{u"update"_s, u"none.txt"_s, u"--add-section"_s} << 2
        << u"^tsuzuri update: オプション「--add-section」には値が要ります\n"_s << false;
    QTest::newRow("a switch given a value")
        << u"readme-filled.txt"_s << QStringList{u"update"_s, u"--lossy=yes"_s} << 2
        << u"^tsuzuri update: オプション「--lossy」は値を取りません\n"_s << false;
    // A value that no line of a read-me can hold: nothing written.
    const QString oneLine = u"^tsuzuri update: --%1 の値に改行か制御文字があります"_s;
    QTest::newRow("a line break inside --version")
        << u"readme-filled.txt"_s << QStringList{u"update"_s, u"--version"_s, u"1.02\n1.03"_s} << 2
        << oneLine.arg(u"version"_s) << false;
    QTest::newRow("a line break inside --set")
        << u"readme-filled.md"_s << QStringList{u"update"_s, u"--set"_s, u"tested=a\nb"_s} << 2
        << oneLine.arg(u"set"_s) << false;
    // The CR LF at the end alone would be dropped, as dropsTheLineEndOfAValue shows. The CR
    // between a and b stays after that, and it is what gets the value refused.
    QTest::newRow("a CR inside --set, before its line end")
        << u"readme-utf8.txt"_s << QStringList{u"update"_s, u"--set"_s, u"kind=a\rb\r\n"_s} << 2
        << oneLine.arg(u"set"_s) << false;
    QTest::newRow("a tab in --date")
        << u"readme-filled.txt"_s << QStringList{u"update"_s, u"--date"_s, u"2026-12-20\t"_s} << 2
        << oneLine.arg(u"date"_s) << false;
    // U+2028 is a line break in Unicode although it is neither CR nor LF, so it must be refused as
    // well.
    QTest::newRow("a line separator in --add-section")
        << u"readme-filled.md"_s << QStringList{u"update"_s, u"--add-section"_s, u"a\u2028b"_s} << 2
        << oneLine.arg(u"add-section"_s) << false;
    // An escape character begins terminal control sequences. It breaks no line, but it is a
    // control character and falls under the same message.
    QTest::newRow("an escape in --version")
        << u"readme-filled.md"_s << QStringList{u"update"_s, u"--version"_s, u"1.0\x1b[31m"_s} << 2
        << oneLine.arg(u"version"_s) << false;
    QTest::newRow("dry-run in check")
        << u"readme-filled.txt"_s << QStringList{u"check"_s, u"--dry-run"_s} << 2 << u"--dry-run"_s
        << false;
    // new leaves a file that stands at the path alone.
    QTest::newRow("new, a file that is there")
        << u"readme-filled.txt"_s << QStringList{u"new"_s, u"--version"_s, u"2"_s} << 2
        << u"^tsuzuri new: readme-filled.txt: ファイルがすでにあります。置き換えるには --force"_s
        << false;
    QTest::newRow("new, a Markdown file that is there")
        << u"readme-filled.md"_s << QStringList{u"new"_s} << 2
        << u"^tsuzuri new: readme-filled.md: ファイルがすでにあります"_s << false;
    // The encoding can be chosen for text read-mes only. The refusal comes before anything is
    // written, so the test finds the folder empty.
    QTest::newRow("new, --encoding for Markdown")
        << QString() << QStringList{u"new"_s, u"--encoding"_s, u"utf-8"_s, u"README.md"_s} << 2
        << u"--encoding は .txt のファイルのためのものです"_s << false;
    QTest::newRow("new, an encoding that is none")
        << QString() << QStringList{u"new"_s, u"--encoding"_s, u"euc-jp"_s, u"a.txt"_s} << 2
        << u"--encoding「euc-jp」はありません"_s << false;
    QTest::newRow("new, a template that is not there")
        << QString()
        << QStringList{u"new"_s, u"--template"_s, u"no such template"_s, u"Read Me.txt"_s} << 2
        << u"^tsuzuri new: Read Me.txt: テンプレートを読み込めませんでした: "_s << false;
    QTest::newRow("new, a folder that is not there")
        << QString() << QStringList{u"new"_s, u"docs/README.md"_s} << 2
        << u"^tsuzuri new: docs/README.md: 保存先のフォルダがありません"_s << false;
    // new has no dry run, and the row makes sure the option is refused and not silently ignored
    // while a file is written.
    QTest::newRow("new, --dry-run")
        << QString() << QStringList{u"new"_s, u"--dry-run"_s, u"README.md"_s} << 2
        << u"new では --dry-run は使えません"_s << false;
    QTest::newRow("--force in update")
        << u"readme-filled.txt"_s << QStringList{u"update"_s, u"--force"_s} << 2
        << u"--force は new だけのオプションです"_s << false;
    QTest::newRow("a report format that is none")
        << u"readme-filled.txt"_s << QStringList{u"check"_s, u"--format"_s, u"xml"_s} << 2
        << u"--format「xml」はありません"_s << false;
    // The folder "nowhere" is not created by the test, so this covers a path that does not exist.
    QTest::newRow("a project that is no folder")
        << u"readme-filled.txt"_s << QStringList{u"update"_s, u"--project"_s, u"nowhere"_s} << 2
        << u"--project「nowhere」はフォルダではありません"_s << false;
}

void TestScriptCommand::refusesWithItsStatus()
{
    QFETCH(QString, source);
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, err);
    QFETCH(bool, readOnly);

    QTemporaryDir dir;
    QStringList environment;
    // Goes from the end to the front, so that taking an entry out does not shift the ones still to
    // be looked at.
    for (qsizetype i = arguments.size() - 1; i >= 0; --i) {
        if (arguments.at(i).contains(u"SOURCE_DATE_EPOCH="_s))
            environment << arguments.takeAt(i);
    }
    QByteArray before;
    if (!source.isEmpty()) {
        const QString path = dir.filePath(source);
        if (source == u"ChangeLog"_s)
            QVERIFY(writeBytes(path, kChangeLog));
        else
            QVERIFY(QFile::copy(fixture(source), path));
        QFile::setPermissions(path,
                              readOnly ? QFile::ReadOwner : QFile::ReadOwner | QFile::WriteOwner);
        setOldTimes(path);
        before = readBytes(path);
        // The file comes after the options here, whereas other tests put it before them. The
        // command has to accept both orders.
        arguments.append(source);
    }
    const Run run = runProgram(arguments, dir.path(), environment);
    QCOMPARE(run.status, status);
    // match() searches anywhere in the text, so a row is held to the start or the end of standard
    // error only if its pattern has ^ or $.
    QVERIFY2(QRegularExpression(err).match(run.err).hasMatch(), qPrintable(run.err));
    if (!source.isEmpty()) {
        const QString path = dir.filePath(source);
        QCOMPARE(readBytes(path), before);
        // The same bytes with a new time would mean that the file was written again, which a
        // refusal must not do.
        QCOMPARE(modified(path), QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC));
        // Write permission is given back so that the temporary folder can be removed. On Windows a
        // read-only file cannot be deleted.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }
    // Nothing but the file itself: no temporary file left behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(),
             source.isEmpty() ? 0 : 1);
}

// The command column holds either the word check or the option to pass to update. The statuses
// differ on purpose: a dry run that would change something succeeds with 0, while check answers
// the same state with 1, so that a build step fails.
void TestScriptCommand::dryRunAndCheckLeaveFilesAlone_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("writes");

    for (const QString &source :
         {u"readme-filled.txt"_s, u"readme-utf16be.txt"_s, u"readme-filled.md"_s}) {
        // One text file in code page 932, one in UTF-16 BE and one Markdown file, so the diff is
        // seen on decoded lines, where the stored bytes would not be readable text.
        QTest::addRow("dry-run, %s", qPrintable(source)) << u"--dry-run"_s << source << 0 << false;
        QTest::addRow("check, %s", qPrintable(source)) << u"check"_s << source << 1 << false;
    }
    // --diff shows the same and writes.
    QTest::newRow("diff") << u"--diff"_s << u"readme-filled.txt"_s << 0 << true;
}

void TestScriptCommand::dryRunAndCheckLeaveFilesAlone()
{
    QFETCH(QString, command);
    QFETCH(QString, source);
    QFETCH(int, status);
    QFETCH(bool, writes);

    QTemporaryDir dir;
    const QString path = dir.filePath(source);
    QVERIFY(QFile::copy(fixture(source), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    setOldTimes(path);
    const QByteArray before = readBytes(path);
    const QDateTime time = modified(path);

    // check is a command of its own, while --dry-run and --diff are options of update. The file
    // and version are the same for all of them.
    QStringList arguments =
        command == u"check"_s ? QStringList{u"check"_s} : QStringList{u"update"_s, command};
    arguments << source << u"--version"_s << u"1.03"_s;
    const Run run = runProgram(arguments, dir.path());
    QCOMPARE(run.status, status);
    if (writes) {
        QVERIFY(readBytes(path) != before);
        // The copy was dated 2001 before the run, so any real write shows as a different time.
        QVERIFY(modified(path) != time);
    } else {
        QCOMPARE(readBytes(path), before);
        QCOMPARE(modified(path), time);
    }
    // The diff of the decoded lines, named by the path.
    const QString name = QDir::toNativeSeparators(source);
    // The %1 stands for the same name in both header lines. The diff gives the path as it was
    // passed, with no a/ or b/ in front.
    QVERIFY2(run.out.startsWith(u"--- %1\n+++ %1\n@@ -"_s.arg(name)), qPrintable(run.out));
    // Takes the first line that holds the old version, wherever the layout puts it. With no such
    // line the result is empty, and the next check stops the test before it looks for an empty
    // line in the diff.
    const QString old = linesOf(before).filter(u"1.00"_s).value(0);
    QVERIFY(!old.isEmpty());
    QVERIFY2(run.out.contains(u"\n-"_s + old + u'\n'), qPrintable(run.out));
    QVERIFY2(run.out.contains(u"\n+"_s + QString(old).replace(u"1.00"_s, u"1.03"_s) + u'\n'),
             qPrintable(run.out));
    // Standard output holds the diff alone; what was done is on standard
    // error.
    for (const QString &line : run.out.split(u'\n', Qt::SkipEmptyParts))
        QVERIFY2(QRegularExpression(u"^(--- |\\+\\+\\+ |@@ |[ +\\-\\\\])"_s).match(line).hasMatch(),
                 qPrintable(line));
    // The closing message differs for each mode: check says an update is needed, the dry run says
    // nothing is written, and --diff reports the update it made.
    const QString told = command == u"check"_s       ? u"更新が要ります: "_s
                         : command == u"--dry-run"_s ? u"書き込みません（--dry-run）: "_s
                                                     : u"更新しました: "_s;
    // check names the stale fact by its line (the header row of the text
    // layout and Markdown's list entry are both the fourth line here).
    const QString finding = command == u"check"_s
                                ? name + u":4: バージョン: Read Meは「1.00」、正しくは「1.03」\n"_s
                                : QString();
    // Compared as a whole, so nothing else may appear on standard error: the finding first, for
    // check only, then the one line for the file.
    QCOMPARE(run.err, finding + told + name + u'\n');
    // Only the read-me may be in the folder. A leftover temporary file, hidden or not, would raise
    // the count.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

    // The same with the change already made: nothing to show, status 0.
    const Run done = runProgram({u"update"_s, source, u"--version"_s, u"1.03"_s}, dir.path());
    QCOMPARE(done.status, 0);
    const Run again = runProgram(arguments, dir.path());
    QCOMPARE(again.status, 0);
    QCOMPARE(again.out, QString());
    QCOMPARE(again.err, u"変更はありません: %1\n"_s.arg(name));
}

// Running the same update twice must be harmless, since release scripts get repeated. The options
// are those that add something, a date, a history entry and a section, because each could be added
// a second time.
void TestScriptCommand::secondUpdateChangesNothing()
{
    QTemporaryDir dir;
    for (const QString &source : {u"readme-filled.txt"_s, u"readme-filled.md"_s}) {
        QVERIFY(QFile::copy(fixture(source), dir.filePath(source)));
        QFile::setPermissions(dir.filePath(source), QFile::ReadOwner | QFile::WriteOwner);
    }
    QVERIFY(writeBytes(dir.filePath(u"ChangeLog"_s), kChangeLog));
    const QStringList arguments = {
        u"update"_s,      u"readme-filled.txt"_s, u"readme-filled.md"_s, u"--date"_s,
        u"today"_s,       u"--history-from"_s,    u"ChangeLog"_s,        u"--add-section"_s,
        u"ダウンロード"_s};
    const Run first = runProgram(arguments, dir.path());
    QCOMPARE(first.status, 0);
    QCOMPARE(first.err.count(u"更新しました: "_s), 2);
    const QByteArray text = readBytes(dir.filePath(u"readme-filled.txt"_s));
    const QByteArray markdown = readBytes(dir.filePath(u"readme-filled.md"_s));
    // Only the text file is dated back; its unchanged time after the second run shows that it was
    // not written again with equal bytes.
    setOldTimes(dir.filePath(u"readme-filled.txt"_s));

    const Run second = runProgram(arguments, dir.path());
    QCOMPARE(second.status, 0);
    QCOMPARE(second.out, QString());
    // One line for each file, in the order they were given, and no sign of an update.
    QCOMPARE(second.err,
             u"変更はありません: readme-filled.txt\n変更はありません: readme-filled.md\n"_s);
    QCOMPARE(readBytes(dir.filePath(u"readme-filled.txt"_s)), text);
    QCOMPARE(readBytes(dir.filePath(u"readme-filled.md"_s)), markdown);
    QCOMPARE(modified(dir.filePath(u"readme-filled.txt"_s)),
             QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC));
}

// The second column is one line of the list that tells how the foreign file was understood: the
// line number, what it was taken for, and its text. The ruled header row gives only the start of
// that line.
void TestScriptCommand::adoptsWhenTold_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("listed"); // a line standard error must hold
    QTest::newRow("Markdown") << u"adopt-github.md"_s
                              << u"  10行目 事実 version: Version 1.2.3\n"_s;
    QTest::newRow("setext, CR LF")
        << u"adopt-setext-crlf.md"_s << u"  8行目 見出し「Usage」: Usage\n"_s;
    QTest::newRow("code page 932")
        << u"adopt-sjis-brackets.txt"_s << u"  7行目 見出し「はじめに」: 【はじめに】\n"_s;
    QTest::newRow("ruled header") << u"adopt-ruled.txt"_s << u"  1行目 区切り線: "_s;
    QTest::newRow("underlined") << u"adopt-underlined.txt"_s << u"  4行目 見出しの下線: ----\n"_s;
}

// Goes through the whole life of a foreign read-me: a check that writes nothing, the update that
// takes it over, and a later update that needs no --adopt any more.
void TestScriptCommand::adoptsWhenTold()
{
    QFETCH(QString, source);
    QFETCH(QString, listed);
    QTemporaryDir dir;
    const QString path = dir.filePath(source);
    QVERIFY(QFile::copy(fixture(source), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    setOldTimes(path);
    const QByteArray before = readBytes(path);

    // check --adopt: what would change, nothing written.
    const Run check = runProgram({u"check"_s, u"--adopt"_s, source}, dir.path());
    // 1 and not 3: with --adopt the file is accepted, and it merely needs changes.
    QCOMPARE(check.status, 1);
    QVERIFY2(check.err.contains(u"取り込み: "_s + source), qPrintable(check.err));
    QVERIFY2(check.err.contains(listed), qPrintable(check.err));
    QCOMPARE(readBytes(path), before);

    // update --adopt writes what the wizard's Finish would write.
    settei s = startupSettei(platform::PathRules::native());
    // The file is opened the way the wizard opens it, with no special step for foreign read-mes
    // here. Its bytes are still the original ones, since check wrote nothing.
    QVERIFY(openReadmeByExtension(path, platform::PathRules::native(), s));
    s.ver = u"3.0"_s;
    // Only plans the result and takes its bytes from memory. Nothing is written, so the command
    // below still starts from the untouched file.
    const QByteArray expected = planFinish(s, platform::PathRules::native()).update().bytes;
    const Run update =
        runProgram({u"update"_s, u"--adopt"_s, source, u"--version"_s, u"3.0"_s}, dir.path());
    QCOMPARE(update.status, 0);
    QVERIFY2(update.err.contains(listed), qPrintable(update.err));
    QVERIFY2(update.err.contains(u"更新しました: "_s + source), qPrintable(update.err));
    QCOMPARE(readBytes(path), expected);

    // From then on the file is TSUZURI's own: no --adopt needed, nothing
    // listed, nothing changed.
    setOldTimes(path);
    // Run without --adopt on purpose: status 0 and a single line on standard error show that the
    // file is now recognised as it stands.
    const Run again = runProgram({u"update"_s, source, u"--version"_s, u"3.0"_s}, dir.path());
    QCOMPARE(again.status, 0);
    QCOMPARE(again.err, u"変更はありません: %1\n"_s.arg(source));
    QCOMPARE(readBytes(path), expected);
}

void TestScriptCommand::severalFilesWriteAllOrNone_data()
{
    QTest::addColumn<QString>("failing");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<int>("status");

    // Found while planning, and found only when writing.
    QTest::newRow("one cannot be updated") << u"readme-eucjp.txt"_s << false << 3;
    // No fixture has this name. The test notices that, leaves it out of the files it copies, and
    // still names it on the command line.
    QTest::newRow("one is missing") << u"missing.txt"_s << false << 2;
    QTest::newRow("one is read-only") << u"readme-utf8.txt"_s << true << 2;
}

void TestScriptCommand::severalFilesWriteAllOrNone()
{
    QFETCH(QString, failing);
    QFETCH(bool, readOnly);
    QFETCH(int, status);

    QTemporaryDir dir;
    QStringList files = {u"readme-filled.txt"_s, u"readme-filled.md"_s};
    // Inserted between the two good files, in the same order as on the command line. QFile::exists
    // is false for the missing file, so the list holds only files that are really there.
    if (QFile::exists(fixture(failing)))
        files.insert(1, failing);
    for (const QString &source : std::as_const(files)) {
        QVERIFY(QFile::copy(fixture(source), dir.filePath(source)));
        QFile::setPermissions(dir.filePath(source), QFile::ReadOwner | QFile::WriteOwner);
    }
    // Done after all copies are made writable, so that this one ends up read-only.
    if (readOnly)
        QFile::setPermissions(dir.filePath(failing), QFile::ReadOwner);
    QHash<QString, QByteArray> before;
    for (const QString &source : std::as_const(files))
        before.insert(source, readBytes(dir.filePath(source)));

    // The failing file is in the middle, so one good file comes before it and one after. A command
    // that wrote each file as it went would already have changed the first.
    const Run run = runProgram({u"update"_s, u"readme-filled.txt"_s, failing, u"readme-filled.md"_s,
                                u"--version"_s, u"1.03"_s},
                               dir.path());
    QCOMPARE(run.status, status);
    QVERIFY2(run.err.contains(failing), qPrintable(run.err));
    // The last line has to say that no file was written, so that the user need not check the
    // others.
    QVERIFY2(run.err.endsWith(u"どのファイルも書き込んでいません。\n"_s), qPrintable(run.err));
    QCOMPARE(run.out, QString());
    for (const QString &source : std::as_const(files))
        QCOMPARE(readBytes(dir.filePath(source)), before.value(source));
    // Compared with the files copied, two or three, so that temporary files staged for the good
    // ones are seen if they stay behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), files.size());
    // Makes the file writable again so that the folder can be cleaned up. For the missing file
    // there is nothing to change.
    QFile::setPermissions(dir.filePath(failing), QFile::ReadOwner | QFile::WriteOwner);
}

// Three moments at which writing can fail after planning went well. The second is the hard one:
// a.txt already has its new content when b.md fails, so it has to get its old bytes back.
void TestScriptCommand::severalFilesWriteAllOrNoneToTheLastStep_data()
{
    QTest::addColumn<QString>("step"); // "staging", "replacing", or "changed" after planning
    QTest::addColumn<int>("number");   // the file it fails at: a.txt, then b.md
    QTest::newRow("staging a.txt fails") << u"staging"_s << 1;
    QTest::newRow("replacing b.md fails, a.txt already replaced") << u"replacing"_s << 2;
    QTest::newRow("b.md saved by an editor after planning") << u"changed"_s << 2;
}

// Run inside this process, so that the writer can be made to fail at one
// step: whichever it is, both files keep their bytes.
void TestScriptCommand::severalFilesWriteAllOrNoneToTheLastStep()
{
    QFETCH(QString, step);
    QFETCH(int, number);
    QTemporaryDir dir;
    QVERIFY(QFile::copy(fixture(u"readme-filled.txt"_s), dir.filePath(u"a.txt"_s)));
    QVERIFY(QFile::copy(fixture(u"readme-filled.md"_s), dir.filePath(u"b.md"_s)));
    const QStringList names{u"a.txt"_s, u"b.md"_s};
    // The number counts files from 1 as the write probe does, so 2 stands for names.at(1), b.md.
    const QString failing = names.at(number - 1);
    QHash<QString, QByteArray> before;
    for (const QString &name : names) {
        QFile::setPermissions(dir.filePath(name), QFile::ReadOwner | QFile::WriteOwner);
        before.insert(name, readBytes(dir.filePath(name)));
    }
    const QByteArray edited = "saved by an editor\n";
    if (step == u"changed"_s) {
        // What must survive in this row is the editor's text, not the fixture, so the expected
        // bytes for the file are exchanged.
        before[failing] = edited;
        const QString path = dir.filePath(failing);
        // The probe is called at the steps of the writing. At the first staging it saves other
        // bytes into b.md, after the plan was made from the old ones. It returns no failure
        // itself, so the writer has to notice the change on its own. The captures are copies,
        // because the probe outlives this block.
        platform::setWriteProbeForTests([=](platform::WriteStep at, int n, const QString &) {
            if (at == platform::WriteStep::Staging && n == 1)
                writeBytes(path, edited);
            return std::optional<platform::FileFailure>();
        });
    } else {
        // The other two rows report a full disk at the chosen step and file and let every other
        // call pass. For "replacing" with number 2, a.txt is staged and replaced normally, and
        // only the replacing of b.md fails.
        const platform::WriteStep at =
            step == u"staging"_s ? platform::WriteStep::Staging : platform::WriteStep::Replacing;
        platform::setWriteProbeForTests([=](platform::WriteStep was, int n, const QString &) {
            return was == at && n == number ? std::optional(platform::FileFailure::DiskFull)
                                            : std::nullopt;
        });
    }
    // The command runs in this process, so the process's own working folder must change to make
    // a.txt and b.md resolve. It is put back before the checks, since a check that fails leaves
    // the function at once.
    const QString current = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    QString out, err;
    ScriptOutput output;
    // The two streams are collected in strings in place of the child's pipes that runProgram would
    // read.
    output.out = [&](const QString &text) { out += text; };
    output.err = [&](const QString &text) { err += text; };
    // The first entry is the program's name, as in argv. runProgram does not need it, because
    // QProcess adds it.
    const QStringList update{u"tsuzuri"_s, u"update"_s,    u"a.txt"_s,
                             u"b.md"_s,    u"--version"_s, u"1.03"_s};
    const int status = runScriptCommand(update, output);
    // Removed before the first check for the same reason as the folder: left in place, it would
    // make the writes of later tests in this process fail.
    platform::setWriteProbeForTests({});
    QVERIFY(QDir::setCurrent(current));

    // A failed write has the same status as a wrong command line, 2, as the read-only rows show
    // for the child process.
    QCOMPARE(status, int(ScriptUsage));
    QVERIFY2(err.contains(failing + u": Read Meを書き込めませんでした"_s), qPrintable(err));
    if (step == u"changed"_s)
        QVERIFY2(err.contains(u"ほかのプログラム"_s), qPrintable(err));
    QVERIFY2(err.endsWith(u"どのファイルも書き込んでいません。\n"_s), qPrintable(err));
    // In the "replacing" row a.txt was replaced for a moment, but no update may be reported for
    // it, since it was put back.
    QVERIFY2(!err.contains(u"更新しました"_s), qPrintable(err));
    for (const QString &name : names)
        QCOMPARE(readBytes(dir.filePath(name)), before.value(name));
    // entryList sorts by name, so the listing equals names only if both files are there and
    // nothing else is, neither a staged file nor a kept original.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), names);

    // b.md now holds the editor's line and is no read-me any more, so the repeat below would be
    // refused for another reason.
    if (step == u"changed"_s)
        return;
    // Nothing else stopped it: the same command, unhindered, writes both.
    out.clear();
    // The strings are emptied because the lambdas append to them, and the messages below are
    // compared as a whole.
    err.clear();
    QVERIFY(QDir::setCurrent(dir.path()));
    const int again = runScriptCommand(update, output);
    QVERIFY(QDir::setCurrent(current));
    QCOMPARE(again, int(ScriptDone));
    QCOMPARE(err, u"更新しました: a.txt\n更新しました: b.md\n"_s);
    QVERIFY2(out.isEmpty(), qPrintable(out));
    for (const QString &name : names)
        QVERIFY(readBytes(dir.filePath(name)) != before.value(name));
}

// The style follows what the file holds: separators, kanji, and whether months and days are
// padded. 2000-4-1 turns 2027年1月2日 into 2027-1-2. A date in none of the known styles, such as one
// with an era name, gives way to padded slashes. An empty epoch means that the row does not use
// the variable.
void TestScriptCommand::writesTodayInTheFilesStyle_data()
{
    QTest::addColumn<QString>("was");  // the date the file holds
    QTest::addColumn<QString>("date"); // --date
    QTest::addColumn<QString>("epoch");
    QTest::addColumn<QString>("written");

    QTest::newRow("slashes, today")
        << u"2000/04/01"_s << u"today"_s << kEpoch20261220 << u"2026/12/20"_s;
    QTest::newRow("hyphens, today")
        << u"2000-04-01"_s << u"today"_s << kEpoch20261220 << u"2026-12-20"_s;
    QTest::newRow("kanji, today") << u"2000年04月01日"_s << u"today"_s << kEpoch20261220
                                  << u"2026年12月20日"_s;
    // 2026-12-05 12:00 UTC: one digit where the file writes one.
    QTest::newRow("kanji, unpadded")
        << u"2000年4月1日"_s << u"today"_s << u"1796472000"_s << u"2026年12月5日"_s;
    QTest::newRow("slashes, given as hyphens")
        << u"2000/04/01"_s << u"2027-01-02"_s << QString() << u"2027/01/02"_s;
    QTest::newRow("hyphens, given in kanji")
        << u"2000-4-1"_s << u"2027年1月2日"_s << QString() << u"2027-1-2"_s;
    QTest::newRow("a style of its own")
        << u"平成12年4月1日"_s << u"2027/1/2"_s << QString() << u"2027/01/02"_s;
}

void TestScriptCommand::writesTodayInTheFilesStyle()
{
    QFETCH(QString, was);
    QFETCH(QString, date);
    QFETCH(QString, epoch);
    QFETCH(QString, written);

    QTemporaryDir dir;
    for (const QString &source : {u"readme-utf8.txt"_s, u"readme-filled.md"_s}) {
        const QString path = dir.filePath(source);
        QVERIFY(QFile::copy(fixture(source), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        // First puts the row's date into the file through --set, which writes it as typed,
        // whatever its style. The second run then finds that style there and has to follow it.
        const Run set = runProgram({u"update"_s, source, u"--set"_s, u"date="_s + was}, dir.path());
        QCOMPARE(set.status, 0);
        QStringList environment;
        if (!epoch.isEmpty())
            environment << u"SOURCE_DATE_EPOCH="_s + epoch;
        const Run run =
            runProgram({u"update"_s, source, u"--date"_s, date}, dir.path(), environment);
        QCOMPARE(run.status, 0);
        const QStringList lines = linesOf(readBytes(path));
        // The same fact as each layout shows it: a list entry in Markdown, a bracketed caption row
        // in text. Looking for the whole line makes sure nothing is left of the old date.
        const QString row = source.endsWith(u".md"_s) ? u"- 作成日時: "_s + written
                                                      : u" 【  作成日時  】 "_s + written;
        QVERIFY2(lines.contains(row), qPrintable(lines.join(u'\n')));
    }
}

// The entry column is written out line by line and includes the empty line that closes the entry,
// so spacing is checked along with the words.
void TestScriptCommand::writesTheNewestChangelogEntryOnce_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QByteArray>("changelog");
    QTest::addColumn<QStringList>("entry"); // the lines right under the heading

    const QByteArray changeLog(kChangeLog);
    const QByteArray keep(kKeepAChangelog);
    // In text the version line becomes "Ver 1.03（2026/12/24）", with the date in the header's slash
    // style and not the log's hyphens. Notes are indented by one full-width space, and the "・" of
    // an item is kept.
    QTest::newRow("ChangeLog into text")
        << u"readme-filled.txt"_s << changeLog
        << QStringList{u"Ver 1.03（2026/12/24）"_s, u"　一覧の並べ替えを直しました。"_s,
                       u"　・保存先を覚えます"_s, QString()};
    // The subheading "### Fixed" turns into "[Fixed]" and the "- " of an item into "・", since a
    // text read-me has no Markdown marks.
    QTest::newRow("Keep a Changelog into text")
        << u"readme-utf16le.txt"_s << keep
        << QStringList{u"Ver 1.03（2026/12/24）"_s, u"　[Fixed]"_s, u"　・一覧の並べ替え"_s,
                       QString()};
    // In Markdown it goes the other way: "・" becomes "- ", the sentence loses its indent, and an
    // empty line separates the entry's heading from its notes.
    QTest::newRow("ChangeLog into Markdown")
        << u"readme-filled.md"_s << changeLog
        << QStringList{u"### 1.03 (2026/12/24)"_s, QString(), u"一覧の並べ替えを直しました。"_s,
                       u"- 保存先を覚えます"_s, QString()};
    // "### Fixed" goes down one level to "####", because the entry's own heading already takes the
    // third level below the section's second.
    QTest::newRow("Keep a Changelog into Markdown")
        << u"readme-filled.md"_s << keep
        << QStringList{u"### 1.03 (2026/12/24)"_s, QString(), u"#### Fixed"_s,
                       u"- 一覧の並べ替え"_s, QString()};
}

void TestScriptCommand::writesTheNewestChangelogEntryOnce()
{
    QFETCH(QString, source);
    QFETCH(QByteArray, changelog);
    QFETCH(QStringList, entry);

    QTemporaryDir dir;
    const QString path = dir.filePath(source);
    QVERIFY(QFile::copy(fixture(source), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    QVERIFY(writeBytes(dir.filePath(u"CHANGES"_s), changelog));
    const bool markdown = source.endsWith(u".md"_s);
    const QString heading = markdown ? u"## 更新履歴"_s : u" 【更新履歴】 "_s;
    // The history section is made, after the last one; the header takes
    // the entry's version and date, in the file's style ("2000/04/01").
    const QStringList arguments = {
        u"update"_s,  source, u"--history-from"_s, u"CHANGES"_s, u"--history-section"_s,
        u"更新履歴"_s};
    const Run first = runProgram(arguments, dir.path());
    QCOMPARE(first.status, 0);
    const QByteArray once = readBytes(path);
    QStringList lines = linesOf(once);
    // The last occurrence is taken, since the new section comes after the others. The check after
    // it needs a position above 0, which also rejects -1, the value for no match.
    const qsizetype at = lines.lastIndexOf(heading);
    QVERIFY2(at > 0, qPrintable(lines.join(u'\n')));
    QCOMPARE(lines.mid(at + 1, entry.size()), entry);
    // Older releases stay out: only the newest entry is copied, so 1.02 appears nowhere in the
    // read-me.
    QVERIFY(!lines.join(u'\n').contains(u"1.02"_s));
    // This word stands only in the Unreleased section, which has no version or date and so is no
    // release.
    QVERIFY(!lines.join(u'\n').contains(u"まだ"_s));
    QVERIFY(lines.contains(markdown ? u"- バージョン: 1.03"_s : u" 【 バージョン 】 1.03"_s));
    QVERIFY(
        lines.contains(markdown ? u"- 作成日時: 2026/12/24"_s : u" 【  作成日時  】 2026/12/24"_s));

    // The entry is recognised by its version the second time, so the bytes stay the same to the
    // last one.
    const Run second = runProgram(arguments, dir.path());
    QCOMPARE(second.status, 0);
    QCOMPARE(readBytes(path), once);
    const Run check = runProgram({u"check"_s, source, u"--history-from"_s, u"CHANGES"_s,
                                  u"--history-section"_s, u"更新履歴"_s},
                                 dir.path());
    QCOMPARE(check.status, 0);

    // The next release goes above it, and the older entry stays.
    QByteArray next = changelog;
    // Puts a 1.04 entry above 1.03 in the layout at hand, so that the log now has a newer release
    // and the read-me still holds the older one.
    if (next.contains("## [1.03]"))
        next.replace("## [1.03] - 2026-12-24",
                     "## [1.04] - 2027-01-05\n- 次\n\n## [1.03] - 2026-12-24");
    else
        next.replace("1.03 2026-12-24", "1.04 2027-01-05\n  次\n\n1.03 2026-12-24");
    QVERIFY(writeBytes(dir.filePath(u"CHANGES"_s), next));
    const Run third = runProgram(arguments, dir.path());
    QCOMPARE(third.status, 0);
    lines = linesOf(readBytes(path));
    // Finds an entry by how its heading line begins, in either layout. The header's version row
    // begins with a caption or a list mark, so it cannot be mistaken for an entry. Returns -1 if
    // there is none.
    const auto entryOf = [&lines](const QString &version) {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (lines.at(i).startsWith(u"Ver "_s + version) ||
                lines.at(i).startsWith(u"### "_s + version))
                return i;
        }
        return qsizetype(-1);
    };
    const qsizetype newer = entryOf(u"1.04"_s);
    const qsizetype older = entryOf(u"1.03"_s);
    // The old heading position still holds, because the header rows are changed in place and add
    // no lines. The new entry must start right below it.
    QCOMPARE(newer, at + 1);
    QVERIFY(older > newer);
    // The older entry has moved down as a whole, with its lines and its closing empty line
    // unchanged.
    QCOMPARE(lines.mid(older, entry.size()), entry);
}

void TestScriptCommand::keepsTheSpacingUnderTheHeading()
{
    // The worked example ends in 注意事項 and its empty lines; an older entry
    // under them makes a history that starts with empty lines.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Read Me.txt"_s);
    QByteArray bytes = readBytes(fixture(u"readme-example.txt"_s));
    // Three line ends: one closes the last line of text, the other two are empty lines. If the
    // fixture ended otherwise, the test would not cover the spacing it is about.
    QVERIFY(bytes.endsWith("\r\n\r\n\r\n"));
    // Encoded in code page 932 like the rest of the file, since mixed encodings would make it
    // unreadable.
    bytes += platform::encodeCp932(u"Ver 0.9（2000/01/01）\r\n"_s);
    QVERIFY(writeBytes(path, bytes));
    QVERIFY(writeBytes(dir.filePath(u"ChangeLog"_s), kChangeLog));
    const Run run = runProgram({u"update"_s, u"Read Me.txt"_s, u"--history-from"_s, u"ChangeLog"_s,
                                u"--history-section"_s, u"注意事項"_s},
                               dir.path());
    QCOMPARE(run.status, 0);
    // Before: the heading, its empty lines, the older entry.
    const QStringList was = linesOf(bytes);
    const qsizetype heading = was.indexOf(u" 【注意事項】 "_s);
    const qsizetype older = was.indexOf(u"Ver 0.9（2000/01/01）"_s);
    // At least one line must lie between the heading and the older entry; otherwise there is no
    // spacing to keep.
    QVERIFY(heading > 0 && older > heading + 1);
    const QStringList entry = {u"Ver 1.03（2026/12/24）"_s, u"　一覧の並べ替えを直しました。"_s,
                               u"　・保存先を覚えます"_s, QString()};
    // The file ends as it did: this hand-made one lacks the one more line
    // end Finish writes, and an update does not add it.
    const QStringList expected = was.mid(heading, older - heading) + entry + was.mid(older);
    const QStringList after = linesOf(readBytes(path));
    // The heading is still at its old line number, so nothing was added or lost above it.
    QCOMPARE(after.indexOf(was.at(heading)), heading);
    QCOMPARE(after.mid(heading), expected);
}

void TestScriptCommand::givenValuesOutrankTheEntry()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"readme-filled.txt"_s);
    QVERIFY(QFile::copy(fixture(u"readme-filled.txt"_s), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    QVERIFY(writeBytes(dir.filePath(u"ChangeLog"_s), kChangeLog));
    // The log's newest entry says 1.03 and 2026-12-24, while the options say 1.5 and 2027-01-01.
    // The header must follow the options, whether given as --set with the caption or as --date.
    const Run run =
        runProgram({u"update"_s, u"readme-filled.txt"_s, u"--set"_s, u"バージョン=1.5"_s,
                    u"--date"_s, u"2027-01-01"_s, u"--history-from"_s, u"ChangeLog"_s},
                   dir.path());
    QCOMPARE(run.status, 0);
    const QStringList lines = linesOf(readBytes(path));
    QVERIFY(lines.contains(u" 【 バージョン 】 1.5"_s));
    QVERIFY(lines.contains(u" 【  作成日時  】 2027/01/01"_s));
    // The entry keeps its own version and date.
    QVERIFY(lines.contains(u"Ver 1.03（2026/12/24）"_s));

    // A version given leaves the date as it is, so that a check with the
    // version alone agrees with an update that set the date too.
    const Run check = runProgram({u"check"_s, u"readme-filled.txt"_s, u"--version"_s, u"1.5"_s,
                                  u"--history-from"_s, u"ChangeLog"_s},
                                 dir.path());
    // The header still has 2027/01/01, which matches neither the log nor any option given here.
    // That is no finding, because giving a version stops the entry's date from being asked for.
    QCOMPARE(check.status, 0);
    QCOMPARE(check.err, u"変更はありません: readme-filled.txt\n"_s);
}

// In CommonMark an HTML block that starts with one of these tags runs on to the next empty line. A
// heading written directly below the closing tag would be part of the block and show as plain
// text.
void TestScriptCommand::addsTheHistoryAfterABlockOnlyAnEmptyLineEnds_data()
{
    QTest::addColumn<QByteArray>("tail");
    QTest::newRow("</details>") << QByteArray(
        "<details>\n<summary>開く</summary>\n\n中身\n</details>");
    QTest::newRow("</p>") << QByteArray("<p align=\"center\">\n  画面\n</p>");
    QTest::newRow("</picture>") << QByteArray(
        "<picture>\n  <source srcset=\"dark.png\">\n  <img src=\"a.png\">\n</picture>");
    QTest::newRow("</div>") << QByteArray("<div align=\"center\">\n本文\n</div>");
    // A single tag alone on its line opens such a block too, even though there is no closing tag
    // to look for.
    QTest::newRow("<img>") << QByteArray("<img src=\"docs/screen.png\" width=\"300\">");
}

void TestScriptCommand::addsTheHistoryAfterABlockOnlyAnEmptyLineEnds()
{
    QFETCH(QByteArray, tail);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"README.md"_s);
    // After an empty line, so that the block stands alone, not in the
    // paragraph before it.
    QVERIFY(writeBytes(path, readBytes(fixture(u"readme-filled.md"_s)) + '\n' + tail + '\n'));
    QVERIFY(writeBytes(dir.filePath(u"ChangeLog"_s), kChangeLog));
    const QStringList update = {u"update"_s, u"README.md"_s, u"--history-from"_s, u"ChangeLog"_s};
    const Run first = runProgram(update, dir.path());
    QCOMPARE(first.status, 0);
    const QByteArray once = readBytes(path);
    // An empty line before the heading, as --add-section writes one.
    QVERIFY2(once.contains(tail + "\n\n## VerUp履歴\n### 1.03 (2026/12/24)\n"), once.constData());
    // The rendered page is looked at as well, because the source can look right while the heading
    // is swallowed by the block above it. An h2 proves that it was read as a heading.
    QVERIFY(gfmHtml(once).contains(u"<h2>VerUp履歴</h2>"_s));
    QStringList check = update;
    // The same arguments with another command, so that check is asked about exactly what update
    // did.
    check[0] = u"check"_s;
    QCOMPARE(runProgram(check, dir.path()).status, 0);
    QCOMPARE(runProgram(update, dir.path()).status, 0);
    // A repeated update must not add another empty line or a second entry after the block.
    QCOMPARE(readBytes(path), once);
}

void TestScriptCommand::readsTheChangelogInItsOwnEncoding_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QByteArray>("changelog");
    const QString text = QString::fromUtf8(kChangeLog);
    // Encodes with a byte order mark, which QStringEncoder leaves out for these encodings unless
    // asked. The mark is what tells the reader which byte order the log has.
    const auto utf16 = [&](QStringConverter::Encoding encoding) {
        return QByteArray(QStringEncoder(encoding, QStringConverter::Flag::WriteBom)(text));
    };
    QTest::newRow("code page 932, into code page 932")
        << u"readme-filled.txt"_s << platform::encodeCp932(text);
    // The log and the read-me differ in encoding here, so the entry has to be decoded and encoded
    // again and not copied as bytes.
    QTest::newRow("code page 932, into Markdown")
        << u"readme-filled.md"_s << platform::encodeCp932(text);
    QTest::newRow("UTF-16 LE") << u"readme-filled.txt"_s << utf16(QStringConverter::Utf16LE);
    QTest::newRow("UTF-16 BE") << u"readme-filled.md"_s << utf16(QStringConverter::Utf16BE);
    QTest::newRow("UTF-8 with its mark")
        << u"readme-filled.txt"_s << "\xEF\xBB\xBF" + text.toUtf8();
}

void TestScriptCommand::readsTheChangelogInItsOwnEncoding()
{
    QFETCH(QString, source);
    QFETCH(QByteArray, changelog);
    QTemporaryDir dir;
    const QString path = dir.filePath(source);
    // Writing the bytes anew, instead of copying the file, gives an ordinary writable file even if
    // the fixture is read-only.
    QVERIFY(writeBytes(path, readBytes(fixture(source))));
    QVERIFY(writeBytes(dir.filePath(u"ChangeLog"_s), changelog));
    const Run run =
        runProgram({u"update"_s, source, u"--history-from"_s, u"ChangeLog"_s}, dir.path());
    QCOMPARE(run.status, 0);
    const QStringList lines = linesOf(readBytes(path));
    // The sentence is searched for as a whole line in the form each layout gives it, with a
    // full-width space in front in text. A wrongly decoded log would give other characters and no
    // match.
    QVERIFY2(lines.contains(source.endsWith(u".md"_s) ? u"一覧の並べ替えを直しました。"_s
                                                      : u"　一覧の並べ替えを直しました。"_s),
             qPrintable(lines.join(u'\n')));
}

void TestScriptCommand::namesTheChangelogLineThatDoesNotDecode()
{
    // Neither UTF-8 nor code page 932 (0x80 and 0xA0 start no character).
    QTemporaryDir dir;
    const QString path = dir.filePath(u"readme-filled.txt"_s);
    const QByteArray before = readBytes(fixture(u"readme-filled.txt"_s));
    QVERIFY(writeBytes(path, before));
    // The two undecodable bytes are on the third line, after a version line and a note that are
    // fine. The message must therefore say 3行目.
    QVERIFY(writeBytes(dir.filePath(u"ChangeLog"_s), "1.03 2026-12-24\n  ok\n  \x80\xA0\n"));
    const Run run = runProgram(
        {u"update"_s, u"readme-filled.txt"_s, u"--history-from"_s, u"ChangeLog"_s}, dir.path());
    QCOMPARE(run.status, 2);
    QVERIFY2(run.err.contains(u"ChangeLog"_s) && run.err.contains(u"3行目"_s), qPrintable(run.err));
    // The entry's first lines could be read, but a log that is not wholly readable must leave the
    // read-me as it was.
    QCOMPARE(readBytes(path), before);
}

void TestScriptCommand::keepsTheFilesLineEnds_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QByteArray>("end"); // the line end the file has throughout
    QTest::newRow("Markdown, CR LF (core.autocrlf)") << u"readme-filled.md"_s << QByteArray("\r\n");
    QTest::newRow("UTF-8 text, LF") << u"readme-utf8.txt"_s << QByteArray("\n");
    QTest::newRow("code page 932 text, LF") << u"readme-filled.txt"_s << QByteArray("\n");
}

void TestScriptCommand::keepsTheFilesLineEnds()
{
    QFETCH(QString, source);
    QFETCH(QByteArray, end);
    QByteArray bytes = readBytes(fixture(source));
    // Everything is brought to LF first and only then to the wanted end. Replacing "\n" in a CR LF
    // file directly would give "\r\r\n".
    bytes.replace("\r\n", "\n");
    if (end != "\n")
        bytes.replace("\n", end);
    QTemporaryDir dir;
    const QString path = dir.filePath(source);
    QVERIFY(writeBytes(path, bytes));
    // At its version already: nothing to change, so a check step passes.
    const Run check = runProgram({u"check"_s, source, u"--version"_s, u"1.00"_s}, dir.path());
    // A file whose line ends differ from what Finish writes is not stale for that alone. Otherwise
    // a checkout that converts line ends would fail each check.
    QCOMPARE(check.status, 0);
    const Run update = runProgram({u"update"_s, source, u"--version"_s, u"1.01"_s}, dir.path());
    QCOMPARE(update.status, 0);
    const QByteArray after = readBytes(path);
    QVERIFY(after.contains("1.01" + end));
    QByteArray rest = after;
    // With the file's own line ends taken out, any CR or LF still there belongs to a line end of
    // another kind. For a CR LF file that catches a single LF in a line that was rewritten.
    rest.replace(end, "");
    QVERIFY2(!rest.contains('\r') && !rest.contains('\n'), after.constData());
    // Whether the file closes with an empty line must stay as it was, so an update neither adds
    // nor removes one at the end.
    QCOMPARE(after.endsWith(end + end), bytes.endsWith(end + end));
}

void TestScriptCommand::takesAVersionWithoutItsV()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"readme-filled.txt"_s);
    QVERIFY(writeBytes(path, readBytes(fixture(u"readme-filled.txt"_s))));
    // The log writes the version as a tag, with a leading v. The header and the entry must both
    // show 1.0.1 without it.
    QVERIFY(writeBytes(dir.filePath(u"ChangeLog"_s), "v1.0.1 2026-12-20\n  直した\n"));
    const QStringList update = {u"update"_s, u"readme-filled.txt"_s, u"--history-from"_s,
                                u"ChangeLog"_s};
    QCOMPARE(runProgram(update, dir.path()).status, 0);
    QStringList lines = linesOf(readBytes(path));
    QVERIFY(lines.contains(u" 【 バージョン 】 1.0.1"_s));
    QCOMPARE(lines.count(u"Ver 1.0.1（2026/12/20）"_s), 1);

    // An entry written by hand as "Ver1.0.1" names it: nothing is added.
    QByteArray bytes = readBytes(path);
    // Rewrites the entry's heading as a person might type it, without the space. Both strings are
    // encoded, because the file's bytes are in code page 932.
    bytes.replace(platform::encodeCp932(u"Ver 1.0.1（"_s), platform::encodeCp932(u"Ver1.0.1（"_s));
    QVERIFY(writeBytes(path, bytes));
    QCOMPARE(runProgram(update, dir.path()).status, 0);
    // "Ver1.0.1" is still known as version 1.0.1, so no second entry appears, and the handwritten
    // form is not corrected.
    QCOMPARE(readBytes(path), bytes);

    // A tag given as the version.
    QCOMPARE(
        runProgram({u"update"_s, u"readme-filled.txt"_s, u"--version"_s, u"v1.02"_s}, dir.path())
            .status,
        0);
    lines = linesOf(readBytes(path));
    QVERIFY(lines.contains(u" 【 バージョン 】 1.02"_s));
}

void TestScriptCommand::helpDescribesTheCommands()
{
    QTemporaryDir dir;
    // Both commands share one help text, so the same checks run for each, even the one that starts
    // with the update usage.
    for (const QString &command : {u"update"_s, u"check"_s}) {
        const Run run = runProgram({command, u"--help"_s}, dir.path());
        QCOMPARE(run.status, 0);
        QVERIFY(run.out.startsWith(u"使い方: tsuzuri update"_s));
        for (const QString &option : {u"--version"_s, u"--date"_s, u"--set"_s, u"--add-section"_s,
                                      u"--history-from"_s, u"--history-section"_s, u"--dry-run"_s,
                                      u"--diff"_s, u"--lossy"_s, u"SOURCE_DATE_EPOCH"_s})
            QVERIFY2(run.out.contains(option), qPrintable(option));
        // The option table and the field table, each row once in --help.
        for (const QString &option : scriptOptionNames())
            QVERIFY2(run.out.contains(u"\n  "_s + option) || run.out.contains(u", "_s + option),
                     qPrintable(option));
        // Fields without a key cannot be named in English and have no row of their own. The
        // caption is trimmed because the table pads it for the read-me's columns, and the pattern
        // allows any number of spaces in between.
        for (const SetteiField &field : setteiFields()) {
            if (field.key.isEmpty())
                continue;
            const QRegularExpression row(u"\n +"_s + field.headerLabel.trimmed() + u" +"_s +
                                         field.key + u"\n"_s);
            QVERIFY2(row.match(run.out).hasMatch(), qPrintable(field.key));
        }
        // Each exit status must have a line of its own in the help: two spaces, the number, two
        // spaces.
        for (int status = 0; status <= 4; ++status)
            QVERIFY(run.out.contains(u"\n  %1  "_s.arg(status)));
    }
    // The program's own help names them.
    const Run run = runProgram({u"--help"_s}, dir.path());
    QCOMPARE(run.status, 0);
    QVERIFY(run.out.contains(u"tsuzuri update"_s));
    QVERIFY(run.out.contains(u"tsuzuri check"_s));
}

void TestScriptCommand::dropsTheLineEndOfAValue_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("given"); // with the line end
    QTest::addColumn<QStringList>("clean"); // the same without

    // `--version "$(cat VERSION)"` of a VERSION saved with CR LF.
    QTest::newRow("--version, CR")
        << u"readme-filled.txt"_s << QStringList{u"--version"_s, u"1.02\r"_s}
        << QStringList{u"--version"_s, u"1.02"_s};
    QTest::newRow("--version, CR LF, Markdown")
        << u"readme-filled.md"_s << QStringList{u"--version"_s, u"1.02\r\n"_s}
        << QStringList{u"--version"_s, u"1.02"_s};
    QTest::newRow("--set, LF") << u"readme-utf8.txt"_s
                               << QStringList{u"--set"_s, u"tested=Linux\n"_s}
                               << QStringList{u"--set"_s, u"tested=Linux"_s};
    QTest::newRow("--date, CR LF")
        << u"readme-filled.md"_s << QStringList{u"--date"_s, u"2026-12-20\r\n"_s}
        << QStringList{u"--date"_s, u"2026-12-20"_s};
    // A heading with a CR at its end would be a different heading from the clean one, so a later
    // update could add it again.
    QTest::newRow("--add-section, CR")
        << u"readme-filled.txt"_s << QStringList{u"--add-section"_s, u"ダウンロード\r"_s}
        << QStringList{u"--add-section"_s, u"ダウンロード"_s};
}

void TestScriptCommand::dropsTheLineEndOfAValue()
{
    // The same update runs twice on two copies, once with the line end in the value and once
    // without. Equal bytes show that the line end left no trace, so no expected text has to be
    // written out.
    QFETCH(QString, source);
    QFETCH(QStringList, given);
    QFETCH(QStringList, clean);

    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(u"clean"_s));
    // The second copy has the same name in a folder of its own, since the program is given the
    // bare file name in both runs.
    for (const QString &path : {dir.filePath(source), dir.filePath(u"clean/"_s + source)}) {
        QVERIFY(QFile::copy(fixture(source), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }
    const Run run = runProgram(QStringList{u"update"_s, source} + given, dir.path());
    QCOMPARE(run.status, 0);
    const Run expected =
        runProgram(QStringList{u"update"_s, source} + clean, dir.filePath(u"clean"_s));
    QCOMPARE(expected.status, 0);
    const QByteArray written = readBytes(dir.filePath(source));
    QCOMPARE(written, readBytes(dir.filePath(u"clean/"_s + source)));
    // Equal results alone could mean that neither run did anything, so the file must also differ
    // from the fixture.
    QVERIFY(written != readBytes(fixture(source)));
    // The file stays one that update and check read.
    const Run check = runProgram(QStringList{u"check"_s, source} + given, dir.path());
    QCOMPARE(check.status, 0);
}

void TestScriptCommand::diffAppliesWithPatchAndGit_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("command"); // --dry-run, --diff or check

    const QByteArray markdown = readBytes(fixture(u"readme-filled.md"_s));
    // The files are made from the fixtures here, so that only the line ends differ between these
    // rows and the content stays the same.
    QByteArray crlf = markdown;
    crlf.replace("\n", "\r\n");
    // Removes all line feeds at the end, however many there are, so the last line certainly has
    // none.
    QByteArray unended = markdown;
    while (unended.endsWith('\n'))
        unended.chop(1);
    // Removes one CR LF pair, two bytes.
    QByteArray unendedCrlf = crlf;
    unendedCrlf.chop(2);
    const QByteArray utf8 = readBytes(fixture(u"readme-utf8.txt"_s));
    const QByteArray bom = readBytes(fixture(u"readme-utf8bom.txt"_s));
    // A fixture that could not be read would give rows of empty bytes, so it is stopped here,
    // where the cause is plain.
    QVERIFY(!markdown.isEmpty() && !utf8.isEmpty() && !bom.isEmpty());
    QTest::newRow("Markdown") << u"readme-filled.md"_s << u"README.md"_s << markdown
                              << u"--dry-run"_s;
    QTest::newRow("Markdown with CR LF")
        << u"readme-filled.md"_s << u"README.md"_s << crlf << u"--dry-run"_s;
    QTest::newRow("Markdown without its last line end")
        << u"readme-filled.md"_s << u"README.md"_s << unended << u"check"_s;
    QTest::newRow("CR LF Markdown without its last line end")
        << u"readme-filled.md"_s << u"README.md"_s << unendedCrlf << u"--diff"_s;
    QTest::newRow("UTF-8 text, a name with a space")
        << u"readme-utf8.txt"_s << u"Read Me.txt"_s << utf8 << u"--dry-run"_s;
    QTest::newRow("UTF-8 text with its mark")
        << u"readme-utf8bom.txt"_s << u"readme.txt"_s << bom << u"check"_s;
    QTest::newRow("UTF-8 text without its last line end")
        << u"readme-utf8.txt"_s << u"readme.txt"_s << utf8.left(utf8.lastIndexOf("\r\n"))
        << u"--diff"_s;
}

// The diff of a UTF-8 file is its bytes': Debian's patch and git apply take
// the old file to exactly the bytes update writes.
void TestScriptCommand::diffAppliesWithPatchAndGit()
{
    QFETCH(QString, source);
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, command);

    const QString patch = QStandardPaths::findExecutable(u"patch"_s);
    const QString git = QStandardPaths::findExecutable(u"git"_s);
    QVERIFY2(!patch.isEmpty() && !git.isEmpty(),
             "patch and git are needed: bash scripts/setup.sh test installs them");
    QTemporaryDir dir;
    // Four copies of the same file, one for each use: the diff is made in the first, update writes
    // the second as the expected result, and patch and git each apply the diff to one of the
    // others.
    const QStringList folders = {u"diffed"_s, u"updated"_s, u"patched"_s, u"applied"_s};
    for (const QString &folder : folders) {
        QVERIFY(QDir(dir.path()).mkpath(folder));
        QVERIFY(writeBytes(dir.filePath(folder + u'/' + name), bytes));
    }
    // A heading none of the files has, so that every diff reaches the last
    // line: an update keeps a file's ending, and only a diff that touches
    // a last line without its line end marks it.
    const QStringList options = {u"--version"_s, u"1.03"_s, u"--add-section"_s, u"サポート"_s};
    // The option under test goes before the file name for update, while check stands alone. The
    // version changes a line near the top and the new section the end, so the diff has to cover
    // both.
    const QStringList arguments = command == u"check"_s
                                      ? QStringList{u"check"_s, name} + options
                                      : QStringList{u"update"_s, command, name} + options;
    const Run diffed = runProgram(arguments, dir.filePath(u"diffed"_s));
    QCOMPARE(diffed.status, command == u"check"_s ? 1 : 0);
    // A name with a space is followed by a tab, as git writes it, so that
    // patch takes the whole name.
    const QByteArray header = name.toUtf8() + (name.contains(u' ') ? "\t" : "") + '\n';
    QVERIFY2(diffed.outBytes.startsWith("--- " + header + "+++ " + header),
             diffed.outBytes.constData());
    // The marker must appear exactly when the old file lacks its last line end. The expectation
    // comes from the row's bytes, so it also fits a file that still ends in a line end after the
    // cut.
    QCOMPARE(diffed.outBytes.contains("\\ No newline at end of file"), !bytes.endsWith('\n'));
    QVERIFY(!diffed.err.isEmpty());
    // The messages belong on standard error. One of them among the diff lines would be fed to
    // patch below as part of the input.
    QVERIFY(!diffed.out.contains(u"更新が要ります"_s) && !diffed.out.contains(u"書き込みません"_s));

    // A plain update in another folder gives the bytes that the diff has to lead to.
    const Run updated =
        runProgram({u"update"_s, name, options.at(0), options.at(1), options.at(2), options.at(3)},
                   dir.filePath(u"updated"_s));
    QCOMPARE(updated.status, 0);
    const QByteArray expected = readBytes(dir.filePath(u"updated/"_s + name));
    QVERIFY(expected != bytes);
    // --diff writes as well as shows, so its own copy must already hold the result. The dry run
    // and check leave theirs alone.
    if (command == u"--diff"_s)
        QCOMPARE(readBytes(dir.filePath(u"diffed/"_s + name)), expected);

    const auto runWithInput = [&](const QString &program, const QStringList &args,
                                  const QString &folder) {
        QProcess process;
        process.setWorkingDirectory(dir.filePath(folder));
        process.start(program, args);
        // Passes on the bytes as the program wrote them. A round trip through text could change a
        // CR or the byte order mark, and then the diff would no longer fit the file.
        process.write(diffed.outBytes);
        // Closing the channel tells the tool that its input has ended; without it, it would wait
        // for more until the time runs out.
        process.closeWriteChannel();
        if (!process.waitForFinished(60000))
            return QByteArray("timed out");
        // On failure returns what the tool printed, so the test's message shows its complaint. An
        // empty result means success.
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
            return process.readAllStandardError() + process.readAllStandardOutput();
        return QByteArray();
    };
    // -p0 takes the names as they stand, since the diff puts no folder such as a/ in front that
    // would have to be stripped.
    const QByteArray patchError = runWithInput(patch, {u"-p0"_s}, u"patched"_s);
    QVERIFY2(patchError.isEmpty(), patchError.constData());
    QCOMPARE(readBytes(dir.filePath(u"patched/"_s + name)), expected);
    const QByteArray gitError = runWithInput(git, {u"apply"_s}, u"applied"_s);
    QVERIFY2(gitError.isEmpty(), gitError.constData());
    QCOMPARE(readBytes(dir.filePath(u"applied/"_s + name)), expected);
    // Nothing left beside the file (no .orig, no .rej).
    for (const QString &folder : {u"patched"_s, u"applied"_s})
        QCOMPARE(QDir(dir.filePath(folder)).entryList(QDir::Files | QDir::Hidden),
                 QStringList{name});
}

void TestScriptCommand::namesPathsAsGiven()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(u"docs"_s));
    for (const QString &source : {u"readme-filled.txt"_s, u"readme-filled.md"_s}) {
        const QString path = dir.filePath(u"docs/"_s + source);
        QVERIFY(QFile::copy(fixture(source), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }
    // The second path is a detour on purpose. It must come back in the message exactly as typed,
    // neither shortened nor made absolute, so that scripts can match it with their own input.
    const Run run = runProgram({u"update"_s, u"docs/readme-filled.txt"_s,
                                u"./docs/../docs/readme-filled.md"_s, u"--version"_s, u"1.03"_s},
                               dir.path());
    QCOMPARE(run.status, 0);
    QCOMPARE(run.err, u"更新しました: docs/readme-filled.txt\n"
                      u"更新しました: ./docs/../docs/readme-filled.md\n"_s);
    const Run again = runProgram(
        {u"check"_s, u"docs/readme-filled.txt"_s, u"--version"_s, u"1.03"_s}, dir.path());
    QCOMPARE(again.err, u"変更はありません: docs/readme-filled.txt\n"_s);
}

// The option table and the field table, against what the documents say:
// each option and each field's key named in both manual pages and the
// README, the keys where --set is described.
void TestScriptCommand::documentsNameEveryOptionAndField()
{
    // The manual pages are read from their .in sources in the source tree, so the test does not
    // depend on their having been built or installed.
    const QStringList documents = {u"README.md"_s, u"packaging/tsuzuri.1.in"_s,
                                   u"packaging/ja/tsuzuri.1.in"_s};
    const QStringList options = scriptOptionNames();
    // Two names known to exist. If the table came back empty, the loops below would check nothing
    // and pass.
    QVERIFY(options.contains(u"--version"_s) && options.contains(u"--lossy"_s));
    QStringList keys;
    for (const SetteiField &field : setteiFields()) {
        if (!field.key.isEmpty())
            keys << field.key;
    }
    // A fixed number, so that a field that gains a key, or loses one, fails here until the count
    // is brought in line.
    QCOMPARE(keys.size(), 10);
    for (const QString &document : documents) {
        QString text =
            QString::fromUtf8(readBytes(QStringLiteral(TSUZURI_SOURCE_DIR "/") + document));
        QVERIFY2(!text.isEmpty(), qPrintable(document));
        // roff writes a hyphen as "\-".
        text.replace(u"\\-"_s, u"-"_s);
        for (const QString &option : options) {
            // The option must not run on into a longer one: "--dated" in a document would not
            // count as naming "--date".
            const QRegularExpression named(QRegularExpression::escape(option) + u"(?![-a-z])"_s);
            QVERIFY2(named.match(text).hasMatch(), qPrintable(document + u": "_s + option));
        }
        // Where --set is described: from it to the next option.
        const qsizetype at = text.indexOf(u"--set"_s);
        QVERIFY(at >= 0);
        const qsizetype end = text.indexOf(u"--add-section"_s, at);
        // Only the stretch from the first --set up to the next --add-section is searched. The keys
        // are ordinary words that may stand anywhere in the text, which would prove nothing about
        // their description.
        const QString set = text.mid(at, end - at);
        for (const QString &key : std::as_const(keys)) {
            // No letter may touch the key on either side. Otherwise "date" would be found inside
            // "update".
            const QRegularExpression word(u"(?<![A-Za-z])"_s + key + u"(?![A-Za-z])"_s);
            QVERIFY2(word.match(set).hasMatch(), qPrintable(document + u": "_s + key));
        }
    }
}

void TestScriptCommand::readsEachFileOnce_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("files");
    for (const QString &command : {u"update"_s, u"check"_s}) {
        // Names the row after both the command and the kind of file, so each kind appears once
        // under update and once under check.
        const auto row = [&](const char *name, const QStringList &files) {
            QTest::addRow("%s, %s", qPrintable(command), name) << command << files;
        };
        row("code page 932", {u"readme-filled.txt"_s});
        row("UTF-8", {u"readme-utf8.txt"_s});
        row("UTF-16", {u"readme-utf16le.txt"_s});
        row("Markdown", {u"readme-filled.md"_s});
        row("two files", {u"readme-filled.txt"_s, u"readme-filled.md"_s});
    }
}

// The opening into the record, the plan and the diff take one reading of
// each file: its content is read once and parsed once.
void TestScriptCommand::readsEachFileOnce()
{
    QFETCH(QString, command);
    QFETCH(QStringList, files);
    QTemporaryDir dir;
    // Called in this process, because the counters of reads and parses are kept where the code
    // runs and a child's would be out of reach.
    QStringList arguments = {u"tsuzuri"_s, command, u"--version"_s, u"1.03"_s};
    for (const QString &source : std::as_const(files)) {
        QVERIFY(QFile::copy(fixture(source), dir.filePath(source)));
        QFile::setPermissions(dir.filePath(source), QFile::ReadOwner | QFile::WriteOwner);
        arguments << dir.filePath(source);
    }
    QString out;
    QString err;
    const ScriptOutput output{[&](const QString &text) { out += text; },
                              [&](const QString &text) { err += text; }};
    // The counters only run on, so the values before the call are kept and the difference is
    // compared. For two files both differences must be 2.
    const quint64 reads = platform::wholeFileReads();
    const quint64 parses = readmeParses();
    const int status = runScriptCommand(arguments, output);
    QCOMPARE(platform::wholeFileReads() - reads, quint64(files.size()));
    QCOMPARE(readmeParses() - parses, quint64(files.size()));
    // Only what was done is told: no failure, which names the command.
    QVERIFY2(!err.contains(u"tsuzuri "_s), qPrintable(err));
    QCOMPARE(status, command == u"update"_s ? 0 : 1);
    for (const QString &source : std::as_const(files)) {
        const QString text = linesOf(readBytes(dir.filePath(source))).join(u'\n');
        // Makes sure the command did its work and did not save readings by stopping early: after
        // update the new version is in the file, after check it is not.
        QCOMPARE(text.contains(u"1.03"_s), command == u"update"_s);
    }
}

void TestScriptCommand::reportsAsGitHubAnnotations_data()
{
    QTest::addColumn<QStringList>("sources");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out"); // a pattern the whole of standard output must match

    // The part shared by several rows, with the dots escaped so that they match only dots.
    const QString version = u"バージョン: Read Meは「1\\.00」、正しくは「1\\.03」"_s;
    QTest::newRow("a stale text read-me")
        << QStringList{u"readme-filled.txt"_s}
        << QStringList{u"check"_s, u"readme-filled.txt"_s, u"--version"_s, u"1.03"_s} << 1
        << u"^::error file=readme-filled\\.txt,line=4,title=TSUZURI::"_s + version + u"\n$"_s;
    QTest::newRow("UTF-16, the header row's line")
        << QStringList{u"readme-utf16le.txt"_s}
        << QStringList{u"check"_s, u"readme-utf16le.txt"_s, u"--set"_s, u"tested=Linux"_s} << 1
        << u"^::error file=readme-utf16le\\.txt,line=6,title=TSUZURI::動作確認環境: Read Meは"
           u"「Windows NT」、正しくは「Linux」\n$"_s;
    QTest::newRow("two stale facts of Markdown, each on its list entry")
        << QStringList{u"readme-filled.md"_s}
        << QStringList{u"check"_s, u"readme-filled.md"_s, u"--version"_s, u"1.03"_s,
                       u"--set"_s, u"mail=a@example.jp"_s}
        << 1
        << u"^::error file=readme-filled\\.md,line=4,title=TSUZURI::"_s + version +
               u"\n::error file=readme-filled\\.md,line=11,title=TSUZURI::MAIL: Read Meは「」、"
               u"正しくは「a@example\\.jp」\n$"_s;
    QTest::newRow("the Markdown title")
        << QStringList{u"readme-filled.md"_s}
        << QStringList{u"check"_s, u"readme-filled.md"_s, u"--set"_s, u"title=Other"_s} << 1
        << u"^::error file=readme-filled\\.md,line=1,title=TSUZURI::ソフト名: Read Meは"
           u"「SampleApp」、正しくは「Other」\n$"_s;
    // Front matter, a comment and badges before the title, a loose list.
    QTest::newRow("Markdown as an author edited it")
        << QStringList{u"readme-edited.md"_s}
        << QStringList{u"check"_s,       u"readme-edited.md"_s, u"--set"_s,
                       u"title=Other"_s, u"--version"_s,        u"1.03"_s,
                       u"--set"_s,       u"mail=a@b.jp"_s}
        << 1
        << u"^::error file=readme-edited\\.md,line=5,title=TSUZURI::ソフト名: [^\n]*\n"
           u"::error file=readme-edited\\.md,line=12,title=TSUZURI::"_s +
               version +
               u"\n::error file=readme-edited\\.md,line=26,title=TSUZURI::MAIL: Read Meは"
               u"「sample_1@example\\.ne\\.jp」、正しくは「a@b\\.jp」\n$"_s;
    QTest::newRow("a section to add, at its line")
        << QStringList{u"readme-filled.txt"_s}
        << QStringList{u"check"_s, u"readme-filled.txt"_s, u"--add-section"_s, u"ダウンロード"_s}
        << 1
        // Below the last section, where the heading goes: lines 31 to 33 are
        // the empty lines a diff may take for the ones added.
        << u"^::error file=readme-filled\\.txt,line=3[1-3],title=TSUZURI::ヘッダの欄のほかにも"
           u"変わる所があります（この行から）\n$"_s;
    // In a property of an annotation the comma and the colon separate things, and the percent sign
    // starts an escape. The name v1,2:3%.txt therefore has to come out as v1%2C2%3A3%25.txt.
    QTest::newRow("a name with a comma, a colon and a percent sign")
        << QStringList{u"readme-filled.txt=v1,2:3%.txt"_s}
        << QStringList{u"check"_s, u"v1,2:3%.txt"_s, u"--version"_s, u"1.03"_s} << 1
        << u"^::error file=v1%2C2%3A3%25\\.txt,line=4,title=TSUZURI::"_s + version + u"\n$"_s;
    // Nothing at all may be printed, not even an empty line.
    QTest::newRow("nothing to change, nothing to say")
        << QStringList{u"readme-filled.txt"_s}
        << QStringList{u"check"_s, u"readme-filled.txt"_s, u"--version"_s, u"1.00"_s} << 0
        << u"^$"_s;
    // Errors, each an annotation on the file they concern, or on none.
    QTest::newRow("a file TSUZURI cannot update")
        << QStringList{u"readme-eucjp.txt"_s}
        << QStringList{u"check"_s, u"readme-eucjp.txt"_s, u"--version"_s, u"1.03"_s} << 3
        << u"^::error file=readme-eucjp\\.txt,title=TSUZURI::このファイルは更新できません: "
           u"[^\n]*EUC-JP[^\n]*\n$"_s;
    // A line break would end the annotation, so the breaks within the reason become %0A and the
    // listed character stays in the same message.
    QTest::newRow("a reason of several lines, in one annotation")
        << QStringList{u"readme-filled.txt"_s}
        << QStringList{u"update"_s, u"readme-filled.txt"_s, u"--set"_s, u"author=𠮷"_s} << 4
        << u"^::error file=readme-filled\\.txt,title=TSUZURI::次の文字はシフトJIS[^\n]*"
           u"何も書き込んでいません。%0A　「𠮷」\\(U\\+20BB7\\): 「作成者」欄\n$"_s;
    // The mistake is in the command line and not in the read-me, so the annotation has no file
    // property, even though a file was named.
    QTest::newRow("an unknown option")
        << QStringList{u"readme-filled.txt"_s}
        << QStringList{u"check"_s, u"readme-filled.txt"_s, u"--bogus"_s} << 2
        << u"^::error title=TSUZURI::オプション「--bogus」はありません\n$"_s;
    // The Markdown file is out of date, but with one file unreadable only that error is reported,
    // and the status is 2 instead of 1.
    QTest::newRow("a missing file, beside a stale one")
        << QStringList{u"readme-filled.md"_s}
        << QStringList{u"check"_s, u"none.txt"_s, u"readme-filled.md"_s, u"--version"_s, u"1.03"_s}
        << 2
        << u"^::error file=none\\.txt,title=TSUZURI::Read Meを読み込めませんでした: "
           u"ファイルが見つかりません\n$"_s;
}

// --format github: the findings and the errors as the runner reads them, on
// standard output and nothing else there; standard error as always.
void TestScriptCommand::reportsAsGitHubAnnotations()
{
    QFETCH(QStringList, sources);
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, out);

    QTemporaryDir dir;
    QVERIFY(copyFixtures(sources, dir.path()));
    // The arguments run three times on the same copies, first without a format to get the standard
    // error to compare with. This works only with rows that leave the files unchanged: the checks,
    // and the one update that is refused.
    const Run text = runProgram(arguments, dir.path());
    const Run run = runProgram(arguments + QStringList{u"--format"_s, u"github"_s}, dir.path());
    QCOMPARE(run.status, status);
    QCOMPARE(text.status, status);
    QVERIFY2(QRegularExpression(out).match(run.out).hasMatch(), qPrintable(run.out));
    // The format affects standard output alone. A person reading the log sees the same messages as
    // without it.
    QCOMPARE(run.err, text.err);
    // Given before the options or as --format=github, the same.
    QStringList before = arguments;
    // Placed straight after the command and joined with an equals sign, to cover the other place
    // and spelling at once.
    before.insert(1, u"--format=github"_s);
    QCOMPARE(runProgram(before, dir.path()).out, run.out);
}

// The last column lists only what matters for the row, as holds() allows further keys in the
// output. Several fields are thereby checked in one row only, such as label and message.
void TestScriptCommand::reportsAsJsonLines_data()
{
    QTest::addColumn<QStringList>("sources");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("lines"); // a JSON array: what each line holds, at least

    // Two files with different outcomes: the text lacks the section, the Markdown file has it
    // already. Each line has its own status, 1 and 0, while the program ends with 1. A finding
    // outside the header has an empty field name.
    QTest::newRow("stale and current")
        << QStringList{u"readme-filled.txt"_s, u"readme-filled.md"_s}
        << QStringList{u"check"_s,         u"readme-filled.txt"_s, u"readme-filled.md"_s,
                       u"--add-section"_s, u"ダウンロード"_s,      u"--version"_s,
                       u"1.00"_s}
        << 1
        << QByteArray(R"([{"path":"readme-filled.txt","status":1,"changed":true,"written":false,
                           "findings":[{"field":"","readme":""}]},
                          {"path":"readme-filled.md","status":0,"changed":false,"findings":[]}])");
    QTest::newRow("each stale fact with its values")
        << QStringList{u"readme-utf8.txt"_s}
        << QStringList{u"check"_s, u"readme-utf8.txt"_s, u"--version"_s,
                       u"1.03"_s,  u"--date"_s,          u"2026-12-20"_s}
        << 1 << QByteArray(R"([{"path":"readme-utf8.txt","status":1,"findings":[
                {"line":4,"field":"version","label":"バージョン","readme":"1.00","expected":"1.03",
                 "message":"バージョン: Read Meは「1.00」、正しくは「1.03」"},
                {"line":5,"field":"date","readme":"2000/04/01","expected":"2026/12/20"}]}])");
    // An update that was made counts as success, so the findings are empty although the file was
    // changed.
    QTest::newRow("update writes")
        << QStringList{u"readme-filled.md"_s}
        << QStringList{u"update"_s, u"readme-filled.md"_s, u"--version"_s, u"1.03"_s} << 0
        << QByteArray(R"([{"path":"readme-filled.md","status":0,"changed":true,"written":true,
                           "findings":[]}])");
    QTest::newRow("a missing file")
        << QStringList{} << QStringList{u"check"_s, u"none.md"_s, u"--version"_s, u"1.03"_s} << 2
        << QByteArray(R"([{"path":"none.md","status":2,"written":false,
                  "error":"Read Meを読み込めませんでした: ファイルが見つかりません"}])");
    QTest::newRow("a file TSUZURI cannot update")
        << QStringList{u"readme-eucjp.txt"_s}
        << QStringList{u"check"_s, u"readme-eucjp.txt"_s, u"--version"_s, u"1.03"_s} << 3
        << QByteArray(R"([{"path":"readme-eucjp.txt","status":3}])");
    // No path is listed, since the unknown field concerns the command and no single file. A single
    // line is expected nevertheless.
    QTest::newRow("an error of no file")
        << QStringList{u"readme-filled.txt"_s}
        << QStringList{u"check"_s, u"readme-filled.txt"_s, u"--set"_s, u"色=赤"_s} << 3
        << QByteArray(R"([{"status":3}])");
    QTest::newRow("new")
        << QStringList{} << QStringList{u"new"_s, u"README.md"_s, u"--version"_s, u"1.03"_s} << 0
        << QByteArray(R"([{"path":"README.md","status":0,"changed":true,"written":true}])");
}

// --format json: one compact object per file on a line of its own, in the
// order the files were given.
void TestScriptCommand::reportsAsJsonLines()
{
    QFETCH(QStringList, sources);
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QByteArray, lines);

    QJsonParseError error;
    const QJsonArray expected = QJsonDocument::fromJson(lines, &error).array();
    // Guards the row and not the program: a slip in the JSON text above would otherwise give an
    // empty array and a misleading failure on the number of lines.
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
    QTemporaryDir dir;
    QVERIFY(copyFixtures(sources, dir.path()));
    const Run run = runProgram(arguments + QStringList{u"--format"_s, u"json"_s}, dir.path());
    QCOMPARE(run.status, status);
    QVERIFY(run.outBytes.endsWith('\n'));
    // The last line end is cut off first, since splitting with it would add an empty piece at the
    // end and make the count one too high.
    const QList<QByteArray> got = run.outBytes.chopped(1).split('\n');
    QCOMPARE(got.size(), expected.size());
    for (qsizetype i = 0; i < got.size(); ++i) {
        const QJsonDocument line = QJsonDocument::fromJson(got.at(i), &error);
        QVERIFY2(error.error == QJsonParseError::NoError && line.isObject(), got.at(i).constData());
        QVERIFY2(holds(line.object(), expected.at(i)), got.at(i).constData());
        // Compact: what QJsonDocument writes, one line.
        QCOMPARE(got.at(i), line.toJson(QJsonDocument::Compact));
    }
}

void TestScriptCommand::escapesAnnotations()
{
    // The message: %, CR and LF; a property value: ":" and "," as well,
    // the percent sign first so that no escape is escaped again.
    QCOMPARE(githubEscapedMessage(u"50% a:b,c\r\nd%0A"_s), u"50%25 a:b,c%0D%0Ad%250A"_s);
    // In a property the colon and comma are escaped too, unlike in the message above, because
    // there they would end the value or the property.
    QCOMPARE(githubEscapedProperty(u"docs/a:b,c%.md\n"_s), u"docs/a%3Ab%2Cc%25.md%0A"_s);
    // The two colons in the message stay as they are: after the separator, the rest of the line is
    // the message.
    QCOMPARE(githubAnnotation(u"a,b.md"_s, 4, u"x::y"_s),
             u"::error file=a%2Cb.md,line=4,title=TSUZURI::x::y\n"_s);
    // Without a file the line number is left out as well, as it would refer to nothing.
    QCOMPARE(githubAnnotation({}, 4, u"x"_s), u"::error title=TSUZURI::x\n"_s);
}

void TestScriptCommand::newWritesAsFinishDoes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("combo7");
    QTest::addColumn<QString>("combo8");
    QTest::addColumn<Change>("change");

    const QStringList facts = {u"--version"_s,  u"1.03"_s,          u"--date"_s,
                               u"2026-12-20"_s, u"--set"_s,         u"title=つづり"_s,
                               u"--set"_s,      u"author=山田"_s,   u"--add-section"_s,
                               u"はじめに"_s,   u"--add-section"_s, u"ダウンロード"_s};
    // List2 is set as a whole, so the file has these two sections in this order and none of the
    // start-up ones. はじめに leaves List1 because it was taken from there, as with the wizard's
    // lists.
    const Change change = [](settei &s) {
        s.ver = u"1.03"_s;
        s.nitiji = u"2026/12/20"_s;
        s.title = u"つづり"_s;
        s.sakusya = u"山田"_s;
        s.List2 = {u"はじめに"_s, u"ダウンロード"_s};
        s.List1.removeAll(u"はじめに"_s);
    };
    QTest::newRow("Markdown") << u"README.md"_s << facts << u"README"_s << u"Markdown (.md)"_s
                              << change;
    QTest::newRow("text, code page 932 by default")
        << u"Read Me.txt"_s << facts << u"Read Me"_s << u"Shift_JIS (.txt)"_s << change;
    QTest::newRow("text, code page 932 asked for")
        << u"readme.txt"_s << facts + QStringList{u"--encoding"_s, u"cp932"_s} << u"readme"_s
        << u"Shift_JIS (.txt)"_s << change;
    // Needs an encoding option because a .txt file is written in code page 932 by default. The
    // test also expects a byte order mark in this row and in no other.
    QTest::newRow("text, UTF-8") << u"readme.txt"_s
                                 << QStringList{u"--encoding"_s, u"utf-8"_s, u"--version"_s,
                                                u"2.0"_s,        u"--set"_s, u"author=髙橋"_s}
                                 << u"readme"_s << u"UTF-8 (.txt)"_s << Change([](settei &s) {
                                        s.ver = u"2.0"_s;
                                        s.sakusya = u"髙橋"_s;
                                    });
    // Finish works with the name and the format and not with this spelling of the extension. Only
    // the bytes are compared, and the program must keep the name as typed.
    QTest::newRow("an upper-case extension")
        << u"README.TXT"_s << QStringList{u"--version"_s, u"1.03"_s} << u"README"_s
        << u"Shift_JIS (.txt)"_s << Change([](settei &s) { s.ver = u"1.03"_s; });
    // With no options the file holds the start-up settings, so this row fixes what new writes on
    // its own.
    QTest::newRow("nothing given") << u"README.md"_s << QStringList{} << u"README"_s
                                   << u"Markdown (.md)"_s << Change([](settei &) {});
}

// new writes what 完了 writes where nothing stands, and check with the same
// facts then finds nothing to change.
void TestScriptCommand::newWritesAsFinishDoes()
{
    QFETCH(QString, name);
    QFETCH(QStringList, options);
    QFETCH(QString, combo7);
    QFETCH(QString, combo8);
    QFETCH(Change, change);

    // Does not depend on the program's folder, because finishWritesFresh works in one of its own.
    const QByteArray expected = finishWritesFresh(combo7, combo8, change);
    QVERIFY(!expected.isEmpty());
    QTemporaryDir dir;
    const Run run = runProgram(QStringList{u"new"_s, name} + options, dir.path());
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, QString());
    QCOMPARE(run.err, u"作りました: %1\n"_s.arg(name));
    QCOMPARE(readBytes(dir.filePath(name)), expected);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    QCOMPARE(expected.startsWith("\xEF\xBB\xBF"), combo8 == u"UTF-8 (.txt)"_s);

    QStringList facts = options;
    // --encoding belongs to new alone, so it is taken out together with its value before the rest
    // goes to check.
    if (const qsizetype at = facts.indexOf(u"--encoding"_s); at >= 0)
        facts.remove(at, 2);
    // The command pair has to agree: a file just made must not be called stale by a check with the
    // same facts.
    const Run check = runProgram(QStringList{u"check"_s, name} + facts, dir.path());
    QCOMPARE(check.status, 0);
    QCOMPARE(check.err, u"変更はありません: %1\n"_s.arg(name));
}

void TestScriptCommand::newReplacesOnlyWithForce()
{
    QTemporaryDir dir;
    QVERIFY(copyFixtures({u"readme-filled.txt=Read Me.txt"_s}, dir.path()));
    const QString path = dir.filePath(u"Read Me.txt"_s);
    const QByteArray before = readBytes(path);
    const QStringList arguments = {u"new"_s, u"Read Me.txt"_s, u"--version"_s, u"1.03"_s};
    // The refusal is repeated here, next to the forced run, to show that --force is the only
    // difference between them.
    QCOMPARE(runProgram(arguments, dir.path()).status, 2);
    QCOMPARE(readBytes(path), before);

    const Run forced = runProgram(arguments + QStringList{u"--force"_s}, dir.path());
    QCOMPARE(forced.status, 0);
    QCOMPARE(forced.err, u"置き換えました: Read Me.txt\n"_s);
    const QByteArray fresh = finishWritesFresh(u"Read Me"_s, u"Shift_JIS (.txt)"_s,
                                               [](settei &s) { s.ver = u"1.03"_s; });
    // The fresh file must differ from the old one, or the comparison after it could not tell
    // replacing from leaving alone.
    QVERIFY(!fresh.isEmpty() && fresh != before);
    QCOMPARE(readBytes(path), fresh);
    // Brings the old content back for the second half. The permissions are set first, since the
    // file was replaced and need not have kept them.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    QVERIFY(writeBytes(path, before));

    // A folder at the path is no file to replace.
    QVERIFY(QDir(dir.path()).mkdir(u"README.md"_s));
    // The folder comes first and a replaceable file second. --force covers files only, so the
    // first name fails, and the second must then stay untouched.
    const Run folder =
        runProgram({u"new"_s, u"README.md"_s, u"--force"_s, u"Read Me.txt"_s}, dir.path());
    QCOMPARE(folder.status, 2);
    QVERIFY2(folder.err.startsWith(u"tsuzuri new: README.md: フォルダがあります"_s),
             qPrintable(folder.err));
    // All or none: the read-me beside it was not written either.
    QVERIFY(folder.err.contains(u"どのファイルも書き込んでいません"_s));
    QCOMPARE(readBytes(path), before);
}

// --template starts from a saved template, as テンプレートをロードする does;
// the folder and name are the file's, the options set after it.
void TestScriptCommand::newStartsFromTheTemplate()
{
#ifdef Q_OS_UNIX
    QTemporaryDir data;
    // Kept so that the variable can be given back at the end. It is set for the whole process, and
    // later tests would otherwise see a folder that no longer exists.
    const QByteArray oldHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    // Makes the template functions use the user's data folder, which now lies in the temporary
    // one, so no real templates are read or overwritten.
    platform::setTemplateLocation(platform::TemplateLocation::UserData);
    // Runs on each way out of the function, including a failed check that returns early. An empty
    // old value counts as not set and is removed.
    const auto restore = qScopeGuard([&] {
        platform::setTemplateLocation(platform::TemplateLocation::BesideProgram);
        if (oldHome.isEmpty())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", oldHome);
    });
    // A record whose values differ from the start-up ones, so that each line found later in the
    // file must come from the template.
    settei saved = startupSettei(platform::PathRules::native());
    saved.title = u"つづり"_s;
    saved.sakusya = u"鈴木"_s;
    saved.ver = u"0.9"_s;
    saved.Combo1 = u"Linux"_s;
    // A folder that must not be used: the place of the new file comes from the path on the command
    // line, not from the template.
    saved.hozonsaki = u"/somewhere/else"_s;
    saved.List2 = {u"注意事項"_s, u"謝辞"_s};
    saved.List1.removeAll(u"注意事項"_s);
    saved.List1.removeAll(u"謝辞"_s);
    // Saved with the title つづり, which is also the name used to load it again below and on the
    // command line.
    QVERIFY(tmpsaku(saved, platform::programFolder()));

    QTemporaryDir dir;
    QString out;
    QString err;
    const ScriptOutput output{
        [&](const QString &text) { out += text; }, [&](const QString &text) { err += text; }, {}};
    const QString path = dir.filePath(u"README.md"_s);
    // Runs in this process because the template location was set here by a function call, which a
    // child would not know of. The path is absolute, so the working folder can stay as it is.
    const int status = runScriptCommand(
        {u"tsuzuri"_s, u"new"_s, path, u"--template"_s, u"つづり"_s, u"--version"_s, u"1.0"_s},
        output);
    QCOMPARE(status, 0);
    QCOMPARE(out, QString());
    // The template is loaded through the wizard's own function, and the version is set after it,
    // so 1.0 replaces the template's 0.9. finishWritesFresh puts in its own folder after that.
    const QByteArray expected = finishWritesFresh(u"README"_s, u"Markdown (.md)"_s, [](settei &s) {
        QVERIFY(tmpyomi(u"つづり"_s, platform::programFolder(), s));
        s.ver = u"1.0"_s;
    });
    QVERIFY(!expected.isEmpty());
    QCOMPARE(readBytes(path), expected);
    // What the template holds, in the file: not the start-up settings.
    const QStringList lines = linesOf(expected);
    QVERIFY(lines.contains(u"# つづり"_s));
    QVERIFY(lines.contains(u"- 作成者: 鈴木"_s));
    QVERIFY(lines.contains(u"- バージョン: 1.0"_s));
    QVERIFY(lines.contains(u"- 動作確認環境: Linux"_s));
    QVERIFY(lines.contains(u"## 注意事項"_s) && lines.contains(u"## 謝辞"_s));
    // Only the new read-me is there, so nothing was written beside it while the template was being
    // used.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"README.md"_s});
#else
    // On other systems the folder is found in another way, so the template could not be kept apart
    // from the user's own.
    QSKIP("the user's data folder is found through XDG_DATA_HOME");
#endif
}

// Creates only a core application, so the tests themselves need no display either. The .moc file
// is included because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestScriptCommand)
#include "tst_scriptcommand.moc"
