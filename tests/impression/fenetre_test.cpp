// The print window: categories offered, date lists, proposed title, exclusive options, the run
// started from its button.
#include "banc_impression.h"
#include "demarrage/fmenu.h"
#include "impression/categories.h"
#include "impression/choix.h"

namespace {

// Rows come back in display order with repeats kept, so comparing two lists also checks sorting
// and duplicates.
QStringList liste(const ListControl& l) {
  QStringList r;
  for (int i = 0; i < l.listCount(); ++i) r << l.list(i);
  return r;
}

// The match is on the exact text and the first row wins; -1 means the text is absent, the same
// value listIndex() gives when nothing is chosen.
int item(const ListControl& l, const QString& t) {
  for (int i = 0; i < l.listCount(); ++i)
    if (l.list(i) == t) return i;
  return -1;
}

// Acts must be stored before this call if the window is to open on them. The returned reference is
// to the application's own form, so it must not be used once the window is unloaded.
Fimprime& ouvre(BancImpression& b) {
  b.lance_programme();
  b.app.action([&b] { b.app.form<Fimprime>().Show(); });
  return b.app.form<Fimprime>();
}

}  // namespace

// The letter after the space in a key decides the category: B or N for births, S or D for deaths,
// M or T for unions. The joint births and deaths entry needs both kinds, and the entry for all
// categories appears only in the case holding all three. A lone Z act, a comment, offers nothing.
TEST(Fenetre, CategoriesDesTypesPresents) {
  const struct {
    std::vector<const char*> clefs;
    QStringList attendu;
  } cas[] = {
      {{"87001 Z17800001"}, {}},
      {{"87001 B17800001", "87001 M17800001"}, {S("Baptêmes et Naissances"), "Unions"}},
      {{"87001 S17800001", "87001 N17800001"},
       {S("Baptêmes et Naissances"), S("Sépultures et Décès"), S("Baptêmes, Naissances, Sépultures et Décès")}},
      {{"87001 D17800001", "87001 B17800001", "87001 T17800001"},
       {S("Baptêmes et Naissances"), S("Sépultures et Décès"), "Unions", S("Baptêmes, Naissances, Sépultures et Décès"),
        S("Toutes catégories d'actes")}},
  };
  for (const auto& c : cas) {
    BancImpression b;
    for (const char* k : c.clefs) b.acte(k, "12/05/1780");
    Fimprime& f = ouvre(b);
    EXPECT_EQ(liste(f.Listetypeactes), c.attendu);
    EXPECT_EQ(f.Listetypeactes.listIndex(), -1);
    EXPECT_EQ(f.Npage.text(), "1");
    EXPECT_EQ(f.Ctotal.value(), 1);
    EXPECT_EQ(f.Ltitre.caption(), "Impression des actes");
    EXPECT_EQ(f.width(), 10440);
    EXPECT_EQ(f.height(), 5970);
  }
}

// The message has to be announced before Show(), which raises it, so this test cannot go through
// ouvre(). The page number and the total option then stay unset, where a base with one act gives
// "1" and 1.
TEST(Fenetre, BaseVide) {
  BancImpression b;
  b.lance_programme();
  b.dialogues.attend_message("Votre base ne contient aucun acte. Pas d'impressions possibles");
  b.app.action([&b] { b.app.form<Fimprime>().Show(); });
  Fimprime& f = b.app.form<Fimprime>();
  EXPECT_EQ(f.Listetypeactes.listCount(), 0);
  EXPECT_EQ(f.Npage.text(), "");
  EXPECT_EQ(f.Ctotal.value(), 0);
}

TEST(Fenetre, DatesTitreEtOptions) {
  BancImpression b;
  b.acte("87001 M17810001", "03/02/1781");
  b.acte("87001 M17800001", "12/05/1780");
  b.acte("87001 M17800002", "12/05/1780");
  b.acte("87001 B17800001", "01/01/1779");
  // The type Z act has no category of its own: the marks in its notaire field decide which lists
  // take its date.
  b.ecris(ActeEssai("87001 Z17800001", {{"dateacte", "20/06/1782"}, {"notaire", "UN BN"}}));
  Fimprime& f = ouvre(b);
  // A date chosen before any category changes nothing.
  f.Titredition.setText("mon titre");
  f.Listetypeactes.userChoose(item(f.Listetypeactes, "Unions"));
  // One row per act, so 12/05/1780 appears twice. The order is by calendar date: as plain text,
  // 03/02/1781 would come before 12/05/1780. The 1779 birth is left out.
  EXPECT_EQ(liste(f.listedebut), QStringList({"12/05/1780", "12/05/1780", "03/02/1781", "20/06/1782"}));
  EXPECT_EQ(liste(f.listefin), QStringList({"20/06/1782", "03/02/1781", "12/05/1780", "12/05/1780"}));
  EXPECT_EQ(f.Titredition.text(), "mon titre");
  f.listedebut.userChoose(0);
  EXPECT_EQ(f.Titredition.text(), "mon titre");  // no last date yet
  // Row 1 of the descending list is 03/02/1781; with 12/05/1780 as first date, the proposed title
  // spans 1780-1781 and replaces the typed one.
  f.listefin.userChoose(1);
  const QString aixe = b.m.base_en_cours->scalar("SELECT libelle FROM commune WHERE code = '87001'").toString();
  EXPECT_EQ(f.Titredition.text(), aixe + " : Unions 1780-1781");
  EXPECT_EQ(f.Ltitre.caption(), aixe + " 87001");
  // The comment act holds "UN" and "BN": listed for births too, not for deaths.
  f.Listetypeactes.userChoose(item(f.Listetypeactes, S("Baptêmes et Naissances")));
  EXPECT_EQ(liste(f.listedebut), QStringList({"01/01/1779", "20/06/1782"}));
  // Exclusive options.
  f.Cstat.userClick();
  EXPECT_EQ(f.Cstat.value(), 1);
  EXPECT_EQ(f.Ctotal.value(), 0);
  // A second click on the checked option clears it without restoring another, so no option at all
  // is a valid state and choix() must report it as Aucune.
  f.Cstat.userClick();
  for (CheckBox* c : {&f.Ctotal, &f.Ccorect, &f.Csimple, &f.Cstat, &f.Cverif, &f.Cmanu}) EXPECT_EQ(c->value(), 0);
  EXPECT_EQ(f.choix().option, impression::Option::Aucune);
  f.Cmanu.userClick();
  EXPECT_EQ(f.choix().option, impression::Option::Manu);
}

// Acts deleted elsewhere while the window is open leave its lists: a category left without acts, a date.
TEST(Fenetre, LesListesSuiventLesActesSupprimesAilleurs) {
  BancImpression b;
  b.acte("87001 B17800001", "12/05/1780");
  b.acte("87001 B17810001", "03/02/1781");
  b.acte("87001 M17800001", "13/05/1780");
  Fimprime& f = ouvre(b);
  f.Listetypeactes.userChoose(item(f.Listetypeactes, S("Baptêmes et Naissances")));
  ASSERT_EQ(liste(f.listedebut), QStringList({"12/05/1780", "03/02/1781"}));
  b.app.action([&b] {
    b.m.base_en_cours->execute("DELETE * FROM actes WHERE clef = ? OR clef = ?",
                               {Value("87001 M17800001"), Value("87001 B17810001")});
  });
  // The only marriage is gone, so Unions leaves the list, while the chosen category stays selected
  // and its two date lists lose the deleted birth's date.
  EXPECT_EQ(liste(f.Listetypeactes), QStringList({S("Baptêmes et Naissances")}));
  EXPECT_EQ(f.Listetypeactes.text(), S("Baptêmes et Naissances"));
  EXPECT_EQ(liste(f.listedebut), QStringList({"12/05/1780"}));
  EXPECT_EQ(liste(f.listefin), QStringList({"12/05/1780"}));
}

// The main menu's "Impression PDF" opens the window; its button prints, showing each act's date
// and refusing a second run or its closing meanwhile.
TEST(Fenetre, LanceLImpressionDepuisLeMenu) {
  BancImpression b;
  b.mariage("87001 M17800001", "12/05/1780", "Martin", "Jean", "Lagarde", "Marie");
  b.mariage("87001 M17800002", "13/05/1780", "Roux", "Paul", "Blanc", "Rose");
  b.copie_modele("bdd-gen/Hvienne.mdb");  // administrator mode
  b.lance_programme();
  ASSERT_TRUE(b.menu().Btnimpression.enabled());
  b.menu().Btnimpression.userClick();
  ASSERT_TRUE(b.app.isLoaded<Fimprime>());
  Fimprime& f = b.app.form<Fimprime>();
  f.Listetypeactes.userChoose(0);
  f.listedebut.userChoose(0);
  // Row 0 is the latest date here but the earliest in listedebut, so the range runs from 12/05 to
  // 13/05/1780 and covers both marriages.
  f.listefin.userChoose(0);
  QStringList dates;
  // This hook runs while the print is under way. It notes a caption only when it changes, and
  // clicks both buttons to show that neither acts: fins() at 1 and the window still loaded confirm
  // it afterwards.
  b.app.onDoEvents = [&] {
    if (!f.Ldates.caption().isEmpty() && (dates.isEmpty() || dates.back() != f.Ldates.caption()))
      dates << f.Ldates.caption();
    EXPECT_FALSE(f.Btnimprime.enabled());
    EXPECT_FALSE(f.Btnfermer.enabled());
    f.Btnfermer.userClick();
    f.Btnimprime.userClick();
  };
  f.Btnimprime.userClick();
  // The hook expects disabled buttons and holds references to f and dates, so it is removed before
  // the window is used again and closed.
  b.app.onDoEvents = nullptr;
  EXPECT_EQ(f.derniere_issue, impression::Issue::Imprime);
  EXPECT_EQ(dates, QStringList({"12/05/1780", "13/05/1780"}));
  EXPECT_EQ(b.fins(), 1);
  EXPECT_TRUE(b.app.isLoaded<Fimprime>());
  EXPECT_TRUE(f.Btnimprime.enabled());
  f.Btnfermer.userClick();
  EXPECT_FALSE(b.app.isLoaded<Fimprime>());
}

// Both date lists come from one read: the order of two sorted reads, one each way, whatever the dates.
TEST(Fenetre, DatesDansLesDeuxSensDUneSeuleLecture) {
  BancImpression b;
  // The list mixes repeats, one day written three ways (1/2/1779, 01/02/1779, 1779-02-01), an
  // impossible day, a vague date and an empty one. Equal days with different texts make the order
  // of ties visible.
  const char* dates[] = {"12/05/1780", "vers 1700", "1/2/1779",   "12/05/1780", "01/02/1779",
                         "31/02/1780", "",          "03/03/1781", "12/05/1780", "1779-02-01"};
  int i = 0;
  for (const char* d : dates) b.acte(QStringLiteral("87001 B1780%1").arg(++i, 4, 10, QLatin1Char('0')), S(d));
  b.acte("87001 Z17800001", "02/02/1780", "BN");
  b.acte("87001 M17800001", "02/02/1780");
  b.lance_programme();
  for (const QString& categorie : impression::categories_presentes(b.m)) {
    SCOPED_TRACE(categorie.toStdString());
    // The reference result: one sorted query for each direction, against which the lists built
    // from a single read are compared.
    auto lecture = [&](bool descendant) {
      QStringList r;
      Params p;
      const impression::Categorie c = impression::categorie(categorie);
      QString sql = QStringLiteral("SELECT dateacte, typeacte, notaire FROM actes");
      if (c != impression::Categorie::Toutes)
        sql += QStringLiteral(" WHERE ") + impression::condition_types(c, true, p);
      sql +=
          descendant ? QStringLiteral(" ORDER BY CDate(dateacte) DESC") : QStringLiteral(" ORDER BY CDate(dateacte)");
      auto q = b.m.base_en_cours->openQuery(sql, p);
      // A Z row passes only if its notaire marks suit the category; rows of other types were
      // already chosen by the SQL condition.
      for (; !q->eof(); q->moveNext())
        if (q->text("typeacte") != "Z" || impression::commentaire_retenu(q->text("notaire"), c))
          r << q->text("dateacte");
      return r;
    };
    const impression::DatesCategorie d = impression::dates_categorie(b.m, categorie);
    EXPECT_EQ(d.croissantes, lecture(false));
    EXPECT_EQ(d.decroissantes, lecture(true));
  }
}
