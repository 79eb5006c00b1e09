#!/usr/bin/env bash
# Installs what is missing, builds the program alone (not the tests nor the benchmarks) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/installe.sh
scripts/construit.sh lorvane
exec build/src/lorvane "$@"
