#include "platform/programend.h"
#include "platform/programfolder.h"
#include "ui/artwork.h"
#include "ui/form1.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QList>
#include <QLocale>
#include <QPointer>
#include <QTranslator>
#include <QWidget>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The name only: a display name would be appended to every caption on
    // X11 ("… — TSUZURI"). A window without a title of its own, such as the
    // add prompt, shows the application name instead.
    QApplication::setApplicationName(u"TSUZURI"_s);
    QApplication::setWindowIcon(tsuzuri::programIcon());

    // Qt's own dialog texts (the input prompt's buttons and the like) in
    // Japanese, when the translation is installed.
    // The portable Windows folder keeps it in "translations" beside the
    // program; an installed Qt keeps it where Qt says.
    QTranslator qtbase;
    if (qtbase.load(u"qtbase_ja"_s, tsuzuri::platform::programFolder() + u"/translations"_s) ||
        qtbase.load(u"qtbase_ja"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtbase);

    // Finish and Cancel end the program: every window goes at once, without
    // close events that could run more of our handlers, and the loop ends.
    tsuzuri::platform::setEndHandler([] {
        for (QWidget *window : QApplication::topLevelWidgets())
            window->hide();
        QCoreApplication::exit(0);
    });

    // The main window goes away when its close box is used; the other
    // windows stay open and the program ends with the last of them.
    auto *form1 = new tsuzuri::Form1;
    form1->setAttribute(Qt::WA_DeleteOnClose);
    form1->show();

    const int status = app.exec();

    QList<QPointer<QWidget>> windows;
    for (QWidget *window : QApplication::topLevelWidgets())
        windows << window;
    for (const QPointer<QWidget> &window : windows)
        delete window.data();
    return status;
}
