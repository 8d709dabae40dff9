#!/usr/bin/env bash
# Builds everything and runs all the tests, first with g++ into build/, then with clang into
# build-clang/ (clang refuses some code g++ accepts); fails when a build or a test fails. The
# clang build is unoptimised and without debug information: it is there to compile, and
# compiles twice as fast that way.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/build.sh"
(cd "${DURVEX_BUILD_DIR:-$root/build}" && ctest --output-on-failure --parallel "$(nproc)")
clang_build="${DURVEX_CLANG_BUILD_DIR:-$root/build-clang}"
[ -f "$clang_build/build.ninja" ] ||
    CXX=clang++ cmake -S "$root" -B "$clang_build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
        -DCMAKE_CXX_FLAGS_DEBUG=-O0
cmake --build "$clang_build" --parallel
(cd "$clang_build" && ctest --output-on-failure --parallel "$(nproc)")
