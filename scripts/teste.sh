#!/usr/bin/env bash
# Installs what is missing, builds and runs every test headless.
# LORVANE_JOBS: how many compilers and tests run at once (default: every core).
# LORVANE_TYPE: the build type the tests run on, in the folder scripts/construit.sh builds it in.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/installe.sh
scripts/construit.sh
type=${LORVANE_TYPE:-RelWithDebInfo}
dossier=build
[ "$type" = RelWithDebInfo ] || dossier=build-${type,,}
export QT_QPA_PLATFORM=offscreen
cd "$dossier"
ctest --output-on-failure -j "${LORVANE_JOBS:-$(nproc)}"
