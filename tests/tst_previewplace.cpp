// Where the preview opens: beside the wizard (right, else left, else below)
// inside the screen's available area, smaller where no side has room for all
// of it, the wizard moved toward the screen's edge where no side has room,
// and where the user left it while the program runs. The window test runs
// on a 1920 x 1080 offscreen screen, once as built and once at twice the
// scale (QT_SCALE_FACTOR=2, tst_previewplace_2x), and on 1280 x 800 at 1.5
// (tst_previewplace_150, 853 x 533 logical); on an X server too at 1x and
// at 1.5 on 1280 x 800. Built for Windows it also runs with the windows
// platform under wine, at 96 and 144 dots per inch on 1920 x 1080 and at
// 144 on 1280 x 800 (previewplace_wine.sh), where the frames are checked as
// Windows itself reports them.

#include "tst_form1_support.h"

#include "ui/windowplace.h"

#include <QScreen>
#include <QTest>

#ifdef Q_OS_WIN
#include <dwmapi.h>
#include <windows.h>
#endif

using namespace Qt::StringLiterals;
using namespace tsuzuri;
using namespace tsuzuri::testing;

class TestPreviewPlace : public WizardTestCase
{
    Q_OBJECT

private slots:
    void shouldPlaceBesideTheWindow_data();
    void shouldPlaceBesideTheWindow();
    void shouldOpenThePreviewBesideTheWizardAndKeepWhereItWasMoved();
    void shouldShowThePreviewBesideTheWizardAsTheSystemFramesThem();
};

namespace {

#ifdef Q_OS_WIN
HWND hwndOf(QWidget *window)
{
    return reinterpret_cast<HWND>(window->winId());
}

// The frame the system draws around @p window, in the screen's pixels: what
// the user sees, without the resize borders that Windows 10 keeps
// invisible (wine has none).
QRect systemFrame(QWidget *window)
{
    RECT r;
    if (DwmGetWindowAttribute(hwndOf(window), DWMWA_EXTENDED_FRAME_BOUNDS, &r, sizeof r) != S_OK &&
        !GetWindowRect(hwndOf(window), &r))
        return {};
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

// The work area of the monitor that holds @p window, in the screen's pixels.
QRect systemWorkArea(QWidget *window)
{
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(MonitorFromWindow(hwndOf(window), MONITOR_DEFAULTTONEAREST), &info))
        return {};
    const RECT &r = info.rcWork;
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}
#endif

// What is wrong with the frames @p wizard and @p preview inside @p area, in
// words for the failure; empty where both are in full view, apart, and the
// preview beside the wizard as it opens: right of it level with its top, or
// below it level with its left edge (at the screen's edge, where the
// wizard moved up).
QString besideProblem(const QRect &wizard, const QRect &preview, const QRect &area)
{
    const auto shown = [](const QRect &r) {
        return QString::asprintf("%d,%d %dx%d", r.x(), r.y(), r.width(), r.height());
    };
    const QString where =
        u" (area %1, wizard %2, preview %3)"_s.arg(shown(area), shown(wizard), shown(preview));
    if (wizard.isEmpty() || preview.isEmpty())
        return u"no frame"_s + where;
    if (preview.intersects(wizard))
        return u"the preview covers the wizard"_s + where;
    if (!area.contains(wizard) || !area.contains(preview))
        return u"off the screen's area"_s + where;
    const bool right = preview.left() > wizard.right() && preview.top() == wizard.top();
    const bool below = preview.top() > wizard.bottom() &&
                       (preview.left() == wizard.left() || preview.right() == area.right());
    if (!right && !below)
        return u"the preview is not right of or below the wizard"_s + where;
    return {};
}

} // namespace

void TestPreviewPlace::shouldPlaceBesideTheWindow_data()
{
    QTest::addColumn<QRect>("beside");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("expected");
    QTest::addColumn<QRect>("expectedBeside"); // where the wizard goes; empty: it stays

    const QSize preview(488, 356); // the preview's frame at 1x
    // 1x, 1920 x 1040 without the task bar: the wizard centred.
    QTest::newRow("1x: right of the centred wizard")
        << QRect(755, 387, 410, 266) << preview << QRect(0, 0, 1920, 1040)
        << QRect(1173, 387, 488, 356) << QRect();
    QTest::newRow("1x: wizard near the right edge goes left")
        << QRect(1500, 100, 410, 266) << preview << QRect(0, 0, 1920, 1040)
        << QRect(1004, 100, 488, 356) << QRect();
    QTest::newRow("1x: no room at the sides goes below")
        << QRect(300, 10, 410, 266) << preview << QRect(0, 0, 1000, 700)
        << QRect(300, 284, 488, 356) << QRect();
    QTest::newRow("below, kept inside the area's right edge")
        << QRect(480, 10, 410, 266) << preview << QRect(0, 0, 900, 700) << QRect(412, 284, 488, 356)
        << QRect();
    QTest::newRow("right, kept above the area's bottom")
        << QRect(100, 800, 410, 266) << preview << QRect(0, 0, 1920, 1040)
        << QRect(518, 684, 488, 356) << QRect();
    // 2x on 1920 x 1080: 960 x 520 to place in; no side takes the whole
    // preview, the right has the most room.
    QTest::newRow("2x: right, made narrower")
        << QRect(275, 127, 410, 266) << preview << QRect(0, 0, 960, 520)
        << QRect(693, 127, 267, 356) << QRect();
    QTest::newRow("area that does not start at 0")
        << QRect(1920 + 755, 387, 410, 266) << preview << QRect(1920, 0, 1920, 1040)
        << QRect(1920 + 1173, 387, 488, 356) << QRect();
    // 853 x 533 (1280 x 800 at 150 %), the wizard centred: no side takes a
    // readable preview. The wizard goes to the left edge, which leaves the
    // right the most room.
    QTest::newRow("853x533: wizard to the left edge, preview right of it")
        << QRect(221, 133, 410, 266) << preview << QRect(0, 0, 853, 533)
        << QRect(418, 133, 435, 356) << QRect(0, 133, 410, 266);
    // A task bar on the left: the edge is the area's, not the screen's.
    QTest::newRow("853x533 less a task bar on the left")
        << QRect(221, 133, 410, 266) << preview << QRect(40, 0, 813, 533)
        << QRect(458, 133, 395, 356) << QRect(40, 133, 410, 266);
    // Only as far as the room needs: the whole preview fits once the wizard
    // is 247 pixels farther left.
    QTest::newRow("wizard moved only as far as needed")
        << QRect(249, 67, 410, 266) << preview << QRect(0, 0, 908, 400) << QRect(420, 44, 488, 356)
        << QRect(2, 67, 410, 266);
    // 800 x 600: below the wizard, moved to the top, leaves the most room.
    QTest::newRow("800x600: wizard to the top, preview below it")
        << QRect(195, 167, 410, 266) << preview << QRect(0, 0, 800, 600)
        << QRect(195, 274, 488, 326) << QRect(195, 0, 410, 266);
    QTest::newRow("no room even so: on the screen, overlapping")
        << QRect(0, 0, 400, 300) << preview << QRect(0, 0, 400, 300) << QRect(0, 0, 400, 300)
        << QRect();
}

void TestPreviewPlace::shouldPlaceBesideTheWindow()
{
    QFETCH(QRect, beside);
    QFETCH(QSize, size);
    QFETCH(QRect, available);
    QFETCH(QRect, expected);
    QFETCH(QRect, expectedBeside);
    const QSize readable(242, 192);
    const BesidePlacement placed = placeBeside(beside, size, available, readable);
    QCOMPARE(placed.window, expected);
    QCOMPARE(placed.beside, expectedBeside.isNull() ? beside : expectedBeside);
    QVERIFY(available.contains(placed.window));
    // A screen of 800 x 600 or 853 x 533 and more, with the wizard on it:
    // neither covers the other, the preview readable.
    if (available.width() >= 800 && available.height() >= 500 && available.contains(beside)) {
        QVERIFY(!placed.window.intersects(placed.beside));
        QVERIFY(available.contains(placed.beside));
        QVERIFY(placed.window.width() >= readable.width());
        QVERIFY(placed.window.height() >= readable.height());
    }
}

void TestPreviewPlace::shouldOpenThePreviewBesideTheWizardAndKeepWhereItWasMoved()
{
    Form1 *form1 = wizard_->show();
    QVERIFY(form1);
    QVERIFY(QTest::qWaitForWindowExposed(form1));
    const QRect available = form1->screen()->availableGeometry();
    const QRect wizardAt = form1->frameGeometry();
    wizard_->click(u"Command4"_s);
    QPointer<Form3> form3 = form1->form3();
    QVERIFY(form3);
    QVERIFY(QTest::qWaitForWindowExposed(form3));
    // Both in full view, the preview readable; on a small screen (853 x 533
    // at 1.5 on 1280 x 800) the wizard made the room.
    const QString problem =
        besideProblem(form1->frameGeometry(), form3->frameGeometry(), available);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    // In the log: whether a window manager framed them.
    qInfo("wizard's frame %dx%d around %dx%d", form1->frameGeometry().width(),
          form1->frameGeometry().height(), form1->width(), form1->height());
    QVERIFY(form3->width() >= 240 && form3->height() >= 160);
    // The wizard stays where a side has room (1920 x 1080, at 1x and 2x).
    if (available.width() >= 900)
        QCOMPARE(form1->frameGeometry(), wizardAt);

    // A second Preview leaves it where it is.
    const QPoint moved = available.topLeft() + QPoint(20, 30);
    form3->move(moved);
    wizard_->click(u"Command4"_s);
    QCOMPARE(form1->form3(), form3.data());
    QCOMPARE(form3->pos(), moved);
    // Closed and opened again: where the user left it.
    form3->close();
    QTRY_VERIFY(!form3);
    wizard_->click(u"Command4"_s);
    QVERIFY(form1->form3());
    QVERIFY(QTest::qWaitForWindowExposed(form1->form3()));
    // A window manager tells the frame after it has framed the window.
    QTRY_COMPARE(form1->form3()->pos(), moved);
}

void TestPreviewPlace::shouldShowThePreviewBesideTheWizardAsTheSystemFramesThem()
{
#ifndef Q_OS_WIN
    QSKIP("the frames as Windows reports them");
#else
    if (QGuiApplication::platformName() != u"windows"_s)
        QSKIP("the frames as the windows platform shows them (previewplace_wine.sh)");
    Form1 *form1 = wizard_->show();
    QVERIFY(form1);
    QVERIFY(QTest::qWaitForWindowExposed(form1));
    // The run is at the scale it was started for: the system's dots per
    // inch reach the program as its pixel ratio.
    const QByteArray scale = qgetenv("TSUZURI_EXPECTED_SCALE");
    if (!scale.isEmpty())
        QCOMPARE(form1->devicePixelRatioF(), scale.toDouble());

    wizard_->click(u"Command4"_s);
    QPointer<Form3> form3 = form1->form3();
    QVERIFY(form3);
    QVERIFY(QTest::qWaitForWindowExposed(form3));
    const QRect work = systemWorkArea(form1);
    const QRect wizard = systemFrame(form1);
    const QRect preview = systemFrame(form3);
    // In the log, for a failure's sake.
    const auto shown = [](const QRect &r) {
        return QString::asprintf("%d,%d %dx%d", r.x(), r.y(), r.width(), r.height());
    };
    qInfo("pixel ratio %g; in the screen's pixels: work area %s, wizard %s, preview %s",
          form1->devicePixelRatioF(), qPrintable(shown(work)), qPrintable(shown(wizard)),
          qPrintable(shown(preview)));
    QVERIFY(!work.isEmpty());
    // The wizard opens in the middle of the screen: the preview goes right
    // of it (narrower at 150 %, where no side has room for all of it),
    // level with its top; on 1280 x 800 at 150 % the wizard first moves to
    // the screen's left edge. Nothing of either is covered.
    const QString problem = besideProblem(wizard, preview, work);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QVERIFY(preview.left() > wizard.right());
    QVERIFY(form3->width() >= 240 && form3->height() >= 160);

    // Moved by the user, through the system as a drag moves it.
    const QPoint moved = work.topLeft() + QPoint(31, 45);
    const QRect before = form3->geometry();
    QVERIFY(SetWindowPos(hwndOf(form3), nullptr, moved.x(), moved.y(), 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE));
    QTRY_VERIFY(form3->geometry() != before);
    const QRect left = systemFrame(form3);
    QCOMPARE(left.topLeft(), moved);
    // A second Preview leaves it there.
    wizard_->click(u"Command4"_s);
    QCOMPARE(form1->form3(), form3.data());
    QCOMPARE(systemFrame(form3), left);
    // Closed by its close box and opened again: where the user left it.
    PostMessageW(hwndOf(form3), WM_CLOSE, 0, 0);
    QTRY_VERIFY(!form3);
    wizard_->click(u"Command4"_s);
    QVERIFY(form1->form3());
    QVERIFY(QTest::qWaitForWindowExposed(form1->form3()));
    QCOMPARE(systemFrame(form1->form3()), left);
#endif
}

QTEST_MAIN(TestPreviewPlace)
#include "tst_previewplace.moc"
