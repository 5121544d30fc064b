// The keyboard as on Windows: Enter or Return presses the button that has the
// focus, in every window; Tab goes from 次へ into the page that shows; the
// lists mark the entry that has the focus. (Enter in a text box pressing
// nothing is tst_form1's.)

#include "tst_form1_support.h"

#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tsuzuri;
using namespace tsuzuri::testing;

// Sends synthetic key events to a shown wizard and checks what they cause: the page number of
// form1, the count of ends_, the widget that has the focus and the pixels of a list entry. A data
// function gives the rows, and the test it is paired with by name fetches them. Tests that need a
// later page get there through goToPage, so whatever must be in place before the move is set ahead
// of that call.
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

    // The shared tail of the later pages. It ends at Command1, where the test starts, so a row
    // covers one full round of Tab.
    const QStringList buttons = {u"Command3"_s, u"Command4"_s, u"Command2"_s, u"Command1"_s};
    QTest::newRow("welcome: the two label buttons")
        << 0
        << QStringList{u"Label24"_s, u"Label33"_s, u"Command3"_s, u"Command4"_s, u"Command1"_s};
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

// Supplies main() with a QApplication. The moc file follows because a Q_OBJECT class defined in a
// .cpp file needs its generated code in the same unit.
QTEST_MAIN(TestKeys)
#include "tst_keys.moc"
