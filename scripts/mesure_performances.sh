#!/usr/bin/env bash
# Runs the benchmarks of what the user waits for at 10^4, 10^5 and 10^6 persons and the sweep of the
# windows at the smallest and largest of these sizes, and writes their figures into the README's
# Performance section (between its markers) and the sweep's whole table into bench/balayage.md.
# Usage: scripts/mesure_performances.sh [--sans-construction] [persons ...]
#        scripts/mesure_performances.sh --depuis build/mesures/<date-time> [persons ...]: the tables
#        written again from the figures of that run, nothing run
#   LORVANE_BENCH_ESSAIS  runs of each side a figure is the best of (default 3, 2 at 10^6)
#   LORVANE_BENCH_LISTE   the benchmarks to run (default: all of them, the sweep included)
#   LORVANE_BENCH_BASES   where generated bases are kept (default build/bases-banc), named after
#                         their size and the generator's version
# Each run's output goes to build/mesures/<date-time>/, with the load average at its start and end.
# The run fails (status 1) when a benchmark fails, when the sweep leaves a bound handler untimed
# at either size that bench/balayage_hors_portee.txt does not name with its reason, or when a window
# of the sweep answers more than 100 ms after its wait window closed or handles no event for over 1 s.
# A target is "met" only when this run and the last earlier quiet run (load average below 2 at
# both ends) both meet it on a quiet machine; otherwise the verdict says what is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

construire=1
depuis=
if [ "${1:-}" = "--sans-construction" ]; then
  construire=0
  shift
elif [ "${1:-}" = "--depuis" ]; then
  depuis=${2%/}
  shift 2
fi
tailles=("$@")
[ ${#tailles[@]} -gt 0 ] || tailles=(10000 100000 1000000)

[ $construire = 1 ] && [ -z "$depuis" ] && scripts/construit.sh > /dev/null

export LORVANE_BENCH_BASES="${LORVANE_BENCH_BASES:-$PWD/build/bases-banc}"
export QT_QPA_PLATFORM=offscreen
sortie=${depuis:-"build/mesures/$(date +%Y%m%d-%H%M%S)"}
mkdir -p "$sortie" "$LORVANE_BENCH_BASES"
resultats="$sortie/resultats.txt"
charge() { cut -d' ' -f1-3 /proc/loadavg; }

benchmarks=(bench_demarrage bench_sauvegardes bench_saisie bench_revision bench_controles bench_corrections
  bench_export bench_entraide bench_impression bench_import bench_memoire bench_balayage)
# LORVANE_BENCH_LISTE: some of them only (their names, separated by blanks)
if [ -n "${LORVANE_BENCH_LISTE:-}" ]; then read -r -a benchmarks <<< "$LORVANE_BENCH_LISTE"; fi
petite=$(printf '%s\n' "${tailles[@]}" | sort -n | head -1)
grande=$(printf '%s\n' "${tailles[@]}" | sort -n | tail -1)
if [ -n "$depuis" ]; then
  charge_debut=$(awk '$1 == "debut" { print $2, $3, $4 }' "$sortie/charge.txt")
  charge_fin=$(awk '$1 == "fin" { print $2, $3, $4 }' "$sortie/charge.txt")
  tailles_lancees=()
else
  : > "$resultats"
  rm -f "$sortie/echecs.txt"
  charge_debut=$(charge)
  echo "figures in $sortie (load average at start: $charge_debut)"
  tailles_lancees=("${tailles[@]}")
fi
for taille in "${tailles_lancees[@]}"; do
  essais=${LORVANE_BENCH_ESSAIS:-$([ "$taille" -ge 1000000 ] && echo 2 || echo 3)}
  for b in "${benchmarks[@]}"; do
    [ -x "build/bench/$b" ] || continue
    # The sweep sets the smallest base against the largest; a session's memory is that of the largest.
    [ "$b" = bench_balayage ] && [ "$taille" != "$petite" ] && [ "$taille" != "$grande" ] && continue
    [ "$b" = bench_memoire ] && [ "$taille" != "$grande" ] && continue
    journal="$sortie/$b-$taille.txt"
    debut=$(date +%s)
    if LORVANE_BENCH_ESSAIS=$essais "build/bench/$b" "$taille" > "$journal" 2>&1; then
      etat=ok
    else
      etat="FAILED (see $journal)"
      echo "$b $taille" >> "$sortie/echecs.txt"
    fi
    grep '^RESULTAT ' "$journal" >> "$resultats" || true
    echo "$b $taille: $etat, $(($(date +%s) - debut)) s"
  done
done
if [ -z "$depuis" ]; then
  charge_fin=$(charge)
  printf 'debut %s\nfin %s\n' "$charge_debut" "$charge_fin" > "$sortie/charge.txt"
  echo "load average at the end: $charge_fin"
fi

# Quiet: a load average over the last minute below 2 at both ends of the run.
calme() { awk '{ if ($2 + 0 >= 2) bruit = 1 } END { exit bruit }' "$1"; }
# The last earlier quiet run, whose figures confirm this one's.
precedents="$sortie/precedents.txt"
: > "$precedents"
for d in $(ls -d build/mesures/*/ 2>/dev/null | sort -r); do
  d=${d%/}
  # only runs made before this one
  [[ "$d" < "$sortie" ]] || continue
  if [ -f "$d/charge.txt" ] && [ -s "$d/resultats.txt" ] && calme "$d/charge.txt"; then
    cp "$d/resultats.txt" "$precedents"
    echo "confirmed against the quiet run $d"
    break
  fi
done
calme_ici=$(calme "$sortie/charge.txt" && echo 1 || echo 0)

# The table, from the figures of this run.
tableau="$sortie/tableau.md"
# The rows of the table, by operation and benchmark: what bench/balayage_hors_portee.txt may name.
operations="$sortie/operations.txt"
# With LORVANE_BENCH_LISTE, the rows of the benchmarks not run stay as the README has them.
anciens="$sortie/anciens.md"
awk '/<!-- mesures:debut -->/ { dedans = 1; next } /<!-- mesures:fin -->/ { dedans = 0 } dedans && /^\| .* \| `bench_/' \
  README.md > "$anciens"
awk -v date="$(date +%Y-%m-%d)" -v debut="$charge_debut" -v fin="$charge_fin" -v calme="$calme_ici" \
  -v coeurs="$(nproc)" -v lances=" ${benchmarks[*]} " -v anciens="$anciens" -v tailles="${tailles[*]} " \
  -v precedents="$precedents" -v operations="$operations" '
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
function fig(j, op, p) { return ((j, op, p) in sec) ? sec[j, op, p] : "" }
function lit(j, ligne,   op, p, t) {
  op = champ(ligne, "operation"); p = champ(ligne, "personnes") + 0
  # the sizes asked are rounded to the nearest power of ten
  t = (p < 30000) ? petit : (p < 300000) ? moyen : grand
  if (j == "c" && t > haut) haut = t
  sec[j, op, t] = champ(ligne, "secondes") + 0
  mod[j, op, t] = champ(ligne, "modele")
  ref[j, op, t] = champ(ligne, "reference") + 0
  lignes[j, op, t] = ligne
}
BEGIN {
  petit = 10000; moyen = 100000; grand = 1000000; haut = petit
  while ((getline l < anciens) > 0) {
    n = split(l, cellules, " \\| ")
    # a row written before the column of the model alone: that column empty
    if (n == 8) { l = cellules[1]; for (i = 2; i <= n; i++) l = l " | " cellules[i] (i == 5 ? " | —" : "") }
    ancien[substr(cellules[1], 3)] = l
  }
  while ((getline l < precedents) > 0) lit("p", l)
}
{ lit("c", $0) }
# Whether the figures of run `j` meet the target of the kind `genre`; the words of the measure in `mot`.
function jugement(j, op, genre,   a, b, c, d, r, x, m, e, g, comp, lu, mo, pic, aw, ok, pousse, rd, lin, se) {
  a = fig(j, op, petit); b = fig(j, op, moyen); c = fig(j, op, haut)
  mot = ""
  if (c == "") return -1
  pic = champ(lignes[j, op, haut], "pic_mo")
  if (genre == "plat50") {
    if (a == "" || a <= 0) return -1
    x = c / a; mot = sprintf("%.2f", x)
    if (x > 2 && c < 0.05) mot = mot ", under 50 ms"
    return x <= 2 || c < 0.05
  }
  if (genre == "sous50") {
    mot = duree(c) (mod[j, op, haut] != "" ? sprintf("; the model alone %.2f× plain SQLite by key range", mod[j, op, haut] / ref[j, op, haut]) : "")
    return c < 0.05
  }
  if (genre == "sans") return -1
  if (genre == "memoire") {
    e = champ(lignes[j, op, haut], "premier_mo"); g = champ(lignes[j, op, haut], "dernier_mo")
    mot = sprintf("%s rounds of each window, peak %s MB; the window that grew most, %s: in use %s MB after its first round and %s MB after its last", champ(lignes[j, op, haut], "tours"), pic, champ(lignes[j, op, haut], "fenetre"), e, g)
    return pic != "" && pic + 0 <= 150 && g - e <= 10
  }
  if (ref[j, op, haut] <= 0) return -1
  x = c / ref[j, op, haut]
  if (genre ~ /^ratio/) {
    split(genre, r, ":")
    mot = sprintf("%.2f", x); ok = x <= r[2]
    # from the size ten times smaller
    if (haut == grand) d = b; else d = a
    if (r[3] == "lineaire" && d != "" && d > 0 && haut > petit) {
      # judged as shown, to a tenth; the growth of plain SQLite for the same rows when it passes 10
      pousse = sprintf("%.1f", c / d) + 0
      rd = (haut == grand) ? ref[j, op, moyen] : ref[j, op, petit]
      lin = (rd > 0) ? sprintf("%.1f", ref[j, op, haut] / rd) + 0 : 0
      mot = mot sprintf("; growth %.1f for 10× the persons", pousse) (lin > 10 ? sprintf(", plain SQLite'\''s %.1f", lin) : "")
      if (pousse > (lin > 10 ? lin : 10)) ok = 0
    }
    if (r[3] == "ecrites") {
      e = champ(lignes[j, op, haut], "lignes_ecrites"); g = champ(lignes[j, op, haut], "lignes_a_rogner")
      mot = mot sprintf("; %s rows written for %s to trim", e, g)
      if (e + 0 > g + 0) ok = 0
    }
    return ok
  }
  if (genre == "fenetre") {
    mot = sprintf("%.2f", x) (pic != "" ? sprintf("; peak %s MB", pic) : "")
    # an opening timed apart after the freed memory went back to the system, its page faults included
    g = champ(lignes[j, op, haut], "froid_s")
    if (g != "") mot = mot sprintf("; %s (%.2f×) with the freed memory handed back to the system first", duree(g + 0), (g + 0) / ref[j, op, haut])
    return x <= 2 && c < 1 && (pic == "" || pic + 0 <= 150)
  }
  if (genre == "servie") {
    # the window served at least once a second; growth as for a linear pass
    se = champ(lignes[j, op, haut], "sans_evenement"); lu = champ(lignes[j, op, haut], "lecture")
    mot = sprintf("%.2f; longest without an event handled %s; plain SQLite reading the acts and persons of both files %s", x, se == "" ? "?" : duree(se + 0), lu == "" ? "?" : duree(lu + 0))
    ok = se != "" && se + 0 <= 1
    if (haut == grand) d = b; else d = a
    if (d != "" && d > 0 && haut > petit) {
      pousse = sprintf("%.1f", c / d) + 0
      rd = (haut == grand) ? ref[j, op, moyen] : ref[j, op, petit]
      lin = (rd > 0) ? sprintf("%.1f", ref[j, op, haut] / rd) + 0 : 0
      mot = mot sprintf("; growth %.1f for 10× the persons", pousse) (lin > 10 ? sprintf(", plain SQLite'\''s %.1f", lin) : "")
      if (pousse > (lin > 10 ? lin : 10)) ok = 0
    }
    return ok
  }
  if (genre == "attente") {
    aw = champ(lignes[j, op, haut], "attente") + 0
    mot = sprintf("%.2f; ", x) (aw >= 0 ? sprintf("wait window after %s", duree(aw)) : "no wait window")
    return x <= 2 && (c < 1 || (aw >= 0 && aw < 1))
  }
  if (genre == "attente_debut") {
    aw = champ(lignes[j, op, haut], "attente")
    mot = sprintf("%.2f; ", x) (aw != "" && aw + 0 >= 0 ? sprintf("wait window after %s", duree(aw + 0)) : "no wait window")
    return x <= 2 && aw != "" && aw + 0 >= 0 && aw + 0 < 0.1
  }
  if (genre == "fenetre_attente") {
    aw = champ(lignes[j, op, haut], "attente")
    mot = sprintf("%.2f", x) (aw != "" && aw + 0 >= 0 ? sprintf("; wait window after %s", duree(aw + 0)) : "")
    return x <= 2 && (c < 1 || (aw != "" && aw + 0 >= 0 && aw + 0 < 0.1))
  }
  if (genre == "export") {
    comp = champ(lignes[j, op, haut], "composition") + 0
    lu = champ(lignes[j, op, haut], "lecture_composition") + 0
    x = (c - comp) / ref[j, op, haut]
    mot = sprintf("%.2f; composing apart %s, %s µs an act (its rows read through the layer besides, %s)%s", x,
                  duree(comp), champ(lignes[j, op, haut], "composition_par_acte_us"), duree(lu),
                  pic != "" ? sprintf("; peak %s MB", pic) : "")
    return x <= 2 && (pic == "" || pic + 0 <= 150)
  }
  if (genre == "publication") {
    m = (a != "") ? champ(lignes[j, op, haut], "pic_mo") / champ(lignes[j, op, petit], "pic_mo") : 0
    mot = sprintf("%.2f; %s pages, peak %s MB", x, champ(lignes[j, op, haut], "pages"), pic)
    if (a != "") mot = mot sprintf(", %.2f× the peak at 10^4", m)
    return x <= 8 && m <= 1.5
  }
  if (genre == "import") {
    mot = sprintf("%.2f; peak %s MB", x, pic == "" ? "?" : pic)
    return x <= 2 && (pic == "" || pic + 0 <= 150)
  }
  return -1
}
# One row: the label, the benchmark, the kind of target, its words.
function rang(op, libelle, banc, genre, cible,   a, b, c, m, ratio, v, vp, mc, verdict) {
  print op, banc > operations
  if (index(lances, " " banc " ") == 0 && (libelle in ancien)) { print ancien[libelle]; gardes++; return }
  a = fig("c", op, petit); b = fig("c", op, moyen); c = fig("c", op, grand)
  ratio = (ref["c", op, haut] > 0 && fig("c", op, haut) != "") ? sprintf("%.2f", fig("c", op, haut) / ref["c", op, haut]) : "—"
  v = jugement("c", op, genre); mc = mot
  vp = jugement("p", op, genre)
  if (genre == "sans") verdict = "no target"
  else if (v < 0) verdict = "not measured"
  else if (!v) verdict = "not met (" mc ")"
  else if (!calme) verdict = "met on a loaded machine (" mc "): to confirm on a quiet one"
  else if (vp != 1) verdict = "met once (" mc "): to confirm in a second quiet run"
  else verdict = "met (" mc ")"
  m = mod["c", op, grand]
  printf "| %s | `%s` | %s | %s | %s | %s | %s | %s | %s |\n", libelle, banc, duree(a), duree(b), duree(c), (m == "" || m < 0) ? "—" : duree(m + 0), ratio, cible, verdict
}
END {
  printf "Figures of %s, written by `scripts/mesure_performances.sh` on %d cores, load average %s at the start and %s at the end (%s).\n", date, coeurs, debut, fin, calme ? "a quiet machine" : "other work shared the machine: no figure is taken as met"
  print "Times are the best of interleaved runs of the program and of its baseline, plain SQLite doing the"
  print "same reads and writes on the same data through its UTF-8 interface, into files without the program'\''s"
  print "triggers. The program runs with its Qt view attached as it attaches it (offscreen), each click timed to"
  print "the screen painted (the pending list updates, the deferred deletes, the repaints), what the targets"
  print "judge; the model'\''s own time, the screen'\''s work left out, is shown beside it. The ratio is the program'\''s"
  printf "time over the baseline'\''s at 10^%d persons, the largest base of the run. A target is met when\n", int(log(haut) / log(10) + 0.5)
  print "this run and the last earlier quiet run both meet it on a quiet machine (load average below 2)."
  print "Growth at most linear: at most 10 times the time for 10 times the persons, as shown to a tenth, or"
  print "no more than plain SQLite'\''s own growth for the same rows where that passes 10 (the larger base no"
  print "longer held in the caches)."
  print "The bases hold one commune of realistic names (at 10^6 persons about 80,000 surnames, a fifth of"
  print "the acts with surnames not in capitals; the bourg holds most persons)."
  print ""
  printf "| what the user does | benchmark | 10^4 | 10^5 | 10^6 | of it the model alone at 10^6 | ratio to SQLite | target | at 10^%d |\n", int(log(haut) / log(10) + 0.5)
  print "|---|---|---|---|---|---|---|---|---|"
  plat = "≤ 2× its time at 10^4, or under 50 ms"
  fen = "≤ 2× plain SQLite reading the rows shown, under 1 s, ≤ 150 MB"
  rang("ouverture_saisie", "open the entry window (\"Saisie des actes\")", "bench_saisie", "fenetre", fen)
  rang("lecture_actes", "\"Lire les actes par défilement\"", "bench_saisie", "plat50", plat)
  rang("acte_debut", "\"Début\" (the act stored back, the first one shown)", "bench_saisie", "plat50", plat)
  rang("acte_suivant", "\"Suivant\"", "bench_saisie", "plat50", plat)
  rang("acte_precedent", "\"Précédent\"", "bench_saisie", "plat50", plat)
  rang("acte_fin", "\"Fin\"", "bench_saisie", "plat50", plat)
  rang("recherche_acte", "\"Rechercher un acte\" (the list of the baptisms)", "bench_saisie", "fenetre", fen)
  rang("choix_acte_recherche", "an act chosen in that list", "bench_saisie", "plat50", plat)
  rang("suppression_acte", "\"Supprimer l'\''acte\" answered \"Oui\"", "bench_saisie", "plat50", plat)
  rang("frappe_date_acte", "an act date typed (the key and number found)", "bench_saisie", "plat50", plat)
  rang("rangement_acte", "\"Ranger l'\''acte\", surnames typed in other capitals than the base holds them (per store)", "bench_saisie", "plat50", plat)
  rang("changement_champ_saisie", "focus change in the act header to the act text composed", "bench_saisie", "plat50", plat)
  rang("demarrage", "start of the program", "bench_demarrage", "plat50", plat)
  rang("demarrage_verification_complete", "start of the program, the first of the day or after an unclean end (every page of the base read)", "bench_demarrage", "attente_debut", "≤ 2× plain SQLite'\''s quick check and counts; the wait window from its first step")
  rang("retour_menu", "return to the main menu", "bench_demarrage", "plat50", plat)
  servie = "the window served at least once a second (the file checked whole on a thread of its own); growth at most linear; the ratio to plain SQLite checking the file chosen, reading both files'\'' acts and persons and copying in place through the engine'\''s journal"
  rang("restauration", "\"Restauration\" of the commune'\''s backup answered \"Oui\" (the backup checked whole, the acts lost named, the backup copied in)", "bench_sauvegardes", "servie", servie)
  rang("changement_commune", "\"Changer de commune\" over the commune'\''s backup answered \"Oui\" (the file chosen checked whole, the acts lost named, the base saved over the backup, the file chosen copied in)", "bench_sauvegardes", "servie", servie)
  rang("mise_a_niveau", "first start on an older base (its indexes and counts of surnames made)", "bench_demarrage", "attente", "≤ 2× plain SQLite making the same; the wait window over 1 s")
  rang("ouverture_correction", "open the correction window (\"Correction des bases\")", "bench_revision", "fenetre", fen)
  split("nom libredom qualite notaire", champs, " ")
  split("a surname|a place outside the commune|a title|a notary", noms, "|")
  for (k = 1; k <= 4; k++) {
    rang("ouverture_revue_" champs[k], "review window on " noms[k] " (\"" champs[k] "\"): opening with its list", "bench_revision", "fenetre", fen)
    rang("choix_revue_" champs[k], "review window on " noms[k] ": the most given value chosen", "bench_revision", "fenetre", fen)
    rang("valider_revue_" champs[k], "review window on " noms[k] ": \"Valider\"", "bench_revision", "fenetre", fen)
  }
  rang("remplacement_revue_nom", "review window, field \"nom\": a bulk replacement, the list filled again", "bench_revision", "ratio:2", "≤ 2× the update and the list read")
  rang("verification_prenoms", "first-names check window (trims, then the unknown first names)", "bench_revision", "ratio:2:ecrites", "≤ 2×; only the rows that change written")
  rang("coherence", "coherence report on screen", "bench_controles", "ratio:2:lineaire", "≤ 2× a plain walk; growth at most linear")
  rang("integrite", "integrity checks", "bench_controles", "ratio:2:lineaire", "≤ 2× a plain walk; growth at most linear")
  rang("extractions", "\"Extractions diverses\"", "bench_corrections", "ratio:2:lineaire", "≤ 2× a plain walk; growth at most linear")
  rang("moulinettes", "\"Moulinettes diverses\"", "bench_corrections", "ratio:2:lineaire", "≤ 2× a plain walk; growth at most linear")
  rang("retypage", "\"D <--> S et B <--> N\"", "bench_corrections", "ratio:2:lineaire", "≤ 2× a plain walk; growth at most linear")
  rang("veuvages", "\"Veuvages Décès\" answered (a comment, a code of widowhood)", "bench_corrections", "ratio:2:lineaire", "≤ 2× plain SQLite reading the rows it reads and writing those it changes; growth at most linear")
  rang("concat_commentaires", "\"Concat. commentaires\" answered \"O\" (the comment acts listed with their dates)", "bench_corrections", "ratio:2:lineaire", "≤ 2× plain SQLite reading the rows it reads; growth at most linear")
  rang("association_photos", "\"Associer les photos\" answered (no backup first, a folder)", "bench_corrections", "ratio:2:lineaire", "≤ 2× plain SQLite reading the rows it reads and writing those it changes; growth at most linear")
  rang("vidage_base", "\"Vider la base en cours\" answered \"Oui\"", "bench_corrections", "ratio:2:lineaire", "≤ 2× plain SQLite reading the base and copying the template; growth at most linear")
  rang("renumerotation", "renumbering of the acts", "bench_revision", "ratio:2:lineaire", "≤ 2× a plain walk; growth at most linear")
  rang("publication", "publication of the commune to PDF", "bench_impression", "publication", "≤ 8× plain reading; memory flat (≤ 1.5× at 10^4)")
  rang("export", "export for the mother base", "bench_export", "export", "without its composing, ≤ 2× a plain copy")
  rang("import", "import from the mother base", "bench_import", "import", "≤ 2× `INSERT … SELECT`; ≤ 150 MB")
  rang("entraide_situation", "\"Voir la situation\" (both lists of the mutual-help window)", "bench_entraide", "fenetre_attente", "≤ 2× plain SQLite reading the same rows; under 1 s or the wait window")
  rang("entraide_depot", "\"--->\" one act into the mutual-help base, both lists updated", "bench_entraide", "sous50", "under 50 ms, the screen painted (the act'\''s two lines read; plain SQLite by key range beside it)")
  rang("entraide_reprise", "\"<---\" one act back from the mutual-help base, both lists updated", "bench_entraide", "sous50", "under 50 ms, the screen painted (the act'\''s two lines read; plain SQLite by key range beside it)")
  rang("memoire_session", "a session: each window opened, used and closed, one window at a time again and again", "bench_memoire", "memoire", "peak ≤ 150 MB; for every window, in use after its last round within 10 MB of its first")
  if (gardes > 0) {
    print ""
    print "Run this time:" lances "at " tailles "persons; the other rows are those of the earlier run."
  }
}' "$resultats" > "$tableau"

# The sweep's tables: the whole one in bench/balayage.md, what needs attention in the README. Its
# reach: a bound handler is timed when a gesture on its own control ran its work (no box refused, no
# box shown but one that tells the work done) at both sizes, or when bench/balayage_hors_portee.txt names the benchmark and the row of the table that time
# its accepted path (the benchmark's source there, the row in the table); a handler named there with a
# reason alone is not timed, and any other fails this script. The gestures over 100 ms at the
# largest size and over twice their time at the smallest take their reason from
# bench/balayage_raisons.txt (a path, or its beginning, then the reason).
balayage="$sortie/balayage.md"
attention="$sortie/balayage-readme.md"
portee="$sortie/balayage-portee.txt"
: > "$portee"
if [ -s "$sortie/bench_balayage-$petite.txt" ] || [ -s "$sortie/bench_balayage-$grande.txt" ]; then
  awk -F'\t' -v petite="$petite" -v grande="$grande" -v date="$(date +%Y-%m-%d)" -v debut="$charge_debut" \
    -v fin="$charge_fin" -v complet="$balayage" -v calme="$calme_ici" -v portee="$portee" \
    -v hors="bench/balayage_hors_portee.txt" -v raisons="bench/balayage_raisons.txt" -v operations="$operations" '
function duree(s) {
  if (s == "") return "—"
  if (s < 0.001) return sprintf("%.0f µs", s * 1e6)
  if (s < 1) return sprintf("%.0f ms", s * 1000)
  if (s < 100) return sprintf("%.2f s", s)
  return sprintf("%.0f s", s)
}
function puissance(n) { return sprintf("10^%d", int(log(n) / log(10) + 0.5)) }
function attente(c,   a) {
  if (!((grande, c) in sec)) return "—"
  a = wait[grande, c]
  return a < 0 ? "none" : "after " duree(a)
}
function cellule(t) { gsub(/\|/, "\\|", t); return t }
function ligne(c,   ratio, mo) {
  ratio = "—"
  if (((petite, c) in sec) && ((grande, c) in sec) && sec[petite, c] > 0) ratio = sprintf("%.1f", sec[grande, c] / sec[petite, c])
  mo = ((grande, c) in pic) ? pic[grande, c] : "—"
  return sprintf("| %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |", cellule(c), cellule(titre[c]), duree(sec[petite, c]), duree(sec[grande, c]), ((grande, c) in modele && modele[grande, c] >= 0) ? duree(modele[grande, c]) : "—", ratio, mo, attente(c), ((grande, c) in apres && apres[grande, c] >= 0) ? duree(apres[grande, c]) : "—", ((grande, c) in sans_ev) ? duree(sans_ev[grande, c]) : "—")
}
# Whether the window of a gesture did not answer in time at the size `p`: over 100 ms after its wait
# window closed, or over 1 s without an event handled.
function figee(p, c) { return ((p, c) in apres && apres[p, c] > 0.1) || ((p, c) in sans_ev && sans_ev[p, c] > 1) }
# The reason written for a gesture: that of the first pattern of the list (an extended regular
# expression) its path matches.
function raison(c,   i) {
  for (i = 1; i <= nb_raisons; i++) if (c ~ motif[i]) return pourquoi[i]
  return ""
}
BEGIN {
  FS = "\t"
  while ((getline l < operations) > 0) { split(l, x, " "); ligne_table[x[2], x[1]] = 1 }
  while ((getline l < hors) > 0) {
    if (l ~ /^#/ || l !~ /\t/) continue
    split(l, x, "\t"); if (x[2] == "") continue
    permis[x[1]] = x[2]
    # The benchmark that times the accepted path: its source and its row in the table must exist.
    if (x[3] != "") {
      split(x[3], bo, ":")
      if ((bo[1], bo[2]) in ligne_table && system("test -f bench/" bo[1] ".cpp") == 0) chronometre[x[1]] = x[3]
      else mal_nomme[x[1]] = x[3]
    }
  }
  while ((getline l < raisons) > 0) {
    if (l ~ /^#/ || l !~ /\t/) continue
    split(l, x, "\t"); if (x[2] != "") { motif[++nb_raisons] = x[1]; pourquoi[nb_raisons] = x[2] }
  }
}
$1 == "BALAYAGE" {
  p = $2; c = $3
  sec[p, c] = $4; pic[p, c] = $5; wait[p, c] = $6 + 0; if ($13 != "") modele[p, c] = $13 + 0
  if ($14 != "") apres[p, c] = $14 + 0; if ($15 != "") sans_ev[p, c] = $15 + 0
  if (!(c in vu)) { vu[c] = 1; ordre[++n] = c }
  t = ($11 != "" ? $11 " › " : "") $12
  if (p == grande || !(c in titre)) titre[c] = t
  if (p == grande && $5 + 0 > picmax) { picmax = $5 + 0; picou = c }
  ++gestes[p]
}
$1 == "NON_ATTEINT" { if (!($3 in non_atteint)) { non_atteint[$3] = 1; ++nb_non } ; taille_non[$2, $3] = 1; pourquoi_non[$3] = $4 }
/^RESULTAT operation=balayage/ {
  split($0, kv, " ")
  for (i in kv) { split(kv[i], kx, "="); r[kx[1]] = kx[2] }
  duree_balayage[r["personnes"]] = r["secondes"]; fenetres[r["personnes"]] = r["fenetres"]
  lies[r["personnes"]] = r["gestionnaires"]; fini[r["personnes"]] = 1
  if (r["gestionnaires"] + 0 > nb_lies) nb_lies = r["gestionnaires"] + 0
}
END {
  # Reach: what a size did not time, or a size whose sweep did not end, fails the run.
  for (h in mal_nomme) { print "names a benchmark or a row of the table that does not exist, in " hors ": " h " " mal_nomme[h] > portee; ++refus }
  for (h in non_atteint) {
    if (h in chronometre) ++par_banc
    else if (h in permis) ++admis
    else { print "not timed at both sizes (" pourquoi_non[h] "), and not in " hors ": " h > portee; ++refus }
  }
  for (h in permis) if (!(h in non_atteint) && fini[petite] && fini[grande]) print "timed at both sizes now, to drop from " hors ": " h > portee
  if (!fini[petite]) { print "the sweep at " petite " persons did not end" > portee; ++refus }
  if (!fini[grande]) { print "the sweep at " grande " persons did not end" > portee; ++refus }
  une = 0
  for (i = 1; i <= n; i++) if (((petite, ordre[i]) in sec) != ((grande, ordre[i]) in sec)) ++une

  entete = "| gestures from the start (window.control, [item chosen], > next) | window › control | " puissance(petite) " | " puissance(grande) " | of it the model alone at " puissance(grande) " | ratio | peak MB at " puissance(grande) " | wait window at " puissance(grande) " | window answering after the wait window closed, at " puissance(grande) " | longest without an event handled, at " puissance(grande) " |"
  # Windows that did not answer in time fail the run.
  for (i = 1; i <= n; i++) if (figee(petite, ordre[i]) || figee(grande, ordre[i])) { print "a window that did not answer in time: " ordre[i] > portee; ++refus; ++figees }
  if (refus > 0) print "FAILED" > portee
  print "# The sweep of the windows" > complet
  print "" > complet
  printf "Written by `scripts/mesure_performances.sh` on %s (load average %s at the start, %s at the end%s) from `bench_balayage` at %s and %s persons: every window reached from the menu and the main window (the entry window again with each family of acts chosen, browsing and an act begun, the administration and review windows in the states that fill their lists, the menu and the entry window on an empty base; then every window input and every registered window not reached, shown directly), each control with a click handler clicked, the first, middle and last items of each list chosen, each box with a change, key or focus handler typed into (its slowest keystroke) and left by the Tab key, boxes answered as a user who only looks (OK, Non, Annuler); then the first start of the day (every page of the base read) and the accepted paths of \"Restauration\" and \"Changer de commune\" over an existing backup of the commune, every box answered \"Oui\"; the Qt view attached as the program attaches it, each gesture timed from the click to the screen'\''s updates applied (pending list updates, deferred deletes, repaints), the model'\''s own time beside it. One gesture each, not the best of several: figures under a few milliseconds are noise. A handler is timed when a gesture on its own control ran its work (no box refused, no box shown but one that tells the work done); %d of the %d bound handlers are not so timed at one size or both, each named in `bench/balayage_hors_portee.txt` with the benchmark that times its accepted path (%d) or its reason (%d); %d gestures are timed at one size only.\n\n", date, debut, fin, calme ? "" : ": a loaded machine", petite, grande, nb_non, nb_lies, par_banc, admis, une > complet
  print entete > complet
  print "|---|---|---|---|---|---|---|---|---|---|" > complet
  for (i = 1; i <= n; i++) print ligne(ordre[i]) > complet

  printf "Sweep of %s (load average %s at the start, %s at the end%s): %d windows and %d gestures at %s persons in %s, %d gestures at %s in %s; of the %d bound handlers, %d timed at both sizes by a gesture on their own control that ran their work, %d by the benchmark named for their accepted path in [bench/balayage_hors_portee.txt](bench/balayage_hors_portee.txt), %d not timed, named there with their reason%s; largest peak memory of a gesture at %s: %.1f MB (`%s`), target ≤ 150 MB: %s. The whole table: [bench/balayage.md](bench/balayage.md).\n\n", date, debut, fin, calme ? "" : ": a loaded machine", fenetres[grande], gestes[grande], grande, duree(duree_balayage[grande]), gestes[petite], petite, duree(duree_balayage[petite]), nb_lies, nb_lies - nb_non, par_banc, admis, (refus > figees ? sprintf(" (%d not named: not met)", refus - figees) : ""), puissance(grande), picmax, picou, picmax <= 150 ? "met" : "not met"
  print "Clicks over 1 s at " puissance(grande) " persons without the wait window (or with it only after 1 s):"
  print ""
  print entete
  print "|---|---|---|---|---|---|---|---|---|---|"
  k = 0
  for (i = 1; i <= n; i++) {
    c = ordre[i]
    if ((grande, c) in sec && sec[grande, c] > 1 && (wait[grande, c] < 0 || wait[grande, c] > 1)) { print ligne(c); ++k }
  }
  if (k == 0) print "| none | | | | | | | | | |"
  print ""
  print "Windows that did not answer in time, at either size (more than 100 ms after their wait window closed, or more than 1 s without an event handled, a box shown counting as one; each fails the run):"
  print ""
  print entete
  print "|---|---|---|---|---|---|---|---|---|---|"
  for (i = 1; i <= n; i++) if (figee(petite, ordre[i]) || figee(grande, ordre[i])) print ligne(ordre[i])
  if (figees == 0) print "| none | | | | | | | | | |"
  print ""
  print "Gestures under 1 s at " puissance(grande) " that grow past 100 ms and twice their time at " puissance(petite) ", those without a written reason first, then the slowest:"
  print ""
  print substr(entete, 1, length(entete) - 1) "| why |"
  print "|---|---|---|---|---|---|---|---|---|---|---|"
  m = 0; sans = 0
  for (i = 1; i <= n; i++) {
    c = ordre[i]
    if ((grande, c) in sec && (petite, c) in sec && sec[grande, c] > 0.1 && sec[grande, c] <= 1 && sec[grande, c] > 2 * sec[petite, c]) {
      lent[++m] = c; ecrit[c] = raison(c); if (ecrit[c] == "") ++sans
    }
  }
  # without a reason first, then the slowest
  for (i = 2; i <= m; i++) {
    y = lent[i]
    for (j = i - 1; j >= 1 && ((ecrit[lent[j]] != "") > (ecrit[y] != "") || ((ecrit[lent[j]] != "") == (ecrit[y] != "") && sec[grande, lent[j]] < sec[grande, y])); j--) lent[j + 1] = lent[j]
    lent[j + 1] = y
  }
  for (i = 1; i <= m; i++) print ligne(lent[i]) " " (ecrit[lent[i]] == "" ? "**no reason written**" : cellule(ecrit[lent[i]])) " |"
  if (m == 0) print "| none | | | | | | | | | | |"
  if (sans > 0) printf "\n%d of them without a reason: not met.\n", sans
}' "$sortie/bench_balayage-$petite.txt" "$sortie/bench_balayage-$grande.txt" > "$attention"
  cp "$balayage" bench/balayage.md
fi

# Into the README, between the markers.
remplace() {
  awk -v debut="<!-- $1:debut -->" -v fin="<!-- $1:fin -->" -v tableau="$2" '
$0 == debut { print; while ((getline l < tableau) > 0) print l; saute = 1; next }
$0 == fin { saute = 0 }
!saute { print }' README.md > "$sortie/README.md"
  mv "$sortie/README.md" README.md
}
remplace mesures "$tableau"
[ -s "$attention" ] && remplace balayage "$attention"
echo "README.md: Performance tables written from $sortie"

# A benchmark that failed, a bound handler the sweep did not time at both sizes without a reason
# written for it, or a window that did not answer in time, fails the run.
statut=0
if [ -s "$sortie/echecs.txt" ]; then
  echo "failed: $(tr '\n' ',' < "$sortie/echecs.txt" | sed 's/,$//')"
  statut=1
fi
[ -s "$portee" ] && grep -v '^FAILED$' "$portee"
if grep -qx FAILED "$portee" 2> /dev/null; then
  echo "the sweep: not met (a handler left untimed must be named in bench/balayage_hors_portee.txt with why; a window must answer within 100 ms of its wait window closing and handle events at least once a second)"
  statut=1
fi
exit $statut
