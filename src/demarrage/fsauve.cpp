/*
 * Lays out the statistics window and fills it with a summary of the acts of the local base.
 * affiche_situation takes the commune of the first act for the heading and for the module's chosen
 * commune, then lets one grouped query count the acts of each commune and type with their first
 * and last dates. The heading goes to the label passed in, the detail to the window's own text
 * box.
 */
#include "demarrage/fsauve.h"

#include "demarrage/domaine.h"
#include "demarrage/module.h"
#include "demarrage/tables_actes.h"
#include "plateforme/texte/vb.h"

using namespace vb;

Fsauve::Fsauve(Application& app) : Form(app, QStringLiteral("Fsauve")) {
  setCaption(QStringLiteral("Statistiques de saisie"));
  mdiChild = false;
  setLeft(3555);
  setTop(2460);
  setWidth(6795);
  setHeight(4845);
  Lcom.move(120, 120, 6435, 495);
  Lcom.setAlignment(2);
  Lcom.setFont(Font{QStringLiteral("Times New Roman"), 14.25, true});
  Frame1.setCaption(QStringLiteral("Situation des actes saisis à ce jour"));
  Frame1.move(120, 720, 6435, 3015);
  Situbase.move(120, 240, 6195, 2655);
  Situbase.setMultiLine(true);
  Situbase.setScrollBars(true);
  Situbase.setFont(Font{QStringLiteral("Times New Roman"), 8.25});
  Btnfermer.setCaption(QStringLiteral("Fermer"));
  Btnfermer.move(5400, 3840, 1155, 420);
  static const BindingTable<Fsauve> liaisons = {
      BIND(Fsauve, Btnfermer, Click, Btnfermer_Click),
  };
  bind(liaisons);
}

void Fsauve::Btnfermer_Click() { Unload(); }

namespace demarrage {

namespace {
// yyyymmdd (as the query sorts them) back to dd/mm/yyyy.
QString date_lisible(const QString& cle) {
  // A key of another length, such as an empty one, is shown as it came. For "17900201" the pieces
  // are "01", "02" and "1790", which give "01/02/1790".
  if (cle.size() != 8) return cle;
  return cle.mid(6, 2) + QLatin1Char('/') + cle.mid(4, 2) + QLatin1Char('/') + cle.left(4);
}
}  // namespace

void affiche_situation(ModulePartage& m, Application& app, Label& Lcom, const QString& mode) {
  if (mode == QLatin1String("A")) return;  // the administration window's own summary
  Fsauve& f = app.form<Fsauve>();
  const double n = m.compte_actes();
  const auto premier = demarrage::premier_acte(*m.base_en_cours);
  // Without a first act there is no key to take the commune from, so this leaves before the
  // dereference below. The commune chosen earlier in the module then stays as it was.
  if (n == 0 || !premier) {
    f.Situbase.setText(vbCrLf() + QStringLiteral("Aucun acte en base"));
    Lcom.setCaption(QString());
    return;
  }
  const QString code = domaine::CleActe{premier->clef}.commune();
  m.table_commune->seek(QStringLiteral("="), {Value(code)});
  // A commune missing from the table is named by its code.
  const bool trouvee = !m.table_commune->noMatch();
  const QString libelle = trouvee ? m.table_commune->text(QStringLiteral("libelle")) : code;
  const QString code_commune = trouvee ? m.table_commune->text(QStringLiteral("code")) : code;
  Lcom.setCaption(libelle + QStringLiteral(" - ") + code_commune + QStringLiteral(" - ") + Str(n) +
                  QStringLiteral(" actes"));
  // A lasting effect beyond the display: the commune of the first act becomes the module's chosen
  // one, even when acts of other communes follow it.
  m.commune_choisie = code_commune;

  // Earliest and latest dates compared as yyyymmdd, so that 02/01/1790 comes before 01/02/1790.
  auto rs = m.base_en_cours->openQuery(
      QStringLiteral("SELECT comacte, typeacte, Count(clef) AS CompteDeClef, "
                     "Min(Mid(dateacte,7,4) & Mid(dateacte,4,2) & Mid(dateacte,1,2)) AS Expr1, "
                     "Max(Mid(dateacte,7,4) & Mid(dateacte,4,2) & Mid(dateacte,1,2)) AS Expr2 "
                     "FROM actes GROUP BY comacte, typeacte ORDER BY comacte, typeacte"));
  QString texte = vbCrLf();
  if (rs->eof()) {
    texte += QStringLiteral("Aucun acte en base");
  } else {
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
      const QString type = rs->text(QStringLiteral("typeacte"));
      // A type missing from the table is shown by its code. The rows are grouped by commune first,
      // so a type gets one line for each commune that has it.
      m.table_typacte->seek(QStringLiteral("="), {Value(type)});
      const QString nom_type = m.table_typacte->noMatch() ? type : m.table_typacte->text(QStringLiteral("libelle"));
      texte += nom_type + QStringLiteral("   ") + CStr(rs->field(QStringLiteral("CompteDeClef")).toLong()) +
               QStringLiteral(" actes du ") + date_lisible(rs->text(QStringLiteral("Expr1"))) + QStringLiteral(" au ") +
               date_lisible(rs->text(QStringLiteral("Expr2"))) + vbCrLf();
    }
  }
  rs->close();
  f.Situbase.setText(texte);
}

}  // namespace demarrage
