// Saves a rectangle of an X11 window as PNG, for the smoke test that runs
// the real program under Xvfb: x11_grab WINDOW-ID X Y WIDTH HEIGHT OUT.png
// (coordinates inside the window's client area).

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 7) {
        QTextStream(stderr) << "usage: x11_grab WINDOW-ID X Y WIDTH HEIGHT OUT.png\n";
        return 2;
    }
    bool ok = true;
    const WId window = args.at(1).toULongLong(&ok, 0);
    int numbers[4] = {};
    for (int i = 0; i < 4 && ok; ++i)
        numbers[i] = args.at(2 + i).toInt(&ok);
    if (!ok) {
        QTextStream(stderr) << "x11_grab: bad number\n";
        return 2;
    }
    const QPixmap image = QGuiApplication::primaryScreen()->grabWindow(
        window, numbers[0], numbers[1], numbers[2], numbers[3]);
    if (image.isNull() || !image.save(args.at(6), "PNG")) {
        QTextStream(stderr) << "x11_grab: could not grab window " << args.at(1) << "\n";
        return 1;
    }
    return 0;
}
