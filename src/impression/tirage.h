#pragma once
// The print run of a publication: refusals, selection of the acts, switch to the PDF printer,
// title pages, acts, odd-page pad, alphabetical index, statistics of unions, and the clean-up.
#include <QString>
#include <functional>
#include <memory>

#include "impression/categories.h"
#include "plateforme/donnees/recordset.h"

class Application;
class Database;
class ModulePartage;
class Printer;
class Printers;

namespace libelle {
struct EtatImpression;
struct EtatComposition;
class ComposeurLibelle;
}  // namespace libelle

namespace impression {

// The six exclusive options of the print window.
enum class Option { Aucune, Totale, Actes, Alpha, Stats, Verif, Manu };

// What the run reads of the print window.
struct Choix {
  QString categorie;   // text of Listetypeactes
  QString debut, fin;  // texts of listedebut and listefin
  QString npage;       // text of Npage
  QString titre;       // text of Titredition
  Option option = Option::Totale;
};

inline const QString kImprimantePdf = QStringLiteral("PDFCreator");
inline const QString kImprimanteAdobe = QStringLiteral("Adobe PDF");

// What the phases of one run share.
struct Contexte {
  ModulePartage& m;
  Printer& p;
  libelle::EtatImpression& e;
  libelle::EtatComposition& c;  // code_commune_courante
  Choix choix;
  Categorie cat = Categorie::Toutes;
  RecordsetPtr actes;  // actes_a_imprimer
  RecordsetPtr index;  // index_alphabetique
  // The scratch tables of the index and the statistics, out of the user's base (demarrage::tables_de_brouillon):
  // made at their first use.
  std::shared_ptr<Database> brouillon;
  Database& tables_de_brouillon();

  bool option(Option o) const { return choix.option == o; }
  // Text position of the current line, and the margin.
  void a_la_ligne() const;
  void a_la_marge() const;
};

// Phases, in the order of the run (each states what it leaves in the print state).
void imprime_pages_de_titre(Contexte& x);
void imprime_actes(Contexte& x, libelle::ComposeurLibelle& composeur,
                   const std::function<void(const QString&)>& date_en_cours);
void complete_page_impaire(Contexte& x);

enum class Issue {
  Refuse,   // a refusal or the answer Yes: nothing printed
  Imprime,  // the document went to the printer
  Annule,   // the user chose no file: nothing printed
  Echec,    // stopped halfway: nothing printed, the base as it was, the user told
};

class TiragePublication {
 public:
  TiragePublication(Application& app, ModulePartage& m, Printers& imprimantes);
  // Shows the date of the act being printed and lets the screen repaint.
  std::function<void(const QString&)> date_en_cours;
  Issue lance(const Choix& choix);

 private:
  Issue arrete(const QString& message);
  // What the run writes once its file is written, in a unit of its own: the marks of the acts printed for
  // verification cleared, the verification row noted. Empty when done (or nothing to write), else the box that says
  // the file is written and what stays as it was.
  QString note_la_fin(const Choix& choix);
  QString titre_document(const Choix& choix) const;
  Application& app_;
  ModulePartage& m_;
  Printers& imprimantes_;
};

}  // namespace impression
