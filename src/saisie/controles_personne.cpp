/*
 * Moves one person's data between on-screen controls and a PersonneTravail. Reading takes each box
 * as it stands, unchecked; showing covers only the names here, while labels and codes are matched
 * through a table or a loaded list. The block keeps no copy of the values: the controls hold them,
 * and must outlive it.
 */
#include "saisie/controles_personne.h"

#include "plateforme/donnees/recordset.h"
#include "plateforme/ihm/forms.h"

namespace saisie {

// Each constructor sets exactly one of the two pointers, so a null boite_ means liste_ is set.
QString ChampTexte::text() const { return boite_ ? boite_->text() : liste_->text(); }

void ChampTexte::setText(const QString& texte) const {
  if (boite_)
    boite_->setText(texte);
  else
    liste_->setText(texte);
}

PersonneTravail ControlesPersonne::lit() const {
  PersonneTravail p;
  p.qualite = c.qualite.text();
  p.nom = c.nom.text();
  p.prenom = c.prenom.text();
  p.prenom1 = c.prenom1.text();
  p.prenom2 = c.prenom2.text();
  p.surnom = c.surnom.text();
  p.sexe = c.sexe.text();
  p.age = c.age.text();
  p.majeur = c.majeur.text();
  p.defunt = c.defunt.text();
  p.metier = c.metier.code.text();
  p.parente = c.parente.code.text();
  LieuTravail* lieux[4] = {&p.domicile, &p.naissance, &p.deces, &p.origine};
  // The array follows the order of the enum Lieu: i = 2 reads row deces into p.deces.
  for (int i = 0; i < 4; ++i) *lieux[i] = {lieu(i).codelieu.text(), lieu(i).libre.text()};
  p.datenais = c.datenais.text();
  p.datedeces = c.datedeces.text();
  p.veuvage = c.veuvage.text();
  p.signatures = c.signatures.text();
  p.comment = c.comment.text();
  return p;
}

void ControlesPersonne::montre_noms(const PersonneTravail& p) const {
  c.qualite.setText(p.qualite);
  c.nom.setText(p.nom);
  c.prenom.setText(p.prenom);
  c.prenom1.setText(p.prenom1);
  c.prenom2.setText(p.prenom2);
  c.surnom.setText(p.surnom);
}

bool ControlesPersonne::montre_code(const ChampCode& champ, qint64 code, Recordset& table) const {
  const bool caches = codes_ == Codes::caches;
  // Code 0 counts as found without a seek, and the label is left as it stands.
  if (caches && code == 0) {
    champ.code.setText(QStringLiteral("0"));
    return true;
  }
  table.seek(QStringLiteral("="), {Value(code)});
  if (!table.noMatch()) {
    champ.libelle.setText(table.text(QStringLiteral("libelle")));
    if (caches) champ.code.setText(table.field(QStringLiteral("code")).toString());
    return true;
  }
  if (caches) {
    champ.libelle.setText(QString());
    champ.code.setText(QStringLiteral("0"));
  }
  return false;
}

void ControlesPersonne::libelle_choisi(const ChampCode& champ, const std::vector<LibelleCode>& codes,
                                       bool remise_a_zero) const {
  const QString t = champ.libelle.text();
  const LibelleCode* dernier = nullptr;
  // No break: if two rows bear the label with codes 12 and 40 in that order, 40 is kept.
  for (const LibelleCode& l : codes)
    if (l.libelle == t) dernier = &l;
  if (dernier) champ.code.setText(dernier->code);
  // Runs after the match, so an empty label gives 0 even if a row has an empty label.
  if (remise_a_zero && (t.isEmpty() || !dernier)) champ.code.setText(QStringLiteral("0"));
}

bool ControlesPersonne::libelle_vide(const ChampCode& champ) const {
  if (!champ.libelle.text().isEmpty()) return false;
  champ.code.setText(QStringLiteral("0"));
  return true;
}

}  // namespace saisie
