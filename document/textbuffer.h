#pragma once

// Composing a long text fast and safely: pieces written through a pointer
// into a buffer sized beforehand, each write checked against the buffer's
// end in every build. For composeReadme(); a unit of its own so that the
// checks are tested apart from the sizes it works out.

#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <cstring>

namespace tsuzuri::textbuffer {

// Copies Bytes bytes through a register: source and target never overlap,
// and two such copies may overlap each other.
template <size_t Bytes> Q_ALWAYS_INLINE void copyBlock(QChar *to, const QChar *from)
{
    char block[Bytes];
    std::memcpy(block, from, Bytes);
    std::memcpy(to, block, Bytes);
}

// The text is written through a pointer into a buffer sized beforehand
// (TextBuffer). A heading is three short pieces, and for pieces this short
// the bookkeeping of QString::append or a call to memcpy costs several times
// the copy itself: a 32,767-heading List2 would take over a hundred times as
// long as copying the finished text once. A short piece goes as two blocks,
// one from its start and one up to its end, which may overlap: every length
// from n to 2n is one pair of moves, without a loop. Exactly n characters
// are written.
Q_ALWAYS_INLINE QChar *putPiece(QChar *to, QStringView piece)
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

    qsizetype size() const { return piece_.size(); }

    // Writes max(Width, size()) characters, of which size() count.
    Q_ALWAYS_INLINE QChar *writeTo(QChar *to) const
    {
        if (!fits_)
            return putPiece(to, piece_);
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

// A text composed piece by piece into a buffer of the size worked out
// beforehand. Every piece is checked against the buffer's end first, in
// every build: should the size have been too small, the buffer grows, so
// that nothing is ever written past it and the text is whole all the same.
class TextBuffer
{
public:
    explicit TextBuffer(qsizetype size)
        : text_(size + kSpare, Qt::Uninitialized), to_(text_.data()),
          end_(text_.constData() + text_.size())
    {
    }

    // Writes @p pieces one after another, the room for them all checked
    // once: a padded piece writes at most kSpare characters past its end,
    // which a later piece overwrites or the spare room takes.
    template <typename... Pieces> Q_ALWAYS_INLINE void put(const Pieces &...pieces)
    {
        makeRoom((sizeOf(pieces) + ...));
        // Through a local pointer, which the copies cannot alias.
        QChar *to = to_;
        ((to = writePiece(to, pieces)), ...);
        to_ = to;
    }

    // Writes @p before, each of @p middles and @p after in turn, as put()
    // would, with the place to write and the buffer's end kept in local
    // variables: no copy can alias them, so that they stay in registers
    // across the loop, which is the whole text for a long List2.
    template <qsizetype Before, qsizetype After>
    Q_ALWAYS_INLINE void putEach(const PaddedPiece<Before> &before, const QStringList &middles,
                                 const PaddedPiece<After> &after)
    {
        static_assert(Before <= kSpare && After <= kSpare,
                      "the padding must fit in the spare room");
        QChar *to = to_;
        const QChar *end = end_;
        for (const QString &middle : middles) {
            const qsizetype n = before.size() + middle.size() + after.size();
            if (Q_UNLIKELY(end - to < n + kSpare)) {
                to_ = to;
                grow(n);
                to = to_;
                end = end_;
            }
            to = before.writeTo(to);
            to = putPiece(to, middle);
            to = after.writeTo(to);
        }
        to_ = to;
    }

    // The text written, the buffer's spare room cut off.
    QString take()
    {
        text_.truncate(to_ - text_.constData());
        return std::move(text_);
    }

private:
    static qsizetype sizeOf(QStringView piece) { return piece.size(); }
    static qsizetype sizeOf(const QString &piece) { return piece.size(); }
    template <qsizetype Width> static qsizetype sizeOf(const PaddedPiece<Width> &piece)
    {
        static_assert(Width <= kSpare, "the padding must fit in the spare room");
        return piece.size();
    }
    Q_ALWAYS_INLINE static QChar *writePiece(QChar *to, QStringView piece)
    {
        return putPiece(to, piece);
    }
    template <qsizetype Width>
    Q_ALWAYS_INLINE static QChar *writePiece(QChar *to, const PaddedPiece<Width> &piece)
    {
        return piece.writeTo(to);
    }

    Q_ALWAYS_INLINE void makeRoom(qsizetype n)
    {
        if (Q_UNLIKELY(end_ - to_ < n + kSpare))
            grow(n);
    }

    Q_NEVER_INLINE void grow(qsizetype n)
    {
        const qsizetype used = to_ - text_.constData();
        text_.resize(std::max(2 * text_.size(), used + n + kSpare));
        to_ = text_.data() + used;
        end_ = text_.constData() + text_.size();
    }

    QString text_;
    QChar *to_;
    const QChar *end_;
};

} // namespace tsuzuri::textbuffer
