/*
 * Drives the print window, from the choice of acts to the run. Picking a category fills the two
 * date lists; picking dates proposes a title; the print button gathers the controls into a Choix
 * and hands it to a TiragePublication. The en_cours_ flag ties the rest together: while it is set,
 * a second run, the unloading of the window and the refresh of its lists are all refused. Between
 * runs, notices of changed acts keep the categories and dates in step with the base.
 */
#include "impression/fimprime.h"

#include "demarrage/commun.h"
#include "demarrage/module.h"
#include "demarrage/notice_actes.h"
#include "impression/choix.h"
#include "plateforme/imprimante/printer.h"
#include "plateforme/texte/litteral.h"
#include "plateforme/texte/vb.h"

namespace {
Font police(double taille, bool gras = false) { return Font{QStringLiteral("Times New Roman"), taille, gras}; }
constexpr int kCentre = 2;
// The left column is this much wider than it was first drawn, the right one moved over: the category
// box holds its longest text, "Baptêmes, Naissances, Sépultures et Décès", whole.
constexpr int kPlus = 1200;
}  // namespace

// Places and dresses the controls and binds their events; nothing is read from the base before
// Form_Load. Widths in the left column grow by kPlus and left edges in the right column move by as
// much, so the gap holds: Framimp ends at 120 + 4575 + 1200 = 5895 and Frame3 starts at 6000.
Fimprime::Fimprime(Application& app, ModulePartage& m) : Form(app, QStringLiteral("Fimprime")), m_(m) {
  setCaption(QStringLiteral("Impression des actes"));
  controlBox = false;
  setWidth(9000 + kPlus);
  setHeight(5400);
  Ltitre.move(120, 120, 6375 + kPlus, 615);
  Ltitre.setAlignment(kCentre);
  Ltitre.setFont(police(20.25, true));
  Ltitre.setBackColor(0x0080FF80);
  Ldates.move(6600 + kPlus, 120, 2295, 615);
  Ldates.setAlignment(kCentre);
  Ldates.setFont(police(20.25, true));
  Ldates.setBackColor(0x00C0FFFF);
  Framimp.move(120, 840, 4575 + kPlus, 2055);
  Framimp.setCaption(S("Données à imprimer"));
  Framimp.setFont(police(9.75, true));
  Framimp.setBackColor(0x00C0FFC0);
  Label5.move(120, 240, 4335 + kPlus, 255);
  Label5.setAlignment(kCentre);
  Label5.setFont(police(9.75, true));
  Label5.setForeColor(0x00FF0000);
  Label5.setBackColor(0x00C0FFFF);
  Label5.setCaption(S("Sélectionner ci-dessous  les actes à Imprimer"));
  Label2.move(120, 720, 1335, 255);
  Label2.setBackColor(0x00C0FFC0);
  Label2.setCaption(S("Catégorie d'actes"));
  Listetypeactes.move(1456, 600, 3015 + kPlus, 294);
  Listetypeactes.setBackColor(0x00C0C0FF);
  Label3.move(120, 1200, 1095, 255);
  Label3.setBackColor(0x00C0FFC0);
  Label3.setCaption(S("Date de début"));
  listedebut.move(1440, 1080, 3015 + kPlus, 315);
  listedebut.setBackColor(0x00C0C0FF);
  Label4.move(120, 1680, 1095, 255);
  Label4.setBackColor(0x00C0FFC0);
  Label4.setCaption(S("Date de fin"));
  listefin.move(1440, 1560, 3015 + kPlus, 315);
  listefin.setBackColor(0x00C0C0FF);
  Frame3.move(4800 + kPlus, 840, 4095, 735);
  Frame3.setBackColor(0x00FFC0FF);
  Frame3.setCaption(S("Titre proposé pour votre impression"));
  Titredition.move(120, 240, 3855, 375);
  Titredition.setBackColor(0x00C0FFC0);
  Frame2.move(4800 + kPlus, 1680, 4095, 735);
  Frame2.setFont(police(9.75, true));
  Frame2.setBackColor(0x00C0FFC0);
  Frame2.setCaption(QStringLiteral("Pagination"));
  Label1.move(240, 360, 2535, 255);
  Label1.setCaption(S("Démarer la pagination au numéro :"));
  Npage.move(2880, 360, 1095, 285);
  Npage.setAlignment(kCentre);
  Npage.setBackColor(0x00C0C0FF);
  // The six options differ by their top and caption alone. A new one also needs its line in the
  // bindings, in options_exclusives and in choix, or it would neither untick the others nor reach
  // the run.
  const struct {
    CheckBox* c;
    int top;
    const char* texte;
  } options[] = {
      {&Ctotal, 2506, "Impression totale des publications"},   {&Ccorect, 2869, "Impression des actes uniquement"},
      {&Csimple, 3232, "Impression d'une  Liste alpha"},       {&Cstat, 3595, "Impression des stats des unions"},
      {&Cverif, 3958, "Impression pour correction partielle"}, {&Cmanu, 4320, "Impression pour ajouts manuels"}};
  for (const auto& o : options) {
    o.c->move(4800 + kPlus, o.top, 4032, 375);
    o.c->setCaption(S(o.texte));
  }
  Frame1.move(120, 2880, 4575 + kPlus, 2445);
  Frame1.setFont(police(9.75, true));
  Frame1.setBackColor(0x00FFC0C0);
  Frame1.setCaption(QStringLiteral("Commentaires"));
  Label7.move(126, 238, 4340 + kPlus, 350);
  Label7.setForeColor(0x00FF0000);
  Label7.setBackColor(0x0080FF80);
  Label7.setCaption(S("Vous devez avoir sur votre micro le logiciel Acrobat Reader (Writer)"));
  Label6.move(120, 675, 4335, 1050);  // its runs of blanks end its lines at this width
  Label6.setCaption(S("Liste Alpha = Liste en fin de publications") + vb::Space(34) +
                    S("Liste pour correction totale = uniquement les actes sans la liste Alpha et les entetes") +
                    vb::Space(66) +
                    S("Liste pour correction partielle = liste des actes sélectionnés lors de la vérification"));
  Label8.move(90, 1800, 4410 + kPlus, 570);
  Label8.setForeColor(0x000000FF);
  Label8.setBackColor(0x0080FFFF);
  Label8.setCaption(
      S("Les numéros de photo des actes ne sont intégrées à l'impression que lorsqu'elles sont "
        "associées à celles du site"));
  Btnimprime.move(4760 + kPlus, 4680, 3010, 615);
  Btnimprime.setFont(police(15.75, true));
  Btnimprime.setCaption(QStringLiteral("Lancer l'impression"));
  Btnfermer.move(7882 + kPlus, 4920, 975, 375);
  Btnfermer.setFont(police(9.75, true));
  Btnfermer.setCaption(QStringLiteral("Fermer"));

  // Static, so the table is built once, by the first window made; bind then attaches it to each
  // instance.
  static const BindingTable<Fimprime> liaisons = {
      BIND(Fimprime, Listetypeactes, Click, Listetypeactes_Click),
      BIND(Fimprime, listedebut, Click, listedebut_Click),
      BIND(Fimprime, listefin, Click, listefin_Click),
      BIND(Fimprime, Ctotal, Click, Ctotal_Click),
      BIND(Fimprime, Ccorect, Click, Ccorect_Click),
      BIND(Fimprime, Csimple, Click, Csimple_Click),
      BIND(Fimprime, Cstat, Click, Cstat_Click),
      BIND(Fimprime, Cverif, Click, Cverif_Click),
      BIND(Fimprime, Cmanu, Click, Cmanu_Click),
      BIND(Fimprime, Btnfermer, Click, Btnfermer_Click),
      BIND(Fimprime, Btnimprime, Click, Btnimprime_Click),
  };
  bind(liaisons);
}

void Fimprime::Form_Load() {
  demarrage::centre_fenetre(*this, 5970, 9240 + kPlus);
  // A subscription still held is kept, so loading again does not make a second one. The callback
  // checks the weak pointer before it touches `this`, so a notice that comes after the window is
  // destroyed does nothing.
  if (!abonnement_)
    abonnement_ = m_.abonne([this, vivante = std::weak_ptr<bool>(vivante_)](const demarrage::NoticeActes& n) {
      if (vivante.lock()) suit_actes(n);
    });
  // This return comes after the subscription, so a window opened on an empty base can still
  // receive its categories through suit_actes once acts are entered.
  if (m_.compte_actes() == 0) {
    app().MsgBox(S("Votre base ne contient aucun acte. Pas d'impressions possibles"), vbOKOnly | vbInformation);
    return;
  }
  Ltitre.setCaption(QStringLiteral("Impression des actes"));
  Listetypeactes.clearList();
  for (const QString& e : impression::categories_presentes(m_)) Listetypeactes.addItem(e);
  Npage.setText(QStringLiteral("1"));
  Ctotal.setValue(1);  // its Click unticks the others
}

void Fimprime::Form_QueryUnload(int& cancel, int) {
  // Never unloaded under a running print.
  if (en_cours_) cancel = 1;
}

void Fimprime::Form_Unload(int&) {
  m_.desabonne(abonnement_);
  // Back to zero, so that the next Form_Load subscribes again.
  abonnement_ = 0;
}

void Fimprime::suit_actes(const demarrage::NoticeActes& n) {
  // The run's own writes (its marks) change neither the categories nor the dates.
  if (!loaded() || en_cours_ || !m_.base_ouverte() || m_.chemin_base_en_cours.isEmpty()) return;
  // Other tables, other bases and other columns of the acts are passed over, which spares reading
  // the lists again at each edit.
  if (!n.actes_changes(m_.base_en_cours->path(), {"actes.typeacte", "actes.dateacte"})) return;
  // Lists put in anew keep their texts.
  Listetypeactes.clearList();
  for (const QString& e : impression::categories_presentes(m_)) Listetypeactes.addItem(e);
  // The dates depend on the category, so they are read again when one is chosen; with an empty
  // text, lit_dates would read every category.
  if (!Listetypeactes.text().isEmpty()) lit_dates();
}

// Makes the check boxes behave as option buttons. Setting a box to 0 can raise its own Click,
// which comes back here with a value other than 1 and stops at the first test; without that test,
// unticking one box would clear the others. Unticking the last one leaves none chosen.
void Fimprime::options_exclusives(CheckBox& cochee) {
  if (cochee.value() != 1) return;
  for (CheckBox* c : {&Ctotal, &Ccorect, &Csimple, &Cstat, &Cverif, &Cmanu})
    if (c != &cochee) c->setValue(0);
}

void Fimprime::Ctotal_Click() { options_exclusives(Ctotal); }
void Fimprime::Ccorect_Click() { options_exclusives(Ccorect); }
void Fimprime::Csimple_Click() { options_exclusives(Csimple); }
void Fimprime::Cstat_Click() { options_exclusives(Cstat); }
void Fimprime::Cverif_Click() { options_exclusives(Cverif); }
void Fimprime::Cmanu_Click() { options_exclusives(Cmanu); }

void Fimprime::Listetypeactes_Click() {
  // Every date of the category, both ways: seconds for every category of a big base.
  demarrage::MessageAttente attente(app(), QStringLiteral("Message d'attente"),
                                    QStringLiteral("Patience!! Chargement en cours!!!"));
  // `attente` is a local object, so it lives until this read is over.
  lit_dates();
}

// The start list takes the ascending dates and the end list the descending ones, so the widest
// period is at the top of both. Each act brings its date, so a day with three acts appears three
// times.
void Fimprime::lit_dates() {
  const impression::DatesCategorie dates = impression::dates_categorie(m_, Listetypeactes.text());
  // Each list put in at once (its text kept, as clearing it keeps it).
  listedebut.setItems(dates.croissantes);
  listefin.setItems(dates.decroissantes);
}

// Both date lists call this, so they can be filled in either order: nothing happens until the
// category and the two dates are there. Each later choice of a date replaces whatever Titredition
// holds.
void Fimprime::date_choisie() {
  if (Listetypeactes.text().isEmpty() || listedebut.text().isEmpty() || listefin.text().isEmpty()) return;
  // A first act whose commune is missing from table commune leaves the title as it stands.
  if (auto t = impression::titre_propose(m_, Listetypeactes.text(), listedebut.text(), listefin.text())) {
    Titredition.setText(t->titre);
    Ltitre.setCaption(t->legende);
  }
}

void Fimprime::listedebut_Click() { date_choisie(); }
void Fimprime::listefin_Click() { date_choisie(); }

void Fimprime::Btnfermer_Click() {
  if (!en_cours_) Unload();
}

// Copies the controls as they stand, without checking them; the page number stays text. The first
// ticked option in the order below wins, and none ticked gives Aucune.
impression::Choix Fimprime::choix() const {
  impression::Choix c;
  c.categorie = Listetypeactes.text();
  c.debut = listedebut.text();
  c.fin = listefin.text();
  c.npage = Npage.text();
  c.titre = Titredition.text();
  using impression::Option;
  c.option = Ctotal.value() == 1    ? Option::Totale
             : Ccorect.value() == 1 ? Option::Actes
             : Csimple.value() == 1 ? Option::Alpha
             : Cstat.value() == 1   ? Option::Stats
             : Cverif.value() == 1  ? Option::Verif
             : Cmanu.value() == 1   ? Option::Manu
                                    : Option::Aucune;
  return c;
}

void Fimprime::Btnimprime_Click() {
  // Tested before the guard is made: a refused second call must not run the guard's destructor,
  // which would clear the flag of the run still going.
  if (en_cours_) return;
  // The window stays modal to the run: neither a second run nor its unloading while it prints.
  struct Garde {
    Fimprime& f;
    explicit Garde(Fimprime& f) : f(f) {
      f.en_cours_ = true;
      f.Btnimprime.setEnabled(false);
      f.Btnfermer.setEnabled(false);
    }
    // Runs on every way out, an exception included, so the buttons come back even when the run
    // fails. `garde` is declared before `tirage` and so destroyed after it: the window is freed
    // once the run's object is gone.
    ~Garde() {
      f.en_cours_ = false;
      f.Btnimprime.setEnabled(true);
      f.Btnfermer.setEnabled(true);
    }
  } garde(*this);
  impression::TiragePublication tirage(app(), m_, app().service<Printers>());
  tirage.date_en_cours = [this](const QString& date) {
    Ldates.setCaption(date);
    // Lets the new date be painted during the run. It also lets clicks and closing requests in,
    // which is why the flag and the disabled buttons must be set before the run starts.
    app().doEvents();
  };
  // choix() is evaluated before lance begins, so the run works from the controls as they were at
  // the click, even if events handled meanwhile change them.
  derniere_issue = tirage.lance(choix());
}

namespace impression {
// Both lambdas copy plain pointers and may be called long after this function returns, so `app`
// and `m` must outlive them. The window is built by the factory, not here, and a montre_imprime
// already set is left in place.
void enregistre_fenetres(Application& app, ModulePartage& m) {
  Application* pa = &app;
  ModulePartage* pm = &m;
  app.registerForm<Fimprime>([pa, pm] { return std::make_unique<Fimprime>(*pa, *pm); });
  if (!m.liaisons.montre_imprime) m.liaisons.montre_imprime = [pa] { pa->form<Fimprime>().Show(); };
}
}  // namespace impression
