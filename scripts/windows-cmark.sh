#!/usr/bin/env bash
# Builds cmark, the CommonMark reference library, for Windows once per machine:
# a static library cross-compiled with Debian's MinGW-w64 from Debian's own
# cmark source package, of the version the Linux build uses (libcmark-dev), so
# that both builds read Markdown alike. Static, it adds no DLL to the zip.
#
# The result lands beside Qt for Windows in the user's cache and is reused when
# present. It prints the folder last. The source package needs a deb-src entry,
# which scripts/windows-qt.sh adds when apt has none.
#
# Environment: TSUZURI_CMARK_WIN  the prefix
#                                 (${XDG_CACHE_HOME:-$HOME/.cache}/tsuzuri/cmark-mingw64)
set -euo pipefail
. "$(dirname "$0")/setup.sh"

export DEBIAN_FRONTEND=noninteractive
cache=$(tsuzuri_cache_dir)
mkdir -p "$cache"
started=$(date +%s)
step() { printf '\n== windows-cmark (%ss): %s\n' "$(($(date +%s) - started))" "$*"; }

tsuzuri_lock "$cache/cmark-win.lock" \
    "windows-cmark: another run is building cmark for Windows; waiting for it"

step "Debian packages: MinGW-w64, the host's cmark, build tools"
tsuzuri_install g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 \
    mingw-w64-x86-64-dev libcmark-dev cmake ninja-build dpkg-dev

version=$(dpkg-query -W -f='${Version}' libcmark-dev)
prefix=${TSUZURI_CMARK_WIN:-$cache/cmark-mingw64}
toolchain=$TSUZURI_ROOT/cmake/mingw-w64-x86_64.cmake
options=(-DCMAKE_BUILD_TYPE=Release -DCMARK_TESTS=OFF -DCMARK_SHARED=OFF -DCMARK_STATIC=ON)
# What the prefix was built from; a prefix with another stamp is built again.
stamp="cmark $version; $(sed 's/#.*//' "$toolchain" | tr -s ' \n' ' '); ${options[*]}"
if [ "$(cat "$prefix/.tsuzuri-stamp" 2>/dev/null)" = "$stamp" ] &&
    [ -f "$prefix/include/cmark.h" ] && [ -f "$prefix/lib/libcmark.a" ]; then
    step "cmark $version for Windows is already built: reused"
    echo "$prefix"
    exit 0
fi

if ! apt-cache showsrc cmark 2>/dev/null | grep -q '^Package: cmark'; then
    echo "windows-cmark: apt has no source entry for cmark; scripts/windows-qt.sh adds deb-src entries" >&2
    exit 1
fi

work=$(mktemp -d "$cache/cmark-build.XXXXXX")
trap 'rm -rf "$work"' EXIT
step "cmark's source: apt-get source cmark=$version"
(cd "$work" && apt-get source --download-only "cmark=$version" >/dev/null)
(cd "$work" && dpkg-source -x "cmark_${version#*:}.dsc" src >/dev/null)

step "configure and build"
cmake -S "$work/src" -B "$work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_INSTALL_PREFIX="$prefix" "${options[@]}" >"$work/configure.log" ||
    { tail -30 "$work/configure.log"; exit 1; }
cmake --build "$work/build" --parallel >"$work/build.log" ||
    { grep -E 'error|FAILED' "$work/build.log" | head -30; exit 1; }

step "install into $prefix"
rm -rf "$prefix"
cmake --install "$work/build" >/dev/null
for f in include/cmark.h include/cmark_export.h include/cmark_version.h lib/libcmark.a; do
    [ -f "$prefix/$f" ] || { echo "windows-cmark: the build did not install $f" >&2; exit 1; }
done
printf '%s' "$stamp" >"$prefix/.tsuzuri-stamp"
step "done"
echo "$prefix"
