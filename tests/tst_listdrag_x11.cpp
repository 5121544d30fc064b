// Real drags with the mouse in the main window on an X server: xdotool
// presses, moves and releases the pointer, so the window system, Qt's drag
// and the list's own drop handling all take part. An entry of List2 lands
// where it is dropped, a drag that ends outside the list or starts in List1
// changes nothing, and the outcome is the one the offscreen tests' model of
// a drag predicts.

#include "internalmove.h"
#include "tst_form1_support.h"

#include <QElapsedTimer>
#include <QListWidget>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace tsuzuri;
using namespace tsuzuri::testing;

namespace {

const QString H = u"はじめに"_s;
const QString C = u"注意事項"_s;
const QString S = u"謝辞"_s;
const QString V = u"VerUp履歴"_s;

} // namespace

class TestListDragX11 : public WizardTestCase
{
    Q_OBJECT

public:
    TestListDragX11() : WizardTestCase(Start::ShownWizard) {}

private slots:
    void initTestCase();

    void shouldPutTheEntryWhereTheMouseDropsIt_data();
    void shouldPutTheEntryWhereTheMouseDropsIt();
    void shouldChangeNothingForADragThatIsNotTaken_data();
    void shouldChangeNothingForADragThatIsNotTaken();
    void shouldKeepBothListsSoundWhenTheMouseDragsDuringAMove();

private:
    QListWidget *list(const QString &name) const { return wizard_->child<QListWidget>(name); }
    // Presses the left button at @p from, moves in steps to @p to and
    // releases there, all through the X server; the event loop runs
    // meanwhile, as the drag needs it.
    bool mouseDrag(const QPoint &from, const QPoint &to);
    // Starts the same drag and returns at once; the caller runs the events.
    bool startMouseDrag(QProcess &xdotool, const QPoint &from, const QPoint &to);
    static bool finishedWell(const QProcess &xdotool);
    // Where a drop lands above the entry at @p row of List2 (@p row ==
    // count: below the last entry), in screen coordinates.
    QPoint dropPoint(int row) const;
    // Page 3 with four headings in List2.
    void prepare() override;
};

void TestListDragX11::initTestCase()
{
    if (QGuiApplication::platformName() != u"xcb"_s)
        QSKIP("needs the xcb platform on an X server (tests/x11_run.sh)");
}

void TestListDragX11::prepare()
{
    for (int i = 0; i < 3; ++i)
        wizard_->click(u"Command1"_s);
    QCOMPARE(wizard_->form1->page(), qint16(3));
    QListWidget *list1 = list(u"List1"_s);
    for (const QString &heading : {H, C, S, V}) {
        list1->setCurrentItem(list1->findItems(heading, Qt::MatchExactly).value(0));
        QVERIFY(list1->currentItem());
        wizard_->click(u"migi"_s);
    }
    QCOMPARE(entries(list(u"List2"_s)), (QStringList{H, C, S, V}));
}

bool TestListDragX11::startMouseDrag(QProcess &xdotool, const QPoint &from, const QPoint &to)
{
    const auto point = [](const QPoint &p) {
        return QStringList{QString::number(p.x()), QString::number(p.y())};
    };
    QStringList args;
    args << u"mousemove"_s << u"--sync"_s << point(from) << u"sleep"_s << u"0.2"_s << u"mousedown"_s
         << u"1"_s << u"sleep"_s << u"0.2"_s;
    const int steps = 8;
    for (int i = 1; i <= steps; ++i) {
        const QPoint p = from + (to - from) * i / steps + QPoint(0, i == 1 ? 12 : 0);
        args << u"mousemove"_s << point(p) << u"sleep"_s << u"0.1"_s;
    }
    args << u"mousemove"_s << point(to) << u"sleep"_s << u"0.3"_s << u"mouseup"_s << u"1"_s
         << u"sleep"_s << u"0.2"_s;
    xdotool.start(u"xdotool"_s, args);
    return xdotool.waitForStarted(5000);
}

bool TestListDragX11::finishedWell(const QProcess &xdotool)
{
    return xdotool.state() == QProcess::NotRunning &&
           xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0;
}

bool TestListDragX11::mouseDrag(const QPoint &from, const QPoint &to)
{
    QProcess xdotool;
    if (!startMouseDrag(xdotool, from, to))
        return false;
    // Not waitForFinished: the window has to handle the pointer meanwhile.
    QElapsedTimer clock;
    clock.start();
    while (xdotool.state() != QProcess::NotRunning && clock.elapsed() < 20000)
        QTest::qWait(20);
    QTest::qWait(200);
    return finishedWell(xdotool);
}

QPoint TestListDragX11::dropPoint(int row) const
{
    QListWidget *list2 = list(u"List2"_s);
    if (row < list2->count()) {
        const QRect rect = list2->visualItemRect(list2->item(row));
        return list2->viewport()->mapToGlobal(QPoint(rect.center().x(), rect.top() + 2));
    }
    // Below the last entry, in the empty part of the list.
    const QRect last = list2->visualItemRect(list2->item(list2->count() - 1));
    return list2->viewport()->mapToGlobal(QPoint(last.center().x(), last.bottom() + 12));
}

void TestListDragX11::shouldPutTheEntryWhereTheMouseDropsIt_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("dropRow");
    QTest::addColumn<bool>("onLowerHalf"); // dropped on the lower half of the entry before dropRow
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("VerUp履歴 above 注意事項") << 3 << 1 << false << QStringList{H, V, C, S};
    QTest::newRow("the first below the last") << 0 << 4 << false << QStringList{C, S, V, H};
    QTest::newRow("one place down") << 1 << 3 << false << QStringList{H, S, C, V};
    // Entries take no drop onto themselves: a drop on one lands beside it.
    QTest::newRow("onto the middle of 注意事項 goes below it")
        << 3 << 2 << true << QStringList{H, C, V, S};
}

void TestListDragX11::shouldPutTheEntryWhereTheMouseDropsIt()
{
    QFETCH(int, from);
    QFETCH(int, dropRow);
    QFETCH(bool, onLowerHalf);
    QFETCH(QStringList, expected);

    QListWidget *list2 = list(u"List2"_s);
    const QStringList before = entries(list2);
    const QStringList rest = entries(list(u"List1"_s));
    QCOMPARE(afterDrop(before, from, dropRow), expected); // the offscreen tests' model agrees
    const QPoint start =
        list2->viewport()->mapToGlobal(list2->visualItemRect(list2->item(from)).center());
    QPoint end = dropPoint(dropRow);
    if (onLowerHalf) {
        const QRect rect = list2->visualItemRect(list2->item(dropRow - 1));
        end = list2->viewport()->mapToGlobal(rect.center() + QPoint(0, rect.height() / 4));
    }
    QVERIFY(mouseDrag(start, end));
    QTRY_COMPARE(entries(list2), expected);
    QCOMPARE(entries(list(u"List1"_s)), rest);
    QCOMPARE(list2->selectedItems().size(), 1);
    QCOMPARE(list2->selectedItems().first()->text(), before.at(from));
    QCOMPARE(wizard_->form1->gather().List2, expected);
    // No move passes through the hidden List3: the editor keeps no scratch copy.
    QCOMPARE(wizard_->child<QListWidget>(u"List3"_s)->count(), 0);
}

void TestListDragX11::shouldChangeNothingForADragThatIsNotTaken_data()
{
    QTest::addColumn<QString>("from"); // the list the drag starts in
    QTest::addColumn<int>("row");      // at this entry
    QTest::addColumn<QString>("onto"); // the list it ends over
    // List1 takes no drop.
    QTest::newRow("from List2 onto List1") << u"List2"_s << 1 << u"List1"_s;
    // List2 takes drops from itself only.
    QTest::newRow("from List1 onto List2") << u"List1"_s << 0 << u"List2"_s;
}

void TestListDragX11::shouldChangeNothingForADragThatIsNotTaken()
{
    QFETCH(QString, from);
    QFETCH(int, row);
    QFETCH(QString, onto);
    QListWidget *list1 = list(u"List1"_s);
    QListWidget *list2 = list(u"List2"_s);
    const QStringList before1 = entries(list1);
    const QStringList before2 = entries(list2);
    QListWidget *source = list(from);
    const QPoint start =
        source->viewport()->mapToGlobal(source->visualItemRect(source->item(row)).center());
    const QPoint end = onto == u"List2"_s
                           ? dropPoint(1)
                           : list1->viewport()->mapToGlobal(list1->viewport()->rect().center());
    QVERIFY(mouseDrag(start, end));
    QTest::qWait(300);
    QCOMPARE(entries(list1), before1);
    QCOMPARE(entries(list2), before2);
}

void TestListDragX11::shouldKeepBothListsSoundWhenTheMouseDragsDuringAMove()
{
    // "→→" over a long List1 while the mouse drags "VerUp履歴" above
    // "注意事項": the pointer's events, the whole drag with its drop
    // included, are handled in the yields of the move. A handler that
    // sleeps at every pass of the event loop stands in for a slow machine,
    // so that the move outlasts the drag.
    QListWidget *list1 = list(u"List1"_s);
    QListWidget *list2 = list(u"List2"_s);
    QStringList many;
    for (int i = 0; i < 2500; ++i)
        many << u"項目%1"_s.arg(i, 4, 10, QChar(u'0'));
    list1->clear();
    list1->addItems(many);

    QProcess xdotool;
    const QPoint start =
        list2->viewport()->mapToGlobal(list2->visualItemRect(list2->item(3)).center());
    QVERIFY(startMouseDrag(xdotool, start, dropPoint(1)));
    QTimer slow;
    slow.setInterval(0);
    connect(&slow, &QTimer::timeout, [] { QThread::msleep(2); });
    slow.start();
    QElapsedTimer clock;
    clock.start();
    wizard_->click(u"migimigi"_s);
    slow.stop();
    qInfo("the move took %lld ms", clock.elapsed());
    // The drag ran to its end inside the move.
    QVERIFY2(finishedWell(xdotool), "the move ended before the drag did; too fast to tell");

    QCOMPARE(entries(list1), QStringList{});
    QCOMPARE(entries(list2), (QStringList{H, V, C, S} + many));
    // No move passes through the hidden List3: the editor keeps no scratch copy.
    QCOMPARE(wizard_->child<QListWidget>(u"List3"_s)->count(), 0);
}

QTEST_MAIN(TestListDragX11)
#include "tst_listdrag_x11.moc"
