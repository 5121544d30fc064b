// The project reader's sources on arbitrary bytes, taken as each kind of
// project file in turn (CMakeLists.txt, package.json, Cargo.toml with itself
// as its workspace's root, pyproject.toml, a .csproj and a
// Directory.Build.props), and as a git remote, a person and a tag: every
// fact names a field of the record, holds one line, stands on a line of its
// file, and a value that is not literal holds a variable.
#include "fuzzcheck.h"
#include "project/projectsources.h"

#include <cstdint>

using namespace Qt::StringLiterals;
using namespace tsuzuri::project;

namespace {

// The XML reader counts a lone CR as a line end too.
qsizetype lineCount(const QByteArray &bytes)
{
    return qMax(bytes.count('\n'), bytes.count('\r')) + 1;
}

void checkReading(const SourceReading &r, SourceKind kind, const QList<SourceFile> &files)
{
    FUZZ_CHECK(r.kind == kind, "a reader gives its own kind");
    FUZZ_CHECK(r.present, "a file read is a source present");
    qsizetype at = -1;
    for (const ProjectFact &f : r.facts) {
        const qsizetype index = projectFields().indexOf(f.field);
        FUZZ_CHECK(index >= 0, "a fact names a field of the record");
        FUZZ_CHECK(index > at, "one fact per field, in the order of the fields");
        at = index;
        FUZZ_CHECK(f.source == kind, "a fact names its reader's kind");
        FUZZ_CHECK(!f.value.isEmpty(), "a fact has a value");
        FUZZ_CHECK(factValue(f.value) == f.value, "a value is one trimmed line");
        bool known = false;
        for (const SourceFile &file : files) {
            if (file.path == f.file) {
                known = true;
                FUZZ_CHECK(f.line >= 0 && f.line <= lineCount(file.bytes),
                           "a fact's line is a line of its file");
            }
        }
        FUZZ_CHECK(known, "a fact names one of the files read");
        // A bracket argument or an escaped "\${" is literal with "${" in
        // it; a value that is not literal always shows what made it so.
        if (!f.literal && kind == SourceKind::CMake)
            FUZZ_CHECK(f.value.contains(u"${"_s) || f.value.contains(u"$ENV{"_s) ||
                           f.value.contains(u"$CACHE{"_s),
                       "a CMake value that is not literal holds a variable");
        if (!f.literal && kind == SourceKind::DotNet)
            FUZZ_CHECK(f.value.contains(u"$("_s) || f.value.contains(u"@("_s) ||
                           f.value.contains(u"%("_s),
                       "a property that is not literal holds a reference");
        if (kind != SourceKind::CMake && kind != SourceKind::DotNet)
            FUZZ_CHECK(f.literal, "only CMake and MSBuild have variables");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    const SourceFile cmake{u"CMakeLists.txt"_s, bytes};
    checkReading(readCMakeLists(cmake), SourceKind::CMake, {cmake});

    const SourceFile npm{u"package.json"_s, bytes};
    checkReading(readPackageJson(npm), SourceKind::Npm, {npm});

    // The same bytes as the member and as the root of its workspace.
    const SourceFile cargo{u"crate/Cargo.toml"_s, bytes};
    const SourceFile root{u"Cargo.toml"_s, bytes};
    int lookups = 0;
    const SourceReading crate = readCargoToml(cargo, [&](const QString &) {
        ++lookups;
        return std::optional<SourceFile>(root);
    });
    checkReading(crate, SourceKind::Cargo, {cargo, root});
    FUZZ_CHECK(lookups <= 1, "the workspace's root is looked for once");
    // A manifest with a [workspace] is its own root; one without makes no
    // root either, so nothing is ever taken from the root's file.
    if (isCargoWorkspaceRoot(bytes))
        FUZZ_CHECK(lookups == 0, "a workspace's root is not looked for above it");
    for (const ProjectFact &f : crate.facts)
        FUZZ_CHECK(f.file == cargo.path, "no value is taken from a root that is none");

    const SourceFile python{u"pyproject.toml"_s, bytes};
    int tags = 0;
    const SourceReading py = readPyproject(python, [&] {
        ++tags;
        return std::optional<ProjectFact>(
            ProjectFact{u"ver"_s, u"1.2.0"_s, SourceKind::Git, {}, 0, true, u"tag v1.2.0"_s});
    });
    checkReading(py, SourceKind::Python, {python});
    FUZZ_CHECK(tags <= 1, "git is asked for the tag once");

    const SourceFile csproj{u"App.csproj"_s, bytes};
    const SourceFile props{u"Directory.Build.props"_s, bytes};
    checkReading(readDotNet(csproj, std::nullopt), SourceKind::DotNet, {csproj});
    checkReading(readDotNet(csproj, props), SourceKind::DotNet, {csproj, props});

    const QString text = QString::fromUtf8(bytes);
    const QString page = remoteHomePage(text);
    if (!page.isEmpty()) {
        FUZZ_CHECK(page.startsWith(u"https://"_s) || page.startsWith(u"http://"_s),
                   "a home page is a web address");
        const QString authority = page.section(u'/', 2, 2);
        FUZZ_CHECK(!authority.contains(u'@'), "a home page carries no credentials");
        FUZZ_CHECK(!page.endsWith(u'/'), "a home page has no trailing slash");
    }
    const PersonText person = parsePersonText(text);
    FUZZ_CHECK(text.contains(person.name) && text.contains(person.mail) &&
                   text.contains(person.url),
               "a person's parts come from the text");
    const QString version = versionOfTag(text);
    FUZZ_CHECK(version == text || (version == text.mid(1) && text.front().toLower() == u'v'),
               "a tag loses at most its leading v");
    return 0;
}
