#!/bin/sh
# tsuzuri.com, the console form of the program, under wine as scripts call
# it: through the command prompt (cmd /c, which finds tsuzuri.com before
# tsuzuri.exe) and through start /wait. It must wait until the read-me is
# written, print what it did and return the exit status, for a read-me in a
# folder and of a name in Japanese. Wine runs with a Japanese locale (made
# here with localedef, into the work folder) so that the system's code page
# is 932, as on Japanese Windows, and the output read from the pipe is in it.
#   scriptcommand_wine.sh TSUZURI.EXE TSUZURI.COM READ-ME WORK
set -u
exe=$1 com=$2 readme=$3 work=$4
fail() { echo "scriptcommand_wine: FAIL: $*" >&2; exit 1; }
rm -rf "$work"
mkdir -p "$work/locale" "$work/リリース"
localedef -i ja_JP -f UTF-8 "$work/locale/ja_JP.UTF-8" >/dev/null 2>&1 ||
    fail "localedef could not make ja_JP.UTF-8"
export LOCPATH="$work/locale" LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
cp "$exe" "$com" "$work/" || fail "cannot copy the programs"
target="$work/リリース/読んでね.txt"
cp "$readme" "$target"
# The version as the header row has it, in code page 932.
version_row() { iconv -f CP932 -t UTF-8 "$target" | tr -d '\r' | grep '^ 【 バージョン 】 '; }
[ "$(version_row)" = " 【 バージョン 】 1.00" ] || fail "the fixture's version is not 1.00"

cd "$work" || exit 1
# cmd /c: the output comes back through the pipe, in code page 932; what
# was done is told on standard error, the file named as given.
out=$(wine cmd /c 'tsuzuri update リリース\読んでね.txt --version 1.03 --date 2026-12-20' 2>&1 >/dev/null)
status=$?
out=$(printf '%s' "$out" | iconv -f CP932 -t UTF-8 | tr -d '\r')
[ $status -eq 0 ] || fail "cmd /c tsuzuri update exited with $status: $out"
[ "$(version_row)" = " 【 バージョン 】 1.03" ] || fail "cmd /c returned before the read-me was written: $(version_row)"
printf '%s\n' "$out" | grep -q '^更新しました: リリース\\読んでね.txt$' ||
    fail "cmd /c tsuzuri update printed '$out' on standard error"

out=$(wine cmd /c 'tsuzuri check リリース\読んでね.txt --version 1.04')
status=$?
out=$(printf '%s' "$out" | iconv -f CP932 -t UTF-8 | tr -d '\r')
[ $status -eq 1 ] || fail "cmd /c tsuzuri check of a read-me to change exited with $status"
printf '%s\n' "$out" | grep -q '^+ 【 バージョン 】 1.04$' || fail "check printed no diff: $out"
printf '%s\n' "$out" | grep -q '^--- リリース\\読んでね.txt$' || fail "the diff names no file: $out"

err=$(wine cmd /c 'tsuzuri update ない.txt --version 1' 2>&1 >/dev/null)
status=$?
err=$(printf '%s' "$err" | iconv -f CP932 -t UTF-8 | tr -d '\r')
[ $status -eq 2 ] || fail "a missing file exited with $status"
printf '%s\n' "$err" | grep -q 'ない.txt: Read Meを読み込めませんでした: ファイルが見つかりません' ||
    fail "a missing file printed '$err' on standard error"

# start /wait: the status comes back, and start returns once it is written.
wine start /wait tsuzuri.com update 'リリース\読んでね.txt' --version 1.05 >/dev/null 2>&1
status=$?
[ $status -eq 0 ] || fail "start /wait tsuzuri.com update exited with $status"
[ "$(version_row)" = " 【 バージョン 】 1.05" ] || fail "start /wait returned before the read-me was written"
wine start /wait tsuzuri.com check 'リリース\読んでね.txt' --version 1.06 >/dev/null 2>&1
status=$?
[ $status -eq 1 ] || fail "start /wait tsuzuri.com check exited with $status"
wine start /wait tsuzuri.com update 'リリース\読んでね.txt' --set 色=赤 >/dev/null 2>&1
status=$?
[ $status -eq 3 ] || fail "start /wait tsuzuri.com with a field that is not there exited with $status"
[ "$(version_row)" = " 【 バージョン 】 1.05" ] || fail "a refused run changed the read-me"

# tsuzuri.com starts the tsuzuri.exe beside it and hands on the command line
# as it was typed: a quoted path with a space, from a batch file.
mkdir -p "$work/release 2" || exit 1
cp "$readme" "$work/release 2/read me.txt"
printf '@tsuzuri update "release 2\\read me.txt" --version 1.07 --date 2026-12-21\r\n@exit /b %%errorlevel%%\r\n' >"$work/spaced.bat"
out=$(wine cmd /c spaced.bat)
status=$?
out=$(printf '%s' "$out" | iconv -f CP932 -t UTF-8 | tr -d '\r')
[ $status -eq 0 ] || fail "a quoted path with a space exited with $status: $out"
iconv -f CP932 -t UTF-8 "$work/release 2/read me.txt" | tr -d '\r' | grep -q '^ 【 バージョン 】 1.07$' ||
    fail "a quoted path with a space was not updated: $out"
out=$(wine cmd /c 'tsuzuri --version')
status=$?
[ $status -eq 0 ] || fail "tsuzuri --version exited with $status"
printf '%s\n' "$out" | tr -d '\r' | grep -q '^TSUZURI [0-9]' || fail "tsuzuri --version printed '$out'"

# Without tsuzuri.exe beside it: a message and status 2, not a hang.
mkdir -p "$work/alone" || exit 1
cp "$com" "$work/alone/" || exit 1
err=$(cd "$work/alone" && wine cmd /c 'tsuzuri --version' 2>&1 >/dev/null)
status=$?
err=$(printf '%s' "$err" | iconv -f CP932 -t UTF-8 | tr -d '\r')
[ $status -eq 2 ] || fail "tsuzuri.com without tsuzuri.exe exited with $status"
printf '%s\n' "$err" | grep -q 'tsuzuri.exe を起動できません' ||
    fail "tsuzuri.com without tsuzuri.exe printed '$err'"

echo "scriptcommand_wine: cmd /c and start /wait waited, printed and returned 0, 1, 2 and 3 for リリース\\読んでね.txt; a quoted path with a space reached the program; alone, tsuzuri.com returned 2"
