#pragma once
// The coherence report: every act, then every person of the local base, one line per anomaly
// (delays, date texts, years, acts without persons, spouses' ages and deaths, persons without
// act) on the check window's surface (mode "A") or the printer (any other mode). It changes no row.
#include <QHash>
#include <QString>

#include "controles/controle_date.h"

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
  void passe_actes();
  void passe_individus();
  void ecrit(const QString& ligne);
  VerdictDate date(const QString& texte, const QString& libelle, const ActeNomme& acte);
  // The Gregorian day of a spouse's date: itself, or its republican code looked up in calrep.
  std::optional<QDate> jour_epoux(const QString& texte);
  void charge_calendrier();

  ModulePartage& m_;
  PrintSurface& sortie_;
  QString mode_;
  demarrage::Progression& progres_;
  long long lignes_ = 0;
  qint64 individus_ = 0;
  QHash<QString, ActeNomme> actes_;     // clef -> type and date, kept from the act pass
  QHash<QString, QString> calendrier_;  // datrep -> datgreg, first row in key order
  bool calendrier_charge_ = false;
};

}  // namespace controles
