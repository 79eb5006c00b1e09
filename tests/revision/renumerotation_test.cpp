// Renumbering of the acts and of the witnesses, on small bases that show each rule.
#include "banc_revision.h"
#include "demarrage/domaine.h"

namespace {

QStringList cles(BancRevision& b) { return b.colonne(QStringLiteral("SELECT clef FROM actes ORDER BY clef")); }

TEST(NumeroSur4, ZerosDevantJusquaQuatreChiffres) {
  const std::pair<const char*, const char*> cas[] = {
      {"7", "0007"}, {"42", "0042"}, {"123", "0123"}, {"1234", "1234"}, {"12345", "12345"}};
  for (const auto& [n, attendu] : cas) EXPECT_EQ(domaine::CleActe::numero_ecrit(QString::fromLatin1(n)), attendu) << n;
}

TEST(Renumerotation, TrousTypesEtAnneesRenumerotesEtPersonnesSuivantLeurActe) {
  BancRevision b;
  auto base = b.base();
  // Baptisms of 1790 numbered 2, 5, 9 and of 1791 numbered 1, 3; marriages with gaps; a type
  // that typacte lacks; an act whose date is of another year than its key.
  for (const char* c : {"19001 B17900002", "19001 B17900005", "19001 B17900009", "19001 B17910001", "19001 B17910003",
                        "19001 M17900004", "19001 M17900007", "19001 X17900003"})
    acte(*base, QString::fromLatin1(c));
  acte(*base, QStringLiteral("19001 S17920006"), {{"dateacte", Value("03/01/1793")}});
  personne(*base, QStringLiteral("19001 B17900009"), domaine::role_temoin(1), QStringLiteral("Martin"));
  personne(*base, QStringLiteral("19001 B17900009"), domaine::enfant, QStringLiteral("Martin"));
  personne(*base, QStringLiteral("19001 M17900007"), domaine::epoux, QStringLiteral("Durand"));
  // A person whose ref does not begin with its act's key takes it too.
  personne(*base, QStringLiteral("19001 B17900005"), domaine::pere_enfant, QStringLiteral("Dupuy"),
           {{"ref", Value("19001 B179000991")}});
  b.ouvre_module();

  ProgressionJournal p;
  const revision::Bilan r = en_passe(b.m, p, [&](auto& q) { return revision::renumerotation_actes(b.m, q); });
  EXPECT_TRUE(r.faite()) << r.message.toStdString();
  EXPECT_EQ(cles(b),
            (QStringList{"19001 B17900001", "19001 B17900002", "19001 B17900003", "19001 B17910001", "19001 B17910002",
                         "19001 M17900001", "19001 M17900002", "19001 S17920001", "19001 X17900001"}));
  EXPECT_EQ(b.nombre(QStringLiteral("SELECT Count(*) FROM actes WHERE numero <> Val(Right(clef, 4))")), 0);
  EXPECT_EQ(b.colonne(QStringLiteral("SELECT ref FROM individus ORDER BY ref")),
            (QStringList{"19001 B179000021", "19001 B1790000312", "19001 B179000033", "19001 M179000025"}));
  EXPECT_EQ(b.nombre(QStringLiteral("SELECT Count(*) FROM individus WHERE Left(ref, 15) <> codacte")), 0);
  EXPECT_EQ(r.modifications, 8);
  EXPECT_EQ(p.titres, QStringList{"Renumérotation des index de la base"});
  EXPECT_TRUE(p.messages.contains(QStringLiteral(" 5  Baptême traités")));
  EXPECT_FALSE(p.ouverte);
  EXPECT_TRUE(p.informations.isEmpty());

  // The module finds the acts by their new keys; the key indexes are unique again.
  b.m.table_actes->seek(QStringLiteral("="), {Value("19001 B17900003")});
  EXPECT_FALSE(b.m.table_actes->noMatch());
  b.m.ferme_base_releves();
  VueSqlite v(b.dossier(QStringLiteral("bdd/releves.mdb")));
  EXPECT_TRUE(v.index("actes").contains(QStringLiteral("actes.PrimaryKey 1")));
  EXPECT_TRUE(v.index("individus").contains(QStringLiteral("individus.PrimaryKey 1")));
  EXPECT_EQ(v.integrite(), QStringLiteral("ok"));
}

TEST(Renumerotation, ActesDejaNumerotesGardentLeursCles) {
  BancRevision b;
  auto base = b.base();
  for (const char* c : {"87001 N18200001", "87001 N18200002", "87001 N18200003"}) acte(*base, QString::fromLatin1(c));
  personne(*base, QStringLiteral("87001 N18200002"), domaine::enfant, QStringLiteral("Martin"));
  b.ouvre_module();
  ProgressionJournal p;
  const revision::Bilan r = en_passe(b.m, p, [&](auto& q) { return revision::renumerotation_actes(b.m, q); });
  EXPECT_TRUE(r.faite());
  EXPECT_EQ(r.modifications, 0);
  EXPECT_EQ(cles(b), (QStringList{"87001 N18200001", "87001 N18200002", "87001 N18200003"}));
  EXPECT_EQ(b.valeur(QStringLiteral("SELECT ref FROM individus")), QStringLiteral("87001 N182000023"));
}

// The indexes and rows of a base, as the engine sees them.
struct Etat {
  QStringList index_actes, index_individus, actes, individus;
  QString integrite;
  bool operator==(const Etat&) const = default;
};
Etat etat(BancRevision& b) {
  Etat e;
  e.actes = b.colonne(QStringLiteral("SELECT clef & '/' & numero FROM actes ORDER BY clef"));
  e.individus = b.colonne(QStringLiteral("SELECT ref & '/' & codacte FROM individus ORDER BY ref"));
  b.m.ferme_base_releves();
  {
    VueSqlite v(b.dossier(QStringLiteral("bdd/releves.mdb")));
    e.index_actes = v.index("actes");
    e.index_individus = v.index("individus");
    e.integrite = v.integrite();
  }
  b.m.ouvre_base_releves();
  return e;
}

TEST(Renumerotation, DeuxIndividusALaMemeReferenceRefuseSansRienChanger) {
  BancRevision b;
  auto base = b.base();
  acte(*base, QStringLiteral("19001 B17900001"));
  acte(*base, QStringLiteral("19001 B17900004"));
  personne(*base, QStringLiteral("19001 B17900001"), domaine::role_temoin(1), QStringLiteral("Martin"));
  // Stored under act 0001 with the ref of an act 0009: renumbering would give it the ref of the
  // witness above.
  personne(*base, QStringLiteral("19001 B17900001"), domaine::role_temoin(1), QStringLiteral("Durand"),
           {{"ref", Value("19001 B1790000912")}});
  b.ouvre_module();
  const Etat avant = etat(b);
  ASSERT_TRUE(avant.index_actes.contains(QStringLiteral("actes.PrimaryKey 1")));
  ASSERT_TRUE(avant.index_individus.contains(QStringLiteral("individus.PrimaryKey 1")));

  ProgressionJournal p;
  const revision::Bilan r = en_passe(b.m, p, [&](auto& q) { return revision::renumerotation_actes(b.m, q); });
  EXPECT_FALSE(r.faite());
  ASSERT_EQ(p.informations.size(), 1);
  EXPECT_TRUE(p.informations[0].contains(QStringLiteral("19001 B1790000112"))) << p.informations[0].toStdString();
  EXPECT_TRUE(p.informations[0].contains(QStringLiteral("telle qu'elle était")));
  EXPECT_EQ(etat(b), avant);
  EXPECT_EQ(avant.integrite, QStringLiteral("ok"));
}

TEST(Renumerotation, EchecAuMilieuDuPassageAnnuleToutIndexCompris) {
  BancRevision b;
  auto base = b.base();
  acte(*base, QStringLiteral("19001 B17900003"));
  acte(*base, QStringLiteral("19001 B17900007"));
  personne(*base, QStringLiteral("19001 B17900007"), domaine::enfant, QStringLiteral("Martin"));
  base->close();
  {
    // The engine refuses the person's new key: the pass fails once the acts are rewritten and the
    // key indexes dropped.
    sqlite3* db = nullptr;
    sqlite3_open(b.dossier(QStringLiteral("bdd/releves.mdb")).toUtf8().constData(), &db);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TRIGGER refus BEFORE UPDATE ON individus WHEN NEW.codacte = '19001 B17900002' "
                           "BEGIN SELECT RAISE(ABORT, 'refusé'); END",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  b.ouvre_module();
  const Etat avant = etat(b);
  ProgressionJournal p;
  const revision::Bilan r = en_passe(b.m, p, [&](auto& q) { return revision::renumerotation_actes(b.m, q); });
  EXPECT_FALSE(r.faite());
  EXPECT_EQ(r.modifications, 0);
  ASSERT_EQ(p.informations.size(), 1);
  EXPECT_TRUE(p.informations[0].startsWith(QStringLiteral("La renumérotation des actes n'a pas été faite")));
  EXPECT_EQ(etat(b), avant);
  EXPECT_EQ(avant.actes, (QStringList{"19001 B17900003/3", "19001 B17900007/7"}));
  // The module's recordsets stand again on the key index.
  b.m.table_individus->seek(QStringLiteral("="), {Value("19001 B179000073")});
  EXPECT_FALSE(b.m.table_individus->noMatch());
}

TEST(RenumerotationTemoins, TrousFermesDansLOrdreDesRoles) {
  BancRevision b;
  auto base = b.base();
  acte(*base, QStringLiteral("23176 M18000001"));
  acte(*base, QStringLiteral("23176 M18000002"));
  for (int role : std::initializer_list<int>{domaine::role_temoin(8), domaine::role_temoin(1), domaine::role_temoin(3),
                                             domaine::epoux})
    personne(*base, QStringLiteral("23176 M18000001"), role, QString::number(role));
  for (int role : std::initializer_list<int>{domaine::role_temoin(1), domaine::role_temoin(2), domaine::role_temoin(3)})
    personne(*base, QStringLiteral("23176 M18000002"), role, QString::number(role));
  b.ouvre_module();
  ProgressionJournal p;
  const revision::Bilan r = en_passe(b.m, p, [&](auto& q) { return revision::renumerotation_temoins(b.m, q); });
  EXPECT_TRUE(r.faite());
  EXPECT_EQ(r.modifications, 2);
  EXPECT_EQ(b.colonne(QStringLiteral("SELECT nom & ':' & typindiv & ':' & Mid(ref, 16) FROM individus WHERE codacte "
                                     "= '23176 M18000001' ORDER BY typindiv")),
            (QStringList{"5:5:5", "12:12:12", "14:13:13", "19:14:14"}));
  EXPECT_EQ(b.colonne(QStringLiteral("SELECT Mid(ref, 16) FROM individus WHERE codacte = '23176 M18000002' ORDER BY "
                                     "typindiv")),
            (QStringList{"12", "13", "14"}));
  EXPECT_EQ(p.titres, QStringList{"renumérotation des témoins"});
  EXPECT_EQ(p.messages.last(), QStringLiteral(" 6 témoins modifiés sur  6"));
}

TEST(RenumerotationTemoins, ActeAuxCapitalesDiversesEtReferencesDecalees) {
  BancRevision b;
  auto base = b.base();
  acte(*base, QStringLiteral("23176 M18000003"));
  // Two witnesses on one role, one of them under the act's key in small letters (the same act for
  // the engine) and with the ref of another role; a third at its place with the ref of another act.
  personne(*base, QStringLiteral("23176 M18000003"), domaine::role_temoin(1), QStringLiteral("A"));
  personne(*base, QStringLiteral("23176 m18000003"), domaine::role_temoin(1), QStringLiteral("B"),
           {{"ref", Value("23176 m1800000320")}});
  personne(*base, QStringLiteral("23176 M18000003"), domaine::role_temoin(3), QStringLiteral("C"),
           {{"ref", Value("23176 M1800000914")}});
  b.ouvre_module();
  ProgressionJournal p;
  const revision::Bilan r = en_passe(b.m, p, [&](auto& q) { return revision::renumerotation_temoins(b.m, q); });
  EXPECT_TRUE(r.faite()) << r.message.toStdString();
  EXPECT_EQ(r.modifications, 2);
  EXPECT_EQ(b.colonne(QStringLiteral("SELECT nom & ':' & typindiv & ':' & ref FROM individus ORDER BY typindiv")),
            (QStringList{"A:12:23176 M1800000312", "B:13:23176 m1800000313", "C:14:23176 M1800000314"}));
}

// Keys beyond ASCII fold as the engine folds them: É and é name one act.
TEST(RenumerotationTemoins, CleAccentueeEnCapitalesDiverses) {
  BancRevision b;
  auto base = b.base();
  const QString clef = QStringLiteral("2317É18000005");
  acte(*base, clef);
  personne(*base, clef, domaine::role_temoin(2), QStringLiteral("A"), {{"ref", Value(clef + QStringLiteral("13"))}});
  personne(*base, QStringLiteral("2317é18000005"), domaine::role_temoin(3), QStringLiteral("B"),
           {{"ref", Value(QStringLiteral("2317é1800000514"))}});
  b.ouvre_module();
  ProgressionJournal p;
  const revision::Bilan r = en_passe(b.m, p, [&](auto& q) { return revision::renumerotation_temoins(b.m, q); });
  EXPECT_TRUE(r.faite()) << r.message.toStdString();
  EXPECT_EQ(b.colonne(QStringLiteral("SELECT nom & ':' & typindiv & ':' & ref FROM individus ORDER BY typindiv")),
            (QStringList{"A:12:2317É1800000512", "B:13:2317é1800000513"}));
}

// A witness at its place keeps its ref only when it ends with its role as the program writes it.
TEST(RenumerotationTemoins, ReferencesAuRoleEcritAutrement) {
  BancRevision b;
  auto base = b.base();
  // A commune of four characters: a short key leaves room for longer endings.
  const QString clef = QStringLiteral("2317M18000004");
  acte(*base, clef, {{"dateacte", Value("12/05/1800")}});
  const struct {
    int temoin;
    const char* fin;  // of its ref after the act's key
  } cas[] = {{1, "12"}, {2, "013"}, {3, "14 "}, {4, "+15"}, {5, "16"}};
  for (const auto& c : cas)
    personne(*base, clef, domaine::role_temoin(c.temoin), QString::number(c.temoin),
             {{"ref", Value(clef + QString::fromLatin1(c.fin))}});
  b.ouvre_module();
  ProgressionJournal p;
  const revision::Bilan r = en_passe(b.m, p, [&](auto& q) { return revision::renumerotation_temoins(b.m, q); });
  EXPECT_TRUE(r.faite());
  EXPECT_EQ(r.modifications, 3);
  EXPECT_EQ(b.colonne(QStringLiteral("SELECT Mid(ref, 14) FROM individus ORDER BY typindiv")),
            (QStringList{"12", "13", "14", "15", "16"}));
}

}  // namespace
