#pragma once
// A bare window for the parts of the entry window built alone: it holds the act being typed and
// notes what the parts ask of it, answering as the test sets.
#include <QString>
#include <optional>
#include <utility>
#include <vector>

#include "demarrage/banc.h"
#include "demarrage/module.h"
#include "plateforme/ihm/forms.h"
#include "saisie/acte_en_saisie.h"
#include "saisie/fenetre_parties.h"
#include "saisie/sources_saisie.h"

class FenetrePartiesEssai : public Form, public saisie::FenetreParties {
 public:
  FenetrePartiesEssai(Application& app, ModulePartage& m)
      : Form(app, QStringLiteral("Fsaisie")), acte(saisie::SourcesSaisie::du_module(m)) {}

  bool sauve_acte_transit() override {
    ++sauvegardes;
    return refuse_sauvegarde;
  }
  void compose_acte() override { ++compositions; }
  bool acte_montre() const override { return texte_montre; }
  void date_acte_tapee() override { ++dates_tapees; }
  void date_acte_entree() override { ++entrees_date; }
  void commune_choisie(const std::optional<QString>& departement) override { departements.push_back(departement); }
  void type_choisi() override { ++types_choisis; }
  void defilement_demande(bool ouvert) override { defilements.push_back(ouvert); }
  void retype_acte(const QString& clef, const QString& type) override { retypes.emplace_back(clef, type); }
  void ecrit_libelle(const QString& texte) override { libelle = texte; }

  // The handler bound to an event of a control, empty when none.
  QString lie(const QString& controle, Event e) const {
    for (const BoundHandler& b : bindings())
      if (b.control == controle && b.event == e && b.fits) return b.handler;
    return QString();
  }

  saisie::ActeEnSaisie acte;
  // Answers.
  bool refuse_sauvegarde = false;
  bool texte_montre = false;
  // What was asked.
  int sauvegardes = 0, compositions = 0, dates_tapees = 0, entrees_date = 0, types_choisis = 0;
  std::vector<std::optional<QString>> departements;
  std::vector<bool> defilements;
  std::vector<std::pair<QString, QString>> retypes;
  QString libelle;
};
