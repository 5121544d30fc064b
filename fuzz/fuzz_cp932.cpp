// The code page 932 converter on arbitrary bytes (decoding) and arbitrary
// UTF-16 (encoding, lone surrogates included).
#include "fuzzcheck.h"
#include "platform/cp932.h"

#include <QHash>
#include <QSet>

#include <cstdint>

using namespace tsuzuri::platform;

namespace {

constexpr QChar kReplacement(0xFFFD);

bool isLead(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
bool isTrail(unsigned char b)
{
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

// Code page 932 holds several characters twice (NEC row 13, the NEC-selected
// IBM extensions in rows ED/EE and the IBM extensions in FA to FC); encoding
// writes one preferred pair for each. Built once from the converter itself,
// then checked to lie only in those rows and to decode to the same character,
// so the round trip below can be exact.
const QHash<quint16, QByteArray> &preferredPairs()
{
    static const QHash<quint16, QByteArray> pairs = [] {
        QHash<quint16, QByteArray> map;
        for (int lead = 0x81; lead <= 0xFC; ++lead) {
            if (!isLead(lead))
                continue;
            for (int trail = 0x40; trail <= 0xFC; ++trail) {
                if (!isTrail(trail))
                    continue;
                const char pair[2] = {char(lead), char(trail)};
                const QString ch = decodeCp932(QByteArrayView(pair, 2));
                if (ch.contains(kReplacement))
                    continue;
                FUZZ_CHECK(ch.size() == 1, "a double-byte character decodes to one UTF-16 unit");
                const QByteArray back = encodeCp932(ch);
                if (back == QByteArrayView(pair, 2))
                    continue;
                FUZZ_CHECK(lead == 0x87 || lead == 0xED || lead == 0xEE || lead == 0xFA ||
                               lead == 0xFB || lead == 0xFC,
                           "only the NEC/IBM duplicate rows encode to another pair");
                FUZZ_CHECK(decodeCp932(back) == ch, "the preferred pair is the same character");
                map.insert(quint16(lead << 8 | trail), back);
            }
        }
        return map;
    }();
    return pairs;
}

// Length of the byte sequence that decodes as one unit at data[i]: a lead
// byte followed by a trail byte is one character (or one broken one).
size_t pieceLength(const uint8_t *data, size_t size, size_t i)
{
    return (isLead(data[i]) && i + 1 < size && isTrail(data[i + 1])) ? 2 : 1;
}

void checkDecoding(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = decodeCp932(bytes);
    FUZZ_CHECK(size_t(text.size()) <= size, "at most one UTF-16 unit per byte");

    // Decoding is the same piece by piece as in one go: a broken sequence
    // costs one U+FFFD and never swallows the character after it.
    QString pieces;
    QByteArray expectedBytes;
    for (size_t i = 0; i < size;) {
        const size_t n = pieceLength(data, size, i);
        const QByteArrayView piece(reinterpret_cast<const char *>(data + i), qsizetype(n));
        const QString decoded = decodeCp932(piece);
        FUZZ_CHECK(decoded.size() == 1, "each piece decodes to one character");
        pieces += decoded;
        if (n == 2)
            expectedBytes +=
                preferredPairs().value(quint16(data[i] << 8 | data[i + 1]), piece.toByteArray());
        else
            expectedBytes += piece;
        i += n;
    }
    FUZZ_CHECK(pieces == text, "decoding in one go equals decoding piece by piece");

    if (text.contains(kReplacement))
        return;
    // Valid input: encoding gives the bytes back, with the preferred pair in
    // place of a duplicate, and that decodes to the very same text.
    QStringList lost;
    const QByteArray again = encodeCp932(text, &lost);
    FUZZ_CHECK(lost.isEmpty(), "decoded text is always mappable");
    FUZZ_CHECK(again == expectedBytes, "encode(decode(x)) is x up to preferred pairs");
    FUZZ_CHECK(decodeCp932(again) == text, "decode(encode(decode(x))) == decode(x)");
}

void checkEncoding(const uint8_t *data, size_t size)
{
    QString text(qsizetype(size / 2), Qt::Uninitialized);
    for (size_t i = 0; i + 1 < size; i += 2)
        text[qsizetype(i / 2)] = QChar(char16_t(data[i] | data[i + 1] << 8));

    QStringList lost;
    const QByteArray bytes = encodeCp932(text, &lost);

    // Character by character (a surrogate pair is one character) the result
    // is the same, and exactly the characters written as "?" are named, each
    // once, in order of first occurrence.
    QByteArray pieces;
    QStringList expectedLost;
    QSet<QString> seen;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n =
            (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ? 2
                                                                                               : 1;
        const QString ch = text.mid(i, n);
        const QByteArray one = encodeCp932(ch);
        FUZZ_CHECK(!one.isEmpty() && one.size() <= 2, "one character gives one or two bytes");
        if (one == "?" && ch != u"?") {
            if (!seen.contains(ch)) {
                seen.insert(ch);
                expectedLost.append(ch);
            }
        }
        pieces += one;
        i += n;
    }
    FUZZ_CHECK(bytes == pieces, "encoding in one go equals encoding character by character");
    FUZZ_CHECK(lost == expectedLost, "the unmappable characters are named exactly");
    FUZZ_CHECK(unmappableCp932(text) == lost, "unmappableCp932 agrees with encodeCp932");

    // What the encoder writes always reads back, and reads back to text that
    // encodes to the same bytes.
    const QString back = decodeCp932(bytes);
    FUZZ_CHECK(!back.contains(kReplacement), "encoder output is valid code page 932");
    FUZZ_CHECK(encodeCp932(back) == bytes, "encode(decode(encode(s))) == encode(s)");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    preferredPairs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    checkDecoding(data, size);
    checkEncoding(data, size);
    return 0;
}
