// Where the preview opens: beside the wizard (right, else left, else below)
// inside the screen's available area, smaller where no side has room for all
// of it, and where the user left it while the program runs. The window test
// runs on a 1920 x 1080 offscreen screen, once as built and once at twice
// the scale (QT_SCALE_FACTOR=2, tst_previewplace_2x).

#include "tst_form1_support.h"

#include "ui/windowplace.h"

#include <QScreen>
#include <QTest>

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
};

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

QTEST_MAIN(TestPreviewPlace)
#include "tst_previewplace.moc"
