#!/bin/sh
# Start-up against a bare Qt window, in one run: the program and
# tsuzuri-barewindow (a QWidget of the main window's size) take turns, each
# timed from its start to its first mapped window on an X server of its own
# (Xvfb, no window manager) by tsuzuri-mapwatch, which also reports the
# peak resident memory. Prints each round, then the medians and their ratios.
#   bash bench/startup/startup.sh [ROUNDS] [BUILD]    (defaults: 20, build)
#   TSUZURI_BARE_TEXT=1 bash bench/startup/startup.sh   the bare window with
#                      one line of Japanese text, which starts the fonts
#   TSUZURI_MAPWATCH_LINGER_MS=1500 bash bench/startup/startup.sh   each
#                      program runs on 1.5 s past its map and its window is
#                      then closed as by its close box: the peak memory
#                      covers the start up to the window closed, what the
#                      program does after its first paint included
#   bash bench/startup/startup.sh --instructions [BUILD]   each program once
#                      under callgrind instead, which counts the instructions
#                      it ran until mapwatch ended it at the map: the same
#                      count whatever else the machine is doing
# Run it from the top of the checkout after a build with the benchmarks
# (bash scripts/test.sh builds them).
set -eu
instructions=
if [ "${1:-}" = --instructions ]; then
    instructions=1
    shift
    set -- 1 "$@"
fi
rounds=${1:-20}
build=${2:-build}
here=$(cd "$(dirname "$0")/../.." && pwd)
case $build in /*) ;; *) build=$here/$build ;; esac
program=$build/tsuzuri
bare=$build/bench/tsuzuri-barewindow
bareText=
[ -n "${TSUZURI_BARE_TEXT:-}" ] && bareText=--text
watch=$build/bench/tsuzuri-mapwatch
for f in "$program" "$bare" "$watch"; do
    [ -x "$f" ] || { echo "startup: $f is missing; build first" >&2; exit 1; }
done

export QT_QPA_PLATFORM=xcb
# Both start in the same empty folder, with nothing to open.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

if [ -n "$instructions" ]; then
    command -v valgrind >/dev/null || { echo "startup: valgrind is missing" >&2; exit 1; }
    sh "$here/tests/with_xvfb.sh" 1920x1080x24 sh -c '
        program=$1 bare=$2 watch=$3 text=$4
        "$watch" valgrind --tool=callgrind --callgrind-out-file=tsuzuri.%p "$program" >/dev/null 2>&1
        "$watch" valgrind --tool=callgrind --callgrind-out-file=bare.%p "$bare" $text >/dev/null 2>&1
        # The process may start a helper of its own (a fork that writes a
        # file too): the program is the one that ran the most.
        for who in tsuzuri bare; do
            echo "$who $(cat $who.* | sed -n "s/^summary: //p" | sort -n | tail -1)"
        done
    ' startup "$program" "$bare" "$watch" "$bareText" | awk '
        { n[$1] = $2 }
        END {
            printf "instructions to the map: tsuzuri %d, bare %d\n", n["tsuzuri"], n["bare"]
            printf "ratio: %.3fx\n", n["tsuzuri"] / n["bare"]
        }'
    exit 0
fi
sh "$here/tests/with_xvfb.sh" 1920x1080x24 sh -c '
    rounds=$1 program=$2 bare=$3 watch=$4 text=$5
    # One start of each first, not counted: the disk cache holds both.
    "$watch" "$program" >/dev/null
    "$watch" "$bare" $text >/dev/null
    i=1
    while [ "$i" -le "$rounds" ]; do
        if [ $((i % 2)) -eq 1 ]; then
            t=$("$watch" "$program"); b=$("$watch" "$bare" $text)
        else
            b=$("$watch" "$bare" $text); t=$("$watch" "$program")
        fi
        echo "$i $t $b"
        i=$((i + 1))
    done
' startup "$rounds" "$program" "$bare" "$watch" "$bareText" | awk '
    BEGIN { print "round  tsuzuri ms  KiB    bare ms  KiB" }
    { printf "%5d  %10.1f  %6d  %7.1f  %6d\n", $1, $2, $3, $4, $5
      n++; t[n] = $2; tm[n] = $3; b[n] = $4; bm[n] = $5 }
    function median(a, n,   i, j, x) {
        for (i = 2; i <= n; i++) { x = a[i]; for (j = i - 1; j > 0 && a[j] > x; j--) a[j + 1] = a[j]; a[j + 1] = x }
        return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
    }
    END {
        mt = median(t, n); mb = median(b, n); mtm = median(tm, n); mbm = median(bm, n)
        printf "median: tsuzuri %.1f ms %d KiB, bare %.1f ms %d KiB\n", mt, mtm, mb, mbm
        printf "ratio: time %.2fx, peak memory %.2fx\n", mt / mb, mtm / mbm
    }'
