// What depends on the system the program runs on: the path rules Finish and
// the start values use, and the program folder. Run on Linux and, in the
// Windows build, under wine, each checking its own system's answer.
#include "document/kanryou.h"
#include "fixtures.h"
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
#endif

using namespace Qt::StringLiterals;
using namespace tsuzuri;

namespace {

// The program file as the system itself names it, not as Qt works it out.
QString programFileOfTheSystem()
{
#ifdef Q_OS_WIN
    // The buffer holds the longest path Windows can name, 32,767 characters and the closing null,
    // so a long path is not cut. If the call fails, n is 0 and the result is an empty string,
    // which the caller checks for.
    wchar_t path[32768];
    const DWORD n = GetModuleFileNameW(nullptr, path, DWORD(std::size(path)));
    return QDir::fromNativeSeparators(QString::fromWCharArray(path, int(n)));
#else
    // The kernel keeps this link pointing at the running program's file, whatever the current
    // folder is. Where it cannot be read, the target is empty and the caller's first check stops
    // the test.
    return QFileInfo(u"/proc/self/exe"_s).symLinkTarget();
#endif
}

} // namespace

// Qt Test calls the private slots in the order they are declared. A slot whose name ends in _data
// only fills the table for the slot of the same name, which then runs once per row.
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
    // The home folder comes without a closing slash, so one is added: /home/you becomes
    // /home/you/. A destination has to end in the separator because the file name is joined
    // straight onto it.
    QCOMPARE(rules.separator, u"/"_s);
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
    // In these rows "@" becomes the temporary folder in both columns, so a row shows just the
    // ending that goes in and the ending expected back.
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
    // Converted before it takes the place of "@", so that a closing "/" written in a row stays as
    // it is. Converting the finished string would turn the Windows row "@/" into "@\" and test
    // something else.
    const QString folder = QDir::toNativeSeparators(dir.path());
    hozonsaki.replace(u'@', folder);
    completed.replace(u'@', folder);

    settei s = examples::readme();
    s.hozonsaki = hozonsaki;
    FinishHooks hooks;
    int ends = 0;
    // Counts the calls instead of ending the test process. The other hooks keep their defaults, as
    // this case should reach the end without a question.
    hooks.endProgram = [&] { ++ends; };
    const FinishResult result = kanryou(s, platform::PathRules::native(), hooks);
    QCOMPARE(result.status, FinishResult::Status::Ended);
    QCOMPARE(ends, 1);
    // kanryou() writes the completed destination back into the settings it was given. With "@" as
    // /tmp/x, the field reads /tmp/x/ afterwards, and the path of the written read-me starts with
    // that same text.
    QCOMPARE(s.hozonsaki, completed);
    QCOMPARE(result.writtenReadme, completed + u"Read Me.txt"_s);
    // Looked up through the folder itself and not through the completed string, which proves the
    // file landed there whatever separators the row used. The written file has one line break more
    // than the fixture.
    QCOMPARE(examples::readAll(dir.filePath(u"Read Me.txt"_s)),
             examples::fixture(u"readme-example.txt"_s) + "\r\n");
    QCOMPARE(examples::entriesUnder(dir.path()), QStringList{u"Read Me.txt"_s});
}

void TestPlatform::shouldFindTheProgramFolderFromTheProgramFile()
{
    const QString file = programFileOfTheSystem();
    QVERIFY(!file.isEmpty());
    // The file has to exist before paths are compared: canonicalFilePath() gives an empty string
    // for a missing one, and two empty strings would count as equal.
    QVERIFY(QFileInfo(file).isFile());
    // Both sides are made canonical, so a symbolic link on the way to the build folder does not
    // make equal folders look different.
    const QString expected = QFileInfo(QFileInfo(file).absolutePath()).canonicalFilePath();
    QCOMPARE(QFileInfo(platform::programFolder()).canonicalFilePath(), expected);
    // Not the current folder: the program may be started from anywhere.
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(elsewhere.path()));
    const QString found = QFileInfo(platform::programFolder()).canonicalFilePath();
    // The current folder belongs to the whole process, so it is put back before the comparison: a
    // failing QCOMPARE leaves the function at once, and later tests would then run inside a
    // removed folder.
    QDir::setCurrent(before);
    QCOMPARE(found, expected);
    QCOMPARE(platform::templateFolder(platform::programFolder()),
             platform::programFolder() + u"/tmp"_s);
}

// Lets the enum travel through the test table, whose cells are Qt meta-type values. The macro has
// to stand outside every namespace, hence the full name.
Q_DECLARE_METATYPE(tsuzuri::platform::FileFailure)

void TestPlatform::shouldNameTheCommonReasonsInJapanese_data()
{
    // The system's own codes (errno here, GetLastError() on Windows) for the
    // failures users meet, each told in Japanese; any other keeps the
    // system's text.
    using platform::FileFailure;
    QTest::addColumn<int>("code");
    QTest::addColumn<FileFailure>("kind");
#ifdef Q_OS_WIN
    // The Windows constants are of type long, and a cell must have exactly its column's type,
    // hence the int() around each.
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
    // A write creates the file when it is absent, so "no such file or directory" here points at a
    // folder of the path.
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
    // Other hands the system's text through unchanged. The checks below do not fit it, as the
    // sample text is English.
    if (kind == platform::FileFailure::Other) {
        QCOMPARE(reason, system);
        return;
    }
    // Japanese, in a text of its own kind, and no English left in it.
    QVERIFY2(!reason.contains(QRegularExpression(u"[A-Za-z]"_s)), qPrintable(reason));
    // Hiragana and katakana run from U+3040 to U+30FF. A reason written in kanji alone would not
    // pass.
    QVERIFY(reason.contains(QRegularExpression(u"[\\x{3040}-\\x{30FF}]"_s)));
    QSet<QString> others;
    // Collects the reasons of the other kinds by walking the enum's numbers, so two kinds sharing
    // one text are caught. A new kind has to be declared between these two ends to be compared.
    for (int k = int(platform::FileFailure::NoPermission);
         k <= int(platform::FileFailure::ReadOnlyDrive); ++k)
        if (k != int(kind))
            others.insert(platform::fileFailureReason(platform::FileFailure(k), system));
    QVERIFY(!others.contains(reason));
}

void TestPlatform::shouldTellWhyARealWriteFailed_data()
{
    using platform::FileFailure;
    QTest::addColumn<QString>("setup");
    QTest::addColumn<FileFailure>("kind");
    // The first cell is the key the test compares with to prepare the folder. A key it does not
    // know would prepare nothing, and the write would succeed.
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
    // Takes path by reference, so it writes to whatever path holds when it is called. The file is
    // closed on return, before permissions change or another handle opens it.
    const auto writeOld = [&] {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(old) == old.size();
    };
#ifdef Q_OS_WIN
    // Stays invalid in the rows that hold no file, which tells the cleanup below that there is
    // nothing to close.
    HANDLE held = INVALID_HANDLE_VALUE;
#endif
    if (setup == u"missing folder"_s) {
        path = dir.filePath(u"missing/deeper/Read Me.txt"_s);
    } else if (setup == u"read-only"_s) {
        QVERIFY(writeOld());
        // A process that overrides permissions, as root does on Linux, would write the file
        // anyway, so the row is skipped where that cannot be given up.
        if (!testing::makeReadOnly(path))
            QSKIP("this process cannot give up overriding file permissions");
    } else if (setup == u"no permission"_s) {
#ifndef Q_OS_WIN
        if (!testing::dropPermissionOverride())
            QSKIP("this process cannot give up overriding file permissions");
        // Read and execute without write: the folder can still be entered and listed, but no file
        // can be created in it.
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
#endif
    } else if (setup == u"refused name"_s) {
#ifdef Q_OS_WIN
        path = dir.filePath(u"a<b>.txt"_s);
#else
        // The name is 300 + 4 = 304 characters long, past the 255 bytes that common Linux file
        // systems allow.
        path = dir.filePath(QString(300, u'a') + u".txt"_s);
#endif
    } else if (setup == u"folder"_s) {
        QVERIFY(QDir(dir.path()).mkdir(u"Read Me.txt"_s));
    } else if (setup == u"in use"_s) {
#ifdef Q_OS_WIN
        // The file has to exist first, since OPEN_EXISTING does not create one.
        QVERIFY(writeOld());
        // Held as most programs hold a file they have open: sharing nothing.
        held = CreateFileW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(path).utf16()),
                           GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        QVERIFY(held != INVALID_HANDLE_VALUE);
#endif
    }

    // The result is kept and judged after the cleanup. A failed check returns at once, and a held
    // file or a locked folder would then stop the temporary folder from being removed.
    const platform::FileResult result = platform::writeWholeFile(path, "new\r\n");
#ifdef Q_OS_WIN
    if (held != INVALID_HANDLE_VALUE)
        CloseHandle(held);
#endif
    if (setup == u"read-only"_s)
        testing::makeWritable(path);
    if (setup == u"no permission"_s)
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(!result.ok);
    QCOMPARE(result.path, path);
    QCOMPARE(result.kind, kind);
    QVERIFY(!result.reason.isEmpty());
    // Built with an empty system text, so a named kind has to give the same words whatever the
    // system said. For Other the wording differs between systems, and only its presence is
    // checked.
    if (kind != platform::FileFailure::Other)
        QCOMPARE(result.reason, platform::fileFailureReason(kind, QString()));
    // An old file is as it was, and nothing else was left behind.
    if (setup == u"read-only"_s || setup == u"in use"_s) {
        QCOMPARE(examples::readAll(path), old);
        // The single entry shows that the failed write left no temporary file beside the old one.
        QCOMPARE(examples::entriesUnder(dir.path()), QStringList{u"Read Me.txt"_s});
    }
}

QTEST_GUILESS_MAIN(TestPlatform)
#include "tst_platform.moc"
