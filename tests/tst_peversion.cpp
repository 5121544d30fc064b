// The version resource of a Windows program, read from its bytes: the
// sample program and library that tests/peversion/make-fixtures.sh builds
// with the MinGW-w64 tools (committed in tests/data; peversion_built reads
// copies built at test time through TSUZURI_PEVERSION_DIR), the program made
// over into a PE32 image, and images broken at every step of the walk.
#include "project/peversion.h"

#include <QFile>
#include <QTest>
#include <QtEndian>

#include <functional>

using namespace Qt::StringLiterals;
using namespace tsuzuri::project;

namespace {

// The environment variable, when set and not empty, wins over the directory compiled in, so one
// test binary can run on either set of samples.
QString fixtureDir()
{
    const QString built = qEnvironmentVariable("TSUZURI_PEVERSION_DIR");
    return built.isEmpty() ? QStringLiteral(TSUZURI_TEST_DATA) : built;
}

// A sample that can't be opened ends the whole run through qFatal, so callers use the bytes
// without checking for an empty array.
QByteArray fixture(const QString &name)
{
    QFile f(fixtureDir() + u'/' + name);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read the fixture %s", qPrintable(f.fileName()));
    return f.readAll();
}

// Reads two bytes, low byte first, at any alignment: 0b 01 gives 0x10b. The offset is not checked,
// so both bytes must lie within the array.
quint16 get16(const QByteArray &b, qsizetype at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}

quint32 get32(const QByteArray &b, qsizetype at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

// data() detaches the array from other copies that share its bytes, so a change here never shows
// in the image it was copied from. The two bytes must exist already; nothing is added.
void put16(QByteArray &b, qsizetype at, quint16 v)
{
    qToLittleEndian(v, b.data() + at);
}

void put32(QByteArray &b, qsizetype at, quint32 v)
{
    qToLittleEndian(v, b.data() + at);
}

// Where the parts of a well-formed image stand, found with the fewest reads
// (the reader under test is not asked), so that a case can break one of them.
struct Layout
{
    // These are offsets from the start of the file, except optionalSize, in bytes, and
    // sectionCount. A zero left in one of the others means that layoutOf did not find that part.
    qsizetype pe = 0, optional = 0, optionalSize = 0, sections = 0, sectionCount = 0;
    qsizetype directories = 0;   // the data directories, in the optional header
    qsizetype resources = 0;     // the resource directory's start in the file
    qsizetype versionEntry = 0;  // RT_VERSION's entry in the root directory
    qsizetype nameDirectory = 0; // the directory of RT_VERSION's names
    qsizetype dataEntry = 0;     // the version resource's data entry
    qsizetype version = 0;       // VS_VERSIONINFO
};

// Follows the headers to the resource tree and then down to the version data. It expects a whole
// image with a version resource and checks nothing, so the cases call it on the program before
// they break or cut a copy.
Layout layoutOf(const QByteArray &b)
{
    Layout l;
    // The DOS header keeps the offset of the PE signature at 0x3c.
    l.pe = get32(b, 0x3c);
    // The signature takes 4 bytes and the COFF header 20, which makes 24.
    l.optional = l.pe + 24;
    l.optionalSize = get16(b, l.pe + 20);
    l.sectionCount = get16(b, l.pe + 6);
    // The section table follows the optional header directly, at a place given by the stated size
    // and not by the format.
    l.sections = l.optional + l.optionalSize;
    // The data directories start 96 bytes into a PE32 optional header (0x10b) and 112 into a PE32+
    // one, whose addresses and sizes are wider.
    l.directories = l.optional + (get16(b, l.optional) == 0x10b ? 96 : 112);
    // The resource directory is the third entry of 8 bytes, so its address stands at 2 * 8 = 16.
    // It is an address in memory and has to be turned into a file offset through the sections.
    const quint32 rva = get32(b, l.directories + 16);
    for (qsizetype i = 0; i < l.sectionCount; ++i) {
        const qsizetype s = l.sections + 40 * i;
        const quint32 va = get32(b, s + 12);
        // With a section at address 0x5000 whose raw data starts at 0x2a00 in the file, address
        // 0x5010 lies 0x10 into it and gives offset 0x2a10. The range is the size of the raw data,
        // since only that part is in the file.
        if (rva >= va && rva < va + get32(b, s + 16))
            l.resources = get32(b, s + 20) + (rva - va);
    }
    // Entries with a name and entries with a number are counted apart but stand in one row behind
    // the 16-byte directory header, 8 bytes each.
    const qsizetype count = get16(b, l.resources + 12) + get16(b, l.resources + 14);
    for (qsizetype i = 0; i < count; ++i) {
        if (get32(b, l.resources + 16 + 8 * i) == 16)
            l.versionEntry = l.resources + 16 + 8 * i;
    }
    // The high bit says that the entry leads to another directory. The rest is an offset from the
    // start of the resources, not of the file.
    l.nameDirectory = l.resources + (get32(b, l.versionEntry + 4) & 0x7fffffff);
    // 20 is the 16-byte header plus 4, the offset field of the first entry; only the first name is
    // followed, and below it the first language.
    const qsizetype languages = l.resources + (get32(b, l.nameDirectory + 20) & 0x7fffffff);
    // A language entry leads to a data entry, not a directory, so there is no high bit to mask
    // off.
    l.dataEntry = l.resources + get32(b, languages + 20);
    // The key is looked for by its 15 UTF-16 characters, 30 bytes. The node starts 6 bytes before
    // it, with its three 16-bit header fields.
    l.version = b.indexOf(QByteArray::fromRawData(
                    reinterpret_cast<const char *>(u"VS_VERSION_INFO"), 15 * 2)) -
                6;
    return l;
}

// The start of the version node named @p key.
qsizetype nodeAt(const QByteArray &b, const char16_t *key)
{
    // The length stops before the terminating NUL, so a key also matches where a longer one starts
    // with it. The first match in the file is taken, and the key must be there: a miss would give
    // -7.
    const QByteArray k(reinterpret_cast<const char *>(key),
                       std::char_traits<char16_t>::length(key) * 2);
    return b.indexOf(k) - 6;
}

// The sample program made over into a PE32 image: the same sections and
// resources behind the narrower optional header of 32-bit Windows. (No
// 32-bit MinGW-w64 compiler is installed for the tests.)
QByteArray asPe32(const QByteArray &pe32plus)
{
    const Layout l = layoutOf(pe32plus);
    const QByteArray old = pe32plus.mid(l.optional, l.optionalSize);
    // NumberOfRvaAndSizes stands at 108 in the wide header and says how many directories to carry
    // over.
    const quint32 directoryCount = get32(old, 108);
    // With 16 directories the new header takes 96 + 128 = 224 bytes, against 112 + 128 = 240 for
    // the old one.
    QByteArray header(96 + 8 * directoryCount, '\0');
    header.replace(0, 24, old.left(24));     // the standard fields
    // This has to come after the copy above, which brings the PE32+ magic along in its first two
    // bytes.
    put16(header, 0, 0x10b);                 // PE32
    // PE32 has BaseOfData at 24 and the image base at 28; PE32+ has one 64-bit image base at 24,
    // of which the low half is taken.
    put32(header, 28, get32(old, 24));       // the image base, 32 bits (BaseOfData 0)
    header.replace(32, 40, old.mid(32, 40)); // alignments to DllCharacteristics
    // Four values of 8 bytes from 72 on become four of 4 bytes, so they end at 88, where the next
    // two fields go.
    for (int i = 0; i < 4; ++i)              // the stack and heap sizes, 32 bits
        put32(header, 72 + 4 * i, get32(old, 72 + 8 * i));
    header.replace(88, 8, old.mid(104, 8)); // LoaderFlags, NumberOfRvaAndSizes
    header.replace(96, 8 * directoryCount, old.mid(112, 8 * directoryCount));

    QByteArray image = pe32plus;
    put16(image, l.pe + 4, 0x14c); // i386
    // 0x100 marks a machine of 32-bit words; the other flags stay as they are.
    put16(image, l.pe + 22, get16(image, l.pe + 22) | 0x100);
    // The section table is found through this size, so it must agree with the place the table is
    // moved to below.
    put16(image, l.pe + 20, quint16(header.size()));
    const QByteArray table = pe32plus.mid(l.sections, 40 * l.sectionCount);
    image.replace(l.optional, header.size(), header);
    // The table moves up to the end of the shorter header. Its entries are copied unchanged, as
    // the raw data they point to does not move.
    image.replace(l.optional + header.size(), table.size(), table);
    const qsizetype freed = l.optionalSize - header.size();
    // The bytes gained, 240 - 224 = 16 with 16 directories, are filled with zeros. That keeps the
    // length of the file and the offsets of the sections.
    image.replace(l.optional + header.size() + table.size(), freed, QByteArray(freed, '\0'));
    return image;
}

// One node of a VS_VERSIONINFO built by hand: the header, the key, the
// value and the children, each at a 32-bit boundary; wLength stops at the
// last child's end, before its padding, as resource compilers write it.
QByteArray node(const QString &key, const QByteArray &value, quint16 valueLength, quint16 type,
                const QList<QByteArray> &children = {})
{
    // Room for the length, the value's length and the type, which are written last, once the size
    // is known.
    QByteArray n(6, '\0');
    n += QByteArray(reinterpret_cast<const char *>(key.utf16()), key.size() * 2);
    n += QByteArray(2, '\0');
    // Brings the size to a multiple of 4: 10 bytes get 2 more, 12 get none. Counting from the
    // node's own start is enough, since each child is itself put at such a boundary in its parent.
    const auto pad = [&n] { n += QByteArray((4 - n.size() % 4) % 4, '\0'); };
    pad();
    n += value;
    for (const QByteArray &child : children) {
        // Padding comes before a child and not after it, so the last child's end is the end of the
        // node.
        pad();
        n += child;
    }
    put16(n, 0, quint16(n.size()));
    // The value's length is taken as given and not measured, which lets a case state one that does
    // not match the value.
    put16(n, 2, valueLength);
    put16(n, 4, type);
    return n;
}

// Adds no NUL of its own: a text that is to end in one must carry it, as in u"1.0\0"_s, whose size
// of 4 counts it.
QByteArray utf16(const QString &text)
{
    return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

// A VS_VERSIONINFO with a fixed file info of version 5.6.7.8 (or a wrong
// signature) and one Japanese block holding @p strings.
QByteArray versionInfo(const QList<QByteArray> &strings, quint32 signature = 0xFEEF04BD)
{
    // VS_FIXEDFILEINFO is 52 bytes long; the fields not set below stay zero.
    QByteArray fixed(52, '\0');
    put32(fixed, 0, signature);
    // Each half of a field holds one number: 0x00050006 is 5 and 6, and the next field gives 7 and
    // 8.
    put32(fixed, 8, 0x00050006);
    put32(fixed, 12, 0x00070008);
    const QByteArray table = node(u"041104b0"_s, {}, 0, 1, strings);
    // Read low byte first, the bytes are 0x0411 and 0x04b0, the language and code page that also
    // make up the name of the block. This value is binary, so its length of 4 is in bytes.
    const QByteArray translation = node(u"Translation"_s, QByteArray("\x11\x04\xb0\x04", 4), 4, 0);
    // VarFileInfo is put first, so the reader has to step over it to reach the strings.
    return node(u"VS_VERSION_INFO"_s, fixed, 52, 0,
                {node(u"VarFileInfo"_s, {}, 0, 1, {translation}),
                 node(u"StringFileInfo"_s, {}, 0, 1, {table})});
}

using Breakage = std::function<QByteArray(QByteArray, const Layout &)>;

} // namespace

// Lets a test column hold a Breakage. The macro specialises a Qt template and so has to stand
// outside the namespace above.
Q_DECLARE_METATYPE(Breakage)

class TestPeVersion : public QObject
{
    Q_OBJECT

private slots:
    void readsTheFixtures_data();
    void readsTheFixtures();
    void keepsEveryBlockReachable();
    void prefersJapaneseThenEnglish_data();
    void prefersJapaneseThenEnglish();
    void takesTheVersionInOrder_data();
    void takesTheVersionInOrder();
    void readsValuesAsWindowsDoes_data();
    void readsValuesAsWindowsDoes();
    void fallsBackOnTheFixedInfo();
    void refusesBrokenImages_data();
    void refusesBrokenImages();
    void refusesEveryCutOfTheProgram();
};

void TestPeVersion::readsTheFixtures_data()
{
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<quint16>("magic");
    QTest::addColumn<QString>("productName");
    QTest::addColumn<QString>("productVersion");
    QTest::addColumn<QString>("fileVersion");
    QTest::addColumn<QString>("companyName");
    QTest::addColumn<QString>("legalCopyright");
    QTest::addColumn<QString>("fixedFileVersion");
    QTest::addColumn<QString>("block");
    QTest::addColumn<QString>("version");

    // The Japanese block, though the English one follows; the file version's
    // explicit NUL in the .rc is not part of the value.
    const QByteArray program = fixture(u"peversion-sample.exe"_s);
    QTest::newRow("program, PE32+")
        << program << quint16(0x20b) << u"つづり見本"_s << u"1.4.0"_s << u"1.4.0.2"_s
        << u"綴り工房"_s << u"© 2026 綴り工房"_s << u"1.4.0.2"_s << u"041104b0"_s << u"1.4.0"_s;
    // The values expected are those of the row before, since only the headers were made over.
    QTest::newRow("program, PE32")
        << asPe32(program) << quint16(0x10b) << u"つづり見本"_s << u"1.4.0"_s << u"1.4.0.2"_s
        << u"綴り工房"_s << u"© 2026 綴り工房"_s << u"1.4.0.2"_s << u"041104b0"_s << u"1.4.0"_s;
    // English over the German block that comes first; no product version, so
    // the file version is the version.
    QTest::newRow("library") << fixture(u"peversion-library.dll"_s) << quint16(0x20b)
                             << u"Tsuzuri Sample Library"_s << QString() << u"2.0.1"_s
                             << u"Tsuzuri Works"_s << QString() << u"2.0.1.0"_s << u"040904b0"_s
                             << u"2.0.1"_s;
}

void TestPeVersion::readsTheFixtures()
{
    QFETCH(QByteArray, image);
    QFETCH(quint16, magic);
    // Makes sure the row really has the format it is named for, before the reader is asked;
    // otherwise a conversion that did nothing would still pass.
    QCOMPARE(get16(image, layoutOf(image).optional), magic);

    QString why;
    const auto r = readVersionResource(image, &why);
    QVERIFY2(r, qPrintable(why));
    // QTEST compares with the current row's column of the name given, so no QFETCH is needed for
    // it.
    QTEST(r->productName, "productName");
    QTEST(r->productVersion, "productVersion");
    QTEST(r->fileVersion, "fileVersion");
    QTEST(r->companyName, "companyName");
    QTEST(r->legalCopyright, "legalCopyright");
    QTEST(r->fixedFileVersion, "fixedFileVersion");
    QTEST(r->block, "block");
    QTEST(resourceVersion(*r), "version");
}

void TestPeVersion::keepsEveryBlockReachable()
{
    const auto info = readVersionInfo(fixture(u"peversion-sample.exe"_s));
    QVERIFY(info);
    // Both blocks are listed in the order of the resource, and that index is what
    // versionResourceOf takes. The reader of a single resource would choose the Japanese one.
    QCOMPARE(info->blockNames(), (QStringList{u"041104b0"_s, u"040904b0"_s}));
    QCOMPARE(info->fixedProductVersion, u"1.4.0.0"_s);
    const VersionResource english = versionResourceOf(*info, 1);
    QCOMPARE(english.block, u"040904b0"_s);
    QCOMPARE(english.productName, u"Tsuzuri Sample"_s);
    QCOMPARE(english.legalCopyright, u"(c) 2026 Tsuzuri Works"_s);
    // Strings the five fields leave out, in the resource's order.
    QCOMPARE(info->blocks[0].value(u"filedescription"), u"見本のプログラム"_s);
    QCOMPARE(info->blocks[0].values.size(), 6);
    QCOMPARE(info->blocks[0].values[0].first, u"CompanyName"_s);
    // A key that is not there gives a null string.
    QVERIFY(info->blocks[0].value(u"Comments").isNull());
}

void TestPeVersion::prefersJapaneseThenEnglish_data()
{
    QTest::addColumn<QStringList>("blocks");
    QTest::addColumn<int>("chosen");
    QTest::newRow("Japanese after English") << QStringList{u"040904b0"_s, u"041104b0"_s} << 1;
    // The code page is in hexadecimal, 03A4 being 932. Only the first four digits name the
    // language, and the capitals don't matter.
    QTest::newRow("Japanese in code page 932, capitals")
        << QStringList{u"040904E4"_s, u"041103A4"_s} << 1;
    QTest::newRow("English after German") << QStringList{u"040704b0"_s, u"040904b0"_s} << 1;
    QTest::newRow("the first Japanese of two")
        << QStringList{u"040904b0"_s, u"041104b0"_s, u"041103a4"_s} << 1;
    // With no Japanese or English block, the first is taken, here German before French.
    QTest::newRow("neither: the first") << QStringList{u"040704b0"_s, u"040c04b0"_s} << 0;
    // 0411 stands where the code page goes, so the first block is not Japanese. British English,
    // 0809, does not count as English either, or the answer would be 1.
    QTest::newRow("a language that only ends in 0411")
        << QStringList{u"00000411"_s, u"080904b0"_s} << 0;
    // An empty list has no first block to fall back on and gives -1.
    QTest::newRow("none") << QStringList() << -1;
}

void TestPeVersion::prefersJapaneseThenEnglish()
{
    QFETCH(QStringList, blocks);
    QFETCH(int, chosen);
    // QCOMPARE needs both sides of one type, hence the cast of the int column.
    QCOMPARE(preferredBlock(blocks), qsizetype(chosen));
}

void TestPeVersion::takesTheVersionInOrder_data()
{
    QTest::addColumn<QString>("productVersion");
    QTest::addColumn<QString>("fileVersion");
    QTest::addColumn<QString>("fixed");
    QTest::addColumn<QString>("version");
    QTest::newRow("all three") << u"1.4"_s << u"1.4.0.2"_s << u"1.4.0.2"_s << u"1.4"_s;
    QTest::newRow("no product version") << QString() << u"2.0.1"_s << u"2.0.1.0"_s << u"2.0.1"_s;
    // Spaces alone count as no version, so the next source is asked.
    QTest::newRow("blank product version") << u"  "_s << u"2.0.1"_s << QString() << u"2.0.1"_s;
    // The fixed info comes last and is given with all its four numbers, zeros included.
    QTest::newRow("the fixed info alone") << QString() << QString() << u"3.1.0.0"_s << u"3.1.0.0"_s;
    QTest::newRow("nothing") << QString() << QString() << QString() << QString();
}

void TestPeVersion::takesTheVersionInOrder()
{
    VersionResource r;
    QFETCH(QString, productVersion);
    QFETCH(QString, fileVersion);
    QFETCH(QString, fixed);
    r.productVersion = productVersion;
    r.fileVersion = fileVersion;
    r.fixedFileVersion = fixed;
    QTEST(resourceVersion(r), "version");
}

void TestPeVersion::readsValuesAsWindowsDoes_data()
{
    QTest::addColumn<QByteArray>("string"); // a String node named ProductVersion
    QTest::addColumn<QString>("value");
    // The stated length is separate from the text, and type 1 marks text where 0 marks binary
    // data. The length should count UTF-16 units, so "1.0" with its NUL is 4.
    const auto string = [](const QString &text, quint16 valueLength, quint16 type = 1) {
        return node(u"ProductVersion"_s, utf16(text), valueLength, type);
    };
    QTest::newRow("ending in one NUL") << string(u"1.0\0"_s, 4) << u"1.0"_s;
    QTest::newRow("trailing NULs") << string(u"1.0\0\0\0"_s, 6) << u"1.0"_s;
    QTest::newRow("no NUL") << string(u"1.0"_s, 3) << u"1.0"_s;
    // Here 8 is the size in bytes of 4 units. Taken as units it would reach past the text into the
    // node that follows, so the value has to stop at its NUL.
    QTest::newRow("length counted in bytes") << string(u"1.0\0"_s, 8) << u"1.0"_s;
    QTest::newRow("marked binary") << string(u"1.0\0"_s, 8, 0) << u"1.0"_s;
    QTest::newRow("cut at the first NUL") << string(u"1.0\0beta\0"_s, 10) << u"1.0"_s;
    QTest::newRow("no value") << string(QString(), 0) << QString();
    // The stated length of zero decides, even though characters follow.
    QTest::newRow("a length of none, text after it") << string(u"1.0\0"_s, 0) << QString();
    // The first character is a surrogate pair, so the text has 2 + 2 + 1 + 3 = 8 units; the stated
    // length leaves out the NUL.
    QTest::newRow("beyond the BMP") << string(u"𠮷野家 1.0\0"_s, 8) << u"𠮷野家 1.0"_s;
}

void TestPeVersion::readsValuesAsWindowsDoes()
{
    QFETCH(QByteArray, string);
    QString why;
    // The odd string stands between two ordinary ones, so a reader that steps wrongly over it
    // loses the one behind.
    const auto info =
        parseVersionInfo(versionInfo({node(u"CompanyName"_s, utf16(u"綴り工房\0"_s), 5, 1), string,
                                      node(u"ProductName"_s, utf16(u"見本\0"_s), 3, 1)}),
                         &why);
    QVERIFY2(info, qPrintable(why));
    QCOMPARE(info->fixedFileVersion, u"5.6.7.8"_s);
    QCOMPARE(info->blockNames(), QStringList{u"041104b0"_s});
    QTEST(info->blocks[0].value(u"ProductVersion"), "value");
    // The strings on either side are read as they were.
    QCOMPARE(info->blocks[0].value(u"CompanyName"), u"綴り工房"_s);
    QCOMPARE(info->blocks[0].value(u"ProductName"), u"見本"_s);
}

// A resource without strings gives the fixed file info's version; one with
// neither strings nor a fixed info that holds gives nothing, with a reason.
void TestPeVersion::fallsBackOnTheFixedInfo()
{
    QByteArray program = fixture(u"peversion-sample.exe"_s);
    const qsizetype strings = nodeAt(program, u"StringFileInfo");
    // Only the first letter of the key changes and no length does, so the tree can still be walked
    // but has no node of that name.
    program[strings + 6] = 'X';
    QString why;
    auto r = readVersionResource(program, &why);
    QVERIFY2(r, qPrintable(why));
    QVERIFY(r->block.isEmpty());
    QVERIFY(r->productName.isEmpty());
    QCOMPARE(resourceVersion(*r), u"1.4.0.2"_s);

    // The fixed info starts 40 bytes into the node: 6 of header and 32 of key with its NUL make
    // 38, padded to 40. One wrong digit in the signature leaves it unusable too.
    put32(program, layoutOf(program).version + 40, 0xFEEF04BE);
    r = readVersionResource(program, &why);
    QVERIFY(!r);
    QVERIFY2(why.contains(u"値がひとつもありません"), qPrintable(why));

    // Where the signature is wrong the strings still count.
    const auto info = parseVersionInfo(versionInfo({}, 0x12345678));
    QVERIFY(info);
    QVERIFY(info->fixedFileVersion.isEmpty());
    // A block without a string in it is still listed.
    QCOMPARE(info->blockNames(), QStringList{u"041104b0"_s});
}

void TestPeVersion::refusesBrokenImages_data()
{
    QTest::addColumn<Breakage>("breakage");
    QTest::addColumn<QString>("reason"); // a part of the reason given

    // Takes a member of Layout, so the place of the cut is looked up when the row runs. The
    // captures are copies because the function outlives this call.
    const auto cut = [](qsizetype Layout::*part, qsizetype extra) {
        return Breakage([=](QByteArray b, const Layout &l) { return b.left(l.*part + extra); });
    };
    QTest::newRow("empty") << Breakage([](QByteArray, const Layout &) { return QByteArray(); })
                           << u"DOSヘッダー"_s;
    // 0x30 is before the field at 0x3c, so the PE header can't even be looked for.
    QTest::newRow("cut in the DOS header")
        << Breakage([](QByteArray b, const Layout &) { return b.left(0x30); }) << u"DOSヘッダー"_s;
    QTest::newRow("cut in the PE signature") << cut(&Layout::pe, 2) << u"PEヘッダー"_s;
    QTest::newRow("cut in the COFF header") << cut(&Layout::pe, 12) << u"COFFヘッダー"_s;
    QTest::newRow("cut in the optional header")
        << cut(&Layout::optional, 60) << u"オプションヘッダー"_s;
    // One section header of 40 bytes is whole and the second breaks off after 5.
    QTest::newRow("cut in the section table") << cut(&Layout::sections, 45) << u"セクション表"_s;
    // Leaves the 16-byte directory header and half of the first entry.
    QTest::newRow("cut in the resource directory")
        << cut(&Layout::resources, 20) << u"セクションの外に続いています"_s;
    QTest::newRow("cut in the version resource")
        << cut(&Layout::version, 100) << u"バージョン情報の位置がどのセクションにもありません"_s;

    QTest::newRow("not MZ") << Breakage([](QByteArray b, const Layout &) {
        b[0] = 'Z';
        return b;
    }) << u"MZ"_s;
    // The directory macro has to be a string literal, as it is joined to the file name at compile
    // time.
    QTest::newRow("a read-me, not a program") << Breakage([](QByteArray, const Layout &) {
        QFile f(QStringLiteral(TSUZURI_TEST_DATA "/readme-example.txt"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("?");
    }) << u"MZ"_s;
    QTest::newRow("bad PE signature") << Breakage([](QByteArray b, const Layout &l) {
        b[l.pe + 1] = 'X';
        return b;
    }) << u"PE の署名"_s;
    // Added up in 32 bits, 0xfffffffc + 24 wraps round to 0x14, a place inside the file, so the
    // bounds check must not wrap.
    QTest::newRow("PE header past the end") << Breakage([](QByteArray b, const Layout &) {
        put32(b, 0x3c, 0xfffffffc);
        return b;
    }) << u"PEヘッダー"_s;
    QTest::newRow("a ROM image's optional header") << Breakage([](QByteArray b, const Layout &l) {
        put16(b, l.optional, 0x107);
        return b;
    }) << u"0x107"_s;
    QTest::newRow("optional header longer than the file")
        << Breakage([](QByteArray b, const Layout &l) {
               put16(b, l.pe + 20, 0xffff);
               return b.left(l.optional + 0x8000);
           })
        << u"オプションヘッダー"_s;
    // 65535 headers of 40 bytes would take 2,621,400 bytes.
    QTest::newRow("more sections than the file holds")
        << Breakage([](QByteArray b, const Layout &l) {
               put16(b, l.pe + 6, 0xffff);
               return b;
           })
        << u"セクション表"_s;
    QTest::newRow("no resource directory") << Breakage([](QByteArray b, const Layout &l) {
        put32(b, l.directories + 16, 0);
        put32(b, l.directories + 20, 0);
        return b;
    }) << u"リソースがありません"_s;
    // The count stands in the 4 bytes before the directories. With 2 the third one, the resources,
    // does not count, though its bytes are still there.
    QTest::newRow("fewer data directories than three")
        << Breakage([](QByteArray b, const Layout &l) {
               put32(b, l.directories - 4, 2);
               return b;
           })
        << u"リソースがありません"_s;
    // The address is changed but the size kept, so the directory is present and leads nowhere.
    QTest::newRow("resources outside every section") << Breakage([](QByteArray b, const Layout &l) {
        put32(b, l.directories + 16, 0x7fff0000);
        return b;
    }) << u"リソースの位置がどのセクションにもありません"_s;
    QTest::newRow("a section whose raw data lies past the end")
        << Breakage([](QByteArray b, const Layout &l) {
               for (qsizetype i = 0; i < l.sectionCount; ++i)
                   put32(b, l.sections + 40 * i + 20, 0x7ffffff0);
               return b;
           })
        << u"リソースの位置がどのセクションにもありません"_s;
    // The field at 14 counts the entries with a number; 65535 of them at 8 bytes would run for
    // 524,280 bytes.
    QTest::newRow("more root entries than the section holds")
        << Breakage([](QByteArray b, const Layout &l) {
               put16(b, l.resources + 14, 0xffff);
               return b;
           })
        << u"セクションの外に続いています"_s;
    QTest::newRow("no RT_VERSION") << Breakage([](QByteArray b, const Layout &l) {
        put32(b, l.versionEntry, 17);
        return b;
    }) << u"バージョン情報がありません"_s;
    // A high bit with offset 0 leads back to the root, a loop that would go on without end if the
    // depth were not limited to three.
    QTest::newRow("RT_VERSION pointing at the root") << Breakage([](QByteArray b, const Layout &l) {
        put32(b, l.versionEntry + 4, 0x80000000);
        return b;
    }) << u"三つより深く"_s;
    // The same loop one level down: the first name leads back to the directory it stands in.
    QTest::newRow("a name directory pointing at itself")
        << Breakage([](QByteArray b, const Layout &l) {
               put32(b, l.nameDirectory + 20, 0x80000000 | quint32(l.nameDirectory - l.resources));
               return b;
           })
        << u"三つより深く"_s;
    // Without the high bit the entry says that data follows where the directory of names should
    // be.
    QTest::newRow("RT_VERSION a leaf") << Breakage([](QByteArray b, const Layout &l) {
        put32(b, l.versionEntry + 4, get32(b, l.versionEntry + 4) & 0x7fffffff);
        return b;
    }) << u"名前の段"_s;
    QTest::newRow("a directory past the section") << Breakage([](QByteArray b, const Layout &l) {
        put32(b, l.versionEntry + 4, 0xfffffff0);
        return b;
    }) << u"ディレクトリがセクションの外"_s;
    QTest::newRow("version data longer than the file")
        << Breakage([](QByteArray b, const Layout &l) {
               put32(b, l.dataEntry + 4, 0xffffff00);
               return b;
           })
        << u"バージョン情報の位置がどのセクションにもありません"_s;
    // The address 0x10 lies in the headers, below the first section.
    QTest::newRow("version data outside every section")
        << Breakage([](QByteArray b, const Layout &l) {
               put32(b, l.dataEntry, 0x10);
               return b;
           })
        << u"バージョン情報の位置がどのセクションにもありません"_s;

    QTest::newRow("VS_VERSIONINFO longer than its resource")
        << Breakage([](QByteArray b, const Layout &l) {
               put16(b, l.version, 0xfff0);
               return b;
           })
        << u"リソースの終わりを越えて"_s;
    // A node needs 6 bytes for its header alone.
    QTest::newRow("VS_VERSIONINFO shorter than its own header")
        << Breakage([](QByteArray b, const Layout &l) {
               put16(b, l.version, 4);
               return b;
           })
        << u"短すぎます"_s;
    // 16 bytes hold the header and 5 of the 15 characters of the key, with no NUL after them.
    QTest::newRow("VS_VERSIONINFO ending in its key")
        << Breakage([](QByteArray b, const Layout &l) {
               put16(b, l.version, 6 + 10);
               return b;
           })
        << u"名前が終わらない"_s;
    // Index 14 is the last letter, so comparing only the start of the key would miss the change.
    QTest::newRow("another key than VS_VERSION_INFO")
        << Breakage([](QByteArray b, const Layout &l) {
               b[l.version + 6 + 2 * 14] = 'X';
               return b;
           })
        << u"VS_VERSION_INFO で始まって"_s;
    QTest::newRow("a string longer than its block") << Breakage([](QByteArray b, const Layout &) {
        put16(b, nodeAt(b, u"ProductName"), 0x0800);
        return b;
    }) << u"リソースの終わりを越えて"_s;
    // A reader that walks by the stated lengths has to refuse this one, as it does not cover the
    // block's own header.
    QTest::newRow("a block of a single byte") << Breakage([](QByteArray b, const Layout &) {
        put16(b, nodeAt(b, u"041104b0"), 1);
        return b;
    }) << u"短すぎます"_s;
}

void TestPeVersion::refusesBrokenImages()
{
    QFETCH(Breakage, breakage);
    QFETCH(QString, reason);
    const QByteArray program = fixture(u"peversion-sample.exe"_s);
    const QByteArray broken = breakage(program, layoutOf(program));
    // Guards against a breakage that changed nothing, which would test the whole program instead.
    QVERIFY(broken != program);
    QString why;
    QVERIFY(!readVersionResource(broken, &why));
    // The reason has to fit as well, so that the image is refused at the step the row breaks and
    // not at an earlier one.
    QVERIFY2(why.contains(reason), qPrintable(why));
}

// Whatever part of the program is missing, the reader stops with a reason;
// from the end of the version resource on, the cut leaves what it reads
// whole. A cut at every byte, each header and the resources included.
void TestPeVersion::refusesEveryCutOfTheProgram()
{
    const QByteArray program = fixture(u"peversion-sample.exe"_s);
    const Layout l = layoutOf(program);
    // The second field of the data entry is the size of the version data, so this is the first
    // byte after it.
    const qsizetype versionEnd = l.version + get32(program, l.dataEntry + 4);
    // Starts with an empty file and ends with the whole program, so both sides of versionEnd are
    // covered.
    for (qsizetype n = 0; n <= program.size(); ++n) {
        QString why;
        const auto r = readVersionResource(program.left(n), &why);
        // Everything the reader needs is still there, so the product name must come out even
        // though the file is cut behind it.
        if (n >= versionEnd) {
            if (!r || r->productName != u"つづり見本")
                QFAIL(qPrintable(u"a cut at %1 bytes: %2"_s.arg(n).arg(why)));
        } else if (r || why.isEmpty()) {
            // Failing is not enough: a result, or a refusal without a reason, both end the test
            // here.
            QFAIL(qPrintable(u"a cut at %1 bytes read without a reason"_s.arg(n)));
        }
    }
}

// Reading bytes needs no window system, so a plain QCoreApplication is enough and the test runs
// without a display.
QTEST_GUILESS_MAIN(TestPeVersion)
#include "tst_peversion.moc"
