// The working copy stored beside another program, without the window: the stored act shown is written back
// with what the user changed only, a value the other program changed since stays, a value both changed is
// asked about; a new act never goes under a key the other program took.
#include <gtest/gtest.h>

#include "demarrage/banc.h"
#include "demarrage/domaine.h"
#include "plateforme/texte/litteral.h"
#include "saisie/acte_en_saisie.h"

using saisie::ActeEnSaisie;
using saisie::SourcesSaisie;

namespace {

const QString kClef = QStringLiteral("87001 B17890002");
const QString kEnfant = kClef + QString::number(domaine::Role::enfant);

// A baptism of Aixe in 1789 as the header holds it once its date is typed.
saisie::ActeTravail entete(int numero) {
  saisie::ActeTravail h;
  h.comacte = QStringLiteral("87001");
  h.typeacte = QStringLiteral("B");
  h.annee = QStringLiteral("1789");
  h.numero = QString::number(numero);
  h.dateacte = QStringLiteral("12/05/1789");
  h.jev = QStringLiteral("0");
  return h;
}

class BancRangement : public Banc {
 public:
  BancRangement() { m.ouvre_base_releves(); }
  Database& base() { return *m.base_en_cours; }
  QString champ(const QString& sql, const Params& p = {}) { return base().scalar(sql, p).toString(); }
  qint64 compte(const QString& sql, const Params& p = {}) { return base().scalar(sql, p).toLong(); }
  // The stored act: a notary, a composed text, a child aged two days and its father.
  void acte_stocke() {
    for (const char* t : {"actes", "individus", "transactes", "transindividus"})
      base().execute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
    ActeEssai(kClef, {{"dateacte", Value("12/03/1789")},
                      {"jev", Value(0)},
                      {"notaire", Value("Me LU")},
                      {"libacte", Value("texte composé")}})
        .personne(domaine::Role::enfant,
                  fusion(ActeEssai::codes_nuls(),
                         {{"nom", Value("MARTIN")}, {"prenom", Value("Jean")}, {"age", Value("2 j")}}))
        .personne(domaine::Role::pere_enfant,
                  fusion(ActeEssai::codes_nuls(), {{"nom", Value("MARTIN")}, {"prenom", Value("Pierre")}}))
        .ecris(base());
  }
  // Stores the working copy, answering `reponse` to every question, which go to `questions`.
  std::optional<saisie::Rangement> range(ActeEnSaisie& a, bool reponse = true, bool absent = false) {
    return a.range(
        [&](const QString& q) {
          questions << q;
          return reponse;
        },
        [&](const QString& q) {
          questions << q;
          return absent;
        });
  }
  QStringList questions;
};

}  // namespace

// Each value by who changed it since the act was read, for a column of the act and one of a person.
TEST(Rangement, ChaqueValeurSelonQuiLAChangee) {
  struct Cas {
    const char* nom;
    const char* fenetre;  // the user's value; none: left as read
    const char* autre;    // the other program's; none: left as read
    bool garde_fenetre;   // the answer to a question
    const char* attendu;  // "": the value read
    bool question;
  };
  BancRangement b;
  for (const Cas& c :
       {Cas{"personne", nullptr, nullptr, true, "", false}, Cas{"fenetre", "FENETRE", nullptr, true, "FENETRE", false},
        Cas{"autre", nullptr, "AUTRE", true, "AUTRE", false}, Cas{"pareil", "MEME", "MEME", true, "MEME", false},
        Cas{"oui", "FENETRE", "AUTRE", true, "FENETRE", true}, Cas{"non", "FENETRE", "AUTRE", false, "AUTRE", true}}) {
    SCOPED_TRACE(c.nom);
    b.acte_stocke();
    b.questions.clear();
    ActeEnSaisie a(SourcesSaisie::du_module(b.m));
    a.charge(kClef);
    for (const auto& [valeur, acte, individu] :
         {std::tuple{c.fenetre, "transactes", "transindividus"}, std::tuple{c.autre, "actes", "individus"}})
      if (valeur) {
        b.base().execute(QStringLiteral("UPDATE %1 SET notaire = ?").arg(QString::fromLatin1(acte)),
                         {Value(QStringLiteral("Me ") + valeur)});
        b.base().execute(QStringLiteral("UPDATE %1 SET age = ? WHERE ref = ?").arg(QString::fromLatin1(individu)),
                         {Value(QString::fromLatin1(valeur)), Value(kEnfant)});
      }
    const auto r = b.range(a, c.garde_fenetre);
    ASSERT_TRUE(r);
    const QString attendu = QString::fromLatin1(c.attendu);
    EXPECT_EQ(b.champ(QStringLiteral("SELECT notaire FROM actes")),
              attendu.isEmpty() ? QStringLiteral("Me LU") : QStringLiteral("Me ") + attendu);
    EXPECT_EQ(b.champ(QStringLiteral("SELECT age FROM individus WHERE ref = ?"), {Value(kEnfant)}),
              attendu.isEmpty() ? QStringLiteral("2 j") : attendu);
    // Each question names the act, the value, the other's and the window's.
    if (c.question) {
      ASSERT_EQ(b.questions.size(), 2) << b.questions.join(QStringLiteral(" / ")).toStdString();
      EXPECT_TRUE(b.questions[0].contains(kClef) &&
                  b.questions[0].contains(QStringLiteral("le notaire en « Me AUTRE »")) &&
                  b.questions[0].contains(QStringLiteral("« Me FENETRE »")))
          << b.questions[0].toStdString();
      EXPECT_TRUE(b.questions[1].contains(QStringLiteral("l'âge de Jean MARTIN en « AUTRE »")))
          << b.questions[1].toStdString();
    } else {
      EXPECT_TRUE(b.questions.isEmpty()) << b.questions.join(QStringLiteral(" / ")).toStdString();
    }
    // Nothing written when the user's values all went: the composed text stays with them.
    EXPECT_EQ(b.champ(QStringLiteral("SELECT libacte FROM actes")).isEmpty(), r->ecrit);
    EXPECT_EQ(r->ecrit, c.fenetre && (c.garde_fenetre || !c.question) && QByteArray(c.fenetre) != c.autre);
    EXPECT_EQ(b.compte(QStringLiteral("SELECT count(*) FROM transactes")), 0);
    EXPECT_TRUE(a.clef_chargee().isEmpty());
  }
}

// What the window writes of a value it only showed (its own forms: "ce jour" unticked written "N", a place given
// both a code and a free text written as the text) is no change of the user's: another program's value stays,
// asked nothing.
TEST(Rangement, CeQueLaFenetreMontreNEstPasUnChangement) {
  BancRangement b;
  b.acte_stocke();
  b.base().execute(QStringLiteral("UPDATE individus SET domicile = 5, libredom = 'au bourg' WHERE ref = ?"),
                   {Value(kEnfant)});
  ActeEnSaisie a(SourcesSaisie::du_module(b.m));
  a.charge(kClef);
  ASSERT_TRUE(a.restaure());
  a.note_montre();
  saisie::PersonneTravail p;
  p.role = QString::number(domaine::Role::enfant);
  p.nom = QStringLiteral("MARTIN");
  p.prenom = QStringLiteral("Jean");
  p.age = QStringLiteral("2 j");
  p.domicile = {QStringLiteral("5"), QStringLiteral("au bourg")};
  a.note_personne_montree(p);
  b.base().execute(QStringLiteral("UPDATE actes SET cejour = 'O'"));
  b.base().execute(QStringLiteral("UPDATE individus SET domicile = 7, libredom = NULL WHERE ref = ?"),
                   {Value(kEnfant)});
  // The user types the notes, and the person shown goes back to the working tables as its frame holds it.
  a.ecrit(&saisie::ActeTravail::notes, QStringLiteral("vu"));
  a.lit(a.entete(), p);
  ASSERT_EQ(a.sauve(false).etat, saisie::Sauvegarde::Etat::faite);
  ASSERT_TRUE(b.range(a));
  EXPECT_TRUE(b.questions.isEmpty()) << b.questions.join(QStringLiteral(" / ")).toStdString();
  EXPECT_EQ(b.champ(QStringLiteral("SELECT notes FROM actes")), QStringLiteral("vu"));
  EXPECT_EQ(b.champ(QStringLiteral("SELECT cejour FROM actes")), QStringLiteral("O"));
  EXPECT_EQ(b.champ(QStringLiteral("SELECT domicile FROM individus WHERE ref = ?"), {Value(kEnfant)}),
            QStringLiteral("7"));
}

// A look at the act writes nothing: the window gives an empty text where the base holds a Null, and its forms of
// what it derives are written once, the first time only.
TEST(Rangement, UnRegardNEcritRien) {
  BancRangement b;
  b.acte_stocke();
  const auto regarde = [&] {
    ActeEnSaisie a(SourcesSaisie::du_module(b.m));
    a.charge(kClef);
    EXPECT_TRUE(a.restaure());
    a.note_montre();
    a.lit(a.entete(), std::nullopt);
    EXPECT_EQ(a.sauve(false).etat, saisie::Sauvegarde::Etat::faite);
    const auto r = b.range(a);
    EXPECT_TRUE(r);
    return r && r->ecrit;
  };
  regarde();
  const QString nuls = QStringLiteral(
      "SELECT typeof(heureacte) || typeof(notes) || typeof(comment) || typeof(photo) || typeof(heureven) FROM actes");
  EXPECT_EQ(b.champ(nuls), QStringLiteral("nullnullnullnullnull"));
  b.base().execute(QStringLiteral("UPDATE actes SET libacte = 'texte composé'"));
  EXPECT_FALSE(regarde());
  EXPECT_EQ(b.champ(QStringLiteral("SELECT libacte FROM actes")), QStringLiteral("texte composé"));
}

// Persons: one the other program added stays; one it removed comes back only when the user changed it and
// keeps it; one the user added is stored.
TEST(Rangement, PersonnesDesDeuxCotes) {
  const QString pere = kClef + QString::number(domaine::Role::pere_enfant);
  const QString mere = kClef + QString::number(domaine::Role::mere_enfant);
  for (const bool garde : {true, false}) {
    SCOPED_TRACE(garde ? "Oui" : "Non");
    BancRangement b;
    b.acte_stocke();
    ActeEnSaisie a(SourcesSaisie::du_module(b.m));
    a.charge(kClef);
    b.base().execute(QStringLiteral("UPDATE transindividus SET surnom = 'dit le Petit' WHERE ref = ?"),
                     {Value(kEnfant)});
    ActeEssai(kClef)
        .personne(domaine::Role::mere_enfant, {{"nom", Value("DURAND")}, {"prenom", Value("Anne")}})
        .ecris_personnes(b.base(), ActeEssai::de_travail);
    b.base().execute(QStringLiteral("DELETE FROM individus WHERE ref = ? OR ref = ?"), {Value(kEnfant), Value(pere)});
    ActeEssai(kClef)
        .personne(domaine::role_temoin(1), {{"nom", Value("AUTRE")}, {"prenom", Value("Paul")}})
        .ecris_personnes(b.base());
    ASSERT_TRUE(b.range(a, garde));
    ASSERT_EQ(b.questions.size(), 1);
    EXPECT_TRUE(b.questions[0].contains(QStringLiteral("a supprimé la personne Jean MARTIN")))
        << b.questions[0].toStdString();
    const auto prenom = [&](const QString& ref) {
      return b.champ(QStringLiteral("SELECT prenom FROM individus WHERE ref = ?"), {Value(ref)});
    };
    EXPECT_EQ(prenom(kEnfant), garde ? QStringLiteral("Jean") : QString());
    EXPECT_EQ(prenom(pere), QString());  // unchanged by the user: left removed
    EXPECT_EQ(prenom(mere), QStringLiteral("Anne"));
    EXPECT_EQ(prenom(kClef + QString::number(domaine::role_temoin(1))), QStringLiteral("Paul"));
  }
}

// The act shown, gone since: stored again only when the user wants it.
TEST(Rangement, ActeDisparuDepuis) {
  for (const bool oui : {false, true}) {
    BancRangement b;
    b.acte_stocke();
    ActeEnSaisie a(SourcesSaisie::du_module(b.m));
    a.charge(kClef);
    b.base().execute(QStringLiteral("DELETE FROM actes"));
    EXPECT_EQ(b.range(a, true, oui).has_value(), oui);
    ASSERT_EQ(b.questions.size(), 1);
    EXPECT_TRUE(b.questions[0].contains(QStringLiteral("n'est plus dans la base")));
    EXPECT_EQ(b.compte(QStringLiteral("SELECT count(*) FROM actes")), oui ? 1 : 0);
    EXPECT_EQ(b.compte(QStringLiteral("SELECT count(*) FROM transactes")), oui ? 0 : 1);
  }
}

// A new act whose key another program took meanwhile, with an act or with persons alone under it, takes the
// first free number; the other's rows stay as they are.
TEST(Rangement, NouvelActeSousUneClefPrise) {
  const QString nouvelle = QStringLiteral("87001 B17890006");
  struct Cas {
    const char* nom;
    const char* sql;  // what the other program wrote
    const char* clef;
  };
  for (const Cas& c :
       {Cas{"libre", "", "87001 B17890006"},
        Cas{"acte", "INSERT INTO actes (clef, typeacte, notes) VALUES ('87001 B17890006', 'B', 'autre')",
            "87001 B17890007"},
        Cas{"personne",
            "INSERT INTO individus (ref, codacte, typindiv, prenom) VALUES ('87001 B178900062', '87001 B17890006', 2, "
            "'autre')",
            "87001 B17890007"},
        Cas{"personne_du_role",
            "INSERT INTO individus (ref, codacte, typindiv, prenom) VALUES ('87001 B178900063', '87001 B17890099', 3, "
            "'autre')",
            "87001 B17890007"}}) {
    SCOPED_TRACE(c.nom);
    BancRangement b;
    for (int n = 1; n <= 5; ++n) ajoute_acte(b.base(), domaine::CleActe::de(QStringLiteral("87001 B1789"), n).clef);
    ActeEnSaisie a(SourcesSaisie::du_module(b.m));
    a.lit(entete(0), std::nullopt);
    const saisie::ActeTravail h = entete(a.numero_libre());
    saisie::PersonneTravail p;
    p.role = QString::number(domaine::Role::enfant);
    p.nom = QStringLiteral("SOIRÉE");
    p.prenom = QStringLiteral("Anne");
    a.lit(h, p);
    ASSERT_EQ(a.sauve(false).etat, saisie::Sauvegarde::Etat::faite);
    if (*c.sql) b.base().execute(QString::fromUtf8(c.sql));
    const auto r = b.range(a);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->clef, QString::fromLatin1(c.clef));
    EXPECT_EQ(r->clef_prise, r->clef == nouvelle ? QString() : nouvelle);
    EXPECT_EQ(a.clef_acte(), r->clef);
    EXPECT_EQ(b.champ(QStringLiteral("SELECT prenom FROM individus WHERE ref = ?"), {Value(r->clef + "3")}),
              QStringLiteral("Anne"));
    EXPECT_EQ(b.compte(QStringLiteral("SELECT count(*) FROM individus WHERE prenom = 'autre'")) +
                  b.compte(QStringLiteral("SELECT count(*) FROM actes WHERE notes = 'autre'")),
              *c.sql ? 1 : 0);
    EXPECT_TRUE(b.questions.isEmpty());
    if (!r->clef_prise.isEmpty()) {
      EXPECT_EQ(ActeEnSaisie::message_cle_prise(*r),
                S("Un autre programme a pris le numéro 6 (87001 B17890006) pendant que vous tapiez cet acte : "
                  "votre acte a été rangé sous le numéro 7 (87001 B17890007), et ce que l'autre programme a rangé "
                  "n'a pas été touché."));
    }
  }
}

// Deleting the act shown asks first when another program changed it since, naming what it changed; a new act
// takes nothing stored with it, whoever took its key.
TEST(Rangement, SuppressionApresUnAutreProgramme) {
  BancRangement b;
  b.acte_stocke();
  ActeEnSaisie a(SourcesSaisie::du_module(b.m));
  a.charge(kClef);
  b.base().execute(QStringLiteral("UPDATE actes SET notaire = 'Me AUTRE'"));
  ActeEssai(kClef)
      .personne(domaine::Role::mere_enfant, {{"nom", Value("DURAND")}, {"prenom", Value("Anne")}})
      .ecris_personnes(b.base());
  QStringList questions;
  const auto non = [&](const QString& q) {
    questions << q;
    return false;
  };
  EXPECT_FALSE(a.supprime(non));
  ASSERT_EQ(questions.size(), 1);
  EXPECT_TRUE(questions[0].contains(kClef) && questions[0].contains(QStringLiteral("changé le notaire")) &&
              questions[0].contains(QStringLiteral("ajouté la personne Anne DURAND")))
      << questions[0].toStdString();
  EXPECT_EQ(b.compte(QStringLiteral("SELECT count(*) FROM individus")), 3);
  EXPECT_EQ(b.compte(QStringLiteral("SELECT count(*) FROM transactes")), 1);
  EXPECT_EQ(a.supprime([](const QString&) { return true; }), kClef);
  EXPECT_EQ(b.compte(QStringLiteral("SELECT count(*) FROM individus")), 0);

  // A new act: its working copy goes, the act another program stored under its key meanwhile stays.
  b.acte_stocke();
  ActeEnSaisie nouveau(SourcesSaisie::du_module(b.m));
  nouveau.lit(entete(2), std::nullopt);
  ASSERT_EQ(nouveau.sauve(false).etat, saisie::Sauvegarde::Etat::faite);
  EXPECT_EQ(nouveau.supprime(non), kClef);
  EXPECT_EQ(b.compte(QStringLiteral("SELECT count(*) FROM actes")), 1);
  EXPECT_EQ(b.compte(QStringLiteral("SELECT count(*) FROM transactes")), 0);
}
