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

// A person of the act as its frame holds it.
saisie::PersonneTravail personne(int role, const char* nom, const char* prenom, const char* age,
                                 const char* surnom = "") {
  saisie::PersonneTravail p;
  p.role = QString::number(role);
  p.nom = QString::fromUtf8(nom);
  p.prenom = QString::fromUtf8(prenom);
  p.age = QString::fromUtf8(age);
  p.surnom = QString::fromUtf8(surnom);
  return p;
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
  // The stored act shown as the window shows it: loaded, its header in the boxes.
  void montre(ActeEnSaisie& a) {
    a.charge(kClef);
    ASSERT_TRUE(a.restaure());
    a.note_montre();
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
  b.montre(a);
  saisie::PersonneTravail p = personne(domaine::Role::enfant, "MARTIN", "Jean", "2 j");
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

// A look at the act writes nothing: the window gives an empty text where the base holds a Null, and 0 where a
// number column holds one (an older base's rows, another program's), and its forms of what it derives are written
// once, the first time only.
TEST(Rangement, UnRegardNEcritRien) {
  BancRangement b;
  b.acte_stocke();
  b.base().execute(QStringLiteral("UPDATE actes SET jev = NULL"));
  b.base().execute(
      QStringLiteral("UPDATE individus SET metier = NULL, domicile = NULL, lieunais = NULL, lieudeces = NULL, "
                     "origine = NULL, parente = NULL"));
  const auto regarde = [&] {
    ActeEnSaisie a(SourcesSaisie::du_module(b.m));
    b.montre(a);
    // The child shown in its frame as well, its codes shown as none.
    const saisie::PersonneTravail p = personne(domaine::Role::enfant, "MARTIN", "Jean", "2 j");
    a.note_personne_montree(p);
    a.lit(a.entete(), p);
    EXPECT_EQ(a.sauve(false).etat, saisie::Sauvegarde::Etat::faite);
    const auto r = b.range(a);
    EXPECT_TRUE(r);
    return r && r->ecrit;
  };
  regarde();
  const QString nuls = QStringLiteral(
      "SELECT typeof(heureacte) || typeof(notes) || typeof(comment) || typeof(photo) || typeof(heureven) || "
      "typeof(jev) FROM actes");
  EXPECT_EQ(b.champ(nuls), QStringLiteral("nullnullnullnullnullnull"));
  EXPECT_EQ(b.champ(QStringLiteral("SELECT typeof(metier) || typeof(domicile) || typeof(lieunais) || "
                                   "typeof(lieudeces) || typeof(origine) || typeof(parente) FROM individus "
                                   "WHERE ref = ?"),
                    {Value(kEnfant)}),
            QStringLiteral("nullnullnullnullnullnull"));
  b.base().execute(QStringLiteral("UPDATE actes SET libacte = 'texte composé'"));
  EXPECT_FALSE(regarde());
  EXPECT_EQ(b.champ(QStringLiteral("SELECT libacte FROM actes")), QStringLiteral("texte composé"));
  EXPECT_TRUE(b.questions.isEmpty()) << b.questions.join(QStringLiteral(" / ")).toStdString();
}

// What the window read is kept with the working copy: the act resumed by another window (closed and opened again,
// the program started again, after a crash) is judged as when it was shown, against the rows read then; another
// program's changes made meanwhile stay unless a question names them. A new act resumed stays new.
TEST(Rangement, CeQueLaFenetreALuSurvitALaFermeture) {
  const QString pere = kClef + QString::number(domaine::Role::pere_enfant);
  struct Cas {
    const char* nom;
    const char* notes;  // typed by the user; none: nothing typed
    const char* autre;  // what the other program does once the window is closed
    bool reponse;
    const char* notes_rangees;
    const char* notaire;
    bool pere;
    int questions;
  };
  for (const Cas& c : {
           Cas{"rien_tape", nullptr, "UPDATE actes SET notes = 'note autre', comment = 'commentaire autre'", true,
               "note autre", "Me LU", true, 0},
           Cas{"notes_tapees", "vu", "UPDATE actes SET notaire = 'Me AUTRE'; DELETE FROM individus WHERE ref = '{P}'",
               true, "vu", "Me AUTRE", false, 0},
           Cas{"les_deux_oui", "vu", "UPDATE actes SET notes = 'note autre'", true, "vu", "Me LU", true, 1},
           Cas{"les_deux_non", "vu", "UPDATE actes SET notes = 'note autre'", false, "note autre", "Me LU", true, 1},
       }) {
    SCOPED_TRACE(c.nom);
    BancRangement b;
    b.acte_stocke();
    {
      ActeEnSaisie a(SourcesSaisie::du_module(b.m));
      b.montre(a);
      if (c.notes) a.ecrit(&saisie::ActeTravail::notes, QString::fromUtf8(c.notes));
      a.lit(a.entete(), std::nullopt);
      ASSERT_EQ(a.sauve(false).etat, saisie::Sauvegarde::Etat::faite);
    }
    for (const QString& sql : QString::fromUtf8(c.autre).replace(QStringLiteral("{P}"), pere).split(u';'))
      b.base().execute(sql);
    ActeEnSaisie a(SourcesSaisie::du_module(b.m));
    ASSERT_TRUE(a.restaure());
    ASSERT_TRUE(b.range(a, c.reponse));
    EXPECT_EQ(b.questions.size(), c.questions) << b.questions.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(b.champ(QStringLiteral("SELECT notes FROM actes")), QString::fromUtf8(c.notes_rangees));
    EXPECT_EQ(b.champ(QStringLiteral("SELECT notaire FROM actes")), QString::fromUtf8(c.notaire));
    EXPECT_EQ(b.compte(QStringLiteral("SELECT count(*) FROM individus WHERE ref = ?"), {Value(pere)}), c.pere ? 1 : 0);
    if (!c.notes) {
      EXPECT_EQ(b.champ(QStringLiteral("SELECT comment FROM actes")), QStringLiteral("commentaire autre"));
    }
    EXPECT_EQ(b.compte(QStringLiteral("SELECT count(*) FROM translu")), 0);
  }

  // A new act typed, whose key another program takes before it is resumed: stored under the next number.
  BancRangement b;
  for (int n = 1; n <= 5; ++n) ajoute_acte(b.base(), domaine::CleActe::de(QStringLiteral("87001 B1789"), n).clef);
  {
    ActeEnSaisie a(SourcesSaisie::du_module(b.m));
    a.lit(entete(6), std::nullopt);
    ASSERT_EQ(a.sauve(false).etat, saisie::Sauvegarde::Etat::faite);
  }
  b.base().execute(
      QStringLiteral("INSERT INTO actes (clef, typeacte, notes) VALUES ('87001 B17890006', 'B', 'autre')"));
  ActeEnSaisie a(SourcesSaisie::du_module(b.m));
  ASSERT_TRUE(a.restaure());
  const auto r = b.range(a);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->clef, QStringLiteral("87001 B17890007"));
  EXPECT_EQ(b.champ(QStringLiteral("SELECT notes FROM actes WHERE clef = '87001 B17890006'")), QStringLiteral("autre"));
}

// A person the user added where another program put one of its own since: never one row of both. A witness goes to
// the next witness free, which a box says; another place is asked about, both persons named: "Oui" stores the
// user's whole, "Non" stores nothing, the user's person kept on screen, and once its first name is emptied the other
// program's stays where it is.
TEST(Rangement, DeuxPersonnesALaMemePlace) {
  const QString temoin1 = kClef + QString::number(domaine::role_temoin(1));
  const QString temoin2 = kClef + QString::number(domaine::role_temoin(2));
  const QString mere = kClef + QString::number(domaine::Role::mere_enfant);
  for (const bool oui : {true, false}) {
    SCOPED_TRACE(oui ? "Oui" : "Non");
    BancRangement b;
    b.acte_stocke();
    ActeEnSaisie a(SourcesSaisie::du_module(b.m));
    b.montre(a);
    const auto tape = [&](int role, const char* nom, const char* prenom, const char* age, const char* surnom) {
      a.lit(a.entete(), personne(role, nom, prenom, age, surnom));
      return a.sauve(false);
    };
    tape(domaine::role_temoin(1), "DUPONT", "Jacques", "30 ans", "dit le Grand");
    tape(domaine::Role::mere_enfant, "DURAND", "Anne", "", "");
    ActeEssai(kClef)
        .personne(domaine::role_temoin(1), {{"nom", Value("AUTRE")}, {"prenom", Value("Paul")}})
        .personne(domaine::Role::mere_enfant,
                  {{"nom", Value("AUTRE")}, {"prenom", Value("Paule")}, {"surnom", Value("la Grande")}})
        .ecris_personnes(b.base());
    const auto rangee = [&](const QString& ref) {
      return b.champ(QStringLiteral("SELECT prenom || ' ' || nom || '|' || ifnull(age, '') || '|' || "
                                    "ifnull(surnom, '') FROM individus WHERE ref = ?"),
                     {Value(ref)});
    };
    const auto r = b.range(a, oui);
    ASSERT_EQ(b.questions.size(), 1);
    EXPECT_TRUE(b.questions[0].contains(kClef) && b.questions[0].contains(QStringLiteral("Paule AUTRE")) &&
                b.questions[0].contains(QStringLiteral("Anne DURAND")) &&
                b.questions[0].contains(S("« Mère de l'enfant »")))
        << b.questions[0].toStdString();
    EXPECT_EQ(rangee(temoin1), QStringLiteral("Paul AUTRE||"));
    if (oui) {
      ASSERT_TRUE(r);
      EXPECT_EQ(rangee(temoin2), QStringLiteral("Jacques DUPONT|30 ans|dit le Grand"));
      EXPECT_EQ(rangee(mere), QStringLiteral("Anne DURAND||"));
      EXPECT_EQ(ActeEnSaisie::message_temoins_deplaces(*r),
                S("Un autre programme a rangé Paul AUTRE comme témoin 1 de l'acte 87001 B17890002 pendant que vous "
                  "tapiez : votre témoin Jacques DUPONT a été rangé comme témoin 2."));
      continue;
    }
    // Nothing stored: the user's persons in the working copy, the other program's in the base.
    EXPECT_FALSE(r);
    EXPECT_EQ(rangee(temoin2), QString());
    EXPECT_EQ(rangee(mere), QStringLiteral("Paule AUTRE||la Grande"));
    EXPECT_EQ(b.compte(QStringLiteral("SELECT count(*) FROM transindividus WHERE prenom IN ('Jacques', 'Anne')")), 2);
    const saisie::Sauvegarde sans_prenom = tape(domaine::Role::mere_enfant, "DURAND", "", "", "");
    ASSERT_TRUE(sans_prenom.personne_a_effacer);
    a.efface_personne();
    EXPECT_EQ(rangee(mere), QStringLiteral("Paule AUTRE||la Grande"));
    b.questions.clear();
    ASSERT_TRUE(b.range(a, false));
    EXPECT_TRUE(b.questions.isEmpty()) << b.questions.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(rangee(mere), QStringLiteral("Paule AUTRE||la Grande"));
    EXPECT_EQ(rangee(temoin2), QStringLiteral("Jacques DUPONT|30 ans|dit le Grand"));
  }
}

// The act shown dated into another year moves to its new key when it is stored, under the hold, with what another
// program changed since (its notary, a mother added) once the question naming them is answered "Oui"; nothing stored
// is deleted before. "Non" leaves both as they are, and "Supprimer l'acte" then deletes the act it read.
TEST(Rangement, ActeRedateDeplaceAuRangement) {
  const QString nouvelle = QStringLiteral("87001 B17900001");
  for (const bool oui : {true, false}) {
    SCOPED_TRACE(oui ? "Oui" : "Non");
    BancRangement b;
    b.acte_stocke();
    ActeEnSaisie a(SourcesSaisie::du_module(b.m));
    b.montre(a);
    // The date freed and typed again in 1790, as the header's boxes write it.
    a.libere_date(QStringLiteral("12/03/1789"));
    saisie::ActeTravail h = a.entete();
    h.dateacte = QStringLiteral("12/03/1790");
    h.annee = QStringLiteral("1790");
    a.lit(h, std::nullopt);
    h.numero = QString::number(a.numero_pour_annee());
    a.lit(h, std::nullopt);
    a.suit_cle();
    ASSERT_EQ(a.sauve(false).etat, saisie::Sauvegarde::Etat::faite);
    EXPECT_EQ(b.compte(QStringLiteral("SELECT count(*) FROM individus WHERE codacte = ?"), {Value(kClef)}), 2);
    b.base().execute(QStringLiteral("UPDATE actes SET notaire = 'Me AUTRE'"));
    ActeEssai(kClef)
        .personne(domaine::Role::mere_enfant, {{"nom", Value("DURAND")}, {"prenom", Value("Anne")}})
        .ecris_personnes(b.base());

    const auto r = b.range(a, oui);
    ASSERT_EQ(b.questions.size(), 1);
    EXPECT_TRUE(b.questions[0].contains(kClef) && b.questions[0].contains(nouvelle) &&
                b.questions[0].contains(QStringLiteral("changé le notaire")) &&
                b.questions[0].contains(QStringLiteral("ajouté la personne Anne DURAND")))
        << b.questions[0].toStdString();
    const QString sous = oui ? nouvelle : kClef, vide = oui ? kClef : nouvelle;
    EXPECT_EQ(r.has_value(), oui);
    EXPECT_EQ(b.champ(QStringLiteral("SELECT notaire || '|' || dateacte || '|' || annee || '|' || numero FROM actes "
                                     "WHERE clef = ?"),
                      {Value(sous)}),
              oui ? QStringLiteral("Me AUTRE|12/03/1790|1790|1") : QStringLiteral("Me AUTRE|12/03/1789|1789|2"));
    EXPECT_EQ(b.compte(QStringLiteral("SELECT count(*) FROM individus WHERE codacte = ? AND ref = codacte || "
                                      "typindiv"),
                       {Value(sous)}),
              3);
    EXPECT_EQ(b.compte(QStringLiteral("SELECT count(*) FROM actes WHERE clef = ?"), {Value(vide)}) +
                  b.compte(QStringLiteral("SELECT count(*) FROM individus WHERE codacte = ?"), {Value(vide)}),
              0);
    if (!oui) {
      EXPECT_EQ(a.supprime([](const QString&) { return true; }), nouvelle);
      EXPECT_EQ(b.compte(QStringLiteral("SELECT count(*) FROM actes")) +
                    b.compte(QStringLiteral("SELECT count(*) FROM individus")),
                0);
    }
  }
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
