// The entry window, the act list and the comment zoom as a new volunteer sees them on screen:
// headings over their boxes, windows whole, captions whole, frames hiding what they stand over,
// the grid over the choice of category, the last witnesses' link. Geometry is read back from
// the widgets and events go through Qt; pictures are written under the build folder.
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>

#include "acte_banc.h"
#include "ecran/conversions.h"
#include "ecran/ecran.h"
#include "individu_banc.h"

namespace {

// The entry window on a real (offscreen) screen.
struct Ecran {
  std::unique_ptr<ecran::Ecran> e = std::make_unique<ecran::Ecran>();
  BancIndividu b;
  Fsaisie* f = nullptr;

  Ecran() {
    b.acte_ancien(QStringLiteral("23176 M17790001"), QStringLiteral("10/11/1779"),
                  {{domaine::epoux, QStringLiteral("DUBOIS"), QStringLiteral("Jean")},
                   {domaine::epouse, QStringLiteral("LAGRANGE"), QStringLiteral("Anne")}});
    b.acte_ancien(QStringLiteral("23176 B17800001"), QStringLiteral("02/03/1780"),
                  {{domaine::enfant, QStringLiteral("MARTIN"), QStringLiteral("Pierre")},
                   {domaine::pere_enfant, QStringLiteral("MARTIN"), QStringLiteral("Jean")}});
    e->lance(b.app);
    b.app.setDialogs(&b.dialogues);
    f = &b.saisie();
    e->montrePrincipale(1100, 800);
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
    if (!f->entete().listeacte.visible()) f->btnchanger.userClick();
    b.nouvel_acte(commune, type, date);
    ASSERT_EQ(f->acte().libelle_type(), type);
  }
  void montre() {
    e->rafraichit();
    QCoreApplication::processEvents();
  }
  QRect place(const Control& c) const { return e->place(&c); }
  bool vu(const Control& c) const { return e->estVisible(&c); }
  // A click through Qt on whatever is drawn at that point of the window, or over a control.
  void clique(Form& fo, QPoint p) {
    e->clique(&fo, p);
    montre();
  }
  void clique(Control& c) {
    ASSERT_TRUE(vu(c)) << c.name().toStdString();
    e->clique(&c);
    montre();
  }
  void image(Form& fo, const QString& nom) {
    montre();
    EXPECT_GT(e->photographie(&fo, QStringLiteral(LORVANE_BUILD "/saisie/") + nom), 0);
  }
};

// The headings of a column label, each with the control it stands over.
void verifie_titres(Ecran& t, Label& etiquette, const std::vector<std::pair<QString, Control*>>& attendus,
                    const QString& cas) {
  const auto titres = t.e->titres(&etiquette);
  ASSERT_EQ(titres.size(), attendus.size()) << cas.toStdString();
  const QRect cadre = t.place(etiquette);
  for (size_t i = 0; i < titres.size(); ++i) {
    const auto& [texte, controle] = attendus[i];
    EXPECT_EQ(titres[i].texte, texte) << cas.toStdString();
    EXPECT_EQ(titres[i].boite, controle) << texte.toStdString() << " " << cas.toStdString();
    // Over its own box: over more of it than of any other box; whole, inside the label.
    const QRect r = titres[i].rect;
    auto dessus = [&t, &r](const Control* b) {
      const QRect p = t.place(*b);
      return std::max(0, std::min(r.right(), p.right()) - std::max(r.left(), p.left()) + 1);
    };
    EXPECT_GT(dessus(controle), 0) << texte.toStdString() << " " << cas.toStdString();
    for (const auto& [autre, c] : attendus)
      if (c != controle) {
        EXPECT_GT(dessus(controle), dessus(c))
            << texte.toStdString() << " / " << autre.toStdString() << " " << cas.toStdString();
      }
    EXPECT_GE(r.width(), QFontMetrics(titres[i].police).horizontalAdvance(texte));
    EXPECT_LE(r.right(), cadre.right() + 1);
    EXPECT_GE(r.left(), cadre.left());
    if (i > 0) {
      EXPECT_GT(r.left(), titres[i - 1].rect.right()) << texte.toStdString();
    }
  }
}

TEST(EcranSaisie, TitresDesColonnesAuDessusDeLeursBoites) {
  Ecran t;
  Fsaisie& f = *t.f;
  t.acte(kSouterraine, QStringLiteral("Mariage"), QStringLiteral("12051780"));
  t.clique(f.individu().Ptemoins);
  ASSERT_TRUE(f.individu().Fraindiv.visible());
  const QString legende = f.entete().Flacte.caption();
  EXPECT_EQ(legende, QStringLiteral("Commune Type  Année  Numéro    Date acte         Heure         Jem       aff   "
                                    "Date événement Heure    Lieu évén.  Notaire"));
  const std::vector<std::pair<QString, Control*>> acte = {
      {"Commune", &f.entete().codeCom}, {"Type", &f.entete().Typeacte},       {"Année", &f.entete().Annee},
      {"Numéro", &f.entete().Numero},   {"Date acte", &f.entete().dateacte},  {"Heure", &f.entete().heureacte},
      {"Jem", &f.entete().jev},         {"aff", &f.entete().cejour},          {"Date événement", &f.entete().dateven},
      {"Heure", &f.entete().Heureven},  {"Lieu évén.", &f.entete().Lieueven}, {"Notaire", &f.entete().Notaire}};
  const std::vector<std::pair<QString, Control*>> personne = {
      {"Surnom", &f.individu().surnom}, {"Sexe", &f.individu().sexe},       {"Age", &f.individu().age},
      {"Majeur", &f.individu().majeur}, {"Défunt", &f.individu().defunt},   {"Veuvage", &f.individu().veuvage},
      {"Métier", &f.individu().metier}, {"Parenté", &f.individu().parente}, {"Signature", &f.individu().Signature}};
  // In the design fonts, then in faces and sizes far from them.
  const ::Font conception_acte = f.entete().Flacte.font(), conception_personne = f.individu().Lcolonnes.font();
  for (const auto& [nom, taille, gras] :
       std::vector<std::tuple<QString, double, bool>>{{QString(), 0, false},
                                                      {QStringLiteral("DejaVu Sans"), 9.75, true},
                                                      {QStringLiteral("Liberation Serif"), 12, false},
                                                      {QStringLiteral("DejaVu Serif"), 7.5, false},
                                                      {QStringLiteral("Liberation Sans Narrow"), 11.25, true}}) {
    if (!nom.isEmpty()) {
      const ::Font p{nom, taille, gras, false};
      f.entete().Flacte.setFont(p);
      f.individu().Lcolonnes.setFont(p);
    }
    t.montre();
    verifie_titres(t, f.entete().Flacte, acte, nom);
    verifie_titres(t, f.individu().Lcolonnes, personne, nom);
  }
  f.entete().Flacte.setFont(conception_acte);
  f.individu().Lcolonnes.setFont(conception_personne);
  EXPECT_EQ(f.entete().Flacte.caption(), legende);
  // An ordinary label keeps its one text.
  EXPECT_TRUE(t.e->titres(&f.Label6).empty());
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
    const QSize client = t.e->client(fo);
    EXPECT_EQ(client, QSize(ecran::pixels(fo->width()), ecran::pixels(fo->height()))) << fo->name().toStdString();
    EXPECT_TRUE(t.e->clientEntier(fo)) << fo->name().toStdString();
    // Each control shown and laid out within the design size shows within the client area.
    for (Control* c : fo->controls()) {
      if (c->container() || c->kind() == ControlKind::Line || !t.e->estVisible(c)) continue;
      if (c->left() < 0 || c->top() < 0 || c->left() + c->width() > fo->width() ||
          c->top() + c->height() > fo->height())
        continue;
      EXPECT_TRUE(QRect(QPoint(0, 0), client).contains(t.e->place(c)))
          << fo->name().toStdString() << "." << c->name().toStdString();
    }
    ++vues;
    if (fo != &t.b.f() && fo != &t.b.menu()) app.action([fo] { fo->Unload(); });
    t.montre();
  }
  EXPECT_GE(vues, 6);
  t.b.dialogues.verifie_tout_montre();
}

// A caption shows whole: its lines hold in its rectangle; wrapped when `deux_lignes`.
void verifie_entiere(Ecran& t, Control& c, bool deux_lignes) {
  const ecran::Ecran::Legende l = t.e->legende(&c);
  ASSERT_FALSE(l.lignes.isEmpty()) << c.name().toStdString();
  const QFontMetrics fm(l.police);
  if (deux_lignes) {
    EXPECT_GE(l.lignes.size(), 2) << c.name().toStdString();
  }
  EXPECT_LE(l.lignes.size() * fm.lineSpacing(), l.zone.height() + 1)
      << c.name().toStdString() << " " << l.lignes.join('|').toStdString();
  for (const QString& ligne : l.lignes)
    EXPECT_LE(fm.horizontalAdvance(ligne), l.zone.width()) << c.name().toStdString() << " : " << ligne.toStdString();
}

TEST(EcranSaisie, LeZoomMontreFermerEtSonAvertissementEntiers) {
  Ecran t;
  Fsaisie& f = *t.f;
  t.acte(kSouterraine, QStringLiteral("Mariage"), QStringLiteral("12051780"));
  t.clique(f.entete().Comment);
  t.e->touche(&f.entete().Comment, Qt::Key_Return);
  t.montre();
  ASSERT_TRUE(t.b.app.isLoaded<Fchmemo>());
  Fchmemo& z = t.b.app.form<Fchmemo>();
  const QSize client = t.e->client(&z);
  EXPECT_EQ(client, QSize(ecran::pixels(13785), ecran::pixels(9435)));
  EXPECT_TRUE(t.e->clientEntier(&z));
  for (Control* c : {static_cast<Control*>(&z.Btnfermer), static_cast<Control*>(&z.Label1)}) {
    EXPECT_TRUE(QRect(QPoint(0, 0), client).contains(t.place(*c))) << c->name().toStdString();
    verifie_entiere(t, *c, false);
  }
  t.image(z, QStringLiteral("fchmemo.png"));
  t.clique(z.Btnfermer);
  EXPECT_FALSE(t.b.app.isLoaded<Fchmemo>());
}

TEST(EcranSaisie, LegendesEntieresSurUneOuDeuxLignes) {
  Ecran t;
  Fsaisie& f = *t.f;
  t.acte(kSouterraine, QStringLiteral("Mariage"), QStringLiteral("12051780"));
  t.montre();
  verifie_entiere(t, f.entete().Btnlect, true);
  verifie_entiere(t, f.entete().Ltitre, false);
  EXPECT_TRUE(t.vu(f.entete().Ltitre));
  EXPECT_EQ(t.e->legende(&f.entete().Ltitre).lignes.size(), 1);
  // The title covers the choice line's label wholly.
  const QRect etiquette = t.place(f.entete().Label3);
  EXPECT_TRUE(
      t.place(f.entete().Ltitre)
          .contains(QRect(etiquette.topLeft(),
                          QSize(etiquette.width(), QFontMetrics(t.e->legende(&f.entete().Label3).police).height()))));
  t.clique(f.individu().Ptemoins);
  for (Control* c :
       std::initializer_list<Control*>{&f.individu().Lobs, &f.individu().Label21, &f.individu().Vtem,
                                       &f.individu().Lqualite, &f.individu().Ldomicile, &f.individu().Lorigine})
    verifie_entiere(t, *c, false);
  // The button wraps its caption in the picture too: as many bands of letters as lines.
  const QImage image = t.e->image(&f.entete().Btnlect);
  const QRect zone = t.e->legende(&f.entete().Btnlect).zone.translated(-t.place(f.entete().Btnlect).topLeft());
  int bandes = 0, hauteur = 0;  // an accent alone is not a band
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
  EXPECT_EQ(bandes, t.e->legende(&f.entete().Btnlect).lignes.size());
  EXPECT_GE(bandes, 2);

  t.clique(f.Btnvoir);
  ASSERT_TRUE(t.b.app.isLoaded<Fliste>());
  Fliste& l = t.b.app.form<Fliste>();
  t.montre();
  for (int i = 0; i < 8; ++i) verifie_entiere(t, l.Opt2[i], false);
  for (int i : {0, 1, 4}) verifie_entiere(t, l.Opt2[i], true);
}

TEST(EcranSaisie, LeCadreDeLEnfantCacheLesParticipants) {
  Ecran t;
  Fsaisie& f = *t.f;
  t.acte(kSouterraine, QStringLiteral("Baptême"), QStringLiteral("12051780"));
  t.clique(f.individu().Pnouvne);
  ASSERT_TRUE(f.individu().Fraenf.visible());
  ASSERT_TRUE(t.vu(f.individu().Fraenf));
  EXPECT_TRUE(t.vu(f.entete().Fraparticipants));
  EXPECT_EQ(t.place(f.individu().Fraenf), t.place(f.entete().Fraparticipants));
  // Where the frame stands, the window shows the frame alone: its background, caption, buttons.
  const QImage fenetre = t.e->image(&f);
  const QImage cadre = t.e->image(&f.individu().Fraenf).convertToFormat(fenetre.format());
  EXPECT_EQ(fenetre.copy(t.place(f.individu().Fraenf)), cadre);
  EXPECT_EQ(t.e->controleA(&f, t.place(f.entete().Fraparticipants).topLeft() + QPoint(20, 6)), &f.individu().Fraenf);
}

TEST(EcranSaisie, LeLienDesDerniersTemoinsEtSaListe) {
  Ecran t;
  Fsaisie& f = *t.f;
  t.acte(kSouterraine, QStringLiteral("Mariage"), QStringLiteral("12051780"));
  t.clique(f.individu().Ptemoins);
  ASSERT_TRUE(f.individu().Vtem.visible());
  ASSERT_TRUE(t.vu(f.individu().Vtem));
  // The text's rectangle, as the label draws it (one centred line).
  const ecran::Ecran::Legende l = t.e->legende(&f.individu().Vtem);
  ASSERT_EQ(l.lignes.size(), 1);
  const QFontMetrics fm(l.police);
  const int largeur = fm.horizontalAdvance(l.lignes[0]);
  const QRect texte(l.zone.left() + (l.zone.width() - largeur) / 2, l.zone.top(), largeur, fm.height());
  EXPECT_TRUE(t.place(f.individu().Vtem).contains(texte));
  for (QPoint p : {texte.topLeft() + QPoint(1, 2), texte.center(), texte.bottomRight() - QPoint(1, 2),
                   QPoint(texte.left() + 1, texte.bottom() - 2), QPoint(texte.right() - 1, texte.top() + 2)}) {
    f.individu().listemoins.setVisible(false);
    f.individu().Prenom.userFocus();
    EXPECT_EQ(t.e->controleA(&f, p), &f.individu().Vtem) << p.x() << "," << p.y();
    t.clique(f, p);
    EXPECT_TRUE(f.individu().listemoins.visible()) << p.x() << "," << p.y();
    EXPECT_TRUE(t.vu(f.individu().listemoins));
    EXPECT_TRUE(f.individu().Prenom.hasFocus());  // a click on the link leaves the focus where it was
  }
  // Another witness, another role: the list closes.
  t.clique(f.individu().Tem2);
  EXPECT_EQ(f.individu().Fraindiv.caption(), QStringLiteral("Saisie du témoin N°2"));
  EXPECT_FALSE(f.individu().listemoins.visible());
  EXPECT_FALSE(t.vu(f.individu().listemoins));
  t.clique(f.individu().Vtem);
  EXPECT_TRUE(f.individu().listemoins.visible());
  t.clique(f.individu().Tautre1);
  t.clique(f.individu().Pepoux);
  EXPECT_TRUE(f.individu().Fraindiv.visible());
  EXPECT_FALSE(f.individu().listemoins.visible());
}

// Real key events to the widget that has Qt's focus.
void touche(int cle, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& texte = QString()) {
  QObject* w = QGuiApplication::focusObject();
  ASSERT_NE(w, nullptr);
  QKeyEvent appui(QEvent::KeyPress, cle, mods, texte);
  QCoreApplication::sendEvent(w, &appui);
  QKeyEvent relache(QEvent::KeyRelease, cle, mods, texte);
  QCoreApplication::sendEvent(w, &relache);
  QCoreApplication::processEvents();
}
void frappe(const QString& texte) {
  for (QChar c : texte) touche(Qt::Key(c.toUpper().unicode()), Qt::NoModifier, QString(c));
}

// Tab and Shift+Tab into a box select its text, so typing replaces it; a click places the caret.
TEST(EcranSaisie, LaTabulationSelectionneLeTexteDeLaBoite) {
  Ecran t;
  Fsaisie& f = *t.f;
  t.acte(kSouterraine, QStringLiteral("Baptême"), QStringLiteral("12051780"));
  t.clique(f.individu().Pnouvne);
  t.clique(f.individu().Enfant);
  t.clique(f.individu().Prenom);
  frappe(QStringLiteral("Jean"));
  touche(Qt::Key_Tab);
  ASSERT_TRUE(f.individu().nom.hasFocus());
  frappe(QStringLiteral("Martin"));
  // The father: his surname comes from the child's.
  t.clique(f.individu().Enfpere);
  t.clique(f.individu().Prenom);
  frappe(QStringLiteral("Pierre"));
  ASSERT_EQ(f.individu().nom.text(), QStringLiteral("MARTIN"));
  touche(Qt::Key_Tab);
  ASSERT_TRUE(f.individu().nom.hasFocus());
  EXPECT_EQ(t.e->controle(QGuiApplication::focusObject()), &f.individu().nom);
  EXPECT_EQ(f.individu().nom.selLength(), 6);
  frappe(QStringLiteral("Martin"));
  EXPECT_EQ(f.individu().nom.text(), QStringLiteral("MARTIN"));
  // Back with Shift+Tab: the first name selected, typing replaces it.
  touche(Qt::Key_Backtab, Qt::ShiftModifier);
  ASSERT_TRUE(f.individu().Prenom.hasFocus());
  EXPECT_EQ(f.individu().Prenom.selLength(), static_cast<int>(f.individu().Prenom.text().size()));
  frappe(QStringLiteral("Paul"));
  EXPECT_EQ(f.individu().Prenom.text(), QStringLiteral("Paul"));
  // A click leaves no selection: typing inserts at the caret.
  t.clique(f.individu().nom);
  EXPECT_EQ(f.individu().nom.selLength(), 0);
}

// The entry window during a marriage, at its real size.
TEST(EcranSaisie, ImageDeLaSaisieDUnMariage) {
  Ecran t;
  Fsaisie& f = *t.f;
  BancIndividu& b = t.b;
  t.acte(kSouterraine, QStringLiteral("Mariage"), QStringLiteral("12051780"));
  t.clique(f.individu().Pepoux);
  b.tape(f.individu().Prenom, QStringLiteral("jean"));
  b.tape(f.individu().nom, QStringLiteral("martin"));
  b.tape(f.individu().age, QStringLiteral("25"));
  b.choisit(f.individu().metier, QStringLiteral("laboureur"));
  t.clique(f.individu().Eautres);
  t.clique(f.individu().Pepouse);
  b.tape(f.individu().Prenom, QStringLiteral("marguerite"));
  b.tape(f.individu().nom, QStringLiteral("bonnet"));
  t.clique(f.individu().Vautres);
  t.clique(f.individu().Ptemoins);
  b.tape(f.individu().Prenom, QStringLiteral("léonard"));
  b.tape(f.individu().nom, QStringLiteral("faure"));
  b.tape(f.individu().age, QStringLiteral("40"));
  b.choisit(f.individu().parente, QStringLiteral("oncle"));
  EXPECT_TRUE(t.vu(f.individu().Vtem));
  EXPECT_EQ(t.e->client(&f), QSize(ecran::pixels(f.width()), ecran::pixels(f.height())));
  EXPECT_TRUE(t.e->clientEntier(&f));
  t.image(f, QStringLiteral("fsaisie_mariage.png"));
}

// The act list once shown: the grid over the category frame and "Afficher", header and first
// rows readable.
// "Voir la liste" is a window of its own without a close box: a close box that the window
// manager gives it anyway does what "Fermer" does, and the window stands below the menu bar.
TEST(EcranSaisie, LaListeSeFermeParSaCaseDeFermeture) {
  Ecran t;
  Fsaisie& f = *t.f;
  t.acte(kSouterraine, QStringLiteral("Mariage"), QStringLiteral("12051780"));
  t.clique(f.Btnvoir);
  ASSERT_TRUE(t.b.app.isLoaded<Fliste>());
  EXPECT_GE(t.e->cadre(&t.b.app.form<Fliste>()).top(), 0);
  t.e->fermeFenetre(&t.b.app.form<Fliste>());
  t.montre();
  EXPECT_FALSE(t.b.app.isLoaded<Fliste>());
  EXPECT_TRUE(f.visible());
}

TEST(EcranSaisie, LaListeDesActesParDessusLeChoixDeCategorie) {
  Ecran t;
  Fsaisie& f = *t.f;
  t.acte(kSouterraine, QStringLiteral("Mariage"), QStringLiteral("12051780"));
  t.clique(f.Btnvoir);
  ASSERT_TRUE(t.b.app.isLoaded<Fliste>());
  Fliste& l = t.b.app.form<Fliste>();
  EXPECT_EQ(t.e->client(&l), QSize(ecran::pixels(14235), ecran::pixels(10050)));
  EXPECT_FALSE(t.vu(l.listactes));
  t.image(l, QStringLiteral("fliste_choix.png"));
  t.clique(l.Btnafficher);
  ASSERT_TRUE(l.listactes.visible());
  EXPECT_TRUE(t.vu(l.listactes));
  // Whatever lies under the category frame and the button is the grid now.
  for (Control* c :
       {static_cast<Control*>(&l.Catactes), static_cast<Control*>(&l.Btnafficher), static_cast<Control*>(&l.Opt1[1])})
    EXPECT_EQ(t.e->controleA(&l, t.place(*c).center()), &l.listactes) << c->name().toStdString();
  // The sort frame and "Fermer" stay in reach.
  EXPECT_EQ(t.e->controleA(&l, t.place(l.Btnfermer).center()), &l.Btnfermer);
  EXPECT_EQ(t.e->controleA(&l, t.place(l.Opt2[0]).center()), &l.Opt2[0]);
  // The header and the first rows: in view, tall enough for their text, each text whole.
  ASSERT_GE(l.listactes.rows(), 3);
  const QFontMetrics fm(t.e->legende(&l.listactes).police);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 8; ++c) {
      const QRect cellule = t.e->cellule(&l.listactes, r, c);
      ASSERT_FALSE(cellule.isEmpty()) << r << "," << c;
      const QString texte = t.e->texteCellule(&l.listactes, r, c);
      EXPECT_EQ(texte, l.listactes.textMatrix(r, c));
      EXPECT_GE(cellule.height(), fm.height()) << r;
      EXPECT_LE(fm.horizontalAdvance(texte), cellule.width()) << texte.toStdString();
    }
  EXPECT_EQ(t.e->texteCellule(&l.listactes, 0, 3), QStringLiteral("Nom époux/père"));
  t.image(l, QStringLiteral("fliste.png"));
  t.clique(l.Btnfermer);
  EXPECT_FALSE(t.b.app.isLoaded<Fliste>());
}

}  // namespace
