#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What a project says of itself: its title, author, version, home page and
// mail, each found where the project keeps it (its build file, its package
// metadata, its git history) and named with that place, so that the wizard
// can show where a value came from and a release script can compare a
// read-me with the project.

namespace tsuzuri::project {

/// Where a fact comes from, in the order of precedence: the build file
/// first, then the package metadata, then a program's version resource,
/// then git. The same order is the order in which `auto` looks.
enum class SourceKind {
    CMake,  ///< CMakeLists.txt: the first project() call
    Npm,    ///< package.json
    Cargo,  ///< Cargo.toml (and its workspace's root)
    Python, ///< pyproject.toml: [project] and [tool.poetry]
    DotNet, ///< a .csproj and Directory.Build.props
    Exe,    ///< a Windows program's version resource (read elsewhere, added by the caller)
    Git,    ///< git: user.name, user.email, the latest tag, the origin remote
};

/// Every kind in the order of precedence.
const QList<SourceKind> &sourceKinds();
/// The kind's name as the command line takes it: "cmake", "npm", "cargo",
/// "python", "dotnet", "exe", "git".
QString sourceKindName(SourceKind kind);
/// The kind of that name (as sourceKindName() gives it, any case); none for
/// any other name.
std::optional<SourceKind> sourceKindNamed(QStringView name);
/// The kind's position in the order of precedence: lower comes first.
int precedence(SourceKind kind);

/// The record's fields a project can name, as SetteiField::name gives them
/// (document/settei.h): "title", "sakusya" (author), "ver" (version), "hp"
/// (home page), "mail", in that order.
const QStringList &projectFields();

/// One value a source names for one field of the record.
struct ProjectFact
{
    /// The record's field, one of projectFields().
    QString field;
    /// The value as the source gives it, trimmed, its line breaks folded
    /// into spaces. When not literal, the text as written there
    /// ("${PROJECT_VERSION}", "$(VersionPrefix)"): never a guess at it.
    QString value;
    SourceKind source = SourceKind::CMake;
    /// The file the value stands in: the folder read joined with the file's
    /// name (a workspace root or a Directory.Build.props may lie above it).
    /// Empty for git.
    QString file;
    /// The value's line in that file, from 1; 0 where there is none (git).
    int line = 0;
    /// False where the source names a variable or an expression in place of
    /// the value: nothing can tell its value without running the build.
    bool literal = true;
    /// Where in the source the value stands, for the curious reader: the
    /// keyword or key ("VERSION", "package.version",
    /// "workspace.package.version", "author.email", "Authors") or, for git,
    /// "user.name", "user.email", "remote.origin.url" and "tag v1.2.0"
    /// (the tag as git has it).
    QString item;

    bool operator==(const ProjectFact &o) const
    {
        return field == o.field && value == o.value && source == o.source && file == o.file &&
               line == o.line && literal == o.literal && item == o.item;
    }
    bool operator!=(const ProjectFact &o) const { return !(*this == o); }
};

/// What one source gave: whether the project has it at all, the file read
/// (the first where several were), why it could not be read, and its facts.
struct SourceReading
{
    SourceKind kind = SourceKind::CMake;
    /// The project has this source: its file stands in the folder, or the
    /// folder is in a git repository and git ran.
    bool present = false;
    /// The source's main file (CMakeLists.txt, package.json, the .csproj
    /// ...), as found from the folder; empty for git and where none stands.
    QString file;
    /// Why the source could not be read, or why it gives fewer facts than
    /// it seems to (a file that does not parse, several .csproj files, a
    /// dynamic version without a tag), in Japanese; empty when nothing went
    /// wrong. A missing file is no problem: present says so. For git it
    /// also says why git is not present (no git, no repository, a run that
    /// timed out).
    QString problem;
    /// Its facts, in the order of projectFields(); at most one per field.
    QList<ProjectFact> facts;

    /// The fact this source names for @p field; none where it names none.
    std::optional<ProjectFact> fact(QStringView field) const;
};

/// Everything readProject() found in one folder.
struct ProjectReading
{
    /// The folder as given.
    QString folder;
    /// One reading per kind read, in the order of precedence.
    QList<SourceReading> sources;

    /// The reading of @p kind; null where that kind was not read.
    const SourceReading *source(SourceKind kind) const;
    /// Every fact of every source, in the order of precedence (by source,
    /// then by field).
    QList<ProjectFact> facts() const;
    /// Adds (or replaces) the reading of a source read by other means, such
    /// as a program's version resource, at its place in the order.
    void add(const SourceReading &reading);
};

/// How readProject() reads.
struct ProjectReadOptions
{
    /// The kinds to read; empty reads every kind but Exe (which needs a
    /// program named by the user). A pyproject.toml whose version is
    /// dynamic asks git for the tag even when Git is not listed.
    QList<SourceKind> kinds;
    /// The git program; empty finds "git" on the PATH (only there, never in
    /// the current folder).
    QString gitProgram;
    /// How long one run of git may take before it is ended and git counts
    /// as giving nothing, in milliseconds.
    int gitTimeoutMs = 5000;
};

/// Reads the facts of the project in @p folder: each source's file is read
/// once (through platform::readWholeFile()); git runs as a program with an
/// argument list, never through a shell, and only where the folder is in a
/// repository. A source that is missing, does not parse or whose program is
/// missing gives no facts and never fails the reading.
ProjectReading readProject(const QString &folder, const ProjectReadOptions &options = {});

/// For each field of projectFields() that some fact names literally, the
/// first such fact in the order of precedence: the value the record should
/// take. A fact that is not literal never wins; facts are shown, not
/// dropped, by the caller.
QList<ProjectFact> winningFacts(const QList<ProjectFact> &facts);
/// The winning fact of @p field (as winningFacts() picks it); none where no
/// source names the field literally.
std::optional<ProjectFact> winningFact(const QList<ProjectFact> &facts, QStringView field);

/// The answer to "what does SOURCE say of this field": the fact, or why
/// there is none.
struct FactAnswer
{
    std::optional<ProjectFact> fact;
    /// Why there is no fact, in Japanese, naming the file (and its line
    /// where the value is not literal); empty when there is one.
    QString reason;

    explicit operator bool() const { return fact.has_value(); }
    /// The fact; only where there is one.
    const ProjectFact &operator*() const { return *fact; }
    const ProjectFact *operator->() const { return &*fact; }
};

/// The fact @p source names for @p field in @p reading. @p source is a
/// kind's name (sourceKindName()) or "auto": the first kind, in the order
/// of precedence, that names the field literally. A kind that was not read,
/// is missing, does not parse, names no such field, or names it through a
/// variable gives no fact and the reason. An unknown name is refused with
/// the names that are known.
FactAnswer factFrom(const ProjectReading &reading, QStringView field, QStringView source);
/// The version from @p source: factFrom() for "ver".
FactAnswer versionFrom(const ProjectReading &reading, QStringView source);

/// The names factFrom() takes for @p source: every kind's name but exe's,
/// then "auto".
QStringList sourceNames();

/// Where a fact stands, as the user is shown it: the file relative to
/// @p folder and its line ("CMakeLists.txt:3", "../Cargo.toml:7"), or for
/// git what git gave it ("git のタグ v1.2.0", "git の user.name").
QString factPlace(const ProjectFact &fact, const QString &folder);

} // namespace tsuzuri::project
