#!/usr/bin/env bash
# Cross-builds TSUZURI for 64-bit Windows and writes the portable zip
# dist/TSUZURI-<version>-windows-x64.zip: tsuzuri.exe, the Qt and MinGW DLLs
# it loads (worked out from the imports), the windows platform plugin and the
# windowsvista style, Qt's Japanese translation, an empty tmp folder for the
# templates, tsuzuri.com (the console form for scripts), and the project's
# read-me updated by `tsuzuri update` from the ChangeLog.
#
# Builds Qt for Windows first when this machine has none (scripts/windows-qt.sh,
# about five minutes on 15 cores). The build tree is build-win; the Linux
# build tree build provides the tools that run on this machine.
set -euo pipefail
. "$(dirname "$0")/setup.sh"

started=$(date +%s)
step() { printf '\n== windows %s (%ss)\n' "$*" "$(($(date +%s) - started))"; }

step "Debian packages"
# The Linux build for the tools that run here, the fonts and Qt's translation
# for the zip and the tests, the X server for the smoke test.
tsuzuri_setup build run test windows

step "Qt for Windows"
bash "$TSUZURI_ROOT/scripts/windows-qt.sh"
qt=$(tsuzuri_qt_win_prefix)
[ -f "$qt/lib/cmake/Qt6/qt.toolchain.cmake" ] || { echo "windows: no Qt for Windows at '$qt'" >&2; exit 1; }
bash "$TSUZURI_ROOT/scripts/windows-cmark.sh" # cmark-gfm for Windows, found by the build in the same cache

host=$TSUZURI_ROOT/build
step "the tools that run here, in $host"
# The program itself, which writes the zip's read-me (tsuzuri update), the
# code page table to compare with and the smoke test's screen grabber; a tree
# the tests made already holds them.
[ -f "$host/CMakeCache.txt" ] || tsuzuri_configure build
cmake --build "$host" --parallel --target tsuzuri tsuzuri_cp932_dump tsuzuri_x11_grab

win=$TSUZURI_ROOT/build-win
step "cross-build in $win"
# Qt's toolchain file loads the project's (cmake/mingw-w64-x86_64.cmake, a copy
# of which Qt was built with) and finds the host Qt's moc, rcc and uic.
tsuzuri_build build-win -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DTSUZURI_BENCH=OFF -DTSUZURI_HOST_BUILD="$host"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$win/CMakeCache.txt")
name=TSUZURI-$version
stage=$win/stage/$name
step "the folder $name"
rm -rf "$win/stage"
mkdir -p "$stage/platforms" "$stage/styles" "$stage/translations" "$stage/tmp"
strip=x86_64-w64-mingw32-strip
$strip --strip-unneeded -o "$stage/tsuzuri.exe" "$win/tsuzuri.exe"
# The console form for scripts, found first by the command prompt.
$strip --strip-unneeded -o "$stage/tsuzuri.com" "$win/tsuzuri.com"
$strip --strip-unneeded -o "$stage/platforms/qwindows.dll" "$qt/plugins/platforms/qwindows.dll"
$strip --strip-unneeded -o "$stage/styles/qwindowsvistastyle.dll" \
    "$qt/plugins/styles/qwindowsvistastyle.dll"

# Every DLL the exe and the plugins import, and those these import in turn,
# that is found in the Qt prefix or the MinGW runtime; the rest are Windows'
# own (KERNEL32, USER32, ...).
cxx=x86_64-w64-mingw32-g++-posix
search=("$qt/bin"
    "$(dirname "$(readlink -f "$($cxx -print-file-name=libstdc++-6.dll)")")"
    "$(dirname "$(readlink -f "$($cxx -print-file-name=libwinpthread-1.dll)")")")
imports() { x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^[[:space:]]*DLL Name: //p'; }
find_dll() {
    local want=${1,,} dir f
    for dir in "${search[@]}"; do
        for f in "$dir"/*.dll "$dir"/*.DLL; do
            [ -f "$f" ] && [ "$(basename "$f" | tr '[:upper:]' '[:lower:]')" = "$want" ] || continue
            echo "$f"
            return 0
        done
    done
    return 1
}
queue=("$stage/tsuzuri.exe" "$stage/tsuzuri.com" "$stage/platforms/qwindows.dll" "$stage/styles/qwindowsvistastyle.dll")
declare -A seen=()
system=()
while [ ${#queue[@]} -gt 0 ]; do
    file=${queue[0]}
    queue=("${queue[@]:1}")
    while read -r dll; do
        key=${dll,,}
        [ -n "${seen[$key]:-}" ] && continue
        seen[$key]=1
        if path=$(find_dll "$dll"); then
            $strip --strip-unneeded -o "$stage/$(basename "$path")" "$path"
            queue+=("$stage/$(basename "$path")")
        else
            system+=("$dll")
        fi
    done < <(imports "$file")
done
echo "from Windows itself: ${system[*]}"

# Qt's own dialog texts in Japanese: the same Qt version's translation.
cp /usr/share/qt6/translations/qtbase_ja.qm "$stage/translations/"
sh "$TSUZURI_ROOT/windows/zipreadme.sh" "$host/tsuzuri" "$TSUZURI_ROOT/windows/readme.txt" \
    "$TSUZURI_ROOT/ChangeLog" "$version" "$stage"
(cd "$stage" && find . -type f | sort | while read -r f; do
    printf '%10d  %s\n' "$(stat -c %s "$f")" "${f#./}"
done)

step "the zip"
zip=$TSUZURI_ROOT/dist/$name-windows-x64.zip
mkdir -p "$TSUZURI_ROOT/dist"
rm -f "$zip"
(cd "$win/stage" && zip -q -r -9 -X "$zip" "$name")
unzip -l "$zip" | tail -n 1
echo "$zip: $(stat -c %s "$zip") bytes, done in $(($(date +%s) - started))s"
