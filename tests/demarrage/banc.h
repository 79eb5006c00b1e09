#pragma once
// A program folder laid out afresh, an application with the start-up windows, scripted boxes
// and units of work as the program wires them.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "commun/actes_essai.h"
#include "commun/dialogues_scriptes.h"
#include "commun/dossier_temp.h"
#include "commun/modele.h"
#include "demarrage/domaine.h"
#include "demarrage/enregistrement.h"
#include "demarrage/fmenu.h"
#include "demarrage/fmess.h"
#include "demarrage/fprinc.h"
#include "demarrage/modele_base.h"
#include "demarrage/module.h"
#include "plateforme/donnees/database.h"
#include "plateforme/donnees/recordset.h"
#include "plateforme/fichiers/fichiers.h"
#include "plateforme/ihm/forms.h"

// The empty template, built once per build and copied into every program folder.
inline QString modele_en_cache() { return modele_vide(); }

class Banc {
 public:
  explicit Banc(bool preparer = true) : m(dossier.chemin()) {
    if (preparer) {
      QDir().mkpath(dossier(QStringLiteral("basevide")));
      QFile::copy(modele_en_cache(), dossier(QStringLiteral("basevide/releves.mdb")));
      QString erreur;
      EXPECT_TRUE(demarrage::prepare_dossier_programme(dossier.programme(), &erreur)) << erreur.toStdString();
    }
    app.setDialogs(&dialogues);
    dialogues.attente_ouverte = [this] { return app.isLoaded<Fmess>() && app.form<Fmess>().visible(); };
    demarrage::relie_unites_de_travail(app);
  }
  ~Banc() {
    // Windows go before the module whose bases they use.
    for (Form* f : app.forms()) f->Unload();
    app.collect();
  }

  // Registers the windows (after the test has set its links) and starts the program.
  void demarre() {
    demarrage::enregistre_fenetres(app, m);
    app.action([this] { app.form<Fprinc>().Show(); });
  }
  Fmenu& menu() { return app.form<Fmenu>(); }

  // A base of the program folder opened on the side, to prepare or read it.
  std::shared_ptr<Database> ouvre(const QString& relatif) { return Database::open(dossier(relatif)); }
  // A copy of the template under another name (a general base, a backup).
  void copie_modele(const QString& relatif) {
    QDir().mkpath(QFileInfo(dossier(relatif)).absolutePath());
    QFile::remove(dossier(relatif));
    ASSERT_TRUE(QFile::copy(modele_en_cache(), dossier(relatif)));
    QFile(dossier(relatif)).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  }
  // The local base made from the template, when the test needs rows in it before the start.
  void base_locale() {
    if (!QFile::exists(dossier(QStringLiteral("bdd/releves.mdb")))) copie_modele(QStringLiteral("bdd/releves.mdb"));
  }

  DossierTemporaire dossier;
  DialoguesScriptes dialogues;
  Application app;
  ModulePartage m;
};

// An act dated `date` written straight into a base (the working table for the act being typed).
inline void ajoute_acte(Database& b, const QString& clef, const QString& date = QStringLiteral("12/05/1780"),
                        ActeEssai::Tables tables = ActeEssai::stockees) {
  ActeEssai(clef, {{"dateacte", Value(date)}}).ecris(b, tables);
}
// Acts written into the local base (made from the template when missing) before the start.
inline void actes_locaux(Banc& b, std::initializer_list<const char*> clefs) {
  b.base_locale();
  auto base = b.ouvre(QStringLiteral("bdd/releves.mdb"));
  for (const char* clef : clefs) ajoute_acte(*base, QString::fromLatin1(clef));
  base->close();
}
// A person named D'Aubigné of an act already written.
inline void ajoute_personne(Database& b, const QString& clef, int role, const QString& prenom, const Value& sexe) {
  ActeEssai(clef)
      .personne(role, {{"nom", Value(QStringLiteral("D'Aubigné"))}, {"prenom", Value(prenom)}, {"sexe", sexe}})
      .ecris_personnes(b);
}
