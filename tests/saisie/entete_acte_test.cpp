// The act header built alone on a bare window: it makes and binds its own controls, writes the act
// being typed as its boxes change, and tells its window what the window follows.
#include <gtest/gtest.h>

#include "commun/qstring_gtest.h"
#include "fenetre_parties_essai.h"
#include "saisie/entete_acte.h"

namespace {

const QString kLimoges = QStringLiteral("87085");

struct EnteteSeule {
  explicit EnteteSeule(Banc& b) : f(b.app, b.m), entete(f, f.parties, b.m, f.acte) { entete.relie(); }
  ~EnteteSeule() { f.Hide(); }
  FenetrePartiesEssai f;
  EnteteActe entete;
};

}  // namespace

TEST(EnteteActeSeule, LieSesControlesEtEcritLActe) {
  Banc b;
  b.m.ouvre_base_releves();
  EnteteSeule s(b);
  FenetrePartiesEssai& f = s.f;
  EnteteActe& e = s.entete;

  // Its handlers on its own controls, the lists, the act date's focus, the participants' buttons and
  // the type box included; its controls made first, in the window's order.
  const struct {
    const char* controle;
    Event evenement;
    const char* handler;
  } liaisons[] = {
      {"listecom", Event::Click, "Listecom_Click"},       {"listeacte", Event::Click, "listeacte_Click"},
      {"dateacte", Event::GotFocus, "dateacte_GotFocus"}, {"dateacte", Event::Change, "dateacte_Change"},
      {"Psauver", Event::Click, "Psauver_Click"},         {"Btnlect", Event::Click, "Btnlect_Click"},
      {"Typeacte", Event::KeyPress, "Typeacte_KeyPress"}, {"Typeacte", Event::LostFocus, "Typeacte_LostFocus"},
  };
  for (const auto& l : liaisons)
    EXPECT_EQ(f.lie(QString::fromLatin1(l.controle), l.evenement), QString::fromLatin1(l.handler)) << l.handler;
  for (const BoundHandler& h : f.bindings()) EXPECT_TRUE(h.fits) << h.handler.toStdString();
  ASSERT_FALSE(f.controls().empty());
  EXPECT_EQ(f.controls().front(), &e.listeacte);

  // A commune chosen: the act holds it, the window hears its département.
  e.listecom.addItem(QStringLiteral("Limoges  ") + kLimoges);
  e.listecom.userChoose(0);
  EXPECT_EQ(f.acte.code_commune(), kLimoges);
  EXPECT_EQ(f.acte.nom_commune(), QStringLiteral("Limoges"));
  EXPECT_EQ(e.codeCom.text(), kLimoges);
  ASSERT_EQ(f.departements.size(), 1u);
  EXPECT_EQ(f.departements[0], std::optional<QString>(QStringLiteral("87")));
  // An item naming no commune: nothing chosen, and the window is told so.
  e.listecom.addItem(QStringLiteral("Nulle part  99999"));
  e.listecom.setVisible(true);
  e.listecom.userChoose(1);
  ASSERT_EQ(f.departements.size(), 2u);
  EXPECT_EQ(f.departements[1], std::nullopt);
  EXPECT_EQ(f.acte.code_commune(), kLimoges);

  // A type: the act holds it and the title names it.
  e.listeacte.addItem(QStringLiteral("Mariage"));
  e.listeacte.userChoose(0);
  EXPECT_EQ(f.acte.type(), QStringLiteral("M"));
  EXPECT_EQ(e.Typeacte.text(), QStringLiteral("M"));
  EXPECT_EQ(f.types_choisis, 1);
  EXPECT_TRUE(e.Ltitre.caption().startsWith(QStringLiteral("Relevés des Mariage de Limoges")));

  // The act date: the window hears the focus and the date; year and number follow in the act; leaving
  // it saves through the window.
  e.heureacte.userFocus();
  const int entrees = f.entrees_date;
  e.dateacte.userFocus();
  EXPECT_EQ(f.entrees_date, entrees + 1);
  // A key at a time: the bare window is none of the program's, whose closing typing would watch for.
  for (const QChar k : QStringLiteral("12051780")) e.dateacte.userType(k);
  EXPECT_EQ(f.acte.entete().dateacte, QStringLiteral("12/05/1780"));
  EXPECT_EQ(f.acte.entete().annee, QStringLiteral("1780"));
  EXPECT_EQ(f.acte.entete().numero, QStringLiteral("1"));
  EXPECT_GE(f.dates_tapees, 1);
  const int sauvegardes = f.sauvegardes;
  e.heureacte.userFocus();
  EXPECT_EQ(f.sauvegardes, sauvegardes + 1);

  // "Changer": the box and the act both lose the type.
  e.rend_choix_type();
  EXPECT_EQ(e.Typeacte.text(), QString());
  EXPECT_EQ(f.acte.type(), QString());
  EXPECT_EQ(f.acte.libelle_type(), QString());
  EXPECT_TRUE(e.listeacte.visible());
  EXPECT_FALSE(e.Ltitre.visible());
}

TEST(EnteteActeSeule, DemandeALaFenetreCeQuiEstASonNiveau) {
  Banc b;
  b.m.ouvre_base_releves();
  EnteteSeule s(b);
  FenetrePartiesEssai& f = s.f;
  EnteteActe& e = s.entete;

  // "Sauver" without a date says why and saves nothing; with one it saves through the window.
  e.Psauver.setVisible(true);
  b.dialogues.attend_message(QStringLiteral("pas de date acte saisie"));
  e.Psauver.userClick();
  EXPECT_EQ(f.sauvegardes, 0);
  e.dateacte.setText(QStringLiteral("12/05/1780"));
  const int sauvegardes = f.sauvegardes;
  e.Psauver.userClick();
  EXPECT_EQ(f.sauvegardes, sauvegardes + 1);

  // A browse: refused while an act text is shown, and in an empty base; the window is not asked.
  f.texte_montre = true;
  b.dialogues.attend_message(b.m.mess_sauvegarder_acte);
  e.Btnlect.userClick();
  f.texte_montre = false;
  b.dialogues.attend_message(QStringLiteral("Aucun acte en base"));
  e.Btnlect.userClick();
  EXPECT_TRUE(f.defilements.empty());
  EXPECT_TRUE(e.Btnlect.visible());

  // CTRL+B on the type without a whole key: refused, nothing retyped.
  b.dialogues.attend_message(QStringLiteral("il faut un acte"));
  int ctrl_b = 2;
  e.Typeacte_KeyPress(ctrl_b);
  EXPECT_TRUE(f.retypes.empty());
  b.dialogues.verifie_tout_montre();
}

// An act restored from the working tables: every box shows it, its rules run in the order they read
// each other (the count of days derived from the event date, the number kept over the year's first
// free one), and the act holds what the boxes show.
TEST(EnteteActeSeule, MontreLActeRestaure) {
  Banc b;
  b.m.ouvre_base_releves();
  EnteteSeule s(b);
  FenetrePartiesEssai& f = s.f;
  EnteteActe& e = s.entete;

  saisie::ActeRestaure lu;
  saisie::ActeTravail& t = lu.acte;
  t.comacte = kLimoges;
  t.typeacte = QStringLiteral("M");
  t.annee = QStringLiteral("1780");
  t.numero = QStringLiteral("7");
  t.dateacte = lu.dateacte = QStringLiteral("12/05/1780");
  t.heureacte = QStringLiteral("10");
  t.jev = QStringLiteral("5");  // stored wrong: derived again from the event date
  t.dateven = QStringLiteral("10/05/1780");
  t.heureven = QStringLiteral("9");
  t.lieueven = QStringLiteral("87001");
  t.notaire = QStringLiteral("Me Vidal");
  t.notes = QStringLiteral("registre abîmé");
  t.comment = QStringLiteral("second folio");
  t.photo = QStringLiteral("P12");
  t.cejour = true;
  lu.commune = QStringLiteral("Limoges");
  lu.commune_connue = true;
  lu.libelle_type = QStringLiteral("Mariage");
  lu.cejour_visible = false;
  e.listecom.addItem(QStringLiteral("Limoges  ") + kLimoges);
  e.listeacte.addItem(lu.libelle_type);
  f.acte.lit(t, std::nullopt);  // as the working copy restores it
  e.montre_acte(lu);

  using saisie::ActeTravail;
  const struct {
    TextBox* boite;
    QString ActeTravail::*champ;
    const char* attendu;
  } cases[] = {
      {&e.codeCom, &ActeTravail::comacte, "87085"},
      {&e.Typeacte, &ActeTravail::typeacte, "M"},
      {&e.Annee, &ActeTravail::annee, "1780"},
      {&e.Numero, &ActeTravail::numero, "7"},
      {&e.dateacte, &ActeTravail::dateacte, "12/05/1780"},
      {&e.heureacte, &ActeTravail::heureacte, "10"},
      {&e.jev, &ActeTravail::jev, "2"},
      {&e.dateven, &ActeTravail::dateven, "10/05/1780"},
      {&e.Heureven, &ActeTravail::heureven, "9"},
      {&e.Lieueven, &ActeTravail::lieueven, "87001"},
      {&e.Notaire, &ActeTravail::notaire, "Me Vidal"},
      {&e.Notes, &ActeTravail::notes, "registre abîmé"},
      {&e.Comment, &ActeTravail::comment, "second folio"},
      {&e.Nphoto, &ActeTravail::photo, "P12"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.boite->text(), QString::fromUtf8(c.attendu)) << c.boite->name().toStdString();
    EXPECT_EQ(f.acte.entete().*c.champ, c.boite->text()) << c.boite->name().toStdString();
  }
  EXPECT_EQ(e.listecom.text(), QStringLiteral("Limoges  ") + kLimoges);
  EXPECT_EQ(e.listeacte.text(), lu.libelle_type);
  EXPECT_FALSE(e.listecom.visible());
  EXPECT_FALSE(e.listeacte.visible());
  // A count of 2: no "ce jour", though stored ticked, in the box nor in the act.
  EXPECT_FALSE(e.cejour.visible());
  EXPECT_EQ(e.cejour.value(), 0);
  EXPECT_FALSE(f.acte.entete().cejour);
  b.dialogues.verifie_tout_montre();
}
