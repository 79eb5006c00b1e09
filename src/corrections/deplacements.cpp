#include "corrections/deplacements.h"

#include "administration/entraide.h"
#include "demarrage/acte_en_cours.h"
#include "demarrage/domaine.h"
#include "demarrage/module.h"
#include "plateforme/donnees/recordset.h"
#include "plateforme/texte/litteral.h"
#include "plateforme/texte/vb.h"

using namespace vb;

namespace corrections {

namespace {

struct ActeMarque {
  QString clef, comacte, typeacte, annee;
};

// The acts whose mark is exactly "P" (the engine would also find "p"), in key order.
std::vector<ActeMarque> actes_marques(Database& b) {
  std::vector<ActeMarque> r;
  auto q = b.openQuery(
      QStringLiteral("SELECT clef, comacte, typeacte, annee, actif FROM actes WHERE actif = ? ORDER BY clef"),
      {Value(QStringLiteral("P"))});
  for (; !q->eof(); q->moveNext()) {
    if (q->text(QStringLiteral("actif")) != QLatin1String("P")) continue;
    r.push_back({q->text(QStringLiteral("clef")), q->text(QStringLiteral("comacte")),
                 q->text(QStringLiteral("typeacte")), q->text(QStringLiteral("annee"))});
  }
  return r;
}

// The pending-verification setting loses its "O" or "N"; a partial extraction's span stays.
void efface_verification(ModulePartage& m) {
  Recordset& t = *m.table_technique;
  t.seek(QStringLiteral("="), {Value(QStringLiteral("verifacte"))});
  if (t.noMatch()) return;
  const QString v = t.text(QStringLiteral("libelle"));
  if (v != QLatin1String("O") && v != QLatin1String("N")) return;
  t.edit();
  t.setField(QStringLiteral("libelle"), Value(QString()));
  t.update();
}

}  // namespace

BilanDeplacement deplace_actes_marques(ModulePartage& m, const QString& departement) {
  BilanDeplacement b;
  const QString pseudo = departement + QStringLiteral("000");
  if (const QString refus = demarrage::refus_acte_en_cours(m, demarrage::RefusActeEnCours::autre_chose);
      !refus.isEmpty()) {
    b.retient(demarrage::IssuePasse::refusee(refus));
    return b;
  }
  administration::OuvertureEntraide o = administration::ouvre_base_entraide(m, pseudo);
  if (!o.base) {
    b.retient(demarrage::IssuePasse::refusee(o.erreur + S(" Aucun acte n'a été transféré.")));
    return b;
  }
  if (const QString r = administration::refus_deplacement(*m.base_en_cours, *o.base); !r.isEmpty()) {
    b.retient(demarrage::IssuePasse::refusee(r + S(" Aucun acte n'a été transféré.")));
    return b;
  }
  QString erreur;      // the error of a base that stopped the moves
  bool aucun = false;  // it undid every move of the action
  Database& local = *m.base_en_cours;
  for (const ActeMarque& a : actes_marques(local)) {
    // The commune of the key: the act's own, whatever its comacte says.
    const QString commune = domaine::CleActe{a.clef}.commune();
    if (Left(commune, 2) != departement) {
      b.refus << a.clef + S(" : commune ") + commune + S(" hors du département ") + departement;
      continue;
    }
    const QString prefixe = domaine::CleActe::prefixe(pseudo, a.typeacte, a.annee);
    // Each act is a pass of its own, committed before the next one.
    bool sans_numero = false, deplace = false;
    const demarrage::IssuePasse issue = demarrage::execute_passe(
        m, QStringLiteral("Btn") + pseudo + QStringLiteral("_Click"),
        [&] {
          const int numero = administration::numero_suivant(*o.base, prefixe);
          if (numero > administration::kNumeroMaximum) {
            sans_numero = true;
            return;
          }
          administration::Destination d{domaine::CleActe::de(prefixe, numero).clef, a.comacte, true};
          deplace = administration::deplace_acte(local, *o.base, a.clef, d);
        },
        demarrage::Etendue::acte);
    if (!issue.faite()) {
      // This act stays whole in the local base; those moved before it stay moved, unless the failure
      // undid the whole action (disk full): then none is.
      erreur = a.clef + S(" : ") + issue.message;
      if (local.transactionLost()) {
        b.transferes = 0;
        aucun = true;
      }
      break;
    }
    if (sans_numero)
      b.refus << a.clef + S(" : plus aucun numéro libre pour ") + prefixe + S(" dans la base entraide");
    else if (deplace)
      ++b.transferes;
  }
  const demarrage::IssuePasse verification = demarrage::execute_passe(
      m, QStringLiteral("verifacte"),
      [&] {
        if (actes_marques(local).empty()) efface_verification(m);
      },
      demarrage::Etendue::acte);
  if (!verification.faite() && erreur.isEmpty()) erreur = verification.message;
  o.base->close();

  QString t = S("Terminé!!!") + Str(b.transferes) + S(" actes transférés!!");
  if (!b.refus.isEmpty())
    t += S("\n\nCes actes restent dans votre base, toujours sélectionnés :\n") + b.refus.join(QLatin1Char('\n'));
  if (!erreur.isEmpty())
    t += (aucun ? S("\n\nLe transfert s'est arrêté sur une erreur de la base ; aucun acte n'a été "
                    "transféré :\n")
                : S("\n\nLe transfert s'est arrêté sur une erreur de la base ; cet acte et les suivants "
                    "restent dans votre base :\n")) +
         erreur;
  if (erreur.isEmpty())
    b.message = t;
  else
    b.retient(demarrage::IssuePasse::echouee(t));
  return b;
}

}  // namespace corrections
