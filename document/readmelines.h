#pragma once

// The bytes of a read-me (or of a changelog) as lines, for every format: one
// splitter, one test of UTF-8, one reading of the byte-order marks, and which
// line end a file writes, so that each format reads lines and encodings the
// same way and an update writes the line ends the file had.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <vector>

namespace tsuzuri {

/// A line end as a file holds it.
enum class LineEnd {
    CrLf, ///< CR LF, as Windows editors save
    Lf,   ///< a bare LF
    Cr,   ///< a lone CR
};

/// The text of @p end: "\r\n", "\n" or "\r".
QStringView lineEndText(LineEnd end);

/// How the code units of bytes to be split are laid out.
enum class CodeUnits {
    Bytes,   ///< one byte a unit: code page 932, UTF-8
    Utf16LE, ///< two bytes a unit, the low one first
    Utf16BE, ///< two bytes a unit, the high one first
};

/// Bytes split into lines.
struct SplitLines
{
    /// The lines, without their line ends. A last line without a line end
    /// counts only when it holds something.
    std::vector<QByteArrayView> lines;
    /// The line end most of the lines end in; for a file without any, or
    /// with as many of two kinds, the one given to splitLines().
    LineEnd lineEnd = LineEnd::CrLf;
    /// The last line ends in a line end (or there is none).
    bool endsInLineEnd = true;

    qsizetype size() const { return qsizetype(lines.size()); }
    bool empty() const { return lines.empty(); }
    /// Line @p number, counted from 1 as editors and messages count.
    QByteArrayView line(int number) const { return lines[size_t(number) - 1]; }
};

/// Splits @p bytes at CR LF, a bare LF or a lone CR, each one code unit
/// (CommonMark counts lines so too). An odd byte at the end of UTF-16 stays in
/// the last line. @p usual is the line end a tie or a file of one line gives.
SplitLines splitLines(QByteArrayView bytes, CodeUnits units = CodeUnits::Bytes,
                      LineEnd usual = LineEnd::CrLf);

/// Whether @p bytes are UTF-8 throughout: no byte that does not belong to a
/// character, no overlong form, no surrogate. Every format asks this one test.
bool isUtf8(QByteArrayView bytes);

/// The byte-order mark at the start of bytes.
enum class ByteOrderMark {
    None,
    Utf8,    ///< EF BB BF
    Utf16LE, ///< FF FE (not followed by 00 00)
    Utf16BE, ///< FE FF
    Utf32,   ///< FF FE 00 00 or 00 00 FE FF: a UTF-32 file, which no format reads
};

/// The byte-order mark @p bytes start with.
ByteOrderMark byteOrderMarkOf(QByteArrayView bytes);

/// The size in bytes of @p mark.
qsizetype byteOrderMarkSize(ByteOrderMark mark);

} // namespace tsuzuri
