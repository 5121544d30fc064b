// The Markdown read-me; see markdownreadme.h.
#include "document/markdownreadme.h"

#include "document/gfm.h"
#include "document/pagehtml.h"
#include "document/release.h"
#include "document/sectionmerge.h"
#include "document/textlayout.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <cmark-gfm.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace tsuzuri {

namespace {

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
        case u':':
            // GitHub's reader links "http://…", "https://…" and "ftp://…"
            // in running text as the bytes stand, escapes and all, which
            // would take the backslashes into the address and onto the page.
            // A reference keeps the text and makes no link.
            if (value.sliced(i + 1).startsWith(u"//") && i + 3 < value.size()) {
                putReference(out, u);
                continue;
            }
            break;
        case u'w': // the same for "www." after a blank, "*", "_", "~" or "("
            if (value.sliced(i).startsWith(u"www.") &&
                (i == 0 || QStringView(u" *_~(").contains(value[i - 1]))) {
                putReference(out, u);
                continue;
            }
            break;
        default:
            break;
        }
        out += c;
    }
}

bool isBlankLine(QStringView line)
{
    return std::all_of(line.begin(), line.end(), [](QChar c) { return c == u' ' || c == u'\t'; });
}

// Appends one line of plain text so that it shows as it stood: a mark that
// would start a block at the line's start escaped, the rest as appendLiteral()
// writes a value, and each blank at the line's start or after another blank
// as a no-break space, which neither the reader strips nor a browser folds.
void appendTextLine(QString &out, QStringView line)
{
    while (!line.isEmpty() && (line.back() == u' ' || line.back() == u'\t'))
        line.chop(1);
    qsizetype i = 0;
    // The marks of a heading, a quote, a list item, a thematic break, a
    // setext underline or a table's row; the rest appendLiteral() escapes
    // wherever they stand.
    if (!line.isEmpty() && QStringView(u"#>-+=|:").contains(line.front()))
        out += u'\\';
    // An ordered list item: digits, then "." or ")".
    while (i < line.size() && line[i].isDigit() && line[i].unicode() < 0x80)
        ++i;
    if (i > 0 && i < line.size() && (line[i] == u'.' || line[i] == u')')) {
        out += line.first(i);
        out += u'\\';
        line = line.sliced(i);
    }
    qsizetype start = 0;
    for (i = 0; i < line.size(); ++i) {
        if (line[i] != u' ' || (i > 0 && line[i - 1] != u' ' && line[i - 1] != u'\t'))
            continue;
        appendLiteral(out, line.sliced(start, i - start), false);
        out += u"&nbsp;"_s;
        start = i + 1;
    }
    appendLiteral(out, line.sliced(start), false);
}

// Whether @p value, whole, is an address that an autolink "<…>" shows and
// links exactly as typed: "http://", "https://" or "ftp://" (the schemes the
// site links in text too) or "mailto:" followed by something, or a mail
// address as CommonMark reads one. Nothing inside an autolink is escaped,
// so an address with a blank, a control character or an angle bracket is
// none; nor is a mail address with "&", which the autolink would read as the
// start of a character reference.
bool isAutolinkable(QStringView value)
{
    static const QRegularExpression mail(
        u"^[a-zA-Z0-9.!#$%'*+/=?^_`{|}~-]+@[a-zA-Z0-9](?:[a-zA-Z0-9-]{0,61}[a-zA-Z0-9])?"
        u"(?:\\.[a-zA-Z0-9](?:[a-zA-Z0-9-]{0,61}[a-zA-Z0-9])?)*\\z"_s);
    if (mail.match(value).hasMatch())
        return true;
    bool scheme = false;
    for (const QStringView prefix : {u"http://", u"https://", u"ftp://", u"mailto:"}) {
        if (value.size() > prefix.size() && value.startsWith(prefix, Qt::CaseInsensitive))
            scheme = true;
    }
    if (!scheme)
        return false;
    for (const QChar c : value) {
        if (c.unicode() <= 0x20 || c == u'\x7F' || c == u'<' || c == u'>')
            return false;
    }
    return true;
}

// Whether the "&" at @p at of @p value starts what a reader takes for a
// character reference ("&amp;", "&#35;", "&#x23;"), decoded even inside an
// autolink. Unknown names count too: writing their "&" as "&amp;" is always
// read back as "&".
bool startsReference(QStringView value, qsizetype at)
{
    static const QRegularExpression reference(u"^&(?:#[xX]?[0-9a-fA-F]+|[A-Za-z][A-Za-z0-9]*);"_s);
    return reference.match(value.sliced(at)).hasMatch();
}

// Appends @p value as an autolink: the site links and shows it as typed.
void appendAutolink(QString &out, QStringView value)
{
    out += u'<';
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == u'&' && startsReference(value, i))
            out += u"&amp;"_s;
        else
            out += value[i];
    }
    out += u'>';
}

// Appends @p value so that the site shows it as typed: an address as a link
// to it, anything else as literal text.
void appendValue(QString &out, QStringView value, bool heading)
{
    if (isAutolinkable(value))
        appendAutolink(out, value);
    else
        appendLiteral(out, value, heading);
}

// Lines of Markdown carried as they were written.
QList<QByteArray> markdownAsWritten(const QStringList &lines)
{
    QList<QByteArray> out;
    out.reserve(lines.size());
    for (const QString &line : lines)
        out.append(line.toUtf8());
    return out;
}

void putHeading(QString &out, const char *marks, const QString &text)
{
    out += QLatin1StringView(marks);
    if (!text.isEmpty()) {
        out += u' ';
        appendValue(out, text, true);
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

// The text a reader shows for the inline content of @p node: markup and
// HTML tags taken away, escapes and references resolved, a line break read
// as a space (a value is one line).
void appendShownText(cmark_node *node, QByteArray &out)
{
    for (cmark_node *child = cmark_node_first_child(node); child; child = cmark_node_next(child)) {
        switch (cmark_node_get_type(child)) {
        case CMARK_NODE_TEXT:
        case CMARK_NODE_CODE:
            if (const char *text = cmark_node_get_literal(child))
                out += text;
            break;
        case CMARK_NODE_HTML_INLINE: // a tag or an anchor shows nothing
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

// The last line of @p heading, from 1. The end line that cmark and
// cmark-gfm give a setext heading runs on to the line after its underline
// (cmark 0.30.2 and cmark-gfm 0.29.0.gfm.6 give 3 for "Foo", "---", "bar"),
// which would take the author's next line into the heading,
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
        appendValue(out, value, false);
    }
    out += u'\n';
}

// The ten header values of @p s in row order.
std::array<const QString *, headerRowCount> headerValues(const settei &s)
{
    std::array<const QString *, headerRowCount> values;
    for (size_t i = 0; i < headerRows().size(); ++i)
        values[i] = &(s.*headerRows()[i].field);
    return values;
}

// A heading that stands last in any file, to learn whether a heading written
// after the last line is read as one.
constexpr char kProbe[] = "## \xE2\x80\x8B\n";

// YAML front matter, which GitHub shows as a table and tools such as Jekyll
// read: a first line "---", up to a line "---" or "...". Returns its last
// line, from 1, or 0 when the file has none.
int frontMatterEnd(const std::vector<QByteArrayView> &lines)
{
    const auto is = [](QByteArrayView line, const char *marks) {
        qsizetype end = line.size();
        while (end > 0 && (line[end - 1] == ' ' || line[end - 1] == '\t'))
            --end;
        return line.first(end) == QByteArrayView(marks);
    };
    if (lines.empty() || !is(lines.front(), "---"))
        return 0;
    for (size_t i = 1; i < lines.size(); ++i) {
        if (is(lines[i], "---") || is(lines[i], "..."))
            return int(i) + 1;
    }
    return 0;
}

// cmark-gfm 0.29.0.gfm.6 spends time on each link for every image opener
// "![" still open before it in the same paragraph: "![[]()" repeated to
// 480 KB takes minutes. A file whose "![" and "]" could make more than this
// many such steps is read with its "![" made "x[" outside the lines whose
// text counts (a bracket's "!" plays no part in the blocks, so the blocks
// stay as they are), and a file with that many in those lines is refused.
constexpr qint64 kImageWork = 1'000'000;

qint64 imageWork(QByteArrayView text)
{
    return qint64(text.count("![")) * qint64(text.count(']'));
}

// @p source with every "![" that is not "<![" (an HTML block's CDATA) made
// "x[", except in the lines @p kept (from 1; true keeps a line as it is).
QByteArray withoutImageOpeners(QByteArray source, const std::vector<bool> &kept)
{
    int line = 1;
    for (qsizetype i = 0; i < source.size(); ++i) {
        const char c = source[i];
        if (c == '\n' || (c == '\r' && (i + 1 == source.size() || source[i + 1] != '\n'))) {
            ++line;
            continue;
        }
        const bool keep = size_t(line) < kept.size() && kept[size_t(line)];
        if (c == '!' && !keep && i + 1 < source.size() && source[i + 1] == '[' &&
            (i == 0 || source[i - 1] != '<'))
            source[i] = 'x';
    }
    return source;
}

// Whether the last line of @p out is empty or blank (or there is none).
bool endsInBlankLine(const QByteArray &out)
{
    if (out.isEmpty())
        return true;
    const qsizetype end = out.endsWith('\n') ? out.size() - 1 : out.size();
    const qsizetype start = out.lastIndexOf('\n', end - 1) + 1;
    return isBlank(QByteArrayView(out).sliced(start, end - start));
}

// The top-level blocks of a parse of @p source, the probe heading after the
// last line (@p probeLine) taken off when it was read as a heading of its
// own; @p probeRead says whether it was.
std::vector<cmark_node *> topBlocks(cmark_node *root, int probeLine, bool &probeRead)
{
    std::vector<cmark_node *> blocks;
    for (cmark_node *node = cmark_node_first_child(root); node; node = cmark_node_next(node))
        blocks.push_back(node);
    probeRead = !blocks.empty() && isHeading(blocks.back(), 2) &&
                cmark_node_get_start_line(blocks.back()) == probeLine;
    if (probeRead)
        blocks.pop_back();
    return blocks;
}

// Whether every line from @p first to @p last (from 1) that is not blank
// lies in one of @p blocks: a line the tree does not show (a link reference
// definition) would not be seen for what it is. The first line that does
// not, or 0.
int lineOutsideBlocks(const std::vector<cmark_node *> &blocks,
                      const std::vector<QByteArrayView> &lines, int first, int last)
{
    // The blocks come in the order of their lines, so one walk does.
    // cmark-gfm gives an HTML block that ends on its first line the end
    // line 0.
    const auto endOf = [](cmark_node *node) {
        return std::max(cmark_node_get_start_line(node), cmark_node_get_end_line(node));
    };
    size_t block = 0;
    for (int line = first; line <= last; ++line) {
        if (isBlank(lines[size_t(line) - 1]))
            continue;
        while (block < blocks.size() && endOf(blocks[block]) < line)
            ++block;
        if (block == blocks.size() || cmark_node_get_start_line(blocks[block]) > line)
            return line;
    }
    return 0;
}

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
    const std::array<const QString *, headerRowCount> values = headerValues(s);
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
    for (qsizetype i = 0; i < labels.size(); ++i)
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
    // Notepad's "Unicode": every other byte of Japanese text would read as
    // something else.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return fail(1, u"UTF-16のファイルです（MarkdownはUTF-8で保存してください）"_s);
    read.bom = bytes.startsWith(utf8Bom);
    if (read.bom)
        bytes = bytes.sliced(utf8Bom.size());
    const std::vector<QByteArrayView> lines = splitLines(bytes);
    if (lines.empty())
        return fail(1, u"ファイルが空です"_s);
    // Bytes that are not UTF-8 read as U+FFFD and would not come back.
    for (size_t i = 0; i < lines.size(); ++i) {
        if (utf8Exactly(lines[i]).toUtf8() != lines[i])
            return fail(int(i) + 1, u"UTF-8ではない文字があります"_s);
    }
    const int lineCount = int(lines.size());

    QByteArray source = bytes.toByteArray();
    if (!source.endsWith('\n') && !source.endsWith('\r'))
        source += '\n';
    const QByteArray text = source;
    source += kProbe;
    const bool boundImages = imageWork(text) > kImageWork;
    if (boundImages) {
        // Read once without images for the blocks, then again with the
        // lines whose text counts as they are.
        const GfmDocument blocksOnly(withoutImageOpeners(source, {}));
        if (!blocksOnly.root())
            return fail(1, u"Markdownとして読めません"_s);
        std::vector<bool> kept(size_t(lineCount) + 2, false);
        const auto keep = [&](cmark_node *node, int last) {
            for (int line = cmark_node_get_start_line(node); line <= last && line <= lineCount;
                 ++line)
                kept[size_t(line)] = true;
        };
        // The text of the headings of level 1 and 2 and of the entries of
        // the first list after a title counts.
        bool titled = false, listed = false;
        for (cmark_node *node = cmark_node_first_child(blocksOnly.root()); node;
             node = cmark_node_next(node)) {
            if (cmark_node_get_start_line(node) > lineCount)
                break; // the probe
            if (isHeading(node, 1) || isHeading(node, 2)) {
                keep(node, headingEndLine(node, lines));
                titled = titled || isHeading(node, 1);
            } else if (cmark_node_get_type(node) == CMARK_NODE_LIST && titled && !listed) {
                listed = true;
                for (cmark_node *item = cmark_node_first_child(node); item;
                     item = cmark_node_next(item))
                    keep(item, cmark_node_get_start_line(item));
            }
        }
        // Those lines together stay within the bound.
        qint64 openers = 0, closers = 0;
        for (int line = 1; line <= lineCount; ++line) {
            if (!kept[size_t(line)])
                continue;
            openers += lines[size_t(line) - 1].count("![");
            closers += lines[size_t(line) - 1].count(']');
            if (openers * closers > kImageWork)
                return fail(line, u"「![」と「]」が多すぎて読み切れません"_s);
        }
        source = withoutImageOpeners(source, kept);
    }
    const GfmDocument tree(source);
    cmark_node *const root = tree.root();
    if (!root)
        return fail(1, u"Markdownとして読めません"_s);
    bool probeRead = false;
    std::vector<cmark_node *> blocks = topBlocks(root, lineCount + 1, probeRead);
    if (!probeRead && !blocks.empty()) {
        // A block that only an empty line ends (an HTML block such as
        // "<details>" … "</details>", a table) takes in a heading written
        // right after it, but not one after an empty line; a code fence or
        // an HTML comment left open takes in everything after it.
        QByteArray spaced = text + '\n' + kProbe;
        if (boundImages)
            spaced = withoutImageOpeners(spaced, {});
        const GfmDocument again(spaced);
        bool spacedRead = false;
        if (again.root())
            topBlocks(again.root(), lineCount + 2, spacedRead);
        if (spacedRead)
            read.tailNeedsEmptyLine = true;
        else
            read.openBlockLine = cmark_node_get_start_line(blocks.back());
    }

    // Before the title: YAML front matter and HTML blocks (a comment such as
    // "<!-- markdownlint-disable -->"), kept as they stand.
    const QString noTitle = u"%1行目が「# ソフト名」の見出しではありません"_s;
    const int frontEnd = frontMatterEnd(lines);
    size_t at = 0;
    while (at < blocks.size() && cmark_node_get_start_line(blocks[at]) <= frontEnd)
        ++at;
    if (frontEnd == 0 && (blocks.empty() || cmark_node_get_start_line(blocks[0]) != 1))
        return fail(1, noTitle.arg(1));
    while (at < blocks.size() && cmark_node_get_type(blocks[at]) == CMARK_NODE_HTML_BLOCK)
        ++at;
    if (at == blocks.size() || !isHeading(blocks[at], 1)) {
        const int line = at == blocks.size() ? std::min(lineCount, frontEnd + 1)
                                             : cmark_node_get_start_line(blocks[at]);
        return fail(line, noTitle.arg(line));
    }
    cmark_node *const title = blocks[at];
    const int titleStart = cmark_node_get_start_line(title);
    if (const int line = lineOutsideBlocks({blocks.begin(), blocks.begin() + at}, lines,
                                           frontEnd + 1, titleStart - 1))
        return fail(line, u"ソフト名の前に別の行があります"_s);
    read.beforeTitle = linesBetween(lines, 1, titleStart - 1);
    read.values.append(shownText(title));
    const int titleEnd = headingEndLine(title, lines);
    read.valueLines.append(linesBetween(lines, titleStart, titleEnd).join('\n'));

    // Between the title and the list: badges, a picture, a description;
    // anything but a heading that would start a section or another list.
    const QString noList = u"ソフト名の後に「- 作成者: …」のリストがありません"_s;
    const size_t afterTitle = at + 1;
    size_t listAt = afterTitle;
    while (listAt < blocks.size() && cmark_node_get_type(blocks[listAt]) != CMARK_NODE_LIST) {
        if (cmark_node_get_type(blocks[listAt]) == CMARK_NODE_HEADING &&
            cmark_node_get_heading_level(blocks[listAt]) <= 2)
            break;
        ++listAt;
    }
    if (listAt == blocks.size() || cmark_node_get_type(blocks[listAt]) != CMARK_NODE_LIST ||
        cmark_node_get_list_type(blocks[listAt]) != CMARK_BULLET_LIST)
        return fail(afterTitle < blocks.size() ? cmark_node_get_start_line(blocks[afterTitle])
                                               : std::min(titleEnd + 1, lineCount),
                    noList);
    cmark_node *list = blocks[listAt];
    const int listStart = cmark_node_get_start_line(list);
    if (const int line = lineOutsideBlocks({blocks.begin() + afterTitle, blocks.begin() + listAt},
                                           lines, titleEnd + 1, listStart - 1))
        return fail(line, u"ソフト名とリストの間に別の行があります"_s);
    read.beforeList = linesBetween(lines, titleEnd + 1, listStart - 1);

    const QStringList &labels = markdownLabels();
    cmark_node *item = cmark_node_first_child(list);
    int ninthLine = 0;
    int next = listStart;
    for (qsizetype i = 0; i < labels.size(); ++i, item = cmark_node_next(item)) {
        const QString label = labels[i];
        if (!item)
            return fail(std::min(next, lineCount), u"「%1」の項目がありません"_s.arg(label));
        const int line = cmark_node_get_start_line(item);
        // Only empty lines between entries (a loose list), kept as they are.
        for (int gap = next; gap < line; ++gap) {
            if (!isBlank(lines[size_t(gap) - 1]))
                return fail(gap, u"リストの項目の間に別の行があります"_s);
        }
        if (i > 0)
            read.entryGaps.append(linesBetween(lines, next, line - 1));
        cmark_node *paragraph = cmark_node_first_child(item);
        // The entries are written again as "- label: value", one line each;
        // an entry of another shape would not stay what it is.
        const bool oneLine = paragraph && !cmark_node_next(paragraph) &&
                             cmark_node_get_type(paragraph) == CMARK_NODE_PARAGRAPH &&
                             cmark_node_get_start_line(paragraph) == line &&
                             cmark_node_get_end_line(paragraph) == line &&
                             cmark_node_get_start_column(paragraph) == 3 &&
                             lines[size_t(line) - 1].startsWith("- ");
        const QString shown = oneLine ? shownText(paragraph) : QString();
        const QString prefix = label + u':';
        if (!oneLine || !shown.startsWith(prefix))
            return fail(line, u"「- %1: …」の1行ではありません"_s.arg(label));
        QString value = shown.mid(prefix.size());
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
    for (size_t i = listAt + 1; i < blocks.size(); ++i) {
        if (isHeading(blocks[i], 2))
            headings.push_back(blocks[i]);
    }
    const int firstSection =
        headings.empty() ? lineCount + 1 : cmark_node_get_start_line(headings.front());
    read.afterList = linesBetween(lines, ninthLine + 1, firstSection - 1);
    for (size_t i = 0; i < headings.size(); ++i) {
        const int headingStart = cmark_node_get_start_line(headings[i]);
        const int headingEnd = headingEndLine(headings[i], lines);
        const int bodyTo =
            i + 1 < headings.size() ? cmark_node_get_start_line(headings[i + 1]) - 1 : lineCount;
        ReadmeSection section;
        section.heading = shownText(headings[i]);
        section.body = linesBetween(lines, headingEnd + 1, bodyTo);
        read.sections.append(std::move(section));
        read.headingLines.append(linesBetween(lines, headingStart, headingEnd).join('\n'));
    }
    doc = std::move(read);
    return true;
}

ReadmeMergePlan planMarkdownUpdate(const MarkdownReadme &old, const QStringList &List2)
{
    return merge(old, List2).plan(old.sections);
}

QByteArray updateMarkdownReadme(const MarkdownReadme &old, const settei &s,
                                const QStringList &opened)
{
    QByteArray out;
    if (old.bom)
        out.append(utf8Bom);
    for (const QByteArray &line : old.beforeTitle)
        putLine(out, line);
    // A value left as it was keeps its line as the file holds it: a link, an
    // emphasis or an escape the author wrote there shows as text alone and
    // would be lost if the line were written again from that text. So does
    // a value the wizard did not change since opening, which another editor
    // may have changed in the file meanwhile.
    const std::array<const QString *, headerRowCount> values = headerValues(s);
    const bool fromFile =
        old.values.size() == headerRowCount && old.valueLines.size() == headerRowCount;
    const bool asOpened = opened.size() == headerRowCount;
    const QStringList &labels = markdownLabels();
    QString composed;
    for (size_t i = 0; i < values.size(); ++i) {
        const qsizetype row = qsizetype(i);
        if (i >= 2 && row - 2 < old.entryGaps.size()) {
            for (const QByteArray &line : old.entryGaps.at(row - 2))
                putLine(out, line);
        }
        if (fromFile &&
            (*values[i] == old.values.at(row) || (asOpened && *values[i] == opened.at(row)))) {
            putLine(out, old.valueLines.at(row));
        } else {
            composed.clear();
            if (i == 0)
                putHeading(composed, "#", *values[i]);
            else
                putEntry(composed, labels[row - 1], *values[i]);
            out += composed.toUtf8();
        }
        if (i == 0) {
            if (fromFile) {
                for (const QByteArray &line : old.beforeList)
                    putLine(out, line);
            } else {
                out += '\n';
            }
        }
    }
    for (const QByteArray &line : old.afterList)
        putLine(out, line);

    // Which of the file's pieces was written last: -1 the lines after the
    // list, an old section's number, or -2 a new section.
    int last = -1;
    const int tail = int(old.sections.size()) - 1;
    QString line;
    // Writes a heading: @p from's as the file holds it (its markup, a link,
    // an anchor, a picture kept), or a new one for @p text when @p from < 0.
    const auto heading = [&](const QString &text, int from) {
        const QByteArray held = from >= 0 ? old.headingLines.value(from) : QByteArray();
        const bool setext = held.contains('\n');
        // Away from the lines it stood under, the text of a setext heading
        // could continue a paragraph, and an indented heading could fall
        // into a list item; the file's last block may be one that only an
        // empty line ends.
        const bool moved = from >= 0 && last != from - 1;
        const bool needsEmptyLine = (last == tail && old.tailNeedsEmptyLine) || (setext && moved);
        if (needsEmptyLine && !endsInBlankLine(out))
            out += '\n';
        if (held.isEmpty()) {
            line.clear();
            putHeading(line, "##", text);
            out += line.toUtf8();
            return;
        }
        for (const QByteArray &part : held.split('\n')) {
            qsizetype indent = 0;
            while (moved && indent < part.size() && part[indent] == ' ')
                ++indent;
            putLine(out, QByteArrayView(part).sliced(indent));
        }
    };
    const SectionMerge m = merge(old, s.List2);
    for (qsizetype i = 0; i < s.List2.size(); ++i) {
        const int from = m.taken[size_t(i)];
        heading(s.List2.at(i), from);
        if (from < 0) {
            out += "\n\n";
            last = -2;
            continue;
        }
        for (const QByteArray &body : old.sections.at(from).body)
            putLine(out, body);
        last = from;
    }
    for (const int i : m.kept) {
        const ReadmeSection &section = old.sections.at(i);
        heading(section.heading, i);
        for (const QByteArray &body : section.body)
            putLine(out, body);
        last = i;
    }
    return out;
}

namespace {

class MarkdownContent final : public ReadmeContent
{
public:
    MarkdownContent(MarkdownReadme doc, QByteArray fingerprint, QString path)
        : doc_(std::move(doc)), fingerprint_(std::move(fingerprint)), path_(std::move(path))
    {
    }
    QString fileFormat() const override { return markdownFormat().name(); }
    ReadmeMergePlan plan(const QStringList &List2) const override
    {
        return planMarkdownUpdate(doc_, List2);
    }
    QByteArray update(const settei &s, QStringList *) const override
    {
        // The values as opened count only for the file that was opened.
        const bool opened = !s.opened.isNull() && sameReadmePath(s.opened.path, path_);
        return updateMarkdownReadme(doc_, s, opened ? s.opened.values : QStringList());
    }
    QString decode(const QByteArray &bytes) const override { return utf8Text(bytes); }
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

    CarriedText carried() const override
    {
        CarriedText carried;
        carried.markdown = true;
        // Everything of the author's before the first heading, in file
        // order, the title and the list of facts being the record's.
        for (const auto *lines : {&doc_.beforeTitle, &doc_.beforeList, &doc_.afterList}) {
            for (const QByteArray &line : *lines) {
                if (!carried.preamble.isEmpty() || !line.isEmpty())
                    carried.preamble.append(utf8Exactly(line));
            }
        }
        for (const ReadmeSection &section : doc_.sections) {
            CarriedText::Section to{section.heading, {}};
            for (const QByteArray &line : section.body)
                to.lines.append(utf8Exactly(line));
            carried.sections.append(std::move(to));
        }
        return carried;
    }

private:
    MarkdownReadme doc_;
    QByteArray fingerprint_;
    QString path_;
};

class MarkdownFormat final : public ReadmeFormat
{
public:
    QString name() const override { return choiceList(8).at(2); }
    QString extension() const override { return u".md"_s; }
    // The name code hosting sites show as a project's front page.
    QString preferredName() const override { return u"README"_s; }
    bool mayLoseCharacters() const override { return false; }
    // A list of facts and "## " headings: no brackets, no ruling line.
    bool drawsBracketsAndRuling() const override { return false; }
    QStringList historyEntryLines(const ChangelogEntry &entry, const QString &date) const override
    {
        return markdownHistoryEntryLines(entry, date);
    }
    QString compose(const settei &s) const override { return composeMarkdown(s); }
    QString compose(const settei &s, const CarriedText &carried) const override
    {
        // The carried lines as the sections of a file read back, updated to
        // the record: the Markdown update places them.
        MarkdownReadme doc;
        const auto lines = [&](const QStringList &from) {
            return carried.markdown ? markdownAsWritten(from) : markdownOfText(from);
        };
        // The empty line that ends the list, as a fresh read-me has it.
        doc.afterList.append(QByteArray());
        doc.afterList += lines(carried.preamble);
        for (const CarriedText::Section &from : carried.sections) {
            ReadmeSection section;
            section.heading = from.heading;
            section.body = lines(from.lines);
            doc.sections.append(std::move(section));
        }
        return utf8Exactly(updateMarkdownReadme(doc, s));
    }
    QByteArray fileBytes(const QString &text, QStringList *) const override
    {
        return text.toUtf8();
    }
    QString decode(const QByteArray &bytes) const override { return utf8Text(bytes); }
    QString pageHtml(const QString &text) const override { return markdownPageHtml(text); }

protected:
    ParsedReadme parseBytes(const QString &path, const QByteArray &bytes) const override
    {
        ParsedReadme parsed;
        MarkdownReadme doc;
        ReadmeLayoutError error;
        if (!parseMarkdownReadme(bytes, doc, &error)) {
            parsed.opened = platform::FileResult::failure(
                path, u"TSUZURIで作ったMarkdownのRead Meの形ではありません（%1行目: %2）"_s
                          .arg(error.line)
                          .arg(error.reason));
            parsed.updatable = parsed.opened;
            return parsed;
        }
        parsed.opened = platform::FileResult::success(path);
        // Markdown has no ruling: a text read-me made from these settings
        // draws the one Combo6 names.
        parsed.facts.path = path;
        parsed.facts.extension = extension();
        parsed.facts.values = doc.values;
        parsed.facts.headings = sectionHeadings(doc.sections);
        parsed.facts.fingerprint = readmeFingerprint(bytes);
        parsed.facts.combo8 = name();
        if (doc.openBlockLine > 0) {
            parsed.updatable = platform::FileResult::failure(
                path, u"%1行目からのコードブロックかHTMLがファイルの終わりまで閉じていないため、"
                      u"後ろに見出しを書けません"_s.arg(doc.openBlockLine));
            return parsed;
        }
        parsed.updatable = parsed.opened;
        parsed.content =
            std::make_shared<MarkdownContent>(std::move(doc), parsed.facts.fingerprint, path);
        return parsed;
    }
};

} // namespace

QList<QByteArray> markdownOfText(const QStringList &lines)
{
    QList<QByteArray> out;
    out.reserve(lines.size());
    QString line;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (isBlankLine(lines.at(i))) {
            out.append(QByteArray());
            continue;
        }
        line.clear();
        appendTextLine(line, lines.at(i));
        // A backslash before the line end breaks the line there; at the end
        // of a paragraph it would show as itself.
        if (i + 1 < lines.size() && !isBlankLine(lines.at(i + 1)))
            line += u'\\';
        out.append(line.toUtf8());
    }
    return out;
}

QString markdownPageHtml(const QString &text)
{
    return sitePageHtml(text.toUtf8());
}

const ReadmeFormat &markdownFormat()
{
    static const MarkdownFormat format;
    return format;
}

} // namespace tsuzuri
