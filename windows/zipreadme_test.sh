#!/bin/sh
# The Windows zip's read-me as packaging writes it: every section has text,
# the header carries the project's version and the date of the ChangeLog's
# newest entry, two runs give the same bytes, `tsuzuri check` finds the
# read-me carrying the version being built, and a ChangeLog whose newest
# entry is another version is refused.
#   zipreadme_test.sh ZIPREADME.SH TSUZURI READ-ME CHANGELOG VERSION WORK
set -eu
script=$1 tsuzuri=$2 readme=$3 changelog=$4 version=$5 work=$6
tool() { sh "$script" "$tsuzuri" "$@"; }
fail() { echo "zipreadme_test: FAIL: $*" >&2; exit 1; }
rm -rf "$work"
mkdir -p "$work/one" "$work/two" "$work/other"
tool "$readme" "$changelog" "$version" "$work/one" >/dev/null
tool "$readme" "$changelog" "$version" "$work/two" >/dev/null
cmp "$work/one/Read Me.txt" "$work/two/Read Me.txt" || fail "two runs gave different bytes"

# The changelog's own words, read here apart from the tool.
entry=$(grep -v '^#' "$changelog" | grep -m1 '^[^[:space:]]')
[ "${entry%% *}" = "$version" ] || fail "the ChangeLog's newest entry is '$entry', the project is $version"
date=$(echo "$entry" | sed -n 's/^[^ ]* \([0-9]\{4\}\)-\([0-9]\{2\}\)-\([0-9]\{2\}\)$/\1\/\2\/\3/p')
[ -n "$date" ] || fail "no date in the ChangeLog's entry '$entry'"

text=$work/one/readme.utf8
iconv -f CP932 -t UTF-8 "$work/one/Read Me.txt" | tr -d '\r' >"$text" || fail "not code page 932"
grep -qx " 【 バージョン 】 $version" "$text" || fail "the header does not carry version $version"
grep -qx " 【  作成日時  】 $date" "$text" || fail "the header does not carry the date $date"
# Every heading after the header has a line of text before the next one.
awk '
    /^ 【.*】 *$/ && rulings >= 2 { if (name != "" && !filled) { print name; bad = 1 }
                                   name = $0; filled = 0; next }
    /^-+$/ { rulings++; next }
    rulings >= 2 && name != "" && $0 !~ /^[[:space:]　]*$/ { filled = 1 }
    END { if (name != "" && !filled) { print name; bad = 1 }
          if (name == "") { print "no section at all"; bad = 1 }
          exit bad }' "$text" || fail "sections without text (above)"

# The shipped read-me never tells of another version than the zip's.
# The read-me carries the version being built, its history entry included.
"$tsuzuri" check "$work/one/Read Me.txt" --version "$version" --history-from "$changelog" ||
    fail "tsuzuri check: the read-me does not carry version $version"
grep -q "^Ver $version（" "$text" || fail "VerUp履歴 names no Ver $version"

if tool "$readme" "$changelog" 9.9.9 "$work/other" 2>/dev/null; then
    fail "a build of 9.9.9 took the ChangeLog's $version"
fi
[ ! -e "$work/other/Read Me.txt" ] || fail "a refused run left a read-me"
echo "zipreadme_test: $(wc -c <"$work/one/Read Me.txt") bytes, version $version of $date, same bytes twice"
