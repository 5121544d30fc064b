#include "document/composer.h"

#include <algorithm>
#include <cstring>

using namespace Qt::StringLiterals;

namespace tsuzuri {

namespace {

const QString crlf = u"\r\n"_s;

// Copies Bytes bytes through a register: source and target never overlap,
// and two such copies may overlap each other.
template <size_t Bytes> Q_ALWAYS_INLINE void copyBlock(QChar *to, const QChar *from)
{
    char block[Bytes];
    std::memcpy(block, from, Bytes);
    std::memcpy(to, block, Bytes);
}

// The text is written through a pointer into a buffer sized beforehand. A
// heading is three short pieces, and for pieces this short the bookkeeping
// of QString::append or a call to memcpy costs several times the copy
// itself: a 32,767-heading List2 would take over a hundred times as long as
// copying the finished text once. A short piece goes as two blocks, one from
// its start and one up to its end, which may overlap: every length from n to
// 2n is one pair of moves, without a loop.
Q_ALWAYS_INLINE QChar *put(QChar *to, QStringView piece)
{
    const QChar *from = piece.data();
    const qsizetype n = piece.size();
    if (n > 16) {
        std::memcpy(to, from, size_t(n) * sizeof(QChar));
    } else if (n >= 8) {
        copyBlock<8 * sizeof(QChar)>(to, from);
        copyBlock<8 * sizeof(QChar)>(to + n - 8, from + n - 8);
    } else if (n >= 4) {
        copyBlock<4 * sizeof(QChar)>(to, from);
        copyBlock<4 * sizeof(QChar)>(to + n - 4, from + n - 4);
    } else if (n >= 2) {
        copyBlock<2 * sizeof(QChar)>(to, from);
        copyBlock<2 * sizeof(QChar)>(to + n - 2, from + n - 2);
    } else if (n == 1) {
        *to = *from;
    }
    return to + n;
}

// A piece of our own that is written once per heading, kept padded to a
// fixed width so that it goes out as one block. Writing it may touch up to
// Width characters past its end, so the buffer keeps that much room spare.
template <qsizetype Width> class PaddedPiece
{
public:
    explicit PaddedPiece(QStringView piece) : piece_(piece), fits_(piece.size() <= Width)
    {
        if (fits_)
            std::copy(piece.begin(), piece.end(), padded_);
    }

    QChar *writeTo(QChar *to) const
    {
        if (!fits_)
            return put(to, piece_);
        std::memcpy(to, padded_, sizeof padded_);
        return to + piece_.size();
    }

private:
    QStringView piece_;
    bool fits_;
    QChar padded_[Width] = {};
};

// Room after the text for the padding of the widest PaddedPiece.
constexpr qsizetype kSpare = 8;

} // namespace

const std::array<HeaderRow, 10> &headerRows()
{
    static const std::array<HeaderRow, 10> rows = {{
        {u"  ソフト名  "_s, &settei::title},
        {u"   作成者   "_s, &settei::sakusya},
        {u" バージョン "_s, &settei::ver},
        {u"  作成日時  "_s, &settei::nitiji},
        {u"動作確認環境"_s, &settei::Combo1},
        {u"  必須環境  "_s, &settei::Combo2},
        {u"    種類    "_s, &settei::Combo3},
        {u"    転載    "_s, &settei::Combo4},
        {u"  HOMEPAGE  "_s, &settei::hp},
        {u"    MAIL    "_s, &settei::mail},
    }};
    return rows;
}

BracketPair bracketPair(const QString &combo5)
{
    // Each choice is "opening, space, closing"; only an exact match counts.
    for (const QString &choice : choiceList(5)) {
        if (combo5 == choice)
            return {choice.left(1), choice.right(1)};
    }
    return {};
}

QString rulingLine(const settei &s)
{
    if (!s.opened.isNull() && s.Combo6 == s.opened.Combo6)
        return s.opened.ruling;
    return s.Combo6.repeated(4);
}

QString composeReadme(const settei &s)
{
    const BracketPair b = bracketPair(s.Combo5);
    const QString ruling = rulingLine(s) + crlf;

    const std::array<HeaderRow, 10> &rows = headerRows();

    const QString before = u' ' + b.opening;
    const QString rowAfter = b.closing + u' ';
    const QString headingAfter = rowAfter + crlf + crlf + crlf;

    qsizetype size = 2 * ruling.size();
    for (const auto &row : rows)
        size += before.size() + row.label.size() + rowAfter.size() + (s.*row.field).size() +
                crlf.size();
    size += s.List2.size() * (before.size() + headingAfter.size());
    for (const QString &heading : s.List2)
        size += heading.size();

    QString text(size + kSpare, Qt::Uninitialized);
    QChar *to = put(text.data(), ruling);
    for (const auto &row : rows) {
        to = put(to, before);
        to = put(to, row.label);
        to = put(to, rowAfter);
        to = put(to, s.*row.field);
        to = put(to, crlf);
    }
    to = put(to, ruling);
    const PaddedPiece<2> headingBefore(before);
    const PaddedPiece<8> headingEnd(headingAfter);
    for (const QString &heading : s.List2) {
        to = headingBefore.writeTo(to);
        to = put(to, heading);
        to = headingEnd.writeTo(to);
    }
    Q_ASSERT(to == text.constData() + size);
    text.resize(size);
    return text;
}

} // namespace tsuzuri
