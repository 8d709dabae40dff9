#!/usr/bin/env bash
# Builds and starts the orvane application on its built-in sample model.
# Arguments go to orvane (for example --screenshot window.png).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/build.sh" >/dev/null
exec "${DURVEX_BUILD_DIR:-$root/build}/app/orvane" "$@"
