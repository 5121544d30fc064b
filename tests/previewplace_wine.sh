#!/bin/sh
# tst_previewplace.exe with the real windows platform, under wine on an X
# server of its own (Xvfb: wine's windows wait for ever without one), in a
# wine virtual desktop of DESKTOP pixels, where wine draws the frames and
# places the windows as Windows does. DPI is the system's dots per inch
# (LogPixels: 96 is 100 %, 144 is 150 %), which the windows platform turns
# into the program's pixel ratio, the frames' sizes in the screen's pixels
# and the conversions between the two; SCALE is that ratio, which the test
# checks it got.
#   previewplace_wine.sh TEST-EXE WORK-FOLDER DPI SCALE DESKTOP
set -eu

exe=$1
work=$2
dpi=$3
scale=$4
desktop=$5
here=$(cd "$(dirname "$0")" && pwd)

if [ -z "${TSUZURI_PREVIEWPLACE_INNER:-}" ]; then
    for tool in wine wineserver Xvfb; do
        command -v "$tool" >/dev/null 2>&1 ||
            { echo "previewplace_wine: $tool is missing (scripts/windows.sh installs it)" >&2; exit 1; }
    done
    TSUZURI_PREVIEWPLACE_INNER=1 exec sh "$here/with_xvfb.sh" "${desktop}x24" sh "$0" "$@"
fi

# A prefix of its own: the system's dots per inch and the desktop are read
# when the wine session starts, which the other Windows tests share.
export WINEPREFIX="$work/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() { wineserver -k 2>/dev/null || true; }
trap cleanup EXIT
mkdir -p "$work"
TSUZURI_WINE_KEEP_DISPLAY=1 sh "$here/wine-prefix.sh" "$WINEPREFIX" >"$work/prefix.log" 2>&1 ||
    { cat "$work/prefix.log" >&2; echo "previewplace_wine: no wine prefix" >&2; exit 1; }
reg() { wine reg add "$@" /f >>"$work/prefix.log" 2>&1; }
reg 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi"
reg 'HKCU\Software\Wine\Explorer' /v Desktop /t REG_SZ /d Default
reg 'HKCU\Software\Wine\Explorer\Desktops' /v Default /t REG_SZ /d "$desktop"
# Written out, and the next program starts a session that reads them.
wineserver -k 2>/dev/null || true
wineserver -w

# WINEQT_* arrive as QT_*; wine passes other variables as they are.
export WINEQT_QPA_PLATFORM=windows WINEQT_FORCE_STDERR_LOGGING=1 TSUZURI_EXPECTED_SCALE="$scale"
cd "$(dirname "$exe")"
status=0
timeout 240 wine "./$(basename "$exe")" || status=$?
exit $status
