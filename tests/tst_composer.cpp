/*
 * Checks the text that composeReadme() builds from a settei, first against a stored fixture and
 * then with single settings varied. Each test starts from a fresh examples::readme(), changes the
 * fields it is about, composes, and compares either the split lines or their CP932 bytes. The
 * checks rely on one layout: line index 0 is a ruled line, 1 to 10 hold the values, 11 is the
 * ruled line again, and from 12 on each List2 entry takes three lines.
 */
#include "document/textlayout.h"
#include "fixtures.h"
#include "platform/cp932.h"

#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tsuzuri;

namespace {

// A text ending in a line break splits into one extra empty piece, and just that one is dropped.
// Blank lines before it stay, so "a", break, break gives "a" and an empty line.
QStringList linesOf(const QString &text)
{
    QStringList lines = text.split(u"\r\n"_s);
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

class TestComposer : public QObject
{
    Q_OBJECT

private slots:
    void shouldComposeTheWorkedExampleByteForByte();
    void shouldLineUpValuesAtColumn18_data();
    void shouldLineUpValuesAtColumn18();
    void shouldChooseBracketsOnlyOnExactMatch_data();
    void shouldChooseBracketsOnlyOnExactMatch();
    void shouldComposeEdgeCases_data();
    void shouldComposeEdgeCases();
};

void TestComposer::shouldComposeTheWorkedExampleByteForByte()
{
    const QByteArray expected = examples::fixture(u"readme-example.txt"_s);
    QCOMPARE(expected.size(), 462);

    const QString text = composeReadme(examples::readme());
    // The 12 fixed lines and three for each of two headings.
    QCOMPARE(linesOf(text).size(), 18);
    QVERIFY(text.endsWith(u"\r\n"_s));
    QStringList lost;
    QCOMPARE(platform::encodeCp932(text, &lost), expected);
    QVERIFY(lost.isEmpty());
    // Composing twice with the same settings gives the same text.
    QCOMPARE(composeReadme(examples::readme()), text);
}

void TestComposer::shouldLineUpValuesAtColumn18_data()
{
    QTest::addColumn<QString>("combo5");
    QTest::addColumn<int>("column");
    for (const QString &choice : choiceList(5))
        QTest::newRow(choice.toUtf8().constData()) << choice << 18;
    // A bracket is one full-width character of two bytes, so losing the pair moves the value from
    // 18 to 18 - 4 = 14.
    QTest::newRow("no brackets") << u"[ ]"_s << 14;
}

void TestComposer::shouldLineUpValuesAtColumn18()
{
    QFETCH(QString, combo5);
    QFETCH(int, column);
    settei s = examples::readme();
    s.Combo5 = combo5;
    // A value that differs on every row shows where it starts.
    s.title = s.sakusya = s.ver = s.nitiji = s.Combo1 = s.Combo2 = s.Combo3 = s.Combo4 = s.hp =
        s.mail = u"V"_s;
    const QStringList lines = linesOf(composeReadme(s));
    for (int row = 1; row <= 10; ++row) {
        // Columns are counted in CP932 bytes, where a full-width character takes two, as it does
        // on a fixed-width screen.
        const QByteArray bytes = platform::encodeCp932(lines[row]);
        // The one-byte value ends the line: with brackets the V is at index 18 of 19 bytes.
        QCOMPARE(bytes.size(), column + 1);
        QCOMPARE(bytes.at(column), 'V');
        QCOMPARE(bytes.at(column - 1), ' ');
        QCOMPARE(bytes.at(0), ' ');
    }
}

void TestComposer::shouldChooseBracketsOnlyOnExactMatch_data()
{
    QTest::addColumn<QString>("combo5");
    QTest::addColumn<QString>("opening");
    QTest::addColumn<QString>("closing");
    QTest::newRow("lenticular") << u"\u3010 \u3011"_s << u"\u3010"_s << u"\u3011"_s;
    QTest::newRow("angle") << u"\uFF1C \uFF1E"_s << u"\uFF1C"_s << u"\uFF1E"_s;
    QTest::newRow("double angle") << u"\u226A \u226B"_s << u"\u226A"_s << u"\u226B"_s;
    QTest::newRow("stars") << u"\u2606 \u2606"_s << u"\u2606"_s << u"\u2606"_s;
    // From here on the rows are near misses, each of which must give two empty brackets and not a
    // default pair.
    QTest::newRow("no inner space") << u"\u3010\u3011"_s << QString() << QString();
    QTest::newRow("full-width space") << u"\u3010\u3000\u3011"_s << QString() << QString();
    QTest::newRow("ascii brackets") << u"[ ]"_s << QString() << QString();
    QTest::newRow("ascii angles") << u"< >"_s << QString() << QString();
    QTest::newRow("trailing space") << u"\u3010 \u3011 "_s << QString() << QString();
    QTest::newRow("empty") << QString() << QString() << QString();
}

void TestComposer::shouldChooseBracketsOnlyOnExactMatch()
{
    QFETCH(QString, combo5);
    QFETCH(QString, opening);
    QFETCH(QString, closing);
    const BracketPair pair = bracketPair(combo5);
    QCOMPARE(pair.opening, opening);
    QCOMPARE(pair.closing, closing);

    settei s = examples::readme();
    s.Combo5 = combo5;
    const QStringList lines = linesOf(composeReadme(s));
    // Only the brackets vanish on a mismatch; the spaces around them and around the label stay.
    QCOMPARE(lines[1], u" "_s + opening + u"  ソフト名  "_s + closing + u" SampleApp"_s);
    QCOMPARE(lines[12], u" "_s + opening + u"はじめに"_s + closing + u" "_s);
}

void TestComposer::shouldComposeEdgeCases_data()
{
    QTest::addColumn<QStringList>("list2");
    QTest::addColumn<QString>("combo6");
    QTest::addColumn<QStringList>("expectedTail"); // line 12 onwards

    QTest::newRow("empty List2") << QStringList{} << u"-----------------"_s
                                 << QStringList{QString(68, u'-')};
    // An empty ruled line is still written as a blank line, so the later lines keep their indexes.
    QTest::newRow("empty Combo6") << QStringList{} << QString() << QStringList{QString()};
    QTest::newRow("typed Combo6 repeated four times")
        << QStringList{} << u"=+"_s << QStringList{u"=+=+=+=+"_s};
    // Duplicates are kept and an empty entry still gets its brackets, each followed by two blank
    // lines.
    QTest::newRow("repeated and empty entries in order")
        << QStringList{u"B"_s, QString(), u"B"_s} << u"-"_s
        << QStringList{u"----"_s, u" 【B】 "_s, QString(),    QString(), u" 【】 "_s,
                       QString(), QString(),    u" 【B】 "_s, QString(), QString()};
}

void TestComposer::shouldComposeEdgeCases()
{
    QFETCH(QStringList, list2);
    QFETCH(QString, combo6);
    QFETCH(QStringList, expectedTail);
    settei s = examples::readme();
    s.List2 = list2;
    s.Combo6 = combo6;
    const QString text = composeReadme(s);
    QVERIFY(text.endsWith(u"\r\n"_s));
    QVERIFY(!text.contains(u'\t'));
    // With the three entries of the last row this is 12 + 9 = 21 line breaks.
    QCOMPARE(text.count(u"\r\n"_s), 12 + 3 * list2.size());
    // Equal counts mean that no line feed stands without its carriage return.
    QCOMPARE(text.count(u'\n'), text.count(u"\r\n"_s));
    const QStringList lines = linesOf(text);
    QCOMPARE(lines.first(), combo6.repeated(4));
    QCOMPARE(lines.mid(11), expectedTail);
    if (combo6.isEmpty())
        QVERIFY(text.startsWith(u"\r\n"_s));
}

// Composing text needs no application object, so none is created.
QTEST_APPLESS_MAIN(TestComposer)
#include "tst_composer.moc"
