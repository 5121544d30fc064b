// What a release brings to a read-me: the date in the file's own style, the
// newest changelog entry of either form, and whether a history names a
// version.
#include "document/markdownreadme.h"
#include "document/release.h"
#include "document/textreadme.h"

#include <QStringEncoder>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tsuzuri;

// Qt Test calls each "_data" slot first and then runs the slot of the same name once per row, so
// the names must keep pairing up, and each QFETCH must match its column's name and type. The tests
// call the document functions directly on text held in memory.
class TestRelease : public QObject
{
    Q_OBJECT

private slots:
    void writesTheDateInTheFilesStyle_data();
    void writesTheDateInTheFilesStyle();
    void readsTheNewestEntry_data();
    void readsTheNewestEntry();
    void tellsWhyThereIsNoEntry_data();
    void tellsWhyThereIsNoEntry();
    void findsTheVersionAsAWord_data();
    void findsTheVersionAsAWord();
    void keepsChangelogTextOutOfMarkdownHeadings();
    void decodesTheChangelogAsReadmesAre_data();
    void decodesTheChangelogAsReadmesAre();
    void refusesBytesThatDecodeAsNone_data();
    void refusesBytesThatDecodeAsNone();
};

void TestRelease::writesTheDateInTheFilesStyle_data()
{
    QTest::addColumn<QString>("was");
    QTest::addColumn<QString>("written"); // 2027-01-02 in that style
    QTest::newRow("slashes") << u"2000/04/01"_s << u"2027/01/02"_s;
    QTest::newRow("hyphens") << u"2000-04-01"_s << u"2027-01-02"_s;
    QTest::newRow("kanji") << u"2000年04月01日"_s << u"2027年01月02日"_s;
    // The day 10 can't show whether a style pads, but the month 4 can, so both parts come out
    // unpadded: 2027/1/2.
    QTest::newRow("one digit") << u"2000/4/10"_s << u"2027/1/2"_s;
    QTest::newRow("kanji, one digit") << u"2000年4月1日"_s << u"2027年1月2日"_s;
    // The first separator decides, and the written date uses it in both places.
    QTest::newRow("mixed separators") << u"2000/04-01"_s << u"2027/01/02"_s;
    // An era year gives no style to carry over, so the date falls back to slashes with two digits,
    // as it does for an empty value and for one with a time behind it.
    QTest::newRow("an era") << u"平成12年4月1日"_s << u"2027/01/02"_s;
    QTest::newRow("empty") << QString() << u"2027/01/02"_s;
    QTest::newRow("with time") << u"2000/04/01 10:00"_s << u"2027/01/02"_s;
}

void TestRelease::writesTheDateInTheFilesStyle()
{
    QFETCH(QString, was);
    QFETCH(QString, written);
    QCOMPARE(formatDate(QDate(2027, 1, 2), dateStyleOf(was)), written);
    // What is written reads back as the date, and keeps its style.
    QCOMPARE(parseDate(written), QDate(2027, 1, 2));
    // For the rows that fall back, this also holds the default to the kind that 2027/01/02 itself
    // reads as, so a second update would not change the style again.
    QCOMPARE(dateStyleOf(written).kind, dateStyleOf(was).kind);
}

void TestRelease::readsTheNewestEntry_data()
{
    QTest::addColumn<QString>("changelog");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("keepAChangelog");

    // The comment and blank lines before the entry are skipped and the carriage returns dropped. A
    // blank line inside the entry stays as an empty string, while the three before 1.02 are cut
    // off.
    QTest::newRow("ChangeLog")
        << u"# 注釈\r\n\r\n1.03 2026-12-20\r\n  直した。\r\n\r\n  ・足した\r\n"
           u"\r\n\r\n1.02 2026-01-01\r\n  前\r\n"_s
        << u"1.03"_s << QDate(2026, 12, 20)
        << QStringList{u"  直した。"_s, QString(), u"  ・足した"_s} << false;
    // The mark stands directly before the version and must not become part of it. The tab of the
    // indent is kept in the line.
    QTest::newRow("ChangeLog behind a byte-order mark")
        << u"\uFEFF2.0 2027-02-03\n\tタブで字下げ\n"_s << u"2.0"_s << QDate(2027, 2, 3)
        << QStringList{u"\tタブで字下げ"_s} << false;
    // [Unreleased] has no version or date, so the newest entry is the one below it. The "###" line
    // belongs to the entry, and the next "##" ends it.
    QTest::newRow("Keep a Changelog")
        << u"# Changelog\n\n## [Unreleased]\n- まだ\n\n## [1.2.0] - 2026-12-20\n### Added\n"
           u"- 一つ\n  続き\n\n## [1.1.0] - 2026-01-01\n- 前\n"_s
        << u"1.2.0"_s << QDate(2026, 12, 20)
        << QStringList{u"### Added"_s, u"- 一つ"_s, u"  続き"_s} << true;
    // Neither the address in the heading nor the link definition at the end of the text may get
    // into the version or the lines.
    QTest::newRow("Keep a Changelog, a linked version, the last entry")
        << u"## [1.2.0](https://example.jp/1.2.0) - 2026-12-20\n- 一つ\n\n"
           u"[1.2.0]: https://example.jp/1.2.0\n"_s
        << u"1.2.0"_s << QDate(2026, 12, 20) << QStringList{u"- 一つ"_s} << true;
    // A "v" before the first digit is no part of the version.
    QTest::newRow("Keep a Changelog, v1.02")
        << u"## [v1.02] - 2026-12-20\n- 一つ\n"_s << u"1.02"_s << QDate(2026, 12, 20)
        << QStringList{u"- 一つ"_s} << true;
    // The capital V is dropped too, and in this form as well as in the bracketed one.
    QTest::newRow("ChangeLog, V1.01") << u"V1.01 2026-12-20\n  直した\n"_s << u"1.01"_s
                                      << QDate(2026, 12, 20) << QStringList{u"  直した"_s} << false;
    // No digit follows the "v" here, so it stays. Dropping it regardless would give "ista".
    QTest::newRow("ChangeLog, a name that is no version")
        << u"vista 2026-12-20\n  直した\n"_s << u"vista"_s << QDate(2026, 12, 20)
        << QStringList{u"  直した"_s} << false;
}

void TestRelease::readsTheNewestEntry()
{
    QFETCH(QString, changelog);
    QFETCH(QString, version);
    QFETCH(QDate, date);
    QFETCH(QStringList, lines);
    QFETCH(bool, keepAChangelog);
    ChangelogEntry entry;
    QString why;
    QVERIFY2(newestChangelogEntry(changelog, entry, why), qPrintable(why));
    QCOMPARE(entry.version, version);
    QCOMPARE(entry.date, date);
    QCOMPARE(entry.lines, lines);
    // The form goes into the row as a bool: true for Keep a Changelog, false for ChangeLog.
    QCOMPARE(entry.form == ChangelogEntry::Form::KeepAChangelog, keepAChangelog);
}

void TestRelease::tellsWhyThereIsNoEntry_data()
{
    QTest::addColumn<QString>("changelog");
    QTest::addColumn<QString>("why");
    QTest::newRow("empty") << QString() << u"版の行がありません"_s;
    QTest::newRow("only comments") << u"# a\n# b\n"_s << u"版の行がありません"_s;
    QTest::newRow("no date") << u"# a\n1.03\n  x\n"_s << u"2行目: "_s;
    // The text has the shape of a date, but February has no 30th. The reason has to quote it, not
    // just say that a date is absent.
    QTest::newRow("no such day") << u"1.03 2026-02-30\n"_s << u"1行目: 日付「2026-02-30」"_s;
    QTest::newRow("only Unreleased") << u"## [Unreleased]\n- x\n"_s << u"## [版]"_s;
}

void TestRelease::tellsWhyThereIsNoEntry()
{
    QFETCH(QString, changelog);
    QFETCH(QString, why);
    ChangelogEntry entry;
    QString reason;
    QVERIFY(!newestChangelogEntry(changelog, entry, reason));
    QVERIFY2(reason.contains(why), qPrintable(reason));
}

void TestRelease::findsTheVersionAsAWord_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("named");
    QTest::newRow("as written") << u"Ver 1.0.0（2026/12/20）"_s << u"1.0.0"_s << true;
    QTest::newRow("with a v") << u"v1.03: fixes"_s << u"1.03"_s << true;
    // A full stop with no digit after it ends the sentence and does not lengthen the version,
    // unlike the ".1" in the row for 1.0.1.
    QTest::newRow("at a sentence's end") << u"Released 1.03."_s << u"1.03"_s << true;
    QTest::newRow("a Markdown heading") << u"### 1.03 (2026/12/20)"_s << u"1.03"_s << true;
    QTest::newRow("inside a longer version") << u"Ver 1.0.1"_s << u"1.0"_s << false;
    QTest::newRow("a longer number") << u"Ver 11.03"_s << u"1.03"_s << false;
    QTest::newRow("a pre-release") << u"1.03-rc1 の試し"_s << u"1.03"_s << false;
    QTest::newRow("inside a word") << u"lev1.03"_s << u"1.03"_s << false;
    // The first "1.0" is the start of 1.0.1 and is rejected, so the search has to go on along the
    // line to the second.
    QTest::newRow("later in the line") << u"1.0.1 and 1.0 again"_s << u"1.0"_s << true;
    // An empty string is contained in every line, so an empty version needs an answer of its own.
    QTest::newRow("no version") << u"anything"_s << QString() << false;
    // The same with and without a "v", and "Ver" joined to the number.
    QTest::newRow("a v given, as written") << u"Ver 1.0.1（2026/12/20）"_s << u"v1.0.1"_s << true;
    QTest::newRow("Ver joined") << u"Ver1.01（2026/12/20）"_s << u"1.01"_s << true;
    QTest::newRow("VER joined, a v given") << u"VER1.01"_s << u"V1.01"_s << true;
    // The letters before the number end in "ver", but "Ser" stands before them, so they are not
    // the word "Ver".
    QTest::newRow("ver inside a word") << u"Server1.01"_s << u"1.01"_s << false;
    QTest::newRow("a v given, inside a longer one") << u"Ver 1.0.1"_s << u"v1.0"_s << false;
}

void TestRelease::findsTheVersionAsAWord()
{
    QFETCH(QString, line);
    QFETCH(QString, version);
    QFETCH(bool, named);
    // The line under test comes second, so a search that stopped after the first line would fail
    // the rows that expect true.
    QCOMPARE(namesVersion({u"first"_s, line}, version), named);
}

void TestRelease::keepsChangelogTextOutOfMarkdownHeadings()
{
    const ChangelogEntry entry{ChangelogEntry::Form::ChangeLog,
                               u"1.03"_s,
                               QDate(2026, 12, 20),
                               {u"  ## 見出しではない"_s, u"  - 項目"_s}};
    // Markdown drops the two-space indent, which would bring "##" to the start of the line as a
    // heading, so a backslash goes before it. The list item needs none.
    QCOMPARE(historyEntryLines(entry, u"2026/12/20"_s, markdownFormat()),
             (QStringList{u"### 1.03 (2026/12/20)"_s, QString(), u"\\## 見出しではない"_s,
                          u"- 項目"_s}));
    // Plain text has no headings to guard against: the "##" stays as it is, the indent becomes one
    // full-width space, and no blank line follows the version.
    QCOMPARE(historyEntryLines(entry, u"2026/12/20"_s, shiftJisTextFormat()),
             (QStringList{u"Ver 1.03（2026/12/20）"_s, u"　## 見出しではない"_s, u"　- 項目"_s}));
}

void TestRelease::decodesTheChangelogAsReadmesAre_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The ① is in code page 932 but not in the JIS X 0208 set, so a decoder for plain Shift_JIS
    // would not get through the last row.
    const QString text = u"1.03 2026-12-20\r\n  直した。①\r\n"_s;
    // QStringEncoder writes no byte-order mark unless asked, and the two UTF-16 rows are meant to
    // carry one.
    const auto utf16 = [&](QStringConverter::Encoding encoding) {
        return QByteArray(QStringEncoder(encoding, QStringConverter::Flag::WriteBom)(text));
    };
    QTest::newRow("UTF-8") << text.toUtf8();
    QTest::newRow("UTF-8 with its mark") << "\xEF\xBB\xBF" + text.toUtf8();
    QTest::newRow("UTF-16 LE") << utf16(QStringConverter::Utf16LE);
    QTest::newRow("UTF-16 BE") << utf16(QStringConverter::Utf16BE);
    // 直した。① in code page 932, which is not UTF-8.
    QTest::newRow("code page 932")
        << QByteArray("1.03 2026-12-20\r\n  \x92\xBC\x82\xB5\x82\xBD\x81\x42\x87\x40\r\n");
}

void TestRelease::decodesTheChangelogAsReadmesAre()
{
    QFETCH(QByteArray, bytes);
    QString text, why;
    QVERIFY2(decodeChangelog(bytes, text, why), qPrintable(why));
    // Every encoding has to end in the same text, with the mark gone and CRLF turned into LF.
    QCOMPARE(text, u"1.03 2026-12-20\n  直した。①\n"_s);
    ChangelogEntry entry;
    QVERIFY2(newestChangelogEntry(text, entry, why), qPrintable(why));
    QCOMPARE(entry.lines, QStringList{u"  直した。①"_s});
}

void TestRelease::refusesBytesThatDecodeAsNone_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("why");
    // 0x80 and 0xA0 start no character in code page 932, and the file is
    // not UTF-8.
    QTest::newRow("neither UTF-8 nor code page 932")
        << QByteArray("1.03 2026-12-20\n  ok\n  \x80\xA0\n") << u"3行目"_s;
    QTest::newRow("UTF-16 cut short") << QByteArray("\xFF\xFE"
                                                    "1\0\n\0"
                                                    "a",
                                                    7)
                                      << u"2行目"_s;
    // This mark begins with the same FF FE as UTF-16's, so the longer one must be recognised
    // first. The split keeps "\0" and "1" from joining into one octal escape.
    QTest::newRow("UTF-32") << QByteArray("\xFF\xFE\0\0"
                                          "1\0\0\0",
                                          8)
                            << u"UTF-32"_s;
}

void TestRelease::refusesBytesThatDecodeAsNone()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, why);
    QString text, reason;
    QVERIFY(!decodeChangelog(bytes, text, reason));
    QVERIFY2(reason.contains(why), qPrintable(reason));
}

QTEST_APPLESS_MAIN(TestRelease)
#include "tst_release.moc"
