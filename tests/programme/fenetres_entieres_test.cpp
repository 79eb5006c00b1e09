// Every registered window opened in main windows of the sizes users have, drawn offscreen: each
// lies whole in the main window's working area (on a screen of 1024x768 or more without scrolling;
// on a smaller one scrolling what it cannot show), no caption (nor a combo box's text) is
// wider or taller than its control nor partly under another control nor broken inside an arrow, text
// reads on its background, child windows have the same title-bar buttons and no icon, windows of
// their own a title of their own. The printing and mutual-help windows, their lists filled, under
// font set-ups of their own: every line of their lists whole too.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFontMetrics>
#include <optional>

#include "administration/fentraide.h"
#include "administration/fmanip.h"
#include "commun/polices_essai.h"
#include "demarrage/banc.h"
#include "ecran/dialogues_qt.h"
#include "ecran/ecran.h"
#include "impression/categories.h"
#include "impression/fimprime.h"
#include "programme/enregistrement.h"
#include "programme/ouvertures.h"

namespace {

// Boxes answered as a user who only looks would: OK, No, Cancel.
class SansReponse : public DialogService {
 public:
  int message(const MessageBox& b) override { return reponseSansChoix(b.buttons); }
  std::optional<QString> input(const InputBox&) override { return std::nullopt; }
  std::optional<QString> saveFile(const QString&, const QString&) override { return std::nullopt; }
};

bool aLegende(const Control* c) {
  switch (c->kind()) {
    case ControlKind::Label:
      return !static_cast<const Label*>(c)->caption().isEmpty();
    case ControlKind::CommandButton:
      return !static_cast<const CommandButton*>(c)->caption().isEmpty();
    case ControlKind::CheckBox:
      return !static_cast<const CheckBox*>(c)->caption().isEmpty();
    case ControlKind::OptionButton:
      return !static_cast<const OptionButton*>(c)->caption().isEmpty();
    case ControlKind::Frame:
      return !static_cast<const Frame*>(c)->caption().isEmpty();
    case ControlKind::ComboBox:
      return !static_cast<const ComboBox*>(c)->text().isEmpty();
    default:
      return false;
  }
}

// What is wrong with a shown window, one line a fault.
QStringList defauts(ecran::Ecran& e, const Form* f, bool sansDefilement) {
  QStringList r;
  const QString nom = f->name();
  if (!e.fenetre(f)) return {nom + QStringLiteral(" not shown")};
  const QRect zone(QPoint(0, 0), e.zoneDeTravail()), cadre = e.cadre(f);
  if (!zone.contains(cadre))
    r << QStringLiteral("%1 at %2,%3 %4x%5 outside the working area %6x%7")
             .arg(nom)
             .arg(cadre.x())
             .arg(cadre.y())
             .arg(cadre.width())
             .arg(cadre.height())
             .arg(zone.width())
             .arg(zone.height());
  // A window of its own says what it is in its title bar, in the program's words.
  if (!f->mdiChild && (f->caption().isEmpty() || e.titre(f) != f->caption()))
    r << QStringLiteral("%1: titled \"%2\"").arg(nom, e.titre(f));
  // Child windows alike: none can be minimised or maximised.
  const ecran::Ecran::BoutonsTitre boutons = e.boutonsTitre(f);
  if (f->mdiChild && (boutons.reduire || boutons.agrandir)) r << nom + QStringLiteral(": minimise or maximise button");
  if (boutons.icone) r << nom + QStringLiteral(": an icon in its title bar");
  // A window shown in part scrolls to every control; where the screen is large enough, it is drawn
  // smaller rather than scrolled.
  const bool entier = e.clientEntier(f);
  if (sansDefilement && !entier)
    r << QStringLiteral("%1: client %2x%3 scrolls at scale %4")
             .arg(nom)
             .arg(e.client(f).width())
             .arg(e.client(f).height())
             .arg(e.echelle(f));
  for (const Control* c : f->controls()) {
    if (!e.estVisible(c)) continue;
    const QString qui =
        nom + QLatin1Char('.') + c->name() + (c->index() >= 0 ? QString::number(c->index()) : QString());
    if (!entier && c->kind() != ControlKind::Frame && c->kind() != ControlKind::PictureBox && !e.montreControle(c))
      r << qui + QStringLiteral(": out of reach");
    if (aLegende(c) && e.titres(c).empty()) {
      const ecran::Ecran::Legende l = e.legende(c);
      const QFontMetrics fm(l.police);
      if (l.zone.width() <= 0) r << qui + QStringLiteral(": no room for its caption");
      for (const QString& ligne : l.lignes)
        if (fm.horizontalAdvance(ligne) > l.zone.width())
          r << QStringLiteral("%1: \"%2\" %3 px wide in %4")
                   .arg(qui, ligne)
                   .arg(fm.horizontalAdvance(ligne))
                   .arg(l.zone.width());
      if (l.lignes.size() > 1 && l.lignes.size() * fm.lineSpacing() > l.zone.height())
        r << QStringLiteral("%1: %2 lines in %3 px").arg(qui).arg(l.lignes.size()).arg(l.zone.height());
      const QString coupes = l.lignes.join(QLatin1Char('|'));
      for (const char* fleche : {"-|-", "-|>", "<|-"})
        if (coupes.contains(QLatin1String(fleche)))
          r << QStringLiteral("%1: \"%2\" broken inside an arrow").arg(qui, coupes);
      // No part of its text under another control (a control the window lays wholly under another,
      // as a mode's frame over another's, is not shown at all).
      const Control* dessus = nullptr;
      bool vue = false;
      for (int i = 0; i < static_cast<int>(l.traces.size()); ++i)
        for (int x = l.traces[i].left() + 1; x < l.traces[i].right(); x += 2) {
          const Control* ici = e.controleA(f, QPoint(x, l.traces[i].center().y()));
          if (ici == c)
            vue = true;
          else if (ici && !dessus)
            dessus = ici;
        }
      if (vue && dessus) r << QStringLiteral("%1: its caption partly under %2").arg(qui, dessus->name());
    }
    const double k = e.contrasteTexte(c);
    const bool texte = aLegende(c) || c->kind() == ControlKind::TextBox || c->kind() == ControlKind::ComboBox ||
                       c->kind() == ControlKind::ListBox;
    if (texte && k > 0 && k < 3) r << QStringLiteral("%1: contrast %2").arg(qui).arg(k, 0, 'f', 2);
  }
  return r;
}

TEST(FenetresEntieres, ChaqueFenetreDansLaZoneDeTravail) {
  // The main window on a large screen; on a 1024x768 screen, less a task bar (40 px) and its
  // title bar (28 px); and on the offscreen screen of 800x600, where windows scroll.
  for (const QSize taille : {QSize(1100, 800), QSize(1024, 700), QSize()}) {
    const bool sansDefilement = taille.isValid();
    SCOPED_TRACE(QStringLiteral("%1x%2").arg(taille.width()).arg(taille.height()).toStdString());
    Banc b;
    b.copie_modele(QStringLiteral("bdd-gen/Hvienne.mdb"));
    actes_locaux(b, {"87085 B17890001", "87085 S17900001", "87085 M17900001"});
    SansReponse boites;
    ecran::Ecran e;
    e.lance(b.app);
    b.app.setDialogs(&boites);
    programme::enregistre_fenetres(b.app, b.m);
    ASSERT_TRUE(e.montrePrincipale(taille.width(), taille.height()));
    b.app.action([&b] { b.app.form<Fprinc>().Show(); });
    ASSERT_EQ(b.menu().C87.value(), 1);
    QStringList tous;
    for (const Ouverture& o : ouvertures(b.app)) {
      if (o.type == typeid(Fprinc)) continue;
      b.app.action([&b, &o] { o.ouvre(b.app); });
      e.rafraichit();
      QCoreApplication::processEvents();
      Form* f = b.app.loadedByType(o.type);
      if (!f) {
        tous << QStringLiteral("%1 not loaded").arg(QString::fromLatin1(o.type.name()));
        continue;
      }
      const QString png = QStringLiteral(LORVANE_BUILD "/programme/%1%2_%3x%4.png")
                              .arg(f->name(), o.mode.isEmpty() ? QString() : QStringLiteral("_") + o.mode)
                              .arg(e.zoneDeTravail().width())
                              .arg(e.zoneDeTravail().height());
      EXPECT_GT(e.photographie(f, png), 0) << f->name().toStdString();
      tous << defauts(e, f, sansDefilement);
      // In one action: a window closed with another is destroyed only once the list is walked.
      b.app.action([&b] {
        for (Form* autre : b.app.forms())
          if (autre != b.app.mainWindow() && autre != &b.menu()) autre->Unload();
      });
    }
    EXPECT_TRUE(tous.isEmpty()) << tous.join(QLatin1Char('\n')).toStdString();
    for (Form* fo : b.app.forms()) fo->Unload();
    b.app.collect();
    e.cachePrincipale();
  }
}

// Under the fonts of the set-up this test runs in, on a 1024x768 screen and a 1366x768 one (less a task
// bar and the main window's title bar): the printing window, its longest category chosen, and the
// mutual-help window, both lists filled with long lines, each list's arrow buttons shown in turn.
TEST(FenetresEntieres, DISABLED_ImpressionEtEntraide) {
  Banc b;
  b.copie_modele(QStringLiteral("bdd-gen/Hvienne.mdb"));
  b.copie_modele(QStringLiteral("bdd/87000.mdb"));
  actes_locaux(b, {"87085 B17890001", "87085 S17900001", "87085 M17900001", "87085 T17900001"});
  {
    auto local = b.ouvre(QStringLiteral("bdd/releves.mdb"));
    auto entraide = b.ouvre(QStringLiteral("bdd/87000.mdb"));
    const QString prenom = QStringLiteral("Jean-Baptiste-Marie-Joseph-Léonard");
    for (int role : {domaine::pere_enfant, domaine::mere_enfant, domaine::enfant})
      ajoute_personne(*local, QStringLiteral("87085 B17890001"), role, prenom, Value(QStringLiteral("M")));
    ajoute_acte(*entraide, QStringLiteral("87000 M17900001"));
    entraide->execute(QStringLiteral("UPDATE actes SET lieueven = '87085'"));
    for (int role : {domaine::epoux, domaine::epouse})
      ajoute_personne(*entraide, QStringLiteral("87000 M17900001"), role, prenom, Value(QStringLiteral("M")));
  }
  SansReponse boites;
  ecran::Ecran e;
  e.lance(b.app);
  b.app.setDialogs(&boites);
  programme::enregistre_fenetres(b.app, b.m);
  b.app.action([&b] { b.app.form<Fprinc>().Show(); });
  ASSERT_EQ(b.menu().C87.value(), 1);
  QStringList tous;
  auto regarde = [&](Form& f, std::initializer_list<Control*> listes) {
    e.rafraichit();
    QCoreApplication::processEvents();
    tous << defauts(e, &f, true);
    for (Control* c : listes)
      for (const QString& l : e.lignesCoupees(c)) tous << QStringLiteral("%1.%2: %3").arg(f.name(), c->name(), l);
  };
  for (const QSize taille : {QSize(1024, 700), QSize(1366, 700)}) {
    SCOPED_TRACE(QStringLiteral("%1x%2").arg(taille.width()).arg(taille.height()).toStdString());
    ASSERT_TRUE(e.montrePrincipale(taille.width(), taille.height()));
    b.app.action([&b] { b.app.form<Fimprime>().Show(); });
    Fimprime& imprime = b.app.form<Fimprime>();
    ASSERT_EQ(imprime.Listetypeactes.listCount(), 5);
    for (int i = 0; i < imprime.Listetypeactes.listCount(); ++i)
      if (imprime.Listetypeactes.list(i) == impression::kBaptemesSepultures) imprime.Listetypeactes.userChoose(i);
    ASSERT_EQ(imprime.Listetypeactes.text(), impression::kBaptemesSepultures);
    regarde(imprime, {&imprime.Listetypeactes, &imprime.listedebut, &imprime.listefin});
    b.app.action([&imprime] { imprime.Unload(); });

    b.app.action([&b] { b.m.liaisons.montre_entraide(); });
    Fentraide& entraide = b.app.form<Fentraide>();
    entraide.btnchercher.userClick();
    ASSERT_GT(entraide.Listencours.listCount(), 0);
    ASSERT_GT(entraide.Listentraide.listCount(), 0);
    entraide.Listencours.userChoose(0);
    ASSERT_TRUE(entraide.btnsupenc.visible());
    regarde(entraide, {&entraide.Listencours, &entraide.Listentraide});
    entraide.Listentraide.userChoose(0);
    ASSERT_TRUE(entraide.Btnsupent.visible());
    regarde(entraide, {});
    b.app.action([&entraide] { entraide.Unload(); });
    b.app.collect();
  }
  EXPECT_TRUE(tous.isEmpty()) << tous.join(QLatin1Char('\n')).toStdString();
  for (Form* fo : b.app.forms()) fo->Unload();
  b.app.collect();
  e.cachePrincipale();
}

TEST(FenetresEntieres, ImpressionEtEntraideSousPlusieursJeuxDePolices) {
  DossierTemporaire dossier;
  int n = 0;
  for (const JeuDePolices& jeu : {polices_installees(), polices_dejavu()}) {
    SCOPED_TRACE(jeu.nom.toStdString());
    const Enfant enfant = lance_sous_polices(QStringLiteral("FenetresEntieres.DISABLED_ImpressionEtEntraide"), jeu,
                                             dossier(QString::number(++n)));
    EXPECT_EQ(enfant.code, 0) << qPrintable(enfant.sortie);
    EXPECT_TRUE(enfant.sortie.contains(QStringLiteral("[  PASSED  ] 1 test"))) << qPrintable(enfant.sortie);
  }
}

// The input boxes of the main menu and of "Manipulation des relevés", their prompts as the program
// writes them, whole on the screen: the prompt wrapped inside the box, its buttons whole.
TEST(FenetresEntieres, BoitesDeSaisieEntieres) {
  class Saisies : public SansReponse {
   public:
    std::optional<QString> input(const InputBox& b) override {
      boites.push_back(b);
      return std::nullopt;
    }
    std::vector<InputBox> boites;
  };
  Banc b;
  b.copie_modele(QStringLiteral("bdd-gen/Hvienne.mdb"));
  actes_locaux(b, {"87085 B17890001"});
  Saisies saisies;
  ecran::Ecran e;
  e.lance(b.app);
  b.app.setDialogs(&saisies);
  programme::enregistre_fenetres(b.app, b.m);
  // The main window as the program sizes it on this screen, the boxes over it.
  ASSERT_TRUE(e.montrePrincipale());
  b.app.action([&b] { b.app.form<Fprinc>().Show(); });
  ASSERT_EQ(b.menu().C87.value(), 1);
  b.menu().Btntests.userClick();
  b.app.form<Fprinc>().coh.userClick();
  b.menu().Btnlecture.userClick();
  ASSERT_TRUE(b.app.isLoaded<Fmanip>());
  b.app.form<Fmanip>().Btncoherence.userClick();
  ASSERT_EQ(saisies.boites.size(), 3u);
  const ecran::DialoguesQt qt(b.app.title);
  QStringList tous;
  for (const InputBox& boite : saisies.boites) tous << qt.defautsDeMiseEnPage(boite);
  EXPECT_TRUE(tous.isEmpty()) << tous.join(QLatin1Char('\n')).toStdString();
  for (Form* fo : b.app.forms()) fo->Unload();
  b.app.collect();
  e.cachePrincipale();
}

}  // namespace
