#!/usr/bin/env bash
# The Debian 12 packages that building, running and testing TSUZURI need, and
# the helpers the other scripts share.
#
# Run it to install what is missing:
#   bash scripts/setup.sh              everything the Linux side needs (all
#                                      groups but windows)
#   bash scripts/setup.sh GROUP...     only these groups (see below; "all"
#                                      adds windows)
#   bash scripts/setup.sh --list [GROUP...]   print the package names
# Safe to run again: it installs only what is missing and says what.
#
# Source it (`. scripts/setup.sh`) to get the functions without installing
# anything: tsuzuri_setup [GROUP...], tsuzuri_install PKG...,
# tsuzuri_configure / tsuzuri_build DIR [cmake options...],
# tsuzuri_build_fuzzers DIR [TARGET...], tsuzuri_as_root,
# tsuzuri_apt, tsuzuri_cache_dir, tsuzuri_lock and tsuzuri_qt_win_prefix.
# Sourcing changes no shell option, so an interactive shell that sources it
# keeps its own.

# One group per kind of use; each command installs the groups it needs. A
# package that a new dependency brings goes into the group of the first
# command that needs it: scripts/run.sh installs build and run, the tests add
# the rest.
TSUZURI_BUILD_PACKAGES=(
    cmake ninja-build g++ pkg-config           # build tools
    qt6-base-dev qt6-base-dev-tools libgl-dev  # Qt 6 Widgets (and Qt Test)
    librsvg2-bin                               # rsvg-convert: the images rasterised at build time
    netpbm                                     # pngtopam: the banner kept as plain pixels
    libcmark-gfm-dev libcmark-gfm-extensions-dev  # cmark-gfm: reading Markdown as GitHub does
    libtomlplusplus-dev                        # toml++: Cargo.toml and pyproject.toml (headers only)
)
TSUZURI_RUN_PACKAGES=(
    qt6-translations-l10n                      # Qt's own dialog texts in Japanese
    fonts-ipafont-gothic                       # Japanese fonts standing in for MS (P)Gothic
)
TSUZURI_TEST_PACKAGES=(
    libbenchmark-dev                           # the benchmarks, built with the tests
    xvfb xdotool x11-utils xauth               # the tests that run real windows on X11
    openbox                                    # a window manager that frames them (tst_previewplace_x11)
    lintian appstream desktop-file-utils       # checks of the .deb, its metadata and menu entry
    patch git                                  # the diffs of tsuzuri update, applied as users apply them
    pre-commit                                 # the hook tsuzuri-check, run as pre-commit runs it
)
TSUZURI_PACKAGE_PACKAGES=(
    dpkg-dev file gzip                         # the .deb: dpkg-shlibdeps, CPack's ELF test, man pages
    binutils                                   # objdump: the libraries the packaged program needs
)
TSUZURI_FORMAT_PACKAGES=(
    clang-format git                           # scripts/format.sh on the tracked files
)
TSUZURI_FUZZ_PACKAGES=(
    clang-14 libclang-rt-14-dev                # libFuzzer (scripts/fuzz)
)
TSUZURI_WINDOWS_PACKAGES=(
    # The MinGW-w64 cross compiler, and what building Qt for Windows from
    # Debian's source package takes (scripts/windows-qt.sh).
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    mingw-w64-x86-64-dev perl dpkg-dev xz-utils
    wine wine64                                # the Windows suite
    icoutils zip unzip                         # the exe's icon, the zip and its smoke test
    locales                                    # the ja_JP source that localedef makes wine's Japanese locale from
)
# What `bash scripts/setup.sh` with no group installs.
TSUZURI_DEFAULT_GROUPS=(build run test package format fuzz)
TSUZURI_ALL_GROUPS=("${TSUZURI_DEFAULT_GROUPS[@]}" windows)

# Prints the packages of the named groups, once each: tsuzuri_packages GROUP...
tsuzuri_packages() {
    local groups=() group pkg
    local -A seen=()
    for group in "$@"; do
        if [ "$group" = all ]; then
            groups+=("${TSUZURI_ALL_GROUPS[@]}")
        else
            groups+=("$group")
        fi
    done
    for group in "${groups[@]}"; do
        local var="TSUZURI_${group^^}_PACKAGES"
        if ! [[ $group =~ ^[a-z]+$ ]] || ! declare -p "$var" >/dev/null 2>&1; then
            echo "setup: no package group '$group' (groups: ${TSUZURI_ALL_GROUPS[*]}, all)" >&2
            return 1
        fi
        local items="$var[@]"
        for pkg in "${!items}"; do
            [ -n "${seen[$pkg]:-}" ] && continue
            seen[$pkg]=1
            echo "$pkg"
        done
    done
}

# Installs the missing packages of the named groups (default: the Linux
# ones): tsuzuri_setup [GROUP...]
tsuzuri_setup() {
    [ $# -gt 0 ] || set -- "${TSUZURI_DEFAULT_GROUPS[@]}"
    local names
    names=$(tsuzuri_packages "$@") || return 1
    # shellcheck disable=SC2086 # one name a line, none with spaces
    tsuzuri_install $names
}

# Runs a command as root: directly when root already, else through sudo.
tsuzuri_as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    elif command -v sudo >/dev/null 2>&1; then
        sudo "$@"
    else
        echo "setup: this needs root, and sudo is not available. As root run:" >&2
        echo "  $*" >&2
        return 1
    fi
}

# apt-get as root, never asking. Another apt run (an unattended upgrade, a
# second build) may hold the lock for a while; wait for it rather than fail.
tsuzuri_apt() {
    tsuzuri_as_root env DEBIAN_FRONTEND=noninteractive \
        apt-get -o DPkg::Lock::Timeout=600 "$@"
}

# Installs those of the named packages that are missing: tsuzuri_install PKG...
tsuzuri_install() {
    local missing=() pkg
    for pkg in "$@"; do
        if [ "$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null)" != "install ok installed" ]; then
            missing+=("$pkg")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        echo "setup: all $# packages are installed"
        return 0
    fi
    echo "setup: installing ${missing[*]}"
    if ! command -v apt-get >/dev/null 2>&1; then
        echo "setup: apt-get not found; this set-up is for Debian 12. Install by hand: ${missing[*]}" >&2
        return 1
    fi
    tsuzuri_apt update -q || return 1
    tsuzuri_apt install -y -q --no-install-recommends "${missing[@]}"
}

# Configures one build tree: tsuzuri_configure DIR [cmake options...]
# (an option given again later wins, -DCMAKE_BUILD_TYPE=Release for one).
tsuzuri_configure() {
    local dir=$1
    shift
    cmake -S "$TSUZURI_ROOT" -B "$TSUZURI_ROOT/$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
}

# Configures and builds one build tree: tsuzuri_build DIR [cmake options...]
tsuzuri_build() {
    tsuzuri_configure "$@" && cmake --build "$TSUZURI_ROOT/$1" --parallel
}

# Configures the fuzz tree (clang 14, TSUZURI_FUZZ, no test programs or
# benchmarks) when it is not yet, and builds the named fuzz targets, by
# default all of them: tsuzuri_build_fuzzers DIR [TARGET...]
tsuzuri_build_fuzzers() {
    local dir=$1
    shift
    [ $# -gt 0 ] || set -- tsuzuri_fuzzers
    if [ ! -f "$TSUZURI_ROOT/$dir/CMakeCache.txt" ]; then
        CC=clang-14 CXX=clang++-14 tsuzuri_configure "$dir" \
            -DTSUZURI_FUZZ=ON -DTSUZURI_TESTS=OFF -DTSUZURI_BENCH=OFF || return 1
    fi
    cmake --build "$TSUZURI_ROOT/$dir" --parallel --target "$@"
}

# Prints the folder of the user's cache that the Windows builds of Qt and
# cmark-gfm go to.
tsuzuri_cache_dir() {
    echo "${XDG_CACHE_HOME:-$HOME/.cache}/tsuzuri"
}

# Holds an exclusive lock on FILE for the rest of the calling script, so that
# two runs at once (two checkouts, a second terminal) do not build into the
# same folder: the second says MESSAGE, waits for the first and then finds
# its result. tsuzuri_lock FILE MESSAGE
tsuzuri_lock() {
    local fd
    exec {fd}>"$1" || return 1
    if ! flock -n "$fd"; then
        echo "$2"
        flock "$fd"
    fi
}

# Prints the folder that scripts/windows-qt.sh builds Qt for Windows into:
# one per version of the host Qt, in the user's cache, or $TSUZURI_QT_WIN.
tsuzuri_qt_win_prefix() {
    local host upstream
    host=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null) && [ -n "$host" ] || {
        echo "setup: qt6-base-dev is not installed (bash scripts/setup.sh build installs it)" >&2
        return 1
    }
    upstream=${host%%+*}
    upstream=${upstream%%-*}
    echo "${TSUZURI_QT_WIN:-$(tsuzuri_cache_dir)/qt-$upstream-mingw64}"
}

TSUZURI_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Sourced, `return` succeeds and the file ends here; run, it installs.
(return 0 2>/dev/null) && return 0

set -euo pipefail
case ${1:-} in
-h | --help)
    sed -n '2,/^$/s/^# \{0,1\}//p' "${BASH_SOURCE[0]}"
    echo "Groups: ${TSUZURI_ALL_GROUPS[*]}"
    ;;
--list)
    shift
    [ $# -gt 0 ] || set -- "${TSUZURI_DEFAULT_GROUPS[@]}"
    tsuzuri_packages "$@"
    ;;
*)
    tsuzuri_setup "$@"
    ;;
esac
