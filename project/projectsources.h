#pragma once

#include "project/projectfacts.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// The readers of each source, on bytes already read: readProject() hands
// them the files it found, and the tests and fuzz targets hand them any
// bytes. None of them touches the disk or runs a program; what they need
// beyond their own file (a Cargo workspace's root, the git tag of a dynamic
// version) they ask of the function they are given.

namespace tsuzuri::project {

/// A project file as read: its path as found from the folder (what the
/// facts name) and its whole content.
struct SourceFile
{
    QString path;
    QByteArray bytes;
};

/// @p text as a fact's value: trimmed, every run of line breaks (and the
/// white space around it) one space, so that a value is one line.
QString factValue(QStringView text);

/// The first project() call of a CMakeLists.txt outside function() and
/// macro() bodies, read as CMake's own argument syntax: the name (title),
/// VERSION (ver) and HOMEPAGE_URL (hp). A value that holds a variable
/// reference is reported as not literal. A file that CMake could not parse
/// before that call is a problem.
SourceReading readCMakeLists(const SourceFile &file);

/// package.json: name (title), version (ver), author as "Name <mail> (url)"
/// or as an object (sakusya, mail), homepage (hp); each with its key's line.
SourceReading readPackageJson(const SourceFile &file);

/// Where a Cargo package's workspace root is: given the path named by the
/// package's `workspace` key (empty when it has none), the root's
/// Cargo.toml, or none.
using CargoWorkspaceLookup = std::function<std::optional<SourceFile>(const QString &named)>;

/// Cargo.toml: [package] name (title), version (ver), authors (sakusya,
/// mail), homepage or else repository (hp). A key set to
/// `{ workspace = true }` takes the root's [workspace.package] value, with
/// the root's file and line; @p workspace is asked for the root only then,
/// and only when the manifest is not the root itself. A manifest with no
/// [package] (a virtual workspace) gives its [workspace.package].
SourceReading readCargoToml(const SourceFile &manifest, const CargoWorkspaceLookup &workspace);

/// Whether @p bytes are a Cargo.toml with a [workspace] table: the root that
/// a member's inherited keys come from, as Cargo looks for it upward.
bool isCargoWorkspaceRoot(const QByteArray &bytes);

/// The version the git tag gives, asked for by a pyproject.toml whose
/// version is dynamic; none where there is no tag.
using GitTagLookup = std::function<std::optional<ProjectFact>()>;

/// pyproject.toml: [project] name (title), version (ver), authors (the
/// `name` and `email` of each), urls.Homepage (hp); what [project] does not
/// name, [tool.poetry] may (name, version, authors as "Name <mail>",
/// homepage or else repository). A version declared in [project]'s
/// `dynamic` is the git tag's (@p gitTag asked only then), with the line of
/// that declaration.
SourceReading readPyproject(const SourceFile &file, const GitTagLookup &gitTag);

/// A .NET project: the properties of @p project (a .csproj) over those of
/// @p props (Directory.Build.props), as MSBuild imports the props first:
/// Version, else VersionPrefix (with VersionSuffix) (ver), Authors, else
/// Company (sakusya), Product (title), PackageProjectUrl (hp). A property
/// under a Condition is not read; a value with `$(` is not literal. Authors,
/// Company and Product equal to the project's name (AssemblyName, else the
/// .csproj's base name) are what the SDK fills in, and count as not set.
/// Either file may be missing.
SourceReading readDotNet(const std::optional<SourceFile> &project,
                         const std::optional<SourceFile> &props);

/// A person as npm, Cargo and Poetry write one: "Name <mail> (url)", each
/// part optional.
struct PersonText
{
    QString name;
    QString mail;
    QString url;
};
PersonText parsePersonText(QStringView text);

/// The home page a git remote address stands for: https://HOST/PATH
/// without ".git", a trailing "/", a port of ssh or credentials;
/// `git@host:u/r.git`, ssh://, git://, http:// and https:// forms.
/// Empty for a local path, a file:// address or anything else.
QString remoteHomePage(QStringView remote);

/// The version a tag names: the tag with one leading "v" or "V" dropped
/// where a digit follows it ("v1.2.0" is "1.2.0", "version" stays).
QString versionOfTag(QStringView tag);

/// Runs git on @p folder (`git -C FOLDER ...`, an argument list, the GIT_*
/// variables that could point it elsewhere removed, each run ended after
/// the time limit): user.name (sakusya), user.email (mail), the latest tag
/// (`describe --tags --abbrev=0`, ver), the origin remote (hp). A missing
/// git, or a folder in no repository, gives a reading that is not present.
SourceReading readGit(const QString &folder, const ProjectReadOptions &options);

} // namespace tsuzuri::project
