#pragma once
// The checks run on a small local base written by the test: rows put straight into the tables,
// the report lines read back from a print area or from the recording printer.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <ostream>
#include <utility>

#include "controles/lanceurs.h"
#include "demarrage/progression_journal.h"
#include "plateforme/imprimante/printer.h"
#include "saisie/banc_fenetre.h"

class BancControles : public Banc {
 public:
  BancControles() {
    base_locale();
    m.ouvre_base_releves();
  }
  Database& base() { return *m.base_en_cours; }
  // The counts of a check run on its own.
  ProgressionJournal progres;

  // One row written into a table of the local base.
  void ligne(const QString& table, const Colonnes& colonnes) { ::ligne(base(), table, colonnes); }
  // An act: the event date and delay as given, the event in the act's commune.
  void acte(const QString& clef, const QString& date, const Value& jev = Value(0), const QString& dateven = QString(),
            const Colonnes& autres = {}) {
    const Colonnes c = {{"dateacte", Value(date)},
                        {"jev", jev},
                        {"dateven", Value(dateven)},
                        {"lieueven", Value(clef.left(6).trimmed())}};
    ActeEssai(clef, fusion(c, autres)).ecris(base());
  }
  // A person of an act, Jean MARTIN unless told otherwise.
  void personne(const QString& codacte, int role, const Colonnes& autres = {}) {
    const Colonnes c = {{"nom", Value("MARTIN")}, {"prenom", Value("Jean")}, {"sexe", Value("M")}};
    ActeEssai(codacte).personne(role, fusion(c, autres)).ecris_personnes(base());
  }
  QString champ(const QString& sql, const Params& p = {}) { return base().scalar(sql, p).toString(); }
};

// The lines of a print area without the empty lines at its end.
inline QStringList lignes_ecrites(const PrintArea& zone) {
  QStringList l = zone.lines();
  while (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
  return l;
}

// "         Acte de M en date du 02/03/1780" + reason + value.
inline QString ligne_acte(const QString& type, const QString& date, const QString& raison,
                          const QString& valeur = QString()) {
  return QStringLiteral("         Acte de ") + type + QStringLiteral(" en date du ") + date + raison + valeur;
}

// A recording printer made current under a name of its own; its items are kept.
inline std::shared_ptr<std::vector<RecordingBackend::Item>> imprimante_enregistreuse(Printers& p) {
  auto garde = std::make_shared<std::vector<RecordingBackend::Item>>();
  p.add(QStringLiteral("Enregistreuse"), [garde] {
    auto b = std::make_unique<RecordingBackend>();
    b->items = garde;
    return b;
  });
  p.select(QStringLiteral("Enregistreuse"));
  return garde;
}
