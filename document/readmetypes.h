#pragma once

// What every read-me format unit (textreadme.h, markdownreadme.h) and the
// code that uses one share: the pieces of a read-me read back and the format
// interfaces. The format list itself is in readmeformat.h.

#include "document/settei.h"
#include "platform/pathrules.h"
#include "platform/savefile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

#include <memory>
#include <optional>

namespace tsuzuri {

struct ChangelogEntry; // release.h

/// The UTF-8 byte-order mark, EF BB BF.
inline constexpr QByteArrayView utf8Bom("\xEF\xBB\xBF", 3);

/// The text that UTF-8 @p bytes hold, character for character: unlike
/// QString::fromUtf8(), a U+FEFF at their start stays, as it is text of the
/// line it begins (a byte-order mark is only the one at a file's start).
inline QString utf8Exactly(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                       QStringConverter::Flag::ConvertInitialBom);
    return decoder(bytes);
}

/// The text that UTF-8 @p bytes hold: a byte-order mark at their start is no
/// part of it.
inline QString utf8Text(QByteArrayView bytes)
{
    return utf8Exactly(bytes.startsWith(utf8Bom) ? bytes.sliced(utf8Bom.size()) : bytes);
}

/// One line of a read-me, for telling the user about it.
struct ReadmeLine
{
    int line = 0; ///< from 1
    /// The line's text; bytes that do not decode are shown as their values
    /// in hexadecimal between "<" and ">", never as a character.
    QString text;
    bool operator==(const ReadmeLine &o) const { return line == o.line && text == o.text; }
};

/// One heading of a read-me with what stands below it.
struct ReadmeSection
{
    QString heading;
    /// The lines between this heading line and the next heading line, as the
    /// file holds them (in its encoding), without their line ends.
    QList<QByteArray> body;
    /// The heading as the file holds it, between the brackets.
    QByteArray headingBytes;
    /// The heading line's number, from 1.
    int line = 0;

    bool operator==(const ReadmeSection &o) const { return heading == o.heading && body == o.body; }
};

/// Where and why bytes stop following a read-me layout.
struct ReadmeLayoutError
{
    int line = 0; ///< the first line (from 1) that does not fit
    QString reason;
    /// The line cannot be read in any encoding this program knows, rather
    /// than being read and not fitting.
    bool encoding = false;
};

/// What updating an old read-me for the headings List2 does with the old
/// sections that List2 does not name (each old section serves at most one
/// List2 entry, repeated headings in order).
struct ReadmeMergePlan
{
    QStringList kept;    ///< headings whose sections hold text: kept after the new ones
    QStringList dropped; ///< headings whose sections hold only empty lines: dropped
};

/// Whether the paths @p a and @p b name the same file, however each is
/// written (relative or absolute, and on Windows with either separator).
inline bool sameReadmePath(const QString &a, const QString &b)
{
    return a == b || QDir::cleanPath(QFileInfo(a).absoluteFilePath()) ==
                         QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

/// A digest of read-me bytes, to tell whether a file is still the one opened.
inline QByteArray readmeFingerprint(QByteArrayView bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

/// What the lines of a format's files are written in, so that a format
/// receiving another's lines knows whether they are its own markup.
enum class ReadmeMarkup {
    PlainText, ///< shown as they stand
    Markdown,  ///< read as GitHub Flavored Markdown
};

/// The author's text of a read-me, to be carried into a fresh read-me of
/// another format: the lines before the first heading and each section's
/// lines, as text.
struct CarriedText
{
    struct Section
    {
        QString heading;
        QStringList lines;
    };
    /// What the lines are written in: the markup() of the format read.
    ReadmeMarkup markup = ReadmeMarkup::PlainText;
    QStringList preamble;
    QList<Section> sections;
    /// The lines whose bytes did not decode (as ReadmeLine shows them): the
    /// text holds U+FFFD there.
    QList<ReadmeLine> undecodable;
};

/// One line of a read-me not in this program's layout that taking it up
/// read as part of the layout (ReadmeAdoption).
struct AdoptedLine
{
    enum class Kind {
        Title,     ///< the title (a level-1 heading); the line stays as written
        Heading,   ///< a section's heading
        Underline, ///< the line under a heading that made it one; becomes part of it
        Fact,      ///< a fact of the header; the update writes it in the header
        Ruling,    ///< a ruling around the facts, replaced by the header's own
    };
    int line = 0; ///< from 1
    QString text; ///< the line as the file holds it, decoded
    Kind kind = Kind::Fact;
    /// For a fact or the title, the name of its field in the record
    /// (setteiFields()); for a heading, the heading as List2 takes it.
    QString field;
    bool operator==(const AdoptedLine &o) const
    {
        return line == o.line && text == o.text && kind == o.kind && field == o.field;
    }
};

/// How a read-me that is not in this program's layout was taken up: the
/// file is read as a read-me of its format all the same (ParsedReadme), and
/// its first update writes the layout around the author's lines.
struct ReadmeAdoption
{
    /// The file was taken up rather than read as this program's own.
    bool adopted = false;
    /// Why it is not this program's own (the message a reading that does
    /// not take files up gives), naming the line.
    QString notOwn;
    /// Every line read as the title, a heading, a fact or a ruling, in line
    /// order.
    QList<AdoptedLine> lines;
    /// Where the first update writes the header (the text layout) or the
    /// list of facts (Markdown), for the user.
    QString headerPlace;
    /// The lines the first update replaces (facts and rulings; in the text
    /// layout also the headings, which it writes in the header's brackets).
    QList<AdoptedLine> replaced() const
    {
        QList<AdoptedLine> out;
        for (const AdoptedLine &l : lines) {
            const bool heading =
                l.kind == AdoptedLine::Kind::Heading || l.kind == AdoptedLine::Kind::Underline;
            if (l.kind != AdoptedLine::Kind::Title && !(heading && headingsKeptAsWritten))
                out.append(l);
        }
        return out;
    }
    /// Whether the headings stay as the file writes them (Markdown) or are
    /// written again in the header's brackets (the text layout).
    bool headingsKeptAsWritten = false;
};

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
    /// For an update into another encoding: the lines, the author's
    /// included, whose bytes do not decode, which it writes with U+FFFD in
    /// their place, with their line numbers.
    virtual QList<ReadmeLine> undecodableReplaced() const { return {}; }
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
    /// The author's text, for a fresh read-me of another format.
    virtual CarriedText carried() const = 0;
    /// For a file not in this program's layout, how it was taken up (what
    /// the question shows); not adopted for a file of its own.
    virtual const ReadmeAdoption &adoption() const
    {
        static const ReadmeAdoption none;
        return none;
    }
};

/// What opening a read-me sets in the record, as its format found it in the
/// file (placeOpenedReadme(), textlayout.h, places it).
struct ReadmeFacts
{
    QString path;
    /// The extension of the format's files, with the dot: the file name
    /// without it becomes Combo7.
    QString extension;
    /// The ten header values, in row order (headerRows()).
    QStringList values;
    /// The headings, in order.
    QStringList headings;
    /// The ruling line that a text read-me of these settings keeps; none
    /// for a format without one, whose settings keep the ruling Combo6
    /// draws.
    std::optional<QString> ruling;
    /// readmeFingerprint() of the bytes read.
    QByteArray fingerprint;
    /// The Combo8 entry of the format the file is in (for text, its
    /// encoding's); empty leaves Combo8 as it is.
    QString combo8;
    /// The brackets found (Combo5), for a format that has them.
    std::optional<QString> combo5;
    /// The ruling as the Combo6 entry that draws it, when one does.
    std::optional<QString> combo6;
};

/// A read-me's bytes parsed once by its format (ReadmeFormat::parse()).
struct ParsedReadme
{
    /// Whether the bytes are a read-me of the format; a failure names the
    /// file and says why (with the line where the layout stops), and leaves
    /// facts and content empty.
    platform::FileResult opened;
    ReadmeFacts facts;
    /// Whether the read-me can be updated: it may open and yet not take a
    /// heading after its last section (a Markdown file ending in a code
    /// fence or comment left open).
    platform::FileResult updatable;
    /// The read-me as the file holds it, in its own encoding, for an update;
    /// there whenever it opened, even when it cannot be updated, so that its
    /// author's text can still be carried into a read-me of another format.
    std::shared_ptr<const ReadmeContent> content;
    /// Set when the file is not in this program's layout and was taken up:
    /// the lines read as its title, headings and facts. The command line
    /// refuses such a file unless told to take it up.
    ReadmeAdoption adoption;
};

/// How many times a format has parsed a read-me's bytes (ReadmeFormat::parse())
/// since the program started, so that a test can see a file was not parsed
/// again.
quint64 readmeParses();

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
    /// What the lines of its files are written in: what another format's
    /// carried lines are taken as.
    virtual ReadmeMarkup markup() const = 0;
    /// Whether its files' header shows the brackets of Combo5 and the ruling
    /// of Combo6: while it is chosen, the wizard offers the two choices only
    /// when they change something. A matter of the header's layout, not of
    /// what the lines are written in (markup()).
    virtual bool drawsBracketsAndRuling() const = 0;
    /// The lines the history section of a file of this format gets for the
    /// changelog @p entry, dated @p date in the file's own style (the update
    /// command's --history-from; the forms are in release.h).
    virtual QStringList historyEntryLines(const ChangelogEntry &entry,
                                          const QString &date) const = 0;
    /// The text of a fresh read-me for @p s: what the preview shows.
    virtual QString compose(const settei &s) const = 0;
    /// compose() with @p carried, read from a read-me of another format,
    /// carried over: its lines before the first heading, then each List2
    /// heading with the lines of the carried section of that heading (each
    /// serves once, repeated headings in order), then the carried sections
    /// List2 does not name that hold more than empty lines.
    virtual QString compose(const settei &s, const CarriedText &carried) const = 0;
    /// The bytes Finish writes for the composed text @p text; characters
    /// that cannot be written are listed in @p unmappable when it is given.
    virtual QByteArray fileBytes(const QString &text, QStringList *unmappable) const = 0;
    /// The text that the bytes of a file in this format hold, as the preview
    /// shows it (a byte-order mark is no part of it).
    virtual QString decode(const QByteArray &bytes) const = 0;
    /// The page that a reader of this format shows for @p text, as HTML (for
    /// Markdown, what the code hosting site renders); empty for a format
    /// whose text is shown as it is.
    virtual QString pageHtml(const QString &text) const
    {
        Q_UNUSED(text);
        return {};
    }
    /// Parses @p bytes, the content of the file at @p path, as a read-me of
    /// this format, once for both what opening sets (facts) and what an
    /// update starts from (content, in the file's own encoding). Every
    /// format of one extension parses alike, so that one parse serves them
    /// all. Counted by readmeParses().
    /// @p untaken lists the lines (from 1) that taking up a read-me not in
    /// this program's layout does not take as headings or facts, though it
    /// would: they stay where they stand as lines of the author's text.
    ParsedReadme parse(const QString &path, const QByteArray &bytes,
                       const QList<int> &untaken = {}) const;
    /// The content that updating into this format starts from, given
    /// @p parsed, a parse of a file of this format's extension: the parse's
    /// own, or (for a text format of another encoding than the file's) a
    /// copy with the author's lines carried over into this one. Parses
    /// nothing. Only for a parse whose content is there.
    virtual std::shared_ptr<const ReadmeContent> contentFor(const ParsedReadme &parsed) const;
    /// Reads the file at @p path for an update into this format: the file
    /// read whole, parse(), contentFor(). On failure the result gives the
    /// reason, and @p content is left empty unless the file, though it
    /// cannot be updated, was read whole, so that its author's text can
    /// still be carried into a read-me of another format (a Markdown file
    /// that ends inside a code fence left open).
    platform::FileResult readForUpdate(const QString &path,
                                       std::shared_ptr<const ReadmeContent> &content) const;
    /// Opens the file at @p path into @p record, all or nothing: the file read
    /// whole and parse()'s facts placed (placeOpenedReadme()): the header
    /// values, List2 (the headings in order), List1 (the default headings
    /// List2 does not hold), hozonsaki (its folder with the separator of
    /// @p rules), Combo7 (its name without the extension), Combo8 (the format
    /// the file is in) and whatever else the format carries. Check1 is
    /// never touched. The file is taken as this format whatever its name:
    /// choosing a format by the file's extension is openReadmeByExtension()'s
    /// (readmeformat.h).
    platform::FileResult openInto(const QString &path, const platform::PathRules &rules,
                                  settei &record) const;

protected:
    /// parse() without the counting: what each format implements.
    virtual ParsedReadme parseBytes(const QString &path, const QByteArray &bytes,
                                    const QList<int> &untaken) const = 0;
};

} // namespace tsuzuri
