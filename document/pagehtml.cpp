// The site's page in the HTML Qt's rich text draws; see pagehtml.h.
//
// cmark-gfm writes the page; what it writes of Markdown is well formed, and
// raw HTML passes through it as the author typed it. One pass over the
// whole page reads it tag by tag: every tag is written again from what the
// allow-list keeps of it, so that nothing the author typed reaches Qt's
// parser as typed, and the site's look is given in the forms Qt draws
// (tables with border, cellpadding and bgcolor for rules, grounds and
// bars; glyphs for the task boxes).
#include "document/pagehtml.h"

#include "document/gfm.h"

#include <QBitArray>
#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace tsuzuri {

namespace {

struct Attribute
{
    QString name;
    QString value; // entities decoded
};

struct Tag
{
    QString name; // lower case
    bool closing = false;
    QList<Attribute> attributes;

    QString value(QStringView name) const
    {
        for (const Attribute &a : attributes) {
            if (a.name == name)
                return a.value;
        }
        return {};
    }
    bool has(QStringView name) const
    {
        for (const Attribute &a : attributes) {
            if (a.name == name)
                return true;
        }
        return false;
    }
};

bool isNameChar(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           c == u'-' || c == u':' || c == u'_';
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// Character references in an attribute value, as a browser reads them: the
// numeric ones and the named ones that can hide a scheme or a quote.
QString decodeEntities(QStringView in)
{
    static const QHash<QString, QString> named = {
        {u"amp"_s, u"&"_s},   {u"lt"_s, u"<"_s},   {u"gt"_s, u">"_s},
        {u"quot"_s, u"\""_s}, {u"apos"_s, u"'"_s}, {u"nbsp"_s, u"\u00a0"_s},
        {u"colon"_s, u":"_s}, {u"tab"_s, u"\t"_s}, {u"newline"_s, u"\n"_s},
    };
    QString out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] != u'&') {
            out += in[i];
            continue;
        }
        // A reference is short: look no further than its longest name.
        qsizetype semicolon = in.mid(i + 1, 32).indexOf(u';');
        if (semicolon >= 0)
            semicolon += i + 1;
        if (semicolon < 0) {
            out += in[i];
            continue;
        }
        const QStringView body = in.mid(i + 1, semicolon - i - 1);
        if (body.startsWith(u'#')) {
            bool ok = false;
            const bool hex = body.size() > 1 && (body[1] == u'x' || body[1] == u'X');
            const uint code = body.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
            if (ok && code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF)) {
                out += QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1);
                i = semicolon;
                continue;
            }
        } else if (const auto it = named.constFind(body.toString().toLower());
                   it != named.constEnd()) {
            out += *it;
            i = semicolon;
            continue;
        }
        out += in[i];
    }
    return out;
}

QString escapeText(const QString &text)
{
    return text.toHtmlEscaped();
}

QString attribute(const QString &name, const QString &value)
{
    return u" %1=\"%2\""_s.arg(name, value.toHtmlEscaped());
}

// Searches of the page that remember, for each thing sought, where it was
// last found from where: a page of many tags never closed is still read in
// time proportional to its length.
class Finder
{
public:
    explicit Finder(QStringView in) : in_(in) {}

    qsizetype find(const QString &needle, qsizetype from,
                   Qt::CaseSensitivity cs = Qt::CaseSensitive)
    {
        Found &known = found_[cs == Qt::CaseSensitive ? needle : u'\x01' + needle];
        // Nothing lies between where the last search started and what it
        // found (or the end).
        if (known.valid && from >= known.from && (known.at < 0 || from <= known.at))
            return known.at;
        known = {true, from, in_.indexOf(needle, from, cs)};
        return known.at;
    }

private:
    struct Found
    {
        bool valid = false;
        qsizetype from = 0;
        qsizetype at = -1;
    };
    QStringView in_;
    QHash<QString, Found> found_;
};

// Reads the tag that starts at in[at] ('<'). Answers the position after it,
// or -1 when no tag starts there (the '<' is then text). A tag read from
// where its next attribute starts ends the same way whichever '<' it began
// at, so the places from which the page's end was reached without a '>'
// are marked in @p endless, and a later tag that comes to one of them is
// no tag at once: a page of tags never ended is read in linear time.
qsizetype readTag(QStringView in, Finder &finder, QBitArray &endless, qsizetype at, Tag &tag)
{
    QList<qsizetype> visited;
    const auto noTag = [&] {
        for (qsizetype place : std::as_const(visited))
            endless.setBit(place);
        return qsizetype(-1);
    };
    const qsizetype n = in.size();
    // Without a '>' to come, nothing more is a tag.
    if (finder.find(u">"_s, at) < 0)
        return -1;
    qsizetype i = at + 1;
    if (i < n && in[i] == u'/') {
        tag.closing = true;
        ++i;
    }
    if (i >= n || !isAsciiLetter(in[i]))
        return -1;
    const qsizetype nameStart = i;
    while (i < n && isNameChar(in[i]))
        ++i;
    tag.name = in.mid(nameStart, i - nameStart).toString().toLower();
    for (;;) {
        while (i < n && isBlank(in[i]))
            ++i;
        if (i >= n || endless.testBit(i))
            return noTag();
        visited.append(i);
        if (in[i] == u'>')
            return i + 1;
        if (in[i] == u'/') {
            ++i;
            continue;
        }
        const qsizetype attributeStart = i;
        while (i < n && !isBlank(in[i]) && in[i] != u'>' && in[i] != u'/' && in[i] != u'=')
            ++i;
        if (i == attributeStart) { // a stray '='
            ++i;
            continue;
        }
        Attribute a{in.mid(attributeStart, i - attributeStart).toString().toLower(), {}};
        while (i < n && isBlank(in[i]))
            ++i;
        if (i < n && in[i] == u'=') {
            ++i;
            while (i < n && isBlank(in[i]))
                ++i;
            if (i < n && (in[i] == u'"' || in[i] == u'\'')) {
                const qsizetype close = finder.find(QString(in[i]), i + 1);
                if (close < 0)
                    return noTag();
                a.value = decodeEntities(in.mid(i + 1, close - i - 1));
                i = close + 1;
            } else {
                const qsizetype valueStart = i;
                while (i < n && !isBlank(in[i]) && in[i] != u'>')
                    ++i;
                a.value = decodeEntities(in.mid(valueStart, i - valueStart));
            }
        }
        if (!tag.closing)
            tag.attributes.append(a);
    }
}

// The scheme of an address as a browser would find it: control characters
// and blanks, which browsers skip, taken out first.
QString schemeOf(const QString &address)
{
    QString plain;
    for (QChar c : address) {
        if (c.unicode() > 0x20 && c.unicode() != 0x7f)
            plain += c;
    }
    static const QRegularExpression scheme(u"^([A-Za-z][A-Za-z0-9+.\\-]*):"_s);
    const QRegularExpressionMatch m = scheme.match(plain);
    return m.hasMatch() ? m.captured(1).toLower() : QString();
}

bool fromElsewhere(const QString &address)
{
    return !schemeOf(address).isEmpty() || address.trimmed().startsWith(u"//"_s) ||
           address.trimmed().startsWith(u"\\\\"_s);
}

// The elements the site drops with everything in them: code, styles,
// frames and what is hidden.
const QSet<QString> &droppedWithContent()
{
    static const QSet<QString> names = {
        u"script"_s,   u"style"_s,     u"iframe"_s,   u"frame"_s,  u"frameset"_s,
        u"noscript"_s, u"textarea"_s,  u"title"_s,    u"xmp"_s,    u"noembed"_s,
        u"noframes"_s, u"plaintext"_s, u"template"_s, u"object"_s, u"applet"_s,
        u"select"_s,   u"svg"_s,       u"math"_s,     u"head"_s,
    };
    return names;
}

// Inline elements the site keeps, as Qt names them.
const QHash<QString, QString> &inlineElements()
{
    static const QHash<QString, QString> names = {
        {u"b"_s, u"b"_s},       {u"strong"_s, u"b"_s},    {u"i"_s, u"i"_s},
        {u"em"_s, u"i"_s},      {u"cite"_s, u"i"_s},      {u"dfn"_s, u"i"_s},
        {u"var"_s, u"i"_s},     {u"s"_s, u"s"_s},         {u"strike"_s, u"s"_s},
        {u"del"_s, u"s"_s},     {u"ins"_s, u"u"_s},       {u"sup"_s, u"sup"_s},
        {u"sub"_s, u"sub"_s},   {u"kbd"_s, u"kbd"_s},     {u"tt"_s, u"code"_s},
        {u"samp"_s, u"code"_s}, {u"small"_s, u"small"_s},
    };
    return names;
}

// Where a new block starts, an open paragraph ends, as HTML has it.
const QSet<QString> &closesParagraph()
{
    static const QSet<QString> names = {
        u"p"_s,          u"div"_s, u"h1"_s, u"h2"_s,      u"h3"_s,      u"h4"_s,
        u"h5"_s,         u"h6"_s,  u"ul"_s, u"ol"_s,      u"table"_s,   u"pre"_s,
        u"blockquote"_s, u"dl"_s,  u"hr"_s, u"details"_s, u"summary"_s, u"section"_s,
    };
    return names;
}

struct Alert
{
    const char16_t *keyword;
    const char16_t *title; // as the site titles it
    const char16_t *colour;
};

constexpr Alert alerts[] = {
    {u"NOTE", u"Note", u"#0969da"},           {u"TIP", u"Tip", u"#1a7f37"},
    {u"IMPORTANT", u"Important", u"#8250df"}, {u"WARNING", u"Warning", u"#9a6700"},
    {u"CAUTION", u"Caution", u"#d1242f"},
};

// A quote bar and what stands beside it: a table of one row, the bar a
// narrow cell with a ground of its own, for Qt draws no border on one side
// of a block.
QString barredBox(const QString &colour, const QString &textColour)
{
    return u"<table width=\"100%\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\" "
           u"style=\"margin-bottom: 12px\">"
           u"<tr><td width=\"4\" bgcolor=\"%1\"></td><td width=\"12\"></td>"
           u"<td style=\"color: %2\">"_s.arg(colour, textColour);
}

const QString barredBoxEnd = u"</td></tr></table>"_s;

// Anchors as the site gives its headings: lower case, blanks as "-", and
// the punctuation dropped; a repeated one numbered.
QString headingAnchor(QString text, QHash<QString, int> &taken)
{
    static const QRegularExpression tags(u"<[^>]*>"_s);
    text = decodeEntities(text.remove(tags)).trimmed().toLower();
    QString anchor;
    for (QChar c : std::as_const(text)) {
        if (c.isLetterOrNumber() || c.isMark() || c == u'-' || c == u'_')
            anchor += c;
        else if (c == u' ')
            anchor += u'-';
    }
    const int seen = taken.value(anchor, 0);
    taken.insert(anchor, seen + 1);
    return seen == 0 ? anchor : anchor + u'-' + QString::number(seen);
}

class PageWriter
{
public:
    explicit PageWriter(QStringView in) : in_(in), finder_(in), endless_(in.size() + 1) {}

    QString run()
    {
        qsizetype i = 0;
        const qsizetype n = in_.size();
        while (i < n) {
            const qsizetype lt = in_.indexOf(u'<', i);
            if (lt < 0) {
                text(in_.mid(i));
                break;
            }
            text(in_.mid(i, lt - i));
            i = markup(lt);
        }
        while (!open_.isEmpty())
            closeTop();
        return out_;
    }

private:
    struct Open
    {
        QString name;
        QString closing;
        bool pre = false;
        bool table = false;   // its markup holds a table of ours or the author's
        bool skipped = false; // a table left out, its cells with it
    };

    void text(QStringView text)
    {
        out_ += text;
        if (!text.trimmed().isEmpty())
            afterBlock_ = false;
    }

    // Reads what starts at in_[at] ('<') and answers where reading goes on.
    qsizetype markup(qsizetype at)
    {
        const QStringView rest = in_.mid(at);
        if (rest.startsWith(u"<!--")) {
            const qsizetype end = finder_.find(u"-->"_s, at + 4);
            return end < 0 ? at + 4 : end + 3;
        }
        if (rest.startsWith(u"<!") || rest.startsWith(u"<?")) {
            const qsizetype end = finder_.find(u">"_s, at);
            return end < 0 ? at + 2 : end + 1;
        }
        Tag tag;
        const qsizetype after = readTag(in_, finder_, endless_, at, tag);
        if (after < 0) {
            out_ += u"&lt;"_s;
            return at + 1;
        }
        if (tag.closing) {
            close(tag.name);
            return after;
        }
        if (droppedWithContent().contains(tag.name))
            return afterElement(tag.name, after);
        return start(tag, after);
    }

    // Past the end tag of @p name, or, with none, just past its start tag:
    // an element never closed takes nothing else with it.
    qsizetype afterElement(const QString &name, qsizetype from)
    {
        const QString endTag = u"</"_s + name;
        for (qsizetype at = finder_.find(endTag, from, Qt::CaseInsensitive); at >= 0;
             at = finder_.find(endTag, at + 1, Qt::CaseInsensitive)) {
            const qsizetype next = at + endTag.size();
            if (next < in_.size() && isNameChar(in_[next]))
                continue;
            const qsizetype end = finder_.find(u">"_s, next);
            return end < 0 ? in_.size() : end + 1;
        }
        return from;
    }

    qsizetype start(const Tag &tag, qsizetype after)
    {
        const QString &name = tag.name;
        if (closesParagraph().contains(name) && !open_.isEmpty() && open_.last().name == u"p")
            closeTop();
        // Qt would draw a picture that follows a heading on the heading's
        // line: it starts a paragraph of its own, as a browser draws it.
        if (name == u"img" && afterBlock_)
            open(u"p"_s, u"<p>"_s, u"</p>"_s);
        afterBlock_ = false;
        if (const auto it = inlineElements().constFind(name); it != inlineElements().constEnd()) {
            open(name, u"<%1>"_s.arg(*it), u"</%1>"_s.arg(*it));
            return after;
        }
        if (name == u"a") {
            const QString href = tag.value(u"href").trimmed();
            const QString anchor = tag.has(u"name") ? tag.value(u"name") : tag.value(u"id");
            const QString named = anchor.isEmpty() ? QString() : attribute(u"name"_s, anchor);
            // Only a link is drawn as one: a place's name stands before its
            // text, and a link whose address is dropped is its text.
            if (tag.has(u"href") && keepsAddress(href)) {
                open(name, u"<a"_s + attribute(u"href"_s, href) + named + u'>', u"</a>"_s);
            } else {
                if (!named.isEmpty())
                    out_ += u"<a"_s + named + u"></a>"_s;
                open(name, {}, {});
            }
        } else if (name == u"img") {
            picture(tag);
        } else if (name == u"br") {
            out_ += u"<br />"_s;
        } else if (name == u"hr") {
            out_ += u"<hr />"_s;
        } else if (name == u"input") {
            // A task list's box, drawn ticked or not.
            if (tag.value(u"type").compare(u"checkbox"_s, Qt::CaseInsensitive) == 0)
                out_ += tag.has(u"checked") ? u"<span class=\"task\">\u2611</span>"_s
                                            : u"<span class=\"task\">\u2610</span>"_s;
        } else if (name == u"p" || name == u"div" || name == u"dt" || name == u"dd" ||
                   name == u"dl") {
            QString markup = u'<' + name;
            if (tag.has(u"align"))
                markup += attribute(u"align"_s, tag.value(u"align"));
            open(name, markup + u'>', u"</"_s + name + u'>');
        } else if (name.size() == 2 && name[0] == u'h' && name[1] >= u'1' && name[1] <= u'6') {
            heading(tag, after);
        } else if (name == u"blockquote") {
            return quote(after);
        } else if (name == u"pre") {
            // The code's tinted ground is a table cell's, which Qt fills
            // edge to edge.
            open(name,
                 u"<table width=\"100%\" border=\"0\" cellspacing=\"0\" cellpadding=\"8\" "
                 u"bgcolor=\"#f6f8fa\" style=\"margin-bottom: 12px\"><tr><td><pre>"_s,
                 u"</pre></td></tr></table>"_s, true);
        } else if (name == u"code") {
            // Within a code block the block's ground stands.
            if (inPre_ > 0)
                open(name, {}, {});
            else
                open(name, u"<code>"_s, u"</code>"_s);
        } else if (name == u"table") {
            open(name,
                 u"<table border=\"1\" cellspacing=\"0\" cellpadding=\"6\" "
                 u"style=\"border-collapse: collapse; border-style: solid; "
                 u"border-color: #d0d7de; margin-bottom: 12px\">"_s,
                 u"</table>"_s);
        } else if (name == u"th" || name == u"td") {
            QString markup = u'<' + name;
            if (name == u"th")
                markup += attribute(u"bgcolor"_s, u"#f6f8fa"_s);
            for (const char16_t *kept : {u"align", u"valign", u"colspan", u"rowspan", u"width"}) {
                if (tag.has(kept))
                    markup += attribute(QString::fromUtf16(kept), tag.value(kept));
            }
            open(name, markup + u'>', u"</"_s + name + u'>');
        } else if (name == u"ul") {
            // A task list shows its boxes in place of the bullets.
            static const QRegularExpression task(u"\\s*<li>\\s*<input type=\"checkbox\""_s);
            const bool tasks = task.match(in_, after, QRegularExpression::NormalMatch,
                                          QRegularExpression::AnchorAtOffsetMatchOption)
                                   .hasMatch();
            open(name, tasks ? u"<ul style=\"list-style-type: none\">"_s : u"<ul>"_s, u"</ul>"_s);
        } else if (name == u"tr" || name == u"thead" || name == u"tbody" || name == u"tfoot" ||
                   name == u"caption") {
            open(name, u'<' + name + u'>', u"</"_s + name + u'>');
        } else if (name == u"ol") {
            QString markup = u"<ol"_s;
            bool ok = false;
            const int first = tag.value(u"start").toInt(&ok);
            if (ok)
                markup += attribute(u"start"_s, QString::number(first));
            open(name, markup + u'>', u"</ol>"_s);
        } else if (name == u"li") {
            QString markup = u"<li>"_s;
            if (tag.has(u"id"))
                markup += u"<a"_s + attribute(u"name"_s, tag.value(u"id")) + u"></a>"_s;
            open(name, markup, u"</li>"_s);
        } else if (name == u"section") {
            // The footnotes, under a rule at the page's foot.
            if (tag.value(u"class").split(u' ').contains(u"footnotes"_s))
                open(name, u"<hr /><div style=\"font-size: small\">"_s, u"</div>"_s);
        } else if (name == u"details") {
            // Qt cannot fold: the details show opened.
            open(name, u"<div>"_s, u"</div>"_s);
        } else if (name == u"summary") {
            open(name, u"<p>\u25bc "_s, u"</p>"_s);
        }
        // Every other tag is left out and its content kept, as the site
        // keeps the text of what it does not allow.
        return after;
    }

    // Addresses a link keeps: those a click may open outside, and those
    // within the page or beside the read-me, which a hover shows.
    static bool keepsAddress(const QString &address)
    {
        const QString scheme = schemeOf(address);
        return scheme.isEmpty() || scheme == u"http" || scheme == u"https" || scheme == u"mailto";
    }

    void picture(const Tag &tag)
    {
        const QString source = tag.value(u"src").trimmed();
        if (source.isEmpty() || fromElsewhere(source)) {
            out_ += escapeText(tag.value(u"alt"));
            return;
        }
        // An address from the repository's top is taken from the read-me's
        // folder, where the site's top usually is.
        qsizetype slashes = 0;
        while (slashes < source.size() && source[slashes] == u'/')
            ++slashes;
        QString markup = u"<img"_s + attribute(u"src"_s, source.mid(slashes));
        for (const char16_t *kept : {u"alt", u"width", u"height", u"align"}) {
            if (tag.has(kept))
                markup += attribute(QString::fromUtf16(kept), tag.value(kept));
        }
        out_ += markup + u" />"_s;
    }

    void heading(const Tag &tag, qsizetype after)
    {
        const QString &name = tag.name;
        QString markup = u'<' + name;
        if (tag.has(u"align"))
            markup += attribute(u"align"_s, tag.value(u"align"));
        markup += u'>';
        const qsizetype end = finder_.find(u"</"_s + name, after, Qt::CaseInsensitive);
        if (end >= 0 && end - after < 4096) {
            const QString anchor = headingAnchor(in_.mid(after, end - after).toString(), anchors_);
            if (!anchor.isEmpty())
                markup += u"<a"_s + attribute(u"name"_s, anchor) + u"></a>"_s;
        }
        // The site rules off the first two levels.
        const bool ruled = name == u"h1" || name == u"h2";
        open(name, markup, u"</"_s + name + u'>' + (ruled ? u"<hr />"_s : QString()));
    }

    // A block quote with its bar, or, where its first line is an alert's
    // keyword alone, the alert's titled box.
    qsizetype quote(qsizetype after)
    {
        static const QRegularExpression keyword(
            u"\\s*<p>\\[!(NOTE|TIP|IMPORTANT|WARNING|CAUTION)\\][ \\t]*(\\n|</p>)"_s,
            QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m =
            keyword.match(in_, after, QRegularExpression::NormalMatch,
                          QRegularExpression::AnchorAtOffsetMatchOption);
        if (!m.hasMatch()) {
            open(u"blockquote"_s, barredBox(u"#d0d7de"_s, u"#59636e"_s), barredBoxEnd);
            return after;
        }
        const QString word = m.captured(1).toUpper();
        for (const Alert &alert : alerts) {
            if (word != QStringView(alert.keyword))
                continue;
            const QString colour = QString::fromUtf16(alert.colour);
            open(u"blockquote"_s,
                 barredBox(colour, u"#1f2328"_s) + u"<p style=\"color: %1\"><b>%2</b></p>"_s.arg(
                                                       colour, QString::fromUtf16(alert.title)),
                 barredBoxEnd);
        }
        // The rest of the keyword's paragraph, when it goes on.
        if (m.captured(2) == u"\n")
            open(u"p"_s, u"<p>"_s, u"</p>"_s);
        return m.capturedEnd();
    }

    void open(const QString &name, const QString &markup, const QString &closing, bool pre = false)
    {
        // Deeper than any page is written, elements are left out, their
        // content kept: Qt's parser is not made for nesting without end.
        if (open_.size() >= maximumDepth)
            return;
        const bool table = markup.contains(u"<table"_s);
        if (table && tables_ >= maximumTableDepth) {
            // Qt lays out tables within tables in time that doubles with
            // each level: deeper down, quotes and code are drawn without
            // their tables, and tables are left out, their cells' text kept.
            if (name == u"blockquote") {
                open(name, u"<blockquote>"_s, u"</blockquote>"_s);
            } else if (name == u"pre") {
                open(name, u"<pre>"_s, u"</pre>"_s, true);
            } else if (name == u"table") {
                open_.append({name, {}, false, false, true});
                ++openCount_[name];
                ++skippedTables_;
            }
            return;
        }
        // Cells outside a table are left out as the table would be.
        if ((name == u"tr" || name == u"td" || name == u"th" || name == u"thead" ||
             name == u"tbody" || name == u"tfoot" || name == u"caption") &&
            (openCount_.value(u"table"_s) == 0 || skippedTables_ > 0))
            return;
        out_ += markup;
        open_.append({name, closing, pre, table});
        ++openCount_[name];
        if (pre)
            ++inPre_;
        if (table)
            ++tables_;
    }

    void closeTop()
    {
        const Open top = open_.takeLast();
        --openCount_[top.name];
        if (top.table)
            --tables_;
        if (top.skipped)
            --skippedTables_;
        out_ += top.closing;
        afterBlock_ = closesParagraph().contains(top.name);
        if (top.pre)
            --inPre_;
    }

    // An end tag closes its element and what is still open within it; one
    // whose element is not open is left out.
    void close(const QString &name)
    {
        if (openCount_.value(name) == 0)
            return;
        for (qsizetype i = open_.size() - 1; i >= 0; --i) {
            if (open_.at(i).name != name)
                continue;
            while (open_.size() > i)
                closeTop();
            return;
        }
    }

    QStringView in_;
    Finder finder_;
    QBitArray endless_;
    QString out_;
    static constexpr qsizetype maximumDepth = 256;
    static constexpr int maximumTableDepth = 8;
    int tables_ = 0;
    int skippedTables_ = 0;
    QList<Open> open_;
    QHash<QString, int> openCount_;
    int inPre_ = 0;
    // Whether the last thing written closed a block.
    bool afterBlock_ = false;
    QHash<QString, int> anchors_;
};

} // namespace

QString sitePageHtml(QByteArrayView markdown)
{
    const QString html = gfmHtml(markdown, GfmDocument::Reading::Page);
    return PageWriter(html).run();
}

QString sitePageStyleSheet()
{
    // Qt takes the first face of a list that the system has, and draws what
    // it lacks from the next; Consolas and DejaVu Sans Mono are the fixed
    // faces of Windows and Linux, the Gothic faces then draw Japanese.
    const QString fixed = u"font-family: 'Consolas', 'DejaVu Sans Mono', 'Liberation Mono', "
                          u"'Noto Sans Mono', 'ＭＳ ゴシック', 'MS Gothic', 'IPAGothic', "
                          u"'Noto Sans Mono CJK JP', monospace;"_s;
    return u"code, kbd { %1 background-color: #eff1f3; }\n"
           u"pre { %1 }\n"
           u"h1, h2 { margin-bottom: 2px; }\n"
           u"a { color: #0969da; text-decoration: none; }\n"
           u".task { font-family: 'Segoe UI Symbol', 'DejaVu Sans', 'Noto Sans Symbols 2'; }\n"_s
               .arg(fixed);
}

bool opensOutside(const QUrl &address)
{
    const QString scheme = address.scheme().toLower();
    if (scheme == u"mailto")
        return !address.path().isEmpty();
    return (scheme == u"http" || scheme == u"https") && !address.host().isEmpty();
}

} // namespace tsuzuri
