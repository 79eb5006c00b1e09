/*
 * Runs a window that lists the values a field takes among the persons, shows one person bearing
 * the chosen value, and lets that person be corrected or the value replaced in bulk. valeurs_
 * holds the list and champ_liste_ the field it was read for, which a bulk replacement can make
 * differ from the window's own champ_. A click on the list reads the detail and fills the boxes,
 * then montree_ keeps a snapshot of them that tells later whether edits are pending. After a
 * write, the list is patched or read again whole.
 */
#include "revision/fmisajou.h"

#include "demarrage/acte_en_cours.h"
#include "demarrage/commun.h"
#include "demarrage/domaine.h"
#include "demarrage/module.h"
#include "plateforme/donnees/recordset.h"
#include "plateforme/texte/vb.h"
#include "revision/maintenance.h"
#include "revision/passe.h"
#include "revision/progression.h"
#include "revision/revue.h"
#include "saisie/etat_saisie.h"
#include "saisie/fsaisie.h"
#include "saisie/listes_individu.h"

using namespace vb;
using revision::ColonneRemplacee;

namespace {

// Case and outer blanks do not count: " Libre " matches.
bool est_libre(const QString& libelle) { return LCase(Trim(libelle)) == QLatin1String("libre"); }

}  // namespace

// No data is read here: charge does that from champ_, which montre and the callback of
// Btnaffiche_Click set on a window once it is made.
Fmisajou::Fmisajou(Application& app, ModulePartage& m) : Form(app, QStringLiteral("Fmisajou")), m_(m) {
  conception();
  relie();
}

// ---------------------------------------------------------------------------------------------
// Design.

void Fmisajou::conception() {
  setCaption(QStringLiteral("Mise à jour diverses"));
  // A child window like the others: its close box, no minimise or maximise button.
  minButton = false;
  maxButton = false;
  setWidth(16080);
  setHeight(9630);
  // Labels are set 45 lower than the height they are given, so a label and its box can be passed
  // the same haut and still read on one line.
  auto etiquette = [](Label& l, const char* texte, int gauche, int haut, int largeur) {
    l.setCaption(QString::fromUtf8(texte));
    l.move(gauche, haut + 45, largeur, 255);
  };
  auto bouton = [](CommandButton& b, const char* texte, int gauche, int haut, int largeur, int hauteur = 330) {
    b.setCaption(QString::fromUtf8(texte));
    b.move(gauche, haut, largeur, hauteur);
  };

  Listeverif.move(120, 120, 4215, 8250);

  // Act and role, and the count of persons of the value.
  etiquette(Label3, "Acte", 4440, 120, 450);
  Typacte.move(4920, 120, 375, 315);
  // The act's type, the person's role, the act's date and the reference are shown for information:
  // locked here, and left out of the snapshot in saisie_montree.
  Typacte.setLocked(true);
  Ltypacte.move(5340, 165, 1800, 255);
  Typindiv.move(7200, 120, 495, 315);
  Typindiv.setLocked(true);
  Ltypindiv.move(7740, 165, 2400, 255);
  etiquette(Label4, "Date", 10200, 120, 450);
  dateacte.move(10680, 120, 1215, 315);
  dateacte.setLocked(true);
  etiquette(Label5, "Réf", 12000, 120, 360);
  Ref.move(12390, 120, 1935, 315);
  Nbenr.setCaption(QStringLiteral("0"));
  Nbenr.move(14400, 60, 1455, 615);
  Nbenr.setAlignment(1);
  Nbenr.setFont(Font{QStringLiteral("MS Sans Serif"), 24, true});

  // Person fields.
  etiquette(Label6, "Qual Nom prénom", 4440, 720, 1395);
  Qualite.move(5880, 720, 1500, 315);
  Nom.move(7440, 720, 3480, 315);
  Prenom.move(10980, 720, 3300, 315);
  etiquette(Label7, "Autres prénoms", 4440, 1110, 1395);
  Prenom1.move(5880, 1110, 2700, 315);
  Prenom2.move(8640, 1110, 2700, 315);
  etiquette(Label8, "Surnom", 11460, 1110, 720);
  Surnom.move(12240, 1110, 2040, 315);
  etiquette(Label9, "Sexe", 4440, 1500, 450);
  Sexe.move(4920, 1500, 315, 315);
  etiquette(Label10, "Majeur", 5340, 1500, 600);
  Majeur.move(5940, 1500, 315, 315);
  etiquette(Label11, "Défunt", 6360, 1500, 600);
  Defunt.move(6960, 1500, 315, 315);
  etiquette(Label12, "Age", 7380, 1500, 390);
  Age.move(7800, 1500, 1140, 315);
  etiquette(Label13, "Veuf", 9060, 1500, 420);
  Veuf.move(9480, 1500, 375, 315);
  etiquette(Label14, "Signature", 9960, 1500, 840);
  Signe.move(10800, 1500, 315, 315);
  etiquette(Label15, "Né(e) le", 11220, 1500, 720);
  datenais.move(11940, 1500, 1140, 315);
  etiquette(Label16, "Dcd le", 13200, 1500, 600);
  datedeces.move(13800, 1500, 1140, 315);
  etiquette(Label17, "Métier", 4440, 1890, 600);
  codeMetier.move(5100, 1890, 600, 315);
  metier.move(5760, 1890, 3900, 315);
  etiquette(Label18, "Parenté", 9780, 1890, 720);
  codeParente.move(10500, 1890, 600, 315);
  parente.move(11160, 1890, 3120, 315);

  // Place rows, under their column titles.
  etiquette(Label19, "Code", 4980, 2250, 700);
  etiquette(Label20, "Dép", 5760, 2250, 600);
  etiquette(Label21, "Commune", 6540, 2250, 1500);
  etiquette(Label22, "Lieu", 9180, 2250, 1500);
  etiquette(Label23, "Texte libre", 11820, 2250, 1500);
  Label* titres[4] = {&Ldomicile, &Lnaissance, &Ldeces, &Lorigine};
  const char* const noms[4] = {"Dom", "Nais", "Dcd", "Ori"};
  // titres, noms and ligne(i) must keep the same order, or a title would stand before another
  // row's boxes. The rows are 390 apart: i = 2 is placed at 2550 + 780 = 3330.
  for (int i = 0; i < 4; ++i) {
    const int haut = 2550 + 390 * i;
    const saisie::LigneLieu l = ligne(i);
    etiquette(*titres[i], noms[i], 4440, haut, 500);
    l.codelieu.move(4980, haut, 735, 315);
    l.dep.move(5760, haut, 735, 315);
    l.com.move(6540, haut, 2580, 315);
    l.lieu.move(9180, haut, 2580, 315);
    l.libre.move(11820, haut, 4035, 315);
    l.libre.setBackColor(0x00C0FFC0);  // the free texts are green, as in the entry window
  }

  // Texts of the person and of its act.
  etiquette(Label24, "Com-Ind", 4440, 4170, 660);
  Comindiv.move(5100, 4170, 4920, 735);
  etiquette(Label25, "Com-Act", 10140, 4170, 660);
  Comment.move(10800, 4170, 5055, 735);
  etiquette(Label26, "Notaire", 4440, 4980, 660);
  Notaire.move(5100, 4980, 4920, 495);
  etiquette(Label27, "Notes", 10140, 4980, 660);
  Notes.move(10800, 4980, 5055, 495);
  for (TextBox* t : {&Comindiv, &Comment, &Notaire, &Notes}) {
    t->setMultiLine(true);
    t->setScrollBars(true);
  }

  // Comment moves.
  bouton(Btnldomcom, "comment->libredom", 5100, 5580, 2340);
  bouton(Btnlnaiscom, "comment->librenais", 7500, 5580, 2340);
  bouton(Btnldcdcom, "comment->libredcd", 9900, 5580, 2340);
  bouton(Btnloricom, "comment->libreori", 12300, 5580, 2340);

  // Bulk replacements: two columns of four buttons, each with its source box.
  struct Remplacement {
    CommandButton* bouton;
    const char* legende;
    TextBox* source;
  };
  const Remplacement remplacements[8] = {
      {&Btnrplcom, "Rempt comment par", &Copycomment},    {&Btnrplld, "Rempt libredom par", &copylibredom},
      {&Btnrplln, "Rempt librenais par", &copylibrenais}, {&Btnrpldc, "Rempt libredcd par", &copylibredcd},
      {&Btnrpllo, "Rempt libreori par", &copylibreori},   {&Btnrplqual, "Remplacer qualité par", &copyqualite},
      {&Btnrplsurn, "Remplacer surnom par", &copysurnom}, {&Btnrplnom, "Remplacer le nom par", &Rplnom},
  };
  // The first four go in the left column, the others in the right one: i = 5 gives gauche 10140
  // and haut 6030 + 375 = 6405, with its source box at 12135.
  for (int i = 0; i < 8; ++i) {
    const int gauche = i < 4 ? 4440 : 10140;
    const int haut = 6030 + 375 * (i % 4);
    bouton(*remplacements[i].bouton, remplacements[i].legende, gauche, haut, 1935);
    remplacements[i].source->move(gauche + 1995, haut, 3600, 330);
  }
  Crech.setCaption(QStringLiteral("Uniquement pour les champs de recherche"));
  Crech.move(12135, 7530, 3720, 285);

  // Text replacement.
  Frame1.setCaption(QStringLiteral("Remplacement de texte dans la base"));
  Frame1.move(4440, 7560, 5655, 1080);
  // The positions of this group are measured inside the frame, which is 5655 wide: Btnrempmot ends
  // at 4440 + 1095 = 5535.
  etiquette(Label28, "Remplacer ce texte", 120, 270, 1455);
  Arpl.move(1620, 270, 2700, 315);
  etiquette(Label29, "par celui-ci", 120, 660, 1455);
  Par.move(1620, 660, 2700, 315);
  bouton(Btnrempmot, "Remplacer", 4440, 450, 1095, 375);

  // Buttons.
  bouton(Btnvalider, "Valider", 10200, 7920, 1815, 615);
  Btnvalider.setFont(Font{QStringLiteral("MS Sans Serif"), 12, true});
  bouton(Btnaffiche, "Voir l'acte migré", 12120, 7920, 2115, 615);
  // Shown by Listeverif_Click once a person is displayed, and hidden again by vide_personne when
  // there is none.
  Btnaffiche.setVisible(false);
  bouton(Btnfermer, "Fermer", 14340, 7920, 1515, 615);

  // The count line and the commune codes of the place rows.
  nbtotactes.move(120, 8760, 900, 315);
  Label1.setCaption(QStringLiteral(" actes dans cette base avec"));
  Label1.move(1050, 8805, 2040, 255);
  nbindiv.move(3120, 8760, 900, 315);
  Label2.setCaption(QStringLiteral(" individus à vérifier sur"));
  Label2.move(4050, 8805, 1860, 255);
  nbtotindiv.move(5940, 8760, 900, 315);
  for (TextBox* t : {&nbtotactes, &nbindiv, &nbtotindiv}) t->setLocked(true);
  etiquette(Label30, "Codes communes", 6960, 8760, 1335);
  codecomdom.move(8340, 8760, 735, 315);
  Codecomnais.move(9120, 8760, 735, 315);
  Codecomdcd.move(9900, 8760, 735, 315);
  Codecomori.move(10680, 8760, 735, 315);
  Transit.move(11460, 8760, 735, 315);
  Transit.setVisible(false);
}

void Fmisajou::relie() {
  // Built once, when the first window is made, and shared by the later ones: it must hold nothing
  // that belongs to a single window.
  static const BindingTable<Fmisajou> liaisons = {
      BIND(Fmisajou, Listeverif, Click, Listeverif_Click),
      BIND(Fmisajou, Btnaffiche, Click, Btnaffiche_Click),
      BIND(Fmisajou, Btnfermer, Click, Btnfermer_Click),
      BIND(Fmisajou, Btnvalider, Click, Btnvalider_Click),
      BIND(Fmisajou, codeMetier, LostFocus, codeMetier_LostFocus),
      BIND(Fmisajou, codeParente, LostFocus, codeParente_LostFocus),
      BIND(Fmisajou, metier, Click, metier_Click),
      BIND(Fmisajou, parente, Click, parente_Click),
      BIND(Fmisajou, metier, LostFocus, metier_LostFocus),
      BIND(Fmisajou, parente, LostFocus, parente_LostFocus),
      BIND(Fmisajou, depdom, Click, depdom_Click),
      BIND(Fmisajou, depnais, Click, depnais_Click),
      BIND(Fmisajou, depdcd, Click, depdcd_Click),
      BIND(Fmisajou, depori, Click, depori_Click),
      BIND(Fmisajou, Comdom, Click, Comdom_Click),
      BIND(Fmisajou, Comnais, Click, Comnais_Click),
      BIND(Fmisajou, Comdcd, Click, Comdcd_Click),
      BIND(Fmisajou, Comori, Click, Comori_Click),
      BIND(Fmisajou, Ldom, Click, Ldom_Click),
      BIND(Fmisajou, Lnais, Click, Lnais_Click),
      BIND(Fmisajou, Ldcd, Click, Ldcd_Click),
      BIND(Fmisajou, Lori, Click, Lori_Click),
      BIND(Fmisajou, Ldom, LostFocus, Ldom_LostFocus),
      BIND(Fmisajou, Lnais, LostFocus, Lnais_LostFocus),
      BIND(Fmisajou, Ldcd, LostFocus, Ldcd_LostFocus),
      BIND(Fmisajou, Lori, LostFocus, Lori_LostFocus),
      BIND(Fmisajou, Btnldomcom, Click, Btnldomcom_Click),
      BIND(Fmisajou, Btnlnaiscom, Click, Btnlnaiscom_Click),
      BIND(Fmisajou, Btnldcdcom, Click, Btnldcdcom_Click),
      BIND(Fmisajou, Btnloricom, Click, Btnloricom_Click),
      BIND(Fmisajou, Comindiv, DblClick, Comindiv_DblClick),
      BIND(Fmisajou, Copycomment, DblClick, Copycomment_DblClick),
      BIND(Fmisajou, copyqualite, DblClick, copyqualite_DblClick),
      BIND(Fmisajou, copysurnom, DblClick, copysurnom_DblClick),
      BIND(Fmisajou, Rplnom, DblClick, Rplnom_DblClick),
      BIND(Fmisajou, Btnrplcom, Click, Btnrplcom_Click),
      BIND(Fmisajou, Btnrplld, Click, Btnrplld_Click),
      BIND(Fmisajou, Btnrplln, Click, Btnrplln_Click),
      BIND(Fmisajou, Btnrpldc, Click, Btnrpldc_Click),
      BIND(Fmisajou, Btnrpllo, Click, Btnrpllo_Click),
      BIND(Fmisajou, Btnrplqual, Click, Btnrplqual_Click),
      BIND(Fmisajou, Btnrplsurn, Click, Btnrplsurn_Click),
      BIND(Fmisajou, Btnrplnom, Click, Btnrplnom_Click),
      BIND(Fmisajou, Btnrempmot, Click, Btnrempmot_Click),
  };
  bind(liaisons);
}

// ---------------------------------------------------------------------------------------------
// Load, list fills, coming back, closing.

Fmisajou& Fmisajou::montre(Application& app, revision::ChampRevue champ) {
  // Open on another field, it is made anew on this one: what it showed was written by "Valider" or not at
  // all, as when it closes.
  app.formFor<Fmisajou>([champ](const Fmisajou& f) { return f.champ_ != champ; },
                        [champ](Fmisajou& n) { n.champ_ = champ; });
  Fmisajou& f = app.form<Fmisajou>();
  f.Show();
  return f;
}

void Fmisajou::Form_Load() { charge(true); }

// With relire false, the list in memory is kept if it was read for the window's own field. After a
// bulk replacement on another column champ_liste_ differs, and after suit_changement gives up it
// is empty, so in both cases the list is read whole all the same.
void Fmisajou::charge(bool relire) {
  demarrage::centre_fenetre(*this, 9630, 16080);
  const QString& champ = revision::mode_revue(champ_).champ;
  if (!relire && champ_liste_ == champ) {
    montre_liste();
  } else {
    // A field without index is read whole and sorted: seconds on a big base.
    revision::ProgressionFenetre p(app());
    p.ouvre(QStringLiteral("Mise à jour diverses"), QStringLiteral("Lecture de la liste en cours"));
    remplit_liste(champ, &p);
  }
  // Counted by the engine: the same figures as a walk of the tables, without reading them.
  nbtotactes.setText(Str(m_.compte_actes()));
  nbtotindiv.setText(Str(m_.base_en_cours->scalar(QStringLiteral("SELECT Count(*) FROM individus")).toLong()));

  // The lists only: the texts shown stay.
  for (auto [combo, rs] : {std::pair{&metier, m_.metiers_par_libelle}, std::pair{&parente, m_.parentes_par_libelle}}) {
    combo->clearList();
    // An absent or empty recordset leaves the combo empty. The walk moves the module's shared
    // recordset and leaves it past its end, so later users must set its position themselves.
    if (!rs || (rs->bof() && rs->eof())) continue;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
      const QString l = rs->text(QStringLiteral("libelle"));
      if (!est_libre(l)) combo->addItem(l);
    }
  }
  for (int i = 0; i < 4; ++i) ligne(i).dep.clearList();
  Recordset& d = *m_.table_dep;
  if (!(d.bof() && d.eof()))
    for (d.moveFirst(); !d.eof(); d.moveNext()) {
      const QString u = d.text(QStringLiteral("util"));
      // Only departments marked exactly "L" or "A" are offered; a single walk fills the four
      // combos.
      if (u != QLatin1String("L") && u != QLatin1String("A")) continue;
      for (int i = 0; i < 4; ++i) ligne(i).dep.addItem(d.text(QStringLiteral("code")));
    }
}

void Fmisajou::remplit_liste(const QString& champ, revision::Progression* p) {
  // A field unknown to mode_revue changes nothing: the list, valeurs_ and champ_liste_ stay as
  // they were.
  const revision::ModeRevue* mode = revision::mode_revue(champ);
  if (!mode) return;
  valeurs_ = revision::valeurs_liste(*m_.base_en_cours, *mode, p);
  // Set before montre_liste, which looks up the mode of the undecodable values from champ_liste_
  // and not from champ_.
  champ_liste_ = champ;
  montre_liste();
}

void Fmisajou::montre_liste() {
  // Shows valeurs_ as it stands, whether just read or patched. octets_ is looked up again at each
  // fill because its keys are item numbers, which shift as soon as a value enters or leaves the
  // list.
  const int n = static_cast<int>(valeurs_.size());
  if (const revision::ModeRevue* mode = revision::mode_revue(champ_liste_))
    octets_ = revision::octets_illisibles(*m_.base_en_cours, *mode, valeurs_);
  // Put in at once: the surnames of a big base are a hundred thousand items.
  Listeverif.setItems(valeurs_);
  if (n > 0) {
    nbindiv.setText(Str(static_cast<qint64>(n)));
    // A list that got shorter pulls the position back to its last item: position 9 in a list now
    // of 8 values becomes 7.
    if (position_liste >= n) position_liste = static_cast<qint16>(n - 1);
  } else {
    // Nothing left of the field: the list says so rather than keep values that are gone.
    nbindiv.setText(Str(qint64{0}));
    position_liste = 0;
  }
  // Setting the index can run Listeverif_Click and so show the person. At position 0 nothing is
  // selected here, and recharge_et_montre makes the call itself.
  if (position_liste > 0) Listeverif.setListIndex(position_liste);
}

void Fmisajou::charge_retour() { Form_Load(); }

void Fmisajou::Btnfermer_Click() {
  if (!settle()) return;
  // Reset only once the user has agreed to close, so a refusal keeps the place in the list.
  position_liste = 0;
  Unload();
}

// True when the window may drop what it shows: no person is displayed, the boxes still match the
// snapshot, or the user accepts the loss. The question defaults to the second button, No, so a
// hasty Enter keeps the edits.
bool Fmisajou::settle() {
  if (Trim(Ref.text()).isEmpty() || saisie_montree() == montree_) return true;
  if (app().MsgBox(QStringLiteral("Attention : la modification de l'individu ") + Trim(Ref.text()) +
                       QStringLiteral(" n'a pas été validée : elle sera perdue.") + vbCrLf() +
                       QStringLiteral("Voulez-vous continuer ?"),
                   vbYesNo + vbQuestion + vbDefaultButton2) != vbYes)
    return false;
  // The abandoned edits become the new reference, so a second call during the same closing does
  // not ask again.
  montree_ = saisie_montree();
  return true;
}

void Fmisajou::Form_QueryUnload(int& cancel, int unloadMode) {
  // Mode 0 is the window's close box in BASIC's numbering. Btnfermer_Click asks by itself before
  // it unloads, so the other modes are let through.
  if (unloadMode == 0 && !settle()) cancel = 1;
}

void Fmisajou::Btnaffiche_Click() {
  // With no person shown there is no act to open.
  if (Trim(Ref.text()).isEmpty()) {
    app().MsgBox(QStringLiteral("Aucun individu n'est affiché : pas d'acte à voir!!"), vbInformation);
    return;
  }
  demarrage::MessageAttente attente(app(), QStringLiteral("Affichage de l'acte"),
                                    QStringLiteral("Affichage de l'acte en cours!!!"));
  // A non-empty answer is a refusal: the act shown here must not be opened over one already being
  // worked on.
  if (!demarrage::refus_acte_en_cours(m_, demarrage::RefusActeEnCours::base_totale, &app()).isEmpty()) return;
  // Hidden from here on; the next Listeverif_Click that finds a person shows it again.
  Btnaffiche.setVisible(false);
  // The entry window is loaded first: its load must not find the act already in its working tables.
  Fsaisie& f = app().form<Fsaisie>();
  f.montre_acte_range(domaine::CleActe::de_reference(Ref.text()).clef);
  // Closing the entry window brings this window back, loaded again on its field and at its
  // position when it was closed meanwhile.
  Application* pa = &app();
  // Captures copies of the field and the position, never this: the window may be gone by the time
  // the entry window closes. The inner lambda puts both back on a window made anew, before
  // charge_retour reads them.
  f.montre([pa, champ = champ_, position = position_liste] {
    Fmisajou& r = pa->form<Fmisajou>([champ, position](Fmisajou& n) {
      n.champ_ = champ;
      n.position_liste = position;
    });
    r.charge_retour();
    r.Show();
    r.SetFocus();
  });
}

// ---------------------------------------------------------------------------------------------
// Showing the persons of a value.

QByteArray Fmisajou::octets_de(int item) const {
  // An empty result means that the item has no raw bytes on record or that the list no longer
  // matches valeurs_. remplace relies on this: only with an empty result does it patch the list
  // instead of reading it whole.
  const auto it = octets_.find(item);
  // Only for the item the list was filled with.
  if (it == octets_.end() || item >= valeurs_.size() || Listeverif.list(item) != valeurs_[item]) return QByteArray();
  return it->second;
}

void Fmisajou::Listeverif_Click() {
  // Counts the displays, so that recharge_et_montre can tell whether loading the list already ran
  // this method.
  ++affichages_;
  for (int i = 0; i < 4; ++i) ligne(i).lieu.setText(QString());
  const int i = Listeverif.listIndex();
  // A null text stands for no item chosen.
  const QString valeur = i >= 0 ? Listeverif.list(i) : QString();
  // The persons of the value as the list holds it: after a replacement of another column, the values of that
  // column (those of the window's field would find nobody for them).
  const revision::ModeRevue* liste = revision::mode_revue(champ_liste_);
  const revision::DetailRevue d =
      revision::lit_detail(m_, liste ? *liste : revision::mode_revue(champ_), valeur, octets_de(i));
  if (d.nombre > 0 && d.premier) {
    Nbenr.setCaption(CStr(d.nombre));
    montre_personne(*d.premier);
    Btnaffiche.setVisible(true);
  } else {
    // Never the person of another value: what "Valider" would write is what the window shows.
    vide_personne(i >= 0 ? valeur : QString());
  }
  // Kept so that a reload, or the return from the entry window, comes back to the same line.
  position_liste = static_cast<qint16>(Listeverif.listIndex());
}

void Fmisajou::vide_personne(const QString& valeur) {
  Nbenr.setCaption(QStringLiteral("0"));
  // Filling the boxes from an empty person also empties Ref, which settle and Btnaffiche_Click
  // read as nobody shown, and renews the snapshot, so the blank boxes do not count as edits.
  montre_personne(revision::PersonneRevue{});
  Ltypacte.setCaption(QString());
  Ltypindiv.setCaption(QString());
  Btnaffiche.setVisible(false);
  // With no item chosen there is no value to tell about; the message is for a listed value that
  // nobody bears any more.
  if (valeur.isNull()) return;
  app().MsgBox(
      valeur.contains(QChar::ReplacementCharacter)
          ? QStringLiteral("La valeur « %1 », écrite par un autre programme avec des caractères qui ne sont pas du "
                           "texte, n'est plus portée par aucun individu. Rien n'est affiché, rien ne sera modifié.")
                .arg(valeur)
          : QStringLiteral("Plus aucun individu ne porte la valeur « %1 » : elle a été changée depuis la lecture de "
                           "la liste. Rien n'est affiché, rien ne sera modifié.")
                .arg(valeur),
      vbInformation);
}

// Fills the boxes from p alone, so whatever was typed and not saved is overwritten. Callers that
// must not lose edits go through settle first.
void Fmisajou::montre_personne(const revision::PersonneRevue& p) {
  Typacte.setText(p.typacte);
  Ltypacte.setCaption(p.libelle_typacte);
  Typindiv.setText(p.typindiv);
  Ltypindiv.setCaption(p.libelle_typindiv);
  Ref.setText(p.ref);
  Qualite.setText(p.qualite);
  Nom.setText(p.nom);
  Prenom.setText(p.prenom);
  Prenom1.setText(p.prenom1);
  Prenom2.setText(p.prenom2);
  Sexe.setText(p.sexe);
  Surnom.setText(p.surnom);
  Defunt.setText(p.defunt);
  Majeur.setText(p.majeur);
  Age.setText(p.age);
  Veuf.setText(p.veuvage);
  codeMetier.setText(CStr(p.metier));
  // A code of 0 or less means none: the code is still shown, but the label stays empty. The same
  // rule holds for the parenté below.
  metier.setText(p.metier > 0 ? p.libelle_metier : QString());
  codeParente.setText(CStr(p.parente));
  parente.setText(p.parente > 0 ? p.libelle_parente : QString());
  for (int i = 0; i < 4; ++i) montre_lieu(i, p);
  Libredom.setText(p.libres[revision::Domicile]);
  Librenais.setText(p.libres[revision::Naissance]);
  libredcd.setText(p.libres[revision::Deces]);
  libreori.setText(p.libres[revision::Origine]);
  datenais.setText(p.datenais);
  datedeces.setText(p.datedeces);
  Signe.setText(p.signatures);
  Comindiv.setText(p.comment_individu);
  Comment.setText(p.comment_acte);
  Notes.setText(p.notes);
  Notaire.setText(p.notaire);
  dateacte.setText(p.dateacte);
  // The source boxes of the bulk replacements start from the shown person's own values, so a
  // replacement is prepared by correcting them. Copycomment takes the person's comment, not the
  // act's.
  copylibrenais.setText(p.libres[revision::Naissance]);
  copylibredcd.setText(p.libres[revision::Deces]);
  copylibreori.setText(p.libres[revision::Origine]);
  copylibredom.setText(p.libres[revision::Domicile]);
  Copycomment.setText(p.comment_individu);
  copyqualite.setText(p.qualite);
  copysurnom.setText(p.surnom);
  Rplnom.setText(p.nom);
  // Taken last, and from the boxes rather than from p: a box filled after this line, or a text
  // altered by its control, would otherwise pass for an edit by the user.
  montree_ = saisie_montree();
}

void Fmisajou::montre_lieu(int i, const revision::PersonneRevue& p) {
  const saisie::LigneLieu l = ligne(i);
  const revision::LieuRevu& lieu = p.lieux[i];
  l.codelieu.setText(CStr(lieu.code));
  if (lieu.code <= 0) {
    l.codelieu.setText(QStringLiteral("0"));
    l.lieu.setText(QString());
    return;
  }
  if (!lieu.lieu_trouve) {
    // A code without its place: nothing of another place stays on the row.
    l.dep.setText(QString());
    l.com.setText(QString());
    l.codecom.setText(QString());
    l.lieu.setText(QString());
    return;
  }
  // Transit, an invisible box, carries the commune code only while the row is being filled; it
  // goes back to "0" right after.
  Transit.setText(lieu.code_commune);
  saisie::montre_lieu(
      m_, l, {CStr(lieu.code), lieu.libelle_lieu, lieu.code_commune, lieu.libelle_commune, lieu.codedep}, true);
  Transit.setText(QStringLiteral("0"));
}

// ---------------------------------------------------------------------------------------------
// Editing and saving one person.

QStringList Fmisajou::saisie_montree() const {
  // The order is free but must stay the same between calls, since lists are compared whole. An
  // editable box missing here could be changed and then lost without settle asking. The source
  // boxes of the replacements are left out: typing in them changes no person.
  QStringList t;
  for (const TextBox* b :
       {&Qualite, &Nom,   &Prenom,   &Prenom1,   &Prenom2,  &Surnom,     &Sexe,        &Age,     &Majeur, &Defunt,
        &Veuf,    &Signe, &datenais, &datedeces, &Comindiv, &codeMetier, &codeParente, &Comment, &Notes,  &Notaire})
    t << b->text();
  for (int i = 0; i < 4; ++i) {
    const saisie::LigneLieu l = ligne(i);
    // The codes are taken along with the texts, so choosing a namesake place, with the same label
    // but another code, counts as an edit.
    t << l.dep.text() << l.com.text() << l.lieu.text() << l.libre.text() << l.codecom.text() << l.codelieu.text();
  }
  return t << metier.text() << parente.text();
}

revision::PersonneSaisie Fmisajou::personne_saisie() const {
  // Filled by position: the last three are all plain texts, so swapping two of them would still
  // compile and would save one in the place of the other.
  return {Ref.text(), personne_.lit(), Comment.text(), Notes.text(), Notaire.text()};
}

void Fmisajou::Btnvalider_Click() {
  // Read before the save, while the base still holds the old value; suit_changement compares it
  // with the value read afterwards.
  const std::optional<Value> avant = valeur_montree(revision::mode_revue(champ_).champ);
  // A non-empty text is a refusal. The boxes and montree_ are then left alone, so the user can
  // correct the entry and settle still sees it as pending.
  const QString refus = revision::enregistre_personne(m_, personne_saisie());
  if (!refus.isEmpty()) {
    app().MsgBox(refus, vbInformation);
    return;
  }
  // Once saved, what the boxes show is the new reference, and the reload below raises no question.
  montree_ = saisie_montree();
  // The value shown read again, by a scan of every person when the field has no index: a second on
  // big bases.
  demarrage::MessageAttente attente(app(), QStringLiteral("Mise à jour diverses"),
                                    QStringLiteral("Lecture de la liste en cours"));
  // One person was written: only the values of the field it changed are read again. With the list
  // as it stood, that person alone is read again: a person's edit changes neither the list nor a count.
  if (suit_changement(revision::mode_revue(champ_).champ, avant)) {
    Listeverif_Click();
    Listeverif.setFocus();
    return;
  }
  // With false, charge shows the valeurs_ that suit_changement has just patched, or reads the
  // field whole if champ_liste_ was cleared or names another field.
  recharge_et_montre(false);
}

std::optional<Value> Fmisajou::valeur_montree(const QString& champ) {
  const revision::ModeRevue* mode = revision::mode_revue(champ);
  // No value is read when the list shows another field: suit_changement makes the same test and
  // leaves the work to a whole read.
  if (!mode || champ_liste_ != champ) return std::nullopt;
  return revision::valeur_revue(*m_.base_en_cours, *mode, Ref.text());
}

// Brings valeurs_ in line with one person's edit. True means the field kept its value and the list
// can stay on screen untouched; false means the caller must go through recharge_et_montre, which
// shows the patched list or reads it again.
bool Fmisajou::suit_changement(const QString& champ, const std::optional<Value>& avant) {
  const revision::ModeRevue* mode = revision::mode_revue(champ);
  if (!mode || champ_liste_ != champ) return false;
  const std::optional<Value> apres = revision::valeur_revue(*m_.base_en_cours, *mode, Ref.text());
  // The person gone, or not read before: the list is read again whole.
  if (!avant || !apres) {
    // An empty field name matches no list, so the next charge reads the field whole even when it
    // is not asked to.
    champ_liste_.clear();
    return false;
  }
  // The type is compared too: two values that compare equal but differ in type still count as a
  // change.
  if (*apres == *avant && apres->type() == avant->type()) return true;
  // Only valeurs_ is updated here; the list on screen follows when charge calls montre_liste.
  valeurs_ = revision::valeurs_apres_changement(*m_.base_en_cours, *mode, valeurs_, *avant, *apres);
  return false;
}

void Fmisajou::recharge_et_montre(bool relire) {
  // The load shows the person of the position kept: shown once, not twice.
  const int avant = affichages_;
  charge(relire);
  // An unchanged count means the load selected nothing, as at position 0 or with an empty list.
  // The click is then run by hand, so the boxes do not keep showing the state before the reload.
  if (affichages_ == avant) Listeverif_Click();
  Listeverif.setFocus();
}

void Fmisajou::code_vers_libelle(const saisie::ChampCode& champ, Recordset& table) {
  // Val reads the leading number, so "12abc" looks up code 12. An empty text, a word or 0 gives no
  // code, and the label is then left as it is.
  const double n = Val(champ.code.text());
  if (n > 0) personne_.montre_code(champ, static_cast<qint64>(n), table);
}

void Fmisajou::libelle_vers_code(const saisie::ChampCode& champ, Recordset& par_libelle) {
  // The codes are read from the recordset that also filled the combo in charge, so a chosen label
  // is looked up in the table it came from.
  personne_.libelle_choisi(champ, saisie::ListesSaisie::lit_codes(par_libelle), false);
}

// A typed code is looked up in table_metier, whereas a chosen label goes through
// metiers_par_libelle; the parenté has the same pair of tables.
void Fmisajou::codeMetier_LostFocus() { code_vers_libelle(personne_.c.metier, *m_.table_metier); }
void Fmisajou::codeParente_LostFocus() { code_vers_libelle(personne_.c.parente, *m_.table_parente); }
void Fmisajou::metier_Click() { libelle_vers_code(personne_.c.metier, *m_.metiers_par_libelle); }
void Fmisajou::parente_Click() { libelle_vers_code(personne_.c.parente, *m_.parentes_par_libelle); }
void Fmisajou::metier_LostFocus() { personne_.libelle_vide(personne_.c.metier); }
void Fmisajou::parente_LostFocus() { personne_.libelle_vide(personne_.c.parente); }

// The place rows run the entry window's rules.
void Fmisajou::depdom_Click() { saisie::departement_choisi(m_, ligne(revision::Domicile)); }
void Fmisajou::depnais_Click() { saisie::departement_choisi(m_, ligne(revision::Naissance)); }
void Fmisajou::depdcd_Click() { saisie::departement_choisi(m_, ligne(revision::Deces)); }
void Fmisajou::depori_Click() { saisie::departement_choisi(m_, ligne(revision::Origine)); }
void Fmisajou::Comdom_Click() { saisie::commune_choisie(m_, ligne(revision::Domicile)); }
void Fmisajou::Comnais_Click() { saisie::commune_choisie(m_, ligne(revision::Naissance)); }
void Fmisajou::Comdcd_Click() { saisie::commune_choisie(m_, ligne(revision::Deces)); }
void Fmisajou::Comori_Click() { saisie::commune_choisie(m_, ligne(revision::Origine)); }
void Fmisajou::Ldom_Click() { saisie::lieu_par_libelle(m_, ligne(revision::Domicile)); }
void Fmisajou::Lnais_Click() { saisie::lieu_par_libelle(m_, ligne(revision::Naissance)); }
void Fmisajou::Ldcd_Click() { saisie::lieu_par_libelle(m_, ligne(revision::Deces)); }
void Fmisajou::Lori_Click() { saisie::lieu_par_libelle(m_, ligne(revision::Origine)); }
void Fmisajou::Ldom_LostFocus() { saisie::lieu_vide(ligne(revision::Domicile)); }
void Fmisajou::Lnais_LostFocus() { saisie::lieu_vide(ligne(revision::Naissance)); }
void Fmisajou::Ldcd_LostFocus() { saisie::lieu_vide(ligne(revision::Deces)); }
void Fmisajou::Lori_LostFocus() { saisie::lieu_vide(ligne(revision::Origine)); }

// Moves the person's comment to the end of a free text, then saves at once, together with any
// other edit pending in the boxes. If the save is refused, the move stays on screen unsaved.
void Fmisajou::commentaire_vers(TextBox& libre, const QString& jonction) {
  libre.setText(libre.text() + jonction + Comindiv.text());
  Comindiv.setText(QString());
  Btnvalider_Click();
}

// Libredom alone gets a junction worked out from the comment. It is computed before
// commentaire_vers empties Comindiv.
void Fmisajou::Btnldomcom_Click() { commentaire_vers(Libredom, revision::jonction_libredom(Comindiv.text())); }
// An empty junction joins the texts end to end: "Lyon" and "1812" give "Lyon1812".
void Fmisajou::Btnlnaiscom_Click() { commentaire_vers(Librenais, QString()); }
void Fmisajou::Btnldcdcom_Click() { commentaire_vers(libredcd, QString()); }
void Fmisajou::Btnloricom_Click() { commentaire_vers(libreori, QString()); }

// Changes the box only, not the base. Comindiv is part of the snapshot, so this counts as an edit
// to save; the source boxes below are not.
void Fmisajou::Comindiv_DblClick() { Comindiv.setText(LCase(Comindiv.text())); }
void Fmisajou::Copycomment_DblClick() { Copycomment.setText(revision::minuscules_sauf_quatrieme(Copycomment.text())); }
void Fmisajou::copyqualite_DblClick() { copyqualite.setText(LCase(copyqualite.text())); }
void Fmisajou::copysurnom_DblClick() { copysurnom.setText(LCase(copysurnom.text())); }
void Fmisajou::Rplnom_DblClick() { Rplnom.setText(LCase(Rplnom.text())); }

// ---------------------------------------------------------------------------------------------
// Bulk replacements.

void Fmisajou::remplace(ColonneRemplacee colonne, TextBox& source, const char* champ) {
  // No value chosen is no value to replace: the empty value is never replaced in bulk.
  const int i = Listeverif.listIndex();
  // An empty source box stops here as well, so a bulk replacement cannot be used to blank a
  // column.
  if (source.text().isEmpty() || i < 0) return;
  // The value is the selected text whatever field the list shows. After a replacement on another
  // column, the buttons look for that text in their own column and may find nobody, which is told
  // below.
  const QString valeur = Listeverif.list(i), nouvelle = source.text();
  // Fetched while the list and octets_ still agree; the refill after the pass renumbers the items.
  const QByteArray octets = octets_de(i);
  // On a big base the walk and the list read again take seconds: the wait window counts them.
  revision::ProgressionFenetre p(app());
  p.ouvre(QStringLiteral("Remplacement de ") + valeur + QStringLiteral(" par ") + nouvelle,
          QStringLiteral("Mise à jour en cours"));
  // Whole or nothing; a failure is told once the wait window has gone. The bearers of one value are
  // rarely many: the replacement takes the pass's page cache itself when they are (remplace_valeur).
  qint64 faits = 0;
  const revision::IssuePasse issue = revision::execute_passe(
      m_, QStringLiteral("remplace_valeur"),
      [&] {
        // Crech counts for the Nom column only; with the other columns, ticking it changes
        // nothing. The count of replaced rows comes back through faits, captured by reference.
        faits = revision::remplace_valeur(m_, colonne, valeur, nouvelle,
                                          colonne == ColonneRemplacee::Nom && Crech.value() == 1, &p, octets);
      },
      demarrage::Etendue::acte);
  if (!issue.faite()) {
    // Closed first, so the message does not come up behind the wait window. The list is left as it
    // was, since a failed pass changed nothing.
    p.ferme();
    p.information(revision::message_echec(QStringLiteral("Le remplacement n'a pas été fait"), issue));
    return;
  }
  // The name the button passes is compared with champ_liste_ and handed to mode_revue, so it must
  // be spelled as the modes spell it.
  const QString c = QString::fromLatin1(champ);
  if (faits == 0) {
    // Nothing to replace is said, not done silently; the list of the button's column follows as ever
    // (already shown, it stays true: nothing changed).
    p.ferme();
    p.information(QStringLiteral("Aucun individu ne porte exactement « %1 » dans « %2 » : rien n'a été remplacé.")
                      .arg(valeur, revision::nom_colonne(colonne)));
    // When another field's list is on screen, the method goes on instead and reads the list of the
    // button's column.
    if (champ_liste_ == c) return;
  }
  // The list of that field already shown: only the two values' groups are read again (a value that is
  // not text: the whole list).
  if (const revision::ModeRevue* mode = revision::mode_revue(c); mode && champ_liste_ == c && octets.isEmpty()) {
    valeurs_ = revision::valeurs_apres_changement(*m_.base_en_cours, *mode, valeurs_, Value(valeur), Value(nouvelle));
    // The selection comes back by position, not by value: if the replaced value leaves the list,
    // the same line may now hold its neighbour.
    montre_liste();
    return;
  }
  // Read whole under the wait window, which the box above may have closed.
  p.ouvre(QStringLiteral("Mise à jour diverses"), QStringLiteral("Lecture de la liste en cours"));
  // From here champ_liste_ names the replaced column while champ_ keeps the window's own field;
  // Listeverif_Click therefore searches by champ_liste_, and the next charge goes back to champ_.
  remplit_liste(c, &p);
}

// Each button ties three things that must agree: the column written, the box the new text comes
// from, and the field whose list is shown afterwards.
void Fmisajou::Btnrplcom_Click() { remplace(ColonneRemplacee::Comment, Copycomment, "comind"); }
void Fmisajou::Btnrplld_Click() { remplace(ColonneRemplacee::Libredom, copylibredom, "libredom"); }
void Fmisajou::Btnrplln_Click() { remplace(ColonneRemplacee::Librenais, copylibrenais, "librenais"); }
void Fmisajou::Btnrpldc_Click() { remplace(ColonneRemplacee::Libredcd, copylibredcd, "libredcd"); }
void Fmisajou::Btnrpllo_Click() { remplace(ColonneRemplacee::Libreori, copylibreori, "libreori"); }
void Fmisajou::Btnrplqual_Click() { remplace(ColonneRemplacee::Qualite, copyqualite, "qualite"); }
void Fmisajou::Btnrplsurn_Click() { remplace(ColonneRemplacee::Surnom, copysurnom, "surnom"); }
void Fmisajou::Btnrplnom_Click() { remplace(ColonneRemplacee::Nom, Rplnom, "nom"); }

void Fmisajou::Btnrempmot_Click() {
  const QString ancien = Arpl.text(), nouveau = Par.text();
  // Both texts are needed: an empty search text has nothing to find, and an empty replacement
  // would delete text throughout the base.
  if (nouveau.isEmpty() || ancien.isEmpty()) return;
  // Replacing "rue" by "rues" would leave texts that still contain "rue", and a second run would
  // make them "ruess". Equal texts are refused by the same test; it minds case, so "Rue" by "rue"
  // goes through.
  if (nouveau.contains(ancien) || ancien.contains(nouveau)) {
    app().MsgBox(QStringLiteral("vous ne pouvez pas faire le remplacement d'un texte par un autre contenant le même "
                                "texte et inversement"),
                 vbInformation);
    return;
  }
  revision::ProgressionFenetre p(app());
  revision::remplace_texte(m_, p, ancien, nouveau);
  // The replaced text may stand in many values at once, so there is no pair of old and new values
  // with which to patch the list.
  recharge_et_montre();
}
