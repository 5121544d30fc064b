// The Markdown read-me; see markdownreadme.h.
#include "document/markdownreadme.h"

#include "document/composer.h"
#include "document/sectionmerge.h"

#include <QFileInfo>

#include <cmark.h>

#include <array>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace tsuzuri {

namespace {

constexpr char kBom[] = "\xEF\xBB\xBF";

// A character reference stands for a character that the reader would
// otherwise take as a line end, strip from the end of a heading or a
// paragraph, or read as part of the layout.
void putReference(QString &out, char16_t c)
{
    out += u"&#"_s;
    out += QString::number(int(c));
    out += u';';
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Appends @p value written so that a CommonMark reader shows it as the
// literal text. Values never start a line (they follow "# ", "## " or
// "- label: "), so no block can begin inside one; only what inline parsing
// would read as markup is escaped, and the whitespace a reader would strip.
void appendLiteral(QString &out, QStringView value, bool heading)
{
    // In a heading, a closing run of "#" after a space (or alone) would be
    // read as the optional closing sequence and dropped.
    qsizetype closingRun = -1;
    if (heading) {
        qsizetype i = value.size();
        while (i > 0 && value[i - 1] == u'#')
            --i;
        if (i < value.size() && (i == 0 || value[i - 1] == u' '))
            closingRun = i;
    }
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        const char16_t u = c.unicode();
        // Leading blanks of a heading and trailing ones of any value are
        // stripped by the reader.
        const bool strippedBlank = u == u' ' && ((heading && i == 0) || i == value.size() - 1);
        // A reader shows a NUL, as a byte or as "&#0;", as U+FFFD: that
        // character is written, so the text shows what a reader will and
        // reads back to what it shows.
        if (u == 0) {
            out += QChar(0xFFFD);
            continue;
        }
        if (u < 0x20 || u == 0x7F || strippedBlank) {
            putReference(out, u);
            continue;
        }
        switch (u) {
        case u'\\':
        case u'`':
        case u'*':
        case u'_':
        case u'[':
        case u']':
        case u'<':
        case u'~': // strikethrough on sites that read GitHub's dialect
            out += u'\\';
            break;
        case u'&': // only before what could make it an entity
            if (i + 1 < value.size() && (value[i + 1] == u'#' || isAsciiLetter(value[i + 1])))
                out += u'\\';
            break;
        case u'#':
            if (i == closingRun)
                out += u'\\';
            break;
        default:
            break;
        }
        out += c;
    }
}

void putHeading(QString &out, const char *marks, const QString &text)
{
    out += QLatin1StringView(marks);
    if (!text.isEmpty()) {
        out += u' ';
        appendLiteral(out, text, true);
    }
    out += u'\n';
}

// Splits at CR LF, a bare LF or a lone CR, as CommonMark counts lines. A
// last line without a line end counts only when it holds something.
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

bool isBlank(QByteArrayView line)
{
    for (char c : line) {
        if (c != ' ' && c != '\t')
            return false;
    }
    return true;
}

struct NodeFree
{
    void operator()(cmark_node *node) const { cmark_node_free(node); }
};

// The text a reader shows for the inline content of @p node: markup taken
// away, escapes and references resolved, a line break read as a space (a
// value is one line).
void appendShownText(cmark_node *node, QByteArray &out)
{
    for (cmark_node *child = cmark_node_first_child(node); child; child = cmark_node_next(child)) {
        switch (cmark_node_get_type(child)) {
        case CMARK_NODE_TEXT:
        case CMARK_NODE_CODE:
        case CMARK_NODE_HTML_INLINE:
            if (const char *text = cmark_node_get_literal(child))
                out += text;
            break;
        case CMARK_NODE_SOFTBREAK:
        case CMARK_NODE_LINEBREAK:
            out += ' ';
            break;
        default:
            appendShownText(child, out);
        }
    }
}

QString shownText(cmark_node *node)
{
    QByteArray text;
    appendShownText(node, text);
    return QString::fromUtf8(text);
}

bool isHeading(cmark_node *node, int level)
{
    return cmark_node_get_type(node) == CMARK_NODE_HEADING &&
           cmark_node_get_heading_level(node) == level;
}

// The last line of @p heading, from 1. cmark's end line for a setext
// heading runs on to the line after its underline (0.30.2 gives 3 for "Foo",
// "---", "bar"), which would take the author's next line into the heading,
// so the heading's own lines are read from the source: an ATX heading is its
// start line, a setext one ends at the first underline after it.
int headingEndLine(cmark_node *heading, const std::vector<QByteArrayView> &lines)
{
    const int start = cmark_node_get_start_line(heading);
    const auto indentOf = [](QByteArrayView line) {
        qsizetype i = 0;
        while (i < line.size() && i < 3 && line[i] == ' ')
            ++i;
        return i;
    };
    // An ATX opening: one to six "#" and then a blank or the line's end
    // ("#foo" over "---" is a setext heading's text).
    const QByteArrayView first = lines[size_t(start) - 1];
    qsizetype marks = indentOf(first);
    const qsizetype from = marks;
    while (marks < first.size() && first[marks] == '#')
        ++marks;
    if (marks > from && marks - from <= 6 &&
        (marks == first.size() || first[marks] == ' ' || first[marks] == '\t'))
        return start;
    // The text takes at least the start line, which may itself look like an
    // underline ("==" over "---").
    for (int line = start + 1; line <= int(lines.size()); ++line) {
        const QByteArrayView text = lines[size_t(line) - 1];
        qsizetype i = indentOf(text);
        const char mark = i < text.size() ? text[i] : '\0';
        if (mark != '=' && mark != '-')
            continue;
        while (i < text.size() && text[i] == mark)
            ++i;
        if (isBlank(text.sliced(i)))
            return line;
    }
    return start;
}

QList<QByteArray> linesBetween(const std::vector<QByteArrayView> &lines, int first, int last)
{
    // first and last count from 1, both included.
    QList<QByteArray> out;
    for (int line = first; line <= last; ++line)
        out.append(lines[size_t(line) - 1].toByteArray());
    return out;
}

// Which old section each List2 heading takes. Markdown holds every
// character, so headings compare as they are.
SectionMerge merge(const MarkdownReadme &old, const QStringList &List2)
{
    return mergeSections(old.sections, sectionHeadings(old.sections), List2);
}

void putLine(QByteArray &out, QByteArrayView line)
{
    out += line;
    out += '\n';
}

void putEntry(QString &out, const QString &label, const QString &value)
{
    out += u"- "_s;
    out += label;
    out += u':';
    if (!value.isEmpty()) {
        out += u' ';
        appendLiteral(out, value, false);
    }
    out += u'\n';
}

// The ten header values of @p s in row order.
std::array<const QString *, 10> headerValues(const settei &s)
{
    std::array<const QString *, 10> values;
    for (size_t i = 0; i < headerRows().size(); ++i)
        values[i] = &(s.*headerRows()[i].field);
    return values;
}

// A heading that stands last in any file, to learn whether a heading written
// after the last line is read as one.
constexpr char kProbe[] = "## \xE2\x80\x8B\n";

} // namespace

// The labels of the nine list entries: the text layout's header rows after
// the title, without the padding that aligns them there.
const QStringList &markdownLabels()
{
    static const QStringList labels = [] {
        QStringList texts;
        for (size_t i = 1; i < headerRows().size(); ++i)
            texts.append(headerRows()[i].label.trimmed());
        return texts;
    }();
    return labels;
}

QString composeMarkdown(const settei &s)
{
    const std::array<const QString *, 10> values = headerValues(s);
    QString text;
    qsizetype size = 48;
    for (const QString *value : values)
        size += 16 + value->size();
    for (const QString &heading : s.List2)
        size += 6 + heading.size();
    text.reserve(size);

    putHeading(text, "#", s.title);
    text += u'\n';
    const QStringList &labels = markdownLabels();
    for (int i = 0; i < 9; ++i)
        putEntry(text, labels[i], *values[size_t(i) + 1]);
    text += u'\n';
    for (const QString &heading : s.List2) {
        putHeading(text, "##", heading);
        text += u"\n\n"_s;
    }
    return text;
}

bool parseMarkdownReadme(QByteArrayView bytes, MarkdownReadme &doc, ReadmeLayoutError *error)
{
    const auto fail = [error](int line, const QString &reason) {
        if (error)
            *error = {line, reason};
        return false;
    };

    MarkdownReadme read;
    read.bom = bytes.startsWith(QByteArrayView(kBom));
    if (read.bom)
        bytes = bytes.sliced(3);
    const std::vector<QByteArrayView> lines = splitLines(bytes);
    if (lines.empty())
        return fail(1, u"ファイルが空です"_s);
    // Bytes that are not UTF-8 read as U+FFFD and would not come back.
    for (size_t i = 0; i < lines.size(); ++i) {
        if (QString::fromUtf8(lines[i]).toUtf8() != lines[i])
            return fail(int(i) + 1, u"UTF-8ではない文字があります"_s);
    }
    const int lineCount = int(lines.size());

    QByteArray source = bytes.toByteArray();
    if (!source.endsWith('\n') && !source.endsWith('\r'))
        source += '\n';
    source += kProbe;
    const std::unique_ptr<cmark_node, NodeFree> root(
        cmark_parse_document(source.constData(), size_t(source.size()), CMARK_OPT_DEFAULT));
    if (!root)
        return fail(1, u"Markdownとして読めません"_s);
    std::vector<cmark_node *> blocks;
    for (cmark_node *node = cmark_node_first_child(root.get()); node; node = cmark_node_next(node))
        blocks.push_back(node);
    if (!blocks.empty() && isHeading(blocks.back(), 2) &&
        cmark_node_get_start_line(blocks.back()) == lineCount + 1) {
        blocks.pop_back();
    } else if (!blocks.empty()) {
        read.openBlockLine = cmark_node_get_start_line(blocks.back());
    }

    if (blocks.empty() || !isHeading(blocks[0], 1) || cmark_node_get_start_line(blocks[0]) != 1)
        return fail(1, u"1行目が「# ソフト名」の見出しではありません"_s);
    read.values.append(shownText(blocks[0]));

    const int titleEnd = headingEndLine(blocks[0], lines);
    read.valueLines.append(linesBetween(lines, 1, titleEnd).join('\n'));
    if (blocks.size() < 2 || cmark_node_get_type(blocks[1]) != CMARK_NODE_LIST ||
        cmark_node_get_list_type(blocks[1]) != CMARK_BULLET_LIST)
        return fail(blocks.size() < 2 ? std::min(titleEnd + 1, lineCount)
                                      : cmark_node_get_start_line(blocks[1]),
                    u"ソフト名の後に「- 作成者: …」のリストがありません"_s);
    cmark_node *list = blocks[1];
    // Lines the tree does not show (link reference definitions) would be
    // lost when the header is written again.
    int next = titleEnd + 1;
    const auto onlyBlankUpTo = [&](int before) {
        for (; next < before; ++next) {
            if (!isBlank(lines[size_t(next) - 1]))
                return false;
        }
        return true;
    };
    if (!onlyBlankUpTo(cmark_node_get_start_line(list)))
        return fail(next, u"ソフト名とリストの間に別の行があります"_s);

    const QStringList &labels = markdownLabels();
    cmark_node *item = cmark_node_first_child(list);
    int ninthLine = 0;
    for (int i = 0; i < 9; ++i, item = cmark_node_next(item)) {
        const QString label = labels[i];
        if (!item)
            return fail(std::min(next, lineCount), u"「%1」の項目がありません"_s.arg(label));
        const int line = cmark_node_get_start_line(item);
        if (!onlyBlankUpTo(line))
            return fail(next, u"リストの項目の間に別の行があります"_s);
        cmark_node *paragraph = cmark_node_first_child(item);
        // The entries are written again as "- label: value", one line each;
        // an entry of another shape would not stay what it is.
        const bool oneLine = paragraph && !cmark_node_next(paragraph) &&
                             cmark_node_get_type(paragraph) == CMARK_NODE_PARAGRAPH &&
                             cmark_node_get_start_line(paragraph) == line &&
                             cmark_node_get_end_line(paragraph) == line &&
                             cmark_node_get_start_column(paragraph) == 3 &&
                             lines[size_t(line) - 1].startsWith("- ");
        const QString text = oneLine ? shownText(paragraph) : QString();
        const QString prefix = label + u':';
        if (!oneLine || !text.startsWith(prefix))
            return fail(line, u"「- %1: …」の1行ではありません"_s.arg(label));
        QString value = text.mid(prefix.size());
        if (value.startsWith(u' '))
            value.remove(0, 1);
        read.values.append(value);
        read.valueLines.append(lines[size_t(line) - 1].toByteArray());
        ninthLine = line;
        next = line + 1;
    }

    // Everything after the ninth entry up to the first section is the
    // author's: further entries, then whatever stands before the first
    // level-2 heading.
    std::vector<cmark_node *> headings;
    for (size_t i = 2; i < blocks.size(); ++i) {
        if (isHeading(blocks[i], 2))
            headings.push_back(blocks[i]);
    }
    const int firstSection =
        headings.empty() ? lineCount + 1 : cmark_node_get_start_line(headings.front());
    read.afterList = linesBetween(lines, ninthLine + 1, firstSection - 1);
    for (size_t i = 0; i < headings.size(); ++i) {
        const int bodyFrom = headingEndLine(headings[i], lines) + 1;
        const int bodyTo =
            i + 1 < headings.size() ? cmark_node_get_start_line(headings[i + 1]) - 1 : lineCount;
        ReadmeSection section;
        section.heading = shownText(headings[i]);
        section.body = linesBetween(lines, bodyFrom, bodyTo);
        read.sections.append(std::move(section));
    }
    doc = std::move(read);
    return true;
}

ReadmeMergePlan planMarkdownUpdate(const MarkdownReadme &old, const QStringList &List2)
{
    return merge(old, List2).plan(old.sections);
}

QByteArray updateMarkdownReadme(const MarkdownReadme &old, const settei &s)
{
    QByteArray out;
    if (old.bom)
        out += kBom;
    // A value left as it was keeps its line as the file holds it: a link, an
    // emphasis or an escape the author wrote there shows as text alone and
    // would be lost if the line were written again from that text. The empty
    // line after the list, when the file has it, is the first of the lines
    // kept after it.
    const std::array<const QString *, 10> values = headerValues(s);
    const bool fromFile = old.values.size() == 10 && old.valueLines.size() == 10;
    const QStringList &labels = markdownLabels();
    QString composed;
    for (size_t i = 0; i < values.size(); ++i) {
        const qsizetype row = qsizetype(i);
        if (fromFile && *values[i] == old.values.at(row)) {
            putLine(out, old.valueLines.at(row));
        } else {
            composed.clear();
            if (i == 0)
                putHeading(composed, "#", *values[i]);
            else
                putEntry(composed, labels[row - 1], *values[i]);
            out += composed.toUtf8();
        }
        if (i == 0)
            out += '\n';
    }
    for (const QByteArray &line : old.afterList)
        putLine(out, line);

    QString line;
    const auto heading = [&out, &line](const QString &text) {
        line.clear();
        putHeading(line, "##", text);
        out += line.toUtf8();
    };
    const SectionMerge m = merge(old, s.List2);
    for (qsizetype i = 0; i < s.List2.size(); ++i) {
        heading(s.List2.at(i));
        const int from = m.taken[size_t(i)];
        if (from < 0) {
            out += "\n\n";
            continue;
        }
        for (const QByteArray &line : old.sections.at(from).body)
            putLine(out, line);
    }
    for (const int i : m.kept) {
        const ReadmeSection &section = old.sections.at(i);
        heading(section.heading);
        for (const QByteArray &line : section.body)
            putLine(out, line);
    }
    return out;
}

namespace {

class MarkdownContent final : public ReadmeContent
{
public:
    MarkdownContent(MarkdownReadme doc, QByteArray fingerprint)
        : doc_(std::move(doc)), fingerprint_(std::move(fingerprint))
    {
    }
    QString fileFormat() const override { return markdownFormat().name(); }
    ReadmeMergePlan plan(const QStringList &List2) const override
    {
        return planMarkdownUpdate(doc_, List2);
    }
    QByteArray update(const settei &s, QStringList *) const override
    {
        return updateMarkdownReadme(doc_, s);
    }
    QString decode(const QByteArray &bytes) const override { return markdownFormat().text(bytes); }
    QByteArray fingerprint() const override { return fingerprint_; }
    QStringList sectionText(const QString &heading) const override
    {
        QStringList text;
        if (const ReadmeSection *section = findSection(doc_.sections, heading)) {
            for (const QByteArray &line : section->body)
                text.append(QString::fromUtf8(line));
        }
        return text;
    }
    std::shared_ptr<const ReadmeContent> withLinesAtTop(const QString &heading,
                                                        const QStringList &lines) const override
    {
        auto copy = std::make_shared<MarkdownContent>(*this);
        QList<QByteArray> encoded;
        for (const QString &line : lines)
            encoded.append(line.toUtf8());
        putAtSectionTop(copy->doc_.sections, heading, heading.toUtf8(), encoded);
        return copy;
    }

private:
    MarkdownReadme doc_;
    QByteArray fingerprint_;
};

platform::FileResult readMarkdown(const QString &path, MarkdownReadme &doc,
                                  QByteArray *fingerprint = nullptr)
{
    QByteArray bytes;
    if (platform::FileResult read = platform::readWholeFile(path, bytes); !read)
        return read;
    ReadmeLayoutError error;
    if (!parseMarkdownReadme(bytes, doc, &error))
        return platform::FileResult::failure(
            path,
            u"TSUZURIで作ったMarkdownのRead Meの形ではありません（%1行目: %2）"_s.arg(error.line)
                .arg(error.reason));
    if (fingerprint)
        *fingerprint = readmeFingerprint(bytes);
    return platform::FileResult::success(path);
}

class MarkdownFormat final : public ReadmeFormat
{
public:
    QString name() const override { return u"Markdown (.md)"_s; }
    QString extension() const override { return u".md"_s; }
    // The name code hosting sites show as a project's front page.
    QString preferredName() const override { return u"README"_s; }
    bool mayLoseCharacters() const override { return false; }
    QString compose(const settei &s) const override { return composeMarkdown(s); }
    QByteArray fileBytes(const QString &text, QStringList *) const override
    {
        return text.toUtf8();
    }
    QString text(const QByteArray &bytes) const override
    {
        return QString::fromUtf8(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
    }

    platform::FileResult read(const QString &path,
                              std::unique_ptr<ReadmeContent> &content) const override
    {
        MarkdownReadme doc;
        QByteArray fingerprint;
        const platform::FileResult result = readMarkdown(path, doc, &fingerprint);
        if (!result)
            return result;
        if (doc.openBlockLine > 0)
            return platform::FileResult::failure(
                path, u"%1行目からのコードブロックかHTMLがファイルの終わりまで閉じていないため、"
                      u"後ろに見出しを書けません"_s.arg(doc.openBlockLine));
        content = std::make_unique<MarkdownContent>(std::move(doc), std::move(fingerprint));
        return result;
    }

    platform::FileResult open(const QString &path, const platform::PathRules &rules,
                              settei &record) const override
    {
        if (!QFileInfo(path).fileName().endsWith(extension(), Qt::CaseInsensitive))
            return platform::FileResult::failure(
                path, u"Markdownとして読み込めるのは「.md」のファイルだけです"_s);
        MarkdownReadme doc;
        QByteArray fingerprint;
        const platform::FileResult result = readMarkdown(path, doc, &fingerprint);
        if (!result)
            return result;
        settei s = record;
        // Markdown has no ruling: a text read-me made from these settings
        // draws the one Combo6 names.
        placeOpenedReadme(path, extension(), rules, doc.values, sectionHeadings(doc.sections),
                          s.Combo6.repeated(4), fingerprint, s);
        s.Combo8 = name();
        record = std::move(s);
        return result;
    }
};

} // namespace

const ReadmeFormat &markdownFormat()
{
    static const MarkdownFormat format;
    return format;
}

} // namespace tsuzuri
