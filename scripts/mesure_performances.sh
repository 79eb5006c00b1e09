#!/usr/bin/env bash
# Runs the benchmarks of what the user waits for at 10^4, 10^5 and 10^6 persons and writes their
# figures into the README's Performance table (between its two markers), with the date.
# Usage: scripts/mesure_performances.sh [--sans-construction] [persons ...]
#   LORVANE_BENCH_ESSAIS  runs of each side a figure is the best of (default 3, 2 at 10^6)
#   LORVANE_BENCH_LISTE   the benchmarks to run (default: all of them)
# Generated bases are kept in build/bases-banc/, named after their size and the generator's
# version; each run's output goes to build/mesures/<date-time>/.
set -euo pipefail
cd "$(dirname "$0")/.."

construire=1
if [ "${1:-}" = "--sans-construction" ]; then
  construire=0
  shift
fi
tailles=("$@")
[ ${#tailles[@]} -gt 0 ] || tailles=(10000 100000 1000000)

[ $construire = 1 ] && scripts/construit.sh > /dev/null

export LORVANE_BENCH_BASES="$PWD/build/bases-banc"
export QT_QPA_PLATFORM=offscreen
sortie="build/mesures/$(date +%Y%m%d-%H%M%S)"
mkdir -p "$sortie" "$LORVANE_BENCH_BASES"
resultats="$sortie/resultats.txt"
: > "$resultats"
charge=$(cut -d' ' -f1-3 /proc/loadavg)
echo "figures in $sortie (load average at start: $charge)"

benchmarks=(bench_demarrage bench_saisie bench_revision bench_controles bench_corrections bench_export
  bench_entraide bench_impression bench_import)
# LORVANE_BENCH_LISTE: some of them only (their names, separated by blanks)
if [ -n "${LORVANE_BENCH_LISTE:-}" ]; then read -r -a benchmarks <<< "$LORVANE_BENCH_LISTE"; fi
for taille in "${tailles[@]}"; do
  essais=${LORVANE_BENCH_ESSAIS:-$([ "$taille" -ge 1000000 ] && echo 2 || echo 3)}
  for b in "${benchmarks[@]}"; do
    [ -x "build/bench/$b" ] || continue
    journal="$sortie/$b-$taille.txt"
    debut=$(date +%s)
    if LORVANE_BENCH_ESSAIS=$essais "build/bench/$b" "$taille" > "$journal" 2>&1; then
      etat=ok
    else
      etat="FAILED (see $journal)"
    fi
    grep '^RESULTAT ' "$journal" >> "$resultats" || true
    echo "$b $taille: $etat, $(($(date +%s) - debut)) s"
  done
done

# The table, from the figures of this run.
tableau="$sortie/tableau.md"
# With LORVANE_BENCH_LISTE, the rows of the benchmarks not run stay as the README has them.
anciens="$sortie/anciens.md"
awk '/<!-- mesures:debut -->/ { dedans = 1; next } /<!-- mesures:fin -->/ { dedans = 0 } dedans && /^\| .* \| `bench_/' \
  README.md > "$anciens"
awk -v date="$(date +%Y-%m-%d)" -v charge="$charge" -v coeurs="$(nproc)" -v lances=" ${benchmarks[*]} " \
  -v anciens="$anciens" -v tailles="${tailles[*]} " '
function champ(ligne, cle,   n, i, kv) {
  n = split(ligne, kv, " ")
  for (i = 2; i <= n; i++) if (index(kv[i], cle "=") == 1) return substr(kv[i], length(cle) + 2)
  return ""
}
function duree(s) {
  if (s == "") return "—"
  if (s < 0.001) return sprintf("%.0f µs", s * 1e6)
  if (s < 1) return sprintf("%.0f ms", s * 1000)
  if (s < 100) return sprintf("%.2f s", s)
  return sprintf("%.0f s", s)
}
function fig(op, p) { return ((op, p) in sec) ? sec[op, p] : "" }
BEGIN {
  petit = 10000; moyen = 100000; grand = 1000000
  while ((getline l < anciens) > 0) { split(l, cellules, " \\| "); ancien[substr(cellules[1], 3)] = l }
}
{
  op = champ($0, "operation"); p = champ($0, "personnes") + 0
  # the sizes asked are rounded to the nearest power of ten
  t = (p < 30000) ? petit : (p < 300000) ? moyen : grand
  sec[op, t] = champ($0, "secondes") + 0
  ref[op, t] = champ($0, "reference") + 0
  ligne[op, t] = $0
}
# One row: the label, the benchmark, the kind of target, its words.
function rang(op, libelle, banc, genre, cible,   a, b, c, r, verdict, x, ratio) {
  if (index(lances, " " banc " ") == 0 && (libelle in ancien)) { print ancien[libelle]; gardes++; return }
  a = fig(op, petit); b = fig(op, moyen); c = fig(op, grand)
  ratio = ((op, grand) in ref && ref[op, grand] > 0) ? sprintf("%.2f", c / ref[op, grand]) : "—"
  verdict = "not measured"
  if (genre == "plat" && a != "" && c != "") {
    x = c / a; verdict = (x <= 2 ? "met" : "not met") sprintf(" (%.2f)", x)
  } else if (genre ~ /^ratio/ && c != "" && ref[op, grand] > 0) {
    split(genre, r, ":"); x = c / ref[op, grand]
    verdict = (x <= r[2] ? "met" : "not met") sprintf(" (%.2f)", x)
    if (r[3] == "lineaire" && b != "" && b > 0) {
      verdict = verdict sprintf("; growth %.1f for 10× the persons", c / b)
      if (c / b > 10) verdict = verdict " (not met)"
    }
    if (r[3] == "ecrites") {
      e = champ(ligne[op, grand], "lignes_ecrites"); g = champ(ligne[op, grand], "lignes_a_rogner")
      verdict = verdict sprintf("; %s rows written for %s to trim", e, g)
      if (e + 0 > g + 0) verdict = verdict " (not met)"
    }
  } else if (genre == "export" && c != "") {
    comp = champ(ligne[op, grand], "composition") + 0
    x = c / (comp + ref[op, grand])
    verdict = (x <= 2 ? "met" : "not met") sprintf(" (%.2f; composing alone %s)", x, duree(comp))
  } else if (genre == "publication" && c != "") {
    x = c / ref[op, grand]
    m = (a != "") ? champ(ligne[op, grand], "pic_mo") / champ(ligne[op, petit], "pic_mo") : 0
    # both halves of the target: the time and the memory
    verdict = ((x <= 8 && m <= 1.5) ? "met" : "not met") sprintf(" (%.2f", x)
    verdict = verdict sprintf("; %s pages, peak %s MB", champ(ligne[op, grand], "pages"), champ(ligne[op, grand], "pic_mo"))
    if (a != "") verdict = verdict sprintf(", %.2f× the peak at 10^4", m) (m <= 1.5 ? "" : ", not flat")
    verdict = verdict ")"
  } else if (genre == "import" && c != "") {
    x = c / ref[op, grand]; mo = champ(ligne[op, grand], "pic_mo")
    verdict = ((x <= 2 && (mo == "" || mo + 0 <= 150)) ? "met" : "not met") sprintf(" (%.2f; peak %s MB)", x, mo == "" ? "?" : mo)
  }
  if (genre == "sans") verdict = "no target"
  printf "| %s | `%s` | %s | %s | %s | %s | %s | %s |\n", libelle, banc, duree(a), duree(b), duree(c), ratio, cible, verdict
}
END {
  printf "Figures of %s, written by `scripts/mesure_performances.sh` (%d cores, load average %s at the start:\n", date, coeurs, charge
  print "other work shared the machine). Times are the best of interleaved runs of the program and of its"
  print "baseline, plain SQLite doing the same reads and writes on the same data; the ratio is the program'\''s"
  print "time over the baseline'\''s at 10^6 persons. The bases hold one commune of realistic names (at 10^6"
  print "persons about 80,000 surnames, a fifth of the acts with surnames not in capitals)."
  print ""
  print "| what the user does | benchmark | 10^4 | 10^5 | 10^6 | ratio to SQLite | target | at 10^6 |"
  print "|---|---|---|---|---|---|---|---|"
  rang("rangement_acte", "\"Ranger l'\''acte\", surnames typed in other capitals than the base holds them (per store)", "bench_saisie", "plat", "≤ 2× its time at 10^4")
  rang("ouverture_saisie", "open the entry window (\"Saisie des actes\")", "bench_saisie", "plat", "≤ 2× its time at 10^4")
  rang("changement_champ_saisie", "focus change in the act header to the act text composed", "bench_saisie", "plat", "≤ 2× its time at 10^4")
  rang("demarrage", "start of the program", "bench_demarrage", "plat", "≤ 2× its time at 10^4")
  rang("demarrage_verification_complete", "start of the program, the first of the day or after an unclean end (every page of the base read)", "bench_demarrage", "sans", "none: the whole-file check reads the whole file")
  rang("retour_menu", "return to the main menu", "bench_demarrage", "plat", "≤ 2× its time at 10^4")
  rang("ouverture_revue_nom", "review window, field \"nom\": opening with its list", "bench_revision", "ratio:2", "≤ 2× the list read from an index")
  rang("remplacement_revue_nom", "review window, field \"nom\": a bulk replacement, the list filled again", "bench_revision", "ratio:2", "≤ 2× the update and the list read from an index")
  rang("verification_prenoms", "first-names check window (trims, then the unknown first names)", "bench_revision", "ratio:2:ecrites", "≤ 2×; only the rows that change written")
  rang("coherence", "coherence report on screen", "bench_controles", "ratio:2:lineaire", "≤ 2× a plain walk; growth at most linear")
  rang("integrite", "integrity checks", "bench_controles", "ratio:2:lineaire", "≤ 2× a plain walk; growth at most linear")
  rang("extractions", "\"Extractions diverses\"", "bench_corrections", "ratio:2:lineaire", "≤ 2× a plain walk; growth at most linear")
  rang("moulinettes", "\"Moulinettes diverses\"", "bench_corrections", "ratio:2:lineaire", "≤ 2× a plain walk; growth at most linear")
  rang("retypage", "\"D <--> S et B <--> N\"", "bench_corrections", "ratio:2:lineaire", "≤ 2× a plain walk; growth at most linear")
  rang("renumerotation", "renumbering of the acts", "bench_revision", "ratio:2:lineaire", "≤ 2× a plain walk; growth at most linear")
  rang("publication", "publication of the commune to PDF", "bench_impression", "publication", "≤ 8× plain reading; memory flat (≤ 1.5× at 10^4)")
  rang("export", "export for the mother base", "bench_export", "export", "≤ 2× (composing + plain copy)")
  rang("import", "import from the mother base", "bench_import", "import", "≤ 2× `INSERT … SELECT`; ≤ 150 MB")
  rang("entraide_depot", "\"--->\" one act into the mutual-help base", "bench_entraide", "ratio:1.5", "≤ 1.5× plain SQLite by key range")
  rang("entraide_reprise", "\"<---\" one act back from the mutual-help base", "bench_entraide", "ratio:1.5", "≤ 1.5× plain SQLite by key range")
  if (gardes > 0) {
    print ""
    print "Run this time:" lances "at " tailles "persons; the other rows are those of the earlier run."
  }
}' "$resultats" > "$tableau"

# Into the README, between the markers.
awk -v tableau="$tableau" '
/<!-- mesures:debut -->/ { print; while ((getline l < tableau) > 0) print l; saute = 1; next }
/<!-- mesures:fin -->/ { saute = 0 }
!saute { print }' README.md > "$sortie/README.md"
mv "$sortie/README.md" README.md
echo "README.md: Performance table written from $resultats"
