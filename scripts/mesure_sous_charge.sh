#!/usr/bin/env bash
# Sets the benchmarks of this build beside those of an earlier one, quiet and beside a synthetic load (as many
# busy processes as cores), in turns in one run, and writes the figures into the README between the markers
# "charge:debut" and "charge:fin".
# Usage: scripts/mesure_sous_charge.sh <folder of the earlier build's bench_* programs>
#   LORVANE_TOURS  rounds of each side in turns (default 3); each figure is the median of the rounds
# The clicks (the store, the browse, the mutual-help moves) run on both builds at 10^4 and 10^6 persons; the
# whole-base passes on this build alone at 10^6 persons, for their ratio to plain SQLite in the same run.
set -euo pipefail
cd "$(dirname "$0")/.."
avant=${1:?"the folder of the earlier build's bench programs"}
avant=${avant%/}
tours=${LORVANE_TOURS:-3}
export LORVANE_BENCH_BASES="${LORVANE_BENCH_BASES:-$PWD/build/bases-banc}"
export QT_QPA_PLATFORM=offscreen
sortie="build/mesures/charge-$(date +%Y%m%d-%H%M%S)"
mkdir -p "$sortie" "$LORVANE_BENCH_BASES"
brut="$sortie/resultats.txt"
: > "$brut"
charge() { cut -d' ' -f1 /proc/loadavg; }

occupes=()
arrete_charge() {
  [ ${#occupes[@]} -eq 0 ] || kill "${occupes[@]}" 2> /dev/null || true
  occupes=()
}
trap arrete_charge EXIT
lance_charge() {
  for _ in $(seq "$(nproc)"); do
    (while :; do :; done) &
    occupes+=($!)
  done
  sleep 20 # the load average rises to it
}

# One benchmark at one size, `tours` times on each side (the order alternating), its RESULTAT lines kept.
tourne() {
  local etat=$1 taille=$2 b=$3 cotes=("${@:4}") r c ordre
  for r in $(seq "$tours"); do
    ordre=("${cotes[@]}")
    ((r % 2)) || ordre=($(printf '%s\n' "${cotes[@]}" | tac))
    for c in "${ordre[@]}"; do
      local prog="build/bench/$b"
      [ "$c" = avant ] && prog="$avant/$b"
      local la
      la=$(charge)
      LORVANE_BENCH_ESSAIS=1 "$prog" "$taille" 2> /dev/null | grep '^RESULTAT ' |
        sed "s/^RESULTAT /$etat $c charge=$la /" >> "$brut" || echo "$b $taille ($c, $etat) failed"
    done
    echo "$etat $b $taille round $r done (load $(charge))"
  done
}

for etat in calme charge; do
  [ "$etat" = charge ] && lance_charge
  echo "$etat: load average $(charge)"
  for taille in 10000 1000000; do
    for b in bench_saisie bench_entraide; do tourne "$etat" "$taille" "$b" avant apres; done
  done
  for b in bench_corrections bench_controles bench_export; do tourne "$etat" 1000000 "$b" apres; done
  arrete_charge
done

tableau="$sortie/tableau.md"
awk -v date="$(date +%Y-%m-%d)" -v coeurs="$(nproc)" -v tours="$tours" '
function champ(ligne, cle,   n, i, kv) {
  n = split(ligne, kv, " ")
  for (i = 1; i <= n; i++) if (index(kv[i], cle "=") == 1) return substr(kv[i], length(cle) + 2)
  return ""
}
function duree(s) { return s < 1 ? sprintf("%.0f ms", s * 1000) : sprintf("%.2f s", s) }
# The median of the values kept under `k`.
function mediane(k,   n, v, i, j, t) {
  n = nb[k]
  if (!n) return ""
  for (i = 1; i <= n; i++) v[i] = val[k, i]
  for (i = 2; i <= n; i++) for (j = i; j > 1 && v[j - 1] > v[j]; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
  return (n % 2) ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
}
function garde(k, x) { val[k, ++nb[k]] = x }
{
  etat = $1; cote = $2; op = champ($0, "operation"); p = champ($0, "personnes") + 0
  garde(etat SUBSEP cote SUBSEP op SUBSEP p, champ($0, "secondes") + 0)
  r = champ($0, "ratio") + 0
  if (op == "export") r = (champ($0, "secondes") - champ($0, "composition")) / champ($0, "reference")
  garde("ratio" SUBSEP etat SUBSEP op, r)
  charges[etat] = charges[etat] (charges[etat] == "" ? "" : " ") champ($0, "charge")
}
function cellule(etat, op, p,   a, n) {
  a = mediane(etat SUBSEP "avant" SUBSEP op SUBSEP p); n = mediane(etat SUBSEP "apres" SUBSEP op SUBSEP p)
  return (a == "" || n == "") ? "—" : duree(a) " → " duree(n)
}
function etendue(etat,   n, c, i, lo, hi) {
  n = split(charges[etat], c, " "); lo = hi = c[1]
  for (i = 2; i <= n; i++) { if (c[i] + 0 < lo + 0) lo = c[i]; if (c[i] + 0 > hi + 0) hi = c[i] }
  return lo == hi ? lo : lo " to " hi
}
END {
  printf "Figures of %s, written by `scripts/mesure_sous_charge.sh` on %d cores: each the median of %d runs made in turns, quiet (load average %s) and beside %d busy processes (load average %s).\n\n", date, coeurs, tours, etendue("calme"), coeurs, etendue("charge")
  print "| click, timed to the screen painted | benchmark | 10^4 quiet | 10^6 quiet | 10^4 beside the load | 10^6 beside the load |"
  print "|---|---|---|---|---|---|"
  n = split("rangement_acte:\"Ranger l'\''acte\":bench_saisie;acte_debut:\"Début\":bench_saisie;acte_suivant:\"Suivant\":bench_saisie;acte_precedent:\"Précédent\":bench_saisie;acte_fin:\"Fin\":bench_saisie;suppression_acte:\"Supprimer l'\''acte\" answered \"Oui\":bench_saisie;entraide_depot:\"--->\":bench_entraide;entraide_reprise:\"<---\":bench_entraide", lignes, ";")
  for (i = 1; i <= n; i++) {
    split(lignes[i], l, ":")
    printf "| %s | `%s` | %s | %s | %s | %s |\n", l[2], l[3], cellule("calme", l[1], 10000), cellule("calme", l[1], 1000000), cellule("charge", l[1], 10000), cellule("charge", l[1], 1000000)
  }
  print ""
  print "| whole-base pass at 10^6 persons, ratio to plain SQLite in the same run | benchmark | quiet | beside the load | target |"
  print "|---|---|---|---|---|"
  n = split("retypage:\"D <--> S et B <--> N\":bench_corrections;association_photos:\"Associer les photos\":bench_corrections;integrite:integrity checks:bench_controles;export:export for the mother base, without its composing:bench_export", lignes, ";")
  for (i = 1; i <= n; i++) {
    split(lignes[i], l, ":")
    q = mediane("ratio" SUBSEP "calme" SUBSEP l[1]); c = mediane("ratio" SUBSEP "charge" SUBSEP l[1])
    printf "| %s | `%s` | %s | %s | ≤ 2× |\n", l[2], l[3], q == "" ? "—" : sprintf("%.2f", q), c == "" ? "—" : sprintf("%.2f", c)
  }
}' "$brut" > "$tableau"

awk -v tableau="$tableau" '
/<!-- charge:debut -->/ { print; while ((getline l < tableau) > 0) print l; dedans = 1; next }
/<!-- charge:fin -->/ { dedans = 0 }
!dedans' README.md > "$sortie/README.md"
mv "$sortie/README.md" README.md
echo "table in $tableau, written into README.md"
