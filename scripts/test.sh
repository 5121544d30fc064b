#!/usr/bin/env bash
# Sets up what is missing, builds everything (the benchmarks too, so they
# cannot rot) and runs the whole test suite, then runs it again built with
# AddressSanitizer and UndefinedBehaviorSanitizer.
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
