// Template writer and reader; see templatefile.h.
#include "template/templatefile.h"

#include "platform/cp932.h"
#include "platform/filewriter.h"
#include "platform/pathrules.h"
#include "platform/programfolder.h"

#include <QDir>

#include <cstring>
#include <iterator>
#include <vector>

using namespace Qt::StringLiterals;

namespace tsuzuri {

namespace {

// The twelve single values in the order of the file's first twelve lines.
const std::array<QString settei::*, 12> &kSingleValues = templateSingleValues();

const QString kSeparator = u"999"_s;

QString cutShortReason()
{
    return u"テンプレートが途中で終わっています"_s;
}

// Walks the raw bytes once. Every byte that shapes the format (quote, comma,
// space, CR, LF) is ASCII and never the second byte of a code page 932
// character, so the values are found before anything is decoded.
class ValueReader
{
public:
    explicit ValueReader(QByteArrayView bytes)
        : pos_(bytes.data()), end_(bytes.data() + bytes.size())
    {
    }

    bool atEnd() const { return pos_ == end_; }

    // The raw bytes of the next value; false when only spaces are left.
    bool next(QByteArrayView &value)
    {
        while (pos_ != end_ && *pos_ == ' ')
            ++pos_;
        if (pos_ == end_)
            return false;
        if (*pos_ == '"')
            readQuoted(value);
        else
            readBare(value);
        return true;
    }

private:
    void readQuoted(QByteArrayView &value)
    {
        const char *start = ++pos_;
        const auto *close =
            static_cast<const char *>(std::memchr(start, '"', size_t(end_ - start)));
        if (!close) {
            // No closing partner: the value runs to the end of the file.
            value = QByteArrayView(start, end_ - start);
            pos_ = end_;
            return;
        }
        value = QByteArrayView(start, close - start);
        pos_ = close + 1;
        // Whatever follows the closing quote on its line is not part of
        // any value.
        while (pos_ != end_) {
            if (*pos_ == ',') {
                ++pos_;
                return;
            }
            if (*pos_ == '\r' || *pos_ == '\n') {
                skipLineEnd();
                return;
            }
            ++pos_;
        }
    }

    void readBare(QByteArrayView &value)
    {
        const char *start = pos_;
        while (pos_ != end_ && *pos_ != ',' && *pos_ != '\r' && *pos_ != '\n')
            ++pos_;
        const char *stop = pos_;
        while (stop != start && stop[-1] == ' ')
            --stop;
        value = QByteArrayView(start, stop - start);
        if (pos_ == end_)
            return;
        if (*pos_ == ',')
            ++pos_;
        else
            skipLineEnd();
    }

    // CR LF, a bare LF and a lone CR each end one line, so files saved by
    // editors of any of the three conventions read alike.
    void skipLineEnd()
    {
        if (*pos_ == '\r') {
            ++pos_;
            if (pos_ != end_ && *pos_ == '\n')
                ++pos_;
        } else {
            ++pos_;
        }
    }

    const char *pos_;
    const char *end_;
};

// Decodes every value as if each were converted on its own, in one call to
// the converter: a call per value would cost more than the conversion
// itself on a template of thousands of entries. The values are joined with
// double quotes, which no quoted value holds and no conversion produces or
// swallows (the byte 22 is never part of a double-byte character), and the
// result is split at them again. A bare value that holds a quote is decoded
// on its own.
std::vector<QString> decodeValues(const std::vector<QByteArrayView> &raw)
{
    std::vector<QString> text(raw.size());
    std::vector<bool> alone(raw.size(), false);
    qsizetype total = 0;
    for (const QByteArrayView &v : raw)
        total += v.size() + 1;
    QByteArray joined(total, Qt::Uninitialized);
    char *out = joined.data();
    for (size_t i = 0; i < raw.size(); ++i) {
        if (i != 0)
            *out++ = '"';
        const QByteArrayView v = raw[i];
        if (std::memchr(v.data(), '"', size_t(v.size()))) {
            alone[i] = true;
        } else if (!v.isEmpty()) {
            std::memcpy(out, v.data(), size_t(v.size()));
            out += v.size();
        }
    }
    joined.truncate(out - joined.constData());

    const QString whole = platform::decodeCp932(joined);
    const QStringView rest(whole);
    qsizetype from = 0;
    size_t i = 0;
    for (; i < raw.size() && from <= rest.size(); ++i) {
        qsizetype to = rest.indexOf(u'"', from);
        if (to < 0)
            to = rest.size();
        if (!alone[i])
            text[i] = rest.mid(from, to - from).toString();
        from = to + 1;
    }
    if (i != raw.size() || from != rest.size() + 1) {
        // The converter did not keep the quotes apart after all: convert
        // value by value.
        for (size_t k = 0; k < raw.size(); ++k)
            text[k] = platform::decodeCp932(raw[k]);
        return text;
    }
    for (size_t k = 0; k < raw.size(); ++k) {
        if (alone[k])
            text[k] = platform::decodeCp932(raw[k]);
    }
    return text;
}

} // namespace

QByteArray templateBytes(const settei &s, QStringList *unmappable)
{
    QString text;
    qsizetype size = 16 * 4;
    for (const auto field : kSingleValues)
        size += (s.*field).size();
    for (const QString &e : s.List1)
        size += e.size() + 4;
    for (const QString &e : s.List2)
        size += e.size() + 4;
    text.reserve(size);

    const auto put = [&text](const QString &value) {
        text += u'"';
        text += value;
        text += u"\"\r\n";
    };
    for (const auto field : kSingleValues)
        put(s.*field);
    for (const QString &e : s.List1)
        put(e);
    text += kSeparator;
    text += u"\r\n";
    for (const QString &e : s.List2)
        put(e);
    // Quotes, digits and line ends are the same in every position, so one
    // conversion of the whole text equals converting value by value.
    return platform::encodeCp932(text, unmappable);
}

bool parseTemplate(QByteArrayView bytes, settei &record, QString *reason)
{
    // The structure first, on the raw bytes: nothing is decoded or assigned
    // unless the whole template is there.
    ValueReader reader(bytes);
    std::vector<QByteArrayView> raw;
    QByteArrayView value;
    const auto cutShort = [reason] {
        if (reason)
            *reason = cutShortReason();
        return false;
    };
    for (size_t i = 0; i < std::size(kSingleValues); ++i) {
        if (!reader.next(value))
            return cutShort();
        raw.push_back(value);
    }
    // Any value "999" ends List1, quoted or not. Only the bytes 39 39 39
    // decode to that text, so the raw bytes can be compared.
    for (;;) {
        if (!reader.next(value))
            return cutShort();
        if (value == QByteArrayView("999"))
            break;
        raw.push_back(value);
    }
    const size_t list1End = raw.size();
    // List2 takes everything that is left; spaces after the last value give
    // no entry.
    while (!reader.atEnd() && reader.next(value))
        raw.push_back(value);

    std::vector<QString> text = decodeValues(raw);
    for (size_t i = 0; i < std::size(kSingleValues); ++i)
        record.*kSingleValues[i] = std::move(text[i]);
    const auto listOf = [&text](size_t from, size_t to) {
        QStringList list;
        list.reserve(qsizetype(to - from));
        for (size_t i = from; i < to; ++i)
            list.append(std::move(text[i]));
        return list;
    };
    record.List1 = listOf(std::size(kSingleValues), list1End);
    record.List2 = listOf(list1End, text.size());
    return true;
}

QString templateNameRefusal(const QString &title)
{
    // Every reason at once, so that one correction is enough, after the fact
    // that the title names the template, which the user may not know.
    QStringList reasons;
    if (title == u"."_s || title == u".."_s)
        reasons << u"タイトル「%1」はファイル名にできません。"_s.arg(title);

    static const QString forbidden = u"/\\:*?\"<>|"_s;
    QStringList refused;
    for (const QChar c : title) {
        QString shown;
        if (c.unicode() < 0x20)
            shown = u"制御文字(U+%1)"_s.arg(uint(c.unicode()), 4, 16, QChar(u'0')).toUpper();
        else if (forbidden.contains(c))
            shown = u"「%1」"_s.arg(c);
        if (!shown.isEmpty() && !refused.contains(shown))
            refused << shown;
    }
    if (!refused.isEmpty())
        reasons << u"タイトルに、ファイル名に使えない文字があります: %1"_s.arg(
            refused.join(QString()));

    // Windows takes at most 255 UTF-16 units in one name, and the template
    // is first written under a hidden name seven characters longer (a dot
    // before, a dot and five letters after) and then renamed; a longer name
    // would fail there, or (under wine) be silently shortened.
    if (title.size() + int(sizeof(".tmp.XXXXXX")) - 1 > 255)
        reasons << u"タイトルが長すぎます。"_s;
    if (!platform::PathRules::windowsDeviceName(title).isEmpty())
        reasons << u"タイトル「%1」はWindowsの装置名にあたります。"_s.arg(title);

    if (reasons.isEmpty())
        return {};
    return u"テンプレートのファイル名はタイトル（「ソフトウェアのタイトル」欄）から作るため、"
           u"このタイトルでは作れません。\n"_s +
           reasons.join(u'\n');
}

QString templatePath(const QString &programFolder, const QString &name)
{
    return platform::templateFolder(programFolder) + u'/' + name + u".tmp"_s;
}

platform::FileResult templateToWrite(const settei &s, const QString &programFolder,
                                     platform::FileToWrite &file)
{
    const QString path = templatePath(programFolder, s.title);
    if (const QString refusal = templateNameRefusal(s.title); !refusal.isEmpty())
        return platform::FileResult::failure(path, refusal);
    // A template of that name is replaced without a question, whoever
    // wrote it.
    file = {path, templateBytes(s), platform::FileExpectation::any()};
    return platform::FileResult::success(path);
}

platform::FileResult tmpsaku(const settei &s, const QString &programFolder)
{
    platform::FileToWrite file;
    if (platform::FileResult refused = templateToWrite(s, programFolder, file); !refused)
        return refused;
    const QString folder = platform::templateFolder(programFolder);
    if (!platform::makeTemplateFolder(programFolder))
        return platform::FileResult::failure(
            file.path,
            u"テンプレートのフォルダ「%1」を作れません。"_s.arg(QDir::toNativeSeparators(folder)));
    return platform::writeWholeFile(file.path, file.bytes);
}

platform::FileResult tmpyomi(const QString &name, const QString &programFolder, settei &record)
{
    const QString path = templatePath(programFolder, name);
    // A folder, a FIFO or a device named like a template is no template;
    // the reader refuses them before opening.
    QByteArray bytes;
    if (platform::FileResult read = platform::readWholeFile(path, bytes); !read)
        return read;
    QString reason;
    if (!parseTemplate(bytes, record, &reason))
        return platform::FileResult::failure(path, reason);
    return platform::FileResult::success(path);
}

} // namespace tsuzuri
