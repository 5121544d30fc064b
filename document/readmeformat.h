#pragma once

// One read-me format is one unit: how it composes a fresh read-me, the bytes
// Finish writes, how it reads a file back and how it updates one. Finish, the
// question about an existing file and the opening of a read-me pick a member
// by its Combo8 name or by a file's extension and know nothing else of it.

#include "document/readmefile.h"
#include "document/settei.h"
#include "platform/pathrules.h"
#include "platform/savefile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace tsuzuri {

/// A read-me file read back by its format, ready to be updated.
class ReadmeContent
{
public:
    virtual ~ReadmeContent() = default;
    /// The Combo8 entry of the format the file is written in now (for a text
    /// file, its encoding).
    virtual QString fileFormat() const = 0;
    /// What updating for the headings @p List2 keeps and drops of the old
    /// sections that List2 does not name.
    virtual ReadmeMergePlan plan(const QStringList &List2) const = 0;
    /// The bytes of the file updated to @p s: the header composed from @p s,
    /// the author's lines kept byte for byte. Characters the format cannot
    /// hold are listed in @p unmappable when it is given.
    virtual QByteArray update(const settei &s, QStringList *unmappable) const = 0;
    /// The text that bytes of update() hold, as the file's own encoding
    /// decodes them (UTF-16 too); a byte-order mark is no part of it.
    virtual QString decode(const QByteArray &bytes) const = 0;
    /// A digest of the bytes read (readmeFingerprint()), to tell whether the
    /// file is still the one opened into the settings.
    virtual QByteArray fingerprint() const = 0;
    /// The ruling, header rows and headings that hold bytes which do not
    /// decode, with their line numbers; none for a format that reads only
    /// valid text.
    virtual QList<ReadmeLine> undecodable() const { return {}; }
    /// For a file in which no heading was found: lines that look like
    /// headings all the same.
    virtual QList<ReadmeLine> headingLike() const { return {}; }
    /// Whether the file is UTF-16, which an update keeps.
    virtual bool utf16() const { return false; }
    /// The lines under the first section headed @p heading, as text; empty
    /// when the file has no such section.
    virtual QStringList sectionText(const QString &heading) const
    {
        Q_UNUSED(heading);
        return {};
    }
    /// A copy whose update writes @p lines (text) at the top of the first
    /// section headed @p heading, or of a new section of that heading after
    /// the last one (putAtSectionTop()); characters the file's encoding cannot
    /// hold are reported by update() as the author's own are. None for a
    /// format that cannot.
    virtual std::shared_ptr<const ReadmeContent> withLinesAtTop(const QString &heading,
                                                                const QStringList &lines) const
    {
        Q_UNUSED(heading);
        Q_UNUSED(lines);
        return nullptr;
    }
};

/// A read-me format: a member of the Combo8 list.
class ReadmeFormat
{
public:
    virtual ~ReadmeFormat() = default;
    /// Its Combo8 entry, e.g. "Markdown (.md)".
    virtual QString name() const = 0;
    /// The extension of its files, with the dot: ".txt", ".md".
    virtual QString extension() const = 0;
    /// The file name (Combo7) that suits it best: the one sites or archives
    /// show first.
    virtual QString preferredName() const = 0;
    /// Whether a character typed can fail to reach the file (becoming "?"),
    /// so that Finish has to ask about characters.
    virtual bool mayLoseCharacters() const = 0;
    /// The text of a fresh read-me for @p s: what the preview shows.
    virtual QString compose(const settei &s) const = 0;
    /// The bytes Finish writes for the composed text @p text; characters
    /// that cannot be written are listed in @p unmappable when it is given.
    virtual QByteArray fileBytes(const QString &text, QStringList *unmappable) const = 0;
    /// The text that the bytes of a file in this format hold, as the preview
    /// shows it (a byte-order mark is no part of it).
    virtual QString text(const QByteArray &bytes) const = 0;
    /// Reads the file at @p path for an update into this format. On failure
    /// @p content is left empty and the result gives the reason.
    virtual platform::FileResult read(const QString &path,
                                      std::unique_ptr<ReadmeContent> &content) const = 0;
    /// Opens the file at @p path into @p record, all or nothing: the header
    /// values, List2 (the headings in order), List1 (the default headings
    /// List2 does not hold), hozonsaki (its folder with the separator of
    /// @p rules), Combo7 (its name without the extension), Combo8 (the format
    /// the file is in) and whatever else the format carries. Check1 is
    /// never touched.
    virtual platform::FileResult open(const QString &path, const platform::PathRules &rules,
                                      settei &record) const = 0;
};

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

/// A plain file in the folder of @p path whose name differs from the path's
/// only in case (README.MD for README.md); empty for none. Finish takes such
/// a file as the read-me, and the preview shows its update. On a system
/// whose names ignore case the file itself is found first and this is never
/// asked.
QString caseVariant(const QString &path);

/// The name patterns of the files a read-me can be opened from ("*.txt",
/// "*.md"), each once.
QStringList readmeNamePatterns();

/// Opens a read-me of any format into @p record (see ReadmeFormat::open); a
/// file whose extension no format takes is refused with the reason.
platform::FileResult openReadmeFile(const QString &path, const platform::PathRules &rules,
                                    settei &record);

/// The file name to show when the format changes from @p from to @p to.
/// Between formats of one extension the name stays, so an opened README.TXT
/// stays that file. Back to the extension of the read-me @p opened into the
/// settings, the name is the one opening set, so the user returns to that
/// very file. Otherwise a name that is some format's preferred name becomes
/// @p to's preferred name ("Read Me" and "README"), and any other name, one
/// the user typed, stays.
QString fileNameForFormat(const QString &combo7, const ReadmeFormat &from, const ReadmeFormat &to,
                          const OpenedReadme &opened = {});

/// What opening a read-me fills in besides the format's own fields: the ten
/// header values from @p values (in row order), List2 from @p headings, List1
/// the default headings List2 does not hold, hozonsaki the folder of @p path
/// with the separator of @p rules, Combo7 the file name without
/// @p extension, and opened: the file's exact name, Combo7 and Combo6 as
/// @p record then holds them, @p ruling and @p fingerprint, so that Finish
/// writes back to this very file while Combo7 stays and keeps its ruling
/// while Combo6 stays. For the members of the unit.
void placeOpenedReadme(const QString &path, const QString &extension,
                       const platform::PathRules &rules, const QStringList &values,
                       const QStringList &headings, const QString &ruling,
                       const QByteArray &fingerprint, settei &record);

} // namespace tsuzuri
