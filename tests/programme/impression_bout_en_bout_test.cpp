// A small commune typed through the entry window, printed through the print window to a real
// PDF file, read back with pdftotext and pdffonts and checked by every reader; pictures of the
// window and of the first index page under the build folder.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include "commun/lecteurs_pdf.h"
#include "ecran/ecran.h"
#include "impression/fimprime.h"
#include "impression/index_alphabetique.h"
#include "plateforme/imprimante/printer.h"
#include "programme/commune_tapee.h"

namespace {

QString lance(const QString& programme, const QStringList& arguments) {
  QProcess p;
  p.start(programme, arguments);
  if (!p.waitForFinished(60000)) return QString();
  return QString::fromUtf8(p.readAllStandardOutput());
}

struct Publication : BancCommuneTapee {
  Printers imprimantes{&dialogues, dossier(QStringLiteral("export"))};
  Publication() {
    app.setService<Printers>(&imprimantes);
    impression::enregistre_fenetres(app, m);
  }

  // The print window opened as the main menu opens it.
  Fimprime& imprime() {
    app.action([this] { m.liaisons.montre_imprime(); });
    return app.form<Fimprime>();
  }
};

int item(const ListControl& l, const QString& t) {
  for (int i = 0; i < l.listCount(); ++i)
    if (l.list(i) == t) return i;
  return -1;
}

// "Lundi    3" -> 3 on one page of text; -1 when absent.
int nombre_apres(const QString& page, const QString& libelle) {
  const QRegularExpression re(QStringLiteral("(?:^|\\s)") + QRegularExpression::escape(libelle) +
                              QStringLiteral("\\s+(\\d+)"));
  const auto m = re.match(page);
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

}  // namespace

TEST(BoutEnBout, CommuneTapeeImprimeeEnPdf) {
  Publication b;
  b.saisie(kAixe, QStringLiteral("Baptême"));
  b.bapteme("12051780", "Jean", "Pierre", "Marie", "Lagarde");
  b.bapteme("03061781", "Anne", "Louis", "Rose", "Blanc");
  b.type(QStringLiteral("Mariage"));
  b.mariage("14051780", "de la Tour", "Pierre", "Dupuy", "Anne");  // a Sunday
  b.mariage("15051780", "Martin", "Jean", "Lagrange", "Marie");    // a Monday
  b.mariage("20011782", "Roux", "Jean", "Noir", "Marie");          // a Sunday
  b.f().Btnfermer.userClick();
  ASSERT_EQ(b.compte("actes"), 5);
  ASSERT_EQ(b.compte("individus"), 12);
  b.dialogues.verifie_tout_montre();

  Fimprime& f = b.imprime();
  EXPECT_EQ(f.listedebut.listCount(), 0);
  f.Listetypeactes.userChoose(item(f.Listetypeactes, QStringLiteral("Unions")));
  f.listedebut.userChoose(0);
  f.listefin.userChoose(0);
  const QString aixe = b.champ("SELECT libelle FROM commune WHERE code = '87001'");
  EXPECT_EQ(f.Titredition.text(), aixe + QStringLiteral(" : Unions 1780-1782"));
  const QString pdf = b.dossier(QStringLiteral("export/publication.pdf"));
  b.dialogues.attend_fichier(QStringLiteral("Impression PDF"), pdf);
  f.Btnimprime.userClick();
  ASSERT_EQ(f.derniere_issue, impression::Issue::Imprime);
  b.dialogues.verifie_tout_montre();
  // The file proposed: in export/, named after the commune and the category.
  const auto& boites = b.dialogues.boites();
  ASSERT_FALSE(boites.empty());
  const QString propose = boites.back().defaut;
  EXPECT_TRUE(propose.startsWith(b.dossier(QStringLiteral("export/")) + aixe + QStringLiteral(" Unions_")))
      << propose.toStdString();
  ASSERT_TRUE(QFileInfo::exists(pdf));
  // Every reader takes it, blank pages included; it says what it is and in which language.
  EXPECT_EQ(defauts_pdf(pdf), QStringList());
  const QString infos = lance("pdfinfo", {pdf});
  EXPECT_TRUE(infos.contains(QRegularExpression(
      QStringLiteral("^Title: +") + QRegularExpression::escape(f.Titredition.text()) + QStringLiteral("$"),
      QRegularExpression::MultilineOption)))
      << infos.toStdString();
  EXPECT_TRUE(
      infos.contains(QRegularExpression(QStringLiteral("^Producer: +Lorvane$"), QRegularExpression::MultilineOption)));
  EXPECT_TRUE(
      infos.contains(QRegularExpression(QStringLiteral("^CreationDate: +\\S"), QRegularExpression::MultilineOption)));
  EXPECT_EQ(lance("mutool", {"show", pdf, "trailer/Root/Lang"}).trimmed(), "(fr-FR)");

  const QStringList pages = texte_pdf(pdf, {"-layout"}).split(QChar('\f'));
  ASSERT_GE(pages.size(), 8);
  const QString tout = pages.join("\n");
  // Title pages and acts.
  EXPECT_TRUE(pages[0].contains("RELEVE") && pages[0].contains("CHRONOLOGIQUE") && pages[0].contains("DES ACTES"));
  EXPECT_TRUE(pages[1].trimmed().isEmpty());
  EXPECT_TRUE(pages[2].contains("Mariage de")) << pages[2].toStdString();
  EXPECT_TRUE(pages[2].contains("Page : 3"));
  EXPECT_FALSE(pages[2].contains("Vidal", Qt::CaseInsensitive));  // baptisms are not in the unions
  // The index: title page on an odd page, rows sorted by name after the particle rule.
  int index = -1;
  for (int i = 0; i < pages.size(); ++i)
    if (pages[i].contains(QString::fromUtf8("Nom prénom époux/épouse"))) index = i;
  ASSERT_GT(index, 2);
  EXPECT_EQ(index % 2, 0);  // page index + 1 is odd
  EXPECT_TRUE(pages[index - 2].contains("ALPHABETIQUE"));
  std::vector<std::pair<QString, QString>> attendus;
  auto q = b.m.base_en_cours->openQuery("SELECT nom, prenom FROM individus WHERE typindiv = 5 OR typindiv = 6");
  for (; !q->eof(); q->moveNext()) attendus.push_back({impression::regle_particule(q->text("nom")), q->text("prenom")});
  std::sort(attendus.begin(), attendus.end());
  ASSERT_EQ(attendus.size(), 6u);
  int position = -1;
  for (const auto& [nom, prenom] : attendus) {
    // The row's own line: the listed person stands first, the spouse further right.
    const QRegularExpression ligne(QStringLiteral("^\\s*") + QRegularExpression::escape(nom + " " + prenom),
                                   QRegularExpression::MultilineOption);
    const int p = static_cast<int>(ligne.match(pages[index]).capturedStart());
    EXPECT_GT(p, position) << nom.toStdString();
    position = p;
  }
  EXPECT_TRUE(pages[index].contains("Tour (de la) Pierre", Qt::CaseInsensitive));
  // Statistics equal to counts made here from the stored dates.
  int stats = -1;
  for (int i = 0; i < pages.size(); ++i)
    if (pages[i].contains("Quelques statistiques")) stats = i;
  ASSERT_GT(stats, index);
  const QString s = pages[stats];
  const char* jours[] = {"Dimanche", "Lundi", "Mardi", "Mercredi", "Jeudi", "Vendredi", "Samedi"};
  const char* mois[] = {"Janvier", "Février", "Mars",      "Avril",   "Mai",      "Juin",
                        "Juillet", "Août",    "Septembre", "Octobre", "Novembre", "Décembre"};
  int par_jour[7] = {}, par_mois[12] = {};
  QMap<int, int> par_an;
  auto d = b.m.base_en_cours->openQuery("SELECT dateacte FROM actes WHERE typeacte = 'M'");
  for (; !d->eof(); d->moveNext()) {
    const QDate jour = QDate::fromString(d->text("dateacte"), "dd/MM/yyyy");
    par_jour[jour.dayOfWeek() % 7]++;
    par_mois[jour.month() - 1]++;
    par_an[jour.year()]++;
  }
  for (int i = 0; i < 7; ++i) EXPECT_EQ(nombre_apres(s, jours[i]), par_jour[i]) << jours[i];
  for (int i = 0; i < 12; ++i) EXPECT_EQ(nombre_apres(s, QString::fromUtf8(mois[i])), par_mois[i]) << mois[i];
  for (int an = 1780; an <= 1782; ++an) EXPECT_EQ(nombre_apres(s, QString::number(an)), par_an.value(an)) << an;
  EXPECT_EQ(par_an.value(1781), 0);
  const qint64 jean =
      b.m.base_en_cours->scalar("SELECT Count(*) FROM individus WHERE typindiv = 5 AND prenom = 'Jean'").toLong();
  EXPECT_EQ(jean, 2);
  EXPECT_EQ(nombre_apres(s, "Jean"), jean);
  EXPECT_TRUE(s.contains(QString::fromUtf8("Répartition des prénoms des épouses")));
  EXPECT_TRUE(tout.contains(QString::fromUtf8("Catégorie SD (Sépultures - Décès)")));

  // Fonts embedded.
  const QStringList polices = lance("pdffonts", {pdf}).split('\n', Qt::SkipEmptyParts);
  ASSERT_GE(polices.size(), 3);
  for (int i = 2; i < polices.size(); ++i) {
    const QStringList c = polices[i].split(' ', Qt::SkipEmptyParts);
    ASSERT_GE(c.size(), 5);
    EXPECT_EQ(c[c.size() - 5], "yes") << polices[i].toStdString();
  }

  // The first index page as a picture.
  const QString prefixe = QStringLiteral(LORVANE_BUILD "/impression/index");
  QDir().mkpath(QFileInfo(prefixe).path());
  lance("pdftoppm", {"-f", QString::number(index + 1), "-l", QString::number(index + 1), "-r", "80", "-png",
                     "-singlefile", pdf, prefixe});
  const QImage image(prefixe + ".png");
  EXPECT_GT(image.width(), 500);
  // And the statistics page, to look at its boxes.
  lance("pdftoppm", {"-f", QString::number(stats + 1), "-l", QString::number(stats + 1), "-r", "80", "-png",
                     "-singlefile", pdf, QStringLiteral(LORVANE_BUILD "/impression/statistiques")});
  // Nothing left behind: the scratch tables are empty, the printer is the one before.
  EXPECT_EQ(b.compte("transindividus"), 0);
  EXPECT_EQ(b.compte("transactes"), 0);
}

// A file that cannot be made: nothing is marked done, the user is told which file failed.
TEST(BoutEnBout, FichierImpossibleAEcrire) {
  Publication b;
  auto base = b.ouvre(QStringLiteral("bdd/releves.mdb"));
  acte_stocke(*base, "87001 M17800001", "12/05/1780", {{5, "Jean"}, {6, "Marie"}}, "P");
  base->close();
  // Its folder is a plain file.
  const QString fichier = b.dossier(QStringLiteral("export/fichier"));
  QDir().mkpath(QFileInfo(fichier).path());
  {
    QFile f(fichier);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
  }
  const QString pdf = fichier + QStringLiteral("/publication.pdf");
  b.demarre();
  Fimprime& f = b.imprime();
  f.Cverif.userClick();
  b.dialogues.attend_fichier(QStringLiteral("Impression PDF"), pdf);
  b.dialogues.attend_message(QStringLiteral("Le fichier ") + QDir::toNativeSeparators(pdf) +
                             QStringLiteral(" n'a pas pu être écrit : le dossier n'existe pas."));
  f.Btnimprime.userClick();
  EXPECT_EQ(f.derniere_issue, impression::Issue::Echec);
  EXPECT_EQ(b.compte("actes", "actif = 'P'"), 1);
  EXPECT_FALSE(b.app.isLoaded<Fmess>());
  EXPECT_TRUE(f.Btnimprime.enabled());
}

TEST(BoutEnBout, FenetreEnImage) {
  Publication b;
  auto base = b.ouvre(QStringLiteral("bdd/releves.mdb"));
  acte_stocke(*base, "87001 M17800001", "12/05/1780", {{5, "Jean"}, {6, "Marie"}});
  acte_stocke(*base, "87001 B17810001", "03/02/1781", {{3, "Louis"}});
  base->close();
  ecran::Ecran ecran;
  saisie::enregistre_fenetres(b.app, b.m);
  demarrage::enregistre_fenetres(b.app, b.m);
  ecran.lance(b.app);
  b.app.setDialogs(&b.dialogues);
  b.app.action([&b] { b.app.form<Fprinc>().Show(); });
  Fimprime& f = b.imprime();
  f.Listetypeactes.userChoose(item(f.Listetypeactes, QStringLiteral("Unions")));
  f.listedebut.userChoose(0);
  f.listefin.userChoose(0);
  ecran.rafraichit();
  ecran.montrePrincipale();
  ASSERT_NE(ecran.fenetre(&f), nullptr);
  EXPECT_GT(ecran.photographie(&f, QStringLiteral(LORVANE_BUILD "/impression/fimprime.png")), 500);
  for (Form* fo : b.app.forms()) fo->Unload();
  b.app.collect();
  ecran.cachePrincipale();
}
