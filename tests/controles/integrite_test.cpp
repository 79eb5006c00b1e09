// The integrity checks on small bases that show each anomaly: the lines at Tab(60) on the check
// window, the final message, the re-cased names, and the two guards.
#include "controles/integrite.h"
#include "banc_controles.h"
#include "controles/fapercu.h"
#include "demarrage/fmess.h"
#include "demarrage/index_base.h"
#include "saisie/enregistrement.h"

namespace {

using controles::ControleIntegrite;

// A line of two parts: the second at column 60, on the next line when the first reaches past it.
QStringList ligne(const QString& premiere, const QString& seconde) {
  // The first part is padded to 59 characters, so the second starts at column 60. A first part of
  // exactly 59 still fits, with no blank between the two; from 60 characters on it keeps its own
  // line and the second part becomes a further list entry.
  if (premiere.size() <= 59) return {premiere.leftJustified(59, QLatin1Char(' ')) + seconde};
  return {premiere, QString(59, QLatin1Char(' ')) + seconde};
}

// Lookup rows of the test: placeholders, a place of an unknown commune.
void tables_de_reference(BancControles& b) {
  // "Libre" (90001) and "libre" (90004) are both reported as labels, whatever their case, while
  // "libre " (90002), with its trailing blank, gives no line. Commune 99999 is the unknown one:
  // 90004 therefore earns two lines, one for the label and one for the commune, 90003 only the
  // commune's, and 90005 none.
  b.ligne("lieux", {{"code", 90001}, {"libelle", "Libre"}, {"codeCom", "87085"}});
  b.ligne("lieux", {{"code", 90002}, {"libelle", "libre "}, {"codeCom", "87085"}});
  b.ligne("lieux", {{"code", 90003}, {"libelle", "le bourg"}, {"codeCom", "99999"}});
  b.ligne("lieux", {{"code", 90004}, {"libelle", "libre"}, {"codeCom", "99999"}});
  b.ligne("lieux", {{"code", 90005}, {"libelle", "le moulin"}, {"codeCom", "87085"}});
  // This trade is reported although more text follows "libre", so the check on trades does not
  // need the whole label to be that word.
  b.ligne("metier", {{"code", 9001}, {"libelle", "libre profession"}});
  b.ligne("parente", {{"code", 9001}, {"libelle", "Libre"}});
}

// Values that must stay silent sit beside the faulty ones, so a check that becomes too strict
// breaks the count of 14 just as a missed anomaly does. Fields left out take the bench's defaults,
// such as the name MARTIN and the first name Jean seen in the expected lines.
void base_a_anomalies(BancControles& b) {
  tables_de_reference(b);
  const QString n1 = QStringLiteral("87085 N17500001");
  b.acte(n1, "12/05/1750");
  // A place code of 0 gives no line, unlike the unknown 99999999 of the mother below. The name
  // holds "...(", so it is stored again as "DUPONT...(martin)": capitals before the bracket, small
  // letters inside.
  b.personne(n1, domaine::pere_enfant,
             {{"nom", "Dupont...(Martin)"}, {"domicile", 90001}, {"metier", 9001}, {"lieunais", 0}});
  // Three of these codes give a line: 99999999, 90003 and 77777. The trade -4 and the origin 90002
  // must give none.
  b.personne(n1, domaine::mere_enfant,
             {{"nom", "DURAND"},
              {"prenom", "Marie"},
              {"lieunais", 99999999},
              {"lieudeces", 90003},
              {"origine", 90002},
              {"parente", 77777},
              {"metier", -4}});
  // This name has the dots without the bracket and the next one the bracket without the dots;
  // neither may be re-cased. The empty sex is reported here, whereas the single blank of the next
  // person is not.
  b.personne(n1, domaine::enfant, {{"nom", "Dupont...Martin"}, {"sexe", ""}, {"domicile", 90005}});
  b.personne(n1, domaine::decede, {{"nom", "Dupont (Martin)"}, {"sexe", " "}, {"parente", 9001}, {"origine", 90004}});
  // The witness belongs to this act by its key but names another in codacte, which is an anomaly
  // of its own. Its null sex gives no line, though the same null on the child of the next act
  // does.
  b.personne(n1, domaine::role_temoin(1), {{"codacte", "87085 S17500009"}, {"sexe", Value()}, {"metier", 88888}});
  // An empty lieueven is reported, while the "0" of the first Z act below is accepted.
  b.acte("87085 N17500003", "12/05/1750", Value(0), QString(), {{"lieueven", ""}});
  b.personne("87085 N17500003", domaine::enfant, {{"sexe", Value()}, {"nom", Value()}, {"prenom", Value()}});
  b.acte("87085 Z17500002", "12/05/1750", Value(0), QString(), {{"lieueven", "0"}});
  // With its notaire filled in, this Z act stays out of the report; the one before it, without, is
  // reported.
  b.acte("87085 Z17500004", "12/05/1750", Value(0), QString(), {{"notaire", "BN"}});
}

QStringList lignes_attendues() {
  QStringList l;
  const QString p1 = QStringLiteral("87085 N175000011  DUPONT...(martin) Jean");
  l << ligne(p1, "90001 libelle lieu du domicile = Libre");
  l << ligne(p1, "9001 libelle metier = libre profession");
  // Persons come in the order of their keys compared as text. The key is the act number followed
  // by the role, so the witness, role 12, ends in "112" and falls between the father's "11" and
  // the mother's "12".
  l << ligne("87085 N1750000112  MARTIN Jean", "88888 code metier inexistant dans la table metier");
  // This line and those on the missing sex print the person's codacte where the others print the
  // name.
  l << ligne("87085 N1750000112  87085 S17500009 Jean", " Référence de l'acte différente de celle des individus");
  const QString p2 = QStringLiteral("87085 N175000012  DURAND Marie");
  l << ligne(p2, "99999999 code lieu de naissance inexistant dans la table lieux");
  l << ligne(p2, "90003 code lieu du lieu de décès avec commune inexistante dans la table lieux");
  l << ligne(p2, "77777 code parenté inexistant dans la table parenté");
  l << ligne("87085 N175000013  87085 N17500001 Jean", " Pas de sexe pour cet individu!!");
  const QString p4 = QStringLiteral("87085 N175000014  Dupont (Martin) Jean");
  l << ligne(p4, "90004 libelle lieu origine = libre");
  l << ligne(p4, "90004 code lieu du lieu d'origine avec commune inexistante dans la table lieux");
  l << ligne(p4, "9001 libelle parenté = Libre");
  l << ligne("87085 N175000033  87085 N17500003 ", " Pas de sexe pour cet individu!!");
  // Lines about acts follow all those about persons and start with the act number alone.
  l << ligne("87085 N17500003", " code commune evenement non repris dans la table des communes");
  l << ligne("87085 Z17500002", " le champ notaire d'un acte commentaire n'est pas complété");
  return l;
}

TEST(Integrite, ChaqueAnomalieSaLigneEnColonne60) {
  BancControles b;
  base_a_anomalies(b);
  Form fenetre(b.app, QStringLiteral("F"));
  PrintArea zone(&fenetre, QStringLiteral("Zone"));
  ControleIntegrite controle(b.m, zone, b.progres);
  // The total is 12 anomalies on persons plus 2 on acts. The progress messages count persons only,
  // which is why the last one below stops at 6 records and 12 anomalies.
  EXPECT_EQ(controle.execute(), 14);
  const QStringList& progres = b.progres.messages;
  EXPECT_EQ(lignes_ecrites(zone), lignes_attendues());
  EXPECT_EQ(progres.last(), QStringLiteral(" 6 Enregistrements vérifiés!! dont  12 anomalies contatée(s)"));
  EXPECT_EQ(progres.first(), QStringLiteral(" 1 Enregistrements vérifiés!! dont  2 anomalies contatée(s)"));
  // Only the names holding "...(" are re-cased.
  EXPECT_EQ(b.champ("SELECT nom FROM individus WHERE ref = ?", {Value("87085 N175000011")}), "DUPONT...(martin)");
  EXPECT_EQ(b.champ("SELECT nom FROM individus WHERE ref = ?", {Value("87085 N175000013")}), "Dupont...Martin");
  EXPECT_EQ(b.champ("SELECT nom FROM individus WHERE ref = ?", {Value("87085 N175000014")}), "Dupont (Martin)");
}

// Zero, one and several each have their own wording, the pronoun changing from "la" to "les". The
// number brings its own leading blank, hence the two blanks after "existe".
TEST(Integrite, MessagesFinaux) {
  EXPECT_EQ(ControleIntegrite::message_final(0), "Il n'existe aucune anomalie. Beau travail!!");
  EXPECT_EQ(ControleIntegrite::message_final(1),
            "Il existe  1 anomalie. Vous devez la corriger avant toute autre opération!!");
  EXPECT_EQ(ControleIntegrite::message_final(2),
            "Il existe  2 anomalies. Vous devez les corriger avant toute autre opération!!");
}

TEST(Integrite, UnePremierePartieLonguePasseALaLigne) {
  BancControles b;
  b.acte("87085 N17500001", "12/05/1750");
  // The first part is 16 characters of key, 2 blanks, 44 of name and 6 for " Henri", 68 in all,
  // well past 59. The count stays at 1 although two lines are printed.
  b.personne("87085 N17500001", domaine::pere_enfant,
             {{"nom", "DE LA TOUR D'AUVERGNE DE BOUILLON DE TURENNE"}, {"prenom", "Henri"}, {"metier", 88888}});
  Form fenetre(b.app, QStringLiteral("F"));
  PrintArea zone(&fenetre, QStringLiteral("Zone"));
  EXPECT_EQ(ControleIntegrite(b.m, zone, b.progres).execute(), 1);
  EXPECT_EQ(lignes_ecrites(zone), ligne("87085 N175000011  DE LA TOUR D'AUVERGNE DE BOUILLON DE TURENNE Henri",
                                        "88888 code metier inexistant dans la table metier"));
}

TEST(Integrite, CommuneDeLActeInconnue) {
  BancControles b;
  // The act number starts with the unknown 99999 while lieueven holds the known 87085, so only the
  // act's own commune is reported.
  b.acte("99999 N17500001", "12/05/1750", Value(0), QString(), {{"lieueven", "87085"}});
  Form fenetre(b.app, QStringLiteral("F"));
  PrintArea zone(&fenetre, QStringLiteral("Zone"));
  EXPECT_EQ(ControleIntegrite(b.m, zone, b.progres).execute(), 1);
  EXPECT_EQ(lignes_ecrites(zone),
            ligne("99999 N17500001", "99999 code commune acte non repris dans la table des communes"));
}

// The checks launched as the administration window's button does, on the check window.
class BancIntegrite : public BancControles {
 public:
  BancIntegrite() {
    saisie::enregistre_fenetres(app, m);
    controles::enregistre_fenetres(app, m);
    demarre();
  }
  void lance() {
    app.action([this] { controles::integrite_preparation(app, m); });
  }
};

TEST(Integrite, SurLaFenetreDeVerification) {
  BancIntegrite b;
  base_a_anomalies(b);
  QString progres;
  // The callback runs while the message is on screen, the only moment when the final progress text
  // can be read: the wait window is gone once the run returns. The text is copied out for the
  // comparison below.
  b.dialogues.attend_message(QStringLiteral("Il existe  14 anomalies. Vous devez les corriger avant toute autre "
                                            "opération!!"),
                             vbOK, [&] {
                               progres = b.app.form<Fmess>().message.text();
                               EXPECT_EQ(b.app.form<Fmess>().caption(),
                                         "Controles d'intégrité de la commune en cours!!");
                             });
  b.lance();
  b.dialogues.verifie_tout_montre();
  EXPECT_EQ(progres, QStringLiteral(" 6 Enregistrements vérifiés!! dont  12 anomalies contatée(s)"));
  EXPECT_FALSE(b.app.isLoaded<Fmess>());
  ASSERT_TRUE(b.app.isLoaded<Fapercu>());
  Fapercu& f = b.app.form<Fapercu>();
  EXPECT_EQ(lignes_ecrites(f.Surface), lignes_attendues());
  EXPECT_EQ(f.caption(), "Module de vérification et de correction des bases");
  EXPECT_EQ(f.left(), 0);
  EXPECT_EQ(f.width(), 14000);
  EXPECT_EQ(f.height(), 10000);
  EXPECT_EQ(f.Surface.fontSize(), 8);
  for (Control* c : std::initializer_list<Control*>{&f.Lresu, &f.Frameapercu, &f.libacte, &f.Framerecherche})
    EXPECT_FALSE(c->visible()) << c->name().toStdString();
  // The re-cased name is committed and every shared recordset sees it.
  b.m.table_individus->seek(QStringLiteral("="), {Value("87085 N175000011")});
  EXPECT_EQ(b.m.table_individus->text(QStringLiteral("Nom")), "DUPONT...(martin)");

  // A second run adds its lines below, and the name stays as it is.
  b.dialogues.attend_message(QStringLiteral("Il existe  14 anomalies."));
  // Re-casing must give the same result when repeated: "DUPONT...(martin)" still holds "...(" and
  // so is handled again. The 14 lines of this run bring the surface to 28.
  b.lance();
  EXPECT_EQ(lignes_ecrites(f.Surface).size(), 2 * lignes_attendues().size());
  EXPECT_EQ(b.champ("SELECT nom FROM individus WHERE ref = ?", {Value("87085 N175000011")}), "DUPONT...(martin)");
  f.Btnfermer.userClick();
  EXPECT_FALSE(b.app.isLoaded<Fapercu>());
}

TEST(Integrite, GardesDeuxCommunesEtBaseVide) {
  {
    BancIntegrite b;
    b.dialogues.attend_message(
        QStringLiteral("Contrôle d'intégrité de quoi?\?!! Aucune commune n'est chargé!! Bref je "
                       "passe!!"));
    b.lance();
    EXPECT_FALSE(b.app.isLoaded<Fapercu>());
  }
  BancIntegrite b;
  b.acte("87085 N17500001", "12/05/1750");
  b.personne("87085 N17500001", domaine::pere_enfant, {{"nom", "Dupont...(Martin)"}});
  // A second commune in the base is enough to stop the run. The guard must come before the
  // re-casing, which the unchanged name at the end proves.
  b.acte("87001 N17500001", "12/05/1750");
  b.dialogues.attend_message(demarrage::message_deux_communes);
  b.lance();
  EXPECT_FALSE(b.app.isLoaded<Fapercu>());
  EXPECT_FALSE(b.app.isLoaded<Fmess>());
  EXPECT_EQ(b.champ("SELECT nom FROM individus"), "Dupont...(Martin)");
}

TEST(Integrite, LesNomsRecasesToutOuRien) {
  BancIntegrite b;
  b.acte("87085 N17500001", "12/05/1750");
  b.personne("87085 N17500001", domaine::pere_enfant, {{"nom", "Dupont...(Martin)"}});
  b.personne("87085 N17500001", domaine::mere_enfant, {{"nom", "Durand...(Marie)"}});
  b.personne("87085 N17500001", domaine::enfant, {{"nom", "Petit...(Paul)"}});
  // The pass fails at the third person: the names already re-cased go back as they were.
  Form fenetre(b.app, QStringLiteral("F"));
  PrintArea zone(&fenetre, QStringLiteral("Zone"));
  struct Panne : ProgressionJournal {
    void message(const QString&) override {
      // Messages are counted, and the second one throws. The first has by then reported one person
      // as checked, so there is earlier work to undo.
      if (++personnes == 2) throw DbError(DbError::Kind::Closed, QStringLiteral("disque plein"));
    }
    int personnes = 0;
  } panne;
  ControleIntegrite controle(b.m, zone, panne);
  b.dialogues.attend_message(QString());  // the failure told to the user
  // The failure has to pass through action(), which turns it into the message expected above; a
  // direct call would let the exception reach the test.
  b.app.action([&] { controle.execute(); });
  // Both names are read back because a commit made person by person would leave the first one
  // re-cased.
  EXPECT_EQ(b.champ("SELECT nom FROM individus WHERE ref = ?", {Value("87085 N175000012")}), "Durand...(Marie)");
  EXPECT_EQ(b.champ("SELECT nom FROM individus WHERE ref = ?", {Value("87085 N175000011")}), "Dupont...(Martin)");
}

}  // namespace
