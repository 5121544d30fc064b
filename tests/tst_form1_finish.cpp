// Finish from the main window: the read-me of the worked example written
// end to end, the template beside it, and the messages for what cannot be
// written, after which the wizard carries on as it was.

#include "tst_form1_support.h"

#include "document/finishplan.h"
#include "document/readmeformat.h"
#include "document/textlayout.h"
#include "fixtures.h"
#include "platform/cp932.h"
#include "template/templatefile.h"
#include "ui/sectioneditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>

using namespace Qt::StringLiterals;
using namespace tsuzuri;
using namespace tsuzuri::testing;

// Tests drive the wizard through its widgets, found by object name, and judge the result by three
// things: ends_->count(), which is 1 once Finish has ended the wizard and 0 while it goes on; the
// bytes on disk; and gather() compared with a copy taken before Finish. Command1 both turns the
// pages and, on the last one, finishes. Where a message box is expected, its answer is set up
// before that click, because the click returns only after the box has been closed.
class TestFinish : public WizardTestCase
{
    Q_OBJECT

public:
    // With Start::ShownWizard the tests here use wizard_ straight away; none of them calls show()
    // or create() itself.
    TestFinish() : WizardTestCase(Start::ShownWizard) {}

private slots:
    void shouldWriteTheWorkedExampleAndEnd();
    void shouldWriteTheTemplateBesideTheReadmeWhenTicked();
    void shouldWriteWhatTheSettingsGiveNotThePreviewEdits();
    void shouldWarnAndCarryOnWhenTheReadmeCannotBeWritten_data();
    void shouldWarnAndCarryOnWhenTheReadmeCannotBeWritten();
    void shouldRefuseATitleThatCannotNameATemplate();
    void shouldAskBeforeWritingCharactersThatBecomeQuestionMarks_data();
    void shouldAskBeforeWritingCharactersThatBecomeQuestionMarks();
    void shouldOfferToCreateAMissingDestinationFirst_data();
    void shouldOfferToCreateAMissingDestinationFirst();
    void shouldAskBeforeReplacingAReadme_data();
    void shouldAskBeforeReplacingAReadme();
    void shouldWriteNothingOverAReadmeSavedMeanwhile_data();
    void shouldWriteNothingOverAReadmeSavedMeanwhile();
    void shouldTakeUpAReadmeItDidNotWrite_data();
    void shouldTakeUpAReadmeItDidNotWrite();
    void shouldWriteWhatIsLeftUntaken();

private:
    // Leaves the wizard on page 4, so that a caller has only the destination and the check box
    // left to set before Finish.
    void fillWorkedExample();
    void goToLastPage();
    void setDestination(const QString &folder);
    QByteArray readFile(const QString &path);
};

// The settings of the worked example, entered as a user would: typed into
// the text boxes of page 1 and moved across with "→" on page 3.
void TestFinish::fillWorkedExample()
{
    Form1 *form1 = wizard_->form1.get();
    // One click reaches the text boxes of page 1, two more lead on to page 3 and a last one to
    // page 4: four clicks in all.
    wizard_->click(u"Command1"_s);
    QTest::keyClicks(wizard_->child(u"title"_s), u"SampleApp"_s);
    QTest::keyClicks(wizard_->child(u"sakusya"_s), u"sample"_s);
    QTest::keyClicks(wizard_->child(u"ver"_s), u"1.00"_s);
    QTest::keyClicks(wizard_->child(u"nitiji"_s), u"2000/04/01"_s);
    wizard_->click(u"Command1"_s);
    wizard_->click(u"Command1"_s);
    auto *list1 = wizard_->child<QListWidget>(u"List1"_s);
    // The order counts: List2 has to list the headings in the order they were moved, which is also
    // the order compared below.
    for (const QString &heading : {u"はじめに"_s, u"注意事項"_s}) {
        const QList<QListWidgetItem *> found = list1->findItems(heading, Qt::MatchExactly);
        // A count of 1 shows that the heading is on offer and not listed twice; first() would not
        // be valid on an empty list.
        QCOMPARE(found.size(), 1);
        // The arrow button acts on the current item, so the heading has to be made current before
        // the click.
        list1->setCurrentItem(found.first());
        wizard_->click(u"migi"_s);
    }
    QCOMPARE(form1->gather().List2, (QStringList{u"はじめに"_s, u"注意事項"_s}));
    wizard_->click(u"Command1"_s);
    QCOMPARE(form1->page(), qint16(4));
}

// Stops at page 4, since one more click on Command1 there would be Finish. A fresh wizard takes
// four clicks; after fillWorkedExample(), or after a refused Finish, which leaves page() at 5, the
// loop does nothing.
void TestFinish::goToLastPage()
{
    while (wizard_->form1->page() < 4)
        wizard_->click(u"Command1"_s);
}

// The text box already holds a destination, so that text is removed first; otherwise the keys
// would be added to it. Typing, unlike setText(), also makes QLineEdit emit textEdited, as a
// user's input does.
void TestFinish::setDestination(const QString &folder)
{
    auto *hozonsaki = wizard_->child<QLineEdit>(u"hozonsaki"_s);
    hozonsaki->selectAll();
    hozonsaki->del();
    QTest::keyClicks(hozonsaki, folder);
}

// Opened without QIODevice::Text, so the bytes come back as stored and "\r\n" can be compared on
// every platform. A file that cannot be opened gives an empty array, the same as an empty file,
// and then fails the comparison with the expected bytes.
QByteArray TestFinish::readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void TestFinish::shouldWriteTheWorkedExampleAndEnd()
{
    fillWorkedExample();
    QTemporaryDir out;
    setDestination(out.path()); // no closing "/": Finish adds it
    // The wizard is on page 4 here, so this click is Finish and not a page turn.
    wizard_->click(u"Command1"_s);

    QCOMPARE(ends_->count(), 1);
    const QByteArray expected = readFile(QStringLiteral(TSUZURI_TEST_DATA "/readme-example.txt"));
    // Pins the fixture itself. An unreadable file would give 0 and converted line endings another
    // size, and either is easier to understand here than as a difference in the next comparison.
    QCOMPARE(expected.size(), 462);
    // The file holds the composed text and one more line end: 462 bytes and 2 make 464.
    QCOMPARE(readFile(out.path() + u"/Read Me.txt"_s), expected + "\r\n");
    // The slash that Finish adds goes back into the text box too, not just into the path it writes
    // to.
    QCOMPARE(wizard_->child<QLineEdit>(u"hozonsaki"_s)->text(), out.path() + u'/');
    // No template unless asked for.
    QVERIFY(!QFile::exists(templatePath(wizard_->programDir.path(), u"SampleApp"_s)));
    // The preview holds what was written, though nobody showed it.
    QVERIFY(wizard_->form1->form3());
    // Command4 was never clicked in this test, so the preview window exists and is filled without
    // having been shown.
    QVERIFY(!wizard_->form1->form3()->isVisible());
    // A QPlainTextEdit gives its lines back separated by "\n", hence the replacement. The extra
    // line end of the file is not part of the preview, so the comparison uses the 462 bytes alone.
    QCOMPARE(wizard_->form1->form3()->text1()->toPlainText(),
             platform::decodeCp932(expected).replace(u"\r\n"_s, u"\n"_s));
}

void TestFinish::shouldWriteTheTemplateBesideTheReadmeWhenTicked()
{
    fillWorkedExample();
    QTemporaryDir out;
    setDestination(out.path());
    QTest::mouseClick(wizard_->child(u"Check1"_s), Qt::LeftButton);
    // Taken before Finish, when the destination still lacks its closing slash. The copy is not
    // const, because the slash is added to it below to match what the template has to store.
    settei written = wizard_->form1->gather();
    QVERIFY(written.Check1);
    written.hozonsaki = out.path() + u'/';
    wizard_->click(u"Command1"_s);

    QCOMPARE(ends_->count(), 1);
    QVERIFY(QFile::exists(out.path() + u"/Read Me.txt"_s));
    // The template stores the completed destination.
    const QByteArray stored = readFile(templatePath(wizard_->programDir.path(), u"SampleApp"_s));
    // The whole file is compared with what templateBytes() makes of the completed settings, so a
    // difference in any other stored setting would show here too.
    QCOMPARE(stored, templateBytes(written));
    // Looks for the slash right before the closing quote and the line end, which proves that the
    // completed path was stored and not the one typed.
    QVERIFY(stored.contains(out.path().toUtf8() + "/\"\r\n"));
}

void TestFinish::shouldWriteWhatTheSettingsGiveNotThePreviewEdits()
{
    goToLastPage();
    QTemporaryDir out;
    // Given with its slash, so Finish has nothing to add and gather() taken before it already
    // holds the final destination.
    setDestination(out.path() + u'/');
    wizard_->click(u"Command4"_s);
    QPlainTextEdit *text1 = wizard_->form1->form3()->text1();
    // The keys typed next replace the entire preview text, so a Finish that saved the preview
    // would write that one sentence and nothing else.
    text1->selectAll();
    QTest::keyClicks(text1, u"typed into the preview"_s);
    // An edit made just before Finish counts.
    auto *combo6 = wizard_->child<QComboBox>(u"Combo6"_s);
    // Combo6 can be edited, and its old text is selected first so that "=+" replaces it instead of
    // being added to it.
    combo6->lineEdit()->selectAll();
    QTest::keyClicks(combo6->lineEdit(), u"=+"_s);
    // Gathered after the last edit and before Finish: these are the settings the file has to
    // match.
    const settei now = wizard_->form1->gather();
    wizard_->click(u"Command1"_s);

    QCOMPARE(ends_->count(), 1);
    const QByteArray file = readFile(out.path() + u"/Read Me.txt"_s);
    QCOMPARE(file, platform::encodeCp932(composeReadme(now)) + "\r\n");
    // The two characters "=+" are repeated four times, giving a first line of exactly eight
    // characters before its line end.
    QVERIFY(file.startsWith("=+=+=+=+\r\n"));
    QVERIFY(!file.contains("typed into the preview"));
}

void TestFinish::shouldWarnAndCarryOnWhenTheReadmeCannotBeWritten_data()
{
    // Together with out, "folder" gives the destination to type. An empty one stands for out
    // itself.
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("asFolder"); // a folder stands where the file would go
    QTest::addColumn<QString>("named"); // the file or folder the warning names, under out
    QTest::addColumn<QString>("says");
    // (A missing folder is offered to be created: shouldOfferToCreate...)
    // A file in a folder's place is refused before anything is written.
    QTest::newRow("a file in a folder's place")
        << u"plain/deeper"_s << u"Read Me"_s << false << u"plain"_s
        << u"はフォルダではなくファイルなので"_s;
    // Here the destination is a good folder, and what stands in the way is a folder that bears the
    // read-me's own name, "Read Me.txt".
    QTest::newRow("folder in the file's place")
        << QString() << u"Read Me"_s << true << u"Read Me.txt"_s << u"書き込めませんでした"_s;
}

void TestFinish::shouldWarnAndCarryOnWhenTheReadmeCannotBeWritten()
{
    QFETCH(QString, folder);
    QFETCH(QString, fileName);
    QFETCH(bool, asFolder);
    QFETCH(QString, named);
    QFETCH(QString, says);
    QTemporaryDir out;
    // For the first row this is out/plain/deeper, for the second out itself. Neither ends in a
    // slash, so the completion by Finish can be checked as well.
    const QString destination = folder.isEmpty() ? out.path() : out.path() + u'/' + folder;
    // Builds the obstacle. The second row gets a folder called "Read Me.txt"; the first takes the
    // part of "plain/deeper" before the slash and creates an empty file "plain", which is closed
    // as soon as the temporary QFile goes away at the end of the statement.
    if (asFolder)
        QVERIFY(QDir(out.path()).mkpath(fileName + u".txt"_s));
    else
        QVERIFY(QFile(out.filePath(folder.section(u'/', 0, 0))).open(QIODevice::WriteOnly));
    // A title for the template, which an empty one cannot name.
    wizard_->child<QLineEdit>(u"title"_s)->setText(u"App"_s);
    goToLastPage();
    // The template is asked for as well, so that the test can show further down that it is not
    // written when the read-me fails.
    QTest::mouseClick(wizard_->child(u"Check1"_s), Qt::LeftButton);
    setDestination(destination);
    // Gathered after every edit, and not const, because the refused Finish still completes the
    // destination.
    settei before = wizard_->form1->gather();

    QString warning;
    // Has to be in place before the click: the box is answered while the click is still waiting
    // for it.
    answerMessageBox(pressDefault(), &warning);
    wizard_->click(u"Command1"_s);

    QCOMPARE(ends_->count(), 0);
    const QString path = out.path() + u'/' + named;
    // The message shows the path with the platform's own separators, so the expected path is
    // converted in the same way. QVERIFY2 prints the whole message if the path is not in it.
    QVERIFY2(warning.contains(QDir::toNativeSeparators(path)), qPrintable(warning));
    QVERIFY2(warning.contains(says), qPrintable(warning));
    // Everything stays, the destination completed; the Finish counted.
    before.hozonsaki = destination + u'/';
    QCOMPARE(wizard_->form1->gather(), before);
    // The refused Finish moves page() from 4 to 5 although Picture2_4 stays in view. The next
    // click on Command1 is therefore Finish again and not a page turn.
    QCOMPARE(wizard_->form1->page(), qint16(5));
    QVERIFY(wizard_->child(u"Picture2_4"_s)->isVisible());
    QVERIFY(wizard_->form1->isVisible());
    // Templates are stored under programDir, so an empty folder means that the ticked template was
    // not written ahead of the failing read-me.
    QVERIFY(QDir(wizard_->programDir.path()).isEmpty());

    // The wizard goes on working: the next Finish into a good folder writes.
    setDestination(out.path() + u"/"_s);
    // Another name is needed because in the second row the folder "Read Me.txt" still stands in
    // out and would stop the default name again.
    wizard_->child<QComboBox>(u"Combo7"_s)->setEditText(u"second"_s);
    QTest::mouseClick(wizard_->child(u"Check1"_s), Qt::LeftButton); // off again
    wizard_->click(u"Command1"_s);
    // The count covers the whole test, so 1 means that the refused Finish added nothing to it.
    QCOMPARE(ends_->count(), 1);
    QVERIFY(QFile::exists(out.path() + u"/second.txt"_s));
}

void TestFinish::shouldRefuseATitleThatCannotNameATemplate()
{
    wizard_->click(u"Command1"_s);
    QTest::keyClicks(wizard_->child(u"title"_s), u"../escape"_s);
    goToLastPage();
    QTemporaryDir out;
    setDestination(out.path() + u'/');
    // It is the template that takes its file name from the title, so without this tick the title
    // would not have to serve as a name.
    QTest::mouseClick(wizard_->child(u"Check1"_s), Qt::LeftButton);
    const settei before = wizard_->form1->gather();

    QString warning;
    answerMessageBox(pressDefault(), &warning);
    wizard_->click(u"Command1"_s);

    QCOMPARE(ends_->count(), 0);
    QVERIFY2(warning.contains(u"テンプレート"_s), qPrintable(warning));
    // The expected reason comes from templateNameRefusal() itself, so a change of its wording does
    // not break the test, while a message that leaves the reason out does.
    QVERIFY(warning.contains(templateNameRefusal(u"../escape"_s)));
    // The destination was typed with its slash, so unlike in the test above the settings have to
    // be equal without any adjustment.
    QCOMPARE(wizard_->form1->gather(), before);
    // Nothing at all was written: neither the read-me nor a template.
    QVERIFY(QDir(out.path()).isEmpty());
    QVERIFY(QDir(wizard_->programDir.path()).isEmpty());
    // A "../" applied to a folder directly under programDir would lead here, so this is where such
    // a title would have left its template.
    QVERIFY(!QFile::exists(wizard_->programDir.path() + u"/escape.tmp"_s));
}

void TestFinish::shouldAskBeforeWritingCharactersThatBecomeQuestionMarks_data()
{
    // Holds the text on the button, which is how pressButton() is told which one to press.
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("written");
    QTest::newRow("write anyway") << u"書き込む"_s << true;
    QTest::newRow("go back") << u"戻る"_s << false;
}

void TestFinish::shouldAskBeforeWritingCharactersThatBecomeQuestionMarks()
{
    QFETCH(QString, answer);
    QFETCH(bool, written);
    wizard_->click(u"Command1"_s);
    auto *title = wizard_->child<QLineEdit>(u"title"_s);
    // Neither U+20BB7 nor the euro sign has a place in code page 932, while A and B do. The first
    // takes two UTF-16 units, so it also tests that pairs are treated as one character.
    title->setText(u"A\U00020BB7B€"_s);
    goToLastPage();
    QTemporaryDir out;
    setDestination(out.path() + u'/');
    const settei before = wizard_->form1->gather();

    QString question;
    answerMessageBox(pressButton(answer), &question);
    wizard_->click(u"Command1"_s);

    // The question has to show the character itself and, in the next check, its code, which still
    // tells the reader what is meant when the font has no glyph for it.
    QVERIFY2(question.contains(u"\U00020BB7"_s), qPrintable(question));
    QVERIFY(question.contains(u"U+20BB7"_s));
    QVERIFY(question.contains(u"€"_s));
    QVERIFY(question.contains(u"「?」"_s));
    // Where they stand: the title, which without a template only the read-me holds.
    QVERIFY(question.contains(u"「ソフトウェアのタイトル」欄: Read Meだけ"_s));
    const QString path = out.path() + u"/Read Me.txt"_s;
    if (written) {
        QCOMPARE(ends_->count(), 1);
        const QByteArray file = readFile(path);
        QCOMPARE(file, platform::encodeCp932(composeReadme(before)) + "\r\n");
        QVERIFY(file.contains(" A?B?\r\n"));
    } else {
        QCOMPARE(ends_->count(), 0);
        QVERIFY(!QFile::exists(path));
        // Going back keeps the title as typed, with the characters that cannot be written.
        QCOMPARE(wizard_->form1->gather(), before);
        QCOMPARE(wizard_->form1->page(), qint16(5));
    }
}

void TestFinish::shouldOfferToCreateAMissingDestinationFirst_data()
{
    QTest::addColumn<QString>("answer"); // a button's objectName, or "Escape"
    QTest::addColumn<bool>("refusedTitle");
    QTest::addColumn<bool>("written");
    QTest::newRow("作成する: made with its parent and written") << u"create"_s << false << true;
    QTest::newRow("戻る: nothing made or written") << u"back"_s << false << false;
    QTest::newRow("Escape is 戻る") << u"Escape"_s << false << false;
    // This title would be refused and also holds an unmappable character, so three boxes could
    // open. Going back from the first must leave the other two unseen.
    QTest::newRow("first, before the title and the characters") << u"back"_s << true << false;
}

void TestFinish::shouldOfferToCreateAMissingDestinationFirst()
{
    QFETCH(QString, answer);
    QFETCH(bool, refusedTitle);
    QFETCH(bool, written);
    if (refusedTitle) {
        // Refused as a template name, and holding a character that becomes "?".
        wizard_->click(u"Command1"_s);
        // The slash is what a template name cannot have, and the euro sign is what code page 932
        // cannot hold.
        wizard_->child<QLineEdit>(u"title"_s)->setText(u"a/b€"_s);
    }
    goToLastPage();
    if (refusedTitle)
        QTest::mouseClick(wizard_->child(u"Check1"_s), Qt::LeftButton);
    QTemporaryDir out;
    // Two levels are missing, so creating the destination has to make "new" before "deeper".
    const QString destination = out.path() + u"/new/deeper/"_s;
    setDestination(destination);
    const settei before = wizard_->form1->gather();

    // Every box that opens is noted; the question is answered, any other
    // box closed with its default button.
    QStringList boxes;
    QString question;
    QString defaultButton;
    // The timer fires inside the event loop that the open box runs, so it can work while the click
    // on Command1 is still waiting. It is declared after the variables its slot refers to and is
    // therefore destroyed before them.
    QTimer poll;
    poll.setInterval(10);
    connect(&poll, &QTimer::timeout, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // The timer may fire before a box has opened or after it has closed; such a tick is passed
        // over.
        if (!box)
            return;
        // A name is added at every tick that finds a box, so a second box, or one that stays open
        // after its answer, makes the list longer than the single entry expected below.
        boxes << box->objectName();
        // A box of another kind is closed at once. Finish can then return, and the test fails on
        // the list of names instead of waiting forever.
        if (box->objectName() != u"missingDestinationQuestion"_s) {
            box->reject();
            return;
        }
        question = shownText(box);
        defaultButton = box->defaultButton()->objectName();
        if (answer == u"Escape"_s)
            QTest::keyClick(box, Qt::Key_Escape);
        else
            box->findChild<QPushButton *>(answer)->click();
    });
    // Started before the click, which does not return while a box is open.
    poll.start();
    wizard_->click(u"Command1"_s);
    poll.stop();

    QCOMPARE(defaultButton, u"back"_s);
    // Exactly one entry. In the row with the bad title this proves that neither the refusal nor
    // the character question came before or after it.
    QCOMPARE(boxes, QStringList{u"missingDestinationQuestion"_s});
    QVERIFY2(question.contains(QDir::toNativeSeparators(out.path() + u"/new"_s)),
             qPrintable(question));
    const QString path = destination + u"Read Me.txt"_s;
    if (written) {
        QCOMPARE(ends_->count(), 1);
        // Finding the file in new/deeper also proves that both folders were made. Its content
        // comes from the settings as they stood before the question.
        QCOMPARE(readFile(path), platform::encodeCp932(composeReadme(before)) + "\r\n");
    } else {
        QCOMPARE(ends_->count(), 0);
        // Checks the upper of the two folders: without "new" there can be no "deeper" either.
        QVERIFY(!QFileInfo::exists(out.path() + u"/new"_s));
        QCOMPARE(wizard_->form1->gather(), before);
        QVERIFY(wizard_->form1->isVisible());
    }
}

void TestFinish::shouldAskBeforeReplacingAReadme_data()
{
    QTest::addColumn<QByteArray>("old");
    QTest::addColumn<QString>("answer"); // a button's text, or "Escape"
    const QByteArray filled = examples::fixture(u"readme-filled.txt"_s);
    // A file that does not read as text: not one to take up either.
    const QByteArray foreign = "memo\x81\r\n";
    // A filled read-me can be answered in four ways and the foreign file in three, without 更新する,
    // which makes seven rows.
    for (const QString &answer : {u"戻る"_s, u"Escape"_s, u"上書きする"_s, u"更新する"_s})
        QTest::newRow(qPrintable(u"filled read-me, "_s + answer)) << filled << answer;
    for (const QString &answer : {u"戻る"_s, u"Escape"_s, u"上書きする"_s})
        QTest::newRow(qPrintable(u"foreign file, "_s + answer)) << foreign << answer;
}

void TestFinish::shouldAskBeforeReplacingAReadme()
{
    QFETCH(QByteArray, old);
    QFETCH(QString, answer);
    // Tells the two kinds of row apart by content: the filled fixture begins with a line of
    // dashes, the foreign file with "memo".
    const bool updatable = old.startsWith("---");
    fillWorkedExample();
    auto *ver = wizard_->child<QLineEdit>(u"ver"_s);
    // Changed from the 1.00 that fillWorkedExample() typed, so that an update has a new value to
    // put in and the check at the end can recognise it.
    ver->setText(u"1.01"_s);
    QTemporaryDir out;
    const QString path = out.path() + u"/Read Me.txt"_s;
    {
        // The block closes the file before Finish looks at it, so the bytes are no longer held in
        // QFile's buffer.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(old), old.size());
    }
    setDestination(out.path() + u'/');
    const settei before = wizard_->form1->gather();

    QString question;
    QStringList buttons;
    QString defaultButton;
    QString escapeButton;
    bool asked = false;
    // Runs while the click further down is waiting. It notes what the box offers first and answers
    // it last, since the box closes with the answer.
    answerModal<QMessageBox>([&](QMessageBox *box) {
        asked = true;
        QCOMPARE(box->objectName(), u"existingQuestion"_s);
        question = shownText(box);
        for (QAbstractButton *b : box->buttons())
            buttons << b->text();
        // The order of the buttons depends on the platform's style. Sorted by code they come as
        // U+4E0A, U+623B and U+66F4, the order of the lists compared below.
        buttons.sort();
        defaultButton = box->defaultButton()->text();
        escapeButton = box->escapeButton()->text();
        if (answer == u"Escape"_s) {
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        for (QAbstractButton *b : box->buttons())
            if (b->text() == answer)
                b->click();
    });
    wizard_->click(u"Command1"_s);
    // If no box had opened, the function above would not have run and its checks would have been
    // skipped without a failure; the flag rules that out.
    QVERIFY(asked);
    QVERIFY(!QApplication::activeModalWidget());

    // The question names the file and offers what the file allows, 戻る by
    // default and on Escape.
    QVERIFY2(question.contains(QDir::toNativeSeparators(path)), qPrintable(question));
    QCOMPARE(defaultButton, u"戻る"_s);
    QCOMPARE(escapeButton, u"戻る"_s);
    if (updatable) {
        QCOMPARE(buttons, (QStringList{u"上書きする"_s, u"戻る"_s, u"更新する"_s}));
        // It says beforehand which old sections stay, and which go empty.
        QVERIFY(question.contains(u"「ソフト紹介」"_s));
        QVERIFY(question.contains(u"「謝辞」"_s));
        QVERIFY(question.indexOf(u"「ソフト紹介」"_s) < question.indexOf(u"「謝辞」"_s));
    } else {
        QCOMPARE(buttons, (QStringList{u"上書きする"_s, u"戻る"_s}));
        QVERIFY(question.contains(u"更新できません"_s));
        QVERIFY(question.contains(u"2行目"_s));
    }

    const QByteArray now = readFile(path);
    if (answer == u"戻る"_s || answer == u"Escape"_s) {
        QCOMPARE(ends_->count(), 0);
        // Compared byte for byte: answering 戻る or Escape must leave the old read-me exactly as it
        // was.
        QCOMPARE(now, old);
        QCOMPARE(wizard_->form1->gather(), before);
        QCOMPARE(wizard_->form1->page(), qint16(5));
        QVERIFY(wizard_->child(u"Picture2_4"_s)->isVisible());
        // The read-me is the folder's one entry, so no temporary or backup file was left beside
        // it.
        QCOMPARE(examples::entriesUnder(out.path()), QStringList{u"Read Me.txt"_s});
        return;
    }
    QCOMPARE(ends_->count(), 1);
    if (answer == u"上書きする"_s) {
        // Replacing takes nothing over from the old file: the result is the same as in an empty
        // folder.
        QCOMPARE(now, platform::encodeCp932(composeReadme(before)) + "\r\n");
    } else {
        ReadmeDocument doc;
        // The expected update is worked out from the old bytes kept in memory, since the file
        // itself has been rewritten by now.
        QVERIFY(parseReadme(old, doc));
        QCOMPARE(now, updateReadme(doc, before));
        // The author's own text comes through the update, while the next line shows the version
        // changed to 1.01. Both must hold for it to be an update and not a replacement.
        QVERIFY(now.contains(platform::encodeCp932(u"二つ目のメモ。"_s)));
        QVERIFY(now.contains(platform::encodeCp932(u" 【 バージョン 】 1.01\r\n"_s)));
    }
}

void TestFinish::shouldWriteNothingOverAReadmeSavedMeanwhile_data()
{
    QTest::addColumn<QByteArray>("old");
    QTest::addColumn<QString>("answer");
    const QByteArray filled = examples::fixture(u"readme-filled.txt"_s);
    QTest::newRow("filled read-me, 更新する") << filled << u"更新する"_s;
    QTest::newRow("filled read-me, 上書きする") << filled << u"上書きする"_s;
    QTest::newRow("foreign file, 上書きする") << QByteArray("memo\r\n") << u"上書きする"_s;
}

// An editor saves the read-me while the question about it is open: Finish
// does not overwrite that save, says so, and writes nothing, the template
// neither.
void TestFinish::shouldWriteNothingOverAReadmeSavedMeanwhile()
{
    QFETCH(QByteArray, old);
    QFETCH(QString, answer);
    fillWorkedExample();
    QTemporaryDir out;
    const QString path = out.path() + u"/Read Me.txt"_s;
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(old), old.size());
    }
    goToLastPage();
    // The template is ticked, so that its absence at the end says something.
    QTest::mouseClick(wizard_->child(u"Check1"_s), Qt::LeftButton);
    setDestination(out.path() + u'/');

    const QByteArray edited = "saved by an editor\r\n";
    QString warning;
    // The editor's save is played inside the handler, the one moment when the question is open and
    // Finish has already seen the old file.
    answerModal<QMessageBox>([&](QMessageBox *box) {
        QCOMPARE(box->objectName(), u"existingQuestion"_s);
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(edited), edited.size());
        // Closed by hand, because f lives until the handler ends while the button is clicked
        // before that; the new bytes have to be on disk by then.
        f.close();
        // Prepared before the button is clicked, because that click lets Finish go on to its
        // warning.
        answerMessageBox(pressDefault(), &warning);
        for (QAbstractButton *b : box->buttons())
            if (b->text() == answer)
                b->click();
    });
    wizard_->click(u"Command1"_s);

    QCOMPARE(ends_->count(), 0);
    // The editor's bytes are still there, neither replaced nor merged with the wizard's text.
    QCOMPARE(readFile(path), edited);
    QVERIFY2(warning.contains(QDir::toNativeSeparators(path)), qPrintable(warning));
    QVERIFY2(warning.contains(u"ほかのプログラム"_s), qPrintable(warning));
    QVERIFY2(warning.contains(u"どのファイルも書き込んでいません"_s), qPrintable(warning));
    QCOMPARE(examples::entriesUnder(out.path()), QStringList{u"Read Me.txt"_s});
    QVERIFY(QDir(wizard_->programDir.path()).isEmpty());
    QVERIFY(wizard_->form1->isVisible());
}

void TestFinish::shouldTakeUpAReadmeItDidNotWrite_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("fact"); // a line the question lists as taken
    QTest::newRow("GitHub README.md")
        << u"adopt-github.md"_s << u"README.md"_s << u"10行目: Version 1.2.3"_s;
    QTest::newRow("code page 932 Read Me.txt")
        << u"adopt-sjis-brackets.txt"_s << u"Read Me.txt"_s << u"2行目: 【作　者】　山田太郎"_s;
}

// A read-me the program did not write opens into the wizard; the page says
// it was taken up, 完了's question says what 更新する adds and lists the
// lines it replaces, and 更新する writes the plan's update, which reopens as
// the program's own.
void TestFinish::shouldTakeUpAReadmeItDidNotWrite()
{
    QFETCH(QString, fixture);
    QFETCH(QString, name);
    QFETCH(QString, fact);
    QTemporaryDir out;
    const QString path = out.path() + u'/' + name;
    const QByteArray old = examples::fixture(fixture);
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(old), old.size());
    }
    QVERIFY(examples::makeOld(path));
    QVERIFY(wizard_->form1->loadReadme(path));
    auto *said = wizard_->child<QLabel>(u"Label35"_s);
    QVERIFY2(said->text().startsWith(u"取込済: "_s), qPrintable(said->text()));
    QVERIFY2(said->toolTip().contains(u"取り込みます"_s), qPrintable(said->toolTip()));
    // Holds what the opening filled in, before any further change; the expected plan below starts
    // from it.
    const settei opened = wizard_->form1->gather();
    // The headings are compared with those the file's own format finds in the same bytes, and they
    // all have to arrive in List2 in that order.
    QCOMPARE(opened.List2, readmeFormatOfFile(path)->parse(path, old).facts.headings);
    // Worked out before Finish, while the path still holds the old bytes from which the update
    // starts.
    const QByteArray expected = planFinish(opened, wizard_->options().rules).update().bytes;
    // No destination is typed: the opening has set the folder, the name and the format, which is
    // why Finish comes back to the same path.
    goToLastPage();

    QString question;
    answerModal<QMessageBox>([&](QMessageBox *box) {
        question = shownText(box);
        for (QAbstractButton *b : box->buttons())
            if (b->text() == u"更新する"_s)
                b->click();
    });
    wizard_->click(u"Command1"_s);
    QVERIFY2(question.contains(u"取り込みます"_s), qPrintable(question));
    QVERIFY2(question.contains(fact), qPrintable(question));
    QCOMPARE(ends_->count(), 1);
    QCOMPARE(readFile(path), expected);
    // Reads the result once more. It has to open without being adopted, so the next opening treats
    // it as the program's own read-me.
    const ParsedReadme again = readmeFormatOfFile(path)->parse(path, expected);
    QVERIFY(again.opened);
    QVERIFY(!again.adoption.adopted);
}

// The lines taken as headings and facts are tinted in the preview; unticked
// on the welcome page they stay the author's lines, the preview's text and
// tints follow, and 更新する writes that.
void TestFinish::shouldWriteWhatIsLeftUntaken()
{
    QTemporaryDir out;
    const QString path = out.path() + u"/Read Me.txt"_s;
    const QByteArray old = examples::fixture(u"adopt-sjis-brackets.txt"_s);
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(old), old.size());
    }
    QVERIFY(examples::makeOld(path));
    QVERIFY(wizard_->form1->loadReadme(path));
    // isHidden() tells whether the label itself was hidden, whether or not its page is in view,
    // which isVisible() would mix in.
    QVERIFY(!wizard_->child(u"Label37"_s)->isHidden());
    // The preview is opened before any line is unticked, so that the test can watch it follow the
    // change.
    wizard_->click(u"Command4"_s);
    Form3 *preview = wizard_->form1->form3();
    QVERIFY(preview && preview->isVisible());
    const auto lineAt = [&](int line) {
        return preview->text1()->document()->findBlockByNumber(line - 1).text();
    };
    // The five facts' header rows and the two headings.
    const QList<int> before = preview->markedLines();
    QCOMPARE(before.size(), 7);
    // One tint for each marked line: the five facts and two headings make seven.
    QCOMPARE(preview->text1()->extraSelections().size(), 7);
    QVERIFY2(preview->windowTitle().contains(u"見出し・項目として取り込んだ行"_s),
             qPrintable(preview->windowTitle()));
    QVERIFY(std::any_of(before.begin(), before.end(),
                        [&](int l) { return lineAt(l).contains(u"1.05"_s); }));
    QVERIFY(std::any_of(before.begin(), before.end(),
                        [&](int l) { return lineAt(l).trimmed() == u"【はじめに】"_s; }));

    // Untick the version (line 3) and the heading はじめに (line 7).
    QStringList listed;
    // Set up before the label is clicked, and bound by name to the dialog that the label opens.
    answerModal<QDialog>(
        [&](QDialog *dialog) {
            auto *list = dialog->findChild<QListWidget *>(u"adoptedLines"_s);
            for (int i = 0; i < list->count(); ++i) {
                listed << list->item(i)->text();
                const int line = list->item(i)->data(Qt::UserRole).toInt();
                if (line == 3 || line == 7)
                    list->item(i)->setCheckState(Qt::Unchecked);
            }
            dialog->accept();
        },
        u"untakenQuestion"_s);
    wizard_->click(u"Label37"_s);
    // The dialog lists as many lines as the preview tinted.
    QCOMPARE(listed.size(), 7);
    QVERIFY2(listed.contains(u"7行目: 【はじめに】　→ 見出し「はじめに」"_s),
             qPrintable(listed.join(u'\n')));
    const settei s = wizard_->form1->gather();
    // The choice is kept as line numbers of the file, which is how the plan knows which lines to
    // leave alone.
    QCOMPARE(s.opened.untaken, (QList<int>{3, 7}));
    QCOMPARE(s.ver, QString());
    QCOMPARE(s.List2, QStringList{u"使い方"_s});
    // A default heading no longer written is offered on page 3 again.
    QVERIFY(s.List1.contains(u"はじめに"_s));
    QCOMPARE(wizard_->child<QLineEdit>(u"ver"_s)->text(), QString());

    // Read without waiting: the preview has to be up to date by the time the click on the label
    // returns.
    const QString text = preview->text1()->toPlainText();
    const QStringList lines = text.split(u'\n');
    QVERIFY2(lines.contains(u"【バージョン】　1.05"_s), qPrintable(text));
    QVERIFY2(lines.contains(u"【はじめに】"_s), qPrintable(text));
    const QList<int> after = preview->markedLines();
    // Seven lines less the two that were unticked.
    QCOMPARE(after.size(), 5);
    QCOMPARE(preview->text1()->extraSelections().size(), 5);
    for (int line : after)
        QVERIFY2(lineAt(line) != u"【はじめに】"_s && !lineAt(line).contains(u"1.05"_s),
                 qPrintable(lineAt(line)));

    const QByteArray expected = planFinish(s, wizard_->options().rules).update().bytes;
    goToLastPage();
    answerModal<QMessageBox>([&](QMessageBox *box) {
        for (QAbstractButton *b : box->buttons())
            if (b->text() == u"更新する"_s)
                b->click();
    });
    wizard_->click(u"Command1"_s);
    QCOMPARE(ends_->count(), 1);
    QCOMPARE(readFile(path), expected);
    const ParsedReadme again = readmeFormatOfFile(path)->parse(path, expected);
    QVERIFY(again.opened);
    QVERIFY(!again.adoption.adopted);
    QCOMPARE(again.facts.headings, QStringList{u"使い方"_s});
    QCOMPARE(again.facts.values.at(2), QString());
    // Split into whole lines, so the two checks below need the author's lines unchanged, wide
    // space and brackets included, and not just their words.
    const QStringList written = decodeReadme(expected, ReadmeEncoding::Cp932).split(u"\r\n"_s);
    QVERIFY(written.contains(u"【バージョン】　1.05"_s));
    QVERIFY(written.contains(u"【はじめに】"_s));
}

// Makes a main() with a QApplication and runs the private slots as tests. The .moc file is
// included below because a class with Q_OBJECT that is declared in a .cpp file has its generated
// code compiled along with it.
QTEST_MAIN(TestFinish)
#include "tst_form1_finish.moc"
