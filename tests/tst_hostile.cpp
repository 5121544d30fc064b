// Templates no user should have, but a template folder can hold: huge files,
// broken bytes, absurd titles, and entries that are not plain files. Each
// gives a clear result, and a failed read leaves the record as it was.
#include "platform/cp932.h"
#include "platform/filelisting.h"
#include "platform/programfolder.h"
#include "template/templatefile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstdio>

#ifndef Q_OS_WIN
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;
using namespace tsuzuri;

namespace {

constexpr qsizetype tenMegabytes = 10 * 1024 * 1024;

// A record that no template in these tests holds, so any field a failed
// read touched would show.
settei marked()
{
    settei s = startupSettei(platform::PathRules::windows());
    s.title = u"元のタイトル"_s;
    s.sakusya = u"元の作者"_s;
    s.mail = u"before@example.jp"_s;
    s.List1 = {u"元の項目"_s};
    s.List2 = {u"書く項目"_s, QString()};
    s.Combo5 = u"＜ ＞"_s;
    s.Combo7 = u"りどみ"_s;
    s.Check1 = true;
    return s;
}

QByteArray quoted(const QByteArray &value)
{
    return '"' + value + "\"\r\n";
}

// The twelve single values: @p titleLine as the raw bytes of line 1, which
// holds @p valuesInLine of them, then the rest, one a line.
QByteArray header(const QByteArray &titleLine = quoted("t"), int valuesInLine = 1)
{
    static const char *const rest[] = {"a", "v", "d", "1", "2", "3", "4", "h", "m", "-", "C:\\"};
    QByteArray bytes = titleLine;
    for (int i = valuesInLine - 1; i < int(std::size(rest)); ++i)
        bytes += quoted(rest[i]);
    return bytes;
}

enum class Huge { ManyEntries, OneValue, UnclosedQuote, Spaces, NoLineEnd };

QByteArray hugeTemplate(Huge kind)
{
    QByteArray bytes;
    switch (kind) {
    case Huge::ManyEntries: {
        bytes = header() + quoted("one") + "999\r\n";
        const QByteArray entry = quoted(QByteArray(94, 'x'));
        bytes.reserve(tenMegabytes + entry.size());
        while (bytes.size() < tenMegabytes)
            bytes += entry;
        break;
    }
    case Huge::OneValue:
        bytes = header(quoted(QByteArray(tenMegabytes, 'x'))) + "999\r\n";
        break;
    case Huge::UnclosedQuote:
        bytes = '"' + QByteArray(tenMegabytes, 'x');
        break;
    case Huge::Spaces:
        bytes = QByteArray(tenMegabytes, ' ');
        break;
    case Huge::NoLineEnd:
        bytes = QByteArray(tenMegabytes, 'x');
        break;
    }
    return bytes;
}

class Folder
{
public:
    Folder() { QDir().mkpath(templates()); }
    bool isValid() const { return dir_.isValid(); }
    QString program() const { return dir_.path(); }
    QString templates() const { return platform::templateFolder(dir_.path()); }
    QString path(const QString &name) const { return templatePath(program(), name); }
    bool write(const QString &name, const QByteArray &bytes) const
    {
        QFile f(path(name));
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }

private:
    QTemporaryDir dir_;
};

// Reads the template @p name in a child process, so that a read that never
// ends cannot hang or exhaust this one: the child has ten seconds and one
// more gigabyte of memory. A FIFO opened for reading waits for a writer; a
// link to an endless device reads for ever. Returns what went wrong, or an
// empty text when the read was refused cleanly: no result, the path named,
// a reason given and the record as it was.
#ifdef Q_OS_WIN
// Windows has neither fork nor the kinds of entry that block a read; the one
// kind left there, a folder, is read in this process.
QString refusalInChild(const QString &name, const Folder &folder)
{
    const settei before = marked();
    settei record = before;
    const platform::FileResult result = tmpyomi(name, folder.program(), record);
    if (result.ok)
        return u"it was read as a template"_s;
    if (record != before)
        return u"the failed read changed the record"_s;
    if (result.reason.isEmpty() || result.path != folder.path(name))
        return u"the failure does not name the file or give a reason"_s;
    return {};
}
#else
QString refusalInChild(const QString &name, const Folder &folder)
{
    enum Exit { Refused = 0, Accepted = 20, RecordChanged = 21, Unexplained = 22 };
    const settei before = marked();
    const QString path = folder.path(name);
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = ::fork();
    if (pid < 0)
        return u"fork failed"_s;
    if (pid == 0) {
        long pages = 0;
        if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%ld", &pages) != 1)
                pages = 0;
            std::fclose(statm);
        }
        if (pages > 0) {
            const rlim_t limit =
                rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE)) + (rlim_t(1) << 30);
            const rlimit memory{limit, limit};
            ::setrlimit(RLIMIT_AS, &memory);
        }
        ::alarm(10);
        settei record = before;
        const platform::FileResult result = tmpyomi(name, folder.program(), record);
        int code = Refused;
        if (result.ok)
            code = Accepted;
        else if (record != before)
            code = RecordChanged;
        else if (result.reason.isEmpty() || result.path != path)
            code = Unexplained;
        ::_exit(code);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status)) {
        if (WTERMSIG(status) == SIGALRM)
            return u"no result after 10 s: the read blocks or never ends"_s;
        return u"the read died of signal %1 (it ran out of memory?)"_s.arg(WTERMSIG(status));
    }
    switch (WEXITSTATUS(status)) {
    case Refused:
        return {};
    case Accepted:
        return u"it was read as a template"_s;
    case RecordChanged:
        return u"the failed read changed the record"_s;
    case Unexplained:
        return u"the failure does not name the file or give a reason"_s;
    default:
        return u"the read ended with exit code %1 (a sanitizer report or out of memory?)"_s.arg(
            WEXITSTATUS(status));
    }
}
#endif

} // namespace

Q_DECLARE_METATYPE(Huge)

class TestHostile : public QObject
{
    Q_OBJECT

private slots:
    void shouldReadOrRefuseTenMegabyteTemplates_data();
    void shouldReadOrRefuseTenMegabyteTemplates();
    void shouldReadBrokenBytesAsReplacementCharacters_data();
    void shouldReadBrokenBytesAsReplacementCharacters();
    void shouldHandleATitleOfAHundredThousandCharacters();
    void shouldRefuseWhatIsNotAPlainFile_data();
    void shouldRefuseWhatIsNotAPlainFile();
};

void TestHostile::shouldReadOrRefuseTenMegabyteTemplates_data()
{
    QTest::addColumn<Huge>("kind");
    QTest::addColumn<bool>("readable");
    QTest::newRow("100,000 entries in List2") << Huge::ManyEntries << true;
    QTest::newRow("one title of 10 MB") << Huge::OneValue << true;
    QTest::newRow("a quote that never closes") << Huge::UnclosedQuote << false;
    QTest::newRow("nothing but spaces") << Huge::Spaces << false;
    QTest::newRow("one line with no end") << Huge::NoLineEnd << false;
}

void TestHostile::shouldReadOrRefuseTenMegabyteTemplates()
{
    QFETCH(Huge, kind);
    QFETCH(bool, readable);
    Folder folder;
    QVERIFY(folder.isValid());
    const QByteArray bytes = hugeTemplate(kind);
    QVERIFY(bytes.size() >= tenMegabytes);
    QVERIFY(folder.write(u"huge"_s, bytes));

    const settei before = marked();
    settei record = before;
    const platform::FileResult result = tmpyomi(u"huge"_s, folder.program(), record);
    QCOMPARE(result.ok, readable);
    if (!readable) {
        QVERIFY(!result.reason.isEmpty());
        QCOMPARE(result.path, folder.path(u"huge"_s));
        QCOMPARE(record, before);
        return;
    }
    QCOMPARE(record.Combo5, before.Combo5);
    QCOMPARE(record.Check1, before.Check1);
    if (kind == Huge::ManyEntries) {
        QCOMPARE(record.title, u"t"_s);
        QCOMPARE(record.List1, QStringList{u"one"_s});
        const qsizetype entries = (bytes.size() - bytes.indexOf("999\r\n") - 5) / 98;
        QCOMPARE(record.List2.size(), entries);
        QCOMPARE(record.List2.first(), QString(94, u'x'));
        QCOMPARE(record.List2.last(), QString(94, u'x'));
    } else {
        QCOMPARE(record.title.size(), tenMegabytes);
        QCOMPARE(record.hozonsaki, u"C:\\"_s);
        QVERIFY(record.List1.isEmpty());
        QVERIFY(record.List2.isEmpty());
    }
}

void TestHostile::shouldReadBrokenBytesAsReplacementCharacters_data()
{
    // The value rules run on the raw bytes: no trail byte is a quote, comma,
    // space, CR or LF, so a broken character never hides the end of a value.
    QTest::addColumn<QByteArray>("titleLine");
    QTest::addColumn<int>("valuesInLine");
    QTest::addColumn<QByteArray>("lastLine");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("last");
    const QString r(QChar(0xFFFD));
    const QChar nul;
    QTest::newRow("NUL bytes are characters")
        << quoted(QByteArray("a\0b\0", 4)) << 1 << QByteArray("\0\0", 2)
        << (u"a"_s + nul + u"b"_s + nul) << QString(2, nul);
    QTest::newRow("lone lead byte before the closing quote")
        << quoted("\x81") << 1 << QByteArray("x\x82") << r << (u"x"_s + r);
    QTest::newRow("lone lead byte before a comma")
        << QByteArray("\x83,\"a\"\r\n") << 2 << QByteArray("\xE0") << r << r;
    QTest::newRow("bytes 80, A0, FD, FE, FF")
        << quoted("\x80\xA0\xFD\xFE\xFF") << 1 << QByteArray("\xFF\xFE\xFD") << r.repeated(5)
        << r.repeated(3);
    QTest::newRow("lead byte before DEL") << quoted("\x81\x7F") << 1 << QByteArray("\x9F\x7F")
                                          << (r + QChar(0x7F)) << (r + QChar(0x7F));
    QTest::newRow("unassigned pair is one broken character")
        << quoted("\x85\x40z") << 1 << QByteArray("\x85\x40") << (r + u"z"_s) << r;
    QTest::newRow("valid pairs around broken bytes")
        << quoted("\x83\x5C\x80\x83\x5C") << 1 << QByteArray("\x82\xA0\xFF")
        << (u"ソ"_s + r + u"ソ"_s) << (u"あ"_s + r);
}

void TestHostile::shouldReadBrokenBytesAsReplacementCharacters()
{
    QFETCH(QByteArray, titleLine);
    QFETCH(int, valuesInLine);
    QFETCH(QByteArray, lastLine);
    QFETCH(QString, title);
    QFETCH(QString, last);
    Folder folder;
    QVERIFY(folder.isValid());
    // The broken bytes stand in line 1 and, unquoted and with no line end,
    // in the very last value of the file.
    QVERIFY(folder.write(u"broken"_s,
                         header(titleLine, valuesInLine) + "999\r\n" + quoted("first") + lastLine));

    settei record = marked();
    const platform::FileResult result = tmpyomi(u"broken"_s, folder.program(), record);
    QVERIFY2(result.ok, qPrintable(result.reason));
    QCOMPARE(record.title, title);
    QCOMPARE(record.sakusya, u"a"_s);
    QCOMPARE(record.hozonsaki, u"C:\\"_s);
    QVERIFY(record.List1.isEmpty());
    QCOMPARE(record.List2, (QStringList{u"first"_s, last}));
}

void TestHostile::shouldHandleATitleOfAHundredThousandCharacters()
{
    Folder folder;
    QVERIFY(folder.isValid());
    const QString longTitle = u"あ"_s.repeated(100000);
    settei s = marked();
    s.title = longTitle;

    // It reads back whole from a file of another name.
    QVERIFY(folder.write(u"long"_s, templateBytes(s)));
    settei record = marked();
    platform::FileResult result = tmpyomi(u"long"_s, folder.program(), record);
    QVERIFY2(result.ok, qPrintable(result.reason));
    QCOMPARE(record.title.size(), 100000);
    QCOMPARE(record, s);

    // No file system takes it as a name: saving fails, says why and leaves
    // nothing behind, not even a half-written temporary file.
    const platform::FileResult saved = tmpsaku(s, folder.program());
    QVERIFY(!saved.ok);
    QVERIFY(!saved.reason.isEmpty());
    QCOMPARE(
        QDir(folder.templates()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList{u"long.tmp"_s});

    // Nor can it be read by that name; the record stays as it was.
    const settei before = marked();
    record = before;
    result = tmpyomi(longTitle, folder.program(), record);
    QVERIFY(!result.ok);
    QVERIFY(!result.reason.isEmpty());
    QCOMPARE(record, before);
}

void TestHostile::shouldRefuseWhatIsNotAPlainFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("folder named like a template") << u"folder"_s;
    QTest::newRow("broken symbolic link") << u"broken link"_s;
    QTest::newRow("link to a folder") << u"link to folder"_s;
    QTest::newRow("FIFO") << u"fifo"_s;
    QTest::newRow("link to a FIFO") << u"link to fifo"_s;
    QTest::newRow("link to an empty device") << u"link to /dev/null"_s;
    QTest::newRow("link to an endless device") << u"link to /dev/zero"_s;
}

void TestHostile::shouldRefuseWhatIsNotAPlainFile()
{
    QFETCH(QString, kind);
    Folder folder;
    QVERIFY(folder.isValid());
    // A real template beside it shows that the listing itself works.
    QVERIFY(folder.write(u"good"_s, header() + "999\r\n"));
    const QString name = u"x"_s;
    const QByteArray path = QFile::encodeName(folder.path(name));
    const QByteArray aside = QFile::encodeName(folder.program() + u"/aside"_s);
    if (kind == u"folder") {
        QVERIFY(QDir().mkdir(folder.path(name)));
        // Even holding files, a folder is no template.
        QVERIFY(QFile(folder.path(name) + u"/inner.tmp"_s).open(QIODevice::WriteOnly));
    }
#ifdef Q_OS_WIN
    else {
        QSKIP("symbolic links, FIFOs and devices as template files are POSIX cases");
    }
#else
    else if (kind == u"broken link") {
        QCOMPARE(::symlink("no-such-file.tmp", path.constData()), 0);
    } else if (kind == u"link to folder") {
        QVERIFY(QDir().mkdir(QString::fromLocal8Bit(aside)));
        QCOMPARE(::symlink(aside.constData(), path.constData()), 0);
    } else if (kind == u"fifo") {
        QCOMPARE(::mkfifo(path.constData(), 0644), 0);
    } else if (kind == u"link to fifo") {
        QCOMPARE(::mkfifo(aside.constData(), 0644), 0);
        QCOMPARE(::symlink(aside.constData(), path.constData()), 0);
    } else if (kind.startsWith(u"link to /dev/")) {
        QCOMPARE(::symlink(QFile::encodeName(kind.mid(8)).constData(), path.constData()), 0);
    }
#endif

    QCOMPARE(platform::plainFileNames(folder.templates()), QStringList{u"good.tmp"_s});

    const QString fault = refusalInChild(name, folder);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));

    // The real template still reads.
    settei record = marked();
    QVERIFY(tmpyomi(u"good"_s, folder.program(), record).ok);
    QCOMPARE(record.title, u"t"_s);
}

QTEST_GUILESS_MAIN(TestHostile)
#include "tst_hostile.moc"
