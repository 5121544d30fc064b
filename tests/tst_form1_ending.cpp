// Ending the wizard: キャンセル, the close box and Escape go at once while
// nothing typed would be lost, and ask first otherwise; after 完了 the
// wizard says what it wrote where before the program ends.

#include "tst_form1_support.h"

#include "document/finishplan.h"
#include "platform/programfolder.h"
#include "template/templatefile.h"
#include "ui/questions.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tsuzuri;
using namespace tsuzuri::testing;

// Drives the real wizard window through its ways of leaving and compares what appears on screen,
// on disk and in the end counter. Data functions feed rows to the tests of the same name, and
// wizard_ and ends_ come from the base fixture. Where a box is expected, its answer is set up
// before the click or call that raises it, because that call does not return until the box is
// closed. What the box said is kept in local variables and checked afterwards.
class TestEnding : public WizardTestCase
{
    Q_OBJECT

public:
    TestEnding() : WizardTestCase(Start::Wizard) {}

private slots:
    void shouldLeaveAtOnceOnlyWhenNothingWouldBeLost_data();
    void shouldLeaveAtOnceOnlyWhenNothingWouldBeLost();
    void shouldSayWhatFinishWroteBeforeItEnds_data();
    void shouldSayWhatFinishWroteBeforeItEnds();
    void shouldUpdateBothReadmesFromTheQuestion();
    void shouldOpenTheFolderOrSayItCannot_data();
    void shouldOpenTheFolderOrSayItCannot();

private:
    bool writeReadme(const QString &path, const QString &title);
};

// A read-me as Finish writes it, for the wizard to open or update.
bool TestEnding::writeReadme(const QString &path, const QString &title)
{
    settei s = startupSettei(wizard_->options().rules);
    s.title = title;
    // The folder is stored with a trailing slash, which absolutePath() leaves off.
    s.hozonsaki = QFileInfo(path).absolutePath() + u'/';
    QFile file(path);
    // write() gives -1 on failure and 0 for an empty plan, so both count as not written. The file
    // is closed when it goes out of scope on return, before the wizard reads it.
    return file.open(QIODevice::WriteOnly) &&
           file.write(planFinish(s, wizard_->options().rules).fresh().bytes) > 0;
}

void TestEnding::shouldLeaveAtOnceOnlyWhenNothingWouldBeLost_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("answer"); // what the question is answered by
    QTest::addColumn<bool>("asked");
    // For the close box this means the window is hidden; for キャンセル and Escape it means one counted
    // end.
    QTest::addColumn<bool>("left");

    // Three ways of leaving times eleven situations gives 33 rows.
    for (const QString &how : {u"キャンセル"_s, u"close"_s, u"Escape"_s}) {
        const auto row = [&how](const QString &change, const QString &answer, bool asked,
                                bool left) {
            QTest::newRow(qPrintable(how + u", "_s + change + u", "_s + answer))
                << how << change << answer << asked << left;
        };
        row(u"nothing changed"_s, u"-"_s, false, true);
        // Being touched is not enough to be asked: a title typed and cleared again has nothing to
        // lose.
        row(u"typed and undone"_s, u"-"_s, false, true);
        row(u"template loaded"_s, u"-"_s, false, true);
        row(u"read-me opened"_s, u"-"_s, false, true);
        row(u"title typed"_s, u"終了する"_s, true, true);
        row(u"title typed"_s, u"戻る"_s, true, false);
        // Enter and Escape both stay in the wizard, so typed text is discarded only by choosing
        // 終了する.
        row(u"title typed"_s, u"Enter"_s, true, false);
        row(u"title typed"_s, u"Escape"_s, true, false);
        row(u"Check1 ticked"_s, u"戻る"_s, true, false);
        // Loaded content counts as already saved, and only a change made on top of it brings the
        // question.
        row(u"template loaded, then changed"_s, u"終了する"_s, true, true);
        row(u"read-me opened, then changed"_s, u"戻る"_s, true, false);
    }
}

void TestEnding::shouldLeaveAtOnceOnlyWhenNothingWouldBeLost()
{
    QFETCH(QString, how);
    QFETCH(QString, change);
    QFETCH(QString, answer);
    QFETCH(bool, asked);
    QFETCH(bool, left);

    // A template and a read-me to load, written before the window starts.
    settei saved = startupSettei(wizard_->options().rules);
    // The template and the read-me carry different titles, so the checks after loading show which
    // of the two was read.
    saved.title = u"Saved"_s;
    saved.List2 = QStringList{u"はじめに"_s};
    QVERIFY(tmpsaku(saved, wizard_->programDir.path()));
    const QString readme = wizard_->homeDir.filePath(u"Read Me.txt"_s);
    QVERIFY(writeReadme(readme, u"Opened"_s));

    Form1 *form1 = wizard_->show();
    QVERIFY(form1);
    auto *title = wizard_->child<QLineEdit>(u"title"_s);
    // The prefix also matches "template loaded, then changed", which loads here and gets its
    // change further down.
    if (change.startsWith(u"template loaded"_s)) {
        QVERIFY(form1->loadTemplate(u"Saved"_s));
        QCOMPARE(title->text(), u"Saved"_s);
    }
    if (change.startsWith(u"read-me opened"_s)) {
        QVERIFY(form1->loadReadme(readme));
        QCOMPARE(title->text(), u"Opened"_s);
    }
    if (change == u"typed and undone"_s) {
        title->setText(u"x"_s);
        title->clear();
    }
    // Appending keeps the loaded title recognisable: "Saved" becomes "SavedApp" and an empty title
    // becomes "App". The check after going back relies on this ending.
    if (change == u"title typed"_s || change.endsWith(u"then changed"_s))
        title->setText(title->text() + u"App"_s);
    if (change == u"Check1 ticked"_s)
        wizard_->child<QCheckBox>(u"Check1"_s)->setChecked(true);

    // Stays empty when no box appears, which is what the rows without a question expect.
    QString seen;
    bool endedWhileAsking = false;
    if (asked) {
        EndCounter *ends = ends_.get();
        // Runs while the leaving action is still waiting inside the box, so the end count read
        // here shows whether the program ended before the user had answered.
        answerModal<QMessageBox>(
            [&seen, &endedWhileAsking, answer, ends](QMessageBox *box) {
                seen = shownText(box);
                endedWhileAsking = ends->count() > 0;
                QCOMPARE(box->defaultButton(), box->findChild<QPushButton *>(u"back"_s));
                // The two key names go to the box as key presses; other answers are button
                // captions for pressButton to find.
                if (answer == u"Enter"_s)
                    QTest::keyClick(box, Qt::Key_Return);
                else if (answer == u"Escape"_s)
                    QTest::keyClick(box, Qt::Key_Escape);
                else
                    pressButton(answer)(box)->click();
            },
            u"discardQuestion"_s);
    }

    if (how == u"キャンセル"_s) {
        wizard_->click(u"Command3"_s);
    } else if (how == u"close"_s) {
        form1->close();
    } else {
        // The key is sent to the title field and not to the window, so Escape has to work from
        // where the user types.
        title->setFocus();
        QTest::keyClick(title, Qt::Key_Escape);
    }

    QCOMPARE(seen, asked ? u"入力した内容を破棄して終了しますか？"_s : QString());
    QVERIFY(!endedWhileAsking);
    if (how == u"close"_s) {
        // The close box closes the main window, as it always has; it never
        // ends the program by itself.
        QCOMPARE(form1->isVisible(), !left);
        QCOMPARE(ends_->count(), 0);
    } else {
        // An end is only counted here, so the window is still visible even in the rows that leave.
        QCOMPARE(ends_->count(), left ? 1 : 0);
        QVERIFY(form1->isVisible());
    }
    if (!left) {
        // Going back keeps everything as it was, and the wizard works on.
        QVERIFY(title->text().endsWith(u"App"_s) ||
                wizard_->child<QCheckBox>(u"Check1"_s)->isChecked());
        // One step forward shows that the wizard still responds after the question was turned
        // down.
        wizard_->click(u"Command1"_s);
        QCOMPARE(form1->page(), qint16(1));
    }
    // Nothing is ever written by leaving.
    QCOMPARE(QDir(wizard_->homeDir.path()).entryList(QDir::Files), QStringList{u"Read Me.txt"_s});
}

void TestEnding::shouldSayWhatFinishWroteBeforeItEnds_data()
{
    QTest::addColumn<bool>("withTemplate");
    QTest::addColumn<bool>("update");
    QTest::addColumn<bool>("shown"); // the real box, answered by Enter
    QTest::newRow("read-me, answered by Enter") << false << false << true;
    QTest::newRow("read-me and template, answered by Enter") << true << false << true;
    QTest::newRow("update, answered by Enter") << false << true << true;
    // With the real box switched off, the report lands in finishedReports and its fields can be
    // compared one by one.
    QTest::newRow("read-me and template, recorded") << true << false << false;
}

void TestEnding::shouldSayWhatFinishWroteBeforeItEnds()
{
    QFETCH(bool, withTemplate);
    QFETCH(bool, update);
    QFETCH(bool, shown);
    const QString folder = wizard_->homeDir.filePath(u"リリース"_s);
    QVERIFY(QDir().mkpath(folder));
    const QString readme = folder + u"/Read Me.txt"_s;
    // A read-me already in the target folder is what makes 完了 ask before it writes.
    if (update)
        QVERIFY(writeReadme(readme, u"Old"_s));

    wizard_->showFinishedBox = shown;
    Form1 *form1 = wizard_->show();
    QVERIFY(form1);
    wizard_->child<QLineEdit>(u"title"_s)->setText(u"SampleApp"_s);
    wizard_->child<QLineEdit>(u"hozonsaki"_s)->setText(folder);
    wizard_->child<QCheckBox>(u"Check1"_s)->setChecked(withTemplate);
    // Four clicks reach the last page; the fifth, made once the answers are set up, is the one
    // that finishes.
    for (int i = 0; i < 4; ++i)
        wizard_->click(u"Command1"_s);
    if (update)
        answerMessageBox(pressButton(u"更新する"_s), nullptr, u"existingQuestion"_s);

    QString seen;
    bool written = false;
    // Starts at -1 so that a box that never came cannot pass for one shown with zero ends.
    int endsWhileShown = -1;
    if (shown) {
        EndCounter *ends = ends_.get();
        // The locals may be captured by reference because the box is answered inside the finishing
        // click, while this function is still running.
        answerModal<QMessageBox>(
            [&, ends](QMessageBox *box) {
                seen = shownText(box);
                written = QFileInfo::exists(readme);
                endsWhileShown = ends->count();
                QCOMPARE(box->defaultButton(), box->findChild<QPushButton *>(u"ok"_s));
                QVERIFY(box->findChild<QPushButton *>(u"openFolder"_s));
                QTest::keyClick(box, Qt::Key_Return);
            },
            u"finishedMessage"_s);
    }
    wizard_->click(u"Command1"_s);
    QCOMPARE(ends_->count(), 1);

    // Without a template the path stays empty. QFileInfo::exists() is false for an empty path, so
    // the same comparison serves both cases.
    const QString templateFile =
        withTemplate ? platform::templateFolder(wizard_->programDir.path()) + u"/SampleApp.tmp"_s
                     : QString();
    QVERIFY(QFileInfo::exists(readme));
    QCOMPARE(QFileInfo::exists(templateFile), withTemplate);
    FinishedReport expected{readme, update, templateFile};
    if (shown) {
        // Said once everything was written, before the program ended.
        QVERIFY(written);
        QCOMPARE(endsWhileShown, 0);
        // This ties the box to finishedText(); the checks below look for the names themselves, so
        // a text that left them out would still fail.
        QCOMPARE(seen, finishedText(expected));
        QVERIFY(seen.contains(u"Read Me.txt"_s));
        // The folder is shown with the platform's own separators, for example backslashes on
        // Windows, so the expected path is converted first.
        QVERIFY(seen.contains(QDir::toNativeSeparators(folder)));
        QCOMPARE(seen.contains(u"SampleApp.tmp"_s), withTemplate);
        QCOMPARE(seen.contains(u"更新"_s), update);
        QVERIFY(wizard_->finishedReports->isEmpty());
    } else {
        QCOMPARE(wizard_->finishedReports->size(), 1);
        const FinishedReport &got = wizard_->finishedReports->constFirst();
        QCOMPARE(got.readme, readme);
        QCOMPARE(got.updated, update);
        QCOMPARE(got.templateFile, templateFile);
    }
}

// Read Me.txt and README.md of one project: the question about the one 完了
// writes offers both, and the word after it names both.
void TestEnding::shouldUpdateBothReadmesFromTheQuestion()
{
    const QString folder = wizard_->homeDir.path();
    const QString text = folder + u"/Read Me.txt"_s;
    const QString markdown = folder + u"/README.md"_s;
    QVERIFY(writeReadme(text, u"SampleApp"_s));
    {
        // Built by hand because writeReadme() does not set Combo8, which selects the Markdown
        // form. The inner block closes the file before the wizard looks at it.
        settei s = startupSettei(wizard_->options().rules);
        s.title = u"SampleApp"_s;
        s.Combo8 = u"Markdown (.md)"_s;
        s.hozonsaki = folder + u'/';
        QFile file(markdown);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(planFinish(s, wizard_->options().rules).fresh().bytes) > 0);
    }
    Form1 *form1 = wizard_->show();
    QVERIFY(form1);
    wizard_->child<QLineEdit>(u"title"_s)->setText(u"SampleApp"_s);
    // This version is entered only in the wizard, so finding it in both files at the end shows
    // that both were rewritten.
    wizard_->child<QLineEdit>(u"ver"_s)->setText(u"2.00"_s);
    wizard_->child<QLineEdit>(u"hozonsaki"_s)->setText(folder);
    for (int i = 0; i < 4; ++i)
        wizard_->click(u"Command1"_s);
    QString asked;
    answerMessageBox(pressButton(u"両方を更新する"_s), &asked, u"existingQuestion"_s);
    wizard_->click(u"Command1"_s);

    QVERIFY2(asked.contains(u"README.md"_s), qPrintable(asked));
    QCOMPARE(ends_->count(), 1);
    QCOMPARE(wizard_->finishedReports->size(), 1);
    const FinishedReport &report = wizard_->finishedReports->constFirst();
    // The plain text file is the main read-me, since Combo8 is left alone in the window, and the
    // Markdown one is reported as its companion.
    QCOMPARE(report.readme, text);
    QCOMPARE(report.companion, markdown);
    QVERIFY(finishedText(report).contains(u"README.md"_s));
    for (const QString &path : {text, markdown}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY2(file.readAll().contains("2.00"), qPrintable(path));
    }
}

void TestEnding::shouldOpenTheFolderOrSayItCannot_data()
{
    QTest::addColumn<bool>("opens");
    QTest::newRow("the file manager opens it") << true;
    QTest::newRow("no file manager") << false;
}

void TestEnding::shouldOpenTheFolderOrSayItCannot()
{
    QFETCH(bool, opens);
    // A bare widget is enough as the parent, because showFinished() is called directly without the
    // wizard window.
    QWidget parent;
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    const QString folder = wizard_->homeDir.path();
    const FinishedReport report{folder + u"/README.md"_s, false, QString()};
    // The folder is worked out from the read-me's path: "README.md" is dropped and its directory
    // remains.
    QCOMPARE(finishedFolder(report), QFileInfo(folder).absoluteFilePath());

    QString warning;
    // The answer to the warning is set up inside this handler, just before the click that can
    // cause it, so it is not waiting while the first box is open.
    answerModal<QMessageBox>(
        [&warning, opens](QMessageBox *box) {
            // The warning, when there is one, comes after this box.
            if (!opens)
                answerMessageBox(pressDefault(), &warning);
            box->findChild<QPushButton *>(u"openFolder"_s)->click();
        },
        u"finishedMessage"_s);
    QStringList asked;
    // Takes the place of the file manager: it records each folder it is asked for and reports
    // success or failure as the row says.
    showFinished(&parent, report, [&asked, opens](const QString &f) {
        asked << f;
        return opens;
    });
    // Comparing the whole list also shows that the folder was requested exactly once, even after a
    // failure.
    QCOMPARE(asked, QStringList{finishedFolder(report)});
    QCOMPARE(warning, opens ? QString() : openFolderFailureText(finishedFolder(report)));
}

// QTEST_MAIN creates the application object that widgets need. The moc file is included because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestEnding)
#include "tst_form1_ending.moc"
