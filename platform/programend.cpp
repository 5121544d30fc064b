/*
 * Holds one process-wide end request and a replaceable handler that the first request runs.
 */
#include "platform/programend.h"

#include <QCoreApplication>

namespace tsuzuri::platform {

namespace {

bool requested = false;

EndHandler &handler()
{
    static EndHandler h = [] { QCoreApplication::exit(0); };
    return h;
}

} // namespace

void endProgram()
{
    if (requested)
        return;
    // Set before the handler runs, so a handler that calls endProgram() again returns at once.
    requested = true;
    if (handler())
        handler()();
}

bool endRequested()
{
    return requested;
}

EndHandler setEndHandler(EndHandler h)
{
    EndHandler old = std::move(handler());
    handler() = std::move(h);
    return old;
}

void resetEndRequest()
{
    requested = false;
}

} // namespace tsuzuri::platform
