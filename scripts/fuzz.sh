#!/bin/sh
# Builds the libFuzzer targets with Debian's clang (address and undefined-behaviour sanitizers)
# and runs each for a bounded time.
#   scripts/fuzz.sh [seconds per target, default 60] [target ...]
# Targets: fuzz_grdecl (reader and writer), fuzz_grdecl_grid (deck to grid and back),
# fuzz_zonation, fuzz_command (parses and executes on a small model), fuzz_egrid (EGRID and INIT
# files read, written and read back). Crashes are left in the
# build folder (FUZZ_BUILD_DIR, default build-fuzz/) as crash-* files; turn each into a test
# (tests/orvane/grid for the file readers, tests/orvane/core for the command language).
set -eu
ROOT=$(cd "$(dirname "$0")/.." && pwd)
SECONDS_EACH=${1:-60}
[ $# -gt 0 ] && shift
TARGETS=${*:-fuzz_grdecl fuzz_grdecl_grid fuzz_zonation fuzz_command fuzz_egrid}
OUT=${FUZZ_BUILD_DIR:-$ROOT/build-fuzz}
CXX=${FUZZ_CXX:-clang++}
command -v "$CXX" >/dev/null || { echo "needs clang: apt-get install -y clang libclang-rt-14-dev" >&2; exit 2; }
mkdir -p "$OUT"
GRID="$ROOT/orvane/grid"
CORE="$ROOT/orvane/core"
FLAGS="-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I$GRID -I$CORE"

status=0
for target in $TARGETS; do
    libs=""
    case $target in
        fuzz_grdecl) sources="$GRID/GrdeclDeck.cpp $GRID/GrdeclKeywords.cpp $GRID/GrdeclLexer.cpp $GRID/GrdeclReader.cpp $GRID/GrdeclWriter.cpp $CORE/AtomicFile.cpp $CORE/MemoryBudget.cpp $CORE/Logger.cpp $CORE/PercentageJobTracer.cpp"
                     libs="-ltbb"; corpus=grdecl ;;
        # The conversion and the command executer need the host's object model and grid verbs.
        fuzz_grdecl_grid) sources="$CORE/*.cpp $GRID/*.cpp"; libs="-ltbb"; corpus=grdecl ;;
        fuzz_zonation) sources="$GRID/ZonationReader.cpp $GRID/UnitColour.cpp"; corpus=zonation ;;
        fuzz_egrid) sources="$GRID/EgridReader.cpp $GRID/EgridWriter.cpp $GRID/BinaryKeywordReader.cpp $GRID/GrdeclDeck.cpp $GRID/GrdeclKeywords.cpp $CORE/AtomicFile.cpp $CORE/CellSample.cpp $CORE/PercentageJobTracer.cpp"
                    corpus=egrid ;;
        fuzz_command) sources="$CORE/*.cpp $GRID/*.cpp"; libs="-ltbb"; corpus=command ;;
        *) echo "unknown target $target" >&2; exit 2 ;;
    esac
    echo "== building $target"
    # shellcheck disable=SC2086
    "$CXX" $FLAGS "$ROOT/fuzz/$target.cpp" $sources $libs -o "$OUT/$target"
    # Work on a copy of the seeds, so that the tree gets no new files.
    mkdir -p "$OUT/corpus-$corpus"
    cp "$ROOT/fuzz/corpus/$corpus"/* "$OUT/corpus-$corpus/"
    dict=""
    [ -f "$ROOT/fuzz/$corpus.dict" ] && dict="-dict=$ROOT/fuzz/$corpus.dict"
    echo "== running $target for $SECONDS_EACH s"
    # shellcheck disable=SC2086
    (cd "$OUT" && "./$target" "corpus-$corpus" $dict -max_total_time="$SECONDS_EACH" \
        -max_len=4096 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1) || status=1
done
exit $status
