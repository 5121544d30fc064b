#!/bin/sh
# tst_previewplace on a real X server (xcb under Xvfb) with a window manager
# that frames and places the windows as a desktop does (openbox): the frames
# the test checks are the ones the window manager draws, which it tells the
# program only once it has framed a window. Exits with 77 (skipped) when the
# tools are missing.
#   previewplace_x11.sh WIDTHxHEIGHTxDEPTH TEST-EXE
set -eu

screen=$1
exe=$2
here=$(cd "$(dirname "$0")" && pwd)

if [ -z "${TSUZURI_PREVIEWPLACE_INNER:-}" ]; then
    for tool in Xvfb openbox xprop; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "previewplace_x11: $tool is missing (scripts/setup.sh installs it); skipped"
            exit 77
        fi
    done
    TSUZURI_PREVIEWPLACE_INNER=1 exec sh "$here/with_xvfb.sh" "$screen" sh "$0" "$@"
fi

work=$(mktemp -d)
wm=
cleanup() {
    if [ -n "$wm" ]; then
        kill "$wm" 2>/dev/null || true
        wait "$wm" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
# Its own settings and cache folders, not the user's.
XDG_CONFIG_HOME=$work XDG_CACHE_HOME=$work openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm=$!
# Running once it names itself on the root window.
i=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    if ! kill -0 "$wm" 2>/dev/null || [ $i -ge 100 ]; then
        echo "previewplace_x11: openbox did not start:" >&2
        cat "$work/openbox.log" >&2
        exit 1
    fi
    i=$((i + 1))
    sleep 0.1
done
"$exe"
