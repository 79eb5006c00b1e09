#include "controles/coherence.h"

#include <algorithm>
#include <cmath>

#include "demarrage/domaine.h"
#include "demarrage/module.h"
#include "demarrage/progression.h"
#include "libelle/page_imprimee.h"
#include "plateforme/donnees/database.h"
#include "plateforme/donnees/ordre_textes.h"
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
  // Most dates are "jj/mm/aaaa": four ASCII digits are their own value.
  if (date.size() >= 10) {
    int a = 0;
    for (int i = 6; i < 10 && a >= 0; ++i) {
      const char16_t c = date[i].unicode();
      a = c >= u'0' && c <= u'9' ? a * 10 + (c - u'0') : -1;
    }
    if (a >= 0) return a;
  }
  const QString a = Mid(date, 7, 4);
  if (!IsNumeric(a)) return std::nullopt;
  return Val(a);
}

// Key columns hold texts (their affinity makes every value one) or Null, which comes first.
bool avant(bool nulle_a, QByteArrayView a, bool nulle_b, QByteArrayView b) {
  if (nulle_a || nulle_b) return nulle_a && !nulle_b;
  return compareEngineNoCase(a, b) < 0;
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

QString ControleCoherence::execute() {
  lignes_ = 0;
  actes_.clear();
  cles_ = {};
  premiers_.clear();
  blocs_ = {};
  lignes_actes_.clear();
  lignes_individus_.clear();
  if (mode_ == QLatin1String("A")) {
    sortie_.endLine();
    sortie_.endLine();
  } else {
    sortie_.setCurrentY(500);
  }
  individus_ = 0;
  passe_actes();
  passe_individus();
  ecrit_lignes();
  return lignes_ > 0 ? message_anomalies : message_sans_anomalie;
}

const char* ControleCoherence::garde(QByteArrayView clef, QByteArrayView type, QByteArrayView date) {
  char* debut = blocs_.place(clef.size() + type.size() + date.size());
  char* p = std::copy(clef.begin(), clef.end(), debut);
  p = std::copy(type.begin(), type.end(), p);
  std::copy(date.begin(), date.end(), p);
  return debut;
}

ActeNomme ControleCoherence::nomme(qint32 i) const {
  const ActeLu& a = actes_[i];
  return {QString::fromUtf8(a.texte + a.n_clef, a.n_type), QString::fromUtf8(a.texte + a.n_clef + a.n_type, a.n_date)};
}

QByteArrayView ControleCoherence::clef(qint32 i) const { return {actes_[i].texte, actes_[i].n_clef}; }

void ControleCoherence::passe_actes() {
  Database& base = *m_.base_en_cours;
  // Counted by the engine: the same number as a walk, without reading every row twice.
  const double total = m_.compte_actes();
  if (total <= 0) return;
  const QString sur = QStringLiteral(" actes controlés sur ") + Str(total);
  actes_.reserve(static_cast<size_t>(total));
  cles_.reserve(static_cast<qsizetype>(total));
  qint64 compteur = 0;
  // The columns the checks read, in the order of the rows on file (a walk of the key's index would
  // fetch each row from elsewhere in the file); texts made only for a line.
  base.forEachRawRow(
      QStringLiteral("SELECT clef, typeacte, dateacte, jev, dateven FROM actes"), {}, [&](const Database::RawRow& l) {
        const QByteArrayView c = l.utf8(0), t = l.utf8(1), d = l.utf8(2);
        const qint32 i = static_cast<qint32>(actes_.size());
        const char* texte = garde(c, t, d);
        ActeLu a{texte, static_cast<qint32>(c.size()), static_cast<qint32>(t.size()), static_cast<qint32>(d.size()), i};
        a.clef_nulle = l.isNull(0);
        a.commentaire = t == QByteArrayView("Z");
        const QByteArrayView clef(texte, c.size());
        if (const qint32 n = cles_.numero(clef); n < static_cast<qint32>(premiers_.size()))
          a.premier = premiers_[static_cast<size_t>(n)];
        else
          premiers_.push_back(i);
        actes_.push_back(a);
        actes_[a.premier].dernier = i;

        const QString dateacte = QString::fromUtf8(d);
        const Value jev = l.value(3);
        if (!jev.isNull() && jev.isNumeric()) {
          const double j = jev.toDouble();
          QString fin;
          if (j < 0)
            fin = QStringLiteral(" jours après l'enregistrement de l'acte  ");
          else if (j > 100 && j != 999999)
            fin = QStringLiteral(" jours avant l'enregistrement de l'acte  ");
          if (!fin.isEmpty()) {
            const ActeNomme acte = nomme(i);
            lignes_actes_.emplace_back(i, debut_ligne(acte) + phrase_evenement(acte.typeacte) + Str(std::fabs(j)) +
                                              fin + l.value(4).toString());
          }
        }

        bool testable = false;
        const QString raison = raison_date(dateacte, testable);
        if (!raison.isEmpty())
          lignes_actes_.emplace_back(i, ligne_date_refusee(nomme(i), QStringLiteral("acte"), raison, dateacte));

        if (const auto annee = annee_de(dateacte)) {
          if (*annee < 1500)
            lignes_actes_.emplace_back(
                i,
                debut_ligne(nomme(i)) + QStringLiteral(":    La date de l'acte est inférieure à 1500   ") + dateacte);
          else if (*annee > 2012)
            lignes_actes_.emplace_back(
                i,
                debut_ligne(nomme(i)) + QStringLiteral(":    La date de l'acte est supérieure à 2000   ") + dateacte);
        }

        ++compteur;
        if (compteur >= total || progres_.message_voulu()) progres_.message(Str(compteur) + sur);
      });
  laisse_apres_la_fin(*m_.table_actes);
}

void ControleCoherence::ecrit_lignes() {
  for (qint32 i = 0; i < static_cast<qint32>(actes_.size()); ++i) {
    const ActeLu& a = actes_[i];
    if (!a.commentaire && !actes_[a.premier].individus)
      lignes_actes_.emplace_back(i, debut_ligne(nomme(i)) + QStringLiteral(":    Acte sans individus"));
  }
  // In the order of the key, then of the rows on file; an act's lines as they were made.
  std::stable_sort(lignes_actes_.begin(), lignes_actes_.end(), [this](const auto& x, const auto& y) {
    const ActeLu &a = actes_[x.first], &b = actes_[y.first];
    const QByteArrayView ca(a.texte, a.n_clef), cb(b.texte, b.n_clef);
    if (avant(a.clef_nulle, ca, b.clef_nulle, cb)) return true;
    if (avant(b.clef_nulle, cb, a.clef_nulle, ca)) return false;
    return x.first < y.first;
  });
  std::stable_sort(
      lignes_individus_.begin(), lignes_individus_.end(),
      [](const LigneIndividu& a, const LigneIndividu& b) { return avant(a.ref_nulle, a.ref, b.ref_nulle, b.ref); });
  for (const auto& l : lignes_actes_) ecrit(l.second);
  for (const LigneIndividu& l : lignes_individus_) ecrit(l.ligne);
  lignes_actes_.clear();
  lignes_individus_.clear();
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
  // A person with a date, or without act: the checks on its texts.
  const auto controle = [&](const Database::RawRow& l, qint32 premier) {
    const auto ecrit = [&](const QString& ligne) {
      lignes_individus_.push_back({l.isNull(6), l.utf8(6).toByteArray(), ligne});
    };
    const QString codacte = QString::fromUtf8(l.utf8(0));
    const QString datenais = QString::fromUtf8(l.utf8(1));
    const QString datedeces = QString::fromUtf8(l.utf8(2));
    const qint64 role = l.value(3).toLong();
    const bool trouve = premier >= 0;
    // A person without act names its key's type letter and no date.
    const ActeNomme acte =
        trouve ? nomme(actes_[premier].dernier) : ActeNomme{domaine::CleActe{codacte}.type(), QString()};
    const bool mariage = codacte.size() >= 7 && codacte.at(6) == QLatin1Char('M');
    const auto date = [&](const QString& texte, const QString& libelle) {
      QString ligne;
      const VerdictDate v = juge_date(texte, libelle, acte, ligne);
      if (v.ligne) ecrit(ligne);
      return v;
    };
    // The verdict of the last date tested gates the range checks below.
    bool valide = true;
    if ((role == domaine::epoux || role == domaine::epouse) && (!datenais.isEmpty() || !datedeces.isEmpty())) {
      valide = date(datenais, QStringLiteral("naissance")).valide;
      if (mariage && valide && !datenais.isEmpty() && trouve) {
        // Days that cannot be counted (an impossible act date, 29/02/1700) give no comparison.
        const auto naissance = jour_epoux(datenais);
        const auto jour = jour_calendrier(acte.dateacte);
        if (naissance && jour) {
          const qint64 age = naissance->daysTo(*jour);
          if (age < 0)
            ecrit(debut_ligne(acte) +
                  QStringLiteral(":    L'âge d'un des époux est négatif. Il est né après son mariage ") + datenais);
          else if (age < 3653)
            ecrit(debut_ligne(acte) + QStringLiteral(":    L'âge d'un des époux est inférieur à 10 ans ") + datenais);
        }
      }
      valide = date(datedeces, QStringLiteral("décès")).valide;
      if (mariage && valide && !datedeces.isEmpty() && trouve) {
        const bool gregorien = IsNumeric(Mid(datedeces, 4, 2));
        const auto deces = jour_epoux(datedeces);
        const auto jour = jour_calendrier(acte.dateacte);
        if (deces && jour && jour->daysTo(*deces) < 0)
          ecrit(debut_ligne(acte) +
                (gregorien ? QStringLiteral(":    L'âge d'un des époux est négatif. Il est décédé avant son mariage ")
                           : QStringLiteral(":    L'âge d'un individu est négatif. Il est décédé avant son mariage ")) +
                datedeces);
      }
    }

    // A year outside the registers' centuries, the date as the person's row holds it.
    const auto hors_bornes = [&](const QString& d, const QString& avant, const QString& apres) {
      if (d.isEmpty() || !valide) return;
      if (const auto annee = annee_de(d)) {
        if (*annee < 1500)
          ecrit(debut_ligne(acte) + avant + d);
        else if (*annee > 2000)
          ecrit(debut_ligne(acte) + apres + d);
      }
    };
    hors_bornes(datenais, QStringLiteral(":    La date de naissance est inférieure à 1500   "),
                QStringLiteral(":    La date de naissance est supérieure à 2000   "));
    hors_bornes(datedeces, QStringLiteral(":    La date de décès est inférieure à 1502   "),
                QStringLiteral(":    La date de décès est supérieure à 2000   "));

    if (!trouve)
      ecrit(QStringLiteral("         L'individu ") + QString::fromUtf8(l.utf8(4)) + QStringLiteral(" ") +
            QString::fromUtf8(l.utf8(5)) + QString::fromUtf8(l.utf8(6)) +
            QStringLiteral(" n'est rattaché à aucun acte."));
  };
  qint32 precedent = -1;
  // The columns the checks read, in the order of the rows on file.
  m_.base_en_cours->forEachRawRow(
      QStringLiteral("SELECT codacte, datenais, datedeces, Typindiv, Prenom, Nom, ref FROM individus"), {},
      [&](const Database::RawRow& l) {
        // The persons of an act mostly follow one another on file: the key of the last one found is
        // tried first.
        const QByteArrayView codacte = l.utf8(0);
        qint32 premier = -1;
        if (precedent >= 0 && codacte == QByteArrayView(actes_[precedent].texte, actes_[precedent].n_clef)) {
          premier = precedent;
        } else if (const qint32 n = cles_.trouve(codacte); n >= 0) {
          premier = precedent = premiers_[static_cast<size_t>(n)];
          actes_[premier].individus = true;
        }
        // Most persons have an act and no date: nothing to check, no text to make.
        if (premier < 0 || !l.utf8(1).isEmpty() || !l.utf8(2).isEmpty()) controle(l, premier);
        ++individus_;
        if (individus_ >= total || progres_.message_voulu()) progres_.message(Str(individus_) + sur);
      });
  laisse_apres_la_fin(*m_.table_individus);
}

}  // namespace controles
