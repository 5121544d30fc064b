# Waiting and clicking on an X server, for the scripts that work the real
# program with xdotool (x11_smoke.sh, windows_smoke.sh, package_check.sh).
# Sourced, POSIX sh:  . "$(dirname "$0")/x11_helpers.sh"
# Every wait polls every 0.1 s for a number of tries, so a slow machine only
# takes longer and a window that never comes ends in a message, not a hang.

# Prints the first of the named tools that is not installed; false when all are.
x11_missing_tool() {
    for x11_tool in "$@"; do
        if ! command -v "$x11_tool" >/dev/null 2>&1; then
            echo "$x11_tool"
            return 0
        fi
    done
    return 1
}

# x11_wait_window NAME-REGEX TRIES [PID]
# Sets x11_wid to the id of the first visible window whose name matches.
# Returns 1 (x11_wid empty) when none came within TRIES, 2 as soon as the
# process PID has ended. Call it in the shell that started PID, not in $(...):
# there the ended process is not reaped and still looks alive.
x11_wait_window() {
    x11_i=0
    while [ "$x11_i" -lt "$2" ]; do
        x11_wid=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true)
        [ -z "$x11_wid" ] || return 0
        if [ -n "${3:-}" ] && ! kill -0 "$3" 2>/dev/null; then
            return 2
        fi
        sleep 0.1
        x11_i=$((x11_i + 1))
    done
    return 1
}

# x11_wait_window_gone NAME-REGEX TRIES: false while such a window stays.
x11_wait_window_gone() {
    x11_i=0
    while xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; do
        x11_i=$((x11_i + 1))
        [ "$x11_i" -lt "$2" ] || return 1
        sleep 0.1
    done
    return 0
}

# x11_wait_exit PID TRIES: false when the process still runs after them.
x11_wait_exit() {
    x11_i=0
    while kill -0 "$1" 2>/dev/null; do
        x11_i=$((x11_i + 1))
        [ "$x11_i" -lt "$2" ] || return 1
        sleep 0.1
    done
    return 0
}

# x11_answer_finished PID TRIES: waits for the word the program says after
# 完了 (its box is titled "TSUZURI") and answers it with Enter, its default
# OK; false when no such box came while the program ran.
x11_answer_finished() {
    x11_box=
    x11_i=0
    while [ "$x11_i" -lt "$2" ]; do
        x11_box=$(xdotool search --onlyvisible --name '^TSUZURI$' 2>/dev/null | head -n 1 || true)
        [ -z "$x11_box" ] || break
        kill -0 "$1" 2>/dev/null || return 1
        sleep 0.1
        x11_i=$((x11_i + 1))
    done
    [ -n "$x11_box" ] || return 1
    # No window manager gives it the keyboard: it is given here.
    xdotool windowfocus --sync "$x11_box" 2>/dev/null || true
    sleep 0.3
    xdotool key Return
}

# x11_click WINDOW X Y [PAUSE]: a left click at X,Y of the window's client
# area, then PAUSE seconds (none by default) for the program to answer it.
x11_click() {
    xdotool mousemove --window "$1" "$2" "$3" click 1
    if [ -n "${4:-}" ]; then
        sleep "$4"
    fi
}

# x11_geometry WINDOW: sets x11_x, x11_y (the client area's upper left on
# the screen), x11_w and x11_h (its size).
# shellcheck disable=SC2034 # the variables are for the caller
x11_geometry() {
    x11_info=$(xwininfo -id "$1")
    x11_x=$(x11_field 'Absolute upper-left X')
    x11_y=$(x11_field 'Absolute upper-left Y')
    x11_w=$(x11_field 'Width')
    x11_h=$(x11_field 'Height')
}
x11_field() {
    echo "$x11_info" | sed -n "s/^ *$1: *\(-\{0,1\}[0-9]*\).*/\1/p"
}
