#!/usr/bin/env bash
# Configures and builds Lorvane in build/: the targets given (scripts/construit.sh lorvane), else all.
# LORVANE_JOBS: how many compilers run at once (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
lanceur=()
if command -v ccache > /dev/null; then
  # Paths relative to the checkout, so that several clones share the cache.
  export CCACHE_BASEDIR="$PWD"
  # Debug info names the build folder; without this every clone misses the cache.
  export CCACHE_NOHASHDIR=1
  lanceur=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${lanceur[@]}" > /dev/null
cmake --build build -j "${LORVANE_JOBS:-$(nproc)}" ${1:+--target "$@"}
