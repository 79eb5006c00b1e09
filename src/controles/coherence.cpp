#include "controles/coherence.h"

#include <QSet>
#include <cmath>

#include "demarrage/domaine.h"
#include "demarrage/module.h"
#include "demarrage/progression.h"
#include "libelle/page_imprimee.h"
#include "plateforme/donnees/database.h"
#include "plateforme/donnees/recordset.h"
#include "plateforme/ihm/surface.h"
#include "plateforme/texte/vb.h"

using namespace vb;

namespace controles {

const QString ControleCoherence::message_sans_anomalie =
    QStringLiteral("Vraisemblablement aucune anomalie!! félicitations!!");
const QString ControleCoherence::message_anomalies =
    QStringLiteral("Vérification terminée, bon courage pour les corrections!!");

namespace {

const QString kNonNote = QStringLiteral("999999");

QString phrase_evenement(const QString& type) {
  const QString famille = domaine::famille_type_acte(type);
  if (famille == domaine::famille_ds) return QStringLiteral(":    Le décès a eu lieu ");
  if (famille == domaine::famille_bn) return QStringLiteral(":    La naissance a eu lieu ");
  return QStringLiteral(":    L'événement a eu lieu ");
}

// Years 1500 .. bound: the year part (characters 7 to 10) when numeric, else none.
std::optional<double> annee_de(const QString& date) {
  const QString a = Mid(date, 7, 4);
  if (!IsNumeric(a)) return std::nullopt;
  return Val(a);
}

}  // namespace

void laisse_apres_la_fin(Recordset& rs) {
  rs.moveLast();
  if (!rs.eof()) rs.moveNext();
}

ControleCoherence::ControleCoherence(ModulePartage& m, PrintSurface& sortie, const QString& mode,
                                     demarrage::Progression& p)
    : m_(m), sortie_(sortie), mode_(mode), progres_(p) {}

void ControleCoherence::ecrit(const QString& ligne) {
  // A name holding a line break stays on its report line; on paper a line too wide for the page
  // goes on at the left edge of the next one.
  sortie_.print(libelle::sur_une_ligne(ligne));
  ++lignes_;
}

VerdictDate ControleCoherence::date(const QString& texte, const QString& libelle, const ActeNomme& acte) {
  const VerdictDate v = controle_date(texte, sortie_, libelle, acte);
  if (v.ligne) ++lignes_;
  return v;
}

QString ControleCoherence::execute() {
  lignes_ = 0;
  actes_.clear();
  if (mode_ == QLatin1String("A")) {
    sortie_.endLine();
    sortie_.endLine();
  } else {
    sortie_.setCurrentY(500);
  }
  individus_ = 0;
  passe_actes();
  passe_individus();
  return lignes_ > 0 ? message_anomalies : message_sans_anomalie;
}

void ControleCoherence::passe_actes() {
  Database& base = *m_.base_en_cours;
  // Acts that have persons, from the index of the persons' act keys (each key once): the act pass
  // then asks no query per act.
  QSet<QString> avec_individus;
  {
    QString precedente;
    bool premiere = true;
    base.forEachRow(QStringLiteral("SELECT codacte FROM individus ORDER BY codacte COLLATE NOCASE"), {},
                    [&](const std::vector<Value>& l) {
                      const QString c = l[0].toString();
                      if (!premiere && c == precedente) return;
                      premiere = false;
                      precedente = c;
                      avec_individus.insert(c);
                    });
  }
  // Counted by the engine: the same number as a walk, without reading every row twice.
  const double total = m_.compte_actes();
  if (total <= 0) return;
  const QString sur = QStringLiteral(" actes controlés sur ") + Str(total);
  qint64 compteur = 0;
  // In the order of the key's index, the columns the checks read.
  base.forEachRow(
      QStringLiteral("SELECT clef, typeacte, dateacte, jev, dateven FROM actes ORDER BY clef COLLATE NOCASE"), {},
      [&](const std::vector<Value>& l) {
        const QString clef = l[0].toString();
        const ActeNomme acte{l[1].toString(), l[2].toString()};
        actes_.insert(clef, acte);

        const Value& jev = l[3];
        if (!jev.isNull() && jev.isNumeric()) {
          const double j = jev.toDouble();
          QString fin;
          if (j < 0)
            fin = QStringLiteral(" jours après l'enregistrement de l'acte  ");
          else if (j > 100 && j != 999999)
            fin = QStringLiteral(" jours avant l'enregistrement de l'acte  ");
          if (!fin.isEmpty())
            ecrit(debut_ligne(acte) + phrase_evenement(acte.typeacte) + Str(std::fabs(j)) + fin + l[4].toString());
        }

        date(acte.dateacte, QStringLiteral("acte"), acte);

        if (const auto annee = annee_de(acte.dateacte)) {
          if (*annee < 1500)
            ecrit(debut_ligne(acte) + QStringLiteral(":    La date de l'acte est inférieure à 1500   ") +
                  acte.dateacte);
          else if (*annee > 2012)
            ecrit(debut_ligne(acte) + QStringLiteral(":    La date de l'acte est supérieure à 2000   ") +
                  acte.dateacte);
        }

        // Comment acts have no persons.
        if (domaine::famille_type_acte(acte.typeacte) != domaine::famille_au && !avec_individus.contains(clef))
          ecrit(debut_ligne(acte) + QStringLiteral(":    Acte sans individus"));

        ++compteur;
        if (compteur >= total || progres_.message_voulu()) progres_.message(Str(compteur) + sur);
      });
  laisse_apres_la_fin(*m_.table_actes);
}

void ControleCoherence::charge_calendrier() {
  if (calendrier_charge_) return;
  calendrier_charge_ = true;
  Recordset& c = *m_.table_calrep;
  for (c.moveFirst(); !c.eof(); c.moveNext()) {
    const QString rep = c.text(QStringLiteral("datrep"));
    if (!calendrier_.contains(rep)) calendrier_.insert(rep, c.text(QStringLiteral("datgreg")));
  }
}

std::optional<QDate> ControleCoherence::jour_epoux(const QString& texte) {
  if (IsNumeric(Mid(texte, 4, 2))) return jour_calendrier(texte);
  charge_calendrier();
  const QString code = Mid(texte, 1, 2) + UCase(Mid(texte, 4, 2)) + UCase(Mid(texte, 7, 4));
  const auto it = calendrier_.constFind(code);
  if (it == calendrier_.constEnd()) return std::nullopt;
  return jour_calendrier(*it);
}

void ControleCoherence::passe_individus() {
  const double total = m_.base_en_cours->scalar(QStringLiteral("SELECT Count(*) FROM individus")).toDouble();
  if (total <= 0) return;
  const QString sur = QStringLiteral(" individus controlés sur ") + Str(total);
  // In the order of the key's index, the columns the checks read.
  m_.base_en_cours->forEachRow(
      QStringLiteral("SELECT codacte, datenais, datedeces, Typindiv, Prenom, Nom, ref FROM individus ORDER BY ref "
                     "COLLATE NOCASE"),
      {}, [&](const std::vector<Value>& l) {
        const QString codacte = l[0].toString();
        const QString datenais = l[1].toString();
        const QString datedeces = l[2].toString();
        const qint64 role = l[3].toLong();
        const auto it = actes_.constFind(codacte);
        const bool trouve = it != actes_.constEnd();
        // A person without act names its key's type letter and no date.
        const ActeNomme acte = trouve ? *it : ActeNomme{domaine::CleActe{codacte}.type(), QString()};
        const bool mariage = codacte.size() >= 7 && codacte.at(6) == QLatin1Char('M');

        // The verdict of the last date tested gates the range checks below.
        bool valide = true;
        if ((role == domaine::epoux || role == domaine::epouse) && (!datenais.isEmpty() || !datedeces.isEmpty())) {
          valide = date(datenais, QStringLiteral("naissance"), acte).valide;
          if (mariage && valide && !datenais.isEmpty() && trouve) {
            // Days that cannot be counted (an impossible act date, 29/02/1700) give no comparison.
            const auto naissance = jour_epoux(datenais);
            const auto jour_acte = jour_calendrier(acte.dateacte);
            if (naissance && jour_acte) {
              const qint64 age = naissance->daysTo(*jour_acte);
              if (age < 0)
                ecrit(debut_ligne(acte) +
                      QStringLiteral(":    L'âge d'un des époux est négatif. Il est né après son mariage ") + datenais);
              else if (age < 3653)
                ecrit(debut_ligne(acte) + QStringLiteral(":    L'âge d'un des époux est inférieur à 10 ans ") +
                      datenais);
            }
          }
          valide = date(datedeces, QStringLiteral("décès"), acte).valide;
          if (mariage && valide && !datedeces.isEmpty() && trouve) {
            const bool gregorien = IsNumeric(Mid(datedeces, 4, 2));
            const auto deces = jour_epoux(datedeces);
            const auto jour_acte = jour_calendrier(acte.dateacte);
            if (deces && jour_acte && jour_acte->daysTo(*deces) < 0)
              ecrit(debut_ligne(acte) +
                    (gregorien
                         ? QStringLiteral(":    L'âge d'un des époux est négatif. Il est décédé avant son mariage ")
                         : QStringLiteral(":    L'âge d'un individu est négatif. Il est décédé avant son mariage ")) +
                    datedeces);
          }
        }

        if (!datenais.isEmpty() && valide) {
          if (const auto annee = annee_de(datenais)) {
            if (*annee < 1500)
              ecrit(debut_ligne(acte) + QStringLiteral(":    La date de naissance est inférieure à 1500   ") +
                    datenais);
            else if (*annee > 2000)
              ecrit(debut_ligne(acte) + QStringLiteral(":    La date de naissance est supérieure à 2000   ") +
                    datenais);
          }
        }
        if (!datedeces.isEmpty() && valide) {
          if (const auto annee = annee_de(datedeces)) {
            if (*annee < 1500)
              ecrit(debut_ligne(acte) + QStringLiteral(":    La date de décès est inférieure à 1502   ") + datedeces);
            else if (*annee > 2000)
              ecrit(debut_ligne(acte) + QStringLiteral(":    La date de décès est supérieure à 2000   ") + datedeces);
          }
        }

        if (!trouve)
          ecrit(QStringLiteral("         L'individu ") + l[4].toString() + QStringLiteral(" ") + l[5].toString() +
                l[6].toString() + QStringLiteral(" n'est rattaché à aucun acte."));

        ++individus_;
        if (individus_ >= total || progres_.message_voulu()) progres_.message(Str(individus_) + sur);
      });
  laisse_apres_la_fin(*m_.table_individus);
}

}  // namespace controles
