#!/usr/bin/env bash
# Installs the Debian packages needed to build, run and test Lorvane (skips what is present).
set -euo pipefail
# The PDF tests read every file with poppler, qpdf, Ghostscript and MuPDF, and print with a face of
# each kind: TrueType (Liberation, DejaVu for the characters Liberation lacks), CFF and Type 1 (URW),
# under a set-up with a face without Latin letters (Droid Sans Fallback, which Ghostscript recommends),
# and check the refusals under Droid Sans Fallback alone and URW's symbol faces alone.
paquets=(g++ cmake ninja-build pkg-config qt6-base-dev qt6-translations-l10n libsqlite3-dev sqlite3 libzip-dev
         zlib1g-dev libgtest-dev googletest libbenchmark-dev fonts-liberation fonts-dejavu-core fonts-urw-base35
         fonts-droid-fallback poppler-utils qpdf ghostscript mupdf-tools clang-format)
manquants=()
for p in "${paquets[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || manquants+=("$p")
done
if [ ${#manquants[@]} -gt 0 ]; then
  sudo_=""
  [ "$(id -u)" -eq 0 ] || sudo_="sudo"
  $sudo_ apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_ apt-get install -y -qq --no-install-recommends "${manquants[@]}"
fi
