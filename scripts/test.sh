#!/usr/bin/env bash
# Installs what is missing, checks the format of the C++ files, builds
# everything (the benchmarks too, so they cannot rot) and runs the tests:
#   bash scripts/test.sh           the whole suite, as CI runs it: once as
#                                  built (build/), once built with
#                                  AddressSanitizer and UndefinedBehaviorSanitizer
#                                  (build-sanitize/; the package checks, which
#                                  test a release build of their own, run in
#                                  build/ only), once cross-built for Windows
#                                  under wine (build-win/; the first run on a
#                                  machine builds Qt for Windows, about five
#                                  minutes on 15 cores), and the fuzz targets
#                                  built with clang 14 (build-fuzz/), each
#                                  replaying its seeds and the test fixtures
#                                  once
#   bash scripts/test.sh --linux   the Linux build and its whole suite only
#   bash scripts/test.sh --quick   the Linux build and its suite without the
#                                  tests labelled slow (X server, package)
# Arguments after -- go to every ctest run, e.g. --quick -- -R tst_form1.
# TSUZURI_TEST_JOBS sets how many tests run at once (default: all cores).
set -euo pipefail
. "$(dirname "$0")/setup.sh"

mode=all
while [ $# -gt 0 ]; do
    case $1 in
    --quick | --linux) mode=${1#--} ;;
    --) shift; break ;;
    -h | --help)
        sed -n '2,/^set -e/{/^set -e/d;s/^# \{0,1\}//p}' "$0"
        exit 0
        ;;
    *)
        echo "test: unknown option '$1' (see $0 --help)" >&2
        exit 2
        ;;
    esac
    shift
done
ctest_args=(--output-on-failure --parallel "${TSUZURI_TEST_JOBS:-$(nproc 2>/dev/null || echo 2)}" "$@")
[ $mode = quick ] && ctest_args+=(--label-exclude slow)

started=$(date +%s)
step() { printf '\n== %s (%ss)\n' "$*" "$(($(date +%s) - started))"; }

# The fuzz targets in their own clang tree, the tree scripts/fuzz uses, and
# their CTests: each replays its seeds and the test fixtures once.
fuzz_replay() {
    step "the fuzz targets replaying their seeds and the test fixtures"
    tsuzuri_setup fuzz
    tsuzuri_build_fuzzers build-fuzz
    (cd "$TSUZURI_ROOT/build-fuzz" && ctest "${ctest_args[@]}")
}

tsuzuri_setup build run test package format
bash "$TSUZURI_ROOT/scripts/format.sh" --check

if [ $mode = quick ]; then
    step "the Linux build and its suite, without the tests labelled slow"
else
    step "the Linux build and its suite"
fi
tsuzuri_build build -DTSUZURI_BENCH=ON
(cd "$TSUZURI_ROOT/build" && ctest "${ctest_args[@]}")

if [ $mode = all ]; then
    step "the same suite under AddressSanitizer and UndefinedBehaviorSanitizer"
    # -O1, the level the sanitizers are made for, and line tables only (-g1),
    # all their stack traces need: this tree builds in about two thirds of
    # the time -O2 -g takes.
    tsuzuri_build build-sanitize -DTSUZURI_SANITIZE=ON -DTSUZURI_BENCH=OFF \
        -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG"
    (cd "$TSUZURI_ROOT/build-sanitize" && ctest "${ctest_args[@]}")

    step "the Windows build and its suite under wine"
    bash "$TSUZURI_ROOT/scripts/windows.sh"
    (cd "$TSUZURI_ROOT/build-win" && ctest "${ctest_args[@]}")
fi
if [ $mode = all ]; then
    fuzz_replay
fi
step "test: $mode passed"
