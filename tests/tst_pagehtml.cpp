// The page the preview draws for a README.md: the allow-list that raw HTML
// goes through, the addresses a link and a picture keep, and the forms the
// site's look is given in.

#include "document/pagehtml.h"

#include <QRegularExpression>
#include <QTest>
#include <QTextDocument>

using namespace Qt::StringLiterals;
using namespace tsuzuri;

// Qt Test runs the private slots, pairing a slot with the one of the same name ending in _data,
// whose rows it then takes one by one. Most cases hand Markdown bytes to sitePageHtml and look for
// pieces of the HTML that comes back. Where order or layout matters, that HTML is loaded into a
// QTextDocument too and its plain text is compared by position. The address cases go to
// opensOutside instead.
class TestPageHtml : public QObject
{
    Q_OBJECT

private slots:
    void shouldKeepOnlyWhatTheSiteKeeps_data();
    void shouldKeepOnlyWhatTheSiteKeeps();
    void shouldShowEveryAlertAsItsTitledBox();
    void shouldKeepTablesWithinTablesFewEnoughToLayOut();
    void shouldGatherFootnotesWithTheirBackLinks();
    void shouldNameHeadingsAsTheSiteDoes();
    void shouldOpenOutsideOnlyWebAndMail_data();
    void shouldOpenOutsideOnlyWebAndMail();
};

// A row gives the Markdown, the pieces its page must hold and the pieces it must not. The tag
// balance is checked for every row besides, so a row need not ask for it.
void TestPageHtml::shouldKeepOnlyWhatTheSiteKeeps_data()
{
    // The column names and types must match the QFETCH lines of the slot that reads them.
    QTest::addColumn<QString>("markdown");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");

    // The blank line ends the raw HTML block, so the text after it is an ordinary paragraph and
    // must outlive the dropped tag.
    QTest::newRow("link line") << u"<link rel=\"stylesheet\" href=\"x.css\">\n\nafter it"_s
                               << QStringList{u"after it"_s} << QStringList{u"<link"_s, u"x.css"_s};
    QTest::newRow("meta, base") << u"<meta charset=utf-8><base href=\"http://x/\">\n\nbody"_s
                                << QStringList{u"body"_s}
                                << QStringList{u"<meta"_s, u"<base"_s, u"http://x/"_s};
    // The text inside goes with the element: dropping only the two tags would leave the call
    // standing as words on the page.
    QTest::newRow("script block") << u"<script>\nalert('x')\n</script>\n\nafter"_s
                                  << QStringList{u"after"_s} << QStringList{u"alert"_s};
    QTest::newRow("inline script") << u"a <script>steal()</script> b"_s
                                   << QStringList{u"a "_s, u" b"_s} << QStringList{u"steal"_s};
    QTest::newRow("style") << u"<style>p { display: none }</style>\n\nshown"_s
                           << QStringList{u"shown"_s} << QStringList{u"display"_s};
    // Here the text inside is dropped as well, unlike that of font and center below.
    QTest::newRow("iframe") << u"<iframe src=\"http://x/\">inside</iframe>\n\nnext"_s
                            << QStringList{u"next"_s} << QStringList{u"inside"_s, u"iframe"_s};
    // An element never closed takes only its own tag.
    QTest::newRow("script never closed")
        << u"<script>\nnever closed\n\nlater"_s << QStringList{u"never closed"_s, u"later"_s}
        << QStringList{u"<script"_s};
    // In Markdown such a comment runs on to the end of the document, so the text after it is lost
    // unless the opening mark alone is taken.
    QTest::newRow("comment never closed") << u"x\n\n<!-- never closed\n\nlater"_s
                                          << QStringList{u"later"_s} << QStringList{u"<!--"_s};
    // Taking out the inner tag alone would join "<scr" and "ipt>" into a new script tag; the
    // absent "<scr" catches that.
    QTest::newRow("a tag within a tag") << u"<scr<script>ipt>alert(1)</script> x"_s
                                        << QStringList{u" x"_s} << QStringList{u"<scr"_s};
    // Left open many times over, each leaves the rest of the page be.
    QTest::newRow("unclosed many times")
        << u"<script>a"_s.repeated(3000) + u"<!-- b"_s.repeated(3000) +
               u"<a title=\"c"_s.repeated(3000) + u"<b>d"_s.repeated(3000) +
               u"</i>"_s.repeated(3000) + u"end"_s
        << QStringList{u"a b"_s, u"d<b>d"_s, u"dddd"_s, u"end"_s}
        << QStringList{u"<script"_s, u"<!--"_s};
    // The whole tag is matched, so align must stay and nothing else may stand between the name and
    // the closing bracket.
    QTest::newRow("handlers and styles")
        << u"<p onclick=\"evil()\" style=\"color: red\" align=\"center\">kept</p>"_s
        << QStringList{u"<p align=\"center\">kept</p>"_s}
        << QStringList{u"onclick"_s, u"evil"_s, u"red"_s};
    QTest::newRow("unknown tags keep their text")
        << u"<font color=red><center>text</center></font>"_s << QStringList{u"text"_s}
        << QStringList{u"<font"_s, u"<center"_s, u"red"_s};
    // The stray end tags must go and the open div must be closed. Were the first </div> kept, the
    // page would have one more </div> than <div and fail the count in the test slot.
    QTest::newRow("stray end tags, open divs")
        << u"</div></table>\n\n<div align=\"right\">\n\nopen"_s
        << QStringList{u"<div align=\"right\">"_s, u"open"_s, u"</div>"_s}
        << QStringList{u"</table>"_s};
    // An id turns into a name, and the anchor is closed before its text, so the text is not part
    // of it.
    QTest::newRow("named places") << u"<a name=\"here\">text</a> <a id=\"there\"></a>"_s
                                  << QStringList{u"<a name=\"here\"></a>text"_s,
                                                 u"<a name=\"there\"></a>"_s}
                                  << QStringList{u"id="_s};
    QTest::newRow("links of the web and mail")
        << u"[a](https://x.jp/a) [b](http://x.jp/b) [c](mailto:c@x.jp) [d](docs/d.md) [e](#e)"_s
        << QStringList{u"href=\"https://x.jp/a\""_s, u"href=\"http://x.jp/b\""_s,
                       u"href=\"mailto:c@x.jp\""_s, u"href=\"docs/d.md\""_s, u"href=\"#e\""_s}
        << QStringList{};
    // The third address spells its S as a character reference, the fourth has a space in front and
    // a tab inside the scheme. A check on the raw spelling would pass both. All five lose the
    // whole tag and keep their text.
    QTest::newRow("links of other schemes")
        << u"[a](javascript:alert(1)) [b](file:///etc/passwd) "
           u"<a href=\"JaVa&#x53;cript:x()\">c</a> <a href=\" java\tscript:y()\">d</a> "
           u"<a href=\"data:text/html,z\">e</a>"_s
        << QStringList{u"<p>a b c d e</p>"_s} << QStringList{u"<a"_s, u"href"_s, u"passwd"_s};
    // An address starting with two slashes names another host without a scheme, so it counts as
    // elsewhere too. The alt text takes the place of each picture.
    QTest::newRow("pictures from elsewhere")
        << u"![far](https://x.jp/a.png) <img src=\"//x.jp/b.png\" alt=\"far too\"> "
           u"<img alt=\"file\" src=\"file:///c.png\"> ![data](data:image/png;base64,AAAA)"_s
        << QStringList{u"far"_s, u"far too"_s, u"file"_s, u"data"_s}
        << QStringList{u"<img"_s, u"x.jp"_s, u"c.png"_s, u"base64"_s};
    // The leading slash is dropped: "/docs/top.png" becomes "docs/top.png", a relative path like
    // "here.png".
    QTest::newRow("pictures beside the read-me")
        << u"![here](here.png) <img src=\"/docs/top.png\" width=\"40\" onerror=\"x()\">"_s
        << QStringList{u"<img src=\"here.png\" alt=\"here\" />"_s,
                       u"<img src=\"docs/top.png\" width=\"40\" />"_s}
        << QStringList{u"onerror"_s};
    QTest::newRow("picture and source")
        << u"<picture><source srcset=\"https://x.jp/d.png\"><img src=\"l.png\"></picture>"_s
        << QStringList{u"<img src=\"l.png\" />"_s} << QStringList{u"srcset"_s, u"<source"_s};
    // The column marks become align attributes: ":--" gives left on the first header cell, "--:"
    // gives right on the second body cell.
    QTest::newRow("table") << u"| a | b |\n|:--|--:|\n| 1 | 2 |\n"_s
                           << QStringList{u"<table border=\"1\" cellspacing=\"0\""_s,
                                          u"<th bgcolor=\"#f6f8fa\" align=\"left\">a</th>"_s,
                                          u"<td align=\"right\">2</td>"_s}
                           << QStringList{};
    // A block keeps its text escaped in a bare pre, with no code element inside; code within a
    // line keeps its code element.
    QTest::newRow("code") << u"```\nmake <x>\n```\n\nand `y`"_s
                          << QStringList{u"bgcolor=\"#f6f8fa\""_s, u"<pre>make &lt;x&gt;\n</pre>"_s,
                                         u"<code>y</code>"_s}
                          << QStringList{u"<pre><code"_s};
    // The boxes are drawn as characters, U+2611 for done and U+2610 for open, instead of input
    // elements.
    QTest::newRow("tasks") << u"- [x] done\n- [ ] to do\n"_s
                           << QStringList{u"<ul style=\"list-style-type: none\">"_s,
                                          u"\u2611</span> done"_s, u"\u2610</span> to do"_s}
                           << QStringList{u"<input"_s};
    QTest::newRow("strikethrough")
        << u"~~gone~~"_s << QStringList{u"<s>gone</s>"_s} << QStringList{};
    QTest::newRow("quote") << u"> quoted"_s << QStringList{u"bgcolor=\"#d0d7de\""_s, u"quoted"_s}
                           << QStringList{u"<blockquote"_s};
    // The marker counts only when it is alone on its line; with text behind it, the quote stays a
    // quote and shows the marker.
    QTest::newRow("not an alert") << u"> [!NOTE] on the same line"_s
                                  << QStringList{u"[!NOTE] on the same line"_s}
                                  << QStringList{u"<b>Note</b>"_s};
    // The summary gets a mark in front and the hidden part is shown, as both elements themselves
    // are gone.
    QTest::newRow("details") << u"<details>\n<summary>more</summary>\n\nhidden\n\n</details>"_s
                             << QStringList{u"\u25bc more"_s, u"hidden"_s}
                             << QStringList{u"<details"_s, u"<summary"_s};
    QTest::newRow("rules under two levels")
        << u"# one\n\n## two\n\n### three"_s
        << QStringList{u"one</h1><hr />"_s, u"two</h2><hr />"_s, u"three</h3>"_s}
        << QStringList{u"three</h3><hr"_s};
}

void TestPageHtml::shouldKeepOnlyWhatTheSiteKeeps()
{
    QFETCH(QString, markdown);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    const QString html = sitePageHtml(markdown.toUtf8());
    for (const QString &text : present)
        QVERIFY2(html.contains(text), qPrintable(text + u" not in "_s + html));
    // Case is ignored here, so a tag kept in capitals fails the row too.
    for (const QString &text : absent)
        QVERIFY2(!html.contains(text, Qt::CaseInsensitive), qPrintable(text + u" in "_s + html));
    // Every element the page opens, it closes.
    for (const QString &name : {u"div"_s, u"table"_s, u"a"_s, u"p"_s}) {
        // Opening tags are counted with the character after the name, ">" or a space, since "<p"
        // alone would also count every <pre>.
        QCOMPARE(html.count(u"<"_s + name + u'>') + html.count(u"<"_s + name + u' '),
                 html.count(u"</"_s + name + u'>'));
    }
}

void TestPageHtml::shouldShowEveryAlertAsItsTitledBox()
{
    const struct
    {
        QString keyword, title, colour;
    } alerts[] = {
        {u"NOTE"_s, u"Note"_s, u"#0969da"_s},           {u"TIP"_s, u"Tip"_s, u"#1a7f37"_s},
        {u"IMPORTANT"_s, u"Important"_s, u"#8250df"_s}, {u"WARNING"_s, u"Warning"_s, u"#9a6700"_s},
        {u"CAUTION"_s, u"Caution"_s, u"#d1242f"_s},
    };
    for (const auto &alert : alerts) {
        // The blank line ends the quote, which puts "after" outside the box.
        const QString markdown = u"> [!%1]\n> body of it\n\nafter"_s.arg(alert.keyword);
        const QString html = sitePageHtml(markdown.toUtf8());
        QVERIFY2(html.contains(u"bgcolor=\"%1\""_s.arg(alert.colour)), qPrintable(html));
        QVERIFY(html.contains(u"<b>%1</b>"_s.arg(alert.title)));
        // This search minds case, so the title "Note" passes where a leftover "NOTE" would not.
        QVERIFY(!html.contains(alert.keyword));
        // The box holds the body; the page goes on after it.
        QTextDocument page;
        page.setHtml(html);
        const QString text = page.toPlainText();
        // A missing body gives position -1, which no title position is below, so the check fails
        // then as well.
        QVERIFY2(text.indexOf(alert.title) < text.indexOf(u"body of it"_s), qPrintable(text));
        QVERIFY(text.indexOf(u"body of it"_s) < text.indexOf(u"after"_s));
    }
    // Its keyword alone in a paragraph of its own.
    const QString html = sitePageHtml("> [!TIP]\n>\n> second paragraph\n");
    QVERIFY(html.contains(u"<b>Tip</b>"_s));
    QVERIFY(html.contains(u"<p>second paragraph</p>"_s));
}

void TestPageHtml::shouldKeepTablesWithinTablesFewEnoughToLayOut()
{
    // Quotes and code are drawn in tables, which Qt lays out in time that
    // doubles with each level they nest.
    const QByteArray quotes = QByteArray("> ").repeated(40) + "```\ndeep code\n```\n";
    // None of the forty tables is closed here, so the final depth of 0 also shows that the page
    // closes what it opens.
    const QByteArray cells = "<div>\n" + QByteArray("<table><tr><td>").repeated(40) + "cell";
    for (const QByteArray &markdown : {quotes, cells}) {
        const QString html = sitePageHtml(markdown);
        int depth = 0;
        int deepest = 0;
        static const QRegularExpression table(u"<(/?)table\\b"_s);
        // An empty capture is an opening tag and adds one, a slash takes one off. Two nested
        // tables run 1, 2, 1, 0, which leaves deepest at 2.
        for (auto it = table.globalMatch(html); it.hasNext();) {
            depth += it.next().captured(1).isEmpty() ? 1 : -1;
            deepest = std::max(deepest, depth);
        }
        // At a doubling for each level, 8 levels cost up to 2^8 = 256 times one table, where 40
        // would cost 2^40.
        QVERIFY2(deepest <= 8, qPrintable(QString::number(deepest)));
        QCOMPARE(depth, 0);
        QTextDocument page;
        page.setHtml(html);
        page.setTextWidth(400);
        QVERIFY(page.size().height() > 0); // laid out
        QVERIFY(page.toPlainText().contains(u"deep code"_s) ||
                page.toPlainText().contains(u"cell"_s));
    }
}

void TestPageHtml::shouldGatherFootnotesWithTheirBackLinks()
{
    // The notes are defined as b, then a, with a paragraph between, so neither their order nor
    // their place in the source can give the expected result by chance.
    const QString html =
        sitePageHtml("Said[^a] twice[^b].\n\n[^b]: Second.\n\nMiddle.\n\n[^a]: First.\n");
    QTextDocument page;
    page.setHtml(html);
    const QString text = page.toPlainText();
    // At the foot, in the order they are referred to, below a rule.
    QVERIFY2(text.indexOf(u"Middle."_s) < text.indexOf(u"First."_s), qPrintable(text));
    QVERIFY(text.indexOf(u"First."_s) < text.indexOf(u"Second."_s));
    QVERIFY(html.indexOf(u"<hr />"_s) < html.indexOf(u"First."_s));
    // The number shown comes from the order of reference, while the names are built from the
    // label. The reference is both the link down and the place the note links back to.
    QVERIFY(html.contains(u"<a href=\"#fn-a\" name=\"fnref-a\">1</a>"_s));
    QVERIFY(html.contains(u"<li><a name=\"fn-a\"></a>"_s));
    QVERIFY(html.contains(u"href=\"#fnref-a\""_s));
}

void TestPageHtml::shouldNameHeadingsAsTheSiteDoes()
{
    // Letters go to lower case, punctuation is dropped and each space becomes a hyphen. "C++ & Qt"
    // loses "++" and "&" but keeps two spaces, hence "c--qt". A repeated heading gets "-1" added,
    // so both can be reached.
    const QString html =
        sitePageHtml("## 使い方 (Usage)!\n\n## 使い方 (Usage)!\n\n### C++ & *Qt*\n");
    QVERIFY2(html.contains(u"<a name=\"使い方-usage\"></a>"_s), qPrintable(html));
    QVERIFY(html.contains(u"<a name=\"使い方-usage-1\"></a>"_s));
    QVERIFY(html.contains(u"<a name=\"c--qt\"></a>"_s));
}

void TestPageHtml::shouldOpenOutsideOnlyWebAndMail_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("opens");
    QTest::newRow("https") << u"https://example.com/a?b=1"_s << true;
    // QUrl gives the scheme in lower case, so capitals in the address make no difference.
    QTest::newRow("http") << u"HTTP://example.com/"_s << true;
    QTest::newRow("mailto") << u"mailto:someone@example.com"_s << true;
    QTest::newRow("javascript") << u"javascript:alert(1)"_s << false;
    QTest::newRow("file") << u"file:///etc/passwd"_s << false;
    QTest::newRow("relative") << u"docs/guide.md"_s << false;
    QTest::newRow("fragment") << u"#usage"_s << false;
    QTest::newRow("data") << u"data:text/html,x"_s << false;
    // This parses with a path but an empty host, so the right scheme is not enough.
    QTest::newRow("web without host") << u"https:///x"_s << false;
}

void TestPageHtml::shouldOpenOutsideOnlyWebAndMail()
{
    QFETCH(QString, address);
    QFETCH(bool, opens);
    QCOMPARE(opensOutside(QUrl(address)), opens);
}

// QTextDocument needs a GUI application object for its fonts and layout, which this macro sets up
// and the guiless one does not.
QTEST_MAIN(TestPageHtml)
#include "tst_pagehtml.moc"
