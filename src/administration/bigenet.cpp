/*
 * Sets and clears the mark 'B' in actes.actif over the acts of the open base. Opening the frame
 * empties its fields and fills the type list with "Tous" and the categories found in the selected
 * commune. Validating reads those controls, puts each act of the base through marque_bigenet and
 * updates the ones it accepts. Marking and clearing both run inside revision::passe, which reports
 * through a progress window.
 */
#include "administration/bigenet.h"

#include "administration/releveurs.h"
#include "demarrage/domaine.h"
#include "demarrage/module.h"
#include "plateforme/donnees/recordset.h"
#include "plateforme/texte/litteral.h"
#include "plateforme/texte/vb.h"
#include "revision/passe.h"

using namespace vb;

namespace administration {

bool marque_bigenet(const QString& choix, const QString& type, const QString& annee, const QString& apres) {
  if (choix == QLatin1String("Tous")) return type != QLatin1String("Z");
  // An empty choice, as the frame has when just opened, marks nothing.
  if (choix.isEmpty() || categorie_du_type(type) != choix) return false;
  // The comparison is strict: with the limit 1900, an act of 1900 stays unmarked and one of 1901
  // is marked. A blank limit counts as 0.
  return Val(Trim(annee)) > Val(Trim(apres));
}

void CadreBigenet::Btnbigenet_Click() {
  const QString refus = refus_outil_commune(m_);
  if (!refus.isEmpty()) {
    app_.MsgBox(refus, vbInformation);
    return;
  }
  c_.typebig.setText(QString());
  c_.datebig.setText(QString());
  c_.Fbig.setVisible(true);
  c_.typebig.clearList();
  c_.typebig.addItem(QStringLiteral("Tous"));
  const QString motif = motif_commune(m_);
  // One act of the commune is enough: counting them would read every key.
  if (m_.base_en_cours->scalar(QStringLiteral("SELECT TOP 1 clef FROM actes WHERE clef LIKE ?"), {Value(motif)})
          .isNull()) {
    app_.MsgBox(S("Gérer Bigenet de quoi\?\?!! Aucune commune n'est sélectionnée!! Bref je passe!!"), vbInformation);
    c_.Fbig.setVisible(false);
    return;
  }
  for (const QString& c : categories_presentes(*m_.base_en_cours, motif)) c_.typebig.addItem(c);
}

void CadreBigenet::Btnvalidbig_Click() {
  revision::ProgressionFenetre fenetre(app_);
  fenetre.ouvre(S("Gérer Bigenet"), S("Patience!! Traitement en cours!!!"));
  const revision::IssuePasse issue =
      revision::passe(m_, fenetre, S("Le marquage Bigenet"), [&](revision::Progression& p) {
        qint64 n = 0;
        Database& b = *m_.base_en_cours;
        auto rs = b.openQuery(QStringLiteral("SELECT clef, typeacte, annee FROM actes ORDER BY clef"));
        for (; !rs->eof(); rs->moveNext()) {
          // The type letter of the key, as the categories read it; "Tous" reads the type column.
          const QString clef = rs->text(QStringLiteral("clef"));
          const QString type = c_.typebig.text() == QLatin1String("Tous") ? rs->text(QStringLiteral("typeacte"))
                                                                          : domaine::CleActe{clef}.type();
          // Marks add up: an act turned down here keeps a mark set earlier, and one already marked
          // is counted again.
          if (!marque_bigenet(c_.typebig.text(), type, rs->text(QStringLiteral("annee")), c_.datebig.text())) continue;
          b.execute(QStringLiteral("UPDATE actes SET actif = 'B' WHERE clef = ?"), {Value(clef)});
          ++n;
        }
        p.information(Str(n) + S(" actes marqués pour exclusion de Bigenet"));
      });
  // The frame stays open with its choices when the pass did not go through.
  if (issue.faite()) c_.Fbig.setVisible(false);
}

void CadreBigenet::Btneffacerbig_Click() {
  revision::ProgressionFenetre fenetre(app_);
  fenetre.ouvre(S("Gérer Bigenet"), S("Patience!! Traitement en cours!!!"));
  revision::passe(m_, fenetre, S("L'effacement des marquages Bigenet"), [&](revision::Progression& p) {
    const qint64 n = m_.base_en_cours->execute(QStringLiteral("UPDATE actes SET actif = ''"));
    p.information(S("Désolé j'ai effacé ") + Str(n) +
                  S(" marquages pour exclusion de Bigenet. Mais ne l'aviez vous pas demandé!!!"));
  });
}

}  // namespace administration
