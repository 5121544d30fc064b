#pragma once

#include <QString>

class QCommandLineParser;

namespace tsuzuri {

/// What the command line asks for besides --help and --version, which
/// QCommandLineParser answers itself.
struct CommandLine
{
    /// The read-me to open into the wizard; empty for none.
    QString readme;
    /// Why the command line cannot be followed, for the user; empty when it can.
    QString error;
};

/// Sets up @p parser for the program's command line: --help, --version and
/// one optional read-me file.
void describeCommandLine(QCommandLineParser &parser);

/// What @p parser, once it has parsed the arguments, asks for.
CommandLine readCommandLine(const QCommandLineParser &parser);

} // namespace tsuzuri
