/*
 * Checks the startup values of a settei, the choice lists and default headings offered with it,
 * its equality operators and the table that describes its fields. Expected texts are written out
 * here in full, so a changed entry, spelling or order in the program makes a test fail. Tests with
 * several cases take them as rows from a function of the same name ending in _data. The last two
 * tests walk setteiFields() instead of naming the fields, so they follow the table as it grows.
 */
#include "document/settei.h"
#include "document/textlayout.h"

#include <QSet>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;
using namespace tsuzuri;

// The data columns below carry their values through Qt's meta-type system, and this makes the type
// known there under its qualified name.
Q_DECLARE_METATYPE(tsuzuri::platform::PathRules)

class TestSettei : public QObject
{
    Q_OBJECT

private slots:
    void shouldStartWithTheStartupValues();
    // Qt Test pairs the two slots by name: it runs the _data slot first, then the test once for
    // each row. Renaming one without the other breaks the pair.
    void shouldOfferDefaultDestinationOfThePathRules_data();
    void shouldOfferDefaultDestinationOfThePathRules();
    void shouldHoldExactChoiceLists_data();
    void shouldHoldExactChoiceLists();
    void shouldSpellDecoratedChoicesWithExactCodePoints();
    void shouldHoldTheEightDefaultHeadings();
    void shouldDifferInEachField_data();
    void shouldDifferInEachField();
    void shouldTakeTheHeaderFromTheFieldTable();
};

void TestSettei::shouldStartWithTheStartupValues()
{
    const settei s = startupSettei(platform::PathRules::windows());
    QVERIFY(s.sakusya.isEmpty());
    QVERIFY(s.title.isEmpty());
    QVERIFY(s.ver.isEmpty());
    QVERIFY(s.nitiji.isEmpty());
    QCOMPARE(s.Combo1, u"Windows NT"_s);
    QCOMPARE(s.Combo2, u"Windows NT以降"_s);
    QCOMPARE(s.Combo3, u"フリーウェア"_s);
    QCOMPARE(s.Combo4, u"事前に連絡"_s);
    QCOMPARE(s.hp, u"http://"_s);
    QVERIFY(s.mail.isEmpty());
    // Only the number is checked here; shouldHoldTheEightDefaultHeadings compares the texts.
    QCOMPARE(s.List1.size(), 8);
    QVERIFY(s.List2.isEmpty());
    QCOMPARE(s.Combo5, u"【 】"_s);
    QCOMPARE(s.Combo6, u"-----------------"_s);
    QCOMPARE(s.Combo7, u"Read Me"_s);
    QCOMPARE(s.hozonsaki, u"C:\\"_s);
    QCOMPARE(s.Check1, false);
}

void TestSettei::shouldOfferDefaultDestinationOfThePathRules_data()
{
    QTest::addColumn<platform::PathRules>("rules");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("destination");
    QTest::newRow("windows") << platform::PathRules::windows() << u"\\"_s << u"C:\\"_s;
    QTest::newRow("posix home") << platform::PathRules::posix(u"/home/ななし"_s) << u"/"_s
                                << u"/home/ななし/"_s;
    // A home that already ends in the separator must not get a second one: /root/ stays /root/,
    // while /home/ななし above gains its slash.
    QTest::newRow("posix home with slash")
        << platform::PathRules::posix(u"/root/"_s) << u"/"_s << u"/root/"_s;
}

void TestSettei::shouldOfferDefaultDestinationOfThePathRules()
{
    QFETCH(platform::PathRules, rules);
    QFETCH(QString, separator);
    QFETCH(QString, destination);
    QCOMPARE(rules.separator, separator);
    QCOMPARE(startupSettei(rules).hozonsaki, destination);
}

void TestSettei::shouldHoldExactChoiceLists_data()
{
    QTest::addColumn<int>("combo");
    QTest::addColumn<QStringList>("entries");
    // The systems of today follow the original entries.
    QTest::newRow("Combo1") << 1 << QStringList{u"Windows NT"_s, u"Windows 95"_s,   u"Windows 98"_s,
                                                u"Windows Me"_s, u"Windows 2000"_s, u"Mac OS"_s,
                                                u"Windows 10"_s, u"Windows 11"_s,   u"macOS"_s,
                                                u"Linux"_s};
    // Not parallel to Combo1: there is no Mac OS entry, so Windows 10 has index 5 here and 6
    // there. An index into one list can't be used for the other.
    QTest::newRow("Combo2") << 2
                            << QStringList{u"Windows NT以降"_s,
                                           u"Windows 95以降"_s,
                                           u"Windows 98以降"_s,
                                           u"Windows Me以降"_s,
                                           u"Windows 2000のみ"_s,
                                           u"Windows 10以降"_s,
                                           u"Windows 11以降"_s,
                                           u"macOS"_s,
                                           u"Linux"_s};
    QTest::newRow("Combo3") << 3
                            << QStringList{u"フリーウェア"_s, u"シェアウェア"_s, u"メールウェア"_s,
                                           u"リンクウェア"_s, u"体験版"_s};
    QTest::newRow("Combo4") << 4
                            << QStringList{u"事前に連絡"_s, u"事後に連絡"_s, u"自由"_s, u"不可"_s};
    QTest::newRow("Combo5") << 5 << QStringList{u"【 】"_s, u"＜ ＞"_s, u"≪ ≫"_s, u"☆ ☆"_s};
    QTest::newRow("Combo6") << 6
                            << QStringList{u"-----------------"_s, u"－－－－－－－－－"_s,
                                           u"*****************"_s,
                                           u"・・・・・・・・・・・・・・・・"_s,
                                           u"_/_/_/_/_/_/_/_/_/"_s};
    QTest::newRow("Combo7") << 7 << QStringList{u"Read Me"_s,   u"リードミー"_s, u"りーどみー"_s,
                                                u"れあどめ"_s,  u"りどみ"_s,     u"Read め"_s,
                                                u"りーど Me"_s, u"はじめに"_s,   u"読め！"_s,
                                                u"README"_s};
    QTest::newRow("Combo8") << 8
                            << QStringList{u"Shift_JIS (.txt)"_s, u"UTF-8 (.txt)"_s,
                                           u"Markdown (.md)"_s};
    // Lists are numbered from 1 to 8. The numbers just outside that range must give an empty list.
    QTest::newRow("no Combo0") << 0 << QStringList{};
    QTest::newRow("no Combo9") << 9 << QStringList{};
}

void TestSettei::shouldHoldExactChoiceLists()
{
    QFETCH(int, combo);
    QFETCH(QStringList, entries);
    // List equality includes the order, so moving an entry fails as surely as rewording it.
    QCOMPARE(choiceList(combo), entries);
}

void TestSettei::shouldSpellDecoratedChoicesWithExactCodePoints()
{
    // The literals above could hide a look-alike; the code points cannot.
    const QStringList &brackets = choiceList(5);
    // Opening and closing mark of each entry, in list order. The star has no mirrored form, so its
    // pair repeats one code point.
    const char16_t pairs[4][2] = {
        {0x3010, 0x3011}, {0xFF1C, 0xFF1E}, {0x226A, 0x226B}, {0x2606, 0x2606}};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(brackets[i].size(), 3);
        QCOMPARE(brackets[i][0].unicode(), pairs[i][0]);
        // The middle must be the ASCII space; a full-width space, U+3000, would look much the same
        // and fail here.
        QCOMPARE(brackets[i][1].unicode(), u' ');
        QCOMPARE(brackets[i][2].unicode(), pairs[i][1]);
    }
    const QStringList &lines = choiceList(6);
    // Each ruled line is rebuilt from a count and a code point, which pins its length too. The
    // last one repeats a two-character unit, so 9 repeats make 18 characters.
    QCOMPARE(lines[0], QString(17, QChar(0x2D)));
    QCOMPARE(lines[1], QString(9, QChar(0xFF0D)));
    QCOMPARE(lines[2], QString(17, QChar(0x2A)));
    QCOMPARE(lines[3], QString(16, QChar(0x30FB)));
    QCOMPARE(lines[4], u"_/"_s.repeated(9));
    QCOMPARE(choiceList(7)[8].back().unicode(), char16_t(0xFF01)); // 読め！, full-width
}

void TestSettei::shouldHoldTheEightDefaultHeadings()
{
    const QStringList expected{u"はじめに"_s,     u"フォルダの中身"_s,  u"ソフト紹介"_s,
                               u"ソフトの説明"_s, u"ｲﾝｽﾄｰﾙ/ｱﾝｲﾝｽﾄｰﾙ"_s, u"注意事項"_s,
                               u"謝辞"_s,         u"VerUp履歴"_s};
    QCOMPARE(defaultHeadings(), expected);
    QCOMPARE(startupSettei().List1, expected);
    // Half-width katakana, one column each, with an ASCII slash between.
    const QString install = defaultHeadings()[4];
    const char16_t codes[] = {0xFF72, 0xFF9D, 0xFF7D, 0xFF84, 0xFF70, 0xFF99, 0x2F,  0xFF71,
                              0xFF9D, 0xFF72, 0xFF9D, 0xFF7D, 0xFF84, 0xFF70, 0xFF99};
    // Comparing the sizes first, 15 on both sides, keeps the loop inside codes: a failed QCOMPARE
    // leaves the test at once.
    QCOMPARE(install.size(), qsizetype(std::size(codes)));
    for (qsizetype i = 0; i < install.size(); ++i)
        QCOMPARE(install[i].unicode(), codes[i]);
}

using Change = std::function<void(settei &)>;
Q_DECLARE_METATYPE(Change)

void TestSettei::shouldDifferInEachField_data()
{
    QTest::addColumn<Change>("change");
    // Every field of the table, changed alone, and the opened read-me: a
    // change that the comparison missed would go without the question
    // whether to discard it.
    for (const SetteiField &field : setteiFields()) {
        // Stays empty if the field has none of the three member pointers, and the check after the
        // chain then reports the field by name. Each lambda copies the member pointer, so it
        // remains valid after the loop has moved on. Appending or inverting gives a value
        // different from the old one whatever the startup value was.
        Change change;
        if (field.text)
            change = [member = field.text](settei &s) { s.*member += u"x"_s; };
        else if (field.list)
            change = [member = field.list](settei &s) { (s.*member).append(u"x"_s); };
        else if (field.flag)
            change = [member = field.flag](settei &s) { s.*member = !(s.*member); };
        QVERIFY2(change, qPrintable(field.name));
        QTest::newRow(qPrintable(field.name)) << change;
    }
    // The lambda is wrapped in Change because << goes by the type of its operand, and a bare
    // lambda has a type of its own that does not match the column.
    QTest::newRow("opened.path") << Change([](settei &s) { s.opened.path = u"/a/Read Me.txt"_s; });
    QTest::newRow("opened.fingerprint")
        << Change([](settei &s) { s.opened.fingerprint = QByteArray(32, '\1'); });
    QTest::newRow("opened.values") << Change([](settei &s) { s.opened.values = {u"v"_s}; });
}

void TestSettei::shouldDifferInEachField()
{
    QFETCH(Change, change);
    const settei s = startupSettei(platform::PathRules::windows());
    settei changed = s;
    // The copy must be equal before the change, or the inequality below would prove nothing about
    // the changed field.
    QVERIFY(changed == s);
    change(changed);
    // Both operators are checked, and the last line swaps the operands, so the comparison has to
    // agree with itself in either direction.
    QVERIFY(!(changed == s));
    QVERIFY(changed != s);
    QVERIFY(s != changed);
}

void TestSettei::shouldTakeTheHeaderFromTheFieldTable()
{
    // Each fact has its row, label and key; the rows fill the header.
    QSet<int> rows;
    QSet<QString> keys;
    int facts = 0;
    for (const SetteiField &field : setteiFields()) {
        // Row 0 marks a field outside the header. Comparing the two conditions checks both
        // directions: a field in row 3 without a label fails, and so does a label on a field with
        // row 0.
        QCOMPARE(field.headerRow > 0, !field.headerLabel.isEmpty());
        QCOMPARE(field.headerRow > 0, !field.key.isEmpty());
        if (field.headerRow == 0)
            continue;
        ++facts;
        // A header fact has to be a text field, not a list or a flag, and has to be marked as part
        // of the read-me.
        QVERIFY(field.text && field.inReadme);
        rows.insert(field.headerRow);
        keys.insert(field.key);
    }
    QCOMPARE(facts, headerRowCount);
    // Sets drop duplicates: if two fields shared a row, facts would still be right but rows would
    // come out one short. The same holds for the keys.
    QCOMPARE(rows.size(), headerRowCount);
    QCOMPARE(keys.size(), headerRowCount);
    // The header's rows are those fields, in their rows' order.
    for (const SetteiField &field : setteiFields()) {
        if (field.headerRow == 0)
            continue;
        // Rows count from 1 and headerRows() from 0, so the field with headerRow 1 is found at
        // index 0.
        const HeaderRow &row = headerRows().at(size_t(field.headerRow - 1));
        QCOMPARE(row.label, field.headerLabel);
        QVERIFY(row.field == field.text);
    }
    // The spaces around the label are part of the expected text.
    QCOMPARE(headerRows().front().label, u"  ソフト名  "_s);
    QVERIFY(headerRows().front().field == &settei::title);
}

// This main creates no application object, so tests added here can't rely on one. The moc include
// below is needed because the Q_OBJECT class is defined in a source file.
QTEST_APPLESS_MAIN(TestSettei)
#include "tst_settei.moc"
