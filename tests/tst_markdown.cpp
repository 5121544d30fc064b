// The Markdown read-me, checked by cmark-gfm, the reader GitHub publishes,
// with the site's extensions, rather than by our own reading of it.
#include "document/gfm.h"
#include "document/markdownreadme.h"
#include "document/sectionmerge.h"
#include "document/textlayout.h"
#include "fixtures.h"
#include "platform/cp932.h"

#include <QRegularExpression>
#include <QStringEncoder>
#include <QTest>
#include <QUrl>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace tsuzuri;

namespace {

// What cmark-gfm makes of @p markdown as HTML.
QString toHtml(const QString &markdown)
{
    return gfmHtml(markdown.toUtf8());
}

// The text as cmark-gfm's HTML writer escapes it.
QString escapedHtml(const QString &text)
{
    QString out;
    for (QChar c : text) {
        // Each character is looked at once, so the "&" of an entity just written is not escaped
        // again: "a<b&c" gives "a&lt;b&amp;c". An apostrophe passes through as it is, since the
        // writer leaves it alone too.
        switch (c.unicode()) {
        case u'&':
            out += u"&amp;"_s;
            break;
        case u'<':
            out += u"&lt;"_s;
            break;
        case u'>':
            out += u"&gt;"_s;
            break;
        case u'"':
            out += u"&quot;"_s;
            break;
        default:
            out += c;
        }
    }
    return out;
}

// @p html with each link whose target is its own text (an address written
// as a link, a mail address that GitHub's reader links in running text)
// replaced by that text; a link to anything else stays, so that a
// comparison fails on it.
QString withoutLinksToTheirText(const QString &html)
{
    // Compiled once for all calls. The text part takes no "<", so a link with markup or a picture
    // inside it does not match and stays in the HTML, where the comparison then meets it.
    static const QRegularExpression link(u"<a href=\"([^\"]*)\">([^<]*)</a>"_s);
    QString out;
    // The end of the last link handled. Each round copies the HTML between there and the next
    // link, and the return statement adds what follows the last one; with no link at all the HTML
    // comes back unchanged.
    qsizetype from = 0;
    for (const QRegularExpressionMatch &m : link.globalMatch(html)) {
        out += html.sliced(from, m.capturedStart() - from);
        // The target as the browser follows it: cmark-gfm writes a character
        // outside ASCII as its UTF-8 bytes in "%" escapes.
        const QString text = m.captured(2);
        // Both sides are decoded, so an address typed with "%7E" still equals its own target.
        // Neither side is unescaped from HTML: an "&" stands as "&amp;" in the target and in the
        // text, so the two compare alike.
        const QString target = QUrl::fromPercentEncoding(m.captured(1).toUtf8());
        const QString typed = QUrl::fromPercentEncoding(text.toUtf8());
        const bool toText = target == typed || target == u"mailto:"_s + typed;
        out += toText ? text : m.captured();
        from = m.capturedEnd();
    }
    return out + html.sliced(from);
}

settei withEveryValue(const QString &value)
{
    // The fields not listed below keep the worked example's values. The ten that are listed are
    // the title and the nine list entries, which is why the tests compare with ten equal values
    // when reading back.
    settei s = examples::readme();
    for (QString *field : {&s.title, &s.sakusya, &s.ver, &s.nitiji, &s.Combo1, &s.Combo2, &s.Combo3,
                           &s.Combo4, &s.hp, &s.mail})
        *field = value;
    // The value stands alone, at the end of a heading and at its start, because Markdown treats
    // the same characters differently there. For "#" the headings are "#", "前#" and "#後", and the
    // first two could lose their mark as a closing sequence.
    s.List2 = {value, u"前"_s + value, value + u"後"_s};
    return s;
}

QByteArray filledFixture()
{
    return examples::fixture(u"readme-filled.md"_s);
}

// The lines of @p bytes split at LF, without the empty piece after the last.
QList<QByteArray> linesOf(const QByteArray &bytes)
{
    // Only one empty piece goes: "a\n\n" gives "a" and "", and empty input gives no lines. A CR
    // stays at the end of its line. Text with and without a final LF gives the same list, so a
    // test that cares about the last line end has to check it separately.
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

// Qt Test runs a slot named with "_data" before the slot of the same name without it, and then
// runs the latter once for each row. The two names must therefore change together. The document's
// rows are built from fixtures and small replacements in them, so many line numbers below depend
// on the fixtures' exact lines.
class TestMarkdown : public QObject
{
    Q_OBJECT

private slots:
    void shouldComposeTheWorkedExampleExactly();
    void shouldShowEveryValueAsTypedInGfm_data();
    void shouldShowEveryValueAsTypedInGfm();
    void shouldShowCarriedTextLinesAsTheyStood_data();
    void shouldShowCarriedTextLinesAsTheyStood();
    void shouldLinkAnAddressAsTyped_data();
    void shouldLinkAnAddressAsTyped();
    void shouldReadBackWhatItComposes_data();
    void shouldReadBackWhatItComposes();
    void shouldWriteANulAsTheCharacterAReaderShows_data();
    void shouldWriteANulAsTheCharacterAReaderShows();
    void shouldReadSectionsAsCommonMarkDoes();
    void shouldUpdateKeepingEveryLineTheAuthorWrote();
    void shouldUpdateAnUntouchedSkeletonToAFreshOne();
    void shouldKeepTheLineUnderASetextHeading_data();
    void shouldKeepTheMarkupOfAValueLeftAsItWas();
    void shouldKeepTheLineUnderASetextHeading();
    void shouldKeepWhatEditorsLeave_data();
    void shouldKeepWhatEditorsLeave();
    void shouldRefuseFilesNotInTheLayout_data();
    void shouldRefuseFilesNotInTheLayout();
    void shouldNameUtf16InTheRefusal_data();
    void shouldNameUtf16InTheRefusal();
    void shouldReadALineOfImageOpenersInBoundedWork();
    void shouldNotUpdateAFileEndingInAnOpenBlock();
    void shouldPutAnEmptyLineBeforeEveryAddedSection_data();
    void shouldPutAnEmptyLineBeforeEveryAddedSection();
    void shouldKeepTheFilesLineEnds_data();
    void shouldKeepTheFilesLineEnds();
};

void TestMarkdown::shouldComposeTheWorkedExampleExactly()
{
    const QByteArray expected = examples::fixture(u"readme-example.md"_s);
    // The fixture's own start is checked first, so a comparison with the wrong or an empty file
    // fails here with a clear cause.
    QVERIFY(expected.startsWith("# SampleApp\n\n- 作成者: sample\n"));
    QCOMPARE(composeMarkdown(examples::readme()).toUtf8(), expected);
    // Composed text and fixture are equal by now, so looking for CR in one of them covers both:
    // the composer ends its lines with LF on every platform.
    QVERIFY(!expected.contains('\r'));
}

void TestMarkdown::shouldShowEveryValueAsTypedInGfm_data()
{
    QTest::addColumn<QString>("value");
    // Each value would mean something to a Markdown reader at the start of a line, at its end or
    // within it, or would lose blanks there. The rows also feed the read-back test, so a value
    // added here has to be shown as typed and also be read back unchanged.
    const QStringList values = {
        u"*強調*"_s,
        u"**太字** と _下線_ と __二重__"_s,
        u"`コード` と ``二重``"_s,
        u"[リンク](http://example.com) と ![画像](x.png)"_s,
        u"<script>alert(1)</script>"_s,
        u"<http://example.com> <a@b.jp>"_s,
        u"#"_s,
        u"##"_s,
        u"見出し #"_s,
        u"C#"_s,
        u"a ### "_s,
        u"1. 番号付き"_s,
        u"1) 番号付き"_s,
        u"- 箇条書き"_s,
        u"+ 箇条書き"_s,
        u"* 箇条書き"_s,
        u"> 引用"_s,
        u"---"_s,
        u"==="_s,
        u"***"_s,
        u"    字下げ"_s,
        u"```"_s,
        u"~~~ 取り消し ~~"_s,
        u"\\"_s,
        u"末尾\\"_s,
        u"\\*"_s,
        u"&amp; &#35; &copy"_s,
        u"AT&T"_s,
        u"末尾の空白  "_s,
        u" "_s,
        u"  先頭の空白"_s,
        u"タブ\tの間"_s,
        u"| 表 | です |"_s,
        u"[参照]: http://example.com"_s,
        u"<!-- コメント -->"_s,
        u"改\n行"_s,
        u"全角　空白　"_s,
        u"http://example.com/a_b_c"_s,
        u"詳しくは http://example.com/~a_b/ と www.example.com/~c_d を"_s,
        u"(www.example.com) *www.example.com*"_s,
        u"http://"_s,
        u"http://example.jp/a b"_s,
        u"http://example.jp/<a>"_s,
        u"a&b@example.jp"_s,
        u"作者 a_b@example.jp まで"_s,
        QString(),
    };
    // The value doubles as the row's name, so a failure shows which text broke. The empty value
    // needs a name of its own.
    for (const QString &value : values)
        QTest::newRow(value.isEmpty() ? "empty" : value.toUtf8().constData()) << value;
}

void TestMarkdown::shouldShowEveryValueAsTypedInGfm()
{
    QFETCH(QString, value);
    const settei s = withEveryValue(value);
    // The whole HTML is built and compared, not searched for parts, so a value that opens a block,
    // ends the list early or adds an element fails even when its own text shows correctly.
    QString expected = u"<h1>"_s + escapedHtml(value) + u"</h1>\n<ul>\n"_s;
    for (const QString &label : markdownLabels()) {
        // An empty value leaves no blank after the colon, as in "MAIL:". A value of one blank is
        // not empty: it expects the colon, the separating blank and the blank itself, so blanks at
        // the ends have to survive.
        const QString text = value.isEmpty() ? label + u':' : label + u": "_s + value;
        expected += u"<li>"_s + escapedHtml(text) + u"</li>\n"_s;
    }
    expected += u"</ul>\n"_s;
    // The headings come from the settings rather than from the value, which covers the two
    // variants with a character before and after it.
    for (const QString &heading : s.List2)
        expected += u"<h2>"_s + escapedHtml(heading) + u"</h2>\n"_s;
    // Links are reduced to their text before comparing, because an address may be shown as a link
    // so long as it leads to what was typed.
    QCOMPARE(withoutLinksToTheirText(toHtml(composeMarkdown(s))), expected);
}

void TestMarkdown::shouldShowCarriedTextLinesAsTheyStood_data()
{
    QTest::addColumn<QStringList>("lines");
    // Gives the rows below a QStringList from a braced list, which the stream operator of the row
    // could not deduce by itself.
    const auto row = [](const char *name, const QStringList &lines) {
        QTest::newRow(name) << lines;
    };
    // What would start a block at a line's start, first line or not.
    for (const QString &line : {u"# 見出しではない"_s,
                                u"###"_s,
                                u"> 引用ではない"_s,
                                u"- 箇条書きではない"_s,
                                u"+ 同じく"_s,
                                u"* 同じく"_s,
                                u"1. 番号付きではない"_s,
                                u"2) 同じく"_s,
                                u"2000/04/01"_s,
                                u"---"_s,
                                u"***"_s,
                                u"___"_s,
                                u"- - -"_s,
                                u"==="_s,
                                u"```"_s,
                                u"~~~"_s,
                                u"<div>"_s,
                                u"<!-- 注釈 -->"_s,
                                u"[a]: http://example.jp/"_s,
                                u"| 版 | 日付 |"_s,
                                u":--"_s}) {
        const QByteArray name = line.toUtf8();
        // The line is the first of its paragraph here, where a list marker, a fence or a link
        // definition would take effect.
        QTest::newRow(name.constData()) << QStringList{line};
        // Under another line the dangers differ: "---" and "===" would turn "本文" into a heading,
        // while a link definition cannot interrupt a paragraph. Both positions are needed, as
        // escaping that is right for one may be missing in the other.
        QTest::newRow(("after a line: " + name).constData()) << QStringList{u"本文"_s, line};
    }
    // Three lines make a table only together: a header, a delimiter row with as many cells, and a
    // body row. None of them would do so alone.
    row("a table", {u"版 | 日付"_s, u"--|--"_s, u"1.00 | 2000/04/01"_s});
    row("a setext underline", {u"見出し？"_s, u"-----"_s});
    row("inline markup", {u"*強調* _下線_ **太字** `コード` ~~取消~~ \\ [a](b) ![絵](c.png)"_s});
    row("HTML and references", {u"<b>太</b> &amp; &copy; &#35; a<b"_s});
    row("addresses",
        {u"http://www.example.ne.jp/~sample/soft_dl/?a=1&ref=x"_s,
         u"www.example.jp と https://example.jp:8080/#dl"_s, u"sample_1@example.ne.jp"_s});
    // A backslash before a line end is Markdown's hard line break, so unescaped it would vanish
    // from the path while the break still looked right.
    row("a backslash at the end", {u"C:\\Program Files\\"_s, u"次の行"_s});
    // Four blanks would start indented code, two would be dropped at the start of a line, and the
    // full-width blank is no Markdown blank at all. Each has to show as wide as it was.
    row("indented", {u"    字下げ4つ"_s, u"  字下げ2つ"_s, u"　全角で字下げ"_s});
    row("columns", {u"名前      版"_s, u"TSUZURI   1.00"_s});
    row("trailing blanks", {u"行末に空白 "_s, u"次の行  "_s});
    // Seven lines give three paragraphs: "一段落目" and "続き" joined by a break, then "二段落目", then
    // "三段落目". Two empty lines in a row separate like one, and so does the line of two blanks.
    row("paragraphs",
        {u"一段落目"_s, u"続き"_s, QString(), QString(), u"二段落目"_s, u"  "_s, u"三段落目"_s});
    // 800 characters of openers without a match, which must come out as plain text in one
    // paragraph.
    row("a long line of markup", {QString(u"*_[`"_s).repeated(200)});
}

void TestMarkdown::shouldShowCarriedTextLinesAsTheyStood()
{
    QFETCH(QStringList, lines);
    // One paragraph for each run of lines that are not blank, each line
    // of it ended by a line break but the last, its text as it stood (the
    // blanks at its end aside); blanks that a browser would fold are
    // no-break spaces, which show as spaces.
    QString expected;
    QStringList paragraph;
    // Does nothing when no line is waiting, so leading blank lines and several in a row add no
    // empty paragraph.
    const auto flush = [&] {
        if (!paragraph.isEmpty())
            expected += u"<p>"_s + paragraph.join(u"<br />\n"_s) + u"</p>\n"_s;
        paragraph.clear();
    };
    for (const QString &line : lines) {
        QString text = line;
        // Only the ordinary blank is taken off. A full-width blank is text to Markdown and would
        // stay, also on a line that holds nothing else.
        while (text.endsWith(u' '))
            text.chop(1);
        if (text.isEmpty())
            flush();
        else
            paragraph << escapedHtml(text);
    }
    // The last paragraph has no blank line after it to close it.
    flush();
    const QString html = toHtml(QString::fromUtf8(markdownOfText(lines).join('\n') + '\n'));
    // Looks for ordinary blanks that a browser would fold or drop: two in a row, one at a
    // paragraph's start, one after a line break. It has to run before the no-break spaces are
    // turned into blanks below, or correct output would fail too.
    QVERIFY2(!html.contains(u"  "_s) && !html.contains(u"<p> "_s) && !html.contains(u"\n "_s),
             qPrintable(html));
    QString shown = withoutLinksToTheirText(html);
    shown.replace(QChar::Nbsp, u' ');
    QCOMPARE(shown, expected);
}

void TestMarkdown::shouldLinkAnAddressAsTyped_data()
{
    QTest::addColumn<QString>("typed");
    // The link's target as cmark-gfm writes it, characters outside ASCII as
    // their UTF-8 bytes in "%" escapes; the typed text when empty.
    QTest::addColumn<QString>("href");
    // A row without a target expects the address itself as target, which holds for addresses in
    // plain ASCII with a scheme of their own.
    const auto row = [](const char *name, const QString &typed, const QString &href = {}) {
        QTest::newRow(name) << typed << (href.isEmpty() ? typed : href);
    };
    row("~user", u"http://www.example.ne.jp/~yamada/"_s);
    row("_", u"http://www.example.ne.jp/~yamada/soft_dl/"_s);
    row("&", u"http://example.jp/cgi-bin/dl.cgi?a=1&ref=x"_s);
    // Taken as character references, "&copy;" and "&#35;" would become "©" and "#" and the link
    // would lead elsewhere. They must arrive as typed in both the target and the text.
    row("& of a character reference", u"http://example.jp/dl.cgi?a=1&copy;&#35;"_s);
    // The "%" escapes already there must not be escaped a second time: "%7E" may not become
    // "%257E".
    row("%", u"http://example.jp/%7Eyamada/a%20b.zip"_s);
    row("a port", u"http://example.jp:8080/app/"_s);
    row("a fragment", u"https://example.jp/soft.html#download"_s);
    row("full-width", u"http://example.jp/ソフト/ａ"_s,
        u"http://example.jp/%E3%82%BD%E3%83%95%E3%83%88/%EF%BD%81"_s);
    row("all of them", u"https://www.example.ne.jp:8443/~yamada/soft_dl/?a=1&ref=x%20y#top"_s);
    row("ftp and upper case", u"FTP://FTP.EXAMPLE.JP/pub/~a_b/"_s);
    row("mail", u"yamada_taro@example.ne.jp"_s, u"mailto:yamada_taro@example.ne.jp"_s);
    row("mail with + and .", u"taro.y+dl@mail.example.co.jp"_s,
        u"mailto:taro.y+dl@mail.example.co.jp"_s);
    row("mailto:", u"mailto:yamada@example.jp?subject=ソフト"_s,
        u"mailto:yamada@example.jp?subject=%E3%82%BD%E3%83%95%E3%83%88"_s);
}

void TestMarkdown::shouldLinkAnAddressAsTyped()
{
    QFETCH(QString, typed);
    QFETCH(QString, href);
    settei s = examples::readme();
    // One address goes into both address entries and into a heading, so a rule applied in just one
    // of the places shows up.
    s.hp = typed;
    s.mail = typed;
    s.List2 = {typed};
    const QString text = composeMarkdown(s);
    const QString html = toHtml(text);
    // The target is escaped like the text because it stands in an HTML attribute: "?a=1&ref=x" is
    // written "?a=1&amp;ref=x" in both.
    const QString link = u"<a href=\"%1\">%2</a>"_s.arg(escapedHtml(href), escapedHtml(typed));
    QVERIFY2(html.contains(u"<li>HOMEPAGE: "_s + link + u"</li>"_s), qPrintable(html));
    QVERIFY2(html.contains(u"<li>MAIL: "_s + link + u"</li>"_s), qPrintable(html));
    QVERIFY2(html.contains(u"<h2>"_s + link + u"</h2>"_s), qPrintable(html));
    // Nothing in the line is escaped for the author to stumble on.
    for (const QString &line : text.split(u'\n')) {
        if (line.contains(typed.left(8)))
            QVERIFY2(!line.contains(u'\\'), qPrintable(line));
    }

    MarkdownReadme doc;
    QVERIFY(parseMarkdownReadme(text.toUtf8(), doc));
    // The values read are the title at 0 and then the nine list entries in file order, so 8 is
    // HOMEPAGE and 9 is MAIL. The value has to be the address alone, without the marks that make
    // it a link.
    QCOMPARE(doc.values.at(8), typed);
    QCOMPARE(doc.values.at(9), typed);
    QCOMPARE(doc.sections.first().heading, typed);
}

void TestMarkdown::shouldReadBackWhatItComposes_data()
{
    // Called from here, the function adds its column and rows to this test's table, so both tests
    // run on the same values.
    shouldShowEveryValueAsTypedInGfm_data();
}

void TestMarkdown::shouldReadBackWhatItComposes()
{
    QFETCH(QString, value);
    const settei s = withEveryValue(value);
    MarkdownReadme doc;
    QVERIFY(parseMarkdownReadme(composeMarkdown(s).toUtf8(), doc));
    QCOMPARE(doc.values, QStringList(10, value));
    QStringList headings;
    for (const ReadmeSection &section : std::as_const(doc.sections)) {
        headings.append(section.heading);
        // A section just composed is its heading and two empty lines. A value that leaked out of
        // its heading would appear here as a body line.
        QCOMPARE(section.body, (QList<QByteArray>{QByteArray(), QByteArray()}));
    }
    QCOMPARE(headings, s.List2);
    // One empty line stands between the list and the first heading. It belongs to neither, so it
    // is kept as the text after the list.
    QCOMPARE(doc.afterList, QList<QByteArray>{QByteArray()});
    // Zero means that no block is open at the end of the file. Values such as "```" must not open
    // one, since that would stop every later update.
    QCOMPARE(doc.openBlockLine, 0);
}

void TestMarkdown::shouldWriteANulAsTheCharacterAReaderShows_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown"); // what a reader and reading back give
    QTest::newRow("inside") << u"a"_s + QChar(0) + u"b"_s << u"a\uFFFDb"_s;
    // A string of one NUL is not an empty string, so the value must be written as one visible
    // character and not left out.
    QTest::newRow("alone") << QString(QChar(0)) << u"\uFFFD"_s;
    // A replacement character that was typed and one that stands for a NUL come out alike. Two
    // characters must remain two.
    QTest::newRow("beside U+FFFD") << u"\uFFFD"_s + QChar(0) << u"\uFFFD\uFFFD"_s;
}

void TestMarkdown::shouldWriteANulAsTheCharacterAReaderShows()
{
    QFETCH(QString, value);
    QFETCH(QString, shown);
    settei s = withEveryValue(value);
    // Without sections the text holds just the title and the entries, and the ten values are the
    // whole of what is checked.
    s.List2.clear();
    const QString text = composeMarkdown(s);
    QVERIFY(!text.contains(QChar(0)));
    MarkdownReadme doc;
    QVERIFY(parseMarkdownReadme(text.toUtf8(), doc));
    QCOMPARE(doc.values, QStringList(10, shown));
    QVERIFY(toHtml(text).startsWith(u"<h1>"_s + shown + u"</h1>"_s));
    // The text shows the character that is read back: composed from what is
    // read, it is the same text.
    QVERIFY(text.contains(shown));
    settei read = withEveryValue(shown);
    read.List2.clear();
    // The loss of the NUL happens once. After it the text is stable, so a later update finds the
    // same value and has no reason to rewrite the line.
    QCOMPARE(composeMarkdown(read), text);
}

void TestMarkdown::shouldReadSectionsAsCommonMarkDoes()
{
    MarkdownReadme doc;
    ReadmeLayoutError error;
    QVERIFY2(parseMarkdownReadme(filledFixture(), doc, &error), qPrintable(error.reason));
    QCOMPARE(doc.values.first(), u"SampleApp"_s);
    QCOMPARE(doc.values.last(), QString());
    QVERIFY(!doc.bom);
    // The added entry and the badge stand between the list and the first
    // heading; the headings in a code fence, indented code, an HTML block and
    // a quote start no section.
    QCOMPARE(doc.afterList,
             (QList<QByteArray>{"- ライセンス: MIT", "",
                                "[![build](https://example.com/badge.svg)](https://example.com/ci)",
                                ""}));
    QStringList headings;
    for (const ReadmeSection &section : std::as_const(doc.sections))
        headings.append(section.heading);
    QCOMPARE(headings, (QStringList{u"はじめに"_s, u"ソフト紹介"_s, u"ダウンロード"_s, u"謝辞"_s,
                                    u"注意事項"_s}));
    // The lookalike headings have to be found in the bodies as well: not starting a section is
    // only right if the line is still kept.
    QVERIFY(doc.sections[0].body.contains("## これは見出しではありません"));
    QVERIFY(doc.sections[1].body.contains("> ## 引用の中"));
    // The line right under a setext underline is the section's first.
    QCOMPARE(doc.sections[2].body, (QList<QByteArray>{"リリースのページからどうぞ。", ""}));
    // Body lines are held byte for byte. The two blanks at the end are a line break in Markdown
    // and would be lost by trimming.
    QCOMPARE(doc.sections[4].body, (QList<QByteArray>{"", "自己責任で。  "}));

    // A byte-order mark and CR LF line ends read the same.
    QByteArray windows = "\xEF\xBB\xBF" + filledFixture();
    // Values, bodies and headings compare equal to the LF version, so the CR belongs to the line
    // end and is not stored with a line. The byte-order mark is remembered in its own flag and
    // does not become part of the title line.
    windows.replace("\n", "\r\n");
    MarkdownReadme same;
    QVERIFY(parseMarkdownReadme(windows, same));
    QVERIFY(same.bom);
    QCOMPARE(same.values, doc.values);
    QCOMPARE(same.afterList, doc.afterList);
    QCOMPARE(same.sections, doc.sections);
}

void TestMarkdown::shouldUpdateKeepingEveryLineTheAuthorWrote()
{
    MarkdownReadme old;
    QVERIFY(parseMarkdownReadme(filledFixture(), old));
    settei s = examples::readme();
    s.ver = u"1.01"_s;
    s.mail = u"a_b@example.jp"_s;
    s.List2 = {u"はじめに"_s, u"VerUp履歴"_s, u"注意事項"_s};

    // The plan compares the old headings with the new ones by name. A section no longer named is
    // kept if the author filled it and dropped if it is still as composed; a name that is still in
    // use appears in neither list.
    const ReadmeMergePlan plan = planMarkdownUpdate(old, s.List2);
    QCOMPARE(plan.kept, (QStringList{u"ソフト紹介"_s, u"ダウンロード"_s}));
    QCOMPARE(plan.dropped, QStringList{u"謝辞"_s});

    const QByteArray updated = updateMarkdownReadme(old, s);
    const QList<QByteArray> in = linesOf(filledFixture());
    // The ranges below depend on this count: 11 lines up to MAIL, 12 to the end of はじめに, 10 for
    // ソフト紹介, 4 for ダウンロード, 3 for 謝辞 and 3 for 注意事項, 43 in all. Any change to the fixture has to be
    // followed here.
    QCOMPARE(in.size(), 43);
    QList<QByteArray> expected = in.mid(0, 11);
    expected[3] = "- バージョン: 1.01";
    expected[10] = "- MAIL: <a_b@example.jp>";
    expected += in.mid(11, 12); // the added entry, the badge, はじめに and its body
    // A heading new to the file gets the two empty lines of a fresh section. The dropped 謝辞, at
    // indexes 37 to 39, also had three lines, so the total stays 43.
    expected += QList<QByteArray>{"## VerUp履歴", "", ""};
    expected += in.mid(40);     // 注意事項 and its body
    // Sections named in the settings come first and in their order. The ones kept although no
    // longer named follow in the order they had in the file.
    expected += in.mid(23, 10); // ソフト紹介, kept after the new sections
    expected += in.mid(33, 4);  // ダウンロード, kept too, its setext heading as written
    QCOMPARE(linesOf(updated), expected);
    // The comparison by lines cannot see the final line end, so it is checked here.
    QVERIFY(updated.endsWith('\n') && !updated.contains('\r'));

    // Read again, it gives the settings back and updates to itself.
    MarkdownReadme again;
    QVERIFY(parseMarkdownReadme(updated, again));
    QCOMPARE(again.values.at(2), u"1.01"_s);
    QCOMPARE(again.values.at(9), u"a_b@example.jp"_s);
    QCOMPARE(again.afterList, old.afterList);
    // Updating with the same settings must change nothing, otherwise each run would move sections
    // or add empty lines.
    QCOMPARE(updateMarkdownReadme(again, s), updated);
    QVERIFY(planMarkdownUpdate(again, s.List2).dropped.isEmpty());
}

void TestMarkdown::shouldUpdateAnUntouchedSkeletonToAFreshOne()
{
    settei before = examples::readme();
    settei after = before;
    after.title = u"新しい_名前"_s;
    // The same heading twice is allowed and must give two sections, as composing does, instead of
    // both being served by one old section.
    after.List2 = {u"注意事項"_s, u"謝辞"_s, u"注意事項"_s};
    // The old file has the example's sections in one round and none in the other, which covers
    // both removing unused headings and adding the first ones.
    for (const QStringList &list2 : {before.List2, QStringList()}) {
        before.List2 = list2;
        MarkdownReadme old;
        QVERIFY(parseMarkdownReadme(composeMarkdown(before).toUtf8(), old));
        // A file in which the author wrote nothing has nothing worth keeping, so the update must
        // equal a newly composed file byte for byte, the title with its underscore included.
        QCOMPARE(updateMarkdownReadme(old, after), composeMarkdown(after).toUtf8());
        QVERIFY(planMarkdownUpdate(old, after.List2).kept.isEmpty());
    }
}

void TestMarkdown::shouldKeepTheLineUnderASetextHeading_data()
{
    QTest::addColumn<QByteArray>("sections"); // after the list
    QTest::addColumn<QString>("heading");     // the setext one
    QTest::addColumn<QList<QByteArray>>("body");
    QTest::newRow("before another section")
        << QByteArray("ダウンロード\n---\n本文\n\n## 注意事項\n\n自己責任で。\n")
        << u"ダウンロード"_s << QList<QByteArray>{"本文", ""};
    QTest::newRow("the last section, one line")
        << QByteArray("## 注意事項\n\nダウンロード\n---\n本文\n") << u"ダウンロード"_s
        << QList<QByteArray>{"本文"};
    // The two CR LF ends are outnumbered by the LF ends of the composed part above them, so the
    // update writes LF and the lines compare without a CR.
    QTest::newRow("the last section, CR LF and no last line end")
        << QByteArray("ダウンロード\r\n---\r\n本文") << u"ダウンロード"_s
        << QList<QByteArray>{"本文"};
    // A setext heading may span lines. They are joined with a blank for the name, "ダウン ロード", while
    // three lines are held as written.
    QTest::newRow("text over two lines") << QByteArray("ダウン\nロード\n---\n本文\n")
                                         << u"ダウン ロード"_s << QList<QByteArray>{"本文"};
    // "#" without a blank after it opens no heading, so the line is ordinary text that the
    // underline below turns into one.
    QTest::newRow("text that starts with #")
        << QByteArray("#タグ\n---\n本文\n") << u"#タグ"_s << QList<QByteArray>{"本文"};
    // "==" underlines nothing when no paragraph stands above it. It is text itself and becomes the
    // heading of the line under it.
    QTest::newRow("text that looks like an underline")
        << QByteArray("==\n---\n本文\n") << u"=="_s << QList<QByteArray>{"本文"};
    QTest::newRow("indented underline with blanks after it")
        << QByteArray("見出し\n   --\t \n本文\n") << u"見出し"_s << QList<QByteArray>{"本文"};
    // Sections begin at level-2 headings. "本文" over "===" is a level-1 heading to a reader, yet
    // both lines have to stay in the body.
    QTest::newRow("a level-1 one under it is body text")
        << QByteArray("ダウンロード\n---\n本文\n===\n") << u"ダウンロード"_s
        << QList<QByteArray>{"本文", "==="};
}

void TestMarkdown::shouldKeepTheLineUnderASetextHeading()
{
    QFETCH(QByteArray, sections);
    QFETCH(QString, heading);
    QFETCH(QList<QByteArray>, body);
    settei s = examples::readme();
    s.List2.clear();
    const QByteArray bytes = composeMarkdown(s).toUtf8() + sections;
    MarkdownReadme old;
    QVERIFY(parseMarkdownReadme(bytes, old));
    // The iterator is also used for its position below, so the document must stay unchanged until
    // then.
    const auto found = std::find_if(old.sections.cbegin(), old.sections.cend(),
                                    [&](const ReadmeSection &x) { return x.heading == heading; });
    QVERIFY(found != old.sections.cend());
    QCOMPARE(found->body, body);

    // A section that only that line fills is the author's, kept when the
    // settings no longer name it, and named again it keeps its line.
    s.List2 = {u"VerUp履歴"_s};
    const ReadmeMergePlan plan = planMarkdownUpdate(old, s.List2);
    QVERIFY(plan.kept.contains(heading));
    QVERIFY(!plan.dropped.contains(heading));
    // The first round moves the section behind a new one as unnamed but kept, the second names it
    // in the settings. The heading has to come out as written both ways.
    for (const QStringList &list2 : {s.List2, QStringList{heading}}) {
        s.List2 = list2;
        // The heading stays the setext heading the author wrote (moved
        // elsewhere, without the indent that could take it into a list).
        const auto unindented = [](QList<QByteArray> lines) {
            // Applied to the updated lines and to the held ones alike, so an indent lost in the
            // move makes no difference while any other change in the heading does.
            for (QByteArray &line : lines) {
                while (line.startsWith(' '))
                    line.remove(0, 1);
            }
            return lines;
        };
        const QList<QByteArray> lines = unindented(linesOf(updateMarkdownReadme(old, s)));
        // The heading lines are a list parallel to the sections, so one index serves both.
        const qsizetype index = std::distance(old.sections.cbegin(), found);
        const QList<QByteArray> held = unindented(old.headingLines.at(index).split('\n'));
        // Text and underline are two lines at least; a single one would mean that the heading had
        // been rewritten with "##".
        QVERIFY(held.size() >= 2);
        qsizetype at = 0;
        // Looks for the heading's lines as one unbroken run and stops at the end of the file when
        // there is none, which the next check reports.
        while (at < lines.size() && lines.mid(at, held.size()) != held)
            ++at;
        QVERIFY(at < lines.size());
        // The body has to follow the underline directly. An empty line put between them would
        // alter what the author wrote.
        QCOMPARE(lines.mid(at + held.size(), body.size()), body);
        MarkdownReadme again;
        QVERIFY(parseMarkdownReadme(updateMarkdownReadme(old, s), again));
        QVERIFY(std::any_of(again.sections.cbegin(), again.sections.cend(),
                            [&](const ReadmeSection &x) { return x.heading == heading; }));
    }
}

void TestMarkdown::shouldKeepTheMarkupOfAValueLeftAsItWas()
{
    QByteArray bytes = examples::fixture(u"readme-example.md"_s);
    // The setext title takes two lines where "# SampleApp" took one, so every entry moves down by
    // one and the version stands at index 4 below.
    bytes.replace("# SampleApp\n", "*SampleApp*\n===\n");
    bytes.replace("- 作成者: sample", "- 作成者: **sample**");
    bytes.replace("- HOMEPAGE: http://", "- HOMEPAGE: [公式サイト](https://example.com/app)");
    MarkdownReadme old;
    QVERIFY(parseMarkdownReadme(bytes, old));
    QCOMPARE(old.values.at(0), u"SampleApp"_s);
    QCOMPARE(old.values.at(1), u"sample"_s);
    // For a link the value is just its visible text. The target is not part of the value, so it
    // can survive only if the line itself is kept.
    QCOMPARE(old.values.at(8), u"公式サイト"_s);

    // The values as opening shows them, one of them changed.
    settei s = examples::readme();
    s.hp = old.values.at(8);
    s.ver = u"1.01"_s;
    const QByteArray updated = updateMarkdownReadme(old, s);
    // Values equal to those read leave their lines alone, markup included. One version line is all
    // that may differ from the input.
    QList<QByteArray> expected = linesOf(bytes);
    expected[4] = "- バージョン: 1.01";
    QCOMPARE(linesOf(updated), expected);
    QVERIFY(
        toHtml(QString::fromUtf8(updated))
            .contains(u"<li>HOMEPAGE: <a href=\"https://example.com/app\">公式サイト</a></li>"_s));

    // A value typed anew is written from its text.
    s.title = u"SampleApp 2"_s;
    s.hp = u"https://example.com/new"_s;
    const QList<QByteArray> changed = linesOf(updateMarkdownReadme(old, s));
    // The new title replaces both lines of the setext heading with one, otherwise "===" would
    // remain as stray text. The author's entry was not changed and keeps its bold marks.
    QCOMPARE(changed.mid(0, 3), (QList<QByteArray>{"# SampleApp 2", "", "- 作成者: **sample**"}));
    QVERIFY(changed.contains("- HOMEPAGE: <https://example.com/new>"));
}

void TestMarkdown::shouldKeepWhatEditorsLeave_data()
{
    // Read-mes in this program's layout as editors and authors leave them,
    // each the smallest case of its kind.
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray example = examples::fixture(u"readme-example.md"_s);
    // Works on a copy and replaces every occurrence in it. The deduced return type drops the
    // reference that replace() gives, so the caller gets the bytes themselves and not a reference
    // to the local.
    const auto with = [&](const QByteArray &from, const QByteArray &to) {
        QByteArray bytes = example;
        return bytes.replace(from, to);
    };
    QTest::newRow("a linked heading")
        << with("## はじめに", "## [はじめに](https://example.jp/dl)");
    QTest::newRow("a heading with a code span") << with("## はじめに", "## `はじめに`");
    QTest::newRow("an emphasised heading") << with("## はじめに", "## **はじめ**に");
    QTest::newRow("an anchored heading")
        << with("## はじめに", "## <a id=\"install\"></a>はじめに");
    // A picture with an empty description adds nothing to the heading's text, so the section is
    // still named はじめに.
    QTest::newRow("a heading with a picture")
        << with("## はじめに", "## ![](docs/icon.png)はじめに");
    // Closing marks and extra blanks belong to the notation and not to the name.
    QTest::newRow("a heading with its closing marks") << with("## はじめに", "##   はじめに ##");
    QTest::newRow("a setext heading") << with("## はじめに", "はじめに\n--------");
    QTest::newRow("</details> on the last line")
        << example + "<details>\n<summary>開く</summary>\n\n中身\n\n</details>\n";
    QTest::newRow("a picture on the last line")
        << example + "<img src=\"docs/screen.png\" width=\"300\">\n";
    QTest::newRow("a table on the last line") << example + "| 名前 | 値 |\n|---|---|\n| a | 1 |\n";
    QTest::newRow("YAML front matter") << "---\ntitle: SampleApp\nlayout: default\n---\n" + example;
    QTest::newRow("a comment on line 1") << "<!-- markdownlint-disable MD033 -->\n" + example;
    QTest::newRow("a back-to-top anchor on line 1") << "<a name=\"readme-top\"></a>\n" + example;
    QTest::newRow("an anchor, then an empty line")
        << "<a id=\"top\"></a> <a name=\"readme-top\"></a>\n\n" + example;
    QByteArray crlf = example;
    QTest::newRow("CR LF line ends") << crlf.replace("\n", "\r\n");
    QTest::newRow("no final line end") << example.chopped(1);
    QTest::newRow("both, then an empty line")
        << "---\ntitle: x\n...\n<!-- prettier-ignore -->\n\n" + example;
    QTest::newRow("badges under the title")
        << with("# SampleApp\n\n",
                "# SampleApp\n\n[![build](https://example.com/b.svg)](https://example.com/ci)\n"
                "![license](https://img.shields.io/badge/license-MIT-blue)\n\n");
    QTest::newRow("a picture under the title, no empty line")
        << with("# SampleApp\n\n",
                "# SampleApp\n<p align=\"center\">\n  <img src=\"docs/screen.png\" alt=\"画面\">\n"
                "</p>\n\n");
    QTest::newRow("a description under a setext title")
        << with("# SampleApp\n\n", "SampleApp\n===\n小さな道具です。\n");
    QByteArray loose = example;
    // An empty line goes before every bullet. The first already had one and would have two, so the
    // second replacement takes the extra one out again.
    loose.replace("\n- ", "\n\n- ").replace("\n\n\n- 作成者", "\n\n- 作成者");
    QTest::newRow("a loose list") << loose;
}

void TestMarkdown::shouldKeepWhatEditorsLeave()
{
    QFETCH(QByteArray, bytes);
    MarkdownReadme doc;
    ReadmeLayoutError error;
    QVERIFY2(parseMarkdownReadme(bytes, doc, &error), qPrintable(error.reason));
    QCOMPARE(doc.openBlockLine, 0);
    QCOMPARE(doc.values.at(2), u"1.00"_s);
    settei s = examples::readme();
    // The rows of the header and the values read share one order, so the index pairs each value
    // with its field, the title at 0 included.
    for (size_t i = 0; i < headerRows().size(); ++i)
        s.*headerRows()[i].field = doc.values.at(qsizetype(i));
    s.List2.clear();
    for (const ReadmeSection &section : std::as_const(doc.sections))
        s.List2.append(section.heading);
    QCOMPARE(s.List2, (QStringList{u"はじめに"_s, u"注意事項"_s}));

    // Finished unchanged, the file stays as it is.
    QCOMPARE(updateMarkdownReadme(doc, s), bytes);

    // Updated, every line renders as it did, the new version and the new
    // heading aside; and a second update changes nothing.
    s.ver = u"1.01"_s;
    s.List2.append(u"追加"_s);
    const QByteArray updated = updateMarkdownReadme(doc, s);
    QByteArray expected = bytes;
    expected.replace("- バージョン: 1.00", "- バージョン: 1.01");
    // The HTML is compared here rather than the bytes, since adding a section may need an empty
    // line or a line end that changes nothing a reader sees.
    QCOMPARE(gfmHtml(updated), gfmHtml(expected) + u"<h2>追加</h2>\n"_s);
    MarkdownReadme again;
    QVERIFY(parseMarkdownReadme(updated, again));
    QCOMPARE(again.openBlockLine, 0);
    QCOMPARE(updateMarkdownReadme(again, s), updated);
}

void TestMarkdown::shouldRefuseFilesNotInTheLayout_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("line");
    const QByteArray example = examples::fixture(u"readme-example.md"_s);
    const auto with = [&](const QByteArray &from, const QByteArray &to) {
        QByteArray bytes = example;
        return bytes.replace(from, to);
    };
    QTest::newRow("empty") << QByteArray() << 1;
    QTest::newRow("only empty lines") << QByteArray("\n\n") << 1;
    // The text is decoded first, so it is refused for its layout and not for its encoding.
    QTest::newRow("the text layout")
        << platform::decodeCp932(examples::fixture(u"readme-example.txt"_s)).toUtf8() << 1;
    QTest::newRow("title not on line 1") << "\n" + example << 1;
    QTest::newRow("a level-2 title") << with("# SampleApp", "## SampleApp") << 1;
    QTest::newRow("no list") << with("- ", "") << 3;
    QTest::newRow("numbered list") << with("- 作成者", "1. 作成者") << 3;
    QTest::newRow("link definition above the list")
        << with("\n- 作成者", "[a]: http://example.com\n- 作成者") << 2;
    QTest::newRow("entries in another order") << with("- バージョン: 1.00\n- 作成日時: 2000/04/01",
                                                      "- 作成日時: 2000/04/01\n- バージョン: 1.00")
                                              << 4;
    QTest::newRow("an entry of another label") << with("- 種類:", "- 分類:") << 8;
    QTest::newRow("an entry over two lines") << with("- MAIL:\n", "- MAIL:\n続き\n") << 11;
    QTest::newRow("another bullet") << with("- HOMEPAGE", "* HOMEPAGE") << 10;
    // Here the reported line is the place where the missing entry should have stood.
    QTest::newRow("eight entries") << with("- MAIL:\n", "") << 11;
    QTest::newRow("not UTF-8") << with("sample", "\x83\x5C") << 3;
}

void TestMarkdown::shouldRefuseFilesNotInTheLayout()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, line);
    MarkdownReadme doc;
    // A marker that parsing would overwrite. It must still be there after a refusal, so a failed
    // read leaves the caller's document as it was.
    doc.values = QStringList{u"untouched"_s};
    ReadmeLayoutError error;
    QVERIFY(!parseMarkdownReadme(bytes, doc, &error));
    QCOMPARE(error.line, line);
    QVERIFY(!error.reason.isEmpty());
    QCOMPARE(doc.values, QStringList{u"untouched"_s});
}

void TestMarkdown::shouldNameUtf16InTheRefusal_data()
{
    QTest::addColumn<QStringConverter::Encoding>("encoding");
    QTest::newRow("little-endian") << QStringConverter::Utf16LE;
    QTest::newRow("big-endian") << QStringConverter::Utf16BE;
}

void TestMarkdown::shouldNameUtf16InTheRefusal()
{
    // As Notepad saves "Unicode": with its byte-order mark.
    QFETCH(QStringConverter::Encoding, encoding);
    QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
    // The bytes are decoded and then encoded again with a mark in front, so nothing but the
    // encoding makes the file unreadable.
    const QByteArray bytes =
        encoder.encode(QString::fromUtf8(examples::fixture(u"readme-example.md"_s)));
    MarkdownReadme doc;
    ReadmeLayoutError error;
    QVERIFY(!parseMarkdownReadme(bytes, doc, &error));
    QCOMPARE(error.line, 1);
    // The reason has to name the encoding, which tells the user what to change; a plain "not
    // UTF-8" would not.
    QVERIFY2(error.reason.contains(u"UTF-16"_s), qPrintable(error.reason));
}

void TestMarkdown::shouldReadALineOfImageOpenersInBoundedWork()
{
    // "![[]()" over and over: cmark-gfm alone takes minutes for 480 KB of it
    // (bench/ measures how long the reader takes). Its blocks and lines
    // are read as ever, wherever it stands but in a line whose text counts.
    const QByteArray line = QByteArray("![[]()").repeated(80000);
    const QByteArray example = examples::fixture(u"readme-example.md"_s);
    MarkdownReadme doc;
    QVERIFY(
        parseMarkdownReadme(example + line + "\n## 後\n\n![画像](a.png) [リンク](b.html)\n", doc));
    QCOMPARE(doc.sections.size(), 3);
    // The fixture ends with the two empty lines of 注意事項, so the long line becomes the third line
    // of that body, kept whole.
    QCOMPARE(doc.sections.at(1).body, (QList<QByteArray>{"", "", line}));
    QCOMPARE(doc.sections.at(2).heading, u"後"_s);
    settei s = examples::readme();
    s.List2 = {u"はじめに"_s, u"注意事項"_s, u"後"_s};
    // Updating with the headings already there gives the input back, so the long line and the real
    // picture and link after it pass through untouched.
    QCOMPARE(updateMarkdownReadme(doc, s),
             example + line + "\n## 後\n\n![画像](a.png) [リンク](b.html)\n");

    // In a list of the author's too.
    QVERIFY(parseMarkdownReadme(example + "- " + line + '\n', doc));
    QCOMPARE(doc.sections.last().body.last(), "- " + line);

    // Few of them in a heading's text read as they show; too many are refused.
    QByteArray bytes = example + line + "\n## ![絵](a.png) と [x]\n";
    QVERIFY(parseMarkdownReadme(bytes, doc));
    // A picture counts with its description, and "[x]" stays as typed because no definition for it
    // exists.
    QCOMPARE(doc.sections.last().heading, u"絵 と [x]"_s);
    bytes = example + "## 後" + line + '\n';
    ReadmeLayoutError error;
    QVERIFY(!parseMarkdownReadme(bytes, doc, &error));
    QCOMPARE(error.line, 19);
}

void TestMarkdown::shouldNotUpdateAFileEndingInAnOpenBlock()
{
    // A heading written after an unclosed fence or HTML comment would be
    // read as part of it, after an empty line too.
    for (const QByteArray &tail : {QByteArray("```\n## 中"), QByteArray("<!--\n\n## 中\n")}) {
        MarkdownReadme doc;
        const QByteArray bytes = examples::fixture(u"readme-example.md"_s) + tail;
        QVERIFY(parseMarkdownReadme(bytes, doc));
        // The line on which the unclosed block begins, the first after the fixture's 18. It is the
        // line the user has to look at, so it also appears in the reason below.
        QCOMPARE(doc.openBlockLine, 19);
        // The "## 中" inside the open block is no section; it remains a line of the last one.
        QCOMPARE(doc.sections.size(), 2);
        // It opens, cannot be updated, and still hands back its content, so
        // that its author's lines can be carried into a text read-me.
        const ParsedReadme parsed = markdownFormat().parse(u"README.md"_s, bytes);
        QVERIFY(parsed.opened);
        QVERIFY(!parsed.updatable);
        QVERIFY(parsed.updatable.reason.contains(u"19行目"_s));
        QVERIFY(parsed.content);
        const CarriedText carried = parsed.content->carried();
        QCOMPARE(carried.sections.size(), 2);
        QVERIFY(carried.sections.last().lines.contains(u"## 中"_s));
    }
    MarkdownReadme closed;
    QVERIFY(parseMarkdownReadme(examples::fixture(u"readme-example.md"_s) + "```\n```", closed));
    // A fence that is closed on the last line counts as closed even without a line end after it.
    QCOMPARE(closed.openBlockLine, 0);
}

void TestMarkdown::shouldPutAnEmptyLineBeforeEveryAddedSection_data()
{
    // The file's last block is one that only an empty line ends; a heading
    // written right after it would be read as part of it.
    QTest::addColumn<QByteArray>("tail");
    QTest::newRow("</details>") << QByteArray(
        "<details>\n<summary>開く</summary>\n\n中身\n</details>");
    QTest::newRow("</p>") << QByteArray("<p align=\"center\">\n  画面\n</p>");
    QTest::newRow("</picture>") << QByteArray(
        "<picture>\n  <source srcset=\"dark.png\">\n  <img src=\"a.png\">\n</picture>");
    QTest::newRow("</div>") << QByteArray("<div align=\"center\">\n本文\n</div>");
    QTest::newRow("<img>") << QByteArray("<img src=\"docs/screen.png\" width=\"300\">");
}

void TestMarkdown::shouldPutAnEmptyLineBeforeEveryAddedSection()
{
    QFETCH(QByteArray, tail);
    const QByteArray bytes = examples::fixture(u"readme-example.md"_s) + tail + '\n';
    MarkdownReadme doc;
    QVERIFY(parseMarkdownReadme(bytes, doc));
    // The parser notes that the end of the file can only be closed by an empty line, and the
    // update relies on that flag when it appends a section.
    QVERIFY(doc.tailNeedsEmptyLine);
    settei s = examples::readme();
    s.List2 << u"VerUp履歴"_s;
    // A heading no old section serves (the wizard's 追加, --add-section),
    // and a section added to the document with its lines (a history entry):
    // both after an empty line, read as headings, and stable.
    MarkdownReadme withEntry = doc;
    putAtSectionTop(withEntry.sections, u"VerUp履歴"_s, "VerUp履歴", {"### 1.01 (2026/12/20)"});
    for (const MarkdownReadme &from : {doc, withEntry}) {
        const QByteArray updated = updateMarkdownReadme(from, s);
        // Tail, one empty line, heading: the exact sequence also fails when a second empty line is
        // added.
        QVERIFY2(updated.contains(tail + "\n\n## VerUp履歴\n"), updated.constData());
        QVERIFY(gfmHtml(updated).contains(u"<h2>VerUp履歴</h2>"_s));
        MarkdownReadme again;
        QVERIFY(parseMarkdownReadme(updated, again));
        QCOMPARE(again.sections.last().heading, u"VerUp履歴"_s);
        // The empty line is added once. On the second update the last block is the new section,
        // and nothing more may be put before its heading.
        QCOMPARE(updateMarkdownReadme(again, s), updated);
    }
}

void TestMarkdown::shouldKeepTheFilesLineEnds_data()
{
    QTest::addColumn<QByteArray>("end");   // the line end most lines have
    QTest::addColumn<QByteArray>("other"); // the one every third line has
    QTest::addColumn<bool>("finalEnd");    // the last line has a line end
    QTest::newRow("LF, as Finish writes") << QByteArray("\n") << QByteArray("\n") << true;
    QTest::newRow("CR LF, a Windows checkout") << QByteArray("\r\n") << QByteArray("\r\n") << true;
    QTest::newRow("mostly CR LF") << QByteArray("\r\n") << QByteArray("\n") << true;
    QTest::newRow("mostly LF") << QByteArray("\n") << QByteArray("\r\n") << true;
    QTest::newRow("no final line end") << QByteArray("\r\n") << QByteArray("\r\n") << false;
}

void TestMarkdown::shouldKeepTheFilesLineEnds()
{
    QFETCH(QByteArray, end);
    QFETCH(QByteArray, other);
    QFETCH(bool, finalEnd);
    // The worked example with the row's line ends, its last line text.
    const auto file = [&](const QByteArray &version, const QByteArray &minority) {
        QByteArray example = examples::fixture(u"readme-example.md"_s);
        example.replace("- バージョン: 1.00", "- バージョン: " + version);
        // Adds a 19th line of text, so that the file can end without a line end and still have
        // something on its last line.
        QList<QByteArray> lines = linesOf(example + "最後の行\n");
        QByteArray bytes;
        // Indexes 2, 5, 8, 11, 14 and 17 get the other line end, 6 of the 19 lines, which leaves
        // the first kind clearly in the majority. The last index, 18, is never one of them, and it
        // gets no end at all when the row says so.
        for (qsizetype i = 0; i < lines.size(); ++i)
            bytes += lines.at(i) + (i + 1 == lines.size() && !finalEnd ? QByteArray()
                                    : i % 3 == 2                       ? minority
                                                                       : end);
        return bytes;
    };
    MarkdownReadme doc;
    QVERIFY(parseMarkdownReadme(file("1.00", other), doc));
    QCOMPARE(doc.sections.last().body.last(), "最後の行");
    settei s = examples::readme();
    s.ver = u"1.01"_s;
    const QByteArray updated = updateMarkdownReadme(doc, s);
    // The more frequent line end is written throughout, so the mixed files come out uniform, and a
    // missing final line end stays missing.
    QCOMPARE(updated, file("1.01", end));
    MarkdownReadme again;
    QVERIFY(parseMarkdownReadme(updated, again));
    QCOMPARE(updateMarkdownReadme(again, s), updated);
}

// Provides the main function that runs the slots. The generated file is included after it because
// the class is declared in this source file and not in a header.
QTEST_MAIN(TestMarkdown)
#include "tst_markdown.moc"
