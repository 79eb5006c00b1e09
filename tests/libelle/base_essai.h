#pragma once
// A local base made from the empty template (built once per test program, copied for each test)
// in a temporary program folder, with helpers to add acts and persons and compose them.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <utility>
#include <vector>

#include "commun/actes_essai.h"
#include "commun/dialogues_scriptes.h"
#include "commun/dossier_temp.h"
#include "commun/modele.h"
#include "demarrage/domaine.h"
#include "demarrage/modele_base.h"
#include "demarrage/module.h"
#include "libelle/composeur.h"
#include "plateforme/donnees/database.h"
#include "plateforme/texte/litteral.h"
#include "plateforme/texte/vb.h"

class BaseEssai {
 public:
  BaseEssai() {
    const QString modele = modele_vide();  // built once per build
    QDir().mkpath(dossier(QStringLiteral("bdd")));
    QDir().mkpath(dossier(QStringLiteral("basevide")));
    QFile::copy(modele, dossier(QStringLiteral("bdd/releves.mdb")));
    QFile::copy(modele, dossier(QStringLiteral("basevide/releves.mdb")));
    m = std::make_unique<ModulePartage>(dossier.chemin());
    m->ouvre_base_releves();
    composeur = std::make_unique<libelle::ComposeurLibelle>(*m, QStringLiteral("19272"), &dialogues);
  }

  // Any row of another table.
  void insere(const QString& table, const Colonnes& colonnes) {
    ligne(*m->base_en_cours, table, colonnes);
    a_rouvrir_ = true;
  }
  // An act, and a person of an act already written.
  void acte(const QString& clef, const Colonnes& colonnes) {
    ActeEssai(clef, colonnes).ecris(*m->base_en_cours);
    a_rouvrir_ = true;
  }
  void personne(const QString& clef, int role, const Colonnes& colonnes) {
    ActeEssai(clef).personne(role, colonnes).ecris_personnes(*m->base_en_cours);
    a_rouvrir_ = true;
  }

  // Copies a stored act and its persons into the working tables, as the entry window holds it.
  void en_saisie(const QString& clef) {
    m->base_en_cours->execute(QStringLiteral("INSERT INTO transactes SELECT * FROM actes WHERE clef = ?"), {clef});
    m->base_en_cours->execute(QStringLiteral("INSERT INTO transindividus SELECT * FROM individus WHERE codacte = ?"),
                              {clef});
    a_rouvrir_ = true;
  }

  void rouvre_si_besoin() {
    if (!a_rouvrir_) return;
    m->ouvre_base_releves();
    a_rouvrir_ = false;
  }

  // Composes the act of key `clef` in `mode` for the commune `courante`; in entry mode the act
  // is read from the working table.
  void compose(const QString& clef, libelle::ModeLibelle mode = libelle::ModeLibelle::chaine,
               const QString& courante = QStringLiteral("19272"), Printer* imprimante = nullptr) {
    rouvre_si_besoin();
    pour_commune(courante);
    const QString table = mode == libelle::ModeLibelle::saisie ? QStringLiteral("transactes") : QStringLiteral("actes");
    auto rs = m->base_en_cours->openQuery(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE clef = ?"),
                                          {clef});
    composeur->compose_libelle_acte(mode, *rs, imprimante);
  }

  // The composer is made for one commune: another one gets a composer of its own.
  void pour_commune(const QString& courante) {
    if (composeur->commune() != courante)
      composeur = std::make_unique<libelle::ComposeurLibelle>(*m, courante, &dialogues);
  }

  QString texte(const QString& clef, const QString& courante = QStringLiteral("19272")) {
    compose(clef, libelle::ModeLibelle::chaine, courante);
    return composeur->etat().libelle_internet;
  }

  DossierTemporaire dossier;
  DialoguesScriptes dialogues;
  std::unique_ptr<ModulePartage> m;
  std::unique_ptr<libelle::ComposeurLibelle> composeur;

 private:
  bool a_rouvrir_ = false;
};
