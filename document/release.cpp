// A release's date and changelog entry for a read-me; see release.h.
#include "document/release.h"

#include "document/readmelines.h"
#include "document/textlayout.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace tsuzuri {

namespace {

// The backreference \2 demands the same separator twice, so "2026/12-20" does not match. Group 2
// is the separator, which puts the month in group 3 and the day in group 4.
const QRegularExpression &separatedDate()
{
    static const QRegularExpression re(uR"(^([0-9]{4})([/-])([0-9]{1,2})\2([0-9]{1,2})$)"_s);
    return re;
}

// With no separator group, the month is group 2 and the day group 3, one lower than in
// separatedDate(); callers must not mix the two up.
const QRegularExpression &kanjiDate()
{
    static const QRegularExpression re(uR"(^([0-9]{4})年([0-9]{1,2})月([0-9]{1,2})日$)"_s);
    return re;
}

// isSpace() also accepts a tab or a full-width space. The empty test comes first because front()
// needs a character.
bool isIndented(const QString &line)
{
    return !line.isEmpty() && line.front().isSpace();
}

// Works on its own copy of the list. Lines of nothing but whitespace count as empty, and empty
// lines between two lines of text stay.
QStringList withoutEmptyEnds(QStringList lines)
{
    while (!lines.isEmpty() && lines.constFirst().trimmed().isEmpty())
        lines.removeFirst();
    while (!lines.isEmpty() && lines.constLast().trimmed().isEmpty())
        lines.removeLast();
    return lines;
}

// One line starting "## " anywhere settles the form for the whole text; "### " does not count, as
// its third character is no space.
bool keepAChangelog(const QStringList &lines)
{
    for (const QString &line : lines) {
        if (line.startsWith(u"## "_s))
            return true;
    }
    return false;
}

// The date YYYY-MM-DD of an entry's heading on line @p index (from 0); an
// invalid date, with @p why saying so, when the calendar has no such day.
QDate entryDate(const QString &text, qsizetype index, QString &why)
{
    // The pattern that found the text checks digits only, so a day such as 2026-02-30 gets this
    // far and is refused here.
    const QDate date = QDate::fromString(text, u"yyyy-MM-dd"_s);
    if (!date.isValid())
        why = u"%1行目: 日付「%2」は暦にありません"_s.arg(index + 1).arg(text);
    return date;
}

// Sets entry only on success and why only on failure.
bool readKeepAChangelog(const QStringList &lines, ChangelogEntry &entry, QString &why)
{
    // "## [1.2.0] - 2026-12-20", the brackets and the dash as that form has
    // them; a link after the version's brackets is allowed.
    static const QRegularExpression heading(
        uR"(^##\s+\[?([^\]\s]+)\]?(?:\([^)]*\))?\s+[-–—]\s+([0-9]{4}-[0-9]{2}-[0-9]{2})\b)"_s);
    // Link definitions such as "[1.2.0]: ..." commonly close a changelog of this form; without
    // this stop they would be read as lines of the last entry.
    static const QRegularExpression linkDefinition(uR"(^\s*\[[^\]]+\]:\s)"_s);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines.at(i).startsWith(u"## "_s))
            continue;
        const QRegularExpressionMatch m = heading.match(lines.at(i));
        if (!m.hasMatch())
            continue; // [Unreleased], or a heading of the file's own
        const QDate date = entryDate(m.captured(2), i, why);
        // A version heading with an impossible date ends the reading, since going on would pass
        // off an older entry as the newest.
        if (!date.isValid())
            return false;
        QStringList body;
        for (qsizetype j = i + 1; j < lines.size(); ++j) {
            const QString &line = lines.at(j);
            // "### Added" starts with neither mark, so an entry's own subheadings stay in its
            // body.
            if (line.startsWith(u"## "_s) || line.startsWith(u"# "_s) ||
                linkDefinition.match(line).hasMatch())
                break;
            body.append(line);
        }
        entry = {ChangelogEntry::Form::KeepAChangelog, versionNumber(m.captured(1)), date,
                 withoutEmptyEnds(body)};
        return true;
    }
    why = u"「## [版] - YYYY-MM-DD」の見出しがありません"_s;
    return false;
}

bool readChangeLog(const QStringList &lines, ChangelogEntry &entry, QString &why)
{
    static const QRegularExpression first(uR"(^(\S+)\s+([0-9]{4}-[0-9]{2}-[0-9]{2})\s*$)"_s);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        // Indented lines before the first version line belong to no entry and are passed over
        // along with comments and empty lines.
        if (line.trimmed().isEmpty() || line.startsWith(u'#') || isIndented(line))
            continue;
        const QRegularExpressionMatch m = first.match(line);
        // The first line that is not passed over has to be the version line. Searching further
        // down could return an older entry as the newest.
        if (!m.hasMatch()) {
            why = u"%1行目: 一番新しい版の行が「版 YYYY-MM-DD」ではありません: %2"_s.arg(i + 1).arg(
                line);
            return false;
        }
        const QDate date = entryDate(m.captured(2), i, why);
        if (!date.isValid())
            return false;
        QStringList body;
        for (qsizetype j = i + 1; j < lines.size(); ++j) {
            const QString &next = lines.at(j);
            // Any text at the left margin ends the entry, a "#" comment included; empty lines do
            // not, so paragraphs of one entry stay together.
            if (!next.trimmed().isEmpty() && !isIndented(next))
                break;
            body.append(next);
        }
        entry = {ChangelogEntry::Form::ChangeLog, versionNumber(m.captured(1)), date,
                 withoutEmptyEnds(body)};
        return true;
    }
    why = u"版の行がありません"_s;
    return false;
}

// Expects a trimmed line. "-" and "*" need a space after them, so a rule such as "---" is no item,
// while "・" needs none.
bool isItem(const QString &trimmed)
{
    return trimmed.startsWith(u"- "_s) || trimmed.startsWith(u"* "_s) ||
           trimmed.startsWith(u"・"_s);
}

// Only for text that isItem() accepts: it cuts one character for "・" and two for "- " or "* ".
QString itemText(const QString &trimmed)
{
    return trimmed.startsWith(u"・"_s) ? trimmed.mid(1).trimmed() : trimmed.mid(2).trimmed();
}

bool partOfVersion(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

} // namespace

DateStyle dateStyleOf(const QString &text)
{
    DateStyle style;
    QRegularExpressionMatch m = separatedDate().match(text);
    QString month, day;
    if (m.hasMatch()) {
        style.kind = m.captured(2) == u"-"_s ? DateStyle::Kind::Hyphens : DateStyle::Kind::Slashes;
        month = m.captured(3);
        day = m.captured(4);
    } else if (m = kanjiDate().match(text); m.hasMatch()) {
        style.kind = DateStyle::Kind::Kanji;
        month = m.captured(2);
        day = m.captured(3);
    } else {
        return style;
    }
    // One single digit is enough to turn padding off: "2026/12/5" gives false, and formatDate()
    // then writes the fifth of January as 2026/1/5.
    style.padded = month.size() == 2 && day.size() == 2;
    return style;
}

QString formatDate(QDate date, DateStyle style)
{
    // The width is a minimum, so 12 is written in full at width 1, and 5 becomes "05" at width 2.
    const int width = style.padded ? 2 : 1;
    const QString y = QString::number(date.year());
    const QString m = u"%1"_s.arg(date.month(), width, 10, QChar(u'0'));
    const QString d = u"%1"_s.arg(date.day(), width, 10, QChar(u'0'));
    switch (style.kind) {
    case DateStyle::Kind::Slashes:
        return y + u'/' + m + u'/' + d;
    case DateStyle::Kind::Hyphens:
        return y + u'-' + m + u'-' + d;
    case DateStyle::Kind::Kanji:
        return y + u'年' + m + u'月' + d + u'日';
    }
    return {};
}

// Matching a form is not enough for a valid result: "2026/02/30" matches, but QDate makes an
// invalid date of it, so callers have to test isValid().
QDate parseDate(const QString &text)
{
    QRegularExpressionMatch m = separatedDate().match(text);
    if (m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
    if (m = kanjiDate().match(text); m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return {};
}

bool decodeChangelog(QByteArrayView bytes, QString &text, QString &why)
{
    const ByteOrderMark mark = byteOrderMarkOf(bytes);
    ReadmeEncoding encoding = ReadmeEncoding::Cp932;
    CodeUnits units = CodeUnits::Bytes;
    switch (mark) {
    case ByteOrderMark::Utf32:
        why = u"1行目: UTF-32のファイルは読めません（UTF-8で保存してください）"_s;
        return false;
    case ByteOrderMark::Utf8:
        encoding = ReadmeEncoding::Utf8WithBom;
        break;
    case ByteOrderMark::Utf16LE:
        encoding = ReadmeEncoding::Utf16LE;
        units = CodeUnits::Utf16LE;
        break;
    case ByteOrderMark::Utf16BE:
        encoding = ReadmeEncoding::Utf16BE;
        units = CodeUnits::Utf16BE;
        break;
    case ByteOrderMark::None:
        // UTF-8 is tested first, and code page 932 is what remains when that test fails.
        encoding = isUtf8(bytes) ? ReadmeEncoding::Utf8 : ReadmeEncoding::Cp932;
        break;
    }
    bytes = bytes.sliced(byteOrderMarkSize(mark));
    const SplitLines split = splitLines(bytes, units);
    // UTF-16 code units take two bytes each, so an odd count means the last one is cut short.
    if (units != CodeUnits::Bytes && bytes.size() % 2 != 0) {
        why = u"%1行目: UTF-16のファイルが1バイト欠けて終わっています"_s.arg(split.size());
        return false;
    }
    QStringList lines;
    lines.reserve(split.size());
    for (int line = 1; line <= split.size(); ++line) {
        QString shown;
        lines.append(readmeLineText(split.line(line), encoding, &shown));
        if (!shown.isEmpty()) {
            why = u"%1行目: シフトJIS、UTF-8、UTF-16のどれとしても読めないバイトがあります: %2"_s
                      .arg(line)
                      .arg(shown);
            return false;
        }
    }
    // text is assigned only once every line has decoded; a failure leaves the caller's string as
    // it was.
    text = lines.join(u'\n');
    // join() puts LF between lines only, so the one ending the last line is added back here.
    if (split.endsInLineEnd && !lines.isEmpty())
        text += u'\n';
    return true;
}

QString versionNumber(const QString &version)
{
    // The digit test keeps a word such as "version" whole, and the size test guards at(1) for a
    // lone "v".
    if (version.size() >= 2 && (version.front() == u'v' || version.front() == u'V') &&
        version.at(1) >= u'0' && version.at(1) <= u'9')
        return version.mid(1);
    return version;
}

bool newestChangelogEntry(const QString &text, ChangelogEntry &entry, QString &why)
{
    QString unified = text;
    // CRLF has to go before the lone CR, or each CRLF would turn into two line ends.
    unified.replace(u"\r\n"_s, u"\n"_s);
    unified.replace(u'\r', u'\n');
    if (unified.startsWith(QChar::ByteOrderMark))
        unified.remove(0, 1);
    const QStringList lines = unified.split(u'\n');
    return keepAChangelog(lines) ? readKeepAChangelog(lines, entry, why)
                                 : readChangeLog(lines, entry, why);
}

QStringList historyEntryLines(const ChangelogEntry &entry, const QString &date,
                              const ReadmeFormat &format)
{
    return format.historyEntryLines(entry, date);
}

QStringList textHistoryEntryLines(const ChangelogEntry &entry, const QString &date)
{
    QStringList out;
    out << u"Ver %1（%2）"_s.arg(entry.version, date);
    for (const QString &line : entry.lines) {
        // Indentation is dropped here, so nested items come out at one level; the untrimmed line
        // is still needed to tell an item's continuation, which gets two full-width spaces.
        const QString t = line.trimmed();
        if (t.isEmpty())
            out << QString();
        else if (entry.form == ChangelogEntry::Form::KeepAChangelog && t.startsWith(u"#"_s))
            out << u"　["_s + QString(t).remove(QRegularExpression(u"^#+\\s*"_s)) + u']';
        else if (entry.form == ChangelogEntry::Form::KeepAChangelog && isItem(t))
            out << u"　・"_s + itemText(t);
        else if (entry.form == ChangelogEntry::Form::KeepAChangelog && isIndented(line))
            out << u"　　"_s + t;
        else
            out << u"　"_s + t;
    }
    return out;
}

QStringList markdownHistoryEntryLines(const ChangelogEntry &entry, const QString &date)
{
    QStringList out;
    out << u"### %1 (%2)"_s.arg(entry.version, date);
    if (!entry.lines.isEmpty())
        out << QString();
    for (const QString &line : entry.lines) {
        if (entry.form == ChangelogEntry::Form::KeepAChangelog) {
            // The entry itself is headed "###", so "### Added" becomes "#### Added" to stay below
            // it. Other lines keep their indentation, which carries the nesting of lists.
            out << (line.startsWith(u"#"_s) ? u"#"_s + line : line);
            continue;
        }
        // Trimming matters because Markdown can read a line indented by four spaces as code.
        const QString t = line.trimmed();
        // A line of the changelog's own text that Markdown would take for
        // a heading stays text: a "##" would start a section of its own.
        out << (isItem(t) ? u"- "_s + itemText(t) : t.startsWith(u'#') ? u'\\' + t : t);
    }
    return out;
}

bool namesVersion(const QStringList &lines, const QString &given)
{
    const QString version = versionNumber(given);
    // indexOf() finds an empty string at every position, so an empty version would seem to be
    // named.
    if (version.isEmpty())
        return false;
    // A word that names a version: "v" or "Ver" in any case, right before
    // it, and no letter before that.
    const auto marked = [](const QString &line, qsizetype at) {
        // In "Ver1.01" the "v" test fails on "r" and "ver" then matches. In "rev1.0" the "v"
        // follows a letter, so it is no mark.
        for (const QStringView mark : {u"v", u"ver"}) {
            const qsizetype from = at - mark.size();
            if (from >= 0 &&
                QStringView(line).sliced(from, mark.size()).compare(mark, Qt::CaseInsensitive) ==
                    0 &&
                (from == 0 || !line.at(from - 1).isLetter()))
                return true;
        }
        return false;
    };
    for (const QString &line : lines) {
        // A rejected hit does not end the line: looking for "1.0" in "1.0.1 and 1.0", the first
        // hit fails and the second counts.
        for (qsizetype at = line.indexOf(version); at >= 0; at = line.indexOf(version, at + 1)) {
            const qsizetype end = at + version.size();
            bool before = true;
            if (at > 0) {
                const QChar c = line.at(at - 1);
                // A dot before the hit means the tail of a longer number, as with "1.0" in
                // "2.1.0".
                before = marked(line, at) || (!partOfVersion(c) && c != u'.');
            }
            bool after = true;
            if (end < line.size()) {
                const QChar c = line.at(end);
                // A dot, hyphen or plus joins only when a letter, digit or underscore follows:
                // "1.0-beta" is another version, but the full stop in "Fixed in 1.0." is not part
                // of one.
                const bool joined = (c == u'.' || c == u'-' || c == u'+') &&
                                    end + 1 < line.size() && partOfVersion(line.at(end + 1));
                after = !partOfVersion(c) && !joined;
            }
            if (before && after)
                return true;
        }
    }
    return false;
}

} // namespace tsuzuri
