/*
 * Shows a copy of the act's or the person's comment in a large box and hands the edited text back
 * to the entry window. The opening call stores which comment is meant and its text, loading puts
 * both on screen, and closing sends the text to the header or to the person side according to
 * zoom_. The window unloads only once the text is accepted.
 */
#include "saisie/fchmemo.h"

#include "demarrage/module.h"
#include "plateforme/texte/vb.h"

using namespace vb;
#include "saisie/etat_saisie.h"
#include "saisie/fsaisie.h"

Fchmemo::Fchmemo(Application& app, ModulePartage&) : Form(app, QStringLiteral("Fchmemo")) {
  mdiChild = false;
  setWidth(13785);
  setHeight(9435);
  Font titre;
  titre.name = QStringLiteral("Times New Roman");
  titre.size = 24;
  titre.bold = true;
  Ltitre.move(120, 120, 13575, 615);
  Ltitre.setAlignment(2);
  Ltitre.setFont(titre);
  Ltitre.setBackColor(0x0080C0FF);
  contenu.move(120, 840, 13575, 7935);
  contenu.setMultiLine(true);
  contenu.setBackColor(0x00C0FFC0);
  Label1.move(120, 8880, 12135, 495);
  Label1.setBackColor(0x00C0FFFF);
  Label1.setCaption(QStringLiteral(
      "Attention: Lorsque vous terminerez la saisie, veillez à ne pas appuyer sur la touche entrée. Cette action crée "
      "un retour chariot qui vous désorganisera votre acte dans son libellé. Si d'aventure cela vous arrivait, il "
      "suffit de revenir sur le zoom et de supprimer cet intrus. Merci de preter une attention à cette particularité "
      "de saisie."));
  Btnfermer.setCaption(QStringLiteral("Fermer"));
  Btnfermer.move(12360, 8880, 1335, 495);
  titre.size = 14.25;
  Btnfermer.setFont(titre);
  static const BindingTable<Fchmemo> liaisons = {
      BIND(Fchmemo, Btnfermer, Click, Btnfermer_Click),
  };
  bind(liaisons);
}

void Fchmemo::montre(Application& app, Zoom zoom, const QString& texte) {
  // The first function is true when an existing zoom serves the other comment; the second fills in
  // the form's fields. `texte` is captured by reference, so that second step must run during this
  // call. A null result shows nothing.
  if (Fchmemo* f = app.formFor<Fchmemo>([zoom](const Fchmemo& f) { return f.zoom_ != zoom; },
                                        [zoom, &texte](Fchmemo& f) {
                                          f.zoom_ = zoom;
                                          f.texte_ = texte;
                                        }))
    f->Show();
}

void Fchmemo::Form_Load() {
  setTop(950);
  setLeft(1330);
  // A window of its own: its title bar says what it shows.
  setCaption(QStringLiteral("Zoom des commentaires"));
  // With no comment chosen, the general title stays and contenu is left untouched.
  if (!zoom_) return;
  Ltitre.setCaption(*zoom_ == Zoom::Acte ? QStringLiteral("Zoom des commentaires acte")
                                         : QStringLiteral("Zoom des commentaires individu"));
  setCaption(Ltitre.caption());
  contenu.setText(texte_);
}

bool Fchmemo::rend_texte() {
  // Trimmed before it is measured, so outer spaces do not count: 255 characters pass for a person,
  // 256 are refused. An act's comment has no limit here.
  const QString texte = Trim(contenu.text());
  if (zoom_ == Zoom::Individu && Len(texte) > 255) {
    // The person comment holds 255 characters: the text stays here to be shortened.
    app().MsgBox(QStringLiteral("Le commentaire de l'individu ne peut dépasser 255 caractères, il en compte %1!!! "
                                "Raccourcissez-le avant de fermer le zoom!!")
                     .arg(Len(texte)),
                 vbInformation);
    return false;
  }
  // Without a loaded entry window the text goes nowhere, and true still lets the zoom close.
  if (!app().isLoaded<Fsaisie>()) return true;
  if (zoom_ == Zoom::Acte)
    app().form<Fsaisie>().entete().rend_commentaire_acte(texte);
  else if (zoom_ == Zoom::Individu)
    app().form<Fsaisie>().individu().rend_commentaire_individu(texte);
  return true;
}

void Fchmemo::Btnfermer_Click() {
  if (rend_texte()) Unload();
}
