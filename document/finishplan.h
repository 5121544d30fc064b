#pragma once

// What 完了 will write, and where: worked out once, without writing anything,
// for the preview to show and for Finish to ask about and write. The preview,
// Finish and any other driver take the same plan, so what is shown is what
// is written.

#include "document/readmeformat.h"
#include "document/settei.h"
#include "platform/filestate.h"
#include "platform/pathrules.h"
#include "platform/savefile.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace tsuzuri {

/// What Finish found at the read-me's path, for the question it asks before
/// replacing a file.
struct ExistingReadme
{
    QString path;
    /// Whether the file is a read-me in this program's layout, so that it
    /// can be updated with the author's text kept.
    bool updatable = false;
    /// For a file that cannot be updated: why (with the line where the
    /// layout stops).
    QString whyNot;
    /// Old headings that the settings no longer name and whose sections
    /// hold text: an update keeps them after the new sections.
    QStringList kept;
    /// Old headings that the settings no longer name and whose sections
    /// hold only empty lines: an update drops them.
    QStringList dropped;
    /// The Combo8 entry of the format the file is in now; an update writes
    /// it in the chosen format (for text, the chosen encoding).
    QString fileFormat;
    /// The path Finish was to write when the file found differs from it
    /// only in case (the file found is the one asked about and written);
    /// empty otherwise.
    QString askedFor;
    /// The file is where the read-me opened into the settings was, but its
    /// bytes are no longer the ones opened: another program replaced or
    /// changed it.
    bool changedSinceOpened = false;
    /// The ruling, header rows and headings that hold bytes which do not
    /// decode, with their line numbers; an update keeps them as they are
    /// unless their text is changed.
    QList<ReadmeLine> undecodable;
    /// For an update into another encoding than the file's: the lines whose
    /// bytes do not decode, the author's included, which it writes with
    /// U+FFFD in their place.
    QList<ReadmeLine> undecodableReplaced;
    /// For a file in which no heading line was found: lines that look like
    /// headings all the same. An update keeps all their text after the new
    /// header, before the headings of the settings.
    QList<ReadmeLine> headingLike;
    /// For a file not in this program's layout: how it is taken up (where
    /// the header or list of facts goes, the lines read as headings and
    /// facts, those the update replaces).
    ReadmeAdoption adoption;
    /// The file is UTF-16 (Notepad's "Unicode"), which no Combo8 entry
    /// writes: an update keeps it UTF-16 whatever the chosen text format.
    bool staysUtf16 = false;
    /// The project's read-me of the other format in the same folder, of the
    /// same title, which an update can bring along (companionPlan()); empty
    /// when there is none.
    QString companion;
};

/// hozonsaki names nothing that exists: Finish offers to create it.
struct MissingDestination
{
    /// hozonsaki as Finish completed it.
    QString folder;
    /// The folders that creating it makes, outermost first, as absolute
    /// paths: the destination and each of its missing parents.
    QStringList created;
};

/// One place where a character that code page 932 cannot hold stands, and
/// which of the files Finish writes would hold "?" there.
struct UnmappablePlace
{
    /// The settei field ("title", "Combo1", "List1", ...). Empty for text of
    /// the read-me that no field holds: what an update keeps of the old file.
    QString field;
    /// For List1 and List2: the heading it stands in.
    QString heading;
    bool readme = false;     ///< the read-me would lose it
    bool inTemplate = false; ///< the template would lose it
};

/// A character that code page 932 cannot hold, with every place it stands.
struct UnmappableCharacter
{
    QString character;
    /// In page order (page 1's fields first, List1 and List2 entry by
    /// entry), the read-me's own text last.
    QList<UnmappablePlace> places;
};

/// Where the characters that will become "?" stand. @p readmeLoses are the
/// characters the read-me's bytes lose, as the encoder reported them; the
/// template, when @p templateWritten, loses every character of the fields it
/// holds that code page 932 cannot hold. The characters come in the order of
/// @p readmeLoses, then those only the template loses; a field that neither
/// file writes (Combo7 names the file, which the system stores in Unicode;
/// Combo5 is written only as one of its choices) gives no place.
QList<UnmappableCharacter> unmappablePlaces(const settei &s, const QStringList &readmeLoses,
                                            bool templateWritten);

/// Where @p place is, as the question about lost characters names it: "Read
/// Meの本文", a heading of a list ("「書き込む項目」の見出し「…」", long ones
/// cut) or a field by its caption ("「作成者」欄").
QString unmappablePlaceName(const UnmappablePlace &place);

/// The code points of @p character as "U+30FB" (a pair of surrogates as one).
QString codePointsOf(const QString &character);

/// The read-me's path: the destination, then the exact name of the read-me
/// opened into @p s while Combo7 is as opening set it, otherwise Combo7 and
/// the extension of the format Combo8 names (".txt", ".md"), as given.
QString readmePath(const settei &s);

/// One reading of a read-me file: its bytes and its state as they were
/// read, and their one parse by the formats of its extension (what opening
/// sets, and the content an update starts from).
struct ReadmeReading
{
    QString path;
    /// How reading the file went: a failure names the file and the reason,
    /// and the reading holds neither bytes nor parse.
    platform::FileResult read;
    QByteArray bytes;
    /// The file's size, times and id, taken just before its bytes were read.
    platform::FileState state;
    ParsedReadme parsed;

    /// How reading and parsing went: a failure names the file and the reason
    /// (it cannot be read, or is not a read-me of its format).
    const platform::FileResult &result() const { return read ? parsed.opened : read; }
};

/// The read-mes read, remembered by path, extension and the file's state
/// (size, modification and status-change times, file id), so that a file is
/// read and parsed once for as long as it stays as it was: opening it into
/// the settings, the preview planning at every pause of the user's typing,
/// Finish planning again and the read-me of the other format offered along
/// with it take one reading. A file that changes is read afresh at the next
/// asking. The system stamps a change to within a few milliseconds only, so
/// a file that had changed shortly before it was read could change again
/// under the same stamps: in the window a reading is trusted only when the
/// file's modification time was settledSeconds old as it was read, and a
/// fresher file is read again at each asking. One run of a command trusts
/// every reading while the file's state stays (Trust::WholeRun): the run
/// takes minutes at most, and works from one reading of each file.
/// The folder listing that caseVariant() needs is remembered likewise
/// (FolderNames).
class ReadmeReadings
{
public:
    enum class Trust {
        Settled,  ///< a reading whose stamps had settled, while they stay
        WholeRun, ///< any reading, while the file's state stays
    };
    explicit ReadmeReadings(Trust trust = Trust::Settled) : trust_(trust) {}

    /// The reading of the file at @p path, parsed by @p format (or by another
    /// format of its extension, which parses alike), from memory when the
    /// file is as it was when it was last read. @p untaken: the lines a file
    /// not in the layout is taken up without (ReadmeFormat::parse()); each
    /// set is a reading of its own.
    std::shared_ptr<const ReadmeReading> reading(const QString &path, const ReadmeFormat &format,
                                                 const QList<int> &untaken = {});

    /// What an update into one format starts from: the content on success,
    /// the reason otherwise. A file that opened but cannot be updated gives
    /// the reason and its content too, which only carrying its author's
    /// lines into another format uses.
    struct Reading
    {
        platform::FileResult result;
        std::shared_ptr<const ReadmeContent> content;
    };

    /// The plain file at @p path read for an update into @p format
    /// (ReadmeFormat::contentFor() of its reading).
    Reading read(const QString &path, const ReadmeFormat &format, const QList<int> &untaken = {});

    /// Opens the file at @p path into @p record as @p format does
    /// (ReadmeFormat::openInto()), from its reading.
    platform::FileResult open(const QString &path, const ReadmeFormat &format,
                              const platform::PathRules &rules, settei &record);

    /// caseVariant() of @p path, the folder listed once per state.
    QString caseVariant(const QString &path) { return folders_.caseVariant(path); }

    /// How old a file's stamps must have been when it was read for its
    /// reading to be trusted while they stay.
    static constexpr int settledSeconds = 2;

private:
    struct Entry
    {
        std::shared_ptr<const ReadmeReading> reading;
        /// The modification time was older than settledSeconds when the file
        /// was read: a later change gets other stamps.
        bool settled = false;
        /// contentFor() by format name.
        QHash<QString, std::shared_ptr<const ReadmeContent>> contents;
    };
    Entry &entry(const QString &path, const ReadmeFormat &format, const QList<int> &untaken);

    Trust trust_;
    // A handful of files and kinds at a time: the destination's read-me, its
    // other spelling, the read-me of the other format.
    static constexpr int kMaxEntries = 8;
    QHash<QString, Entry> entries_;
    FolderNames folders_;
};

/// The bytes that one answer to Finish writes, and their text.
struct PlannedFile
{
    QByteArray bytes;
    /// The text the bytes hold, as the file's own encoding decodes them (a
    /// UTF-16 update too); for a fresh read-me, the composed text.
    QString text;
    /// The characters that become "?" in the bytes, as the encoder reported
    /// them.
    QStringList lost;
    /// For a fresh read-me carrying the text of the opened one: its lines
    /// whose bytes did not decode, which hold U+FFFD in their place.
    QList<ReadmeLine> undecodable;
};

/// What 完了 will do with a record: see planFinish().
class FinishPlan
{
public:
    /// What stands at the read-me's path now.
    enum class Standing {
        Nothing,      ///< no plain file (nothing, or a folder the writer fails on)
        Readme,       ///< a read-me that 更新する can update
        OtherFile,    ///< a plain file that cannot be updated (existing().whyNot says why)
        OpenedIsGone, ///< nothing where the read-me opened into the settings was
    };

    /// The record as Finish writes it: hozonsaki completed with the separator.
    const settei &record() const { return record_; }
    const ReadmeFormat &format() const { return *format_; }
    /// The destination is empty: Finish does nothing.
    bool emptyDestination() const { return record_.hozonsaki.isEmpty(); }
    /// The file Finish writes: readmePath(), or the file beside it whose name
    /// differs only in case when only that one stands there.
    const QString &path() const { return path_; }
    /// Whether path() is where the read-me opened into the settings was.
    bool atOpened() const { return atOpened_; }
    Standing standing() const { return standing_; }
    /// For Readme and OtherFile: what the question about the file shows
    /// (worked out when first asked: the preview needs none of it).
    const ExistingReadme &existing() const;
    /// For Readme and OtherFile: how reading the file for an update went
    /// (a failure names the file and the reason, as existing().whyNot).
    const platform::FileResult &reading() const { return reading_; }
    /// For Readme: the fingerprint (readmeFingerprint()) of the bytes the
    /// file held as it was read, which Finish expects still to find there
    /// when it writes; empty otherwise.
    QByteArray readFingerprint() const { return content_ ? content_->fingerprint() : QByteArray(); }
    /// The folders to be made before writing, outermost first; empty when
    /// the destination is there (or a file stands in its way, which the
    /// writer reports).
    const QStringList &foldersToCreate() const { return toCreate_; }
    /// The destination lies on a drive (or share) that is not there: no
    /// creating makes it. Holds the drive's root; empty otherwise.
    const QString &missingDrive() const { return missingDrive_; }

    /// A fresh read-me of the record in its format (上書きする, or nothing
    /// there). Where nothing stands and the read-me opened into the settings
    /// is a file of the other extension, still there, it carries that file's
    /// text over (carriedFrom()).
    const PlannedFile &fresh() const;
    /// The read-me whose text fresh() carries over; empty for none.
    const QString &carriedFrom() const { return carriedFrom_; }
    /// The file at path() updated to the record (更新する); only for Readme.
    const PlannedFile &update() const;
    /// What 完了 writes unless told otherwise, and so what the preview shows:
    /// the update where a read-me stands that can be updated, a fresh
    /// read-me otherwise.
    const PlannedFile &shown() const { return standing_ == Standing::Readme ? update() : fresh(); }
    /// For Readme: the lines under the file's first section headed
    /// @p heading, as text; empty when it has none.
    QStringList sectionText(const QString &heading) const;
    /// For Readme: makes update() write @p lines (text) at the top of the
    /// section headed @p heading, or of that section added after the last
    /// one (ReadmeContent::withLinesAtTop()). False, changing nothing, when
    /// the file's format cannot.
    bool putAtSectionTop(const QString &heading, const QStringList &lines);
    /// For Readme: the text that @p bytes hold as the file at path() is
    /// decoded, as update()'s text is.
    QString textOf(const QByteArray &bytes) const;
    /// Whether the template, when Check1 saves it, loses characters.
    bool templateLoses() const;
    /// The characters that @p file (one of this plan's) and the template
    /// would turn into "?", with their places, as the question lists them.
    QList<UnmappableCharacter> unmappable(const PlannedFile &file) const;

private:
    friend FinishPlan planFinish(const settei &, const platform::PathRules &, ReadmeReadings *);

    settei record_;
    const ReadmeFormat *format_ = nullptr;
    QString path_;
    bool atOpened_ = false;
    Standing standing_ = Standing::Nothing;
    mutable ExistingReadme existing_;
    mutable bool merged_ = false; // existing_ holds what the merge keeps and drops
    platform::FileResult reading_;
    QStringList toCreate_;
    QString missingDrive_;
    std::shared_ptr<const ReadmeContent> content_;
    QString carriedFrom_;
    std::shared_ptr<const ReadmeContent> carried_;
    // Worked out when first asked: the preview needs one of the two, Finish
    // the one the user answers for.
    mutable std::optional<PlannedFile> fresh_;
    mutable std::optional<PlannedFile> update_;
};

/// What 完了 will write for @p s, worked out without writing anything: the
/// destination completed with the separator of @p rules, the folders to
/// make, the file to write (readmePath(), or a file beside it whose name
/// differs only in case), what stands there now and what the questions
/// about it show, and the bytes and text of each answer. Reads the file at
/// the path (through @p readings when given, so that an unchanged file is
/// read once); never writes.
FinishPlan planFinish(const settei &s, const platform::PathRules &rules,
                      ReadmeReadings *readings = nullptr);

/// Why 完了 cannot make the files @p plan names, checked before anything is
/// asked or written: an empty file name (which would write a hidden ".txt"),
/// a file name holding a folder separator (under Windows rules also the
/// characters Windows refuses in names), a destination that is a file or
/// lies inside one, a destination that is not there and is named like a
/// read-me ("…/Read Me.txt"), and, with Check1, an empty title (which would
/// save a hidden ".tmp"). A failure names the file or folder and says why
/// in Japanese; success otherwise, and for an empty destination, where
/// Finish does nothing.
platform::FileResult finishNameRefusal(const FinishPlan &plan, const platform::PathRules &rules);

/// The project's read-me of the other format (README.md beside Read Me.txt,
/// or the other way round) in the folder of the read-me that @p plan updates,
/// when it is one this program can update and holds the record's title: the
/// plan of updating it with the same settings, in its own format and
/// encoding. None when @p plan updates nothing or there is no such file.
/// Looks for the format's preferred name (FinishPlan::format()'s
/// preferredName()), or a name differing from it only in case.
std::optional<FinishPlan> companionPlan(const FinishPlan &plan, const platform::PathRules &rules,
                                        ReadmeReadings *readings = nullptr);

} // namespace tsuzuri
