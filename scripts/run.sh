#!/usr/bin/env bash
# Sets up what is missing, builds TSUZURI and starts the wizard.
set -euo pipefail
. "$(dirname "$0")/setup.sh"
tsuzuri_setup
tsuzuri_build build
exec "$TSUZURI_ROOT/build/tsuzuri"
