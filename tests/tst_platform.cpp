// What depends on the system the program runs on: the path rules Finish and
// the start values use, the program folder and the writer. Run on Linux and, in the
// Windows build, under wine, each checking its own system's answer.
#include "document/kanryou.h"
#include "fixtures.h"
#include "platform/filewriter.h"
#include "platform/pathrules.h"
#include "platform/programfolder.h"
#include "platform/savefile.h"
#include "readonly.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;
using namespace tsuzuri;

namespace {

// The program file as the system itself names it, not as Qt works it out.
QString programFileOfTheSystem()
{
#ifdef Q_OS_WIN
    // The longest path Windows can name has 32767 characters, so with the closing null it fits.
    // The call returns the length without that null, or 0 on failure, which gives an empty string
    // that the calling test catches with its isEmpty() check.
    wchar_t path[32768];
    const DWORD n = GetModuleFileNameW(nullptr, path, DWORD(std::size(path)));
    return QDir::fromNativeSeparators(QString::fromWCharArray(path, int(n)));
#else
    // The kernel keeps this link pointing at the running program's file, whatever the current
    // folder or the name it was started by. The target comes back empty if the entry is no link,
    // for instance where /proc is not mounted.
    return QFileInfo(u"/proc/self/exe"_s).symLinkTarget();
#endif
}

// Replaces the whole content of the file. The file closes on return, so the bytes are on the file
// system before the caller goes on. A failed check in here leaves only this helper: the test is
// marked as failed, but the caller keeps running.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Makes the writer fail at one step, and forgets it at the end of the test.
struct FailingStep
{
    // Answers with the failure at exactly one point and with nullopt at every other, which lets
    // the writer go on. With (Replacing, 2, InUse), for example, the staging of both files and the
    // replacing of file 1 pass, and the replacing of file 2 reports InUse. The values are captured
    // by copy, since the probe outlives this constructor.
    FailingStep(platform::WriteStep step, int number, platform::FileFailure kind)
    {
        platform::setWriteProbeForTests([=](platform::WriteStep at, int n, const QString &) {
            return at == step && n == number ? std::optional(kind) : std::nullopt;
        });
    }
    // Takes a ready-made probe for tests that must act between the writer's steps rather than just
    // fail one.
    explicit FailingStep(platform::WriteProbe probe)
    {
        platform::setWriteProbeForTests(std::move(probe));
    }
    // An empty probe switches the hook off. As this is done in a destructor, it also happens when
    // a failed QVERIFY or QCOMPARE returns early, so no later test inherits the fault.
    ~FailingStep() { platform::setWriteProbeForTests({}); }
    // There is one probe for the whole process. A copy going out of scope would clear it while the
    // first object still relies on it.
    FailingStep(const FailingStep &) = delete;
    FailingStep &operator=(const FailingStep &) = delete;
};

} // namespace

// Qt Test runs the private slots in the order they are declared and feeds each one the rows of the
// slot with the same name plus "_data". The order matters here, because one test gives up rights
// of the process that others need.
class TestPlatform : public QObject
{
    Q_OBJECT

private slots:
    void shouldUseThePathRulesOfThisSystem();
    void shouldCompleteTheDestinationWithThisSystemsSeparator_data();
    void shouldCompleteTheDestinationWithThisSystemsSeparator();
    void shouldFindTheProgramFolderFromTheProgramFile();
    void shouldNameTheCommonReasonsInJapanese_data();
    void shouldNameTheCommonReasonsInJapanese();
    // Before the tests that give up overriding file permissions.
    void shouldWriteAllOrNoneWhateverStepFails_data();
    void shouldWriteAllOrNoneWhateverStepFails();
    void shouldKeepTheOwnerGroupAndMode_data();
    void shouldKeepTheOwnerGroupAndMode();
    void shouldRefuseAFileWithOtherHardLinks();
    void shouldWriteTheFileASymbolicLinkLeadsTo();
    // Stays behind the tests above: its "no permission" row calls
    // testing::dropPermissionOverride(), while the ownership test needs root's rights for the row
    // with another user's file.
    void shouldTellWhyARealWriteFailed_data();
    void shouldTellWhyARealWriteFailed();
};

void TestPlatform::shouldUseThePathRulesOfThisSystem()
{
    const platform::PathRules rules = platform::PathRules::native();
#ifdef Q_OS_WIN
    QCOMPARE(rules.separator, u"\\"_s);
    QCOMPARE(rules.defaultDestination, u"C:\\"_s);
#else
    QCOMPARE(rules.separator, u"/"_s);
    // Qt gives the home folder without a closing slash, unless it is the root itself, so the
    // separator is added to get a destination that a file name can follow directly.
    QCOMPARE(rules.defaultDestination, QDir::homePath() + u"/"_s);
#endif
    // The destination a new read-me starts with.
    QCOMPARE(startupSettei().hozonsaki, rules.defaultDestination);
}

void TestPlatform::shouldCompleteTheDestinationWithThisSystemsSeparator_data()
{
    // "@" stands for a fresh folder, written as this system writes paths.
    QTest::addColumn<QString>("hozonsaki");
    QTest::addColumn<QString>("completed");
#ifdef Q_OS_WIN
    QTest::newRow("a folder gets its backslash") << u"@"_s << u"@\\"_s;
    QTest::newRow("a closing backslash stays") << u"@\\"_s << u"@\\"_s;
    // Compared exactly: "/" is no separator of Windows' own, though Windows
    // takes it in a path; the file still lands in the folder.
    QTest::newRow("a closing / is not the separator") << u"@/"_s << u"@/\\"_s;
#else
    QTest::newRow("a folder gets its slash") << u"@"_s << u"@/"_s;
    QTest::newRow("a closing slash stays") << u"@/"_s << u"@/"_s;
#endif
}

void TestPlatform::shouldCompleteTheDestinationWithThisSystemsSeparator()
{
    QFETCH(QString, hozonsaki);
    QFETCH(QString, completed);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The completed destination is compared character by character, so the folder has to be spelt
    // with the system's own separator. QTemporaryDir gives "/" on Windows too.
    const QString folder = QDir::toNativeSeparators(dir.path());
    // On Windows, with a temporary folder C:\T, the row "@/" becomes C:\T/ and must be completed
    // to C:\T/\, because only a closing backslash counts as already complete.
    hozonsaki.replace(u'@', folder);
    completed.replace(u'@', folder);

    settei s = examples::readme();
    s.hozonsaki = hozonsaki;
    FinishHooks hooks;
    int ends = 0;
    // The hook only counts, so the test process lives on to check the result and to see that the
    // end was asked for exactly once.
    hooks.endProgram = [&] { ++ends; };
    const FinishResult result = kanryou(s, platform::PathRules::native(), hooks);
    QCOMPARE(result.status, FinishResult::Status::Ended);
    QCOMPARE(ends, 1);
    // The settings object itself is changed: the completed destination is written back to it, not
    // just used for the file's path.
    QCOMPARE(s.hozonsaki, completed);
    QCOMPARE(result.writtenReadme, completed + u"Read Me.txt"_s);
    // Read through the temporary folder's own path, not through the completed string, to prove
    // that the file landed in that folder even when the destination has two separators in a row.
    // The expected bytes are the fixture plus one closing CRLF.
    QCOMPARE(examples::readAll(dir.filePath(u"Read Me.txt"_s)),
             examples::fixture(u"readme-example.txt"_s) + "\r\n");
    QCOMPARE(examples::entriesUnder(dir.path()), QStringList{u"Read Me.txt"_s});
}

void TestPlatform::shouldFindTheProgramFolderFromTheProgramFile()
{
    const QString file = programFileOfTheSystem();
    QVERIFY(!file.isEmpty());
    QVERIFY(QFileInfo(file).isFile());
    // Both sides are made canonical, so a symbolic link somewhere in the path cannot make two
    // spellings of the same folder look different. A canonical path is empty for something that
    // does not exist, which is why the file is checked first.
    const QString expected = QFileInfo(QFileInfo(file).absolutePath()).canonicalFilePath();
    QCOMPARE(QFileInfo(platform::programFolder()).canonicalFilePath(), expected);
    // Not the current folder: the program may be started from anywhere.
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(elsewhere.path()));
    const QString found = QFileInfo(platform::programFolder()).canonicalFilePath();
    // Goes back before comparing, since a failed QCOMPARE returns at once and would leave the
    // process in a folder that is about to be deleted. Windows also refuses to delete a folder
    // that is some process's current one.
    QDir::setCurrent(before);
    QCOMPARE(found, expected);
    QCOMPARE(platform::templateFolder(platform::programFolder()),
             platform::programFolder() + u"/tmp"_s);
}

// Lets a FileFailure be a column of the data tables below. The macro has to stand outside every
// namespace, with the type's full name, and before the first use of the type as a column.
Q_DECLARE_METATYPE(tsuzuri::platform::FileFailure)

void TestPlatform::shouldNameTheCommonReasonsInJapanese_data()
{
    // The system's own codes (errno here, GetLastError() on Windows) for the
    // failures users meet, each told in Japanese; any other keeps the
    // system's text.
    using platform::FileFailure;
    // A plain int holds both kinds of code. The Windows constants are of type long, so those rows
    // cast them; errno values are int already.
    QTest::addColumn<int>("code");
    QTest::addColumn<FileFailure>("kind");
#ifdef Q_OS_WIN
    QTest::newRow("access denied") << int(ERROR_ACCESS_DENIED) << FileFailure::NoPermission;
    QTest::newRow("sharing violation") << int(ERROR_SHARING_VIOLATION) << FileFailure::InUse;
    QTest::newRow("lock violation") << int(ERROR_LOCK_VIOLATION) << FileFailure::InUse;
    QTest::newRow("disk full") << int(ERROR_DISK_FULL) << FileFailure::DiskFull;
    QTest::newRow("handle disk full") << int(ERROR_HANDLE_DISK_FULL) << FileFailure::DiskFull;
    QTest::newRow("path not found") << int(ERROR_PATH_NOT_FOUND) << FileFailure::MissingFolder;
    QTest::newRow("invalid name") << int(ERROR_INVALID_NAME) << FileFailure::RefusedName;
    QTest::newRow("name too long") << int(ERROR_FILENAME_EXCED_RANGE) << FileFailure::RefusedName;
    QTest::newRow("write protect") << int(ERROR_WRITE_PROTECT) << FileFailure::ReadOnlyDrive;
    QTest::newRow("data error") << int(ERROR_CRC) << FileFailure::Other;
#else
    QTest::newRow("EACCES") << EACCES << FileFailure::NoPermission;
    QTest::newRow("EPERM") << EPERM << FileFailure::NoPermission;
    QTest::newRow("ETXTBSY") << ETXTBSY << FileFailure::InUse;
    QTest::newRow("ENOSPC") << ENOSPC << FileFailure::DiskFull;
    QTest::newRow("EDQUOT") << EDQUOT << FileFailure::DiskFull;
    // A missing file is no error when writing, since it is simply created. ENOENT therefore means
    // that a folder on the way to it is missing, as ENOTDIR does when a part of the path is not a
    // folder.
    QTest::newRow("ENOENT") << ENOENT << FileFailure::MissingFolder;
    QTest::newRow("ENOTDIR") << ENOTDIR << FileFailure::MissingFolder;
    QTest::newRow("ENAMETOOLONG") << ENAMETOOLONG << FileFailure::RefusedName;
    QTest::newRow("EROFS") << EROFS << FileFailure::ReadOnlyDrive;
    QTest::newRow("EIO") << EIO << FileFailure::Other;
    QTest::newRow("EFBIG") << EFBIG << FileFailure::Other;
#endif
}

void TestPlatform::shouldNameTheCommonReasonsInJapanese()
{
    QFETCH(int, code);
    QFETCH(platform::FileFailure, kind);
    QCOMPARE(platform::fileFailureOf(code), kind);
    const QString system = u"Some system text"_s;
    const QString reason = platform::fileFailureReason(kind, system);
    if (kind == platform::FileFailure::Other) {
        QCOMPARE(reason, system);
        return;
    }
    // Japanese, in a text of its own kind, and no English left in it.
    QVERIFY2(!reason.contains(QRegularExpression(u"[A-Za-z]"_s)), qPrintable(reason));
    // The range covers hiragana and katakana. Kana is what marks a text as Japanese, as kanji
    // alone could be Chinese.
    QVERIFY(reason.contains(QRegularExpression(u"[\\x{3040}-\\x{30FF}]"_s)));
    QSet<QString> others;
    // Walks the enum by its numbers, so it relies on the kinds from NoPermission to ReadOnlyDrive
    // standing together without gaps. A kind added outside that range is not compared here. The
    // kind under test is left out, or it would match itself.
    for (int k = int(platform::FileFailure::NoPermission);
         k <= int(platform::FileFailure::ReadOnlyDrive); ++k)
        if (k != int(kind))
            others.insert(platform::fileFailureReason(platform::FileFailure(k), system));
    QVERIFY(!others.contains(reason));
}

void TestPlatform::shouldWriteAllOrNoneWhateverStepFails_data()
{
    using platform::FileFailure;
    using platform::WriteStep;
    QTest::addColumn<int>("files");    // a.txt, b.md, then c.txt, which is new
    // Kept as text because "changed" is not a step of the writer: it stands for an edit from
    // outside, which the writer has to notice by itself.
    QTest::addColumn<QString>("step"); // "staging", "replacing" or "changed"
    QTest::addColumn<int>("number");   // the file the step fails at, from 1
    QTest::addColumn<FileFailure>("kind");

    QTest::newRow("one file, staging") << 1 << u"staging"_s << 1 << FileFailure::DiskFull;
    QTest::newRow("one file, replacing") << 1 << u"replacing"_s << 1 << FileFailure::InUse;
    QTest::newRow("one file, changed since read")
        << 1 << u"changed"_s << 1 << FileFailure::ChangedMeanwhile;
    QTest::newRow("two files, staging the second")
        << 2 << u"staging"_s << 2 << FileFailure::DiskFull;
    QTest::newRow("two files, replacing the first")
        << 2 << u"replacing"_s << 1 << FileFailure::NoPermission;
    QTest::newRow("two files, replacing the second")
        << 2 << u"replacing"_s << 2 << FileFailure::InUse;
    QTest::newRow("two files, the second changed since read")
        << 2 << u"changed"_s << 2 << FileFailure::ChangedMeanwhile;
    // The hardest case for undoing: a.txt and b.md are already replaced when c.txt fails, so both
    // must get their old content back and c.txt must not appear.
    QTest::newRow("three files, replacing the new one")
        << 3 << u"replacing"_s << 3 << FileFailure::DiskFull;
    QTest::newRow("three files, the new one made meanwhile")
        << 3 << u"changed"_s << 3 << FileFailure::ChangedMeanwhile;
}

// Whichever step fails, every target holds what it held before and nothing
// staged or kept aside is left; the failure names the file it failed at.
void TestPlatform::shouldWriteAllOrNoneWhateverStepFails()
{
    QFETCH(int, files);
    QFETCH(QString, step);
    QFETCH(int, number);
    QFETCH(platform::FileFailure, kind);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The first names are taken in order, so with 2 files the list is a.txt and b.md. Only the
    // rows with 3 files reach c.txt, which is never created here and is expected to be absent.
    const QStringList names = QStringList{u"a.txt"_s, u"b.md"_s, u"c.txt"_s}.mid(0, files);
    QList<platform::FileToWrite> writes;
    for (const QString &name : names) {
        const QString path = dir.filePath(name);
        if (name == u"c.txt"_s) {
            writes.append({path, "new c\n", platform::FileExpectation::absent()});
            continue;
        }
        const QByteArray old = "old " + name.toUtf8() + "\r\n";
        writeBytes(path, old);
        writes.append(
            {path, "new " + name.toUtf8() + "\n", platform::FileExpectation::holding(old)});
    }
    // The steps count files from 1, the list from 0.
    const QString failing = writes.at(number - 1).path;
    // Another program saves the file after it was read, before the writer
    // looks at it.
    const QByteArray edited = "saved by an editor\n";
    // Optional, so that either constructor can be chosen below and the probe can be removed before
    // the end of the test. It is declared after the values its lambda refers to, so on an early
    // return it is destroyed before them.
    std::optional<FailingStep> fault;
    if (step == u"changed"_s)
        fault.emplace([&](platform::WriteStep at, int n, const QString &) {
            // The edit is made at the first file's staging even if the second or third file is the
            // one changed. The probe then returns no failure, so ChangedMeanwhile can come only
            // from the writer comparing the file with its expectation. For number 2, b.md no
            // longer holds "old b.md\r\n" when its turn comes.
            if (at == platform::WriteStep::Staging && n == 1)
                writeBytes(failing, edited);
            return std::optional<platform::FileFailure>();
        });
    else
        fault.emplace(step == u"staging"_s ? platform::WriteStep::Staging
                                           : platform::WriteStep::Replacing,
                      number, kind);
    QHash<QString, QByteArray> before;
    const QStringList entries = examples::entriesUnder(dir.path());

    // The bytes looked at are those when the write starts: the editor's
    // save comes in between.
    for (const platform::FileToWrite &write : std::as_const(writes))
        before.insert(write.path, examples::readAll(write.path));
    const platform::FileResult result = platform::writeFiles(writes);
    fault.reset();

    QVERIFY(!result.ok);
    QCOMPARE(result.path, failing);
    QCOMPARE(result.kind, kind);
    QVERIFY(!result.reason.isEmpty());
    for (const platform::FileToWrite &write : std::as_const(writes)) {
        // In the "changed" rows the failing file must keep the editor's bytes: putting the old
        // content back would destroy someone else's save. All other files must be as they were
        // before the call.
        const QByteArray expected =
            write.path == failing && step == u"changed"_s ? edited : before.value(write.path);
        QCOMPARE(examples::readAll(write.path), expected);
    }
    QStringList after = entries;
    // Applies when c.txt was made by the simulated editor: the list before was a.txt and b.md, and
    // the new file must stay. The lists are compared in order, hence the sort.
    if (step == u"changed"_s && !after.contains(QFileInfo(failing).fileName())) {
        after << QFileInfo(failing).fileName();
        after.sort();
    }
    QCOMPARE(examples::entriesUnder(dir.path()), after);

    // With the probe gone the same write goes through whole.
    if (step != u"changed"_s) {
        QVERIFY(platform::writeFiles(writes));
        for (const platform::FileToWrite &write : std::as_const(writes))
            QCOMPARE(examples::readAll(write.path), write.bytes);
        // As many entries as files written: neither the failed run nor this one left a helper file
        // behind.
        QCOMPARE(examples::entriesUnder(dir.path()).size(), files);
    }
}

void TestPlatform::shouldKeepTheOwnerGroupAndMode_data()
{
    QTest::addColumn<uint>("owner"); // 0: this process's own
    QTest::addColumn<uint>("mode");
    QTest::newRow("own file, private") << 0u << 0600u;
    QTest::newRow("own file, others may read") << 0u << 0644u;
    // The number serves as both user and group. Group write is the bit that the common umask 022
    // takes away from a newly created file, so this row notices a replacement that keeps its
    // default mode.
    QTest::newRow("another user's file, group may write") << 4321u << 0664u;
}

// Root updating another user's read-me (in a container, say) must not leave
// it root's.
void TestPlatform::shouldKeepTheOwnerGroupAndMode()
{
#ifdef Q_OS_WIN
    QSKIP("owner, group and mode bits are POSIX");
#else
    QFETCH(uint, owner);
    QFETCH(uint, mode);
    // Without root's rights chown() to another user fails, which would say nothing about the
    // writer.
    if (owner != 0 && geteuid() != 0)
        QSKIP("only root may give a file to another user");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"Read Me.txt"_s);
    writeBytes(path, "old\r\n");
    const QByteArray native = QFile::encodeName(path);
    if (owner != 0)
        QCOMPARE(::chown(native.constData(), uid_t(owner), gid_t(owner)), 0);
    // Set explicitly, since the mode given at creation depends on the umask. It comes after
    // chown(), which may itself clear some mode bits.
    QCOMPARE(::chmod(native.constData(), mode_t(mode)), 0);
    struct stat was
    {
    };
    QCOMPARE(::stat(native.constData(), &was), 0);

    QVERIFY(
        platform::writeFiles({{path, "new\r\n", platform::FileExpectation::holding("old\r\n")}}));
    struct stat now
    {
    };
    QCOMPARE(::stat(native.constData(), &now), 0);
    QCOMPARE(examples::readAll(path), QByteArray("new\r\n"));
    QVERIFY(now.st_ino != was.st_ino); // replaced, not written in place
    QCOMPARE(uint(now.st_uid), uint(was.st_uid));
    QCOMPARE(uint(now.st_gid), uint(was.st_gid));
    // The mask drops the file type and keeps the permission and set-ID bits: a regular file's
    // 0100644 becomes 0644.
    QCOMPARE(uint(now.st_mode & 07777), mode);
    QCOMPARE(examples::entriesUnder(dir.path()), QStringList{u"Read Me.txt"_s});
#endif
}

// Replacing a file with other names would leave those with the old content;
// it is refused, naming the links, and nothing is written.
void TestPlatform::shouldRefuseAFileWithOtherHardLinks()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"Read Me.txt"_s);
    const QString other = dir.filePath(u"copy.txt"_s);
    const QString fresh = dir.filePath(u"README.md"_s);
    writeBytes(path, "old\r\n");
#ifdef Q_OS_WIN
    // The new name comes first here and the existing file second, the reverse of POSIX link().
    QVERIFY(CreateHardLinkW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(other).utf16()),
                            reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(path).utf16()),
                            nullptr));
#else
    QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
#endif

    // The new file comes first in the list, so the refusal of the second must also keep README.md
    // from being left behind; the last check shows it is not there. any() accepts whatever the
    // file holds, so the hard link is the only ground for refusing.
    const platform::FileResult result =
        platform::writeFiles({{fresh, "# new\n", platform::FileExpectation::absent()},
                              {path, "new\r\n", platform::FileExpectation::any()}});
    QVERIFY(!result.ok);
    QCOMPARE(result.path, path);
    QCOMPARE(result.kind, platform::FileFailure::HardLinked);
    QVERIFY2(result.reason.contains(u"ハードリンク"_s), qPrintable(result.reason));
    QCOMPARE(examples::readAll(path), QByteArray("old\r\n"));
    QCOMPARE(examples::readAll(other), QByteArray("old\r\n"));
    QCOMPARE(examples::entriesUnder(dir.path()), (QStringList{u"Read Me.txt"_s, u"copy.txt"_s}));
}

// A symbolic link stays a link; the file it leads to, in another folder, is
// replaced there.
void TestPlatform::shouldWriteTheFileASymbolicLinkLeadsTo()
{
#ifdef Q_OS_WIN
    QSKIP("making a symbolic link takes a privilege on Windows");
#else
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkdir(u"real"_s));
    QVERIFY(QDir(dir.path()).mkdir(u"project"_s));
    const QString target = dir.filePath(u"real/Read Me.txt"_s);
    const QString link = dir.filePath(u"project/Read Me.txt"_s);
    writeBytes(target, "old\r\n");
    // The link's text is relative and counts from the link's own folder, project, not from the
    // current one. A writer that resolved it against the current folder would miss the target.
    QCOMPARE(::symlink("../real/Read Me.txt", QFile::encodeName(link).constData()), 0);

    QVERIFY(
        platform::writeFiles({{link, "new\r\n", platform::FileExpectation::holding("old\r\n")}}));
    QVERIFY(QFileInfo(link).isSymbolicLink());
    QCOMPARE(QFileInfo(link).symLinkTarget(), QFileInfo(target).absoluteFilePath());
    QCOMPARE(examples::readAll(target), QByteArray("new\r\n"));
    // Both folders are listed, so a staged file left beside the link or beside its target would
    // show up.
    QCOMPARE(
        examples::entriesUnder(dir.path()),
        (QStringList{u"project"_s, u"project/Read Me.txt"_s, u"real"_s, u"real/Read Me.txt"_s}));
#endif
}

void TestPlatform::shouldTellWhyARealWriteFailed_data()
{
    using platform::FileFailure;
    QTest::addColumn<QString>("setup");
    QTest::addColumn<FileFailure>("kind");
    QTest::newRow("missing folder") << u"missing folder"_s << FileFailure::MissingFolder;
    QTest::newRow("read-only file") << u"read-only"_s << FileFailure::ReadOnlyFile;
    QTest::newRow("name the system refuses") << u"refused name"_s << FileFailure::RefusedName;
    // Not a common reason: the system's own text.
    QTest::newRow("folder in the file's place") << u"folder"_s << FileFailure::Other;
#ifdef Q_OS_WIN
    QTest::newRow("held open by another program") << u"in use"_s << FileFailure::InUse;
#else
    QTest::newRow("folder without write permission")
        << u"no permission"_s << FileFailure::NoPermission;
#endif
}

void TestPlatform::shouldTellWhyARealWriteFailed()
{
    QFETCH(QString, setup);
    QFETCH(platform::FileFailure, kind);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString path = dir.filePath(u"Read Me.txt"_s);
    const QByteArray old = "the author's old text\r\n";
    // Returns a bool instead of checking inside, because a QVERIFY in a lambda would leave only
    // the lambda. It captures path by reference and so writes to whatever path holds when it is
    // called.
    const auto writeOld = [&] {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(old) == old.size();
    };
#ifdef Q_OS_WIN
    // Stays invalid in all rows but "in use", so the clean-up below closes a handle only if one
    // was opened.
    HANDLE held = INVALID_HANDLE_VALUE;
#endif
    if (setup == u"missing folder"_s) {
        path = dir.filePath(u"missing/deeper/Read Me.txt"_s);
    } else if (setup == u"read-only"_s) {
        QVERIFY(writeOld());
        if (!testing::makeReadOnly(path))
            QSKIP("this process cannot give up overriding file permissions");
    } else if (setup == u"no permission"_s) {
#ifndef Q_OS_WIN
        // Root may write to a folder whatever its mode, so without giving that up the write would
        // succeed and the row would test nothing.
        if (!testing::dropPermissionOverride())
            QSKIP("this process cannot give up overriding file permissions");
        // The folder can still be listed and entered, but no file can be created in it, so the
        // write fails for lack of permission and not for a missing path.
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
#endif
    } else if (setup == u"refused name"_s) {
#ifdef Q_OS_WIN
        path = dir.filePath(u"a<b>.txt"_s);
#else
        // 304 characters with the ending, above the 255 bytes that the usual Linux file systems
        // allow for one name, so the system answers ENAMETOOLONG.
        path = dir.filePath(QString(300, u'a') + u".txt"_s);
#endif
    } else if (setup == u"folder"_s) {
        QVERIFY(QDir(dir.path()).mkdir(u"Read Me.txt"_s));
    } else if (setup == u"in use"_s) {
#ifdef Q_OS_WIN
        QVERIFY(writeOld());
        // Held as most programs hold a file they have open: sharing nothing.
        held = CreateFileW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(path).utf16()),
                           GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        // CreateFileW reports failure with this value, not with a null handle.
        QVERIFY(held != INVALID_HANDLE_VALUE);
#endif
    }

    const platform::FileResult result = platform::writeWholeFile(path, "new\r\n");
#ifdef Q_OS_WIN
    // Everything set up is undone before the first check, because a failed one returns at once. A
    // handle still open would keep the temporary folder from being deleted.
    if (held != INVALID_HANDLE_VALUE)
        CloseHandle(held);
#endif
    if (setup == u"read-only"_s)
        testing::makeWritable(path);
    // Deleting the folder's content needs the write permission back.
    if (setup == u"no permission"_s)
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(!result.ok);
    QCOMPARE(result.path, path);
    QCOMPARE(result.kind, kind);
    QVERIFY(!result.reason.isEmpty());
    // For a common kind the reason must not depend on the system's text, so the expected one is
    // built with none. For Other that text is the reason, and it differs between systems, so it is
    // only checked not to be empty.
    if (kind != platform::FileFailure::Other)
        QCOMPARE(result.reason, platform::fileFailureReason(kind, QString()));
    // An old file is as it was, and nothing else was left behind.
    if (setup == u"read-only"_s || setup == u"in use"_s) {
        // Only these two setups wrote an old file, so only they have content to compare. The
        // single entry shows that no staged copy remains.
        QCOMPARE(examples::readAll(path), old);
        QCOMPARE(examples::entriesUnder(dir.path()), QStringList{u"Read Me.txt"_s});
    }
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestPlatform)
#include "tst_platform.moc"
