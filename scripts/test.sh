#!/usr/bin/env bash
# Builds everything and runs all the tests, first with g++ into build/, then with clang into
# build-clang/ (clang refuses some code g++ accepts); fails when a build or a test fails.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/build.sh"
(cd "${DURVEX_BUILD_DIR:-$root/build}" && ctest --output-on-failure --parallel "$(nproc)")
clang_build="${DURVEX_CLANG_BUILD_DIR:-$root/build-clang}"
DURVEX_BUILD_DIR="$clang_build" CXX=clang++ "$root/scripts/build.sh"
(cd "$clang_build" && ctest --output-on-failure --parallel "$(nproc)")
