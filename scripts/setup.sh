#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing TSUZURI
# need. Safe to run again: it installs only what is missing and says what.
# Sourced by scripts/run.sh and scripts/test.sh.
set -euo pipefail

TSUZURI_PACKAGES=(
    cmake ninja-build g++ pkg-config       # build tools
    qt6-base-dev qt6-base-dev-tools libgl-dev  # Qt 6 Widgets
    librsvg2-bin                           # rsvg-convert: the images rasterised at build time
    qt6-translations-l10n                  # Qt's own dialog texts in Japanese
    fonts-ipafont-gothic                   # Japanese fonts standing in for MS (P)Gothic
    xvfb xdotool x11-utils xauth           # the test that runs the real window on X11
    libbenchmark-dev                       # benchmarks
    libcmark-dev                           # cmark: reading Markdown read-mes
    clang-14 libclang-rt-14-dev            # fuzzing
    dpkg-dev file librsvg2-bin             # the .deb: dpkg-shlibdeps, CPack's ELF test, the icon's PNGs
    lintian appstream desktop-file-utils   # checks of the .deb, its metadata and menu entry
)

tsuzuri_setup() {
    tsuzuri_install "${TSUZURI_PACKAGES[@]}"
}

# Installs those of the named packages that are missing: tsuzuri_install PKG...
tsuzuri_install() {
    local missing=() pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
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
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1; then
            sudo=(sudo)
        else
            echo "setup: installing needs root, and sudo is not available. As root run:" >&2
            echo "  apt-get install ${missing[*]}" >&2
            return 1
        fi
    fi
    # Another apt run (an unattended upgrade, a second build) may hold the
    # lock for a while; wait for it rather than fail.
    local wait=(-o DPkg::Lock::Timeout=600)
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "${wait[@]}" update -q
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get "${wait[@]}" install -y -q --no-install-recommends "${missing[@]}"
}

# Configures and builds one build tree: tsuzuri_build DIR [cmake options...]
tsuzuri_build() {
    local dir=$1
    shift
    cmake -S "$TSUZURI_ROOT" -B "$TSUZURI_ROOT/$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
    cmake --build "$TSUZURI_ROOT/$dir" --parallel
}

TSUZURI_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
