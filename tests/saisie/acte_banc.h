#pragma once
// The entry window opened from the main menu in a program folder of its own, driven as a
// transcriber drives it.
#include "banc_fenetre.h"
#include "demarrage/fmess.h"
#include "saisie/fchmemo.h"
#include "saisie/fliste.h"

// Communes of the template used by the tests.
inline const QString kAixe = QStringLiteral("87001");      // Aixe-sur-Vienne
inline const QString kArgentat = QStringLiteral("19010");  // Argentat-sur-Dordogne

class BancSaisie : public BancFenetre {
 public:
  using BancFenetre::saisie;
  // The window opened, then a commune and a type chosen, as a transcriber starts.
  Fsaisie& saisie(const QString& code_commune, const QString& libelle_type) {
    Fsaisie& fenetre = saisie();
    commune(code_commune);
    type(libelle_type);
    return fenetre;
  }

  static int item(const ListControl& l, const QString& fin) {
    for (int i = 0; i < l.listCount(); ++i)
      if (l.list(i).endsWith(fin)) return i;
    return -1;
  }
  void commune(const QString& code) {
    const int i = item(f().entete().listecom, QStringLiteral("  ") + code);
    ASSERT_GE(i, 0) << code.toStdString();
    f().entete().listecom.userChoose(i);
  }
  void type(const QString& libelle) {
    if (!f().entete().listeacte.visible()) f().btnchanger.userClick();
    int i = -1;
    for (int k = 0; k < f().entete().listeacte.listCount(); ++k)
      if (f().entete().listeacte.list(k) == libelle) i = k;
    ASSERT_GE(i, 0) << libelle.toStdString();
    f().entete().listeacte.userChoose(i);
  }
  // Types into the act date (focus first, as a click would) and leaves it for the hour.
  void date(const QString& texte, bool quitter = true) {
    f().entete().dateacte.userFocus();
    f().entete().dateacte.userType(texte);
    if (quitter) f().entete().heureacte.userFocus();
  }

  // Rows of a table of the local base.
  qint64 compte(const QString& table, const QString& where = QString(), const Params& p = {}) {
    return m.base_en_cours
        ->scalar(QStringLiteral("SELECT Count(*) FROM ") + table +
                     (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where),
                 p)
        .toLong();
  }
  QString listeclef_premier() { return f().listeclef.listCount() ? f().listeclef.list(0) : QString(); }
  QString champ(const QString& sql, const Params& p = {}) { return m.base_en_cours->scalar(sql, p).toString(); }
};

// A stored act with persons, written straight into a base (roles and first names).
inline void acte_stocke(Database& b, const QString& clef, const QString& date,
                        const std::vector<std::pair<int, QString>>& personnes = {}, const QString& actif = QString(),
                        const QString& nom = QStringLiteral("D'Aubigné")) {
  ActeEssai acte(clef, {{"dateacte", Value(date)},
                        {"jev", Value(0)},
                        {"dateven", Value(date)},
                        {"lieueven", Value(clef.left(6).trimmed())},
                        {"actif", actif.isNull() ? Value() : Value(actif)}});
  for (const auto& [role, prenom] : personnes)
    acte.personne(role, {{"nom", Value(nom)}, {"prenom", Value(prenom)}, {"sexe", Value("M")}});
  acte.ecris(b);
}
// A person row in the working table of the act being typed.
inline void personne_travail(Database& b, const QString& clef, int role, const QString& nom, const QString& prenom,
                             const QString& sexe = QStringLiteral("M")) {
  ActeEssai(clef)
      .personne(role, fusion(ActeEssai::codes_nuls(),
                             {{"nom", Value(nom)}, {"prenom", Value(prenom)}, {"sexe", Value(sexe)}}))
      .ecris_personnes(b, ActeEssai::de_travail);
}

// Opens the person of a role in the person frame, as the role buttons will, and types its names.
inline void personne(Fsaisie& f, int role, const QString& nom, const QString& prenom,
                     const QString& sexe = QStringLiteral("M")) {
  f.individu().Fraindiv.setVisible(true);
  f.individu().efface_individu();
  f.individu().codetypeindiv.setText(QString::number(role));
  f.individu().nom.setText(nom);
  f.individu().Prenom.setText(prenom);
  f.individu().sexe.setText(sexe);
}
