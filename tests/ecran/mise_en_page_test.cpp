// What every window gets from the screen's layout: its client area at its design size, column
// headings over their boxes whatever the font, captions wrapped where their control is as tall
// as two lines, a frame shown over another hiding it.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QtTest/QTest>

#include "banc_ecran.h"
#include "ecran/conversions.h"
#include "ecran/widgets.h"

namespace {

const char* const legende =
    "Nom                             Prénom                       Age          Lieu de naissance";

class Fcolonnes : public Form {
 public:
  explicit Fcolonnes(Application& a) : Form(a, QStringLiteral("Fcolonnes")) {
    setCaption(QStringLiteral("Colonnes"));
    setLeft(300);
    setTop(300);
    setWidth(7500);
    setHeight(4200);
    setBackColor(0x00E0E0E0);
    Titres.move(120, 120, 6000, 255);
    // Spaced with blanks over the boxes in the design font: the words drift in any other.
    Titres.setCaption(QString::fromUtf8(legende));
    Nom.move(120, 420, 1500, 315);
    Prenom.move(1740, 420, 1500, 315);
    Age.move(3360, 420, 600, 315);
    Lieu.move(4080, 420, 2040, 315);
    Long.move(120, 900, 1095, 735);
    Long.setCaption(QStringLiteral("Lire les actes par défilement"));
    Court.move(1320, 900, 1095, 255);
    Court.setCaption(QStringLiteral("Lire les actes par défilement"));
    Dessous.move(120, 1800, 1800, 2000);
    Dessous.setCaption(QStringLiteral("Participants"));
    Bouton.move(120, 300, 1095, 255);
    Bouton.setCaption(QStringLiteral("Epoux"));
    Dessus.move(120, 1800, 1800, 2000);
    Dessus.setCaption(QStringLiteral("Enfant"));
    Choix.move(2640, 900, 1500, 315);
    Choix.setStyle(ComboBox::DropdownList);
    Registre.move(4200, 1800, 1800, 1200);
  }
  Label Titres{this, "Titres"};
  TextBox Nom{this, "Nom"};
  TextBox Prenom{this, "Prenom"};
  TextBox Age{this, "Age"};
  ComboBox Lieu{this, "Lieu"};
  CommandButton Long{this, "Long"};
  CommandButton Court{this, "Court"};
  Frame Dessous{this, "Dessous"};
  CommandButton Bouton{this, "Bouton", &Dessous};
  Frame Dessus{this, "Dessus"};
  ComboBox Choix{this, "Choix"};
  ListBox Registre{this, "Registre"};
};

struct MiseEnPage : BancEcran {
  Fcolonnes* f = nullptr;
  void SetUp() override {
    app.registerForm<Fcolonnes>([this] { return std::make_unique<Fcolonnes>(app); });
    BancEcran::SetUp();
    app.form<Fprincipale>().Show();
    f = &app.form<Fcolonnes>();
    f->Show();
    ecran.rafraichit();
    QCoreApplication::processEvents();
  }
};

TEST_F(MiseEnPage, LaZoneClienteALaTailleDeConception) {
  auto* sub = qobject_cast<QMdiSubWindow*>(ecran.fenetre(f));
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(ecran.surface(f)->size(), QSize(500, 280));
  EXPECT_EQ(sub->pos(), QPoint(20, 20));
  // Moved or resized by the user, the model follows in the same terms.
  sub->resize(sub->width() + 30, sub->height() + 15);
  QCoreApplication::processEvents();
  EXPECT_EQ(f->width(), 7500 + 450);
  EXPECT_EQ(f->height(), 4200 + 225);
  EXPECT_EQ(ecran.surface(f)->size(), QSize(530, 295));
  // A window of its own too.
  Fseparee& s = app.form<Fseparee>();
  s.Show();
  EXPECT_EQ(ecran.surface(&s)->size(), QSize(ecran::pixels(6795), ecran::pixels(4845)));
  // Placed from the main window's working area.
  EXPECT_EQ(ecran.fenetre(&s)->pos(),
            QPoint(ecran::pixels(3555), ecran::pixels(2460)) + ecran.zoneMdi()->mapToGlobal(QPoint(0, 0)));
}

// A window larger than the working area is drawn smaller, whole, down to a readable scale; past it,
// it scrolls. The user resizing it does not change its scale; a larger area gives the design back.
TEST_F(MiseEnPage, UneFenetreTropGrandeEstDessineePlusPetite) {
  auto* sub = qobject_cast<QMdiSubWindow*>(ecran.fenetre(f));
  ASSERT_NE(sub, nullptr);
  ASSERT_TRUE(ecran.montrePrincipale(480, 340));
  const double e = ecran.echelle(f);
  EXPECT_LT(e, 1.0);
  EXPECT_GE(e, ecran::Ecran::echelleMinimale);
  EXPECT_TRUE(ecran.clientEntier(f));
  EXPECT_EQ(ecran.client(f), QSize(ecran::pixels(7500, e), ecran::pixels(4200, e)));
  EXPECT_LT(ecran.widget(&f->Nom)->font().pointSizeF(), ecran::police(f->Nom.font()).pointSizeF());
  // The model keeps its design size, in twips.
  EXPECT_EQ(f->width(), 7500);
  sub->resize(sub->width() + 40, sub->height());
  QCoreApplication::processEvents();
  // Another change of the model's window keeps it too.
  f->setCaption(f->caption() + QStringLiteral(" (modifiée)"));
  EXPECT_EQ(ecran.echelle(f), e);
  ASSERT_TRUE(ecran.montrePrincipale(1000, 700));
  EXPECT_EQ(ecran.echelle(f), 1.0);
  // The width the user gave it, at the design's scale.
  EXPECT_EQ(ecran.client(f), QSize(ecran::pixels(f->width()), 280));
  EXPECT_GT(f->width(), 7500);
  ASSERT_TRUE(ecran.montrePrincipale(300, 200));
  EXPECT_EQ(ecran.echelle(f), ecran::Ecran::echelleMinimale);
  EXPECT_FALSE(ecran.clientEntier(f));
  for (Control* c : std::initializer_list<Control*>{&f->Nom, &f->Lieu, &f->Bouton})
    EXPECT_TRUE(ecran.montreControle(c)) << c->name().toStdString();
}

TEST_F(MiseEnPage, ChaqueTitreAuDessusDeSaBoite) {
  Control* boites[] = {&f->Nom, &f->Prenom, &f->Age, &f->Lieu};
  const QStringList textes = {"Nom", "Prénom", "Age", "Lieu de naissance"};
  for (const char* police : {"MS Sans Serif", "Times New Roman", "DejaVu Serif", "Liberation Sans Narrow"})
    for (double taille : {7.5, 9.75, 12.0}) {
      f->Titres.setFont(::Font{police, taille, true, false, false});
      auto* l = dynamic_cast<ecran::EtiquetteVue*>(ecran.widget(&f->Titres));
      ASSERT_NE(l, nullptr);
      const auto titres = l->titres();
      ASSERT_EQ(titres.size(), 4u) << police << " " << taille;
      for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(titres[i].texte, textes[i]) << police << " " << taille;
        EXPECT_EQ(titres[i].boite, ecran.widget(boites[i]));
        // Over its own box: over more of it than of any other.
        const QRect r = titres[i].rect.translated(l->pos());
        auto dessus = [&r](QWidget* b) {
          return std::max(0, std::min(r.right(), b->geometry().right()) - std::max(r.left(), b->geometry().left()) + 1);
        };
        for (Control* autre : boites) {
          if (autre != boites[i]) {
            EXPECT_GT(dessus(ecran.widget(boites[i])), dessus(ecran.widget(autre)))
                << textes[i].toStdString() << " " << police << " " << taille;
          }
        }
      }
    }
  EXPECT_EQ(f->Titres.caption(), QString::fromUtf8(legende));
  // One double blank in a sentence is no row of headings.
  f->Titres.setCaption(QStringLiteral("Nom et  prénom de la personne"));
  EXPECT_TRUE(dynamic_cast<ecran::EtiquetteVue*>(ecran.widget(&f->Titres))->titres().empty());
  // The picture shows the headings, not the spaced caption.
  QImage image = ecran.widget(&f->Titres)->grab().toImage();
  EXPECT_FALSE(image.isNull());
}

TEST_F(MiseEnPage, UneLegendeSeCoupeQuandLeBoutonALaPlace) {
  QWidget* haut = ecran.widget(&f->Long);
  const QStringList l = ecran::lignesAffichees(haut);
  EXPECT_GE(l.size(), 2);
  const QFontMetrics fm(haut->font());
  EXPECT_LE(l.size() * fm.lineSpacing(), ecran::zoneDeTexte(haut).height());
  for (const QString& ligne : l) EXPECT_LE(fm.horizontalAdvance(ligne), ecran::zoneDeTexte(haut).width());
  // One line high: the caption stays on one line, as the platform draws it.
  EXPECT_EQ(ecran::lignesAffichees(ecran.widget(&f->Court)).size(), 1);
  // Clicking it still clicks it.
  QStringList journal;
  f->Long.Click = [&journal] { journal << "Long.Click"; };
  QTest::mouseClick(haut, Qt::LeftButton);
  EXPECT_EQ(journal, QStringList{"Long.Click"});
}

// An arrow is one sign: at whatever width (and in whatever font), no line ends inside it, and the
// lines together give the caption back.
TEST(Legendes, UneFlecheNeSeCoupePas) {
  for (const QString& legende :
       {QStringLiteral("Lorvane-->Miravel-Ostelin"), QStringLiteral("Miravel-Ostelin-->Lorvane"),
        QStringLiteral("Sup --->"), QStringLiteral("Sup <---"), QStringLiteral("D <--> S et B <--> N")})
    for (int largeur = 1; largeur <= 300; ++largeur) {
      const QStringList l = ecran::lignes(legende, QFont(), largeur);
      EXPECT_EQ(l.join(QLatin1Char(' ')).remove(QLatin1Char(' ')), QString(legende).remove(QLatin1Char(' ')))
          << largeur;
      const QString coupes = l.join(QLatin1Char('|'));
      for (const char* dedans : {"-|-", "-|>", "<|-"})
        EXPECT_FALSE(coupes.contains(QLatin1String(dedans))) << largeur << " " << coupes.toStdString();
    }
}

// Lines longer than their box: a combo box's list drops down as wide as its longest line, editable
// or not; a list box scrolls to the end of each, whichever line is the longest (Qt sizes every line
// of a long list as its last), before and after lines come in or change.
TEST_F(MiseEnPage, ChaqueLigneDesListesEntiere) {
  const QString longue = QStringLiteral("Saint-Léonard-de-Noblat, hameau des Trois-Fontaines");
  for (ListControl* l : std::initializer_list<ListControl*>{&f->Lieu, &f->Choix, &f->Registre})
    for (const QString& t : {QStringLiteral("Limoges"), longue, QStringLiteral("Aixe")}) l->addItem(t);
  ecran.rafraichit();
  for (Control* c : std::initializer_list<Control*>{&f->Lieu, &f->Choix, &f->Registre})
    EXPECT_EQ(ecran.lignesCoupees(c).join(QLatin1Char('\n')).toStdString(), "") << c->name().toStdString();
  f->Registre.addItem(longue + QStringLiteral(" et des Quatre-Chemins"), 1);
  f->Registre.setList(2, longue + QStringLiteral(", au-delà du moulin de la Grange-Neuve"));
  ecran.rafraichit();
  EXPECT_EQ(ecran.lignesCoupees(&f->Registre).join(QLatin1Char('\n')).toStdString(), "");
}

TEST_F(MiseEnPage, UnCadreParDessusUnAutreLeCache) {
  QWidget* surface = ecran.surface(f);
  const QImage fenetre = surface->grab().toImage();
  QWidget* dessus = ecran.widget(&f->Dessus);
  const QRect r(dessus->mapTo(surface, QPoint(0, 0)), dessus->size());
  EXPECT_EQ(fenetre.copy(r), dessus->grab().toImage().convertToFormat(fenetre.format()));
  EXPECT_EQ(surface->childAt(ecran.widget(&f->Bouton)->mapTo(surface, QPoint(5, 5))), dessus);
  // Hidden, it shows what lies behind.
  f->Dessus.setVisible(false);
  QCoreApplication::processEvents();
  EXPECT_EQ(surface->childAt(ecran.widget(&f->Bouton)->mapTo(surface, QPoint(5, 5))), ecran.widget(&f->Bouton));
}

// The main window opens at the top left of the screen's working area, whatever its size: placed
// there before it shows (a window shown without a place of its own is centred by the window system,
// which this headless screen does not do).
TEST_F(MiseEnPage, LaFenetrePrincipaleEnHautAGauche) {
  QWidget* principale = ecran.fenetrePrincipale();
  EXPECT_TRUE(principale->testAttribute(Qt::WA_Moved));
  ASSERT_TRUE(ecran.montrePrincipale(600, 400));
  EXPECT_EQ(principale->frameGeometry().topLeft(), principale->screen()->availableGeometry().topLeft());
}

}  // namespace
