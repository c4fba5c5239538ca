#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs every test; a report of either
# sanitizer fails the run. Every source of the program and the benchmarks is
# also compiled on its own, as the plain build without unity batches compiles
# it; the benchmarks are only compiled there, not built with
# the sanitizers: their figures come from a Release build (see the README).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

# Tests need line tables for their reports, not full debug information:
# -g1 keeps the build within the time CI allows, and so does compiling the
# sources in batches of sixteen (a unity build: the headers are read and the
# shared inline code made once per batch instead of once per file).
# The sanitizer build is compiled with clang: unoptimised code with both
# sanitizers costs it well under half of GCC's processor time. The plain build
# keeps the default compiler.
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=16 \
  -DZORVALEN_SANITIZERS=ON -DZORVALEN_BENCHMARKS=OFF
# No hook of the program may run on a stand-in body (the ones left empty on
# purpose are listed in the script with their reasons).
python3 scripts/lege-haken.py
cmake --build build/asan -j "$jobs"
# The tests leave the processors idle a good part of the time (they wait for
# windows, for the started program, for the X server): the check that every
# source compiles on its own runs beside them, at the lowest priority, so
# that it takes the time the tests leave and the tests keep their pace.
# It compiles with clang when there is one: without code generation clang
# still takes about a quarter less processor time than GCC, and the flags,
# the headers and the standard library are the plain build's.
los_compiler=()
if command -v clang++ > /dev/null; then los_compiler=(--compiler clang++); fi
nice -n 19 python3 scripts/los-compileren.py build/los -j "$jobs" --mappen src benchmarks \
  --gebouwd build/asan "${los_compiler[@]}" &
los=$!
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
uitslag=0
(cd build/asan && ctest --output-on-failure -j "$jobs" --timeout 900) || uitslag=$?
wait "$los" || uitslag=1
exit "$uitslag"
