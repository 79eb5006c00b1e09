// The act being typed without its window: the rules of its dates, its number when the year is
// written, and the working copy saved and read back.
#include <gtest/gtest.h>

#include <QDate>

#include "demarrage/banc.h"
#include "demarrage/dates.h"
#include "demarrage/domaine.h"
#include "demarrage/module.h"
#include "demarrage/tables_actes.h"
#include "libelle/composeur.h"
#include "libelle/etat_composition.h"
#include "libelle/sortie_essai.h"
#include "libelle/sortie_libelle.h"
#include "saisie/acte_en_saisie.h"

using saisie::ActeEnSaisie;
using saisie::SourcesSaisie;

namespace {

qint64 compte(Banc& b, const QString& sql) { return b.m.base_en_cours->scalar(sql).toLong(); }
QString texte(Banc& b, const QString& sql) { return b.m.base_en_cours->scalar(sql).toString(); }

// A baptism of Aixe in 1780, number 1, as the header would hold it.
saisie::ActeTravail entete() {
  saisie::ActeTravail h;
  h.comacte = QStringLiteral("87001");
  h.typeacte = QStringLiteral("B");
  h.annee = QStringLiteral("1780");
  h.numero = QStringLiteral("1");
  h.dateacte = QStringLiteral("12/05/1780");
  h.jev = QStringLiteral("0");
  return h;
}

saisie::PersonneTravail personne(int role, const QString& prenom) {
  saisie::PersonneTravail p;
  p.role = QString::number(role);
  p.nom = QStringLiteral("D'AUBIGNÉ");
  p.prenom = prenom;
  return p;
}

}  // namespace

TEST(ActeEnSaisie, ReglesDesDates) {
  Banc b;
  b.m.ouvre_base_releves();
  ActeEnSaisie a(SourcesSaisie::du_module(b.m));
  const auto an3 = dates::gregorien_de(b.m.base_en_cours.get(), QStringLiteral("01VDAN03"));
  ASSERT_TRUE(an3.has_value());
  const QDate jour_an3 = dates::lit_date(an3->datgreg);

  // The event date derived from the act date and the count of days.
  EXPECT_EQ(a.date_evenement(QStringLiteral("12/05/1780"), 0), QStringLiteral("12/05/1780"));
  EXPECT_EQ(a.date_evenement(QStringLiteral("01/03/1780"), 1), QStringLiteral("29/02/1780"));
  EXPECT_EQ(a.date_evenement(QStringLiteral("01VDAN03"), 2), dates::ecrit_date(jour_an3.addDays(-2)));
  EXPECT_EQ(a.date_evenement(QStringLiteral("31VDAN03"), 0), QString());  // not in the calendar
  EXPECT_EQ(a.date_evenement(QString(), 0), QString());

  // And back: the count a restore writes.
  struct Cas {
    const char *acte, *evenement, *compte;
  };
  const QString an3_veille = dates::ecrit_date(jour_an3.addDays(-1));
  for (const Cas& c : {Cas{"12/05/1780", "12/05/1780", "0"}, Cas{"12/05/1780", "10/05/1780", "2"},
                       Cas{"12/05/1780", "13/05/1780", "999999"},  // after the act
                       Cas{"12/05/1780", "35/05/1780", "999999"}, Cas{"", "10/05/1780", "999999"}}) {
    SCOPED_TRACE(std::string(c.acte) + " " + c.evenement);
    EXPECT_EQ(a.compte_jours(QString::fromLatin1(c.acte), QString::fromLatin1(c.evenement)),
              QString::fromLatin1(c.compte));
  }
  EXPECT_EQ(a.compte_jours(an3->datgreg, an3_veille), QStringLiteral("1"));

  // The count as typed: a whole number, signed or not, of nine figures at most.
  EXPECT_EQ(ActeEnSaisie::lit_compte(QStringLiteral("12")), 12);
  EXPECT_EQ(ActeEnSaisie::lit_compte(QStringLiteral("-3")), 3);
  EXPECT_EQ(ActeEnSaisie::lit_compte(QStringLiteral("007")), 7);
  for (const char* refuse : {"", "-", "1.5", "a", "1234567890"})
    EXPECT_FALSE(ActeEnSaisie::lit_compte(QString::fromLatin1(refuse))) << refuse;

  // The event date typed: its slashes put back one at a time.
  EXPECT_EQ(ActeEnSaisie::barres_evenement(QStringLiteral("12.05.1780")), QStringLiteral("12/05.1780"));
  EXPECT_EQ(ActeEnSaisie::barres_evenement(QStringLiteral("12/05.1780")), QStringLiteral("12/05/1780"));
  EXPECT_EQ(ActeEnSaisie::barres_evenement(QStringLiteral("12/05/1780")), QStringLiteral("12/05/1780"));
  EXPECT_EQ(ActeEnSaisie::barres_evenement(QStringLiteral("1205")), QStringLiteral("1205"));

  // The warnings on the event date: a date outside the years the dates accept is told incoherent.
  const QString incoherente =
      QStringLiteral("Etes vous sûr(e) de votre date d'événement???. Elle semble incohérente!!!");
  for (const char* d : {"31/02/1780", "12/05/1499", "12/05/2001"})
    EXPECT_EQ(ActeEnSaisie::alerte_evenement(QString::fromLatin1(d)), incoherente) << d;
  EXPECT_EQ(ActeEnSaisie::alerte_evenement(QStringLiteral("../05/1780")), QString());  // a day left unread
  EXPECT_EQ(ActeEnSaisie::alerte_evenement(QStringLiteral("12/05/1780")), QString());

  // The act date typed, against the header's type.
  saisie::ActeTravail h = entete();
  h.typeacte = QStringLiteral("N");
  a.lit(h, std::nullopt);
  EXPECT_EQ(a.lit_date(QStringLiteral("01VDAN03")).etat, saisie::DateActeTapee::Etat::acceptee);
  a.choisit_type(QStringLiteral("B"), QStringLiteral("Baptême"));
  EXPECT_EQ(a.lit_date(QStringLiteral("01VDAN03")).etat, saisie::DateActeTapee::Etat::refusee);
}

TEST(ActeEnSaisie, NumeroSelonLAnnee) {
  Banc b;
  b.m.ouvre_base_releves();
  Database& base = *b.m.base_en_cours;
  for (const char* c : {"87001 B17800001", "87001 B17800002", "87001 B17810001"})
    ajoute_acte(base, QString::fromLatin1(c));
  ajoute_personne(base, QStringLiteral("87001 B17800002"), domaine::enfant, QStringLiteral("Jean"),
                  Value(QStringLiteral("M")));
  ActeEnSaisie a(SourcesSaisie::du_module(b.m));
  saisie::ActeTravail h = entete();
  const QString clef2 = QStringLiteral("87001 B17800002");
  // The act holds its key (in the working tables or not) and the header's year; the date shown before
  // freed to be retyped.
  auto numero = [&](const char* ancienne, bool travail, const QString& clef_acte) {
    saisie::ActeTravail k = h;
    k.clef = clef_acte;
    a.lit(k, std::nullopt);
    EXPECT_EQ(a.clef_acte(), clef_acte);
    demarrage::vide_tables_travail(base);
    if (travail) ajoute_acte(base, clef_acte, QStringLiteral("10/05/1780"), ActeEssai::de_travail);
    a.oublie_date();
    a.libere_date(QString::fromLatin1(ancienne));
    return a.numero_pour_annee();
  };

  h.annee.clear();
  EXPECT_EQ(numero("", false, QStringLiteral("87001 B17800009")), -1);
  h.annee = QStringLiteral("1780");
  // A new act: the first free number.
  EXPECT_EQ(numero("", false, QStringLiteral("87001 B17800009")), 3);
  // Re-dated in the same year: the act's key keeps its number, in the working tables or not.
  EXPECT_EQ(numero("10/05/1780", true, clef2), 2);
  EXPECT_EQ(numero("10/05/1780", false, clef2), 2);
  // Re-dated into another year: the first free number there, and nothing stored is touched before the store.
  h.annee = QStringLiteral("1781");
  for (const bool travail : {false, true}) {
    EXPECT_EQ(numero("10/05/1780", travail, clef2), 2);
    EXPECT_EQ(compte(b, QStringLiteral("SELECT Count(*) FROM actes WHERE clef = '87001 B17800002'")), 1);
    EXPECT_EQ(compte(b, QStringLiteral("SELECT Count(*) FROM individus WHERE codacte = '87001 B17800002'")), 1);
  }
  // The stored act shown, dated into another year and back into its own: its number again.
  demarrage::vide_tables_travail(base);
  a.charge(clef2);
  a.libere_date(QStringLiteral("10/05/1781"));
  h.clef = QStringLiteral("87001 B17810002");
  h.annee = QStringLiteral("1780");
  a.lit(h, std::nullopt);
  EXPECT_EQ(a.numero_pour_annee(), 2);
}

TEST(ActeEnSaisie, CopieDeTravailSauveeEtRestauree) {
  Banc b;
  b.m.ouvre_base_releves();
  ActeEnSaisie a(SourcesSaisie::du_module(b.m));
  using Etat = saisie::Sauvegarde::Etat;

  // Refused before anything is written: the key incomplete, a text longer than its column.
  EXPECT_EQ(a.verifie().etat, Etat::incomplete);
  saisie::ActeTravail h = entete();
  h.notes = QString(201, QLatin1Char('x'));
  a.lit(h, std::nullopt);
  saisie::Sauvegarde r = a.verifie();
  EXPECT_EQ(r.etat, Etat::trop_longue);
  EXPECT_TRUE(r.message.startsWith(QStringLiteral("Le champ notes contient 201 caractères")))
      << r.message.toStdString();
  h.notes = QStringLiteral("registre abîmé");
  saisie::PersonneTravail p = personne(domaine::role_temoin(1), QString(51, QLatin1Char('y')));
  p.surnom = QString(51, QLatin1Char('s'));
  a.lit(h, p);
  EXPECT_EQ(a.verifie().etat, Etat::trop_longue);  // the person's columns too
  p.surnom.clear();
  a.lit(h, p);
  EXPECT_EQ(a.verifie().etat, Etat::faite);
  EXPECT_EQ(compte(b, QStringLiteral("SELECT Count(*) FROM transactes")), 0);

  // Saved: the header under its key, the person under the key and role, a witness into the last witnesses.
  p.prenom = QStringLiteral("Jean");
  a.lit(h, p);
  b.m.base_en_cours->execute(QStringLiteral("DELETE FROM dertem"));
  r = a.sauve(false);
  EXPECT_EQ(r.etat, Etat::faite);
  EXPECT_TRUE(r.personne_ecrite);
  const QString ref = QStringLiteral("87001 B17800001") + QString::number(domaine::role_temoin(1));
  EXPECT_EQ(a.personne()->ref, ref);
  EXPECT_EQ(texte(b, QStringLiteral("SELECT clef FROM transactes")), QStringLiteral("87001 B17800001"));
  EXPECT_EQ(texte(b, QStringLiteral("SELECT codacte FROM transindividus")), QStringLiteral("87001 B17800001"));
  EXPECT_EQ(texte(b, QStringLiteral("SELECT prenom FROM dertem")), QStringLiteral("Jean"));

  // A person without first name is not written; one that was there is the user's to remove.
  p.prenom.clear();
  a.lit(h, p);
  r = a.sauve(false);
  EXPECT_FALSE(r.personne_ecrite);
  EXPECT_TRUE(r.personne_a_effacer);
  a.efface_personne();
  EXPECT_EQ(compte(b, QStringLiteral("SELECT Count(*) FROM transindividus")), 0);
  EXPECT_FALSE(a.sauve(false).personne_a_effacer);
  p.role = QStringLiteral("0");  // no role chosen: no person
  p.prenom = QStringLiteral("Jean");
  a.lit(h, p);
  EXPECT_FALSE(a.sauve(false).personne_ecrite);

  // The verification mark: refused on a commune partly extracted, else set and noted.
  b.m.base_en_cours->execute(QStringLiteral("DELETE FROM Technique WHERE code = 'verifacte'"));
  b.m.base_en_cours->execute(QStringLiteral("INSERT INTO Technique (code, libelle) VALUES ('verifacte', '123456789')"));
  r = a.sauve(true);
  EXPECT_TRUE(r.verification_refusee);
  EXPECT_TRUE(b.m.base_en_cours->scalar(QStringLiteral("SELECT actif FROM transactes")).isNull() ||
              texte(b, QStringLiteral("SELECT actif FROM transactes")).isEmpty());
  b.m.base_en_cours->execute(QStringLiteral("UPDATE Technique SET libelle = 'N' WHERE code = 'verifacte'"));
  EXPECT_FALSE(a.sauve(true).verification_refusee);
  EXPECT_EQ(texte(b, QStringLiteral("SELECT actif FROM transactes")), QStringLiteral("P"));
  EXPECT_EQ(texte(b, QStringLiteral("SELECT libelle FROM Technique WHERE code = 'verifacte'")), QStringLiteral("O"));

  // Read back as the window shows it.
  h.dateven = QStringLiteral("11/05/1780");
  h.jev = QStringLiteral("1");
  a.lit(h, p);
  a.sauve(false);
  ActeEnSaisie relu(SourcesSaisie::du_module(b.m));
  std::optional<saisie::ActeRestaure> lu = relu.restaure();
  ASSERT_TRUE(lu);
  EXPECT_EQ(lu->acte.clef, QStringLiteral("87001 B17800001"));
  EXPECT_EQ(lu->acte.notes, QStringLiteral("registre abîmé"));
  EXPECT_EQ(lu->commune, QStringLiteral("Aixe-sur-Vienne"));
  EXPECT_TRUE(lu->commune_connue);
  EXPECT_EQ(lu->departement, QStringLiteral("87"));
  EXPECT_EQ(lu->dateacte, QStringLiteral("12/05/1780"));
  EXPECT_FALSE(lu->cejour_visible);  // a count of 1
  EXPECT_EQ(relu.entete().clef, lu->acte.clef);
  // The key, commune and type read back are the act's.
  EXPECT_EQ(relu.clef_acte(), lu->acte.clef);
  EXPECT_EQ(relu.code_commune(), QStringLiteral("87001"));
  EXPECT_EQ(relu.nom_commune(), QStringLiteral("Aixe-sur-Vienne"));
  EXPECT_EQ(relu.libelle_type(), lu->libelle_type);

  // A republican act date of an older base comes back Gregorian; one the calendar lacks, as stored;
  // an unknown commune by its code.
  const auto an3 = dates::gregorien_de(b.m.base_en_cours.get(), QStringLiteral("01VDAN03"));
  ASSERT_TRUE(an3.has_value());
  b.m.base_en_cours->execute(QStringLiteral("UPDATE transactes SET dateacte = '01VDAN03', jev = 0"));
  lu = relu.restaure();
  EXPECT_EQ(lu->dateacte, an3->datgreg);
  EXPECT_EQ(lu->gregorienne, an3->datgreg);
  // The act holds the date its box shows, whether or not the box showed it already.
  EXPECT_EQ(relu.entete().dateacte, an3->datgreg);
  EXPECT_TRUE(lu->cejour_visible);
  b.m.base_en_cours->execute(QStringLiteral("UPDATE transactes SET dateacte = '31VDAN03', comacte = '99999'"));
  lu = relu.restaure();
  EXPECT_TRUE(lu->calendrier_inconnu);
  EXPECT_EQ(lu->dateacte, QStringLiteral("31VDAN03"));
  EXPECT_FALSE(lu->commune_connue);
  EXPECT_EQ(lu->commune, QStringLiteral("99999"));

  // Re-dated into another year, the persons follow the act to its new key.
  p.role = QString::number(domaine::role_temoin(1));
  a.lit(h, p);
  a.sauve(false);
  h.annee = QStringLiteral("1781");
  a.lit(h, p);
  a.suit_cle();
  EXPECT_EQ(texte(b, QStringLiteral("SELECT ref FROM transindividus")),
            QStringLiteral("87001 B17810001") + QString::number(domaine::role_temoin(1)));
  EXPECT_EQ(texte(b, QStringLiteral("SELECT codacte FROM transindividus")), QStringLiteral("87001 B17810001"));

  a.copie().vide();
  EXPECT_FALSE(relu.restaure());
}

// The window keeps its act while the module opens its base again (a restore, an import): the act
// works on the recordsets opened then, never on those closed.
TEST(ActeEnSaisie, SuitLaBaseRouverte) {
  Banc b;
  b.m.ouvre_base_releves();
  ActeEnSaisie a(SourcesSaisie::du_module(b.m));
  b.m.ouvre_base_releves();
  a.lit(entete(), std::nullopt);
  EXPECT_EQ(a.sauve(false).etat, saisie::Sauvegarde::Etat::faite);
  const auto lu = a.restaure();
  ASSERT_TRUE(lu.has_value());
  EXPECT_EQ(lu->acte.clef, QStringLiteral("87001 B17800001"));
  EXPECT_EQ(lu->commune, QStringLiteral("Aixe-sur-Vienne"));
}

TEST(ActeEnSaisie, Composition) {
  Banc b;
  b.m.ouvre_base_releves();
  ActeEnSaisie a(SourcesSaisie::du_module(b.m));
  SortieEssai sortie;
  libelle::ComposeurLibelle composeur(b.m, QStringLiteral("87001"), &b.dialogues, &sortie);
  EXPECT_FALSE(a.compose(composeur));  // nothing typed
  EXPECT_TRUE(sortie.textes.isEmpty());

  saisie::PersonneTravail p = personne(domaine::Role::enfant, QStringLiteral("Léonard"));
  p.sexe = QStringLiteral("M");
  a.lit(entete(), p);
  a.sauve(false);
  ASSERT_TRUE(a.compose(composeur));
  ASSERT_EQ(sortie.textes.size(), 1);
  EXPECT_EQ(sortie.titres, 1);
  const QString& t = sortie.textes[0];
  // In entry mode: the commune heads the text; the child by first name and surname.
  EXPECT_TRUE(t.startsWith(QStringLiteral("        Aixe-sur-Vienne le "))) << t.toStdString();
  EXPECT_TRUE(t.contains(QStringLiteral("Léonard D'AUBIGNÉ"))) << t.toStdString();
}

TEST(ActeEnSaisie, ChangementDeType) {
  using domaine::Role;
  using domaine::role_temoin;
  // Baptism and birth trade godparents for the first two witnesses; other types keep every role.
  struct Cas {
    int role;
    const char* type;
    int attendu;
  };
  for (const Cas& c : {Cas{Role::parrain, "N", role_temoin(1)}, Cas{Role::marraine, "N", role_temoin(2)},
                       Cas{role_temoin(1), "N", role_temoin(3)}, Cas{role_temoin(18), "N", role_temoin(20)},
                       Cas{role_temoin(1), "B", Role::parrain}, Cas{role_temoin(2), "B", Role::marraine},
                       Cas{role_temoin(3), "B", role_temoin(1)}, Cas{role_temoin(20), "B", role_temoin(18)},
                       Cas{Role::enfant, "N", Role::enfant}, Cas{role_temoin(1), "M", role_temoin(1)}}) {
    SCOPED_TRACE(std::to_string(c.role) + c.type);
    EXPECT_EQ(ActeEnSaisie::role_apres_changement(c.role, QString::fromLatin1(c.type)), c.attendu);
  }

  Banc b;
  b.m.ouvre_base_releves();
  Database& base = *b.m.base_en_cours;
  const QString bapteme = QStringLiteral("87001 B17800001");
  ajoute_acte(base, bapteme);
  ajoute_acte(base, QStringLiteral("87001 N17800001"));
  ajoute_personne(base, bapteme, Role::enfant, QStringLiteral("Jean"), Value(QStringLiteral("M")));
  ajoute_personne(base, bapteme, Role::parrain, QStringLiteral("Pierre"), Value(QStringLiteral("M")));
  ajoute_personne(base, bapteme, role_temoin(1), QStringLiteral("Paul"), Value(QStringLiteral("M")));
  ActeEnSaisie a(SourcesSaisie::du_module(b.m));
  EXPECT_FALSE(a.temoins_sans_place(bapteme));
  ajoute_personne(base, bapteme, role_temoin(19), QStringLiteral("Luc"), Value(QStringLiteral("M")));
  EXPECT_TRUE(a.temoins_sans_place(bapteme));
  base.execute(QStringLiteral("DELETE FROM individus WHERE typindiv = ?"), {Value(role_temoin(19))});

  // Retyped under the first free number of the new type, its persons with it, the working tables emptied.
  a.copie().charge(bapteme);
  EXPECT_FALSE(a.change_type(QStringLiteral("87001 B17800009"), QStringLiteral("N")));  // not stored
  const std::optional<QString> nouvelle = a.change_type(bapteme, QStringLiteral("N"));
  ASSERT_TRUE(nouvelle);
  EXPECT_EQ(*nouvelle, QStringLiteral("87001 N17800002"));
  EXPECT_EQ(compte(b, QStringLiteral("SELECT Count(*) FROM actes WHERE clef = '87001 B17800001'")), 0);
  EXPECT_EQ(texte(b, QStringLiteral("SELECT typeacte FROM actes WHERE clef = '87001 N17800002'")), QStringLiteral("N"));
  auto rs = base.openQuery(QStringLiteral("SELECT ref, typindiv, prenom, codacte FROM individus ORDER BY typindiv"));
  QStringList personnes;
  for (; !rs->eof(); rs->moveNext()) {
    EXPECT_EQ(rs->text(QStringLiteral("codacte")), *nouvelle);
    EXPECT_EQ(rs->text(QStringLiteral("ref")), *nouvelle + rs->text(QStringLiteral("typindiv")));
    personnes << rs->text(QStringLiteral("prenom")) + QStringLiteral(":") + rs->text(QStringLiteral("typindiv"));
  }
  EXPECT_EQ(personnes,
            (QStringList{QStringLiteral("Jean:%1").arg(Role::enfant), QStringLiteral("Pierre:%1").arg(role_temoin(1)),
                         QStringLiteral("Paul:%1").arg(role_temoin(3))}));
  EXPECT_EQ(compte(b, QStringLiteral("SELECT Count(*) FROM transactes")), 0);
  EXPECT_EQ(compte(b, QStringLiteral("SELECT Count(*) FROM transindividus")), 0);
}

TEST(ActeEnSaisie, Suppression) {
  Banc b;
  b.m.ouvre_base_releves();
  Database& base = *b.m.base_en_cours;
  ActeEnSaisie a(SourcesSaisie::du_module(b.m));
  ajoute_acte(base, QStringLiteral("87001 B17800002"));
  EXPECT_FALSE(a.supprime());  // nothing typed: nothing deleted
  EXPECT_EQ(compte(b, QStringLiteral("SELECT Count(*) FROM actes")), 1);
  const QString clef = QStringLiteral("87001 B17800001");
  ajoute_acte(base, clef);
  ajoute_personne(base, clef, domaine::Role::enfant, QStringLiteral("Jean"), Value(QStringLiteral("M")));
  a.charge(clef);
  EXPECT_EQ(a.supprime(), clef);
  EXPECT_EQ(compte(b, QStringLiteral("SELECT Count(*) FROM actes")), 1);  // the other act stays
  EXPECT_EQ(compte(b, QStringLiteral("SELECT Count(*) FROM individus")), 0);
  EXPECT_EQ(compte(b, QStringLiteral("SELECT Count(*) FROM transactes")), 0);
  EXPECT_EQ(compte(b, QStringLiteral("SELECT Count(*) FROM transindividus")), 0);
}
