#!/bin/sh
# The Windows zip, unpacked on drive C: of a wine prefix, run with the real
# windows platform on an X server (Xvfb: wine's windows wait for ever without
# one) and worked with the mouse and keyboard:
#  1. the main window comes up with its caption and a 408 x 240 client area;
#  2. the worked example typed in, with the template box ticked, and Finish
#     write exactly its 462 + 2 bytes to C:\Read Me.txt, the template into
#     the tmp folder beside the exe, and end the program with status 0;
#  3. a second start loads that template through the load dialog, and Finish
#     writes the same bytes again;
#  4. on a third start a held Return moves one page, Escape on an open
#     drop-down leaves the wizard open, and the next Escape ends it.
#   windows_smoke.sh ZIP READ-ME-FIXTURE WORK-FOLDER GRAB-HELPER BUILT-EXE
set -eu

zip=$1
fixture=$2
work=$3
grab=$4
built=$5
here=$(cd "$(dirname "$0")" && pwd)
screen_w=1024
screen_h=768
. "$here/x11_helpers.sh"

if [ -z "${TSUZURI_SMOKE_INNER:-}" ]; then
    if tool=$(x11_missing_tool wine Xvfb xdotool xwininfo unzip); then
        echo "windows_smoke: $tool is missing (scripts/windows.sh installs it)" >&2
        exit 1
    fi
    [ -f "$zip" ] || { echo "windows_smoke: no zip at $zip: run scripts/windows.sh first" >&2; exit 1; }
    [ ! "$built" -nt "$zip" ] ||
        { echo "windows_smoke: $zip is older than $built: run scripts/windows.sh" >&2; exit 1; }
    TSUZURI_SMOKE_INNER=1 exec sh "$(dirname "$0")/with_xvfb.sh" "${screen_w}x${screen_h}x24" \
        sh "$0" "$@"
fi

export WINEPREFIX="$work/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
log=$work/smoke.log
pid=
cleanup() {
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
        kill "$pid" 2>/dev/null || true
    fi
    wineserver -k 2>/dev/null || true
}
trap cleanup EXIT
fail() {
    echo "windows_smoke: FAIL: $*" >&2
    [ -f "$log" ] && cat "$log" >&2
    exit 1
}

mkdir -p "$work"
TSUZURI_WINE_KEEP_DISPLAY=1 sh "$here/wine-prefix.sh" "$WINEPREFIX" || fail "no wine prefix"
drive_c=$WINEPREFIX/drive_c
rm -rf "$drive_c"/TSUZURI-* "$drive_c/Read Me.txt"
unzip -q "$zip" -d "$drive_c"
app=$(ls -d "$drive_c"/TSUZURI-*)
[ -f "$app/tsuzuri.exe" ] || fail "the zip holds no TSUZURI-*/tsuzuri.exe"
[ -d "$app/tmp" ] && [ -z "$(ls -A "$app/tmp")" ] || fail "the zip holds no empty tmp folder"
# The console form for scripts, and the zip's read-me carrying the zip's
# version, as the shipped program itself checks it.
[ -f "$app/tsuzuri.com" ] || fail "the zip holds no TSUZURI-*/tsuzuri.com"
version=${app##*/TSUZURI-}
# Each word its own argument: wine quotes the one with a space for cmd.
(cd "$app" && wine cmd /c tsuzuri check "Read Me.txt" --version "$version") >/dev/null 2>&1 ||
    fail "tsuzuri check: the zip's Read Me.txt does not carry version $version"
expected=$work/expected.txt
cat "$fixture" >"$expected"
printf '\r\n' >>"$expected"
[ "$(wc -c <"$expected")" = 464 ] || fail "the fixture is not 462 bytes"

caption='TSUZURI(Read Me作れ！このボケナス！！)'
wid=
start() {
    # From the program's own folder on drive C:, as a user starts it.
    (cd "$app" && exec wine ./tsuzuri.exe) >"$log" 2>&1 &
    pid=$!
    # The first start in a fresh prefix builds wine's font cache.
    found=0
    x11_wait_window '^TSUZURI\(Read Me' 1200 "$pid" || found=$?
    wid=$x11_wid
    [ $found != 2 ] || fail "the program ended at start"
    [ -n "$wid" ] || fail "no main window within 120 s"
    # Let it paint and take input.
    sleep 1
}
click() { # x y inside the client area of window $3 (the main window by default)
    x11_click "${3:-$wid}" "$1" "$2" 0.3
}
type_into() { # x y text: click a text box and type into it
    click "$1" "$2"
    xdotool type --delay 20 "$3"
    sleep 0.2
}
finished() { # answers the word after Finish, waits for the program to end, checks its status
    x11_answer_finished "$pid" 300 || fail "no word after Finish within 30 s"
    x11_wait_exit "$pid" 300 || fail "the program is still running 30 s after Finish"
    status=0
    wait "$pid" || status=$?
    pid=
    [ "$status" = 0 ] || fail "exit status $status after Finish"
}
next() { click 284 224; } # Command1: 次へ, on the last page 完了

start
[ "$(xdotool getwindowname "$wid")" = "$caption" ] || fail "caption is '$(xdotool getwindowname "$wid")'"
x11_geometry "$wid"
w=$x11_w h=$x11_h
echo "windows_smoke: main window: $caption, client area ${w}x${h}"
[ "$w" = 408 ] && [ "$h" = 240 ] || fail "client area is ${w}x${h}, not 408x240"
grab() { [ -x "$grab" ] && "$grab" "$wid" 0 0 408 240 "$work/$1.png" 2>/dev/null || true; }
grab welcome

# The worked example: page 1's four text boxes, the headings はじめに and
# 注意事項 moved to List2 on page 3 (the first entry of List1, then the fifth
# of what is left), the template box on page 4, then Finish.
next
type_into 220 57 sample     # sakusya
type_into 236 97 SampleApp  # title
type_into 260 137 1.00      # ver
type_into 276 177 2000/04/01 # nitiji
next
next
click 150 55                # List1's first entry
click 256 64                # →
click 150 55
xdotool key Down Down Down Down
sleep 0.2
click 256 64                # →
grab page3
next
click 136 168               # Check1
next                        # 完了
finished
cmp -s "$expected" "$drive_c/Read Me.txt" ||
    fail "C:\\Read Me.txt is not the worked example ($(wc -c <"$drive_c/Read Me.txt" 2>/dev/null || echo no) bytes)"
echo "windows_smoke: Finish wrote C:\\Read Me.txt, $(wc -c <"$drive_c/Read Me.txt") bytes as expected"
[ -s "$app/tmp/SampleApp.tmp" ] || fail "no template tmp\\SampleApp.tmp beside the program"
echo "windows_smoke: and the template tmp\\SampleApp.tmp beside the program"

# The template loads into a fresh start and gives the same read-me.
rm -f "$drive_c/Read Me.txt"
start
click 244 160               # Label24: load a template
x11_wait_window '^テンプレートのロード$' 100 || fail "the template dialog did not open"
form4=$x11_wid
sleep 0.5
click 40 8 "$form4"         # the first (only) template
click 36 184 "$form4"       # OK
x11_wait_window_gone '^テンプレートのロード$' 100 || fail "the template dialog is still open after OK"
next
next
next
next
next                        # 完了
finished
cmp -s "$expected" "$drive_c/Read Me.txt" || fail "the loaded template gave another read-me"
echo "windows_smoke: the template loaded into a new start and gave the same read-me"

# The keyboard on a fresh start, with nothing typed, so that a key taken for
# キャンセル would end the program at once: a held Return (down, a second of
# repeats, up) moves one page; Return in the first text box goes on to page
# 2 and its first choice, whose drop-down (Alt+Down) closes on Escape with
# the wizard still there; the next Escape is キャンセル and ends it.
start
click 200 20                # the page's heading: the window takes the keyboard
xdotool keydown Return
sleep 1
xdotool keyup Return
sleep 0.5
kill -0 "$pid" 2>/dev/null || fail "a held Return ended the program"
click 150 57                # sakusya, on page 1 only
xdotool key Return
sleep 0.5
xdotool key alt+Down
sleep 0.5
xdotool key Escape
sleep 1
kill -0 "$pid" 2>/dev/null || fail "Escape on an open drop-down ended the program"
echo "windows_smoke: a held Return and Escape on an open drop-down left the wizard open"
xdotool key Escape
x11_wait_exit "$pid" 300 || fail "Escape did not end the untouched wizard"
status=0
wait "$pid" || status=$?
pid=
[ "$status" = 0 ] || fail "exit status $status after Escape"
echo "windows_smoke: the Escape that reached the wizard ended it"
