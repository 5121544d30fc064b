#!/usr/bin/env bash
# Builds cmark-gfm, GitHub's CommonMark reader, and its extensions for Windows
# once per machine: two static libraries cross-compiled with Debian's
# MinGW-w64 from Debian's own cmark-gfm source package (its patches applied,
# among them a fix to the autolink extension), of the version the Linux build
# uses (libcmark-gfm-dev), so that both builds read Markdown alike. Static,
# they add no DLL to the zip.
#
# The result lands beside Qt for Windows in the user's cache and is reused when
# present. It prints the folder last. The source package needs a deb-src entry,
# which scripts/windows-qt.sh adds when apt has none.
#
# Environment: TSUZURI_CMARK_WIN  the prefix
#                                 (${XDG_CACHE_HOME:-$HOME/.cache}/tsuzuri/cmark-gfm-mingw64)
set -euo pipefail
. "$(dirname "$0")/setup.sh"

export DEBIAN_FRONTEND=noninteractive
cache=$(tsuzuri_cache_dir)
mkdir -p "$cache"
started=$(date +%s)
step() { printf '\n== windows-cmark (%ss): %s\n' "$(($(date +%s) - started))" "$*"; }

tsuzuri_lock "$cache/cmark-win.lock" \
    "windows-cmark: another run is building cmark-gfm for Windows; waiting for it"

step "Debian packages: MinGW-w64, the host's cmark-gfm, build tools"
tsuzuri_install g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 \
    mingw-w64-x86-64-dev libcmark-gfm-dev cmake ninja-build dpkg-dev

version=$(dpkg-query -W -f='${Version}' libcmark-gfm-dev)
prefix=${TSUZURI_CMARK_WIN:-$cache/cmark-gfm-mingw64}
toolchain=$TSUZURI_ROOT/cmake/mingw-w64-x86_64.cmake
options=(-DCMAKE_BUILD_TYPE=Release -DCMARK_TESTS=OFF -DCMARK_SHARED=OFF -DCMARK_STATIC=ON)
# What the prefix was built from; a prefix with another stamp is built again.
stamp="cmark-gfm $version; $(sed 's/#.*//' "$toolchain" | tr -s ' \n' ' '); ${options[*]}"
if [ "$(cat "$prefix/.tsuzuri-stamp" 2>/dev/null)" = "$stamp" ] &&
    [ -f "$prefix/include/cmark-gfm.h" ] && [ -f "$prefix/lib/libcmark-gfm.a" ] &&
    [ -f "$prefix/lib/libcmark-gfm-extensions.a" ]; then
    step "cmark-gfm $version for Windows is already built: reused"
    echo "$prefix"
    exit 0
fi

if ! apt-cache showsrc cmark-gfm 2>/dev/null | grep -q '^Package: cmark-gfm$'; then
    echo "windows-cmark: apt has no source entry for cmark-gfm; scripts/windows-qt.sh adds deb-src entries" >&2
    exit 1
fi

work=$(mktemp -d "$cache/cmark-gfm-build.XXXXXX")
trap 'rm -rf "$work"' EXIT
step "cmark-gfm's source: apt-get source cmark-gfm=$version"
(cd "$work" && apt-get source --download-only "cmark-gfm=$version" >/dev/null)
(cd "$work" && dpkg-source -x "cmark-gfm_${version#*:}.dsc" src >/dev/null)

step "configure and build"
cmake -S "$work/src" -B "$work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_INSTALL_PREFIX="$prefix" "${options[@]}" >"$work/configure.log" ||
    { tail -30 "$work/configure.log"; exit 1; }
cmake --build "$work/build" --parallel >"$work/build.log" ||
    { grep -E 'error|FAILED' "$work/build.log" | head -30; exit 1; }

step "install into $prefix"
rm -rf "$prefix"
cmake --install "$work/build" >/dev/null
for f in include/cmark-gfm.h include/cmark-gfm_export.h include/cmark-gfm-core-extensions.h \
    include/cmark-gfm-extensions_export.h lib/libcmark-gfm.a lib/libcmark-gfm-extensions.a; do
    [ -f "$prefix/$f" ] || { echo "windows-cmark: the build did not install $f" >&2; exit 1; }
done
printf '%s' "$stamp" >"$prefix/.tsuzuri-stamp"
step "done"
echo "$prefix"
