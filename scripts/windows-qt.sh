#!/usr/bin/env bash
# Builds Qt for Windows once per machine: qtbase (Core, Gui, Widgets, Test; the
# windows, offscreen and minimal platform plugins, the windowsvista style)
# cross-compiled with Debian's MinGW-w64 from Debian's own qt6-base source
# package, the installed native Qt serving as host Qt (moc, rcc, uic).
#
# The result lands in a folder of the user's cache, outside the checkout, and is
# reused when present: running this again costs a few seconds. A run that
# stopped half way resumes where it stopped. It prints the folder last;
# scripts use tsuzuri_qt_win_prefix (scripts/setup.sh) for it.
#
# Environment: TSUZURI_QT_WIN  the Qt prefix
#                              (${XDG_CACHE_HOME:-$HOME/.cache}/tsuzuri/qt-<version>-mingw64)
#              TSUZURI_QT_JOBS parallel jobs of the Qt build (all cores)
#              TSUZURI_QT_KEEP_BUILD=1 keeps the 1.2 GB source and build tree
set -euo pipefail
. "$(dirname "$0")/setup.sh"

export DEBIAN_FRONTEND=noninteractive
cache=$(tsuzuri_cache_dir)
mkdir -p "$cache"

started=$(date +%s)
step_no=0
step() {
    step_no=$((step_no + 1))
    printf '\n== windows-qt step %d (%ss): %s\n' "$step_no" "$(($(date +%s) - started))" "$*"
}

tsuzuri_lock "$cache/qt-win.lock" \
    "windows-qt: another run is building Qt for Windows; waiting for it"

step "Debian packages: MinGW-w64 cross compiler, wine, host Qt, build tools"
tsuzuri_setup build windows

host_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)
prefix=$(tsuzuri_qt_win_prefix)
work=$prefix-build
toolchain=$prefix/mingw-w64-x86_64.cmake
echo "host Qt: qt6-base-dev $host_version; Qt for Windows goes to $prefix"

configure_args=(
    -prefix "$prefix" -release -shared -opensource -confirm-license
    -xplatform win32-g++ -qt-host-path /usr
    -nomake examples -nomake tests -nomake benchmarks
    -no-pkg-config -no-icu -no-opengl -no-dbus -no-zstd
    -qt-zlib -qt-libpng -qt-libjpeg -qt-pcre -qt-freetype -qt-harfbuzz -qt-doubleconversion
    -no-feature-sql -no-feature-network -no-feature-xml -no-feature-printsupport
    -no-feature-concurrent -no-feature-tabletevent -no-feature-androiddeployqt -no-feature-vulkan
    -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain"
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
)
# What the prefix was built from; a prefix with another stamp is built again.
stamp="qt6-base $host_version; $(sed 's/#.*//' "$TSUZURI_ROOT/cmake/mingw-w64-x86_64.cmake" | tr -s ' \n' ' '); ${configure_args[*]}"

if [ "$(cat "$prefix/.tsuzuri-stamp" 2>/dev/null)" = "$stamp" ] &&
    [ -f "$prefix/bin/Qt6Widgets.dll" ] && [ -f "$prefix/lib/cmake/Qt6/qt.toolchain.cmake" ]; then
    step "Qt for Windows is already built: reused"
    echo "$prefix"
    exit 0
fi

step "a deb-src entry for this machine's Debian suites"
if apt-cache showsrc qt6-base 2>/dev/null | grep -q '^Package: qt6-base'; then
    echo "apt has source entries already"
else
    codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
    [ -n "$codename" ] || { echo "windows-qt: no VERSION_CODENAME in /etc/os-release" >&2; exit 1; }
    list=/etc/apt/sources.list.d/tsuzuri-deb-src.sources
    entries=$(mktemp)
    # Every deb822 stanza of type deb whose suites are this release's
    # (bookworm, bookworm-updates, bookworm-security ...), repeated as deb-src;
    # third-party archives with suites of their own are left out.
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -e "$f" ] && [ "$f" != "$list" ] || continue
        awk -v rel="$codename" '
            function flush() {
                if (stanza != "" && isdeb && ours) print stanza "\n"
                stanza = ""; isdeb = 0; ours = 0
            }
            /^[[:space:]]*$/ { flush(); next }
            /^#/ { next }
            /^Types:/ { if ($0 ~ /[[:space:]]deb([[:space:]]|$)/) isdeb = 1; line = "Types: deb-src" }
            !/^Types:/ { line = $0 }
            /^Suites:/ { for (i = 2; i <= NF; i++) if ($i == rel || index($i, rel "-") == 1) ours = 1 }
            { stanza = stanza (stanza == "" ? "" : "\n") line }
            END { flush() }' "$f" >>"$entries"
    done
    # One-line entries in sources.list and *.list files.
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -e "$f" ] || continue
        grep -E "^deb[[:space:]]" "$f" | awk -v rel="$codename" '{
                n = 2; opts = ""
                if ($2 ~ /^\[/) { while ($n !~ /\]$/) { opts = opts " " $n; n++ } opts = opts " " $n; n++ }
                suite = $(n + 1)
                if (suite == rel || index(suite, rel "-") == 1) { $1 = "deb-src"; print }
            }' >>"$entries.list" || true
    done
    if [ ! -s "$entries" ] && [ ! -s "$entries.list" ]; then
        echo "windows-qt: found no Debian '$codename' entry in apt's sources to repeat as deb-src" >&2
        exit 1
    fi
    if [ -s "$entries" ]; then
        echo "apt has no source entries: adding $list for the suites of '$codename':"
        cat "$entries"
        tsuzuri_as_root install -m 644 "$entries" "$list"
    fi
    if [ -s "$entries.list" ]; then
        echo "apt has no source entries: adding ${list%.sources}.list for the suites of '$codename':"
        cat "$entries.list"
        tsuzuri_as_root install -m 644 "$entries.list" "${list%.sources}.list"
    fi
    rm -f "$entries" "$entries.list"
    tsuzuri_apt update -q
fi

step "Qt's source: apt-get source qt6-base=$host_version"
mkdir -p "$work"
if [ -f "$work/qtbase/.unpacked" ]; then
    echo "already unpacked in $work/qtbase"
else
    (cd "$work" && apt-get source --download-only "qt6-base=$host_version")
    rm -rf "$work/qtbase"
    # dpkg-source applies Debian's patches too: the build is Debian's Qt.
    (cd "$work" && dpkg-source -x "qt6-base_${host_version#*:}.dsc" qtbase >/dev/null)
    touch "$work/qtbase/.unpacked"
    echo "unpacked into $work/qtbase"
fi

step "configure (log $work/build/configure.log)"
mkdir -p "$prefix" "$work/build"
cp "$TSUZURI_ROOT/cmake/mingw-w64-x86_64.cmake" "$toolchain"
if [ "$(cat "$work/build/.configured" 2>/dev/null)" = "$stamp" ]; then
    echo "already configured with these options"
else
    find "$work/build" -mindepth 1 -delete
    if ! (cd "$work/build" && nice -n 10 "$work/qtbase/configure" "${configure_args[@]}") \
        >"$work/build/configure.log" 2>&1; then
        tail -40 "$work/build/configure.log"
        exit 1
    fi
    printf '%s' "$stamp" >"$work/build/.configured"
fi

jobs=${TSUZURI_QT_JOBS:-$(nproc 2>/dev/null || echo 2)}
step "build ($jobs jobs, nice 10; log $work/build/build.log)"
if ! nice -n 10 cmake --build "$work/build" --parallel "$jobs" >"$work/build/build.log" 2>&1; then
    grep -E 'error|FAILED' "$work/build/build.log" | head -30
    exit 1
fi
tail -1 "$work/build/build.log"

step "install into $prefix"
cmake --install "$work/build" >"$work/build/install.log"
for f in bin/Qt6Core.dll bin/Qt6Gui.dll bin/Qt6Widgets.dll bin/Qt6Test.dll \
    plugins/platforms/qwindows.dll plugins/platforms/qoffscreen.dll \
    plugins/styles/qwindowsvistastyle.dll lib/cmake/Qt6/qt.toolchain.cmake; do
    [ -f "$prefix/$f" ] || { echo "windows-qt: the build did not install $f" >&2; exit 1; }
done
printf '%s' "$stamp" >"$prefix/.tsuzuri-stamp"

step "done in $(($(date +%s) - started))s: $(du -sh "$prefix" | cut -f1)"
if [ "${TSUZURI_QT_KEEP_BUILD:-0}" != 1 ]; then
    rm -rf "$work"
    echo "removed the source and build tree (TSUZURI_QT_KEEP_BUILD=1 keeps it)"
fi
echo "$prefix"
