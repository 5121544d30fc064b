// Putting List2 in order and working the section lists from the keyboard:
// a drag of one entry within List2 and Ctrl+Up/Down reorder it, and the
// preview, the read-me and the template follow; Return and Delete run the
// moves of the label buttons; drags and keys that arrive while a move
// waits in its search leave both lists sound.

#include "fixtures.h"
#include "internalmove.h"
#include "tst_form1_support.h"

#include "document/textlayout.h"
#include "platform/cp932.h"
#include "template/templatefile.h"
#include "ui/sectioneditor.h"

#include <QCheckBox>
#include <QDrag>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace tsuzuri;
using namespace tsuzuri::testing;

namespace {

QStringList sorted(QStringList texts)
{
    std::sort(texts.begin(), texts.end());
    return texts;
}

const QString H = u"はじめに"_s;
const QString C = u"注意事項"_s;
const QString S = u"謝辞"_s;
const QString V = u"VerUp履歴"_s;

// Runs @p work the @p n-th time pending events are handled from now on
// (1: the next time), that is, at the n-th yield of a move started next.
void atYield(int n, std::function<void()> work)
{
    QMetaObject::invokeMethod(
        qApp,
        [n, work]() {
            if (n <= 1)
                work();
            else
                atYield(n - 1, work);
        },
        Qt::QueuedConnection);
}

// What a list operation leaves that the user can see or the program keeps.
struct Outcome
{
    QStringList list1;
    QStringList list2;
    QStringList selected1;
    QStringList selected2;
    QString focus;
    QString idou;
    int page = -1;

    bool operator==(const Outcome &o) const
    {
        return list1 == o.list1 && list2 == o.list2 && selected1 == o.selected1 &&
               selected2 == o.selected2 && focus == o.focus && idou == o.idou && page == o.page;
    }
};

char *describe(const Outcome &o)
{
    return qstrdup(
        qPrintable(u"List1 [%1] sel [%2], List2 [%3] sel [%4], focus %5, idou %6, page %7"_s
                       .arg(o.list1.join(u'|'), o.selected1.join(u'|'), o.list2.join(u'|'),
                            o.selected2.join(u'|'), o.focus, o.idou)
                       .arg(o.page)));
}

} // namespace

namespace QTest {
template <> char *toString(const Outcome &o)
{
    return describe(o);
}
} // namespace QTest

class TestListOrder : public WizardTestCase
{
    Q_OBJECT

private slots:
    void shouldPutTheDraggedEntryWhereItIsDropped_data();
    void shouldPutTheDraggedEntryWhereItIsDropped();
    void shouldMoveTheCurrentEntryOfList2WithCtrlUpAndDown_data();
    void shouldMoveTheCurrentEntryOfList2WithCtrlUpAndDown();
    void shouldPreviewAndWriteTheReadmeAndTemplateInTheNewOrder();
    void shouldStartADragOfOneEntryAsAMoveOnly();
    void shouldTakeNoDropFromElsewhere();

    void shouldMoveWithTheKeysAsWithTheLabelButtons_data();
    void shouldMoveWithTheKeysAsWithTheLabelButtons();

    void shouldKeepACurrentEntryForTheNextReturn_data();
    void shouldKeepACurrentEntryForTheNextReturn();
    void shouldKeepBothListsSoundWhenADragOrKeyArrivesDuringAMove_data();
    void shouldKeepBothListsSoundWhenADragOrKeyArrivesDuringAMove();

private:
    void prepare() override;
    bool openPage3(Wizard &wizard);
    QListWidget *list1() const { return wizard_->child<QListWidget>(u"List1"_s); }
    QListWidget *list2() const { return wizard_->child<QListWidget>(u"List2"_s); }
    // Moves each heading from List1 to the end of List2 as a user does:
    // a click on it, then "→".
    void moveRight(const QStringList &headings);
    Outcome outcome() const;
};

void TestListOrder::prepare()
{
    QVERIFY(openPage3(*wizard_));
}

bool TestListOrder::openPage3(Wizard &wizard)
{
    if (!wizard.show())
        return false;
    for (int i = 0; i < 3; ++i)
        wizard.click(u"Command1"_s);
    return wizard.form1->page() == 3;
}

void TestListOrder::moveRight(const QStringList &headings)
{
    for (const QString &heading : headings) {
        const QList<QListWidgetItem *> found = list1()->findItems(heading, Qt::MatchExactly);
        QVERIFY2(!found.isEmpty(), qPrintable(heading));
        clickEntry(list1(), list1()->row(found.first()));
        wizard_->click(u"migi"_s);
    }
}

Outcome TestListOrder::outcome() const
{
    const auto selected = [](const QListWidget *list) {
        QStringList texts;
        for (const QListWidgetItem *item : list->selectedItems())
            texts << item->text();
        return texts;
    };
    Outcome o;
    o.list1 = entries(list1());
    o.list2 = entries(list2());
    o.selected1 = selected(list1());
    o.selected2 = selected(list2());
    const QWidget *focus = QApplication::focusWidget();
    o.focus = focus ? focus->objectName() : QString();
    o.idou = wizard_->form1->editor()->idou();
    o.page = wizard_->form1->page();
    return o;
}

void TestListOrder::shouldPutTheDraggedEntryWhereItIsDropped_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("dropRow"); // the entry the drop lands above; 4: below the last
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("VerUp履歴 above 注意事項") << 3 << 1 << QStringList{H, V, C, S};
    QTest::newRow("the last to the top") << 3 << 0 << QStringList{V, H, C, S};
    QTest::newRow("the first below the last") << 0 << 4 << QStringList{C, S, V, H};
    QTest::newRow("one place down") << 1 << 3 << QStringList{H, S, C, V};
    QTest::newRow("onto its own place") << 2 << 2 << QStringList{H, C, S, V};
    QTest::newRow("just below itself") << 2 << 3 << QStringList{H, C, S, V};
}

void TestListOrder::shouldPutTheDraggedEntryWhereItIsDropped()
{
    QFETCH(int, from);
    QFETCH(int, dropRow);
    QFETCH(QStringList, expected);

    moveRight({H, C, S, V});
    const QStringList rest = entries(list1());
    QCOMPARE(entries(list2()), (QStringList{H, C, S, V}));
    const QString dragged = list2()->item(from)->text();

    QVERIFY(dragWithin(list2(), from, dropRow));
    QCOMPARE(entries(list2()), expected);
    QCOMPARE(entries(list1()), rest);
    // The entry itself moved: it is still the one selected, and no other.
    QCOMPARE(list2()->selectedItems().size(), 1);
    QCOMPARE(list2()->selectedItems().first()->text(), dragged);
    QCOMPARE(list2()->currentRow(), expected.indexOf(dragged));
    // No move passes through the hidden List3: the editor keeps no scratch copy.
    QCOMPARE(wizard_->child<QListWidget>(u"List3"_s)->count(), 0);
    QCOMPARE(wizard_->form1->gather().List2, expected);
    QCOMPARE(wizard_->form1->gather().List1, rest);
}

void TestListOrder::shouldMoveTheCurrentEntryOfList2WithCtrlUpAndDown_data()
{
    QTest::addColumn<int>("current"); // -1: List2 has the focus but no current entry
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("expectedCurrent");

    const QStringList start{H, C, S, V};
    QTest::newRow("Ctrl+Up") << 3 << QStringList{u"C-Up"_s} << QStringList{H, C, V, S} << 2;
    QTest::newRow("Ctrl+Up twice takes the same entry on")
        << 3 << QStringList{u"C-Up"_s, u"C-Up"_s} << QStringList{H, V, C, S} << 1;
    QTest::newRow("Ctrl+Down") << 0 << QStringList{u"C-Down"_s} << QStringList{C, H, S, V} << 1;
    QTest::newRow("Ctrl+Down, then Ctrl+Up back")
        << 1 << QStringList{u"C-Down"_s, u"C-Up"_s} << start << 1;
    QTest::newRow("Ctrl+Up on the first entry") << 0 << QStringList{u"C-Up"_s} << start << 0;
    QTest::newRow("Ctrl+Down on the last entry") << 3 << QStringList{u"C-Down"_s} << start << 3;
    QTest::newRow("Up without Ctrl only moves the cursor")
        << 3 << QStringList{u"Up"_s} << start << 2;
    QTest::newRow("Ctrl+Shift+Up is not the key") << 3 << QStringList{u"C-S-Up"_s} << start << 2;
    QTest::newRow("no current entry") << -1 << QStringList{u"C-Up"_s, u"C-Down"_s} << start << -1;
}

void TestListOrder::shouldMoveTheCurrentEntryOfList2WithCtrlUpAndDown()
{
    QFETCH(int, current);
    QFETCH(QStringList, keys);
    QFETCH(QStringList, expected);
    QFETCH(int, expectedCurrent);

    moveRight({H, C, S, V});
    const QStringList rest = entries(list1());
    if (current >= 0) {
        clickEntry(list2(), current);
    } else {
        list2()->setFocus();
        list2()->selectionModel()->clear();
    }
    QVERIFY(list2()->hasFocus());
    for (const QString &key : keys) {
        Qt::KeyboardModifiers modifiers;
        if (key.startsWith(u"C-"_s))
            modifiers |= Qt::ControlModifier;
        if (key.contains(u"S-"_s))
            modifiers |= Qt::ShiftModifier;
        QTest::keyClick(list2(), key.endsWith(u"Up"_s) ? Qt::Key_Up : Qt::Key_Down, modifiers);
    }
    QCOMPARE(entries(list2()), expected);
    QCOMPARE(entries(list1()), rest);
    QCOMPARE(list2()->currentRow(), expectedCurrent);
    const bool ctrlOnly = std::all_of(keys.begin(), keys.end(), [](const QString &key) {
        return key == u"C-Up"_s || key == u"C-Down"_s;
    });
    if (expectedCurrent >= 0 && ctrlOnly)
        QCOMPARE(list2()->selectedItems(), QList<QListWidgetItem *>{list2()->currentItem()});
    QCOMPARE(wizard_->form1->gather().List2, expected);
    QCOMPARE(wizard_->form1->page(), qint16(3));
}

void TestListOrder::shouldPreviewAndWriteTheReadmeAndTemplateInTheNewOrder()
{
    // "VerUp履歴" dragged before "注意事項", then "謝辞" one place up with
    // the keyboard.
    moveRight({H, C, S, V});
    QVERIFY(dragWithin(list2(), 3, 1));
    clickEntry(list2(), 3);
    QTest::keyClick(list2(), Qt::Key_Up, Qt::ControlModifier);
    const QStringList order{H, V, S, C};
    QCOMPARE(entries(list2()), order);

    auto *title = wizard_->child<QLineEdit>(u"title"_s);
    title->setText(u"SampleApp"_s);
    const settei now = wizard_->form1->gather();
    QCOMPARE(now.List2, order);
    const QString composed = composeReadme(now);
    // Each heading stands in the text once, in the new order.
    int at = -1;
    for (const QString &heading : order) {
        const int next = composed.indexOf(heading);
        QVERIFY2(next > at, qPrintable(heading));
        QCOMPARE(composed.count(heading), 1);
        at = next;
    }

    wizard_->click(u"Command4"_s);
    QVERIFY(wizard_->form1->form3());
    QCOMPARE(wizard_->form1->form3()->text1()->toPlainText(),
             QString(composed).replace(u"\r\n"_s, u"\n"_s));

    wizard_->click(u"Command1"_s);
    QCOMPARE(wizard_->form1->page(), qint16(4));
    QTemporaryDir out;
    QVERIFY(out.isValid());
    auto *hozonsaki = wizard_->child<QLineEdit>(u"hozonsaki"_s);
    hozonsaki->setText(out.path() + u'/');
    QTest::mouseClick(wizard_->child(u"Check1"_s), Qt::LeftButton);
    QVERIFY(wizard_->child<QCheckBox>(u"Check1"_s)->isChecked());
    wizard_->click(u"Command1"_s);
    QCOMPARE(ends_->count(), 1);

    QCOMPARE(examples::readAll(out.path() + u"/Read Me.txt"_s),
             platform::encodeCp932(composed) + "\r\n");
    settei loaded = startupSettei(platform::PathRules::posix(out.path()));
    QVERIFY(tmpyomi(u"SampleApp"_s, wizard_->programDir.path(), loaded));
    QCOMPARE(loaded.List2, order);
    QCOMPARE(loaded.List1, now.List1);
}

namespace {

// Presses the left button on the entry at @p row and moves the mouse well
// past the drag distance, as the start of a drag; returns the drag the view
// began, if any. (The offscreen platform ends each drag at once, and the
// drag object waits for its deferred deletion.)
QDrag *startDrag(QListWidget *list, int row)
{
    const QPoint from = list->visualItemRect(list->item(row)).center();
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, from);
    const QPoint to = from + QPoint(0, 3 * QApplication::startDragDistance());
    // The first move with the button held makes the view ready to drag,
    // one past the drag distance starts it.
    for (const QPoint &at : {from + QPoint(0, 1), to}) {
        QMouseEvent move(QEvent::MouseMove, at, list->viewport()->mapToGlobal(at), Qt::NoButton,
                         Qt::LeftButton, {});
        QApplication::sendEvent(list->viewport(), &move);
    }
    QDrag *drag = list->findChild<QDrag *>();
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, to);
    return drag;
}

} // namespace

void TestListOrder::shouldStartADragOfOneEntryAsAMoveOnly()
{
    moveRight({H, C, S});
    QDrag *drag = startDrag(list2(), 1);
    QVERIFY(drag);
    QCOMPARE(drag->supportedActions(), Qt::DropActions(Qt::MoveAction));
    QCOMPARE(drag->defaultAction(), Qt::MoveAction);
    // The drag carries the pressed entry alone.
    QVERIFY(drag->mimeData());
    QListWidget probe;
    QVERIFY(probe.model()->dropMimeData(drag->mimeData(), Qt::CopyAction, 0, 0, QModelIndex()));
    QCOMPARE(entries(&probe), QStringList{C});
    // A drag that ends without a drop leaves the list as it was.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(entries(list2()), (QStringList{H, C, S}));

    // List1's entries are not dragged anywhere.
    QVERIFY(!startDrag(list1(), 0));
}

void TestListOrder::shouldTakeNoDropFromElsewhere()
{
    moveRight({H, C});
    const QStringList before1 = entries(list1());
    const QStringList before2 = entries(list2());

    // What a drag out of List1 would carry, and a text from another program.
    QMimeData *fromList1 = list1()->model()->mimeData({list1()->model()->index(0, 0)});
    QVERIFY(fromList1);
    std::unique_ptr<QMimeData> heldFromList1(fromList1);
    QMimeData text;
    text.setText(u"よそからの文字"_s);
    const QPoint at = list2()->visualItemRect(list2()->item(1)).center();
    for (const QMimeData *data :
         {static_cast<const QMimeData *>(fromList1), static_cast<const QMimeData *>(&text)}) {
        for (Qt::DropAction action : {Qt::MoveAction, Qt::CopyAction}) {
            QDragEnterEvent enter(at, action, data, Qt::LeftButton, {});
            QApplication::sendEvent(list2()->viewport(), &enter);
            QVERIFY(!enter.isAccepted());
            QDragMoveEvent move(at, action, data, Qt::LeftButton, {});
            QApplication::sendEvent(list2()->viewport(), &move);
            QVERIFY(!move.isAccepted());
            QDropEvent drop(at, action, data, Qt::LeftButton, {});
            QApplication::sendEvent(list2()->viewport(), &drop);
            QVERIFY(!drop.isAccepted());
        }
    }
    QCOMPARE(entries(list1()), before1);
    QCOMPARE(entries(list2()), before2);

    // List1 takes no drop itself and no drag starts from it. A drop on it
    // goes up to the main window, which takes only read-me files: an entry
    // of List2 dropped there is refused and changes nothing.
    QVERIFY(!list1()->acceptDrops());
    QVERIFY(!list1()->viewport()->acceptDrops());
    QVERIFY(!list1()->dragEnabled());
    QMimeData *fromList2 = list2()->model()->mimeData({list2()->model()->index(0, 0)});
    QVERIFY(fromList2);
    std::unique_ptr<QMimeData> heldFromList2(fromList2);
    const QPoint onList1 = list1()->viewport()->rect().center();
    QDragEnterEvent enter(onList1, Qt::MoveAction, fromList2, Qt::LeftButton, {});
    QApplication::sendEvent(list1()->viewport(), &enter);
    QVERIFY(!enter.isAccepted());
    QDropEvent drop(onList1, Qt::MoveAction, fromList2, Qt::LeftButton, {});
    QApplication::sendEvent(list1()->viewport(), &drop);
    QVERIFY(!drop.isAccepted());
    QCoreApplication::processEvents();
    QCOMPARE(entries(list1()), before1);
    QCOMPARE(entries(list2()), before2);
}

void TestListOrder::shouldMoveWithTheKeysAsWithTheLabelButtons_data()
{
    QTest::addColumn<QStringList>("start1");
    QTest::addColumn<QStringList>("start2");
    QTest::addColumn<QString>("list"); // where the key goes
    QTest::addColumn<int>("current");  // clicked before the key; -1 none
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("button"); // the label button that does the same; empty: none
    QTest::addColumn<bool>("moves");

    const QStringList abc{u"A"_s, u"B"_s, u"C"_s};
    const QStringList xy{u"X"_s, u"Y"_s};
    QTest::newRow("Return in List1")
        << abc << xy << u"List1"_s << 1 << int(Qt::Key_Return) << u"migi"_s << true;
    QTest::newRow("keypad Enter in List1")
        << abc << xy << u"List1"_s << 2 << int(Qt::Key_Enter) << u"migi"_s << true;
    QTest::newRow("Return in List2")
        << abc << xy << u"List2"_s << 0 << int(Qt::Key_Return) << u"hidari"_s << true;
    QTest::newRow("Delete in List2")
        << abc << xy << u"List2"_s << 1 << int(Qt::Key_Delete) << u"hidari"_s << true;
    QTest::newRow("Delete takes the first entry of the text, as ← does")
        << abc << QStringList{u"X"_s, u"Y"_s, u"X"_s} << u"List2"_s << 2 << int(Qt::Key_Delete)
        << u"hidari"_s << true;
    QTest::newRow("Return on an empty entry")
        << QStringList{u"A"_s, QString(), u"B"_s} << xy << u"List1"_s << 1 << int(Qt::Key_Return)
        << u"migi"_s << false;
    // An empty heading in List2 goes back like any other.
    QTest::newRow("Return on an empty entry of List2")
        << abc << QStringList{u"X"_s, QString(), u"Y"_s} << u"List2"_s << 1 << int(Qt::Key_Return)
        << u"hidari"_s << true;
    QTest::newRow("Delete on an empty entry of List2")
        << abc << QStringList{u"X"_s, QString(), u"Y"_s} << u"List2"_s << 1 << int(Qt::Key_Delete)
        << u"hidari"_s << true;
    QTest::newRow("Return in List1 with no current entry")
        << abc << xy << u"List1"_s << -1 << int(Qt::Key_Return) << u"migi"_s << false;
    QTest::newRow("Delete in List1")
        << abc << xy << u"List1"_s << 1 << int(Qt::Key_Delete) << QString() << false;
}

void TestListOrder::shouldMoveWithTheKeysAsWithTheLabelButtons()
{
    QFETCH(QStringList, start1);
    QFETCH(QStringList, start2);
    QFETCH(QString, list);
    QFETCH(int, current);
    QFETCH(int, key);
    QFETCH(QString, button);
    QFETCH(bool, moves);

    // The same start twice: once the key, once the label button (or
    // nothing), each in a main window of its own.
    Outcome results[2];
    for (int run = 0; run < 2; ++run) {
        if (run == 1) {
            wizard_->close();
            wizard_ = std::make_unique<Wizard>();
            QVERIFY(openPage3(*wizard_));
        }
        fill(list1(), start1);
        fill(list2(), start2);
        QListWidget *target = list == u"List1"_s ? list1() : list2();
        if (current >= 0) {
            clickEntry(target, current);
        } else {
            target->setFocus();
            target->selectionModel()->clear();
        }
        const Outcome before = outcome();
        if (run == 0)
            QTest::keyClick(target, Qt::Key(key));
        else if (!button.isEmpty())
            wizard_->click(button);
        results[run] = outcome();
        QCOMPARE(!(results[run] == before), moves);
        // Nothing reached a page button.
        QCOMPARE(results[run].page, 3);
    }
    QCOMPARE(results[0], results[1]);
    QCOMPARE(ends_->count(), 0);
}

void TestListOrder::shouldKeepACurrentEntryForTheNextReturn_data()
{
    QTest::addColumn<QString>("list"); // where the keys go
    QTest::addColumn<int>("current");  // clicked before the first key
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("presses");
    QTest::addColumn<QStringList>("expected1");
    QTest::addColumn<QStringList>("expected2");
    QTest::addColumn<int>("currentAfter"); // the source's current row at the end; -1 none

    QTest::newRow("Return from the top of List1 three times")
        << u"List1"_s << 0 << int(Qt::Key_Return) << 3 << QStringList{u"D"_s}
        << QStringList{u"X"_s, u"A"_s, u"B"_s, u"C"_s} << 0;
    QTest::newRow("Return on the last entry of List1 goes on upwards")
        << u"List1"_s << 3 << int(Qt::Key_Return) << 2 << QStringList{u"A"_s, u"B"_s}
        << QStringList{u"X"_s, u"D"_s, u"C"_s} << 1;
    QTest::newRow("Return until List1 is empty")
        << u"List1"_s << 1 << int(Qt::Key_Return) << 5 << QStringList{}
        << QStringList{u"X"_s, u"B"_s, u"C"_s, u"D"_s, u"A"_s} << -1;
    QTest::newRow("Delete in List2 twice")
        << u"List2"_s << 0 << int(Qt::Key_Delete) << 2
        << QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"X"_s} << QStringList{} << -1;
}

void TestListOrder::shouldKeepACurrentEntryForTheNextReturn()
{
    QFETCH(QString, list);
    QFETCH(int, current);
    QFETCH(int, key);
    QFETCH(int, presses);
    QFETCH(QStringList, expected1);
    QFETCH(QStringList, expected2);
    QFETCH(int, currentAfter);
    fill(list1(), {u"A"_s, u"B"_s, u"C"_s, u"D"_s});
    fill(list2(), {u"X"_s});
    QListWidget *source = list == u"List1"_s ? list1() : list2();
    clickEntry(source, current);
    for (int i = 0; i < presses; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QCOMPARE(entries(list1()), expected1);
    QCOMPARE(entries(list2()), expected2);
    QCOMPARE(source->currentRow(), currentAfter);
    // A move selects nothing; the current entry is only framed.
    QVERIFY(source->selectedItems().isEmpty());
    QVERIFY(source->hasFocus());
}

void TestListOrder::shouldKeepBothListsSoundWhenADragOrKeyArrivesDuringAMove_data()
{
    QTest::addColumn<QStringList>("start1");
    QTest::addColumn<QStringList>("start2");
    QTest::addColumn<QString>("outer"); // "migi ROW", "hidari ROW", "migimigi", "hidahida"
    QTest::addColumn<int>("yield");     // which yield of the outer move the inner step meets
    QTest::addColumn<QString>("inner"); // "drag FROM DROP", "ctrlup ROW", "return1 ROW",
                                        // "return2 ROW", "delete2 ROW" (ROW clicked first)
    QTest::addColumn<QStringList>("expected1");
    QTest::addColumn<QStringList>("expected2");

    const QStringList a{u"A"_s};
    const QStringList abc{u"A"_s, u"B"_s, u"C"_s};
    const QStringList d{u"D"_s};
    const QStringList bcx{u"B"_s, u"C"_s, u"X"_s};
    // The search of "←" has passed row 0 and 1 when X goes to the top; it
    // starts again and still finds X.
    QTest::newRow("← of X, X dragged to the top late in the search")
        << a << bcx << u"hidari 2"_s << 3 << u"drag 2 0"_s << QStringList{u"A"_s, u"X"_s}
        << QStringList{u"B"_s, u"C"_s};
    QTest::newRow("← of X, X one place up by Ctrl+Up late in the search")
        << a << bcx << u"hidari 2"_s << 3 << u"ctrlup 2"_s << QStringList{u"A"_s, u"X"_s}
        << QStringList{u"B"_s, u"C"_s};
    QTest::newRow("← of X, another entry dragged past it")
        << a << bcx << u"hidari 2"_s << 2 << u"drag 0 3"_s << QStringList{u"A"_s, u"X"_s}
        << QStringList{u"C"_s, u"B"_s};
    QTest::newRow("→ of B, its copy dragged to the top of List2")
        << abc << d << u"migi 1"_s << 1 << u"drag 1 0"_s << QStringList{u"A"_s, u"C"_s}
        << QStringList{u"B"_s, u"D"_s};
    // The copy goes back by "←" and takes List1's end; the outer move then
    // takes the original B out of List1.
    QTest::newRow("→ of B, Delete on its copy in List2")
        << abc << d << u"migi 1"_s << 1 << u"delete2 1"_s << QStringList{u"A"_s, u"C"_s, u"B"_s}
        << d;
    // The inner "→" takes B itself: the outer move is void and takes its
    // copy back, so B is in List2 once.
    QTest::newRow("→ of B, Return on B in List1")
        << abc << d << u"migi 1"_s << 1 << u"return1 1"_s << QStringList{u"A"_s, u"C"_s}
        << QStringList{u"D"_s, u"B"_s};
    QTest::newRow("→ of B, Return on C in List1")
        << abc << d << u"migi 1"_s << 1 << u"return1 2"_s << QStringList{u"A"_s}
        << QStringList{u"D"_s, u"B"_s, u"C"_s};
    QTest::newRow("←← of X Y Z, Return on Z")
        << a << QStringList{u"X"_s, u"Y"_s, u"Z"_s} << u"hidahida"_s << 1 << u"return2 2"_s
        << QStringList{u"A"_s, u"X"_s, u"Z"_s, u"Y"_s} << QStringList{};
    QTest::newRow("→→, D dragged below the copies")
        << abc << d << u"migimigi"_s << 2 << u"drag 0 3"_s << QStringList{}
        << QStringList{u"A"_s, u"B"_s, u"D"_s, u"C"_s};
    QTest::newRow("→→, Ctrl+Up on the copy of B")
        << abc << d << u"migimigi"_s << 2 << u"ctrlup 2"_s << QStringList{}
        << QStringList{u"D"_s, u"B"_s, u"A"_s, u"C"_s};
}

void TestListOrder::shouldKeepBothListsSoundWhenADragOrKeyArrivesDuringAMove()
{
    QFETCH(QStringList, start1);
    QFETCH(QStringList, start2);
    QFETCH(QString, outer);
    QFETCH(int, yield);
    QFETCH(QString, inner);
    QFETCH(QStringList, expected1);
    QFETCH(QStringList, expected2);

    fill(list1(), start1);
    fill(list2(), start2);
    const QStringList outerWords = outer.split(u' ');
    if (outerWords.size() > 1)
        clickEntry(outerWords[0] == u"migi"_s ? list1() : list2(), outerWords[1].toInt());

    bool innerRan = false;
    bool innerOk = true;
    atYield(yield, [&] {
        innerRan = true;
        const QStringList w = inner.split(u' ');
        const int row = w.value(1).toInt();
        if (w[0] == u"drag"_s) {
            innerOk = dragWithin(list2(), row, w.value(2).toInt());
            return;
        }
        QListWidget *target = w[0] == u"return1"_s ? list1() : list2();
        clickEntry(target, row);
        if (w[0] == u"ctrlup"_s)
            QTest::keyClick(target, Qt::Key_Up, Qt::ControlModifier);
        else if (w[0] == u"delete2"_s)
            QTest::keyClick(target, Qt::Key_Delete);
        else
            QTest::keyClick(target, Qt::Key_Return);
    });
    wizard_->click(outerWords[0]);

    QVERIFY(innerRan);
    QVERIFY(innerOk);
    QCOMPARE(entries(list1()), expected1);
    QCOMPARE(entries(list2()), expected2);
    QCOMPARE(sorted(entries(list1()) + entries(list2())), sorted(start1 + start2));
    // No move passes through the hidden List3: the editor keeps no scratch copy.
    QCOMPARE(wizard_->child<QListWidget>(u"List3"_s)->count(), 0);
}

QTEST_MAIN(TestListOrder)
#include "tst_listorder.moc"
