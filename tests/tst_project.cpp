// The project reader: small projects made here, each fact with its file and
// line, the order in which sources win, the reasons a source gives nothing,
// and each project file read once.
#include "document/settei.h"
#include "fixtures.h"
#include "platform/savefile.h"
#include "project/projectfacts.h"
#include "project/projectsources.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tsuzuri;
using tsuzuri::examples::gitProgram;
using tsuzuri::examples::runGit;
using namespace tsuzuri::project;

namespace {

/// The files of a project, each a path below the temporary folder and its
/// content.
struct Files
{
    QList<QPair<QString, QByteArray>> list;
    Files &operator()(const QString &path, const QByteArray &content)
    {
        list.append({path, content});
        return *this;
    }
};

/// A git repository made in the project's folder: a commit, the tag
/// v1.2.0, an ssh origin and a user set in the repository itself.
enum class Git { None, Repository };

} // namespace

Q_DECLARE_METATYPE(Files)
Q_DECLARE_METATYPE(Git)
Q_DECLARE_METATYPE(tsuzuri::project::SourceKind)

namespace {

bool makeRepository(const QString &folder, const QString &tag = u"v1.2.0"_s)
{
    return runGit(folder, {u"init"_s, u"-q"_s}) &&
           runGit(folder, {u"config"_s, u"user.name"_s, u"Git Taro"_s}) &&
           runGit(folder, {u"config"_s, u"user.email"_s, u"taro@git.example"_s}) &&
           runGit(folder, {u"config"_s, u"commit.gpgsign"_s, u"false"_s}) &&
           runGit(folder, {u"remote"_s, u"add"_s, u"origin"_s, u"git@github.com:u/r.git"_s}) &&
           runGit(folder, {u"add"_s, u"-A"_s}) &&
           runGit(folder, {u"commit"_s, u"-q"_s, u"--allow-empty"_s, u"-m"_s, u"first"_s}) &&
           (tag.isEmpty() || runGit(folder, {u"tag"_s, tag}));
}

bool writeFiles(const QString &root, const Files &files)
{
    for (const auto &[path, content] : files.list) {
        const QString full = QDir(root).filePath(path);
        if (!QDir().mkpath(QFileInfo(full).absolutePath()))
            return false;
        QFile f(full);
        if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
            return false;
    }
    return true;
}

/// A fact as one line: "field|value|place", and "|variable" for one that
/// is not literal.
QString describe(const ProjectFact &f, const QString &folder)
{
    return u"%1|%2|%3"_s.arg(f.field, f.value, factPlace(f, folder)) +
           (f.literal ? QString() : u"|variable"_s);
}

QStringList describe(const QList<ProjectFact> &facts, const QString &folder)
{
    QStringList lines;
    for (const ProjectFact &f : facts)
        lines.append(describe(f, folder));
    return lines;
}

} // namespace

class TestProject : public QObject
{
    Q_OBJECT

private slots:
    void namesFieldsOfTheRecord();
    void readsEachFactWithItsPlace_data();
    void readsEachFactWithItsPlace();
    void putsTheBuildFileFirstWhenSourcesDisagree();
    void readsEachProjectFileOnce();
    void tellsWhySourceHasNoFact_data();
    void tellsWhySourceHasNoFact();
    void ignoresGitVariablesThatPointElsewhere();
    void givesUpOnGitThatHangs();
    void makesHomePagesOfRemotes_data();
    void makesHomePagesOfRemotes();
    void readsPeopleAndTags_data();
    void readsPeopleAndTags();
};

void TestProject::namesFieldsOfTheRecord()
{
    // The facts name the record's fields as the field table does, and each
    // is one the command line can set.
    for (const QString &name : projectFields()) {
        const SetteiField *field = setteiField(name);
        QVERIFY2(field, qPrintable(name));
        QVERIFY(field->text);
        QVERIFY(!field->key.isEmpty());
    }
    for (SourceKind kind : sourceKinds())
        QCOMPARE(sourceKindNamed(sourceKindName(kind).toUpper()), kind);
    QCOMPARE(sourceNames(), QStringList({u"cmake"_s, u"npm"_s, u"cargo"_s, u"python"_s, u"dotnet"_s,
                                         u"git"_s, u"auto"_s}));
}

void TestProject::readsEachFactWithItsPlace_data()
{
    QTest::addColumn<Files>("files");
    QTest::addColumn<Git>("git");
    QTest::addColumn<QString>("folder"); // below the temporary folder
    QTest::addColumn<SourceKind>("kind");
    QTest::addColumn<QStringList>("facts");

    QTest::newRow("cmake, literal")
        << Files()(u"CMakeLists.txt"_s, "cmake_minimum_required(VERSION 3.16)\n"
                                        "# project(Commented VERSION 9.9)\n"
                                        "project(Hello\n"
                                        "    VERSION 1.4.0\n"
                                        "    DESCRIPTION \"A (small) \\\"demo\\\"\"\n"
                                        "    HOMEPAGE_URL \"https://example.org/hello\"\n"
                                        "    LANGUAGES CXX)\n"
                                        "project(Second VERSION 2.0)\n")
        << Git::None << QString() << SourceKind::CMake
        << QStringList{u"title|Hello|CMakeLists.txt:3"_s, u"ver|1.4.0|CMakeLists.txt:4"_s,
                       u"hp|https://example.org/hello|CMakeLists.txt:6"_s};
    QTest::newRow("cmake, variables, brackets, a function and comments")
        << Files()(u"CMakeLists.txt"_s,
                   "\xEF\xBB\xBF"
                   "function(helper)\n"
                   "  project(Inner VERSION 0.1)\n"
                   "endfunction()\n"
                   "#[[ project(InComment VERSION 0.2)\n"
                   "]] # project(x)\n"
                   "PROJECT ( [=[Bracket ]] Name]=] VERSION ${HELLO_VERSION}\n"
                   "  #[==[ a comment ]==] HOMEPAGE_URL \"https://x.example/${SUB}\")\n")
        << Git::None << QString() << SourceKind::CMake
        << QStringList{u"title|Bracket ]] Name|CMakeLists.txt:6"_s,
                       u"ver|${HELLO_VERSION}|CMakeLists.txt:6|variable"_s,
                       u"hp|https://x.example/${SUB}|CMakeLists.txt:7|variable"_s};
    QTest::newRow("cmake, a dollar that is no variable")
        << Files()(u"CMakeLists.txt"_s,
                   "project(X VERSION \"\\${V}\" HOMEPAGE_URL [=[https://x.example/${Y}]=])\n")
        << Git::None << QString() << SourceKind::CMake
        << QStringList{u"title|X|CMakeLists.txt:1"_s, u"ver|${V}|CMakeLists.txt:1"_s,
                       u"hp|https://x.example/${Y}|CMakeLists.txt:1"_s};
    QTest::newRow("package.json, author as a string")
        << Files()(u"package.json"_s,
                   "{\n"
                   "  \"name\": \"hello\",\n"
                   "  \"version\": \"2.0.1\",\n"
                   "  \"scripts\": { \"name\": \"not this\" },\n"
                   "  \"author\": \"Taro Yamada <taro@example.jp> (https://taro.example.jp)\",\n"
                   "  \"homepage\": \"https://example.jp/hello\"\n"
                   "}\n")
        << Git::None << QString() << SourceKind::Npm
        << QStringList{u"title|hello|package.json:2"_s, u"sakusya|Taro Yamada|package.json:5"_s,
                       u"ver|2.0.1|package.json:3"_s,
                       u"hp|https://example.jp/hello|package.json:6"_s,
                       u"mail|taro@example.jp|package.json:5"_s};
    QTest::newRow("package.json, author as an object")
        << Files()(u"package.json"_s, "{\"version\": \"0.9.0\", \"author\": {\n"
                                      "    \"url\": \"https://hanako.example\",\n"
                                      "    \"email\": \"hanako@example.jp\",\n"
                                      "    \"name\": \"\\u82b1\\u5b50\"\n"
                                      "  }\n"
                                      "}")
        << Git::None << QString() << SourceKind::Npm
        << QStringList{u"sakusya|花子|package.json:4"_s, u"ver|0.9.0|package.json:1"_s,
                       u"mail|hanako@example.jp|package.json:3"_s};
    QTest::newRow("cargo, inherited from the workspace above")
        << Files()(u"Cargo.toml"_s, "[workspace]\n"
                                    "members = [\"crates/app\"]\n"
                                    "\n"
                                    "[workspace.package]\n"
                                    "version = \"3.1.0\"\n"
                                    "authors = [\"Hanako <hanako@example.jp>\", \"Jiro\"]\n"
                                    "repository = \"https://github.com/h/app\"\n")(
               u"crates/Cargo.toml"_s, "[package]\nname = \"not a workspace\"\n")(
               u"crates/app/Cargo.toml"_s, "[package]\n"
                                           "name = \"app\"\n"
                                           "version.workspace = true\n"
                                           "authors = { workspace = true }\n"
                                           "repository.workspace = true\n")
        << Git::None << u"crates/app"_s << SourceKind::Cargo
        << QStringList{u"title|app|Cargo.toml:2"_s, u"sakusya|Hanako, Jiro|../../Cargo.toml:6"_s,
                       u"ver|3.1.0|../../Cargo.toml:5"_s,
                       u"hp|https://github.com/h/app|../../Cargo.toml:7"_s,
                       u"mail|hanako@example.jp|../../Cargo.toml:6"_s};
    QTest::newRow("cargo, its own values, homepage over repository")
        << Files()(u"Cargo.toml"_s, "[package]\n"
                                    "name = \"tool\"\n"
                                    "version = \"0.4.0\"\n"
                                    "repository = \"https://github.com/t/tool\"\n"
                                    "homepage = \"https://tool.example\"\n")
        << Git::None << QString() << SourceKind::Cargo
        << QStringList{u"title|tool|Cargo.toml:2"_s, u"ver|0.4.0|Cargo.toml:3"_s,
                       u"hp|https://tool.example|Cargo.toml:5"_s};
    QTest::newRow("pyproject, a static version")
        << Files()(u"pyproject.toml"_s, "[project]\n"
                                        "name = \"hello-py\"\n"
                                        "version = \"0.3.2\"\n"
                                        "authors = [\n"
                                        "  { email = \"first@example.jp\" },\n"
                                        "  { name = \"Saburo\", email = \"saburo@example.jp\" },\n"
                                        "]\n"
                                        "\n"
                                        "[project.urls]\n"
                                        "Repository = \"https://github.com/s/hello\"\n"
                                        "Homepage = \"https://example.jp/py\"\n")
        << Git::None << QString() << SourceKind::Python
        << QStringList{u"title|hello-py|pyproject.toml:2"_s, u"sakusya|Saburo|pyproject.toml:6"_s,
                       u"ver|0.3.2|pyproject.toml:3"_s,
                       u"hp|https://example.jp/py|pyproject.toml:11"_s,
                       u"mail|first@example.jp|pyproject.toml:5"_s};
    QTest::newRow("pyproject, a dynamic version from the tag")
        << Files()(u"pyproject.toml"_s, "[project]\n"
                                        "name = \"dyn\"\n"
                                        "dynamic = [\"readme\",\n"
                                        "  \"version\"]\n")
        << Git::Repository << QString() << SourceKind::Python
        << QStringList{u"title|dyn|pyproject.toml:2"_s, u"ver|1.2.0|pyproject.toml:4"_s};
    QTest::newRow("pyproject in Japanese")
        << Files()(u"pyproject.toml"_s, "[project]\n"
                                        "name = \"つづり、試作。\"\n"
                                        "description = \"\"\"かな、カナ、漢字。\\\n"
                                        "  、続き\"\"\"\n"
                                        "version = \"1.0\"\n"
                                        "authors = [{ name = \"山田　太郎\" }] # 作者、一人\n")
        << Git::None << QString() << SourceKind::Python
        << QStringList{u"title|つづり、試作。|pyproject.toml:2"_s,
                       u"sakusya|山田　太郎|pyproject.toml:6"_s, u"ver|1.0|pyproject.toml:5"_s};
    QTest::newRow("poetry") << Files()(u"pyproject.toml"_s,
                                       "[tool.poetry]\n"
                                       "name = \"poet\"\n"
                                       "version = \"1.0.0b1\"\n"
                                       "authors = [\"Shiro <shiro@example.jp>\"]\n"
                                       "repository = \"https://github.com/s/poet\"\n")
                            << Git::None << QString() << SourceKind::Python
                            << QStringList{u"title|poet|pyproject.toml:2"_s,
                                           u"sakusya|Shiro|pyproject.toml:4"_s,
                                           u"ver|1.0.0b1|pyproject.toml:3"_s,
                                           u"hp|https://github.com/s/poet|pyproject.toml:5"_s,
                                           u"mail|shiro@example.jp|pyproject.toml:4"_s};
    QTest::newRow("csproj, the SDK's defaults")
        << Files()(u"Hello.csproj"_s, "<Project Sdk=\"Microsoft.NET.Sdk\">\n"
                                      "  <PropertyGroup>\n"
                                      "    <OutputType>Exe</OutputType>\n"
                                      "    <Product>Hello</Product>\n"
                                      "    <Company>Hello</Company>\n"
                                      "    <Authors>Hello</Authors>\n"
                                      "    <Version>1.0.0</Version>\n"
                                      "  </PropertyGroup>\n"
                                      "</Project>\n")
        << Git::None << QString() << SourceKind::DotNet
        << QStringList{u"ver|1.0.0|Hello.csproj:7"_s};
    QTest::newRow("csproj over Directory.Build.props")
        << Files()(u"Directory.Build.props"_s,
                   "<Project>\n"
                   "  <PropertyGroup>\n"
                   "    <Company>Props Inc.</Company>\n"
                   "    <Product>From props</Product>\n"
                   "    <PackageProjectUrl>https://props.example</PackageProjectUrl>\n"
                   "  </PropertyGroup>\n"
                   "</Project>\n")(
               u"src/App.csproj"_s,
               "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
               "<Project Sdk=\"Microsoft.NET.Sdk\">\n"
               "  <PropertyGroup>\n"
               "    <AssemblyName>Shiori</AssemblyName>\n"
               "    <Product>Shiori Reader</Product>\n"
               "    <VersionPrefix>2.5.0</VersionPrefix>\n"
               "    <VersionSuffix>beta</VersionSuffix>\n"
               "    <Version Condition=\"'$(Configuration)' == 'Debug'\">0.0.1</Version>\n"
               "    <PackageProjectUrl>$(RepositoryUrl)</PackageProjectUrl>\n"
               "  </PropertyGroup>\n"
               "  <PropertyGroup Condition=\"'$(CI)' == 'true'\">\n"
               "    <Authors>Only on CI</Authors>\n"
               "  </PropertyGroup>\n"
               "</Project>\n")
        << Git::None << u"src"_s << SourceKind::DotNet
        << QStringList{u"title|Shiori Reader|App.csproj:5"_s,
                       u"sakusya|Props Inc.|../Directory.Build.props:3"_s,
                       u"ver|2.5.0-beta|App.csproj:6"_s,
                       u"hp|$(RepositoryUrl)|App.csproj:9|variable"_s};
    QTest::newRow("git, a tag and an ssh remote")
        << Files()(u"README"_s, "hello\n") << Git::Repository << QString() << SourceKind::Git
        << QStringList{u"sakusya|Git Taro|git の user.name"_s, u"ver|1.2.0|git のタグ v1.2.0"_s,
                       u"hp|https://github.com/u/r|git の remote.origin.url"_s,
                       u"mail|taro@git.example|git の user.email"_s};
}

void TestProject::readsEachFactWithItsPlace()
{
    QFETCH(Files, files);
    QFETCH(Git, git);
    QFETCH(QString, folder);
    QFETCH(SourceKind, kind);
    QFETCH(QStringList, facts);
    if (git == Git::Repository && gitProgram().isEmpty())
        QSKIP("git is not installed");

    QTemporaryDir root;
    QVERIFY(root.isValid());
    QVERIFY(writeFiles(root.path(), files));
    if (git == Git::Repository)
        QVERIFY(makeRepository(root.path()));
    const QString dir = QDir(root.path()).filePath(folder);
    const ProjectReading reading = readProject(dir);

    const SourceReading *source = reading.source(kind);
    QVERIFY(source);
    QVERIFY(source->present);
    QCOMPARE(source->problem, QString());
    QCOMPARE(describe(source->facts, dir), facts);
    // Every fact is a field of the record and names its file as found from
    // the folder; the files of the other kinds gave nothing.
    for (const ProjectFact &f : reading.facts()) {
        QVERIFY(projectFields().contains(f.field));
        QVERIFY(!f.value.isEmpty());
        if (f.source == SourceKind::Git)
            QVERIFY(f.file.isEmpty() && f.line == 0);
        else
            QVERIFY2(QFileInfo::exists(f.file), qPrintable(f.file));
        if (f.source != kind)
            QCOMPARE(f.source, SourceKind::Git); // the repository of a dynamic version
    }
}

void TestProject::putsTheBuildFileFirstWhenSourcesDisagree()
{
    if (gitProgram().isEmpty())
        QSKIP("git is not installed");
    QTemporaryDir root;
    QVERIFY(writeFiles(root.path(),
                       Files()(u"CMakeLists.txt"_s, "project(FromCMake VERSION 1.4.0)\n")(
                           u"package.json"_s, "{\"name\": \"from-npm\", \"version\": \"2.0.0\",\n"
                                              " \"author\": \"Npm Author <npm@example.jp>\"}")(
                           u"pyproject.toml"_s, "[project]\nversion = \"2.5.0\"\n")));
    QVERIFY(makeRepository(root.path(), u"v3.0.0"_s));
    const QString dir = root.path();
    ProjectReading reading = readProject(dir);

    // Every source is shown, in the order of precedence.
    QCOMPARE(describe(reading.facts(), dir),
             QStringList({u"title|FromCMake|CMakeLists.txt:1"_s, u"ver|1.4.0|CMakeLists.txt:1"_s,
                          u"title|from-npm|package.json:1"_s,
                          u"sakusya|Npm Author|package.json:2"_s, u"ver|2.0.0|package.json:1"_s,
                          u"mail|npm@example.jp|package.json:2"_s, u"ver|2.5.0|pyproject.toml:2"_s,
                          u"sakusya|Git Taro|git の user.name"_s, u"ver|3.0.0|git のタグ v3.0.0"_s,
                          u"hp|https://github.com/u/r|git の remote.origin.url"_s,
                          u"mail|taro@git.example|git の user.email"_s}));
    // The build file wins, then the package metadata, then git.
    QCOMPARE(describe(winningFacts(reading.facts()), dir),
             QStringList({u"title|FromCMake|CMakeLists.txt:1"_s,
                          u"sakusya|Npm Author|package.json:2"_s, u"ver|1.4.0|CMakeLists.txt:1"_s,
                          u"hp|https://github.com/u/r|git の remote.origin.url"_s,
                          u"mail|npm@example.jp|package.json:2"_s}));
    QCOMPARE(versionFrom(reading, u"auto")->value, u"1.4.0"_s);
    QCOMPARE(versionFrom(reading, u"npm")->value, u"2.0.0"_s);
    QCOMPARE(versionFrom(reading, u"python")->value, u"2.5.0"_s);
    QCOMPARE(versionFrom(reading, u"git")->value, u"3.0.0"_s);
    QCOMPARE(factFrom(reading, u"mail", u"auto")->source, SourceKind::Npm);

    // A version the build file gives through a variable is never guessed:
    // it is shown, loses to the next source, and asked for by name it is
    // refused with the place.
    QVERIFY(writeFiles(root.path(),
                       Files()(u"CMakeLists.txt"_s, "project(FromCMake\n  VERSION ${V})\n")));
    reading = readProject(dir);
    QCOMPARE(reading.source(SourceKind::CMake)->fact(u"ver")->literal, false);
    QCOMPARE(winningFact(reading.facts(), u"ver")->source, SourceKind::Npm);
    QCOMPARE(versionFrom(reading, u"auto")->value, u"2.0.0"_s);
    const FactAnswer cmake = versionFrom(reading, u"cmake");
    QVERIFY(!cmake);
    QVERIFY2(cmake.reason.contains(u"CMakeLists.txt:2"_s) && cmake.reason.contains(u"${V}"_s),
             qPrintable(cmake.reason));

    // A program's version resource, read elsewhere, takes its place
    // before git.
    SourceReading exe;
    exe.kind = SourceKind::Exe;
    exe.present = true;
    exe.facts = {
        {u"ver"_s, u"9.0.0"_s, SourceKind::Exe, u"app.exe"_s, 0, true, u"ProductVersion"_s}};
    reading.add(exe);
    QCOMPARE(reading.sources.at(reading.sources.size() - 2).kind, SourceKind::Exe);
    QCOMPARE(versionFrom(reading, u"exe")->value, u"9.0.0"_s);
}

void TestProject::readsEachProjectFileOnce()
{
    QTemporaryDir root;
    QVERIFY(writeFiles(
        root.path(),
        Files()(u"Cargo.toml"_s, "[workspace]\n[workspace.package]\nversion = \"1.0.0\"\n")(
            u"app/Cargo.toml"_s,
            "[package]\nname = \"app\"\nversion.workspace = true\nauthors.workspace = true\n")(
            u"app/CMakeLists.txt"_s, "project(app VERSION 1.0.0)\n")(
            u"app/package.json"_s, "{\"name\": \"app\", \"version\": \"1.0.0\"}")(
            u"app/pyproject.toml"_s, "[project]\nname = \"app\"\ndynamic = [\"version\"]\n")(
            u"app/app.csproj"_s, "<Project><PropertyGroup><Version>1.0.0</Version>"
                                 "</PropertyGroup></Project>")(
            u"app/Directory.Build.props"_s, "<Project><PropertyGroup><Authors>A</Authors>"
                                            "</PropertyGroup></Project>")));
    if (!gitProgram().isEmpty())
        QVERIFY(makeRepository(QDir(root.path()).filePath(u"app"_s)));
    const quint64 before = platform::wholeFileReads();
    const ProjectReading reading = readProject(QDir(root.path()).filePath(u"app"_s));
    // The app's six files and the workspace's root, whose two inherited keys
    // are read from one reading of it.
    QCOMPARE(platform::wholeFileReads() - before, quint64(7));
    QCOMPARE(reading.source(SourceKind::Cargo)->fact(u"ver")->value, u"1.0.0"_s);
    QVERIFY(reading.source(SourceKind::DotNet)->fact(u"sakusya"));

    // Asked for one kind, it reads that kind's file alone.
    const quint64 again = platform::wholeFileReads();
    ProjectReadOptions only;
    only.kinds = {SourceKind::Npm};
    const ProjectReading npm = readProject(QDir(root.path()).filePath(u"app"_s), only);
    QCOMPARE(platform::wholeFileReads() - again, quint64(1));
    QCOMPARE(npm.sources.size(), 1);
}

void TestProject::tellsWhySourceHasNoFact_data()
{
    QTest::addColumn<Files>("files");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("reason"); // a part of it; %1 stands for the folder

    QTest::newRow("missing file") << Files() << u"ver"_s << u"cmake"_s
                                  << u"フォルダ「%1」に CMakeLists.txt がありません"_s;
    QTest::newRow("no such key") << Files()(u"package.json"_s, "{\"name\": \"x\"}") << u"ver"_s
                                 << u"npm"_s << u"package.json にバージョンがありません"_s;
    QTest::newRow("not JSON") << Files()(u"package.json"_s, "{\"name\": ") << u"ver"_s << u"npm"_s
                              << u"package.json は JSON として読めません"_s;
    QTest::newRow("not TOML") << Files()(u"Cargo.toml"_s, "[package\nname = 1\n") << u"ver"_s
                              << u"cargo"_s << u"Cargo.toml は TOML として読めません（1 行目"_s;
    QTest::newRow("workspace root missing")
        << Files()(u"Cargo.toml"_s, "[package]\nversion.workspace = true\n") << u"ver"_s
        << u"cargo"_s << u"ワークスペースの Cargo.toml が見つかりません"_s;
    QTest::newRow("named workspace without the key")
        << Files()(u"Cargo.toml"_s, "[package]\nworkspace = \"ws\"\nversion.workspace = true\n")(
               u"ws/Cargo.toml"_s, "[workspace]\n[workspace.package]\nauthors = [\"A\"]\n")
        << u"ver"_s << u"cargo"_s
        << u"Cargo.toml の version はワークスペースの値を使いますが、%1/ws/Cargo.toml の [workspace.package] にありません"_s;
    QTest::newRow("dynamic without git")
        << Files()(u"pyproject.toml"_s, "[project]\ndynamic = [\"version\"]\n") << u"ver"_s
        << u"python"_s << u"dynamic としていますが、git のタグがありません"_s;
    QTest::newRow("not XML") << Files()(u"a.csproj"_s, "<Project><PropertyGroup>") << u"ver"_s
                             << u"dotnet"_s << u"a.csproj は XML として読めません"_s;
    QTest::newRow("two projects") << Files()(u"a.csproj"_s, "<Project/>")(u"b.csproj"_s,
                                                                          "<Project/>")
                                  << u"ver"_s << u"dotnet"_s << u".csproj が 2 個あり"_s;
    QTest::newRow("cmake without project()")
        << Files()(u"CMakeLists.txt"_s, "add_executable(x main.cpp)\n") << u"title"_s << u"cmake"_s
        << u"CMakeLists.txt に project() がありません"_s;
    QTest::newRow("cmake that does not parse")
        << Files()(u"CMakeLists.txt"_s, "set(A 1)\nset(B \"open\n") << u"ver"_s << u"cmake"_s
        << u"CMakeLists.txt の 2 行目を読めません: 引用符が閉じていません"_s;
    QTest::newRow("a folder in no repository")
        << Files() << u"ver"_s << u"git"_s << u"フォルダ「%1」は git のリポジトリにありません"_s;
    QTest::newRow("nothing anywhere")
        << Files()(u"CMakeLists.txt"_s, "project(x)\n") << u"ver"_s << u"auto"_s
        << u"プロジェクトのどこにもバージョンがありません（CMakeLists.txt にバージョンがありません。フォルダ「%1」に package.json がありません"_s;
    QTest::newRow("unknown source")
        << Files() << u"ver"_s << u"make"_s << u"読み込み元「make」はありません（cmake, npm"_s;
}

void TestProject::tellsWhySourceHasNoFact()
{
    QFETCH(Files, files);
    QFETCH(QString, field);
    QFETCH(QString, source);
    QFETCH(QString, reason);
    if (source == u"git" && gitProgram().isEmpty())
        QSKIP("git is not installed");
    QTemporaryDir root;
    QVERIFY(writeFiles(root.path(), files));
    const ProjectReading reading = readProject(root.path());
    const FactAnswer answer = factFrom(reading, field, source);
    QVERIFY(!answer);
    const QString expected = reason.contains(u"%1"_s) ? reason.arg(root.path()) : reason;
    QVERIFY2(answer.reason.contains(expected), qPrintable(answer.reason));
}

void TestProject::ignoresGitVariablesThatPointElsewhere()
{
    if (gitProgram().isEmpty())
        QSKIP("git is not installed");
    QTemporaryDir project, other;
    QVERIFY(makeRepository(project.path(), u"v1.0.0"_s));
    QVERIFY(makeRepository(other.path(), u"v7.7.7"_s));
    // As inside a hook of the other repository.
    qputenv("GIT_DIR", QDir(other.path()).filePath(u".git"_s).toLocal8Bit());
    qputenv("GIT_WORK_TREE", other.path().toLocal8Bit());
    const ProjectReading reading = readProject(project.path());
    qunsetenv("GIT_DIR");
    qunsetenv("GIT_WORK_TREE");
    QCOMPARE(versionFrom(reading, u"git")->value, u"1.0.0"_s);

    // A git that is not there gives no facts and says so.
    ProjectReadOptions missing;
    missing.gitProgram = QDir(project.path()).filePath(u"no-such-git"_s);
    const ProjectReading none = readProject(project.path(), missing);
    QVERIFY(!none.source(SourceKind::Git)->present);
    QVERIFY(none.source(SourceKind::Git)->facts.isEmpty());
    QVERIFY(!versionFrom(none, u"git").reason.isEmpty());
}

void TestProject::givesUpOnGitThatHangs()
{
#ifdef Q_OS_UNIX
    QTemporaryDir dir;
    const QString script = QDir(dir.path()).filePath(u"git"_s);
    QFile f(script);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\nexec sleep 30\n");
    f.close();
    QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    ProjectReadOptions options;
    options.gitProgram = script;
    options.gitTimeoutMs = 200;
    const ProjectReading reading = readProject(dir.path(), options);
    const SourceReading *git = reading.source(SourceKind::Git);
    QVERIFY(!git->present);
    QVERIFY2(git->problem.contains(u"秒以内に終わりませんでした"_s), qPrintable(git->problem));
#else
    QSKIP("a shell script stands in for git");
#endif
}

void TestProject::makesHomePagesOfRemotes_data()
{
    QTest::addColumn<QString>("remote");
    QTest::addColumn<QString>("page");
    QTest::newRow("scp form") << u"git@github.com:u/r.git"_s << u"https://github.com/u/r"_s;
    QTest::newRow("scp form, no user")
        << u"example.org:team/r"_s << u"https://example.org/team/r"_s;
    QTest::newRow("ssh") << u"ssh://git@gitlab.example:2222/g/sub/r.git/"_s
                         << u"https://gitlab.example/g/sub/r"_s;
    QTest::newRow("git+ssh") << u"git+ssh://git@github.com/u/r.git"_s
                             << u"https://github.com/u/r"_s;
    QTest::newRow("git protocol") << u"git://git.example/r.git"_s << u"https://git.example/r"_s;
    QTest::newRow("https with credentials")
        << u"https://user:s3cret@github.com/u/r.git?x=1#y"_s << u"https://github.com/u/r"_s;
    QTest::newRow("https with a port")
        << u"https://git.example:8443/r"_s << u"https://git.example:8443/r"_s;
    QTest::newRow("http") << u"http://git.example/r.git"_s << u"http://git.example/r"_s;
    QTest::newRow("local path") << u"/srv/git/r.git"_s << QString();
    QTest::newRow("relative path") << u"../r"_s << QString();
    QTest::newRow("windows drive") << u"C:/repos/r.git"_s << QString();
    QTest::newRow("file url") << u"file:///srv/git/r.git"_s << QString();
    QTest::newRow("empty") << QString() << QString();
}

void TestProject::makesHomePagesOfRemotes()
{
    QFETCH(QString, remote);
    QFETCH(QString, page);
    QCOMPARE(remoteHomePage(remote), page);
}

void TestProject::readsPeopleAndTags_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("person"); // name, mail, url
    QTest::addColumn<QString>("version");    // the text read as a tag
    QTest::addColumn<QString>("value");      // the text as a fact's value
    QTest::newRow("all three") << u"Taro <t@example.jp> (https://t.example)"_s
                               << QStringList{u"Taro"_s, u"t@example.jp"_s, u"https://t.example"_s}
                               << u"Taro <t@example.jp> (https://t.example)"_s
                               << u"Taro <t@example.jp> (https://t.example)"_s;
    QTest::newRow("url before mail")
        << u"Taro (https://t.example) <t@example.jp>"_s
        << QStringList{u"Taro"_s, u"t@example.jp"_s, u"https://t.example"_s}
        << u"Taro (https://t.example) <t@example.jp>"_s
        << u"Taro (https://t.example) <t@example.jp>"_s;
    QTest::newRow("mail alone, unclosed")
        << u"<t@example.jp"_s << QStringList{QString(), u"t@example.jp"_s, QString()}
        << u"<t@example.jp"_s << u"<t@example.jp"_s;
    QTest::newRow("v and a digit") << u"v1.2.0"_s << QStringList{u"v1.2.0"_s, QString(), QString()}
                                   << u"1.2.0"_s << u"v1.2.0"_s;
    QTest::newRow("capital V") << u"V2"_s << QStringList{u"V2"_s, QString(), QString()} << u"2"_s
                               << u"V2"_s;
    QTest::newRow("a word") << u"version-1"_s << QStringList{u"version-1"_s, QString(), QString()}
                            << u"version-1"_s << u"version-1"_s;
    QTest::newRow("line breaks") << u"  one  \r\n\n  two \n"_s
                                 << QStringList{u"one  \r\n\n  two"_s, QString(), QString()}
                                 << u"  one  \r\n\n  two \n"_s << u"one two"_s;
}

void TestProject::readsPeopleAndTags()
{
    QFETCH(QString, text);
    QFETCH(QStringList, person);
    QFETCH(QString, version);
    QFETCH(QString, value);
    const PersonText p = parsePersonText(text);
    QCOMPARE(QStringList({p.name, p.mail, p.url}), person);
    QCOMPARE(versionOfTag(text), version);
    QCOMPARE(factValue(text), value);
}

QTEST_GUILESS_MAIN(TestProject)
#include "tst_project.moc"
