#include "platform/cp932.h"

#include <QSet>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <QtEndian>
#include <cerrno>
#include <iconv.h>
#endif

namespace tsuzuri::platform {

namespace {

constexpr char16_t kReplacement = u'\uFFFD';

// Lead bytes of a double-byte character and the range of its trail byte. A
// lead byte followed by a valid trail byte is one broken character, not two.
bool isLeadByte(unsigned char b)
{
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
bool isTrailByte(unsigned char b)
{
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}
#ifdef Q_OS_WIN
// The bytes that are a character on their own: ASCII and half-width katakana.
bool isSingleByte(unsigned char b)
{
    return b <= 0x7F || (b >= 0xA1 && b <= 0xDF);
}
#endif

// Length in UTF-16 units of the character that starts at text[i].
qsizetype charLength(QStringView text, qsizetype i)
{
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return 2;
    return 1;
}

void noteUnmappable(QStringView ch, QStringList *unmappable, QSet<QString> &seen)
{
    if (!unmappable)
        return;
    const QString c = ch.toString();
    if (!seen.contains(c)) {
        seen.insert(c);
        unmappable->append(c);
    }
}

#ifndef Q_OS_WIN

const char *utf16Name()
{
    return QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "UTF-16LE" : "UTF-16BE";
}

// One converter per thread and direction: opening a gconv module for every
// template value would dominate the cost of reading a large template.
class Converter
{
public:
    Converter(const char *to, const char *from) : cd_(iconv_open(to, from)) {}
    ~Converter()
    {
        if (valid())
            iconv_close(cd_);
    }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;

    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    void reset() { iconv(cd_, nullptr, nullptr, nullptr, nullptr); }
    // Returns (size_t)-1 with errno set as iconv(3) does.
    size_t convert(char **in, size_t *inLeft, char **out, size_t *outLeft)
    {
        return iconv(cd_, in, inLeft, out, outLeft);
    }

private:
    iconv_t cd_;
};

Converter &encoder()
{
    thread_local Converter c("CP932", utf16Name());
    return c;
}

Converter &decoder()
{
    thread_local Converter c(utf16Name(), "CP932");
    return c;
}

#endif

// The JIS forms of seven characters, as input methods outside Windows type
// them, and the code page 932 character each one is: the same character
// under the code point Windows gives it (〜 is 81 60, which Windows reads as
// U+FF5E). Written as that character, without asking; every other character
// the code page lacks still becomes "?".
struct JisForm
{
    char16_t jis;
    char16_t windows;
};
constexpr JisForm kJisForms[] = {
    {u'\u301C', u'\uFF5E'}, // wave dash, 81 60
    {u'\u2016', u'\u2225'}, // double vertical line, 81 61
    {u'\u2212', u'\uFF0D'}, // minus sign, 81 7C
    {u'\u00A2', u'\uFFE0'}, // cent sign, 81 91
    {u'\u00A3', u'\uFFE1'}, // pound sign, 81 92
    {u'\u00AC', u'\uFFE2'}, // not sign, 81 CA
    {u'\u2014', u'\u2015'}, // em dash, 81 5C
};

char16_t windowsForm(char16_t c)
{
    for (const JisForm &f : kJisForms)
        if (f.jis == c)
            return f.windows;
    return c;
}

// @p text with each JIS form replaced by its Windows code point, so that the
// system's converter and the read-back check both see the character the code
// page holds. Only copies when there is something to replace.
QStringView withWindowsForms(QStringView text, QString &storage)
{
    qsizetype i = 0;
    while (i < text.size() && windowsForm(text[i].unicode()) == text[i].unicode())
        ++i;
    if (i == text.size())
        return text;
    storage = text.toString();
    for (; i < storage.size(); ++i)
        storage[i] = QChar(windowsForm(storage[i].unicode()));
    return storage;
}

} // namespace

namespace {

// The bytes of the one character @p ch (a surrogate pair or a single UTF-16
// unit) in code page 932, written to @p buf; 0 when the converter has none.
// A look-alike ("e" for "é") counts as none.
int encodeChar(QStringView ch, char *buf, int size)
{
#ifdef Q_OS_WIN
    // Without WC_NO_BEST_FIT_CHARS Windows writes a look-alike and does not
    // say so; with it, a character without a code of its own takes the
    // default character and sets usedDefault.
    BOOL usedDefault = FALSE;
    const int len =
        WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, reinterpret_cast<LPCWCH>(ch.utf16()),
                            int(ch.size()), buf, size, "?", &usedDefault);
    return (len <= 0 || usedDefault) ? 0 : len;
#else
    Converter &cv = encoder();
    if (!cv.valid()) {
        // Without a CP932 converter only ASCII can be written faithfully.
        if (ch.size() == 1 && ch[0].unicode() < 0x80) {
            buf[0] = char(ch[0].unicode());
            return 1;
        }
        return 0;
    }
    cv.reset();
    char *in = const_cast<char *>(reinterpret_cast<const char *>(ch.utf16()));
    size_t inLeft = size_t(ch.size()) * 2;
    char *dst = buf;
    size_t outLeft = size_t(size);
    if (cv.convert(&in, &inLeft, &dst, &outLeft) == size_t(-1) || inLeft != 0)
        return 0;
    return int(dst - buf);
#endif
}

// Character by character: each one is written only when its bytes read back
// as that same character, so both systems agree on what "?" stands for. This
// takes out glibc's one-way mappings (U+00A5 to 5C, U+203E to 7E ...) and
// Windows' lone bytes 80, A0 and FD to FF, which read back as U+FFFD. The
// JIS forms have been replaced by then; @p original names what "?" stands
// for in the user's own text.
QByteArray encodeEach(QStringView text, QStringView original, QStringList *unmappable)
{
    QByteArray out;
    out.reserve(text.size() * 2);
    QSet<QString> seen;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype n = charLength(text, i);
        const QStringView ch = text.mid(i, n);
        char buf[8];
        const int len = encodeChar(ch, buf, int(sizeof buf));
        if (len > 0 && decodeCp932(QByteArrayView(buf, len)) == ch) {
            out.append(buf, len);
        } else {
            out.append('?');
            noteUnmappable(original.mid(i, n), unmappable, seen);
        }
        i += n;
    }
    return out;
}

} // namespace

QByteArray encodeCp932(QStringView original, QStringList *unmappable)
{
    if (unmappable)
        unmappable->clear();
    if (original.isEmpty())
        return {};
    QString storage;
    const QStringView text = withWindowsForms(original, storage);

#ifndef Q_OS_WIN
    // The common case in one call: the whole text converts and reads back
    // as it was. Anything else is worked out character by character.
    Converter &cv = encoder();
    if (cv.valid()) {
        cv.reset();
        // Every UTF-16 unit becomes at most two bytes.
        QByteArray out(text.size() * 2, Qt::Uninitialized);
        char *in = const_cast<char *>(reinterpret_cast<const char *>(text.utf16()));
        size_t inLeft = size_t(text.size()) * 2;
        char *dst = out.data();
        size_t outLeft = size_t(out.size());
        if (cv.convert(&in, &inLeft, &dst, &outLeft) != size_t(-1) && inLeft == 0) {
            out.resize(dst - out.data());
            if (decodeCp932(out) == text)
                return out;
        }
    }
#endif
    return encodeEach(text, original, unmappable);
}

QStringList unmappableCp932(QStringView text)
{
    QStringList chars;
    encodeCp932(text, &chars);
    return chars;
}

QString decodeCp932(QByteArrayView bytes)
{
    QString out;
    if (bytes.isEmpty())
        return out;
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype size = bytes.size();

#ifdef Q_OS_WIN
    out.reserve(size);
    qsizetype i = 0;
    while (i < size) {
        const unsigned char b = data[i];
        const qsizetype n = (isLeadByte(b) && i + 1 < size) ? 2 : 1;
        wchar_t buf[4];
        // Windows reads the bytes 80, A0 and FD to FF, which no Shift_JIS
        // text holds, as characters of its own (U+0080, U+F8F0 ...); glibc,
        // like this program, takes them as broken.
        const bool character = n == 2 || (!isLeadByte(b) && isSingleByte(b));
        const int len =
            !character ? 0
                       : MultiByteToWideChar(932, MB_ERR_INVALID_CHARS,
                                             reinterpret_cast<LPCCH>(data + i), int(n), buf, 4);
        if (len > 0) {
            out.append(QStringView(reinterpret_cast<const char16_t *>(buf), len));
            i += n;
        } else {
            out.append(QChar(kReplacement));
            i += (n == 2 && isTrailByte(data[i + 1])) ? 2 : 1;
        }
    }
    return out;
#else
    Converter &cv = decoder();
    if (!cv.valid()) {
        for (qsizetype i = 0; i < size; ++i)
            out.append(data[i] < 0x80 ? QChar(data[i]) : QChar(kReplacement));
        return out;
    }
    cv.reset();
    // Code page 932 maps into the Basic Multilingual Plane only: at most one
    // UTF-16 unit per byte.
    out.resize(size);
    char *in = const_cast<char *>(reinterpret_cast<const char *>(data));
    size_t inLeft = size_t(size);
    char *dst = reinterpret_cast<char *>(out.data());
    size_t outLeft = size_t(size) * 2;
    while (inLeft > 0) {
        if (cv.convert(&in, &inLeft, &dst, &outLeft) != size_t(-1))
            break;
        const qsizetype pos = in - reinterpret_cast<const char *>(data);
        qsizetype skip = 1;
        if (errno == EILSEQ && isLeadByte(data[pos]) && pos + 1 < size &&
            isTrailByte(data[pos + 1]))
            skip = 2; // an unassigned pair: one broken character
        if (errno == EINVAL)
            skip = qsizetype(inLeft); // a lead byte cut off at the end
        if (errno == E2BIG)
            break; // cannot happen with one unit per byte; never loop on it
        const char16_t r = kReplacement;
        memcpy(dst, &r, 2);
        dst += 2;
        outLeft -= 2;
        in += skip;
        inLeft -= size_t(skip);
        cv.reset();
    }
    out.resize((reinterpret_cast<QChar *>(dst)) - out.data());
    return out;
#endif
}

} // namespace tsuzuri::platform
