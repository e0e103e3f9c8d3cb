#!/usr/bin/env bash
# Builds the game and starts it in a window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DLUMIVAR_BENCH=OFF >/dev/null
cmake --build build --target lumivar -j"$(nproc)"
exec build/lumivar "$@"
