// The clean-up passes, the clearing of the verification marks and the replacement of a text
// everywhere, on small bases that show each rule.
#include <tuple>

#include "banc_revision.h"

namespace {

// A person's ref is the key of the act followed by the role number, so kActe + "1" below is the
// father, "2" the mother and "3" the child.
const QString kActe = QStringLiteral("87085 B18000001");

// The column name is joined into the SQL because a parameter can stand only for a value. A Null
// and an empty text cannot be told apart through this helper, since QString() equals "" in a
// comparison; nul() makes that difference.
QString champ(BancRevision& b, const char* colonne, const QString& ref) {
  return b.valeur(
      QStringLiteral("SELECT ") + QString::fromLatin1(colonne) + QStringLiteral(" FROM individus WHERE ref = ?"),
      {Value(ref)});
}
// Looks at the raw value instead of its text, for the places where a field must have stayed Null
// and not become "".
bool nul(BancRevision& b, const char* colonne, const QString& ref) {
  return b.m.base_en_cours
      ->scalar(
          QStringLiteral("SELECT ") + QString::fromLatin1(colonne) + QStringLiteral(" FROM individus WHERE ref = ?"),
          {Value(ref)})
      .isNull();
}

// One run takes at most one comma from the end of each field. Blanks after the comma go with it,
// those before it stay: " Jean , " gives "Jean ". A comma inside the text, as in "a,b", is not
// touched.
TEST(SuppressionVirgules, UneVirguleDeFinParChampEtParPassage) {
  BancRevision b;
  auto base = b.base();
  acte(*base, kActe);
  personne(
      *base, kActe, domaine::pere_enfant, QStringLiteral("Martin,"),
      {{"prenom", Value(" Jean , ")}, {"surnom", Value("   ")}, {"qualite", Value("")}, {"comment", Value("a,b")}});
  personne(*base, kActe, domaine::mere_enfant, QStringLiteral("Durand,,"), {{"libreori", Value("de Limoges , ")}});
  personne(*base, kActe, domaine::enfant, QStringLiteral("Dupuy"));
  // The rows are written before the module opens the base, an order the other tests here that need
  // rows follow too.
  b.ouvre_module();
  ProgressionJournal p;
  const revision::Bilan r = en_passe(b.m, p, [&](auto& q) { return revision::suppression_virgules(b.m, q); });
  EXPECT_TRUE(r.faite());
  const QString r1 = kActe + QStringLiteral("1"), r2 = kActe + QStringLiteral("2");
  EXPECT_EQ(champ(b, "nom", r1), QStringLiteral("Martin"));
  EXPECT_EQ(champ(b, "prenom", r1), QStringLiteral("Jean "));
  // A field of blanks has no comma to lose, so it keeps its three blanks: the trimming is not
  // written back by itself.
  EXPECT_EQ(champ(b, "surnom", r1), QStringLiteral("   "));
  EXPECT_EQ(champ(b, "qualite", r1), QString());
  // age was never given: the run must leave a Null as it is and not store an empty text in its
  // place.
  EXPECT_TRUE(nul(b, "age", r1));
  EXPECT_EQ(champ(b, "comment", r1), QStringLiteral("a,b"));
  EXPECT_EQ(champ(b, "nom", r2), QStringLiteral("Durand,"));
  EXPECT_EQ(champ(b, "libreori", r2), QStringLiteral("de Limoges "));
  EXPECT_EQ(p.titres, QStringList{"Suppression des virgules en fin de champ"});
  // The last number counts fields, not rows: nom and prenom of the father, nom and libreori of the
  // mother make 4, over 3 rows walked.
  EXPECT_EQ(p.messages.last(), QStringLiteral(" 3 Enregistrements parcourus sur  3 dont  4 modifiés"));

  // The next run takes the next comma.
  en_passe(b.m, p, [&](auto& q) { return revision::suppression_virgules(b.m, q); });
  // "Durand,," became "Durand," in the first run and loses its second comma only here.
  EXPECT_EQ(champ(b, "nom", r2), QStringLiteral("Durand"));
}

// Semicolons become commas, double quotes disappear, and a carriage return and a line feed become
// one blank each. Accented capitals lose their accent in nom alone. The pass walks the table again
// until a walk changes nothing, so the number of walks depends on the field that needs the most of
// them.
TEST(EliminationGuillemets, PersonnesPuisActesJusquaCeQuUnPassageNeChangeRien) {
  BancRevision b;
  auto base = b.base();
  acte(*base, kActe, {{"notes", Value("registre; abîmé")}, {"notaire", Value(S("curé \"ÉLOI\""))}});
  personne(*base, kActe, domaine::pere_enfant, S("ÉVRARD-LÈGE"), {{"comment", Value("a;b;c")}});
  personne(*base, kActe, domaine::mere_enfant, S("Bédé"), {{"libredom", Value("au bourg\r\nde Limoges")}});
  personne(*base, kActe, domaine::enfant, QStringLiteral("Dupuy"), {{"surnom", Value("dit \"le Grand\"")}});
  b.ouvre_module();
  ProgressionJournal p;
  // This form takes the open recordset and walks it row by row; the form that takes a
  // TableNettoyee is compared with it further down.
  revision::Bilan r =
      en_passe(b.m, p, [&](auto& q) { return revision::elimination_guillemets(b.m, q, *b.m.table_individus); });
  EXPECT_TRUE(r.faite());
  // "a;b;c" needs two walks that change it and a last one that changes nothing.
  EXPECT_EQ(r.passages, 3);
  EXPECT_EQ(champ(b, "comment", kActe + "1"), QStringLiteral("a,b,c"));
  EXPECT_EQ(champ(b, "nom", kActe + "1"), QStringLiteral("EVRARD-LEGE"));
  // Only capitals are stripped of their accent: the small é of "Bédé" stays.
  EXPECT_EQ(champ(b, "nom", kActe + "2"), S("Bédé"));
  EXPECT_EQ(champ(b, "libredom", kActe + "2"), QStringLiteral("au bourg  de Limoges"));
  EXPECT_EQ(champ(b, "surnom", kActe + "3"), QStringLiteral("dit le Grand"));
  // The walk leaves the recordset after its last row, so code that uses table_individus next has
  // to move it first.
  EXPECT_TRUE(b.m.table_individus->eof());
  EXPECT_EQ(p.titres.last(), QStringLiteral("Elimination des guillemets, des points-virgule et majuscules accentuées"));
  EXPECT_EQ(p.messages.last(), QStringLiteral(" 2 enregistrements traités sur  3 dont  0 modifiés"));

  // The acts have no surname: their accents stay.
  r = en_passe(b.m, p, [&](auto& q) { return revision::elimination_guillemets(b.m, q, *b.m.table_actes); });
  EXPECT_EQ(b.valeur(QStringLiteral("SELECT notes FROM actes")), QStringLiteral("registre, abîmé"));
  EXPECT_EQ(b.valeur(QStringLiteral("SELECT notaire FROM actes")), S("curé ÉLOI"));
  EXPECT_TRUE(p.informations.isEmpty());
}

// With no row to walk, the user is told so and the progress must not be left open behind the
// message.
TEST(EliminationGuillemets, TableVideDitQuIlNYARien) {
  BancRevision b;
  b.ouvre_module();
  ProgressionJournal p;
  en_passe(b.m, p, [&](auto& q) { return revision::elimination_guillemets(b.m, q, *b.m.table_individus); });
  EXPECT_EQ(p.informations, QStringList{"Aucun enregistrement dans votre base!!"});
  EXPECT_FALSE(p.ouverte);
}

// The form on a whole table reads only the rows holding a character it changes: on the same base it
// gives what the walk over every row gives (rows, counts, walks, last message), wherever the
// character stands: first or last column, capitals in Nom alone.
TEST(EliminationGuillemets, SurUneTableCommeSurChaqueLigne) {
  // Both forms start from this same content, written into a fresh base each time. Rows with
  // nothing to change (the third act, Blanc, and Bédé with Élodie) are there so that a form
  // reading fewer rows still has to count them.
  auto remplis = [](Database& base) {
    acte(base, kActe, {{"libacte", Value(S("le \"libellé\""))}});
    acte(base, QStringLiteral("87085 B18000002"), {{"notes", Value("a;b")}});
    acte(base, QStringLiteral("87085 B18000003"));
    personne(base, kActe, domaine::pere_enfant, S("ÉLOI"));
    personne(base, kActe, domaine::mere_enfant, QString(40, QChar(0x00C8)));  // more capitals than columns: two walks
    personne(base, kActe, domaine::enfant, QStringLiteral("Dupuy"), {{"comment", Value("fin\"")}});
    // The ref is set by hand with a semicolon at its end, to show that this pass changes the key
    // text as well: it comes out as "87085 B180000014,".
    personne(base, kActe, domaine::decede, QStringLiteral("Durand"), {{"ref", Value(kActe + QStringLiteral("4;"))}});
    personne(base, kActe, domaine::epoux, S("Bédé"), {{"prenom", Value(S("Élodie"))}});
    personne(base, kActe, domaine::veuve, QStringLiteral("Petit"), {{"libredom", Value("a\r\nb;c\"\"")}});
    personne(base, kActe, domaine::veuve1, QStringLiteral("Blanc"));
  };
  // All that one run leaves behind, gathered so that the two forms can be compared member by
  // member.
  struct Issue {
    QStringList individus, actes, titres, informations;
    QString dernier;
    // For the persons, then for the acts: whether the pass was done, its number of changes, its
    // number of walks.
    std::vector<std::tuple<bool, qint64, int>> bilans;
    QStringList messages;
  };
  // Each field is written as its type number, its text and a bar, so a Null differs from an empty
  // text and a number from the same digits held as text. The rows are sorted because a SELECT
  // without ORDER BY promises no order.
  auto lignes = [](BancRevision& b, const QString& sql) {
    QStringList r;
    for (auto q = b.m.base_en_cours->openQuery(sql); !q->eof(); q->moveNext()) {
      QString l;
      for (int i = 0; i < q->fieldCount(); ++i)
        l += QString::number(static_cast<int>(q->field(i).type())) + q->field(i).toString() + QLatin1Char('|');
      r << l;
    }
    r.sort();
    return r;
  };
  // Runs the pass on the persons, then on the acts, with the form asked for. Each call has its own
  // base and journal, so the second run does not find rows already cleaned by the first.
  auto lance = [&](bool par_table) {
    BancRevision b;
    remplis(*b.base());
    b.ouvre_module();
    ProgressionJournal p;
    Issue i;
    for (int t = 0; t < 2; ++t) {
      const revision::Bilan r = en_passe(b.m, p, [&](auto& q) {
        return par_table ? revision::elimination_guillemets(
                               b.m, q, t == 0 ? revision::TableNettoyee::individus : revision::TableNettoyee::actes)
                         : revision::elimination_guillemets(b.m, q, t == 0 ? *b.m.table_individus : *b.m.table_actes);
      });
      i.bilans.emplace_back(r.faite(), r.modifications, r.passages);
      // Kept now because the acts add their messages to the same journal: after the loop, last()
      // belongs to them.
      if (t == 0) i.dernier = p.messages.last();
    }
    i.individus = lignes(b, QStringLiteral("SELECT * FROM individus"));
    i.actes = lignes(b, QStringLiteral("SELECT * FROM actes"));
    i.titres = p.titres;
    i.informations = p.informations;
    i.messages = p.messages;
    return i;
  };
  const Issue chaque = lance(false), table = lance(true);
  EXPECT_EQ(table.individus, chaque.individus);
  EXPECT_EQ(table.actes, chaque.actes);
  EXPECT_EQ(table.bilans, chaque.bilans);
  EXPECT_EQ(table.titres, chaque.titres);
  EXPECT_EQ(table.informations, chaque.informations);
  EXPECT_EQ(table.dernier, chaque.dernier);
  // Only the last messages are compared, not the whole lists: the two forms need not report the
  // same steps on the way.
  EXPECT_EQ(table.messages.last(), chaque.messages.last());
  // The first walk ends on every row of the table in both.
  EXPECT_TRUE(table.messages.contains(QStringLiteral(" 7 enregistrements traités sur  7 dont  35 modifiés")));
  // 35 counts changes, not rows: only 5 of the 7 rows hold a character to change, and the 40
  // capitals of one name make up most of the number.
  EXPECT_TRUE(chaque.messages.contains(QStringLiteral(" 7 enregistrements traités sur  7 dont  35 modifiés")));
  // The 40 capitals take two walks, and a third one finds nothing left to change.
  EXPECT_EQ(std::get<2>(chaque.bilans[0]), 3);
  // What changed, and what stayed.
  const QString tout = chaque.individus.join(QLatin1Char('\n')) + chaque.actes.join(QLatin1Char('\n'));
  // The bar closes each field, so "fin|" proves that the final quote is gone, where "fin" alone
  // would also match the text before the pass. "Élodie|" is a first name and keeps its accented
  // capital.
  for (const char* reste : {"EEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEEE|", "fin|", "a  b,c|", "ELOI|", "Élodie|", "Bédé|",
                            "le libellé|", "a,b|", "87085 B180000014,|"})
    EXPECT_TRUE(tout.contains(S(reste))) << reste;
}

// A number column that holds a text (written by another program) holds a number once a walk has
// written it, or the pass is refused and the rows stay as they were: the form on a whole table does
// as the walk over every row.
TEST(EliminationGuillemets, ColonneDeNombreTenantUnTexte) {
  struct Cas {
    const char* metier;
    bool fait;
  };
  // Without its quote, 12" reads as a number and is accepted. "1"2 is refused although 12 would
  // remain once both quotes were gone: what a walk writes must already be a number. a;b can only
  // become a,b, which is none.
  for (const Cas& c : {Cas{"12\"", true}, Cas{"\"1\"2", false}, Cas{"a;b", false}}) {
    auto lance = [&c](bool par_table) {
      BancRevision b;
      auto base = b.base();
      acte(*base, kActe);
      // nom and comment need changes too, so that the two forms are also compared on what they
      // leave in those columns when the pass is refused.
      personne(*base, kActe, 1, S("ÉLOI\"x\"y"), {{"comment", Value("a;b;c")}});
      // Written by SQL because SQLite keeps a text that does not read as a number as text, even in
      // a number column.
      base->execute(QStringLiteral("UPDATE individus SET metier = '") +
                    QString::fromLatin1(c.metier).replace("'", "''") + QStringLiteral("'"));
      b.ouvre_module();
      ProgressionJournal p;
      const revision::Bilan r =
          par_table ? en_passe(b.m, p,
                               [&](auto& q) {
                                 return revision::elimination_guillemets(b.m, q, revision::TableNettoyee::individus);
                               })
                    : en_passe(b.m, p,
                               [&](auto& q) { return revision::elimination_guillemets(b.m, q, *b.m.table_individus); });
      QString ligne;
      for (auto q = b.m.base_en_cours->openQuery(QStringLiteral("SELECT nom, metier, comment FROM individus"));
           !q->eof(); q->moveNext())
        for (int i = 0; i < 3; ++i)
          ligne += QString::number(static_cast<int>(q->field(i).type())) + q->field(i).toString() + QLatin1Char('|');
      return std::tuple{r.faite(), r.modifications, ligne, p.messages.last()};
    };
    const auto chaque = lance(false), table = lance(true);
    EXPECT_EQ(table, chaque) << c.metier;
    // Equal results would also come from two forms wrong in the same way, so the expected outcome
    // is checked by itself.
    EXPECT_EQ(std::get<0>(table), c.fait) << c.metier;
  }
}

// Only the exact mark "P" is cleared; "B", "O" and the small "p" stay, so the comparison must not
// ignore case.
TEST(RazVerification, SeulLeP_MajusculeEstEfface) {
  BancRevision b;
  auto base = b.base();
  const std::pair<const char*, Value> marques[] = {{"87085 B18000001", Value("P")}, {"87085 B18000002", Value("B")},
                                                   {"87085 B18000003", Value("O")}, {"87085 B18000004", Value("p")},
                                                   {"87085 B18000005", Value("P")}, {"87085 B18000006", Value()}};
  for (const auto& [clef, m] : marques) acte(*base, QString::fromLatin1(clef), {{"actif", m}});
  // Given a value first, so that finding Null at the end proves that the call cleared it.
  base->execute(QStringLiteral("UPDATE Technique SET libelle = 'O' WHERE code = 'verifacte'"));
  b.ouvre_module();
  revision::raz_verification(b.m);
  // In key order the list lines up with the marks above. The two cleared marks and the one that
  // was Null from the start all read as empty here.
  EXPECT_EQ(b.colonne(QStringLiteral("SELECT actif FROM actes ORDER BY clef")),
            (QStringList{"", "B", "O", "p", "", ""}));
  EXPECT_TRUE(
      b.m.base_en_cours->scalar(QStringLiteral("SELECT libelle FROM Technique WHERE code = 'verifacte'")).isNull());
}

// Each pass replaces one occurrence per field, and passes go on until one finds nothing.
TEST(RemplaceTexte, ChaqueOccurrenceHorsClesEtCodes) {
  BancRevision b;
  auto base = b.base();
  acte(*base, QStringLiteral("19001 B17900001"));
  personne(*base, QStringLiteral("19001 B17900001"), domaine::enfant, QStringLiteral("Martin"),
           {{"libredom", Value("au village de la croix")},
            {"comment", Value("village, village")},
            {"datenais", Value("01/02/1790")}});
  personne(*base, QStringLiteral("19001 B17900001"), domaine::pere_enfant, QStringLiteral("Durand"),
           {{"comment", Value("rien")}});
  b.ouvre_module();
  ProgressionJournal p;
  revision::Bilan r = revision::remplace_texte(b.m, p, QStringLiteral("village"), QStringLiteral("hameau"));
  EXPECT_TRUE(r.faite());
  EXPECT_EQ(r.passages, 3);  // two occurrences in one field: two passes, and one that finds nothing
  // The first pass changes libredom and the first "village" of comment, the second pass the other
  // "village": 2 + 1.
  EXPECT_EQ(r.modifications, 3);
  const QString ref = QStringLiteral("19001 B179000013");
  EXPECT_EQ(champ(b, "libredom", ref), QStringLiteral("au hameau de la croix"));
  EXPECT_EQ(champ(b, "comment", ref), QStringLiteral("hameau, hameau"));
  EXPECT_EQ(p.titres, QStringList{"Modification de village par hameau"});
  // Two fields changed in a single row count as 2 changes for 1 row treated.
  EXPECT_EQ(p.messages[1], QStringLiteral(" 1 enregistrements traités sur  2 dont  2 modifiés"));

  // The keys and the role number hold "1790" too; only the texts change.
  r = revision::remplace_texte(b.m, p, QStringLiteral("1790"), QStringLiteral("1791"));
  EXPECT_EQ(champ(b, "datenais", ref), QStringLiteral("01/02/1791"));
  // Both persons are still found under the old act key, so codacte was not rewritten.
  EXPECT_EQ(b.nombre(QStringLiteral("SELECT Count(*) FROM individus WHERE codacte = '19001 B17900001'")), 2);
  EXPECT_EQ(champ(b, "ref", ref), ref);

  // Seams: "aab" with "ab" -> "ba" gives "aba", then "baa".
  b.m.base_en_cours->execute(QStringLiteral("UPDATE individus SET surnom = 'aab' WHERE ref = ?"), {Value(ref)});
  r = revision::remplace_texte(b.m, p, QStringLiteral("ab"), QStringLiteral("ba"));
  EXPECT_EQ(champ(b, "surnom", ref), QStringLiteral("baa"));
  // Two passes that move the text and a third that finds no "ab" left.
  EXPECT_EQ(r.passages, 3);

  // Texts containing each other are refused without a word.
  for (auto [a, n] : {std::pair{"a", "ab"}, {"abc", "b"}, {"x", "x"}, {"", "x"}}) {
    r = revision::remplace_texte(b.m, p, QString::fromLatin1(a), QString::fromLatin1(n));
    EXPECT_FALSE(r.faite()) << a << " " << n;
  }
  EXPECT_TRUE(p.informations.isEmpty());
}

// A replacement can rebuild the text sought without containing it, so the number of passes is
// bounded. Stopping at the bound is not a refusal: the pass counts as done, plafond is set, and
// the user is told.
TEST(RemplaceTexte, PassagesBornesQuandLeTexteSeReformeTropLongtemps) {
  BancRevision b;
  auto base = b.base();
  acte(*base, kActe);
  // "ab" -> "ba" on a^20 b^20 brings the text together again 400 times, one per pass.
  personne(*base, kActe, domaine::enfant, QStringLiteral("Martin"),
           {{"prenom", Value(QString(20, 'a') + QString(20, 'b'))}});
  b.ouvre_module();
  ProgressionJournal p;
  const revision::Bilan r = revision::remplace_texte(b.m, p, QStringLiteral("ab"), QStringLiteral("ba"));
  EXPECT_TRUE(r.faite());
  EXPECT_TRUE(r.plafond);
  EXPECT_EQ(r.passages, 256);  // one more than the longest column (255)
  EXPECT_EQ(r.modifications, 256);
  // Each pass moves one b before one a: after 256 of the 400 moves, 144 are left, so an "ab" must
  // still be there.
  EXPECT_TRUE(champ(b, "prenom", kActe + "3").contains(QStringLiteral("ab")));  // stopped before the end
  ASSERT_EQ(p.informations.size(), 1);
  EXPECT_TRUE(p.informations[0].startsWith(QStringLiteral("Remplacement arrêté après 256 passages")));
}

// A replacement is written whole or not at all. Here surnom would grow to 63 characters and
// libredom to 60; the refusal must leave both as they were.
TEST(RemplaceTexte, TexteTropLongPourSaColonneRienNEstEcrit) {
  BancRevision b;
  auto base = b.base();
  acte(*base, kActe);
  personne(*base, kActe, domaine::enfant, QStringLiteral("Martin"),
           {{"surnom", Value("le x")}, {"libredom", Value("x")}});
  b.ouvre_module();
  ProgressionJournal p;
  const revision::Bilan r = revision::remplace_texte(b.m, p, QStringLiteral("x"), QString(60, QLatin1Char('y')));
  EXPECT_FALSE(r.faite());
  ASSERT_EQ(p.informations.size(), 1);
  // Only the beginning and the end are checked, as the reason for the refusal stands between them.
  EXPECT_TRUE(p.informations[0].startsWith(QStringLiteral("Le remplacement n'a pas été fait :")));
  EXPECT_TRUE(p.informations[0].endsWith(QStringLiteral("La base est restée telle qu'elle était.")));
  EXPECT_EQ(champ(b, "libredom", kActe + "3"), QStringLiteral("x"));
  EXPECT_EQ(champ(b, "surnom", kActe + "3"), QStringLiteral("le x"));
}

// The same message as for the clean-up of an empty table, and again no progress left open.
TEST(RemplaceTexte, BaseSansIndividus) {
  BancRevision b;
  b.ouvre_module();
  ProgressionJournal p;
  revision::remplace_texte(b.m, p, QStringLiteral("a"), QStringLiteral("b"));
  EXPECT_EQ(p.informations, QStringList{"Aucun enregistrement dans votre base!!"});
  EXPECT_FALSE(p.ouverte);
}

}  // namespace

namespace {

// The menu reaches the clearing through a link in the module, which enregistre_fenetres fills; the
// test calls that link and not the function itself.
TEST(RazVerification, LeMenuLAppelleParSaLiaison) {
  BancRevision b;
  acte(*b.base(), kActe, {{"actif", Value("P")}});
  b.ouvre_module();
  revision::enregistre_fenetres(b.app, b.m);
  // An ASSERT, since the next line calls the link and there is no point in going on without it.
  ASSERT_TRUE(b.m.liaisons.raz_verification);
  b.m.liaisons.raz_verification();
  EXPECT_TRUE(b.m.base_en_cours->scalar(QStringLiteral("SELECT actif FROM actes")).isNull());
}

}  // namespace
