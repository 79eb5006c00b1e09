// The acts selected for verification moved into the mutual-help base of their département.
#include "corrections/deplacements.h"

#include <QFile>

#include "revision/banc_revision.h"

namespace {

// Moves the acts marked actif = 'P' from a local base into the mutual-help base of a département
// and checks both ends. Each test fills the local base, opens the module, runs
// deplace_actes_marques with a département code, then reads the count, the message and the rows
// that stayed or arrived. A moved act takes a new key in the commune 87000, and its persons must
// follow it under that key.
const QString kBapteme = QStringLiteral("87085 B17890003");
const QString kBapteme2 = QStringLiteral("87085 B17890005");
const QString kSepulture = QStringLiteral("87085 S17900001");
const QString kGarde = QStringLiteral("87085 B17890004");

// A local base of Limoges and the mutual-help bases of the Corrèze and the Haute-Vienne.
class BancDeplacement : public BancRevision {
 public:
  // Both mutual-help bases exist before a test starts, so a case can delete one and the other can
  // be checked for acts that went to the wrong place.
  BancDeplacement() {
    copie_modele(QStringLiteral("bdd/87000.mdb"));
    copie_modele(QStringLiteral("bdd/19000.mdb"));
  }
  std::shared_ptr<Database> entraide(const char* dep = "87") {
    return Banc::ouvre(QStringLiteral("bdd/") + QString::fromLatin1(dep) + QStringLiteral("000.mdb"));
  }
  // The keys come back in text order, which decides the expected lists: a person key ending in 12
  // sorts between those ending in 1 and 2. A table name other than "actes" reads individus.
  QStringList cles(Database& b, const char* table = "actes") {
    QStringList r;
    const QString sql = QString::fromLatin1(table) == QLatin1String("actes")
                            ? QStringLiteral("SELECT clef FROM actes ORDER BY clef")
                            : QStringLiteral("SELECT ref FROM individus ORDER BY ref");
    for (auto q = b.openQuery(sql); !q->eof(); q->moveNext()) r << q->field(0).toString();
    return r;
  }
  // A null QString equals an empty one, so a comparison with QString() does not tell an emptied
  // libelle from a Null one.
  QString verifacte() {
    return valeur(QStringLiteral("SELECT libelle FROM Technique WHERE code = ?"), {Value(QStringLiteral("verifacte"))});
  }
};

// The insert runs only when the update touched no row, so the code is set whether or not the base
// already has it, and is not entered twice.
void note_verification(Database& b, const QString& valeur) {
  if (b.execute(QStringLiteral("UPDATE Technique SET libelle = ? WHERE code = ?"),
                {Value(valeur), Value(QStringLiteral("verifacte"))}) == 0)
    b.execute(QStringLiteral("INSERT INTO Technique (code, libelle) VALUES (?, ?)"),
              {Value(QStringLiteral("verifacte")), Value(valeur)});
}

const Colonnes kMarque = {{"actif", Value("P")}};

TEST(ActesVersEntraide, LesActesMarquesPartentAvecLeursPersonnes) {
  BancDeplacement b;
  {
    // The block ends this handle on the mutual-help base before the move starts.
    auto e = b.entraide();
    // The hole between 2 and 41 tells two numberings apart: the next act must become 42, not fill
    // the free number 3.
    for (const char* c : {"87000 B17890001", "87000 B17890002", "87000 B17890041"}) acte(*e, QString::fromLatin1(c));
  }
  auto base = b.base();
  // The apostrophe in the notes, and in the persons' names below, must arrive unchanged.
  acte(*base, kBapteme,
       {{"actif", Value("P")}, {"lieueven", Value("87113")}, {"notes", Value("D'Aubigné")}, {"libacte", Value("x")}});
  for (int role : std::initializer_list<int>{domaine::pere_enfant, domaine::mere_enfant, domaine::enfant,
                                             domaine::role_temoin(1), domaine::parrain})
    personne(*base, kBapteme, role, QStringLiteral("D'Aubigné"), {{"age", Value("3 j")}});
  acte(*base, kBapteme2, kMarque);  // without persons
  acte(*base, kSepulture, kMarque);
  personne(*base, kSepulture, domaine::decede, QStringLiteral("Martin"));
  // Not selected for verification: neither copied nor deleted.
  acte(*base, kGarde, {{"actif", Value("B")}});
  personne(*base, kGarde, domaine::pere_enfant, QStringLiteral("Roux"));
  acte(*base, QStringLiteral("87085 M17890001"));
  note_verification(*base, QStringLiteral("O"));
  b.ouvre_module();

  const corrections::BilanDeplacement r = corrections::deplace_actes_marques(b.m, QStringLiteral("87"));
  EXPECT_EQ(r.transferes, 3);
  EXPECT_EQ(r.message, S("Terminé!!! 3 actes transférés!!"));
  // One act is marked 'B' and the other has no mark given; only 'P' makes an act leave.
  EXPECT_EQ(b.cles(*b.m.base_en_cours), (QStringList{kGarde, QStringLiteral("87085 M17890001")}));
  EXPECT_EQ(b.cles(*b.m.base_en_cours, "individus"), QStringList{kGarde + "1"});
  // No marked act is left, so the verification code is emptied.
  EXPECT_EQ(b.verifacte(), QString());

  // Worked numbers: 87085 B17890003 becomes 87000 B17890042 and 87085 B17890005 becomes 87000
  // B17890043, while the burial of 1790 finds no act of its type and year there and starts at
  // 0001.
  auto e = b.entraide();
  // Same type and year: after the highest number there, in the key order of the local base.
  EXPECT_EQ(b.cles(*e), (QStringList{"87000 B17890001", "87000 B17890002", "87000 B17890041", "87000 B17890042",
                                     "87000 B17890043", "87000 S17900001"}));
  auto a = e->openQuery(QStringLiteral("SELECT * FROM actes WHERE clef = ?"), {Value("87000 B17890042")});
  ASSERT_FALSE(a->eof());
  EXPECT_EQ(a->text(QStringLiteral("comacte")), QStringLiteral("87085"));  // the real commune stays
  // Type, year and number are also held in columns of their own and must agree with the new key:
  // B, 1789 and 42.
  EXPECT_EQ(a->text(QStringLiteral("typeacte")), QStringLiteral("B"));
  EXPECT_EQ(a->text(QStringLiteral("annee")), QStringLiteral("1789"));
  EXPECT_EQ(a->field(QStringLiteral("numero")).toLong(), 42);
  EXPECT_EQ(a->text(QStringLiteral("lieueven")), QStringLiteral("87113"));
  EXPECT_EQ(a->text(QStringLiteral("notes")), QStringLiteral("D'Aubigné"));
  EXPECT_EQ(a->text(QStringLiteral("libacte")), QStringLiteral("x"));
  // Emptied, not Null: the mark does not travel.
  EXPECT_FALSE(a->field(QStringLiteral("actif")).isNull());
  // This comparison would also accept a Null, hence the separate isNull check before it.
  EXPECT_EQ(a->text(QStringLiteral("actif")), QString());
  // A person's key is the act's key followed by the role number: role 36 of act 87000 B17890042
  // gives 87000 B1789004236.
  EXPECT_EQ(b.cles(*e, "individus"), (QStringList{"87000 B178900421", "87000 B1789004212", "87000 B178900422",
                                                  "87000 B178900423", "87000 B1789004236", "87000 S179000014"}));
  auto p = e->openQuery(QStringLiteral("SELECT * FROM individus WHERE ref = ?"), {Value("87000 B1789004236")});
  ASSERT_FALSE(p->eof());
  // The link to the act has to be rewritten with the key, or the person would point to an act that
  // is not in this base.
  EXPECT_EQ(p->text(QStringLiteral("codacte")), QStringLiteral("87000 B17890042"));
  EXPECT_EQ(p->field(QStringLiteral("Typindiv")).toLong(), 36);
  EXPECT_EQ(p->text(QStringLiteral("Nom")), QStringLiteral("D'Aubigné"));
  EXPECT_EQ(p->text(QStringLiteral("age")), QStringLiteral("3 j"));
}

// Having nothing to move is a success, and the verification code is emptied here too.
TEST(ActesVersEntraide, AucunActeMarque) {
  BancDeplacement b;
  auto base = b.base();
  acte(*base, kGarde);
  note_verification(*base, QStringLiteral("N"));
  b.ouvre_module();
  const corrections::BilanDeplacement r = corrections::deplace_actes_marques(b.m, QStringLiteral("19"));
  EXPECT_TRUE(r.faite());
  EXPECT_EQ(r.message, S("Terminé!!! 0 actes transférés!!"));
  EXPECT_EQ(b.cles(*b.m.base_en_cours), QStringList{kGarde});
  EXPECT_EQ(b.verifacte(), QString());
}

// What stays in the local base, marked, and what the box says of it.
TEST(ActesVersEntraide, Refus) {
  // A case states only what differs from the common base of two marked acts, each with one person.
  // The genre defaults to Faite, so only the refused and failed runs name theirs.
  struct Cas {
    const char* nom;
    const char* bouton;
    std::function<void(BancDeplacement&, Database& local)> prepare;
    int transferes;
    QStringList restent;    // marked acts left in the local base
    const char* message;    // contained in the box
    const char* verifacte;  // after the run
    demarrage::IssuePasse::Genre genre = demarrage::IssuePasse::Genre::Faite;
  };
  using Genre = demarrage::IssuePasse::Genre;
  // When 9999 is taken for 87000 B1789, the baptism has no four-digit number left and stays; the
  // burial belongs to another series, 87000 S1790, and still goes, hence one transfer.
  const std::vector<Cas> cas = {
      {"commune d'un autre département",
       "19",
       [](BancDeplacement&, Database&) {},
       0,
       {kBapteme, kSepulture},
       "Terminé!!! 0 actes transférés!!",
       "O"},
      {"seul l'acte de l'autre département reste",
       "87",
       [](BancDeplacement&, Database& l) {
         // The two acts of 87085 leave; this one stays with its person and is named in the
         // message.
         acte(l, QStringLiteral("19031 B17890001"), kMarque);
         personne(l, QStringLiteral("19031 B17890001"), domaine::enfant, QStringLiteral("Vidal"));
       },
       2,
       {QStringLiteral("19031 B17890001")},
       "19031 B17890001 : commune 19031 hors du département 87",
       "O"},
      {"base entraide absente",
       "87",
       [](BancDeplacement& b, Database&) { QFile::remove(b.dossier(QStringLiteral("bdd/87000.mdb"))); },
       0,
       {kBapteme, kSepulture},
       "introuvable",
       "O",
       Genre::Refusee},
      {"plus de numéro après 9999",
       "87",
       [](BancDeplacement& b, Database&) { acte(*b.entraide(), QStringLiteral("87000 B17899999")); },
       1,
       {kBapteme},
       "plus aucun numéro libre pour 87000 B1789",
       "O"},
      {"acte en cours de saisie",
       "87",
       [](BancDeplacement&, Database& l) {
         // The act being edited is not marked itself, yet its row in transactes is enough to
         // refuse the whole run.
         acte(l, QStringLiteral("87085 M17890009"), {});
         l.execute(QStringLiteral("INSERT INTO transactes (clef) VALUES (?)"), {Value("87085 M17890009")});
       },
       0,
       {kBapteme, kSepulture},
       "acte en cours d'édition",
       "O",
       Genre::Refusee},
      {"extraction partielle",
       "87",
       [](BancDeplacement&, Database& l) { note_verification(l, QStringLiteral("1780-1790")); },
       2,
       {},
       "Terminé!!! 2",
       "1780-1790"},
      // The first act's person key is taken in the mutual-help base: that act stays whole, the
      // moves stop, what was moved before stays moved.
      {"erreur de la base en cours de route",
       "87",
       [](BancDeplacement& b, Database&) {
         // With no act there, the baptism would become 87000 B17890001 and its child would need
         // this very person key. The burial, later in key order, is not moved either.
         personne(*b.entraide(), QStringLiteral("87000 B17890001"), domaine::enfant, QStringLiteral("Orphelin"));
       },
       0,
       {kBapteme, kSepulture},
       "erreur de la base",
       "O",
       Genre::Echouee},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    BancDeplacement b;
    auto base = b.base();
    acte(*base, kBapteme, kMarque);
    personne(*base, kBapteme, domaine::enfant, QStringLiteral("Martin"));
    acte(*base, kSepulture, kMarque);
    personne(*base, kSepulture, domaine::decede, QStringLiteral("Martin"));
    note_verification(*base, QStringLiteral("O"));
    c.prepare(b, *base);
    b.ouvre_module();
    const corrections::BilanDeplacement r = corrections::deplace_actes_marques(b.m, QString::fromLatin1(c.bouton));
    EXPECT_EQ(r.transferes, c.transferes);
    EXPECT_EQ(r.genre, c.genre);
    EXPECT_TRUE(r.message.contains(S(c.message))) << r.message.toStdString();
    EXPECT_EQ(b.colonne(QStringLiteral("SELECT clef FROM actes WHERE actif = 'P' ORDER BY clef")), c.restent);
    // Each act left has all its persons.
    for (const QString& clef : c.restent)
      EXPECT_EQ(b.nombre(QStringLiteral("SELECT count(*) FROM individus WHERE codacte = ?"), {Value(clef)}), 1)
          << clef.toStdString();
    // The code "O" remains as long as marked acts do, but a range such as 1780-1790 remains even
    // when both acts have left.
    EXPECT_EQ(b.verifacte(), S(c.verifacte));
    // One case deletes this file, so there is nothing to open. Counting by commune 87085 leaves
    // out an act that the case itself put in the base.
    if (QFile::exists(b.dossier(QStringLiteral("bdd/87000.mdb")))) {
      auto e = b.entraide();
      EXPECT_EQ(e->scalar(QStringLiteral("SELECT count(*) FROM actes WHERE comacte = ?"), {Value("87085")}).toLong(),
                c.transferes);
    }
    // Nothing may land in the other département's base, even when its own button was used.
    EXPECT_EQ(b.entraide("19")->scalar(QStringLiteral("SELECT count(*) FROM actes")).toLong(), 0);
  }
}

}  // namespace
