// A .NET project's properties, through QXmlStreamReader: the <PropertyGroup>
// children of <Project> in Directory.Build.props and the .csproj, the
// .csproj's winning as MSBuild imports the props before it.
#include "project/projectsources.h"

#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace tsuzuri::project {

namespace {

struct Property
{
    QString value;
    QString file;
    int line = 0;
};

using Properties = QHash<QString, Property>;

/// Reads the unconditional properties of @p file into @p into (a later one
/// replaces an earlier one of the same name, as MSBuild evaluates them);
/// the reason when the file is no XML MSBuild could read.
QString readProperties(const SourceFile &file, Properties &into)
{
    QXmlStreamReader xml(file.bytes);
    int depth = 0;
    bool inGroup = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            const bool conditional = xml.attributes().hasAttribute(u"Condition"_s);
            if (depth == 1 && xml.name() != u"Project")
                return u"%1 の最初の要素が <Project> ではありません"_s.arg(
                    QFileInfo(file.path).fileName());
            if (depth == 2) {
                inGroup = xml.name() == u"PropertyGroup" && !conditional;
            } else if (depth == 3 && inGroup) {
                const QString name = xml.name().toString();
                const int line = int(xml.lineNumber());
                const QString value = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                --depth; // readElementText() consumed the end element
                if (!conditional && !xml.hasError())
                    into.insert(name, {value, file.path, line});
            }
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
            if (depth < 2)
                inGroup = false;
        }
    }
    if (xml.hasError())
        return u"%1 は XML として読めません（%2 行目: %3）"_s.arg(QFileInfo(file.path).fileName())
            .arg(xml.lineNumber())
            .arg(xml.errorString());
    return {};
}

bool isLiteral(const QString &value)
{
    // $(Name) is a property, @(Name) an item list, %(Name) metadata: all are
    // known only to a build.
    return !value.contains(u"$("_s) && !value.contains(u"@("_s) && !value.contains(u"%("_s);
}

} // namespace

SourceReading readDotNet(const std::optional<SourceFile> &project,
                         const std::optional<SourceFile> &props)
{
    SourceReading r;
    r.kind = SourceKind::DotNet;
    r.present = project || props;
    r.file = project ? project->path : props ? props->path : QString();
    Properties properties;
    for (const std::optional<SourceFile> &file : {props, project}) {
        if (!file)
            continue;
        const QString problem = readProperties(*file, properties);
        if (!problem.isEmpty() && r.problem.isEmpty())
            r.problem = problem;
    }

    auto get = [&](const QString &name) -> std::optional<Property> {
        const auto it = properties.constFind(name);
        if (it == properties.constEnd() || factValue(it->value).isEmpty())
            return std::nullopt;
        return *it;
    };
    // What the SDK fills in when a project sets nothing: its name.
    QString projectName;
    if (const std::optional<Property> assembly = get(u"AssemblyName"_s);
        assembly && isLiteral(assembly->value))
        projectName = factValue(assembly->value);
    else if (project)
        projectName = QFileInfo(project->path).completeBaseName();
    auto set = [&](const QString &name) -> std::optional<Property> {
        std::optional<Property> p = get(name);
        if (p && !projectName.isEmpty() && factValue(p->value) == projectName)
            return std::nullopt;
        return p;
    };
    auto add = [&](const QString &field, const std::optional<Property> &p, const QString &item) {
        if (p)
            r.facts.append({field, factValue(p->value), SourceKind::DotNet, p->file, p->line,
                            isLiteral(p->value), item});
    };

    add(u"title"_s, set(u"Product"_s), u"Product"_s);
    if (const std::optional<Property> authors = set(u"Authors"_s))
        add(u"sakusya"_s, authors, u"Authors"_s);
    else
        add(u"sakusya"_s, set(u"Company"_s), u"Company"_s);
    if (const std::optional<Property> version = get(u"Version"_s)) {
        add(u"ver"_s, version, u"Version"_s);
    } else if (std::optional<Property> prefix = get(u"VersionPrefix"_s)) {
        // The SDK's Version is VersionPrefix, with "-VersionSuffix" where
        // one is set.
        QString item = u"VersionPrefix"_s;
        if (const std::optional<Property> suffix = get(u"VersionSuffix"_s)) {
            prefix->value = factValue(prefix->value) + u'-' + factValue(suffix->value);
            item += u" + VersionSuffix"_s;
        }
        add(u"ver"_s, prefix, item);
    }
    add(u"hp"_s, get(u"PackageProjectUrl"_s), u"PackageProjectUrl"_s);
    return r;
}

} // namespace tsuzuri::project
