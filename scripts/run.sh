#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it on the demo database.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZORVALEN_TESTS=OFF -DZORVALEN_BENCHMARKS=OFF
cmake --build build/release --target zorvalen demodb
exec build/release/src/zorvalen "$@"
