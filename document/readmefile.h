#pragma once

#include "document/settei.h"
#include "platform/pathrules.h"
#include "platform/savefile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

namespace tsuzuri {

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

/// A read-me in the layout this program writes, read back: the ruling line,
/// the ten header rows, the ruling line again, then the sections.
struct ReadmeDocument
{
    ReadmeEncoding encoding = ReadmeEncoding::Cp932;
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
};

/// Where and why bytes stop following the read-me layout.
struct ReadmeLayoutError
{
    int line = 0; ///< the first line (from 1) that does not fit
    QString reason;
    /// The line cannot be read in any encoding this program knows, rather
    /// than being read and not fitting.
    bool encoding = false;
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
/// extra line end that Finish writes, belongs to no section. Bytes that do not decode are kept and
/// listed in ReadmeDocument::undecodable where they stand in the ruling, a header row or a heading.
/// Any byte sequence ends in a result.
bool parseReadme(QByteArrayView bytes, ReadmeDocument &doc, ReadmeLayoutError *error = nullptr);

/// What updating @p old for the headings @p List2 does with the old sections
/// that List2 does not name (each old section serves at most one List2 entry,
/// repeated headings in order).
struct ReadmeMergePlan
{
    QStringList kept;    ///< headings whose sections hold text: kept after the new ones
    QStringList dropped; ///< headings whose sections hold only empty lines: dropped
};
ReadmeMergePlan planReadmeUpdate(const ReadmeDocument &old, const QStringList &List2);

/// The bytes of @p old updated to the settings @p s: the header composed from
/// @p s; the author's lines before the first heading; each List2 heading with
/// the body the old file held under the same heading (an old section serves
/// once, repeated headings in order; a new heading gets two empty lines); then
/// the old sections List2 does not name that hold more than empty lines, in
/// their old order; then one more CR LF. Headings are written in the brackets
/// of @p s, body lines byte for byte, every line end as CR LF, in the encoding
/// of @p old (with its byte-order mark). The ruling (rulingLine()), a header
/// value or a heading whose text is the one @p old read from the file is
/// written with the file's own bytes, so that bytes that do not decode stay.
/// Work grows with the length of the file and of List2, not their product. For a code page 932 file
/// the characters that become "?" are listed in @p unmappable when it is given.
QByteArray updateReadme(const ReadmeDocument &old, const settei &s,
                        QStringList *unmappable = nullptr);

/// Reads the file at @p path with parseReadme(), all or nothing. A missing,
/// unreadable or non-plain file, or one that does not follow the layout,
/// leaves @p doc as it was; the result then names the file and the reason
/// (for the layout, the line where it stops).
/// The bytes read are put in @p bytes when it is given.
platform::FileResult readReadme(const QString &path, ReadmeDocument &doc,
                                QByteArray *bytes = nullptr);

/// @p text in @p encoding as a line of a read-me holds it (no byte-order
/// mark, no line end); for code page 932 the characters that become "?"
/// are added to @p unmappable when it is given.
QByteArray encodeReadmeLine(ReadmeEncoding encoding, QStringView text,
                            QStringList *unmappable = nullptr);

/// The text of a line of a read-me in @p encoding (see encodeReadmeLine()).
QString decodeReadmeLine(ReadmeEncoding encoding, QByteArrayView line);

/// A digest of read-me bytes, to tell whether a file is still the one opened.
QByteArray readmeFingerprint(QByteArrayView bytes);

/// Opens the read-me at @p path into @p record, all or nothing: the ten header
/// values, Combo5 (the brackets found, empty for none), Combo6 (when the
/// ruling line is four copies of one text; otherwise it stays), List2 (the
/// headings in order), List1 (the default headings List2 does not hold),
/// hozonsaki (the file's folder with the separator of @p rules), Combo7
/// (the name without its extension) and opened (the exact name, the ruling
/// and a fingerprint, so that Finish updates this file and keeps its
/// ruling). Only files named *.txt in any case are taken, as only they can
/// be written back. Check1 is never touched. The file's encoding is put in
/// @p encoding when it is given.
platform::FileResult openReadme(const QString &path, const platform::PathRules &rules,
                                settei &record, ReadmeEncoding *encoding = nullptr);

} // namespace tsuzuri
