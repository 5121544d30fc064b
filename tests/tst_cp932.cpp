/*
 * Checks the conversion between QString and code page 932 bytes in both directions, and the list
 * of characters that the code page cannot hold. The checks come in pairs: a slot ending in _data
 * lists the rows, and Qt Test runs the slot of the same name once for each row, which fetches the
 * columns by name. The last check has no table and walks the double-byte range itself. No state is
 * kept in the class, so the checks can run alone or in any order.
 */
#include "platform/cp932.h"

#include <QTest>

using namespace Qt::StringLiterals;
using tsuzuri::platform::decodeCp932;
using tsuzuri::platform::encodeCp932;
using tsuzuri::platform::unmappableCp932;

class TestCp932 : public QObject
{
    Q_OBJECT

private slots:
    void shouldMapLikeWindows_data();
    void shouldMapLikeWindows();
    void shouldWriteNoLookAlike_data();
    void shouldWriteNoLookAlike();
    void shouldWriteJisFormsAsTheirCodePage932Characters_data();
    void shouldWriteJisFormsAsTheirCodePage932Characters();
    void shouldWriteQuestionMarkAndNameUnmappable_data();
    void shouldWriteQuestionMarkAndNameUnmappable();
    void shouldDecodeBrokenBytesToReplacement_data();
    void shouldDecodeBrokenBytesToReplacement();
    void shouldRoundTripEveryValidDoubleByteCharacter();
};

void TestCp932::shouldMapLikeWindows_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("full-width hyphen-minus") << u"\uFF0D"_s << QByteArray("\x81\x7C");
    QTest::newRow("full-width reverse solidus") << u"\uFF3C"_s << QByteArray("\x81\x5F");
    QTest::newRow("full-width tilde") << u"\uFF5E"_s << QByteArray("\x81\x60");
    QTest::newRow("backslash") << u"\\"_s << QByteArray("\x5C");
    // The trail byte equals the code of the backslash, so the bytes 83 5C have to be read as a
    // pair and not one at a time.
    QTest::newRow("so, trail byte 5C") << u"ソ"_s << QByteArray("\x83\x5C");
    // One byte each: U+FF71 becomes B1 and U+FF9D becomes DD, both the code point less FEC0.
    QTest::newRow("half-width katakana") << u"\uFF71\uFF9D"_s << QByteArray("\xB1\xDD");
    QTest::newRow("middle dot") << u"\u30FB"_s << QByteArray("\x81\x45");
    QTest::newRow("lenticular brackets") << u"\u3010\u3011"_s << QByteArray("\x81\x79\x81\x7A");
    QTest::newRow("ascii") << u"Read Me.txt"_s << QByteArray("Read Me.txt");
    QTest::newRow("empty") << QString() << QByteArray();
}

void TestCp932::shouldMapLikeWindows()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    // The old entry must be gone after the call, even though this text adds none: the encoder
    // replaces the list and does not append to it.
    QStringList unmappable{u"stale"_s};
    QCOMPARE(encodeCp932(text, &unmappable), bytes);
    QVERIFY(unmappable.isEmpty());
    QCOMPARE(decodeCp932(bytes), text);
}

void TestCp932::shouldWriteNoLookAlike_data()
{
    // Characters that one system's converter writes as the code of another
    // character: glibc's one-way mappings and Windows' lone bytes, which
    // read back as something else. Both systems write "?" and say so.
    QTest::addColumn<QString>("text");
    QTest::newRow("yen sign, not 5C") << u"\u00A5"_s;
    QTest::newRow("overline, not 7E") << u"\u203E"_s;
    QTest::newRow("swung dash, not the wave dash") << u"\u2053"_s;
    QTest::newRow("en dash, not the em dash") << u"\u2013"_s;
    QTest::newRow("box drawing double vertical, not 81 61") << u"\u2551"_s;
    QTest::newRow("U+0080, not the lone byte 80") << u"\u0080"_s;
    QTest::newRow("U+F8F0, not the lone byte A0") << u"\uF8F0"_s;
    QTest::newRow("U+F8F3, not the lone byte FF") << u"\uF8F3"_s;
    QTest::newRow("accented letter, not its base letter") << u"\u00E9"_s;
}

void TestCp932::shouldWriteNoLookAlike()
{
    QFETCH(QString, text);
    QStringList lost;
    // The letters on both sides show that exactly one byte stands for the character and that the
    // conversion goes on after it.
    QCOMPARE(encodeCp932(u"a"_s + text + u"b"_s, &lost), QByteArray("a?b"));
    QCOMPARE(lost, QStringList{text});
}

void TestCp932::shouldWriteJisFormsAsTheirCodePage932Characters_data()
{
    // What Japanese input methods outside Windows type: the same characters
    // as code page 932's, under other code points. They are written without
    // being named, and read back as Windows' code points for them.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("readBack");
    QTest::newRow("wave dash") << u"\u301C"_s << QByteArray("\x81\x60") << u"\uFF5E"_s;
    QTest::newRow("double vertical line") << u"\u2016"_s << QByteArray("\x81\x61") << u"\u2225"_s;
    QTest::newRow("minus sign") << u"\u2212"_s << QByteArray("\x81\x7C") << u"\uFF0D"_s;
    QTest::newRow("cent sign") << u"\u00A2"_s << QByteArray("\x81\x91") << u"\uFFE0"_s;
    QTest::newRow("pound sign") << u"\u00A3"_s << QByteArray("\x81\x92") << u"\uFFE1"_s;
    QTest::newRow("not sign") << u"\u00AC"_s << QByteArray("\x81\xCA") << u"\uFFE2"_s;
    QTest::newRow("em dash") << u"\u2014"_s << QByteArray("\x81\x5C") << u"\u2015"_s;
    // 9 stays one byte, the wave dash gives 81 60, 時 gives 8E 9E, the accented letter gives a
    // question mark and the em dash 81 5C. The byte literal is split before 17 because a hex
    // escape would take those digits in as well.
    QTest::newRow("among text and an unmappable one") << u"9\u301C17時\u00E9\u2014"_s
                                                      << QByteArray("9\x81\x60"
                                                                    "17\x8E\x9E?\x81\x5C")
                                                      << u"9\uFF5E17時?\u2015"_s;
}

void TestCp932::shouldWriteJisFormsAsTheirCodePage932Characters()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, readBack);
    QStringList lost;
    QCOMPARE(encodeCp932(text, &lost), bytes);
    // Only the mixed row holds U+00E9, so the expected list is worked out from the text instead of
    // taking a column of its own.
    const QStringList others = text.contains(u'\u00E9') ? QStringList{u"\u00E9"_s} : QStringList{};
    QCOMPARE(lost, others);
    QCOMPARE(unmappableCp932(text), others);
    QCOMPARE(decodeCp932(bytes), readBack);
}

void TestCp932::shouldWriteQuestionMarkAndNameUnmappable_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("unmappable");
    QTest::newRow("accented letter")
        << u"caf\u00E9"_s << QByteArray("caf?") << QStringList{u"\u00E9"_s};
    // The emoji is two QChars, a surrogate pair, yet it gives one question mark and one entry
    // holding both halves.
    QTest::newRow("emoji is one character")
        << u"a\U0001F600b"_s << QByteArray("a?b") << QStringList{u"\U0001F600"_s};
    QTest::newRow("each named once, in order")
        << u"\u20AC\u00E9\u20AC"_s << QByteArray("???") << QStringList{u"\u20AC"_s, u"\u00E9"_s};
    // Built from a number because a literal may not name a surrogate code point.
    QTest::newRow("lone surrogate at end")
        << (u"x"_s + QChar(0xD800)) << QByteArray("x?") << QStringList{QString(QChar(0xD800))};
    QTest::newRow("between mappable")
        << u"あ\u00E9い"_s << QByteArray("\x82\xA0?\x82\xA2") << QStringList{u"\u00E9"_s};
}

void TestCp932::shouldWriteQuestionMarkAndNameUnmappable()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, unmappable);
    QStringList found;
    QCOMPARE(encodeCp932(text, &found), bytes);
    QCOMPARE(found, unmappable);
    QCOMPARE(unmappableCp932(text), unmappable);
}

void TestCp932::shouldDecodeBrokenBytesToReplacement_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("lone lead byte at end") << QByteArray("A\x82") << u"A\uFFFD"_s;
    // 20 cannot be a trail byte, so only the lead byte is replaced and the space is kept. The
    // literal is split because B is a hex digit too.
    QTest::newRow("bad trail byte") << QByteArray("\x82\x20"
                                                  "B")
                                    << u"\uFFFD B"_s;
    QTest::newRow("lead byte before quote") << QByteArray("\x82\x22") << u"\uFFFD\""_s;
    QTest::newRow("single bytes without a character")
        << QByteArray("\x80\xA0\xFD\xFE\xFF") << u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"_s;
    // The length is given because the constructor would otherwise stop at the NUL and keep one
    // byte.
    QTest::newRow("nul is a character") << QByteArray("a\0b", 3) << u"a\u0000b"_s;
}

void TestCp932::shouldDecodeBrokenBytesToReplacement()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(decodeCp932(bytes), text);
}

void TestCp932::shouldRoundTripEveryValidDoubleByteCharacter()
{
    // Any pair the converter decodes to a real character must encode back to
    // the same pair, or a saved template would not read back as it was.
    int checked = 0;
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        // A0 to DF are no lead bytes; the half-width katakana, such as B1 above, are single bytes
        // there. That leaves 60 lead bytes with 188 trail bytes each, or 11280 pairs.
        if (lead >= 0xA0 && lead <= 0xDF)
            continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            if (trail == 0x7F)
                continue;
            QByteArray bytes;
            bytes.append(char(lead)).append(char(trail));
            const QString text = decodeCp932(bytes);
            // A pair without a character must also give one QChar, a single replacement for both
            // bytes, unlike 82 20 above.
            QCOMPARE(text.size(), 1);
            if (text == u"\uFFFD"_s)
                continue;
            QStringList lost;
            const QByteArray back = encodeCp932(text, &lost);
            QVERIFY2(lost.isEmpty(), bytes.toHex().constData());
            // Windows maps a few NEC and IBM duplicates to one code point;
            // those come back as the preferred pair, which decodes the same.
            QCOMPARE(decodeCp932(back), text);
            ++checked;
        }
    }
    // Pairs that decode to the replacement character are skipped, so without this count a decoder
    // that knew no pair at all would pass.
    QVERIFY(checked > 7000);
}

// The converter needs no application object or event loop, so this main creates none.
QTEST_APPLESS_MAIN(TestCp932)
#include "tst_cp932.moc"
