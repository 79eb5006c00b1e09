#pragma once
// The French text of one act, composed from its row and the rows of its persons, and delivered
// to the entry window, to a string for the mother base, or to the printer.
#include <QHash>
#include <QSet>
#include <QString>
#include <map>
#include <optional>
#include <vector>

#include "demarrage/dates.h"

#include "libelle/etat_composition.h"
#include "libelle/page_imprimee.h"
#include "libelle/sortie_libelle.h"
#include "plateforme/donnees/recordset.h"

class ModulePartage;
class DialogService;
class Printer;
class TextBox;

namespace libelle {

// The act row, as the composer reads it.
struct Acte {
  QString clef, comacte, typeacte, dateacte, heureacte, cejour, dateven, heureven, datecomp, lieueven;
  QString notaire, notes, comment, photo;
  Value jev;
  static Acte lit(const Recordset& rs);
  // The columns it is read from, as a select list ("clef, comacte, ..."), and an act from a row that
  // begins with them in that order.
  static const QString& colonnes();
  static Acte de(const std::vector<Value>& ligne);
};

// One person row.
struct Personne {
  QString ref, qualite, Prenom, Prenom1, Prenom2, surnom, Sexe, age, majeur, defunt;
  Value Nom;  // Null is told apart from the empty text
  QString libredom, datenais, librenais, datedeces, libredcd, libreori, veuvage, signatures, comment;
  qint64 Typindiv = 0, metier = 0, domicile = 0, lieunais = 0, lieudeces = 0, origine = 0, parente = 0;
  static Personne lit(const Recordset& rs);
};

// The persons of an act (`individus` or `transindividus`), in role order.
RecordsetPtr ouvre_personnes(Database& base, const QString& table, const QString& codacte);
// The same rows read as the composer reads them, in one statement.
std::vector<Personne> lit_personnes(Database& base, const QString& table, const QString& codacte);

// A light object made where an act is composed; the composition and print states live in the
// module (m.etat<EtatComposition>(), m.etat<EtatImpression>()) and outlast it.
// The reference rows it reads (communes, départements, places, trades, kinships, the calendar)
// are kept for its lifetime: make one per pass or per composition, or call oublie_references()
// after changing those tables.
class ComposeurLibelle {
 public:
  // `commune`: the code of the commune whose acts are composed (its places and its own name are
  // not repeated in the text); empty when they are of several. `dialogues` shows the age warning;
  // `sortie` receives the text in entry mode.
  ComposeurLibelle(ModulePartage& m, const QString& commune, DialogService* dialogues, SortieLibelle* sortie = nullptr);

  EtatComposition& etat() { return etat_; }
  EtatImpression& impression() { return impression_; }
  const QString& commune() const { return commune_; }

  // Composes the act on which `acte` stands and delivers it by `mode`; `imprimante` is used in
  // printing mode only. In entry mode the persons are read from the working table.
  void compose_libelle_acte(ModeLibelle mode, Recordset& acte, Printer* imprimante = nullptr);
  void compose_libelle_acte(ModeLibelle mode, const Acte& acte, Printer* imprimante = nullptr);
  // The same with the act's persons already read, in role order as lit_personnes gives them (those of a
  // comment act are not used).
  void compose_libelle_acte(ModeLibelle mode, const Acte& acte, std::vector<Personne> personnes,
                            Printer* imprimante = nullptr);
  // The persons of the act composed last, in role order (none for a comment act).
  const std::vector<Personne>& personnes() const { return personnes_; }

  // Place phrase of a person's place (code of lieux, or free text when the code is 0) into
  // etat().phrase_lieu, for the kinds "N" birth, "S" death, "D" residence, "O" origin.
  void construction_phrase_lieu(qint64 code, const QString& libre, const QString& genre);

  // The free-text place phrase proposed by the entry window for a place missing from lieux.
  QString construction_libelle_lieu(const QString& lieu, const QString& commune, const QString& departement,
                                    const QString& date_acte, const QString& code_commune);
  void construction_libelle_lieu(const QString& lieu, const QString& commune, const QString& departement,
                                 const QString& date_acte, const QString& code_commune, TextBox& cible);

  void oublie_references();

  void memorise_lieu_cite(qint64 code);
  void memorise_libelle_cite(const QString& code_commune);

  // One person of the current act (called by compose_libelle_acte in the role order).
  void compose_libelle_individu(const Acte& acte, const Personne& p);

 private:
  struct Commune {
    bool trouve = false;
    QString libelle, codedep;
  };
  struct Lieu {
    bool trouve = false;
    QString libelle, codecom;
  };
  Commune cherche_commune(const QString& code);
  QString libelle_table(const RecordsetPtr& table, QHash<qint64, std::optional<QString>>& memoire, qint64 code,
                        bool* trouve);
  std::optional<QString> cherche_departement(const QString& code);
  Lieu cherche_lieu(qint64 code);
  std::optional<dates::JourRepublicain> jour_gregorien(const QString& datgreg);
  std::optional<dates::JourRepublicain> jour_calendrier(const QString& datrep);
  const std::vector<int>& ordre_famille(QChar type);
  void mots_date(const QString& date, QString& piece, QString& reference);
  void mots_lieu(QString& piece, qint64 code, const QString& libre, const QString& genre, const QString& nu_m,
                 const QString& nu_f);
  void place_personne(const Acte& acte, const Personne& p, const QString& phrase, const QString& liaison,
                      const QString& filiation, const QString& conjoint, const QString& qualite1,
                      const QString& qualite2);

  ModulePartage& m_;
  QString commune_;
  DialogService* dialogues_;
  SortieLibelle* sortie_;
  EtatComposition& etat_;
  EtatImpression& impression_;
  std::map<QChar, std::vector<int>> ordres_;
  QHash<QString, Commune> communes_;
  QHash<QString, std::optional<QString>> departements_;
  QHash<qint64, Lieu> lieux_;
  QHash<qint64, std::optional<QString>> metiers_, parentes_;
  QHash<QString, std::optional<dates::JourRepublicain>> jours_gregoriens_, jours_calendrier_;
  // The years of the republican calendar's days (their texts' characters 7 to 10, in capitals), read once
  // enough days were looked up.
  std::optional<QSet<QString>> annees_calendrier_;
  int jours_cherches_ = 0;
  std::vector<Personne> personnes_;
};

}  // namespace libelle
