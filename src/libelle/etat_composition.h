#pragma once
// What the procedures composing one act share: the act text being built, the per-act memories,
// the flags that join parents and the print pieces. One object, reset at the start of every act.
#include <QString>
#include <array>

namespace libelle {

// Where the composer delivers an act.
enum class ModeLibelle {
  saisie,      // the entry window
  impression,  // the printer
  chaine,      // a string for the mother base
};

struct EtatComposition {
  // Set by the callers, never by a composition.
  QString code_commune_courante;

  // Outputs that live until the next composition.
  QString libelle_en_cours;
  QString libelle_internet;  // string mode only
  QString coupure_page;      // printing mode only: "", "C1" or "C2"
  QString photo_impression;
  double fin_premiere_partie = 0, fin_seconde_partie = 0, fin_acte = 0;

  // Per act.
  std::array<int, 8> individus_principaux{};  // principal roles present; 0 for a free slot
  QString lieu_evenement;
  QString date_acte_courante;
  QString date_naissance_courante, date_deces_courante;
  std::array<int, 20> lieux_cites{};
  std::array<QString, 20> communes_citees;
  std::array<int, 20> temoins_nom_seul{};
  std::array<QString, 20> lignes_temoins;
  QString prefixe_filiation;
  QString pere_cite, pere_epoux_cite, pere_epouse_cite, pere_defunt_cite;
  QString texte_photo;
  QString libelle_heure;

  // Print pieces.
  QString entete_acte;
  QString titre_premiere_partie, nom_premiere_partie, suite_premiere_partie;
  QString titre_seconde_partie, nom_seconde_partie, suite_seconde_partie;
  QString ligne_parrains, entete_temoins;
  std::array<QString, 5> groupe_mention;  // groupe_mention1 .. groupe_mention5
  QString ligne_notes, ligne_commentaires, ligne_notaire;

  // Memories of the parties within one act (kept surnames, the deceased's link and widowhood).
  // Reset with the act too, so that no act's text depends on the act composed before it.
  QString nom_epoux, nom_epouse, nom_enfant, nom_defunt, sexe_enfant;
  QString lien_conjoint_defunt, veuvage_defunt;

  // Written by every person's composition; hold the last person's values afterwards.
  QString sexe_courant, texte_majuscule;
  QString phrase_lieu_en_cours, phrase_lieu;

  // Start of every act: everything but the caller's settings and the outputs of the last act.
  void reinitialise() {
    individus_principaux.fill(0);
    lieu_evenement.clear();
    date_acte_courante.clear();
    date_naissance_courante.clear();
    date_deces_courante.clear();
    lieux_cites.fill(0);
    for (auto& c : communes_citees) c.clear();
    temoins_nom_seul.fill(0);
    for (auto& l : lignes_temoins) l.clear();
    prefixe_filiation.clear();
    pere_cite = pere_epoux_cite = pere_epouse_cite = pere_defunt_cite = QStringLiteral("N");
    texte_photo.clear();
    libelle_heure.clear();
    libelle_en_cours.clear();
    entete_acte.clear();
    titre_premiere_partie.clear();
    nom_premiere_partie.clear();
    suite_premiere_partie.clear();
    titre_seconde_partie.clear();
    nom_seconde_partie.clear();
    suite_seconde_partie.clear();
    ligne_parrains.clear();
    entete_temoins.clear();
    for (auto& g : groupe_mention) g.clear();
    ligne_notes.clear();
    ligne_commentaires.clear();
    ligne_notaire.clear();
    nom_epoux.clear();
    nom_epouse.clear();
    nom_enfant.clear();
    nom_defunt.clear();
    sexe_enfant.clear();
    lien_conjoint_defunt.clear();
    veuvage_defunt.clear();
  }
};

}  // namespace libelle
