#!/bin/sh
# Runs a command on an X server of its own and ends the server after it:
#   with_xvfb.sh WIDTHxHEIGHTxDEPTH COMMAND [ARGS...]
# Xvfb picks a free display number itself (-displayfd) and writes it once it
# takes connections, so tests that start servers at the same moment never
# race for one number, as "xvfb-run -a" can: the loser's command then ran
# with no server ("could not connect to display").
set -eu
screen=$1
shift
dir=$(mktemp -d)
xpid=
cleanup() {
    if [ -n "$xpid" ]; then
        kill "$xpid" 2>/dev/null || true
        wait "$xpid" 2>/dev/null || true
    fi
    rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 143' TERM INT

Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
xpid=$!
i=0
while [ ! -s "$dir/display" ]; do
    if ! kill -0 "$xpid" 2>/dev/null || [ $i -ge 200 ]; then
        echo "with_xvfb: Xvfb did not start:" >&2
        cat "$dir/xvfb.log" >&2
        exit 1
    fi
    sleep 0.05
    i=$((i + 1))
done
DISPLAY=:$(head -n 1 "$dir/display")
export DISPLAY
status=0
"$@" || status=$?
exit $status
