#!/bin/sh
# Makes the wine prefix that the Windows tests run in, once: a fresh Windows
# folder tree inside the build tree (never the user's ~/.wine), with the font
# replacements that give Qt's default dialog font Japanese glyphs. Then starts
# the wine session that the tests share.
#   wine-prefix.sh PREFIX
set -eu
prefix=$1
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# No window may open here: there may be no display. A test that brings its
# own X server (the smoke test) keeps it, or wine's desktop would start
# without one and never show a window.
[ "${TSUZURI_WINE_KEEP_DISPLAY:-0}" = 1 ] || export DISPLAY=
command -v wine >/dev/null 2>&1 || { echo "wine-prefix: wine is missing (scripts/windows-qt.sh installs it)" >&2; exit 1; }

# The wine server and the session's services run until the last test has
# ended (windows.cmake stops them), detached from every test's output: one
# started by a test program would hold that test's output open, and CTest
# would wait for it until the server ends.
log=$(dirname "$prefix")/wine-prefix.log
quiet() {
    "$@" </dev/null >>"$log" 2>&1 || { cat "$log" >&2; echo "wine-prefix: $* failed" >&2; exit 1; }
}
: >"$log"
# A run that was killed (a timeout, Ctrl+C) leaves its persistent server
# behind, and "wineserver -p" would then fail every later run: end it first.
wineserver -k </dev/null >/dev/null 2>&1 || true
if [ ! -f "$prefix/.tsuzuri-ready" ]; then
    rm -rf "$prefix"
    mkdir -p "$prefix"
    quiet wineserver -p
    quiet wineboot -i
    reg() { quiet wine reg add "$@" /f; }
    # Wine's stand-in for the dialog font has no Japanese; the IPA faces do.
    reg 'HKCU\Software\Wine\Fonts\Replacements' /v 'MS Shell Dlg' /t REG_SZ /d IPAPGothic
    reg 'HKCU\Software\Wine\Fonts\Replacements' /v 'MS Shell Dlg 2' /t REG_SZ /d IPAPGothic
    reg 'HKCU\Software\Wine\Fonts\Replacements' /v 'MS UI Gothic' /t REG_SZ /d IPAPGothic
    # As on Windows, a leading dot makes no file hidden (wine hides them by default).
    reg 'HKCU\Software\Wine' /v ShowDotFiles /t REG_SZ /d Y
    touch "$prefix/.tsuzuri-ready"
    echo "wine-prefix: made $prefix"
else
    quiet wineserver -p
    quiet wineboot
    echo "wine-prefix: $prefix is ready"
fi
