// Recognising the facts and headings of a read-me this program did not
// write; see adoption.h.
#include "document/adoption.h"

#include "document/markdownreadme.h"
#include "document/settei.h"
#include "document/textlayout.h"

#include <QList>
#include <QRegularExpression>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace tsuzuri {

namespace {

// A label as it is compared: no blanks of either width, case folded.
QString labelKey(QStringView label)
{
    QString key;
    for (const QChar c : label) {
        if (!c.isSpace())
            key += c;
    }
    return key.toCaseFolded();
}

// The synonyms of each header row beyond its caption and labels, as read-mes
// written by hand and by other tools name them.
const std::array<QStringList, headerRowCount> &synonyms()
{
    static const std::array<QStringList, headerRowCount> table = {{
        {u"名称"_s, u"ソフト名"_s, u"ソフトウェア名"_s, u"ソフトウエア名"_s, u"タイトル"_s,
         u"Title"_s, u"Name"_s},
        {u"作者"_s, u"著作者"_s, u"制作者"_s, u"製作者"_s, u"開発者"_s, u"Author"_s},
        {u"Version"_s, u"Ver"_s, u"Ver."_s, u"版"_s},
        {u"作成日"_s, u"更新日"_s, u"公開日"_s, u"Date"_s},
        {u"動作環境"_s, u"対応OS"_s, u"動作OS"_s},
        {},
        {u"種別"_s, u"ソフト種別"_s},
        {u"転載について"_s},
        {u"URL"_s, u"ホームページ"_s, u"ホームページアドレス"_s, u"WEB"_s, u"Webサイト"_s,
         u"Homepage"_s, u"Website"_s},
        {u"E-mail"_s, u"Email"_s, u"Mail"_s, u"メール"_s, u"メールアドレス"_s, u"連絡先"_s},
    }};
    return table;
}

struct Brackets
{
    QString opening, closing, combo5;
};

// The bracket pairs a text read-me's headings and labels stand in: the four
// of Combo5, then the square ones, which Combo5 does not draw.
const QList<Brackets> &brackets()
{
    static const QList<Brackets> pairs = [] {
        QList<Brackets> out;
        for (const QString &style : choiceList(5)) {
            const BracketPair b = bracketPair(style);
            out.append({b.opening, b.closing, style});
        }
        out.append({u"［"_s, u"］"_s, QString()});
        out.append({u"["_s, u"]"_s, QString()});
        return out;
    }();
    return pairs;
}

// The longest label or heading taken: a longer text in brackets is a
// sentence rather than a name.
constexpr qsizetype kLongestName = 40;

} // namespace

int adoptedFactRow(QStringView label)
{
    const QString key = labelKey(label);
    if (key.isEmpty())
        return -1;
    static const std::array<QStringList, headerRowCount> keys = [] {
        std::array<QStringList, headerRowCount> out;
        for (int row = 0; row < headerRowCount; ++row) {
            const size_t r = size_t(row);
            out[r].append(labelKey(headerRows()[r].label));
            if (row > 0)
                out[r].append(labelKey(markdownLabels().at(row - 1)));
            for (const SetteiField &field : setteiFields()) {
                if (field.headerRow == row + 1)
                    out[r].append(labelKey(field.caption));
            }
            for (const QString &synonym : synonyms()[r])
                out[r].append(labelKey(synonym));
        }
        return out;
    }();
    for (int row = 0; row < headerRowCount; ++row) {
        if (keys[size_t(row)].contains(key))
            return row;
    }
    return -1;
}

int adoptedFact(QStringView line, QString &value)
{
    QString text = line.trimmed().toString();
    // A mark before a header line ("■ 作者：…", "・URL: …") is no part of it.
    if (!text.isEmpty() && QStringView(u"■□◆●・*").contains(text.front()))
        text = text.sliced(1).trimmed();
    if (text.isEmpty())
        return -1;
    // A version alone: "Version 1.2", "Ver.1.2", "バージョン 1.2", "v1.2".
    static const QRegularExpression version(
        u"^(?:(?:version|ver\\.?|バージョン)\\s*[:：]?\\s*v?|v)(\\d+(?:\\.\\d+)*[0-9A-Za-z.\\-+]*)$"_s,
        QRegularExpression::CaseInsensitiveOption);
    if (const QRegularExpressionMatch m = version.match(text); m.hasMatch()) {
        value = m.captured(1);
        return 2;
    }
    // "【label】value".
    for (const Brackets &b : brackets()) {
        if (!text.startsWith(b.opening))
            continue;
        const qsizetype close = text.indexOf(b.closing, b.opening.size());
        if (close < 0 || close - b.opening.size() > kLongestName)
            continue;
        const int row =
            adoptedFactRow(QStringView(text).sliced(b.opening.size(), close - b.opening.size()));
        const QString rest = text.mid(close + b.closing.size()).trimmed();
        if (row >= 0 && !rest.isEmpty()) {
            value = rest;
            return row;
        }
        return -1;
    }
    // "label：value", "label: value".
    qsizetype colon = text.indexOf(u'：');
    const qsizetype ascii = text.indexOf(u':');
    if (ascii >= 0 && (colon < 0 || ascii < colon) &&
        (ascii + 1 == text.size() || text[ascii + 1].isSpace()))
        colon = ascii;
    if (colon <= 0 || colon > kLongestName)
        return -1;
    const int row = adoptedFactRow(QStringView(text).first(colon));
    const QString rest = text.mid(colon + 1).trimmed();
    if (row < 0 || rest.isEmpty())
        return -1;
    value = rest;
    return row;
}

std::optional<QString> adoptedTextHeading(QStringView line, QString *combo5)
{
    const QStringView text = line.trimmed();
    for (const Brackets &b : brackets()) {
        if (text.size() <= b.opening.size() + b.closing.size() || !text.startsWith(b.opening) ||
            !text.endsWith(b.closing))
            continue;
        const QStringView inner =
            text.sliced(b.opening.size(), text.size() - b.opening.size() - b.closing.size());
        const QString heading = inner.trimmed().toString();
        // One pair around the whole line: "【a】と【b】" is a sentence.
        if (heading.isEmpty() || heading.size() > kLongestName || inner.contains(b.closing) ||
            (b.opening != b.closing && inner.contains(b.opening)))
            continue;
        if (combo5)
            *combo5 = b.combo5;
        return heading;
    }
    static const QString marks = u"■□◆●"_s;
    if (!text.isEmpty() && marks.contains(text.front())) {
        const QString heading = text.sliced(1).trimmed().toString();
        if (!heading.isEmpty() && heading.size() <= kLongestName &&
            !marks.contains(heading.front()))
            return heading;
    }
    return std::nullopt;
}

bool isAdoptedRule(QStringView line)
{
    const QStringView text = line.trimmed();
    if (text.size() < 3)
        return false;
    const QChar mark = text.front();
    if (!QStringView(u"-=－＝").contains(mark))
        return false;
    for (const QChar c : text) {
        if (c != mark)
            return false;
    }
    return true;
}

QString adoptedFieldName(int row)
{
    for (const SetteiField &field : setteiFields()) {
        if (field.headerRow == row + 1)
            return field.name;
    }
    return {};
}

QList<int> adoptedLinesIn(const QString &text, const ReadmeAdoption &adoption)
{
    QList<int> marked;
    if (!adoption.adopted)
        return marked;
    static const QRegularExpression lineEnd(u"\r\n|\n|\r"_s);
    const QStringList lines = text.split(lineEnd);
    const auto rowOf = [](const QString &field) {
        for (int row = 0; row < headerRowCount; ++row) {
            if (adoptedFieldName(row) == field)
                return row;
        }
        return -1;
    };
    const auto mark = [&marked](int line) {
        if (line > 0 && !marked.contains(line))
            marked.append(line);
    };
    const bool markdown = adoption.headingsKeptAsWritten;
    for (const AdoptedLine &taken : adoption.lines) {
        if (taken.kind == AdoptedLine::Kind::Fact) {
            const int row = rowOf(taken.field);
            if (row < 0)
                continue;
            if (!markdown) {
                // The ruling is the first line, the rows follow in order.
                mark(row + 2);
                continue;
            }
            const QString start =
                row == 0 ? u"# "_s : u"- "_s + markdownLabels().at(row - 1) + u':';
            for (qsizetype i = 0; i < lines.size(); ++i) {
                if (lines.at(i).startsWith(start)) {
                    mark(int(i) + 1);
                    break;
                }
            }
        } else if (taken.kind == AdoptedLine::Kind::Heading && !markdown) {
            // Written again in the header's brackets, in the order of List2:
            // the first such line after the header not marked yet.
            for (qsizetype i = headerLineCount; i < lines.size(); ++i) {
                const std::optional<QString> heading = adoptedTextHeading(lines.at(i));
                if (heading && *heading == taken.field && !marked.contains(int(i) + 1)) {
                    mark(int(i) + 1);
                    break;
                }
            }
        }
    }
    std::sort(marked.begin(), marked.end());
    return marked;
}

} // namespace tsuzuri
