// The banner and the window icon, rasterised at build time at 1x and 2x: both
// sizes are there, show the same picture, and the 2x one is used where the
// screen has twice the pixels.

#include "ui/artwork.h"

#include <QApplication>
#include <QImage>
#include <QTest>

namespace {

// Mean absolute difference per channel between @p small and @p large scaled
// down by two with a box filter: small when both show the same picture.
double differenceToHalf(const QImage &small, const QImage &large)
{
    const QImage a = small.convertToFormat(QImage::Format_ARGB32);
    const QImage b = large.convertToFormat(QImage::Format_ARGB32);
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            int r = 0, g = 0, bl = 0, al = 0;
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx) {
                    const QRgb q = b.pixel(2 * x + dx, 2 * y + dy);
                    r += qRed(q);
                    g += qGreen(q);
                    bl += qBlue(q);
                    al += qAlpha(q);
                }
            }
            sum += qAbs(qRed(p) - r / 4) + qAbs(qGreen(p) - g / 4) + qAbs(qBlue(p) - bl / 4) +
                   qAbs(qAlpha(p) - al / 4);
        }
    }
    return sum / (4.0 * a.width() * a.height());
}

int distinctColours(const QImage &image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

} // namespace

class TestArtwork : public QObject
{
    Q_OBJECT

private slots:
    void shouldHaveTheBannerAtOneAndTwoTimesThePixels();
    void shouldOfferTheIconAtEverySizeInBothRatios_data();
    void shouldOfferTheIconAtEverySizeInBothRatios();
};

void TestArtwork::shouldHaveTheBannerAtOneAndTwoTimesThePixels()
{
    // The offscreen screen has ratio 1: the 1x picture, 113 x 201.
    const QPixmap banner = tsuzuri::bannerPixmap();
    QCOMPARE(banner.size(), QSize(113, 201));
    QCOMPARE(banner.devicePixelRatio(), 1.0);
    const QImage small = banner.toImage();
    QVERIFY2(distinctColours(small) > 50, "the banner is a gradient with letters, not flat");

    const QImage large(QStringLiteral(":/tsuzuri/art/banner@2x.ppm"));
    QCOMPARE(large.size(), QSize(226, 402));
    const double diff = differenceToHalf(small, large);
    QVERIFY2(diff < 6.0,
             qPrintable(QStringLiteral("1x and 2x differ by %1 per channel").arg(diff)));
}

void TestArtwork::shouldOfferTheIconAtEverySizeInBothRatios_data()
{
    QTest::addColumn<int>("side");
    for (int side : {16, 24, 32, 48, 64})
        QTest::addRow("%d", side) << side;
}

void TestArtwork::shouldOfferTheIconAtEverySizeInBothRatios()
{
    QFETCH(int, side);
    const QIcon icon = tsuzuri::programIcon();
    QVERIFY(icon.availableSizes().contains(QSize(side, side)));
    // X11 is handed every size the window icon holds as the window shows:
    // nothing beyond the 2x of 64.
    for (const QSize &size : icon.availableSizes())
        QVERIFY2(size.width() <= 128, qPrintable(QString::number(size.width())));

    const QPixmap once = icon.pixmap(QSize(side, side), 1.0);
    QCOMPARE(once.size(), QSize(side, side));
    QVERIFY(distinctColours(once.toImage()) > 3);
    const QPixmap twice = icon.pixmap(QSize(side, side), 2.0);
    QCOMPARE(twice.size(), QSize(2 * side, 2 * side));
    QCOMPARE(twice.devicePixelRatio(), 2.0);
    QVERIFY(differenceToHalf(once.toImage(), twice.toImage()) < 12.0);
}

QTEST_MAIN(TestArtwork)
#include "tst_artwork.moc"
