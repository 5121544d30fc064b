// package.json, through QJsonDocument. QJsonDocument keeps no positions, so
// the lines of the keys come from a walk over the same bytes that knows only
// strings and brackets: run after the document parsed, it needs to know no
// more of JSON than that.
#include "project/projectsources.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace tsuzuri::project {

namespace {

QString jsonKey(QByteArrayView raw)
{
    if (!raw.contains('\\'))
        return QString::fromUtf8(raw);
    const QByteArray wrapped = "[\"" + raw.toByteArray() + "\"]";
    return QJsonDocument::fromJson(wrapped).array().at(0).toString();
}

/// The line of each key of the top-level object ("author") and of the
/// objects that are its values ("author.email"). A key given twice has the
/// line of its last, as QJsonDocument takes the last value.
QHash<QString, int> keyLines(QByteArrayView b)
{
    struct Level
    {
        bool object = false;
        bool named = false; ///< the root or a value of one of its keys
        QString path;       ///< the key of the root that holds it; empty for the root
        QString key;        ///< the key last read in it
    };
    QList<Level> stack;
    QHash<QString, int> lines;
    int line = 1;
    for (qsizetype i = 0; i < b.size(); ++i) {
        const char c = b.at(i);
        if (c == '\n') {
            ++line;
        } else if (c == '"') {
            const qsizetype start = i + 1;
            qsizetype end = start;
            while (end < b.size() && b.at(end) != '"')
                end += b.at(end) == '\\' ? 2 : 1;
            i = end; // the closing quote (or past the end)
            if (stack.isEmpty() || !stack.constLast().object)
                continue;
            qsizetype j = end + 1;
            while (j < b.size() &&
                   (b.at(j) == ' ' || b.at(j) == '\t' || b.at(j) == '\r' || b.at(j) == '\n'))
                ++j;
            if (j >= b.size() || b.at(j) != ':')
                continue;
            Level &top = stack.last();
            top.key = jsonKey(b.sliced(start, qMin(end, b.size()) - start));
            if (top.named)
                lines.insert(top.path.isEmpty() ? top.key : top.path + u'.' + top.key, line);
        } else if (c == '{' || c == '[') {
            Level level;
            level.object = c == '{';
            if (stack.isEmpty()) {
                level.named = true;
            } else if (stack.size() == 1 && stack.constFirst().object) {
                level.named = true;
                level.path = stack.constFirst().key;
            }
            stack.append(level);
        } else if ((c == '}' || c == ']') && !stack.isEmpty()) {
            stack.removeLast();
        }
    }
    return lines;
}

} // namespace

SourceReading readPackageJson(const SourceFile &file)
{
    SourceReading r;
    r.kind = SourceKind::Npm;
    r.present = true;
    r.file = file.path;

    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        r.problem =
            u"package.json は JSON として読めません（%1 バイト目: %2）"_s.arg(error.offset + 1)
                .arg(error.errorString());
        return r;
    }
    if (!doc.isObject()) {
        r.problem = u"package.json の中身がオブジェクトではありません"_s;
        return r;
    }
    const QJsonObject root = doc.object();
    const QHash<QString, int> lines = keyLines(file.bytes);
    QList<ProjectFact> found;
    auto add = [&](const QString &field, const QString &text, const QString &item) {
        const QString value = factValue(text);
        if (!value.isEmpty())
            found.append({field, value, SourceKind::Npm, file.path, lines.value(item), true, item});
    };

    add(u"title"_s, root.value(u"name"_s).toString(), u"name"_s);
    add(u"ver"_s, root.value(u"version"_s).toString(), u"version"_s);
    const QJsonValue author = root.value(u"author"_s);
    if (author.isString()) {
        const PersonText person = parsePersonText(author.toString());
        add(u"sakusya"_s, person.name, u"author"_s);
        add(u"mail"_s, person.mail, u"author"_s);
    } else if (author.isObject()) {
        const QJsonObject o = author.toObject();
        add(u"sakusya"_s, o.value(u"name"_s).toString(), u"author.name"_s);
        add(u"mail"_s, o.value(u"email"_s).toString(), u"author.email"_s);
    }
    add(u"hp"_s, root.value(u"homepage"_s).toString(), u"homepage"_s);

    // In the order of projectFields(), whatever order the keys came in.
    for (const QString &field : projectFields()) {
        for (const ProjectFact &f : std::as_const(found)) {
            if (f.field == field)
                r.facts.append(f);
        }
    }
    return r;
}

PersonText parsePersonText(QStringView text)
{
    PersonText p;
    const qsizetype open = text.indexOf(u'<');
    const qsizetype paren = text.indexOf(u'(');
    qsizetype nameEnd = text.size();
    if (open >= 0)
        nameEnd = open;
    if (paren >= 0 && paren < nameEnd)
        nameEnd = paren;
    p.name = text.left(nameEnd).trimmed().toString();
    if (open >= 0) {
        const qsizetype close = text.indexOf(u'>', open + 1);
        p.mail =
            text.mid(open + 1, (close < 0 ? text.size() : close) - open - 1).trimmed().toString();
    }
    if (paren >= 0) {
        const qsizetype close = text.indexOf(u')', paren + 1);
        p.url =
            text.mid(paren + 1, (close < 0 ? text.size() : close) - paren - 1).trimmed().toString();
    }
    return p;
}

} // namespace tsuzuri::project
