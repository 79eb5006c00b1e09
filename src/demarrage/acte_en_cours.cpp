/*
 * Tells the user that an act still sits in the working tables and must be finished before the
 * requested action. refus_acte_en_cours joins the wording chosen by message_acte_en_cours to the
 * line acte_en_cours_nomme builds from transactes and the label tables. The returned text doubles
 * as the verdict: empty lets the caller go on.
 */
#include "demarrage/acte_en_cours.h"

#include "demarrage/domaine.h"
#include "demarrage/module.h"
#include "demarrage/tables_actes.h"
#include "plateforme/ihm/forms.h"
#include "plateforme/texte/vb.h"

using namespace vb;

namespace demarrage {

QString message_acte_en_cours(RefusActeEnCours formule) {
  const QString debut = QStringLiteral("Vous avez un acte en cours d'édition. ");
  switch (formule) {
    case RefusActeEnCours::base_totale:
      return debut + QStringLiteral("Sauvegardez le avant de vouloir déverser vos actes dans la base totale!!!");
    case RefusActeEnCours::impression:
      return debut + QStringLiteral("terminez l'opération avant d'imprimer. Logique non!!!");
    case RefusActeEnCours::autre_chose:
      break;
  }
  return debut + QStringLiteral("Sauvegardez le avant de vouloir faire autre chose!!!");
}

QString acte_en_cours_nomme(ModulePartage& m) {
  if (!m.base_ouverte()) return {};
  Database& b = *m.base_en_cours;
  // Should transactes hold several rows, the one with the lowest key is named.
  auto rs = b.openQuery(QStringLiteral("SELECT typeacte, dateacte, comacte, clef FROM transactes ORDER BY clef"));
  if (rs->eof()) return {};
  const QString clef = rs->text(QStringLiteral("clef"));
  QString type = Trim(rs->text(QStringLiteral("typeacte")));
  QString date = Trim(rs->text(QStringLiteral("dateacte")));
  QString code = Trim(rs->text(QStringLiteral("comacte")));
  rs->close();
  // A field left blank in the row is made up from the act's key, which carries both the type and
  // the commune code.
  if (type.isEmpty()) type = domaine::CleActe{clef}.type();
  if (code.isEmpty()) code = domaine::CleActe{clef}.commune();
  // Named by the labels of the base's own tables, by their codes when it lacks them.
  const Value libelle_type = b.scalar(QStringLiteral("SELECT libelle FROM typacte WHERE code = ?"), {Value(type)});
  // A missing or blank label leaves the code in place, so the sentence still names a type. The
  // commune below follows the same rule, but keeps its code in brackets after the label.
  if (!libelle_type.isNull() && !Trim(libelle_type.toString()).isEmpty()) type = Trim(libelle_type.toString());
  const Value nom = b.scalar(QStringLiteral("SELECT libelle FROM commune WHERE code = ?"), {Value(code)});
  const QString commune = nom.isNull() || Trim(nom.toString()).isEmpty()
                              ? code
                              : Trim(nom.toString()) + QStringLiteral(" (") + code + QLatin1Char(')');
  return QStringLiteral("L'acte en cours d'édition : ") + type +
         (date.isEmpty() ? QString() : QStringLiteral(" du ") + date) + QStringLiteral(", commune ") + commune +
         QStringLiteral(". Il est repris dans « Saisie des actes » : terminez-le puis « Ranger l'acte ».");
}

QString refus_acte_en_cours(ModulePartage& m, RefusActeEnCours formule, Application* app) {
  // The open test must come first, as the second one dereferences the base.
  if (!m.base_ouverte() || !acte_en_cours(*m.base_en_cours)) return {};
  const QString refus = message_acte_en_cours(formule) + vbCrLf() + acte_en_cours_nomme(m);
  // The box is optional and changes nothing in the result, so a caller without an Application can
  // show the text its own way.
  if (app) app->MsgBox(refus, vbInformation);
  return refus;
}

}  // namespace demarrage
