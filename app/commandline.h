#pragma once

#include <QString>

class QCommandLineParser;

namespace tsuzuri {

/// What the command line asks for besides --help and --version.
struct CommandLine
{
    /// The read-me to open into the wizard; empty for none.
    QString readme;
    /// How many read-mes were named when more than one was, which the
    /// wizard cannot follow (it opens one); 0 when it can.
    qsizetype tooManyReadmes = 0;
};

/// Sets up @p parser for the program's command line: -h/--help (and -? on
/// Windows), --version and one optional read-me file.
void describeCommandLine(QCommandLineParser &parser);

/// What @p parser, once it has parsed the arguments, asks for.
CommandLine readCommandLine(const QCommandLineParser &parser);

} // namespace tsuzuri
