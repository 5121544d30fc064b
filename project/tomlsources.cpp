// Cargo.toml and pyproject.toml, through toml++. Both readers live in this
// one file so that toml++, a header library, is compiled once.
#include "project/projectsources.h"

// Errors come back as values, and only the parser is needed.
#define TOML_EXCEPTIONS 0
#define TOML_HEADER_ONLY 1
#define TOML_ENABLE_FORMATTERS 0
#include <toml++/toml.h>

#include <limits>
#include <string_view>

using namespace Qt::StringLiterals;

namespace tsuzuri::project {

namespace {

QString qs(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

int lineOf(const toml::node &node)
{
    return int(qMin<quint64>(node.source().begin.line, quint64(std::numeric_limits<int>::max())));
}

/// The document, or the reason it does not parse.
struct Parsed
{
    toml::table table;
    QString problem;
};

Parsed parse(const SourceFile &file, const QString &name)
{
    const std::string_view text(file.bytes.constData(), size_t(file.bytes.size()));
    toml::parse_result result = toml::parse(text);
    if (!result) {
        const toml::parse_error &e = result.error();
        return {{},
                u"%1 は TOML として読めません（%2 行目: %3）"_s.arg(name)
                    .arg(e.source().begin.line)
                    .arg(qs(e.description()))};
    }
    return {std::move(result).table(), {}};
}

/// A string value with its line; none for a missing key or one of another
/// type.
struct Text
{
    QString value;
    int line = 0;
};

std::optional<Text> text(const toml::node *node)
{
    if (!node)
        return std::nullopt;
    if (const toml::value<std::string> *s = node->as_string())
        return Text{qs(s->get()), lineOf(*node)};
    return std::nullopt;
}

const toml::table *tableAt(const toml::table &t, std::string_view key)
{
    const toml::node *n = t.get(key);
    return n ? n->as_table() : nullptr;
}

/// Whether a key's value is `{ workspace = true }`, inherited from the
/// workspace.
bool inherits(const toml::node *node)
{
    const toml::table *t = node ? node->as_table() : nullptr;
    if (!t)
        return false;
    const toml::node *w = t->get("workspace");
    return w && w->as_boolean() && w->as_boolean()->get();
}

/// The people of an `authors` array: every name, joined, and the first mail
/// address. Cargo and Poetry write each as "Name <mail>", pyproject's
/// [project] as a table of `name` and `email`.
struct People
{
    std::optional<Text> names;
    std::optional<Text> mail;
};

People people(const toml::node *node)
{
    People p;
    const toml::array *a = node ? node->as_array() : nullptr;
    if (!a)
        return p;
    QStringList names;
    int namesLine = 0;
    for (const toml::node &e : *a) {
        QString name, mail;
        if (const std::optional<Text> s = text(&e)) {
            const PersonText person = parsePersonText(s->value);
            name = person.name;
            mail = person.mail;
        } else if (const toml::table *t = e.as_table()) {
            name = text(t->get("name")).value_or(Text{}).value;
            mail = text(t->get("email")).value_or(Text{}).value;
        }
        name = factValue(name);
        mail = factValue(mail);
        if (!name.isEmpty()) {
            if (names.isEmpty())
                namesLine = lineOf(e);
            names.append(name);
        }
        if (!mail.isEmpty() && !p.mail)
            p.mail = Text{mail, lineOf(e)};
    }
    if (!names.isEmpty())
        p.names = Text{names.join(u", "_s), namesLine};
    return p;
}

void add(SourceReading &r, const QString &field, const std::optional<Text> &t, const QString &file,
         const QString &item)
{
    if (!t)
        return;
    const QString value = factValue(t->value);
    if (!value.isEmpty())
        r.facts.append({field, value, r.kind, file, t->line, true, item});
}

bool hasFact(const SourceReading &r, const QString &field)
{
    return r.fact(field).has_value();
}

} // namespace

bool isCargoWorkspaceRoot(const QByteArray &bytes)
{
    const toml::parse_result result =
        toml::parse(std::string_view(bytes.constData(), size_t(bytes.size())));
    return result && result.table().get("workspace") && result.table().get("workspace")->is_table();
}

SourceReading readCargoToml(const SourceFile &manifest, const CargoWorkspaceLookup &workspace)
{
    SourceReading r;
    r.kind = SourceKind::Cargo;
    r.present = true;
    r.file = manifest.path;
    const Parsed own = parse(manifest, u"Cargo.toml"_s);
    if (!own.problem.isEmpty()) {
        r.problem = own.problem;
        return r;
    }
    const toml::table *package = tableAt(own.table, "package");
    const toml::table *ownWorkspace = tableAt(own.table, "workspace");
    const toml::table *ownShared = ownWorkspace ? tableAt(*ownWorkspace, "package") : nullptr;

    // The root is looked for once, and only when a key inherits from it; a
    // manifest with a [workspace] of its own is its root.
    std::optional<Parsed> root;
    QString rootPath;
    bool looked = false;
    auto rootShared = [&]() -> const toml::table * {
        if (ownWorkspace) {
            rootPath = manifest.path;
            return ownShared;
        }
        if (!looked) {
            looked = true;
            const QString named = text(package->get("workspace")).value_or(Text{}).value;
            if (const std::optional<SourceFile> file =
                    workspace ? workspace(named) : std::nullopt) {
                rootPath = file->path;
                root = parse(*file, u"ワークスペースの Cargo.toml"_s);
                if (!root->problem.isEmpty())
                    r.problem = root->problem;
            } else {
                r.problem =
                    u"Cargo.toml はワークスペースの値を使いますが、ワークスペースの Cargo.toml が見つかりません"_s;
            }
        }
        if (!root || !root->problem.isEmpty())
            return nullptr;
        const toml::table *ws = tableAt(root->table, "workspace");
        return ws ? tableAt(*ws, "package") : nullptr;
    };

    // Where a key's value stands: in [package], or in the workspace's
    // [workspace.package] for a key that inherits (and for every key of a
    // virtual workspace's own manifest, whose shared values are the
    // project's).
    struct Where
    {
        const toml::node *node = nullptr;
        QString file;
        QString item;
    };
    auto where = [&](std::string_view key) -> Where {
        const QString shared = u"workspace.package."_s + qs(key);
        if (!package)
            return {ownShared ? ownShared->get(key) : nullptr, manifest.path, shared};
        const toml::node *node = package->get(key);
        if (!inherits(node))
            return {node, manifest.path, u"package."_s + qs(key)};
        const toml::table *t = rootShared();
        return {t ? t->get(key) : nullptr, rootPath, shared};
    };
    auto addText = [&](const QString &field, std::string_view key) {
        const Where w = where(key);
        add(r, field, text(w.node), w.file, w.item);
    };

    addText(u"title"_s, "name");
    const Where authors = where("authors");
    const People p = people(authors.node);
    add(r, u"sakusya"_s, p.names, authors.file, authors.item);
    addText(u"ver"_s, "version");
    addText(u"hp"_s, "homepage");
    if (!hasFact(r, u"hp"_s))
        addText(u"hp"_s, "repository");
    add(r, u"mail"_s, p.mail, authors.file, authors.item);
    return r;
}

SourceReading readPyproject(const SourceFile &file, const GitTagLookup &gitTag)
{
    SourceReading r;
    r.kind = SourceKind::Python;
    r.present = true;
    r.file = file.path;
    Parsed doc = parse(file, u"pyproject.toml"_s);
    if (!doc.problem.isEmpty()) {
        r.problem = doc.problem;
        return r;
    }
    const toml::table *project = tableAt(doc.table, "project");
    const toml::table *tool = tableAt(doc.table, "tool");
    const toml::table *poetry = tool ? tableAt(*tool, "poetry") : nullptr;
    auto from = [](const toml::table *t, std::string_view key) {
        return t ? text(t->get(key)) : std::nullopt;
    };
    auto addFirst = [&](const QString &field, std::string_view key) {
        add(r, field, from(project, key), file.path, u"project."_s + qs(key));
        if (!hasFact(r, field))
            add(r, field, from(poetry, key), file.path, u"tool.poetry."_s + qs(key));
    };

    addFirst(u"title"_s, "name");

    People people_ = people(project ? project->get("authors") : nullptr);
    QString peopleItem = u"project.authors"_s;
    if (!people_.names && !people_.mail) {
        people_ = people(poetry ? poetry->get("authors") : nullptr);
        peopleItem = u"tool.poetry.authors"_s;
    }
    add(r, u"sakusya"_s, people_.names, file.path, peopleItem);

    // The version: [project]'s own, else declared dynamic (Poetry then
    // keeps it in [tool.poetry]; other back ends take it from the git tag),
    // else [tool.poetry]'s.
    const toml::node *dynamicVersion = nullptr;
    if (const toml::array *dynamic =
            project && project->get("dynamic") ? project->get("dynamic")->as_array() : nullptr) {
        for (const toml::node &e : *dynamic) {
            if (e.as_string() && e.as_string()->get() == "version")
                dynamicVersion = &e;
        }
    }
    if (const std::optional<Text> t = from(project, "version")) {
        add(r, u"ver"_s, t, file.path, u"project.version"_s);
    } else if (dynamicVersion && from(poetry, "version")) {
        add(r, u"ver"_s, from(poetry, "version"), file.path, u"tool.poetry.version"_s);
    } else if (dynamicVersion) {
        const std::optional<ProjectFact> tag = gitTag ? gitTag() : std::nullopt;
        if (tag && tag->literal) {
            r.facts.append({u"ver"_s, tag->value, SourceKind::Python, file.path,
                            lineOf(*dynamicVersion), true,
                            u"project.dynamic (%1)"_s.arg(tag->item)});
        } else {
            r.problem =
                u"pyproject.toml はバージョンを dynamic としていますが、git のタグがありません"_s;
        }
    } else {
        add(r, u"ver"_s, from(poetry, "version"), file.path, u"tool.poetry.version"_s);
    }

    // The home page: [project.urls]'s Homepage (any case, "-", "_" and "."
    // ignored, as the packaging tools compare the labels), else Poetry's
    // homepage or repository.
    if (const toml::table *urls = project ? tableAt(*project, "urls") : nullptr) {
        for (const auto &[key, node] : *urls) {
            QString label = qs(key.str()).toLower();
            label.remove(u'-');
            label.remove(u'_');
            label.remove(u'.');
            label.remove(u' ');
            if (label == u"homepage"_s && !hasFact(r, u"hp"_s))
                add(r, u"hp"_s, text(&node), file.path, u"project.urls."_s + qs(key.str()));
        }
    }
    if (!hasFact(r, u"hp"_s))
        add(r, u"hp"_s, from(poetry, "homepage"), file.path, u"tool.poetry.homepage"_s);
    if (!hasFact(r, u"hp"_s))
        add(r, u"hp"_s, from(poetry, "repository"), file.path, u"tool.poetry.repository"_s);

    add(r, u"mail"_s, people_.mail, file.path, peopleItem);
    return r;
}

} // namespace tsuzuri::project
