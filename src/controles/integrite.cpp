/*
 * Checks the persons and acts of the open base against its lookup tables and writes a report line
 * for an anomaly found. execute() first loads communes, places, trades and kinships into memory,
 * then walks the persons by ref and the acts by clef. Lines go through ligne(), which also counts
 * them, so the progress messages, the returned total and the closing message rest on one counter.
 * The person pass writes to the base too, re-casing some family names, so execute_en_une_passe()
 * is the entry that keeps those changes together. deux_communes() stands apart, as a guard the
 * launchers call before a run.
 */
#include "controles/integrite.h"

#include <QHash>
#include <QSet>

#include "controles/coherence.h"
#include "demarrage/domaine.h"
#include "demarrage/module.h"
#include "demarrage/progression.h"
#include "demarrage/tables_actes.h"
#include "libelle/page_imprimee.h"
#include "plateforme/donnees/database.h"
#include "plateforme/donnees/recordset.h"
#include "plateforme/ihm/surface.h"
#include "plateforme/texte/vb.h"

using namespace vb;

namespace controles {

// Counts the acts whose commune differs from the first one's and stops at yes or no. A base
// without acts gives false. Later acts with a NULL commune are not counted, since in SQL NULL <>
// value is not true.
bool deux_communes(ModulePartage& m) {
  const auto premier = demarrage::premier_acte(*m.base_en_cours);
  if (!premier) return false;
  // The first act in key order names the commune; a missing commune compares with nothing.
  const Value premiere = premier->comacte;
  if (premiere.isNull()) return false;
  return m.base_en_cours->scalar(QStringLiteral("SELECT Count(*) FROM actes WHERE comacte <> ?"), {premiere}).toLong() >
         0;
}

namespace {

// What the person pass needs of a place, worked out once at loading so that no commune is looked
// up again per person.
struct Lieu {
  QString libelle;
  bool commune_connue = false;
};

struct TextesLieu {
  const char* champ;
  QString inexistant, libre, commune;
};

// The rows must stay in the order of the last four columns of the person query: the loop pairs
// textes_lieux[i] with l[LIEUX + i]. Moving a row alone would print the wording of another field.
const TextesLieu textes_lieux[] = {
    {"domicile", QStringLiteral(" code lieu du domicile inexistant dans la table lieux"),
     QStringLiteral(" libelle lieu du domicile = "),
     QStringLiteral(" code lieu du domicile avec commune inexistante dans la table lieux")},
    {"lieunais", QStringLiteral(" code lieu de naissance inexistant dans la table lieux"),
     QStringLiteral(" libelle lieu de naissance = "),
     QStringLiteral(" code lieu du lieu de naissance avec commune inexistante dans la table lieux")},
    {"lieudeces", QStringLiteral(" code lieu de décès inexistant dans la table lieux"),
     QStringLiteral(" libelle lieu de décès = "),
     QStringLiteral(" code lieu du lieu de décès avec commune inexistante dans la table lieux")},
    {"origine", QStringLiteral(" code lieu d'origine inexistant dans la table lieux"),
     QStringLiteral(" libelle lieu origine = "),
     QStringLiteral(" code lieu du lieu d'origine avec commune inexistante dans la table lieux")},
};

// A code under test: above 0; Null, 0 and below mean no code.
std::optional<qint64> code_de(const Value& v) {
  if (v.isNull() || v.toDouble() <= 0) return std::nullopt;
  return v.toLong();
}

// Walks the whole recordset and so moves its cursor to the end. If a code occurs twice, the later
// label replaces the earlier one.
QHash<qint64, QString> libelles(Recordset& rs) {
  QHash<qint64, QString> h;
  for (rs.moveFirst(); !rs.eof(); rs.moveNext())
    h.insert(rs.field(QStringLiteral("code")).toLong(), rs.text(QStringLiteral("libelle")));
  return h;
}

}  // namespace

ControleIntegrite::ControleIntegrite(ModulePartage& m, PrintSurface& sortie, demarrage::Progression& p)
    : m_(m), sortie_(sortie), progres_(p) {}

// Both parts share a report line: the first is printed with stay set, the tab moves to 60, and the
// second print ends the line. Going round this method would leave the line out of the count.
void ControleIntegrite::ligne(const QString& premiere, const QString& seconde) {
  // A name holding a line break (written by another program) stays on its report line.
  sortie_.print(libelle::sur_une_ligne(premiere), true);
  sortie_.tab(60);
  sortie_.print(libelle::sur_une_ligne(seconde));
  ++anomalies_;
}

// Zero falls through to the congratulation; the singular has its own sentence because verb endings
// and pronoun change too, not just the noun.
QString ControleIntegrite::message_final(long long n) {
  if (n > 1)
    return QStringLiteral("Il existe ") + Str(static_cast<qint64>(n)) +
           QStringLiteral(" anomalies. Vous devez les corriger avant toute autre opération!!");
  if (n == 1)
    return QStringLiteral("Il existe ") + Str(1) +
           QStringLiteral(" anomalie. Vous devez la corriger avant toute autre opération!!");
  return QStringLiteral("Il n'existe aucune anomalie. Beau travail!!");
}

// The lambda assigns `anomalies` after execute() has returned, so a run broken off by an exception
// leaves the caller's value as it was.
demarrage::IssuePasse ControleIntegrite::execute_en_une_passe(long long& anomalies) {
  return demarrage::execute_passe(m_, QStringLiteral("Btnintegrite_Click"), [&] { anomalies = execute(); });
}

long long ControleIntegrite::execute() {
  anomalies_ = 0;
  qint64 compteur = 0;
  // The lookup tables are small: read once, each code is then found without a query.
  QSet<QString> communes;
  for (m_.table_commune->moveFirst(); !m_.table_commune->eof(); m_.table_commune->moveNext())
    communes.insert(m_.table_commune->text(QStringLiteral("code")));
  QHash<qint64, Lieu> lieux;
  {
    Recordset& l = *m_.table_lieux;
    for (l.moveFirst(); !l.eof(); l.moveNext()) {
      const Value cc = l.field(QStringLiteral("codeCom"));
      // A place whose codeCom is NULL counts as one with an unknown commune, so it yields a line
      // for a person using it, just like a codeCom absent from the commune table.
      lieux.insert(l.field(QStringLiteral("code")).toLong(),
                   Lieu{l.text(QStringLiteral("libelle")), !cc.isNull() && communes.contains(cc.toString())});
    }
  }
  const QHash<qint64, QString> metiers = libelles(*m_.table_metier);
  const QHash<qint64, QString> parentes = libelles(*m_.table_parente);

  Database& base = *m_.base_en_cours;
  const double total = base.scalar(QStringLiteral("SELECT Count(*) FROM individus")).toDouble();
  // In the order of the key's index, the columns the checks read.
  enum : int { ROWID, REF, NOM, PRENOM, METIER, PARENTE, CODACTE, ROLE, SEXE, LIEUX };
  // The enum and the SELECT must change together. LIEUX is 9, so i = 2 reads l[11], lieudeces, and
  // takes the third row of textes_lieux.
  base.forEachRow(
      QStringLiteral("SELECT rowid, ref, Nom, Prenom, metier, parente, codacte, Typindiv, Sexe, domicile, lieunais, "
                     "lieudeces, origine FROM individus ORDER BY ref COLLATE NOCASE"),
      {}, [&](const std::vector<Value>& l) {
        const QString ref = l[REF].toString();
        QString nom = l[NOM].toString();
        const int p = nom.contains(QLatin1String("...(")) ? InStr(nom, QStringLiteral("...(")) : 0;
        if (p >= 1) {
          // InStr counts from 1 and the cut falls after the first dot. For "Dupont...(Veuve)" p is
          // 7: "Dupont." becomes "DUPONT." and "..(Veuve)" becomes "..(veuve)", giving
          // "DUPONT...(veuve)". The dots have no case, so cutting among them changes nothing.
          nom = UCase(Left(nom, p)) + LCase(Mid(nom, p + 1));
          // A name already in this form is not written again, so a second run leaves it alone. The
          // update touches Nom and not ref, the column that orders the pass. Report lines for this
          // person use the re-cased name.
          if (nom != l[NOM].toString())
            base.execute(QStringLiteral("UPDATE individus SET Nom = ? WHERE rowid = ?"), {Value(nom), l[ROWID]});
        }
        const QString prenom = l[PRENOM].toString();
        // The first part of a line, made only when a line is written.
        auto premiere = [&] { return ref + QStringLiteral("  ") + nom + QStringLiteral(" ") + prenom; };

        for (int i = 0; i < 4; ++i) {
          const TextesLieu& t = textes_lieux[i];
          const auto code = code_de(l[LIEUX + i]);
          // No code is not an anomaly: the field was simply left unfilled.
          if (!code) continue;
          const auto it = lieux.constFind(*code);
          if (it == lieux.constEnd()) {
            ligne(premiere(), QString::number(*code) + t.inexistant);
            continue;
          }
          // The whole label must be "libre" here, in either case, while trades and kinships are
          // judged on their first five letters: "Libre 3" is reported as a trade but not as a
          // place. This test and the commune test below are independent, so one place can give two
          // lines.
          if (LCase(it->libelle) == QLatin1String("libre"))
            ligne(premiere(), QString::number(*code) + t.libre + it->libelle);
          if (!it->commune_connue) ligne(premiere(), QString::number(*code) + t.commune);
        }
        if (const auto code = code_de(l[METIER])) {
          const auto it = metiers.constFind(*code);
          if (it == metiers.constEnd())
            ligne(premiere(), QString::number(*code) + QStringLiteral(" code metier inexistant dans la table metier"));
          else if (LCase(Left(*it, 5)) == QLatin1String("libre"))
            ligne(premiere(), QString::number(*code) + QStringLiteral(" libelle metier = ") + *it);
        }
        if (const auto code = code_de(l[PARENTE])) {
          const auto it = parentes.constFind(*code);
          if (it == parentes.constEnd())
            ligne(premiere(),
                  QString::number(*code) + QStringLiteral(" code parenté inexistant dans la table parenté"));
          else if (LCase(Left(*it, 5)) == QLatin1String("libre"))
            ligne(premiere(), QString::number(*code) + QStringLiteral(" libelle parenté = ") + *it);
        }
        const Value& codacte = l[CODACTE];
        auto debut_cle = [&] { return ref + QStringLiteral("  ") + codacte.toString() + QStringLiteral(" ") + prenom; };
        // The expected key is derived from the person's own ref, without looking the act up in the
        // actes table. A NULL codacte is passed over. The line shows codacte where the other lines
        // show the name, so the two keys can be compared.
        if (!codacte.isNull() && codacte.toString() != domaine::CleActe::de_reference(ref).clef)
          ligne(debut_cle(), QStringLiteral(" Référence de l'acte différente de celle des individus"));
        const Value& role = l[ROLE];
        if (!role.isNull() && (role.toLong() == domaine::enfant || role.toLong() == domaine::decede) &&
            l[SEXE].isEmpty())
          ligne(debut_cle(), QStringLiteral(" Pas de sexe pour cet individu!!"));

        ++compteur;
        // The first test forces the closing count out even when the progress window wants no
        // message: with 250 persons, number 250 is told whatever message_voulu() would answer.
        if (compteur >= total || progres_.message_voulu())
          progres_.message(Str(compteur) + QStringLiteral(" Enregistrements vérifiés!! dont ") +
                           Str(static_cast<qint64>(anomalies_)) + QStringLiteral(" anomalies contatée(s)"));
      });
  laisse_apres_la_fin(*m_.table_individus);

  base.forEachRow(
      QStringLiteral("SELECT clef, comacte, lieueven, typeacte, notaire FROM actes ORDER BY clef COLLATE NOCASE"), {},
      [&](const std::vector<Value>& l) {
        const QString clef = l[0].toString();
        const Value& comacte = l[1];
        // NULL and "0" both stand for no commune and are accepted. Codes are compared as text, the
        // form in which the set was loaded. This check, the next one and the notary check are
        // independent, so one act can give three lines.
        if (!comacte.isNull() && !communes.contains(comacte.toString()) && comacte.toString() != QLatin1String("0"))
          ligne(clef, comacte.toString() + QStringLiteral(" code commune acte non repris dans la table des communes"));
        const Value& lieueven = l[2];
        if (!lieueven.isNull() && !communes.contains(lieueven.toString()) && lieueven.toString() != QLatin1String("0"))
          ligne(clef,
                lieueven.toString() + QStringLiteral(" code commune evenement non repris dans la table des communes"));
        if (l[3].toString() == QLatin1String("Z") && l[4].isEmpty())
          ligne(clef, QStringLiteral(" le champ notaire d'un acte commentaire n'est pas complété"));
      });
  laisse_apres_la_fin(*m_.table_actes);
  return anomalies_;
}

}  // namespace controles
