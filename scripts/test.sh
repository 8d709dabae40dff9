#!/usr/bin/env bash
# Builds everything and runs all the tests; fails when a test fails.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/build.sh"
cd "${DURVEX_BUILD_DIR:-$root/build}"
ctest --output-on-failure --parallel "$(nproc)"
