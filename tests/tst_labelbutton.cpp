// The label buttons of the main window: which mouse gestures click them,
// how the keyboard reaches and presses them, and how assistive technology
// sees and presses them.

#include "tst_form1_support.h"

#include "ui/labelbutton.h"
#include "ui/sectioneditor.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tsuzuri;
using namespace tsuzuri::testing;

// Plays mouse, key and accessibility input to the LabelButton widgets of the wizard and counts
// their clicked signals with a QSignalSpy. Where a press has an effect, that is checked as well: a
// form opened, a dialog shown, an entry moved between the lists. The tests show the window
// themselves, directly or through openPage3, before they send input, and reach later pages by
// clicking Command1. The rows of a test come from the data function paired with it by name.
class TestLabelButton : public WizardTestCase
{
    Q_OBJECT

private slots:
    void shouldCountOneClickPerLabelButtonGesture_data();
    void shouldCountOneClickPerLabelButtonGesture();
    void shouldReachAndPressEveryLabelButtonByKeys_data();
    void shouldReachAndPressEveryLabelButtonByKeys();
    void shouldPresentEachLabelButtonAsAButtonNamedByItsCaption_data();
    void shouldPresentEachLabelButtonAsAButtonNamedByItsCaption();
    void shouldPressALabelButtonThroughAssistiveTechnology();

private:
    // Shows the main window on page 3, where the section list buttons are.
    bool openPage3();
    QListWidget *list1() const { return wizard_->child<QListWidget>(u"List1"_s); }
    QListWidget *list2() const { return wizard_->child<QListWidget>(u"List2"_s); }
};

// Reports failure through its result, so that the caller's QVERIFY stops the test itself. The
// window is shown first; three clicks from page 0 then lead to page 3, so it is meant for a wizard
// that has not moved yet.
bool TestLabelButton::openPage3()
{
    if (!wizard_->show())
        return false;
    for (int i = 0; i < 3; ++i)
        wizard_->click(u"Command1"_s);
    return wizard_->form1->page() == 3;
}

// Sequences of mouse events on a label button and the clicks they make. A
// double click comes as press, release, double-click, release, with or
// without a second plain press before the double-click event, depending on
// the system.
enum class Mouse { Press, Release, DoubleClick, ReleaseOutside, RightPress, RightRelease };
// Makes the list known to the meta-type system, through which addColumn and QFETCH carry the
// values of a column.
Q_DECLARE_METATYPE(QList<Mouse>)

void TestLabelButton::shouldCountOneClickPerLabelButtonGesture_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QList<Mouse>>("events");
    QTest::addColumn<int>("clicks");
    using M = Mouse;
    for (const QString &button : {u"Label24"_s, u"Label30"_s}) {
        const auto row = [&](const char *name) -> QTestData & {
            return QTest::newRow(qPrintable(button + u' ' + QLatin1String(name)));
        };
        row("click") << button << QList<M>{M::Press, M::Release} << 1;
        row("double click") << button << QList<M>{M::Press, M::Release, M::DoubleClick, M::Release}
                            << 1;
        // The first press and release make the one click. The second press must not make another:
        // the double-click event that follows it cancels it, and the last release adds nothing.
        // The next row lacks that event and so counts 2.
        row("double click with second press")
            << button << QList<M>{M::Press, M::Release, M::Press, M::DoubleClick, M::Release} << 1;
        row("two separate clicks")
            << button << QList<M>{M::Press, M::Release, M::Press, M::Release} << 2;
        row("released outside") << button << QList<M>{M::Press, M::ReleaseOutside} << 0;
        row("right button") << button << QList<M>{M::RightPress, M::RightRelease} << 0;
        row("press only") << button << QList<M>{M::Press} << 0;
    }
}

void TestLabelButton::shouldCountOneClickPerLabelButtonGesture()
{
    QFETCH(QString, button);
    QFETCH(QList<Mouse>, events);
    QFETCH(int, clicks);
    QVERIFY(wizard_->show());
    auto *label = wizard_->child<LabelButton>(button);
    QVERIFY(label);
    QSignalSpy spy(label, &LabelButton::clicked);
    const QPoint inside = label->rect().center();
    // Five pixels past the lower right corner. The release is still sent to the label, as a widget
    // keeps the mouse while a button is held on it.
    const QPoint outside(label->width() + 5, label->height() + 5);
    for (Mouse m : events) {
        switch (m) {
        case Mouse::Press:
            QTest::mousePress(label, Qt::LeftButton, {}, inside);
            break;
        case Mouse::Release:
            QTest::mouseRelease(label, Qt::LeftButton, {}, inside);
            break;
        case Mouse::ReleaseOutside:
            QTest::mouseRelease(label, Qt::LeftButton, {}, outside);
            break;
        case Mouse::RightPress:
            QTest::mousePress(label, Qt::RightButton, {}, inside);
            break;
        case Mouse::RightRelease:
            QTest::mouseRelease(label, Qt::RightButton, {}, inside);
            break;
        case Mouse::DoubleClick: {
            // Built by hand because QTest::mouseDClick sends presses and releases of its own,
            // which would upset the sequence that the row spells out.
            QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(inside),
                              label->mapToGlobal(QPointF(inside)), Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            QApplication::sendEvent(label, &event);
            break;
        }
        }
    }
    QCOMPARE(spy.count(), clicks);
    // The windows that the clicks opened are one each, however many clicks.
    if (button == u"Label30"_s)
        QCOMPARE(bool(wizard_->form1->form2()), clicks > 0);
    else
        QCOMPARE(bool(wizard_->form1->form4()), clicks > 0);
}

void TestLabelButton::shouldReachAndPressEveryLabelButtonByKeys_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("held");  // the key repeats before it is let go
    QTest::addColumn<bool>("modal"); // the button opens a modal window

    QTest::newRow("Label24 by Space") << 0 << u"Label24"_s << int(Qt::Key_Space) << false << false;
    QTest::newRow("Label33 by Return") << 0 << u"Label33"_s << int(Qt::Key_Return) << false << true;
    QTest::newRow("migi by Space") << 3 << u"migi"_s << int(Qt::Key_Space) << false << false;
    QTest::newRow("hidari by Return") << 3 << u"hidari"_s << int(Qt::Key_Return) << false << false;
    QTest::newRow("migimigi by held Return")
        << 3 << u"migimigi"_s << int(Qt::Key_Return) << true << false;
    QTest::newRow("hidahida by held Space")
        << 3 << u"hidahida"_s << int(Qt::Key_Space) << true << false;
    QTest::newRow("tuika by keypad Enter")
        << 3 << u"tuika"_s << int(Qt::Key_Enter) << false << true;
    QTest::newRow("Label30 by Space") << 4 << u"Label30"_s << int(Qt::Key_Space) << false << false;
}

// Reached by Tab from 次へ, framed while it has the focus, pressed once by
// Space or Enter: the way a Windows push button is.
void TestLabelButton::shouldReachAndPressEveryLabelButtonByKeys()
{
    QFETCH(int, page);
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(bool, held);
    QFETCH(bool, modal);
    QVERIFY(wizard_->show());
    for (int i = 0; i < page; ++i)
        wizard_->click(u"Command1"_s);
    auto *target = wizard_->child<LabelButton>(button);
    QVERIFY(target);
    // Taken once the page shows and before Tab moves the focus, to be compared with the same
    // button when it has the focus.
    const QImage unfocused = target->grab().toImage();

    wizard_->child(u"Command1"_s)->setFocus();
    // The bound of 30 ends the loop when Tab does not get to the button; the comparison after it
    // then fails instead of the test hanging.
    for (int i = 0; i < 30 && QApplication::focusWidget() != target; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), target);
    QVERIFY(target->grab().toImage() != unfocused);

    // The file dialog and the prompt of 追加 are only closed.
    bool opened = false;
    // Set up before the key goes down, because a modal dialog runs its own event loop and would
    // hold up the key call until it is closed. The flag is captured by reference, so it has to
    // outlive the dialog.
    if (modal)
        answerModal<QDialog>([&opened](QDialog *dialog) {
            opened = true;
            dialog->reject();
        });
    QSignalSpy clicked(target, &LabelButton::clicked);
    const Qt::KeyboardModifiers modifiers =
        key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    // Press and release are sent apart so that the repeats of a held key fall between them: one
    // press, five repeats and one release make one click.
    QTest::keyPress(target, Qt::Key(key), modifiers);
    if (held) {
        for (int i = 0; i < 5; ++i) {
            QKeyEvent repeat(QEvent::KeyPress, key, modifiers, QString(), true);
            QApplication::sendEvent(target, &repeat);
        }
    }
    QTest::keyRelease(target, Qt::Key(key), modifiers);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(opened, modal);
    if (button == u"Label24"_s)
        QVERIFY(wizard_->form1->form4());
    if (button == u"Label30"_s)
        QVERIFY(wizard_->form1->form2());
    // The captions keep their text: no access key was added to them.
    QVERIFY(!target->text().contains(u'&'));
}

void TestLabelButton::shouldPresentEachLabelButtonAsAButtonNamedByItsCaption_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");

    QTest::newRow("Label24") << u"Label24"_s << u"テンプレートをロードする"_s;
    QTest::newRow("Label30") << u"Label30"_s << u"..."_s;
    QTest::newRow("migi") << u"migi"_s << u"→"_s;
    QTest::newRow("hidari") << u"hidari"_s << u"←"_s;
    QTest::newRow("migimigi") << u"migimigi"_s << u"→→"_s;
    QTest::newRow("hidahida") << u"hidahida"_s << u"←←"_s;
    QTest::newRow("tuika") << u"tuika"_s << u"追加"_s;
}

void TestLabelButton::shouldPresentEachLabelButtonAsAButtonNamedByItsCaption()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    // Label24 and Label30 are reached by Tab on pages 0 and 4, yet their rows run on page 3 too:
    // role, name and press action have to hold whichever page shows.
    QVERIFY(openPage3());

    auto *button = wizard_->child<LabelButton>(name);
    QVERIFY(button);
    // The result is null for a widget without an accessible interface, so it is checked before
    // use, as is the action interface below, which is null for an object without actions.
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(button);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::Button);
    QCOMPARE(iface->text(QAccessible::Name), caption);
    QVERIFY(iface->state().focusable);
    QAccessibleActionInterface *actions = iface->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    // Reached by Tab; a click leaves the focus where it was.
    QCOMPARE(button->focusPolicy(), Qt::TabFocus);
}

void TestLabelButton::shouldPressALabelButtonThroughAssistiveTechnology()
{
    QVERIFY(openPage3());
    // B, at index 1, is the entry clicked. Pressing migi takes it out of List1, leaving A and C,
    // puts it in List2 and makes idou() return it.
    fill(list1(), {u"A"_s, u"B"_s, u"C"_s});
    clickEntry(list1(), 1);
    auto *migi = wizard_->child<LabelButton>(u"migi"_s);
    QSignalSpy clicked(migi, &LabelButton::clicked);
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(migi);
    QVERIFY(iface && iface->actionInterface());
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(entries(list1()), (QStringList{u"A"_s, u"C"_s}));
    QCOMPARE(entries(list2()), QStringList{u"B"_s});
    QCOMPARE(wizard_->form1->editor()->idou(), u"B"_s);

    // A button on a page that is not showing cannot be pressed.
    wizard_->click(u"Command2"_s);
    QVERIFY(!migi->isVisible());
    // Drops the signal counted above, so that the 0 below stands for the second attempt alone. The
    // interface fetched earlier serves again, as the button is hidden but still exists.
    clicked.clear();
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(clicked.count(), 0);
}

QTEST_MAIN(TestLabelButton)
#include "tst_labelbutton.moc"
