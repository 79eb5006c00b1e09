/*
 * Rewrites columns of the individus table in bulk, with small text functions deciding what a value
 * becomes. The three tools share one shape: a Bilan captured by reference counts the changes
 * inside the function handed to revision::passe, then takes in the outcome of that pass through
 * retient once it has returned. formatage_ages and majuscules_noms walk a recordset and edit it in
 * place, while veuvages_deces asks its two questions before the pass starts, gathers its rows
 * first and writes them with separate UPDATE statements.
 */
#include "corrections/outils.h"

#include <QRegularExpression>
#include <utility>
#include <vector>

#include "demarrage/issue_passe.h"
#include "demarrage/module.h"
#include "demarrage/noms_portes.h"
#include "plateforme/donnees/database.h"
#include "plateforme/donnees/recordset.h"
#include "plateforme/texte/vb.h"
#include "revision/progression.h"

using namespace vb;

namespace corrections {

std::optional<QString> age_en_toutes_lettres(const QString& age) {
  // The whole text: a count, blanks, the unit letter, then nothing, a point or the rest of the
  // unit's own word.
  static const QRegularExpression forme(
      QStringLiteral("^([0-9]+) *(?:(h)(?:\\.|eures?)?|(m)(?:\\.|ois)?|(j)(?:\\.|ours?)?)$"),
      QRegularExpression::CaseInsensitiveOption);
  // Outer blanks go before the match, so " 5h " gives "5 heures". The anchors then make any
  // further word fail, as in "1 mois et 3 jours".
  const QRegularExpressionMatch r = forme.match(Trim(age));
  if (!r.hasMatch()) return std::nullopt;
  const QString compte = r.captured(1);
  // Compared as text, not as a number: "1" takes the singular, while "01" and "0" keep their
  // digits and give "01 heures" and "0 heures".
  const bool un = compte == QLatin1String("1");
  // The units are alternatives, so a match fills exactly one of groups 2 to 4. With 2 and 3 empty
  // the unit can only be the day, which the last return relies on.
  if (!r.captured(2).isEmpty()) return compte + (un ? QStringLiteral(" heure") : QStringLiteral(" heures"));
  if (!r.captured(3).isEmpty()) return compte + QStringLiteral(" mois");
  return compte + (un ? QStringLiteral(" jour") : QStringLiteral(" jours"));
}

std::optional<QString> nom_en_majuscules(const QString& nom) {
  // The position counts from 1 and falls on the first point of the marker. In "Dupont...(Marie)"
  // it is 7: the left part "Dupont." becomes "DUPONT." and the rest, from 8, becomes "..(marie)".
  const int p = InStr(nom, QStringLiteral("...("));
  if (p == 0) return std::nullopt;
  const QString r = UCase(Left(nom, p)) + LCase(Mid(nom, p + 1));
  // A name already in this form counts as unchanged, so running the tool twice writes nothing the
  // second time.
  if (r == nom) return std::nullopt;
  return r;
}

Texte texte_lu(const Value& v) {
  // Null is kept apart from an empty text, which comes back as a present but empty string.
  if (v.isNull()) return std::nullopt;
  return v.toString();
}

Value valeur_ecrite(const Texte& t) { return t ? Value(*t) : Value(); }

int taille_colonne(const std::vector<FieldDef>& colonnes, const char* nom) {
  for (const FieldDef& f : colonnes)
    if (f.name.compare(QLatin1String(nom), Qt::CaseInsensitive) == 0) return f.size;
  return 0;
}

revision::Bilan formatage_ages(ModulePartage& m, revision::Progression& p) {
  revision::Bilan b;
  Database& base = *m.base_en_cours;
  const revision::IssuePasse issue = revision::passe(
      m, p, QStringLiteral("La mise en forme des âges n'a pas été faite"), [&](revision::Progression& avance) {
        avance.ouvre(QStringLiteral("Mise en forme des âges en cours"), QString());
        // Read once, before the walk. A size of 0 means no known limit, and the length test below
        // is then skipped.
        const int taille = taille_colonne(base.fields(QStringLiteral("individus")), "age");
        QStringList trop_longs;
        // The comparison leaves out Null ages as well as empty ones, since SQL does not hold Null
        // to be different from a value.
        auto q = base.openQuery(QStringLiteral("SELECT ref, age FROM individus WHERE age <> ?"), {Value(QString())});
        const qint64 total = q->count();
        qint64 compteur = 0;
        for (; !q->eof(); q->moveNext()) {
          const QString age = q->text(QStringLiteral("age"));
          const std::optional<QString> nouveau = age_en_toutes_lettres(age);
          // An age such as "10 jours" matches the pattern and comes back identical; without this
          // second test it would be written and counted for nothing.
          if (nouveau && *nouveau != age) {
            if (taille > 0 && nouveau->size() > taille) {
              trop_longs << q->text(QStringLiteral("ref")) + QStringLiteral(" : ") + age;
            } else {
              q->edit();
              q->setField(QStringLiteral("age"), Value(*nouveau));
              q->update();
              ++b.modifications;
            }
          }
          ++compteur;
          // The last row forces a message whatever message_voulu says, so the final count is
          // shown. The counter takes in rows left unchanged too.
          if (compteur == total || avance.message_voulu())
            avance.message(Str(compteur) + QStringLiteral(" Enregistrements mis en forme sur ") + Str(total));
        }
        if (!trop_longs.isEmpty()) {
          b.message =
              QStringLiteral("Ces âges, trop longs une fois écrits en toutes lettres, sont restés tels quels :\n") +
              trop_longs.join(QLatin1Char('\n'));
          avance.information(b.message);
        }
      });
  b.retient(issue);
  return b;
}

revision::Bilan majuscules_noms(ModulePartage& m, revision::Progression& p) {
  revision::Bilan b;
  Database& base = *m.base_en_cours;
  const revision::IssuePasse issue = revision::passe(
      m, p, QStringLiteral("La mise en majuscule des noms n'a pas été faite"), [&](revision::Progression& avance) {
        avance.ouvre(QStringLiteral("Mise en majuscule des noms"), QStringLiteral("Patience!! Traitement en cours!!!"));
        // Most surnames may change: counted again once done rather than one by one.
        demarrage::sans_comptes_noms(base, [&] {
          auto q = base.openQuery(QStringLiteral("SELECT ref, Nom FROM individus"));
          for (; !q->eof(); q->moveNext()) {
            const std::optional<QString> nouveau = nom_en_majuscules(q->text(QStringLiteral("Nom")));
            if (!nouveau) continue;
            q->edit();
            q->setField(QStringLiteral("Nom"), Value(*nouveau));
            q->update();
            ++b.modifications;
          }
        });
      });
  b.retient(issue);
  return b;
}

// The match is exact, capitals included: "v1" or " V" fails, so the caller must trim and
// capitalise first.
bool code_veuvage(const QString& code) {
  static const QStringList codes = {
      QStringLiteral("V"), QStringLiteral("V1"), QStringLiteral("V2"), QStringLiteral("V3"), QStringLiteral("VD"),
      QStringLiteral("E"), QStringLiteral("E1"), QStringLiteral("E2"), QStringLiteral("E3"), QStringLiteral("ED")};
  return codes.contains(code);
}

revision::Bilan veuvages_deces(ModulePartage& m, revision::Progression& p,
                               const std::function<std::optional<QString>(const QString& invite)>& demande) {
  revision::Bilan b;
  Database& base = *m.base_en_cours;
  // An empty text would take every person without a comment.
  const std::optional<QString> texte = demande(QStringLiteral("Quel texte"));
  if (!texte || texte->isEmpty()) {
    b.retient(revision::IssuePasse::refusee({}));
    return b;
  }
  const std::optional<QString> reponse = demande(QStringLiteral("Remplacé par dans veuvage défunt"));
  if (!reponse) {
    b.retient(revision::IssuePasse::refusee({}));
    return b;
  }
  // Typed as " v1 ", the answer is tested and stored as "V1". An empty answer is not a
  // cancellation: it goes on to the test and is refused with the message, which quotes the text as
  // typed.
  const QString veuvage = UCase(Trim(*reponse));
  if (!code_veuvage(veuvage)) {
    b.retient(revision::IssuePasse::refusee(
        QStringLiteral("« ") + *reponse +
        QStringLiteral(" » n'est pas un code de veuvage (V, V1, V2, V3, VD, E, E1, E2, E3 ou ED). "
                       "Aucune modification n'a été faite.")));
    p.information(b.message);
    return b;
  }
  const revision::IssuePasse issue = revision::passe(
      m, p, QStringLiteral("L'extraction des veuvages n'a pas été faite"), [&](revision::Progression& avance) {
        // The wait window once both questions are answered.
        avance.ouvre(QStringLiteral("Extraction des veuvages"), QStringLiteral("Extraction en cours"));
        // A walk of every person, then a few rows written: the engine's small cache.
        const demarrage::CacheParcours cache(base);
        // The bearers read whole before writing: a write in the table walked makes the walk read
        // its rows again.
        std::vector<std::pair<Value, QString>> porteurs;  // the bearer's ref, the deceased's
        {
          // The enclosing block ends the life of the recordset before the first UPDATE below runs.
          auto q =
              base.openQuery(QStringLiteral("SELECT ref, codacte FROM individus WHERE comment = ?"), {Value(*texte)});
          // A person's ref is its act's key followed by its role, so codacte with "4" appended is
          // the ref of the deceased in the bearer's own act.
          for (; !q->eof(); q->moveNext())
            porteurs.emplace_back(q->field(QStringLiteral("ref")),
                                  q->text(QStringLiteral("codacte")) + QStringLiteral("4"));
        }
        const qint64 total = static_cast<qint64>(porteurs.size());
        qint64 compteur = 0;
        for (const auto& [porteur, defunt] : porteurs) {
          // The deceased is written first and the number of rows touched decides the rest: when
          // the act has no person in role 4, the bearer keeps its comment and is not counted.
          // Clearing the comment first would lose the text with no widowhood recorded.
          if (base.execute(QStringLiteral("UPDATE individus SET veuvage = ? WHERE ref = ?"),
                           {Value(veuvage), Value(defunt)}) > 0) {
            base.execute(QStringLiteral("UPDATE individus SET comment = ? WHERE ref = ?"), {Value(QString()), porteur});
            ++b.modifications;
          }
          ++compteur;
          if (compteur == total || avance.message_voulu())
            avance.message(revision::enregistrements_parcourus(compteur, total, b.modifications));
        }
      });
  b.retient(issue);
  return b;
}

}  // namespace corrections
