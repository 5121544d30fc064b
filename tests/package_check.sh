#!/usr/bin/env bash
# Checks the Debian package that scripts/package.sh makes.
#   package_check.sh build   VERSION   make it (or bring it up to date)
#   package_check.sh control VERSION   its control fields
#   package_check.sh files   VERSION   its file list and the files' kinds
#   package_check.sh lint    VERSION   appstreamcli, desktop-file-validate, lintian
#   package_check.sh run     VERSION   the packaged program on Xvfb: Finish with the
#                                      template box ticked saves in the user's folder
# VERSION is the package's full version (upstream-revision).
set -euo pipefail

mode=$1
version=$2
root=$(cd "$(dirname "$0")/.." && pwd)
deb=$root/build-package/tsuzuri_${version}_amd64.deb

fail() {
    echo "package_check: FAIL: $*" >&2
    exit 1
}

if [ "$mode" = build ]; then
    # package.sh builds only what changed, so a package it made before is
    # reused as long as it is current, and never checked when stale.
    bash "$root/scripts/package.sh"
    [ -f "$deb" ] || fail "scripts/package.sh did not write $deb"
    exit 0
fi

[ -f "$deb" ] || fail "no package at $deb (the package_build test makes it)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

field() { dpkg-deb --field "$deb" "$1"; }
# grep that reads its whole input: with pipefail, grep -q ending early would
# fail the pipeline through the writer's SIGPIPE.
has() { grep "$@" >/dev/null; }
# awk in these pipelines reads to the end for the same reason: an early exit
# could kill ldconfig with SIGPIPE and end the script without a word.
# The package that holds the library file $1: dpkg knows a file by the path
# it was unpacked to, which with merged /usr may be the /lib one.
owner() {
    local real candidate
    real=$(readlink -f "$1")
    for candidate in "$(dirname "$1")/$(basename "$real")" "$real"; do
        if dpkg -S "$candidate" 2>/dev/null | sed -n 1p | cut -d: -f1; then
            return 0
        fi
    done
    fail "no package holds $1"
}
# Whether the relation field $1 names package $2 (any version).
names() { echo "$1" | tr ',' '\n' | sed 's/^ *//; s/ *(.*//' | has -Fx "$2"; }

case $mode in
control)
    dpkg-deb --info "$deb"
    [ "$(field Package)" = tsuzuri ] || fail "Package is '$(field Package)'"
    [ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', not $version"
    [ "$(field Architecture)" = amd64 ] || fail "Architecture is '$(field Architecture)'"
    [ "$(field Section)" = text ] || fail "Section is '$(field Section)'"
    [ "$(field Priority)" = optional ] || fail "Priority is '$(field Priority)'"
    field Maintainer | has -E '^[^<]+ <[^@ ]+@[^> ]+>$' || fail "Maintainer is '$(field Maintainer)'"

    # The Qt 6 Widgets dependency is the one the program's own ELF header
    # asks for: the package that holds that library, as dpkg-shlibdeps found it.
    dpkg-deb --extract "$deb" "$work/root"
    needed=$(objdump -p "$work/root/usr/bin/tsuzuri" | awk '$1 == "NEEDED" { print $2 }')
    echo "$needed" | has -x 'libQt6Widgets.so.6' || fail "the program does not link Qt 6 Widgets: $needed"
    lib=$(ldconfig -p | awk '$1 == "libQt6Widgets.so.6" && /x86-64/ && !found { print $NF; found = 1 }')
    [ -n "$lib" ] || fail "libQt6Widgets.so.6 is not installed here"
    owner=$(owner "$lib")
    depends=$(field Depends)
    echo "Qt 6 Widgets: $lib from $owner"
    names "$depends" "$owner" || fail "Depends lacks $owner: $depends"
    # Every library the program needs is in Depends through its package.
    for soname in $needed; do
        path=$(ldconfig -p | awk -v n="$soname" '$1 == n && /x86-64/ && !found { print $NF; found = 1 }')
        [ -n "$path" ] || fail "$soname not found here"
        pkg=$(owner "$path")
        names "$depends" "$pkg" || fail "Depends lacks $pkg ($soname)"
    done
    # Qt's platform plugins are loaded at run time, out of any library scan.
    names "$depends" qt6-qpa-plugins || fail "Depends lacks qt6-qpa-plugins"

    recommends=$(field Recommends)
    for pkg in fonts-ipafont-gothic qt6-translations-l10n; do
        names "$recommends" "$pkg" || fail "Recommends lacks $pkg: $recommends"
    done

    description=$(field Description)
    [ "$(echo "$description" | wc -l)" -ge 3 ] || fail "no long description: $description"
    echo "$description" | has 'Read Me のひな形' || fail "no Japanese line in the description"
    ;;
files)
    dpkg-deb --contents "$deb" | tee "$work/contents"
    # Paths only, without "./" and the closing "/" of folders.
    awk '{ print $6 }' "$work/contents" | sed 's|^\./||; s|/$||' | sort >"$work/paths"
    for path in \
        usr/bin/tsuzuri \
        usr/share/applications/tsuzuri.desktop \
        usr/share/icons/hicolor/scalable/apps/tsuzuri.svg \
        usr/share/icons/hicolor/48x48/apps/tsuzuri.png \
        usr/share/icons/hicolor/256x256/apps/tsuzuri.png \
        usr/share/metainfo/org.example.tsuzuri.metainfo.xml \
        usr/share/man/man1/tsuzuri.1.gz \
        usr/share/man/ja/man1/tsuzuri.1.gz \
        usr/share/doc/tsuzuri/copyright \
        usr/share/doc/tsuzuri/changelog.Debian.gz; do
        has -x "$path" "$work/paths" || fail "$path is missing"
    done
    bin=$(grep '^usr/bin/' "$work/paths" || true)
    [ "$bin" = usr/bin/tsuzuri ] || fail "usr/bin holds more than the program: $bin"
    # Every file belongs to root.
    if awk '$2 != "root/root" { bad = 1 } END { exit !bad }' "$work/contents"; then
        fail "files not owned by root/root"
    fi

    dpkg-deb --extract "$deb" "$work/root"
    cd "$work/root"
    file -b usr/bin/tsuzuri | has '^ELF 64-bit LSB pie executable, x86-64' \
        || fail "the program is $(file -b usr/bin/tsuzuri)"
    file -b usr/bin/tsuzuri | has ', stripped' || fail "the program is not stripped"
    for size in 48 256; do
        kind=$(file -b usr/share/icons/hicolor/${size}x${size}/apps/tsuzuri.png)
        echo "$kind" | has "^PNG image data, $size x $size," || fail "icon ${size}: $kind"
    done
    has -x 'Exec=tsuzuri %f' usr/share/applications/tsuzuri.desktop || fail "desktop entry's Exec"
    has '^Name\[ja\]=' usr/share/applications/tsuzuri.desktop || fail "no Japanese Name"
    has '^Comment\[ja\]=' usr/share/applications/tsuzuri.desktop || fail "no Japanese Comment"
    sed -n 1p usr/share/doc/tsuzuri/copyright \
        | has -x 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
        || fail "copyright is not in the machine-readable format"
    zcat usr/share/doc/tsuzuri/changelog.Debian.gz | sed -n 1p | has "^tsuzuri ($version) " \
        || fail "changelog's first entry is not $version"
    # The installed copy keeps templates in the user's folder, and its manual says so.
    zcat usr/share/man/man1/tsuzuri.1.gz | has '~/.local/share/TSUZURI/tmp/' \
        || fail "the manual does not name the user's template folder"
    ;;
lint)
    dpkg-deb --extract "$deb" "$work/root"
    status=0
    echo "== appstreamcli validate --no-net"
    appstreamcli validate --no-net --pedantic "$work"/root/usr/share/metainfo/*.metainfo.xml || status=1
    echo "== desktop-file-validate"
    desktop-file-validate "$work/root/usr/share/applications/tsuzuri.desktop" || status=1
    echo "== lintian"
    # Errors and warnings fail, informational tags are shown. The warnings
    # that stay are overridden, each with its reason, in
    # packaging/lintian-overrides (lintian would count them with
    # --show-overrides, so the file is shown instead).
    lintian --fail-on error,warning --info --display-info "$deb" || status=1
    echo "== lintian overrides"
    cat "$work/root/usr/share/lintian/overrides/tsuzuri"
    [ $status = 0 ] || fail "see above"
    ;;
run)
    # The program as packaged (not installed: it runs from the unpacked tree
    # on the system's Qt), with a home of its own, on an X server.
    . "$(dirname "$0")/x11_helpers.sh"
    if [ -z "${TSUZURI_RUN_INNER:-}" ]; then
        if tool=$(x11_missing_tool Xvfb xdotool); then
            fail "$tool is missing (scripts/setup.sh installs it)"
        fi
        rm -rf "$work"
        TSUZURI_RUN_INNER=1 exec sh "$(dirname "$0")/with_xvfb.sh" 1024x768x24 bash "$0" "$@"
    fi
    dpkg-deb --extract "$deb" "$work/root"
    mkdir "$work/home"
    HOME=$work/home env -u XDG_DATA_HOME QT_QPA_PLATFORM=xcb \
        "$work/root/usr/bin/tsuzuri" >"$work/out.log" 2>&1 &
    pid=$!
    found=0
    x11_wait_window '^TSUZURI\(Read Me' 150 "$pid" || found=$?
    wid=$x11_wid
    [ $found != 2 ] || { cat "$work/out.log" >&2; fail "the program ended at start"; }
    [ -n "$wid" ] || { kill "$pid"; fail "no main window within 15 s"; }
    click() { x11_click "$wid" "$1" "$2" 0.3; }
    click 284 224 # Next, to page 1
    # The title names the template: an empty one is refused.
    click 236 97
    xdotool type --delay 20 SampleApp
    for _ in 1 2 3; do
        click 284 224 # Next, to the last page
    done
    click 140 168 # Check1, on the last page
    click 284 224 # 完了
    # The program says what it wrote where; Enter takes its OK.
    x11_answer_finished "$pid" 100 || { kill "$pid"; fail "no word after 完了"; }
    if ! x11_wait_exit "$pid" 100; then
        kill "$pid"
        fail "the program is still running after 完了"
    fi
    status=0
    wait "$pid" || status=$?
    [ $status = 0 ] || { cat "$work/out.log" >&2; fail "exit status $status"; }
    # The destination starts as the home folder; the title names the
    # template.
    [ -f "$work/home/Read Me.txt" ] || fail "no read-me in the home folder: $(ls -A "$work/home")"
    [ -f "$work/home/.local/share/TSUZURI/tmp/SampleApp.tmp" ] \
        || fail "no template in ~/.local/share/TSUZURI/tmp: $(cd "$work/home" && find . | tr '\n' ' ')"
    [ ! -e "$work/root/usr/bin/tmp" ] || fail "a template folder beside the program"
    echo "package_check: the template went to ~/.local/share/TSUZURI/tmp/SampleApp.tmp"
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac
echo "package_check: $mode: ok"
