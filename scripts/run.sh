#!/usr/bin/env bash
# Installs what building and running need when it is missing, builds TSUZURI
# and starts the wizard. The tests' packages are left to scripts/test.sh.
set -euo pipefail
. "$(dirname "$0")/setup.sh"
tsuzuri_setup build run
# The benchmarks need Google Benchmark, one of the tests' packages: a build
# tree made here leaves them out, and scripts/test.sh turns them on.
options=()
[ -f "$TSUZURI_ROOT/build/CMakeCache.txt" ] || options=(-DTSUZURI_BENCH=OFF)
tsuzuri_build build "${options[@]}"
exec "$TSUZURI_ROOT/build/tsuzuri" "$@"
