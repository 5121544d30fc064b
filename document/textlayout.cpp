// The text layout: composing it, reading it back and updating it; see
// textlayout.h.
#include "document/textlayout.h"

#include "document/adoption.h"
#include "document/readmelines.h"
#include "document/sectionmerge.h"
#include "document/textbuffer.h"
#include "platform/cp932.h"

#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cstring>
#include <vector>

using namespace Qt::StringLiterals;

namespace tsuzuri {

namespace {

using textbuffer::PaddedPiece;
using textbuffer::TextBuffer;

const QString crlf = u"\r\n"_s;

// How many times the ruling line repeats Combo6.
constexpr int kRulingCopies = 4;

// The lines that look like headings shown, at most, for a file in which no
// heading was found.
constexpr qsizetype kHeadingLikeShown = 10;

// The UTF-16 byte-order marks (utf8Bom is in readmetypes.h).
constexpr QByteArrayView kUtf16LEBom("\xFF\xFE", 2);
constexpr QByteArrayView kUtf16BEBom("\xFE\xFF", 2);

// Valid UTF-8 that holds at least one multi-byte sequence.
bool validUtf8WithMultiByte(QByteArrayView bytes)
{
    if (!isUtf8(bytes))
        return false;
    return std::any_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) != 0; });
}

// The bytes' second line, up to its line end.
QByteArrayView secondLine(QByteArrayView bytes)
{
    qsizetype i = 0;
    const auto lineEnd = [&] {
        while (i < bytes.size() && bytes[i] != '\r' && bytes[i] != '\n')
            ++i;
    };
    lineEnd();
    if (i == bytes.size())
        return {};
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
        ++i;
    const qsizetype start = ++i;
    lineEnd();
    return bytes.sliced(start, i - start);
}

// The bytes of one encoding: its byte-order mark, its line ends, how its
// lines split, and text in and out. Decoding says whether every byte was
// read; a byte-order mark inside a line is a character like any other.
class Codec
{
public:
    explicit Codec(ReadmeEncoding encoding) : encoding_(encoding)
    {
        const auto flags =
            QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom;
        switch (encoding) {
        case ReadmeEncoding::Cp932:
            break;
        case ReadmeEncoding::Utf8:
        case ReadmeEncoding::Utf8WithBom:
            decoder_ = QStringDecoder(QStringConverter::Utf8, flags);
            break;
        case ReadmeEncoding::Utf16LE:
            decoder_ = QStringDecoder(QStringConverter::Utf16LE, flags);
            encoder_ = QStringEncoder(QStringConverter::Utf16LE, flags);
            bom_ = kUtf16LEBom.toByteArray();
            unit_ = 2;
            break;
        case ReadmeEncoding::Utf16BE:
            decoder_ = QStringDecoder(QStringConverter::Utf16BE, flags);
            encoder_ = QStringEncoder(QStringConverter::Utf16BE, flags);
            bom_ = kUtf16BEBom.toByteArray();
            unit_ = 2;
            break;
        }
        if (encoding == ReadmeEncoding::Utf8WithBom)
            bom_ = utf8Bom.toByteArray();
        space_ = encode(u" ", nullptr);
        tab_ = encode(u"\t", nullptr);
    }

    const QByteArray &bom() const { return bom_; }
    int unit() const { return unit_; }

    QString decode(QByteArrayView bytes, bool *clean = nullptr) const
    {
        if (encoding_ == ReadmeEncoding::Cp932) {
            QString text = platform::decodeCp932(bytes);
            // Code page 932 holds no U+FFFD: one in the text is a byte that
            // did not decode.
            if (clean)
                *clean = !text.contains(QChar::ReplacementCharacter);
            return text;
        }
        decoder_.resetState();
        QString text = decoder_.decode(bytes);
        if (clean)
            *clean = !decoder_.hasError();
        return text;
    }

    QByteArray encode(QStringView text, QStringList *unmappable) const
    {
        switch (encoding_) {
        case ReadmeEncoding::Cp932:
            break;
        case ReadmeEncoding::Utf8:
        case ReadmeEncoding::Utf8WithBom:
            return text.toUtf8();
        case ReadmeEncoding::Utf16LE:
        case ReadmeEncoding::Utf16BE:
            encoder_.resetState();
            return encoder_.encode(text);
        }
        if (!unmappable)
            return platform::encodeCp932(text);
        QStringList found;
        QByteArray bytes = platform::encodeCp932(text, &found);
        for (const QString &c : found) {
            if (!unmappable->contains(c))
                unmappable->append(c);
        }
        return bytes;
    }

    // The lines of @p bytes (after the byte-order mark), each line end one
    // code unit or a CR LF pair of them; an odd byte at the end of UTF-16
    // stays in the last line (parseReadme refuses such a file).
    SplitLines split(QByteArrayView bytes) const
    {
        const CodeUnits units = encoding_ == ReadmeEncoding::Utf16LE   ? CodeUnits::Utf16LE
                                : encoding_ == ReadmeEncoding::Utf16BE ? CodeUnits::Utf16BE
                                                                       : CodeUnits::Bytes;
        return splitLines(bytes, units, LineEnd::CrLf);
    }

    // A line end of @p end in this encoding.
    QByteArray lineEnd(LineEnd end) const { return encode(lineEndText(end), nullptr); }

    // @p line without the spaces and tabs at its end.
    QByteArrayView chopWhiteSpace(QByteArrayView line) const
    {
        while (line.endsWith(space_) || line.endsWith(tab_))
            line.chop(unit_);
        return line;
    }

    // The line as the user is shown it: what decodes as text, any byte that
    // does not as "<82 A0>". Taken a character at a time, for the few lines
    // that need it. In UTF-8, where every byte below 80 is a character of
    // its own, a run of other bytes holding one that does not decode is
    // shown as bytes except for the characters that begin and end it:
    // foreign bytes within it may by chance form a character no one typed.
    QString shown(QByteArrayView line) const
    {
        if (unit_ == 1 && encoding_ != ReadmeEncoding::Cp932) {
            QString text;
            qsizetype i = 0;
            while (i < line.size()) {
                qsizetype j = i;
                while (j < line.size() && (uchar(line[j]) >= 0x80) == (uchar(line[i]) >= 0x80))
                    ++j;
                text += uchar(line[i]) < 0x80 ? decode(line.sliced(i, j - i))
                                              : shownRun(line.sliced(i, j - i));
                i = j;
            }
            return text;
        }
        return shownCharacters(line);
    }

private:
    // A run of UTF-8 bytes of 80 and above.
    QString shownRun(QByteArrayView run) const
    {
        bool clean = false;
        const QString whole = decode(run, &clean);
        if (clean)
            return whole;
        // The characters at each end, as long as they decode.
        const auto character = [&](QByteArrayView bytes) {
            bool ok = false;
            const QString c = decode(bytes, &ok);
            return ok && !c.isEmpty() ? c : QString();
        };
        QString head, tail;
        qsizetype from = 0, to = run.size();
        for (bool more = true; more;) {
            more = false;
            for (qsizetype n = 2; n <= 4 && from + n <= to; ++n) {
                if (const QString c = character(run.sliced(from, n)); !c.isEmpty()) {
                    head += c;
                    from += n;
                    more = true;
                    break;
                }
            }
        }
        for (bool more = true; more;) {
            more = false;
            for (qsizetype n = 2; n <= 4 && to - n >= from; ++n) {
                if (const QString c = character(run.sliced(to - n, n)); !c.isEmpty()) {
                    tail.prepend(c);
                    to -= n;
                    more = true;
                    break;
                }
            }
        }
        QStringList bytes;
        for (qsizetype i = from; i < to; ++i)
            bytes << u"%1"_s.arg(uint(uchar(run[i])), 2, 16, QChar(u'0')).toUpper();
        return head + u'<' + bytes.join(u' ') + u'>' + tail;
    }

    QString shownCharacters(QByteArrayView line) const
    {
        QString text;
        QStringList bad;
        const auto flush = [&] {
            if (!bad.isEmpty())
                text += u'<' + bad.join(u' ') + u'>';
            bad.clear();
        };
        qsizetype i = 0;
        while (i < line.size()) {
            bool taken = false;
            for (qsizetype n = unit_; n <= 4 * unit_ && i + n <= line.size(); n += unit_) {
                bool clean = false;
                const QString c = decode(line.sliced(i, n), &clean);
                if (clean && !c.isEmpty()) {
                    flush();
                    text += c;
                    i += n;
                    taken = true;
                    break;
                }
            }
            if (!taken) {
                bad << u"%1"_s.arg(uint(uchar(line[i])), 2, 16, QChar(u'0')).toUpper();
                ++i;
            }
        }
        flush();
        return text;
    }

    ReadmeEncoding encoding_;
    mutable QStringDecoder decoder_;
    mutable QStringEncoder encoder_;
    QByteArray bom_;
    QByteArray space_;
    QByteArray tab_;
    int unit_ = 1;
};

// The text a heading has once written in @p codec's encoding and read
// again: what an old heading is compared with, so that a heading that code
// page 932 cannot hold still finds the section it was written as.
QString asWritten(const Codec &codec, const QString &text)
{
    return codec.decode(codec.encode(text, nullptr));
}

// asWritten() of every text, in two conversions rather than two per text:
// a conversion call costs more than converting a heading. The texts are
// joined at line feeds, which no conversion produces or swallows; should
// a text hold one, or the split not come out even, each is converted alone.
QStringList asWrittenAll(const Codec &codec, const QStringList &texts)
{
    const auto oneByOne = [&] {
        QStringList out;
        out.reserve(texts.size());
        for (const QString &text : texts)
            out.append(asWritten(codec, text));
        return out;
    };
    for (const QString &text : texts) {
        if (text.contains(u'\n'))
            return oneByOne();
    }
    QStringList out = asWritten(codec, texts.join(u'\n')).split(u'\n');
    if (out.size() != texts.size())
        return oneByOne();
    return out;
}

bool isWhiteSpace(QChar c)
{
    return c == u' ' || c == u'\t';
}

QStringView chopWhiteSpace(QStringView text)
{
    while (!text.isEmpty() && isWhiteSpace(text.back()))
        text.chop(1);
    return text;
}

// One bracket style, in text and in the file's bytes, for telling heading
// lines from body lines.
class HeadingForm
{
public:
    HeadingForm(const Codec &codec, const BracketPair &brackets)
        : codec_(codec), before_(brackets.before()), closing_(brackets.closing),
          beforeBytes_(codec.encode(before_, nullptr)),
          closingBytes_(codec.encode(closing_, nullptr))
    {
    }

    // The heading of a heading line, its bytes and whether they all
    // decoded; false for a body line. The raw bytes are looked at first, so
    // that most body lines are never decoded.
    bool headingOf(QByteArrayView line, QString &heading, QByteArray &bytes, bool &clean) const
    {
        if (!line.startsWith(beforeBytes_))
            return false;
        const QString text = codec_.decode(line, &clean);
        if (!text.startsWith(before_))
            return false;
        const QStringView rest = QStringView(text).sliced(before_.size());
        if (closing_.isEmpty()) {
            // Without brackets only the two spaces around it tell a heading,
            // and a heading that ends in a space must read back as written.
            if (!rest.endsWith(u' '))
                return false;
            heading = rest.chopped(1).toString();
            bytes = line.sliced(beforeBytes_.size()).chopped(codec_.unit()).toByteArray();
            return true;
        }
        const QStringView inner = chopWhiteSpace(rest);
        if (!inner.endsWith(closing_))
            return false;
        heading = inner.chopped(closing_.size()).toString();
        QByteArrayView raw = codec_.chopWhiteSpace(line.sliced(beforeBytes_.size()));
        if (raw.endsWith(closingBytes_)) {
            raw.chop(closingBytes_.size());
            bytes = raw.toByteArray();
        } else {
            bytes = codec_.encode(heading, nullptr);
        }
        return true;
    }

private:
    const Codec &codec_;
    QString before_;
    QString closing_;
    QByteArray beforeBytes_;
    QByteArray closingBytes_;
};

// A line that a reader would take for a heading in one of the four bracket
// pairs, spaces aside.
bool looksLikeHeading(QStringView text, bool noBrackets)
{
    // Without brackets a heading is " X " and an editor that trims leaves
    // " X": shown to the user, though not taken, since body text is often
    // indented by one space too.
    if (noBrackets && text.size() >= 2 && text.front() == u' ' && !text.at(1).isSpace() &&
        !text.back().isSpace())
        return true;
    text = text.trimmed();
    for (const QString &style : choiceList(5)) {
        const BracketPair b = bracketPair(style);
        if (text.size() > b.opening.size() + b.closing.size() && text.startsWith(b.opening) &&
            text.endsWith(b.closing))
            return true;
    }
    return false;
}

} // namespace

struct SectionMergeMemo
{
    QStringList List2;
    SectionMerge merge;
};

namespace {

SectionMerge mergeOnce(const ReadmeDocument &old, const QStringList &List2);

// Which old section each List2 heading takes, the headings compared as
// the file's encoding writes them; the document remembers the last one.
SectionMerge merge(const ReadmeDocument &old, const QStringList &List2)
{
    if (old.lastMerge && old.lastMerge->List2 == List2)
        return old.lastMerge->merge;
    SectionMerge m = mergeOnce(old, List2);
    old.lastMerge = std::make_shared<const SectionMergeMemo>(SectionMergeMemo{List2, m});
    return m;
}

SectionMerge mergeOnce(const ReadmeDocument &old, const QStringList &List2)
{
    const Codec codec(old.encoding);
    const QStringList oldHeadings = sectionHeadings(old.sections);
    if (!old.fromFile)
        return mergeSections(old.sections, asWrittenAll(codec, oldHeadings),
                             asWrittenAll(codec, List2));
    // Text decoded from the file's own bytes is written as characters that
    // read back as themselves: only a heading that holds bytes which did not
    // decode, and a List2 heading that the file does not hold, need the
    // conversion, which at every key of the live preview would cost more
    // than the rest of the update.
    QSet<QString> asRead;
    asRead.reserve(oldHeadings.size());
    QStringList oldWritten = oldHeadings;
    const auto convertWhere = [&](QStringList &texts, const auto &needs) {
        QList<qsizetype> at;
        QStringList converting;
        for (qsizetype i = 0; i < texts.size(); ++i) {
            if (needs(texts.at(i))) {
                at.append(i);
                converting.append(texts.at(i));
            }
        }
        const QStringList converted = asWrittenAll(codec, converting);
        for (qsizetype k = 0; k < at.size(); ++k)
            texts[at.at(k)] = converted.at(k);
    };
    for (const QString &heading : oldHeadings) {
        if (!heading.contains(QChar::ReplacementCharacter))
            asRead.insert(heading);
    }
    convertWhere(oldWritten,
                 [](const QString &t) { return t.contains(QChar::ReplacementCharacter); });
    QStringList written = List2;
    convertWhere(written, [&](const QString &t) { return !asRead.contains(t); });
    return mergeSections(old.sections, oldWritten, written);
}

QString layoutReason(int row)
{
    return u"「%1」の行ではありません"_s.arg(headerRows()[size_t(row)].label.trimmed());
}

// Why a line that does not fit the layout is not read at all: bytes that no
// encoding this program reads can hold; empty when it reads.
QString encodingTrouble(const Codec &codec, QByteArrayView line)
{
    if (codec.unit() == 1 && line.contains('\0'))
        return u"文字コードを読み取れません（UTF-16やUTF-32でバイト順マークのないファイルは"
               u"読めません）"_s;
    bool clean = true;
    codec.decode(line, &clean);
    if (!clean)
        return u"文字コードを読み取れません（シフトJIS、UTF-8、UTF-16のどれとしても読めない"
               u"バイトがあります）"_s;
    return {};
}

// The encoding this program does not read that line 2, the title row,
// is written in, when its label is there in EUC-JP or ISO-2022-JP; empty
// otherwise. Their bytes decode as code page 932 too (EUC-JP as half-width
// katakana, ISO-2022-JP as ASCII), so only the label tells. The bytes of
// "ソフト名" in each are fixed, and no system's converter is needed.
QString foreignTitleEncoding(QByteArrayView line)
{
    static constexpr char eucJp[] = "\xA5\xBD\xA5\xD5\xA5\xC8\xCC\xBE";
    // JIS X 0208 after ESC $ B (or the older ESC $ @).
    static constexpr char jis[] = "%=%U%HL>";
    if (line.contains(QByteArrayView(eucJp)))
        return u"EUC-JP"_s;
    if (line.contains(QByteArrayView(jis)) &&
        (line.contains(QByteArrayView("\x1B$B")) || line.contains(QByteArrayView("\x1B$@"))))
        return u"ISO-2022-JP"_s;
    return {};
}

// The value of header row @p row in @p text, for the brackets @p b: after
// the label, the closing bracket and one space; or empty when only white
// space, or nothing, follows the closing bracket.
bool rowValue(const QString &text, const BracketPair &b, int row, QString &value)
{
    const QString &label = headerRows()[size_t(row)].label;
    // Without brackets the label's padding and the space after it are one
    // run of spaces, which an editor's trim takes whole when the value is
    // empty: the label is matched without its trailing spaces.
    const QString full = b.around(label);
    const QString prefix =
        b.closing.isEmpty() ? b.before() + chopWhiteSpace(label).toString() : full.chopped(1);
    if (!text.startsWith(prefix))
        return false;
    if (text.startsWith(full)) {
        value = text.sliced(full.size());
        return true;
    }
    const QStringView rest = QStringView(text).sliced(prefix.size());
    if (!chopWhiteSpace(rest).isEmpty())
        return false;
    value.clear();
    return true;
}

} // namespace

const std::array<HeaderRow, headerRowCount> &headerRows()
{
    // The rows are the fields' own (SetteiField::headerRow): a field gets
    // into the header, and into everything that reads the header's rows,
    // through its row of the table alone.
    static const std::array<HeaderRow, headerRowCount> rows = [] {
        std::array<HeaderRow, headerRowCount> byRow = {};
        int placed = 0;
        for (const SetteiField &field : setteiFields()) {
            if (field.headerRow == 0)
                continue;
            const size_t at = size_t(field.headerRow - 1);
            if (field.headerRow > headerRowCount || byRow.at(at).field || !field.text)
                qFatal("the field table's header rows do not fill the header");
            byRow.at(at) = {field.headerLabel, field.text};
            ++placed;
        }
        // Checked in every build: a read-me written with a row missing could
        // not be read back.
        if (placed != headerRowCount)
            qFatal("the field table's header rows do not fill the header");
        return byRow;
    }();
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

QString rulingOf(const QString &combo6)
{
    return combo6.repeated(kRulingCopies);
}

std::optional<QString> combo6Of(const QString &ruling)
{
    const qsizetype part = ruling.size() / kRulingCopies;
    if (ruling.size() % kRulingCopies == 0 && ruling == rulingOf(ruling.left(part)))
        return ruling.left(part);
    return std::nullopt;
}

QString rulingLine(const settei &s)
{
    if (!s.opened.isNull() && s.Combo6 == s.opened.Combo6)
        return s.opened.ruling;
    return rulingOf(s.Combo6);
}

QString composeReadme(const settei &s)
{
    const BracketPair b = bracketPair(s.Combo5);
    const QString ruling = rulingLine(s) + crlf;

    const std::array<HeaderRow, headerRowCount> &rows = headerRows();

    const QString before = b.before();
    const QString rowAfter = b.after();
    const QString headingAfter = rowAfter + crlf + crlf + crlf;

    qsizetype size = 2 * ruling.size();
    for (const auto &row : rows)
        size += before.size() + row.label.size() + rowAfter.size() + (s.*row.field).size() +
                crlf.size();
    size += s.List2.size() * (before.size() + headingAfter.size());
    for (const QString &heading : s.List2)
        size += heading.size();

    TextBuffer text(size);
    text.put(ruling);
    for (const auto &row : rows)
        text.put(before, row.label, rowAfter, s.*row.field, crlf);
    text.put(ruling);
    const PaddedPiece<2> headingBefore(before);
    const PaddedPiece<8> headingEnd(headingAfter);
    text.putEach(headingBefore, s.List2, headingEnd);
    return text.take();
}

ReadmeEncoding detectReadmeEncoding(QByteArrayView bytes)
{
    switch (byteOrderMarkOf(bytes)) {
    case ByteOrderMark::Utf8:
        return ReadmeEncoding::Utf8WithBom;
    case ByteOrderMark::Utf16LE:
        return ReadmeEncoding::Utf16LE;
    case ByteOrderMark::Utf16BE:
        return ReadmeEncoding::Utf16BE;
    case ByteOrderMark::None:
    case ByteOrderMark::Utf32:
        break;
    }
    if (validUtf8WithMultiByte(bytes))
        return ReadmeEncoding::Utf8;
    // The labels are full-width, and in code page 932 never valid UTF-8:
    // the first row tells a UTF-8 read-me that holds other bytes elsewhere.
    if (QString::fromUtf8(secondLine(bytes)).contains(headerRows()[0].label))
        return ReadmeEncoding::Utf8;
    return ReadmeEncoding::Cp932;
}

bool parseReadme(QByteArrayView bytes, ReadmeDocument &doc, ReadmeLayoutError *error)
{
    const auto fail = [error](int line, const QString &reason, bool encoding = false) {
        if (error)
            *error = {line, reason, encoding};
        return false;
    };
    if (byteOrderMarkOf(bytes) == ByteOrderMark::Utf32)
        return fail(1, u"文字コードを読み取れません（UTF-32のファイルは読めません）"_s, true);

    ReadmeDocument read;
    read.fromFile = true;
    read.encoding = detectReadmeEncoding(bytes);
    const Codec codec(read.encoding);
    bytes = bytes.sliced(codec.bom().size());
    const SplitLines split = codec.split(bytes);
    const std::vector<QByteArrayView> &lines = split.lines;
    read.lineEnd = split.lineEnd;
    if (lines.empty())
        return fail(1, u"ファイルが空です"_s);
    // Half a code unit at the end could be written back only by shifting
    // every byte after it.
    if (bytes.size() % codec.unit() != 0)
        return fail(
            int(lines.size()),
            u"文字コードを読み取れません（UTF-16のファイルが1バイト欠けて終わっています）"_s, true);
    // A line that does not fit: its encoding, when that is what is wrong.
    const auto misfit = [&](size_t index, const QString &reason) {
        const QString trouble =
            index < lines.size() ? encodingTrouble(codec, lines[index]) : QString();
        return trouble.isEmpty() ? fail(int(index) + 1, reason)
                                 : fail(int(index) + 1, trouble, true);
    };
    const auto note = [&](size_t index, bool clean) {
        if (!clean)
            read.undecodable.append({int(index) + 1, codec.shown(lines[index])});
    };

    bool clean = true;
    read.ruling = codec.decode(lines[0], &clean);
    read.rulingBytes = lines[0].toByteArray();
    note(0, clean);
    if (lines.size() < 2)
        return misfit(1, u"ヘッダがありません"_s);

    // The first row tells the bracket style; every row must then follow it.
    const QString row1 = codec.decode(lines[1], &clean);
    BracketPair brackets;
    bool found = false;
    QStringList styles = choiceList(5);
    styles.append(QString()); // no brackets
    QString value;
    for (const QString &style : std::as_const(styles)) {
        const BracketPair b = bracketPair(style);
        if (rowValue(row1, b, 0, value)) {
            read.combo5 = style;
            brackets = b;
            found = true;
            break;
        }
    }
    if (!found) {
        if (const QString foreign = foreignTitleEncoding(lines[1]); !foreign.isEmpty())
            return fail(2,
                        u"文字コードを読み取れません（%1のファイルは読めません。シフトJIS、"
                        u"UTF-8、UTF-16で保存し直してください）"_s.arg(foreign),
                        true);
        return misfit(1, layoutReason(0));
    }

    for (int row = 0; row < headerRowCount; ++row) {
        const size_t index = size_t(row) + 1;
        if (index >= lines.size())
            return fail(int(index) + 1, u"ヘッダが途中で終わっています"_s);
        const QString text = row == 0 ? row1 : codec.decode(lines[index], &clean);
        if (!rowValue(text, brackets, row, value))
            return misfit(index, layoutReason(row));
        note(index, clean);
        const QByteArray prefix =
            codec.encode(brackets.around(headerRows()[size_t(row)].label), nullptr);
        read.valueBytes.append(lines[index].startsWith(prefix)
                                   ? lines[index].sliced(prefix.size()).toByteArray()
                                   : codec.encode(value, nullptr));
        read.values.append(value);
    }
    // The ruling again, on the header's last line.
    const size_t closingRuling = headerLineCount - 1;
    if (lines.size() <= closingRuling)
        return fail(headerLineCount, u"ヘッダの後の区切り線がありません"_s);
    if (codec.decode(lines[closingRuling]) != read.ruling)
        return misfit(closingRuling, u"1行目と同じ区切り線ではありません"_s);

    size_t end = lines.size();
    // The extra line end that Finish writes after the text.
    read.ending =
        split.endsInLineEnd ? ReadmeDocument::Ending::LineEnd : ReadmeDocument::Ending::None;
    if (end > headerLineCount && lines[end - 1].isEmpty()) {
        --end;
        read.ending = ReadmeDocument::Ending::EmptyLine;
    }
    const HeadingForm form(codec, brackets);
    QString heading;
    QByteArray headingBytes;
    for (size_t i = headerLineCount; i < end; ++i) {
        if (form.headingOf(lines[i], heading, headingBytes, clean)) {
            read.sections.append({heading, {}, headingBytes, int(i) + 1});
            note(i, clean);
        } else if (read.sections.isEmpty()) {
            read.preamble.append(lines[i].toByteArray());
        } else {
            read.sections.last().body.append(lines[i].toByteArray());
        }
    }
    if (read.sections.isEmpty()) {
        for (size_t i = headerLineCount; i < end && read.headingLike.size() < kHeadingLikeShown;
             ++i) {
            if (looksLikeHeading(codec.decode(lines[i]), brackets.opening.isEmpty()))
                read.headingLike.append({int(i) + 1, codec.shown(lines[i])});
        }
    }
    doc = std::move(read);
    return true;
}

namespace {

// A line of three or more of one mark that is no letter or digit: the rules
// that frame a hand-written header ("=====", "*****", "━━━━").
bool isFrameRule(QStringView line)
{
    const QStringView text = line.trimmed();
    if (text.size() < 3 || text.front().isLetterOrNumber())
        return false;
    for (const QChar c : text) {
        if (c != text.front())
            return false;
    }
    return true;
}

} // namespace

bool adoptReadme(QByteArrayView bytes, const QString &title, ReadmeDocument &doc,
                 ReadmeAdoption &adoption, ReadmeLayoutError *error, const QList<int> &untaken)
{
    const auto fail = [error](int line, const QString &reason) {
        if (error)
            *error = {line, reason, true};
        return false;
    };
    if (byteOrderMarkOf(bytes) == ByteOrderMark::Utf32)
        return fail(1, u"文字コードを読み取れません（UTF-32のファイルは読めません）"_s);
    ReadmeDocument read;
    read.fromFile = true;
    read.encoding = detectReadmeEncoding(bytes);
    const Codec codec(read.encoding);
    bytes = bytes.sliced(codec.bom().size());
    const SplitLines split = codec.split(bytes);
    const std::vector<QByteArrayView> &lines = split.lines;
    read.lineEnd = split.lineEnd;
    if (bytes.size() % codec.unit() != 0)
        return fail(
            int(lines.size()),
            u"文字コードを読み取れません（UTF-16のファイルが1バイト欠けて終わっています）"_s);
    size_t end = lines.size();
    read.ending =
        split.endsInLineEnd ? ReadmeDocument::Ending::LineEnd : ReadmeDocument::Ending::None;
    if (end > 0 && lines[end - 1].isEmpty()) {
        --end;
        read.ending = ReadmeDocument::Ending::EmptyLine;
    }
    // Every line read as text first: a line that does not read stops it,
    // since what it says could not be told.
    std::vector<QString> text(end);
    for (size_t i = 0; i < end; ++i) {
        if (const QString foreign = foreignTitleEncoding(lines[i]); !foreign.isEmpty())
            return fail(int(i) + 1,
                        u"文字コードを読み取れません（%1のファイルは読めません。"
                        u"シフトJIS、UTF-8、UTF-16で保存し直してください）"_s.arg(foreign));
        if (const QString trouble = encodingTrouble(codec, lines[i]); !trouble.isEmpty())
            return fail(int(i) + 1, trouble);
        text[i] = codec.decode(lines[i]);
    }

    enum class Role { Body, Fact, Ruling, Heading, Underline };
    std::vector<Role> role(end, Role::Body);
    std::vector<QString> heading(end);
    QStringList values(headerRowCount);
    std::vector<bool> stated(headerRowCount, false);
    std::optional<QString> combo5;
    int firstFact = -1, lastFact = -1;
    bool headed = false;
    const auto blank = [&](size_t i) { return text[i].trimmed().isEmpty(); };
    for (size_t i = 0; i < end; ++i) {
        if (!headed) {
            QString value;
            const int row = adoptedFact(text[i], value);
            if (row >= 0 && !stated[size_t(row)]) {
                stated[size_t(row)] = true;
                values[row] = value;
                role[i] = Role::Fact;
                if (firstFact < 0)
                    firstFact = int(i);
                lastFact = int(i);
                continue;
            }
        }
        QString brackets;
        if (const std::optional<QString> h = adoptedTextHeading(text[i], &brackets)) {
            role[i] = Role::Heading;
            heading[i] = *h;
            headed = true;
            if (!combo5 && !brackets.isEmpty())
                combo5 = brackets;
            continue;
        }
        if (i + 1 < end && !blank(i) && !isAdoptedRule(text[i]) && isAdoptedRule(text[i + 1]) &&
            (i == 0 || blank(i - 1)) && text[i].trimmed().size() <= 40) {
            role[i] = Role::Heading;
            heading[i] = text[i].trimmed();
            role[i + 1] = Role::Underline;
            headed = true;
            ++i;
        }
    }
    // The lines the user unticked are read as they were found, and then
    // not taken: a fact's value stays out of the header, a heading (with
    // its underline) stays a line of the section above it. Everything else
    // is taken as found.
    for (size_t i = 0; i < end; ++i) {
        if (!untaken.contains(int(i) + 1))
            continue;
        if (role[i] == Role::Fact) {
            QString value;
            values[adoptedFact(text[i], value)].clear();
            role[i] = Role::Body;
        } else if (role[i] == Role::Heading) {
            role[i] = Role::Body;
            if (i + 1 < end && role[i + 1] == Role::Underline)
                role[i + 1] = Role::Body;
        }
    }
    firstFact = lastFact = -1;
    for (size_t i = 0; i < end; ++i) {
        if (role[i] == Role::Fact) {
            if (firstFact < 0)
                firstFact = int(i);
            lastFact = int(i);
        }
    }
    // A header framed by rules: the rules go with the facts when only facts
    // and empty lines stand between them.
    if (firstFact >= 0) {
        bool onlyFacts = true;
        for (int i = firstFact; i <= lastFact; ++i)
            onlyFacts = onlyFacts && (role[size_t(i)] == Role::Fact || blank(size_t(i)));
        int above = firstFact - 1, below = lastFact + 1;
        while (above >= 0 && blank(size_t(above)))
            --above;
        while (below < int(end) && blank(size_t(below)))
            ++below;
        if (onlyFacts && above >= 0 && below < int(end) && role[size_t(above)] == Role::Body &&
            role[size_t(below)] == Role::Body && isFrameRule(text[size_t(above)]) &&
            isFrameRule(text[size_t(below)])) {
            role[size_t(above)] = Role::Ruling;
            role[size_t(below)] = Role::Ruling;
        }
    }
    if (values[0].isEmpty())
        values[0] = title;

    read.combo5 = combo5 ? *combo5 : choiceList(5).at(0);
    read.ruling = rulingOf(choiceList(6).at(0));
    read.rulingBytes = codec.encode(read.ruling, nullptr);
    read.values = values;
    for (const QString &value : std::as_const(values))
        read.valueBytes.append(codec.encode(value, nullptr));
    ReadmeAdoption taken;
    taken.adopted = true;
    taken.headingsKeptAsWritten = false;
    taken.headerPlace = u"ファイルの先頭（ヘッダの後に、見出しの前の行をそのまま残します）"_s;
    for (size_t i = 0; i < end; ++i) {
        const int number = int(i) + 1;
        switch (role[i]) {
        case Role::Body:
            if (read.sections.isEmpty())
                read.preamble.append(lines[i].toByteArray());
            else
                read.sections.last().body.append(lines[i].toByteArray());
            break;
        case Role::Heading:
            read.sections.append({heading[i], {}, codec.encode(heading[i], nullptr), number});
            taken.lines.append({number, text[i], AdoptedLine::Kind::Heading, heading[i]});
            break;
        case Role::Underline:
            taken.lines.append({number, text[i], AdoptedLine::Kind::Underline, heading[i - 1]});
            break;
        case Role::Ruling:
            taken.lines.append({number, text[i], AdoptedLine::Kind::Ruling, QString()});
            break;
        case Role::Fact: {
            QString value;
            const int row = adoptedFact(text[i], value);
            taken.lines.append({number, text[i], AdoptedLine::Kind::Fact, adoptedFieldName(row)});
            break;
        }
        }
    }
    doc = std::move(read);
    adoption = std::move(taken);
    return true;
}

ReadmeMergePlan planReadmeUpdate(const ReadmeDocument &old, const QStringList &List2)
{
    return merge(old, List2).plan(old.sections);
}

QString decodeReadme(QByteArrayView bytes, ReadmeEncoding encoding)
{
    const Codec codec(encoding);
    if (encoding == ReadmeEncoding::Cp932)
        return codec.decode(bytes);
    const QByteArray &bom = codec.bom();
    if (!bom.isEmpty() && bytes.startsWith(bom))
        bytes = bytes.sliced(bom.size());
    else if (encoding == ReadmeEncoding::Utf8 && bytes.startsWith(utf8Bom))
        bytes = bytes.sliced(utf8Bom.size());
    return codec.decode(bytes);
}

QString readmeLineText(QByteArrayView line, ReadmeEncoding encoding, QString *shown)
{
    const Codec codec(encoding);
    bool clean = false;
    QString text = codec.decode(line, &clean);
    if (!clean && shown)
        *shown = codec.shown(line);
    return text;
}

QByteArray updateReadme(const ReadmeDocument &old, const settei &s, QStringList *unmappable,
                        const QStringList &opened)
{
    const Codec codec(old.encoding);
    // The file's own line end throughout, and its own ending.
    const QByteArray crlf = codec.lineEnd(old.lineEnd);
    QByteArray out = codec.bom();
    const auto putLine = [&](QByteArrayView line) {
        out += line;
        out += crlf;
    };

    // The header as a fresh Finish composes it, except that a text the
    // file already held keeps the file's bytes.
    const QString ruling = rulingLine(s);
    const QByteArray rulingBytes =
        old.fromFile && ruling == old.ruling ? old.rulingBytes : codec.encode(ruling, unmappable);
    const BracketPair b = bracketPair(s.Combo5);
    putLine(rulingBytes);
    for (size_t row = 0; row < headerRows().size(); ++row) {
        const qsizetype i = qsizetype(row);
        const QString &set = s.*headerRows()[row].field;
        const bool asOpened = i < opened.size() && i < old.values.size() && set == opened.at(i);
        const QString &value = asOpened ? old.values.at(i) : set;
        out += codec.encode(b.around(headerRows()[row].label), unmappable);
        if (old.fromFile && i < old.values.size() && value == old.values.at(i))
            out += old.valueBytes.at(i);
        else
            out += codec.encode(value, unmappable);
        out += crlf;
    }
    putLine(rulingBytes);

    for (const QByteArray &line : old.preamble)
        putLine(line);

    const QByteArray before = codec.encode(b.before(), unmappable);
    const QByteArray after = codec.encode(b.after(), unmappable);
    const auto putHeading = [&](const QString &heading, const ReadmeSection *from) {
        out += before;
        if (from && old.fromFile && from->heading == heading)
            out += from->headingBytes;
        else
            out += codec.encode(heading, unmappable);
        out += after;
        out += crlf;
    };
    const SectionMerge m = merge(old, s.List2);
    for (qsizetype i = 0; i < s.List2.size(); ++i) {
        const int from = m.taken[size_t(i)];
        if (from < 0) {
            putHeading(s.List2.at(i), nullptr);
            out += crlf;
            out += crlf;
            continue;
        }
        const ReadmeSection &section = old.sections.at(from);
        putHeading(s.List2.at(i), &section);
        for (const QByteArray &line : section.body)
            putLine(line);
    }
    for (const int i : m.kept) {
        const ReadmeSection &section = old.sections.at(i);
        putHeading(section.heading, &section);
        for (const QByteArray &line : section.body)
            putLine(line);
    }
    switch (old.ending) {
    case ReadmeDocument::Ending::EmptyLine:
        out += crlf;
        break;
    case ReadmeDocument::Ending::LineEnd:
        break;
    case ReadmeDocument::Ending::None:
        out.chop(crlf.size());
        break;
    }
    return out;
}

platform::FileResult parseReadmeFile(const QString &path, QByteArrayView bytes, ReadmeDocument &doc)
{
    ReadmeLayoutError error;
    if (!parseReadme(bytes, doc, &error)) {
        const QString reason = error.encoding
                                   ? u"%2（%1行目）"_s
                                   : u"TSUZURIで作ったRead Meの形ではありません（%1行目: %2）"_s;
        return platform::FileResult::failure(path, reason.arg(error.line).arg(error.reason));
    }
    return platform::FileResult::success(path);
}

platform::FileResult readReadme(const QString &path, ReadmeDocument &doc, QByteArray *bytesRead)
{
    QByteArray bytes;
    if (platform::FileResult read = platform::readWholeFile(path, bytes); !read)
        return read;
    if (platform::FileResult parsed = parseReadmeFile(path, bytes, doc); !parsed)
        return parsed;
    if (bytesRead)
        *bytesRead = std::move(bytes);
    return platform::FileResult::success(path);
}

void placeOpenedReadme(const ReadmeFacts &file, const platform::PathRules &rules, settei &record)
{
    if (file.combo5)
        record.Combo5 = *file.combo5;
    if (file.combo6)
        record.Combo6 = *file.combo6;
    for (size_t i = 0; i < headerRows().size(); ++i)
        record.*headerRows()[i].field = file.values.at(qsizetype(i));
    record.List2 = file.headings;
    record.List1.clear();
    for (const QString &heading : defaultHeadings()) {
        if (!record.List2.contains(heading))
            record.List1.append(heading);
    }
    // The destination in the form the rules write it (Qt gives "/" on every
    // system), ending in their separator, as Finish would complete it.
    const QFileInfo info(file.path);
    QString folder = info.absolutePath();
    if (rules.separator != u"/"_s)
        folder.replace(u'/', rules.separator);
    if (!folder.endsWith(rules.separator))
        folder += rules.separator;
    record.hozonsaki = folder;
    const QString name = info.fileName();
    record.Combo7 = name.left(name.size() - file.extension.size());
    if (!file.combo8.isEmpty())
        record.Combo8 = file.combo8;
    // Finish writes back to this very file, in its own name (README.MD too),
    // while Combo7 stays; and keeps the ruling while Combo6 stays. A format
    // without a ruling leaves the one Combo6 draws.
    record.opened.path = folder + name;
    record.opened.name = name;
    record.opened.Combo7 = record.Combo7;
    record.opened.ruling = file.ruling ? *file.ruling : rulingOf(record.Combo6);
    record.opened.Combo6 = record.Combo6;
    record.opened.fingerprint = file.fingerprint;
    record.opened.values = file.values;
    record.opened.untaken.clear();
}

void placeUntaken(const ReadmeFacts &was, const ReadmeFacts &now, const QList<int> &untaken,
                  settei &record)
{
    for (size_t i = 0; i < headerRows().size(); ++i) {
        const qsizetype row = qsizetype(i);
        QString &value = record.*headerRows()[i].field;
        if (row < record.opened.values.size() && row < now.values.size() &&
            value == record.opened.values.at(row))
            value = now.values.at(row);
    }
    QStringList gone = was.headings, added = now.headings;
    for (const QString &heading : now.headings)
        gone.removeOne(heading);
    for (const QString &heading : was.headings)
        added.removeOne(heading);
    if (record.List2 == was.headings) {
        record.List2 = now.headings;
    } else {
        for (const QString &heading : std::as_const(gone))
            record.List2.removeOne(heading);
        record.List2 += added;
    }
    // A default heading no longer written is offered again, as opening
    // offers those the file does not hold; one written again is not.
    for (const QString &heading : std::as_const(gone)) {
        if (defaultHeadings().contains(heading) && !record.List2.contains(heading) &&
            !record.List1.contains(heading))
            record.List1.append(heading);
    }
    for (const QString &heading : std::as_const(added))
        record.List1.removeOne(heading);
    record.opened.values = now.values;
    record.opened.untaken = untaken;
}

ReadmeFacts textReadmeFacts(const ReadmeDocument &doc, const QString &path,
                            const QString &extension, QByteArrayView bytes)
{
    ReadmeFacts facts;
    facts.path = path;
    facts.extension = extension;
    facts.values = doc.values;
    facts.headings = sectionHeadings(doc.sections);
    facts.ruling = doc.ruling;
    facts.fingerprint = readmeFingerprint(bytes);
    facts.combo5 = doc.combo5;
    facts.combo6 = combo6Of(doc.ruling);
    return facts;
}

platform::FileResult openTextReadme(const QString &path, const QString &extension,
                                    const platform::PathRules &rules, settei &record,
                                    ReadmeEncoding *encoding)
{
    ReadmeDocument doc;
    QByteArray bytes;
    const platform::FileResult read = readReadme(path, doc, &bytes);
    if (!read)
        return read;

    settei s = record;
    placeOpenedReadme(textReadmeFacts(doc, path, extension, bytes), rules, s);
    if (encoding)
        *encoding = doc.encoding;
    record = std::move(s);
    return platform::FileResult::success(path);
}

QByteArray encodeReadmeLine(ReadmeEncoding encoding, QStringView text, QStringList *unmappable)
{
    return Codec(encoding).encode(text, unmappable);
}

QString decodeReadmeLine(ReadmeEncoding encoding, QByteArrayView line)
{
    return Codec(encoding).decode(line);
}

} // namespace tsuzuri
