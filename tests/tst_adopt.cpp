// Read-mes that this program did not write, taken up: what is recognised in
// each shape, and that the first update keeps every other line, writes the
// facts in the layout, reopens as the program's own and is not changed by
// a second update.
#include "document/adoption.h"
#include "document/finishplan.h"
#include "document/gfm.h"
#include "document/markdownreadme.h"
#include "document/readmeformat.h"
#include "document/readmelines.h"
#include "document/sectionmerge.h"
#include "document/textlayout.h"
#include "fixtures.h"
#include "platform/filewriter.h"
#include "platform/pathrules.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tsuzuri;

namespace {

// The text of @p bytes in the encoding the text layout finds, or UTF-8.
QString decoded(const QByteArray &bytes, bool markdown)
{
    return markdown ? utf8Text(bytes) : decodeReadme(bytes, detectReadmeEncoding(bytes));
}

QStringList linesOf(const QString &text)
{
    QStringList lines = text.split(QRegularExpression(u"\r\n|\n|\r"_s));
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QStringList withoutBlank(QStringList lines)
{
    lines.removeIf([](const QString &l) { return l.trimmed().isEmpty(); });
    return lines;
}

} // namespace

class TstAdopt : public QObject
{
    Q_OBJECT

private slots:
    void adoptsEveryShape_data();
    void adoptsEveryShape();
    void refusesUnreadableBytes();
    void takenUpReadsAsItsOwn_data();
    void takenUpReadsAsItsOwn();
    void untickedLinesStayText_data();
    void untickedLinesStayText();
};

void TstAdopt::adoptsEveryShape_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("headings");
    QTest::addColumn<QStringList>("facts"); // field=value

    QTest::newRow("GitHub: badges, picture, version line, code block")
        << u"adopt-github.md"_s << u"Widget Pro"_s
        << QStringList{u"Installation"_s, u"Usage"_s, u"License"_s} << QStringList{u"ver=1.2.3"_s};
    QTest::newRow("GitHub: table of contents, reference, HTML block")
        << u"adopt-toc.md"_s << u"Gadget"_s << QStringList{u"Installation"_s, u"Usage"_s}
        << QStringList{};
    QTest::newRow("setext headings, CR LF")
        << u"adopt-setext-crlf.md"_s << u"Sprocket"_s << QStringList{u"Usage"_s, u"Notes"_s}
        << QStringList{u"ver=0.9.1"_s};
    QTest::newRow("no level-1 heading, centred blocks")
        << u"adopt-center.md"_s << u"proj"_s << QStringList{u"Features"_s} << QStringList{};
    QTest::newRow("code page 932, 【】 headings and header")
        << u"adopt-sjis-brackets.txt"_s << u"テキスト整形くん"_s
        << QStringList{u"はじめに"_s, u"使い方"_s}
        << QStringList{u"sakusya=山田太郎"_s, u"ver=1.05"_s, u"Combo1=Windows 10/11"_s,
                       u"Combo3=フリーソフト"_s};
    QTest::newRow("UTF-8, ■ and ◆ headings, ソフト名： block")
        << u"adopt-utf8-marks.txt"_s << u"画像縮小ツール"_s << QStringList{u"概要"_s, u"履歴"_s}
        << QStringList{u"sakusya=佐藤花子"_s, u"nitiji=2024/03/01"_s, u"hp=https://example.jp/"_s,
                       u"mail=hanako@example.jp"_s};
    QTest::newRow("UTF-16, CR LF, the same shape")
        << u"adopt-utf16le.txt"_s << u"画像縮小ツール"_s << QStringList{u"概要"_s, u"履歴"_s}
        << QStringList{u"sakusya=佐藤花子"_s, u"mail=hanako@example.jp"_s};
    QTest::newRow("code page 932, ruled header, ＜＞ heading")
        << u"adopt-ruled.txt"_s << u"ファイル整理"_s << QStringList{u"インストール"_s}
        << QStringList{u"sakusya=鈴木一郎"_s, u"ver=2.1"_s};
    QTest::newRow("UTF-8 with its mark, underlined headings")
        << u"adopt-underlined.txt"_s << u"proj"_s << QStringList{u"概要"_s, u"使い方"_s}
        << QStringList{};
    QTest::newRow("nothing recognised")
        << u"adopt-plain.txt"_s << u"proj"_s << QStringList{} << QStringList{};
}

void TstAdopt::adoptsEveryShape()
{
    QFETCH(QString, file);
    QFETCH(QString, title);
    QFETCH(QStringList, headings);
    QFETCH(QStringList, facts);
    const bool markdown = file.endsWith(u".md"_s);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(u"proj"_s));
    const QString path = dir.path() + u"/proj/"_s + file;
    const QByteArray original = examples::fixture(file);
    QVERIFY(platform::writeWholeFile(path, original));

    // Taken up, with what was recognised listed.
    const ReadmeFormat *format = readmeFormatOfFile(path);
    QVERIFY(format);
    const ParsedReadme parsed = format->parse(path, original);
    QVERIFY2(parsed.opened, qPrintable(parsed.opened.reason));
    QVERIFY(parsed.adoption.adopted);
    QVERIFY(!parsed.adoption.notOwn.isEmpty());
    QCOMPARE(parsed.facts.values.at(0), title);
    QCOMPARE(parsed.facts.headings, headings);

    // Opened into the record as the wizard opens it.
    const platform::PathRules rules = platform::PathRules::native();
    settei s = startupSettei(rules);
    QVERIFY(openReadmeByExtension(path, rules, s));
    QCOMPARE(s.title, title);
    QCOMPARE(s.List2, headings);
    for (const QString &fact : std::as_const(facts)) {
        const QString name = fact.section(u'=', 0, 0);
        QCOMPARE(s.*setteiField(name)->text, fact.section(u'=', 1));
    }
    const FinishPlan plan = planFinish(s, rules);
    QCOMPARE(plan.standing(), FinishPlan::Standing::Readme);
    const QByteArray updated = plan.update().bytes;

    // Encoding, byte-order mark and line ends stay.
    QCOMPARE(splitLines(updated, CodeUnits::Bytes, LineEnd::Lf).lineEnd,
             splitLines(original, CodeUnits::Bytes, LineEnd::Lf).lineEnd);
    QCOMPARE(updated.startsWith(utf8Bom), original.startsWith(utf8Bom));
    if (!markdown)
        QCOMPARE(detectReadmeEncoding(updated), detectReadmeEncoding(original));

    // Every line not taken is kept, in its order.
    QStringList kept = linesOf(decoded(original, markdown));
    QList<int> replaced;
    for (const AdoptedLine &line : parsed.adoption.replaced())
        replaced.append(line.line);
    std::sort(replaced.rbegin(), replaced.rend());
    for (const int line : std::as_const(replaced))
        kept.removeAt(line - 1);
    QStringList written = linesOf(decoded(updated, markdown));
    if (markdown) {
        // The title added where there was none, the list and its separator.
        written.removeIf([&](const QString &l) {
            return l == u"<!-- -->"_s || (l.startsWith(u"- "_s) && l.contains(u':') &&
                                          markdownLabels().contains(l.mid(2).section(u':', 0, 0)));
        });
        if (!parsed.adoption.lines.isEmpty() &&
            parsed.adoption.lines.first().kind == AdoptedLine::Kind::Title) {
        } else {
            QCOMPARE(written.first(), u"# "_s + title);
            written.removeFirst();
        }
        QCOMPARE(withoutBlank(written), withoutBlank(kept));
        // The page, as the site renders it, is as it was outside the list.
        QCOMPARE(gfmHtml(written.join(u'\n').toUtf8()), gfmHtml(kept.join(u'\n').toUtf8()));
    } else {
        // After the header; the headings written in its brackets.
        written = written.mid(headerLineCount);
        const BracketPair b = bracketPair(s.Combo5);
        written.removeIf([&](const QString &l) {
            return headings.contains(l.trimmed().mid(b.opening.size()).chopped(b.closing.size())) &&
                   l.startsWith(b.before());
        });
        QCOMPARE(written, kept);
    }

    // Written, it reopens as the program's own with the same facts, and a
    // second update changes nothing.
    QVERIFY(platform::writeWholeFile(path, updated));
    const ParsedReadme again = format->parse(path, updated);
    QVERIFY2(again.opened, qPrintable(again.opened.reason));
    QVERIFY(!again.adoption.adopted);
    QCOMPARE(again.facts.values, parsed.facts.values);
    QCOMPARE(again.facts.headings, headings);
    settei second = startupSettei(rules);
    QVERIFY(openReadmeByExtension(path, rules, second));
    QCOMPARE(planFinish(second, rules).update().bytes, updated);
}

void TstAdopt::refusesUnreadableBytes()
{
    // Bytes that do not read as the format's text are not taken up: what they
    // say cannot be told.
    QTemporaryDir dir;
    for (const auto &[name, bytes] :
         {std::pair{u"a.md"_s, QByteArray("# T\n\xFF\xFE bad\n")},
          std::pair{u"b.md"_s, QByteArray("\xFF\xFE#\0 \0T\0", 8)},
          std::pair{u"c.txt"_s, QByteArray("abc\0def\n", 8)},
          std::pair{u"d.txt"_s, examples::fixture(u"readme-eucjp.txt"_s)}}) {
        const QString path = dir.filePath(name);
        const ParsedReadme parsed = readmeFormatOfFile(path)->parse(path, bytes);
        QVERIFY2(!parsed.opened, qPrintable(name));
        QVERIFY(!parsed.adoption.adopted);
    }
}

void TstAdopt::takenUpReadsAsItsOwn_data()
{
    QTest::addColumn<QString>("path");
    for (const QString &folder : {QStringLiteral(TSUZURI_TEST_DATA),
                                  QStringLiteral(TSUZURI_TEST_DATA "/../../fuzz/corpus/readme")}) {
        const QDir dir(folder);
        for (const QString &name : dir.entryList(QDir::Files))
            QTest::newRow(qPrintable(name)) << dir.filePath(name);
    }
}

// Whatever a file holds, taken up in either format (where its bytes read
// as the format's text), its first update reads back as the program's own
// with the facts taken, and updating that changes nothing.
void TstAdopt::takenUpReadsAsItsOwn()
{
    QFETCH(QString, path);
    const QByteArray bytes = examples::readAll(path);
    const auto record = [](const QStringList &values, const QList<ReadmeSection> &sections) {
        settei s = startupSettei(platform::PathRules::posix(u"/"_s));
        for (size_t i = 0; i < headerRows().size(); ++i)
            s.*headerRows()[i].field = values.at(qsizetype(i));
        s.List2 = sectionHeadings(sections);
        return s;
    };
    ReadmeDocument text;
    ReadmeAdoption taken;
    if (adoptReadme(bytes, u"proj"_s, text, taken)) {
        QVERIFY(taken.adopted);
        settei s = record(text.values, text.sections);
        s.Combo5 = text.combo5;
        const QByteArray first = updateReadme(text, s);
        ReadmeDocument own;
        QVERIFY(parseReadme(first, own));
        QCOMPARE(own.values, text.values);
        QCOMPARE(
            own.encoding == ReadmeEncoding::Utf8 || own.encoding == ReadmeEncoding::Utf8WithBom,
            text.encoding == ReadmeEncoding::Utf8 || text.encoding == ReadmeEncoding::Utf8WithBom);
        settei again = record(own.values, own.sections);
        again.Combo5 = own.combo5;
        QCOMPARE(updateReadme(own, again), first);
    }
    MarkdownReadme markdown;
    if (adoptMarkdownReadme(bytes, u"proj"_s, markdown, taken) && markdown.openBlockLine == 0) {
        const settei s = record(markdown.values, markdown.sections);
        const QByteArray first = updateMarkdownReadme(markdown, s);
        MarkdownReadme own;
        ReadmeLayoutError error;
        QVERIFY2(parseMarkdownReadme(first, own, &error),
                 qPrintable(u"%1: %2"_s.arg(error.line).arg(error.reason)));
        QCOMPARE(own.values, markdown.values);
        QCOMPARE(updateMarkdownReadme(own, record(own.values, own.sections)), first);
    }
}

void TstAdopt::untickedLinesStayText_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("untick");
    QTest::addColumn<QStringList>("headings");
    QTest::addColumn<QString>("field");   // a fact unticked: its field, left empty
    QTest::addColumn<QString>("section"); // a heading unticked: the section it stays in
    QTest::addColumn<QStringList>("stays");
    QTest::addColumn<int>("left"); // the lines found that are no longer taken
    QTest::newRow("bracket heading, first: before the first section")
        << u"adopt-sjis-brackets.txt"_s << 7 << QStringList{u"使い方"_s} << QString() << QString()
        << QStringList{u"【はじめに】"_s} << 1;
    QTest::newRow("underlined heading: in the section above, underline too")
        << u"adopt-underlined.txt"_s << 7 << QStringList{u"概要"_s} << QString() << u"概要"_s
        << QStringList{u"使い方"_s, u"======"_s} << 2;
    QTest::newRow("bracket fact") << u"adopt-sjis-brackets.txt"_s << 3
                                  << QStringList{u"はじめに"_s, u"使い方"_s} << u"ver"_s
                                  << QString() << QStringList{u"【バージョン】　1.05"_s} << 1;
    QTest::newRow("markdown fact")
        << u"adopt-github.md"_s << 10 << QStringList{u"Installation"_s, u"Usage"_s, u"License"_s}
        << u"ver"_s << QString() << QStringList{u"Version 1.2.3"_s} << 1;
    // A fact unticked inside a ruled header: the frame no longer holds only
    // facts, and stays with it.
    const QString rule(30, u'=');
    QTest::newRow("fact in a ruled header")
        << u"adopt-ruled.txt"_s << 4 << QStringList{u"インストール"_s} << u"ver"_s << QString()
        << QStringList{rule, u"  Version 2.1"_s} << 3;
}

// A line the user unticks is not taken: it stays in the file where it
// stands, as the author's text, and the update still reads back as the
// program's own with nothing lost.
void TstAdopt::untickedLinesStayText()
{
    QFETCH(QString, file);
    QFETCH(int, untick);
    QFETCH(QStringList, headings);
    QFETCH(QString, field);
    QFETCH(QString, section);
    QFETCH(QStringList, stays);
    QFETCH(int, left);
    const bool markdown = file.endsWith(u".md"_s);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(u"proj"_s));
    const QString path = dir.path() + u"/proj/"_s + file;
    const QByteArray original = examples::fixture(file);
    QVERIFY(platform::writeWholeFile(path, original));
    const ReadmeFormat *format = readmeFormatOfFile(path);
    const ParsedReadme found = format->parse(path, original);
    const QList<int> untaken{untick};
    const ParsedReadme parsed = format->parse(path, original, untaken);
    QVERIFY(parsed.adoption.adopted);
    QVERIFY(std::any_of(found.adoption.lines.begin(), found.adoption.lines.end(),
                        [&](const AdoptedLine &l) { return l.line == untick; }));
    QVERIFY(std::none_of(parsed.adoption.lines.begin(), parsed.adoption.lines.end(),
                         [&](const AdoptedLine &l) { return l.line == untick; }));
    QCOMPARE(parsed.facts.headings, headings);
    // Every other line is taken as found.
    QCOMPARE(parsed.adoption.lines.size(), found.adoption.lines.size() - left);

    // The record follows, as the window's choice leaves it.
    const platform::PathRules rules = platform::PathRules::native();
    settei s = startupSettei(rules);
    QVERIFY(openReadmeByExtension(path, rules, s));
    placeUntaken(found.facts, parsed.facts, untaken, s);
    QCOMPARE(s.opened.untaken, untaken);
    QCOMPARE(s.List2, headings);
    if (!field.isEmpty()) {
        QVERIFY(!found.facts.values.join(QString()).isEmpty());
        QCOMPARE(s.*setteiField(field)->text, QString());
    }
    const FinishPlan plan = planFinish(s, rules);
    QCOMPARE(plan.standing(), FinishPlan::Standing::Readme);
    QCOMPARE(plan.existing().adoption.lines, parsed.adoption.lines);
    const QByteArray updated = plan.update().bytes;

    // The lines kept are the file's but those taken, in their order.
    QStringList kept = linesOf(decoded(original, markdown));
    QList<int> replaced;
    for (const AdoptedLine &line : parsed.adoption.replaced())
        replaced.append(line.line);
    std::sort(replaced.rbegin(), replaced.rend());
    for (const int line : std::as_const(replaced))
        kept.removeAt(line - 1);
    for (const QString &line : std::as_const(stays))
        QVERIFY2(kept.contains(line), qPrintable(line));
    QStringList written = linesOf(decoded(updated, markdown));
    // What the preview marks: a line for each fact and (text) heading taken.
    const QList<int> marks = adoptedLinesIn(decoded(updated, markdown), parsed.adoption);
    qsizetype taken = 0;
    for (const AdoptedLine &l : parsed.adoption.lines)
        taken += l.kind == AdoptedLine::Kind::Fact ||
                 (!markdown && l.kind == AdoptedLine::Kind::Heading);
    QCOMPARE(marks.size(), taken);
    for (const int line : marks)
        QVERIFY2(!stays.contains(written.at(line - 1)), qPrintable(written.at(line - 1)));
    if (markdown) {
        written.removeIf([&](const QString &l) {
            return l.startsWith(u"- "_s) && l.contains(u':') &&
                   markdownLabels().contains(l.mid(2).section(u':', 0, 0));
        });
        QCOMPARE(withoutBlank(written), withoutBlank(kept));
    } else {
        written = written.mid(headerLineCount);
        const BracketPair b = bracketPair(s.Combo5);
        written.removeIf([&](const QString &l) {
            return headings.contains(l.trimmed().mid(b.opening.size()).chopped(b.closing.size())) &&
                   l.startsWith(b.before());
        });
        QCOMPARE(written, kept);
    }

    // Reopened, it is the program's own: the line is its author's text
    // where it stood, and a second update changes nothing.
    QVERIFY(platform::writeWholeFile(path, updated));
    const ParsedReadme again = format->parse(path, updated);
    QVERIFY2(again.opened, qPrintable(again.opened.reason));
    QVERIFY(!again.adoption.adopted);
    QCOMPARE(again.facts.headings, headings);
    QCOMPARE(again.facts.values, parsed.facts.values);
    if (!section.isEmpty()) {
        const QStringList under = again.content->sectionText(section);
        for (const QString &line : std::as_const(stays))
            QVERIFY2(under.contains(line), qPrintable(line));
    } else {
        // Before the first section's heading.
        const QStringList lines = linesOf(decoded(updated, markdown));
        const QString heading = markdown ? u"## "_s + headings.first()
                                         : bracketPair(s.Combo5).around(headings.first()).trimmed();
        const auto first = std::find_if(lines.begin(), lines.end(),
                                        [&](const QString &l) { return l.trimmed() == heading; });
        QVERIFY(first != lines.end());
        for (const QString &line : std::as_const(stays)) {
            const qsizetype at = lines.indexOf(line);
            QVERIFY2(at >= 0 && at < first - lines.begin(), qPrintable(line));
        }
    }
    settei second = startupSettei(rules);
    QVERIFY(openReadmeByExtension(path, rules, second));
    QCOMPARE(planFinish(second, rules).update().bytes, updated);
}

QTEST_GUILESS_MAIN(TstAdopt)
#include "tst_adopt.moc"
