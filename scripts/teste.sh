#!/usr/bin/env bash
# Installs what is missing, builds and runs every test headless.
# LORVANE_JOBS: how many compilers and tests run at once (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/installe.sh
scripts/construit.sh
export QT_QPA_PLATFORM=offscreen
cd build
ctest --output-on-failure -j "${LORVANE_JOBS:-$(nproc)}"
