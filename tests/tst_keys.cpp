// The keyboard as on Windows: Enter or Return presses the button that has the
// focus, in every window; Tab goes from 次へ into the page that shows; the
// lists mark the entry that has the focus. (Enter in a text box pressing
// nothing is tst_form1's.)

#include "tst_form1_support.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

using namespace Qt::StringLiterals;
using namespace tsuzuri;
using namespace tsuzuri::testing;

class TestKeys : public WizardTestCase
{
    Q_OBJECT

public:
    TestKeys() : WizardTestCase(Start::ShownWizard) {}

private slots:
    void shouldPressTheFocusedButtonOnEnter_data();
    void shouldPressTheFocusedButtonOnEnter();
    void shouldPressOnceForAHeldEnter();
    void shouldPressTheButtonsOfTheOtherWindowsOnEnter_data();
    void shouldPressTheButtonsOfTheOtherWindowsOnEnter();
    void shouldStartWithTheFocusOnNext();
    void shouldTabFromNextIntoThePage_data();
    void shouldTabFromNextIntoThePage();
    void shouldFrameTheListEntryThatHasTheFocus_data();
    void shouldFrameTheListEntryThatHasTheFocus();
    void shouldTakeTheFocusToTheNextPagesFirstField_data();
    void shouldTakeTheFocusToTheNextPagesFirstField();
    void shouldNeverEndOnEnterTabEnterEnter();
    void shouldMoveOnePageForAHeldEnter_data();
    void shouldMoveOnePageForAHeldEnter();
    void shouldLeaveTheQuestionToTheUserForAHeldEnter();
    void shouldCloseOnlyTheOpenDropDownOnEscape_data();
    void shouldCloseOnlyTheOpenDropDownOnEscape();
    void shouldCloseOnlyTheOpenMenuOnEscape();
    void shouldCancelOnEscapeFromEveryControl_data();
    void shouldCancelOnEscapeFromEveryControl();

private:
    void goToPage(int page);
};

// Counts clicks from page 0, so it suits a wizard that has not moved yet: goToPage(3) clicks three
// times and expects page 3. Page 4 is the last target, since a press of Command1 there ends the
// wizard.
void TestKeys::goToPage(int page)
{
    for (int i = 0; i < page; ++i)
        wizard_->click(u"Command1"_s);
    QCOMPARE(wizard_->form1->page(), qint16(page));
}

void TestKeys::shouldPressTheFocusedButtonOnEnter_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("pageAfter");
    QTest::addColumn<int>("endsAfter");

    QTest::newRow("Return on 次へ") << 0 << u"Command1"_s << int(Qt::Key_Return) << 1 << 0;
    QTest::newRow("keypad Enter on 次へ") << 2 << u"Command1"_s << int(Qt::Key_Enter) << 3 << 0;
    QTest::newRow("Return on 前へ") << 2 << u"Command2"_s << int(Qt::Key_Return) << 1 << 0;
    // pageAfter plays no part in the rows with endsAfter 1; the test compares the page just where
    // the wizard goes on.
    QTest::newRow("Return on 完了") << 4 << u"Command1"_s << int(Qt::Key_Return) << 5 << 1;
    QTest::newRow("Return on キャンセル") << 3 << u"Command3"_s << int(Qt::Key_Return) << 3 << 1;
    QTest::newRow("keypad Enter on キャンセル")
        << 1 << u"Command3"_s << int(Qt::Key_Enter) << 1 << 1;
}

void TestKeys::shouldPressTheFocusedButtonOnEnter()
{
    QFETCH(int, page);
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(int, pageAfter);
    QFETCH(int, endsAfter);
    QTemporaryDir out;
    // Set before the pages are passed: the read-me of the 完了 row then lands in the temporary
    // folder, which is removed when out leaves its scope, and the changed value is what makes
    // キャンセル ask.
    wizard_->child<QLineEdit>(u"hozonsaki"_s)->setText(out.path() + u'/');
    goToPage(page);

    auto *target = wizard_->child<QPushButton>(button);
    target->setFocus();
    QVERIFY(target->hasFocus());
    // The destination was changed, so キャンセル asks first.
    if (button == u"Command3"_s)
        answerMessageBox(pressButton(u"終了する"_s), nullptr, u"discardQuestion"_s);
    QSignalSpy clicked(target, &QPushButton::clicked);
    QTest::keyClick(target, Qt::Key(key),
                    key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);

    QCOMPARE(clicked.count(), 1);
    QCOMPARE(ends_->count(), endsAfter);
    if (endsAfter == 0)
        QCOMPARE(wizard_->form1->page(), qint16(pageAfter));
    // 完了 wrote the read-me; キャンセル wrote nothing.
    QCOMPARE(QFile::exists(out.path() + u"/Read Me.txt"_s), page == 4 && button == u"Command1"_s);
}

// A held key gives one plain press and then presses flagged as auto-repeat. From page 0, one press
// leads to page 1; if the five repeats counted too, six presses would run through page 4 and end
// the wizard, which the last two checks would show.
void TestKeys::shouldPressOnceForAHeldEnter()
{
    auto *next = wizard_->child<QPushButton>(u"Command1"_s);
    next->setFocus();
    QTest::keyClick(next, Qt::Key_Return);
    for (int i = 0; i < 5; ++i) {
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, u"\r"_s, true);
        QApplication::sendEvent(next, &repeat);
        // An ignored key event is passed on to the parent widget, so the button has to accept a
        // repeat that it does not act on.
        QVERIFY(repeat.isAccepted());
    }
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, u"\r"_s);
    QApplication::sendEvent(next, &release);
    QCOMPARE(wizard_->form1->page(), qint16(1));
    QCOMPARE(ends_->count(), 0);
}

void TestKeys::shouldPressTheButtonsOfTheOtherWindowsOnEnter_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("opener");
    // The page also picks the form in the test: 4 looks up form2, another value form4.
    QTest::newRow("Form2, the folder chooser") << 4 << u"Label30"_s;
    QTest::newRow("Form4, the template dialog") << 0 << u"Label24"_s;
}

void TestKeys::shouldPressTheButtonsOfTheOtherWindowsOnEnter()
{
    QFETCH(int, page);
    QFETCH(QString, opener);
    goToPage(page);
    const QString hozonsaki = wizard_->child<QLineEdit>(u"hozonsaki"_s)->text();
    wizard_->click(opener);
    QWidget *form = page == 4 ? static_cast<QWidget *>(wizard_->form1->form2())
                              : static_cast<QWidget *>(wizard_->form1->form4());
    QVERIFY(form);
    QVERIFY(QTest::qWaitForWindowExposed(form));
    QPointer<QWidget> guard(form);

    // キャンセル closes the window as its close box does, and touches nothing.
    auto *cancel = form->findChild<QPushButton *>(u"Command2"_s);
    QVERIFY(cancel);
    QCOMPARE(cancel->text(), u"キャンセル"_s);
    form->activateWindow();
    cancel->setFocus();
    QSignalSpy clicked(cancel, &QPushButton::clicked);
    QTest::keyClick(cancel, Qt::Key_Return);
    QCOMPARE(clicked.count(), 1);
    // Keeps the event loop running until the form is destroyed, since that may come after the
    // click has returned; the QPointer turns null at that moment.
    QTRY_VERIFY(!guard);
    QCOMPARE(wizard_->child<QLineEdit>(u"hozonsaki"_s)->text(), hozonsaki);
    QCOMPARE(ends_->count(), 0);
}

void TestKeys::shouldStartWithTheFocusOnNext()
{
    QCOMPARE(QApplication::focusWidget(), wizard_->child(u"Command1"_s));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(wizard_->form1->page(), qint16(1));
}

void TestKeys::shouldTabFromNextIntoThePage_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("ring"); // from 次へ on, Tab after Tab

    const QStringList buttons = {u"Command3"_s, u"Command4"_s, u"Command2"_s, u"Command1"_s};
    QTest::newRow("welcome: the three label buttons, in reading order")
        << 0 << QStringList{u"Label24"_s,  u"Label36"_s,  u"Label33"_s,
                            u"Command3"_s, u"Command4"_s, u"Command1"_s};
    QTest::newRow("title settings 1")
        << 1 << QStringList{u"sakusya"_s, u"title"_s, u"ver"_s, u"nitiji"_s} + buttons;
    QTest::newRow("sections: 追加できる項目 first, the buttons between the lists")
        << 3
        << QStringList{u"List1"_s,    u"migi"_s,  u"hidari"_s, u"migimigi"_s,
                       u"hidahida"_s, u"tuika"_s, u"List2"_s} +
               buttons;
    QTest::newRow("other settings")
        << 4
        << QStringList{u"Combo5"_s,    u"Combo6"_s,  u"Combo7"_s, u"Combo8"_s,
                       u"hozonsaki"_s, u"Label30"_s, u"Check1"_s} +
               buttons;
}

void TestKeys::shouldTabFromNextIntoThePage()
{
    QFETCH(int, page);
    QFETCH(QStringList, ring);
    // The user clicks 次へ, which takes the focus.
    goToPage(page);
    QWidget *next = wizard_->child(u"Command1"_s);
    next->setFocus();

    QStringList reached;
    // One Tab per expected name, sent to whichever widget has the focus by then. A nameless widget
    // counts under its parent's name, and a wrong stop shows as a difference in the final
    // comparison.
    for (qsizetype i = 0; i < ring.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *focus = QApplication::focusWidget();
        // A combo's text field has the focus for its combo.
        if (focus && !focus->objectName().isEmpty())
            reached << focus->objectName();
        else if (focus && focus->parentWidget())
            reached << focus->parentWidget()->objectName();
    }
    QCOMPARE(reached, ring);
}

void TestKeys::shouldFrameTheListEntryThatHasTheFocus_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<bool>("selected");
    // Tab makes an entry current without selecting it, while the setCurrentRow call for List2
    // selects it too, hence the two values.
    QTest::newRow("List1, reached by Tab") << u"List1"_s << false;
    QTest::newRow("List2, the entry selected too") << u"List2"_s << true;
}

void TestKeys::shouldFrameTheListEntryThatHasTheFocus()
{
    QFETCH(QString, list);
    QFETCH(bool, selected);
    // Takes the present settings and replaces just List2, so the rest is applied as it was. Three
    // entries leave one after row 1, which the check of the neighbouring entry needs.
    settei s = wizard_->form1->gather();
    s.List2 = {u"A"_s, u"B"_s, u"C"_s};
    wizard_->form1->apply(s);
    goToPage(3);
    auto *view = wizard_->child<QListWidget>(list);
    // The middle of an entry's left edge, and a point just inside it: a
    // frame makes them differ, a plain entry has one colour there.
    const auto edgeAndInside = [view](int row) {
        // visualItemRect gives viewport coordinates, so the viewport is what is grabbed. The image
        // is in device pixels: at a ratio of 2 the points (0, 10) and (1, 10) are read at (0, 20)
        // and (2, 20).
        const QImage image = view->viewport()->grab().toImage();
        const QRect rect = view->visualItemRect(view->item(row));
        const qreal ratio = image.devicePixelRatio();
        const QPoint edge(rect.left(), rect.center().y());
        return std::pair{image.pixelColor(edge * ratio),
                         image.pixelColor((edge + QPoint(1, 0)) * ratio)};
    };

    if (list == u"List1"_s) {
        wizard_->child(u"Command1"_s)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    } else {
        view->setFocus();
        view->setCurrentRow(1);
    }
    QVERIFY(view->hasFocus());
    const int row = view->currentRow();
    // currentRow() is -1 without a current entry, and item(-1) below would give a null pointer.
    QVERIFY(row >= 0);
    QCOMPARE(view->item(row)->isSelected(), selected);
    const QColor mark =
        view->palette().color(selected ? QPalette::HighlightedText : QPalette::Text);
    const auto [edge, inside] = edgeAndInside(row);
    QCOMPARE(edge, mark);
    QVERIFY(inside != mark);
    const auto [otherEdge, otherInside] = edgeAndInside(row + 1);
    QCOMPARE(otherEdge, otherInside);

    // Without the focus the frame goes.
    wizard_->child(u"Command1"_s)->setFocus();
    const auto [edgeAfter, insideAfter] = edgeAndInside(row);
    QCOMPARE(edgeAfter, insideAfter);
}

namespace {

// The control that has the focus, by its name; a combo's text field by its
// combo's.
QString focusName()
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return QString();
    if (focus->objectName().isEmpty() && focus->parentWidget())
        return focus->parentWidget()->objectName();
    return focus->objectName();
}

} // namespace

void TestKeys::shouldTakeTheFocusToTheNextPagesFirstField_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("pageAfter");
    QTest::addColumn<QString>("focusAfter");
    QTest::addColumn<QString>("tabbedTo"); // where the first Tab then goes
    QTest::newRow("Enter in sakusya") << 1 << u"sakusya"_s << 2 << u"Combo1"_s << u"Combo2"_s;
    QTest::newRow("Enter in nitiji") << 1 << u"nitiji"_s << 2 << u"Combo1"_s << u"Combo2"_s;
    QTest::newRow("Enter in Combo3") << 2 << u"Combo3"_s << 3 << u"List1"_s << u"migi"_s;
    QTest::newRow("Enter in mail") << 2 << u"mail"_s << 3 << u"List1"_s << u"migi"_s;
    // An empty destination: 完了 returns, and the page shows again.
    QTest::newRow("Enter in hozonsaki, 完了 returning")
        << 4 << u"hozonsaki"_s << 5 << u"Combo5"_s << u"Combo6"_s;
    // On a button of the row the focus stays.
    QTest::newRow("Enter on 次へ") << 0 << u"Command1"_s << 1 << u"Command1"_s << u"sakusya"_s;
    QTest::newRow("Enter on 前へ") << 2 << u"Command2"_s << 1 << u"Command2"_s << u"Command1"_s;
}

// Enter in a text box presses 次へ, and the page it shows gets the focus:
// never キャンセル or プレビュー, where hiding the old page would leave it.
void TestKeys::shouldTakeTheFocusToTheNextPagesFirstField()
{
    QFETCH(int, page);
    QFETCH(QString, from);
    QFETCH(int, pageAfter);
    QFETCH(QString, focusAfter);
    QFETCH(QString, tabbedTo);
    wizard_->child<QLineEdit>(u"hozonsaki"_s)->clear();
    goToPage(page);
    QWidget *target = wizard_->child(from);
    target->setFocus();
    QTest::keyClick(wizard_->form1->windowHandle(), Qt::Key_Return);
    QCOMPARE(wizard_->form1->page(), qint16(pageAfter));
    QCOMPARE(focusName(), focusAfter);
    QTest::keyClick(wizard_->form1->windowHandle(), Qt::Key_Tab);
    QCOMPARE(focusName(), tabbedTo);
    QCOMPARE(ends_->count(), 0);
}

// From a fresh start: Enter goes to page 1, Tab into its first box, and the
// next two Enters go on two pages; nothing ends the program.
void TestKeys::shouldNeverEndOnEnterTabEnterEnter()
{
    QWindow *window = wizard_->form1->windowHandle();
    QTest::keyClick(window, Qt::Key_Return);
    QTest::keyClick(window, Qt::Key_Tab);
    QCOMPARE(focusName(), u"sakusya"_s);
    QTest::keyClick(window, Qt::Key_Return);
    QTest::keyClick(window, Qt::Key_Return);
    QCOMPARE(ends_->count(), 0);
    QCOMPARE(wizard_->form1->page(), qint16(3));
    QVERIFY(!QApplication::activeModalWidget());
}

void TestKeys::shouldMoveOnePageForAHeldEnter_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("pageAfter");
    // X11 repeats a held key as a release and a press of the same time,
    // which Qt tells as a repeat only when it finds the press queued behind
    // the release: on a busy moment each comes as a key of its own.
    QTest::addColumn<bool>("untoldPairs");
    for (const bool pairs : {false, true}) {
        const QString how = pairs ? u", repeats untold"_s : QString();
        const auto row = [&](const QString &name) -> QTestData & {
            return QTest::newRow(qPrintable(name + how));
        };
        row(u"on 次へ at the start"_s) << 0 << u"Command1"_s << 1 << pairs;
        row(u"in sakusya"_s) << 1 << u"sakusya"_s << 2 << pairs;
        row(u"in Combo1"_s) << 2 << u"Combo1"_s << 3 << pairs;
        // Page 3 shows with the focus in 追加できる項目, where Enter moves a
        // heading: the repeats move none.
        row(u"in mail, on into the sections"_s) << 2 << u"mail"_s << 3 << pairs;
        row(u"on 前へ"_s) << 3 << u"Command2"_s << 2 << pairs;
    }
}

// A held key as X11 sends it when Qt cannot tell the repeats: a press, then
// pairs of a release and a press that share their time, none marked as a
// repeat, then the release; each to the control that has the focus then.
static void holdKeyUntold(Qt::Key key, int repeats = 10)
{
    const QString text = u"\r"_s;
    ulong time = 100000;
    const auto send = [&](QEvent::Type type) {
        QWidget *focus = QApplication::focusWidget();
        if (!focus)
            return;
        QKeyEvent event(type, key, Qt::NoModifier, text, false);
        event.setTimestamp(time);
        QApplication::sendEvent(focus, &event);
    };
    send(QEvent::KeyPress);
    time += 660;
    for (int i = 0; i < repeats; ++i, time += 40) {
        QTest::qWait(5);
        send(QEvent::KeyRelease);
        send(QEvent::KeyPress);
    }
    QTest::qWait(5);
    time += 17;
    send(QEvent::KeyRelease);
    QTest::qWait(5);
}

// Key down, its repeats, key up: one page on, whatever has the focus after
// the first press, and no other button pressed.
void TestKeys::shouldMoveOnePageForAHeldEnter()
{
    QFETCH(int, page);
    QFETCH(QString, from);
    QFETCH(int, pageAfter);
    QFETCH(bool, untoldPairs);
    goToPage(page);
    const QStringList list2 = entries(wizard_->child<QListWidget>(u"List2"_s));
    std::map<QString, std::unique_ptr<QSignalSpy>> spies;
    for (QPushButton *button : wizard_->form1->findChildren<QPushButton *>())
        spies[button->objectName()] = std::make_unique<QSignalSpy>(button, &QPushButton::clicked);
    wizard_->child(from)->setFocus();

    if (untoldPairs)
        holdKeyUntold(Qt::Key_Return);
    else
        holdKey(wizard_->form1->windowHandle(), Qt::Key_Return);

    QCOMPARE(wizard_->form1->page(), qint16(pageAfter));
    QCOMPARE(ends_->count(), 0);
    QVERIFY(!wizard_->form1->form3());
    QCOMPARE(entries(wizard_->child<QListWidget>(u"List2"_s)), list2);
    for (const auto &[name, spy] : spies)
        QCOMPARE(spy->count(), from.startsWith(u"Command"_s) && name == from             ? 1
                               : !from.startsWith(u"Command"_s) && name == u"Command1"_s ? 1
                                                                                         : 0);
    // A press after the release counts again.
    if (pageAfter == 3) {
        QTest::keyClick(wizard_->form1->windowHandle(), Qt::Key_Return);
        QCOMPARE(entries(wizard_->child<QListWidget>(u"List2"_s)).size(), list2.size() + 1);
    }
}

// 完了 asks about the read-me that stands at the destination: the repeats of
// the Enter that pressed it answer nothing, not even 戻る, the default.
void TestKeys::shouldLeaveTheQuestionToTheUserForAHeldEnter()
{
    QTemporaryDir out;
    QFile standing(out.path() + u"/Read Me.txt"_s);
    QVERIFY(standing.open(QIODevice::WriteOnly));
    standing.write("not a read-me\r\n");
    standing.close();
    wizard_->child<QLineEdit>(u"hozonsaki"_s)->setText(out.path() + u'/');
    goToPage(4);
    wizard_->child(u"hozonsaki"_s)->setFocus();

    bool stayedOpen = false;
    answerModal<QMessageBox>(
        [&stayedOpen](QMessageBox *box) {
            QWindow *window = box->windowHandle();
            for (int i = 0; i < 20; ++i) {
                qt_handleKeyEvent(window, QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, u"\r"_s,
                                  true);
                QCoreApplication::processEvents();
            }
            stayedOpen = box->isVisible() && !box->clickedButton();
            QTest::keyRelease(window, Qt::Key_Return);
            box->findChild<QPushButton *>(u"back"_s)->click();
        },
        u"existingQuestion"_s);
    QTest::keyPress(wizard_->form1->windowHandle(), Qt::Key_Return);
    QVERIFY(stayedOpen);
    QCOMPARE(ends_->count(), 0);
    QCOMPARE(wizard_->form1->page(), qint16(5));
}

// Every choice of every page, its drop-down open: Escape, sent to the
// window as the system sends it, closes the drop-down and nothing else; a
// held Escape's repeats cancel nothing either.
void TestKeys::shouldCloseOnlyTheOpenDropDownOnEscape_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("combo");
    for (int n = 1; n <= 4; ++n)
        QTest::newRow(qPrintable(u"Combo%1"_s.arg(n))) << 2 << u"Combo%1"_s.arg(n);
    for (int n = 5; n <= 8; ++n)
        QTest::newRow(qPrintable(u"Combo%1"_s.arg(n))) << 4 << u"Combo%1"_s.arg(n);
}

void TestKeys::shouldCloseOnlyTheOpenDropDownOnEscape()
{
    QFETCH(int, page);
    QFETCH(QString, combo);
    goToPage(page);
    auto *box = wizard_->child<QComboBox>(combo);
    QVERIFY(box);
    const QString before = box->currentText();
    box->setFocus();
    // Alt+Down opens the drop-down, as F4 does on Windows.
    QTest::keyClick(wizard_->form1->windowHandle(), Qt::Key_Down, Qt::AltModifier);
    QTRY_VERIFY(box->view()->isVisible());
    QTRY_VERIFY(QApplication::activePopupWidget());

    QWindow *window = wizard_->form1->windowHandle();
    QTest::keyPress(window, Qt::Key_Escape);
    QTRY_VERIFY(!box->view()->isVisible());
    QCOMPARE(ends_->count(), 0);
    // Held: the first press closes it, the repeats reach the wizard.
    QTest::keyClick(window, Qt::Key_Down, Qt::AltModifier);
    QTRY_VERIFY(box->view()->isVisible());
    holdKey(window, Qt::Key_Escape);
    QTRY_VERIFY(!box->view()->isVisible());

    QCOMPARE(ends_->count(), 0);
    QVERIFY(wizard_->form1->isVisible());
    QCOMPARE(wizard_->form1->page(), qint16(page));
    QCOMPARE(box->currentText(), before);
    QVERIFY(!QApplication::activeModalWidget());
    // The Escape that reaches the wizard is キャンセル again.
    QTest::keyClick(window, Qt::Key_Escape);
    QCOMPARE(ends_->count(), 1);
}

void TestKeys::shouldCloseOnlyTheOpenMenuOnEscape()
{
    goToPage(1);
    auto *title = wizard_->child<QLineEdit>(u"title"_s);
    title->setFocus();
    QPointer<QMenu> menu = title->createStandardContextMenu();
    menu->popup(title->mapToGlobal(QPoint(4, 4)));
    QTRY_VERIFY(QApplication::activePopupWidget() == menu);
    QTest::keyClick(wizard_->form1->windowHandle(), Qt::Key_Escape);
    QTRY_VERIFY(!menu->isVisible());
    QCOMPARE(ends_->count(), 0);
    delete menu;
    QTest::keyClick(wizard_->form1->windowHandle(), Qt::Key_Escape);
    QCOMPARE(ends_->count(), 1);
}

// Escape with the focus anywhere in the wizard is キャンセル: nothing was
// changed, so the program ends at once.
void TestKeys::shouldCancelOnEscapeFromEveryControl_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("control");
    const QStringList buttons = {u"Command1"_s, u"Command3"_s, u"Command4"_s};
    const QList<QStringList> pages = {
        {u"Label24"_s, u"Label36"_s, u"Label33"_s},
        {u"sakusya"_s, u"title"_s, u"ver"_s, u"nitiji"_s},
        {u"Combo1"_s, u"Combo2"_s, u"Combo3"_s, u"Combo4"_s, u"hp"_s, u"mail"_s},
        {u"List1"_s, u"migi"_s, u"tuika"_s, u"List2"_s},
        {u"Combo5"_s, u"Combo6"_s, u"Combo7"_s, u"Combo8"_s, u"hozonsaki"_s, u"Label30"_s,
         u"Check1"_s},
    };
    for (int page = 0; page < pages.size(); ++page)
        for (const QString &control : pages.at(page) + buttons)
            QTest::newRow(qPrintable(u"page %1, %2"_s.arg(page).arg(control))) << page << control;
}

void TestKeys::shouldCancelOnEscapeFromEveryControl()
{
    QFETCH(int, page);
    QFETCH(QString, control);
    goToPage(page);
    QWidget *target = wizard_->child(control);
    QVERIFY(target);
    target->setFocus();
    QVERIFY(target->hasFocus() || target->focusProxy());
    QTest::keyClick(wizard_->form1->windowHandle(), Qt::Key_Escape);
    QCOMPARE(ends_->count(), 1);
}

// Supplies main() with a QApplication. The moc file follows because a Q_OBJECT class defined in a
// .cpp file needs its generated code in the same unit.
QTEST_MAIN(TestKeys)
#include "tst_keys.moc"
