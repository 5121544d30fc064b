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
};

/// The encoding of read-me bytes: a UTF-8 byte-order mark, or bytes that are
/// valid UTF-8 and hold at least one multi-byte sequence, mean UTF-8 (as
/// current editors save); anything else is code page 932.
ReadmeEncoding detectReadmeEncoding(QByteArrayView bytes);

/// One heading of a read-me with what stands below it.
struct ReadmeSection
{
    QString heading;
    /// The lines between this heading line and the next heading line, as the
    /// file holds them (in its encoding), without their line ends.
    QList<QByteArray> body;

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
};

/// Where and why bytes stop following the read-me layout.
struct ReadmeLayoutError
{
    int line = 0; ///< the first line (from 1) that does not fit
    QString reason;
};

/// Reads read-me bytes, all or nothing: on success @p doc holds the file,
/// otherwise @p doc is left as it was and @p error (when given) says where the
/// layout stops. CR LF, a bare LF and a lone CR each end a line. The header
/// rows must all use one of the four bracket pairs, or none; a heading line is
/// a line made, in that bracket style, of one space, the opening bracket, the
/// heading, the closing bracket and one space (with no brackets: any line of
/// two characters or more that begins and ends with a half-width space). One
/// empty line at the very end, the extra line end that Finish writes, belongs
/// to no section. Any byte sequence ends in a result.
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
/// of @p old (with its byte-order mark). For a code page 932 file the
/// characters that become "?" are listed in @p unmappable when it is given.
QByteArray updateReadme(const ReadmeDocument &old, const settei &s,
                        QStringList *unmappable = nullptr);

/// Reads the file at @p path with parseReadme(), all or nothing. A missing,
/// unreadable or non-plain file, or one that does not follow the layout,
/// leaves @p doc as it was; the result then names the file and the reason
/// (for the layout, the line where it stops).
platform::FileResult readReadme(const QString &path, ReadmeDocument &doc);

/// Opens the read-me at @p path into @p record, all or nothing: the ten header
/// values, Combo5 (the brackets found, empty for none), Combo6 (when the
/// ruling line is four copies of one text; otherwise it stays), List2 (the
/// headings in order), List1 (the default headings List2 does not hold),
/// hozonsaki (the file's folder with the separator of @p rules) and Combo7
/// (the name without ".txt"). Only files named *.txt are taken, as only they
/// can be written back. Check1 is never touched.
platform::FileResult openReadme(const QString &path, const platform::PathRules &rules,
                                settei &record);

} // namespace tsuzuri
