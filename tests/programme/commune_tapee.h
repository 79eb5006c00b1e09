#pragma once
// The entry window's bench, with baptisms and marriages typed as a transcriber types them (roles
// by their buttons, first name then surname, the act stored at the end).
#include "saisie/acte_banc.h"

class BancCommuneTapee : public BancSaisie {
 public:
  void bapteme(const QString& date, const QString& enfant, const QString& pere, const QString& mere,
               const QString& nom_mere) {
    Fsaisie& g = f();
    this->date(date);
    m.assistance_saisie = QStringLiteral("N");
    g.individu().Pnouvne.userClick();
    personne(g.individu().Enfant, QStringLiteral("Vidal"), enfant);
    personne(g.individu().Enfpere, QStringLiteral("Vidal"), pere);
    personne(g.individu().Enfmere, nom_mere, mere);
    g.individu().Enfautres.userClick();
    range();
  }
  void mariage(const QString& date, const QString& nom_epoux, const QString& prenom_epoux, const QString& nom_epouse,
               const QString& prenom_epouse) {
    Fsaisie& g = f();
    this->date(date);
    m.assistance_saisie = QStringLiteral("N");
    personne(g.individu().Pepoux, nom_epoux, prenom_epoux);
    g.individu().Eautres.userClick();
    personne(g.individu().Pepouse, nom_epouse, prenom_epouse);
    g.individu().Vautres.userClick();
    range();
  }

 private:
  // The role's button, then its first name and surname.
  void personne(CommandButton& role, const QString& nom, const QString& prenom) {
    role.userClick();
    tape(f().individu().Prenom, prenom);
    f().individu().nom.userFocus();
    f().individu().nom.setText(nom);
  }
  void range() {
    dialogues.attend_message(QStringLiteral("acte rangé et sauvegardé!!"));
    f().Btnvalider.userClick();
  }
};
