#!/bin/sh
# Runs the real program on an X server (Xvfb) and works it with the mouse
# and the keyboard: the main window comes up with its caption, a 408 x 240
# client area and centred on the screen; Next shows another page and Back
# the welcome page again (seen by grabbing the page area); a held Return
# moves one page; Escape on an open drop-down leaves the wizard open; Cancel
# ends the program with exit status 0.
#   x11_smoke.sh PROGRAM GRAB-HELPER
set -eu

program=$1
grab=$2
screen_w=1024
screen_h=768
. "$(dirname "$0")/x11_helpers.sh"

if [ -z "${TSUZURI_SMOKE_INNER:-}" ]; then
    if tool=$(x11_missing_tool Xvfb xdotool xwininfo); then
        echo "x11_smoke: $tool is missing (scripts/setup.sh installs it); skipped"
        exit 77
    fi
    TSUZURI_SMOKE_INNER=1 exec sh "$(dirname "$0")/with_xvfb.sh" "${screen_w}x${screen_h}x24" \
        sh "$0" "$@"
fi

export QT_QPA_PLATFORM=xcb
work=$(mktemp -d)
pid=
cleanup() {
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
        kill "$pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "x11_smoke: FAIL: $*" >&2
    exit 1
}

# Its destination folder starts as the home folder: keep it in the scratch
# folder so that nothing could ever land in a real one.
HOME=$work "$program" >"$work/out.log" 2>&1 &
pid=$!

caption='TSUZURI(Read Me作れ！このボケナス！！)'
found=0
x11_wait_window '^TSUZURI\(Read Me' 150 "$pid" || found=$?
wid=$x11_wid
[ $found != 2 ] || { cat "$work/out.log" >&2; fail "the program ended at start"; }
[ -n "$wid" ] || { cat "$work/out.log" >&2; fail "no main window within 15 s"; }
[ "$(xdotool getwindowname "$wid")" = "$caption" ] || fail "caption is '$(xdotool getwindowname "$wid")'"
echo "x11_smoke: main window $wid: $caption"

x11_geometry "$wid"
x=$x11_x y=$x11_y w=$x11_w h=$x11_h
echo "x11_smoke: client area ${w}x${h} at $x,$y on ${screen_w}x${screen_h}"
[ "$w" = 408 ] && [ "$h" = 240 ] || fail "client area is ${w}x${h}, not 408x240"
dx=$((2 * x + w - screen_w))
dy=$((2 * y + h - screen_h))
[ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ] || fail "not centred: at $x,$y"

# The page area, grabbed until two grabs agree (the window has painted).
grab_page() {
    n=0
    "$grab" "$wid" 112 0 297 201 "$work/$1.png" || fail "grab failed"
    while [ $n -lt 50 ]; do
        sleep 0.1
        "$grab" "$wid" 112 0 297 201 "$work/$1.again.png" || fail "grab failed"
        cmp -s "$work/$1.png" "$work/$1.again.png" && return 0
        mv "$work/$1.again.png" "$work/$1.png"
        n=$((n + 1))
    done
    fail "the page area never settled"
}

click() { x11_click "$wid" "$1" "$2"; } # x y inside the client area

grab_page welcome
click 284 224 # Next (Command1)
n=0
while :; do
    grab_page page1
    cmp -s "$work/welcome.png" "$work/page1.png" || break
    n=$((n + 1))
    [ $n -lt 30 ] || fail "Next did not change the page area"
done
echo "x11_smoke: Next showed another page"

click 204 224 # Back (Command2)
n=0
while :; do
    grab_page back
    cmp -s "$work/welcome.png" "$work/back.png" && break
    n=$((n + 1))
    [ $n -lt 30 ] || fail "Back did not bring the welcome page back"
done
echo "x11_smoke: Back showed the welcome page again"

# The keyboard, as the X server sends it: a held Return (down, a second of
# the server's repeats, up) from the welcome page moves one page; nothing was
# typed, so a repeat that reached キャンセル would end the program at once.
xdotool windowfocus --sync "$wid" 2>/dev/null || true
sleep 0.3
xdotool keydown Return
sleep 1
xdotool keyup Return
sleep 0.5
kill -0 "$pid" 2>/dev/null || fail "a held Return ended the program"
grab_page held
cmp -s "$work/page1.png" "$work/held.png" || fail "a held Return did not move exactly one page"
echo "x11_smoke: a held Return moved one page"

# In the first text box, Return goes on to page 2 with the focus in its
# first choice; its drop-down (Alt+Down) closes on Escape, and the wizard
# stays.
click 150 57 # sakusya
xdotool key Return
sleep 0.5
xdotool key alt+Down
sleep 0.5
xdotool key Escape
sleep 0.5
kill -0 "$pid" 2>/dev/null || fail "Escape on an open drop-down ended the program"
echo "x11_smoke: Escape closed the drop-down and left the wizard open"

click 364 224 # Cancel (Command3)
x11_wait_exit "$pid" 100 || fail "the program is still running 10 s after Cancel"
status=0
wait "$pid" || status=$?
pid=
[ "$status" = 0 ] || { cat "$work/out.log" >&2; fail "exit status $status after Cancel"; }
[ -z "$(ls -A "$work" | grep -v -e '\.png$' -e '^out\.log$' || true)" ] \
    || fail "something was written: $(ls -A "$work")"
echo "x11_smoke: Cancel ended the program with status 0"
