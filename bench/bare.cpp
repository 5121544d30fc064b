// The floor under a run of `tsuzuri update`, for the benchmark: a bare
// QCoreApplication program that starts and ends (no argument), or that
// reads a file whole and writes the same bytes back in one step (the path).
#include "platform/filewriter.h"

#include <QCoreApplication>
#include <QStringList>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 2)
        return 0;
    QByteArray bytes;
    if (!tsuzuri::platform::readWholeFile(arguments.at(1), bytes))
        return 2;
    return tsuzuri::platform::writeWholeFile(arguments.at(1), bytes) ? 0 : 2;
}
