/*
 * Checks how a settei record is saved as a template file and read back. tmpsaku puts the bytes of
 * templateBytes into the file named by templatePath, tmpyomi reads such a file into the caller's
 * record, and parseTemplate applies the reading rules to bytes alone. Reads go into a record from
 * before(), whose marked values show which fields were set and which were left; readAs and asRead
 * build the record expected afterwards. Tests that touch the disk use their own QTemporaryDir, so
 * they share no files. Refused titles, failed saves and characters the code page lacks are covered
 * too.
 */
#include "fixtures.h"
#include "platform/programfolder.h"
#include "template/templatefile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tsuzuri;

// Lets whole records travel through QTest columns.
Q_DECLARE_METATYPE(tsuzuri::settei)

namespace {

// A record whose every field differs from anything a template holds, so a
// field that a read touched, or failed to touch, shows.
settei before()
{
    // Starting from the example keeps the marked values easy to trace: the title テスト becomes
    // "before テスト".
    settei s = examples::templateRecord();
    QString *const fields[] = {&s.title,  &s.sakusya, &s.ver,    &s.nitiji,   &s.Combo1,
                               &s.Combo2, &s.Combo3,  &s.Combo4, &s.hp,       &s.mail,
                               &s.Combo5, &s.Combo6,  &s.Combo7, &s.hozonsaki};
    for (QString *field : fields)
        *field = u"before "_s + *field;
    s.List1 = {u"before 1"_s};
    s.List2 = {u"before 2"_s};
    // A template does not hold Check1, so true must survive a read; the startup value false would
    // not show a reset.
    s.Check1 = true;
    return s;
}

// @p values in the order of the file's first twelve lines, then the lists;
// the fields a template does not hold keep their values from before().
settei readAs(const QStringList &values, const QStringList &list1, const QStringList &list2)
{
    // The order is that of the file, not of the record: Combo5 and Combo7 are left out, so Combo6
    // follows mail directly and hozonsaki comes twelfth.
    settei s = before();
    QString *const fields[] = {&s.title,  &s.sakusya, &s.ver, &s.nitiji, &s.Combo1, &s.Combo2,
                               &s.Combo3, &s.Combo4,  &s.hp,  &s.mail,   &s.Combo6, &s.hozonsaki};
    // The loop below reads indexes 0 to 11, so a row with fewer values must stop here.
    Q_ASSERT(values.size() == 12);
    for (int i = 0; i < 12; ++i)
        *fields[i] = values[i];
    s.List1 = list1;
    s.List2 = list2;
    return s;
}

// The template values of @p s with the fields a template does not hold
// taken from before().
settei asRead(const settei &s)
{
    // The twelve texts and both lists stay as in the argument; Combo5, Combo7 and Check1 are the
    // three fields replaced.
    settei r = s;
    const settei b = before();
    r.Combo5 = b.Combo5;
    r.Combo7 = b.Combo7;
    r.Check1 = b.Check1;
    return r;
}

QStringList twelveValues()
{
    // Gives v1 to v12, twelve different texts, so a value that lands in the wrong field is
    // noticed.
    QStringList v;
    for (int i = 1; i <= 12; ++i)
        v << u"v%1"_s.arg(i);
    return v;
}

// Lines of a file, each followed by @p end.
QByteArray linesOf(const QList<QByteArray> &lines, const QByteArray &end = "\r\n")
{
    // The last line gets its end as well. Rows that need a file without a final line end append
    // the rest after the call.
    QByteArray out;
    for (const QByteArray &line : lines)
        out += line + end;
    return out;
}

QList<QByteArray> quotedTwelve()
{
    // Latin-1 is enough here because the values are plain ASCII.
    QList<QByteArray> lines;
    for (const QString &v : twelveValues())
        lines << '"' + v.toLatin1() + '"';
    return lines;
}

} // namespace

// The _data slots only build rows; the paired slot does the saving and reading. Slots without such
// a partner run once on the example record or a variation of it.
class TestTemplate : public QObject
{
    Q_OBJECT

private slots:
    void shouldWriteTheExampleByteForByte();
    void shouldRoundTrip_data();
    void shouldRoundTrip();
    void shouldReadByTheReaderRules_data();
    void shouldReadByTheReaderRules();
    void shouldLeaveTheRecordAsItWasOnAFailedRead_data();
    void shouldLeaveTheRecordAsItWasOnAFailedRead();
    void shouldWriteNothingForATitleThatCannotNameAFile_data();
    void shouldWriteNothingForATitleThatCannotNameAFile();
    void shouldSayAtOnceEverythingATitleCannotHold_data();
    void shouldSayAtOnceEverythingATitleCannotHold();
    void shouldReportATemplateFolderThatCannotBeMade_data();
    void shouldReportATemplateFolderThatCannotBeMade();
    void shouldNameCharactersCodePage932CannotHold();
};

void TestTemplate::shouldWriteTheExampleByteForByte()
{
    const QByteArray expected = examples::fixture(u"template-example.tmp"_s);
    // A fixture altered on its own, for example by converted line ends, shows here by its size
    // before the writer is compared with it.
    QCOMPARE(expected.size(), 187);
    QCOMPARE(templateBytes(examples::templateRecord()), expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString program = dir.path();
    // The template folder does not exist yet; the first save makes it, and
    // saving the same title again replaces the file.
    settei first = examples::templateRecord();
    // A hundred entries make the first file longer than the second, so old bytes left behind the
    // new end would show in the readAll comparison below.
    first.List1 = QStringList(100, u"消えるはずの項目"_s);
    QVERIFY(tmpsaku(first, program));
    const platform::FileResult saved = tmpsaku(examples::templateRecord(), program);
    QVERIFY(saved);
    QCOMPARE(saved.path, templatePath(program, u"テスト"_s));
    // The full listing also proves that two saves leave no helper file beside the template.
    QCOMPARE(examples::entriesUnder(program), QStringList({u"tmp"_s, u"tmp/テスト.tmp"_s}));
    QCOMPARE(examples::readAll(saved.path), expected);

    settei record = before();
    const platform::FileResult read = tmpyomi(u"テスト"_s, program, record);
    QVERIFY(read);
    QCOMPARE(read.path, saved.path);
    // asRead expects Combo5, Combo7 and Check1 from before(), so this also fails if the read
    // touches them.
    QVERIFY(record == asRead(examples::templateRecord()));
}

void TestTemplate::shouldRoundTrip_data()
{
    QTest::addColumn<settei>("record");

    QTest::newRow("example") << examples::templateRecord();
    // Each row stores a copy of the record as it is streamed in, so s can be changed and used
    // again for the next row.
    settei s = examples::templateRecord();
    s.List1.clear();
    s.List2.clear();
    QTest::newRow("both lists empty") << s;
    // With List1 empty, the 999 line comes straight after the twelve values and the entry must
    // still land in List2.
    s.List2 = {u"はじめに"_s};
    QTest::newRow("only List2") << s;

    settei empty = examples::templateRecord();
    // Clears the twelve texts a template holds. The empty title is kept too, and the file is then
    // named just .tmp.
    for (QString *field :
         {&empty.title, &empty.sakusya, &empty.ver, &empty.nitiji, &empty.Combo1, &empty.Combo2,
          &empty.Combo3, &empty.Combo4, &empty.hp, &empty.mail, &empty.Combo6, &empty.hozonsaki})
        field->clear();
    // An empty entry still takes a line of its own, so this record gives 13 + 2 + 1 = 16 lines and
    // the lists keep their lengths.
    empty.List1 = {QString(), QString()};
    empty.List2 = {QString()};
    QTest::newRow("empty texts and empty entries") << empty;

    s = examples::templateRecord();
    // These spaces survive because the writer puts values in quotes; the reader drops spaces
    // around bare values.
    s.title = u"  前後に空白  "_s;
    s.sakusya = u" a "_s;
    s.List1 = {u"   "_s};
    s.List2 = {u" 末尾 "_s};
    QTest::newRow("leading and trailing spaces") << s;

    s = examples::templateRecord();
    // Inside quotes a comma is text, whereas after a bare value it would start the next one.
    s.title = u"a,b,,c"_s;
    s.hozonsaki = u"D:\\docs\\"_s;
    s.hp = u"\\\\server\\share,1"_s;
    s.List1 = {u","_s, u"\\"_s};
    s.List2 = {u"x, y"_s};
    QTest::newRow("commas and backslashes") << s;

    s = examples::templateRecord();
    s.title = u"ソフト表示"_s; // ソ and 表 end in the byte 5C
    s.List1 = {u"ソ"_s};
    // In code page 932 the second entry is 83 5C 5C: the first 5C belongs to ソ, the second is a
    // real backslash.
    s.List2 = {u"表"_s, u"ソ\\"_s};
    QTest::newRow("byte 5C inside characters") << s;

    s = examples::templateRecord();
    // The first 999 after the twelve values ends List1. Later ones are ordinary entries, even when
    // repeated.
    s.List2 = {u"999"_s, u"a"_s, u"999"_s};
    QTest::newRow("999 in List2") << s;
}

void TestTemplate::shouldRoundTrip()
{
    QFETCH(settei, record);
    QStringList lost;
    const QByteArray bytes = templateBytes(record, &lost);
    QVERIFY(lost.isEmpty());
    // Splitting the encoded bytes is sound because 0A is not a trail byte in code page 932, so no
    // character is cut in two.
    QList<QByteArray> lines = bytes.split('\n');
    QCOMPARE(lines.takeLast(), QByteArray()); // nothing after the last line end
    // The 13 are the twelve values and the 999 line.
    QCOMPARE(lines.size(), 13 + record.List1.size() + record.List2.size());
    for (const QByteArray &line : lines)
        QVERIFY(line.endsWith('\r'));
    QCOMPARE(lines.at(12 + record.List1.size()), QByteArray("999\r"));

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(tmpsaku(record, dir.path()));
    // Ties the two ways of writing together: the saved file must hold the same bytes that
    // templateBytes returned.
    QCOMPARE(examples::readAll(templatePath(dir.path(), record.title)), bytes);
    settei read = before();
    QVERIFY(tmpyomi(record.title, dir.path(), read));
    QVERIFY(read == asRead(record));
}

void TestTemplate::shouldReadByTheReaderRules_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<settei>("expected");

    const QStringList v = twelveValues();
    const QList<QByteArray> twelve = quotedTwelve();

    // The title is written as "a"b,c" with its inner quote unchanged. The reader ends the title at
    // that quote, skips b up to the comma and takes c" as the next value. Everything then moves
    // down one place: v11 lands in hozonsaki and v12 becomes an entry of List1.
    settei quoted;
    quoted.title = u"a\"b,c"_s;
    quoted.sakusya = u"v2"_s;
    quoted.ver = u"v3"_s;
    quoted.nitiji = u"v4"_s;
    quoted.Combo1 = u"v5"_s;
    quoted.Combo2 = u"v6"_s;
    quoted.Combo3 = u"v7"_s;
    quoted.Combo4 = u"v8"_s;
    quoted.hp = u"v9"_s;
    quoted.mail = u"v10"_s;
    quoted.Combo6 = u"v11"_s;
    quoted.hozonsaki = u"v12"_s;
    QTest::newRow("a quote in the title moves every later value down")
        << templateBytes(quoted)
        << readAs({u"a"_s, u"c\""_s, u"v2"_s, u"v3"_s, u"v4"_s, u"v5"_s, u"v6"_s, u"v7"_s, u"v8"_s,
                   u"v9"_s, u"v10"_s, u"v11"_s},
                  {u"v12"_s}, {});

    settei s = examples::templateRecord();
    // The file holds a, 999, b, the bare 999 and c. List1 ends at the first 999, so the real
    // separator becomes an entry of List2.
    s.List1 = {u"a"_s, u"999"_s, u"b"_s};
    s.List2 = {u"c"_s};
    settei moved = s;
    moved.List1 = {u"a"_s};
    moved.List2 = {u"b"_s, u"999"_s, u"c"_s};
    QTest::newRow("999 in List1 ends it") << templateBytes(s) << asRead(moved);

    QTest::newRow("quoted 999 ends List1 like the bare one")
        << linesOf(twelve + QList<QByteArray>{"\"999\"", "\"x\""}) << readAs(v, {}, {u"x"_s});
    // This row and the next two give the same three lines other line ends; CR LF must count as one
    // end, or an empty value would appear between lines.
    QTest::newRow("bare LF") << linesOf(twelve + QList<QByteArray>{"\"a\"", "999", "\"b\""}, "\n")
                             << readAs(v, {u"a"_s}, {u"b"_s});
    QTest::newRow("lone CR") << linesOf(twelve + QList<QByteArray>{"\"a\"", "999", "\"b\""}, "\r")
                             << readAs(v, {u"a"_s}, {u"b"_s});
    QTest::newRow("CR LF, LF and CR mixed") << linesOf(twelve, "\n") + "\"a\"\r999\r\n\"b\"\n"
                                            << readAs(v, {u"a"_s}, {u"b"_s});
    // Commas and line ends both end a bare value, so two lines carry all twelve. Spaces around a
    // value go, but the one inside "a b" stays.
    QTest::newRow("bare values end at commas, without trailing spaces")
        << QByteArray("  v1  , \"v2\" ,v3\r\nv4,v5,v6,v7,v8,v9,v10,v11,  v12   \r\n999, a b ,\"c\"")
        << readAs(v, {}, {u"a b"_s, u"c"_s});
    // Skipping stops at a comma or line end. In the last line, a ends at its second quote, "b" is
    // skipped and c after the comma is a new entry.
    QTest::newRow("the rest of a line after the closing quote is skipped")
        << linesOf(QList<QByteArray>{"\"v1\"junk \"x\""} + twelve.mid(1) +
                   QList<QByteArray>{"999", "\"a\"\"b\",\"c\""})
        << readAs(v, {}, {u"a"_s, u"c"_s});
    // Commas and line ends lose their meaning inside the open quote, so the entry includes both CR
    // LF pairs that linesOf added.
    QTest::newRow("an unclosed quote runs to the end of the file")
        << linesOf(twelve + QList<QByteArray>{"999", "\"a", "b,c"})
        << readAs(v, {}, {u"a\r\nb,c\r\n"_s});
    QTest::newRow("no line end after the last value")
        << linesOf(twelve) + "999" << readAs(v, {}, {});
    // Compare the next row: an empty line between entries counts as an entry, but trailing spaces
    // at the end of the file do not.
    QTest::newRow("an empty line is an empty value")
        << linesOf(twelve + QList<QByteArray>{"999", "\"a\"", "", "\"b\""})
        << readAs(v, {}, {u"a"_s, QString(), u"b"_s});
    QTest::newRow("spaces after the last value give no entry")
        << linesOf(twelve + QList<QByteArray>{"999", "\"a\""}) + "   " << readAs(v, {}, {u"a"_s});
    QStringList broken = v;
    // The byte 83 expects a second byte, but a quote cannot be one. The title becomes a single
    // U+FFFD and the quote still closes it, so the later values stay in place.
    broken[0] = QString(QChar::ReplacementCharacter);
    QTest::newRow("a lead byte before the closing quote leaves the quote alone")
        << linesOf(QList<QByteArray>{"\"\x83\""} + twelve.mid(1) + QList<QByteArray>{"999"})
        << readAs(broken, {}, {});
}

void TestTemplate::shouldReadByTheReaderRules()
{
    QFETCH(QByteArray, bytes);
    QFETCH(settei, expected);
    settei record = before();
    QString reason;
    QVERIFY(parseTemplate(bytes, record, &reason));
    QVERIFY(reason.isEmpty());
    // These comparisons print both values when they fail, which the whole-record check at the end
    // does not. That last check covers the fields not named here.
    QCOMPARE(record.title, expected.title);
    QCOMPARE(record.sakusya, expected.sakusya);
    QCOMPARE(record.hozonsaki, expected.hozonsaki);
    QCOMPARE(record.List1, expected.List1);
    QCOMPARE(record.List2, expected.List2);
    QVERIFY(record == expected);
}

void TestTemplate::shouldLeaveTheRecordAsItWasOnAFailedRead_data()
{
    QTest::addColumn<QByteArray>("bytes"); // a null array: no file at all
    QTest::addColumn<QString>("reason");

    const QString cut = u"テンプレートが途中で終わっています"_s;
    const QList<QByteArray> twelve = quotedTwelve();
    QTest::newRow("missing file") << QByteArray() << u"ファイルが見つかりません"_s;
    // Empty but not null, so the test creates a file of zero bytes; the row above leaves the file
    // out altogether.
    QTest::newRow("empty file") << QByteArray("") << cut;
    QTest::newRow("only spaces") << QByteArray("     ") << cut;
    QTest::newRow("eleven values") << linesOf(twelve.mid(0, 11)) << cut;
    // The twelve values alone are not a whole template: the 999 line is required even when both
    // lists are empty.
    QTest::newRow("twelve values, List1 not ended") << linesOf(twelve) << cut;
    QTest::newRow("List1 entries but no 999")
        << linesOf(twelve + QList<QByteArray>{"\"a\"", "\"b\""}) << cut;
    // The open quote takes in the 999 line and closes at the quote before b, so no separator is
    // left and List1 never ends.
    QTest::newRow("an unclosed quote swallows the separator")
        << linesOf(twelve + QList<QByteArray>{"\"a", "999", "\"b\""}) << cut;
    QTest::newRow("cut inside the title") << QByteArray("\"テスト") << cut;
}

void TestTemplate::shouldLeaveTheRecordAsItWasOnAFailedRead()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = templatePath(dir.path(), u"t"_s);
    if (!bytes.isNull()) {
        // Without bytes this block is skipped, so neither the folder nor the file exists when
        // tmpyomi runs. Otherwise f closes at the end of the block, which puts its buffered bytes
        // on disk before the read.
        QVERIFY(QDir().mkdir(platform::templateFolder(dir.path())));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(bytes), bytes.size());
    }

    settei record = before();
    const platform::FileResult result = tmpyomi(u"t"_s, dir.path(), record);
    QVERIFY(!result);
    QCOMPARE(result.path, path);
    QCOMPARE(result.reason, reason);
    // Values read before the failure, such as the first eleven of a cut file, must not reach the
    // caller's record.
    QVERIFY(record == before());
}

void TestTemplate::shouldWriteNothingForATitleThatCannotNameAFile_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("refused");

    // The test has no platform condition, so Windows device names and characters are refused on
    // other systems too. Letter case does not matter, and neither does an extension: LPT1.tar.gz
    // is refused for the part before its first dot.
    const QStringList refused = {
        u"a/b"_s,       u"../escape"_s,  u"/absolute"_s,   u"a\\b"_s,      u"..\\escape"_s,
        u".."_s,        u"."_s,          u"x:y"_s,         u"C:evil"_s,    u"a*b"_s,
        u"what?"_s,     u"say \"hi\""_s, u"<b>"_s,         u"a|b"_s,       u"tab\there"_s,
        u"line\nend"_s, u"CON"_s,        u"con"_s,         u"Nul.txt"_s,   u"AUX .log"_s,
        u"prn"_s,       u"COM1"_s,       u"lpt9"_s,        u"COM\u00B2"_s, u"CON .txt"_s,
        u"nul.md"_s,    u"Con."_s,       u"LPT1.tar.gz"_s,
    };
    for (const QString &t : refused)
        QTest::addRow("refused %s", qPrintable(t)) << t << true;
    // Near misses that must still work: COM10 and COM are not device names, a.CON has the name
    // after the dot, and "..." is accepted although "." and ".." are refused.
    const QStringList taken = {
        QString(),  u"..."_s,  u".hidden"_s,  u"CONSOLE"_s, u"COM10"_s,      u"COM"_s,
        u"a.CON"_s, u"NULL"_s, u" spaced "_s, u"テスト"_s,  u"ソフト表示"_s,
    };
    for (const QString &t : taken)
        QTest::addRow("taken '%s'", qPrintable(t)) << t << false;
    // With ".tmp" and the ".XXXXXX" of the file written first, 255 UTF-16
    // units are the most a Windows name holds.
    QTest::newRow("taken: 244 characters") << QString(244, u'a') << false;
    // The sum is title + 4 for .tmp + 7 for the temporary suffix: 244 gives exactly 255, while 245
    // gives 256.
    QTest::newRow("refused: 245 characters") << QString(245, u'a') << true;
}

void TestTemplate::shouldWriteNothingForATitleThatCannotNameAFile()
{
    QFETCH(QString, title);
    QFETCH(bool, refused);
    // The program folder sits one level down, so that a file written above
    // the template folder, or above the program folder, would show.
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString program = root.filePath(u"program"_s);
    QVERIFY(QDir().mkdir(program));
    settei s = examples::templateRecord();
    s.title = title;

    const QString refusal = templateNameRefusal(title);
    const platform::FileResult result = tmpsaku(s, program);
    if (refused) {
        QVERIFY(!refusal.isEmpty());
        QVERIFY(!result);
        QCOMPARE(result.reason, refusal);
        // A refused title is caught before anything is created, so not even the tmp folder
        // appears.
        QCOMPARE(examples::entriesUnder(root.path()), QStringList{u"program"_s});
    } else {
        QCOMPARE(refusal, QString());
        QVERIFY(result);
        // An accepted title is used unchanged as the file name, spaces and leading dots included.
        QCOMPARE(
            examples::entriesUnder(root.path()),
            QStringList({u"program"_s, u"program/tmp"_s, u"program/tmp/"_s + title + u".tmp"_s}));
        settei read = before();
        QVERIFY(tmpyomi(title, program, read));
        QCOMPARE(read.title, title);
    }
}

void TestTemplate::shouldSayAtOnceEverythingATitleCannotHold_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("reasons"); // after the line that says the title names it

    const QString characters = u"タイトルに、ファイル名に使えない文字があります: "_s;
    QTest::newRow("/, : and * named at once") << u"a/b:c*d"_s << characters + u"「/」「:」「*」"_s;
    // A repeated character is named once, at its first place: the three * come before the single
    // backslash.
    QTest::newRow("each character once, in its order")
        << u"*a*b\\c*"_s << characters + u"「*」「\\」"_s;
    QTest::newRow("a control character by its code point")
        << u"a\tb"_s << characters + u"制御文字(U+0009)"_s;
    // The reasons add up, one per line, so the user need not fix the character first to learn
    // about the device name.
    QTest::newRow("a device name and a character, both")
        << u"NUL.txt|"_s
        << characters + u"「|」\nタイトル「NUL.txt|」はWindowsの装置名にあたります。"_s;
    QTest::newRow("the parent folder's name")
        << u".."_s << u"タイトル「..」はファイル名にできません。"_s;
    // 251 units is over the limit of 244, and the length is reported after the character.
    QTest::newRow("too long, with a character")
        << QString(250, u'a') + u'?' << characters + u"「?」\nタイトルが長すぎます。"_s;
}

void TestTemplate::shouldSayAtOnceEverythingATitleCannotHold()
{
    QFETCH(QString, title);
    QFETCH(QString, reasons);
    // The opening line is the same for all rows and explains that the file name comes from the
    // title; the reasons follow it.
    QCOMPARE(templateNameRefusal(title),
             u"テンプレートのファイル名はタイトル（「ソフトウェアのタイトル」欄）から作るため、"
             u"このタイトルでは作れません。\n"_s +
                 reasons);
}

void TestTemplate::shouldReportATemplateFolderThatCannotBeMade_data()
{
    QTest::addColumn<bool>("fileInItsPlace"); // else the program folder is missing
    QTest::newRow("a file where the template folder belongs") << true;
    QTest::newRow("no program folder") << false;
}

void TestTemplate::shouldReportATemplateFolderThatCannotBeMade()
{
    QFETCH(bool, fileInItsPlace);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString program = root.filePath(u"program"_s);
    // Stays empty for the row without a program folder: the save must fail there and not create
    // that folder itself.
    QStringList entries;
    if (fileInItsPlace) {
        QVERIFY(QDir().mkdir(program));
        // A plain file takes the very path where the folder should go, so the folder cannot be
        // made.
        QFile f(platform::templateFolder(program));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a folder");
        entries = QStringList{u"program"_s, u"program/tmp"_s};
    }

    const platform::FileResult result = tmpsaku(examples::templateRecord(), program);
    QVERIFY(!result);
    // The path names the template that was to be written, not the folder that failed. The reason
    // must be present, but its wording is left open.
    QCOMPARE(result.path, templatePath(program, u"テスト"_s));
    QVERIFY(!result.reason.isEmpty());
    QCOMPARE(examples::entriesUnder(root.path()), entries);
    // The file in the way must be neither replaced nor emptied.
    if (fileInItsPlace)
        QCOMPARE(examples::readAll(platform::templateFolder(program)), QByteArray("not a folder"));
}

void TestTemplate::shouldNameCharactersCodePage932CannotHold()
{
    settei s = examples::templateRecord();
    s.title = u"café"_s;
    s.List2 = {u"\U0001F600"_s, u"é"_s};
    QStringList lost;
    const QByteArray bytes = templateBytes(s, &lost);
    // Each character is listed once in the order met: é comes first from the title, although List2
    // holds it again after the emoji.
    QCOMPARE(lost, QStringList({u"é"_s, u"\U0001F600"_s}));
    QVERIFY(bytes.startsWith("\"caf?\"\r\n"));
    // The emoji takes two UTF-16 units but gives one question mark, so a lost character costs one
    // byte however it is stored.
    QVERIFY(bytes.endsWith("999\r\n\"?\"\r\n\"?\"\r\n"));
}

QTEST_MAIN(TestTemplate)
#include "tst_template.moc"
