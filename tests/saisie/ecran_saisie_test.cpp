// The entry window, the act list and the comment zoom as a new volunteer sees them on screen:
// headings over their boxes, windows whole, captions whole, frames hiding what they stand over,
// the grid over the choice of category, the last witnesses' link. Geometry is read back from
// the widgets and events go through Qt; pictures are written under the build folder.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest/QTest>

#include "acte_banc.h"
#include "demarrage/enregistrement.h"
#include "ecran/conversions.h"
#include "ecran/ecran.h"
#include "ecran/widgets.h"
#include "individu_banc.h"

namespace {

// The entry window on a real (offscreen) screen.
struct Ecran {
  std::unique_ptr<ecran::Ecran> e = std::make_unique<ecran::Ecran>();
  BancIndividu b;
  Fsaisie* f = nullptr;

  Ecran() {
    b.acte_ancien(QStringLiteral("23176 M17790001"), QStringLiteral("10/11/1779"),
                  {{5, QStringLiteral("DUBOIS"), QStringLiteral("Jean")},
                   {6, QStringLiteral("LAGRANGE"), QStringLiteral("Anne")}});
    b.acte_ancien(QStringLiteral("23176 B17800001"), QStringLiteral("02/03/1780"),
                  {{3, QStringLiteral("MARTIN"), QStringLiteral("Pierre")},
                   {1, QStringLiteral("MARTIN"), QStringLiteral("Jean")}});
    e->lance(b.app);
    b.app.setDialogs(&b.dialogues);
    f = &b.saisie();
    e->fenetrePrincipale()->resize(1100, 800);
    montre();
  }
  // The screen goes once the windows are gone, before the application.
  ~Ecran() {
    for (Form* fenetre : b.app.forms()) fenetre->Unload();
    b.app.collect();
    e.reset();
  }
  // A new act of that type, as typed: the type chosen again when the window opened on another.
  void acte(const QString& commune, const QString& type, const QString& date) {
    if (!f->listeacte.visible()) f->btnchanger.userClick();
    b.nouvel_acte(commune, type, date);
    ASSERT_EQ(b.etat().libelle_type_acte, type);
  }
  void montre() {
    e->rafraichit();
    QCoreApplication::processEvents();
  }
  QWidget* w(const Control& c) const { return e->widget(&c); }
  // Where a control's widget lies in its window's client area.
  QRect place(const Control& c) const {
    QWidget* v = w(c);
    return QRect(v->mapTo(e->surface(c.form()), QPoint(0, 0)), v->size());
  }
  // A click through Qt on whatever widget lies at that point of the window.
  void clique(Form& fo, QPoint p) {
    QWidget* s = e->surface(&fo);
    QWidget* cible = s->childAt(p);
    ASSERT_NE(cible, nullptr) << fo.name().toStdString() << " " << p.x() << "," << p.y();
    QTest::mouseClick(cible, Qt::LeftButton, {}, cible->mapFrom(s, p));
    montre();
  }
  void clique(Control& c) {
    ASSERT_TRUE(w(c) && w(c)->isVisible()) << c.name().toStdString();
    clique(*c.form(), place(c).center());
  }
  void image(Form& fo, const QString& nom) {
    montre();
    QWidget* fen = e->fenetre(&fo);
    ASSERT_NE(fen, nullptr);
    const QString png = QStringLiteral(LORVANE_BUILD "/saisie/") + nom;
    QDir().mkpath(QFileInfo(png).path());
    EXPECT_TRUE(fen->grab().toImage().save(png));
  }
};

// The headings of a column label, each with the control it stands over.
void verifie_titres(Ecran& t, Label& etiquette, const std::vector<std::pair<QString, Control*>>& attendus,
                    const QString& cas) {
  auto* l = dynamic_cast<ecran::EtiquetteVue*>(t.w(etiquette));
  ASSERT_NE(l, nullptr);
  const auto titres = l->titres();
  ASSERT_EQ(titres.size(), attendus.size()) << cas.toStdString();
  for (size_t i = 0; i < titres.size(); ++i) {
    const auto& [texte, controle] = attendus[i];
    EXPECT_EQ(titres[i].texte, texte) << cas.toStdString();
    EXPECT_EQ(titres[i].boite, t.w(*controle)) << texte.toStdString() << " " << cas.toStdString();
    // Over its own box: over more of it than of any other box.
    const QRect r = titres[i].rect.translated(l->pos());
    auto dessus = [&r](const QWidget* b) {
      return std::max(0, std::min(r.right(), b->geometry().right()) - std::max(r.left(), b->geometry().left()) + 1);
    };
    EXPECT_GT(dessus(t.w(*controle)), 0) << texte.toStdString() << " " << cas.toStdString();
    for (const auto& [autre, c] : attendus)
      if (c != controle)
        EXPECT_GT(dessus(t.w(*controle)), dessus(t.w(*c)))
            << texte.toStdString() << " / " << autre.toStdString() << " " << cas.toStdString();
    EXPECT_LE(titres[i].rect.right(), l->contentsRect().right() + 1);
    if (i > 0) EXPECT_GT(titres[i].rect.left(), titres[i - 1].rect.right()) << texte.toStdString();
  }
}

TEST(EcranSaisie, TitresDesColonnesAuDessusDeLeursBoites) {
  Ecran t;
  Fsaisie& f = *t.f;
  t.acte(kSouterraine, QStringLiteral("Mariage"), QStringLiteral("12051780"));
  t.clique(f.Ptemoins);
  ASSERT_TRUE(f.Fraindiv.visible());
  const QString legende = f.Flacte.caption();
  EXPECT_EQ(legende, QStringLiteral("Commune Type  Année  Numéro    Date acte         Heure         Jem       aff   "
                                    "Date événement Heure    Lieu évén.  Notaire"));
  const std::vector<std::pair<QString, Control*>> acte = {
      {"Commune", &f.codeCom}, {"Type", &f.Typeacte},       {"Année", &f.Annee},
      {"Numéro", &f.Numero},   {"Date acte", &f.dateacte},  {"Heure", &f.heureacte},
      {"Jem", &f.jev},         {"aff", &f.cejour},          {"Date événement", &f.dateven},
      {"Heure", &f.Heureven},  {"Lieu évén.", &f.Lieueven}, {"Notaire", &f.Notaire}};
  const std::vector<std::pair<QString, Control*>> personne = {
      {"Surnom", &f.surnom}, {"Sexe", &f.sexe},       {"Age", &f.age},
      {"Majeur", &f.majeur}, {"Défunt", &f.defunt},   {"Veuvage", &f.veuvage},
      {"Métier", &f.metier}, {"Parenté", &f.parente}, {"Signature", &f.Signature}};
  // In the design fonts, then in faces and sizes far from them.
  const ::Font conception_acte = f.Flacte.font(), conception_personne = f.Lcolonnes.font();
  for (const auto& [nom, taille, gras] :
       std::vector<std::tuple<QString, double, bool>>{{QString(), 0, false},
                                                      {QStringLiteral("DejaVu Sans"), 9.75, true},
                                                      {QStringLiteral("Liberation Serif"), 12, false},
                                                      {QStringLiteral("DejaVu Serif"), 7.5, false},
                                                      {QStringLiteral("Liberation Sans Narrow"), 11.25, true}}) {
    if (!nom.isEmpty()) {
      const ::Font p{nom, taille, gras, false};
      f.Flacte.setFont(p);
      f.Lcolonnes.setFont(p);
    }
    t.montre();
    verifie_titres(t, f.Flacte, acte, nom);
    verifie_titres(t, f.Lcolonnes, personne, nom);
  }
  f.Flacte.setFont(conception_acte);
  f.Lcolonnes.setFont(conception_personne);
  EXPECT_EQ(f.Flacte.caption(), legende);
  // An ordinary label keeps its one text.
  EXPECT_TRUE(dynamic_cast<ecran::EtiquetteVue*>(t.w(f.Label6))->titres().empty());
}

// The client area of each window is its size in the model (its design size, or the one its
// opening gave it), so that the controls laid out within it all show.
TEST(EcranSaisie, ChaqueFenetreEntiereASaTailleDeConception) {
  Ecran t;
  Application& app = t.b.app;
  int vues = 0;
  for (std::type_index type : app.registeredForms()) {
    Form* fo = nullptr;
    app.action([&] {
      fo = &app.formByType(type);
      fo->Show();
    });
    t.montre();
    if (fo == app.mainWindow() || !fo->loaded()) continue;
    QWidget* s = t.e->surface(fo);
    ASSERT_NE(s, nullptr) << fo->name().toStdString();
    EXPECT_EQ(s->size(), QSize(ecran::pixels(fo->width()), ecran::pixels(fo->height()))) << fo->name().toStdString();
    // The window itself shows that area whole (a sub-window adds only its frame and title).
    EXPECT_TRUE(
        QRect(QPoint(0, 0), t.e->fenetre(fo)->size()).contains(QRect(s->mapTo(t.e->fenetre(fo), QPoint()), s->size())))
        << fo->name().toStdString();
    // Each control laid out within the design size shows within the client area.
    for (Control* c : fo->controls()) {
      QWidget* v = t.e->widget(c);
      if (!v || c->container() || c->kind() == ControlKind::Line || !v->isVisibleTo(s)) continue;
      if (c->left() + c->width() > fo->width() || c->top() + c->height() > fo->height() || c->left() < 0 ||
          c->top() < 0)
        continue;
      EXPECT_TRUE(s->rect().contains(v->geometry())) << fo->name().toStdString() << "." << c->name().toStdString();
    }
    ++vues;
    if (fo != &t.b.f() && fo != &t.b.menu()) app.action([fo] { fo->Unload(); });
    t.montre();
  }
  EXPECT_GE(vues, 6);
  t.b.dialogues.verifie_tout_montre();
}

TEST(EcranSaisie, LeZoomMontreFermerEtSonAvertissementEntiers) {
  Ecran t;
  Fsaisie& f = *t.f;
  t.acte(kSouterraine, QStringLiteral("Mariage"), QStringLiteral("12051780"));
  f.Comment.userFocus();
  QTest::keyClick(t.w(f.Comment), Qt::Key_Return);
  t.montre();
  ASSERT_TRUE(t.b.app.isLoaded<Fchmemo>());
  Fchmemo& z = t.b.app.form<Fchmemo>();
  QWidget* s = t.e->surface(&z);
  EXPECT_EQ(s->size(), QSize(ecran::pixels(13785), ecran::pixels(9435)));
  for (Control* c : {static_cast<Control*>(&z.Btnfermer), static_cast<Control*>(&z.Label1)}) {
    EXPECT_TRUE(s->rect().contains(t.place(*c))) << c->name().toStdString();
    QWidget* v = t.w(*c);
    const QStringList l = ecran::lignesAffichees(v);
    const QRect zone = ecran::zoneDeTexte(v);
    EXPECT_LE(l.size() * QFontMetrics(v->font()).lineSpacing(), zone.height()) << c->name().toStdString();
  }
  t.image(z, QStringLiteral("fchmemo.png"));
  t.clique(z.Btnfermer);
  EXPECT_FALSE(t.b.app.isLoaded<Fchmemo>());
}

// A caption wraps where its control is as tall as two lines, and shows whole.
void verifie_entiere(Ecran& t, Control& c, bool deux_lignes) {
  QWidget* v = t.w(c);
  ASSERT_NE(v, nullptr) << c.name().toStdString();
  const QStringList l = ecran::lignesAffichees(v);
  const QRect zone = ecran::zoneDeTexte(v);
  const QFontMetrics fm(v->font());
  if (deux_lignes) EXPECT_GE(l.size(), 2) << c.name().toStdString();
  EXPECT_LE(l.size() * fm.lineSpacing(), zone.height() + 1)
      << c.name().toStdString() << " " << l.join('|').toStdString();
  for (const QString& ligne : l)
    EXPECT_LE(fm.horizontalAdvance(ligne), zone.width()) << c.name().toStdString() << " : " << ligne.toStdString();
}

TEST(EcranSaisie, LegendesEntieresSurUneOuDeuxLignes) {
  Ecran t;
  Fsaisie& f = *t.f;
  t.acte(kSouterraine, QStringLiteral("Mariage"), QStringLiteral("12051780"));
  t.montre();
  verifie_entiere(t, f.Btnlect, true);
  verifie_entiere(t, f.Ltitre, false);
  EXPECT_TRUE(f.Ltitre.visible());
  // The title covers the choice line's label wholly.
  EXPECT_TRUE(t.place(f.Ltitre).contains(QRect(
      t.place(f.Label3).topLeft(), QSize(t.place(f.Label3).width(), QFontMetrics(t.w(f.Label3)->font()).height()))));
  t.clique(f.Ptemoins);
  for (Control* c :
       std::initializer_list<Control*>{&f.Lobs, &f.Label21, &f.Vtem, &f.Lqualite, &f.Ldomicile, &f.Lorigine})
    verifie_entiere(t, *c, false);
  // The button wraps its caption in the picture too: text on two bands of lines.
  const QImage image = t.w(f.Btnlect)->grab().toImage();
  QRect zone = ecran::zoneDeTexte(t.w(f.Btnlect));
  int bandes = 0, hauteur = 0;  // bands of ink as tall as letters (an accent alone is not one)
  for (int y = zone.top(); y <= zone.bottom() + 1; ++y) {
    bool encre = false;
    for (int x = zone.left(); x <= zone.right() && !encre && y <= zone.bottom(); ++x)
      encre = image.pixelColor(x, y).lightness() < 100;
    if (encre) {
      ++hauteur;
    } else {
      if (hauteur >= 4) ++bandes;
      hauteur = 0;
    }
  }
  EXPECT_EQ(bandes, ecran::lignesAffichees(t.w(f.Btnlect)).size());
  EXPECT_GE(bandes, 2);

  f.Btnvoir.userClick();
  Fliste& l = t.b.app.form<Fliste>();
  t.montre();
  for (int i = 0; i < 8; ++i) verifie_entiere(t, l.Opt2[i], false);
  for (int i : {0, 1, 4}) verifie_entiere(t, l.Opt2[i], true);
}

TEST(EcranSaisie, LeCadreDeLEnfantCacheLesParticipants) {
  Ecran t;
  Fsaisie& f = *t.f;
  t.acte(kSouterraine, QStringLiteral("Baptême"), QStringLiteral("12051780"));
  t.clique(f.Pnouvne);
  ASSERT_TRUE(f.Fraenf.visible());
  ASSERT_TRUE(t.w(f.Fraenf)->isVisible());
  // Where the frame stands, the window shows the frame alone (its background, caption, buttons).
  const QImage fenetre = t.e->surface(&f)->grab().toImage();
  const QRect r = t.place(f.Fraenf);
  const QImage cadre = t.w(f.Fraenf)->grab().toImage().convertToFormat(fenetre.format());
  EXPECT_EQ(fenetre.copy(r), cadre);
  if (t.w(f.Fraparticipants)->isVisible()) EXPECT_TRUE(r.contains(t.place(f.Fraparticipants)));
  EXPECT_EQ(qobject_cast<QGroupBox*>(t.w(f.Fraenf))->title(), QStringLiteral("Enfant"));
}

TEST(EcranSaisie, LeLienDesDerniersTemoinsEtSaListe) {
  Ecran t;
  Fsaisie& f = *t.f;
  t.acte(kSouterraine, QStringLiteral("Mariage"), QStringLiteral("12051780"));
  t.clique(f.Ptemoins);
  ASSERT_TRUE(f.Vtem.visible());
  QWidget* v = t.w(f.Vtem);
  ASSERT_TRUE(v->isVisible());
  // The text's rectangle, as the label draws it.
  const QFontMetrics fm(v->font());
  const QRect texte = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignHCenter | Qt::AlignTop,
                                          QSize(fm.horizontalAdvance(f.Vtem.caption()), fm.height()),
                                          qobject_cast<QLabel*>(v)->contentsRect())
                          .translated(t.place(f.Vtem).topLeft());
  EXPECT_TRUE(t.place(f.Vtem).contains(texte));
  for (QPoint p : {texte.topLeft() + QPoint(1, 2), texte.center(), texte.bottomRight() - QPoint(1, 2),
                   QPoint(texte.left() + 1, texte.bottom() - 2), QPoint(texte.right() - 1, texte.top() + 2)}) {
    f.listemoins.setVisible(false);
    t.f->Prenom.userFocus();
    t.clique(f, p);
    EXPECT_TRUE(f.listemoins.visible()) << p.x() << "," << p.y();
    EXPECT_TRUE(t.w(f.listemoins)->isVisible());
    EXPECT_TRUE(f.Prenom.hasFocus());  // a click on the link leaves the focus where it was
  }
  // Another witness, another role: the list closes.
  t.clique(f.Tem2);
  EXPECT_EQ(f.Fraindiv.caption(), QStringLiteral("Saisie du témoin N°2"));
  EXPECT_FALSE(f.listemoins.visible());
  EXPECT_FALSE(t.w(f.listemoins)->isVisible());
  t.clique(f.Vtem);
  EXPECT_TRUE(f.listemoins.visible());
  t.clique(f.Tautre1);
  t.clique(f.Pepoux);
  EXPECT_TRUE(f.Fraindiv.visible());
  EXPECT_FALSE(f.listemoins.visible());
}

// The entry window during a marriage, at its real size.
TEST(EcranSaisie, ImageDeLaSaisieDUnMariage) {
  Ecran t;
  Fsaisie& f = *t.f;
  BancIndividu& b = t.b;
  t.acte(kSouterraine, QStringLiteral("Mariage"), QStringLiteral("12051780"));
  t.clique(f.Pepoux);
  b.tape(f.Prenom, QStringLiteral("jean"));
  b.tape(f.nom, QStringLiteral("martin"));
  b.tape(f.age, QStringLiteral("25"));
  b.choisit(f.metier, QStringLiteral("laboureur"));
  t.clique(f.Eautres);
  t.clique(f.Pepouse);
  b.tape(f.Prenom, QStringLiteral("marguerite"));
  b.tape(f.nom, QStringLiteral("bonnet"));
  t.clique(f.Vautres);
  t.clique(f.Ptemoins);
  b.tape(f.Prenom, QStringLiteral("léonard"));
  b.tape(f.nom, QStringLiteral("faure"));
  b.tape(f.age, QStringLiteral("40"));
  b.choisit(f.parente, QStringLiteral("oncle"));
  EXPECT_TRUE(t.w(f.Vtem)->isVisible());
  QWidget* fen = t.e->fenetre(&f);
  EXPECT_EQ(t.e->surface(&f)->size(), QSize(ecran::pixels(f.width()), ecran::pixels(f.height())));
  EXPECT_TRUE(fen->isVisible());
  t.image(f, QStringLiteral("fsaisie_mariage.png"));
}

// The act list once shown: the grid over the category frame and "Afficher", header and first
// rows readable.
TEST(EcranSaisie, LaListeDesActesParDessusLeChoixDeCategorie) {
  Ecran t;
  Fsaisie& f = *t.f;
  t.acte(kSouterraine, QStringLiteral("Mariage"), QStringLiteral("12051780"));
  t.clique(f.Btnvoir);
  ASSERT_TRUE(t.b.app.isLoaded<Fliste>());
  Fliste& l = t.b.app.form<Fliste>();
  QWidget* s = t.e->surface(&l);
  EXPECT_EQ(s->size(), QSize(ecran::pixels(14235), ecran::pixels(10050)));
  EXPECT_FALSE(t.w(l.listactes)->isVisible());
  t.image(l, QStringLiteral("fliste_choix.png"));
  t.clique(l.Btnafficher);
  ASSERT_TRUE(l.listactes.visible());
  auto* g = qobject_cast<QTableWidget*>(t.w(l.listactes));
  ASSERT_NE(g, nullptr);
  EXPECT_TRUE(g->isVisible());
  // Whatever lies under the category frame and the button is the grid now.
  for (Control* c :
       {static_cast<Control*>(&l.Catactes), static_cast<Control*>(&l.Btnafficher), static_cast<Control*>(&l.Opt1[1])}) {
    QWidget* dessus = s->childAt(t.place(*c).center());
    ASSERT_NE(dessus, nullptr);
    EXPECT_TRUE(dessus == g || g->isAncestorOf(dessus)) << c->name().toStdString();
  }
  // The sort frame and "Fermer" stay in reach.
  EXPECT_EQ(s->childAt(t.place(l.Btnfermer).center()), t.w(l.Btnfermer));
  // The header and the first rows: tall enough for their text, whole in the view, texts whole.
  ASSERT_GE(g->rowCount(), 3);
  const QFontMetrics fm(g->font());
  for (int r = 0; r < 3; ++r) {
    EXPECT_GE(g->rowHeight(r), fm.height()) << r;
    for (int c = 0; c < g->columnCount(); ++c) {
      const QRect cellule = g->visualRect(g->model()->index(r, c));
      if (c < 8) EXPECT_TRUE(g->viewport()->rect().contains(cellule)) << r << "," << c;
      EXPECT_LE(fm.horizontalAdvance(g->item(r, c)->text()) + 2 * ecran::CelluleVue::marge, cellule.width())
          << g->item(r, c)->text().toStdString();
    }
  }
  EXPECT_EQ(g->item(0, 3)->text(), QStringLiteral("Nom époux/père"));
  EXPECT_NE(dynamic_cast<ecran::CelluleVue*>(g->itemDelegate()), nullptr);  // cells whole, never shortened
  t.image(l, QStringLiteral("fliste.png"));
  t.clique(l.Btnfermer);
  EXPECT_FALSE(t.b.app.isLoaded<Fliste>());
}

}  // namespace
