// The sweep reaches the writing paths with something to lose: walked as the sweep walks them, each gesture
// below writes rows (or puts a file in place) in the fixture, as the program's record of its commits tells, and
// writes there what its rule is to write.
#include <QDate>
#include <algorithm>
#include <string>

#include "programme/sans_perte/parcours.h"
#include "programme/sans_perte/suite.h"

namespace sans_perte {
namespace {

const QString kLocale = QStringLiteral("bdd/releves.mdb");

// What a gesture is to write, as the files before and after it tell.
struct Ecrit {
  QString dit;
  std::function<bool(const Etat& avant, const Etat& apres)> tient;
};

// An act's row (a key of 15 characters) or a person's, in a file; null when it has none.
const Ligne* rang(const Etat& e, const QString& base, const QString& clef) {
  const auto b = e.find(base);
  if (b == e.end()) return nullptr;
  const auto& lignes = clef.size() > 15 ? b->second.personnes : b->second.actes;
  const auto l = lignes.find(clef);
  return l == lignes.end() ? nullptr : &l->second;
}

// The column of the row holds the value after, and did not before (or the row was not there).
Ecrit devient(const QString& base, const QString& clef, const QString& colonne, const QString& v) {
  return {
      base + QStringLiteral(": ") + clef + QLatin1Char(' ') + colonne + QStringLiteral(" '") + v + QLatin1Char('\''),
      [=](const Etat& avant, const Etat& apres) {
        const auto egal = [&](const Ligne* l) {
          const QString x = l ? valeur(*l, colonne) : QString();
          return l && (x == v || (vide(x) && vide(v)));
        };
        const Ligne* a = rang(avant, base, clef);
        return egal(rang(apres, base, clef)) && (!a || !egal(a));
      }};
}

// The act or person came into the file, or went from it.
Ecrit vient(const QString& base, const QString& clef) {
  return {base + QStringLiteral(": ") + clef + QStringLiteral(" came"),
          [=](const Etat& avant, const Etat& apres) { return !rang(avant, base, clef) && rang(apres, base, clef); }};
}
Ecrit part(const QString& base, const QString& clef) {
  return {base + QStringLiteral(": ") + clef + QStringLiteral(" went"),
          [=](const Etat& avant, const Etat& apres) { return rang(avant, base, clef) && !rang(apres, base, clef); }};
}

// A row of another table of the file, by its key, came or went.
Ecrit ligne(const QString& base, const QString& table, const QString& clef, bool venue) {
  const auto tient = [=](const Etat& e) {
    const auto b = e.find(base);
    if (b == e.end()) return false;
    const auto t = b->second.tables.find(table);
    return t != b->second.tables.end() && t->second->lignes.count(clef) != 0;
  };
  return {base + QStringLiteral(": ") + table + QStringLiteral(" row ") + clef +
              (venue ? QStringLiteral(" came") : QStringLiteral(" went")),
          [=](const Etat& avant, const Etat& apres) { return tient(avant) != venue && tient(apres) == venue; }};
}

// A writing path: the gesture of a window walked as the sweep walks it, and what it must write.
struct Chemin {
  const char* parcours;
  const char* gestionnaire;
  int lignes;  // at least, rows or files
  const char* quoi;
  std::vector<Ecrit> ecrits = {};  // by one of its gestures
};

void atteint(const std::vector<Chemin>& chemins) {
  const std::vector<Parcours> tous = tous_les_parcours();
  for (const Chemin& c : chemins) {
    SCOPED_TRACE(std::string(c.parcours) + "." + c.gestionnaire + ": " + c.quoi);
    const auto p =
        std::find_if(tous.begin(), tous.end(), [&](const Parcours& x) { return x.nom == QLatin1String(c.parcours); });
    ASSERT_NE(p, tous.end());
    const QString gestionnaire = QString::fromLatin1(c.gestionnaire);
    const Bilan b = parcourt(*p, nullptr, {}, gestionnaire);
    EXPECT_TRUE(b.atteintes.count(gestionnaire));
    const auto e = b.ecrits.find(gestionnaire);
    EXPECT_GE(e == b.ecrits.end() ? 0 : e->second, c.lignes);
    if (c.ecrits.empty()) continue;
    // One gesture wrote all of it: the one that names what it is to write, the others naming none.
    QStringList manque;
    for (const auto& [avant, apres] : b.etats) {
      QStringList ici;
      for (const Ecrit& x : c.ecrits)
        if (!x.tient(avant, apres)) ici << x.dit;
      if (manque.isEmpty() || ici.size() < manque.size()) manque = ici;
      if (ici.isEmpty()) break;
    }
    if (b.etats.empty())
      for (const Ecrit& x : c.ecrits) manque << x.dit;
    EXPECT_TRUE(manque.isEmpty()) << "not written:\n" << manque.join(QLatin1Char('\n')).toStdString();
  }
}

TEST_F(SansPerte, ChaqueCheminDEcritureAtteint) {
  atteint({
      {"Fcorrect",
       "Btnchange_Click",
       3,
       "a baptism dated after the calendar's change retyped with its persons; the witnesses of two acts renumbered "
       "over their gaps",
       {part(kLocale, "87085 B18000001"), vient(kLocale, "87085 N18000001"),
        devient(kLocale, "87085 S1780000313", "prenom", "Paul"), part(kLocale, "87085 S1780000314"),
        devient(kLocale, "87085 M1780000112", "prenom", "Antoine"),
        devient(kLocale, "87085 M1780000113", "prenom", "Jacques"), part(kLocale, "87085 M1780000115")}},
      {"Fapercu_O", "Btndedoubler_Click", 1, "a first name split beside one whose second first name is filled"},
      {"Fapercu_O", "btninvalides_Click", 1, "a reference first name renamed"},
      {"Frestaur_Restauration", "Btnouvrir_Click", 1, "the local base restored from a backup not first in the list"},
      {"Frestaur_Changer", "Btnouvrir_Click", 2, "the commune's backup written, the local base replaced"},
      {"Fentraide", "btnbebc_Click", 1, "an act with its texts taken back from a mutual-help base"},
  });
}

// The correction window's passes, each on the values its rule rewrites.
TEST_F(SansPerte, ChaquePasseDeCorrectionEcritSaRegle) {
  atteint({
      {"Fcorrect",
       "Btnmajuscules_Click",
       1,
       "a surname holding \"...(\" re-cased",
       {devient(kLocale, "87085 S178000034", "nom", "TIXIER...(martin ?)")}},
      {"Fcorrect",
       "Btnmajages_Click",
       1,
       "ages in hours, months and days written out",
       {devient(kLocale, "87085 S178000034", "age", "5 heures"), devient(kLocale, "87085 S1780000312", "age", "3 mois"),
        devient(kLocale, "87085 S1780000314", "age", "10 jours")}},
      {"Fcorrect_refaite",
       "Btnmajages_Click",
       1,
       "ages written out in a table another program rebuilt, its columns in another order",
       {devient(kLocale, "87085 S178000034", "age", "5 heures")}},
      {"Fcorrect",
       "Btndivers_Click",
       3,
       "a title taken from a first name and one written out in a comment, an empty event commune filled, quotes "
       "removed, a commune of 1780 made a parish, a republican birth date made Gregorian and its place's parish a "
       "commune, an act numbered after a gap renumbered",
       {devient(kLocale, "87085 S178000014", "prenom", "Pierre"),
        devient(kLocale, "87085 S178000014", "qualite", "Sieur"),
        devient(kLocale, "87085 S17800001", "lieueven", "87085"),
        devient(kLocale, "87085 S17800001", "comment", "dit le Grand, sans suite"),
        devient(kLocale, "87085 S17800001", "notes", "inhumé en la paroisse"),
        devient(kLocale, "87085 S1780000114", "comment", "témoin le Sieur Paul"),
        devient(kLocale, "87085 B180000013", "datenais", "14/03/1800"),
        devient(kLocale, "87085 B180000013", "librenais", "en la commune de Limoges"),
        part(kLocale, "87085 S17800003")}},
  });
}

// The administration window's writing paths, each with what its rule writes.
TEST_F(SansPerte, ChaqueCheminDAdministrationEcritSaRegle) {
  atteint({
      {"Fmanip",
       "Btnintegrite_Click",
       1,
       "a surname holding \"...(\" re-cased by the checks",
       {devient(kLocale, "87085 S178000034", "nom", "TIXIER...(martin ?)")}},
      {"Fmanip",
       "Btnvalidbig_Click",
       1,
       "acts marked off Bigenet",
       {devient(kLocale, "87085 B17800001", "actif", "B")}},
      {"Fmanip", "Btneffacerbig_Click", 1, "every mark emptied", {devient(kLocale, "87085 A17800001", "actif", "")}},
      {"Fmanip",
       "Btncreer_Click",
       2,
       "the transcribers of a category for years that leave some of its acts out",
       {devient(kLocale, "87085 B17800001", "releveurs", "87085 BN1780-1790"),
        devient(kLocale, "87085 B17800002", "releveurs", "87085 BN1780-1790"),
        ligne(kLocale, "releveurs", "87085 BN1780-1790", true), ligne(kLocale, "releveurs", "87085B", false)}},
      {"Fmanip",
       "Btnimportint_Click",
       1,
       "the mother base's act whose notes and comment run over two lines",
       {devient(kLocale, "87085 B17800001", "notes", "vu\r\nen marge"),
        devient(kLocale, "87085 B17800001", "comment", "copie\r\nconforme")}},
      {"Fmanip_partiel",
       "Btnrempart_Click",
       2,
       "a partial extraction replacing its span in the general base",
       {vient(QStringLiteral("bdd-gen/Hvienne.mdb"), "87085 S17800003"), part(kLocale, "87085 S17800003")}},
  });
}

// A stored act retyped from the entry window; the base compacted into the backup of the day.
TEST_F(SansPerte, ChangementDeTypeEtCompactage) {
  const auto du_jour = [](const Etat& avant, const Etat& apres) {
    for (const int j : {0, -1}) {
      const QString f =
          QStringLiteral("sauve/LO") + QDate::currentDate().addDays(j).toString(QStringLiteral("yyyyMMdd")) + ".mdb";
      if (!avant.count(f) && rang(apres, f, QStringLiteral("87085 A17800001"))) return true;
    }
    return false;
  };
  atteint({
      {"Fsaisie_retype",
       "Typeacte_KeyPress",
       1,
       "the stored act shown, a baptism, made a birth",
       {part(kLocale, "87085 B17800001"), vient(kLocale, "87085 N17800001")}},
      {"Fmenu", "Btncompact_Click", 1, "the backup of the day written", {{"the backup of the day", du_jour}}},
  });
}

// Each replacement of the review window, in the mode that lists its column, has several bearers to rewrite
// (in two tests, each quick to run).
TEST_F(SansPerte, ChaqueRemplacementDeLieuAPlusieursPorteurs) {
  atteint({
      {"Fmisajou_libredom", "Btnrplld_Click", 2, "a domicile"},
      {"Fmisajou_librenais", "Btnrplln_Click", 2, "a place of birth"},
      {"Fmisajou_libredcd", "Btnrpldc_Click", 2, "a place of death"},
      {"Fmisajou_libreori", "Btnrpllo_Click", 2, "an origin"},
  });
}

TEST_F(SansPerte, ChaqueAutreRemplacementAPlusieursPorteurs) {
  atteint({
      {"Fmisajou_nom", "Btnrplnom_Click", 2, "a surname"},
      {"Fmisajou_qualite", "Btnrplqual_Click", 2, "a title"},
      {"Fmisajou_surnom", "Btnrplsurn_Click", 2, "a nickname"},
      {"Fmisajou_comind", "Btnrplcom_Click", 2, "a person's comment"},
  });
}

}  // namespace
}  // namespace sans_perte
