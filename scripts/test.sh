#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: once as a
# plain debug build, once built with AddressSanitizer and
# UndefinedBehaviorSanitizer (a report of either fails the run).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

# Tests need line tables for their reports, not full debug information:
# -g1 keeps the builds within the time CI allows.
debug_flags=-DCMAKE_CXX_FLAGS_DEBUG=-g1
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug "$debug_flags"
cmake --build build/test -j "$jobs"
(cd build/test && ctest --output-on-failure -j "$jobs" --timeout 300)

cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug "$debug_flags" -DZORVALEN_SANITIZERS=ON -DZORVALEN_BENCHMARKS=OFF
cmake --build build/asan -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
(cd build/asan && ctest --output-on-failure -j "$jobs" --timeout 600)
