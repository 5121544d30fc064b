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

} // namespace

QByteArray encodeCp932(QStringView text, QStringList *unmappable)
{
    QByteArray out;
    if (unmappable)
        unmappable->clear();
    if (text.isEmpty())
        return out;
    QSet<QString> seen;

#ifdef Q_OS_WIN
    // Converted piece by piece so that each character Windows replaces with
    // its default character can be named.
    out.reserve(text.size() * 2);
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype n = charLength(text, i);
        char buf[8];
        BOOL usedDefault = FALSE;
        const int len = WideCharToMultiByte(932, 0, reinterpret_cast<LPCWCH>(text.utf16() + i),
                                            int(n), buf, int(sizeof buf), "?", &usedDefault);
        if (len <= 0 || usedDefault) {
            out.append('?');
            noteUnmappable(text.mid(i, n), unmappable, seen);
        } else {
            out.append(buf, len);
        }
        i += n;
    }
    return out;
#else
    Converter &cv = encoder();
    if (!cv.valid()) {
        // Without a CP932 converter nothing can be written faithfully; say so
        // for every non-ASCII character rather than writing wrong bytes.
        for (qsizetype i = 0; i < text.size();) {
            const qsizetype n = charLength(text, i);
            if (text[i].unicode() < 0x80) {
                out.append(char(text[i].unicode()));
            } else {
                out.append('?');
                noteUnmappable(text.mid(i, n), unmappable, seen);
            }
            i += n;
        }
        return out;
    }
    cv.reset();
    // Every UTF-16 unit becomes at most two bytes.
    out.resize(text.size() * 2);
    char *in = const_cast<char *>(reinterpret_cast<const char *>(text.utf16()));
    size_t inLeft = size_t(text.size()) * 2;
    char *dst = out.data();
    size_t outLeft = size_t(out.size());
    while (inLeft > 0) {
        if (cv.convert(&in, &inLeft, &dst, &outLeft) != size_t(-1))
            break;
        // EILSEQ: the character at `in` has no code page 932 form. EINVAL: a
        // high surrogate cut off at the end. Either way it becomes "?".
        const qsizetype pos = (in - reinterpret_cast<const char *>(text.utf16())) / 2;
        const qsizetype n = (errno == EILSEQ || errno == EINVAL) ? charLength(text, pos) : 1;
        *dst++ = '?';
        --outLeft;
        noteUnmappable(text.mid(pos, n), unmappable, seen);
        in += n * 2;
        inLeft -= size_t(n) * 2;
        cv.reset();
    }
    out.resize(dst - out.data());
    return out;
#endif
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
        const int len =
            (isLeadByte(b) && i + 1 >= size)
                ? 0
                : MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, reinterpret_cast<LPCCH>(data + i),
                                      int(n), buf, 4);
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
