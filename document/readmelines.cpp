// Lines, line ends and byte-order marks of read-me bytes; see readmelines.h.
#include "document/readmelines.h"

namespace tsuzuri {

// Cuts read-me bytes into lines, finds which line end prevails, and tests for UTF-8 and byte-order
// marks. Splitting copies nothing: the lines are views, so the caller's bytes must outlive them.
// It doesn't skip a byte-order mark either, so one left in front becomes part of the first line.
QStringView lineEndText(LineEnd end)
{
    switch (end) {
    case LineEnd::CrLf:
        break;
    case LineEnd::Lf:
        return u"\n";
    case LineEnd::Cr:
        return u"\r";
    }
    return u"\r\n";
}

SplitLines splitLines(QByteArrayView bytes, CodeUnits units, LineEnd usual)
{
    SplitLines split;
    const int unit = units == CodeUnits::Bytes ? 1 : 2;
    // Rounds down, so five bytes of UTF-16 give two units and at() never reads past the end.
    const qsizetype count = bytes.size() / unit;
    const auto at = [&](qsizetype u) -> char16_t {
        if (unit == 1)
            return char16_t(uchar(bytes[u]));
        const uchar a = uchar(bytes[2 * u]), b = uchar(bytes[2 * u + 1]);
        return units == CodeUnits::Utf16LE ? char16_t(a | b << 8) : char16_t(a << 8 | b);
    };
    qsizetype crlf = 0, lf = 0, cr = 0;
    qsizetype start = 0;
    for (qsizetype u = 0; u < count; ++u) {
        const char16_t c = at(u);
        if (c != u'\r' && c != u'\n')
            continue;
        split.lines.push_back(bytes.sliced(start * unit, (u - start) * unit));
        // Taking both units at once keeps CR LF from adding an empty line: "a\r\n\nb" gives "a",
        // "" and "b", with one CR LF and one LF counted.
        if (c == u'\r' && u + 1 < count && at(u + 1) == u'\n') {
            ++u;
            ++crlf;
        } else {
            ++(c == u'\n' ? lf : cr);
        }
        start = u + 1;
    }
    // Compared in bytes, not units, so an odd last byte still makes a final line. Empty input
    // gives no lines and true.
    split.endsInLineEnd = start * unit == bytes.size();
    if (!split.endsInLineEnd)
        split.lines.push_back(bytes.sliced(start * unit));

    // The most frequent end; a tie keeps the usual one among those tied.
    const auto countOf = [&](LineEnd end) {
        return end == LineEnd::CrLf ? crlf : end == LineEnd::Lf ? lf : cr;
    };
    split.lineEnd = usual;
    for (const LineEnd end : {LineEnd::CrLf, LineEnd::Lf, LineEnd::Cr}) {
        // Strictly greater, so with CrLf as usual and counts 0, 2, 2 the earlier Lf wins over Cr.
        if (countOf(end) > countOf(split.lineEnd))
            split.lineEnd = end;
    }
    return split;
}

bool isUtf8(QByteArrayView bytes)
{
    // Qt's test refuses what its decoder would turn into U+FFFD (overlong
    // forms and surrogates included), without making a copy.
    return bytes.isValidUtf8();
}

ByteOrderMark byteOrderMarkOf(QByteArrayView bytes)
{
    // Must precede the UTF-16 test, since FF FE also begins this mark.
    if (bytes.startsWith(QByteArrayView("\xFF\xFE\0\0", 4)) ||
        bytes.startsWith(QByteArrayView("\0\0\xFE\xFF", 4)))
        return ByteOrderMark::Utf32;
    if (bytes.startsWith(QByteArrayView("\xEF\xBB\xBF", 3)))
        return ByteOrderMark::Utf8;
    if (bytes.startsWith(QByteArrayView("\xFF\xFE", 2)))
        return ByteOrderMark::Utf16LE;
    if (bytes.startsWith(QByteArrayView("\xFE\xFF", 2)))
        return ByteOrderMark::Utf16BE;
    return ByteOrderMark::None;
}

qsizetype byteOrderMarkSize(ByteOrderMark mark)
{
    switch (mark) {
    case ByteOrderMark::None:
        return 0;
    case ByteOrderMark::Utf8:
        return 3;
    case ByteOrderMark::Utf16LE:
    case ByteOrderMark::Utf16BE:
        return 2;
    case ByteOrderMark::Utf32:
        return 4;
    }
    return 0;
}

} // namespace tsuzuri
