#!/bin/sh
# Compares the code page 932 conversion of the Windows build (run under wine)
# with the Linux build's (glibc iconv): every character of the Basic
# Multilingual Plane encoded, and every one- and two-byte sequence decoded.
# Any difference is listed and fails the test: read-mes and templates must
# be the same bytes on both systems.
#   cp932_differential.sh WINDOWS-DUMP.exe LINUX-DUMP
set -eu
windows=$1
linux=$2
[ -x "$linux" ] || { echo "cp932_differential: no Linux build of the dump at $linux" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$linux" "$work/linux.txt"
wine "$windows" "Z:$(echo "$work" | tr / '\\')\\windows.txt"
encoded=$(grep -c '^E ' "$work/linux.txt")
decoded=$(grep -c '^D ' "$work/linux.txt")
lost=$(grep -c ' lost$' "$work/linux.txt" || true)
echo "cp932_differential: $encoded characters encoded ($lost of them to \"?\"), $decoded byte sequences decoded"
if cmp -s "$work/linux.txt" "$work/windows.txt"; then
    echo "cp932_differential: Windows and glibc give the same result for all of them"
    exit 0
fi
diff "$work/linux.txt" "$work/windows.txt" >"$work/diff.txt" || true
echo "cp932_differential: FAIL: $(grep -c '^<' "$work/diff.txt") lines differ (< glibc, > Windows):"
head -n 200 "$work/diff.txt"
exit 1
