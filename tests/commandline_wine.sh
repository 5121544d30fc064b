#!/bin/sh
# tsuzuri.exe --version and --help under wine as a terminal starts them: an
# output handle, but no handles named in the start-up record and no console
# window. Each must exit 0 and print its answer; no display, no platform
# plugin named.
#   commandline_wine.sh TSUZURI.EXE VERSION
set -u
# The suite's environment names the offscreen platform; a user's does not.
unset WINEQT_QPA_PLATFORM
exe=$1 version=$2
fail() { echo "commandline_wine: FAIL: $*" >&2; exit 1; }
out=$(wine "$exe" --version) || fail "--version exited with $?"
out=$(printf '%s' "$out" | tr -d '\r')
[ "$out" = "TSUZURI $version" ] || fail "--version printed '$out'"
help=$(wine "$exe" --help) || fail "--help exited with $?"
printf '%s\n' "$help" | grep -q -- '--version' || fail "--help printed no --version: $help"
printf '%s\n' "$help" | grep -q '\[file\]' || fail "--help printed no [file]: $help"
# Qt's own options come before the program's and are taken, not refused.
out=$(wine "$exe" -style windows --version) || fail "-style windows --version exited with $?"
out=$(printf '%s' "$out" | tr -d '\r')
[ "$out" = "TSUZURI $version" ] || fail "-style windows --version printed '$out'"
help=$(wine "$exe" -platform offscreen --help) || fail "-platform offscreen --help exited with $?"
printf '%s\n' "$help" | grep -q '\[file\]' || fail "-platform offscreen --help printed no [file]: $help"
echo "commandline_wine: --version and --help printed and exited 0, after Qt's options too"
