// The read-me formats and what picks one; see readmeformat.h.
#include "document/readmeformat.h"

#include "document/finishplan.h"
#include "document/markdownreadme.h"
#include "document/textlayout.h"
#include "document/textreadme.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <atomic>

using namespace Qt::StringLiterals;

namespace tsuzuri {

// The list is built on the first call and lives until the program ends, so references and pointers
// taken from it stay usable. Its order carries meaning: readmeFormat() falls back on the first
// entry, and readmeFormatOfFile() takes the first one whose extension fits, so of two formats
// sharing an extension the earlier is found.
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

namespace {

// The names of the plain files of @p folder, in name order.
QStringList plainNames(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// The first of @p names (in name order) that differs from @p path's file
// name only in case, as a path beside it.
QString variantAmong(const QString &path, const QString &name, const QStringList &names)
{
    for (const QString &entry : names) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0 && entry != name)
            return path.left(path.size() - name.size()) + entry;
    }
    return {};
}

std::atomic<quint64> parses{0};

} // namespace

QString caseVariant(const QString &path)
{
    const QFileInfo info(path);
    return variantAmong(path, info.fileName(), plainNames(info.absolutePath()));
}

const FolderNames::Listing &FolderNames::listing(const QString &folder)
{
    // The state is taken before the listing: a name added while listing
    // changes the state again, and the next asking lists anew.
    const platform::FileState state = platform::fileState(folder);
    const auto at = folders_.constFind(folder);
    if (at != folders_.cend() && at->settled && at->state == state && state.modified.isValid())
        return *at;
    Listing listing;
    listing.state = state;
    // Both stamps: a folder's modification time may be put back after its
    // names changed (a copy that keeps times, an unpacked archive), which
    // moves its status-change time all the same.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    listing.settled = state.modified.isValid() && state.changed.isValid() &&
                      state.modified.secsTo(now) >= settledSeconds &&
                      state.changed.secsTo(now) >= settledSeconds;
    for (const QString &name : plainNames(folder))
        listing.byFolded[name.toCaseFolded()].append(name);
    if (folders_.size() >= kMaxFolders && !folders_.contains(folder))
        folders_.clear();
    return *folders_.insert(folder, std::move(listing));
}

QString FolderNames::caseVariant(const QString &path)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    const Listing &names = listing(info.absolutePath());
    return variantAmong(path, name, names.byFolded.value(name.toCaseFolded()));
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

quint64 readmeParses()
{
    return parses.load();
}

ParsedReadme ReadmeFormat::parse(const QString &path, const QByteArray &bytes,
                                 const QList<int> &untaken) const
{
    parses.fetch_add(1);
    return parseBytes(path, bytes, untaken);
}

std::shared_ptr<const ReadmeContent> ReadmeFormat::contentFor(const ParsedReadme &parsed) const
{
    return parsed.content;
}

platform::FileResult
ReadmeFormat::readForUpdate(const QString &path,
                            std::shared_ptr<const ReadmeContent> &content) const
{
    QByteArray bytes;
    if (platform::FileResult read = platform::readWholeFile(path, bytes); !read)
        return read;
    const ParsedReadme parsed = parse(path, bytes);
    if (parsed.content)
        content = contentFor(parsed);
    return parsed.updatable;
}

platform::FileResult ReadmeFormat::openInto(const QString &path, const platform::PathRules &rules,
                                            settei &record) const
{
    QByteArray bytes;
    if (platform::FileResult read = platform::readWholeFile(path, bytes); !read)
        return read;
    const ParsedReadme parsed = parse(path, bytes);
    if (parsed.opened)
        placeOpenedReadme(parsed.facts, rules, record);
    return parsed.opened;
}

platform::FileResult openReadmeByExtension(const QString &path, const platform::PathRules &rules,
                                           settei &record, ReadmeReadings *readings)
{
    if (const ReadmeFormat *format = readmeFormatOfFile(path))
        return readings ? readings->open(path, *format, rules, record)
                        : format->openInto(path, rules, record);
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

} // namespace tsuzuri
