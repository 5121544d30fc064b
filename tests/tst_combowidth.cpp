// Combos fitted to their entries: the drop-down list shows the longest
// entry whole, and a chosen text too wide for the box shows its beginning,
// in the styles the program meets on each system.

#include "tst_form1_support.h"

#include "document/settei.h"
#include "ui/combowidth.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace tsuzuri;
using namespace tsuzuri::testing;

namespace {

// The width of each combo of the main window, Combo1 to Combo7.
constexpr int kComboWidths[7] = {97, 105, 97, 105, 121, 121, 121};

// The left edge of the text cursor in the box as last painted.
int cursorLeft(QLineEdit *edit)
{
    edit->grab(); // paints, which scrolls the text to the cursor
    // The rectangle is in the line edit's own coordinates, so callers can compare its left edge
    // with contentsRect() and width() directly.
    return edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
}

} // namespace

// Each test builds its own window, either with makeCombo() or as a Wizard, and cleanup() puts the
// shared application state back, so the rows do not depend on their order.
class TestComboWidth : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void shouldShowTheLongestEntryWholeInThePopup_data();
    void shouldShowTheLongestEntryWholeInThePopup();
    void shouldShowTheBeginningOfAChosenText_data();
    void shouldShowTheBeginningOfAChosenText();
    void shouldLeaveTypingAtTheCursor();
    void shouldWidenAgainWhenTheEntriesChange();
    void shouldFitEveryComboOfTheMainWindow_data();
    void shouldFitEveryComboOfTheMainWindow();

private:
    // A combo as the main window makes them, on a window of its own.
    QComboBox *makeCombo(int number, bool editable = true);

    // Name of the style in use before a row changes it, read once and set again after every row.
    QString defaultStyle_;
    // Owns the combo and whatever else a test parents to it. Pointers from makeCombo() dangle
    // after the next call or after cleanup().
    std::unique_ptr<QWidget> window_;
};

void TestComboWidth::initTestCase()
{
    defaultStyle_ = QApplication::style()->name();
}

// Runs after a failed row too, since a failing check only leaves the test function early. The
// window goes first, so that noWindowLeft() does not count it; in the Wizard test window_ is
// already empty and the reset does nothing.
void TestComboWidth::cleanup()
{
    window_.reset();
    QApplication::setStyle(defaultStyle_);
    QVERIFY(noWindowLeft());
}

// Takes numbers 1 to 7 only, because the number less one indexes kComboWidths: Combo4 reads index
// 3 and is 105 wide. The window is returned unshown, so that a test can fit the combo before
// showing it.
QComboBox *TestComboWidth::makeCombo(int number, bool editable)
{
    window_ = std::make_unique<QWidget>();
    window_->setObjectName(u"testWindow"_s);
    window_->resize(300, 120);
    auto *combo = new QComboBox(window_.get());
    combo->setObjectName(u"Combo%1"_s.arg(number));
    combo->setGeometry(16, 16, kComboWidths[number - 1], 20);
    combo->setEditable(editable);
    // Both settings concern the edit field. With no completer nothing is appended to typed text,
    // which shouldLeaveTypingAtTheCursor() compares letter for letter.
    if (editable) {
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setCompleter(nullptr);
    }
    combo->addItems(choiceList(number));
    combo->setCurrentIndex(0);
    return combo;
}

void TestComboWidth::shouldShowTheLongestEntryWholeInThePopup_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<int>("combo");
    QTest::addColumn<bool>("editable");
    for (const QString &style : stylesToTry()) {
        // Each style gives eight rows: seven editable combos and the list without an edit field,
        // which borrows the entries and width of Combo6.
        for (int n = 1; n <= 7; ++n)
            QTest::addRow("%s, Combo%d", qPrintable(style), n) << style << n << true;
        // A drop-down list without an edit field, as the drive list is.
        QTest::addRow("%s, not editable", qPrintable(style)) << style << 6 << false;
    }
}

void TestComboWidth::shouldShowTheLongestEntryWholeInThePopup()
{
    QFETCH(QString, style);
    QFETCH(int, combo);
    QFETCH(bool, editable);
    // setStyle() returns null for a style name it cannot create, so such a row fails here and does
    // not run in the style set before.
    QVERIFY(QApplication::setStyle(style));
    QComboBox *box = makeCombo(combo, editable);
    fitComboToEntries(box);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));

    // The list has its real width only once it is on screen, hence the wait for it before anything
    // is measured.
    box->showPopup();
    QAbstractItemView *view = box->view();
    QTRY_VERIFY(view->isVisible());
    QWidget *viewport = view->viewport();
    const QFontMetrics metrics(view->font());
    int widest = 0;
    QString longest;
    for (int i = 0; i < box->count(); ++i) {
        const QString text = box->itemText(i);
        // Measures the bare text, without margins. Of equally wide entries the first is kept; it
        // serves only as the failure message below.
        if (metrics.horizontalAdvance(text) > widest) {
            widest = metrics.horizontalAdvance(text);
            longest = text;
        }
        // Every entry as the list draws it, margins and all.
        const QSize needed = view->sizeHintForIndex(box->model()->index(i, 0));
        QVERIFY2(needed.width() <= viewport->width(),
                 qPrintable(u"%1 needs %2, the list is %3 wide"_s.arg(text)
                                .arg(needed.width())
                                .arg(viewport->width())));
    }
    QVERIFY2(widest < viewport->width(), qPrintable(longest));
    QVERIFY(!view->horizontalScrollBar()->isVisible());
    // Never narrower than the box.
    QVERIFY(view->window()->width() >= box->width());
    box->hidePopup();
    QTRY_VERIFY(!view->isVisible());
}

void TestComboWidth::shouldShowTheBeginningOfAChosenText_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<int>("combo");
    QTest::addColumn<QString>("way"); // popup, key, program, Tab (into the box holding it)
    QTest::addColumn<QString>("chosen");
    const QString windows11 = u"Windows 11以降"_s;
    const QString dots(16, QChar(0x30FB));
    for (const QString &style : stylesToTry()) {
        // Four ways for each of two combos give eight rows per style, all ending in the same
        // checks.
        for (const QString &way : {u"popup"_s, u"key"_s, u"program"_s, u"Tab"_s}) {
            QTest::addRow("%s, Combo2, %s", qPrintable(style), qPrintable(way))
                << style << 2 << way << windows11;
            QTest::addRow("%s, Combo6, %s", qPrintable(style), qPrintable(way))
                << style << 6 << way << dots;
        }
    }
}

// Chooses one long entry in the way the row names, then checks that the cursor, and with it the
// visible part of the text, is at the beginning.
void TestComboWidth::shouldShowTheBeginningOfAChosenText()
{
    QFETCH(QString, style);
    QFETCH(int, combo);
    QFETCH(QString, way);
    QFETCH(QString, chosen);
    QVERIFY(QApplication::setStyle(style));
    QComboBox *box = makeCombo(combo);
    fitComboToEntries(box);
    window_->show();
    // Keyboard focus needs an active window; without it the hasFocus() checks of the key and Tab
    // ways would fail.
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    QLineEdit *edit = box->lineEdit();
    const int row = box->findText(chosen);
    // Rules out both -1, for an entry not found, and 0, which is already chosen and would make the
    // choice no change. It also keeps row - 1 valid for the key way.
    QVERIFY(row > 0);
    // Guards the test itself: a text that fits is never scrolled, so the cursor check at the end
    // would prove little.
    QVERIFY2(edit->fontMetrics().horizontalAdvance(chosen) > edit->width(),
             "the text fits the box: nothing to show");

    if (way == u"popup"_s) {
        box->showPopup();
        QAbstractItemView *view = box->view();
        QTRY_VERIFY(view->isVisible());
        const QModelIndex index = box->model()->index(row, 0);
        // An entry further down has its rectangle outside the viewport until it is scrolled in,
        // and the click would miss it.
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
        QTRY_VERIFY(!view->isVisible());
    } else if (way == u"key"_s) {
        // Starts one entry above the wanted one, so that a single Down key lands on it.
        box->setCurrentIndex(row - 1);
        box->setFocus();
        QVERIFY(edit->hasFocus());
        QTest::keyClick(box, Qt::Key_Down);
    } else if (way == u"Tab"_s) {
        // From the field before it, as on the main window's pages.
        auto *before = new QLineEdit(window_.get());
        before->setGeometry(16, 60, 100, 20);
        before->show();
        QWidget::setTabOrder(before, box);
        // Chosen while the box lacks focus, so that the Tab key alone brings the focus in.
        box->setCurrentIndex(row);
        before->setFocus();
        QVERIFY(before->hasFocus());
        QTest::keyClick(before, Qt::Key_Tab);
        QVERIFY(edit->hasFocus());
    } else {
        // Changes only the text in the edit field; the current index stays 0. That is why the
        // check below compares currentText() and not the index.
        box->setEditText(chosen);
    }
    QCOMPARE(box->currentText(), chosen);
    QCoreApplication::processEvents();
    // For the Tab way this holds together with a full selection, so the selection must run from
    // the end back to the start.
    QCOMPARE(edit->cursorPosition(), 0);
    // Tab selects the whole text, so that typing replaces it; it stays so.
    if (way == u"Tab"_s)
        QCOMPARE(edit->selectedText(), chosen);
    // The first character is drawn where the box's text begins.
    QVERIFY2(cursorLeft(edit) <= edit->contentsRect().left() + 8,
             qPrintable(u"the text cursor is at %1"_s.arg(cursorLeft(edit))));
}

// The counterpart of the test above: showing the beginning must not pull the cursor back while the
// user types.
void TestComboWidth::shouldLeaveTypingAtTheCursor()
{
    QComboBox *box = makeCombo(2);
    fitComboToEntries(box);
    window_->show();
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    QLineEdit *edit = box->lineEdit();
    box->setFocus();
    // Removes the text of entry 0, so that the box ends up holding just the typed keys.
    edit->clear();
    const QString typed = u"Windows 2000 SP4 or later"_s;
    QTest::keyClicks(edit, typed);
    QCOMPARE(box->currentText(), typed);
    QCOMPARE(edit->cursorPosition(), typed.size());
    // The end, where the user types, is what shows.
    QVERIFY(cursorLeft(edit) > edit->width() / 2);
}

// fitComboToEntries() is called once, before the entry is added, so the fit has to follow later
// changes by itself. No events are processed in between, so the new width must be there as soon as
// addItem() returns.
void TestComboWidth::shouldWidenAgainWhenTheEntriesChange()
{
    QComboBox *box = makeCombo(4);
    fitComboToEntries(box);
    const int before = box->view()->minimumWidth();
    box->addItem(u"転載は作者の許可を得てからにしてください"_s);
    QVERIFY(box->view()->minimumWidth() > before);
    QCOMPARE(box->view()->minimumWidth(), popupWidthForEntries(box));
}

void TestComboWidth::shouldFitEveryComboOfTheMainWindow_data()
{
    QTest::addColumn<QString>("way"); // popup: chosen from the list; loaded: from a template
    QTest::newRow("chosen from the list") << u"popup"_s;
    QTest::newRow("loaded from a template") << u"loaded"_s;
}

void TestComboWidth::shouldFitEveryComboOfTheMainWindow()
{
    QFETCH(QString, way);
    Wizard wizard;
    QVERIFY(wizard.show());
    // Goes up to Combo8, one more than kComboWidths covers. The test never fits these combos
    // itself, so equal widths show that the main window did.
    for (int n = 1; n <= 8; ++n) {
        auto *combo = wizard.child<QComboBox>(u"Combo%1"_s.arg(n));
        QVERIFY(combo);
        QCOMPARE(combo->view()->minimumWidth(), popupWidthForEntries(combo));
    }

    // Two presses turn from the first page to the third before the list of Combo2 is used.
    wizard.click(u"Command1"_s);
    wizard.click(u"Command1"_s);
    auto *combo2 = wizard.child<QComboBox>(u"Combo2"_s);
    const QString chosen = u"Windows 11以降"_s;
    QLineEdit *edit = combo2->lineEdit();
    QVERIFY2(edit->fontMetrics().horizontalAdvance(chosen) > edit->width(),
             "the text fits the box: nothing to show");
    if (way == u"popup"_s) {
        combo2->showPopup();
        QAbstractItemView *view = combo2->view();
        QTRY_VERIFY(view->isVisible());
        const QModelIndex index = combo2->model()->index(combo2->findText(chosen), 0);
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
        QTRY_VERIFY(!view->isVisible());
    } else {
        // Starting from the window's own settings means that Combo2 is the only field the applied
        // record changes.
        settei s = wizard.form1->gather();
        s.Combo2 = chosen;
        wizard.form1->apply(s);
    }
    QCOMPARE(combo2->currentText(), chosen);
    QCoreApplication::processEvents();
    QCOMPARE(edit->cursorPosition(), 0);
    QVERIFY2(cursorLeft(edit) <= edit->contentsRect().left() + 8,
             qPrintable(u"the text cursor is at %1"_s.arg(cursorLeft(edit))));
    wizard.close();
}

// Widgets need a QApplication, which this macro creates before the tests run.
QTEST_MAIN(TestComboWidth)
#include "tst_combowidth.moc"
