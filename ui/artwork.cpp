#include "ui/artwork.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QResource>
#include <QString>

#include <algorithm>
#include <cctype>

using namespace Qt::StringLiterals;

// The images are Qt resources of this library; a static library has to ask
// for them to be registered.
static void initResources()
{
    Q_INIT_RESOURCE(tsuzuri);
}

namespace tsuzuri {

namespace {

// The banner and the icon are rasterised from resources/*.svg at build
// time, each at 1x and at 2x ("@2x"), so that they stay crisp on a screen of
// device pixel ratio 2 without Qt Svg: the icon as PNGs, the banner as a
// plain PPM.
QString artFile(const QString &name, bool twice, const QString &extension)
{
    return u":/tsuzuri/art/"_s + name + (twice ? u"@2x."_s : u"."_s) + extension;
}

} // namespace

namespace {

// Read by Qt's own reader of @p format alone: a reader allowed to find the
// format itself loads every image format plugin of the system to ask
// whether it reads the file, and the program's start-up waits for them.
QPixmap artPixmap(const QString &file, const char *format)
{
    QImageReader reader(file, format);
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

// The next number of a PPM header and the one whitespace character after
// it; -1 when there is none.
int ppmNumber(const QByteArray &bytes, qsizetype &at)
{
    while (at < bytes.size() && std::isspace(static_cast<unsigned char>(bytes.at(at))))
        ++at;
    qint64 value = -1;
    while (at < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes.at(at))) &&
           value < 100000)
        value = std::max<qint64>(value, 0) * 10 + (bytes.at(at++) - '0');
    if (at >= bytes.size() || !std::isspace(static_cast<unsigned char>(bytes.at(at))))
        return -1;
    ++at;
    return value > 100000 ? -1 : int(value);
}

// A binary PPM of the resources (P6, 8 bits a channel, as pngtopam writes
// it), its pixels taken where the resource holds them. Even a reader told
// the format first asks Qt's image format plugins, which means reading each
// plugin's description from the disk before the window can appear.
QPixmap ppmPixmap(const QString &file)
{
    const QByteArray bytes = QResource(file).uncompressedData();
    if (!bytes.startsWith("P6"))
        return QPixmap();
    qsizetype at = 2;
    const int width = ppmNumber(bytes, at);
    const int height = ppmNumber(bytes, at);
    const int largest = ppmNumber(bytes, at);
    if (width <= 0 || height <= 0 || largest != 255 ||
        bytes.size() - at < qsizetype(width) * height * 3)
        return QPixmap();
    const QImage image(reinterpret_cast<const uchar *>(bytes.constData() + at), width, height,
                       qsizetype(width) * 3, QImage::Format_RGB888);
    return QPixmap::fromImage(image);
}

} // namespace

QPixmap bannerPixmap()
{
    initResources();
    const bool twice = qApp && qApp->devicePixelRatio() > 1.0;
    QPixmap pixmap = ppmPixmap(artFile(u"banner"_s, twice, u"ppm"_s));
    if (twice)
        pixmap.setDevicePixelRatio(2.0);
    return pixmap;
}

QIcon programIcon()
{
    initResources();
    // Each size at 1x and at 2x, which QIcon picks for a screen of ratio 2.
    QIcon icon;
    for (int side : {16, 24, 32, 48, 64}) {
        for (bool twice : {false, true}) {
            QPixmap pixmap =
                artPixmap(artFile(u"icon-"_s + QString::number(side), twice, u"png"_s), "png");
            if (twice)
                pixmap.setDevicePixelRatio(2.0);
            icon.addPixmap(pixmap);
        }
    }
    return icon;
}

} // namespace tsuzuri
