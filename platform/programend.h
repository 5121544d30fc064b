#pragma once

#include <functional>

namespace tsuzuri::platform {

/// What ending the program does. The window layer installs one that closes
/// every window and leaves the event loop; tests install their own.
using EndHandler = std::function<void()>;

/// Ends the program: marks the end as requested, then runs the installed
/// handler (the first call only). After this no handler of ours may do any
/// further work; long-running handlers check endRequested() after yielding.
void endProgram();

/// Whether endProgram() has been called since start (or the last reset).
bool endRequested();

/// Installs @p handler and returns the one it replaces. The default handler
/// leaves the event loop with QCoreApplication::exit(0).
EndHandler setEndHandler(EndHandler handler);

/// Forgets an earlier end request. For tests that end the program more than once.
void resetEndRequest();

} // namespace tsuzuri::platform
