#!/usr/bin/env bash
# Configures and builds Lorvane: the targets given (scripts/construit.sh lorvane), else all.
# LORVANE_JOBS: how many compilers run at once (default: every core).
# LORVANE_TYPE: the CMake build type, RelWithDebInfo (default) in build/, any other (Release, Debug)
# in build-<type in lower case>/.
set -euo pipefail
cd "$(dirname "$0")/.."
type=${LORVANE_TYPE:-RelWithDebInfo}
dossier=build
[ "$type" = RelWithDebInfo ] || dossier=build-${type,,}
lanceur=()
if command -v ccache > /dev/null; then
  # Paths relative to the checkout, so that several clones share the cache.
  export CCACHE_BASEDIR="$PWD"
  # Debug info names the build folder; without this every clone misses the cache.
  export CCACHE_NOHASHDIR=1
  lanceur=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$dossier" -G Ninja -DCMAKE_BUILD_TYPE="$type" "${lanceur[@]}" > /dev/null
cmake --build "$dossier" -j "${LORVANE_JOBS:-$(nproc)}" ${1:+--target "$@"}
