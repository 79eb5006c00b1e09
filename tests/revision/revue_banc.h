#pragma once
// A small base that every field of the review window has values in, and the window opened on it.
#include "banc_revision.h"

// Act A, a baptism with four persons; act B, a marriage with four; act C, a comment act without
// persons; act D, a burial whose date is no date, with two persons.
inline const QString kActeA = QStringLiteral("23176 B18000001");
inline const QString kActeB = QStringLiteral("23176 M18010002");
inline const QString kActeC = QStringLiteral("23176 Z18020003");
inline const QString kActeD = QStringLiteral("23176 S18030004");

inline void base_revue(Database& b) {
  acte(b, kActeA,
       {{"dateacte", Value("12/05/1800")},
        {"comment", Value(S("acte abîmé"))},
        {"notaire", Value(S("Maître Lafon"))},
        {"notes", Value("registre 2")}});
  personne(b, kActeA, domaine::enfant, QStringLiteral("Bernard"),
           {{"surnom", Value("le Petit")},
            {"age", Value("2 jours")},
            {"qualite", Value("sieur")},
            {"libredom", Value("au bourg")},
            {"librenais", Value(S("à la maison"))},
            {"libreori", Value(S("de Guéret"))},
            {"comment", Value("paroisse de Saint-Martin")},
            {"metier", Value(1)},
            {"parente", Value(3)},
            {"lieunais", Value(5)}});
  personne(b, kActeA, domaine::pere_enfant, QStringLiteral("Martin"),
           {{"prenom", Value("Pierre")}, {"age", Value("30")}, {"qualite", Value("sieur")}});
  personne(b, kActeA, domaine::mere_enfant, QStringLiteral("Durand"),
           {{"prenom", Value("Marie")}, {"age", Value("0")}, {"sexe", Value("F")}});
  personne(b, kActeA, domaine::role_temoin(1), QStringLiteral("Martin"),
           {{"prenom", Value("Paul")}, {"age", Value(" ")}});
  acte(b, kActeB,
       {{"dateacte", Value("03/02/1801")}, {"comment", Value(S("acte abîmé"))}, {"notaire", Value(S("Maître Lafon"))}});
  personne(
      b, kActeB, domaine::epoux, QStringLiteral("Dupont"),
      {{"prenom", Value("Louis")}, {"age", Value("25")}, {"libredom", Value("au village")}, {"metier", Value(999)}});
  personne(b, kActeB, domaine::epouse, QStringLiteral("Aubert"), {{"prenom", Value("Anne")}, {"sexe", Value("F")}});
  personne(b, kActeB, domaine::pere_epoux, QStringLiteral("Dupont"), {{"prenom", Value("Jacques")}});
  personne(b, kActeB, domaine::role_temoin(2), QStringLiteral("Dupuy"), {{"prenom", Value("Marc")}});
  acte(b, kActeC, {{"comment", Value("commentaire seul")}});
  acte(b, kActeD, {{"dateacte", Value("AN VI")}});
  personne(b, kActeD, domaine::decede, QStringLiteral("Aubert"),
           {{"prenom", Value("Marc")}, {"libredcd", Value(S("à l'hôpital"))}, {"origine", Value(9999)}});
  personne(b, kActeD, domaine::pere_decede, QStringLiteral("DURAND"), {{"prenom", Value("Paul")}});
}

class BancRevue : public BancRevision {
 public:
  BancRevue() { base_revue(*base()); }
  // The item of the list whose text is `texte` (without regard to case, as the engine groups).
  int item(const QString& texte) {
    for (int i = 0; i < f().Listeverif.listCount(); ++i)
      if (f().Listeverif.list(i).compare(texte, Qt::CaseInsensitive) == 0) return i;
    ADD_FAILURE() << "pas d'item " << texte.toStdString();
    return -1;
  }
  void choisit(const QString& texte) { f().Listeverif.userChoose(item(texte)); }
  QString individu(const char* colonne, const QString& ref) {
    return valeur(
        QStringLiteral("SELECT ") + QString::fromLatin1(colonne) + QStringLiteral(" FROM individus WHERE ref = ?"),
        {Value(ref)});
  }
};
