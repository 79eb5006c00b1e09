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
    g.Pnouvne.userClick();
    personne(g.Enfant, QStringLiteral("Vidal"), enfant);
    personne(g.Enfpere, QStringLiteral("Vidal"), pere);
    personne(g.Enfmere, nom_mere, mere);
    g.Enfautres.userClick();
    range();
  }
  void mariage(const QString& date, const QString& nom_epoux, const QString& prenom_epoux, const QString& nom_epouse,
               const QString& prenom_epouse) {
    Fsaisie& g = f();
    this->date(date);
    m.assistance_saisie = QStringLiteral("N");
    personne(g.Pepoux, nom_epoux, prenom_epoux);
    g.Eautres.userClick();
    personne(g.Pepouse, nom_epouse, prenom_epouse);
    g.Vautres.userClick();
    range();
  }

 private:
  // The role's button, then its first name and surname.
  void personne(CommandButton& role, const QString& nom, const QString& prenom) {
    role.userClick();
    tape(f().Prenom, prenom);
    f().nom.userFocus();
    f().nom.setText(nom);
  }
  void range() {
    dialogues.attend_message(QStringLiteral("acte rangé et sauvegardé!!"));
    f().Btnvalider.userClick();
  }
};
