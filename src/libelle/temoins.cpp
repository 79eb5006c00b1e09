/*
 * Estimates the printed height of an act, then appends its witnesses to the act text and
 * rearranges the witness slots to match. The estimate comes first because the second pass empties
 * and rewrites the slots it counts. Bare names wait until a "tous" mention closes their group; the
 * groups then go back into free slots. Everything is changed in place in the composition state, so
 * a second call would append the witnesses again.
 */
#include "libelle/temoins.h"

#include "libelle/etat_composition.h"
#include "plateforme/texte/vb.h"

namespace libelle {

using namespace vb;

namespace {

// Rounds up to lines of 105 characters: 0 gives 0, 105 gives 1, 106 gives 2.
int lignes(int longueur) { return longueur / 105 + (longueur % 105 > 0 ? 1 : 0); }

const QString entete_presence = QStringLiteral("En présence de :");

}  // namespace

QString construction_temoins(EtatComposition& e, double ligne_impression, const QString& type_acte) {
  // Height estimate, on the slots as they stand.
  int k = 1;
  k += lignes(Len(e.titre_premiere_partie + e.nom_premiere_partie + e.suite_premiere_partie));
  const int k1 = k;
  k += lignes(Len(e.titre_seconde_partie + e.nom_seconde_partie + e.suite_seconde_partie));
  const int k2 = k;
  if (!e.ligne_parrains.isEmpty()) ++k;
  for (const QString& t : e.lignes_temoins)
    if (!t.isEmpty()) ++k;
  if (!e.ligne_notes.isEmpty()) ++k;
  if (!e.ligne_commentaires.isEmpty()) ++k;
  k += lignes(Len(e.ligne_notaire));
  // Each line counts 0.4 cm: from 5 cm, a first part of 210 characters makes k1 = 1 + 2 = 3 and
  // ends at 6.2.
  e.fin_premiere_partie = ligne_impression + 0.4 * k1;
  e.fin_seconde_partie = ligne_impression + 0.4 * k2;
  e.fin_acte = ligne_impression + 0.4 * k;

  // Witness paragraph.
  const QString crlf = vbCrLf();
  const bool deces = type_acte == QLatin1String("D") || type_acte == QLatin1String("S");
  // 16 is the length of entete_presence; the two must change together.
  auto finit_par_entete = [&] { return Right(e.libelle_en_cours, 16) == entete_presence; };
  static const char* const etats[] = {"N", "M10", "M11", "M12", "M13", "M14"};
  int etat = 0;
  QString en_attente;

  for (int i = 0; i < 20; ++i) {
    QString& slot = e.lignes_temoins[i];
    if (slot.isEmpty()) continue;
    const QString phrase = slot;
    if (e.temoins_nom_seul[i] == 0) {
      if (deces && finit_par_entete())
        e.libelle_en_cours += QStringLiteral(" ") + phrase;
      else
        e.libelle_en_cours += crlf + QStringLiteral(" ") + phrase;
      slot = QStringLiteral(" ") + phrase;
    } else if (!phrase.contains(QStringLiteral("tous"))) {
      // The name leaves its slot, which frees room for the groups put back below.
      en_attente = en_attente.isEmpty() ? phrase : en_attente + QStringLiteral(", ") + phrase;
      slot.clear();
    } else {
      const QString joint = en_attente.isEmpty() ? phrase : en_attente + QStringLiteral(", ") + phrase;
      if (en_attente.isEmpty())
        e.libelle_en_cours += crlf + phrase;
      else
        e.libelle_en_cours += crlf + QStringLiteral(" ") + joint;
      // etat counts the groups closed by a mention and stops at 5, the last index of etats; two
      // mentions return "M11". Names left over at the end join the next group without raising it.
      if (etat < 5) {
        e.groupe_mention[etat] += QStringLiteral(" ") + joint;
        slot.clear();
        ++etat;
      } else if (!en_attente.isEmpty()) {
        // No group left: the mention keeps its slot and takes the names written with it.
        slot = QStringLiteral(" ") + joint;
      }
      en_attente.clear();
    }
  }

  QString reste;  // names left when every group is taken
  if (!en_attente.isEmpty()) {
    if (finit_par_entete())
      e.libelle_en_cours += QStringLiteral(" ") + en_attente;
    else
      e.libelle_en_cours += crlf + QStringLiteral(" ") + en_attente;
    if (etat < 5)
      e.groupe_mention[etat] += QStringLiteral(" ") + en_attente;
    else
      reste = QStringLiteral(" ") + en_attente;
  }

  for (QString& groupe : e.groupe_mention) {
    if (groupe.isEmpty()) continue;
    for (QString& slot : e.lignes_temoins)
      if (slot.isEmpty()) {
        // A group is cleared only once it has a slot; with none free it stays in groupe_mention.
        slot = groupe;
        groupe.clear();
        break;
      }
  }
  if (!reste.isEmpty()) {
    // Printed after the last witness line, in a slot that a bare name left free.
    int dernier = -1;
    // The slot just after the last filled one keeps these names last; failing that, the first free
    // slot is taken, and with all 20 full they are joined to the last.
    for (int i = 0; i < 20; ++i)
      if (!e.lignes_temoins[i].isEmpty()) dernier = i;
    int libre = -1;
    for (int i = dernier + 1; i < 20 && libre < 0; ++i) libre = i;
    for (int i = 0; i < 20 && libre < 0; ++i)
      if (e.lignes_temoins[i].isEmpty()) libre = i;
    if (libre >= 0)
      e.lignes_temoins[libre] = reste;
    else
      e.lignes_temoins[19] += QStringLiteral(",") + reste;
  }
  return QString::fromLatin1(etats[etat]);
}

}  // namespace libelle
