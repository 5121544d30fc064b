// The read-me readers and updates on arbitrary bytes, for the text layout
// (as read, and carried into UTF-8 text) and for Markdown: whatever a reader
// accepts, the update keeps every line the author wrote, reads back, and
// gives the same bytes when run again; a skeleton made from the same
// settings updates to exactly what Finish writes.
#include "document/gfm.h"
#include "document/markdownreadme.h"
#include "document/sectionmerge.h"
#include "document/textlayout.h"
#include "document/textreadme.h"
#include "fuzzcheck.h"
#include "platform/cp932.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <cmark-gfm.h>

#include <algorithm>

#include <cstdint>
#include <vector>

using namespace Qt::StringLiterals;
using namespace tsuzuri;

namespace {

bool isUtf16(ReadmeEncoding encoding)
{
    return encoding == ReadmeEncoding::Utf16LE || encoding == ReadmeEncoding::Utf16BE;
}

// The code units of @p bytes: bytes, or UTF-16 units after the byte-order
// mark.
std::vector<char16_t> unitsOf(const QByteArray &bytes, ReadmeEncoding encoding)
{
    std::vector<char16_t> units;
    if (!isUtf16(encoding)) {
        for (char c : bytes)
            units.push_back(char16_t(uchar(c)));
        return units;
    }
    for (qsizetype i = 2; i + 1 < bytes.size(); i += 2) {
        const uchar a = uchar(bytes[i]), b = uchar(bytes[i + 1]);
        units.push_back(encoding == ReadmeEncoding::Utf16LE ? char16_t(a | b << 8)
                                                            : char16_t(a << 8 | b));
    }
    return units;
}

// The line end @p end in @p encoding's code units.
std::vector<char16_t> unitsOf(LineEnd end)
{
    switch (end) {
    case LineEnd::CrLf:
        break;
    case LineEnd::Lf:
        return {u'\n'};
    case LineEnd::Cr:
        return {u'\r'};
    }
    return {u'\r', u'\n'};
}

// Every line end is @p end, counted in code units.
bool onlyLineEnd(const QByteArray &bytes, ReadmeEncoding encoding, LineEnd end)
{
    const std::vector<char16_t> u = unitsOf(bytes, encoding);
    const std::vector<char16_t> e = unitsOf(end);
    for (size_t i = 0; i < u.size(); ++i) {
        if (u[i] != u'\r' && u[i] != u'\n')
            continue;
        if (i + e.size() > u.size() || !std::equal(e.begin(), e.end(), u.begin() + qsizetype(i)))
            return false;
        i += e.size() - 1;
    }
    return true;
}

// Whether @p bytes end in @p count line ends @p end (at least).
bool endsInLineEnds(const QByteArray &bytes, ReadmeEncoding encoding, LineEnd end, size_t count)
{
    const std::vector<char16_t> u = unitsOf(bytes, encoding);
    const std::vector<char16_t> e = unitsOf(end);
    if (u.size() < count * e.size())
        return false;
    for (size_t k = 0; k < count; ++k) {
        if (!std::equal(e.rbegin(), e.rend(), u.rbegin() + qsizetype(k * e.size())))
            return false;
    }
    return true;
}

// How often each line stands in @p bytes, split at CR LF, LF or a lone CR in
// code units and kept as the bytes of the encoding.
QHash<QByteArray, int> lineCounts(const QByteArray &bytes, ReadmeEncoding encoding)
{
    QHash<QByteArray, int> counts;
    const int unit = isUtf16(encoding) ? 2 : 1;
    const std::vector<char16_t> u = unitsOf(bytes, encoding);
    const qsizetype offset = isUtf16(encoding) ? 2 : 0;
    size_t start = 0;
    for (size_t i = 0; i < u.size(); ++i) {
        if (u[i] != u'\r' && u[i] != u'\n')
            continue;
        ++counts[bytes.mid(offset + qsizetype(start) * unit, qsizetype(i - start) * unit)];
        if (u[i] == u'\r' && i + 1 < u.size() && u[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    ++counts[bytes.mid(offset + qsizetype(start) * unit)];
    return counts;
}

// Every non-empty line before the first heading and under the headings of
// @p old stands in @p updated at least as often.
bool keepsEveryLine(const ReadmeDocument &old, const QByteArray &updated, ReadmeEncoding encoding)
{
    QHash<QByteArray, int> wanted;
    for (const QByteArray &line : old.preamble)
        ++wanted[line];
    for (const ReadmeSection &section : old.sections) {
        for (const QByteArray &line : section.body)
            ++wanted[line];
    }
    wanted.remove(QByteArray());
    const QHash<QByteArray, int> found = lineCounts(updated, encoding);
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
        if (found.value(it.key()) < it.value())
            return false;
    }
    return true;
}

// The headings of one who opened a file with @p sections, took out every
// third heading, put the rest in reverse order and added two: a new one and
// the first again.
QStringList editedHeadings(const QList<ReadmeSection> &sections)
{
    QStringList List2;
    for (qsizetype i = sections.size() - 1; i >= 0; --i) {
        if (i % 3 != 2)
            List2.append(sections.at(i).heading);
    }
    List2.append(u"VerUp履歴"_s);
    if (!sections.isEmpty())
        List2.append(sections.first().heading);
    return List2;
}

// The settings of one who opened the file and edited its headings.
settei settingsFor(const ReadmeDocument &doc)
{
    settei s = startupSettei(platform::PathRules::posix(u"/home/user"_s));
    for (size_t i = 0; i < headerRows().size(); ++i)
        s.*headerRows()[i].field = doc.values.at(qsizetype(i));
    s.ver += u".1"_s;
    s.Combo5 = doc.combo5;
    s.List2 = editedHeadings(doc.sections);
    return s;
}

QString asWritten932(const QString &text)
{
    return platform::decodeCp932(platform::encodeCp932(text));
}

// @p text as UTF-8 holds it. QString::fromUtf8 would drop a U+FEFF at the
// start, but a value that begins with one sits inside its header row, where
// it is a character of the value and no byte-order mark: the reader keeps it.
QString asWrittenUtf8(const QString &text)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(text.toUtf8());
}

void checkUtf8Text(const ReadmeDocument &doc, QByteArrayView bytes);

void checkTextLayout(QByteArrayView bytes)
{
    ReadmeDocument doc;
    doc.ruling = u"\uE000untouched"_s;
    ReadmeLayoutError error;
    if (!parseReadme(bytes, doc, &error)) {
        FUZZ_CHECK(doc.ruling == u"\uE000untouched"_s && doc.values.isEmpty() &&
                       doc.sections.isEmpty() && doc.preamble.isEmpty(),
                   "a refused file leaves the document as it was");
        FUZZ_CHECK(error.line >= 1 && (error.line <= headerLineCount || error.encoding),
                   "the layout stops within the header");
        FUZZ_CHECK(!error.reason.isEmpty(), "a refusal says why");
        return;
    }
    FUZZ_CHECK(doc.values.size() == headerRowCount, "ten header values");
    FUZZ_CHECK(doc.encoding == detectReadmeEncoding(bytes), "the encoding is the bytes'");

    const settei s = settingsFor(doc);
    const QByteArray updated = updateReadme(doc, s);
    const ReadmeEncoding encoding = doc.encoding;
    FUZZ_CHECK(keepsEveryLine(doc, updated, encoding),
               "an update keeps every line the author wrote");
    // The file's own line ends, and its own ending: one more line end, the
    // last line's, or none (the update with a last line end, that one cut).
    FUZZ_CHECK(onlyLineEnd(updated, encoding, doc.lineEnd),
               "every line end is the one most of the file's lines had");
    switch (doc.ending) {
    case ReadmeDocument::Ending::EmptyLine:
        FUZZ_CHECK(endsInLineEnds(updated, encoding, doc.lineEnd, 2),
                   "an update ends as Finish ends a read-me when the file did");
        break;
    case ReadmeDocument::Ending::LineEnd:
        FUZZ_CHECK(endsInLineEnds(updated, encoding, doc.lineEnd, 1),
                   "an update ends in a line end when the file did");
        break;
    case ReadmeDocument::Ending::None: {
        ReadmeDocument ended = doc;
        ended.ending = ReadmeDocument::Ending::LineEnd;
        const QByteArray withEnd = updateReadme(ended, s);
        FUZZ_CHECK(withEnd.startsWith(updated) && withEnd.size() > updated.size() &&
                       endsInLineEnds(withEnd, encoding, doc.lineEnd, 1),
                   "an update of a file without a last line end lacks one too");
        break;
    }
    }

    ReadmeDocument again;
    FUZZ_CHECK(parseReadme(updated, again), "an update reads back");
    FUZZ_CHECK(again.encoding == doc.encoding, "an update keeps the file's encoding");
    FUZZ_CHECK(again.preamble == doc.preamble, "the lines before the first heading stay");
    FUZZ_CHECK(updateReadme(again, s) == updated, "updating again changes nothing");

    // In other brackets, too, nothing the author wrote is lost.
    settei other = s;
    const QStringList styles = choiceList(5);
    other.Combo5 = styles.value((styles.indexOf(doc.combo5) + 2) % (styles.size() + 1));
    FUZZ_CHECK(keepsEveryLine(doc, updateReadme(doc, other), encoding),
               "an update in other brackets keeps every line");

    // A skeleton Finish makes from these settings reads back to them and
    // updates to itself.
    const QByteArray skeleton = platform::encodeCp932(composeReadme(s)) + "\r\n";
    ReadmeDocument fresh;
    FUZZ_CHECK(parseReadme(skeleton, fresh), "a skeleton reads back");
    FUZZ_CHECK(fresh.encoding == ReadmeEncoding::Cp932, "a skeleton is code page 932");
    for (size_t i = 0; i < headerRows().size(); ++i)
        FUZZ_CHECK(fresh.values.at(qsizetype(i)) == asWritten932(s.*headerRows()[i].field),
                   "a skeleton's values read back");
    FUZZ_CHECK(fresh.sections.size() == s.List2.size(), "a skeleton's headings read back");
    for (qsizetype i = 0; i < s.List2.size(); ++i)
        FUZZ_CHECK(fresh.sections.at(i).heading == asWritten932(s.List2.at(i)),
                   "a skeleton's headings read back in order");
    FUZZ_CHECK(updateReadme(fresh, s) == skeleton, "an untouched skeleton updates to itself");

    checkUtf8Text(doc, bytes);
}

// The lines of UTF-8 @p bytes split at CR LF, LF or a lone CR.
QHash<QByteArray, int> countLines(const QByteArray &bytes)
{
    return lineCounts(bytes, ReadmeEncoding::Utf8);
}

bool holdsAll(const QHash<QByteArray, int> &found, const QList<QByteArray> &lines)
{
    QHash<QByteArray, int> wanted;
    for (const QByteArray &line : lines)
        ++wanted[line];
    wanted.remove(QByteArray());
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) {
        if (found.value(it.key()) < it.value())
            return false;
    }
    return true;
}

// The file a format reads for an update; one folder for the whole run.
QString fileWith(QByteArrayView bytes, const QString &name)
{
    static QTemporaryDir folder;
    const QString path = folder.path() + u'/' + name;
    QFile f(path);
    FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                   f.write(bytes.data(), bytes.size()) == bytes.size(),
               "the fuzzer's own file is written");
    return path;
}

QByteArray updatedAs(const ReadmeFormat &format, QByteArrayView bytes, const settei &s,
                     QStringList *lost = nullptr)
{
    std::shared_ptr<const ReadmeContent> content;
    const platform::FileResult read =
        format.readForUpdate(fileWith(bytes, u"Read Me.txt"_s), content);
    FUZZ_CHECK(read && content, "what the layout reader takes, each text format takes");
    return content->update(s, lost);
}

// The same file updated as UTF-8 text: the author's lines carried over into
// UTF-8 with every character, nothing lost, and stable.
void checkUtf8Text(const ReadmeDocument &doc, QByteArrayView bytes)
{
    const settei s = settingsFor(doc);
    const ReadmeFormat &utf8 = utf8TextFormat();
    QStringList lost;
    const QByteArray updated = updatedAs(utf8, bytes, s, &lost);
    FUZZ_CHECK(lost.isEmpty(), "UTF-8 text loses no character");
    // A code page 932 file is carried over into UTF-8 behind a byte-order
    // mark; a UTF-8 file keeps the mark as its editor left it, or not; a
    // UTF-16 one stays as it is (the text layout's own checks cover it).
    const bool fromUtf8 =
        doc.encoding == ReadmeEncoding::Utf8 || doc.encoding == ReadmeEncoding::Utf8WithBom;
    if (fromUtf8 || doc.encoding == ReadmeEncoding::Cp932) {
        const ReadmeEncoding expected = fromUtf8 ? doc.encoding : ReadmeEncoding::Utf8WithBom;
        const bool bom = expected == ReadmeEncoding::Utf8WithBom;
        FUZZ_CHECK(updated.startsWith("\xEF\xBB\xBF") == bom,
                   "UTF-8 text has its byte-order mark unless the file had none");
        const auto decoded = [&doc](const QByteArray &line) {
            return doc.encoding == ReadmeEncoding::Cp932 ? platform::decodeCp932(line).toUtf8()
                                                         : line;
        };
        QList<QByteArray> author;
        for (const QByteArray &line : doc.preamble)
            author.append(decoded(line));
        for (const ReadmeSection &section : doc.sections) {
            for (const QByteArray &line : section.body)
                author.append(decoded(line));
        }
        FUZZ_CHECK(holdsAll(countLines(bom ? updated.mid(3) : updated), author),
                   "an update into UTF-8 keeps every line the author wrote");
        ReadmeDocument again;
        FUZZ_CHECK(parseReadme(updated, again), "an update into UTF-8 reads back");
        FUZZ_CHECK(again.encoding == expected, "and is UTF-8 text");
        FUZZ_CHECK(updatedAs(utf8, updated, s) == updated,
                   "updating UTF-8 text again changes nothing");
    }

    const QByteArray skeleton = utf8.fileBytes(utf8.compose(s), nullptr);
    ReadmeDocument fresh;
    FUZZ_CHECK(parseReadme(skeleton, fresh), "a UTF-8 skeleton reads back");
    for (size_t i = 0; i < headerRows().size(); ++i)
        FUZZ_CHECK(fresh.values.at(qsizetype(i)) == asWrittenUtf8(s.*headerRows()[i].field),
                   "a UTF-8 skeleton's values read back as typed");
    FUZZ_CHECK(updatedAs(utf8, skeleton, s) == skeleton,
               "an untouched UTF-8 skeleton updates to itself");
}

// The lines of @p bytes after a byte-order mark, split at CR LF, LF or a
// lone CR as CommonMark splits them.
QList<QByteArray> markdownLines(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n')
            continue;
        lines.append(bytes.sliced(start, i - start).toByteArray());
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < bytes.size())
        lines.append(bytes.sliced(start).toByteArray());
    return lines;
}

// Whether @p line is a setext underline: up to three spaces, a run of "="
// or of "-", then only blanks.
bool isUnderline(QByteArrayView line)
{
    qsizetype i = 0;
    while (i < line.size() && i < 3 && line[i] == ' ')
        ++i;
    if (i == line.size() || (line[i] != '=' && line[i] != '-'))
        return false;
    const char mark = line[i];
    while (i < line.size() && line[i] == mark)
        ++i;
    for (; i < line.size(); ++i) {
        if (line[i] != ' ' && line[i] != '\t')
            return false;
    }
    return true;
}

// Whether @p line opens an ATX heading: up to three spaces, one to six "#",
// then a blank or the line's end.
bool isAtxOpening(QByteArrayView line)
{
    qsizetype i = 0;
    while (i < line.size() && i < 3 && line[i] == ' ')
        ++i;
    const qsizetype from = i;
    while (i < line.size() && line[i] == '#')
        ++i;
    return i > from && i - from <= 6 && (i == line.size() || line[i] == ' ' || line[i] == '\t');
}

// Every line of the file after the ninth list entry, as cmark places the
// blocks (its start lines, not the reader's bookkeeping), lies in the lines
// kept after the list, in the body of the section it stands under, or on a
// level-2 heading's own lines: from its start to its underline for a
// setext one. So no line the author wrote is left out of what an update
// carries over.
bool placesEveryLine(QByteArrayView bytes, const MarkdownReadme &doc)
{
    const QList<QByteArray> lines = markdownLines(bytes);
    QByteArray source =
        bytes.startsWith("\xEF\xBB\xBF") ? bytes.sliced(3).toByteArray() : bytes.toByteArray();
    const GfmDocument tree(source);
    cmark_node *root = tree.root();
    if (!root)
        return false;
    // The list stands after the lines kept before the title, the title's
    // own and those kept between them.
    const int listLine = int(doc.beforeTitle.size() + doc.valueLines.value(0).count('\n') + 1 +
                             doc.beforeList.size()) +
                         1;
    cmark_node *list = cmark_node_first_child(root);
    while (list && (cmark_node_get_type(list) != CMARK_NODE_LIST ||
                    cmark_node_get_start_line(list) != listLine))
        list = cmark_node_next(list);
    cmark_node *item = list ? cmark_node_first_child(list) : nullptr;
    for (int i = 0; i < 8 && item; ++i)
        item = cmark_node_next(item);
    const int ninth = item ? cmark_node_get_start_line(item) : 0;
    std::vector<int> starts;
    for (cmark_node *node = list ? cmark_node_next(list) : nullptr; node;
         node = cmark_node_next(node)) {
        if (cmark_node_get_type(node) == CMARK_NODE_HEADING &&
            cmark_node_get_heading_level(node) == 2)
            starts.push_back(cmark_node_get_start_line(node));
    }
    if (ninth == 0 || starts.size() != size_t(doc.sections.size()))
        return false;

    const auto between = [&lines](int first, int last) { // from 1, both included
        return lines.mid(first - 1, std::max(0, last - first + 1));
    };
    const int lineCount = int(lines.size());
    starts.push_back(lineCount + 1);
    if (doc.afterList != between(ninth + 1, starts.front() - 1))
        return false;
    for (size_t i = 0; i + 1 < starts.size(); ++i) {
        const int start = starts[i];
        int end = start;
        if (!isAtxOpening(lines.at(start - 1))) {
            end = start + 1;
            while (end < starts[i + 1] && !isUnderline(lines.at(end - 1)))
                ++end;
            if (end == starts[i + 1])
                return false; // a setext heading without its underline
        }
        if (doc.sections.at(qsizetype(i)).body != between(end + 1, starts[i + 1] - 1))
            return false;
    }
    return true;
}

QStringList headingsOf(const MarkdownReadme &doc)
{
    QStringList headings;
    for (const ReadmeSection &section : doc.sections)
        headings.append(section.heading);
    return headings;
}

// The same bytes as a Markdown read-me.
void checkMarkdown(QByteArrayView bytes)
{
    MarkdownReadme doc;
    doc.values = QStringList{u"\uE000untouched"_s};
    ReadmeLayoutError error;
    if (!parseMarkdownReadme(bytes, doc, &error)) {
        FUZZ_CHECK(doc.values == QStringList{u"\uE000untouched"_s} && doc.sections.isEmpty() &&
                       doc.afterList.isEmpty(),
                   "a refused Markdown file leaves the document as it was");
        FUZZ_CHECK(error.line >= 1 && error.line <= bytes.count('\n') + bytes.count('\r') + 1,
                   "a Markdown refusal names a line of the file");
        FUZZ_CHECK(!error.reason.isEmpty(), "a Markdown refusal says why");
        return;
    }
    FUZZ_CHECK(doc.values.size() == headerRowCount, "ten Markdown header values");
    if (doc.openBlockLine > 0)
        return; // not updatable: a heading after it would be taken in
    FUZZ_CHECK(placesEveryLine(bytes, doc),
               "every line after the list is kept, in a section's body or on its heading");

    settei s = startupSettei(platform::PathRules::posix(u"/home/user"_s));
    for (size_t i = 0; i < headerRows().size(); ++i)
        s.*headerRows()[i].field = doc.values.at(qsizetype(i));
    s.ver += u" *1*"_s;
    s.List2 = editedHeadings(doc.sections);

    const QByteArray updated = updateMarkdownReadme(doc, s);
    QList<QByteArray> author = doc.afterList;
    for (const ReadmeSection &section : doc.sections)
        author += section.body;
    FUZZ_CHECK(holdsAll(countLines(updated), author),
               "a Markdown update keeps every line the author wrote");
    QByteArray withoutEnds = updated;
    withoutEnds.replace(lineEndText(doc.lineEnd).toLatin1(), "");
    FUZZ_CHECK(!withoutEnds.contains('\r') && !withoutEnds.contains('\n'),
               "a Markdown update ends its lines as most of the file's lines ended");
    if (doc.endsInLineEnd) {
        FUZZ_CHECK(updated.endsWith(lineEndText(doc.lineEnd).toLatin1()),
                   "a Markdown update ends in a line end when the file did");
    } else {
        MarkdownReadme ended = doc;
        ended.endsInLineEnd = true;
        FUZZ_CHECK(updateMarkdownReadme(ended, s) == updated + lineEndText(doc.lineEnd).toLatin1(),
                   "a Markdown update of a file without a last line end lacks one too");
    }

    MarkdownReadme again;
    FUZZ_CHECK(parseMarkdownReadme(updated, again), "a Markdown update reads back");
    FUZZ_CHECK(again.openBlockLine == 0, "a Markdown update can be updated again");
    for (size_t i = 0; i < headerRows().size(); ++i)
        FUZZ_CHECK(again.values.at(qsizetype(i)) == s.*headerRows()[i].field,
                   "a Markdown update shows the values typed");
    // With no section, an empty line may close the block the file ended in.
    FUZZ_CHECK(again.afterList == doc.afterList ||
                   (doc.sections.isEmpty() && doc.tailNeedsEmptyLine &&
                    again.afterList == doc.afterList + QList<QByteArray>{QByteArray()}),
               "the lines after the list stay");
    FUZZ_CHECK(headingsOf(again) == s.List2 + planMarkdownUpdate(doc, s.List2).kept,
               "the new headings, then the kept ones");
    FUZZ_CHECK(updateMarkdownReadme(again, s) == updated,
               "updating Markdown again changes nothing");

    const QByteArray skeleton = composeMarkdown(s).toUtf8();
    MarkdownReadme fresh;
    FUZZ_CHECK(parseMarkdownReadme(skeleton, fresh), "a Markdown skeleton reads back");
    FUZZ_CHECK(fresh.values == again.values && headingsOf(fresh) == s.List2,
               "a Markdown skeleton's values and headings read back");
    FUZZ_CHECK(updateMarkdownReadme(fresh, s) == skeleton,
               "an untouched Markdown skeleton updates to itself");
}

} // namespace

namespace {

// Any bytes taken up in either format (where they read as its text): the
// first update reads back as the program's own with the facts taken, and
// updating that changes nothing.
void checkAdoption(QByteArrayView bytes)
{
    const auto record = [](const QStringList &values, const QList<ReadmeSection> &sections) {
        settei s = startupSettei(platform::PathRules::posix(u"/home/user"_s));
        for (size_t i = 0; i < headerRows().size(); ++i)
            s.*headerRows()[i].field = values.at(qsizetype(i));
        s.List2 = sectionHeadings(sections);
        return s;
    };
    ReadmeDocument text;
    ReadmeAdoption taken;
    if (adoptReadme(bytes, u"proj"_s, text, taken)) {
        settei s = record(text.values, text.sections);
        s.Combo5 = text.combo5;
        const QByteArray first = updateReadme(text, s);
        ReadmeDocument own;
        FUZZ_CHECK(parseReadme(first, own), "a text read-me taken up reads as the program's own");
        FUZZ_CHECK(own.values == text.values, "a text read-me taken up keeps the facts taken");
        settei again = record(own.values, own.sections);
        again.Combo5 = own.combo5;
        FUZZ_CHECK(updateReadme(own, again) == first,
                   "a text read-me taken up is not changed by a second update");
    }
    MarkdownReadme markdown;
    if (adoptMarkdownReadme(bytes, u"proj"_s, markdown, taken) && markdown.openBlockLine == 0) {
        const QByteArray first =
            updateMarkdownReadme(markdown, record(markdown.values, markdown.sections));
        MarkdownReadme own;
        FUZZ_CHECK(parseMarkdownReadme(first, own),
                   "a Markdown read-me taken up reads as the program's own");
        FUZZ_CHECK(own.values == markdown.values,
                   "a Markdown read-me taken up keeps the facts taken");
        FUZZ_CHECK(updateMarkdownReadme(own, record(own.values, own.sections)) == first,
                   "a Markdown read-me taken up is not changed by a second update");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    checkTextLayout(bytes);
    checkMarkdown(bytes);
    checkAdoption(bytes);
    return 0;
}
