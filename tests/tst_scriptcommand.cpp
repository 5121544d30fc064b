// `tsuzuri update` and `tsuzuri check`, run as the program itself on copies
// of the read-me fixtures: exit status, standard error and the bytes after,
// the bytes compared with what Finish writes through 更新する for the same
// settings.
#include "document/gfm.h"
#include "document/kanryou.h"
#include "document/readmeformat.h"
#include "document/settei.h"
#include "platform/cp932.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#ifdef __linux__
#include <linux/capability.h>
#include <sys/prctl.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;
using namespace tsuzuri;

namespace {

struct Run
{
    int status = -1;
    QString out;
    QString err;
};

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The text of read-me bytes whatever their encoding, for looking at lines.
QString textOf(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xFE"))
        return QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2),
                                  (bytes.size() - 2) / 2);
    if (bytes.startsWith("\xFE\xFF")) {
        QString text;
        for (qsizetype i = 2; i + 1 < bytes.size(); i += 2)
            text += QChar(char16_t((uchar(bytes.at(i)) << 8) | uchar(bytes.at(i + 1))));
        return text;
    }
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    const QString utf8 = QString::fromUtf8(bytes);
    if (!utf8.contains(QChar::ReplacementCharacter))
        return utf8;
    return platform::decodeCp932(bytes);
}

QStringList linesOf(const QByteArray &bytes)
{
    return textOf(bytes).remove(u'\r').split(u'\n');
}

// The child gives up the capabilities that let root write a read-only file,
// so that a read-only file stops it as it stops an ordinary user.
void dropOverrideInChild()
{
#ifdef __linux__
    if (geteuid() == 0) {
        prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0);
        prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0);
    }
#endif
}

Run runProgram(const QStringList &arguments, const QString &folder,
               const QStringList &environment = {})
{
    QProcess process;
    process.setWorkingDirectory(folder);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(u"SOURCE_DATE_EPOCH"_s);
    // No display at all: the commands must not need one.
    env.remove(u"DISPLAY"_s);
    env.remove(u"WAYLAND_DISPLAY"_s);
    env.remove(u"QT_QPA_PLATFORM"_s);
    for (const QString &pair : environment) {
        const qsizetype eq = pair.indexOf(u'=');
        env.insert(pair.left(eq), pair.mid(eq + 1));
    }
    process.setProcessEnvironment(env);
    process.setChildProcessModifier(dropOverrideInChild);
    process.start(QStringLiteral(TSUZURI_PROGRAM), arguments);
    Run run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    if (process.exitStatus() != QProcess::NormalExit)
        return run;
    run.status = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

QString fixture(const QString &name)
{
    return QStringLiteral(TSUZURI_TEST_DATA "/") + name;
}

// What 完了 writes with 更新する for the file at @p path opened into the
// wizard, @p change applied to the record, and 書き込む for characters that
// become "?". Works on a copy in a folder of its own.
QByteArray finishWrites(const QString &path, const std::function<void(settei &)> &change)
{
    QTemporaryDir dir;
    const QString copy = dir.filePath(QFileInfo(path).fileName());
    if (!QFile::copy(path, copy))
        return {};
    const platform::PathRules rules = platform::PathRules::native();
    settei s = startupSettei(rules);
    if (!openReadmeByExtension(copy, rules, s))
        return {};
    change(s);
    FinishHooks hooks;
    hooks.askExisting = [](const ExistingReadme &) { return ExistingAnswer::Update; };
    hooks.confirmUnmappable = [](const QList<UnmappableCharacter> &) { return true; };
    hooks.endProgram = [] {};
    const FinishResult result = kanryou(s, rules, hooks);
    if (result.status != FinishResult::Status::Ended || !result.updated)
        return {};
    return readBytes(copy);
}

void setField(settei &s, const QString &name, const QString &value)
{
    const SetteiField *field = setteiField(name);
    QVERIFY2(field && field->text, qPrintable(name));
    s.*field->text = value;
}

using Change = std::function<void(settei &)>;

void setOldTimes(const QString &path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC),
                             QFileDevice::FileModificationTime));
}

QDateTime modified(const QString &path)
{
    return QFileInfo(path).lastModified();
}

// 2026-12-20 12:00 UTC, a time whose date is the same in every time zone
// but those twelve hours or more from UTC.
const QString kEpoch20261220 = u"1797768000"_s;

const char kChangeLog[] = "# コメント\n"
                          "\n"
                          "1.03 2026-12-24\n"
                          "  一覧の並べ替えを直しました。\n"
                          "  ・保存先を覚えます\n"
                          "\n"
                          "1.02 2026-11-01\n"
                          "  前の版。\n";

const char kKeepAChangelog[] = "# Changelog\n"
                               "\n"
                               "## [Unreleased]\n"
                               "- まだ\n"
                               "\n"
                               "## [1.03] - 2026-12-24\n"
                               "### Fixed\n"
                               "- 一覧の並べ替え\n"
                               "\n"
                               "## [1.02] - 2026-11-01\n"
                               "- 前の版\n"
                               "\n"
                               "[1.03]: https://example.jp/1.03\n";

} // namespace

class TestScriptCommand : public QObject
{
    Q_OBJECT

private slots:
    void updatesAsFinishDoes_data();
    void updatesAsFinishDoes();
    void refusesWithItsStatus_data();
    void refusesWithItsStatus();
    void dryRunAndCheckLeaveFilesAlone_data();
    void dryRunAndCheckLeaveFilesAlone();
    void secondUpdateChangesNothing();
    void severalFilesWriteAllOrNone_data();
    void severalFilesWriteAllOrNone();
    void writesTodayInTheFilesStyle_data();
    void writesTodayInTheFilesStyle();
    void writesTheNewestChangelogEntryOnce_data();
    void writesTheNewestChangelogEntryOnce();
    void keepsTheSpacingUnderTheHeading();
    void givenValuesOutrankTheEntry();
    void addsTheHistoryAfterABlockOnlyAnEmptyLineEnds_data();
    void addsTheHistoryAfterABlockOnlyAnEmptyLineEnds();
    void readsTheChangelogInItsOwnEncoding_data();
    void readsTheChangelogInItsOwnEncoding();
    void namesTheChangelogLineThatDoesNotDecode();
    void keepsTheFilesLineEnds_data();
    void keepsTheFilesLineEnds();
    void takesAVersionWithoutItsV();
    void helpDescribesTheCommands();
};

void TestScriptCommand::updatesAsFinishDoes_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<Change>("change");

    const Change version = [](settei &s) {
        s.ver = u"1.03"_s;
        s.nitiji = u"2026/12/20"_s;
    };
    const QStringList versionOptions = {u"--version"_s, u"1.03"_s, u"--date"_s, u"2026-12-20"_s};
    QTest::newRow("cp932") << u"readme-filled.txt"_s << versionOptions << version;
    QTest::newRow("UTF-8") << u"readme-utf8.txt"_s << versionOptions << version;
    QTest::newRow("UTF-8 with its mark") << u"readme-utf8bom.txt"_s << versionOptions << version;
    QTest::newRow("UTF-16 LE") << u"readme-utf16le.txt"_s << versionOptions << version;
    QTest::newRow("UTF-16 BE") << u"readme-utf16be.txt"_s << versionOptions << version;
    QTest::newRow("Markdown") << u"readme-filled.md"_s << versionOptions << version;
    QTest::newRow("an upper-case name") << u"README.TXT"_s << versionOptions << version;

    // Captions as the read-me shows them, English keys, the wizard's caption.
    const QStringList setOptions = {u"--set"_s, u"作成者=山田 太郎"_s,
                                    u"--set"_s, u"tested=Linux"_s,
                                    u"--set"_s, u"HOMEPAGE=https://example.jp/"_s,
                                    u"--set"_s, u"ソフトウェアのタイトル=別名"_s,
                                    u"--set"_s, u"Mail=a@example.jp"_s};
    const Change setChange = [](settei &s) {
        setField(s, u"sakusya"_s, u"山田 太郎"_s);
        setField(s, u"Combo1"_s, u"Linux"_s);
        setField(s, u"hp"_s, u"https://example.jp/"_s);
        setField(s, u"title"_s, u"別名"_s);
        setField(s, u"mail"_s, u"a@example.jp"_s);
    };
    QTest::newRow("fields, cp932") << u"readme-filled.txt"_s << setOptions << setChange;
    QTest::newRow("fields, Markdown") << u"readme-filled.md"_s << setOptions << setChange;

    const QStringList addOptions = {u"--add-section"_s, u"ダウンロード"_s,  u"--add-section"_s,
                                    u"はじめに"_s,      u"--add-section"_s, u"謝辞"_s};
    const Change add = [](settei &s) {
        // The wizard's 追加 of a heading the read-me lacks; the two it holds
        // stay where they are.
        if (!s.List2.contains(u"ダウンロード"_s))
            s.List2.append(u"ダウンロード"_s);
        if (!s.List2.contains(u"謝辞"_s)) {
            s.List2.append(u"謝辞"_s);
            s.List1.removeAll(u"謝辞"_s);
        }
        if (!s.List2.contains(u"はじめに"_s)) {
            s.List2.append(u"はじめに"_s);
            s.List1.removeAll(u"はじめに"_s);
        }
    };
    QTest::newRow("sections, cp932") << u"readme-example.txt"_s << addOptions << add;
    QTest::newRow("sections, UTF-16") << u"readme-utf16le.txt"_s << addOptions << add;
    QTest::newRow("sections, Markdown") << u"readme-example.md"_s << addOptions << add;

    QTest::newRow("lossy, cp932") << u"readme-filled.txt"_s
                                  << QStringList{u"--set"_s, u"author=髙橋𠮷"_s, u"--lossy"_s}
                                  << Change([](settei &s) { s.sakusya = u"髙橋𠮷"_s; });
}

void TestScriptCommand::updatesAsFinishDoes()
{
    QFETCH(QString, source);
    QFETCH(QStringList, options);
    QFETCH(Change, change);

    QTemporaryDir dir;
    const QString path = dir.filePath(source);
    QVERIFY(QFile::copy(fixture(source), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    const QByteArray before = readBytes(path);
    const QByteArray expected = finishWrites(path, change);
    QVERIFY(!expected.isEmpty());
    QVERIFY(expected != before);

    const Run run = runProgram(QStringList{u"update"_s, source} + options, dir.path());
    QCOMPARE(run.status, 0);
    QCOMPARE(run.err, QString());
    QCOMPARE(run.out, u"更新しました: %1\n"_s.arg(QDir::toNativeSeparators(path)));
    QCOMPARE(readBytes(path), expected);
}

void TestScriptCommand::refusesWithItsStatus_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("err"); // a pattern standard error must match
    QTest::addColumn<bool>("readOnly");

    QTest::newRow("a file TSUZURI cannot update")
        << u"readme-eucjp.txt"_s << QStringList{u"update"_s, u"--version"_s, u"2"_s} << 3
        << u"^tsuzuri update: readme-eucjp.txt: このファイルは更新できません: .*EUC-JP.*2行目"_s
        << false;
    QTest::newRow("not a read-me")
        << u"ChangeLog"_s << QStringList{u"update"_s, u"--version"_s, u"2"_s} << 3
        << u"^tsuzuri update: ChangeLog: このファイルは更新できません: "_s << false;
    QTest::newRow("a missing file")
        << QString() << QStringList{u"update"_s, u"--version"_s, u"2"_s, u"none.txt"_s} << 2
        << u"^tsuzuri update: none.txt: Read Meを読み込めませんでした: ファイルが見つかりません"_s
        << false;
    QTest::newRow("a read-only file")
        << u"readme-filled.txt"_s << QStringList{u"update"_s, u"--version"_s, u"2"_s} << 2
        << u"Read Meを書き込めませんでした: ファイルが読み取り専用になっています。"_s << true;
    QTest::newRow("a field that is not there")
        << u"readme-filled.txt"_s << QStringList{u"update"_s, u"--set"_s, u"色=赤"_s} << 3
        << u"^tsuzuri update: 欄「色」はありません"_s << false;
    QTest::newRow("characters code page 932 cannot hold")
        << u"readme-filled.txt"_s
        << QStringList{u"update"_s, u"--set"_s, u"author=𠮷"_s, u"--add-section"_s, u"♥の話"_s} << 4
        << u"書けません。.*--lossy.*\n　「𠮷」\\(U\\+20BB7\\): 「作成者」欄\n"
           u"　「♥」\\(U\\+2665\\): 「書き込む項目」の見出し「♥の話」\n$"_s
        << false;
    QTest::newRow("no file") << QString() << QStringList{u"update"_s, u"--version"_s, u"2"_s} << 2
                             << u"Read Meのファイルを指定してください"_s << false;
    QTest::newRow("an unknown option")
        << u"readme-filled.txt"_s << QStringList{u"check"_s, u"--versoin"_s, u"2"_s} << 2
        << u"versoin"_s << false;
    QTest::newRow("a date that is none")
        << u"readme-filled.txt"_s << QStringList{u"update"_s, u"--date"_s, u"2026-02-30"_s} << 2
        << u"--date「2026-02-30」は日付ではありません"_s << false;
    QTest::newRow("SOURCE_DATE_EPOCH that is no number")
        << u"readme-filled.txt"_s
        << QStringList{u"update"_s, u"--date"_s, u"today"_s, u"SOURCE_DATE_EPOCH=tomorrow"_s} << 2
        << u"SOURCE_DATE_EPOCH「tomorrow」は秒数ではありません"_s << false;
    QTest::newRow("a missing changelog")
        << u"readme-filled.txt"_s << QStringList{u"update"_s, u"--history-from"_s, u"NEWS"_s} << 2
        << u"NEWS: 変更履歴を読み込めませんでした: ファイルが見つかりません"_s << false;
    QTest::newRow("dry-run in check")
        << u"readme-filled.txt"_s << QStringList{u"check"_s, u"--dry-run"_s} << 2 << u"--dry-run"_s
        << false;
}

void TestScriptCommand::refusesWithItsStatus()
{
    QFETCH(QString, source);
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, err);
    QFETCH(bool, readOnly);

    QTemporaryDir dir;
    QStringList environment;
    for (qsizetype i = arguments.size() - 1; i >= 0; --i) {
        if (arguments.at(i).contains(u"SOURCE_DATE_EPOCH="_s))
            environment << arguments.takeAt(i);
    }
    QByteArray before;
    if (!source.isEmpty()) {
        const QString path = dir.filePath(source);
        if (source == u"ChangeLog"_s)
            QVERIFY(writeBytes(path, kChangeLog));
        else
            QVERIFY(QFile::copy(fixture(source), path));
        QFile::setPermissions(path,
                              readOnly ? QFile::ReadOwner : QFile::ReadOwner | QFile::WriteOwner);
        setOldTimes(path);
        before = readBytes(path);
        arguments.append(source);
    }
    const Run run = runProgram(arguments, dir.path(), environment);
    QCOMPARE(run.status, status);
    QVERIFY2(QRegularExpression(err).match(run.err).hasMatch(), qPrintable(run.err));
    if (!source.isEmpty()) {
        const QString path = dir.filePath(source);
        QCOMPARE(readBytes(path), before);
        QCOMPARE(modified(path), QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    }
    // Nothing but the file itself: no temporary file left behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(),
             source.isEmpty() ? 0 : 1);
}

void TestScriptCommand::dryRunAndCheckLeaveFilesAlone_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("writes");

    for (const QString &source :
         {u"readme-filled.txt"_s, u"readme-utf16be.txt"_s, u"readme-filled.md"_s}) {
        QTest::addRow("dry-run, %s", qPrintable(source)) << u"--dry-run"_s << source << 0 << false;
        QTest::addRow("check, %s", qPrintable(source)) << u"check"_s << source << 1 << false;
    }
    // --diff shows the same and writes.
    QTest::newRow("diff") << u"--diff"_s << u"readme-filled.txt"_s << 0 << true;
}

void TestScriptCommand::dryRunAndCheckLeaveFilesAlone()
{
    QFETCH(QString, command);
    QFETCH(QString, source);
    QFETCH(int, status);
    QFETCH(bool, writes);

    QTemporaryDir dir;
    const QString path = dir.filePath(source);
    QVERIFY(QFile::copy(fixture(source), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    setOldTimes(path);
    const QByteArray before = readBytes(path);
    const QDateTime time = modified(path);

    QStringList arguments =
        command == u"check"_s ? QStringList{u"check"_s} : QStringList{u"update"_s, command};
    arguments << source << u"--version"_s << u"1.03"_s;
    const Run run = runProgram(arguments, dir.path());
    QCOMPARE(run.status, status);
    if (writes) {
        QVERIFY(readBytes(path) != before);
        QVERIFY(modified(path) != time);
    } else {
        QCOMPARE(readBytes(path), before);
        QCOMPARE(modified(path), time);
    }
    // The diff of the decoded lines, named by the path.
    const QString name = QDir::toNativeSeparators(source);
    QVERIFY2(run.out.startsWith(u"--- %1\n+++ %1\n@@ -"_s.arg(name)), qPrintable(run.out));
    const QString old = linesOf(before).filter(u"1.00"_s).value(0);
    QVERIFY(!old.isEmpty());
    QVERIFY2(run.out.contains(u"\n-"_s + old + u'\n'), qPrintable(run.out));
    QVERIFY2(run.out.contains(u"\n+"_s + QString(old).replace(u"1.00"_s, u"1.03"_s) + u'\n'),
             qPrintable(run.out));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

    // The same with the change already made: nothing to show, status 0.
    const Run done = runProgram({u"update"_s, source, u"--version"_s, u"1.03"_s}, dir.path());
    QCOMPARE(done.status, 0);
    const Run again = runProgram(arguments, dir.path());
    QCOMPARE(again.status, 0);
    QCOMPARE(again.out, u"変更はありません: %1\n"_s.arg(name));
}

void TestScriptCommand::secondUpdateChangesNothing()
{
    QTemporaryDir dir;
    for (const QString &source : {u"readme-filled.txt"_s, u"readme-filled.md"_s}) {
        QVERIFY(QFile::copy(fixture(source), dir.filePath(source)));
        QFile::setPermissions(dir.filePath(source), QFile::ReadOwner | QFile::WriteOwner);
    }
    QVERIFY(writeBytes(dir.filePath(u"ChangeLog"_s), kChangeLog));
    const QStringList arguments = {
        u"update"_s,      u"readme-filled.txt"_s, u"readme-filled.md"_s, u"--date"_s,
        u"today"_s,       u"--history-from"_s,    u"ChangeLog"_s,        u"--add-section"_s,
        u"ダウンロード"_s};
    const Run first = runProgram(arguments, dir.path());
    QCOMPARE(first.status, 0);
    QCOMPARE(first.out.count(u"更新しました: "_s), 2);
    const QByteArray text = readBytes(dir.filePath(u"readme-filled.txt"_s));
    const QByteArray markdown = readBytes(dir.filePath(u"readme-filled.md"_s));
    setOldTimes(dir.filePath(u"readme-filled.txt"_s));

    const Run second = runProgram(arguments, dir.path());
    QCOMPARE(second.status, 0);
    QCOMPARE(second.err, QString());
    QCOMPARE(second.out,
             u"変更はありません: readme-filled.txt\n変更はありません: readme-filled.md\n"_s);
    QCOMPARE(readBytes(dir.filePath(u"readme-filled.txt"_s)), text);
    QCOMPARE(readBytes(dir.filePath(u"readme-filled.md"_s)), markdown);
    QCOMPARE(modified(dir.filePath(u"readme-filled.txt"_s)),
             QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC));
}

void TestScriptCommand::severalFilesWriteAllOrNone_data()
{
    QTest::addColumn<QString>("failing");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<int>("status");

    // Found while planning, and found only when writing.
    QTest::newRow("one cannot be updated") << u"readme-eucjp.txt"_s << false << 3;
    QTest::newRow("one is missing") << u"missing.txt"_s << false << 2;
    QTest::newRow("one is read-only") << u"readme-utf8.txt"_s << true << 2;
}

void TestScriptCommand::severalFilesWriteAllOrNone()
{
    QFETCH(QString, failing);
    QFETCH(bool, readOnly);
    QFETCH(int, status);

    QTemporaryDir dir;
    QStringList files = {u"readme-filled.txt"_s, u"readme-filled.md"_s};
    if (QFile::exists(fixture(failing)))
        files.insert(1, failing);
    for (const QString &source : std::as_const(files)) {
        QVERIFY(QFile::copy(fixture(source), dir.filePath(source)));
        QFile::setPermissions(dir.filePath(source), QFile::ReadOwner | QFile::WriteOwner);
    }
    if (readOnly)
        QFile::setPermissions(dir.filePath(failing), QFile::ReadOwner);
    QHash<QString, QByteArray> before;
    for (const QString &source : std::as_const(files))
        before.insert(source, readBytes(dir.filePath(source)));

    const Run run = runProgram({u"update"_s, u"readme-filled.txt"_s, failing, u"readme-filled.md"_s,
                                u"--version"_s, u"1.03"_s},
                               dir.path());
    QCOMPARE(run.status, status);
    QVERIFY2(run.err.contains(failing), qPrintable(run.err));
    QVERIFY2(run.err.endsWith(u"どのファイルも書き込んでいません。\n"_s), qPrintable(run.err));
    QCOMPARE(run.out, QString());
    for (const QString &source : std::as_const(files))
        QCOMPARE(readBytes(dir.filePath(source)), before.value(source));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), files.size());
    QFile::setPermissions(dir.filePath(failing), QFile::ReadOwner | QFile::WriteOwner);
}

void TestScriptCommand::writesTodayInTheFilesStyle_data()
{
    QTest::addColumn<QString>("was");  // the date the file holds
    QTest::addColumn<QString>("date"); // --date
    QTest::addColumn<QString>("epoch");
    QTest::addColumn<QString>("written");

    QTest::newRow("slashes, today")
        << u"2000/04/01"_s << u"today"_s << kEpoch20261220 << u"2026/12/20"_s;
    QTest::newRow("hyphens, today")
        << u"2000-04-01"_s << u"today"_s << kEpoch20261220 << u"2026-12-20"_s;
    QTest::newRow("kanji, today") << u"2000年04月01日"_s << u"today"_s << kEpoch20261220
                                  << u"2026年12月20日"_s;
    // 2026-12-05 12:00 UTC: one digit where the file writes one.
    QTest::newRow("kanji, unpadded")
        << u"2000年4月1日"_s << u"today"_s << u"1796472000"_s << u"2026年12月5日"_s;
    QTest::newRow("slashes, given as hyphens")
        << u"2000/04/01"_s << u"2027-01-02"_s << QString() << u"2027/01/02"_s;
    QTest::newRow("hyphens, given in kanji")
        << u"2000-4-1"_s << u"2027年1月2日"_s << QString() << u"2027-1-2"_s;
    QTest::newRow("a style of its own")
        << u"平成12年4月1日"_s << u"2027/1/2"_s << QString() << u"2027/01/02"_s;
}

void TestScriptCommand::writesTodayInTheFilesStyle()
{
    QFETCH(QString, was);
    QFETCH(QString, date);
    QFETCH(QString, epoch);
    QFETCH(QString, written);

    QTemporaryDir dir;
    for (const QString &source : {u"readme-utf8.txt"_s, u"readme-filled.md"_s}) {
        const QString path = dir.filePath(source);
        QVERIFY(QFile::copy(fixture(source), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        const Run set = runProgram({u"update"_s, source, u"--set"_s, u"date="_s + was}, dir.path());
        QCOMPARE(set.status, 0);
        QStringList environment;
        if (!epoch.isEmpty())
            environment << u"SOURCE_DATE_EPOCH="_s + epoch;
        const Run run =
            runProgram({u"update"_s, source, u"--date"_s, date}, dir.path(), environment);
        QCOMPARE(run.status, 0);
        const QStringList lines = linesOf(readBytes(path));
        const QString row = source.endsWith(u".md"_s) ? u"- 作成日時: "_s + written
                                                      : u" 【  作成日時  】 "_s + written;
        QVERIFY2(lines.contains(row), qPrintable(lines.join(u'\n')));
    }
}

void TestScriptCommand::writesTheNewestChangelogEntryOnce_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QByteArray>("changelog");
    QTest::addColumn<QStringList>("entry"); // the lines right under the heading

    const QByteArray changeLog(kChangeLog);
    const QByteArray keep(kKeepAChangelog);
    QTest::newRow("ChangeLog into text")
        << u"readme-filled.txt"_s << changeLog
        << QStringList{u"Ver 1.03（2026/12/24）"_s, u"　一覧の並べ替えを直しました。"_s,
                       u"　・保存先を覚えます"_s, QString()};
    QTest::newRow("Keep a Changelog into text")
        << u"readme-utf16le.txt"_s << keep
        << QStringList{u"Ver 1.03（2026/12/24）"_s, u"　[Fixed]"_s, u"　・一覧の並べ替え"_s,
                       QString()};
    QTest::newRow("ChangeLog into Markdown")
        << u"readme-filled.md"_s << changeLog
        << QStringList{u"### 1.03 (2026/12/24)"_s, QString(), u"一覧の並べ替えを直しました。"_s,
                       u"- 保存先を覚えます"_s, QString()};
    QTest::newRow("Keep a Changelog into Markdown")
        << u"readme-filled.md"_s << keep
        << QStringList{u"### 1.03 (2026/12/24)"_s, QString(), u"#### Fixed"_s,
                       u"- 一覧の並べ替え"_s, QString()};
}

void TestScriptCommand::writesTheNewestChangelogEntryOnce()
{
    QFETCH(QString, source);
    QFETCH(QByteArray, changelog);
    QFETCH(QStringList, entry);

    QTemporaryDir dir;
    const QString path = dir.filePath(source);
    QVERIFY(QFile::copy(fixture(source), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    QVERIFY(writeBytes(dir.filePath(u"CHANGES"_s), changelog));
    const bool markdown = source.endsWith(u".md"_s);
    const QString heading = markdown ? u"## 更新履歴"_s : u" 【更新履歴】 "_s;
    // The history section is made, after the last one; the header takes
    // the entry's version and date, in the file's style ("2000/04/01").
    const QStringList arguments = {
        u"update"_s,  source, u"--history-from"_s, u"CHANGES"_s, u"--history-section"_s,
        u"更新履歴"_s};
    const Run first = runProgram(arguments, dir.path());
    QCOMPARE(first.status, 0);
    const QByteArray once = readBytes(path);
    QStringList lines = linesOf(once);
    const qsizetype at = lines.lastIndexOf(heading);
    QVERIFY2(at > 0, qPrintable(lines.join(u'\n')));
    QCOMPARE(lines.mid(at + 1, entry.size()), entry);
    QVERIFY(!lines.join(u'\n').contains(u"1.02"_s));
    QVERIFY(!lines.join(u'\n').contains(u"まだ"_s));
    QVERIFY(lines.contains(markdown ? u"- バージョン: 1.03"_s : u" 【 バージョン 】 1.03"_s));
    QVERIFY(
        lines.contains(markdown ? u"- 作成日時: 2026/12/24"_s : u" 【  作成日時  】 2026/12/24"_s));

    const Run second = runProgram(arguments, dir.path());
    QCOMPARE(second.status, 0);
    QCOMPARE(readBytes(path), once);
    const Run check = runProgram({u"check"_s, source, u"--history-from"_s, u"CHANGES"_s,
                                  u"--history-section"_s, u"更新履歴"_s},
                                 dir.path());
    QCOMPARE(check.status, 0);

    // The next release goes above it, and the older entry stays.
    QByteArray next = changelog;
    if (next.contains("## [1.03]"))
        next.replace("## [1.03] - 2026-12-24",
                     "## [1.04] - 2027-01-05\n- 次\n\n## [1.03] - 2026-12-24");
    else
        next.replace("1.03 2026-12-24", "1.04 2027-01-05\n  次\n\n1.03 2026-12-24");
    QVERIFY(writeBytes(dir.filePath(u"CHANGES"_s), next));
    const Run third = runProgram(arguments, dir.path());
    QCOMPARE(third.status, 0);
    lines = linesOf(readBytes(path));
    const auto entryOf = [&lines](const QString &version) {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (lines.at(i).startsWith(u"Ver "_s + version) ||
                lines.at(i).startsWith(u"### "_s + version))
                return i;
        }
        return qsizetype(-1);
    };
    const qsizetype newer = entryOf(u"1.04"_s);
    const qsizetype older = entryOf(u"1.03"_s);
    QCOMPARE(newer, at + 1);
    QVERIFY(older > newer);
    QCOMPARE(lines.mid(older, entry.size()), entry);
}

void TestScriptCommand::keepsTheSpacingUnderTheHeading()
{
    // The worked example ends in 注意事項 and its empty lines; an older entry
    // under them makes a history that starts with empty lines.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Read Me.txt"_s);
    QByteArray bytes = readBytes(fixture(u"readme-example.txt"_s));
    QVERIFY(bytes.endsWith("\r\n\r\n\r\n"));
    bytes += platform::encodeCp932(u"Ver 0.9（2000/01/01）\r\n"_s);
    QVERIFY(writeBytes(path, bytes));
    QVERIFY(writeBytes(dir.filePath(u"ChangeLog"_s), kChangeLog));
    const Run run = runProgram({u"update"_s, u"Read Me.txt"_s, u"--history-from"_s, u"ChangeLog"_s,
                                u"--history-section"_s, u"注意事項"_s},
                               dir.path());
    QCOMPARE(run.status, 0);
    // Before: the heading, its empty lines, the older entry.
    const QStringList was = linesOf(bytes);
    const qsizetype heading = was.indexOf(u" 【注意事項】 "_s);
    const qsizetype older = was.indexOf(u"Ver 0.9（2000/01/01）"_s);
    QVERIFY(heading > 0 && older > heading + 1);
    const QStringList entry = {u"Ver 1.03（2026/12/24）"_s, u"　一覧の並べ替えを直しました。"_s,
                               u"　・保存先を覚えます"_s, QString()};
    // The file ends as it did: this hand-made one lacks the one more line
    // end Finish writes, and an update does not add it.
    const QStringList expected = was.mid(heading, older - heading) + entry + was.mid(older);
    const QStringList after = linesOf(readBytes(path));
    QCOMPARE(after.indexOf(was.at(heading)), heading);
    QCOMPARE(after.mid(heading), expected);
}

void TestScriptCommand::givenValuesOutrankTheEntry()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"readme-filled.txt"_s);
    QVERIFY(QFile::copy(fixture(u"readme-filled.txt"_s), path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    QVERIFY(writeBytes(dir.filePath(u"ChangeLog"_s), kChangeLog));
    const Run run =
        runProgram({u"update"_s, u"readme-filled.txt"_s, u"--set"_s, u"バージョン=1.5"_s,
                    u"--date"_s, u"2027-01-01"_s, u"--history-from"_s, u"ChangeLog"_s},
                   dir.path());
    QCOMPARE(run.status, 0);
    const QStringList lines = linesOf(readBytes(path));
    QVERIFY(lines.contains(u" 【 バージョン 】 1.5"_s));
    QVERIFY(lines.contains(u" 【  作成日時  】 2027/01/01"_s));
    // The entry keeps its own version and date.
    QVERIFY(lines.contains(u"Ver 1.03（2026/12/24）"_s));

    // A version given leaves the date as it is, so that a check with the
    // version alone agrees with an update that set the date too.
    const Run check = runProgram({u"check"_s, u"readme-filled.txt"_s, u"--version"_s, u"1.5"_s,
                                  u"--history-from"_s, u"ChangeLog"_s},
                                 dir.path());
    QCOMPARE(check.status, 0);
    QCOMPARE(check.out, u"変更はありません: readme-filled.txt\n"_s);
}

void TestScriptCommand::addsTheHistoryAfterABlockOnlyAnEmptyLineEnds_data()
{
    QTest::addColumn<QByteArray>("tail");
    QTest::newRow("</details>") << QByteArray(
        "<details>\n<summary>開く</summary>\n\n中身\n</details>");
    QTest::newRow("</p>") << QByteArray("<p align=\"center\">\n  画面\n</p>");
    QTest::newRow("</picture>") << QByteArray(
        "<picture>\n  <source srcset=\"dark.png\">\n  <img src=\"a.png\">\n</picture>");
    QTest::newRow("</div>") << QByteArray("<div align=\"center\">\n本文\n</div>");
    QTest::newRow("<img>") << QByteArray("<img src=\"docs/screen.png\" width=\"300\">");
}

void TestScriptCommand::addsTheHistoryAfterABlockOnlyAnEmptyLineEnds()
{
    QFETCH(QByteArray, tail);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"README.md"_s);
    // After an empty line, so that the block stands alone, not in the
    // paragraph before it.
    QVERIFY(writeBytes(path, readBytes(fixture(u"readme-filled.md"_s)) + '\n' + tail + '\n'));
    QVERIFY(writeBytes(dir.filePath(u"ChangeLog"_s), kChangeLog));
    const QStringList update = {u"update"_s, u"README.md"_s, u"--history-from"_s, u"ChangeLog"_s};
    const Run first = runProgram(update, dir.path());
    QCOMPARE(first.status, 0);
    const QByteArray once = readBytes(path);
    // An empty line before the heading, as --add-section writes one.
    QVERIFY2(once.contains(tail + "\n\n## VerUp履歴\n### 1.03 (2026/12/24)\n"), once.constData());
    QVERIFY(gfmHtml(once).contains(u"<h2>VerUp履歴</h2>"_s));
    QStringList check = update;
    check[0] = u"check"_s;
    QCOMPARE(runProgram(check, dir.path()).status, 0);
    QCOMPARE(runProgram(update, dir.path()).status, 0);
    QCOMPARE(readBytes(path), once);
}

void TestScriptCommand::readsTheChangelogInItsOwnEncoding_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QByteArray>("changelog");
    const QString text = QString::fromUtf8(kChangeLog);
    const auto utf16 = [&](QStringConverter::Encoding encoding) {
        return QByteArray(QStringEncoder(encoding, QStringConverter::Flag::WriteBom)(text));
    };
    QTest::newRow("code page 932, into code page 932")
        << u"readme-filled.txt"_s << platform::encodeCp932(text);
    QTest::newRow("code page 932, into Markdown")
        << u"readme-filled.md"_s << platform::encodeCp932(text);
    QTest::newRow("UTF-16 LE") << u"readme-filled.txt"_s << utf16(QStringConverter::Utf16LE);
    QTest::newRow("UTF-16 BE") << u"readme-filled.md"_s << utf16(QStringConverter::Utf16BE);
    QTest::newRow("UTF-8 with its mark")
        << u"readme-filled.txt"_s << "\xEF\xBB\xBF" + text.toUtf8();
}

void TestScriptCommand::readsTheChangelogInItsOwnEncoding()
{
    QFETCH(QString, source);
    QFETCH(QByteArray, changelog);
    QTemporaryDir dir;
    const QString path = dir.filePath(source);
    QVERIFY(writeBytes(path, readBytes(fixture(source))));
    QVERIFY(writeBytes(dir.filePath(u"ChangeLog"_s), changelog));
    const Run run =
        runProgram({u"update"_s, source, u"--history-from"_s, u"ChangeLog"_s}, dir.path());
    QCOMPARE(run.status, 0);
    const QStringList lines = linesOf(readBytes(path));
    QVERIFY2(lines.contains(source.endsWith(u".md"_s) ? u"一覧の並べ替えを直しました。"_s
                                                      : u"　一覧の並べ替えを直しました。"_s),
             qPrintable(lines.join(u'\n')));
}

void TestScriptCommand::namesTheChangelogLineThatDoesNotDecode()
{
    // Neither UTF-8 nor code page 932 (0x80 and 0xA0 start no character).
    QTemporaryDir dir;
    const QString path = dir.filePath(u"readme-filled.txt"_s);
    const QByteArray before = readBytes(fixture(u"readme-filled.txt"_s));
    QVERIFY(writeBytes(path, before));
    QVERIFY(writeBytes(dir.filePath(u"ChangeLog"_s), "1.03 2026-12-24\n  ok\n  \x80\xA0\n"));
    const Run run = runProgram(
        {u"update"_s, u"readme-filled.txt"_s, u"--history-from"_s, u"ChangeLog"_s}, dir.path());
    QCOMPARE(run.status, 2);
    QVERIFY2(run.err.contains(u"ChangeLog"_s) && run.err.contains(u"3行目"_s), qPrintable(run.err));
    QCOMPARE(readBytes(path), before);
}

void TestScriptCommand::keepsTheFilesLineEnds_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QByteArray>("end"); // the line end the file has throughout
    QTest::newRow("Markdown, CR LF (core.autocrlf)") << u"readme-filled.md"_s << QByteArray("\r\n");
    QTest::newRow("UTF-8 text, LF") << u"readme-utf8.txt"_s << QByteArray("\n");
    QTest::newRow("code page 932 text, LF") << u"readme-filled.txt"_s << QByteArray("\n");
}

void TestScriptCommand::keepsTheFilesLineEnds()
{
    QFETCH(QString, source);
    QFETCH(QByteArray, end);
    QByteArray bytes = readBytes(fixture(source));
    bytes.replace("\r\n", "\n");
    if (end != "\n")
        bytes.replace("\n", end);
    QTemporaryDir dir;
    const QString path = dir.filePath(source);
    QVERIFY(writeBytes(path, bytes));
    // At its version already: nothing to change, so a check step passes.
    const Run check = runProgram({u"check"_s, source, u"--version"_s, u"1.00"_s}, dir.path());
    QCOMPARE(check.status, 0);
    const Run update = runProgram({u"update"_s, source, u"--version"_s, u"1.01"_s}, dir.path());
    QCOMPARE(update.status, 0);
    const QByteArray after = readBytes(path);
    QVERIFY(after.contains("1.01" + end));
    QByteArray rest = after;
    rest.replace(end, "");
    QVERIFY2(!rest.contains('\r') && !rest.contains('\n'), after.constData());
    QCOMPARE(after.endsWith(end + end), bytes.endsWith(end + end));
}

void TestScriptCommand::takesAVersionWithoutItsV()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"readme-filled.txt"_s);
    QVERIFY(writeBytes(path, readBytes(fixture(u"readme-filled.txt"_s))));
    QVERIFY(writeBytes(dir.filePath(u"ChangeLog"_s), "v1.0.1 2026-12-20\n  直した\n"));
    const QStringList update = {u"update"_s, u"readme-filled.txt"_s, u"--history-from"_s,
                                u"ChangeLog"_s};
    QCOMPARE(runProgram(update, dir.path()).status, 0);
    QStringList lines = linesOf(readBytes(path));
    QVERIFY(lines.contains(u" 【 バージョン 】 1.0.1"_s));
    QCOMPARE(lines.count(u"Ver 1.0.1（2026/12/20）"_s), 1);

    // An entry written by hand as "Ver1.0.1" names it: nothing is added.
    QByteArray bytes = readBytes(path);
    bytes.replace(platform::encodeCp932(u"Ver 1.0.1（"_s), platform::encodeCp932(u"Ver1.0.1（"_s));
    QVERIFY(writeBytes(path, bytes));
    QCOMPARE(runProgram(update, dir.path()).status, 0);
    QCOMPARE(readBytes(path), bytes);

    // A tag given as the version.
    QCOMPARE(
        runProgram({u"update"_s, u"readme-filled.txt"_s, u"--version"_s, u"v1.02"_s}, dir.path())
            .status,
        0);
    lines = linesOf(readBytes(path));
    QVERIFY(lines.contains(u" 【 バージョン 】 1.02"_s));
}

void TestScriptCommand::helpDescribesTheCommands()
{
    QTemporaryDir dir;
    for (const QString &command : {u"update"_s, u"check"_s}) {
        const Run run = runProgram({command, u"--help"_s}, dir.path());
        QCOMPARE(run.status, 0);
        QVERIFY(run.out.startsWith(u"使い方: tsuzuri update"_s));
        for (const QString &option : {u"--version"_s, u"--date"_s, u"--set"_s, u"--add-section"_s,
                                      u"--history-from"_s, u"--history-section"_s, u"--dry-run"_s,
                                      u"--diff"_s, u"--lossy"_s, u"SOURCE_DATE_EPOCH"_s})
            QVERIFY2(run.out.contains(option), qPrintable(option));
        for (int status = 0; status <= 4; ++status)
            QVERIFY(run.out.contains(u"\n  %1  "_s.arg(status)));
    }
    // The program's own help names them.
    const Run run = runProgram({u"--help"_s}, dir.path());
    QCOMPARE(run.status, 0);
    QVERIFY(run.out.contains(u"tsuzuri update"_s));
    QVERIFY(run.out.contains(u"tsuzuri check"_s));
}

QTEST_GUILESS_MAIN(TestScriptCommand)
#include "tst_scriptcommand.moc"
