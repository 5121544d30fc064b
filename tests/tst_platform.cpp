// What depends on the system the program runs on: the path rules Finish and
// the start values use, and the program folder. Run on Linux and, in the
// Windows build, under wine, each checking its own system's answer.
#include "document/kanryou.h"
#include "fixtures.h"
#include "platform/pathrules.h"
#include "platform/programfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

using namespace Qt::StringLiterals;
using namespace tsuzuri;

namespace {

// The program file as the system itself names it, not as Qt works it out.
QString programFileOfTheSystem()
{
#ifdef Q_OS_WIN
    wchar_t path[32768];
    const DWORD n = GetModuleFileNameW(nullptr, path, DWORD(std::size(path)));
    return QDir::fromNativeSeparators(QString::fromWCharArray(path, int(n)));
#else
    return QFileInfo(u"/proc/self/exe"_s).symLinkTarget();
#endif
}

} // namespace

class TestPlatform : public QObject
{
    Q_OBJECT

private slots:
    void shouldUseThePathRulesOfThisSystem();
    void shouldCompleteTheDestinationWithThisSystemsSeparator_data();
    void shouldCompleteTheDestinationWithThisSystemsSeparator();
    void shouldFindTheProgramFolderFromTheProgramFile();
};

void TestPlatform::shouldUseThePathRulesOfThisSystem()
{
    const platform::PathRules rules = platform::PathRules::native();
#ifdef Q_OS_WIN
    QCOMPARE(rules.separator, u"\\"_s);
    QCOMPARE(rules.defaultDestination, u"C:\\"_s);
#else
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
    const QString folder = QDir::toNativeSeparators(dir.path());
    hozonsaki.replace(u'@', folder);
    completed.replace(u'@', folder);

    settei s = examples::readme();
    s.hozonsaki = hozonsaki;
    FinishHooks hooks;
    int ends = 0;
    hooks.endProgram = [&] { ++ends; };
    const FinishResult result = kanryou(s, platform::PathRules::native(), hooks);
    QCOMPARE(result.status, FinishResult::Status::Ended);
    QCOMPARE(ends, 1);
    QCOMPARE(s.hozonsaki, completed);
    QCOMPARE(result.writtenReadme, completed + u"Read Me.txt"_s);
    QCOMPARE(examples::readAll(dir.filePath(u"Read Me.txt"_s)),
             examples::fixture(u"readme-example.txt"_s) + "\r\n");
    QCOMPARE(examples::entriesUnder(dir.path()), QStringList{u"Read Me.txt"_s});
}

void TestPlatform::shouldFindTheProgramFolderFromTheProgramFile()
{
    const QString file = programFileOfTheSystem();
    QVERIFY(!file.isEmpty());
    QVERIFY(QFileInfo(file).isFile());
    const QString expected = QFileInfo(QFileInfo(file).absolutePath()).canonicalFilePath();
    QCOMPARE(QFileInfo(platform::programFolder()).canonicalFilePath(), expected);
    // Not the current folder: the program may be started from anywhere.
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(elsewhere.path()));
    const QString found = QFileInfo(platform::programFolder()).canonicalFilePath();
    QDir::setCurrent(before);
    QCOMPARE(found, expected);
    QCOMPARE(platform::templateFolder(platform::programFolder()),
             platform::programFolder() + u"/tmp"_s);
}

QTEST_GUILESS_MAIN(TestPlatform)
#include "tst_platform.moc"
