/*
 * Gathers what a project's own files and its git repository say of its title, author, version,
 * home page and mail, and answers which value to take. readProject() walks the kinds in the order
 * of sourceKinds(), hands each file's bytes to that source's reader and appends one reading per
 * kind. A reading made elsewhere, such as a program's, joins through ProjectReading::add(), which
 * keeps the same order. factFrom() and winningFacts() then pick from the readings: both pass over
 * values that are not literal, and factFrom() also says why a source gives nothing. Missing and
 * unreadable files become states of a reading, so the rest of the folder is still read.
 */
#include "project/projectfacts.h"

#include "document/settei.h"
#include "platform/savefile.h"
#include "project/projectsources.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tsuzuri::project {

namespace {

/// A file of the project: whether it stands there, and its bytes or why
/// they could not be read.
struct Found
{
    bool exists = false;
    // Empty while exists is true means the file stands there but could not be read; reason then
    // says why. A default Found means there is no file.
    std::optional<SourceFile> file;
    QString reason;
};

Found readFile(const QString &path)
{
    if (!QFileInfo::exists(path))
        return {};
    SourceFile file{path, {}};
    const platform::FileResult result = platform::readWholeFile(path, file.bytes);
    if (!result)
        return {true, std::nullopt, result.reason};
    return {true, std::move(file), {}};
}

/// @p absolute as a path from @p folder, the way the folder was given: a
/// file above the folder reads "FOLDER/../Cargo.toml" made clean.
QString pathFrom(const QString &folder, const QString &absolute)
{
    // Both paths are made absolute before they are compared, then the result is put back on the
    // folder as given. From /w with folder "app", /w/Cargo.toml is "../Cargo.toml" from the base,
    // "app/../Cargo.toml" on the folder and "Cargo.toml" once clean.
    const QString base = QFileInfo(folder.isEmpty() ? u"."_s : folder).absoluteFilePath();
    return QDir::cleanPath(QDir(folder).filePath(QDir(base).relativeFilePath(absolute)));
}

/// The first file named @p name in @p folder or a folder above it, as
/// MSBuild and Cargo look for theirs; @p accept may turn a file down and
/// have the search go on.
std::optional<SourceFile> findUpward(const QString &folder, const QString &name,
                                     bool skipFolderItself,
                                     const std::function<bool(const SourceFile &)> &accept)
{
    QDir dir(QFileInfo(folder.isEmpty() ? u"."_s : folder).absoluteFilePath());
    bool first = true;
    do {
        // In a do-while, continue jumps to the condition, so cdUp() still runs and the search
        // begins at the parent.
        if (first && skipFolderItself) {
            first = false;
            continue;
        }
        first = false;
        // A file that cannot be read is passed over like one that is missing, and the search goes
        // on upward until cdUp() fails at the root.
        const Found f = readFile(dir.filePath(name));
        if (f.file && (!accept || accept(*f.file)))
            return SourceFile{pathFrom(folder, f.file->path), f.file->bytes};
    } while (dir.cdUp());
    return std::nullopt;
}

QString caption(QStringView field)
{
    // A field without an entry in the settei table is shown by its bare name.
    const SetteiField *f = setteiField(field);
    return f ? f->caption : field.toString();
}

/// What the user is told a source is called.
QString sourceLabel(const SourceReading &s)
{
    // A .csproj and a program have no fixed name, so theirs comes from the file read, with a
    // general word where none was.
    switch (s.kind) {
    case SourceKind::CMake:
        return u"CMakeLists.txt"_s;
    case SourceKind::Npm:
        return u"package.json"_s;
    case SourceKind::Cargo:
        return u"Cargo.toml"_s;
    case SourceKind::Python:
        return u"pyproject.toml"_s;
    case SourceKind::DotNet:
        return s.file.isEmpty() ? u".csproj"_s : QFileInfo(s.file).fileName();
    case SourceKind::Exe:
        return s.file.isEmpty() ? u"プログラム"_s : QFileInfo(s.file).fileName();
    case SourceKind::Git:
        return u"git"_s;
    }
    return {};
}

FactAnswer refused(const QString &reason)
{
    return {std::nullopt, reason};
}

// Turns one reading into a fact or a reason. The order of the checks matters: absence first, then
// the fact, then the source's problem, and last the plain "no such field". A fact goes before the
// problem because a reading can carry both, as when one file failed and another still gave values.
FactAnswer answerOf(const SourceReading &s, QStringView field, const QString &folder)
{
    if (!s.present) {
        // A reading can be absent and still know why, as with a program whose path does not exist;
        // that reason tells more than the general ones below.
        if (!s.problem.isEmpty())
            return refused(s.problem);
        switch (s.kind) {
        case SourceKind::DotNet:
            return refused(
                u"フォルダ「%1」に .csproj も Directory.Build.props もありません"_s.arg(folder));
        case SourceKind::Exe:
            return refused(u"プログラムを読み込んでいません"_s);
        case SourceKind::Git:
            return refused(u"フォルダ「%1」は git のリポジトリにありません"_s.arg(folder));
        default:
            return refused(u"フォルダ「%1」に %2 がありません"_s.arg(folder, sourceLabel(s)));
        }
    }
    if (const std::optional<ProjectFact> f = s.fact(field)) {
        // The refusal quotes the text as written and its place, so the user sees which variable
        // stands in the way.
        if (f->literal)
            return {f, {}};
        return refused(u"%1 の%2「%3」は変数を使っていて、値はビルドするまで決まりません"_s.arg(
            factPlace(*f, folder), caption(field), f->value));
    }
    if (!s.problem.isEmpty())
        return refused(s.problem);
    // For git a missing field usually means a setting or tag to add, so the reason names it. A
    // field git has no message for, such as the title, falls through to the general one.
    if (s.kind == SourceKind::Git) {
        if (field == u"ver")
            return refused(u"git のタグがありません"_s);
        if (field == u"sakusya")
            return refused(u"git の user.name が設定されていません"_s);
        if (field == u"mail")
            return refused(u"git の user.email が設定されていません"_s);
        if (field == u"hp")
            return refused(u"git の origin にホームページになるアドレスがありません"_s);
    }
    return refused(u"%1 に%2がありません"_s.arg(sourceLabel(s), caption(field)));
}

} // namespace

// The order of this list is the precedence itself: readProject(), add(), winningFact() and the
// "auto" lookup all follow it. A kind left out would get precedence -1, ahead of CMake, and
// readProject() would skip it.
const QList<SourceKind> &sourceKinds()
{
    static const QList<SourceKind> kinds{SourceKind::CMake,  SourceKind::Npm,    SourceKind::Cargo,
                                         SourceKind::Python, SourceKind::DotNet, SourceKind::Exe,
                                         SourceKind::Git};
    return kinds;
}

QString sourceKindName(SourceKind kind)
{
    switch (kind) {
    case SourceKind::CMake:
        return u"cmake"_s;
    case SourceKind::Npm:
        return u"npm"_s;
    case SourceKind::Cargo:
        return u"cargo"_s;
    case SourceKind::Python:
        return u"python"_s;
    case SourceKind::DotNet:
        return u"dotnet"_s;
    case SourceKind::Exe:
        return u"exe"_s;
    case SourceKind::Git:
        return u"git"_s;
    }
    return {};
}

// Searches the names sourceKindName() gives, so the two cannot drift apart. "exe" is accepted here
// although sourceNames() does not list it.
std::optional<SourceKind> sourceKindNamed(QStringView name)
{
    for (SourceKind kind : sourceKinds()) {
        if (name.compare(sourceKindName(kind), Qt::CaseInsensitive) == 0)
            return kind;
    }
    return std::nullopt;
}

int precedence(SourceKind kind)
{
    return int(sourceKinds().indexOf(kind));
}

// Facts are matched to these names by exact comparison, case included, so a reader has to spell
// its fields the same way.
const QStringList &projectFields()
{
    static const QStringList fields{u"title"_s, u"sakusya"_s, u"ver"_s, u"hp"_s, u"mail"_s};
    return fields;
}

QStringList sourceNames()
{
    QStringList names;
    for (SourceKind kind : sourceKinds()) {
        if (kind != SourceKind::Exe)
            names.append(sourceKindName(kind));
    }
    names.append(u"auto"_s);
    return names;
}

// Folds each run of line breaks, with the white space around it, into one space; spaces within a
// line stay as they are. "A \r\n  B" loses the space after A at the '\r', skips '\n' and the
// indent, and becomes "A B".
QString factValue(QStringView text)
{
    QString out;
    out.reserve(text.size());
    bool pendingSpace = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            // The white space before the break goes with it.
            while (!out.isEmpty() && out.back().isSpace())
                out.chop(1);
            // The space is only owed here and written before the next character, so a break at the
            // start or the end of the text adds nothing.
            pendingSpace = !out.isEmpty();
            while (i + 1 < text.size() && text.at(i + 1).isSpace())
                ++i;
            continue;
        }
        if (pendingSpace) {
            out += u' ';
            pendingSpace = false;
        }
        out += c;
    }
    return out.trimmed();
}

// Gives a fact that is not literal as well; the caller has to look at its literal flag, as
// answerOf() does.
std::optional<ProjectFact> SourceReading::fact(QStringView field) const
{
    for (const ProjectFact &f : facts) {
        if (f.field == field)
            return f;
    }
    return std::nullopt;
}

// The pointer leads into sources, so it holds only until the list changes, for example through
// add().
const SourceReading *ProjectReading::source(SourceKind kind) const
{
    for (const SourceReading &s : sources) {
        if (s.kind == kind)
            return &s;
    }
    return nullptr;
}

QList<ProjectFact> ProjectReading::facts() const
{
    QList<ProjectFact> all;
    for (const SourceReading &s : sources)
        all += s.facts;
    return all;
}

void ProjectReading::add(const SourceReading &reading)
{
    // A kind has one place in the list: a second reading of it takes the place of the first, facts
    // and problem included.
    for (SourceReading &s : sources) {
        if (s.kind == reading.kind) {
            s = reading;
            return;
        }
    }
    // Inserts before the first kind that ranks later. With Npm (1) and Git (6) in the list, Exe
    // (5) goes between them; where none ranks later, at is end() and the reading is appended.
    const auto at = std::find_if(sources.begin(), sources.end(), [&](const SourceReading &s) {
        return precedence(s.kind) > precedence(reading.kind);
    });
    sources.insert(at, reading);
}

ProjectReading readProject(const QString &folder, const ProjectReadOptions &options)
{
    ProjectReading reading;
    reading.folder = folder;
    QList<SourceKind> kinds = options.kinds;
    if (kinds.isEmpty()) {
        kinds = sourceKinds();
        kinds.removeAll(SourceKind::Exe);
    }
    const QDir dir(folder);

    // git runs at most once, for its own facts or for a dynamic version.
    std::optional<SourceReading> git;
    // Python comes before Git in the loop, so a version asked for there may fill git first; the
    // Git case then appends that same reading. When Git is not listed, the run serves
    // pyproject.toml alone and no git reading is added.
    auto gitReading = [&]() -> const SourceReading & {
        if (!git)
            git = readGit(folder, options);
        return *git;
    };
    // A source of one file in the folder: not there, not readable, or read.
    auto fromFile = [&](SourceKind kind, const QString &name,
                        const std::function<SourceReading(const SourceFile &)> &read) {
        // Where the file is read, the reader's result is passed on as it is, kind and presence
        // included. A missing file leaves file and problem empty, and answerOf() words the reason.
        const Found f = readFile(dir.filePath(name));
        if (f.file)
            return read(*f.file);
        SourceReading r;
        r.kind = kind;
        r.present = f.exists;
        if (f.exists) {
            r.file = dir.filePath(name);
            r.problem = u"%1 を読めません（%2）"_s.arg(name, f.reason);
        }
        return r;
    };

    // Walks the full list rather than options.kinds, so the readings come out in precedence order,
    // once each, even if the caller lists kinds out of order or twice.
    for (SourceKind kind : sourceKinds()) {
        if (!kinds.contains(kind))
            continue;
        switch (kind) {
        case SourceKind::CMake:
            reading.sources.append(fromFile(kind, u"CMakeLists.txt"_s, readCMakeLists));
            break;
        case SourceKind::Npm:
            reading.sources.append(fromFile(kind, u"package.json"_s, readPackageJson));
            break;
        case SourceKind::Cargo: {
            // Finds the Cargo.toml of the workspace for readCargoToml(), which calls this if it
            // needs one.
            const CargoWorkspaceLookup workspace =
                [&](const QString &named) -> std::optional<SourceFile> {
                // A named workspace is looked for at that path alone, taken from the folder: ".."
                // in folder "app" gives "app/../Cargo.toml", cleaned to "Cargo.toml". There is no
                // upward search if it cannot be read.
                if (!named.isEmpty()) {
                    const QString path = QDir(dir.filePath(named)).filePath(u"Cargo.toml"_s);
                    const Found f = readFile(path);
                    if (f.file)
                        return SourceFile{QDir::cleanPath(path), f.file->bytes};
                    return std::nullopt;
                }
                // The search starts above the folder, whose own Cargo.toml is the one being read,
                // and goes past a Cargo.toml that is no workspace root.
                return findUpward(folder, u"Cargo.toml"_s, true, [](const SourceFile &f) {
                    return isCargoWorkspaceRoot(f.bytes);
                });
            };
            reading.sources.append(fromFile(kind, u"Cargo.toml"_s, [&](const SourceFile &f) {
                return readCargoToml(f, workspace);
            }));
            break;
        }
        case SourceKind::Python:
            // git is passed as a callback, so it runs here only if readPyproject() asks for the
            // tag.
            reading.sources.append(fromFile(kind, u"pyproject.toml"_s, [&](const SourceFile &f) {
                return readPyproject(f, [&] { return gitReading().fact(u"ver"); });
            }));
            break;
        case SourceKind::DotNet: {
            // Sorted by name, so the message below lists several projects in a stable order.
            const QStringList projects =
                dir.entryList({u"*.csproj"_s}, QDir::Files | QDir::Hidden, QDir::Name);
            // No project is picked by guess. The source counts as present, so that answerOf()
            // gives this problem and not "no .csproj"; the break leaves before any props file is
            // read.
            if (projects.size() > 1) {
                SourceReading r;
                r.kind = kind;
                r.present = true;
                r.problem =
                    u"フォルダ「%1」に .csproj が %2 個あり、どれを読むか決められません（%3）"_s
                        .arg(folder)
                        .arg(projects.size())
                        .arg(projects.join(u", "_s));
                reading.sources.append(r);
                break;
            }
            std::optional<SourceFile> project;
            QString problem;
            if (projects.size() == 1) {
                // An unreadable project leaves project empty, yet the props file is still looked
                // for and may give facts.
                const Found f = readFile(dir.filePath(projects.first()));
                project = f.file;
                if (!f.file)
                    problem = u"%1 を読めません（%2）"_s.arg(projects.first(), f.reason);
            }
            // MSBuild takes the nearest Directory.Build.props at or above a
            // project; without a project only the folder's own counts, so
            // that a props file far above makes no folder a .NET project.
            std::optional<SourceFile> props;
            if (projects.size() == 1) {
                props = findUpward(folder, u"Directory.Build.props"_s, false, {});
            } else {
                const Found f = readFile(dir.filePath(u"Directory.Build.props"_s));
                props = f.file;
                if (f.exists && !f.file)
                    problem = u"Directory.Build.props を読めません（%1）"_s.arg(f.reason);
            }
            SourceReading r = readDotNet(project, props);
            // The read failure replaces any problem readDotNet() set, while the facts it found
            // stay. Presence is forced because a file does stand there, and file falls back to the
            // project's name, or to Directory.Build.props where there is no project.
            if (!problem.isEmpty()) {
                r.present = true;
                r.problem = problem;
                if (r.file.isEmpty())
                    r.file = dir.filePath(projects.value(0, u"Directory.Build.props"_s));
            }
            reading.sources.append(r);
            break;
        }
        case SourceKind::Exe:
            // Listing Exe in the options adds no reading, so source(SourceKind::Exe) stays null
            // until the caller uses add().
            break; // a program the user names, read by its own reader
        case SourceKind::Git:
            reading.sources.append(gitReading());
            break;
        }
    }
    return reading;
}

QList<ProjectFact> winningFacts(const QList<ProjectFact> &facts)
{
    QList<ProjectFact> winners;
    for (const QString &field : projectFields()) {
        if (std::optional<ProjectFact> f = winningFact(facts, field))
            winners.append(*f);
    }
    return winners;
}

// Does not rely on the order of the list. Given git "1.1", CMake "${V}" (not literal) and npm
// "1.2", it skips CMake and takes npm. The strict comparison keeps the earlier of two facts from
// the same kind.
std::optional<ProjectFact> winningFact(const QList<ProjectFact> &facts, QStringView field)
{
    std::optional<ProjectFact> best;
    for (const ProjectFact &f : facts) {
        if (f.field != field || !f.literal)
            continue;
        if (!best || precedence(f.source) < precedence(best->source))
            best = f;
    }
    return best;
}

FactAnswer factFrom(const ProjectReading &reading, QStringView field, QStringView source)
{
    if (source.compare(u"auto"_s, Qt::CaseInsensitive) == 0) {
        QStringList reasons;
        // The sources stand in precedence order, so the first answer wins. answerOf() refuses
        // variables, so "auto" moves on from a CMake version of "${V}" to a literal one in
        // package.json. The reasons gathered on the way are shown only if every source fails.
        for (const SourceReading &s : reading.sources) {
            FactAnswer a = answerOf(s, field, reading.folder);
            if (a)
                return a;
            reasons.append(a.reason);
        }
        return refused(u"プロジェクトのどこにも%1がありません（%2）"_s.arg(caption(field),
                                                                           reasons.join(u"。"_s)));
    }
    const std::optional<SourceKind> kind = sourceKindNamed(source);
    if (!kind)
        return refused(u"読み込み元「%1」はありません（%2 のどれかです）"_s.arg(
            source.toString(), sourceNames().join(u", "_s)));
    // A known kind that was not read differs from one that was read and found missing: only the
    // latter has a reading to ask.
    const SourceReading *s = reading.source(*kind);
    if (!s)
        return refused(u"%1 は読み込んでいません"_s.arg(sourceKindName(*kind)));
    return answerOf(*s, field, reading.folder);
}

FactAnswer versionFrom(const ProjectReading &reading, QStringView source)
{
    return factFrom(reading, u"ver", source);
}

QString factPlace(const ProjectFact &fact, const QString &folder)
{
    if (fact.file.isEmpty()) {
        if (fact.source == SourceKind::Git) {
            // The item holds "tag v1.2.0"; mid(4) drops "tag " and leaves the tag as git has it.
            if (fact.item.startsWith(u"tag "_s))
                return u"git のタグ %1"_s.arg(fact.item.mid(4));
            return u"git の %1"_s.arg(fact.item);
        }
        return sourceKindName(fact.source);
    }
    const QString base = QFileInfo(folder.isEmpty() ? u"."_s : folder).absoluteFilePath();
    const QString file = QDir(base).relativeFilePath(QFileInfo(fact.file).absoluteFilePath());
    return fact.line > 0 ? u"%1:%2"_s.arg(file).arg(fact.line) : file;
}

} // namespace tsuzuri::project
