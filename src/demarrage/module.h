#pragma once
// The shared module: the open bases, one recordset per table, the module variables and the
// procedures every window uses. One object, handed to windows and procedures; tests make a
// fresh one in a temporary program folder.
#include <QString>
#include <QStringList>
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

#include "demarrage/index_base.h"
#include "demarrage/liaisons.h"
#include "demarrage/notice_actes.h"
#include "plateforme/donnees/database.h"
#include "plateforme/donnees/recordset.h"
#include "plateforme/donnees/unit_of_work.h"
#include "plateforme/fichiers/fichiers.h"

class Application;

class ModulePartage {
 public:
  // `dossier`: the program folder, made once by the program (or by a test, a folder of its own).
  explicit ModulePartage(const fichiers::DossierProgramme& dossier);
  explicit ModulePartage(const QString& dossier) : ModulePartage(fichiers::DossierProgramme(dossier)) {}
  ~ModulePartage();
  ModulePartage(const ModulePartage&) = delete;
  ModulePartage& operator=(const ModulePartage&) = delete;

  // ---- Bases ----
  // The bases opened together: a user action's unit of work spans them, and a base opened here
  // during an action joins it.
  Workspace espace_travail;
  std::shared_ptr<Database> base_en_cours;  // bdd/releves.mdb
  std::shared_ptr<Database> base_generale;  // bdd-gen/<département>.mdb, administrator mode
  QString chemin_base_en_cours;             // empty once closed

  // ---- The shared recordsets, opened by ouvre_base_releves in this order ----
  RecordsetPtr table_actes;           // table actes
  RecordsetPtr table_individus;       // table individus
  RecordsetPtr table_transactes;      // table transactes
  RecordsetPtr table_transindividus;  // table transindividus
  RecordsetPtr table_lieux;           // table lieux (index codelib made first when missing)
  RecordsetPtr table_dep;             // table Dep
  RecordsetPtr table_commune;         // table commune
  RecordsetPtr table_metier;          // table metier
  RecordsetPtr metiers_par_libelle;   // SELECT * FROM metier ORDER BY libelle
  RecordsetPtr table_parente;         // table parente
  RecordsetPtr parentes_par_libelle;  // SELECT * FROM parente ORDER BY libelle
  RecordsetPtr table_calrep;          // table calrep
  RecordsetPtr qualites_par_libelle;  // SELECT * FROM qualite ORDER BY libelle
  RecordsetPtr table_typacte;         // table typacte
  RecordsetPtr table_typindiv;        // table typindiv
  RecordsetPtr table_technique;       // table Technique
  RecordsetPtr table_prenom;          // table prenom
  RecordsetPtr prenoms_par_prenom;    // SELECT * FROM prenom order by prenom
  RecordsetPtr table_texteobs;        // table texteobs
  RecordsetPtr texteobs_par_libelle;  // SELECT * FROM texteobs order by libelle
  RecordsetPtr table_dertem;          // table dertem
  RecordsetPtr table_suivi;           // table suivi
  RecordsetPtr table_releveurs;       // table releveurs
  RecordsetPtr table_aide;            // table aide

  // ---- Module variables ----
  fichiers::DossierProgramme dossier;        // the program folder, as the program made it
  QString dossier_programme;                 // program folder, closing separator included
  QString mode_admin = QStringLiteral("U");  // "A" administrator, "U" user
  QString assistance_saisie = QStringLiteral("O");
  double twips_cm = 567;
  QString commune_choisie;  // code of the local base's first commune (statistics)
  // Why the local base could not be opened at the last start-up (file named); empty when it is open.
  QString probleme_base;
  // What the user can do about it, told after it.
  QString conseil_base;
  // Set when nothing is wrong with the base (another program held it, the disk was full): the start-up on the
  // base, which the menu tries again at the user's next gesture (demarrage::exige_base); true once the base is open.
  std::function<bool()> reprise_base;
  // Address of the society's web site; the three web pages of the menu are built from it.
  QString adresse_site = QStringLiteral("https://tavorn.example.org");
  // The windows of the later subsystems that the main menu opens.
  LiaisonsMenu liaisons;

  // Each "Oui" to a loss question (demarrage/pertes.h): the file losing acts and their keys, read by tests.
  struct PerteAcceptee {
    QString fichier;
    QStringList clefs;
  };
  std::vector<PerteAcceptee> pertes_acceptees;

  // Set once this run has left its mark (bdd/releves.en_cours) in the program folder.
  bool marque_posee = false;

  // Message texts of the entry window.
  QString mess_format_date, mess_date_calendrier, mess_nouveau_lieu, mess_confirme_suppression, mess_sauvegarder_acte,
      mess_acte_supprime, mess_acte_range, mess_date_republicaine, mess_date_invalide, mess_lieu_origine,
      mess_lieu_domicile, mess_lieu_deces, mess_natif, mess_lieu_naissance;

  // ---- Procedures ----
  // Opens bdd/releves.mdb (copied from basevide/releves.mdb when missing) and every shared
  // recordset; may be called while open: everything is replaced. Throws DbError when neither
  // the base nor the template can be opened. The indexes an older base lacks are made first, each
  // told to `etape` before it is made.
  void ouvre_base_releves(const demarrage::EtapeMiseANiveau& etape = {});
  // Closes every shared recordset and the local base (base_generale is not touched).
  void ferme_base_releves();
  // Closes the shared and scratch recordsets, the base staying open (before a change of columns).
  void ferme_recordsets();
  // Closes the shared recordsets over these tables (before their indexes are built again), and opens
  // those closed again.
  void ferme_recordsets(std::initializer_list<const char*> tables);
  void ouvre_recordsets(std::initializer_list<const char*> tables);
  // Opens every shared recordset again on the open base.
  void ouvre_recordsets();
  bool base_ouverte() const { return base_en_cours && base_en_cours->isOpen(); }
  // The acts of the local base counted by the engine, without walking them; no recordset moves.
  qint64 compte_actes();
  // The whole-file check of the local base (every page read): due in a run that follows a run which
  // did not end cleanly (until a check is noted), after a check that failed, and otherwise when the
  // last check that passed is more than a day old. The first call marks the run as under way; the
  // module's end removes the mark. A check that judged nothing (another program's lock stopped it)
  // is not noted: it stays due.
  bool verification_complete_due();
  // What the whole-file check found: a pass is dated, a failure makes the next one due.
  void note_verification_complete(bool saine);
  // Appends every row of `source` to `cible`, each column into the column of its name (one `cible` lacks
  // left out); the rows appended.
  qint64 copie_enregistrements(Recordset& source, Recordset& cible);
  // Makes the index "codelib" (codecom, libelle) on lieux when missing.
  void cree_index_lieux(const demarrage::EtapeMiseANiveau& etape = {});
  // Makes the indexes of individus that an older base lacks (on sexe, codacte, nom, prenom): the
  // sex fill of every start, the persons of one act and the lists of distinct surnames and first
  // names then read no more than they need.
  void cree_index_individus(const demarrage::EtapeMiseANiveau& etape = {});
  // True when the local base holds at least one act; no recordset moves (demarrage::premier_acte reads it).
  bool a_des_actes();
  // Reloads table prenom from bdd/Rprenom.csv when its first row has no sex (or it is empty).
  // The file is read in its own encoding (UTF-8 or UTF-16 by mark or by bytes, windows-1252 by
  // default). Returns what the user must be told, or nothing: a file that is not text changes
  // nothing; lines that cannot be read are skipped and counted.
  QString charge_table_prenom();

  // The refresh rule. Only the module opens its recordsets: all of them with the base. A table
  // recordset is live: it sees every write, by SQL or through another recordset, and follows a change
  // of columns, so it is never reopened; whoever reads one places it first (moveFirst, seek), never
  // trusting where another reader left it. A query recordset holds the rows of its first read: the
  // module opens it again whenever its table is written (the bases tell it after each statement, and
  // when work is undone), so that it reads as the base stands, committed or not.

  // ---- What actions change ----
  // Told after each commit of one of the bases what it made durable, in acts and in tables (the shared
  // recordsets follow it first), and each time the local base is opened again over a file put in place
  // whole. Every window that shows what the bases hold follows it. The id ends it (desabonne).
  int abonne(std::function<void(const demarrage::NoticeActes&)> f);
  void desabonne(int id);
  // Full path of a file of the program folder ("bdd/releves.mdb" or "bdd\\releves.mdb").
  QString chemin(const QString& relatif) const;
  QString chemin_base_releves() const { return chemin(QStringLiteral("bdd/releves.mdb")); }
  QString chemin_base_vide() const { return chemin(QStringLiteral("basevide/releves.mdb")); }

  // State that other subsystems attach to the module (one object per type, made on first use).
  template <class T>
  T& etat() {
    auto it = etats_.find(typeid(T));
    if (it == etats_.end()) it = etats_.emplace(typeid(T), std::make_shared<T>()).first;
    return *std::static_pointer_cast<T>(it->second);
  }

 private:
  void fixe_messages();
  void suit_ecriture(const QString& chemin, const QString& table);
  void suit_commit(const Changes& c);
  void annonce(const demarrage::NoticeActes& n);
  bool apres_arret_ = false;  // the run before did not end cleanly, and no check has been noted since
  std::map<std::type_index, std::shared_ptr<void>> etats_;
  std::vector<int> ecoutes_;
  int prochain_abonne_ = 0;
  std::vector<std::pair<int, std::function<void(const demarrage::NoticeActes&)>>> abonnes_;
};
