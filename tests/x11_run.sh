#!/bin/sh
# Runs a test program on Qt's xcb platform under its own Xvfb server, for
# the tests that need a real X server (a drag through the window system):
#   x11_run.sh PROGRAM [ARGS...]
# Exits with 77 (skipped) when the X tools are missing.
set -eu

for tool in Xvfb xdotool; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "x11_run: $tool is missing (scripts/setup.sh installs it); skipped"
        exit 77
    fi
done
export QT_QPA_PLATFORM=xcb
exec sh "$(dirname "$0")/with_xvfb.sh" 1024x768x24 "$@"
