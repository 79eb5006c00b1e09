// The coherence report as its three launchers start it (the administration window's button, the main
// menu's button, the main window's menu item): the one-commune guard, the question, and each kind of answer.
#include "banc_controles.h"
#include "controles/coherence.h"
#include "controles/fapercu.h"
#include "controles/integrite.h"
#include "controles/lanceurs.h"
#include "demarrage/fmess.h"
#include "demarrage/index_base.h"
#include "saisie/enregistrement.h"

namespace {

const QString kInvite = QStringLiteral(
    " ou impression? Tapez A pour affichage à l'écran ou I pour Impression papier. Pensez à vérifier votre "
    "imprimante. En service avec du papier et de l'encre. Logique non!!");

class BancPreparation : public BancControles {
 public:
  BancPreparation() {
    saisie::enregistre_fenetres(app, m);
    controles::enregistre_fenetres(app, m);
    app.setService<Printers>(&imprimantes);
    items = imprimante_enregistreuse(imprimantes);
    demarre();
    acte("87085 M17800001", "02/03/1780");
  }
  void lance(LanceurCoherence lanceur = LanceurCoherence::administration) {
    app.action([this, lanceur] { controles::coherence_preparation(app, m, lanceur); });
    dialogues.verifie_tout_montre();
  }
  Printers imprimantes;
  std::shared_ptr<std::vector<RecordingBackend::Item>> items;
};

TEST(Preparation, CoherenceSelonLaReponse) {
  {
    BancPreparation b;
    b.dialogues.attend_saisie(kInvite, QStringLiteral("a"));
    b.dialogues.attend_message(controles::ControleCoherence::message_anomalies);
    b.lance();
    ASSERT_TRUE(b.app.isLoaded<Fapercu>());
    EXPECT_EQ(lignes_ecrites(b.app.form<Fapercu>().Surface).last(),
              ligne_acte("M", "02/03/1780", ":    Acte sans individus"));
    EXPECT_FALSE(b.app.isLoaded<Fmess>());
  }
  {
    BancPreparation b;
    // The title left by a publication does not name the report.
    b.imprimantes.current().documentTitle = QStringLiteral("Limoges Unions");
    b.dialogues.attend_saisie(kInvite, QStringLiteral("I"));
    // The message once the document is whole.
    b.dialogues.attend_message(controles::ControleCoherence::message_anomalies, vbOK, [&b] {
      ASSERT_FALSE(b.items->empty());
      EXPECT_EQ(b.items->back().kind, RecordingBackend::Item::EndDoc);
    });
    b.lance();
    EXPECT_FALSE(b.app.isLoaded<Fapercu>());
    ASSERT_FALSE(b.items->empty());
    EXPECT_EQ(b.items->front().text, ligne_acte("M", "02/03/1780", ":    Acte sans individus"));
    EXPECT_EQ(b.imprimantes.current().documentTitle, QStringLiteral("Limoges Contrôles de cohérence"));
  }
  {
    // Nothing to print: no document, and the message says so.
    BancPreparation b;
    b.base().execute(QStringLiteral("DELETE FROM actes"));
    b.dialogues.attend_saisie(kInvite, QStringLiteral("I"));
    b.dialogues.attend_message(controles::message_sans_document);
    b.lance();
    for (const auto& item : *b.items) EXPECT_NE(item.kind, RecordingBackend::Item::EndDoc);
  }
  {
    // The same on the PDF printer: said at once, no file asked for.
    BancPreparation b;
    Printers pdf(&b.dialogues, b.dossier(QStringLiteral("export")));
    b.app.setService<Printers>(&pdf);
    ASSERT_TRUE(pdf.select(QStringLiteral("PDFCreator")));
    b.base().execute(QStringLiteral("DELETE FROM actes"));
    b.dialogues.attend_saisie(kInvite, QStringLiteral("I"));
    b.dialogues.attend_message(controles::message_sans_document);
    b.lance();
    EXPECT_TRUE(QDir(b.dossier(QStringLiteral("export"))).entryList(QDir::Files).isEmpty());
  }
  {
    // The PDF printer's file asked once the wait window is gone; cancelled, nothing is written and
    // the message says so.
    BancPreparation b;
    Printers pdf(&b.dialogues, b.dossier(QStringLiteral("export")));
    b.app.setService<Printers>(&pdf);
    ASSERT_TRUE(pdf.select(QStringLiteral("PDFCreator")));
    b.dialogues.attend_saisie(kInvite, QStringLiteral("I"));
    b.dialogues.attend_fichier(QStringLiteral("Impression PDF"), std::nullopt);
    b.dialogues.attend_message(controles::message_impression_annulee);
    b.lance();
    EXPECT_TRUE(QDir(b.dossier(QStringLiteral("export"))).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(b.app.isLoaded<Fmess>());
  }
}

// Each launcher asks in its own words; any other answer than A or I is refused, an empty one (or the box
// cancelled) from the main window's menu only; only the administration window refuses two communes.
TEST(Preparation, CoherenceSelonLeLanceur) {
  const QString refus = QStringLiteral("N'avais-je pas précisé A ou I exclusivement?? C'est malheureux!!");
  struct Cas {
    LanceurCoherence lanceur;
    QString invite;
    bool vide_refuse;
  };
  const Cas cas[] = {{LanceurCoherence::administration, kInvite, false},
                     {LanceurCoherence::menu, QStringLiteral(" Affichage") + kInvite, false},
                     {LanceurCoherence::fenetre_principale, kInvite, true}};
  for (const Cas& c : cas) {
    for (const auto& reponse :
         {std::optional<QString>(), std::optional<QString>(QString()), std::optional<QString>(QStringLiteral("x"))}) {
      SCOPED_TRACE(c.invite.left(10).toStdString() + " " + reponse.value_or(QStringLiteral("(annulée)")).toStdString());
      BancPreparation b;
      b.dialogues.attend_saisie(c.invite, reponse);
      if (c.vide_refuse || !reponse.value_or(QString()).isEmpty()) b.dialogues.attend_message(refus);
      b.lance(c.lanceur);
      ASSERT_FALSE(b.dialogues.boites().empty());
      EXPECT_EQ(b.dialogues.boites().front().texte, c.invite);
      EXPECT_FALSE(b.app.isLoaded<Fapercu>());
      EXPECT_FALSE(b.app.isLoaded<Fmess>());
    }
    BancPreparation b;
    b.acte("87001 M17800001", "02/03/1780");
    if (c.lanceur == LanceurCoherence::administration) {
      b.dialogues.attend_message(demarrage::message_deux_communes);
    } else {
      b.dialogues.attend_saisie(c.invite, QStringLiteral("a"));
      b.dialogues.attend_message(controles::ControleCoherence::message_anomalies);
    }
    b.lance(c.lanceur);
    EXPECT_EQ(b.app.isLoaded<Fapercu>(), c.lanceur != LanceurCoherence::administration);
  }
}

TEST(Preparation, LeRapportSuitLesLignesDuControleDIntegrite) {
  BancPreparation b;
  b.dialogues.attend_message(QStringLiteral("anomalie"));
  b.app.action([&b] { controles::integrite_preparation(b.app, b.m); });
  b.dialogues.verifie_tout_montre();
  ASSERT_TRUE(b.app.isLoaded<Fapercu>());
  const Fapercu* integrite = &b.app.form<Fapercu>();
  const QStringList avant = lignes_ecrites(integrite->Surface);
  const int largeur = integrite->width();
  b.dialogues.attend_saisie(kInvite, QStringLiteral("A"));
  b.dialogues.attend_message(controles::ControleCoherence::message_anomalies);
  b.lance();
  // The same window, as it was laid out, its lines followed by the report's.
  Fapercu& f = b.app.form<Fapercu>();
  EXPECT_EQ(&f, integrite);
  EXPECT_EQ(f.width(), largeur);
  const QStringList apres = lignes_ecrites(f.Surface);
  EXPECT_EQ(apres.mid(0, avant.size()), avant);
  EXPECT_GT(apres.size(), avant.size());
  EXPECT_EQ(apres.last(), ligne_acte("M", "02/03/1780", ":    Acte sans individus"));
}

TEST(Preparation, DeuxCommunesRienNEstDemande) {
  BancPreparation b;
  b.acte("87001 M17800001", "02/03/1780");
  b.dialogues.attend_message(demarrage::message_deux_communes);
  b.lance();
  EXPECT_FALSE(b.app.isLoaded<Fapercu>());
  EXPECT_FALSE(b.app.isLoaded<Fmess>());
}

}  // namespace
