#pragma once

// One read-me format is one unit: how it composes a fresh read-me, the bytes
// Finish writes, how it reads a file back and how it updates one. Finish, the
// question about an existing file and the opening of a read-me pick a member
// by its Combo8 name or by a file's extension and know nothing else of it.

#include "document/readmetypes.h"
#include "document/settei.h"
#include "platform/pathrules.h"
#include "platform/savefile.h"

#include "platform/filestate.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace tsuzuri {

class ReadmeReadings;

/// Every format, in the order of the Combo8 list (its first is the start-up
/// choice).
const std::vector<const ReadmeFormat *> &readmeFormats();

/// The format named @p combo8, compared exactly; the first format for any
/// other text, as a read-me is always written in some format.
const ReadmeFormat &readmeFormat(const QString &combo8);

/// The format that takes the file at @p path by its extension (in any case),
/// or none. For ".txt" that is the first text format: reading tells the
/// encoding.
const ReadmeFormat *readmeFormatOfFile(const QString &path);

/// The format whose files have @p format's extension and which holds every
/// character ("UTF-8 (.txt)" for "Shift_JIS (.txt)"): the one to offer when
/// @p format would turn characters into "?", as writing it changes nothing
/// else about the file. @p format itself when it holds every character; none
/// when no format of its extension does.
const ReadmeFormat *losslessFormatLike(const ReadmeFormat &format);

/// A plain file in the folder of @p path whose name differs from the path's
/// only in case (README.MD for README.md); empty for none. Finish takes such
/// a file as the read-me, and the preview shows its update. On a system
/// whose names ignore case the file itself is found first and this is never
/// asked. Lists the folder; FolderNames remembers the listing.
QString caseVariant(const QString &path);

/// The names of the plain files of folders, each folder listed once for as
/// long as its state (its times and its file id, platform::fileState())
/// stays as it was when it was listed: a name added, removed or renamed in
/// the folder changes its times, and so its listing is taken again. The
/// live preview asks at every pause, and a destination (the home folder, by
/// default) may hold tens of thousands of files. As with ReadmeReadings
/// (finishplan.h), a listing is trusted only when the folder's
/// modification and status-change times were settledSeconds old as it was
/// listed; a folder changed a moment ago is listed at each asking.
class FolderNames
{
public:
    /// caseVariant() of @p path, from the folder's listing.
    QString caseVariant(const QString &path);

    static constexpr int settledSeconds = 2;

private:
    struct Listing
    {
        platform::FileState state;
        bool settled = false;
        /// The names of its plain files by their case-folded form, each in
        /// name order.
        QHash<QString, QStringList> byFolded;
    };
    const Listing &listing(const QString &folder);
    // The destination, the other format's read-me's folder: a few at a time.
    static constexpr int kMaxFolders = 4;
    QHash<QString, Listing> folders_;
};

/// The name patterns of the files a read-me can be opened from ("*.txt",
/// "*.md"), each once.
QStringList readmeNamePatterns();

/// Opens a read-me of any format into @p record (see ReadmeFormat::openInto),
/// reading it through @p readings when given, so that the plans which follow
/// take the same reading (ReadmeReadings::open()); a file whose extension no
/// format takes is refused with the reason.
platform::FileResult openReadmeByExtension(const QString &path, const platform::PathRules &rules,
                                           settei &record, ReadmeReadings *readings = nullptr);

/// The file name to show when the format changes from @p from to @p to.
/// Between formats of one extension the name stays, so an opened README.TXT
/// stays that file. Back to the extension of the read-me @p opened into the
/// settings, the name is the one opening set, so the user returns to that
/// very file. Otherwise a name that is some format's preferred name becomes
/// @p to's preferred name ("Read Me" and "README"), and any other name, one
/// the user typed, stays.
QString fileNameForFormat(const QString &combo7, const ReadmeFormat &from, const ReadmeFormat &to,
                          const OpenedReadme &opened = {});

} // namespace tsuzuri
