#pragma once
// The entry window opened from the main menu in a program folder of its own, with a commune and
// an act type chosen and an act date typed: the persons are then typed as a transcriber types them.
#include "banc_fenetre.h"
#include "libelle/etat_composition.h"
#include "plateforme/texte/litteral.h"
#include "saisie/fmajtext.h"

// Communes of the template: La Souterraine (23) and Limoges (87) have places in lieux.
inline const QString kSouterraine = QStringLiteral("23176");
inline const QString kSaintYrieix = QStringLiteral("87187");

class BancIndividu : public BancFenetre {
 public:
  // A stored act, written straight into the base before the start (it fills the name lists).
  void acte_ancien(const QString& clef, const QString& date,
                   const std::vector<std::tuple<int, QString, QString>>& personnes) {
    auto b = ouvre(QStringLiteral("bdd/releves.mdb"));
    ActeEssai acte(clef, {{"dateacte", Value(date)}, {"jev", Value(0)}});
    for (const auto& [role, nom, prenom] : personnes)
      acte.personne(role, fusion(ActeEssai::codes_nuls(),
                                 {{"nom", Value(nom)}, {"prenom", Value(prenom)}, {"sexe", Value("M")}}));
    acte.ecris(*b);
    b->close();
  }

  static int item(const ListControl& l, const QString& texte, bool fin = false) {
    for (int i = 0; i < l.listCount(); ++i)
      if (fin ? l.list(i).endsWith(texte) : l.list(i) == texte) return i;
    return -1;
  }
  void choisit(ListControl& l, const QString& texte, bool fin = false) {
    const int i = item(l, texte, fin);
    ASSERT_GE(i, 0) << l.name().toStdString() << " : " << texte.toStdString();
    l.userChoose(i);
  }
  using BancFenetre::saisie;
  // The window opened on a new act: commune, type and date, as typed.
  Fsaisie& saisie(const QString& commune, const QString& type, const QString& date) {
    Fsaisie& fenetre = saisie();
    nouvel_acte(commune, type, date);
    return fenetre;
  }
  // Commune, type and date of a new act, as typed.
  void nouvel_acte(const QString& commune, const QString& type, const QString& date) {
    choisit(f().entete().listecom, QStringLiteral("  ") + commune, true);
    choisit(f().entete().listeacte, type);
    f().entete().dateacte.userFocus();
    f().entete().dateacte.userType(date);
    f().entete().heureacte.userFocus();
  }
  static QString ctrl_s() { return QString(QChar(19)); }

  qint64 compte(const QString& sql, const Params& p = {}) { return m.base_en_cours->scalar(sql, p).toLong(); }
  QString valeur(const QString& sql, const Params& p = {}) { return m.base_en_cours->scalar(sql, p).toString(); }
};

// The count shortcuts of the comment and the free place texts: each typed alone into the emptied
// field gives its text, the caret at its end.
inline void verifie_raccourcis_de_compte(BancIndividu& b, TextBox& champ) {
  for (auto [c, r] : {std::pair{"2", "tous les deux "},
                      {"3", "tous les trois "},
                      {"4", "tous les quatre "},
                      {"x", "tous "},
                      {"X", "X"},
                      {"5", "5"}}) {
    champ.setText(QString());
    b.tape(champ, S(c));
    EXPECT_EQ(champ.text(), S(r)) << champ.name().toStdString() << " " << c;
    EXPECT_EQ(champ.selStart(), champ.text().size());
  }
}
