#pragma once
// Generator of realistic records bases for tests and benchmarks: a copy of the empty template
// filled with acts of every type and their persons (parents, godparents, spouses and their
// parents, late spouses, witnesses), places, transcribers' records and republican dates. Values
// are drawn as a real commune holds them: a long tail of surnames; the bourg holding most of the
// persons and a few dozen hamlets the rest; places outside the commune among the communes of its
// département, a few neighbours often; the common titles often and the rare ones rarely; two or
// three notaries at a time, the oldest in office with most of the contracts.
// The same parameters and seed always give the same base.
#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>

namespace generateur {

struct ParametresBase {
  int nb_actes = 1000;      // used when nb_individus is 0
  qint64 nb_individus = 0;  // when > 0: acts are made until the base holds at least this many persons
  unsigned graine = 1;
  int nb_communes = 12;  // drawn from the template's communes of the départements below
  QStringList departements = {QStringLiteral("19"), QStringLiteral("23"), QStringLiteral("87")};
  int annee_debut = 1600;
  int annee_fin = 1905;
  // Share of event and person dates of 22/09/1792 .. 31/12/1805 written in the republican form.
  double part_republicaine = 0.5;
  // Share of acts whose surnames are in capitals, as after "Mise en majuscule des noms"; the
  // others keep them as typed ("Martin" beside "MARTIN").
  double part_majuscules = 0.8;
  // The template to fill; empty: one built from donnees/ once for the process.
  QString modele;
};

struct BilanBase {
  qint64 actes = 0;
  qint64 individus = 0;
  QStringList communes;          // codes of the communes used
  QMap<QChar, qint64> par_type;  // acts by type letter
  qint64 dates_republicaines = 0;
};

// Raised whenever the same parameters give another base, so that a kept base of an earlier
// version is made again.
constexpr int kVersion = 3;

// Copies the template to `fichier` (replacing it) and fills it. Throws std::runtime_error
// with the reason when the template is missing or lacks the tables `actes` and `individus`.
BilanBase genere_base(const QString& fichier, const ParametresBase& p = {});

// The base of `p` kept in `dossier`, made there first when missing. Its name holds the parameters,
// the version and a digest of the template, so that a kept base is the one `genere_base` would make
// now. Callers copy it before writing. Throws as `genere_base`.
QString base_gardee(const QString& dossier, const ParametresBase& p);

// The counts of a generated base read back from its file (acts, persons, communes).
BilanBase bilan_de(const QString& fichier);

// The republican form of a Gregorian day, "dd/MM/ANyy" ("12/BR/AN06"); empty outside
// 22/09/1792 .. 31/12/1805.
QString date_republicaine(const QDate& d);

// The act key: the commune code (a five-character code followed by one blank), the type
// letter, the year and the number on four digits.
QString clef_acte(const QString& commune, QChar type, int annee, int numero);

}  // namespace generateur
