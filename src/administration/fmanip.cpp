/*
 * Lays out the window where one commune's acts move between the local base and the general base,
 * and wires its buttons to the code that moves them. Loading counts both bases, fills the lists
 * and subscribes to act notices, so the two summaries follow later writes. A transfer goes through
 * the same stages: refusals first, then a count of what would be lost and a question to the user,
 * then the work under a progress window, then the controls put back in step. An empty refusal text
 * means success throughout. The chosen commune lives in the shared module, so other windows see
 * it.
 */
#include "administration/fmanip.h"

#include <optional>

#include "administration/export_mere.h"
#include "administration/import_mere.h"
#include "administration/partiel.h"
#include "administration/photos.h"
#include "administration/transferts.h"
#include "controles/lanceurs.h"
#include "demarrage/acte_en_cours.h"
#include "demarrage/base_vide.h"
#include "demarrage/changement_base.h"
#include "demarrage/commun.h"
#include "demarrage/fmenu.h"
#include "demarrage/fmess.h"
#include "demarrage/fsauve.h"
#include "demarrage/module.h"
#include "demarrage/notice_actes.h"
#include "plateforme/fichiers/fichiers.h"
#include "plateforme/texte/litteral.h"
#include "plateforme/texte/vb.h"
#include "revision/progression.h"

using namespace vb;

namespace {
Font gras(double taille = 8.25) { return Font{QStringLiteral("MS Sans Serif"), taille, true}; }
}  // namespace

// The parts for the releveurs and Bigenet receive references to this window's own controls and
// work on them directly. The body below only places controls and binds clicks; the bases are read
// in Form_Load.
Fmanip::Fmanip(Application& app, ModulePartage& m)
    : Form(app, QStringLiteral("Fmanip")),
      releveurs(
          app, m,
          {Btnreleveurs, Framereleveurs, Rel1, Rel2, Rel3, Communerel, actesrel, debutrel, finrel, Creleve, Fbig}),
      bigenet(app, m, {Fbig, typebig, datebig}),
      m_(m) {
  setCaption(S("Manipulation des communes"));
  controlBox = false;
  setWidth(13095);
  setHeight(9915);
  Lcom.move(0, 0, 13095, 375);
  Lcom.setAlignment(2);
  Lcom.setFont(Font{QStringLiteral("Times New Roman"), 14.25, true});

  Frame1.setCaption(S("Actes contenus dans la base en cours"));
  Frame1.move(120, 480, 6360, 2400);
  Situbase.move(120, 240, 6120, 2040);
  Frame2.setCaption(S("Actes contenus dans la base générale"));
  Frame2.move(6600, 480, 6360, 2400);
  Situtotal.move(120, 240, 6120, 2040);
  // Both summaries are written by affiche_situation alone, so they are locked against typing and
  // scroll when the text is longer than the box.
  for (TextBox* t : {&Situbase, &Situtotal}) {
    t->setMultiLine(true);
    t->setScrollBars(true);
    t->setLocked(true);
  }

  Frame3.setCaption(S("Extraction, ajout et remplacement des actes"));
  Frame3.move(120, 3000, 6360, 2760);
  Btnajout.setCaption(S("Ajouter les actes à la commune dans base totale"));
  Btnajout.move(120, 240, 6120, 375);
  Btnremplacer.setCaption(S("Remplacer la totalité de la commune dans la base totale"));
  Btnremplacer.move(120, 660, 6120, 375);
  Btnrempart.setCaption(S("Remplacer partiellement la commune dans la base totale"));
  Btnrempart.move(120, 1080, 6120, 375);
  Listecom.move(120, 1500, 6120, 315);
  Btnextraire.setCaption(S("Extraire la totalité de la commune sélectionnée "));
  Btnextraire.move(120, 1900, 6120, 375);
  Btnextractpartiel.setCaption(S("Extraire partiellement la commune sélectionnée "));
  Btnextractpartiel.move(120, 2300, 6120, 375);

  // Partial work on a commune, hidden until a partial extraction asks for it.
  Fpartiel.setCaption(S("Travail partielle sur une commune"));
  // The pane runs from 3840 to 5040, between the statistics frame that ends at 3720 and the
  // "Vider" button at 5280. It can therefore appear without covering either of them.
  Fpartiel.move(6600, 3840, 6360, 1200);
  Label4.setCaption(S("Catégorie d'actes"));
  Label4.move(120, 300, 1455, 255);
  listecat.move(1620, 240, 1095, 315);
  Bntajoutcat.setCaption(S("Ajouter à la base locale"));
  Bntajoutcat.move(3120, 240, 3120, 375);
  Label5.setCaption(S("entre les années"));
  Label5.move(120, 720, 1335, 255);
  Adeb.move(1500, 660, 735, 315);
  Label6.setCaption(S("et"));
  Label6.move(2340, 720, 255, 255);
  Afin.move(2640, 660, 735, 315);
  Label7.setCaption(S("incluses"));
  Label7.move(3480, 720, 855, 255);
  // The limit only caps the length at four characters. Whether the text is a usable year is
  // checked when Bntajoutcat is clicked.
  for (TextBox* t : {&Adeb, &Afin}) t->setMaxLength(4);
  Fpartiel.setVisible(false);

  Fajreacte.setCaption(S("Ajout des actes par type et par annee"));
  Fajreacte.move(120, 5880, 6360, 2280);
  Label13.setCaption(S("Type d'acte                                  de l'année        à l'année"));
  Label13.move(120, 240, 6120, 255);
  // Under the three headings of the label above.
  liac.move(120, 540, 2280, 315);
  debut.move(2640, 540, 855, 315);
  fin.move(3840, 540, 855, 315);
  Label14.setCaption(
      S("ATTENTION: Assurez-vous que les années que vous transférez soient saisies en totalité. Toute saisie partielle "
        "interdira le transfert du complément et il vous faudra recharger la commune dans sa totalité pour ressaisir "
        "la seconde partie."));
  Label14.move(120, 960, 6120, 780);
  // The colour is in blue, green, red order, so FF in the third byte from the right is full blue.
  Label14.setForeColor(0x00FF0000);  // blue
  Label14.setFont(gras());
  Btnajoutactes.setCaption(S("Ajouter ces actes"));
  Btnajoutactes.move(120, 1800, 2900, 375);
  Btnremplactes.setCaption(S("Remplacer ces actes"));
  Btnremplactes.move(3240, 1800, 2900, 375);

  Frame6.setCaption(S("Statistiques entre 2 années"));
  Frame6.move(6600, 3000, 6360, 720);
  Label1.setCaption(S("entre les années"));
  Label1.move(120, 300, 1335, 255);
  Andebut.move(1500, 240, 735, 315);
  Label2.setCaption(S("et"));
  Label2.move(2340, 300, 255, 255);
  Anfin.move(2640, 240, 735, 315);
  Label3.setCaption(S("incluses"));
  Label3.move(3480, 300, 855, 255);
  Btnaff.setCaption(S("Afficher"));
  Btnaff.move(4920, 240, 1335, 375);
  for (TextBox* t : {&Andebut, &Anfin}) t->setMaxLength(4);

  Btnvider.setCaption(S("Vider la base en cours"));
  Btnvider.move(6600, 5280, 3000, 375);
  Btnbasemere.setCaption(S("Mise en forme pour envoi vers base-mère"));
  Btnbasemere.move(6600, 5760, 6360, 375);

  // The mother base's files: the import beside "Vider", the unpacking on the last row, beside "Fermer".
  Btnimportint.setCaption(S("Import d'une base de la base mère"));
  Btnimportint.move(9720, 5280, 3240, 375);
  Btndecompresser.setCaption(S("Décompresser les fichiers issus de la base mère"));
  Btndecompresser.move(6600, 9000, 5040, 375);

  Frameprep.setCaption(S("Préparation pour base mère"));
  Frameprep.move(6600, 6480, 6360, 720);
  Btncoherence.setCaption(S("Contrôles de cohérence"));
  Btncoherence.move(120, 240, 1995, 375);
  Btnintegrite.setCaption(S("Contrôles d'intégrité"));
  Btnintegrite.move(2180, 240, 1995, 375);
  btnconcatcom.setCaption(S("Concat. commentaires"));
  btnconcatcom.move(4240, 240, 1995, 375);

  Frame4.setCaption(S("Gèrer les photos"));
  Frame4.move(6600, 7320, 6360, 720);
  Btnphotos.setCaption(S("Associer les photos"));
  Btnphotos.move(120, 240, 3000, 375);
  Btnrecon.setCaption(S("Reconnaître les photos"));
  Btnrecon.move(3240, 240, 3000, 375);

  Framedivers.setCaption(S("Divers gestion"));
  Framedivers.move(6600, 8160, 6360, 720);
  Btnautre.setCaption(S("Ajouter une commune"));
  Btnautre.move(120, 240, 1995, 375);
  Btnbigenet.setCaption(S("Gérer Bigenet"));
  Btnbigenet.move(2180, 240, 1995, 375);
  Btnreleveurs.setCaption(S("Gérer releveurs"));
  Btnreleveurs.move(4240, 240, 1995, 375);

  Fbig.setCaption(S("Ne pas mettre sur Bigenet"));
  Fbig.move(120, 8280, 6360, 1020);
  Label20.setCaption(S("Catégorie d'actes"));
  Label20.move(120, 300, 1455, 255);
  typebig.move(1620, 240, 1095, 315);
  Label21.setCaption(S("Après l'année "));
  Label21.move(2880, 300, 1095, 255);
  datebig.move(4020, 240, 735, 315);
  datebig.setMaxLength(4);
  Btnvalidbig.setCaption(S("Valider"));
  Btnvalidbig.move(4920, 240, 1335, 315);
  Btneffacerbig.setCaption(S("Effacer tout"));
  Btneffacerbig.move(4920, 660, 1335, 315);
  Fbig.setVisible(false);

  // The pane lies over the lower part of the window while it is open, below the whole-commune
  // transfers, which stay in reach.
  Framereleveurs.setCaption(S("Mise à jour des releveurs pour cette commune"));
  // From the top of "Mise en forme pour envoi vers base-mère": the pane hides that button whole.
  Framereleveurs.move(120, 5760, 12840, 3120);
  // One table gives the captions of the pane's labels; their places follow one by one, each next
  // to the field it names.
  const std::pair<Label*, const char*> etiquettes[] = {
      {&Label10, "Releveur N° 1"}, {&Label11, "Releveur N° 2"},      {&Label12, "Releveur N° 3"},
      {&Label22, "code commune"},  {&Label23, "Catégorie actes"},    {&Label15, "Année début"},
      {&Label16, "et année Fin"},  {&Label17, "Releveurs existants"}};
  for (const auto& [l, texte] : etiquettes) l->setCaption(S(texte));
  Label10.move(120, 360, 1335, 255);
  Rel1.move(1500, 300, 5000, 315);
  Label11.move(120, 780, 1335, 255);
  Rel2.move(1500, 720, 5000, 315);
  Label12.move(120, 1200, 1335, 255);
  Rel3.move(1500, 1140, 5000, 315);
  Label22.move(6720, 360, 1215, 255);
  Communerel.move(8000, 300, 975, 315);
  // The commune code is shown, not typed.
  Communerel.setLocked(true);
  Communerel.setMaxLength(6);
  Label23.move(9120, 360, 1335, 255);
  actesrel.move(10500, 300, 855, 315);
  Label15.move(6720, 780, 1215, 255);
  debutrel.move(8000, 720, 735, 315);
  debutrel.setMaxLength(4);
  Label16.move(9120, 780, 1335, 255);
  finrel.move(10500, 720, 735, 315);
  finrel.setMaxLength(4);
  Label17.move(6720, 1200, 1700, 255);
  Creleve.move(8460, 1140, 3000, 315);
  Btncreer.setCaption(S("Mise à jour des releveurs"));
  Btncreer.move(120, 1800, 2400, 375);
  Btnvoir.setCaption(S("Voir releveurs"));
  Btnvoir.move(2640, 1800, 2400, 375);
  Btneffacer.setCaption(S("Effacer la saisie"));
  Btneffacer.move(5160, 1800, 2400, 375);
  Btnsupprimer.setCaption(S("Supprimer releveurs"));
  Btnsupprimer.move(7680, 1800, 2400, 375);
  Btnfermerel.setCaption(S("Fermer"));
  Btnfermerel.move(10200, 1800, 1215, 375);
  // The pane spans 5760 to 8880, so the row at 9000, with the unpacking and "Fermer", stays
  // visible while it is open. It overlaps Fbig, which starts at 8280; that is why the two should
  // not be thought of as independent areas when either is moved.
  Framereleveurs.setVisible(false);

  Btnfermer.setCaption(S("Fermer"));
  Btnfermer.move(11760, 9000, 1215, 375);

  // The table is static, built once and shared by every Fmanip, so an entry must name members of
  // the class and never hold the address of one window's control. BIND_PART entries send the click
  // to a method of the named part instead of one of this class.
  static const BindingTable<Fmanip> liaisons = {
      BIND(Fmanip, Btnfermer, Click, Btnfermer_Click),
      BIND(Fmanip, liac, Click, liac_Click),
      BIND(Fmanip, Btnaff, Click, Btnaff_Click),
      BIND(Fmanip, Btnextraire, Click, Btnextraire_Click),
      BIND(Fmanip, Btnajout, Click, Btnajout_Click),
      BIND(Fmanip, Btnremplacer, Click, Btnremplacer_Click),
      BIND(Fmanip, Btnautre, Click, Btnautre_Click),
      BIND(Fmanip, Btnvider, Click, Btnvider_Click),
      BIND(Fmanip, Btndecompresser, Click, Btndecompresser_Click),
      BIND(Fmanip, Btnimportint, Click, Btnimportint_Click),
      BIND(Fmanip, Btnbasemere, Click, Btnbasemere_Click),
      BIND(Fmanip, Btnextractpartiel, Click, Btnextractpartiel_Click),
      BIND(Fmanip, Bntajoutcat, Click, Bntajoutcat_Click),
      BIND(Fmanip, Btnrempart, Click, Btnrempart_Click),
      BIND(Fmanip, Btnajoutactes, Click, Btnajoutactes_Click),
      BIND(Fmanip, Btnremplactes, Click, Btnremplactes_Click),
      BIND(Fmanip, Btncoherence, Click, Btncoherence_Click),
      BIND(Fmanip, Btnintegrite, Click, Btnintegrite_Click),
      BIND(Fmanip, btnconcatcom, Click, btnconcatcom_Click),
      BIND(Fmanip, Btnphotos, Click, Btnphotos_Click),
      BIND(Fmanip, Btnrecon, Click, Btnrecon_Click),
      BIND_PART(Fmanip, bigenet, Btnbigenet, Click, Btnbigenet_Click),
      BIND_PART(Fmanip, bigenet, Btnvalidbig, Click, Btnvalidbig_Click),
      BIND_PART(Fmanip, bigenet, Btneffacerbig, Click, Btneffacerbig_Click),
      BIND_PART(Fmanip, releveurs, Btnreleveurs, Click, Btnreleveurs_Click),
      BIND_PART(Fmanip, releveurs, actesrel, Click, actesrel_Click),
      BIND_PART(Fmanip, releveurs, Btncreer, Click, Btncreer_Click),
      BIND_PART(Fmanip, releveurs, Btnsupprimer, Click, Btnsupprimer_Click),
      BIND_PART(Fmanip, releveurs, Btneffacer, Click, Btneffacer_Click),
      BIND_PART(Fmanip, releveurs, Btnfermerel, Click, Btnfermerel_Click),
      BIND_PART(Fmanip, releveurs, Creleve, Click, Creleve_Click),
      BIND_PART(Fmanip, releveurs, Btnvoir, Click, Btnvoir_Click),
  };
  bind(liaisons);
}

// The subscription comes before the first count, so a change notified after the count is not
// missed. The extraction controls are only hidden here, when a commune is already chosen;
// otherwise they keep the state they had.
void Fmanip::Form_Load() {
  // Every act of the local base and the commune's in the general base counted, the communes of the
  // general base listed: a moment on big bases.
  Hourglass sablier(app());
  // Height comes first, then width. They repeat the constructor's 9915 and 13095 and must change
  // with them.
  demarrage::centre_fenetre(*this, 9915, 13095);
  // A zero abonnement_ means not subscribed, so a second load does not subscribe twice. The
  // callback holds a bare pointer to the window; the weak reference to vivante_ tells whether the
  // window still exists, and a notice that comes after its end is dropped.
  if (!abonnement_)
    abonnement_ = m_.abonne([this, vivante = std::weak_ptr<bool>(vivante_)](const demarrage::NoticeActes& n) {
      if (vivante.lock()) suit_actes(n);
    });
  affiche_situation();
  liac.clear();
  for (const QString& t : administration::types_locaux(m_)) liac.addItem(t);
  if (!m_.commune_choisie.isEmpty()) montre_extraction(false);
  charge_comsauve();
}

// The list is emptied before it is filled, so it can be called again after each transfer, when the
// general base may have gained a commune, without doubling the entries.
void Fmanip::charge_comsauve() {
  Listecom.clearList();
  for (const QString& c : administration::communes_generales(m_)) Listecom.addItem(c);
}

// The first letter of the chosen item is the act type. The pair returned for it fills the two year
// fields, which the user can still narrow. An empty choice leaves the years as they are.
void Fmanip::liac_Click() {
  if (liac.text().isEmpty()) return;
  const auto [de, a] = administration::annees_du_type(m_, liac.text().left(1));
  debut.setText(de);
  fin.setText(a);
}

void Fmanip::Btnaff_Click() {
  // Both bases counted: seconds on a big base.
  demarrage::MessageAttente attente(app(), S("Afficher"), S("Patience!! Chargement en cours!!!"));
  affiche_situation();
}

// Zero is stored after the subscription ends, which lets the next Form_Load subscribe again.
void Fmanip::Form_Unload(int&) {
  m_.desabonne(abonnement_);
  abonnement_ = 0;
}

// Reads the two statistics years as typed, empty included, and leaves their meaning to
// situation_bases. The three buttons that send the commune to the general base show only when the
// result says there are acts to send.
void Fmanip::affiche_situation() {
  const auto s = administration::situation_bases(m_, Andebut.text(), Anfin.text());
  Lcom.setCaption(s.lcom);
  Situbase.setText(s.situbase);
  Situtotal.setText(s.situtotal);
  for (CommandButton* b : {&Btnremplacer, &Btnajout, &Btnrempart}) b->setVisible(s.actes);
}

// Recounts only when a notice touches what the summaries are made of, because a recount reads both
// bases. The first test also protects the dereference of base_en_cours below.
void Fmanip::suit_actes(const demarrage::NoticeActes& n) {
  if (!loaded() || !m_.base_ouverte() || m_.chemin_base_en_cours.isEmpty()) return;
  // What the situation counts: the acts, their communes, types, dates and years.
  auto compte = [&n](const Database& base) {
    return n.actes_changes(base.path(),
                           {"actes.clef", "actes.comacte", "actes.typeacte", "actes.dateacte", "actes.annee"});
  };
  // The general base is tested for being open before it is dereferenced. When the local base
  // already calls for a recount, it is not looked at.
  if (compte(*m_.base_en_cours) || (administration::generale_ouverte(m_) && compte(*m_.base_generale)))
    affiche_situation();
}

// The three controls serve one purpose and are shown or hidden together. The list's type is
// spelled out because pointers to different control classes would not deduce to a single one.
void Fmanip::montre_extraction(bool v) {
  for (Control* c : std::initializer_list<Control*>{&Listecom, &Btnextraire, &Btnextractpartiel}) c->setVisible(v);
}

// An empty text is a success and shows nothing, so callers can end with this call whatever
// happened.
void Fmanip::message(const QString& refus) {
  if (!refus.isEmpty()) app().MsgBox(refus, vbInformation);
}

// The inner block ends before the message, so the progress window is gone when the box opens.
// After a success the local base holds a commune, and the extraction controls are hidden until it
// is deposited or emptied; after a refusal they stay for another try.
void Fmanip::Btnextraire_Click() {
  vide_releveurs();
  Framereleveurs.setVisible(false);
  QString refus;
  {
    revision::ProgressionFenetre attente(app());
    attente.ouvre(S("Extraction d'une commune"), S("Extraction ") + Listecom.text() + S(" en cours"));
    refus = administration::extraction(m_, Listecom.text(), attente).echec();
    if (refus.isEmpty()) montre_extraction(false);
  }
  message(refus);
}

void Fmanip::Btnajout_Click() {
  // The local base is emptied once its commune is in the general base.
  if (!demarrage::prepare_changement_base(app(), m_, demarrage::TablesDeTravail::perdues,
                                          demarrage::RefusActeEnCours::base_totale))
    return;
  // The final true says that the local base is emptied by this transfer, so depose_commune also
  // closes the windows that show it. A replacement passes false.
  depose_commune(
      S("Ajout à une commune"), S("ajout à une commune en cours"),
      [this](revision::Progression& p) { return administration::ajout(m_, p); }, true);
}

// Adds the general base's name and the window to a question whose wording is the same everywhere.
// The flag picks the variant for a question asked again in the middle of a transfer, as
// question_remplacement does; a question put before any work leaves it off.
bool Fmanip::confirme_perte(const administration::Pertes& p, const QString& ou, const QString& action, bool tenue) {
  return tenue ? demarrage::confirme_perte_tenue(app(), m_, p, ou, S("la base générale"), action)
               : administration::confirme_perte(app(), m_, p, ou, S("la base générale"), action);
}

// Lists the files that a count of losses rests on: the local base, and the general one when it is
// open. Callers take it before they count, so that a write made during the count is not mistaken
// for one already counted. Keep that order.
CountedFiles Fmanip::deux_bases() const {
  QStringList f{fichiers::chemin(m_.chemin_base_releves())};
  if (administration::generale_ouverte(m_)) f << m_.base_generale->path();
  return CountedFiles(f);
}

// Packs what the user already accepted with the means to ask again if the count made under the
// hold differs. The callback keeps a reference to the progress window, so that window must outlive
// the result; the title and text are copied, since they are needed to reopen it.
administration::QuestionPerte Fmanip::question_remplacement(administration::Pertes acceptees, CountedFiles comptes,
                                                            revision::Progression& p, const QString& titre,
                                                            const QString& texte) {
  administration::QuestionPerte q;
  q.acceptees = std::move(acceptees);
  q.comptes = std::move(comptes);
  q.confirme = [this, &p, titre, texte](const administration::Pertes& pertes) {
    // The progress window gives way to the question and comes back only after a yes. A "Non"
    // returns false with the window closed, which stops the replacement.
    p.ferme();
    if (!confirme_perte(pertes, S("la base générale"), S("le remplacement"), true)) return false;
    p.ouvre(titre, texte);
    return true;
  };
  return q;
}

void Fmanip::Btnremplacer_Click() {
  // The general base's acts of the commune that the local base lacks go with the replacement: both communes
  // read whole, seconds on a big base, under a window that says so; it is gone before the question.
  std::optional<administration::Pertes> acceptees;
  CountedFiles comptes;
  // A refusal is not shown here: depose_commune makes the same test and tells it. The losses are
  // left unset in that case, as there is nothing to compare.
  if (administration::refus_transfert(m_).isEmpty()) {
    administration::Pertes pertes;
    comptes = deux_bases();
    {
      demarrage::MessageAttente attente(app(), S("Remplacement d'une commune"),
                                        S("Comparaison de la base en cours avec la base générale"));
      pertes = administration::perdus_au_remplacement(m_);
    }
    // A "Non" leaves before anything is written or any control has changed.
    if (!confirme_perte(pertes, S("la base générale"), S("le remplacement"))) return;
    acceptees = std::move(pertes);
  }
  const QString titre = S("Remplacement d'une commune"),
                texte = S("Remplacement ") + m_.commune_choisie + S(" en cours");
  // The callback refers to this method's local variables, which is possible because depose_commune
  // runs it before returning. It must not be stored for later.
  depose_commune(
      titre, texte,
      [&](revision::Progression& p) {
        // Counted again once the general base is held, up to the write.
        if (!acceptees) return administration::remplacement(m_, p);
        administration::QuestionPerte question = question_remplacement(*acceptees, comptes, p, titre, texte);
        return administration::remplacement(m_, p, &question);
      },
      false);
}

// The common path for a whole commune: test for refusal, clear the releveurs pane, run the
// transfer under a progress window, then update the controls. The transfer itself is passed in. A
// transfer that was not done leaves the chosen commune and the lists untouched, so it can be tried
// again.
void Fmanip::depose_commune(const QString& titre, const QString& texte,
                            const std::function<demarrage::IssuePasse(revision::Progression&)>& transfert, bool vide) {
  QString refus = administration::refus_transfert(m_);
  if (refus.isEmpty()) {
    vide_releveurs();
    Framereleveurs.setVisible(false);
    revision::ProgressionFenetre attente(app());
    attente.ouvre(titre, texte);
    const demarrage::IssuePasse issue = transfert(attente);
    refus = issue.echec();
    // This window is passed along so that it stays open, as the lines after still use it.
    if (issue.faite() && vide) demarrage::ferme_fenetres_sur_base(app(), this);
    if (issue.faite()) commune_deposee();
  }
  message(refus);
}

// Clears the three names and the two years, so that what was typed for one commune is not carried
// over to the next. The commune code and the act category are not touched.
void Fmanip::vide_releveurs() {
  for (TextBox* t : {&Rel1, &Rel2, &Rel3, &debutrel, &finrel}) t->setText(QString());
}

// Once deposited, the commune may be new to the general base, so the list is read again before it
// is shown. Clearing the shared choice then says that no commune is being worked on.
void Fmanip::commune_deposee() {
  charge_comsauve();
  montre_extraction(true);
  m_.commune_choisie.clear();
}

// Only brings the extraction controls back. Nothing is read or written until one of them is used.
void Fmanip::Btnautre_Click() { montre_extraction(true); }

void Fmanip::Btnvider_Click() {
  // An empty base is turned away before the comparison, which would be long and find nothing.
  if (m_.compte_actes() == 0) {
    app().MsgBox(S("Vider quoi?? votre base transitoire est vide d'actes!!Pas possible de voir ça!!"), vbInformation);
    return;
  }
  // An act being typed would go with the base: it is stored first.
  if (!demarrage::refus_acte_en_cours(m_, demarrage::RefusActeEnCours::autre_chose, &app()).isEmpty()) return;
  // Acts found nowhere else, and changes the general base lacks: both bases read whole, seconds on a
  // big base, under a window that says so; it is gone before the question.
  administration::Pertes pertes;
  const CountedFiles comptes = deux_bases();
  {
    demarrage::MessageAttente attente(app(), S("Vider la base en cours"),
                                      administration::generale_ouverte(m_)
                                          ? S("Comparaison de la base en cours avec la base générale")
                                          : S("Lecture de la base en cours"));
    pertes = administration::pertes_au_vidage(m_);
  }
  if (!confirme_perte(pertes, S("la base en cours"), S("le vidage de la base"))) return;
  // Once the user has said yes: the windows settled (an act then on screen refuses the emptying), then closed.
  if (!demarrage::prepare_changement_base(app(), m_, demarrage::TablesDeTravail::perdues)) return;
  // The other windows close before the base file is replaced, so none goes on showing acts that
  // are about to go. This one stays to finish the work.
  demarrage::ferme_fenetres_sur_base(app(), this);
  {
    demarrage::MessageAttente attente(app(), S("Vider la base en cours"), S("Patience!! Traitement en cours!!!"));
    // Counted again with the local base held against other writers up to its replacement, and the general
    // base against those that would take an act from it: what another program wrote since the question is
    // named before anything goes, the bases still held, so that this count is final.
    demarrage::GesteTenu geste(m_);
    // The holds are released before the message box, because the box waits for the user and other
    // programs should not wait with it. The added sentence goes ahead of the technical detail,
    // where the user reads it first.
    const auto refus = [&](const DbError& e) {
      geste.release();
      attente.ferme();
      message(DbError::beforeDetail(e.message(),
                                    vbCrLf() + S("Rien n'a été vidé : la base en cours n'a pas été modifiée.")));
    };
    // The general base's pointer stays null when that base is not open, and the count below is
    // then given a null base. The local one is set on every path that goes past the try.
    FileHold* locale = nullptr;
    FileHold* generale = nullptr;
    try {
      // If the second hold fails, the handler releases the first, so neither base is left held.
      locale = &geste.hold(m_.chemin_base_releves(), FileHold::Mode::Write);
      if (administration::generale_ouverte(m_)) generale = &geste.hold(m_.base_generale->path(), FileHold::Mode::Read);
    } catch (const DbError& e) {
      refus(e);
      return;
    }
    const bool oui = geste.confirmAgain(comptes, [&] {
      const administration::Pertes q =
          administration::pertes_au_vidage(m_, locale->base(), generale ? &generale->base() : nullptr);
      // The user is asked again only when the new count goes beyond the first answer. If the
      // losses accepted were three acts and the same three are found, the emptying goes on without
      // a word; a fourth act written meanwhile brings the question back.
      if (demarrage::deja_acceptees(q, pertes)) return true;
      attente.ferme();
      if (!confirme_perte(q, S("la base en cours"), S("le vidage de la base"))) return false;
      attente.ouvre(S("Vider la base en cours"), S("Patience!! Traitement en cours!!!"));
      return true;
    });
    // A "Non" here ends the holds with the block, and the local base keeps its acts.
    if (!oui) return;
    // A program still reading the base would keep it from being replaced: refused now, as a writer is.
    try {
      locale->takeWhole();
    } catch (const DbError& e) {
      refus(e);
      return;
    }
    // Refused before the copy (no sound template): the base stays, open again as it was.
    administration::reinitialise_base_locale(m_);
    // The window shows the extraction again (the communes' list) while the wait window is up.
    base_videe();
  }
}

// The list's text is cleared as well as the shared choice, so that a click on an extraction cannot
// take up the commune just removed.
void Fmanip::base_videe() {
  montre_extraction(true);
  Listecom.setText(QString());
  m_.commune_choisie.clear();
}

void Fmanip::Btndecompresser_Click() {
  // The box opens for a success as well as a failure, since message_archive puts either outcome
  // into words.
  app().MsgBox(administration::message_archive(administration::decompresse_archive_mere(m_)), vbInformation);
}

// The import is driven by two callbacks: one asks about the losses, the other settles the open
// windows. Either can stop it by returning false. The final message comes after the progress
// window has gone.
void Fmanip::Btnimportint_Click() {
  if (!demarrage::exige_base(app(), m_)) return;
  administration::BilanImport bilan;
  {
    revision::ProgressionFenetre attente(app());
    attente.ouvre(S("Import base-mère"), QString());
    // Once the user has said yes, before any table is replaced, the windows settle into the working tables
    // that the import leaves (a "Non" leaves every file as it was; a window's refusal stops the import);
    // once replaced, they close.
    bilan = administration::importe_base_mere(
        m_, attente,
        [&](const administration::Pertes& p, bool tenue) {
          // The progress window is not reopened after the answer; the second callback does so once
          // the windows have settled.
          attente.ferme();
          return confirme_perte(p, S("la base en cours"), S("l'import"), tenue);
        },
        [&] {
          attente.ferme();
          // Settling may itself show something to the user, hence the progress window closed just
          // before. It reopens only if the import is to go on.
          const bool pret = app().settleForms();
          if (pret) attente.ouvre(S("Import base-mère"), QString());
          return pret;
        });
    // Nothing imported (no file, or refused), nothing changed: the windows and the summary shown stay true.
    if (bilan.faite() && !bilan.recus.empty()) {
      demarrage::ferme_fenetres_sur_base(app(), this);
      // A local base that now holds a commune is transferred, not extracted into.
      montre_extraction(!m_.base_ouverte() || m_.compte_actes() == 0);
    }
  }
  message(administration::message_import(bilan));
}

void Fmanip::Btnbasemere_Click() {
  if (!demarrage::prepare_changement_base(app(), m_, demarrage::TablesDeTravail::perdues,
                                          demarrage::RefusActeEnCours::base_totale))
    return;
  // An earlier export that stopped before emptying the local base is finished, or let go, first.
  if (demarrage::propose_fin_export(app(), m_)) {
    demarrage::ferme_fenetres_sur_base(app(), this);
    base_videe();
    return;
  }
  vide_releveurs();
  // The three boxes of the main menu guide the choice of the export's destination. They count as
  // unticked when the menu is not loaded, which avoids opening it just to read them; the value 1
  // is a ticked box.
  bool c19 = false, c23 = false, c87 = false;
  if (app().isLoaded<Fmenu>()) {
    Fmenu& menu = app().form<Fmenu>();
    c19 = menu.C19.value() == 1;
    c23 = menu.C23.value() == 1;
    c87 = menu.C87.value() == 1;
  }
  revision::ProgressionFenetre p(app());
  // The losses are confirmed from inside the export, because the question names the file that it
  // is about to write.
  const auto r =
      administration::exporte_base_mere(m_, p, &app().dialogs(), administration::destination_export(m_, c19, c23, c87),
                                        [this](const administration::Pertes& pertes, const QString& fichier) {
                                          return confirme_perte(pertes, S("le fichier ") + fichier, S("l'export"));
                                        });
  if (r.faite()) {
    demarrage::ferme_fenetres_sur_base(app(), this);
    base_videe();
  }
  message(r.message);
}

// Leaves for a fresh main menu. The years locked by Bntajoutcat are unlocked first, in case the
// same window is shown again.
void Fmanip::Btnfermer_Click() {
  Adeb.setLocked(false);
  Afin.setLocked(false);
  // Unload may destroy this window, so everything needed afterwards is taken beforehand: the
  // application, the module and whether the local base is empty. No member may be used after that
  // call.
  Application& a = app();
  ModulePartage& m = m_;
  const bool vide = m.compte_actes() == 0;
  Unload();
  // With an empty local base the reloaded menu chooses no département: the general base closes.
  if (vide && administration::generale_ouverte(m)) m.base_generale->close();
  // A menu still loaded is unloaded first, so that Show loads it again and it reflects the bases
  // as they now are.
  if (a.isLoaded<Fmenu>()) a.form<Fmenu>().Unload();
  a.form<Fmenu>().Show();
}

// Prepares a partial extraction without copying any act: it checks, records the commune, and opens
// the pane with the categories found for it. The tests run in order and the first refusal is the
// one shown. The copy waits for Bntajoutcat.
void Fmanip::Btnextractpartiel_Click() {
  QString refus = administration::refus_deux_communes(m_);
  if (refus.isEmpty()) refus = demarrage::refus_acte_en_cours(m_, demarrage::RefusActeEnCours::base_totale);
  // A text that names no commune is refused as an empty one: nothing else would say which to take.
  const QString code = refus.isEmpty() ? administration::code_de_l_item(m_, Listecom.text()) : QString();
  if (refus.isEmpty() && code.isEmpty()) refus = S("Sélectionner une commune à extraire!!!");
  if (refus.isEmpty()) {
    m_.commune_choisie = code;
    // The code is kept apart from the list, so that Bntajoutcat extracts the commune for which the
    // categories were listed, even if the list's text changes meanwhile.
    commune_partielle_ = code;
    Lcom.setCaption(Listecom.text());
    for (TextBox* t : {&Adeb, &Afin}) t->setText(QString());
    listecat.setText(QString());
    Fpartiel.setVisible(true);
    listecat.clearList();
    const QStringList categories = administration::categories_generales(m_, administration::motif_de_commune(code));
    for (const QString& c : categories) listecat.addItem(c);
    if (categories.isEmpty()) {
      // The question marks are escaped because two of them followed by an exclamation mark form a
      // trigraph, which some language modes replace by another character.
      refus = S("extraire quoi\?\?!! Aucune commune n'est sélectionnée!! Bref je passe!!");
      Fpartiel.setVisible(false);
    }
  }
  message(refus);
}

void Fmanip::Bntajoutcat_Click() {
  // Each year is locked as soon as it passes its check.
  QString refus = administration::refus_categorie(listecat.text());
  if (refus.isEmpty()) {
    // With a good first year and a bad last one, the first is locked and the second stays open, so
    // only the wrong field is left to correct. The locks last after the extraction too, which
    // keeps the same years for the next category; Btnfermer_Click removes them.
    refus = administration::refus_annee_debut(Adeb.text());
    if (refus.isEmpty()) Adeb.setLocked(true);
  }
  if (refus.isEmpty()) {
    refus = administration::refus_annee_fin(Afin.text());
    if (refus.isEmpty()) Afin.setLocked(true);
  }
  if (refus.isEmpty()) {
    revision::ProgressionFenetre attente(app());
    attente.ouvre(S("Extraction partielle d'une commune"), S("Extraction ") + Listecom.text() + S(" en cours"));
    refus =
        administration::extraction_partielle(m_, commune_partielle_, listecat.text(), Adeb.text(), Afin.text(), attente)
            .echec();
    if (refus.isEmpty())
      attente.etape(S("comptage des actes pour affichage de la situation de la commune en cours!!!"));
  }
  message(refus);
}

// Replaces the commune for the span of years recorded with the local base, not one typed here. The
// pane serves as a display: its list is locked and its button hidden while the years and the
// current category are shown.
void Fmanip::Btnrempart_Click() {
  QString refus = administration::refus_deux_communes(m_);
  if (refus.isEmpty()) refus = demarrage::refus_acte_en_cours(m_, demarrage::RefusActeEnCours::base_totale);
  if (refus.isEmpty()) {
    Fpartiel.setVisible(true);
    listecat.setLocked(true);
    Bntajoutcat.setVisible(false);
    const auto [de, a] = administration::etendue_enregistree(m_);
    Adeb.setText(de);
    Afin.setText(a);
    Fbig.setVisible(false);
    // Lets the pane be painted before the count, which keeps the window busy.
    app().doEvents();
    // A span that is not two years leaves the pane as it stands.
    refus = administration::refus_etendue(de, a);
    administration::Pertes pertes;
    const CountedFiles comptes = deux_bases();
    // The years are trimmed here exactly as for the replacement below, so that the losses counted
    // belong to the span that is replaced.
    if (refus.isEmpty()) pertes = administration::perdus_au_remplacement_partiel(m_, Trim(de), Trim(a));
    // A refused span counts as confirmed so that no question is asked and the "Non" branch is
    // skipped. The work below also tests the refusal, so neither block runs and only the message
    // is shown.
    const bool confirme = !refus.isEmpty() || confirme_perte(pertes, S("la base générale"), S("le remplacement"));
    if (!confirme) {
      // "Non": the pane as it was before the click, nothing written.
      Bntajoutcat.setVisible(true);
      listecat.setLocked(false);
      Fpartiel.setVisible(false);
    }
    if (refus.isEmpty() && confirme) {
      // The wait window once the question is answered, for the work alone.
      const QString titre = S("Suppression et intégration des actes et des individus en cours"),
                    texte = S("Opération en cours!!");
      revision::ProgressionFenetre attente(app());
      attente.ouvre(titre, texte);
      // The losses are moved into the question, so pertes must not be read after this line.
      administration::QuestionPerte question = question_remplacement(std::move(pertes), comptes, attente, titre, texte);
      const demarrage::IssuePasse issue = administration::remplacement_partiel(
          m_, Trim(de), Trim(a), attente,
          [this](const QString& c) {
            // Shows the category being worked on; the events are processed at once, or the display
            // would not follow the loop.
            listecat.setText(c);
            app().doEvents();
          },
          &question);
      refus = issue.echec();
      // The pane is put back whether the replacement was done or failed. The list of communes
      // changes only if it was done.
      Bntajoutcat.setVisible(true);
      listecat.setLocked(false);
      Fpartiel.setVisible(false);
      if (issue.faite()) commune_deposee();
    }
  }
  message(refus);
}

// The result starts as "N" and becomes "OK" only when the check has nothing to report, so an early
// exit would count as a failure. Each message gets its own box, and transfert_type then reads the
// result.
void Fmanip::controle_fmanip() {
  resultat_controle = QStringLiteral("N");
  const QStringList messages = administration::controle_type_annees(liac.text(), debut.text(), fin.text());
  for (const QString& t : messages) app().MsgBox(t, vbInformation);
  if (messages.isEmpty()) resultat_controle = QStringLiteral("OK");
}

void Fmanip::Btnajoutactes_Click() { transfert_type(false); }
void Fmanip::Btnremplactes_Click() { transfert_type(true); }

// Adds or replaces the acts of one type for a span of years. Only a replacement counts losses and
// asks about them; an addition goes straight to the work.
void Fmanip::transfert_type(bool remplace) {
  controle_fmanip();
  if (resultat_controle != QLatin1String("OK")) {
    app().MsgBox(S("Les trois champs doivent contenir une valeur et de préférence les bonnes!!!"), vbInformation);
    return;
  }
  // The fields are copied once, so the count and the transfer work on the same values, and because
  // the fields are emptied after a success.
  const QString type = liac.text().left(1), de = debut.text(), a = fin.text();
  administration::Pertes pertes;
  const CountedFiles comptes = deux_bases();
  if (remplace) {
    pertes = administration::perdus_au_remplacement_par_type(m_, type, de, a);
    if (!confirme_perte(pertes, S("la base générale"), S("le remplacement"))) return;
  }
  demarrage::IssuePasse issue;
  {
    const QString titre = (remplace ? S("Remplacement des actes ") : S("Ajout des actes ")) + liac.text() +
                          S(" dans la base générale access");
    const QString texte = remplace ? S("Effacement des actes et des individus dans la base générale access en cours")
                                   : S("Ajout des actes en cours");
    revision::ProgressionFenetre attente(app());
    attente.ouvre(titre, texte);
    administration::QuestionPerte question = question_remplacement(std::move(pertes), comptes, attente, titre, texte);
    // The question exists in both cases but is handed over only for a replacement; an addition
    // gets a null pointer.
    issue = administration::transfert_par_type(m_, remplace, type, de, a, attente, remplace ? &question : nullptr);
    if (issue.faite()) {
      attente.etape(remplace ? S("Affichage de la situation après ce remplacement")
                             : S("Affichage de la situation après cet ajout"));
      // The types are read again because the transfer may have changed what the local base holds.
      // The years go with them, so the next transfer starts from a new choice.
      liac.clear();
      for (const QString& t : administration::types_locaux(m_)) liac.addItem(t);
      debut.setText(QString());
      fin.setText(QString());
    }
  }
  // The emptied fields are painted before the box opens over them.
  app().doEvents();
  // "Non" to the question asked again: nothing written, nothing more to tell.
  if (issue.faite())
    message(remplace ? S("Opération de remplacement terminée!!") : S("Opération d'ajout terminée!!"));
  else
    message(issue.message);
}
// This handler and the four after it only pass the application and the module on; the work and its
// messages belong to the functions called.
void Fmanip::Btncoherence_Click() { controles::coherence_preparation(app(), m_, LanceurCoherence::administration); }
void Fmanip::Btnintegrite_Click() { controles::integrite_preparation(app(), m_); }
void Fmanip::btnconcatcom_Click() { controles::commentaires_preparation(app(), m_); }
void Fmanip::Btnphotos_Click() { administration::Btnphotos(app(), m_); }
void Fmanip::Btnrecon_Click() { administration::Btnrecon(app(), m_); }

namespace administration {
// The two callbacks outlive this function, so they copy pointers instead of referring to its
// parameters. The application and the module must last as long as the registration. The link
// montre_manip lets another window open this one without knowing its class.
void enregistre_fmanip(Application& app, ModulePartage& m) {
  Application* pa = &app;
  ModulePartage* pm = &m;
  app.registerForm<Fmanip>([pa, pm] { return std::make_unique<Fmanip>(*pa, *pm); });
  m.liaisons.montre_manip = [pa] { pa->form<Fmanip>().Show(); };
}
}  // namespace administration
