#!/usr/bin/env bash
# Sets up what is missing, builds everything (the benchmarks too, so they
# cannot rot) and runs the whole test suite, then runs it again built with
# AddressSanitizer and UndefinedBehaviorSanitizer, then cross-builds the
# Windows zip and runs the Windows suite under wine (the first run on a
# machine builds Qt for Windows, about five minutes on 15 cores).
set -euo pipefail
. "$(dirname "$0")/setup.sh"
tsuzuri_setup

jobs=$(nproc 2>/dev/null || echo 2)

tsuzuri_build build
(cd "$TSUZURI_ROOT/build" && ctest --output-on-failure --parallel "$jobs")

echo
echo "== the same suite under AddressSanitizer and UndefinedBehaviorSanitizer =="
tsuzuri_build build-sanitize -DTSUZURI_SANITIZE=ON -DTSUZURI_BENCH=OFF
(cd "$TSUZURI_ROOT/build-sanitize" && ctest --output-on-failure --parallel "$jobs")

echo
echo "== the Windows build and its suite under wine =="
bash "$TSUZURI_ROOT/scripts/windows.sh"
(cd "$TSUZURI_ROOT/build-win" && ctest --output-on-failure --parallel "$jobs")
