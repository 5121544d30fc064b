#pragma once

// The project's facts for `tsuzuri update`, `check` and `new`: the sources
// that --version-from and --facts-from name, and the reading of each
// project folder, once per run however many read-mes take their facts from
// it.

#include "project/projectfacts.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <map>
#include <optional>

namespace tsuzuri {

/// A source of facts as --version-from and --facts-from name it: a kind of
/// the project reader ("cmake", "npm", "cargo", "python", "dotnet", "git"),
/// "auto", or a program's version resource ("exe:PATH").
struct FactSource
{
    /// "cmake" … "git", "auto" or "exe".
    QString name;
    /// For exe, the program's path as given; empty otherwise.
    QString program;

    bool isAuto() const { return name == u"auto"; }
    bool isProgram() const { return name == u"exe"; }
};

/// @p text as a source (names in any case); none, with the reason in
/// Japanese in @p why, for a name that is none of them or "exe:" without a
/// path.
std::optional<FactSource> parseFactSource(const QString &text, QString &why);

/// The names a source may have, for messages and --help: "cmake, npm,
/// cargo, python, dotnet, git, exe:PATH, auto".
QString factSourceNames();

/// What the project gives one read-me: the folder read and, per field of
/// the record (project::projectFields()), at most one fact.
struct ProjectFacts
{
    QString folder;
    QList<project::ProjectFact> facts;
    /// The programs read, by their absolute paths: the path as given.
    QHash<QString, QString> programs;

    /// The fact of @p field (a SetteiField::name); null for none.
    const project::ProjectFact *fact(QStringView field) const;
    /// Where @p fact stands, as a finding names it: factPlace() from the
    /// folder ("CMakeLists.txt:3", "git のタグ v1.2.0"), and for a program
    /// its path as given with the resource's string ("app.exe の
    /// ProductVersion").
    QString place(const project::ProjectFact &fact) const;
};

/// The projects of one run: each folder's project files read once, and only
/// the sources an answer needs (`auto` stops at the first source that names
/// the version); each program read once.
class ProjectFactReader
{
public:
    /// The facts @p versionFrom and @p factsFrom ask of the project in
    /// @p folder: every fact @p factsFrom has, the version of @p versionFrom
    /// over its version. None, with the reason in @p why, where a source is
    /// missing, names no version (for @p versionFrom), names no fact at all
    /// (for @p factsFrom), names a field only through a variable, or gives a
    /// value that no line of a read-me can hold.
    std::optional<ProjectFacts> factsFor(const QString &folder,
                                         const std::optional<FactSource> &versionFrom,
                                         const std::optional<FactSource> &factsFrom, QString &why);

private:
    struct Folder
    {
        project::ProjectReading reading;
        QSet<project::SourceKind> read;
    };
    // The reading of @p folder with @p kinds read (each read at most once).
    Folder &folder(const QString &folder, const QList<project::SourceKind> &kinds);
    // The reading of @p folder with @p source's kind read (for exe, the
    // program added to it).
    Folder &withSource(const QString &folder, const FactSource &source);
    // @p field from @p source in @p folder: auto looks at each kind of the
    // project's files in order, reading each only when the ones before it
    // name no such field.
    project::FactAnswer answer(const QString &folder, QStringView field, const FactSource &source);

    // By folder; a map, so that a folder's reading stays where it is as
    // others are added.
    std::map<QString, Folder> folders_;
    QHash<QString, project::SourceReading> programs_;
};

} // namespace tsuzuri
