#pragma once
// The pick lists and completion lists of the entry window, kept in memory between keystrokes:
// the distinct surnames of the stored persons, the reference first names with their sex, and the
// coded lists of trades and kinships.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

class ModulePartage;
class Recordset;

namespace saisie {

struct PrenomConnu {
  QString prenom, prenom_minuscule, sexe;
};
// A row of a coded list (label order).
struct LibelleCode {
  QString libelle;
  QString code;
};

class ListesSaisie {
 public:
  explicit ListesSaisie(ModulePartage& m) : m_(m) {}

  // The distinct surnames as "SELECT nom FROM individus GROUP BY nom" gives them (French order,
  // letter case not telling names apart), blank ones left out.
  void charge_noms();
  // What storing did to the list: read again in whole, or these changes made in order (a name
  // inserted at, or removed from, a position counted once the earlier changes are made).
  struct Changement {
    bool insere;
    int position;
    QString nom;
  };
  struct Ajout {
    bool relu = false;
    std::vector<Changement> changements;
  };
  // Follows the store of an act: `anciens` are the surnames its persons had in the stored table
  // (empty for persons new there), `nouveaux` those they have now; the list stays as a full
  // reading would give it without reading the persons again (the same name in other capitals
  // joins its group, whose spelling is asked of the engine alone when the one shown leaves). A
  // stored name the list lacks, or a list made stale by a deletion, reads the list again.
  Ajout range_noms(const QStringList& anciens, const QStringList& nouveaux);
  // Persons were deleted from the stored table: the next store reads the list again.
  void perime() { perime_ = true; }
  const std::vector<QString>& noms() const { return noms_; }
  // The first surname that begins with `debut`, without regard to case; -1 when none.
  int nom_commencant_par(const QString& debut) const;

  // The reference first names (table `prenom`, in its order) with their sex.
  void charge_prenoms();
  const std::vector<PrenomConnu>& prenoms() const { return prenoms_; }
  // The first reference first name that begins with `debut`, without regard to case, of the sex
  // the role asks for ("?" fits both); null when none.
  const PrenomConnu* prenom_commencant_par(const QString& debut, bool feminin, bool masculin) const;

  // A coded list read from a label-ordered recordset, every row kept (placeholders included).
  static std::vector<LibelleCode> lit_codes(Recordset& rs);
  std::vector<LibelleCode> metiers, parentes;

 private:
  ModulePartage& m_;
  std::vector<QString> noms_;
  mutable std::vector<QString> noms_minuscules_;  // noms_ in lower case, once a completion asks
  const std::vector<QString>& minuscules() const;
  std::vector<qint64> comptes_;            // persons bearing each name
  int place(const QString& nom) const;     // where the group of that name stands or would stand
  int position(const QString& nom) const;  // of the group of that name; -1 when absent
  void retire(int i, Ajout& a);
  void insere(int i, const QString& nom, qint64 compte, Ajout& a);
  bool perime_ = false;
  std::vector<PrenomConnu> prenoms_;
};

}  // namespace saisie
