#pragma once
// The coherence report: every act, then every person of the local base, one line per anomaly
// (delays, date texts, years, acts without persons, spouses' ages and deaths, persons without
// act) on the check window's surface (mode "A") or the printer (any other mode). It changes no row.
#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

#include "controles/controle_date.h"
#include "plateforme/texte/numeros_textes.h"

class ModulePartage;
namespace demarrage {
class Progression;
}
class PrintSurface;
class Recordset;

namespace controles {

// A walk over a table leaves the shared recordset on it past its last row, as walks through it
// always did.
void laisse_apres_la_fin(Recordset& rs);

class ControleCoherence {
 public:
  // Its counts (" 12 actes controlés sur  40") go to `p` as it wants them, the last row of each pass
  // always.
  ControleCoherence(ModulePartage& m, PrintSurface& sortie, const QString& mode, demarrage::Progression& p);

  // Both passes; returns the final message.
  QString execute();
  // Lines written by the last run.
  long long lignes() const { return lignes_; }
  // Persons checked by the last run.
  qint64 individus() const { return individus_; }

  static const QString message_sans_anomalie;
  static const QString message_anomalies;

 private:
  // An act as its pass read it, its texts as stored (UTF-8, kept in blocs_).
  struct ActeLu {
    const char* texte;  // the key, then the type, then the date
    qint32 n_clef, n_type, n_date;
    qint32 premier;       // the first act of the same key: the one its persons mark
    qint32 dernier = -1;  // (on the first) the last act of the key: the one its persons name
    bool clef_nulle = false;
    bool individus = false;    // (on the first) a person names the key
    bool commentaire = false;  // comment acts have no persons
  };

  void passe_actes();
  void passe_individus();
  // The act lines, each act's "sans individus" known once the persons are read, then the persons'.
  void ecrit_lignes();
  void ecrit(const QString& ligne);
  ActeNomme nomme(qint32 acte) const;
  QByteArrayView clef(qint32 acte) const;
  const char* garde(QByteArrayView clef, QByteArrayView type, QByteArrayView date);
  // The Gregorian day of a spouse's date: itself, or its republican code looked up in calrep.
  std::optional<QDate> jour_epoux(const QString& texte);
  void charge_calendrier();

  ModulePartage& m_;
  PrintSurface& sortie_;
  QString mode_;
  demarrage::Progression& progres_;
  long long lignes_ = 0;
  qint64 individus_ = 0;
  // The acts in the order of the rows on file; their texts in blocks that never move.
  std::vector<ActeLu> actes_;
  // The keys numbered, and the first act of each.
  NumerosTextes cles_;
  std::vector<qint32> premiers_;
  BlocsTextes blocs_;
  // Lines kept until the persons are read, in the order of the rows on file, put in key order to be
  // written: an act's come before its "sans individus".
  std::vector<std::pair<qint32, QString>> lignes_actes_;
  struct LigneIndividu {
    bool ref_nulle;
    QByteArray ref;
    QString ligne;
  };
  std::vector<LigneIndividu> lignes_individus_;
  QHash<QString, QString> calendrier_;  // datrep -> datgreg, first row in key order
  bool calendrier_charge_ = false;
};

}  // namespace controles
