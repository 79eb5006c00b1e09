#!/usr/bin/env bash
# Fails when a file of src/, tests/ or bench/ includes across the layers that src/couches.txt
# allows, or includes Qt Widgets outside the screen. The rules:
# - a file of src/F may include its own folder and the folders of the libraries on F's line of
#   src/couches.txt ("plateforme" is every folder under src/plateforme/); nothing else;
# - a test of tests/F may include what src/F may (tests/G counting as G), plus the shared test
#   helpers tests/commun, the base generator bench/commun, and the screen ecran/ (a test drives
#   a window on screen as the program does);
# - tests/commun may include plateforme and ecran; bench/commun plateforme and demarrage;
# - src/main.cpp, the benchmarks bench/*.cpp and the tools at the root of tests/ (the builder of
#   the tests' template base) join everything and may include any of src/;
# - Qt Widgets headers only in src/ecran and tests/ecran; Qt Gui and Print Support headers, in
#   src/, only in src/plateforme/imprimante and src/ecran.
set -euo pipefail
cd "$(dirname "$0")/.."

qt=""
for d in /usr/include/x86_64-linux-gnu/qt6 /usr/include/aarch64-linux-gnu/qt6 /usr/include/qt6; do
  [ -d "$d/QtWidgets" ] && qt=$d && break
done
if [ -z "$qt" ]; then
  echo "couches: Qt 6 headers not found (scripts/installe.sh installs them)" >&2
  exit 2
fi

fichiers=$(git ls-files --cached --others --exclude-standard 'src/*' 'tests/*' 'bench/*' |
  grep -E '\.(cpp|h|inc)$' | sort -u | while read -r f; do [ -f "$f" ] && echo "$f"; done)

# shellcheck disable=SC2086
{
  echo "@table"
  grep -E '^[a-z]' src/couches.txt
  echo "@widgets"
  ls "$qt/QtWidgets"
  echo "@gui"
  ls "$qt/QtGui" "$qt/QtPrintSupport" | grep -v ':$'
  echo "@fichiers"
  echo "$fichiers"
  echo "@includes"
  grep -HnE '^[[:space:]]*#[[:space:]]*include' $fichiers || true
} | awk '
function couche_de(chemin,   n, i, p, meilleur) {
  if (chemin == "src/main.cpp") return "*haut"
  if (chemin ~ /^tests\/commun\//) return "*tests_commun"
  if (chemin ~ /^bench\/commun\//) return "*bench_commun"
  if (chemin ~ /^bench\//) return "*haut"
  if (chemin ~ /^tests\/[^\/]*$/) return "*haut"
  sub(/^(src|tests)\//, "", chemin)
  meilleur = ""
  for (p in dossier_lib)
    if (index(chemin, p "/") == 1 && length(p) > length(meilleur)) meilleur = p
  return meilleur == "" ? "*inconnue:" chemin : meilleur
}
function permis(de, vers, est_test,   l) {
  if (de == vers || de == "*haut") return 1
  if (vers ~ /^\*/ && vers != "*tests_commun" && vers != "*bench_commun") return 0
  if (de == "*tests_commun") return vers == "*tests_commun" || vers == "ecran" || vers ~ /^plateforme\//
  if (de == "*bench_commun") return vers == "*bench_commun" || vers == "demarrage" || vers ~ /^plateforme\//
  if (est_test && (vers == "*tests_commun" || vers == "*bench_commun" || vers == "ecran")) return 1
  if (de ~ /^\*/) return 0
  return ((dossier_lib[de] SUBSEP dossier_lib[vers]) in utilise)
}
function resout(fichier, nom,   dir, essais, n, i) {
  dir = fichier; sub(/\/[^\/]*$/, "", dir)
  if ((dir "/" nom) in existe) return dir "/" nom
  if (fichier ~ /^tests\// && ("tests/" nom) in existe) return "tests/" nom
  if (fichier ~ /^(tests|bench)\// && ("bench/" nom) in existe) return "bench/" nom
  if (("src/" nom) in existe) return "src/" nom
  return ""
}
/^@/ { section = $0; next }
section == "@table" {
  dossier_lib[$1] = $2; lib_dossier[$2] = $1
  for (i = 3; i <= NF; i++) brut[$2, i - 2] = $i
  nb[$2] = NF - 2
  next
}
section == "@widgets" { widgets[$1] = 1; next }
section == "@gui" { if ($1 != "") gui[$1] = 1; next }
section == "@fichiers" {
  existe[$0] = 1
  if (!fini_table) {
    fini_table = 1
    for (l in nb) for (i = 1; i <= nb[l]; i++) {
      u = brut[l, i]
      if (u == "plateforme") { for (m in lib_dossier) if (lib_dossier[m] ~ /^plateforme\//) utilise[l, m] = 1 }
      else utilise[l, u] = 1
    }
  }
  next
}
section == "@includes" {
  fichier = $0; sub(/:.*/, "", fichier)
  ligne = $0; sub(/^[^:]*:/, "", ligne); num = ligne; sub(/:.*/, "", num); sub(/^[^:]*:/, "", ligne)
  est_test = fichier ~ /^tests\//
  de = couche_de(fichier)
  if (de ~ /^\*inconnue/) {
    if (!(fichier in signale)) { print fichier ": its folder has no line in src/couches.txt"; fautes++ }
    signale[fichier] = 1
    next
  }
  if (match(ligne, /<[^>]+>/)) {
    nom = substr(ligne, RSTART + 1, RLENGTH - 2)
    base = nom; sub(/^Qt(Widgets|Gui|PrintSupport)\//, "", base)
    if ((nom ~ /^QtWidgets/ || (nom !~ /\// && base in widgets)) &&
        fichier !~ /^(src|tests)\/ecran\//) {
      print fichier ":" num ": Qt Widgets outside the screen: <" nom ">"; fautes++
    } else if ((nom ~ /^Qt(Gui|PrintSupport)/ || (nom !~ /\// && base in gui)) &&
               fichier ~ /^src\// && fichier !~ /^src\/(ecran|plateforme\/imprimante)\//) {
      print fichier ":" num ": Qt Gui or Print Support outside the printer and the screen: <" nom ">"; fautes++
    }
    next
  }
  if (match(ligne, /"[^"]+"/)) {
    nom = substr(ligne, RSTART + 1, RLENGTH - 2)
    cible = resout(fichier, nom)
    if (cible == "") { print fichier ":" num ": include not found in the tree: \"" nom "\""; fautes++; next }
    if (cible ~ /^tests\// && fichier !~ /^tests\//) {
      print fichier ":" num ": only tests include tests: \"" nom "\""; fautes++; next
    }
    vers = couche_de(cible)
    if (!permis(de, vers, est_test)) {
      print fichier ":" num ": " (de ~ /^\*/ ? substr(de, 2) : de) " may not include " \
            (vers ~ /^\*/ ? substr(vers, 2) : vers) ": \"" nom "\" (see src/couches.txt)"
      fautes++
    }
  }
}
END {
  if (fautes) { print fautes " include(s) across the layers"; exit 1 }
  print "layers: ok"
}'
