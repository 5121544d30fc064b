#!/bin/sh
# Builds the sample program and library whose version resources the version
# reader's tests read, with the MinGW-w64 cross compiler and windres:
#   sh tests/peversion/make-fixtures.sh OUTDIR
# makes OUTDIR/peversion-sample.exe (Japanese and English blocks) and
# OUTDIR/peversion-library.dll (German and English blocks, no product
# version). The committed copies in tests/data were made by running it with
# OUTDIR tests/data; the test peversion_built runs it again at test time.
# MINGW names the tools' prefix (default x86_64-w64-mingw32).
set -eu
[ $# -eq 1 ] || { echo "usage: $0 OUTDIR" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
out=$1
mingw=${MINGW:-x86_64-w64-mingw32}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# Stripped, without a link time stamp and at a fixed image base (the
# library's would otherwise follow the path it is linked at), so the same
# sources give the same bytes again wherever they go.
for pair in sample:exe library:dll; do
    name=${pair%:*}
    kind=${pair#*:}
    "$mingw-windres" -O coff -o "$work/$name.o" "$here/$name.rc"
    shared=
    [ "$kind" = dll ] && shared="-shared -Wl,--disable-auto-image-base"
    "$mingw-gcc" -Os -s $shared -Wl,--no-insert-timestamp -o "$work/peversion-$name.$kind" \
        "$here/$name.c" "$work/$name.o"
    cp "$work/peversion-$name.$kind" "$out/"
done
