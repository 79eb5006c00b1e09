#!/usr/bin/env bash
# Installs what is missing, builds and starts Lorvane.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/installe.sh
scripts/construit.sh
exec build/src/lorvane "$@"
