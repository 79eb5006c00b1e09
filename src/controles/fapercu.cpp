/*
 * Shows one window in several modes: correcting first names against a reference list, going to an
 * act by its date, or carrying a report on its drawing surface. The constructor places all the
 * controls once; Form_Load then shows, hides and resizes them according to mode_, which montre
 * settles before the window is shown. In the first-name mode, a replacement, a renaming or an
 * addition is handed as a function to charge_prenom, which runs it and rereads both lists. The
 * date approach finds a key in the entry window's browse set, has that window show the act, and
 * closes this one.
 */
#include "controles/fapercu.h"

#include "controles/approche.h"
#include "controles/controle_date.h"
#include "controles/etat_controles.h"
#include "controles/prenoms.h"
#include "demarrage/acte_en_cours.h"
#include "demarrage/commun.h"
#include "demarrage/module.h"
#include "plateforme/donnees/recordset.h"
#include "plateforme/texte/vb.h"
#include "saisie/defilement.h"
#include "saisie/fsaisie.h"

using namespace vb;

namespace {

const QString kCaption = QStringLiteral("Module de vérification et de correction des bases");

Font times(double taille, bool gras = false) {
  Font f;
  f.name = QStringLiteral("Times New Roman");
  f.size = taille;
  f.bold = gras;
  return f;
}

}  // namespace

Fapercu::Fapercu(Application& app, ModulePartage& m)
    : Form(app, QStringLiteral("Fapercu")), m_(m), c_(m.etat<EtatControles>()) {
  setCaption(kCaption);
  controlBox = false;
  setWidth(10170);
  setHeight(7500);

  Framerecherche.setCaption(QStringLiteral("Choix de la date de visualisation"));
  Framerecherche.move(0, 0, 6495, 1335);
  Framerecherche.setVisible(false);
  Label6.move(120, 240, 6255, 615);
  Label6.setCaption(QStringLiteral("Tapez la date sans formatage. Exemple 21061789 et non 21/06/1789. Le logiciel "
                                   "formatera en ajoutant les /.") +
                    Space(26) + QStringLiteral("Vers quelle date voulez vous aller ??"));
  Label5.move(2160, 960, 1095, 255);
  Label5.setCaption(QStringLiteral("Quelle date?"));
  Datedemande.move(3360, 960, 975, 285);
  Lresu.move(120, 960, 2895, 255);
  Lresu.setCaption(QStringLiteral("Patience, recherche en cours!!!"));
  Lresu.setVisible(false);

  Btnfermer.setCaption(QStringLiteral("Fermer"));
  Btnfermer.move(4800, 6840, 735, 255);

  Frameapercu.move(0, 0, 9975, 7455);
  Label1.move(120, 120, 3855, 255);
  Label1.setCaption(QStringLiteral("   Base des prénoms"));
  Nbons.move(120, 360, 3855, 6690);
  Label2.move(6000, 120, 3855, 255);
  Label2.setCaption(QStringLiteral(" Base individus à vérifier et modifier"));
  Nverif.move(6000, 360, 3855, 6690);
  Framprenom.setCaption(QStringLiteral("Correction des prénoms"));
  Framprenom.move(3960, 120, 2055, 7125);
  prenom.move(360, 360, 1455, 285);
  // Hidden under prenom, at the same place. Nbons_Click fills both, but only prenom can be edited,
  // so this one still holds the name to look for when btninvalides_Click renames it.
  prenomold.move(360, 360, 1455, 285);
  prenomold.setVisible(false);
  struct Bouton {
    CommandButton* b;
    const char* texte;
    int haut;
  };
  for (const Bouton& b :
       {Bouton{&btninvalides, "modifier le prénom de la base des prénoms", 720},
        Bouton{&Btnp0, "Vérifier prénom", 1920}, Bouton{&Btnp1, "Vérifier prenom1", 2400},
        Bouton{&Btnp2, "Vérifier prenom2", 2880}, Bouton{&Btnvalides, "Valider un prénom ou double click", 3960},
        Bouton{&Btnvoiracte, "Voir l'acte", 4560}, Bouton{&Btndedoubler, "Dédoubler les prénoms", 5520},
        Bouton{&Btnmodifier, "Modifier le prénom dans la base individus", 6120}}) {
    b.b->setCaption(QString::fromUtf8(b.texte));
    b.b->move(120, b.haut, 1815, 435);
    b.b->setFont(times(8.25, true));
  }
  Label3.move(120, 3240, 1815, 255);
  Label3.setCaption(QStringLiteral("Nom"));
  Nom.move(120, 3480, 1815, 285);
  // Never seen by the user: it carries the act key of the person found by Nverif_Click over to
  // Btnvoiracte_Click.
  clef.move(120, 5040, 1815, 285);
  clef.setVisible(false);

  libacte.move(0, 0, 13000, 8205);
  libacte.setMultiLine(true);
  Ltitre.move(0, 0, 10095, 255);
  Ltitre.setVisible(false);
  Ltitre.setCaption(
      QStringLiteral("Ceci n'est qu'une liste de ce qui semble des incohérences pour attirer votre "
                     "attention. A vous de vérifier, voire de corriger"));

  static const BindingTable<Fapercu> liaisons = {
      BIND(Fapercu, Btnp0, Click, Btnp0_Click),
      BIND(Fapercu, Btnp1, Click, Btnp1_Click),
      BIND(Fapercu, Btnp2, Click, Btnp2_Click),
      BIND(Fapercu, Nverif, Click, Nverif_Click),
      BIND(Fapercu, Nverif, DblClick, Nverif_DblClick),
      BIND(Fapercu, Nbons, Click, Nbons_Click),
      BIND(Fapercu, Btnmodifier, Click, Btnmodifier_Click),
      BIND(Fapercu, btninvalides, Click, btninvalides_Click),
      BIND(Fapercu, Btnvalides, Click, Btnvalides_Click),
      BIND(Fapercu, Btndedoubler, Click, Btndedoubler_Click),
      BIND(Fapercu, Btnvoiracte, Click, Btnvoiracte_Click),
      BIND(Fapercu, Btnfermer, Click, Btnfermer_Click),
      BIND(Fapercu, Datedemande, Change, Datedemande_Change),
  };
  bind(liaisons);
}

// Copies the window's size of the moment, so it has to be called after the setWidth and setHeight
// of each layout, not before.
void Fapercu::ajuste_surface() { Surface.move(0, 0, width(), height()); }

Fapercu& Fapercu::montre(Application& app, ModeVerification mode) {
  // Open for another mode, it is made anew for this one (it keeps nothing to settle).
  app.formFor<Fapercu>([mode](const Fapercu& f) { return f.mode_ != mode; }, [mode](Fapercu& n) { n.mode_ = mode; });
  Fapercu& f = app.form<Fapercu>();
  f.Show();
  return f;
}

Fapercu& Fapercu::montre_rapport(Application& app) {
  // A window already open in Surface mode is shown as it is. Going through montre would see a mode
  // other than Incoherences and make the window anew, losing what it holds.
  if (app.isLoaded<Fapercu>() && app.form<Fapercu>().mode_ == ModeVerification::Surface) {
    Fapercu& f = app.form<Fapercu>();
    f.Show();
    return f;
  }
  return montre(app, ModeVerification::Incoherences);
}

void Fapercu::Form_Load() {
  demarrage::centre_fenetre(*this, 10000, 14000);
  c_.colonne_verifiee = QStringLiteral("0");
  if (mode_ == ModeVerification::Prenoms) {
    Lresu.setVisible(false);
    // The act text box is not used here: it must not cover the lists.
    libacte.setVisible(false);
    setCaption(QStringLiteral("vérification des prénoms"));
    ajuste_surface();
    charge_prenom();
  } else if (mode_ == ModeVerification::Approche) {
    setCaption(QStringLiteral("Approche d'un acte par sa date"));
    Lresu.setVisible(false);
    Ltitre.setVisible(false);
    Framerecherche.setVisible(true);
    Frameapercu.setVisible(false);
    Framprenom.setVisible(false);
    libacte.setVisible(false);
    setWidth(6750);
    setHeight(2200);
    // The close button was placed at 6840 from the top; in a window now 2200 high it would be out
    // of reach, hence 1400.
    Btnfermer.setTop(1400);
    Btnfermer.setLeft(5750);
    setTop(3000);
    setLeft(3000);
    ajuste_surface();
    // Shown from within the load because a control cannot take the focus while its window is
    // hidden.
    Show();
    Datedemande.setFocus();
  } else if (mode_ == ModeVerification::Incoherences) {
    Framerecherche.setVisible(false);
    Frameapercu.setVisible(false);
    libacte.setVisible(false);
    setHeight(11500);
    setWidth(14500);
    setTop(0);
    setLeft(0);
    Btnfermer.setLeft(13400);
    Btnfermer.setTop(100);
    Ltitre.setVisible(true);
    setCaption(
        QStringLiteral("Contrôle des incohérences de la base de données - (Naissance > date de l'acte, décès "
                       "après l'enterrement...etc...)"));
    ajuste_surface();
  } else {
    // Only the surface is sized here; dispose_surface_integrite holds the layout that clears the
    // controls away and widens the window for a report.
    ajuste_surface();
  }
}

void Fapercu::dispose_surface_integrite() {
  setLeft(0);
  setWidth(14000);
  setHeight(10000);
  Btnfermer.setLeft(12000);
  Btnfermer.setTop(100);
  Surface.setFontSize(8);
  for (Control* c : std::initializer_list<Control*>{&Lresu, &Frameapercu, &libacte, &Framerecherche})
    c->setVisible(false);
  // Comes last, once the width and height above are set.
  ajuste_surface();
}

// ---------------------------------------------------------------------------------------------
// First-name check.

// Each change and each reading of the lists reads every person: seconds on a big base, under the wait
// window.
void Fapercu::charge_prenom(const std::function<void()>& change) {
  controles::VerificationPrenoms v(m_);
  bool aucun = false;
  QStringList valeurs, reference;
  {
    // The block ends the wait window before any message box is opened or the lists are refilled;
    // the results are declared outside it for that reason.
    demarrage::MessageAttente attente(app(), QStringLiteral("Vérification des prénoms"),
                                      QStringLiteral("Patience!! Chargement en cours!!!"));
    // Runs before the two readings, so that they see its effect, and before the lists are cleared,
    // because a change may still read the selection, as the one of Btnvalides_Click does.
    if (change) change();
    valeurs = v.valeurs_a_verifier(c_.colonne_verifiee, &aucun);
    reference = v.noms_de_reference();
  }
  Nverif.clear();
  while (Nverif.listCount() > 0) Nverif.removeItem(0);
  if (aucun) app().MsgBox(QStringLiteral("Aucun prénom à vérifier!!"), vbInformation);
  for (const QString& s : valeurs) Nverif.addItem(s);
  Nbons.clear();
  while (Nbons.listCount() > 0) Nbons.removeItem(0);
  for (const QString& s : reference) Nbons.addItem(s);
  // The list just read may be shorter than the one the position was taken from, hence the upper
  // bound.
  if (position_liste_ >= 0 && position_liste_ < Nbons.listCount()) Nbons.setListIndex(position_liste_);
  // Selects the row above the one last corrected: after a correction on row 5 it is row 4, and
  // after row 0 nothing is selected.
  const int avant = position_verif_ - 1;
  if (avant >= 0 && avant < Nverif.listCount()) Nverif.setListIndex(avant);
}

void Fapercu::choisit_colonne(const QString& colonne) {
  c_.colonne_verifiee = colonne;
  // Positions taken in one column's list mean nothing in another's. With both at 0, the first
  // reference name is selected and no name to check.
  position_liste_ = 0;
  position_verif_ = 0;
  charge_prenom();
}

void Fapercu::Btnp0_Click() { choisit_colonne(QStringLiteral("0")); }
void Fapercu::Btnp1_Click() { choisit_colonne(QStringLiteral("1")); }
void Fapercu::Btnp2_Click() { choisit_colonne(QStringLiteral("2")); }

void Fapercu::Nverif_Click() {
  if (Nverif.listIndex() < 0) return;
  const QString valeur = Nverif.text();
  std::optional<controles::VerificationPrenoms::Porteur> porteur;
  {
    demarrage::MessageAttente attente(app(), QStringLiteral("Vérification des prénoms"),
                                      QStringLiteral("Patience!! Chargement en cours!!!"));
    // Looks for a bearer of the name in the column being checked, under a wait window that closes
    // before the fields are filled.
    porteur = controles::VerificationPrenoms(m_).porteur(c_.colonne_verifiee, valeur);
  }
  if (const auto& p = porteur) {
    Nom.setText(p->nom);
    clef.setText(p->codacte);
  }
  // Brings the reference list near the name by its first three letters, whatever their case:
  // "Jeane" stops at the first entry starting with "jea". A two-letter name is compared whole, so
  // "Al" does not match "Alain".
  const QString debut = LCase(Left(valeur, 3));
  for (int i = 0; i < Nbons.listCount(); ++i)
    if (LCase(Left(Nbons.list(i), 3)) == debut) {
      Nbons.setListIndex(i);
      break;
    }
}

void Fapercu::Nbons_Click() {
  if (Nbons.listIndex() < 0) return;
  prenom.setText(Nbons.text());
  prenomold.setText(Nbons.text());
}

void Fapercu::Btnmodifier_Click() {
  if (Nverif.listIndex() < 0 || Nbons.listIndex() < 0) return;
  // The positions and both names are taken before charge_prenom, which empties and refills the
  // lists; the message below still needs the old name afterwards.
  position_liste_ = Nbons.listIndex();
  position_verif_ = Nverif.listIndex();
  const QString ancien = Nverif.text(), nouveau = Nbons.text();
  long long faits = 0;
  charge_prenom([&] {
    faits = controles::VerificationPrenoms(m_).remplace(c_.colonne_verifiee, ancien, nouveau);
    Nbons.setListIndex(position_liste_);
  });
  // The first name listed, gone since: said so rather than done on nobody.
  if (faits == 0)
    app().MsgBox(QStringLiteral("Plus aucun individu ne porte le prénom « %1 » : il a été changé depuis la lecture "
                                "de la liste. Rien n'a été modifié.")
                     .arg(ancien),
                 vbInformation);
}

void Fapercu::btninvalides_Click() {
  const QString ancien = prenomold.text(), nouveau = prenom.text();
  bool absent = false;
  charge_prenom([&] {
    // The table is queried only when the renaming was refused with both names given. If the old
    // name is still there, the refusal had another cause and no message is shown; an empty name
    // gives none either.
    if (!controles::VerificationPrenoms(m_).renomme_reference(ancien, nouveau) && !ancien.isEmpty() &&
        !nouveau.isEmpty())
      absent = m_.base_en_cours->scalar(QStringLiteral("SELECT prenom FROM prenom WHERE prenom = ?"), {Value(ancien)})
                   .isNull();
  });
  if (absent)
    app().MsgBox(QStringLiteral("Le prénom « %1 » n'est plus dans la table des prénoms : il a été changé depuis la "
                                "lecture de la liste. Rien n'a été modifié.")
                     .arg(ancien),
                 vbInformation);
}

void Fapercu::Btnvalides_Click() {
  charge_prenom([this] {
    // With nothing selected no name is added, but the lists are read again all the same.
    if (Nverif.listIndex() >= 0) controles::VerificationPrenoms(m_).ajoute_reference(Nverif.text());
  });
}

void Fapercu::Nverif_DblClick() { Btnvalides_Click(); }

void Fapercu::Btndedoubler_Click() {
  demarrage::IssuePasse issue;
  {
    demarrage::MessageAttente attente(app(), QStringLiteral("Dédoubler les prénoms"),
                                      QStringLiteral("Patience!! Traitement en cours!!!"));
    issue = controles::dedouble_prenoms(m_);
  }
  // Only a failure is reported, and only once the wait window of the block above is gone.
  if (!issue.faite())
    app().MsgBox(demarrage::message_echec(QStringLiteral("Dédoubler les prénoms"), issue), vbInformation);
}

void Fapercu::Btnvoiracte_Click() {
  demarrage::MessageAttente attente(app(), QStringLiteral("Affichage de l'acte"),
                                    QStringLiteral("Affichage de l'acte en cours!!!"));
  // A non-empty text is a refusal: leave before the entry window is touched.
  if (!demarrage::refus_acte_en_cours(m_, demarrage::RefusActeEnCours::autre_chose, &app()).isEmpty()) return;
  if (clef.text().isEmpty()) {
    app().MsgBox(QStringLiteral("Sélectionner un prénom coté droit c'est nettement mieux!! vous croyez pas!!!"),
                 vbInformation);
  } else {
    // The entry window goes back here only when it really shows the act.
    Fsaisie& saisie = app().form<Fsaisie>();
    saisie.Show();
    if (saisie.montre_acte_range(clef.text())) {
      // The function given to the entry window runs later, when this window may have been closed
      // or made anew. It therefore captures the application rather than `this`, and looks the
      // window up again only if one is loaded.
      Application* pa = &app();
      saisie.montre([pa] {
        if (pa->isLoaded<Fapercu>()) pa->form<Fapercu>().charge_retour();
      });
    }
  }
}

// Runs the whole load again, so in the first-name mode both lists are reread from the base and the
// checked column goes back to "0".
void Fapercu::charge_retour() { Form_Load(); }

void Fapercu::ferme_approche() {
  // Btnfermer_Click comes here in every mode, not just for the approach, so nothing in these steps
  // may depend on a search having taken place.
  Framerecherche.setVisible(false);
  Frameapercu.setVisible(true);
  Lresu.setVisible(false);
  Unload();
}

void Fapercu::Btnfermer_Click() {
  // Paller has to be enabled on both ways out of the approach: here when the user gives up, and in
  // Datedemande_Change when the search ends.
  if (mode_ == ModeVerification::Approche && app().isLoaded<Fsaisie>()) app().form<Fsaisie>().Paller.setEnabled(true);
  ferme_approche();
}

// ---------------------------------------------------------------------------------------------
// Approach of an act by its date.

void Fapercu::Datedemande_Change() {
  const QString entree = Datedemande.text();
  // Called at each change of the text, so the search waits for a full length: 8 for "21061789", 10
  // for "21/06/1789".
  if (Len(entree) != 8 && Len(entree) != 10) return;
  Lresu.setVisible(true);
  // Paints the waiting label now; the search that follows keeps the window from repainting by
  // itself.
  Refresh();
  QString message;
  const QString date = controles::date_demandee(m_, entree, &message);
  // Shown whether or not a date came back; only an empty date stops the search.
  if (!message.isEmpty()) app().MsgBox(message, vbInformation);
  // Every refusal ends the same way: the waiting label goes, the caret returns to the end of the
  // entry, and the window stays open for another try.
  auto refuse = [this, &entree] {
    Lresu.setVisible(false);
    Datedemande.setSelStart(Len(entree));
  };
  if (date.isEmpty()) {
    refuse();
    return;
  }
  // A text may have the shape of a date and still name no day, as 30/02/1789.
  const auto jour = controles::jour_calendrier(date);
  if (!jour) {
    app().MsgBox(controles::message_date_inexistante, vbInformation);
    refuse();
    return;
  }
  // The acts of the entry window's browse set, once it has opened one.
  const std::optional<QString> type =
      app().isLoaded<Fsaisie>() ? app().form<Fsaisie>().acte().type_defilement() : std::nullopt;
  // Without a browse set there is nowhere to search. Past this test the entry window is known to
  // be loaded, since the type came from it.
  if (!type) {
    refuse();
    return;
  }
  // May still hold what date_demandee said, which would otherwise be shown a second time if no act
  // is found.
  message.clear();
  saisie::DefilementActes actes(*m_.base_en_cours, *type);
  const QString cle = controles::acte_a_la_date(actes, *jour, &message);
  if (cle.isEmpty()) {
    if (!message.isEmpty()) app().MsgBox(message, vbInformation);
    refuse();
    return;
  }
  Fsaisie& saisie = app().form<Fsaisie>();
  // The participants and the list of relationships are refreshed only if the act was really shown.
  // In either case Paller is enabled and this window closes.
  if (saisie.montre_acte_range(cle)) {
    saisie.entete().replace_participants();
    saisie.individu().charge_liste_parentes();
  }
  saisie.Paller.setEnabled(true);
  ferme_approche();
}
