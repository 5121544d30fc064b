#include "app/commandline.h"
#include "app/scriptcommand.h"
#include "platform/console.h"
#include "platform/programend.h"
#include "platform/programfolder.h"
#include "ui/form1.h"
#include "ui/questions.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLibraryInfo>
#include <QList>
#include <QLocale>
#include <QPointer>
#include <QStringList>
#include <QTranslator>
#include <QWidget>

#include <cstdlib>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

void nameProgram()
{
    // The name only: a display name would be appended to every caption on
    // X11 ("… — TSUZURI"). A window without a title of its own, such as the
    // add prompt, shows the application name instead.
    QCoreApplication::setApplicationName(u"TSUZURI"_s);
    QCoreApplication::setApplicationVersion(QStringLiteral(TSUZURI_VERSION));
}

// Qt's own texts (the input prompt's buttons, the command line's help) in
// Japanese, when the translation is installed. The portable Windows folder
// keeps it in "translations" beside the program; an installed Qt keeps it
// where Qt says.
void installQtTranslation(QTranslator &qtbase)
{
    if (qtbase.load(u"qtbase_ja"_s, tsuzuri::platform::programFolder() + u"/translations"_s) ||
        qtbase.load(u"qtbase_ja"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtbase);
}

// Answers --help and --version, or a command line that cannot be
// followed, with the text shown by the platform layer, which on Windows
// finds the console the program was started from, or a message box when
// there is none (Qt's own answer would show a box even then). Returns only
// when the program is to start. Errors are reported only when @p final:
// before the window system is up, Qt's own options (-style, -platform, …)
// are still on the command line and look unknown.
void answerCommandLine(QCommandLineParser &parser, const QStringList &arguments, bool final)
{
    if (!parser.parse(arguments)) {
        if (!final)
            return;
        // QCommandLineParser's own texts, as its process() would show them.
        tsuzuri::platform::showCommandLineText(
            QCoreApplication::applicationName() + u": "_s + parser.errorText() + u'\n', true);
        std::exit(1);
    }
    if (parser.isSet(u"version"_s)) {
        tsuzuri::platform::showCommandLineText(QCoreApplication::applicationName() + u' ' +
                                                   QCoreApplication::applicationVersion() + u'\n',
                                               false);
        std::exit(0);
    }
    if (parser.isSet(u"help"_s)) {
        tsuzuri::platform::showCommandLineText(parser.helpText(), false);
        std::exit(0);
    }
}

// The commands for scripts (update, check), --help and --version are
// answered before the window system is touched, so that they work without a
// display (QApplication aborts when it cannot connect to one); a command's
// exit status is returned. Anything else, a command line that cannot be
// parsed included, goes on to the application object.
std::optional<int> answerWithoutWindows(int &argc, char **argv)
{
    // A start without arguments (a double click, the menu) opens the window
    // at once.
    if (argc <= 1)
        return std::nullopt;
    QCoreApplication core(argc, argv);
    nameProgram();
    QTranslator qtbase;
    installQtTranslation(qtbase);
    const QStringList arguments = core.arguments();
    if (tsuzuri::isScriptCommand(arguments)) {
        tsuzuri::ScriptOutput output;
        output.out = [](const QString &text) {
            tsuzuri::platform::showCommandLineText(text, false);
        };
        output.outBytes = [](const QByteArray &bytes) {
            tsuzuri::platform::writeStandardOutput(bytes);
        };
        output.err = [](const QString &text) {
            tsuzuri::platform::showCommandLineText(text, true);
        };
        return tsuzuri::runScriptCommand(arguments, output);
    }
    QCommandLineParser parser;
    tsuzuri::describeCommandLine(parser);
    answerCommandLine(parser, arguments, false);
    return std::nullopt;
}

} // namespace

int main(int argc, char *argv[])
{
    if (const std::optional<int> status = answerWithoutWindows(argc, argv))
        return *status;

    QApplication app(argc, argv);
    nameProgram();
    QTranslator qtbase;
    installQtTranslation(qtbase);

    // A read-me named on the command line opens once the window is up.
    QCommandLineParser parser;
    tsuzuri::describeCommandLine(parser);
    answerCommandLine(parser, QCoreApplication::arguments(), true);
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
    tsuzuri::Form1Options options = tsuzuri::Form1Options::native();
    // The first page shows before the others are built.
    options.buildPagesLater = true;
    auto *form1 = new tsuzuri::Form1(options);
    form1->setAttribute(Qt::WA_DeleteOnClose);
    form1->show();
    if (commandLine.tooManyReadmes > 0)
        tsuzuri::showCommandLineError(form1, commandLine.tooManyReadmes);
    else if (!commandLine.readme.isEmpty())
        form1->loadReadmeOrWarn(commandLine.readme);

    const int status = app.exec();

    QList<QPointer<QWidget>> windows;
    for (QWidget *window : QApplication::topLevelWidgets())
        windows << window;
    for (const QPointer<QWidget> &window : windows)
        delete window.data();
    return status;
}
