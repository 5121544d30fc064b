// What the user reads when Finish cannot write the read-me: the reason in
// Japanese, in the real warning box, for the failures users meet.

#include "tst_form1_support.h"

#include "fixtures.h"
#include "platform/savefile.h"
#include "readonly.h"

#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tsuzuri;
using namespace tsuzuri::testing;

class TestFailureReasons : public WizardTestCase
{
    Q_OBJECT

public:
    TestFailureReasons() : WizardTestCase(Start::ShownWizard) {}

private slots:
    void shouldTellTheReasonInJapanese_data();
    void shouldTellTheReasonInJapanese();
};

void TestFailureReasons::shouldTellTheReasonInJapanese_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("reason");
    // A folder that is simply missing is offered to be created instead
    // (tst_form1_finish); a file where a folder belongs cannot be, which is
    // said before anything is written (tst_kanryou has every such name).
    QTest::newRow("a file where a folder belongs")
        << u"missing folder"_s
        << u"はフォルダではなくファイルなので、その中にフォルダは作れません"_s;
    QTest::newRow("read-only file") << u"read-only"_s << u"ファイルが読み取り専用になっています"_s;
#ifdef Q_OS_WIN
    QTest::newRow("held open by another program")
        << u"in use"_s << u"ほかのプログラムがファイルを使用中です"_s;
#endif
}

void TestFailureReasons::shouldTellTheReasonInJapanese()
{
    QFETCH(QString, setup);
    QFETCH(QString, reason);
    QTemporaryDir out;
    QVERIFY(out.isValid());
    QString folder = out.path();
    const QByteArray old = "an old file of the author's\r\n";
    const QString existing = out.filePath(u"Read Me.txt"_s);
    const auto writeOld = [&] {
        QFile file(existing);
        return file.open(QIODevice::WriteOnly) && file.write(old) == old.size();
    };
#ifdef Q_OS_WIN
    QProcess holder;
#endif
    if (setup == u"missing folder"_s) {
        QVERIFY(QFile(out.filePath(u"plain"_s)).open(QIODevice::WriteOnly));
        folder = out.filePath(u"plain/deeper"_s);
    } else if (setup == u"read-only"_s) {
        QVERIFY(writeOld());
        if (!makeReadOnly(existing))
            QSKIP("this process cannot give up overriding file permissions");
    } else {
#ifdef Q_OS_WIN
        // Held by another program, the way an editor holds a file it has
        // open: sharing nothing, until its standard input ends.
        QVERIFY(writeOld());
        holder.start(QStringLiteral(TSUZURI_HOLDOPEN), {QDir::toNativeSeparators(existing)});
        QVERIFY2(holder.waitForStarted(30000), qPrintable(holder.errorString()));
        QVERIFY(holder.waitForReadyRead(30000));
        QCOMPARE(holder.readAllStandardOutput().trimmed(), QByteArray("held"));
#endif
    }

    while (wizard_->form1->page() < 4)
        wizard_->click(u"Command1"_s);
    auto *hozonsaki = wizard_->child<QLineEdit>(u"hozonsaki"_s);
    hozonsaki->selectAll();
    hozonsaki->del();
    QTest::keyClicks(hozonsaki, folder);

    // A file already there is asked about first: replace it, then read the
    // warning that follows.
    QString warning;
    QStringList seen;
    if (setup == u"missing folder"_s) {
        answerMessageBox(pressDefault(), &warning);
    } else {
        answerMessageBox(
            [&](QMessageBox *box) -> QAbstractButton * {
                seen << shownText(box);
                answerMessageBox(pressDefault(), &warning);
                return pressButton(u"上書きする"_s)(box);
            },
            nullptr);
    }
    wizard_->click(u"Command1"_s);
    QTRY_VERIFY(!warning.isEmpty());
#ifdef Q_OS_WIN
    if (holder.state() != QProcess::NotRunning) {
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(30000));
        QCOMPARE(holder.exitCode(), 0);
    }
#endif
    if (setup == u"read-only"_s)
        makeWritable(existing);

    if (setup == u"missing folder"_s) {
        QVERIFY2(warning.contains(reason), qPrintable(warning));
        QVERIFY2(warning.contains(u"何も書き込んでいません"_s), qPrintable(warning));
    } else {
        QVERIFY2(warning.contains(u"書き込めませんでした"_s), qPrintable(warning));
        QVERIFY2(warning.contains(u"理由: "_s + reason), qPrintable(warning));
        // Nothing of the system's English is left in the box.
        const QString reasonLine = warning.mid(warning.indexOf(u"理由: "_s));
        QVERIFY2(!reasonLine.contains(QRegularExpression(u"[A-Za-z]"_s)), qPrintable(warning));
    }
    QCOMPARE(ends_->count(), 0);
    QVERIFY(wizard_->form1->isVisible());
    if (setup != u"missing folder"_s) {
        QCOMPARE(seen.size(), 1);
        QCOMPARE(examples::readAll(existing), old);
    }
}

QTEST_MAIN(TestFailureReasons)
#include "tst_form1_reasons.moc"
