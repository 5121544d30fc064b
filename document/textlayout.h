#pragma once

// The aligned text layout: a ruling line, ten header rows, the ruling line
// again, then each heading with the lines below it. Composing it, reading it
// back and updating it, in any of the encodings a read-me can be in; the two
// read-me formats that write it are in textreadme.h.

#include "document/readmelines.h"
#include "document/readmetypes.h"
#include "document/settei.h"
#include "platform/pathrules.h"
#include "platform/savefile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

#include <array>
#include <optional>

namespace tsuzuri {

/// The number of header rows, between the two ruling lines: the fields of
/// setteiFields() that have a SetteiField::headerRow (checked as the rows
/// are first asked for).
inline constexpr int headerRowCount = 10;
/// The number of lines before the first heading: the ruling, the header rows
/// and the ruling again.
inline constexpr int headerLineCount = headerRowCount + 2;

/// The opening and closing strings that decorate labels and headings.
struct BracketPair
{
    QString opening;
    QString closing;
    bool operator==(const BracketPair &o) const
    {
        return opening == o.opening && closing == o.closing;
    }
    /// What stands before a label or a heading: one space and the opening
    /// bracket.
    QString before() const { return u' ' + opening; }
    /// What stands after one: the closing bracket and one space.
    QString after() const { return closing + u' '; }
    /// @p text between before() and after(): a header row up to its value,
    /// for a label; a heading line, for a heading.
    QString around(const QString &text) const { return before() + text + after(); }
};

/// One row of the read-me's header: its label and the field it shows
/// (SetteiField::headerLabel and SetteiField::text).
struct HeaderRow
{
    QString label;
    QString settei::*field = nullptr;
};

/// The ten header rows in the order they are written, as the field table
/// gives them (SetteiField::headerRow).
const std::array<HeaderRow, headerRowCount> &headerRows();

/// The bracket pair for a Combo5 text: the pair of the first choice that
/// equals the whole text exactly, or no brackets for any other text.
BracketPair bracketPair(const QString &combo5);

/// The ruling line that @p combo6 draws: four copies of it in a row.
QString rulingOf(const QString &combo6);

/// The Combo6 text whose ruling @p ruling is (rulingOf()); none when it is
/// not four copies of one text.
std::optional<QString> combo6Of(const QString &ruling);

/// The text of the ruling line (without its line end): the ruling of the
/// read-me opened into @p s while Combo6 is as opening left it, otherwise
/// rulingOf() Combo6.
QString rulingLine(const settei &s);

/// The read-me text for @p s: the ruling line (rulingLine()), ten header rows, the ruling
/// line again, then each List2 heading followed by two empty lines. Every
/// line ends in CR LF; there are headerLineCount + 3 × List2.size() lines.
QString composeReadme(const settei &s);

/// How the bytes of a read-me are encoded.
enum class ReadmeEncoding {
    Cp932,       ///< code page 932, as this program writes a fresh read-me
    Utf8,        ///< UTF-8 without a byte-order mark
    Utf8WithBom, ///< UTF-8 behind the byte-order mark EF BB BF
    Utf16LE,     ///< UTF-16 little-endian behind the byte-order mark FF FE
    Utf16BE,     ///< UTF-16 big-endian behind the byte-order mark FE FF
};

/// The encoding of read-me bytes: a UTF-8 or UTF-16 byte-order mark says it
/// (FF FE 00 00, UTF-32, counts as none); bytes that are valid UTF-8 and
/// hold at least one multi-byte sequence, or whose second line reads as the
/// first header row's label in UTF-8 (a UTF-8 read-me with a line pasted
/// from an older file), mean UTF-8, as current editors save; anything else
/// is code page 932.
ReadmeEncoding detectReadmeEncoding(QByteArrayView bytes);

/// A read-me in the layout this program writes, read back: the ruling line,
/// the ten header rows, the ruling line again, then the sections.
struct SectionMergeMemo;

struct ReadmeDocument
{
    ReadmeEncoding encoding = ReadmeEncoding::Cp932;
    /// The line end an update writes: the one most of the file's lines end
    /// in; CR LF for a fresh read-me.
    LineEnd lineEnd = LineEnd::CrLf;
    /// How the file ends after its last line.
    enum class Ending {
        EmptyLine, ///< in one more line end, as Finish writes a read-me
        LineEnd,   ///< in the last line's line end, nothing more
        None,      ///< in the last line's text, without a line end
    };
    /// An update ends as the file did; a fresh read-me as Finish writes it.
    Ending ending = Ending::EmptyLine;
    /// The Combo5 choice whose brackets the file uses; empty for none.
    QString combo5;
    /// The whole text of the ruling line.
    QString ruling;
    /// The ten header values in row order: title, sakusya, ver, nitiji,
    /// Combo1 to Combo4, hp, mail.
    QStringList values;
    /// Lines the author put between the header and the first heading.
    QList<QByteArray> preamble;
    QList<ReadmeSection> sections;

    /// Set by parseReadme(): the byte fields below hold the file's bytes.
    bool fromFile = false;
    /// The ruling line as the file holds it.
    QByteArray rulingBytes;
    /// The ten header values as the file holds them.
    QList<QByteArray> valueBytes;
    /// The ruling, header rows and headings that hold bytes which do not
    /// decode, in line order.
    QList<ReadmeLine> undecodable;
    /// When no heading line was found: lines that look like headings in
    /// some bracket pair (at most ten), so that the user hears why none was
    /// taken.
    QList<ReadmeLine> headingLike;
    /// The last merge of the sections into a List2, kept with the document:
    /// the live preview updates the same document for the same List2 at
    /// every key typed into a field, and the merge is the dearest part.
    mutable std::shared_ptr<const SectionMergeMemo> lastMerge;
};

/// Reads read-me bytes, all or nothing: on success @p doc holds the file,
/// otherwise @p doc is left as it was and @p error (when given) says where the
/// layout stops. CR LF, a bare LF and a lone CR each end a line (in UTF-16,
/// as code units). The header rows must all use one of the four bracket
/// pairs, or none; a row is one space, the opening bracket, the label, the
/// closing bracket, one space and the value, or, for an empty value, ends at
/// the closing bracket or in white space after it (as editors that trim
/// trailing white space leave it). A heading line is, in that bracket style,
/// one space, the opening bracket, the heading and the closing bracket,
/// followed by any number of spaces and tabs, none included (with no
/// brackets: a line of two characters or more that begins and ends with a
/// half-width space, the heading being what lies between). One empty line at the very end, the
/// extra line end that Finish writes, belongs to no section; how the file ends and
/// which line end most of its lines have are kept for the update. Bytes that do not decode are kept
/// and listed in ReadmeDocument::undecodable where they stand in the ruling, a header row or a
/// heading. Any byte sequence ends in a result.
bool parseReadme(QByteArrayView bytes, ReadmeDocument &doc, ReadmeLayoutError *error = nullptr);

/// Takes up read-me bytes that are not in the layout (parseReadme() refused
/// them): the lines before the first heading that state a fact
/// (adoptedFact(), adoption.h) give the header values, each taken once, and
/// a ruling right around them goes with them; a line in brackets or after a
/// mark (adoptedTextHeading()), or a line after an empty one and underlined
/// by a rule (isAdoptedRule()), starts a section. Every other line is kept as
/// the file holds it, in its order: before the first heading in the
/// preamble, otherwise in its section. The title is @p title where the file
/// states none; Combo5 is the brackets of the first heading when they are
/// one of its pairs, else its first choice. @p doc is then a document of the
/// layout that an update writes in full (the header at the top, the
/// headings in Combo5's brackets), with the file's encoding, line end and
/// ending; @p adoption lists the lines taken. Fails, leaving both as they
/// were, only for bytes that cannot be read as text: UTF-32, a UTF-16 file
/// cut in half a unit, NUL bytes without a byte-order mark, code page 932
/// bytes that do not decode, EUC-JP or ISO-2022-JP.
bool adoptReadme(QByteArrayView bytes, const QString &title, ReadmeDocument &doc,
                 ReadmeAdoption &adoption, ReadmeLayoutError *error = nullptr,
                 const QList<int> &untaken = {});

/// What updating @p old for the headings @p List2 does with the old sections
/// that List2 does not name (each old section serves at most one List2 entry,
/// repeated headings in order).
ReadmeMergePlan planReadmeUpdate(const ReadmeDocument &old, const QStringList &List2);

/// The bytes of @p old updated to the settings @p s: the header composed from
/// @p s; the author's lines before the first heading; each List2 heading with
/// the body the old file held under the same heading (an old section serves
/// once, repeated headings in order; a new heading gets two empty lines); then
/// the old sections List2 does not name that hold more than empty lines, in
/// their old order; the file ending as @p old did (ReadmeDocument::ending).
/// Headings are written in the brackets of @p s, body lines byte for byte,
/// every line end as @p old's lineEnd, in the encoding of @p old (with its
/// byte-order mark). The ruling (rulingLine()), a header
/// value or a heading whose text is the one @p old read from the file is
/// written with the file's own bytes, so that bytes that do not decode stay.
/// A header value that @p s holds as @p opened lists it (the values of the
/// read-me as it was opened, in row order; none when @p old is another
/// file) is the user's no more than the file's: it is written as @p old
/// holds it now, so that what another editor saved since stays.
/// Work grows with the length of the file and of List2, not their product. For a code page 932 file
/// the characters that become "?" are listed in @p unmappable when it is given.
QByteArray updateReadme(const ReadmeDocument &old, const settei &s,
                        QStringList *unmappable = nullptr, const QStringList &opened = {});

/// The text that read-me bytes in @p encoding hold, as that encoding decodes
/// them, its byte-order mark no part of it: what the preview shows of an
/// update.
QString decodeReadme(QByteArrayView bytes, ReadmeEncoding encoding);

/// One line of a read-me in @p encoding as text. When a byte of it does not
/// decode, the text holds U+FFFD there and @p shown (when given) gets the
/// line as the user is shown it, the bytes as "<82 A0>"; otherwise @p shown
/// is left as it was.
QString readmeLineText(QByteArrayView line, ReadmeEncoding encoding, QString *shown = nullptr);

/// Reads the file at @p path with parseReadme(), all or nothing. A missing,
/// unreadable or non-plain file, or one that does not follow the layout,
/// leaves @p doc as it was; the result then names the file and the reason
/// (for the layout, the line where it stops).
/// The bytes read are put in @p bytes when it is given.
platform::FileResult readReadme(const QString &path, ReadmeDocument &doc,
                                QByteArray *bytes = nullptr);

/// parseReadme() of @p bytes read from @p path, with the failure as
/// readReadme() words it.
platform::FileResult parseReadmeFile(const QString &path, QByteArrayView bytes,
                                     ReadmeDocument &doc);

/// @p text in @p encoding as a line of a read-me holds it (no byte-order
/// mark, no line end); for code page 932 the characters that become "?"
/// are added to @p unmappable when it is given.
QByteArray encodeReadmeLine(ReadmeEncoding encoding, QStringView text,
                            QStringList *unmappable = nullptr);

/// The text of a line of a read-me in @p encoding (see encodeReadmeLine()).
QString decodeReadmeLine(ReadmeEncoding encoding, QByteArrayView line);

/// Opens the read-me at @p path into @p record, all or nothing: the ten header
/// values, Combo5 (the brackets found, empty for none), Combo6 (when the
/// ruling line is one that Combo6 draws, combo6Of(); otherwise it stays), List2 (the
/// headings in order), List1 (the default headings List2 does not hold),
/// hozonsaki (the file's folder with the separator of @p rules), Combo7
/// (the name without @p extension, the opening format's) and opened (the exact name, the ruling
/// and a fingerprint, so that Finish updates this file and keeps its
/// ruling). The file is read as this layout whatever its name; that a read-me
/// named *.txt is a text one is openReadmeByExtension()'s to decide
/// (readmeformat.h). Check1 is never touched. The file's encoding is put in
/// @p encoding when it is given.
platform::FileResult openTextReadme(const QString &path, const QString &extension,
                                    const platform::PathRules &rules, settei &record,
                                    ReadmeEncoding *encoding = nullptr);

/// What opening a read-me fills in, from what its format found (@p file):
/// Combo5 and Combo6 where the file gives them, the ten header values, List2
/// from the headings, List1 the default headings List2 does not hold,
/// hozonsaki the folder of the file's path with the separator of @p rules,
/// Combo7 the file name without the extension, Combo8 where given, and
/// opened: the file's exact name, Combo7 and Combo6 as @p record then holds
/// them, the ruling (the file's, or the one Combo6 draws) and the
/// fingerprint, so that Finish writes back to this very file while Combo7
/// stays and keeps its ruling while Combo6 stays. Every format's opening
/// ends here.
void placeOpenedReadme(const ReadmeFacts &file, const platform::PathRules &rules, settei &record);

/// For a read-me taken up, @p record follows the user's choice of the lines
/// not to take (@p untaken): @p was is what the file gave as it was taken
/// before, @p now what it gives without those lines. A header value the
/// wizard holds as opened becomes the one now taken (empty for a fact
/// unticked); List2 loses the headings no longer taken and gains those
/// taken again (all of them, in the file's order, while it is as opened).
/// record.opened keeps the set and the values now taken.
void placeUntaken(const ReadmeFacts &was, const ReadmeFacts &now, const QList<int> &untaken,
                  settei &record);

/// What opening the text read-me @p doc, parsed from @p bytes read from
/// @p path, sets for the opening format of @p extension (all but Combo8,
/// which the format of its encoding names).
ReadmeFacts textReadmeFacts(const ReadmeDocument &doc, const QString &path,
                            const QString &extension, QByteArrayView bytes);

} // namespace tsuzuri
