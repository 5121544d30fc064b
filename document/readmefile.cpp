// Reading a read-me back and updating it; see readmefile.h.
#include "document/readmefile.h"

#include "document/composer.h"
#include "platform/cp932.h"

#include <QFileInfo>
#include <QHash>

#include <vector>

using namespace Qt::StringLiterals;

namespace tsuzuri {

namespace {

constexpr char kBom[] = "\xEF\xBB\xBF";

// The labels of the ten header rows, as the composer writes them.
const QString kLabels[10] = {
    u"  ソフト名  "_s, u"   作成者   "_s, u" バージョン "_s, u"  作成日時  "_s, u"動作確認環境"_s,
    u"  必須環境  "_s, u"    種類    "_s, u"    転載    "_s, u"  HOMEPAGE  "_s, u"    MAIL    "_s,
};

// Lengths of a UTF-8 sequence by its first byte, and the range its second
// byte must lie in so that it is neither overlong, a surrogate nor beyond
// U+10FFFF.
bool validUtf8WithMultiByte(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *end = p + bytes.size();
    bool multiByte = false;
    while (p != end) {
        const unsigned char b = *p;
        if (b < 0x80) {
            ++p;
            continue;
        }
        int length = 0;
        unsigned char low = 0x80, high = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            if (b == 0xE0)
                low = 0xA0;
            else if (b == 0xED)
                high = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            if (b == 0xF0)
                low = 0x90;
            else if (b == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        if (end - p < length)
            return false;
        if (p[1] < low || p[1] > high)
            return false;
        for (int i = 2; i < length; ++i) {
            if (p[i] < 0x80 || p[i] > 0xBF)
                return false;
        }
        p += length;
        multiByte = true;
    }
    return multiByte;
}

QString decode(ReadmeEncoding encoding, QByteArrayView bytes)
{
    if (encoding == ReadmeEncoding::Cp932)
        return platform::decodeCp932(bytes);
    return QString::fromUtf8(bytes);
}

QByteArray encode(ReadmeEncoding encoding, QStringView text, QStringList *unmappable)
{
    if (encoding != ReadmeEncoding::Cp932)
        return text.toUtf8();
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

// The text a heading has once written in @p encoding and read again: what
// an old heading is compared with, so that a heading that code page 932
// cannot hold still finds the section it was written as.
QString asWritten(ReadmeEncoding encoding, const QString &text)
{
    return decode(encoding, encode(encoding, text, nullptr));
}

// Splits at CR LF, a bare LF or a lone CR. A last line without a line end
// counts only when it holds something.
std::vector<QByteArrayView> splitLines(QByteArrayView bytes)
{
    std::vector<QByteArrayView> lines;
    const char *p = bytes.data();
    const char *end = p + bytes.size();
    const char *start = p;
    while (p != end) {
        if (*p == '\r' || *p == '\n') {
            lines.emplace_back(start, p - start);
            if (*p == '\r' && p + 1 != end && p[1] == '\n')
                ++p;
            start = ++p;
        } else {
            ++p;
        }
    }
    if (start != end)
        lines.emplace_back(start, end - start);
    return lines;
}

// One bracket style, in text and in the file's bytes, for telling heading
// lines from body lines.
class HeadingForm
{
public:
    HeadingForm(ReadmeEncoding encoding, const BracketPair &brackets)
        : encoding_(encoding), before_(u' ' + brackets.opening), after_(brackets.closing + u' '),
          beforeBytes_(encode(encoding, before_, nullptr)),
          afterBytes_(encode(encoding, after_, nullptr))
    {
    }

    // The heading of a heading line; false for a body line. The raw bytes are
    // looked at first, so that most body lines are never decoded.
    bool headingOf(QByteArrayView line, QString &heading) const
    {
        if (line.size() < beforeBytes_.size() + afterBytes_.size() ||
            !line.startsWith(beforeBytes_) || !line.endsWith(afterBytes_))
            return false;
        const QString text = decode(encoding_, line);
        if (text.size() < before_.size() + after_.size() || !text.startsWith(before_) ||
            !text.endsWith(after_))
            return false;
        heading = text.mid(before_.size(), text.size() - before_.size() - after_.size());
        return true;
    }

private:
    ReadmeEncoding encoding_;
    QString before_;
    QString after_;
    QByteArray beforeBytes_;
    QByteArray afterBytes_;
};

bool onlyEmptyLines(const QList<QByteArray> &lines)
{
    for (const QByteArray &line : lines) {
        if (!line.isEmpty())
            return false;
    }
    return true;
}

// Which old section each List2 heading takes (-1: none, a new heading),
// and which old sections no List2 heading took.
struct Merge
{
    std::vector<int> taken;
    std::vector<bool> used;
};

Merge merge(const ReadmeDocument &old, const QStringList &List2)
{
    Merge m;
    m.used.assign(size_t(old.sections.size()), false);
    std::vector<QString> oldKeys;
    oldKeys.reserve(size_t(old.sections.size()));
    for (const ReadmeSection &section : old.sections)
        oldKeys.push_back(asWritten(old.encoding, section.heading));
    // Where the search for each heading goes on from, so that a long list of
    // one repeated heading costs no more than one pass.
    QHash<QString, size_t> resume;
    m.taken.reserve(size_t(List2.size()));
    for (const QString &heading : List2) {
        const QString key = asWritten(old.encoding, heading);
        size_t i = resume.value(key, 0);
        while (i < oldKeys.size() && (m.used[i] || oldKeys[i] != key))
            ++i;
        if (i < oldKeys.size()) {
            m.used[i] = true;
            m.taken.push_back(int(i));
            resume.insert(key, i + 1);
        } else {
            m.taken.push_back(-1);
            resume.insert(key, i);
        }
    }
    return m;
}

void putLine(QByteArray &out, QByteArrayView line)
{
    out += line;
    out += "\r\n";
}

QString layoutReason(int row)
{
    return u"「%1」の行ではありません"_s.arg(kLabels[row].trimmed());
}

} // namespace

ReadmeEncoding detectReadmeEncoding(QByteArrayView bytes)
{
    if (bytes.startsWith(QByteArrayView(kBom)))
        return ReadmeEncoding::Utf8WithBom;
    return validUtf8WithMultiByte(bytes) ? ReadmeEncoding::Utf8 : ReadmeEncoding::Cp932;
}

bool parseReadme(QByteArrayView bytes, ReadmeDocument &doc, ReadmeLayoutError *error)
{
    const auto fail = [error](int line, const QString &reason) {
        if (error)
            *error = {line, reason};
        return false;
    };

    ReadmeDocument read;
    read.encoding = detectReadmeEncoding(bytes);
    if (read.encoding == ReadmeEncoding::Utf8WithBom)
        bytes = bytes.sliced(3);
    const std::vector<QByteArrayView> lines = splitLines(bytes);
    if (lines.empty())
        return fail(1, u"ファイルが空です"_s);

    read.ruling = decode(read.encoding, lines[0]);
    if (lines.size() < 2)
        return fail(2, u"ヘッダがありません"_s);

    // The first row tells the bracket style; every row must then follow it.
    const QString row1 = decode(read.encoding, lines[1]);
    BracketPair brackets;
    bool found = false;
    QStringList styles = choiceList(5);
    styles.append(QString()); // no brackets
    for (const QString &style : std::as_const(styles)) {
        const BracketPair b = bracketPair(style);
        if (row1.startsWith(u' ' + b.opening + kLabels[0] + b.closing + u' ')) {
            read.combo5 = style;
            brackets = b;
            found = true;
            break;
        }
    }
    if (!found)
        return fail(2, layoutReason(0));

    for (int row = 0; row < 10; ++row) {
        const size_t index = size_t(row) + 1;
        if (index >= lines.size())
            return fail(int(index) + 1, u"ヘッダが途中で終わっています"_s);
        const QString text = row == 0 ? row1 : decode(read.encoding, lines[index]);
        const QString prefix = u' ' + brackets.opening + kLabels[row] + brackets.closing + u' ';
        if (!text.startsWith(prefix))
            return fail(int(index) + 1, layoutReason(row));
        read.values.append(text.mid(prefix.size()));
    }
    if (lines.size() < 12)
        return fail(12, u"ヘッダの後の区切り線がありません"_s);
    if (decode(read.encoding, lines[11]) != read.ruling)
        return fail(12, u"1行目と同じ区切り線ではありません"_s);

    size_t end = lines.size();
    // The extra line end that Finish writes after the text.
    if (end > 12 && lines[end - 1].isEmpty())
        --end;
    const HeadingForm form(read.encoding, brackets);
    QString heading;
    for (size_t i = 12; i < end; ++i) {
        if (form.headingOf(lines[i], heading)) {
            read.sections.append({heading, {}});
        } else if (read.sections.isEmpty()) {
            read.preamble.append(lines[i].toByteArray());
        } else {
            read.sections.last().body.append(lines[i].toByteArray());
        }
    }
    doc = std::move(read);
    return true;
}

ReadmeMergePlan planReadmeUpdate(const ReadmeDocument &old, const QStringList &List2)
{
    const Merge m = merge(old, List2);
    ReadmeMergePlan plan;
    for (qsizetype i = 0; i < old.sections.size(); ++i) {
        if (m.used[size_t(i)])
            continue;
        const ReadmeSection &section = old.sections.at(i);
        (onlyEmptyLines(section.body) ? plan.dropped : plan.kept).append(section.heading);
    }
    return plan;
}

QByteArray updateReadme(const ReadmeDocument &old, const settei &s, QStringList *unmappable)
{
    const ReadmeEncoding encoding = old.encoding;
    QByteArray out;
    if (encoding == ReadmeEncoding::Utf8WithBom)
        out += kBom;

    // The header exactly as a fresh Finish composes it.
    settei header = s;
    header.List2.clear();
    out += encode(encoding, composeReadme(header), unmappable);

    for (const QByteArray &line : old.preamble)
        putLine(out, line);

    const BracketPair b = bracketPair(s.Combo5);
    const auto putHeading = [&](const QString &heading) {
        putLine(out, encode(encoding, u' ' + b.opening + heading + b.closing + u' ', unmappable));
    };
    const Merge m = merge(old, s.List2);
    for (qsizetype i = 0; i < s.List2.size(); ++i) {
        putHeading(s.List2.at(i));
        const int from = m.taken[size_t(i)];
        if (from < 0) {
            out += "\r\n\r\n";
            continue;
        }
        for (const QByteArray &line : old.sections.at(from).body)
            putLine(out, line);
    }
    for (qsizetype i = 0; i < old.sections.size(); ++i) {
        const ReadmeSection &section = old.sections.at(i);
        if (m.used[size_t(i)] || onlyEmptyLines(section.body))
            continue;
        putHeading(section.heading);
        for (const QByteArray &line : section.body)
            putLine(out, line);
    }
    out += "\r\n";
    return out;
}

platform::FileResult readReadme(const QString &path, ReadmeDocument &doc)
{
    QByteArray bytes;
    if (platform::FileResult read = platform::readWholeFile(path, bytes); !read)
        return read;
    ReadmeLayoutError error;
    if (!parseReadme(bytes, doc, &error))
        return platform::FileResult::failure(
            path, u"TSUZURIで作ったRead Meの形ではありません（%1行目: %2）"_s.arg(error.line)
                      .arg(error.reason));
    return platform::FileResult::success(path);
}

platform::FileResult openReadme(const QString &path, const platform::PathRules &rules,
                                settei &record)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    if (!name.endsWith(u".txt"_s, Qt::CaseInsensitive))
        return platform::FileResult::failure(
            path, u"Read Meとして読み込めるのは「.txt」のファイルだけです"_s);
    ReadmeDocument doc;
    const platform::FileResult read = readReadme(path, doc);
    if (!read)
        return read;

    settei s = record;
    QString *const fields[10] = {&s.title,  &s.sakusya, &s.ver,    &s.nitiji, &s.Combo1,
                                 &s.Combo2, &s.Combo3,  &s.Combo4, &s.hp,     &s.mail};
    for (int i = 0; i < 10; ++i)
        *fields[i] = doc.values.at(i);
    s.Combo5 = doc.combo5;
    const qsizetype quarter = doc.ruling.size() / 4;
    if (doc.ruling.size() % 4 == 0 && doc.ruling == doc.ruling.left(quarter).repeated(4))
        s.Combo6 = doc.ruling.left(quarter);
    s.List2.clear();
    for (const ReadmeSection &section : std::as_const(doc.sections))
        s.List2.append(section.heading);
    s.List1.clear();
    for (const QString &heading : defaultHeadings()) {
        if (!s.List2.contains(heading))
            s.List1.append(heading);
    }
    // The destination in the form the rules write it (Qt gives "/" on every
    // system), ending in their separator, as Finish would complete it.
    QString folder = info.absolutePath();
    if (rules.separator != u"/"_s)
        folder.replace(u'/', rules.separator);
    if (!folder.endsWith(rules.separator))
        folder += rules.separator;
    s.hozonsaki = folder;
    s.Combo7 = name.left(name.size() - 4);
    record = std::move(s);
    return platform::FileResult::success(path);
}

} // namespace tsuzuri
