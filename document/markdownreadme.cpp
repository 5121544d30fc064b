// The Markdown read-me; see markdownreadme.h.
#include "document/markdownreadme.h"

#include "document/adoption.h"
#include "document/gfm.h"
#include "document/pagehtml.h"
#include "document/readmelines.h"
#include "document/release.h"
#include "document/sectionmerge.h"
#include "document/textlayout.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <cmark-gfm.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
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

bool isBlank(QByteArrayView line)
{
    for (char c : line) {
        if (c != ' ' && c != '\t')
            return false;
    }
    return true;
}

// The lines of a Markdown file, numbered from 1 as cmark-gfm numbers them:
// every line number in reading a file is one of these, from the first step
// to the message that names a line, and none is an index.
class MarkdownLines
{
public:
    // Split as CommonMark counts lines (splitLines()); LF where the file
    // has no line end to follow.
    explicit MarkdownLines(QByteArrayView bytes)
        : split_(splitLines(bytes, CodeUnits::Bytes, LineEnd::Lf))
    {
    }

    int count() const { return int(split_.size()); }
    QByteArrayView at(int line) const { return split_.line(line); }
    bool blank(int line) const { return isBlank(at(line)); }
    // The lines from @p first to @p last, both included, as the file holds
    // them; none when @p last is before @p first.
    QList<QByteArray> between(int first, int last) const
    {
        QList<QByteArray> out;
        for (int line = first; line <= last; ++line)
            out.append(at(line).toByteArray());
        return out;
    }
    LineEnd lineEnd() const { return split_.lineEnd; }
    bool endsInLineEnd() const { return split_.endsInLineEnd; }

private:
    SplitLines split_;
};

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
int headingEndLine(cmark_node *heading, const MarkdownLines &lines)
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
    const QByteArrayView first = lines.at(start);
    qsizetype marks = indentOf(first);
    const qsizetype from = marks;
    while (marks < first.size() && first[marks] == '#')
        ++marks;
    if (marks > from && marks - from <= 6 &&
        (marks == first.size() || first[marks] == ' ' || first[marks] == '\t'))
        return start;
    // The text takes at least the start line, which may itself look like an
    // underline ("==" over "---").
    for (int line = start + 1; line <= lines.count(); ++line) {
        const QByteArrayView text = lines.at(line);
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
int frontMatterEnd(const MarkdownLines &lines)
{
    const auto is = [](QByteArrayView line, const char *marks) {
        qsizetype end = line.size();
        while (end > 0 && (line[end - 1] == ' ' || line[end - 1] == '\t'))
            --end;
        return line.first(end) == QByteArrayView(marks);
    };
    if (lines.count() == 0 || !is(lines.at(1), "---"))
        return 0;
    for (int line = 2; line <= lines.count(); ++line) {
        if (is(lines.at(line), "---") || is(lines.at(line), "..."))
            return line;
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
int lineOutsideBlocks(const std::vector<cmark_node *> &blocks, const MarkdownLines &lines,
                      int first, int last)
{
    // The blocks come in the order of their lines, so one walk does.
    // cmark-gfm gives an HTML block that ends on its first line the end
    // line 0.
    const auto endOf = [](cmark_node *node) {
        return std::max(cmark_node_get_start_line(node), cmark_node_get_end_line(node));
    };
    size_t block = 0;
    for (int line = first; line <= last; ++line) {
        if (lines.blank(line))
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

namespace {

// Where a step of reading finds the layout stopping; none when it goes on.
using Refusal = std::optional<ReadmeLayoutError>;

Refusal refuse(int line, const QString &reason)
{
    return ReadmeLayoutError{line, reason};
}

// Takes a UTF-8 byte-order mark off @p bytes (@p bom says whether there was
// one); a UTF-16 or UTF-32 one is refused.
Refusal takeByteOrderMark(QByteArrayView &bytes, bool &bom)
{
    const ByteOrderMark mark = byteOrderMarkOf(bytes);
    // Notepad's "Unicode": every other byte of Japanese text would read as
    // something else.
    if (mark == ByteOrderMark::Utf16LE || mark == ByteOrderMark::Utf16BE)
        return refuse(1, u"UTF-16のファイルです（MarkdownはUTF-8で保存してください）"_s);
    if (mark == ByteOrderMark::Utf32)
        return refuse(1, u"UTF-32のファイルです（MarkdownはUTF-8で保存してください）"_s);
    bom = mark == ByteOrderMark::Utf8;
    if (bom)
        bytes = bytes.sliced(byteOrderMarkSize(mark));
    return std::nullopt;
}

// Refuses a file without lines, and the first line that is not UTF-8: its
// bytes would read as U+FFFD and not come back.
Refusal checkUtf8(QByteArrayView bytes, const MarkdownLines &lines)
{
    if (lines.count() == 0)
        return refuse(1, u"ファイルが空です"_s);
    if (isUtf8(bytes))
        return std::nullopt;
    // A character never spans a line end, so one line holds the fault.
    for (int line = 1; line <= lines.count(); ++line) {
        if (!isUtf8(lines.at(line)))
            return refuse(line, u"UTF-8ではない文字があります"_s);
    }
    return std::nullopt;
}

// The top-level blocks of a file as the site reads it, and what a heading
// written after its last line would become.
struct MarkdownBlocks
{
    std::unique_ptr<GfmDocument> tree;
    std::vector<cmark_node *> top; ///< the probe taken off
    /// See MarkdownReadme::tailNeedsEmptyLine and openBlockLine.
    bool tailNeedsEmptyLine = false;
    int openBlockLine = 0;
};

// @p source (the file's text and the probe) with its image openers bounded
// (kImageWork): made "x[" but in the lines whose text counts, the headings of
// level 1 and 2 and the entries of the first list after a title; refused when
// those lines hold too many themselves.
Refusal boundImageOpeners(QByteArray &source, const MarkdownLines &lines)
{
    // Read once without images for the blocks, then again with the lines
    // whose text counts as they are.
    const GfmDocument blocksOnly(withoutImageOpeners(source, {}));
    if (!blocksOnly.root())
        return refuse(1, u"Markdownとして読めません"_s);
    const int lineCount = lines.count();
    std::vector<bool> kept(size_t(lineCount) + 2, false);
    const auto keep = [&](cmark_node *node, int last) {
        for (int line = cmark_node_get_start_line(node); line <= last && line <= lineCount; ++line)
            kept[size_t(line)] = true;
    };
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
        openers += lines.at(line).count("![");
        closers += lines.at(line).count(']');
        if (openers * closers > kImageWork)
            return refuse(line, u"「![」と「]」が多すぎて読み切れません"_s);
    }
    source = withoutImageOpeners(source, kept);
    return std::nullopt;
}

// Reads the blocks of @p bytes, a heading (the probe) written after the last
// line telling whether the file ends in a block that would take one in.
Refusal readBlocks(QByteArrayView bytes, const MarkdownLines &lines, MarkdownBlocks &blocks)
{
    QByteArray text = bytes.toByteArray();
    // The probe goes on the line after the last: an empty file has no line
    // to end, so the probe is its line 1.
    if (!text.isEmpty() && !text.endsWith('\n') && !text.endsWith('\r'))
        text += '\n';
    QByteArray source = text + kProbe;
    const bool boundImages = imageWork(text) > kImageWork;
    if (boundImages) {
        if (Refusal refusal = boundImageOpeners(source, lines))
            return refusal;
    }
    blocks.tree = std::make_unique<GfmDocument>(source);
    if (!blocks.tree->root())
        return refuse(1, u"Markdownとして読めません"_s);
    bool probeRead = false;
    blocks.top = topBlocks(blocks.tree->root(), lines.count() + 1, probeRead);
    if (!probeRead && !blocks.top.empty()) {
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
            topBlocks(again.root(), lines.count() + 2, spacedRead);
        if (spacedRead)
            blocks.tailNeedsEmptyLine = true;
        else
            blocks.openBlockLine = cmark_node_get_start_line(blocks.top.back());
    }
    return std::nullopt;
}

// Whether @p block shows nothing but HTML tags: an HTML block, or a paragraph
// of tags alone such as the back-to-top anchor <a name="readme-top"></a>,
// which starts no HTML block as its closing tag follows on the same line.
bool onlyHtml(cmark_node *block)
{
    if (cmark_node_get_type(block) == CMARK_NODE_HTML_BLOCK)
        return true;
    if (cmark_node_get_type(block) != CMARK_NODE_PARAGRAPH)
        return false;
    bool tag = false;
    for (cmark_node *child = cmark_node_first_child(block); child; child = cmark_node_next(child)) {
        switch (cmark_node_get_type(child)) {
        case CMARK_NODE_HTML_INLINE:
            tag = true;
            break;
        case CMARK_NODE_SOFTBREAK:
        case CMARK_NODE_LINEBREAK:
            break;
        case CMARK_NODE_TEXT: {
            const char *literal = cmark_node_get_literal(child);
            if (literal && !isBlank(QByteArrayView(literal)))
                return false;
            break;
        }
        default:
            return false;
        }
    }
    return tag;
}

// Finds the title: line 1, or after YAML front matter and blocks of HTML
// alone (a comment such as "<!-- markdownlint-disable -->", an anchor), which
// are kept as they stand. @p title gets the title's block.
Refusal findTitle(const std::vector<cmark_node *> &blocks, const MarkdownLines &lines,
                  MarkdownReadme &read, size_t &title)
{
    const QString noTitle = u"%1行目が「# ソフト名」の見出しではありません"_s;
    const int frontEnd = frontMatterEnd(lines);
    size_t at = 0;
    while (at < blocks.size() && cmark_node_get_start_line(blocks[at]) <= frontEnd)
        ++at;
    if (frontEnd == 0 && (blocks.empty() || cmark_node_get_start_line(blocks[0]) != 1))
        return refuse(1, noTitle.arg(1));
    while (at < blocks.size() && onlyHtml(blocks[at]))
        ++at;
    if (at == blocks.size() || !isHeading(blocks[at], 1)) {
        const int line = at == blocks.size() ? std::min(lines.count(), frontEnd + 1)
                                             : cmark_node_get_start_line(blocks[at]);
        return refuse(line, noTitle.arg(line));
    }
    const int titleStart = cmark_node_get_start_line(blocks[at]);
    if (const int line = lineOutsideBlocks({blocks.begin(), blocks.begin() + qsizetype(at)}, lines,
                                           frontEnd + 1, titleStart - 1))
        return refuse(line, u"ソフト名の前に別の行があります"_s);
    read.beforeTitle = lines.between(1, titleStart - 1);
    read.values.append(shownText(blocks[at]));
    read.valueLines.append(lines.between(titleStart, headingEndLine(blocks[at], lines)).join('\n'));
    title = at;
    return std::nullopt;
}

// Finds the list of facts after the title at @p title: the blocks between
// (badges, a picture, a description; anything but a heading that would
// start a section, or another list), then the nine entries "- label: value",
// one line each, only empty lines between them. @p list gets the list's
// block, @p lastEntry the ninth entry's line.
Refusal findFactList(const std::vector<cmark_node *> &blocks, const MarkdownLines &lines,
                     size_t title, MarkdownReadme &read, size_t &list, int &lastEntry)
{
    const int titleEnd = headingEndLine(blocks[title], lines);
    const size_t afterTitle = title + 1;
    size_t at = afterTitle;
    while (at < blocks.size() && cmark_node_get_type(blocks[at]) != CMARK_NODE_LIST) {
        if (cmark_node_get_type(blocks[at]) == CMARK_NODE_HEADING &&
            cmark_node_get_heading_level(blocks[at]) <= 2)
            break;
        ++at;
    }
    if (at == blocks.size() || cmark_node_get_type(blocks[at]) != CMARK_NODE_LIST ||
        cmark_node_get_list_type(blocks[at]) != CMARK_BULLET_LIST)
        return refuse(afterTitle < blocks.size() ? cmark_node_get_start_line(blocks[afterTitle])
                                                 : std::min(titleEnd + 1, lines.count()),
                      u"ソフト名の後に「- 作成者: …」のリストがありません"_s);
    const int listStart = cmark_node_get_start_line(blocks[at]);
    if (const int line = lineOutsideBlocks(
            {blocks.begin() + qsizetype(afterTitle), blocks.begin() + qsizetype(at)}, lines,
            titleEnd + 1, listStart - 1))
        return refuse(line, u"ソフト名とリストの間に別の行があります"_s);
    read.beforeList = lines.between(titleEnd + 1, listStart - 1);

    const QStringList &labels = markdownLabels();
    cmark_node *item = cmark_node_first_child(blocks[at]);
    int next = listStart;
    for (qsizetype i = 0; i < labels.size(); ++i, item = cmark_node_next(item)) {
        const QString &label = labels[i];
        if (!item)
            return refuse(std::min(next, lines.count()), u"「%1」の項目がありません"_s.arg(label));
        const int line = cmark_node_get_start_line(item);
        // Only empty lines between entries (a loose list), kept as they are.
        for (int gap = next; gap < line; ++gap) {
            if (!lines.blank(gap))
                return refuse(gap, u"リストの項目の間に別の行があります"_s);
        }
        if (i > 0)
            read.entryGaps.append(lines.between(next, line - 1));
        cmark_node *paragraph = cmark_node_first_child(item);
        // The entries are written again as "- label: value", one line each;
        // an entry of another shape would not stay what it is.
        const bool oneLine = paragraph && !cmark_node_next(paragraph) &&
                             cmark_node_get_type(paragraph) == CMARK_NODE_PARAGRAPH &&
                             cmark_node_get_start_line(paragraph) == line &&
                             cmark_node_get_end_line(paragraph) == line &&
                             cmark_node_get_start_column(paragraph) == 3 &&
                             lines.at(line).startsWith("- ");
        const QString shown = oneLine ? shownText(paragraph) : QString();
        const QString prefix = label + u':';
        if (!oneLine || !shown.startsWith(prefix))
            return refuse(line, u"「- %1: …」の1行ではありません"_s.arg(label));
        QString value = shown.mid(prefix.size());
        if (value.startsWith(u' '))
            value.remove(0, 1);
        read.values.append(value);
        read.valueLines.append(lines.at(line).toByteArray());
        lastEntry = line;
        next = line + 1;
    }
    list = at;
    return std::nullopt;
}
// Each level-2 heading of @p headings (in their order) as a section of
// @p read: its text, the lines under it up to the next one or the end, and
// the heading's own lines as written.
void appendSections(const std::vector<cmark_node *> &headings, const MarkdownLines &lines,
                    MarkdownReadme &read)
{
    for (size_t i = 0; i < headings.size(); ++i) {
        const int headingStart = cmark_node_get_start_line(headings[i]);
        const int headingEnd = headingEndLine(headings[i], lines);
        const int bodyEnd = i + 1 < headings.size() ? cmark_node_get_start_line(headings[i + 1]) - 1
                                                    : lines.count();
        ReadmeSection section;
        section.heading = shownText(headings[i]);
        section.body = lines.between(headingEnd + 1, bodyEnd);
        section.line = headingStart;
        read.sections.append(std::move(section));
        read.headingLines.append(lines.between(headingStart, headingEnd).join('\n'));
    }
}

// Finds the sections: each level-2 heading after the list at @p list with
// the lines below it. Everything between the ninth entry (@p lastEntry) and
// the first section is the author's: further entries, then whatever stands
// before the first level-2 heading.
void findSections(const std::vector<cmark_node *> &blocks, const MarkdownLines &lines, size_t list,
                  int lastEntry, MarkdownReadme &read)
{
    std::vector<cmark_node *> headings;
    for (size_t i = list + 1; i < blocks.size(); ++i) {
        if (isHeading(blocks[i], 2))
            headings.push_back(blocks[i]);
    }
    const int firstSection =
        headings.empty() ? lines.count() + 1 : cmark_node_get_start_line(headings.front());
    read.afterList = lines.between(lastEntry + 1, firstSection - 1);
    appendSections(headings, lines, read);
}

} // namespace

bool parseMarkdownReadme(QByteArrayView bytes, MarkdownReadme &doc, ReadmeLayoutError *error)
{
    const auto refused = [error](const ReadmeLayoutError &why) {
        if (error)
            *error = why;
        return false;
    };
    MarkdownReadme read;
    if (const Refusal refusal = takeByteOrderMark(bytes, read.bom))
        return refused(*refusal);
    const MarkdownLines lines(bytes);
    if (const Refusal refusal = checkUtf8(bytes, lines))
        return refused(*refusal);
    read.lineEnd = lines.lineEnd();
    read.endsInLineEnd = lines.endsInLineEnd();

    MarkdownBlocks blocks;
    if (const Refusal refusal = readBlocks(bytes, lines, blocks))
        return refused(*refusal);
    read.tailNeedsEmptyLine = blocks.tailNeedsEmptyLine;
    read.openBlockLine = blocks.openBlockLine;

    size_t title = 0, list = 0;
    int lastEntry = 0;
    if (const Refusal refusal = findTitle(blocks.top, lines, read, title))
        return refused(*refusal);
    if (const Refusal refusal = findFactList(blocks.top, lines, title, read, list, lastEntry))
        return refused(*refusal);
    findSections(blocks.top, lines, list, lastEntry, read);
    doc = std::move(read);
    return true;
}

namespace {

// The text a reader shows for @p markdown, one line of inline content.
QString shownInline(const QString &markdown)
{
    const GfmDocument doc(markdown.toUtf8());
    cmark_node *block = doc.root() ? cmark_node_first_child(doc.root()) : nullptr;
    if (!block || cmark_node_get_type(block) != CMARK_NODE_PARAGRAPH)
        return markdown;
    return shownText(block);
}

// A line of the file that states a fact (adoptedFact()), as it stands in a
// paragraph or as a one-line item of a list: the item's mark and the
// emphasis around a label do not count. The row, or -1.
int markdownFact(QByteArrayView line, bool inList, QString &raw)
{
    QString text = QString::fromUtf8(line).trimmed();
    if (inList) {
        if (text.size() < 2 || !QStringView(u"-*+").contains(text.front()) || text[1] != u' ')
            return -1;
        text = text.sliced(2);
    }
    text.remove(u"**"_s);
    text.remove(u"__"_s);
    return adoptedFact(text, raw);
}

} // namespace

bool adoptMarkdownReadme(QByteArrayView bytes, const QString &title, MarkdownReadme &doc,
                         ReadmeAdoption &adoption, ReadmeLayoutError *error,
                         const QList<int> &untaken)
{
    const auto refused = [error](const ReadmeLayoutError &why) {
        if (error)
            *error = why;
        return false;
    };
    MarkdownReadme read;
    if (const Refusal refusal = takeByteOrderMark(bytes, read.bom))
        return refused(*refusal);
    const MarkdownLines lines(bytes);
    // An empty file is taken up too: it becomes a title and the list.
    if (lines.count() > 0) {
        if (const Refusal refusal = checkUtf8(bytes, lines))
            return refused(*refusal);
    }
    read.lineEnd = lines.lineEnd();
    read.endsInLineEnd = lines.count() == 0 || lines.endsInLineEnd();
    MarkdownBlocks blocks;
    if (const Refusal refusal = readBlocks(bytes, lines, blocks))
        return refused(*refusal);
    read.tailNeedsEmptyLine = blocks.tailNeedsEmptyLine;
    read.openBlockLine = blocks.openBlockLine;
    const std::vector<cmark_node *> &top = blocks.top;

    ReadmeAdoption taken;
    taken.adopted = true;
    taken.headingsKeptAsWritten = true;
    // The title: the first level-1 heading where this program's reader takes
    // one (after front matter and HTML alone), or the folder's name.
    size_t titleBlock = 0;
    size_t after = 0; // the first block after the title
    int introFirst = 1;
    const bool titled = !findTitle(top, lines, read, titleBlock);
    if (titled) {
        const int start = cmark_node_get_start_line(top[titleBlock]);
        const int end = headingEndLine(top[titleBlock], lines);
        for (int line = start; line <= end; ++line)
            taken.lines.append(
                {line, utf8Exactly(lines.at(line)), AdoptedLine::Kind::Title, u"title"_s});
        introFirst = end + 1;
        after = titleBlock + 1;
    } else {
        const int frontEnd = frontMatterEnd(lines);
        read.beforeTitle = lines.between(1, frontEnd);
        introFirst = frontEnd + 1;
        while (after < top.size() && cmark_node_get_start_line(top[after]) <= frontEnd)
            ++after;
    }
    std::vector<cmark_node *> headings;
    size_t firstHeadingBlock = top.size();
    for (size_t i = after; i < top.size(); ++i) {
        if (isHeading(top[i], 2)) {
            if (headings.empty())
                firstHeadingBlock = i;
            headings.push_back(top[i]);
        }
    }
    const int firstSection =
        headings.empty() ? lines.count() + 1 : cmark_node_get_start_line(headings.front());
    const std::vector<cmark_node *> intro(top.begin() + qsizetype(after),
                                          top.begin() + qsizetype(firstHeadingBlock));

    // The facts the lines before the first section state, each taken once.
    QStringList values(headerRowCount);
    QStringList raw(headerRowCount);
    std::vector<bool> factLine(size_t(lines.count()) + 2, false);
    // A line the user did not let be taken still claims its fact, so that
    // no later line is taken in its place: what is taken is what was found,
    // less the lines unticked.
    std::vector<bool> claimed(headerRowCount, false);
    const auto take = [&](int line, bool inList) {
        QString value;
        const int row = markdownFact(lines.at(line), inList, value);
        // The title is the heading's (or, without one, may be stated).
        if (row < 0 || (row == 0 && titled) || !raw[row].isEmpty() || claimed[size_t(row)])
            return;
        if (untaken.contains(line)) {
            claimed[size_t(row)] = true;
            return;
        }
        raw[row] = value;
        values[row] = shownInline(value);
        factLine[size_t(line)] = true;
        taken.lines.append(
            {line, utf8Exactly(lines.at(line)), AdoptedLine::Kind::Fact, adoptedFieldName(row)});
    };
    bool listInIntro = false, headingInIntro = false;
    for (cmark_node *block : intro) {
        const int start = cmark_node_get_start_line(block);
        const int end = std::min(std::max(start, cmark_node_get_end_line(block)), firstSection - 1);
        switch (cmark_node_get_type(block)) {
        case CMARK_NODE_PARAGRAPH:
            for (int line = start; line <= end; ++line)
                take(line, false);
            break;
        case CMARK_NODE_LIST:
            listInIntro = true;
            for (cmark_node *item = cmark_node_first_child(block); item;
                 item = cmark_node_next(item)) {
                const int itemLine = cmark_node_get_start_line(item);
                cmark_node *paragraph = cmark_node_first_child(item);
                if (paragraph && !cmark_node_next(paragraph) &&
                    cmark_node_get_type(paragraph) == CMARK_NODE_PARAGRAPH &&
                    cmark_node_get_end_line(paragraph) == itemLine &&
                    cmark_node_get_list_type(block) == CMARK_BULLET_LIST)
                    take(itemLine, true);
            }
            break;
        case CMARK_NODE_HEADING:
            headingInIntro = true;
            break;
        default:
            break;
        }
    }
    if (!titled && !raw[0].isEmpty()) {
        read.values.append(values[0]);
    } else if (!titled) {
        read.values.append(title);
    }
    if (!titled) {
        QString line;
        putHeading(line, "#", read.values.front());
        line.chop(1);
        read.valueLines.append(line.toUtf8());
    }
    // The nine entries as this program writes them, the value as the file
    // wrote it.
    const QStringList &labels = markdownLabels();
    for (int row = 1; row < headerRowCount; ++row) {
        read.values.append(values[row]);
        QString entry;
        if (raw[row].isEmpty() || raw[row] != values[row]) {
            // A value with markup keeps it: the entry shows what the line showed.
            entry = u"- "_s + labels[row - 1] + u':';
            if (!raw[row].isEmpty())
                entry += u' ' + raw[row];
        } else {
            putEntry(entry, labels[row - 1], values[row]);
            entry.chop(1);
        }
        read.valueLines.append(entry.toUtf8());
    }
    // What stands between the title and the first section, but the facts.
    // A fact that stood as a paragraph of its own leaves one of the empty
    // lines around it, not both.
    QList<QByteArray> kept;
    for (int line = introFirst; line < firstSection; ++line) {
        if (!factLine[size_t(line)]) {
            kept.append(lines.at(line).toByteArray());
        } else if (!kept.isEmpty() && isBlank(kept.last()) && line + 1 < firstSection &&
                   lines.blank(line + 1) && !factLine[size_t(line + 1)]) {
            ++line;
        }
    }
    // A title added stands apart from what follows.
    if (!titled && !kept.isEmpty() && !isBlank(kept.first()))
        kept.prepend(QByteArray());
    // The list goes after all that where this program's reader finds it
    // there again and the page stays as it was: no list (a table of
    // contents) it would join, no heading, no line outside a block (a link
    // reference definition), no block left open. Elsewhere it goes right
    // under the title.
    const bool openInIntro = read.openBlockLine > 0 && read.openBlockLine < firstSection;
    const bool afterIntro = !listInIntro && !headingInIntro && !openInIntro &&
                            lineOutsideBlocks(intro, lines, introFirst, firstSection - 1) == 0;
    if (afterIntro) {
        read.beforeList = kept;
        if (read.beforeList.isEmpty() || !isBlank(read.beforeList.last()))
            read.beforeList.append(QByteArray());
        read.afterList.append(QByteArray());
        taken.headerPlace = u"タイトルとその下の行の後、最初の見出しの前"_s;
    } else {
        read.beforeList.append(QByteArray());
        read.afterList.append(QByteArray());
        qsizetype first = 0;
        while (first < kept.size() && isBlank(kept[first]))
            ++first;
        // A list right after it would run on into the fact list's.
        if (first < kept.size() && (kept[first].startsWith("- ") || kept[first].startsWith("* ") ||
                                    kept[first].startsWith("+ "))) {
            read.afterList.append("<!-- -->");
            read.afterList.append(QByteArray());
        }
        read.afterList += kept.mid(first);
        taken.headerPlace = u"タイトルのすぐ下"_s;
    }
    const qsizetype firstNew = read.sections.size();
    appendSections(headings, lines, read);
    for (size_t i = 0; i < headings.size(); ++i) {
        const ReadmeSection &section = read.sections.at(firstNew + qsizetype(i));
        const int headingEnd = headingEndLine(headings[i], lines);
        for (int line = section.line; line <= headingEnd; ++line)
            taken.lines.append(
                {line, utf8Exactly(lines.at(line)),
                 line == section.line ? AdoptedLine::Kind::Heading : AdoptedLine::Kind::Underline,
                 section.heading});
    }
    std::sort(taken.lines.begin(), taken.lines.end(),
              [](const AdoptedLine &a, const AdoptedLine &b) { return a.line < b.line; });
    doc = std::move(read);
    adoption = std::move(taken);
    return true;
}

namespace {

// @p out, written with LF line ends, with the line ends of @p old's file and
// its ending: every LF in it ends a line, as neither a line read nor a value
// composed holds one.
QByteArray withFileLineEnds(QByteArray out, const MarkdownReadme &old)
{
    if (!old.endsInLineEnd && out.endsWith('\n'))
        out.chop(1);
    if (old.lineEnd != LineEnd::Lf)
        out.replace('\n', lineEndText(old.lineEnd).toLatin1());
    return out;
}

} // namespace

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
    // list, an old section's number, or -2 a new section. The file's own
    // sections are the ones whose heading lines it holds; a section added to
    // the document (putAtSectionTop()) is as new as a List2 heading no old
    // section serves, and is written the same way.
    int last = -1;
    const int tail = int(old.headingLines.size()) - 1;
    QString line;
    // Writes a heading: @p from's as the file holds it (its markup, a link,
    // an anchor, a picture kept), or a new one for @p text when @p from < 0
    // or names a section the file does not hold.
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
    return withFileLineEnds(std::move(out), old);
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
    const ReadmeAdoption &adoption() const override { return adoption_; }
    void setAdoption(ReadmeAdoption adoption) { adoption_ = std::move(adoption); }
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
        carried.markup = markdownFormat().markup();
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
    ReadmeAdoption adoption_; ///< how a file not in the layout was taken up
};

class MarkdownFormat final : public ReadmeFormat
{
public:
    QString name() const override { return choiceList(8).at(2); }
    QString extension() const override { return u".md"_s; }
    // The name code hosting sites show as a project's front page.
    QString preferredName() const override { return u"README"_s; }
    bool mayLoseCharacters() const override { return false; }
    ReadmeMarkup markup() const override { return ReadmeMarkup::Markdown; }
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
            return carried.markup == markup() ? markdownAsWritten(from) : markdownOfText(from);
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
    ParsedReadme parseBytes(const QString &path, const QByteArray &bytes,
                            const QList<int> &untaken) const override
    {
        ParsedReadme parsed;
        MarkdownReadme doc;
        ReadmeLayoutError error;
        if (!parseMarkdownReadme(bytes, doc, &error)) {
            parsed.opened = platform::FileResult::failure(
                path, u"TSUZURIで作ったMarkdownのRead Meの形ではありません（%1行目: %2）"_s
                          .arg(error.line)
                          .arg(error.reason));
            // Not this program's layout: taken up when it reads as Markdown,
            // the first update writing the list of facts into it.
            ReadmeAdoption adoption;
            ReadmeLayoutError why;
            if (!adoptMarkdownReadme(bytes, QFileInfo(path).absoluteDir().dirName(), doc, adoption,
                                     &why, untaken)) {
                parsed.opened = platform::FileResult::failure(
                    path,
                    u"Markdownとして読めません（%1行目: %2）"_s.arg(why.line).arg(why.reason));
                parsed.updatable = parsed.opened;
                return parsed;
            }
            adoption.notOwn = parsed.opened.reason;
            parsed.adoption = std::move(adoption);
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
        if (doc.openBlockLine > 0)
            parsed.updatable = platform::FileResult::failure(
                path, u"%1行目からのコードブロックかHTMLがファイルの終わりまで閉じていないため、"
                      u"後ろに見出しを書けません"_s.arg(doc.openBlockLine));
        else
            parsed.updatable = parsed.opened;
        // Read whole, the file gives its content even when it cannot take a
        // heading after its end: its author's lines can still be carried
        // into a text read-me, which has no block to close.
        auto content =
            std::make_shared<MarkdownContent>(std::move(doc), parsed.facts.fingerprint, path);
        content->setAdoption(parsed.adoption);
        parsed.content = std::move(content);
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
