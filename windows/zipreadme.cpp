// Writes the read-me that goes into the Windows zip, the way TSUZURI itself
// writes one: the settings are a template kept in the project
// (windows/readme.tmp, which TSUZURI can load and save), the version is the
// build's, and the Finish action composes and writes the file in code page
// 932. Built and run on the Linux side of the cross build.
//   tsuzuri_zipreadme TEMPLATE VERSION FOLDER
#include "document/kanryou.h"
#include "document/settei.h"
#include "platform/pathrules.h"
#include "template/templatefile.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cstdio>

using namespace tsuzuri;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: tsuzuri_zipreadme TEMPLATE VERSION FOLDER\n");
        return 2;
    }
    QFile file(args.at(1));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "tsuzuri_zipreadme: cannot read %s\n", qPrintable(args.at(1)));
        return 1;
    }
    // Bracket kind and file name are not in a template: the start values,
    // as on a fresh start of the program.
    settei s = startupSettei(platform::PathRules::windows());
    QString reason;
    if (!parseTemplate(file.readAll(), s, &reason)) {
        std::fprintf(stderr, "tsuzuri_zipreadme: %s: %s\n", qPrintable(args.at(1)),
                     qPrintable(reason));
        return 1;
    }
    s.ver = args.at(2);
    s.hozonsaki = args.at(3);
    s.Check1 = false;

    FinishHooks hooks;
    bool lossy = false;
    hooks.confirmUnmappable = [&](const QList<UnmappableCharacter> &characters) {
        QStringList chars;
        for (const UnmappableCharacter &c : characters)
            chars << c.character;
        std::fprintf(stderr, "tsuzuri_zipreadme: code page 932 cannot hold: %s\n",
                     qPrintable(chars.join(u' ')));
        lossy = true;
        return false;
    };
    hooks.endProgram = [] {};
    const FinishResult result = kanryou(s, platform::PathRules::posix(QString()), hooks);
    if (lossy)
        return 1;
    if (result.status != FinishResult::Status::Ended) {
        std::fprintf(stderr, "tsuzuri_zipreadme: %s: %s\n", qPrintable(result.failure.path),
                     qPrintable(result.failure.reason));
        return 1;
    }
    std::printf("%s\n", qPrintable(result.writtenReadme));
    return 0;
}
