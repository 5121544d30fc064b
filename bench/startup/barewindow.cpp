// The yardstick of the start-up measure: a bare Qt window of the main
// window's size, shown the same way, with nothing in it; with --text, with
// one line of Japanese text in it, so that it starts the fonts as any
// window with a caption does.
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstring>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.setFixedSize(408, 240);
    if (argc > 1 && std::strcmp(argv[1], "--text") == 0)
        (new QLabel(QStringLiteral("ようこそRead Me Maker 『TSUZURI』へ"), &window))->move(120, 8);
    window.show();
    return app.exec();
}
