#pragma once
// A bare window for the parts of the entry window built alone: it holds the act being typed and
// notes what the parts ask of it, answering as the test sets.
#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "demarrage/banc.h"
#include "demarrage/module.h"
#include "plateforme/ihm/forms.h"
#include "saisie/acte_en_saisie.h"
#include "saisie/fenetre_parties.h"
#include "saisie/sources_saisie.h"

class FenetrePartiesEssai : public Form {
 public:
  FenetrePartiesEssai(Application& app, ModulePartage& m)
      : Form(app, QStringLiteral("Fsaisie")), acte(saisie::SourcesSaisie::du_module(m)) {
    parties.sauve_acte = [this] {
      ++sauvegardes;
      return refuse_sauvegarde;
    };
    parties.geste = [](const QString&, const std::function<void()>& en_base) {
      en_base();
      return true;
    };
    parties.compose_texte = [this] { ++compositions; };
    parties.texte_montre = [this] { return texte_montre; };
    parties.cadre_participants = [this](bool visible) { cadres.push_back(visible); };
    parties.bouton_sauver = [this](bool visible) { sauver.push_back(visible); };
    parties.date_tapee = [this] { ++dates_tapees; };
    parties.date_entree = [this] { ++entrees_date; };
    parties.commune_prise = [this](const std::optional<QString>& departement) { departements.push_back(departement); };
    parties.type_pris = [this] { ++types_choisis; };
    parties.defilement_ouvert = [this](bool ouvert) { defilements.push_back(ouvert); };
    parties.retype = [this](const QString& clef, const QString& type) { retypes.emplace_back(clef, type); };
  }

  // The handler bound to an event of a control, empty when none.
  QString lie(const QString& controle, Event e) const {
    for (const BoundHandler& b : bindings())
      if (b.control == controle && b.event == e && b.fits) return b.handler;
    return QString();
  }

  saisie::ActeEnSaisie acte;
  saisie::FenetreParties parties;
  // Answers.
  bool refuse_sauvegarde = false;
  bool texte_montre = false;
  // What was asked.
  int sauvegardes = 0, compositions = 0, dates_tapees = 0, entrees_date = 0, types_choisis = 0;
  std::vector<bool> cadres, sauver;  // the participants' frame and "Sauver" shown (true) or hidden
  std::vector<std::optional<QString>> departements;
  std::vector<bool> defilements;
  std::vector<std::pair<QString, QString>> retypes;
};
