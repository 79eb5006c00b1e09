/*
 * Checks the moves of acts between a local base and the mutual-help base of its department, partly
 * through free functions and partly by clicking in the Fentraide window. A typical test fills both
 * files through its own connections, opens the window, lists the acts, chooses a line, presses a
 * button and reads the files back with SQL. The boxes expected are announced before the click that
 * raises them and checked off afterwards. Since the program holds connections of its own, a write
 * made through the test's connections also plays the part of another program. Refusals are checked
 * by comparing files byte for byte or by reading the keys that remain.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "administration/entraide.h"
#include "administration/fentraide.h"
#include "commun/autre_programme.h"
#include "demarrage/banc.h"
#include "demarrage/domaine.h"
#include "plateforme/donnees/recordset.h"
#include "plateforme/texte/litteral.h"

using namespace administration;

namespace {

void personne(Database& b, const QString& clef, int role, const char* prenom, const char* nom) {
  ActeEssai(clef).personne(role, {{"prenom", Value(S(prenom))}, {"nom", Value(S(nom))}}).ecris_personnes(b);
}

// Sets the commune where the event took place. On the mutual-help side this column is what ties an
// act to a commune, since its keys begin with the pseudo-commune 87000; the window tests list
// 87085 there by this value.
void lieu(Database& b, const QString& clef, const QString& lieueven) {
  b.execute(QStringLiteral("UPDATE actes SET lieueven = ? WHERE clef = ?"), {Value(lieueven), Value(clef)});
}

// Gives the first column of each row as text, in the order of the query, and an empty list when
// there are no rows. Counts therefore come back as strings, which is why they are compared with
// "6" or "2".
QStringList colonne(Database& b, const QString& sql, const Params& p = {}) {
  QStringList r;
  for (auto rs = b.openQuery(sql, p); !rs->eof(); rs->moveNext()) r << rs->field(0).toString();
  return r;
}

// A local base of Limoges (87085) and the mutual-help base of the Haute-Vienne, both from the template.
class BancEntraide : public Banc {
 public:
  // The files must be in place before they are opened. Both handles are separate from the
  // connections that the program opens for itself, so what a test reads through them is what
  // really reached the file.
  BancEntraide() {
    base_locale();
    copie_modele(QStringLiteral("bdd/87000.mdb"));
    local = ouvre(QStringLiteral("bdd/releves.mdb"));
    entraide = ouvre(QStringLiteral("bdd/87000.mdb"));
  }
  // The program started with the window registered; the local base and the mutual-help base stay
  // open on the side for the test to read.
  Fentraide& fenetre() {
    // Callers put at least one act in the local base beforehand, because the window opens on the
    // commune found there. The reference returned is to the form kept by the application, so it
    // serves as long as the window stays loaded.
    demarrage::enregistre_fenetres(app, m);  // the wait window
    administration::enregistre_fentraide(app, m);
    m.ouvre_base_releves();
    app.action([this] { m.liaisons.montre_entraide(); });
    return app.form<Fentraide>();
  }
  std::shared_ptr<Database> local, entraide;
};

// A key has 15 characters: the commune padded to six, the type letter, four digits of year and
// four of number. Here "87085 ", "B", "1789" and "0003".
const QString kBapteme = QStringLiteral("87085 B17890003");

}  // namespace

TEST(Entraide, BaseNumeroEtPrefixe) {
  // The department, the first two digits of the commune, picks the base: 87085 leads to 87000,
  // 19031 to 19000 and 23096 to 23000. Another department, or an empty commune, yields no base at
  // all.
  EXPECT_EQ(base_entraide_de(QStringLiteral("87085"))->fichier, QStringLiteral("bdd/87000.mdb"));
  EXPECT_EQ(base_entraide_de(QStringLiteral("19031"))->pseudo_commune, QStringLiteral("19000"));
  EXPECT_EQ(base_entraide_de(QStringLiteral("23096"))->pseudo_commune, QStringLiteral("23000"));
  EXPECT_FALSE(base_entraide_de(QStringLiteral("75056")));
  EXPECT_FALSE(base_entraide_de(QString()));
  // Padding to four digits makes the text order of the keys agree with the order of the numbers,
  // up to 9999.
  EXPECT_EQ(domaine::CleActe::numero_ecrit(1), QStringLiteral("0001"));
  EXPECT_EQ(domaine::CleActe::numero_ecrit(99), QStringLiteral("0099"));
  EXPECT_EQ(domaine::CleActe::numero_ecrit(1000), QStringLiteral("1000"));
  // The commune fills six places, so a code of five digits gets a space and one of six gets none.
  // Either way the prefix has 11 characters and the number starts at the same place.
  EXPECT_EQ(domaine::CleActe::prefixe(QStringLiteral("87085"), QStringLiteral("B"), QStringLiteral("1789")),
            QStringLiteral("87085 B1789"));
  EXPECT_EQ(domaine::CleActe::prefixe(QStringLiteral("870851"), QStringLiteral("B"), QStringLiteral("1789")),
            QStringLiteral("870851B1789"));
}

TEST(Entraide, NumeroSuivantPrendLePlusHautPlusUn) {
  BancEntraide b;
  EXPECT_EQ(numero_suivant(*b.entraide, QStringLiteral("87000 B1789")), 1);
  // Numbers run separately for each commune, type and year. With 1, 2 and 7 under B1789 the next
  // is 8: the gap from 3 to 6 is not filled, and the 9 of 1790 does not count. A prefix with no
  // act starts at 1, as M1789 does.
  for (const char* c : {"87000 B17890001", "87000 B17890002", "87000 B17890007", "87000 B17900009"})
    ajoute_acte(*b.entraide, QString::fromLatin1(c));
  EXPECT_EQ(numero_suivant(*b.entraide, QStringLiteral("87000 B1789")), 8);
  EXPECT_EQ(numero_suivant(*b.entraide, QStringLiteral("87000 M1789")), 1);
}

TEST(Entraide, LigneDeSituationParRole) {
  BancEntraide b;
  struct Cas {
    const char* clef;
    std::vector<std::tuple<int, const char*, const char*>> personnes;
    const char* attendu;
  };
  // The type letter of the key chooses the layout, and the roles decide the place of each name:
  // the bride is written before the groom here, yet he comes first in the line. Godparents and
  // witnesses are left out. A missing father leaves his place empty, hence the two spaces before
  // "et", and an act with none of the expected persons ends right after the date and its space.
  const std::vector<Cas> cas = {
      {"87085 B17890003",
       {{domaine::enfant, "Jean", "MARTIN"},
        {domaine::pere_enfant, "Pierre", "MARTIN"},
        {domaine::mere_enfant, "Anne", "ROUX"},
        {domaine::parrain, "Paul", "PARRAIN"}},
       "B17890003---12/05/1780 Pierre MARTIN et Anne ROUX parents de Jean MARTIN"},
      {"87085 B17890004",
       {{domaine::mere_enfant, "Anne", "ROUX"}, {domaine::enfant, "Jean", "ROUX"}},
       "B17890004---12/05/1780  et Anne ROUX parents de Jean ROUX"},
      {"87085 M17890012",
       {{domaine::epouse, "Marie", "ROUX"},
        {domaine::epoux, "Jean", "MARTIN"},
        {domaine::role_temoin(1), "Luc", "TEMOIN"}},
       "M17890012---12/05/1780 Jean MARTIN--Marie ROUX"},
      {"87085 S17890007",
       {{domaine::decede, "Jean", "MARTIN"},
        {domaine::pere_decede, "Pierre", "MARTIN"},
        {domaine::mere_decede, "Anne", "ROUX"},
        {domaine::conjoint_decede, "Rose", "VIDAL"}},
       "S17890007---12/05/1780 Jean MARTIN Parents Pierre MARTIN--Anne ROUX Conjoint Rose VIDAL"},
      {"87085 Z17890001", {}, "Z17890001---12/05/1780 "},
      {"87085 M17890013",
       {{domaine::role_temoin(1), "Luc", "TEMOIN"}, {domaine::pere_epoux, "Paul", "PERE"}},
       "M17890013---12/05/1780 "},
  };
  for (const auto& c : cas) {
    const QString clef = QString::fromLatin1(c.clef);
    ajoute_acte(*b.local, clef);
    for (const auto& [role, prenom, nom] : c.personnes) personne(*b.local, clef, role, prenom, nom);
    // The line starts with the key less its six places of commune, and the date is the one the
    // caller hands over, so it need not agree with the year in the key.
    EXPECT_EQ(ligne_situation(*b.local, clef, QStringLiteral("12/05/1780")), S(c.attendu)) << c.clef;
  }
}

TEST(Entraide, VoirLaSituationListeLesDeuxBases) {
  BancEntraide b;
  // The marriage is inserted before the baptism on purpose: the list must come out in key order, B
  // before M, whatever the order of insertion.
  ajoute_acte(*b.local, QStringLiteral("87085 M17890002"));
  ajoute_acte(*b.local, kBapteme);
  // The two sides are filtered differently. A local act is listed by the commune in its key, so an
  // event at 87113 does not hide it, while a mutual-help act is listed by its event commune, so
  // the one set to 87113 below is left out.
  lieu(*b.local, kBapteme, QStringLiteral("87113"));  // its event took place elsewhere: still listed here
  ajoute_acte(*b.entraide, QStringLiteral("87000 B17890001"));
  lieu(*b.entraide, QStringLiteral("87000 B17890001"), QStringLiteral("87085"));
  ajoute_acte(*b.entraide, QStringLiteral("87000 M17890001"));
  lieu(*b.entraide, QStringLiteral("87000 M17890001"), QStringLiteral("87085"));
  ajoute_acte(*b.entraide, QStringLiteral("87000 B17890002"));
  lieu(*b.entraide, QStringLiteral("87000 B17890002"), QStringLiteral("87113"));  // another commune's
  Fentraide& f = b.fenetre();
  EXPECT_EQ(f.codecommune.text(), QStringLiteral("87085"));
  // The four action buttons stay hidden until a line is chosen, since each of them acts on the
  // chosen line.
  EXPECT_FALSE(f.btnbcbe.visible() || f.btnbebc.visible() || f.Btnsupent.visible() || f.btnsupenc.visible());
  f.btnchercher.userClick();
  EXPECT_EQ(f.nbaeco.text(), QStringLiteral("2"));
  EXPECT_EQ(f.Listencours.list(0), QStringLiteral("B17890003---12/05/1780 "));
  EXPECT_EQ(f.Listencours.list(1), QStringLiteral("M17890002---12/05/1780 "));
  EXPECT_EQ(f.nbaent.text(), QStringLiteral("2"));
  EXPECT_EQ(f.Listentraide.list(0), QStringLiteral("B17890001---12/05/1780 "));

  // Typing goes through the field's own handling, which turns "m" into "M"; the filter then leaves
  // the single marriage of each base.
  f.typacte.userFocus();
  f.typacte.userType(QStringLiteral("m"));
  EXPECT_EQ(f.typacte.text(), QStringLiteral("M"));
  f.btnchercher.userClick();
  EXPECT_EQ(f.nbaeco.text(), QStringLiteral("1"));
  EXPECT_EQ(f.nbaent.text(), QStringLiteral("1"));
  // A type that matches no act must empty both lists and bring the counters back to zero, not
  // leave the previous result on show.
  f.typacte.setText(QStringLiteral("BN"));
  f.btnchercher.userClick();
  EXPECT_EQ(f.nbaeco.text(), QStringLiteral("0"));
  EXPECT_EQ(f.Listentraide.listCount(), 0);

  f.typacte.setText(QString());
  f.btnchercher.userClick();
  // Choosing a local line brings up the two buttons that act on the local base; the two of the
  // other side stay hidden.
  f.Listencours.userChoose(0);
  EXPECT_TRUE(f.btnbcbe.visible() && f.btnsupenc.visible());
  EXPECT_FALSE(f.btnbebc.visible() || f.Btnsupent.visible());
}

TEST(Entraide, DeposeEtReprendUnActeAvecToutesSesPersonnes) {
  BancEntraide b;
  for (const char* c : {"87085 B17890001", "87085 B17890002", "87085 B17890003"}) {
    ajoute_acte(*b.local, QString::fromLatin1(c));
    lieu(*b.local, QString::fromLatin1(c), QStringLiteral("87085"));
  }
  const QString clef = QStringLiteral("87085 B17890002");
  // Six persons with roles of one and two digits, and a name holding an apostrophe and an accent,
  // so that both the rewriting of the references and the passing of the text are put to the test.
  for (int role : std::initializer_list<int>{domaine::pere_enfant, domaine::mere_enfant, domaine::enfant,
                                             domaine::role_temoin(1), domaine::parrain, domaine::marraine})
    personne(*b.local, clef, role, "Jean", "D'AUBIGNÉ");
  // Columns that play no part in the key must travel with the act too, here a note with an
  // apostrophe and a flag.
  b.local->execute(QStringLiteral("UPDATE actes SET notes = ?, actif = 'B' WHERE clef = ?"),
                   {Value(S("note d'origine")), Value(clef)});
  Fentraide& f = b.fenetre();
  // After a move the window shows what "Voir la situation" would read again.
  auto comme_relues = [&f] {
    auto lignes = [](const ListBox& l) {
      QStringList r;
      for (int i = 0; i < l.listCount(); ++i) r << l.list(i);
      return r;
    };
    const QStringList avant[] = {lignes(f.Listencours), lignes(f.Listentraide), {f.nbaeco.text(), f.nbaent.text()}};
    f.btnchercher.userClick();
    EXPECT_EQ(avant[0], lignes(f.Listencours));
    EXPECT_EQ(avant[1], lignes(f.Listentraide));
    EXPECT_EQ(avant[2], (QStringList{f.nbaeco.text(), f.nbaent.text()}));
  };
  // Already there, and listed after the act deposited.
  ajoute_acte(*b.entraide, QStringLiteral("87000 B17900001"));
  lieu(*b.entraide, QStringLiteral("87000 B17900001"), QStringLiteral("87085"));
  f.btnchercher.userClick();
  // Index 1 is the second of the three local keys, 87085 B17890002. In the mutual-help base it
  // becomes number 1, because the only act there belongs to 1790 and so to another prefix.
  f.Listencours.userChoose(1);
  f.btnbcbe.userClick();
  comme_relues();

  EXPECT_EQ(colonne(*b.entraide, QStringLiteral("SELECT clef FROM actes ORDER BY clef")),
            (QStringList{"87000 B17890001", "87000 B17900001"}));
  EXPECT_EQ(colonne(*b.entraide, QStringLiteral("SELECT comacte & '|' & numero & '|' & notes & '|' & actif FROM actes "
                                                "WHERE clef = '87000 B17890001'")),
            QStringList{S("87000|1|note d'origine|B")});
  // A person's reference is the key of the act followed by the role number, so it must be
  // rewritten with the new key: role 12 gives "87000 B17890001" followed by "12". Sorting on
  // typindiv gives 1, 2, 3, 12, 36, 37, which a sort on the text of the reference would not.
  EXPECT_EQ(colonne(*b.entraide, QStringLiteral("SELECT ref FROM individus WHERE codacte = ? ORDER BY typindiv"),
                    {Value(QStringLiteral("87000 B17890001"))}),
            (QStringList{"87000 B178900011", "87000 B178900012", "87000 B178900013", "87000 B1789000112",
                         "87000 B1789000136", "87000 B1789000137"}));
  // The persons must leave with the act; rows left behind would point to a key that no longer
  // exists in the local base.
  EXPECT_TRUE(colonne(*b.local, QStringLiteral("SELECT ref FROM individus")).isEmpty());
  EXPECT_EQ(colonne(*b.local, QStringLiteral("SELECT clef FROM actes ORDER BY clef")).size(), 2);
  EXPECT_EQ(f.nbaeco.text(), QStringLiteral("2"));
  EXPECT_EQ(f.nbaent.text(), QStringLiteral("2"));
  EXPECT_FALSE(f.btnbcbe.visible());

  // Back again: it takes the number after the highest of its prefix.
  f.Listentraide.userChoose(0);
  // The local base still holds 0001 and 0003, so the act comes back as 0004: the number 0002 that
  // it gave up is not taken again.
  f.btnbebc.userClick();
  comme_relues();
  EXPECT_EQ(colonne(*b.local, QStringLiteral("SELECT clef FROM actes ORDER BY clef")),
            (QStringList{"87085 B17890001", "87085 B17890003", "87085 B17890004"}));
  EXPECT_EQ(colonne(*b.local, QStringLiteral("SELECT comacte & '|' & numero & '|' & lieueven FROM actes WHERE "
                                             "clef = '87085 B17890004'")),
            QStringList{"87085|4|87085"});
  // All six persons made the journey both ways, and the queries that follow check that none stayed
  // behind in the mutual-help base.
  EXPECT_EQ(colonne(*b.local, QStringLiteral("SELECT count(*) FROM individus WHERE codacte = '87085 B17890004'")),
            QStringList{"6"});
  EXPECT_EQ(colonne(*b.entraide, QStringLiteral("SELECT clef FROM actes")), QStringList{"87000 B17900001"});
  EXPECT_TRUE(colonne(*b.entraide, QStringLiteral("SELECT ref FROM individus")).isEmpty());
}

TEST(Entraide, SupprimeDeLaBaseEntraideSeulementLaLigneCourante) {
  BancEntraide b;
  for (const auto& [c, prenom] : {std::pair{"87000 B17890001", "Jean"}, std::pair{"87000 B17890002", "Louis"},
                                  std::pair{"87000 B17890003", "Marie"}}) {
    ajoute_acte(*b.entraide, QString::fromLatin1(c));
    lieu(*b.entraide, QString::fromLatin1(c), QStringLiteral("87085"));
    personne(*b.entraide, QString::fromLatin1(c), domaine::enfant, prenom, "MARTIN");
  }
  ajoute_acte(*b.local, kBapteme);
  Fentraide& f = b.fenetre();
  f.btnchercher.userClick();
  // Three lines are toggled, the middle one last. Only that one, the current line, may be deleted:
  // keys 0001 and 0003 must remain.
  f.Listentraide.userToggle(0);
  f.Listentraide.userToggle(2);
  f.Listentraide.userToggle(1);  // clicked last
  // The box has to be announced before the click that raises it. Only the beginning of its text is
  // given here; the whole question is checked in the next test.
  b.dialogues.attend_message(S("Attention : 1 acte de la commune Limoges (87085) n'existe que dans la base entraide"),
                             vbYes);
  f.Btnsupent.userClick();
  b.dialogues.verifie_tout_montre();
  EXPECT_EQ(colonne(*b.entraide, QStringLiteral("SELECT clef FROM actes ORDER BY clef")),
            (QStringList{"87000 B17890001", "87000 B17890003"}));
  // Each act had one person, so two persons left means that the deleted act took its own with it.
  EXPECT_EQ(colonne(*b.entraide, QStringLiteral("SELECT count(*) FROM individus")), QStringList{"2"});
  EXPECT_EQ(f.nbaent.text(), QStringLiteral("2"));
  EXPECT_EQ(f.nbaeco.text(), QStringLiteral("1"));
  // With 0001, 0003 and 0004 present the next number is 5; the hole left by the deletion is not
  // filled.
  ajoute_acte(*b.entraide, QStringLiteral("87000 B17890004"));
  EXPECT_EQ(numero_suivant(*b.entraide, QStringLiteral("87000 B1789")), 5);
}

// "Sup --->" asks before it deletes an act that no other base holds, and "Non" leaves every file as it
// was; an act that the general or the local base holds as it is, under its own key, goes without a
// question.
TEST(Entraide, SupprimerLaSeuleCopieDemande) {
  BancEntraide b;
  b.copie_modele(QStringLiteral("bdd-gen/Hvienne.mdb"));
  auto generale = b.ouvre(QStringLiteral("bdd-gen/Hvienne.mdb"));
  const auto acte = [](Database& base, const char* clef, int role, const char* prenom, const char* nom) {
    ajoute_acte(base, QString::fromLatin1(clef));
    lieu(base, QString::fromLatin1(clef), QStringLiteral("87085"));
    personne(base, QString::fromLatin1(clef), role, prenom, nom);
  };
  // A marriage deposited from Aixe, which the general base still holds; a burial deposited from the local
  // base, which still holds it; a burial found nowhere else.
  acte(*b.entraide, "87000 M17890001", 5, "Jean", "MARTIN");
  acte(*generale, "87001 M17890004", 5, "Jean", "MARTIN");
  acte(*b.entraide, "87000 S17890001", 4, "Pierre", "FAURE");
  acte(*b.entraide, "87000 S17890002", 4, "Paul", "VERGNE");
  acte(*b.local, "87085 S17890005", 4, "Paul", "VERGNE");
  // The program gets its own connection to the general base, set before the window opens, so that
  // the search for other copies can read it.
  b.m.base_generale = Database::open(b.dossier(QStringLiteral("bdd-gen/Hvienne.mdb")));
  Fentraide& f = b.fenetre();
  f.btnchercher.userClick();
  ASSERT_EQ(f.Listentraide.listCount(), 3);
  // The files are recorded after the lists are read, so that the comparison covers only what the
  // refused deletion might write.
  std::map<QString, QByteArray> avant;
  for (const char* fichier : {"bdd/87000.mdb", "bdd/releves.mdb", "bdd-gen/Hvienne.mdb"})
    avant[QString::fromLatin1(fichier)] = contenu_fichier(b.dossier(QString::fromLatin1(fichier)));
  const QString question = S("Attention : 1 acte de la commune Limoges (87085) n'existe que dans la base entraide ") +
                           b.dossier(QStringLiteral("bdd/87000.mdb")) +
                           S(" : le bouton « Sup ---> » le supprimera définitivement.\r\nVoulez-vous continuer ?");
  // "Non" comes first because it must leave the act in place for "Oui" to delete. In key order the
  // lines are M17890001, S17890001 and S17890002, so index 1 is the burial held nowhere else.
  for (const int reponse : {vbNo, vbYes}) {
    f.Listentraide.userChoose(1);
    b.dialogues.attend_message(question, reponse);
    f.Btnsupent.userClick();
    b.dialogues.verifie_tout_montre();
    // The second button, "Non", is the default, so that pressing Enter without reading does not
    // destroy the last copy.
    EXPECT_EQ(b.dialogues.boites().back().boutonDefaut, 2);
    if (reponse == vbNo) {
      for (const auto& [fichier, octets] : avant)
        EXPECT_EQ(contenu_fichier(b.dossier(fichier)), octets) << fichier.toStdString();
      // The window as it was: its line chosen, its buttons shown.
      EXPECT_TRUE(b.app.isLoaded<Fentraide>());
      EXPECT_EQ(f.Listentraide.listIndex(), 1);
      EXPECT_EQ(f.Listentraide.listCount(), 3);
      EXPECT_TRUE(f.Btnsupent.visible() && f.btnbebc.visible());
    }
  }
  // Two acts remain, both held elsewhere, and no box is announced for them. Index 0 serves twice
  // because the list closes up after each deletion.
  for (int i = 0; i < 2; ++i) {
    f.Listentraide.userChoose(0);
    f.Btnsupent.userClick();
  }
  b.dialogues.verifie_tout_montre();
  EXPECT_TRUE(colonne(*b.entraide, QStringLiteral("SELECT clef FROM actes")).isEmpty());
  EXPECT_EQ(colonne(*b.local, QStringLiteral("SELECT clef FROM actes")), QStringList{"87085 S17890005"});
}

// "Sup --->" on an act that the general base holds under the same key in another version names its changes;
// "Non" leaves the file as it was.
TEST(Entraide, SupprimerUneAutreVersionDemande) {
  BancEntraide b;
  b.copie_modele(QStringLiteral("bdd-gen/Hvienne.mdb"));
  auto generale = b.ouvre(QStringLiteral("bdd-gen/Hvienne.mdb"));
  // Same key in both bases, with only the surname differing, MARTIN against MARTINET. That is
  // enough for the act to count as changed, and the question then speaks of its modifications and
  // not of the act itself.
  for (const auto& [base, nom] : {std::pair{b.entraide.get(), "MARTIN"}, std::pair{generale.get(), "MARTINET"}}) {
    ajoute_acte(*base, QStringLiteral("87000 M17890001"));
    lieu(*base, QStringLiteral("87000 M17890001"), QStringLiteral("87085"));
    personne(*base, QStringLiteral("87000 M17890001"), 5, "Jean", nom);
  }
  ajoute_acte(*b.local, kBapteme);
  b.m.base_generale = Database::open(b.dossier(QStringLiteral("bdd-gen/Hvienne.mdb")));
  Fentraide& f = b.fenetre();
  f.btnchercher.userClick();
  const QByteArray avant = contenu_fichier(b.dossier(QStringLiteral("bdd/87000.mdb")));
  b.dialogues.attend_message(
      S("Attention : 1 acte de la commune Limoges (87085) est aussi dans la base générale, mais ses modifications "
        "n'existent que dans la base entraide ") +
          b.dossier(QStringLiteral("bdd/87000.mdb")) +
          S(" : le bouton « Sup ---> » les supprimera définitivement.\r\nVoulez-vous continuer ?"),
      vbNo);
  f.Listentraide.userChoose(0);
  f.Btnsupent.userClick();
  b.dialogues.verifie_tout_montre();
  EXPECT_EQ(contenu_fichier(b.dossier(QStringLiteral("bdd/87000.mdb"))), avant);
}

TEST(Entraide, RefusSansRienChanger) {
  BancEntraide b;
  ajoute_acte(*b.local, kBapteme);  // no event commune
  Fentraide& f = b.fenetre();
  f.btnchercher.userClick();

  b.dialogues.attend_message(S("Sélectionnez un acte c'est mieux!!!"));
  // Without a chosen line the buttons are hidden, so the test shows them by force to reach the
  // check made by the click itself. The same is done for the delete button, which has its own
  // wording.
  f.btnbcbe.setVisible(true);
  f.btnbcbe.userClick();
  b.dialogues.attend_message(S("Sélectionnez un lieu c'est mieux!!!"));
  f.Btnsupent.setVisible(true);
  f.Btnsupent.userClick();

  f.Listencours.userChoose(0);
  b.dialogues.attend_message(S("Cet acte n'a pas de lieu d'événement"));
  f.btnbcbe.userClick();
  // Refused: the window stays on the same line, its button there.
  EXPECT_EQ(f.Listencours.listIndex(), 0);
  EXPECT_TRUE(f.btnbcbe.visible());

  // Each obstacle is removed before the next is set up, otherwise the earlier refusal would hide
  // the one under test.
  lieu(*b.local, kBapteme, QStringLiteral("87085"));
  // A row in transactes stands for an act being edited. It blocks the move even though its key,
  // 87085 N18000001, is not that of the act to be moved.
  b.local->execute(QStringLiteral("INSERT INTO transactes (clef) VALUES ('87085 N18000001')"));
  f.Listencours.userChoose(0);
  b.dialogues.attend_message(S("Vous avez un acte en cours d'édition"));
  f.btnbcbe.userClick();
  b.local->execute(QStringLiteral("DELETE FROM transactes"));

  // 9999 is the last number that four digits can hold. The next would be 10000, which would make a
  // key of 16 characters, so the move is refused.
  ajoute_acte(*b.entraide, QStringLiteral("87000 B17899999"));
  f.Listencours.userChoose(0);
  b.dialogues.attend_message(S("Plus aucun numéro libre pour 87000 B1789"));
  f.btnbcbe.userClick();
  b.entraide->execute(QStringLiteral("DELETE FROM actes"));

  // The test lets go of its own connection before it removes the file, since some systems refuse
  // to delete a file that is open.
  b.entraide->close();
  QFile::remove(b.dossier(QStringLiteral("bdd/87000.mdb")));
  f.Listencours.userChoose(0);
  b.dialogues.attend_message(S("est introuvable"));
  f.btnbcbe.userClick();

  // The search has its own refusal: Paris, 75056, belongs to a department that has no mutual-help
  // base.
  f.codecommune.setText(QStringLiteral("75056"));
  b.dialogues.attend_message(S("n'appartient à aucun des départements 19, 23 et 87"));
  f.btnchercher.userClick();

  // After all the refusals the local act is still there under its own key.
  EXPECT_EQ(colonne(*b.local, QStringLiteral("SELECT clef FROM actes")), QStringList{kBapteme});
  b.dialogues.verifie_tout_montre();
}

// A mutual-help base whose acts lack a column of the schema (an older file, or one another program made
// again without it) would lose that column's values: the move is refused before any write, naming the file
// and the column.
TEST(Entraide, ColonneAbsenteRefuseeAvantToutEcriture) {
  BancEntraide b;
  ajoute_acte(*b.local, kBapteme);
  lieu(*b.local, kBapteme, QStringLiteral("87085"));
  b.entraide->execute(QStringLiteral("ALTER TABLE actes DROP COLUMN libacte"));
  // Both side connections are closed and the program's local base opened before the snapshot, so
  // that whatever those steps write is already in it and only the move is measured.
  b.local->close();
  b.entraide->close();
  b.m.ouvre_base_releves();
  const auto avant = instantane(b.dossier(QStringLiteral("bdd")));
  // The move is called without the window. The commune and the start of the line up to the dashes
  // are enough to find the act: "87085" and "B17890003" give the key 87085 B17890003.
  const demarrage::IssuePasse r = depose_acte(b.m, QStringLiteral("87085"), QStringLiteral("B17890003---"));
  EXPECT_EQ(r.genre, demarrage::IssuePasse::Genre::Refusee);
  EXPECT_EQ(r.message, S("L'acte n'a pas été déplacé : La table actes de la base ") +
                           b.dossier(QStringLiteral("bdd/87000.mdb")) +
                           S(" n'a pas la colonne libacte, sans doute parce qu'un autre programme l'a refaite sans "
                             "elle : ses valeurs seraient perdues. Remettez-lui cette colonne avec ce programme."));
  // The mutual-help base is released before the files are read again, so that the snapshot shows
  // the folder with no attachment left open.
  ferme_base_entraide(b.m);
  const auto apres = instantane(b.dossier(QStringLiteral("bdd")));
  for (const auto& [fichier, octets] : avant) EXPECT_TRUE(apres.at(fichier) == octets) << fichier.toStdString();
  // The loop covers the files that were there before; equal sizes also rule out a file left over,
  // such as a journal.
  EXPECT_EQ(apres.size(), avant.size());
}

// A mutual-help act whose number disagrees with its key makes the next number one that a key already holds:
// the move is refused, naming the mutual-help file and the key, and neither base changes.
TEST(Entraide, DoublonDeCleNommeSaBase) {
  BancEntraide b;
  ajoute_acte(*b.local, kBapteme);
  lieu(*b.local, kBapteme, QStringLiteral("87085"));
  ajoute_acte(*b.entraide, QStringLiteral("87000 B17890002"));
  // The next number is taken from the numero column, not from the key. With numero at 1 the move
  // works out 1 + 1 = 2, hence the key 87000 B17890002, which this very act already holds, and the
  // primary key refuses it.
  b.entraide->execute(QStringLiteral("UPDATE actes SET numero = 1"));
  b.local->close();
  b.entraide->close();
  b.m.ouvre_base_releves();
  const auto avant = instantane(b.dossier(QStringLiteral("bdd")));
  const demarrage::IssuePasse r = depose_acte(b.m, QStringLiteral("87085"), QStringLiteral("B17890003---"));
  EXPECT_FALSE(r.faite());
  // The text is compared up to "Détail : "; what follows is left out of the check.
  EXPECT_TRUE(
      r.message.contains(S("créeraient des doublons dans l'index ou la clé primaire : la table actes de la "
                           "base « ") +
                         b.dossier(QStringLiteral("bdd/87000.mdb")) +
                         S(" » a déjà une ligne de même clef « 87000 B17890002 » (index « PrimaryKey »). La base est "
                           "restée telle qu'elle était.\nDétail : ")))
      << r.message.toStdString();
  ferme_base_entraide(b.m);
  const auto apres = instantane(b.dossier(QStringLiteral("bdd")));
  for (const auto& [fichier, octets] : avant) EXPECT_TRUE(apres.at(fichier) == octets) << fichier.toStdString();
}

// An act whose key another program wrote with another length, or that left the base since the lists were
// read, is not moved, and the box says why; neither base changes.
TEST(Entraide, ActeIntrouvableDitPourquoi) {
  BancEntraide b;
  ajoute_acte(*b.local, kBapteme);
  lieu(*b.local, kBapteme, QStringLiteral("87085"));
  // Written by another program, which knows nothing of the columns' lengths.
  ASSERT_EQ(sqlite3_exec(b.entraide->handle(),
                         "INSERT INTO actes (clef, comacte, typeacte, annee, numero, lieueven) VALUES "
                         "('87000 B1789012', '87000', 'B', '1789', 12, '87085'), "
                         "('87000 B178900123', '87000', 'B', '1789', 123, '87085'), "
                         "('87000 B17890005', '87000', 'B', '1789', 5, '87085'); "
                         "INSERT INTO individus (ref, codacte, typindiv, prenom, nom) SELECT clef || '3', clef, 3, "
                         "'Jean', 'MARTIN' FROM actes",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  const QString entraide = b.dossier(QStringLiteral("bdd/87000.mdb"));
  Fentraide& f = b.fenetre();
  f.btnchercher.userClick();
  ASSERT_EQ(f.Listentraide.listCount(), 3);
  const QString cause =
      S(" caractères au lieu de 15 (commune, type, année et numéro sur quatre chiffres), sans doute parce qu'un autre "
        "programme l'a écrite. Corrigez cette clé pour pouvoir déplacer l'acte.");
  b.dialogues.attend_message(S("L'acte n'a pas été déplacé : sa clé « 87000 B1789012 » dans la base ") + entraide +
                             S(" a 14") + cause);
  // The list follows the text order of the keys, not the numbers: after B1789 come "0005", "00123"
  // and "012". Index 2 is therefore the key of 14 characters, index 1 that of 16 and index 0 the
  // well-formed one.
  f.Listentraide.userChoose(2);
  f.btnbebc.userClick();
  b.dialogues.attend_message(S("L'acte n'a pas été déplacé : sa clé « 87000 B178900123 » dans la base ") + entraide +
                             S(" a 16") + cause);
  f.Listentraide.userChoose(1);
  f.btnbebc.userClick();
  // Taken away by another administrator after the lists were read.
  b.entraide->execute(QStringLiteral("DELETE FROM actes WHERE clef = '87000 B17890005'"));
  b.dialogues.attend_message(S("L'acte n'a pas été déplacé : la base ") + entraide +
                             S(" n'a pas d'acte de clé « 87000 B17890005 ». Cliquez sur « Voir la situation » pour "
                               "relire les listes."));
  f.Listentraide.userChoose(0);
  f.btnbebc.userClick();
  // The same in the other direction, on the local base.
  b.local->execute(QStringLiteral("DELETE FROM actes"));
  b.dialogues.attend_message(S("L'acte n'a pas été déplacé : la base ") + b.dossier(QStringLiteral("bdd/releves.mdb")) +
                             S(" n'a pas d'acte de clé « 87085 B17890003 »"));
  f.Listencours.userChoose(0);
  f.btnbcbe.userClick();
  b.dialogues.verifie_tout_montre();
  // Nothing moved but what the test took away itself.
  EXPECT_EQ(colonne(*b.entraide, QStringLiteral("SELECT clef FROM actes ORDER BY clef")),
            (QStringList{"87000 B178900123", "87000 B1789012"}));
  // Three persons are still there: the test deleted from actes alone, and the refused moves
  // touched none of them.
  EXPECT_EQ(colonne(*b.entraide, QStringLiteral("SELECT count(*) FROM individus")), QStringList{"3"});
  EXPECT_TRUE(colonne(*b.local, QStringLiteral("SELECT ref FROM individus")).isEmpty());
}

// A damaged or incomplete mutual-help base is named as itself, never as the local base.
TEST(Entraide, BaseAbimeeNommee) {
  struct Cas {
    const char* nom;
    std::function<void(BancEntraide&)> abime;
    const char* pourquoi;
  };
  const Cas cas[] = {
      {"coupée",
       [](BancEntraide& b) {
         b.entraide->close();
         // The file is cut to half its size once the test's connection is closed, which leaves a
         // start that looks like a database but lacks the pages behind it.
         const QString f = b.dossier(QStringLiteral("bdd/87000.mdb"));
         QFile::resize(f, QFile(f).size() / 2);
       },
       "est endommagée"},
      {"colonnes",
       [](BancEntraide& b) {
         b.entraide->dropField(QStringLiteral("actes"), QStringLiteral("numero"));
         b.entraide->close();
       },
       "la colonne numero de la table actes manque"},
  };
  // Found sound at a first opening, the file is looked at again once another program changed it.
  for (const Cas& c : cas)
    for (bool deja_ouverte : {false, true}) {
      SCOPED_TRACE(c.nom);
      SCOPED_TRACE(deja_ouverte);
      BancEntraide b;
      b.m.ouvre_base_releves();
      if (deja_ouverte) {
        ASSERT_TRUE(ouvre_base_entraide(b.m, QStringLiteral("87085")).base);
      }
      c.abime(b);
      const OuvertureEntraide o = ouvre_base_entraide(b.m, QStringLiteral("87085"));
      // A failed opening gives no base and a message instead. The message must name 87000.mdb and
      // the cause, and must not mention releves.mdb, which would send the user to the wrong file.
      EXPECT_FALSE(o.base);
      EXPECT_TRUE(o.erreur.startsWith(S("La base entraide ne peut pas être ouverte : "))) << o.erreur.toStdString();
      EXPECT_TRUE(o.erreur.contains(QStringLiteral("bdd/87000.mdb"))) << o.erreur.toStdString();
      EXPECT_TRUE(o.erreur.contains(S(c.pourquoi))) << o.erreur.toStdString();
      EXPECT_FALSE(o.erreur.contains(QStringLiteral("releves.mdb"))) << o.erreur.toStdString();
    }
}

// An older mutual-help base without the index of the persons' act gets it once, and its acts
// stay as they were.
TEST(Entraide, IndexDesPersonnesFaitUneFois) {
  BancEntraide b;
  b.entraide->dropIndex(QStringLiteral("individus"), QStringLiteral("codacte"));
  const qint64 personnes = b.entraide->scalar(QStringLiteral("SELECT Count(*) FROM individus")).toLong();
  b.entraide->close();
  b.m.ouvre_base_releves();
  // The first round finds the index missing and makes it; the second finds it there and must not
  // add another. The count stays at 1 both times.
  for (int fois = 0; fois < 2; ++fois) {
    const OuvertureEntraide o = ouvre_base_entraide(b.m, QStringLiteral("87085"));
    ASSERT_TRUE(o.base) << o.erreur.toStdString();
    int n = 0;
    // Only an index on codacte alone counts, whatever the case of its name; one that combines it
    // with other fields would not be taken for it.
    for (const IndexDef& i : o.base->indexes(QStringLiteral("individus")))
      if (i.fields.size() == 1 && i.fields.front().toLower() == QLatin1String("codacte")) ++n;
    EXPECT_EQ(n, 1) << fois;
    EXPECT_EQ(o.base->scalar(QStringLiteral("SELECT Count(*) FROM individus")).toLong(), personnes);
    // Closing the base makes the next round go through the opening again, along with its check of
    // the index.
    o.base->close();
  }
}

// The moves of one window go through one attachment of the file: kept while the file stays as this
// program left it, made again once another program wrote it, let go when the window closes.
TEST(Entraide, UneAttacheTantQueLeFichierNeChangePas) {
  BancEntraide b;
  ajoute_acte(*b.local, kBapteme);
  lieu(*b.local, kBapteme, QStringLiteral("87085"));
  Fentraide& f = b.fenetre();
  // The test keeps this pointer to the end. The object therefore stays alive, and a later
  // attachment cannot happen to get the same address, which makes the comparison of pointers
  // reliable.
  const std::shared_ptr<Database> premiere = ouvre_base_entraide(b.m, QStringLiteral("87085")).base;
  ASSERT_TRUE(premiere);
  f.btnchercher.userClick();
  f.Listencours.userChoose(0);
  f.btnbcbe.userClick();  // written by this program: still the same attachment
  EXPECT_EQ(f.nbaent.text(), QStringLiteral("1"));
  EXPECT_EQ(ouvre_base_entraide(b.m, QStringLiteral("87085")).base, premiere);
  // This write goes through the test's own connection, so to the program it is a change made by
  // someone else, and the attachment must be replaced.
  ajoute_acte(*b.entraide, QStringLiteral("87000 M17890001"));
  const std::shared_ptr<Database> seconde = ouvre_base_entraide(b.m, QStringLiteral("87085")).base;
  ASSERT_TRUE(seconde);
  EXPECT_NE(seconde, premiere);
  // The old attachment must be closed outright and not merely dropped: the test still holds a
  // pointer to it, so its release alone would not close the file. The same goes for the second one
  // when the window closes.
  EXPECT_FALSE(premiere->isOpen());
  EXPECT_EQ(colonne(*seconde, QStringLiteral("SELECT clef FROM actes ORDER BY clef")),
            (QStringList{"87000 B17890001", "87000 M17890001"}));
  f.Btnfermer.userClick();
  EXPECT_FALSE(seconde->isOpen());
}

// A change another program makes to the act while the question of "Sup --->" is up is counted again in the unit
// that deletes it: the question comes again; "Non" leaves the file as the other program left it, "Oui" deletes.
TEST(Entraide, UnActeModifiePendantLaQuestionEstRedemande) {
  for (const int reponse : {vbNo, vbYes}) {
    SCOPED_TRACE(reponse == vbYes ? "Oui" : "Non");
    BancEntraide b;
    b.copie_modele(QStringLiteral("bdd-gen/Hvienne.mdb"));
    ajoute_acte(*b.entraide, QStringLiteral("87000 S17890002"));
    lieu(*b.entraide, QStringLiteral("87000 S17890002"), QStringLiteral("87085"));
    personne(*b.entraide, QStringLiteral("87000 S17890002"), 4, "Paul", "VERGNE");
    ajoute_acte(*b.local, kBapteme);  // the window's commune
    b.m.base_generale = Database::open(b.dossier(QStringLiteral("bdd-gen/Hvienne.mdb")));
    Fentraide& f = b.fenetre();
    f.btnchercher.userClick();
    const QString question = S("Attention : 1 acte de la commune Limoges (87085) n'existe que dans la base entraide ") +
                             b.dossier(QStringLiteral("bdd/87000.mdb")) +
                             S(" : le bouton « Sup ---> » le supprimera définitivement.\r\nVoulez-vous continuer ?");
    QByteArray avant;
    // The function given with the answer runs while the box is up. It changes the surname from
    // VERGNE to VERGNES and then records the file, so the bytes kept already include the other
    // program's change. The "Oui" that follows applied to the act as it was before, which is why
    // the question must come back.
    b.dialogues.attend_message(question, vbYes, [&b, &avant] {
      b.entraide->execute(QStringLiteral("UPDATE individus SET nom = 'VERGNES'"));
      avant = contenu_fichier(b.dossier(QStringLiteral("bdd/87000.mdb")));
    });
    b.dialogues.attend_message(question, reponse);
    f.Listentraide.userChoose(0);
    f.Btnsupent.userClick();
    b.dialogues.verifie_tout_montre();
    if (reponse == vbNo)
      EXPECT_EQ(contenu_fichier(b.dossier(QStringLiteral("bdd/87000.mdb"))), avant);
    else
      EXPECT_TRUE(colonne(*b.entraide, QStringLiteral("SELECT clef FROM actes")).isEmpty());
    // Each "Oui" adds one accepted loss: the first answer is always "Oui", so there is 1 when the
    // second is "Non" and 2 when it is "Oui".
    EXPECT_EQ(b.m.pertes_acceptees.size(), reponse == vbYes ? 2u : 1u);
  }
}

// "Sup --->" on a line whose act another administrator moved since the list was read: said so, nothing
// deleted, the line kept.
TEST(Entraide, SupprimerUnActeDejaParti) {
  BancEntraide b;
  ajoute_acte(*b.local, kBapteme);
  ajoute_acte(*b.entraide, QStringLiteral("87000 S17890002"));
  lieu(*b.entraide, QStringLiteral("87000 S17890002"), QStringLiteral("87085"));
  Fentraide& f = b.fenetre();
  f.btnchercher.userClick();
  ASSERT_EQ(f.Listentraide.listCount(), 1);
  // The act goes through the side connection after the list was read. The only box announced is
  // the explanation: no question is put about an act that is no longer there.
  b.entraide->execute(QStringLiteral("DELETE FROM actes"));
  f.Listentraide.userChoose(0);
  b.dialogues.attend_message(S("L'acte n'a pas été supprimé : la base ") + b.dossier(QStringLiteral("bdd/87000.mdb")) +
                             S(" n'a pas d'acte de clé « 87000 S17890002 ». Cliquez sur « Voir la situation » pour "
                               "relire les listes."));
  f.Btnsupent.userClick();
  b.dialogues.verifie_tout_montre();
  EXPECT_EQ(f.Listentraide.listCount(), 1);
}

// A move that another program's transaction on the mutual-help base refuses (a write, or a read that the move's
// commit would wait for) says so, changes neither base, and leaves the window open on the same line with its button,
// to try again once that program is done.
TEST(Entraide, DeplacementRefuseParUnAutreProgrammeGardeLaFenetre) {
  // The first text holds the write lock, so the move cannot begin to write. The second holds only
  // a read lock, which lets writing start but stands in the way of the commit. Both must end in
  // the same refusal.
  for (const char* tient :
       {"BEGIN IMMEDIATE; UPDATE actes SET notes = 'autre';", "BEGIN; SELECT count(*) FROM actes;"}) {
    SCOPED_TRACE(tient);
    BancEntraide b;
    for (const char* c : {"87085 B17890001", "87085 B17890002"}) {
      ajoute_acte(*b.local, QString::fromLatin1(c));
      lieu(*b.local, QString::fromLatin1(c), QStringLiteral("87085"));
    }
    Fentraide& f = b.fenetre();
    f.btnchercher.userClick();
    f.Listencours.userChoose(1);
    AutreProgramme autre(b.dossier(QStringLiteral("bdd/87000.mdb")));
    // The transaction is left open across the click; it is the COMMIT further down that frees the
    // file.
    autre.execute(QString::fromLatin1(tient));
    b.dialogues.attend_message(S("la base est occupée par un autre programme"));
    f.btnbcbe.userClick();
    b.dialogues.verifie_tout_montre();
    ASSERT_TRUE(b.app.isLoaded<Fentraide>());
    EXPECT_EQ(f.Listencours.listIndex(), 1);
    EXPECT_TRUE(f.btnbcbe.visible());
    EXPECT_EQ(f.nbaeco.text(), QStringLiteral("2"));
    EXPECT_EQ(autre.execute(QStringLiteral("COMMIT;")), QString());
    // The button is pressed again without choosing the line anew, which shows that the selection
    // survived the refusal. The act gets number 1 in the mutual-help base, so the refused attempt
    // used up no number.
    f.btnbcbe.userClick();
    b.dialogues.verifie_tout_montre();
    EXPECT_EQ(colonne(*b.local, QStringLiteral("SELECT clef FROM actes")), QStringList{"87085 B17890001"});
    EXPECT_EQ(colonne(*b.entraide, QStringLiteral("SELECT clef FROM actes")), QStringList{"87000 B17890001"});
  }
}
