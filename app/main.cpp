#include "app/commandline.h"
#include "platform/programend.h"
#include "platform/programfolder.h"
#include "ui/artwork.h"
#include "ui/form1.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLibraryInfo>
#include <QList>
#include <QLocale>
#include <QMessageBox>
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
    QApplication::setApplicationVersion(QStringLiteral(TSUZURI_VERSION));
    QApplication::setWindowIcon(tsuzuri::programIcon());

    // Qt's own dialog texts (the input prompt's buttons and the like) in
    // Japanese, when the translation is installed; the command line's help
    // comes after, so that it is in Japanese too where Qt has the text.
    // The portable Windows folder keeps it in "translations" beside the
    // program; an installed Qt keeps it where Qt says.
    QTranslator qtbase;
    if (qtbase.load(u"qtbase_ja"_s, tsuzuri::platform::programFolder() + u"/translations"_s) ||
        qtbase.load(u"qtbase_ja"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtbase);

    // --help and --version print and end here; a read-me named on the
    // command line opens once the window is up.
    QCommandLineParser parser;
    tsuzuri::describeCommandLine(parser);
    parser.process(app);
    const tsuzuri::CommandLine commandLine = tsuzuri::readCommandLine(parser);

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
    if (!commandLine.error.isEmpty())
        QMessageBox::warning(form1, u"TSUZURI"_s, commandLine.error);
    else if (!commandLine.readme.isEmpty())
        form1->openReadme(commandLine.readme);

    const int status = app.exec();

    QList<QPointer<QWidget>> windows;
    for (QWidget *window : QApplication::topLevelWidgets())
        windows << window;
    for (const QPointer<QWidget> &window : windows)
        delete window.data();
    return status;
}
