// Page navigation: the page counter and what Next, Back, Cancel and Preview
// do to the pages and buttons, first on the navigation alone, then by
// clicking the real buttons of the main window.

#include "tst_form1_support.h"

#include "ui/questions.h"

#include "ui/navigation.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;
using namespace tsuzuri;
using namespace tsuzuri::testing;

namespace {

// Records what the navigation does to the window.
class RecordedControls : public PageControls
{
public:
    // Page 0 counts as shown from the outset because constructing a Navigation makes no page
    // calls: the order test compares the whole log without clearing it first, and the "start" row
    // expects page 0 before any press.
    RecordedControls() { visible[0] = true; }
    void setPageVisible(int index, bool shown) override
    {
        // On failure QVERIFY marks the test failed and returns from this method only, so a bad
        // index never reaches the array while the calling test runs on.
        QVERIFY(index >= 0 && index < 5);
        visible[index] = shown;
        // Only page calls are logged, as "show1" or "hide1"; changes to Back and the caption just
        // overwrite the last value.
        calls << (shown ? u"show%1"_s : u"hide%1"_s).arg(index);
    }
    void setBackEnabled(bool enabled) override { back = enabled; }
    void setNextCaption(const QString &text) override { caption = text; }

    // The one visible page, -1 for none, -2 for more than one.
    int visiblePage() const
    {
        int found = -1;
        // With pages 1 and 3 shown, found goes from -1 to 1 to -2. A third visible page leaves it
        // at -2, since only -1 can turn into an index.
        for (int i = 0; i < 5; ++i)
            if (visible[i])
                found = found == -1 ? i : -2;
        return found;
    }

    bool visible[5] = {};
    bool back = false;
    // Rows without a page change, such as "start", compare this value as it stands, so it must
    // equal the caption they expect.
    QString caption = u"次へ"_s;
    QStringList calls;
};

} // namespace

// The first four tests each build their own Navigation on RecordedControls; the others drive the
// window through wizard_ and read ends_ for how often the program was ended.
class TestNavigation : public WizardTestCase
{
    Q_OBJECT

private slots:
    // Qt Test finds tests among the private slots and pairs them by name: the one ending in _data
    // runs first, then its partner runs once per row.
    void shouldFollowTheTransitionTable_data();
    void shouldFollowTheTransitionTable();
    void shouldHideEveryPageInAscendingOrderBeforeShowingOne();
    void shouldStopCountingAt32767();
    void shouldDoNothingMoreWhenFinishEndedTheProgram();

    void shouldFollowTheTransitionTableOnTheRealButtons_data();
    void shouldFollowTheTransitionTableOnTheRealButtons();
    void shouldEndWithoutWritingOnCancel_data();
    void shouldEndWithoutWritingOnCancel();
    void shouldIgnoreTheButtonsAfterTheEnd();
};

// Each row is a run of presses from the start: N is Next (a Finish that
// returns, as with an empty destination, once past the last page), B is
// Back, P is Preview. Then the state it must leave.
static void transitionTable()
{
    // Both tests that use the table fetch these columns by name and type, so a renamed or retyped
    // column fails at run time, not when compiling.
    QTest::addColumn<QString>("presses");
    // The counter, which can pass the last page: after a Finish it is 5 or more while page 4 is
    // what shows.
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("visible"); // -1: no page
    QTest::addColumn<bool>("back");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("finishes");
    const QString next = u"次へ"_s;
    const QString done = u"完了"_s;
    QTest::newRow("start") << u""_s << 0 << 0 << false << next << 0;
    QTest::newRow("Next from 0") << u"N"_s << 1 << 1 << true << next << 0;
    QTest::newRow("Next from 1") << u"NN"_s << 2 << 2 << true << next << 0;
    QTest::newRow("Next from 2") << u"NNN"_s << 3 << 3 << true << next << 0;
    QTest::newRow("Next from 3") << u"NNNN"_s << 4 << 4 << true << done << 0;
    QTest::newRow("Back from 1") << u"NB"_s << 0 << 0 << false << next << 0;
    QTest::newRow("Back from 2") << u"NNB"_s << 1 << 1 << true << next << 0;
    QTest::newRow("Back from 3") << u"NNNB"_s << 2 << 2 << true << next << 0;
    QTest::newRow("Back from 4") << u"NNNNB"_s << 3 << 3 << true << next << 0;
    QTest::newRow("Back and on again") << u"NNNNBN"_s << 4 << 4 << true << done << 0;
    QTest::newRow("Finish returning") << u"NNNNN"_s << 5 << 4 << true << done << 1;
    QTest::newRow("second Finish") << u"NNNNNN"_s << 6 << 4 << true << done << 2;
    // Back takes the counter from 6 to 5, which has no page of its own, so all five are hidden. A
    // Finish shows page 4 again, but a Back does not.
    QTest::newRow("Back from 6") << u"NNNNNNB"_s << 5 << -1 << true << done << 2;
    QTest::newRow("Back from 5") << u"NNNNNNBB"_s << 4 << 4 << true << done << 2;
    // The caption returns to 次へ only once the counter drops below 4.
    QTest::newRow("Back from 4 after Finish") << u"NNNNNNBBB"_s << 3 << 3 << true << next << 2;
    QTest::newRow("Finish from 5 reached by Back") << u"NNNNNNBN"_s << 6 << 4 << true << done << 3;
    QTest::newRow("Back from 5 after one Finish") << u"NNNNNB"_s << 4 << 4 << true << done << 1;
    // Six Backs undo six Nexts exactly. No row presses Back at 0, where the button is disabled.
    QTest::newRow("all the way back") << u"NNNNNNBBBBBB"_s << 0 << 0 << false << next << 2;
    QTest::newRow("Preview at start") << u"P"_s << 0 << 0 << false << next << 0;
    QTest::newRow("Preview on page 2") << u"NNP"_s << 2 << 2 << true << next << 0;
    QTest::newRow("Preview on the last page") << u"NNNNP"_s << 4 << 4 << true << done << 0;
    QTest::newRow("Preview with no page shown") << u"NNNNNNBP"_s << 5 << -1 << true << done << 2;
}

void TestNavigation::shouldFollowTheTransitionTable_data()
{
    transitionTable();
}

void TestNavigation::shouldFollowTheTransitionTable()
{
    QFETCH(QString, presses);
    QFETCH(int, page);
    QFETCH(int, visible);
    QFETCH(bool, back);
    QFETCH(QString, caption);
    QFETCH(int, finishes);
    RecordedControls controls;
    Navigation navigation(controls);
    int finished = 0;
    for (QChar press : presses) {
        // P matches neither branch, so here the Preview rows only confirm the state reached by the
        // other presses.
        if (press == u'N')
            navigation.next([&] {
                ++finished;
                // Finish runs with the last page already shown again.
                return controls.visiblePage() == Navigation::lastPage;
            });
        else if (press == u'B')
            navigation.back();
    }
    QCOMPARE(int(navigation.page()), page);
    QCOMPARE(controls.visiblePage(), visible);
    QCOMPARE(controls.back, back);
    QCOMPARE(controls.caption, caption);
    QCOMPARE(finished, finishes);
}

void TestNavigation::shouldHideEveryPageInAscendingOrderBeforeShowingOne()
{
    RecordedControls controls;
    Navigation navigation(controls);
    // An empty callback will do, as going from page 0 to 1 is no Finish.
    navigation.next({});
    QCOMPARE(controls.calls,
             (QStringList{u"hide0"_s, u"hide1"_s, u"hide2"_s, u"hide3"_s, u"hide4"_s, u"show1"_s}));
    controls.calls.clear();
    navigation.back();
    QCOMPARE(controls.calls,
             (QStringList{u"hide0"_s, u"hide1"_s, u"hide2"_s, u"hide3"_s, u"hide4"_s, u"show0"_s}));
}

void TestNavigation::shouldStopCountingAt32767()
{
    RecordedControls controls;
    Navigation navigation(controls);
    int finished = 0;
    for (int i = 0; i < 40000; ++i)
        navigation.next([&] { return ++finished > 0; });
    // The counter stays at the top of qint16 instead of wrapping to a negative page.
    QCOMPARE(navigation.page(), std::numeric_limits<qint16>::max());
    QCOMPARE(controls.visiblePage(), 4);
    QCOMPARE(controls.caption, u"完了"_s);
    // Every press past the last page was still a Finish.
    QCOMPARE(finished, 40000 - 4);
    navigation.back();
    // One Back leaves the limit at once, and 32766 has no page to show.
    QCOMPARE(int(navigation.page()), 32766);
    QCOMPARE(controls.visiblePage(), -1);
}

void TestNavigation::shouldDoNothingMoreWhenFinishEndedTheProgram()
{
    RecordedControls controls;
    Navigation navigation(controls);
    for (int i = 0; i < 4; ++i)
        navigation.next({});
    // Arriving on page 4 logged a "show4" too; without clearing, the last check could pass on that
    // old entry.
    controls.calls.clear();
    // Returning false tells the navigation that the program has ended. The counter has moved to 5
    // all the same, and showing page 4 remains the last page call.
    navigation.next([] { return false; });
    QCOMPARE(int(navigation.page()), 5);
    QCOMPARE(controls.calls.last(), u"show4"_s);
}

void TestNavigation::shouldFollowTheTransitionTableOnTheRealButtons_data()
{
    transitionTable();
}

void TestNavigation::shouldFollowTheTransitionTableOnTheRealButtons()
{
    QFETCH(QString, presses);
    QFETCH(int, page);
    QFETCH(int, visible);
    QFETCH(bool, back);
    QFETCH(QString, caption);
    QVERIFY(wizard_->show());
    // An empty destination makes every Finish return without writing.
    wizard_->child<QLineEdit>(u"hozonsaki"_s)->clear();
    const QHash<QChar, QString> buttons = {
        {u'N', u"Command1"_s}, {u'B', u"Command2"_s}, {u'P', u"Command4"_s}};
    for (QChar press : presses)
        wizard_->click(buttons.value(press));

    QCOMPARE(int(wizard_->form1->page()), page);
    // When visible is -1 no index matches, so all five pages must be hidden.
    for (int i = 0; i < 5; ++i)
        QCOMPARE(wizard_->child(u"Picture2_%1"_s.arg(i))->isVisible(), i == visible);
    QCOMPARE(wizard_->child<QPushButton>(u"Command2"_s)->isEnabled(), back);
    QCOMPARE(wizard_->child<QPushButton>(u"Command1"_s)->text(), caption);
    QCOMPARE(ends_->count(), 0);
    QVERIFY(wizard_->form1->isVisible());
    // The preview window must exist exactly when the row pressed P.
    QCOMPARE(bool(wizard_->form1->form3()), presses.contains(u'P'));
    // Nothing was written anywhere.
    QVERIFY(QDir(wizard_->homeDir.path()).isEmpty());
    QVERIFY(QDir(wizard_->programDir.path()).isEmpty());
}

void TestNavigation::shouldEndWithoutWritingOnCancel_data()
{
    QTest::addColumn<int>("page");
    for (int page = 0; page <= 4; ++page)
        QTest::newRow(qPrintable(u"page %1"_s.arg(page))) << page;
}

void TestNavigation::shouldEndWithoutWritingOnCancel()
{
    QFETCH(int, page);
    QVERIFY(wizard_->show());
    wizard_->child<QLineEdit>(u"title"_s)->setText(u"CancelledApp"_s);
    wizard_->child<QCheckBox>(u"Check1"_s)->setChecked(true);
    for (int i = 0; i < page; ++i)
        wizard_->click(u"Command1"_s);
    // The settings were changed, so キャンセル asks first.
    QString asked;
    // The answer is set up before the click that brings up the question, and asked is read
    // straight after it.
    answerMessageBox(pressButton(u"終了する"_s), &asked, u"discardQuestion"_s);
    wizard_->click(u"Command3"_s);
    QCOMPARE(asked, discardText());
    QCOMPARE(ends_->count(), 1);
    QVERIFY(platform::endRequested());
    QVERIFY(QDir(wizard_->homeDir.path()).isEmpty());
    QVERIFY(QDir(wizard_->programDir.path()).isEmpty());
}

void TestNavigation::shouldIgnoreTheButtonsAfterTheEnd()
{
    QVERIFY(wizard_->show());
    // Page 1 has both Next and Back enabled, so either one still working would move the counter
    // off 1.
    wizard_->click(u"Command1"_s);
    platform::endProgram();
    for (const QString &name : {u"Command1"_s, u"Command2"_s, u"Command4"_s, u"Label24"_s}) {
        QWidget *w = wizard_->child(name);
        if (w->isVisible())
            QTest::mouseClick(w, Qt::LeftButton);
    }
    for (int i = 0; i < 3; ++i)
        wizard_->click(u"Command1"_s);
    QCOMPARE(int(wizard_->form1->page()), 1);
    QVERIFY(wizard_->child(u"Picture2_1"_s)->isVisible());
    QVERIFY(!wizard_->form1->form3());
    // The one end counted is the direct call above; the clicks must not add another.
    QCOMPARE(ends_->count(), 1);
}

// Supplies main() with the application object that widgets need. The .moc include below is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestNavigation)
#include "tst_form1_navigation.moc"
