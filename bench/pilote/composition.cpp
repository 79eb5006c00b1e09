#include "pilote/composition.h"

#include <QElapsedTimer>

#include "commun/banc.h"
#include "demarrage/module.h"
#include "libelle/composeur.h"
#include "plateforme/donnees/database.h"
#include "plateforme/donnees/recordset.h"

namespace pilote {

namespace {
const QString kActes = QStringLiteral("SELECT * FROM actes ORDER BY clef");
}

Lecture lecture_couche(ModulePartage& m) {
  Lecture r;
  m.base_en_cours->begin();
  QElapsedTimer t;
  t.start();
  {
    auto actes = m.base_en_cours->openQuery(kActes);
    for (; !actes->eof(); actes->moveNext()) {
      const libelle::Acte a = libelle::Acte::lit(*actes);
      auto personnes = libelle::ouvre_personnes(*m.base_en_cours, QStringLiteral("individus"), a.clef);
      for (; !personnes->eof(); personnes->moveNext()) r.personnes += libelle::Personne::lit(*personnes).Typindiv > 0;
      ++r.actes;
    }
  }
  r.secondes = banc::secondes(t);
  m.base_en_cours->commit();
  return r;
}

double composition(ModulePartage& m, DialogService* dialogues, const std::function<void(const QString&)>& chaque) {
  libelle::ComposeurLibelle composeur(m, dialogues);
  composeur.etat().mode_libelle = libelle::mode_chaine;
  m.base_en_cours->begin();
  QElapsedTimer t;
  t.start();
  {
    auto actes = m.base_en_cours->openQuery(kActes);
    for (; !actes->eof(); actes->moveNext()) {
      composeur.etat().code_commune_courante = actes->text(QStringLiteral("comacte"));
      composeur.compose_libelle_acte(*actes);
      if (chaque) chaque(composeur.etat().libelle_internet);
    }
  }
  const double s = banc::secondes(t);
  m.base_en_cours->commit();
  return s;
}

}  // namespace pilote
