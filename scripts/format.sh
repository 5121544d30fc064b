#!/usr/bin/env bash
# Lays out the project's C++ files (the tracked *.cpp and *.h) as the root
# .clang-format says, with Debian's clang-format:
#   bash scripts/format.sh           formats them in place
#   bash scripts/format.sh --check   changes nothing; lists the files that
#                                    drift and shows how, and fails if any do
# scripts/test.sh runs the check first, so drift fails the suite at once
# instead of surfacing later in a reformat that touches unrelated lines.
set -euo pipefail
. "$(dirname "$0")/setup.sh"

check=0
case ${1:-} in
--check) check=1 ;;
"") ;;
*)
    echo "usage: $0 [--check]" >&2
    exit 2
    ;;
esac

tsuzuri_setup format
cd "$TSUZURI_ROOT"
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    echo "format: $TSUZURI_ROOT is not a git checkout; the files to format are the tracked ones" >&2
    exit 1
fi
# Tracked and still present (a file deleted but not yet committed is skipped).
mapfile -t files < <(git ls-files -- '*.cpp' '*.h' | while read -r f; do [ -f "$f" ] && echo "$f"; done)
version=$(clang-format --version)

if [ $check = 0 ]; then
    clang-format -i -- "${files[@]}"
    echo "format: ${#files[@]} files laid out ($version)"
    exit 0
fi

# The files whose layout clang-format would change, eight processes at once.
mapfile -t drift < <(printf '%s\0' "${files[@]}" | xargs -0 -r -n 8 -P 8 sh -c '
    for f; do clang-format -- "$f" | cmp -s - "$f" || echo "$f"; done' sh | sort)
if [ ${#drift[@]} -eq 0 ]; then
    echo "format: ${#files[@]} files follow .clang-format ($version)"
    exit 0
fi
for f in "${drift[@]}"; do
    clang-format -- "$f" | diff -u --label "$f" --label "$f (formatted)" "$f" - || true
done
echo "format: ${#drift[@]} of ${#files[@]} files do not follow .clang-format ($version):" >&2
printf '  %s\n' "${drift[@]}" >&2
echo "format: bash scripts/format.sh lays them out" >&2
exit 1
