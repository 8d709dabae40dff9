#!/usr/bin/env bash
# Builds everything and runs all the tests, first with g++ into build/, then with clang into
# build-clang/ (clang refuses some code g++ accepts); fails when a build or a test fails. The
# clang build is unoptimised and without debug information: it is there to compile, and
# compiles twice as fast that way.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/build.sh"
# The 3-D view's tests draw with OpenGL in a real window: where no display is found, a virtual
# one serves every test of the run.
if [ -z "${DISPLAY:-}" ]; then
    exec 3< <(exec Xvfb -displayfd 1 -screen 0 1600x1200x24 -nolisten tcp 2>/dev/null)
    xvfb=$!
    trap 'kill "$xvfb" 2>/dev/null || true' EXIT
    read -r number <&3
    export DISPLAY=":$number"
fi
(cd "${DURVEX_BUILD_DIR:-$root/build}" && ctest --output-on-failure --parallel "$(nproc)")
clang_build="${DURVEX_CLANG_BUILD_DIR:-$root/build-clang}"
[ -f "$clang_build/build.ninja" ] ||
    CXX=clang++ cmake -S "$root" -B "$clang_build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
        -DCMAKE_CXX_FLAGS_DEBUG=-O0
cmake --build "$clang_build" --parallel
(cd "$clang_build" && ctest --output-on-failure --parallel "$(nproc)")
