// The read-me formats and what picks one; see readmeformat.h.
#include "document/readmeformat.h"

#include "document/markdownreadme.h"
#include "document/textreadme.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace tsuzuri {

const std::vector<const ReadmeFormat *> &readmeFormats()
{
    // A new format is one unit of its own, its name in the Combo8 list
    // (choiceList()) and one entry here, in that list's order.
    static const std::vector<const ReadmeFormat *> formats = {
        &shiftJisTextFormat(),
        &utf8TextFormat(),
        &markdownFormat(),
    };
    return formats;
}

const ReadmeFormat &readmeFormat(const QString &combo8)
{
    for (const ReadmeFormat *format : readmeFormats()) {
        if (format->name() == combo8)
            return *format;
    }
    return *readmeFormats().front();
}

const ReadmeFormat *readmeFormatOfFile(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    for (const ReadmeFormat *format : readmeFormats()) {
        if (name.endsWith(format->extension(), Qt::CaseInsensitive))
            return format;
    }
    return nullptr;
}

const ReadmeFormat *losslessFormatLike(const ReadmeFormat &format)
{
    if (!format.mayLoseCharacters())
        return &format;
    for (const ReadmeFormat *other : readmeFormats()) {
        if (!other->mayLoseCharacters() && other->extension() == format.extension())
            return other;
    }
    return nullptr;
}

QString caseVariant(const QString &path)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    const QDir folder = info.absoluteDir();
    const QStringList names =
        folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &entry : names) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0 && entry != name)
            return path.left(path.size() - name.size()) + entry;
    }
    return {};
}

QStringList readmeNamePatterns()
{
    QStringList patterns;
    for (const ReadmeFormat *format : readmeFormats()) {
        const QString pattern = u'*' + format->extension();
        if (!patterns.contains(pattern))
            patterns.append(pattern);
    }
    return patterns;
}

platform::FileResult openReadmeByExtension(const QString &path, const platform::PathRules &rules,
                                           settei &record)
{
    if (const ReadmeFormat *format = readmeFormatOfFile(path))
        return format->openInto(path, rules, record);
    QStringList quoted;
    for (const QString &pattern : readmeNamePatterns())
        quoted.append(u"「%1」"_s.arg(pattern.mid(1)));
    return platform::FileResult::failure(
        path, u"Read Meとして読み込めるのは%1のファイルだけです"_s.arg(quoted.join(u'と')));
}

QString fileNameForFormat(const QString &combo7, const ReadmeFormat &from, const ReadmeFormat &to,
                          const OpenedReadme &opened)
{
    if (from.extension().compare(to.extension(), Qt::CaseInsensitive) == 0)
        return combo7;
    if (!opened.isNull() && opened.name.endsWith(to.extension(), Qt::CaseInsensitive))
        return opened.Combo7;
    for (const ReadmeFormat *format : readmeFormats()) {
        if (combo7 == format->preferredName())
            return to.preferredName();
    }
    return combo7;
}

} // namespace tsuzuri
