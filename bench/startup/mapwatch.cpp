// Starts a program and reports, on one line, the milliseconds from its
// start to the first top-level window it maps on the X server, and its peak
// resident memory in KiB; then ends it. Usage: tsuzuri-mapwatch PROGRAM [ARG...]
// With TSUZURI_MAPWATCH_LINGER_MS=N in the environment it lets the program
// run N ms past the map and then closes its window as the close box does
// (WM_DELETE_WINDOW), so the peak memory covers what a program does after
// its first paint too, up to the window closed.
// The X server is the one $DISPLAY names; a window manager would reparent
// the window, so the server should have none (Xvfb, as startup.sh runs it).
#include <X11/Xlib.h>

#include <X11/Xatom.h>
#include <chrono>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM [ARG...]\n", argv[0]);
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "mapwatch: cannot open the display\n");
        return 2;
    }
    const Window root = DefaultRootWindow(display);
    // Told of every window mapped as a child of the root: top-level windows.
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    double ms = -1;
    Window mapped = 0;
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify && !event.xmap.override_redirect) {
            ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count();
            mapped = event.xmap.window;
            break;
        }
    }
    int status = 0;
    rusage usage{};
    const char *linger = std::getenv("TSUZURI_MAPWATCH_LINGER_MS");
    if (linger && std::atoi(linger) > 0) {
        usleep(static_cast<useconds_t>(std::atoi(linger)) * 1000);
        XEvent close{};
        close.xclient.type = ClientMessage;
        close.xclient.window = mapped;
        close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        close.xclient.format = 32;
        close.xclient.data.l[0] =
            static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        close.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, mapped, False, NoEventMask, &close);
        XFlush(display);
        // A program that asks a question instead of closing is ended after
        // two seconds; its figure still counts.
        for (int waited = 0; waited < 200; ++waited) {
            if (wait4(child, &status, WNOHANG, &usage) == child) {
                std::printf("%.2f %ld\n", ms, usage.ru_maxrss);
                XCloseDisplay(display);
                return 0;
            }
            usleep(10000);
        }
    }
    kill(child, SIGTERM);
    wait4(child, &status, 0, &usage);
    std::printf("%.2f %ld\n", ms, usage.ru_maxrss);
    XCloseDisplay(display);
    return 0;
}
