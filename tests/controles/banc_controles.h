#pragma once
// The checks run on a small local base written by the test: rows put straight into the tables,
// the report lines read back from a print area or from the recording printer.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <ostream>
#include <utility>

#include "controles/lanceurs.h"
#include "plateforme/imprimante/printer.h"
#include "saisie/banc_fenetre.h"

using Colonnes = std::initializer_list<std::pair<const char*, Value>>;

class BancControles : public Banc {
 public:
  BancControles() {
    base_locale();
    m.ouvre_base_releves();
  }
  Database& base() { return *m.base_en_cours; }

  // One row written into a table of the local base.
  void ligne(const QString& table, Colonnes colonnes) {
    QStringList noms, marques;
    Params valeurs;
    for (const auto& [nom, valeur] : colonnes) {
      noms << QString::fromLatin1(nom);
      marques << QStringLiteral("?");
      valeurs.push_back(valeur);
    }
    base().execute(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + noms.join(QStringLiteral(", ")) +
                       QStringLiteral(") VALUES (") + marques.join(QStringLiteral(", ")) + QStringLiteral(")"),
                   valeurs);
  }
  // An act: the commune, type, year and number from its key; the event date and delay as given.
  void acte(const QString& clef, const QString& date, const Value& jev = Value(0), const QString& dateven = QString(),
            Colonnes autres = {}) {
    QStringList noms = {"clef", "comacte", "typeacte", "annee", "numero", "dateacte", "jev", "dateven", "lieueven"};
    Params valeurs = {Value(clef),
                      Value(clef.left(6).trimmed()),
                      Value(clef.mid(6, 1)),
                      Value(clef.mid(7, 4)),
                      Value(clef.mid(11, 4).toInt()),
                      Value(date),
                      jev,
                      Value(dateven),
                      Value(clef.left(6).trimmed())};
    for (const auto& [nom, valeur] : autres) {
      const int i = static_cast<int>(noms.indexOf(QString::fromLatin1(nom)));
      if (i >= 0) {
        valeurs[i] = valeur;
      } else {
        noms << QString::fromLatin1(nom);
        valeurs.push_back(valeur);
      }
    }
    QStringList marques;
    for (int i = 0; i < noms.size(); ++i) marques << QStringLiteral("?");
    base().execute(QStringLiteral("INSERT INTO actes (") + noms.join(QStringLiteral(", ")) +
                       QStringLiteral(") VALUES (") + marques.join(QStringLiteral(", ")) + QStringLiteral(")"),
                   valeurs);
  }
  // A person of an act: ref = act key + role unless given in `autres`.
  void personne(const QString& codacte, int role, Colonnes autres = {}) {
    QStringList noms = {"ref", "codacte", "typindiv", "nom", "prenom", "sexe"};
    Params valeurs = {Value(codacte + QString::number(role)),
                      Value(codacte),
                      Value(role),
                      Value("MARTIN"),
                      Value("Jean"),
                      Value("M")};
    for (const auto& [nom, valeur] : autres) {
      const int i = static_cast<int>(noms.indexOf(QString::fromLatin1(nom)));
      if (i >= 0) {
        valeurs[i] = valeur;
      } else {
        noms << QString::fromLatin1(nom);
        valeurs.push_back(valeur);
      }
    }
    QStringList marques;
    for (int i = 0; i < noms.size(); ++i) marques << QStringLiteral("?");
    base().execute(QStringLiteral("INSERT INTO individus (") + noms.join(QStringLiteral(", ")) +
                       QStringLiteral(") VALUES (") + marques.join(QStringLiteral(", ")) + QStringLiteral(")"),
                   valeurs);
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
