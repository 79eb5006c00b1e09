/*
 * Reads the acts of the local base in key order, in one function with their persons merely read,
 * in the other with their texts composed as well, and times both. Each function opens its unit of
 * work before its clock starts and commits after the clock is read, so neither end is timed. The
 * recordsets live in an inner block, so they are released before the clock is read.
 */
#include "pilote/composition.h"

#include <QElapsedTimer>
#include <optional>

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
      // A person counts when Typindiv is above 0; an act counts even with no persons.
      for (; !personnes->eof(); personnes->moveNext()) r.personnes += libelle::Personne::lit(*personnes).Typindiv > 0;
      ++r.actes;
    }
  }
  r.secondes = banc::secondes(t);
  m.base_en_cours->commit();
  return r;
}

Composition composition(ModulePartage& m, DialogService* dialogues, const std::function<void(const QString&)>& chaque) {
  Composition r;
  // One composer per commune, as the export makes them: the acts come in key order, commune by commune.
  std::optional<libelle::ComposeurLibelle> composeur;
  m.base_en_cours->begin();
  QElapsedTimer t, c;
  qint64 composer = 0;
  t.start();
  {
    auto actes = m.base_en_cours->openQuery(kActes);
    for (; !actes->eof(); actes->moveNext()) {
      // The rows read as the composer reads them, then the text composed from them, timed alone.
      const libelle::Acte a = libelle::Acte::lit(*actes);
      std::vector<libelle::Personne> personnes;
      // Acts of type Z keep an empty list and cost no query for persons.
      if (a.typeacte != QLatin1String("Z"))
        personnes = libelle::lit_personnes(*m.base_en_cours, QStringLiteral("individus"), a.clef.left(15));
      // Making a composer falls before c starts: it counts in secondes but not in composer.
      if (!composeur || composeur->commune() != a.comacte) composeur.emplace(m, a.comacte, dialogues);
      c.start();
      composeur->compose_libelle_acte(libelle::ModeLibelle::chaine, a, std::move(personnes));
      composer += c.nsecsElapsed();
      // Called after the nanoseconds are added, so its cost too stays out of composer.
      if (chaque) chaque(composeur->etat().libelle_internet);
    }
  }
  r.secondes = banc::secondes(t);
  r.composer = composer / 1e9;
  m.base_en_cours->commit();
  return r;
}

}  // namespace pilote
