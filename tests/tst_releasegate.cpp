// The read-mes checked against the project: `tsuzuri check --version-from
// auto` and `--facts-from`, run as the program on a small project made here
// (CMakeLists.txt, package.json and a git repository with a tag), the
// update that brings the read-mes in line, new from the project's facts, a
// Windows program's version resource, the sources that are missing, and
// each project read once per run.
#include "app/scriptcommand.h"
#include "fixtures.h"
#include "platform/cp932.h"
#include "platform/savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace tsuzuri;
using tsuzuri::examples::gitProgram;
using tsuzuri::examples::runGit;

namespace {

// What one run of the program left behind. A status of -1 means it did not end by itself, which no
// test mistakes for the 0, 1 or 2 that they expect.
struct Run
{
    int status = -1;
    QString out;
    QString err;
};

// A file that can't be opened reads as empty, so a comparison of before and after means something
// only once the file is known to exist.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The parent folders are made first and an existing file is replaced whole, which lets a test swap
// the project's CMakeLists.txt for its own. A short write counts as failure.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A read-me's text, code page 932 or UTF-8, for looking at its lines.
QString textOf(const QByteArray &bytes)
{
    // fromUtf8 puts U+FFFD in place of bytes that are not UTF-8, so finding one means the read-me
    // is in code page 932.
    const QString utf8 = QString::fromUtf8(bytes);
    return utf8.contains(QChar::ReplacementCharacter) ? platform::decodeCp932(bytes) : utf8;
}

// Runs the built program with the given folder as its working folder, so relative paths in the
// arguments start there. The caller's environment is passed on except for the variables removed
// below.
Run runProgram(const QStringList &arguments, const QString &folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // This variable fixes the date that tools write, so a value set by a packaging build could
    // otherwise reach the program and change its output.
    env.remove(u"SOURCE_DATE_EPOCH"_s);
    // With no display and no platform plugin named, the commands have to work as they would on a
    // build server.
    env.remove(u"DISPLAY"_s);
    env.remove(u"WAYLAND_DISPLAY"_s);
    env.remove(u"QT_QPA_PLATFORM"_s);
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(TSUZURI_PROGRAM), arguments);
    Run run;
    // False comes back when the program could not be started as well as after 60 seconds. The kill
    // is waited for, so that the process is gone before its QProcess is destroyed.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    // The exit code means nothing after a crash, so the status stays at -1 and the output is left
    // empty.
    if (process.exitStatus() != QProcess::NormalExit)
        return run;
    run.status = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// The project every test works on. Its sources disagree on purpose, so that
// the order shows: CMake says 1.4.0, package.json 1.4.1, git's tag 1.3.9.
const char kCMakeLists[] = "cmake_minimum_required(VERSION 3.16)\n"            // 1
                           "project(tsuzuri-demo\n"                            // 2
                           "    VERSION 1.4.0\n"                               // 3
                           "    DESCRIPTION \"A demo\"\n"                      // 4
                           "    HOMEPAGE_URL \"https://example.com/demo\")\n"; // 5
// The tests expect these line numbers: name on 2, version on 3, author on 4, homepage on 5. The
// author field holds two facts, the name and the mail address in angle brackets.
const char kPackageJson[] = "{\n"
                            "  \"name\": \"tsuzuri-demo-npm\",\n"
                            "  \"version\": \"1.4.1\",\n"
                            "  \"author\": \"Yamada Taro <taro@example.jp>\",\n"
                            "  \"homepage\": \"https://example.com/npm\"\n"
                            "}\n";

// CMakeLists.txt, package.json and a repository with the tag v1.3.9 in
// @p folder.
bool makeProject(const QString &folder)
{
    // The order matters: git needs a name and an address before it commits, and a commit before it
    // can tag. Signing is turned off so that a developer's global setting can't ask for a key. The
    // first step that fails ends the chain.
    return writeBytes(QDir(folder).filePath(u"CMakeLists.txt"_s), kCMakeLists) &&
           writeBytes(QDir(folder).filePath(u"package.json"_s), kPackageJson) &&
           runGit(folder, {u"init"_s, u"-q"_s}) &&
           runGit(folder, {u"config"_s, u"user.name"_s, u"Git Taro"_s}) &&
           runGit(folder, {u"config"_s, u"user.email"_s, u"taro@git.example"_s}) &&
           runGit(folder, {u"config"_s, u"commit.gpgsign"_s, u"false"_s}) &&
           runGit(folder, {u"add"_s, u"-A"_s}) &&
           runGit(folder, {u"commit"_s, u"-q"_s, u"-m"_s, u"first"_s}) &&
           runGit(folder, {u"tag"_s, u"v1.3.9"_s});
}

// Read-mes at @p paths (below @p folder) as new writes them with version
// 1.3.0: stale against every source of the project.
bool makeStaleReadmes(const QString &folder, const QStringList &paths)
{
    // The folders of read-mes such as docs/README.md are made here, before the program is asked to
    // write into them.
    for (const QString &path : paths)
        QDir(folder).mkpath(QFileInfo(QDir(folder).filePath(path)).path());
    const Run made =
        runProgram(QStringList{u"new"_s} + paths + QStringList{u"--version"_s, u"1.3.0"_s}, folder);
    // The caller's QVERIFY would only say that false came back, so the program's own message is
    // printed here.
    if (made.status != 0)
        qWarning() << made.err;
    return made.status == 0;
}

QString sampleProgram()
{
    return QStringLiteral(TSUZURI_TEST_DATA "/peversion-sample.exe");
}

} // namespace

// Each test gets a new project from init() and usually makes read-mes at version 1.3.0 in it, then
// runs the program and judges it by exit status, output and the bytes on disk. The status is 0
// when a command succeeds and check finds nothing, 1 when check finds differences, and 2 when a
// command is refused. Only readsEachProjectOnce() runs the command inside the test process.
class TestReleaseGate : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void findsWhatDiffersFromTheProject_data();
    void findsWhatDiffersFromTheProject();
    void updateBringsTheReadmesInLine_data();
    void updateBringsTheReadmesInLine();
    void newTakesTheProjectsFacts_data();
    void newTakesTheProjectsFacts();
    void givenValuesOutrankTheProject();
    void readsAProgramsVersionResource_data();
    void readsAProgramsVersionResource();
    void refusesWhatTheProjectCannotGive_data();
    void refusesWhatTheProjectCannotGive();
    void readsEachProjectOnce_data();
    void readsEachProjectOnce();

private:
    // Owns the temporary folder and removes it with all its contents when it is replaced or
    // destroyed.
    std::unique_ptr<QTemporaryDir> dir_;
    // The project is a folder below the temporary one, so a test can also put files beside it,
    // outside the repository.
    QString root_;
};

// Qt Test calls this before every row, so no row sees files that an earlier one wrote or updated.
void TestReleaseGate::init()
{
    // Without git there can be no repository or tag, so the test is skipped instead of failing.
    if (gitProgram().isEmpty())
        QSKIP("git is not installed (bash scripts/setup.sh test)");
    // The assignment deletes the previous row's folder once the new one has been made.
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    root_ = dir_->filePath(u"project"_s);
    QVERIFY(QDir().mkpath(root_));
    QVERIFY(makeProject(root_));
}

// The --facts-from auto row shows that the choice is made fact by fact: the name, version and
// homepage come from CMakeLists.txt, although package.json has them too, while the author and the
// mail address come from package.json, since CMakeLists.txt has neither.
void TestReleaseGate::findsWhatDiffersFromTheProject_data()
{
    QTest::addColumn<QStringList>("readmes");
    QTest::addColumn<QStringList>("arguments");
    // Patterns that standard output must match, each on a line of its own,
    // in order, and nothing else.
    QTest::addColumn<QStringList>("annotations");

    // %1 takes the version and %2 the place it was read from. Both are used inside a regular
    // expression, so their dots are escaped by the rows. The two-argument arg() fills both in one
    // pass.
    const QString version = u"バージョン: Read Meは「1\\.3\\.0」、正しくは「%1」（%2）"_s;
    QTest::newRow("auto: the build file's version, on the header row of each")
        << QStringList{u"Read Me.txt"_s, u"README.md"_s}
        << QStringList{u"check"_s, u"Read Me.txt"_s, u"README.md"_s, u"--version-from"_s,
                       u"auto"_s,  u"--format"_s,    u"github"_s}
        << QStringList{u"::error file=Read Me\\.txt,line=4,title=TSUZURI::"_s +
                           version.arg(u"1\\.4\\.0"_s, u"CMakeLists\\.txt:3"_s),
                       u"::error file=README\\.md,line=4,title=TSUZURI::"_s +
                           version.arg(u"1\\.4\\.0"_s, u"CMakeLists\\.txt:3"_s)};
    // Naming a source goes past the order of auto: 1.4.1 is expected although CMakeLists.txt, with
    // 1.4.0, is there too.
    QTest::newRow("npm: package.json's line")
        << QStringList{u"README.md"_s}
        << QStringList{u"check"_s, u"README.md"_s, u"--version-from"_s,
                       u"npm"_s,   u"--format"_s,  u"github"_s}
        << QStringList{u"::error file=README\\.md,line=4,title=TSUZURI::"_s +
                       version.arg(u"1\\.4\\.1"_s, u"package\\.json:3"_s)};
    // A tag has no file and line, so the finding names the tag itself. The v shows in that name
    // but not in the version: v1.3.9 gives 1.3.9.
    QTest::newRow("git: the tag without its v")
        << QStringList{u"README.md"_s}
        << QStringList{u"check"_s, u"README.md"_s, u"--version-from"_s,
                       u"git"_s,   u"--format"_s,  u"github"_s}
        << QStringList{u"::error file=README\\.md,line=4,title=TSUZURI::"_s +
                       version.arg(u"1\\.3\\.9"_s, u"git のタグ v1\\.3\\.9"_s)};
    // A read-me in a folder of its own has no build file there: auto goes
    // on to git, which answers for every folder of the repository, unless
    // --project names the project.
    QTest::newRow("a read-me's own folder by default")
        << QStringList{u"docs/README.md"_s}
        << QStringList{u"check"_s, u"docs/README.md"_s, u"--version-from"_s,
                       u"auto"_s,  u"--format"_s,       u"github"_s}
        << QStringList{u"::error file=docs/README\\.md,line=4,title=TSUZURI::"_s +
                       version.arg(u"1\\.3\\.9"_s, u"git のタグ v1\\.3\\.9"_s)};
    // The same read-me as in the row above, but "." makes the root the project, so CMakeLists.txt
    // answers with 1.4.0 before git is reached.
    QTest::newRow("--project") << QStringList{u"docs/README.md"_s}
                               << QStringList{u"check"_s,    u"docs/README.md"_s, u"--project"_s,
                                              u"."_s,        u"--version-from"_s, u"auto"_s,
                                              u"--format"_s, u"github"_s}
                               << QStringList{
                                      u"::error file=docs/README\\.md,line=4,title=TSUZURI::"_s +
                                      version.arg(u"1\\.4\\.0"_s, u"CMakeLists\\.txt:3"_s)};
    // Each fact from the first source that has it, on its own line.
    QTest::newRow("--facts-from auto, a text read-me")
        << QStringList{u"Read Me.txt"_s}
        << QStringList{u"check"_s, u"Read Me.txt"_s, u"--facts-from"_s,
                       u"auto"_s,  u"--format"_s,    u"github"_s}
        << QStringList{
               u"::error file=Read Me\\.txt,line=2,title=TSUZURI::ソフト名: Read Meは「」、"
               u"正しくは「tsuzuri-demo」（CMakeLists\\.txt:2）"_s,
               u"::error file=Read Me\\.txt,line=3,title=TSUZURI::作成者: Read Meは「」、"
               u"正しくは「Yamada Taro」（package\\.json:4）"_s,
               u"::error file=Read Me\\.txt,line=4,title=TSUZURI::"_s +
                   version.arg(u"1\\.4\\.0"_s, u"CMakeLists\\.txt:3"_s),
               u"::error file=Read Me\\.txt,line=10,title=TSUZURI::HOMEPAGE: Read Meは"
               u"「http://」、正しくは「https://example\\.com/demo」（CMakeLists\\.txt:5）"_s,
               u"::error file=Read Me\\.txt,line=11,title=TSUZURI::MAIL: Read Meは「」、"
               u"正しくは「taro@example\\.jp」（package\\.json:4）"_s};
    // --version-from's version over the one --facts-from has.
    QTest::newRow("--facts-from npm --version-from git")
        << QStringList{u"README.md"_s}
        << QStringList{u"check"_s,          u"README.md"_s, u"--facts-from"_s, u"npm"_s,
                       u"--version-from"_s, u"git"_s,       u"--format"_s,     u"github"_s}
        << QStringList{u"::error file=README\\.md,line=1,title=TSUZURI::ソフト名: Read Meは「」、"
                       u"正しくは「tsuzuri-demo-npm」（package\\.json:2）"_s,
                       u"::error file=README\\.md,line=3,title=TSUZURI::作成者: Read Meは「」、"
                       u"正しくは「Yamada Taro」（package\\.json:4）"_s,
                       u"::error file=README\\.md,line=4,title=TSUZURI::"_s +
                           version.arg(u"1\\.3\\.9"_s, u"git のタグ v1\\.3\\.9"_s),
                       u"::error file=README\\.md,line=10,title=TSUZURI::HOMEPAGE: Read Meは"
                       u"「http://」、正しくは「https://example\\.com/npm」（package\\.json:5）"_s,
                       u"::error file=README\\.md,line=11,title=TSUZURI::MAIL: Read Meは「」、"
                       u"正しくは「taro@example\\.jp」（package\\.json:4）"_s};
}

void TestReleaseGate::findsWhatDiffersFromTheProject()
{
    QFETCH(QStringList, readmes);
    // This is a local copy that is changed further down, where "github" is swapped for "json".
    // Every row therefore needs "github" among its arguments.
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, annotations);
    QVERIFY(makeStaleReadmes(root_, readmes));
    // The bytes are kept so that the end of the test can show that check only reports and writes
    // nothing.
    QList<QByteArray> before;
    for (const QString &readme : std::as_const(readmes))
        before << readBytes(QDir(root_).filePath(readme));

    const Run run = runProgram(arguments, root_);
    // 1 means that differences were found, as opposed to 2 for a check that could not be made.
    QCOMPARE(run.status, 1);
    const QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
    // The count comes first: it catches a finding too many, and it keeps at(i) below within the
    // list of patterns.
    QCOMPARE(lines.size(), annotations.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // The anchors make the pattern cover the whole line, so extra text before or after it
        // fails as well.
        const QRegularExpression pattern(u"^"_s + annotations.at(i) + u"$"_s);
        QVERIFY2(pattern.match(lines.at(i)).hasMatch(), qPrintable(lines.at(i)));
    }
    // The text report names the same place on standard error.
    for (const QString &readme : std::as_const(readmes))
        QVERIFY2(run.err.contains(u"更新が要ります: "_s + QDir::toNativeSeparators(readme)),
                 qPrintable(run.err));
    // The annotations write the path with "/" on every platform, while the text report looked at
    // above uses the platform's own separators.
    for (qsizetype i = 0; i < readmes.size(); ++i)
        QCOMPARE(readBytes(QDir(root_).filePath(readmes.at(i))), before.at(i));

    // The JSON report carries the source as a value of its own.
    arguments.replace(arguments.indexOf(u"github"_s), u"json"_s);
    const Run json = runProgram(arguments, root_);
    QCOMPARE(json.status, 1);
    // With --format json each read-me has its own line, so the first line alone is parsed, which
    // is the report on the first read-me.
    const QJsonObject first =
        QJsonDocument::fromJson(json.out.section(u'\n', 0, 0).toUtf8()).object();
    const QJsonArray findings = first.value(u"findings"_s).toArray();
    // Without this an empty list would pass, as the loop below would have nothing to look at.
    QVERIFY(!findings.isEmpty());
    for (const QJsonValue &finding : findings)
        QVERIFY(!finding.toObject().value(u"source"_s).toString().isEmpty());
}

void TestReleaseGate::updateBringsTheReadmesInLine_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("option");
    // These are looked for anywhere in the text, and each of them must be in both read-mes.
    QTest::addColumn<QStringList>("lines"); // lines the read-mes hold afterwards

    // This option brings in the version and nothing else, so no other fact is expected in the
    // files.
    QTest::newRow("--version-from auto")
        << u"auto"_s << u"--version-from"_s << QStringList{u"1.4.0"_s};
    // The values come from two sources: the author and the mail address from package.json, the
    // other three from CMakeLists.txt.
    QTest::newRow("--facts-from auto")
        << u"auto"_s << u"--facts-from"_s
        << QStringList{u"tsuzuri-demo"_s, u"Yamada Taro"_s, u"1.4.0"_s,
                       u"https://example.com/demo"_s, u"taro@example.jp"_s};
}

// Runs check, update and check again with the same option and source, so the statuses must go 1,
// 0, 0. This holds update to the rule that what it writes is what check accepts.
void TestReleaseGate::updateBringsTheReadmesInLine()
{
    QFETCH(QString, from);
    QFETCH(QString, option);
    QFETCH(QStringList, lines);
    const QStringList readmes{u"Read Me.txt"_s, u"README.md"_s};
    QVERIFY(makeStaleReadmes(root_, readmes));
    const QStringList check = QStringList{u"check"_s} + readmes + QStringList{option, from};

    // If the read-mes were already in line, the later 0 would prove nothing about the update.
    QCOMPARE(runProgram(check, root_).status, 1);
    const Run update =
        runProgram(QStringList{u"update"_s} + readmes + QStringList{option, from}, root_);
    QCOMPARE(update.status, 0);
    for (const QString &readme : readmes) {
        // The two read-mes may differ in encoding, so both go through textOf() before their text
        // is searched.
        const QString text = textOf(readBytes(QDir(root_).filePath(readme)));
        for (const QString &line : lines)
            QVERIFY2(text.contains(line), qPrintable(readme + u": "_s + line));
        // The new version has to replace the old one; a read-me holding both would fail here.
        QVERIFY2(!text.contains(u"1.3.0"_s), qPrintable(text));
    }
    // After the update standard output stays empty, and standard error says that README.md needs
    // no change.
    const Run after = runProgram(check, root_);
    QCOMPARE(after.status, 0);
    QVERIFY2(after.err.contains(u"変更はありません: README.md"_s), qPrintable(after.err));
    QVERIFY(after.out.isEmpty());
}

void TestReleaseGate::newTakesTheProjectsFacts_data()
{
    QTest::addColumn<QString>("readme");
    QTest::addRow("Markdown") << u"README.md"_s;
    QTest::addRow("code page 932") << u"Read Me.txt"_s;
}

// No read-me is made beforehand, as new has to create the file itself. Both checks must then find
// nothing, which shows that new and check take the same values from the project.
void TestReleaseGate::newTakesTheProjectsFacts()
{
    QFETCH(QString, readme);
    const Run made = runProgram({u"new"_s, readme, u"--facts-from"_s, u"auto"_s}, root_);
    QCOMPARE(made.status, 0);
    const QString text = textOf(readBytes(QDir(root_).filePath(readme)));
    for (const QString &value : {u"tsuzuri-demo"_s, u"Yamada Taro"_s, u"1.4.0"_s,
                                 u"https://example.com/demo"_s, u"taro@example.jp"_s})
        QVERIFY2(text.contains(value), qPrintable(value));
    // --facts-from covers the version too, so a file made with it has to pass the check for either
    // option.
    for (const QString &option : {u"--version-from"_s, u"--facts-from"_s}) {
        const Run check = runProgram({u"check"_s, readme, option, u"auto"_s}, root_);
        QCOMPARE(check.status, 0);
        QVERIFY(check.out.isEmpty());
    }
}

void TestReleaseGate::givenValuesOutrankTheProject()
{
    // The title, version and date are given as options, while the author is left for the project
    // to fill in.
    const Run made =
        runProgram({u"new"_s, u"README.md"_s, u"--facts-from"_s, u"auto"_s, u"--set"_s,
                    u"title=Another"_s, u"--version"_s, u"2.0"_s, u"--date"_s, u"2026-12-20"_s},
                   root_);
    QCOMPARE(made.status, 0);
    const QString text = textOf(readBytes(QDir(root_).filePath(u"README.md"_s)));
    QVERIFY2(text.startsWith(u"# Another\n"_s), qPrintable(text));
    QVERIFY2(text.contains(u"- バージョン: 2.0\n"_s), qPrintable(text));
    // The date is given with hyphens but written in the read-me's own style, with slashes.
    QVERIFY2(text.contains(u"- 作成日時: 2026/12/20\n"_s), qPrintable(text));
    QVERIFY2(text.contains(u"Yamada Taro"_s), qPrintable(text));

    // An option's value is no finding of the project's: no source with it.
    const Run check = runProgram(
        {u"check"_s, u"README.md"_s, u"--facts-from"_s, u"auto"_s, u"--format"_s, u"github"_s},
        root_);
    // This check knows nothing of the options given to new, so the title and the version now count
    // as differences from the project.
    QCOMPARE(check.status, 1);
    QVERIFY2(check.out.contains(u"正しくは「tsuzuri-demo」（CMakeLists.txt:2）"_s),
             qPrintable(check.out));
    QVERIFY2(check.out.contains(u"正しくは「1.4.0」（CMakeLists.txt:3）"_s), qPrintable(check.out));
    // The author came from the project and still agrees with it, so it must not appear among the
    // findings.
    QVERIFY2(!check.out.contains(u"作成者"_s), qPrintable(check.out));
}

void TestReleaseGate::readsAProgramsVersionResource_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QStringList>("findings"); // in order, each "line|value|where"

    // The resource has a name and a company too, but this option asks for the version alone, so
    // there is one finding.
    QTest::newRow("--version-from exe:PATH")
        << u"--version-from"_s << QStringList{u"4|1.4.0|ProductVersion"_s};
    // The Japanese block of the sample, as the reader prefers it.
    QTest::newRow("--facts-from exe:PATH")
        << u"--facts-from"_s
        << QStringList{u"2|つづり見本|ProductName"_s, u"3|綴り工房|CompanyName"_s,
                       u"4|1.4.0|ProductVersion"_s};
}

void TestReleaseGate::readsAProgramsVersionResource()
{
    QFETCH(QString, option);
    QFETCH(QStringList, findings);
    QVERIFY(makeStaleReadmes(root_, {u"Read Me.txt"_s}));
    // The program is put beside the project folder, so it is reached through ".." and is no part
    // of the repository.
    const QString program = dir_->filePath(u"bin/app.exe"_s);
    QVERIFY(QDir().mkpath(QFileInfo(program).path()));
    // QFile::copy makes no folders and does not overwrite, so the folder is made first and the
    // target must not exist yet.
    QVERIFY(QFile::copy(sampleProgram(), program));
    // root_ is both the program's working folder and the folder of the read-me, and the path
    // starts from there.
    const QString from = u"exe:../bin/app.exe"_s;

    const Run check =
        runProgram({u"check"_s, u"Read Me.txt"_s, option, from, u"--format"_s, u"github"_s}, root_);
    QCOMPARE(check.status, 1);
    const QStringList lines = check.out.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), findings.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // The parts are the line, the value and the name of the resource entry, in that order.
        const QStringList want = findings.at(i).split(u'|');
        QVERIFY2(lines.at(i).startsWith(u"::error file=Read Me.txt,line=%1,"_s.arg(want.at(0))),
                 qPrintable(lines.at(i)));
        // The report shows the program's path in the platform's separators, whatever the option
        // was written with.
        QVERIFY2(lines.at(i).endsWith(u"正しくは「%1」（%2 の %3）"_s.arg(
                     want.at(1), QDir::toNativeSeparators(u"../bin/app.exe"_s), want.at(2))),
                 qPrintable(lines.at(i)));
    }
    // After the update the check must find nothing, so the Japanese name and company have to
    // survive being written to the read-me and read back.
    QCOMPARE(runProgram({u"update"_s, u"Read Me.txt"_s, option, from}, root_).status, 0);
    QCOMPARE(runProgram({u"check"_s, u"Read Me.txt"_s, option, from}, root_).status, 0);
}

void TestReleaseGate::refusesWhatTheProjectCannotGive_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("setup"); // a file to write first: "path=content", or empty
    QTest::addColumn<QString>("reason");

    const QString readme = u"README.md"_s;
    // check and update must refuse for the same reasons, so each of these rows is made once for
    // each of them. addRow takes a printf format, hence the bytes of the command's name.
    for (const QString &command : {u"check"_s, u"update"_s}) {
        const QByteArray name = command.toUtf8();
        // auto passes over a source that is not there, but a source asked for by name has to
        // exist.
        QTest::addRow("%s: no Cargo.toml", name.constData())
            << command << QStringList{readme, u"--version-from"_s, u"cargo"_s} << QString()
            << u"Cargo.toml がありません"_s;
        QTest::addRow("%s: a program that is not there", name.constData())
            << command << QStringList{readme, u"--version-from"_s, u"exe:missing.exe"_s}
            << QString() << u"プログラム「missing.exe」がありません"_s;
        // package.json exists, so the reason has to differ from that for a missing program: the
        // file was found but has no version resource to read.
        QTest::addRow("%s: a file that is no program", name.constData())
            << command << QStringList{readme, u"--facts-from"_s, u"exe:package.json"_s} << QString()
            << u"プログラム「package.json」のバージョン情報を読めません"_s;
        // The setup replaces the project's CMakeLists.txt with a single line, hence ":1" in the
        // reason. The variable is not expanded, and its name is quoted as written.
        QTest::addRow("%s: a version through a variable", name.constData())
            << command << QStringList{readme, u"--version-from"_s, u"cmake"_s}
            << u"CMakeLists.txt=project(demo VERSION ${DEMO_VERSION})\n"_s
            << u"CMakeLists.txt:1 のバージョン「${DEMO_VERSION}」は変数を使っていて"_s;
        // The file is there and is valid JSON, but it holds none of the facts, and that is refused
        // too, not taken as nothing to compare.
        QTest::addRow("%s: --facts-from, a source with no fact", name.constData())
            << command << QStringList{readme, u"--facts-from"_s, u"npm"_s} << u"package.json={}\n"_s
            << u"npm には読み込める値がありません"_s;
    }
    QTest::newRow("an unknown source")
        << u"check"_s << QStringList{readme, u"--version-from"_s, u"make"_s} << QString()
        << u"読み込み元「make」はありません（cmake, npm, cargo, python, dotnet, git, exe:PATH, "
           u"auto のどれかです）"_s;
    QTest::newRow("exe without a path")
        << u"check"_s << QStringList{readme, u"--facts-from"_s, u"exe:"_s} << QString()
        << u"exe: の後にプログラムのパスを書きます"_s;
    // The version would be given twice, with 2 and with the project's own. The command refuses
    // instead of choosing, and the next row does the same for --set.
    QTest::newRow("--version as well")
        << u"update"_s
        << QStringList{readme, u"--version-from"_s, u"auto"_s, u"--version"_s, u"2"_s} << QString()
        << u"--version-from と --version は一緒に使えません"_s;
    QTest::newRow("--set version= as well")
        << u"update"_s
        << QStringList{readme, u"--version-from"_s, u"auto"_s, u"--set"_s, u"version=2"_s}
        << QString() << u"--version-from と --set の version は一緒に使えません"_s;
    // new stops before it creates anything, so fresh.md must not be left behind, not even empty.
    QTest::newRow("new: the file is not made")
        << u"new"_s << QStringList{u"fresh.md"_s, u"--facts-from"_s, u"cargo"_s} << QString()
        << u"Cargo.toml がありません"_s;
}

void TestReleaseGate::refusesWhatTheProjectCannotGive()
{
    QFETCH(QString, command);
    QFETCH(QStringList, arguments);
    QFETCH(QString, setup);
    QFETCH(QString, reason);
    QVERIFY(makeStaleReadmes(root_, {u"README.md"_s, u"docs/README.md"_s}));
    if (!setup.isEmpty()) {
        // Only the first "=" divides the path from the content, so the content may have more of
        // them.
        const qsizetype eq = setup.indexOf(u'=');
        QVERIFY(writeBytes(QDir(root_).filePath(setup.left(eq)), setup.mid(eq + 1).toUtf8()));
    }
    // A second read-me that would be fine on its own is not written either.
    const QByteArray before = readBytes(QDir(root_).filePath(u"README.md"_s));
    // 2 tells a refused command from differences found, and the read-me must keep its bytes even
    // when the command is update.
    const Run run = runProgram(QStringList{command} + arguments, root_);
    QCOMPARE(run.status, 2);
    QVERIFY2(run.err.contains(reason), qPrintable(run.err));
    QCOMPARE(readBytes(QDir(root_).filePath(u"README.md"_s)), before);
    QVERIFY(!QFileInfo::exists(QDir(root_).filePath(u"fresh.md"_s)));

    // The same reason as an annotation on the file.
    const Run github = runProgram(
        QStringList{command} + arguments + QStringList{u"--format"_s, u"github"_s}, root_);
    // The first run changed nothing, so the second meets the same project and has to give the same
    // reason, this time on standard output.
    QCOMPARE(github.status, 2);
    QVERIFY2(github.out.startsWith(u"::error "_s), qPrintable(github.out));
    QVERIFY2(github.out.contains(reason), qPrintable(github.out));
}

// Each row's count is the number of read-mes plus the number of project files. For two read-mes
// and --version-from auto that is 2 and CMakeLists.txt, so 3; reading the project again for each
// read-me would give 4.
void TestReleaseGate::readsEachProjectOnce_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("reads"); // files read: the read-mes and the project files

    // The version is CMake's: nothing after it is read, git not run.
    QTest::newRow("--version-from auto, two read-mes in one folder")
        << QStringList{u"Read Me.txt"_s, u"README.md"_s, u"--version-from"_s, u"auto"_s} << 3;
    // As the source is named, package.json is the only project file read; CMakeLists.txt would
    // make it 4.
    QTest::newRow("--version-from npm")
        << QStringList{u"Read Me.txt"_s, u"README.md"_s, u"--version-from"_s, u"npm"_s} << 3;
    // Two read-mes, CMakeLists.txt and package.json make 4. Both options need CMakeLists.txt, and
    // it still counts once.
    QTest::newRow("--facts-from auto and --version-from cmake")
        << QStringList{u"Read Me.txt"_s, u"README.md"_s,      u"--facts-from"_s,
                       u"auto"_s,        u"--version-from"_s, u"cmake"_s}
        << 4;
    // Read-mes in two folders, one project.
    QTest::newRow("--project") << QStringList{u"Read Me.txt"_s,
                                              u"README.md"_s,
                                              u"docs/README.md"_s,
                                              u"--version-from"_s,
                                              u"cmake"_s,
                                              u"--project"_s,
                                              u"."_s}
                               << 4;
    // The path is absolute, so it means the same program for all three read-mes, and the loop that
    // makes paths absolute leaves it alone. Three read-mes and one program make 4.
    QTest::newRow("a program for every read-me")
        << QStringList{u"Read Me.txt"_s, u"README.md"_s, u"docs/README.md"_s, u"--version-from"_s,
                       u"exe:" TSUZURI_TEST_DATA "/peversion-sample.exe"_s}
        << 4;
}

void TestReleaseGate::readsEachProjectOnce()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, reads);
    QVERIFY(makeStaleReadmes(root_, {u"Read Me.txt"_s, u"README.md"_s, u"docs/README.md"_s}));
    // In this process, so that the reads can be counted; the paths made
    // absolute, as the current folder stays the test's.
    for (QString &argument : arguments) {
        // Only the read-mes and the "." of --project are paths below the project; options and
        // names of sources pass through unchanged.
        if (argument.endsWith(u".md"_s) || argument.endsWith(u".txt"_s) || argument == u"."_s)
            argument = QDir(root_).filePath(argument);
    }
    QString err;
    // Only the second handler is set; it collects the text that the test looks through for the
    // command's own errors.
    const ScriptOutput output{{}, [&](const QString &text) { err += text; }};
    // The counter runs for the whole process, so only the difference across the call is compared.
    // The read-mes were made by a child process and do not add to it.
    const quint64 before = platform::wholeFileReads();
    const int status = runScriptCommand(QStringList{u"tsuzuri"_s, u"check"_s} + arguments, output);
    QCOMPARE(platform::wholeFileReads() - before, quint64(reads));
    // A line that begins with the command's name would mean it gave up with an error, and a low
    // count of reads would then show nothing. The status of 1 confirms that the comparison was
    // carried through.
    QVERIFY2(!err.contains(u"tsuzuri check:"_s), qPrintable(err));
    QCOMPARE(status, 1);
}

// Gives the tests a QCoreApplication but no GUI, so they run without a display. The .moc file is
// included below because the class with Q_OBJECT is defined in this source and not in a header.
QTEST_GUILESS_MAIN(TestReleaseGate)
#include "tst_releasegate.moc"
