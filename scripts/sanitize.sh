#!/usr/bin/env bash
# Builds everything with the address and undefined-behaviour sanitizers (leaks included) into
# build-sanitize/ and runs the whole test suite there; fails on the first finding.
#   DURVEX_SANITIZE_BUILD_DIR  build folder (default build-sanitize/)
#   DURVEX_JOBS                parallel jobs (default: all cores)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
build="${DURVEX_SANITIZE_BUILD_DIR:-$root/build-sanitize}"
jobs="${DURVEX_JOBS:-$(nproc)}"
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
[ -f "$build/build.ninja" ] ||
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
        -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined"
cmake --build "$build" --parallel "$jobs"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:suppressions=$root/scripts/sanitize.supp"
export LSAN_OPTIONS="suppressions=$root/scripts/leaks.supp"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd "$build"
ctest --output-on-failure --parallel "$jobs" -E test_app_grid_view_3d
# The 3-D view draws through Mesa's software OpenGL, whose generated code holds allocations at
# exit that the leak checker cannot name: its tests run with every other check but that one.
ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0" ctest --output-on-failure -R test_app_grid_view_3d
