// The read-me formats and what picks one; see readmeformat.h.
#include "document/readmeformat.h"

#include "document/composer.h"
#include "document/kanryou.h"
#include "document/markdownreadme.h"
#include "document/textreadme.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace tsuzuri {

// The list is built on the first call and lives until the program ends, so references and pointers
// taken from it stay usable. Its order carries meaning: readmeFormat() falls back on the first
// entry, and readmeFormatOfFile() takes the first one whose extension fits, so of two formats
// sharing an extension the earlier is found.
const std::vector<const ReadmeFormat *> &readmeFormats()
{
    // A new format is one unit of its own and one entry here.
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
    // Needs a list that is never empty, since front() of an empty vector is undefined.
    return *readmeFormats().front();
}

const ReadmeFormat *readmeFormatOfFile(const QString &path)
{
    // Only the last part of the path is tested, so a folder whose name ends in an extension does
    // not count.
    const QString name = QFileInfo(path).fileName();
    for (const ReadmeFormat *format : readmeFormats()) {
        if (name.endsWith(format->extension(), Qt::CaseInsensitive))
            return format;
    }
    return nullptr;
}

QString caseVariant(const QString &path)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    const QDir folder = info.absoluteDir();
    // Hidden files are listed too, so that a variant with the hidden attribute is still found.
    // Sorting by name settles which one is returned when several differ only in case.
    const QStringList names =
        folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &entry : names) {
        // Only the name at the end of the path is replaced: for "docs/README.md" the first 14 - 9
        // = 5 characters, "docs/", stay and "README.MD" is added.
        if (entry.compare(name, Qt::CaseInsensitive) == 0 && entry != name)
            return path.left(path.size() - name.size()) + entry;
    }
    return {};
}

ReadmePreview previewReadme(const settei &s, const platform::PathRules &rules)
{
    const ReadmeFormat &format = readmeFormat(s.Combo8);
    ReadmePreview preview;
    settei completed = s;
    // Completed in a copy, because the path is built from it; the caller's settings stay as they
    // are.
    if (!completed.hozonsaki.isEmpty() && !completed.hozonsaki.endsWith(rules.separator))
        completed.hozonsaki += rules.separator;
    QString path = readmePath(completed);
    // The file Finish would ask about: README.MD for "README" too.
    if (!completed.hozonsaki.isEmpty() && !QFileInfo(path).isFile()) {
        if (const QString other = caseVariant(path); !other.isEmpty())
            path = other;
    }
    std::unique_ptr<ReadmeContent> old;
    // The order of the tests matters: read() runs only on an existing file, and "old" is used only
    // after it succeeded. A file that cannot be read falls through to the fresh text, with
    // "updated" left unset.
    if (!completed.hozonsaki.isEmpty() && QFileInfo(path).isFile() && format.read(path, old)) {
        preview.text = format.text(old->update(completed, nullptr));
        preview.updated = path;
        return preview;
    }
    preview.text = format.compose(s);
    return preview;
}

QStringList readmeNamePatterns()
{
    QStringList patterns;
    for (const ReadmeFormat *format : readmeFormats()) {
        const QString pattern = u'*' + format->extension();
        // Formats that share an extension give one pattern between them.
        if (!patterns.contains(pattern))
            patterns.append(pattern);
    }
    return patterns;
}

platform::FileResult openReadmeFile(const QString &path, const platform::PathRules &rules,
                                    settei &record)
{
    if (const ReadmeFormat *format = readmeFormatOfFile(path))
        return format->open(path, rules, record);
    QStringList quoted;
    // mid(1) drops the asterisk, so "*.md" is shown as 「.md」.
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
    // Tested before the preferred names, which would otherwise replace the opened file's own name.
    if (!opened.isNull() && opened.name.endsWith(to.extension(), Qt::CaseInsensitive))
        return opened.Combo7;
    for (const ReadmeFormat *format : readmeFormats()) {
        // The comparison is exact, so a preferred name typed in another case counts as the user's
        // own and stays.
        if (combo7 == format->preferredName())
            return to.preferredName();
    }
    return combo7;
}

void placeOpenedReadme(const QString &path, const QString &extension,
                       const platform::PathRules &rules, const QStringList &values,
                       const QStringList &headings, const QString &ruling,
                       const QByteArray &fingerprint, settei &record)
{
    // Values and header rows are paired by position, so "values" must hold at least as many
    // entries as there are rows.
    for (size_t i = 0; i < headerRows().size(); ++i)
        record.*headerRows()[i].field = values.at(qsizetype(i));
    record.List2 = headings;
    record.List1.clear();
    for (const QString &heading : defaultHeadings()) {
        if (!record.List2.contains(heading))
            record.List1.append(heading);
    }
    // The destination in the form the rules write it (Qt gives "/" on every
    // system), ending in their separator, as Finish would complete it.
    const QFileInfo info(path);
    QString folder = info.absolutePath();
    if (rules.separator != u"/"_s)
        folder.replace(u'/', rules.separator);
    // A root folder already ends in the separator ("C:/" has become "C:\" by now) and must not get
    // a second one.
    if (!folder.endsWith(rules.separator))
        folder += rules.separator;
    record.hozonsaki = folder;
    const QString name = info.fileName();
    // The extension is cut by length alone, so the caller must have checked that the name ends in
    // it: "README.MD" with ".md" leaves 9 - 3 = 6 characters, "README".
    record.Combo7 = name.left(name.size() - extension.size());
    // Finish writes back to this very file, in its own name (README.MD too),
    // while Combo7 stays; and keeps the ruling while Combo6 stays.
    record.opened.path = folder + name;
    record.opened.name = name;
    record.opened.Combo7 = record.Combo7;
    record.opened.ruling = ruling;
    // Copied as it stands at this moment, so a caller that takes Combo6 from the ruling has to set
    // it before this call.
    record.opened.Combo6 = record.Combo6;
    record.opened.fingerprint = fingerprint;
    record.opened.values = values;
}

} // namespace tsuzuri
