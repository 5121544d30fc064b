// The text layout: the worked example composed byte for byte and its values
// lined up; the composed text reads back to its settings, an update keeps
// every line the author wrote, and each file goes back in its own encoding.

#include "document/readmeformat.h"
#include "document/textbuffer.h"
#include "document/textlayout.h"
#include "fixtures.h"
#include "platform/cp932.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <utility>

using namespace Qt::StringLiterals;
using namespace tsuzuri;

// Composes read-me texts from settings, reads them back as bytes or files, updates them, and
// compares the results with fixtures or with a second composition. Most tests start from
// examples::readme(), change a few fields, encode the text through the helpers below and hand the
// bytes to parseReadme(), updateReadme() or the file openers. The helpers share one picture of the
// layout: a ruling line, ten header rows, the ruling again, then three lines for each heading.
// Line indexes such as 11 and 12 rest on that picture, so a change to the header moves them all.
Q_DECLARE_METATYPE(tsuzuri::settei)
Q_DECLARE_METATYPE(tsuzuri::ReadmeEncoding)

namespace {

// The bytes of a finished file are the composed text plus one more CR LF. composeReadme() does not
// add that line end itself, so whoever compares with a whole file has to.
QByteArray finishBytes(const settei &s)
{
    return platform::encodeCp932(composeReadme(s)) + "\r\n";
}

// Encodes a whole file, byte-order mark included where the encoding has one. A fragment passed
// through here gets the mark too, and must lose it before it is looked for inside a file.
QByteArray inEncoding(ReadmeEncoding encoding, const QString &text)
{
    // There is no default label, so a compiler that warns about unhandled enumerators points here
    // when an encoding is added. The empty return below is reached only by a value outside those
    // listed.
    switch (encoding) {
    case ReadmeEncoding::Cp932:
        return platform::encodeCp932(text);
    case ReadmeEncoding::Utf8:
        return text.toUtf8();
    case ReadmeEncoding::Utf8WithBom:
        return "\xEF\xBB\xBF" + text.toUtf8();
    case ReadmeEncoding::Utf16LE:
        // The flag asks for the byte-order mark. Without it the bytes would not say which of the
        // two byte orders they are in.
        return QStringEncoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom)(text);
    case ReadmeEncoding::Utf16BE:
        return QStringEncoder(QStringConverter::Utf16BE, QStringConverter::Flag::WriteBom)(text);
    }
    return {};
}

// The lines of @p bytes without their CR LF.
QList<QByteArray> linesOf(const QByteArray &bytes)
{
    // Splitting at LF leaves the CR on the line, and a text ending in LF yields one empty piece
    // after it. Both are taken off below.
    QList<QByteArray> lines = bytes.split('\n');
    for (QByteArray &line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    // Only one empty entry goes, the one made by the final line end. Blank lines before it are
    // content: "a\r\n\r\n" gives "a" and one empty line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The lines below the header that look like headings in 【 】.
QList<QByteArray> headingLines(const QByteArray &bytes)
{
    // Works on bytes, so it sees only headings in this one bracket style, with the leading and the
    // trailing space the composer writes. A heading whose trailing space was trimmed is not found.
    QList<QByteArray> found;
    // The first twelve lines are ruling, ten rows and ruling. The rows open with the same space
    // and bracket as a heading, so they are skipped by position.
    for (const QByteArray &line : linesOf(bytes).mid(12)) {
        if (line.startsWith(" \x81\x79") && line.endsWith("\x81\x7A "))
            found << line;
    }
    return found;
}

// The heading line as bytes, with both spaces but no line end, to match the entries of linesOf().
QByteArray heading932(const QString &heading)
{
    return platform::encodeCp932(u" 【"_s + heading + u"】 "_s);
}

// Every line end in @p bytes is CR LF.
bool onlyCrLf(const QByteArray &bytes)
{
    // Checks both directions: an LF needs a CR before it and a CR needs an LF after it. The tests
    // on the first and last index come first in their conditions and keep the neighbour lookup
    // inside the array.
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'))
            return false;
        if (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'))
            return false;
    }
    return true;
}

// The settings with which the filled-in fixture was made.
settei filledFixtureSettings()
{
    settei s = examples::readme();
    // Must agree with readme-filled.txt: the update test compares the headings parsed from that
    // file with this list, in order and with メモ twice.
    s.List2 = {u"はじめに"_s, u"ソフト紹介"_s, u"メモ"_s, u"注意事項"_s, u"メモ"_s, u"謝辞"_s};
    return s;
}

// The lines of a composed text without their CR LF.
QStringList textLines(const QString &text)
{
    // The same rule as linesOf(), for text not yet encoded. It splits at CR LF only, so a bare LF
    // would stay inside a line and show up in the comparison.
    QStringList lines = text.split(u"\r\n"_s);
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data is not a test itself:
// it fills the table for the slot of the same name without the suffix, which then runs once for
// each row. Renaming one of a pair therefore means renaming the other.
class TestTextLayout : public QObject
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
    void shouldReadBackTheRecordItWasComposedFrom_data();
    void shouldReadBackTheRecordItWasComposedFrom();
    void shouldTellTheEncodingFromTheBytes_data();
    void shouldTellTheEncodingFromTheBytes();
    void shouldRefuseAFileOfAnotherLayoutAtTheLineWhereItStops_data();
    void shouldRefuseAFileOfAnotherLayoutAtTheLineWhereItStops();
    void shouldNameAnEncodingItDoesNotRead_data();
    void shouldNameAnEncodingItDoesNotRead();
    void shouldTellHeadingsFromBodyLines_data();
    void shouldTellHeadingsFromBodyLines();
    void shouldKeepEveryLineTheAuthorWroteOnUpdate();
    void shouldGiveAFreshFinishWhenUpdatingAnUntouchedSkeleton_data();
    void shouldGiveAFreshFinishWhenUpdatingAnUntouchedSkeleton();
    void shouldWriteBackInTheFilesOwnEncoding_data();
    void shouldWriteBackInTheFilesOwnEncoding();
    void shouldComposeWholeWhateverTheBufferStartsAt_data();
    void shouldComposeWholeWhateverTheBufferStartsAt();
    void shouldKeepTheFilesLineEndsAndEnding_data();
    void shouldKeepTheFilesLineEndsAndEnding();
    void shouldFindAHeadingThatCodePage932CannotHold();
    void shouldKeepCombo6WhenTheRulingIsNotFourCopies();
    void shouldOpenOnlyTextFilesAndLeaveTheRecordOnFailure_data();
    void shouldOpenOnlyTextFilesAndLeaveTheRecordOnFailure();
};

void TestTextLayout::shouldComposeTheWorkedExampleByteForByte()
{
    // The fixture is compared as raw bytes. Its size is checked first, so that a checkout which
    // converted its line ends fails here with a plain number.
    const QByteArray expected = examples::fixture(u"readme-example.txt"_s);
    QCOMPARE(expected.size(), 462);

    const QString text = composeReadme(examples::readme());
    // Twelve header lines and three for each of the two headings: 12 + 2 * 3 = 18.
    QCOMPARE(textLines(text).size(), 18);
    QVERIFY(text.endsWith(u"\r\n"_s));
    QStringList lost;
    // The list collects characters the code page cannot hold. It must stay empty, or the bytes
    // would match only by way of substitutes.
    QCOMPARE(platform::encodeCp932(text, &lost), expected);
    QVERIFY(lost.isEmpty());
    // Composing twice with the same settings gives the same text.
    QCOMPARE(composeReadme(examples::readme()), text);
}

void TestTextLayout::shouldLineUpValuesAtColumn18_data()
{
    QTest::addColumn<QString>("combo5");
    QTest::addColumn<int>("column");
    // The rows come from the choice list itself, so a bracket style added there is tested without
    // a change here. The column of 18 assumes brackets two bytes wide.
    for (const QString &choice : choiceList(5))
        QTest::newRow(choice.toUtf8().constData()) << choice << 18;
    // A value that is no listed choice gives no brackets. The two missing brackets take two bytes
    // each, so the value moves from column 18 to 14.
    QTest::newRow("no brackets") << u"[ ]"_s << 14;
}

void TestTextLayout::shouldLineUpValuesAtColumn18()
{
    QFETCH(QString, combo5);
    QFETCH(int, column);
    settei s = examples::readme();
    s.Combo5 = combo5;
    // A value that differs on every row shows where it starts.
    s.title = s.sakusya = s.ver = s.nitiji = s.Combo1 = s.Combo2 = s.Combo3 = s.Combo4 = s.hp =
        s.mail = u"V"_s;
    const QStringList lines = textLines(composeReadme(s));
    // Columns are counted in code page 932 bytes, where a full-width character takes two. The
    // title row shows the sum: one space, 2 for the bracket, 12 for the padded label, 2 for the
    // bracket and one space make 18.
    for (int row = 1; row <= 10; ++row) {
        const QByteArray bytes = platform::encodeCp932(lines[row]);
        // The one-byte value has to be the last byte, so the size also shows that nothing follows
        // it on the row.
        QCOMPARE(bytes.size(), column + 1);
        QCOMPARE(bytes.at(column), 'V');
        // The byte before the value is the separating space, which stays even when the brackets
        // are gone.
        QCOMPARE(bytes.at(column - 1), ' ');
        QCOMPARE(bytes.at(0), ' ');
    }
}

void TestTextLayout::shouldChooseBracketsOnlyOnExactMatch_data()
{
    QTest::addColumn<QString>("combo5");
    QTest::addColumn<QString>("opening");
    QTest::addColumn<QString>("closing");
    QTest::newRow("lenticular") << u"\u3010 \u3011"_s << u"\u3010"_s << u"\u3011"_s;
    QTest::newRow("angle") << u"\uFF1C \uFF1E"_s << u"\uFF1C"_s << u"\uFF1E"_s;
    QTest::newRow("double angle") << u"\u226A \u226B"_s << u"\u226A"_s << u"\u226B"_s;
    QTest::newRow("stars") << u"\u2606 \u2606"_s << u"\u2606"_s << u"\u2606"_s;
    // The rows from here on are near misses: no space, a full-width space, ASCII look-alikes, one
    // space too many. Each gives an empty pair, since the choice is compared whole and not trimmed
    // or normalised.
    QTest::newRow("no inner space") << u"\u3010\u3011"_s << QString() << QString();
    QTest::newRow("full-width space") << u"\u3010\u3000\u3011"_s << QString() << QString();
    QTest::newRow("ascii brackets") << u"[ ]"_s << QString() << QString();
    QTest::newRow("ascii angles") << u"< >"_s << QString() << QString();
    QTest::newRow("trailing space") << u"\u3010 \u3011 "_s << QString() << QString();
    QTest::newRow("empty") << QString() << QString() << QString();
}

void TestTextLayout::shouldChooseBracketsOnlyOnExactMatch()
{
    QFETCH(QString, combo5);
    QFETCH(QString, opening);
    QFETCH(QString, closing);
    // The pair is checked on its own first and then in a composed text, so a failure tells a wrong
    // choice of brackets from a wrong use of them.
    const BracketPair pair = bracketPair(combo5);
    QCOMPARE(pair.opening, opening);
    QCOMPARE(pair.closing, closing);

    settei s = examples::readme();
    s.Combo5 = combo5;
    const QStringList lines = textLines(composeReadme(s));
    // Without brackets the row keeps its spaces: the leading one, the label's own padding and the
    // one before the value.
    QCOMPARE(lines[1], u" "_s + opening + u"  ソフト名  "_s + closing + u" SampleApp"_s);
    QCOMPARE(lines[12], u" "_s + opening + u"はじめに"_s + closing + u" "_s);
}

void TestTextLayout::shouldComposeEdgeCases_data()
{
    QTest::addColumn<QStringList>("list2");
    QTest::addColumn<QString>("combo6");
    QTest::addColumn<QStringList>("expectedTail"); // line 12 onwards

    // The ruling line is four copies of Combo6: 17 hyphens make the 68 expected here. With no
    // headings it is the last line of the text.
    QTest::newRow("empty List2") << QStringList{} << u"-----------------"_s
                                 << QStringList{QString(68, u'-')};
    // An empty ruling still takes its line. The text then ends in two line ends, and textLines()
    // drops one of the two empty pieces, which leaves the single empty string expected.
    QTest::newRow("empty Combo6") << QStringList{} << QString() << QStringList{QString()};
    QTest::newRow("typed Combo6 repeated four times")
        << QStringList{} << u"=+"_s << QStringList{u"=+=+=+=+"_s};
    // Neither the second B nor the empty entry is dropped or merged. Three entries of three lines,
    // after the ruling line, make the ten strings listed.
    QTest::newRow("repeated and empty entries in order")
        << QStringList{u"B"_s, QString(), u"B"_s} << u"-"_s
        << QStringList{u"----"_s, u" 【B】 "_s, QString(),    QString(), u" 【】 "_s,
                       QString(), QString(),    u" 【B】 "_s, QString(), QString()};
}

void TestTextLayout::shouldComposeEdgeCases()
{
    QFETCH(QStringList, list2);
    QFETCH(QString, combo6);
    QFETCH(QStringList, expectedTail);
    settei s = examples::readme();
    s.List2 = list2;
    s.Combo6 = combo6;
    const QString text = composeReadme(s);
    QVERIFY(text.endsWith(u"\r\n"_s));
    // The padding has to be spaces, since a tab would line up differently from one editor to the
    // next.
    QVERIFY(!text.contains(u'\t'));
    // Twelve line ends for the header and three for each heading: one after the heading and two
    // for its blank lines. Three entries give 21.
    QCOMPARE(text.count(u"\r\n"_s), 12 + 3 * list2.size());
    // Equal counts mean that no LF stands without its CR.
    QCOMPARE(text.count(u'\n'), text.count(u"\r\n"_s));
    const QStringList lines = textLines(text);
    QCOMPARE(lines.first(), combo6.repeated(4));
    QCOMPARE(lines.mid(11), expectedTail);
    if (combo6.isEmpty())
        QVERIFY(text.startsWith(u"\r\n"_s));
}

void TestTextLayout::shouldReadBackTheRecordItWasComposedFrom_data()
{
    QTest::addColumn<settei>("record");
    QTest::addColumn<ReadmeEncoding>("encoding");

    const settei base = examples::readme();
    const auto row = [](const char *name, const settei &s,
                        ReadmeEncoding e = ReadmeEncoding::Cp932) {
        QTest::newRow(name) << s << e;
    };
    for (const QString &style : choiceList(5)) {
        settei s = base;
        s.Combo5 = style;
        QTest::newRow(qPrintable(u"brackets "_s + style)) << s << ReadmeEncoding::Cp932;
    }
    // An empty Combo5 is a valid record and has to come back empty, not as one of the listed
    // choices.
    settei none = base;
    none.Combo5 = QString();
    row("no brackets", none);
    settei typed = base;
    typed.Combo5 = u"[ ]"_s; // no choice: no brackets, read back as empty
    row("typed brackets that match no choice", typed);

    settei empty = startupSettei(platform::PathRules::windows());
    // The pointers clear the ten header values in one go, and leave rows that end right after the
    // label and its space.
    for (QString *v : {&empty.title, &empty.sakusya, &empty.ver, &empty.nitiji, &empty.Combo1,
                       &empty.Combo2, &empty.Combo3, &empty.Combo4, &empty.hp, &empty.mail})
        v->clear();
    row("every value empty, no headings", empty);
    // With the ruling gone as well, both ruling lines are empty, and the reader still has to find
    // the rows between them.
    empty.Combo5.clear();
    empty.Combo6.clear();
    row("every value empty, no brackets, no ruling", empty);

    settei repeated = base;
    // Repeated and empty headings have to come back in number and order. Without brackets an empty
    // heading is just two spaces, which must not be taken for a blank line.
    repeated.List2 = {u"メモ"_s, QString(), u"メモ"_s, QString(), u"注意事項"_s, u"メモ"_s};
    row("repeated and empty headings", repeated);
    repeated.Combo5 = QString();
    row("repeated and empty headings, no brackets", repeated);
    repeated.Combo5 = u"☆ ☆"_s;
    row("repeated and empty headings, stars", repeated);

    settei brackets = base;
    // These values hold the brackets that surround labels and headings. A reader that looked for
    // the last closing bracket of a row would cut into the title, and one that took a heading's
    // first closing bracket would cut "【入れ子】" short.
    brackets.title = u"【SampleApp】 "_s;
    brackets.sakusya = u" 】【 "_s;
    brackets.mail = u"a】 "_s;
    brackets.List2 = {u"【入れ子】"_s, u"】 "_s, u" 【"_s, u"≪＜☆"_s, u"  "_s};
    for (const QString &style : {u"【 】"_s, u"☆ ☆"_s, QString()}) {
        brackets.Combo5 = style;
        QTest::newRow(qPrintable(u"bracket characters in values, "_s + style))
            << brackets << ReadmeEncoding::Cp932;
    }

    // Rows are named by number, counted from 1, since the rulings themselves would be hard to tell
    // apart in the test output.
    for (int i = 0; i < choiceList(6).size(); ++i) {
        settei s = base;
        s.Combo6 = choiceList(6).at(i);
        QTest::newRow(qPrintable(u"ruling choice %1"_s.arg(i + 1))) << s << ReadmeEncoding::Cp932;
    }
    settei ruling = base;
    ruling.Combo6 = u"=+"_s;
    row("typed ruling", ruling);

    // Used only with Unicode encodings: in code page 932 the characters would turn into
    // substitutes and the record could not come back equal.
    settei wide = base;
    wide.title = u"😀 €"_s; // no code page 932 for these
    wide.List2 = {u"😀"_s, u"注意事項"_s};
    row("UTF-8", wide, ReadmeEncoding::Utf8);
    row("UTF-8 with byte-order mark", wide, ReadmeEncoding::Utf8WithBom);

    // Inside a header row a U+FEFF at the start of a value is a character of
    // the value, not a byte-order mark, and reads back with it.
    settei feff = wide;
    feff.Combo2 = u"\uFEFFWindows 11"_s;
    feff.hp = u"\uFEFFhttps://example.com/"_s;
    for (const auto &[name, encoding] :
         {std::pair{u"UTF-8"_s, ReadmeEncoding::Utf8},
          std::pair{u"UTF-8 with byte-order mark"_s, ReadmeEncoding::Utf8WithBom},
          std::pair{u"UTF-16 LE"_s, ReadmeEncoding::Utf16LE}})
        QTest::newRow(qPrintable(name + u", values beginning with U+FEFF"_s)) << feff << encoding;
}

void TestTextLayout::shouldReadBackTheRecordItWasComposedFrom()
{
    QFETCH(settei, record);
    QFETCH(ReadmeEncoding, encoding);
    const QString text = composeReadme(record);
    QTemporaryDir dir;
    // Each record is read twice, from the bare composed text and with the extra line end of a
    // finished file. That line end must not show up as a difference in the settings.
    for (const QByteArray &bytes :
         {inEncoding(encoding, text), inEncoding(encoding, text + u"\r\n"_s)}) {
        const QString path = dir.filePath(u"Read Me.txt"_s);
        QFile f(path);
        // The second round writes over the file of the first, so the old contents have to be cut
        // off.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(bytes), bytes.size());
        f.close();

        // The record starts out with values the file does not hold, to tell what opening replaces
        // from what it leaves alone. Combo6 has to give way, because the ruling here is four
        // copies; Check1 has to stay.
        settei opened = startupSettei(platform::PathRules::posix(u"/elsewhere"_s));
        opened.Combo6 = u"kept unless four copies"_s;
        opened.Check1 = true;
        const platform::FileResult result =
            openTextReadme(path, u".txt"_s, platform::PathRules::posix(u"/elsewhere"_s), opened);
        QVERIFY2(result, qPrintable(result.reason));

        // Starts from the record that was composed, then corrects the fields that the text cannot
        // carry or that depend on the file's name and place.
        settei expected = record;
        // Text without brackets does not say what was typed in Combo5. A value such as "[ ]"
        // therefore comes back empty.
        if (bracketPair(record.Combo5) == BracketPair())
            expected.Combo5.clear();
        // List1 gets the default headings the file does not use, in their default order. Headings
        // that are not defaults never enter it.
        expected.List1.clear();
        for (const QString &h : defaultHeadings())
            if (!record.List2.contains(h))
                expected.List1 << h;
        // The file's name without its extension goes to Combo7, and its folder, ending in a
        // separator, to hozonsaki.
        expected.Combo7 = u"Read Me"_s;
        expected.hozonsaki = dir.path() + u'/';
        expected.Check1 = true;
        // What was opened is remembered beside the settings: path, names, ruling line and unit,
        // and a fingerprint. The fingerprint is taken from the bytes of this round, extra line end
        // included.
        expected.opened = {expected.hozonsaki + u"Read Me.txt"_s,
                           u"Read Me.txt"_s,
                           u"Read Me"_s,
                           record.Combo6.repeated(4),
                           record.Combo6,
                           readmeFingerprint(bytes),
                           {}};
        // and the ten values as the file held them, which the record now shows. which the record
        // now shows.
        for (const HeaderRow &row : headerRows())
            expected.opened.values.append(expected.*row.field);
        // Compares the whole record, so a field added to settei has to be right here too.
        QCOMPARE(opened, expected);

        // Windows rules write the folder with their own separator.
        settei onWindows = opened;
        QVERIFY(openTextReadme(path, u".txt"_s, platform::PathRules::windows(), onWindows));
        QCOMPARE(onWindows.hozonsaki, QString(dir.path()).replace(u'/', u'\\') + u'\\');
    }
}

void TestTextLayout::shouldTellTheEncodingFromTheBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<ReadmeEncoding>("encoding");
    const auto row = [](const char *name, const QByteArray &b, ReadmeEncoding e) {
        QTest::newRow(name) << b << e;
    };
    // Pure ASCII reads the same in code page 932 and UTF-8, so the bytes cannot decide. Such
    // files, the empty one included, count as code page 932.
    row("empty", "", ReadmeEncoding::Cp932);
    row("ASCII only", "plain text\r\n", ReadmeEncoding::Cp932);
    row("code page 932", platform::encodeCp932(u"日本語のソフト"_s), ReadmeEncoding::Cp932);
    row("UTF-8", u"日本語のソフト"_s.toUtf8(), ReadmeEncoding::Utf8);
    row("UTF-8, four bytes", u"a😀"_s.toUtf8(), ReadmeEncoding::Utf8);
    // The literal is in two parts because a hexadecimal escape takes in as many hex digits as
    // follow: the "a" of "ascii" would become part of the last escape.
    row("byte-order mark",
        "\xEF\xBB\xBF"
        "ascii",
        ReadmeEncoding::Utf8WithBom);
    // The mark settles the encoding by itself, even when the bytes after it are not valid UTF-8.
    row("byte-order mark before broken bytes", "\xEF\xBB\xBF\x83\x5C", ReadmeEncoding::Utf8WithBom);
    // This row and the next two are shaped like UTF-8 but forbidden by it: an overlong form, a
    // surrogate, and a value past the last code point. A looser check would take them for UTF-8.
    row("overlong slash", "a\xC0\xAF", ReadmeEncoding::Cp932);
    row("encoded surrogate", "\xED\xA0\x80", ReadmeEncoding::Cp932);
    row("beyond U+10FFFF", "\xF4\x90\x80\x80", ReadmeEncoding::Cp932);
    // Each character takes three bytes, so five of the six are left. A sequence cut off at the end
    // makes the whole file count as not UTF-8.
    row("cut short at the end", u"日本"_s.toUtf8().chopped(1), ReadmeEncoding::Cp932);
    row("UTF-8 with one stray byte", u"日本"_s.toUtf8() + "\x83", ReadmeEncoding::Cp932);
}

void TestTextLayout::shouldTellTheEncodingFromTheBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(ReadmeEncoding, encoding);
    QCOMPARE(detectReadmeEncoding(bytes), encoding);
}

void TestTextLayout::shouldRefuseAFileOfAnotherLayoutAtTheLineWhereItStops_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("line");
    QTest::addColumn<bool>("encoding"); // the encoding, not the layout, is what fails
    const QList<QByteArray> lines = linesOf(examples::fixture(u"readme-example.txt"_s));
    QCOMPARE(lines.size(), 18);
    // Puts lines taken apart by linesOf() back into a file, the final line end included, so that a
    // row differs from the fixture only in what it changes.
    const auto joined = [](const QList<QByteArray> &l) { return l.join("\r\n") + "\r\n"; };

    QTest::newRow("empty file") << QByteArray() << 1 << false;
    QTest::newRow("one line") << QByteArray("-----\r\n") << 2 << false;
    QTest::newRow("a plain text") << QByteArray("Hello\r\nthis is no read-me\r\n") << 2 << false;
    // The length is given because the bytes contain zeros, at which a plain literal would end. The
    // mark makes the encoding readable, so the fault is the missing title row and not the
    // encoding.
    QTest::newRow("UTF-16") << QByteArray("\xFF\xFE-\0-\0\r\0\n\0 \0", 12) << 2 << false;
    QTest::newRow("cut after the fifth row") << joined(lines.mid(0, 6)) << 7 << false;
    QTest::newRow("no second ruling line") << joined(lines.mid(0, 11)) << 12 << false;
    QList<QByteArray> otherRuling = lines;
    otherRuling[11] = "=====";
    QTest::newRow("another second ruling line") << joined(otherRuling) << 12 << false;
    QList<QByteArray> mixed = lines;
    mixed[3] = platform::encodeCp932(u" ＜ バージョン ＞ 1.00"_s);
    QTest::newRow("one row in other brackets") << joined(mixed) << 4 << false;
    QList<QByteArray> relabelled = lines;
    relabelled[9] = platform::encodeCp932(u" 【  HOMEPAGE】 http://"_s);
    QTest::newRow("a label changed") << joined(relabelled) << 10 << false;
    QTest::newRow("UTF-32") << QByteArray("\xFF\xFE\0\0-\0\0\0", 8) << 1 << true;
    // The literal has 19 UTF-16 units: 6 for the ruling with its line end and 13 for the title
    // row. That gives 38 bytes, in the byte order of the machine running the test.
    QTest::newRow("UTF-16 without a byte-order mark")
        << QByteArray(reinterpret_cast<const char *>(u"----\r\n 【  ソフト名  】 x"), 38) << 2
        << true;
    QTest::newRow("a header row in broken bytes") << joined(lines.mid(0, 2)) + "\x80\xFD\r\n"
                                                  << 3 << true;
}

void TestTextLayout::shouldRefuseAFileOfAnotherLayoutAtTheLineWhereItStops()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, line);
    QFETCH(bool, encoding);
    ReadmeDocument doc;
    // A marker: the parser must leave the caller's document as it was when it refuses a file, not
    // half filled.
    doc.ruling = u"untouched"_s;
    ReadmeLayoutError error;
    QVERIFY(!parseReadme(bytes, doc, &error));
    QCOMPARE(error.line, line);
    QCOMPARE(error.encoding, encoding);
    QVERIFY(!error.reason.isEmpty());
    QCOMPARE(doc.ruling, u"untouched"_s);
    QVERIFY(doc.values.isEmpty());
}

void TestTextLayout::shouldNameAnEncodingItDoesNotRead_data()
{
    QTest::addColumn<QString>("file"); // readme-filled.txt converted by iconv
    QTest::addColumn<QString>("encoding");
    QTest::newRow("EUC-JP") << u"readme-eucjp.txt"_s << u"EUC-JP"_s;
    QTest::newRow("ISO-2022-JP") << u"readme-iso2022jp.txt"_s << u"ISO-2022-JP"_s;
}

// Both decode as code page 932 without a fault, so that only the title
// row's label tells the file's encoding from a file of another layout.
void TestTextLayout::shouldNameAnEncodingItDoesNotRead()
{
    QFETCH(QString, file);
    QFETCH(QString, encoding);
    const QByteArray bytes = examples::fixture(file);
    QVERIFY(!bytes.isEmpty());
    ReadmeDocument doc;
    ReadmeLayoutError error;
    QVERIFY(!parseReadme(bytes, doc, &error));
    QCOMPARE(error.line, 2);
    QVERIFY(error.encoding);
    QVERIFY2(error.reason.contains(encoding), qPrintable(error.reason));
    // With the title label in it, the reason would read like a complaint about the layout instead
    // of the encoding.
    QVERIFY(!error.reason.contains(u"ソフト名"_s));
}

void TestTextLayout::shouldTellHeadingsFromBodyLines_data()
{
    QTest::addColumn<QString>("combo5");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("isHeading");
    const auto row = [](const QString &combo5, const QString &line, bool heading) {
        // Both places are filled by one call to arg(), so a percent sign within the first text
        // cannot be taken for the second place.
        QTest::newRow(qPrintable(u"%1 \"%2\""_s.arg(combo5.isEmpty() ? u"none"_s : combo5, line)))
            << combo5 << line << heading;
    };
    row(u"【 】"_s, u" 【はじめに】 "_s, true);
    // An empty heading between brackets is still a heading. In the next row the last closing
    // bracket ends the heading, so "a】b" is its text.
    row(u"【 】"_s, u" 【】 "_s, true);
    row(u"【 】"_s, u" 【a】b】 "_s, true);
    // The leading space is required. It separates a composed heading from a line of the author's
    // that merely begins with a bracket.
    row(u"【 】"_s, u"【はじめに】 "_s, false);
    // Editors that trim trailing white space leave none; others leave more.
    row(u"【 】"_s, u" 【はじめに】"_s, true);
    row(u"【 】"_s, u" 【はじめに】  "_s, true);
    row(u"【 】"_s, u" 【はじめに】\t"_s, true);
    // Only white space may follow the closing bracket. With text after it the line belongs to the
    // body.
    row(u"【 】"_s, u" 【はじめに】 後に文"_s, false);
    row(u"【 】"_s, u" ＜はじめに＞ "_s, false);
    // With equal brackets, two stars enclose an empty heading. One star cannot open and close at
    // the same time.
    row(u"☆ ☆"_s, u" ☆☆ "_s, true);
    row(u"☆ ☆"_s, u" ☆ "_s, false);
    // Without brackets the composer writes one space, the heading and one
    // space: that is all there is to tell a heading by.
    row(QString(), u" はじめに "_s, true);
    // Two spaces are an empty heading, one for each side. A single space cannot serve as both and
    // stays in the body.
    row(QString(), u"  "_s, true);
    row(QString(), u" "_s, false);
    row(QString(), u" 行末に空白のない行"_s, false);
    row(QString(), u"行頭に空白のない行 "_s, false);
    // Full-width spaces do not count as the composer's spaces, so indented Japanese text is not
    // mistaken for a heading.
    row(QString(), u"　全角の空白で字下げした行　"_s, false);
    row(QString(), u""_s, false);
}

void TestTextLayout::shouldTellHeadingsFromBodyLines()
{
    QFETCH(QString, combo5);
    QFETCH(QString, line);
    QFETCH(bool, isHeading);
    settei s = examples::readme();
    s.Combo5 = combo5;
    s.List2 = {u"first"_s};
    // The line under test follows the blank lines of the section "first". It either opens a second
    // section or becomes the last line of the first one's body.
    const QByteArray bytes = platform::encodeCp932(composeReadme(s) + line + u"\r\n"_s);
    ReadmeDocument doc;
    QVERIFY(parseReadme(bytes, doc));
    QCOMPARE(doc.sections.size(), isHeading ? 2 : 1);
    // Body lines are kept as bytes in the file's encoding, so the comparison is with encoded text.
    if (!isHeading)
        QCOMPARE(doc.sections.first().body.last(), platform::encodeCp932(line));
}

void TestTextLayout::shouldKeepEveryLineTheAuthorWroteOnUpdate()
{
    const QByteArray filled = examples::fixture(u"readme-filled.txt"_s);
    QVERIFY(!filled.isEmpty());
    ReadmeDocument old;
    QVERIFY(parseReadme(filled, old));
    QCOMPARE(old.encoding, ReadmeEncoding::Cp932);
    QStringList oldHeadings;
    for (const ReadmeSection &section : old.sections)
        oldHeadings << section.heading;
    QCOMPARE(oldHeadings, filledFixtureSettings().List2);

    // Version 1.01: ソフト紹介 (with text) and 謝辞 (empty) are no longer
    // named, VerUp履歴 is new, メモ stays twice.
    settei s = examples::readme();
    s.ver = u"1.01"_s;
    s.nitiji = u"2001/04/01"_s;
    s.List2 = {u"VerUp履歴"_s, u"はじめに"_s, u"メモ"_s, u"注意事項"_s, u"メモ"_s};

    // The plan sorts the sections List2 no longer names: one with text is kept, one with nothing
    // but blank lines is dropped.
    const ReadmeMergePlan plan = planReadmeUpdate(old, s.List2);
    QCOMPARE(plan.kept, QStringList{u"ソフト紹介"_s});
    QCOMPARE(plan.dropped, QStringList{u"謝辞"_s});

    const QByteArray updated = updateReadme(old, s);
    QVERIFY(onlyCrLf(updated));
    const QList<QByteArray> out = linesOf(updated);
    // Every line of the fixture below its header is still there, as often.
    const QList<QByteArray> in = linesOf(filled);
    // Counting matters because a line can occur more than once, and losing one of two copies would
    // otherwise go unnoticed. Blank lines and the dropped heading are left out, since their number
    // may change.
    for (qsizetype i = 12; i < in.size(); ++i) {
        const QByteArray &line = in.at(i);
        if (line.isEmpty() || line == heading932(u"謝辞"_s))
            continue;
        QVERIFY2(out.count(line) >= in.count(line), qPrintable(platform::decodeCp932(line)));
    }
    // The header carries the new values.
    QVERIFY(out.contains(platform::encodeCp932(u" 【 バージョン 】 1.01"_s)));
    QVERIFY(out.contains(platform::encodeCp932(u" 【  作成日時  】 2001/04/01"_s)));
    QVERIFY(!out.contains(platform::encodeCp932(u" 【 バージョン 】 1.00"_s)));
    // With no headings the composed text is the header alone, twelve lines. It serves as the exact
    // beginning of the updated file.
    settei headerOnly = s;
    headerOnly.List2.clear();
    const QByteArray header = platform::encodeCp932(composeReadme(headerOnly));
    QCOMPARE(updated.left(header.size()), header);
    // List2's order, then the kept section.
    QList<QByteArray> expectedHeadings;
    // Named headings follow List2, not the old file. The section that is no longer named goes
    // after them, so it cannot come between two that are.
    for (const QString &h : s.List2)
        expectedHeadings << heading932(h);
    expectedHeadings << heading932(u"ソフト紹介"_s);
    QCOMPARE(headingLines(updated), expectedHeadings);
    // Each repeated heading took its own section, in order; the new one got
    // two empty lines.
    const qsizetype first = out.indexOf(heading932(u"メモ"_s));
    // The search goes on after the first hit; from the start it would find the same heading again.
    const qsizetype second = out.indexOf(heading932(u"メモ"_s), first + 1);
    QCOMPARE(out.at(first + 1), platform::encodeCp932(u"一つ目のメモ。"_s));
    QCOMPARE(out.at(second + 1), platform::encodeCp932(u"二つ目のメモ。"_s));
    QCOMPARE(out.at(second + 2), QByteArray());
    const qsizetype verUp = out.indexOf(heading932(u"VerUp履歴"_s));
    // はじめに follows right after the two blank lines, so the new section has no more and no fewer.
    QCOMPARE(out.mid(verUp, 4),
             (QList<QByteArray>{heading932(u"VerUp履歴"_s), "", "", heading932(u"はじめに"_s)}));
    // The kept section comes last with its text, and the file ends as Finish
    // ends it.
    QCOMPARE(out.mid(out.size() - 4),
             (QList<QByteArray>{heading932(u"ソフト紹介"_s),
                                platform::encodeCp932(u"  字下げした行と、行末に空白のある行 "_s),
                                "", ""}));
    // The space belongs to the author's last line. An update that trimmed line ends would pass a
    // check of the visible text and fail here.
    QVERIFY(updated.endsWith(" \r\n\r\n\r\n"));

    // Updating again changes nothing.
    ReadmeDocument again;
    QVERIFY(parseReadme(updated, again));
    // The result has to be a fixed point: otherwise each update would add blank lines or move the
    // kept section.
    QCOMPARE(updateReadme(again, s), updated);
    QVERIFY(planReadmeUpdate(again, s.List2).dropped.isEmpty());
}

void TestTextLayout::shouldGiveAFreshFinishWhenUpdatingAnUntouchedSkeleton_data()
{
    QTest::addColumn<settei>("before");
    QTest::addColumn<settei>("after");
    const settei base = examples::readme();
    // Each change works on its own copy of the base, so the rows do not build on each other.
    const auto row = [&](const char *name, const std::function<void(settei &)> &change) {
        settei after = base;
        change(after);
        QTest::newRow(name) << base << after;
    };
    row("unchanged", [](settei &) {});
    row("new version", [](settei &s) { s.ver = u"1.01"_s; });
    row("heading added", [](settei &s) { s.List2 << u"VerUp履歴"_s; });
    row("heading removed", [](settei &s) { s.List2.removeFirst(); });
    // The base has two headings, so both indexes exist.
    row("headings swapped", [](settei &s) { std::swap(s.List2[0], s.List2[1]); });
    row("every heading removed", [](settei &s) { s.List2.clear(); });
    // Brackets and ruling belong to the layout, not to the author's text. The update writes them
    // new throughout, the headings carried over included.
    row("other brackets and ruling", [](settei &s) {
        s.Combo5 = u"≪ ≫"_s;
        s.Combo6 = u"_/"_s;
    });
    row("no brackets", [](settei &s) { s.Combo5.clear(); });
    row("repeated heading added", [](settei &s) { s.List2 << u"はじめに"_s; });
    settei empty = base;
    empty.List2.clear();
    settei some = base;
    // Starts from a file with no sections at all, and has one of the two new headings empty.
    some.List2 = {u"謝辞"_s, QString()};
    QTest::newRow("from no headings to some") << empty << some;
    settei noBrackets = base;
    noBrackets.Combo5.clear();
    QTest::newRow("from no brackets to brackets") << noBrackets << base;
}

void TestTextLayout::shouldGiveAFreshFinishWhenUpdatingAnUntouchedSkeleton()
{
    QFETCH(settei, before);
    QFETCH(settei, after);
    ReadmeDocument old;
    QVERIFY(parseReadme(finishBytes(before), old));
    // A section without text leaves nothing to preserve, so updating must give the very bytes that
    // finishing from scratch would.
    QCOMPARE(updateReadme(old, after), finishBytes(after));
    QVERIFY(planReadmeUpdate(old, after.List2).kept.isEmpty());
}

void TestTextLayout::shouldWriteBackInTheFilesOwnEncoding_data()
{
    QTest::addColumn<ReadmeEncoding>("encoding");
    QTest::newRow("code page 932") << ReadmeEncoding::Cp932;
    QTest::newRow("UTF-8") << ReadmeEncoding::Utf8;
    QTest::newRow("UTF-8 with byte-order mark") << ReadmeEncoding::Utf8WithBom;
}

void TestTextLayout::shouldWriteBackInTheFilesOwnEncoding()
{
    QFETCH(ReadmeEncoding, encoding);
    settei s = examples::readme();
    // A body in the characters each encoding can hold: ソ and 表 carry the
    // byte 5C in code page 932, ① and ～ are Windows' own.
    QString body = u"　ソフトの表示は①から～まで。\r\n"_s;
    if (encoding != ReadmeEncoding::Cp932)
        body += u"絵文字😀とユーロ€も書けます。\r\n"_s;
    // Puts the body right below its heading by replacing the heading line with itself and the
    // body. The two blank lines of the skeleton then follow the text.
    const QString text =
        composeReadme(s).replace(u" 【はじめに】 \r\n"_s, u" 【はじめに】 \r\n"_s + body);
    const QByteArray bytes = inEncoding(encoding, text + u"\r\n"_s);
    ReadmeDocument old;
    QVERIFY(parseReadme(bytes, old));
    QCOMPARE(old.encoding, encoding);

    s.ver = u"1.01"_s;
    s.List2 << u"VerUp履歴"_s;
    QStringList unmappable;
    const QByteArray updated = updateReadme(old, s, &unmappable);
    QVERIFY(unmappable.isEmpty());
    // The mark has to survive when the file had one, and must not appear when it had none.
    QCOMPARE(updated.startsWith("\xEF\xBB\xBF"), encoding == ReadmeEncoding::Utf8WithBom);
    QCOMPARE(detectReadmeEncoding(updated), encoding);
    const QByteArray bodyBytes = inEncoding(encoding, body);
    // inEncoding() puts a mark before the fragment too. Inside the file there is none at that
    // place, so its three bytes are skipped.
    QVERIFY(
        updated.contains(encoding == ReadmeEncoding::Utf8WithBom ? bodyBytes.mid(3) : bodyBytes));
    // Composed from the new settings with the same body put in. Version and added heading are thus
    // the only differences from the first file.
    QString expected =
        composeReadme(s).replace(u" 【はじめに】 \r\n"_s, u" 【はじめに】 \r\n"_s + body);
    QCOMPARE(updated, inEncoding(encoding, expected + u"\r\n"_s));
}

void TestTextLayout::shouldComposeWholeWhateverTheBufferStartsAt_data()
{
    // The size composeReadme() works out beforehand is exact; a buffer that
    // starts smaller, as a wrong size would leave it, still gives the whole
    // text, each write checked before it is made.
    QTest::addColumn<qsizetype>("size");
    QTest::newRow("none") << qsizetype(0);
    QTest::newRow("one character") << qsizetype(1);
    // The line before the headings takes 20 characters and the first heading 11, so 40 runs out
    // within the second, in the middle of putEach().
    QTest::newRow("short of the headings") << qsizetype(40);
    // A negative size stands for the length of the expected text, which is not known until the
    // test has built it.
    QTest::newRow("exact") << qsizetype(-1);
}

void TestTextLayout::shouldComposeWholeWhateverTheBufferStartsAt()
{
    QFETCH(qsizetype, size);
    // The template arguments below are the lengths of these pieces: 2 for the opening, 8 for the
    // closing with its three line ends. The row has 17 characters, one more than the sixteen it
    // speaks of.
    const QString before = u" 【"_s, after = u"】 \r\n\r\n\r\n"_s,
                  row = u"長めの一行、十六文字を超える値です"_s;
    QStringList headings;
    // The headings run from 1 character to 21, on both sides of sixteen. Number 20, for instance,
    // has 20 % 7 = 6 copies of three characters and two digits.
    for (int i = 0; i < 300; ++i)
        headings << QString(u"見出し"_s).repeated(i % 7) + QString::number(i);
    // The expected text is put together by plain appending, so it does not depend on the buffer
    // under test.
    QString expected = row + u'|' + before;
    for (const QString &heading : headings)
        expected += before + heading + after;
    textbuffer::TextBuffer text(size < 0 ? expected.size() : size);
    const textbuffer::PaddedPiece<2> opening(before);
    const textbuffer::PaddedPiece<8> closing(after);
    // One call takes a string, a view and a padded piece, so the different kinds of argument are
    // tested together.
    text.put(row, QStringView(u"|"), opening);
    text.putEach(opening, headings, closing);
    QCOMPARE(text.take(), expected);
}

void TestTextLayout::shouldKeepTheFilesLineEndsAndEnding_data()
{
    QTest::addColumn<ReadmeEncoding>("encoding");
    QTest::addColumn<QString>("end");   // the line end most lines have
    QTest::addColumn<QString>("other"); // the line end every fourth line has
    QTest::addColumn<QString>("tail");  // what follows the last line's text
    const QString crlf = u"\r\n"_s, lf = u"\n"_s;
    const auto cp932 = ReadmeEncoding::Cp932;
    // The tail covers the end of the last line and anything after it. Two line ends are what a
    // finished file has; one or none is what other editors leave.
    QTest::newRow("CR LF, as Finish writes") << cp932 << crlf << crlf << crlf + crlf;
    QTest::newRow("LF, a Unix checkout") << ReadmeEncoding::Utf8 << lf << lf << lf + lf;
    QTest::newRow("mostly LF") << cp932 << lf << crlf << lf + lf;
    QTest::newRow("mostly CR LF") << ReadmeEncoding::Utf8WithBom << crlf << lf << crlf + crlf;
    // The lines that end in LF here are not empty. On an empty one the CR of the line before and
    // the LF would meet and read as a single CR LF.
    QTest::newRow("lone CR") << cp932 << u"\r"_s << lf << u"\r\r"_s;
    QTest::newRow("no extra line end") << cp932 << crlf << crlf << crlf;
    QTest::newRow("no final line end") << cp932 << lf << lf << QString();
    QTest::newRow("UTF-16, LF") << ReadmeEncoding::Utf16LE << lf << lf << lf + lf;
    QTest::newRow("UTF-16, no final line end")
        << ReadmeEncoding::Utf16BE << crlf << lf << QString();
}

void TestTextLayout::shouldKeepTheFilesLineEndsAndEnding()
{
    QFETCH(ReadmeEncoding, encoding);
    QFETCH(QString, end);
    QFETCH(QString, other);
    QFETCH(QString, tail);
    // The read-me for @p s with a last line of text, its line ends those of
    // the row (every fourth @p minority) and then @p last.
    const auto file = [&](const settei &s, const QString &minority, const QString &last) {
        // The blank lines of the last section are taken off, so that the added text stands
        // directly below its heading and the tail alone decides how the file ends.
        QStringList lines = textLines(composeReadme(s));
        while (lines.last().isEmpty())
            lines.removeLast();
        lines << u"　最後の行"_s;
        QString text;
        for (qsizetype i = 0; i + 1 < lines.size(); ++i)
            text += lines.at(i) + (i % 4 == 3 ? minority : end);
        return inEncoding(encoding, text + lines.last() + last);
    };
    settei s = examples::readme();
    const QByteArray bytes = file(s, other, tail);
    ReadmeDocument old;
    QVERIFY(parseReadme(bytes, old));
    QCOMPARE(decodeReadmeLine(encoding, old.sections.last().body.last()), u"　最後の行"_s);

    // Every line end the majority's, the ending as it was.
    s.ver = u"1.01"_s;
    const QByteArray updated = updateReadme(old, s);
    // Mixed line ends come out uniform, so the same file is built again with the majority's line
    // end in both places.
    QCOMPARE(updated, file(s, end, tail));
    ReadmeDocument again;
    QVERIFY(parseReadme(updated, again));
    QCOMPARE(updateReadme(again, s), updated);

    // A fresh read-me carrying nothing over gets CR LF and the extra line
    // end Finish writes.
    QCOMPARE(updateReadme(ReadmeDocument(), s), platform::encodeCp932(composeReadme(s)) + "\r\n");
}

void TestTextLayout::shouldFindAHeadingThatCodePage932CannotHold()
{
    // "€" is written as "?", and the section written so is found again.
    settei s = examples::readme();
    s.List2 = {u"価格€"_s, u"注意事項"_s};
    QByteArray bytes = finishBytes(s);
    // The encoded heading already holds the "?". Text goes below it, so that failing to match the
    // section would show as one kept at the end of the file.
    bytes.replace(platform::encodeCp932(u" 【価格?】 \r\n"_s),
                  platform::encodeCp932(u" 【価格?】 \r\n百円\r\n"_s));
    ReadmeDocument old;
    QVERIFY(parseReadme(bytes, old));
    QCOMPARE(old.sections.first().heading, u"価格?"_s);
    QStringList unmappable;
    const QByteArray updated = updateReadme(old, s, &unmappable);
    // The bytes stay as they are because "価格€" is compared in the form the file can hold. A
    // comparison of the plain texts would add a new, empty section.
    QCOMPARE(updated, bytes);
    // The substitution is reported even though the file did not change.
    QCOMPARE(unmappable, QStringList{u"€"_s});
    QVERIFY(planReadmeUpdate(old, s.List2).kept.isEmpty());
}

void TestTextLayout::shouldKeepCombo6WhenTheRulingIsNotFourCopies()
{
    QByteArray bytes = examples::fixture(u"readme-example.txt"_s);
    const QByteArray ruling(68, '-');
    // replace() changes both ruling lines, as they have to stay equal for the layout to be
    // accepted. The new one has 11 characters, which cannot be four copies of anything.
    bytes.replace(ruling, "-=-=-=-=-=-");
    QTemporaryDir dir;
    const QString path = dir.filePath(u"x.txt"_s);
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    settei s = startupSettei();
    // A marker that no file holds. It shows that Combo6 is left alone, while the title below shows
    // that the file was read.
    s.Combo6 = u"mine"_s;
    QVERIFY(openTextReadme(path, u".txt"_s, platform::PathRules::posix(u"/"_s), s));
    QCOMPARE(s.Combo6, u"mine"_s);
    QCOMPARE(s.title, u"SampleApp"_s);
    QCOMPARE(s.Combo7, u"x"_s);
}

void TestTextLayout::shouldOpenOnlyTextFilesAndLeaveTheRecordOnFailure_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes"); // empty: a folder of that name
    QTest::addColumn<QString>("reason");
    const QByteArray example = examples::fixture(u"readme-example.txt"_s);
    // The content is good, so the name alone is the reason for the refusal.
    QTest::newRow("not named .txt") << u"Read Me.doc"_s << example << u".txt"_s;
    // A folder can carry the extension too, and has to be refused as something that is not a
    // regular file.
    QTest::newRow("a folder") << u"Read Me.txt"_s << QByteArray() << u"通常のファイル"_s;
    // Another layout is taken up when it reads as text (tst_adopt); bytes that
    // do not are refused.
    QTest::newRow("another layout that does not read as text")
        << u"notes.txt"_s << QByteArray("notes\r\nmore\x81\r\n") << u"2行目"_s;
    // The extension is recognised whatever its case, and is still taken off for Combo7.
    QTest::newRow("upper-case extension") << u"README.TXT"_s << example << QString();
}

void TestTextLayout::shouldOpenOnlyTextFilesAndLeaveTheRecordOnFailure()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    if (bytes.isEmpty()) {
        QVERIFY(QDir(dir.path()).mkdir(name));
    } else {
        // The file object ends with this block, which closes it and writes out its buffer before
        // the file is opened for reading.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A copy from before the call, against which the whole record is compared when opening fails.
    const settei before = startupSettei();
    settei s = before;
    // The extension picks the format; the text layout reads what it is given.
    const platform::FileResult result =
        openReadmeByExtension(path, platform::PathRules::posix(u"/"_s), s);
    if (reason.isEmpty()) {
        QVERIFY(result);
        QCOMPARE(s.Combo7, u"README"_s);
        return;
    }
    QVERIFY(!result);
    // The result names the file it is about, so that a message can be shown without further
    // knowledge of the call.
    QCOMPARE(result.path, path);
    QVERIFY2(result.reason.contains(reason), qPrintable(result.reason));
    QCOMPARE(s, before);
}

// Supplies main(). The class is declared in a source file and not in a header, so the output of
// moc has to be included below it; without that the slots and the meta-object would be missing
// when linking.
QTEST_MAIN(TestTextLayout)
#include "tst_textlayout.moc"
