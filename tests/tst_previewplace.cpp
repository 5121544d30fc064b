// Where the preview opens: beside the wizard (right, else left, else below)
// inside the screen's available area, smaller where no side has room for all
// of it, and where the user left it while the program runs. The window test
// runs on a 1920 x 1080 offscreen screen, once as built and once at twice
// the scale (QT_SCALE_FACTOR=2, tst_previewplace_2x). Built for Windows it
// also runs with the windows platform under wine, at 96 and 144 dots per
// inch (previewplace_wine.sh), where the frames are checked as Windows
// itself reports them.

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

} // namespace

void TestPreviewPlace::shouldPlaceBesideTheWindow_data()
{
    QTest::addColumn<QRect>("beside");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("expected");

    const QSize preview(488, 356); // the preview's frame at 1x
    // 1x, 1920 x 1040 without the task bar: the wizard centred.
    QTest::newRow("1x: right of the centred wizard")
        << QRect(755, 387, 410, 266) << preview << QRect(0, 0, 1920, 1040)
        << QRect(1173, 387, 488, 356);
    QTest::newRow("1x: wizard near the right edge goes left")
        << QRect(1500, 100, 410, 266) << preview << QRect(0, 0, 1920, 1040)
        << QRect(1004, 100, 488, 356);
    QTest::newRow("1x: no room at the sides goes below")
        << QRect(300, 10, 410, 266) << preview << QRect(0, 0, 1000, 700)
        << QRect(300, 284, 488, 356);
    QTest::newRow("below, kept inside the area's right edge")
        << QRect(480, 10, 410, 266) << preview << QRect(0, 0, 900, 700)
        << QRect(412, 284, 488, 356);
    QTest::newRow("right, kept above the area's bottom")
        << QRect(100, 800, 410, 266) << preview << QRect(0, 0, 1920, 1040)
        << QRect(518, 684, 488, 356);
    // 2x on 1920 x 1080: 960 x 520 to place in; no side takes the whole
    // preview, the right has the most room.
    QTest::newRow("2x: right, made narrower") << QRect(275, 127, 410, 266) << preview
                                              << QRect(0, 0, 960, 520) << QRect(693, 127, 267, 356);
    QTest::newRow("area that does not start at 0")
        << QRect(1920 + 755, 387, 410, 266) << preview << QRect(1920, 0, 1920, 1040)
        << QRect(1920 + 1173, 387, 488, 356);
    QTest::newRow("no side takes even the smallest: on the screen, overlapping")
        << QRect(0, 0, 400, 300) << preview << QRect(0, 0, 400, 300) << QRect(0, 0, 400, 300);
}

void TestPreviewPlace::shouldPlaceBesideTheWindow()
{
    QFETCH(QRect, beside);
    QFETCH(QSize, size);
    QFETCH(QRect, available);
    QFETCH(QRect, expected);
    const QRect placed = placeBeside(beside, size, available, QSize(242, 192));
    QCOMPARE(placed, expected);
    QVERIFY(available.contains(placed));
}

void TestPreviewPlace::shouldOpenThePreviewBesideTheWizardAndKeepWhereItWasMoved()
{
    Form1 *form1 = wizard_->show();
    QVERIFY(form1);
    const QRect available = form1->screen()->availableGeometry();
    if (available.width() < 900)
        QSKIP("the offscreen screen is not the one of tests/data (run through CTest)");
    wizard_->click(u"Command4"_s);
    QPointer<Form3> form3 = form1->form3();
    QVERIFY(form3);
    QVERIFY(QTest::qWaitForWindowExposed(form3));
    // Both in full view.
    QVERIFY(!form3->frameGeometry().intersects(form1->frameGeometry()));
    QVERIFY(available.contains(form3->frameGeometry()));
    QVERIFY(available.contains(form1->frameGeometry()));
    QVERIFY(form3->frameGeometry().left() > form1->frameGeometry().right());
    QCOMPARE(form3->frameGeometry().top(), form1->frameGeometry().top());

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
    QCOMPARE(form1->form3()->pos(), moved);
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
    QVERIFY(!preview.isEmpty());
    QVERIFY(!preview.intersects(wizard));
    QVERIFY(work.contains(preview));
    QVERIFY(work.contains(wizard));
    // The wizard opens in the middle of the screen: the preview goes right
    // of it (narrower at 150 %, where no side has room for all of it),
    // level with its top.
    QVERIFY(preview.left() > wizard.right());
    QCOMPARE(preview.top(), wizard.top());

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
