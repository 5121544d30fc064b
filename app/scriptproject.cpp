// The project's facts for the commands for scripts; see scriptproject.h.
#include "app/scriptproject.h"

#include "project/programsource.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace tsuzuri::project;

namespace tsuzuri {

namespace {

// Turns a source named on the command line into the project facts one read-me needs.
// parseFactSource() makes the FactSource, and factsFor() asks answer() for each field, which goes
// through withSource() and folder() to readings cached in the reader. Folders are cached by
// cleaned absolute path, so "rel" and "rel/../rel" share one entry, and programs are cached apart
// from them. A cached reading may hold sources that other options asked for, so the code filters
// by source wherever it walks one. Failures come back as an empty result with the reason in why.
QString folderKey(const QString &folder)
{
    return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
}

// Whether @p value can stand in one line of a read-me: no control
// character, no line or paragraph separator.
bool fitsOneLine(const QString &value)
{
    // A tab is a control character too and is refused like a line feed; an empty value passes.
    return std::none_of(value.cbegin(), value.cend(), [](QChar c) {
        return c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
               c == QChar::ParagraphSeparator;
    });
}

// The kinds of the project's own files, in the order auto looks in: a
// program is read only where one is named.
QList<SourceKind> projectKinds()
{
    QList<SourceKind> kinds = sourceKinds();
    kinds.removeAll(SourceKind::Exe);
    return kinds;
}

} // namespace

// The program form is tried first, then a bare "exe", then the known names. Case and outer spaces
// are ignored when matching names.
std::optional<FactSource> parseFactSource(const QString &text, QString &why)
{
    const QString name = text.trimmed();
    if (name.startsWith(u"exe:"_s, Qt::CaseInsensitive)) {
        // The path as given, whatever characters it holds.
        const QString program = text.mid(text.indexOf(u':') + 1);
        if (program.isEmpty()) {
            why = u"exe: の後にプログラムのパスを書きます（exe:PATH）"_s;
            return std::nullopt;
        }
        return FactSource{u"exe"_s, program};
    }
    if (name.compare(u"exe"_s, Qt::CaseInsensitive) == 0) {
        why = u"exe にはプログラムのパスが要ります（exe:PATH）"_s;
        return std::nullopt;
    }
    // Gives back the list's own spelling, not the user's: isAuto() and the later name comparisons
    // are case-sensitive, so "AUTO" has to become "auto" here.
    for (const QString &known : sourceNames()) {
        if (name.compare(known, Qt::CaseInsensitive) == 0)
            return FactSource{known, {}};
    }
    why = u"読み込み元「%1」はありません（%2 のどれかです）"_s.arg(text, factSourceNames());
    return std::nullopt;
}

QString factSourceNames()
{
    QStringList names = sourceNames();
    // Goes in before the last name, which needs a list that is not empty.
    names.insert(names.size() - 1, u"exe:PATH"_s);
    return names.join(u", "_s);
}

// The pointer leads into facts, so it holds only until that list changes.
const ProjectFact *ProjectFacts::fact(QStringView field) const
{
    for (const ProjectFact &f : facts) {
        if (f.field == field)
            return &f;
    }
    return nullptr;
}

QString ProjectFacts::place(const ProjectFact &fact) const
{
    // Programs are keyed by absolute path, so the message can show the path the user typed.
    if (fact.source == SourceKind::Exe && programs.contains(fact.file))
        return u"%1 の %2"_s.arg(QDir::toNativeSeparators(programs.value(fact.file)), fact.item);
    return factPlace(fact, folder);
}

ProjectFactReader::Folder &ProjectFactReader::folder(const QString &path,
                                                     const QList<SourceKind> &kinds)
{
    const QString key = folderKey(path);
    // Creates the entry on first use only; later calls find the earlier reading and add to it.
    auto [it, added] = folders_.try_emplace(key);
    if (added)
        it->second.reading.folder = QDir::toNativeSeparators(key);
    Folder &f = it->second;
    // Collects the kinds not yet read for this folder, without duplicates. Exe is skipped because
    // a program is read by its own path in withSource().
    QList<SourceKind> missing;
    for (SourceKind kind : kinds) {
        if (kind != SourceKind::Exe && !f.read.contains(kind) && !missing.contains(kind))
            missing.append(kind);
    }
    // A dynamic version in pyproject.toml runs git for the tag: read git
    // with it, so that git runs once for both.
    if (missing.contains(SourceKind::Python) && !f.read.contains(SourceKind::Git) &&
        !missing.contains(SourceKind::Git))
        missing.append(SourceKind::Git);
    if (missing.isEmpty())
        return f;
    ProjectReadOptions options;
    options.kinds = missing;
    const ProjectReading read = readProject(f.reading.folder, options);
    for (const SourceReading &source : read.sources)
        f.reading.add(source);
    // Marks the kinds asked for, not the sources returned, so a kind that yielded nothing is not
    // read again.
    for (SourceKind kind : std::as_const(missing))
        f.read.insert(kind);
    return f;
}

ProjectFactReader::Folder &ProjectFactReader::withSource(const QString &path,
                                                         const FactSource &source)
{
    if (!source.isProgram()) {
        if (source.isAuto())
            return folder(path, projectKinds());
        // The name has to be one sourceKindNamed() knows, as parseFactSource() ensures; the result
        // is dereferenced at once.
        return folder(path, {*sourceKindNamed(source.name)});
    }
    // With no kinds, this only finds or creates the folder's entry and reads no project file.
    Folder &f = folder(path, {});
    const QString program = QFileInfo(source.program).absoluteFilePath();
    // Looked up by absolute path across folders, so one program named for several read-mes is read
    // once.
    auto it = programs_.find(program);
    if (it == programs_.end())
        it = programs_.insert(program, readProgram(source.program));
    const SourceReading *added = f.reading.source(SourceKind::Exe);
    // The folder's reading may still hold a program from another option, so this one is added
    // unless the same file is already there.
    if (!added || added->file != it->file)
        f.reading.add(*it);
    return f;
}

FactAnswer ProjectFactReader::answer(const QString &path, QStringView field,
                                     const FactSource &source)
{
    if (source.isProgram())
        return factFrom(withSource(path, source).reading, field, u"exe");
    if (!source.isAuto())
        return factFrom(withSource(path, source).reading, field, source.name);
    // Each kind read only when those before it do not name the field.
    for (SourceKind kind : projectKinds()) {
        FactAnswer a = factFrom(folder(path, {kind}).reading, field, sourceKindName(kind));
        if (a)
            return a;
    }
    // Why none does, every source's reason; a program named for another
    // option is no part of auto.
    ProjectReading files = folder(path, projectKinds()).reading;
    // Works on a copy, so the cached reading keeps its program.
    files.sources.removeIf([](const SourceReading &s) { return s.kind == SourceKind::Exe; });
    return factFrom(files, field, u"auto");
}

std::optional<ProjectFacts>
ProjectFactReader::factsFor(const QString &path, const std::optional<FactSource> &versionFrom,
                            const std::optional<FactSource> &factsFrom, QString &why)
{
    ProjectFacts out;
    out.folder = QDir::toNativeSeparators(folderKey(path));
    // Both options may name a program; each is recorded so that place() can show it as typed.
    for (const std::optional<FactSource> &source : {versionFrom, factsFrom}) {
        if (source && source->isProgram())
            out.programs.insert(QFileInfo(source->program).absoluteFilePath(), source->program);
    }
    if (factsFrom) {
        // A field the source lacks is skipped; one it names without a literal value ends the whole
        // call.
        for (const QString &field : projectFields()) {
            if (const FactAnswer a = answer(path, field, *factsFrom)) {
                out.facts.append(*a);
                continue;
            }
            // A field the source names only through a variable has a value
            // that nothing here can tell: leaving it as the read-me has it
            // would let a stale read-me pass.
            const ProjectReading &reading = withSource(path, *factsFrom).reading;
            for (const SourceReading &s : reading.sources) {
                // The reading can hold more than was asked, such as git read along with python, so
                // only sources that factsFrom covers may cause a failure.
                const bool asked = factsFrom->isAuto() ? s.kind != SourceKind::Exe
                                                       : sourceKindName(s.kind) == factsFrom->name;
                const std::optional<ProjectFact> f = s.fact(field);
                if (asked && f && !f->literal) {
                    why = factFrom(reading, field, sourceKindName(s.kind)).reason;
                    return std::nullopt;
                }
            }
        }
        // No field gave a fact, so the reasons of the sources asked are gathered into one message.
        if (out.facts.isEmpty()) {
            const ProjectReading &reading = withSource(path, *factsFrom).reading;
            QStringList reasons;
            for (const SourceReading &s : reading.sources) {
                const bool asked = factsFrom->isAuto() ? s.kind != SourceKind::Exe
                                                       : sourceKindName(s.kind) == factsFrom->name;
                if (!asked)
                    continue;
                // A source that is absent or has a problem gives its own reason, and "ver" is just
                // the field used to ask for it; a readable source without facts gets the general
                // text.
                if (!s.present || !s.problem.isEmpty())
                    reasons << factFrom(reading, u"ver", sourceKindName(s.kind)).reason;
                else
                    reasons << u"%1 には読み込める値がありません"_s.arg(sourceKindName(s.kind));
            }
            why =
                factsFrom->isAuto()
                    ? u"プロジェクトから読み込める値がありません（%1）"_s.arg(reasons.join(u"。"_s))
                    : reasons.join(u"。"_s);
            return std::nullopt;
        }
    }
    // Runs after factsFrom, so it can replace that version but not undo a failure above.
    if (versionFrom) {
        const FactAnswer a = answer(path, u"ver", *versionFrom);
        if (!a) {
            why = a.reason;
            return std::nullopt;
        }
        // Keeps one fact per field: with 1.2 from cmake and 1.3 from git as versionFrom, only 1.3
        // stays.
        out.facts.removeIf([](const ProjectFact &f) { return f.field == u"ver"; });
        out.facts.append(*a);
    }
    // Checked last, on the facts that remain, so a replaced version is not tested.
    for (const ProjectFact &f : std::as_const(out.facts)) {
        if (!fitsOneLine(f.value)) {
            why = u"%1 の値「%2」には制御文字があり、Read Meの一行に書けません"_s.arg(out.place(f),
                                                                                      f.value);
            return std::nullopt;
        }
    }
    return out;
}

} // namespace tsuzuri
