#include "administration/fentraide.h"

#include "administration/entraide.h"
#include "administration/pertes.h"
#include "demarrage/commun.h"
#include "demarrage/module.h"
#include "plateforme/donnees/recordset.h"
#include "plateforme/texte/litteral.h"
#include "plateforme/texte/vb.h"

using namespace vb;

namespace {
Font police(const char* nom, double taille, bool gras = false, bool italique = false) {
  return Font{QString::fromUtf8(nom), taille, gras, italique};
}
constexpr Color kOrangeClair = 0x0080C0FF, kRougeClair = 0x00C0C0FF, kJauneClair = 0x00C0FFFF, kVertClair = 0x00C0FFC0,
                kRouge = 0x000000FF;
}  // namespace

Fentraide::Fentraide(Application& app, ModulePartage& m) : Form(app, QStringLiteral("Fentraide")), m_(m) {
  setCaption(S("Gestion des bases entraides"));
  // A child window like the others: "Fermer" is its way out.
  controlBox = false;
  setWidth(15510);
  setHeight(9240);
  Ltitre.move(0, 0, 15495, 495);
  Ltitre.setCaption(S("Gestion des bases entraide"));
  Ltitre.setAlignment(2);
  Ltitre.setFont(police("Times New Roman", 21.75, true, true));
  Ltitre.setBackColor(kOrangeClair);
  Label5.move(240, 720, 1455, 255);
  Label5.setCaption(S("Code commune"));
  Label5.setFont(police("Times New Roman", 9.75, true));
  codecommune.move(1800, 600, 1215, 375);
  codecommune.setEnabled(false);
  codecommune.setFont(police("Times New Roman", 12, true));
  codecommune.setBackColor(kRougeClair);
  Label6.move(3120, 720, 2895, 255);
  Label6.setCaption(S("Type acte - si rien = tous les actes"));
  Label6.setFont(police("Times New Roman", 9.75, true));
  typacte.move(6000, 600, 615, 375);
  typacte.setFont(police("Times New Roman", 12, true));
  typacte.setBackColor(kRougeClair);
  btnchercher.move(10920, 600, 2775, 615);
  btnchercher.setCaption(S("Voir la situation"));
  btnchercher.setFont(police("Times New Roman", 18, true));
  Btnfermer.move(14160, 720, 1215, 375);
  Btnfermer.setCaption(S("Fermer"));
  Btnfermer.setFont(police("Times New Roman", 12, true));
  Label1.move(120, 1200, 2895, 255);
  Label1.setCaption(S("Actes de la base en cours"));
  Label1.setForeColor(kRouge);
  Label1.setFont(police("Times New Roman", 12, true));
  nbaeco.move(5760, 1170, 855, 285);
  nbaeco.setAlignment(1);
  nbaeco.setBackColor(kJauneClair);
  Label4.move(6720, 1200, 615, 255);
  Label4.setCaption(S("acte(s)"));
  Label2.move(8280, 1200, 2655, 255);
  Label2.setCaption(S("Actes de la base entraide"));
  Label2.setForeColor(kRouge);
  Label2.setFont(police("Times New Roman", 12, true));
  nbaent.move(13800, 1170, 855, 285);
  nbaent.setAlignment(1);
  nbaent.setBackColor(kJauneClair);
  Label3.move(14760, 1200, 615, 255);
  Label3.setCaption(S("acte(s)"));
  Listencours.move(0, 1515, 7335, 7665);
  Listencours.setBackColor(kVertClair);
  Listentraide.move(8160, 1515, 7335, 7665);
  Listentraide.setMultiSelect(ListBox::Extended);
  Listentraide.setBackColor(kOrangeClair);
  btnbcbe.move(7320, 2280, 855, 450);
  btnbcbe.setCaption(S("--->"));
  btnbcbe.setFont(police("Gill Sans Ultra Bold", 15.75));
  btnbebc.move(7320, 3120, 855, 405);
  btnbebc.setCaption(S("<---"));
  btnbebc.setFont(police("Gill Sans Ultra Bold", 15.75, false, true));
  Btnsupent.move(7320, 4560, 855, 735);
  Btnsupent.setCaption(S("Sup --->"));
  Btnsupent.setFont(police("Gill Sans Ultra Bold", 14.25));
  btnsupenc.move(7320, 5760, 855, 735);
  btnsupenc.setCaption(S("Sup <---"));
  btnsupenc.setFont(police("Gill Sans Ultra Bold", 14.25));
  montre_boutons(false, false);

  static const BindingTable<Fentraide> liaisons = {
      BIND(Fentraide, btnchercher, Click, btnchercher_Click), BIND(Fentraide, typacte, Change, typacte_Change),
      BIND(Fentraide, Listencours, Click, Listencours_Click), BIND(Fentraide, Listentraide, Click, Listentraide_Click),
      BIND(Fentraide, btnbcbe, Click, btnbcbe_Click),         BIND(Fentraide, btnbebc, Click, btnbebc_Click),
      BIND(Fentraide, Btnsupent, Click, Btnsupent_Click),     BIND(Fentraide, btnsupenc, Click, btnsupenc_Click),
      BIND(Fentraide, Btnfermer, Click, Btnfermer_Click),
  };
  bind(liaisons);
}

void Fentraide::Form_Load() {
  demarrage::centre_fenetre(*this, 9810, 15750);
  // With no act in the local base there is no commune to read: the code stays empty.
  Recordset& actes = *m_.table_actes;
  actes.moveFirst();
  codecommune.setText(actes.eof() ? QString() : Trim(actes.text(QStringLiteral("comacte"))));
}

// The mutual-help file is no longer held once the window is gone.
void Fentraide::Form_Unload(int&) { administration::ferme_base_entraide(m_); }

void Fentraide::montre_boutons(bool local, bool entraide) {
  btnbcbe.setVisible(local);
  btnsupenc.setVisible(local);
  btnbebc.setVisible(entraide);
  Btnsupent.setVisible(entraide);
}

void Fentraide::typacte_Change() {
  const QString majuscules = UCase(typacte.text());
  if (majuscules != typacte.text()) typacte.setText(majuscules);
}

void Fentraide::Listencours_Click() { montre_boutons(true, false); }
void Fentraide::Listentraide_Click() { montre_boutons(false, true); }
void Fentraide::btnsupenc_Click() { montre_boutons(false, false); }
void Fentraide::Btnfermer_Click() { Unload(); }

void Fentraide::btnchercher_Click() {
  const auto o = administration::ouvre_base_entraide(m_, codecommune.text());
  if (!o.base) {
    app().MsgBox(o.erreur, vbInformation);
    return;
  }
  const QString type = typacte.text();
  type_liste_ = type;
  // Both lists read whole: seconds on big bases.
  demarrage::MessageAttente attente(app(), S("Message d'attente"), S("Patience!! Chargement en cours!!!"));
  // The lists shown before go first: the new ones are not read beside them.
  Listentraide.clear();
  Listencours.clear();
  auto remplit = [&](ListBox& liste, TextBox& compte, Database& base, const QString& colonne) {
    liste.setItems(administration::lignes_situation(base, colonne, codecommune.text(), type));
    compte.setText(QString::number(liste.listCount()));
  };
  remplit(Listentraide, nbaent, *o.base, QStringLiteral("lieueven"));
  remplit(Listencours, nbaeco, *m_.base_en_cours, QStringLiteral("comacte"));
}

void Fentraide::retire_ligne(ListBox& liste, TextBox& compte) {
  liste.removeItem(liste.listIndex());
  compte.setText(QString::number(liste.listCount()));
}

void Fentraide::ajoute_ligne(ListBox& liste, TextBox& compte, Database& base, const QString& colonne,
                             const QString& clef) {
  // Listed as "Voir la situation" lists it, or not at all (an event elsewhere, another type).
  const QString ligne = administration::ligne_situation_de(base, colonne, codecommune.text(), type_liste_, clef);
  if (ligne.isEmpty()) return;
  // In key order: the lines begin with the type, year and number of their keys; the first line that
  // does not come before it, found by halves in a list of the whole commune.
  const QStringView debut = QStringView(ligne).left(9);
  int i = 0, fin = liste.listCount();
  while (i < fin) {
    const int milieu = i + (fin - i) / 2;
    const QString l = liste.list(milieu);
    if (QStringView(l).left(9) < debut)
      i = milieu + 1;
    else
      fin = milieu;
  }
  liste.addItem(ligne, i);
  compte.setText(QString::number(liste.listCount()));
}

// After a move, the lines of the moved act alone change: the lists are not read again.
void Fentraide::btnbcbe_Click() {
  QString clef;
  const auto r = administration::depose_acte(m_, codecommune.text(), Listencours.text(), &clef);
  if (!r.message.isEmpty()) app().MsgBox(r.message, vbInformation);
  // Not moved: the window stays on the same line, its buttons there, to try again.
  if (!r.faite()) return;
  retire_ligne(Listencours, nbaeco);
  if (const auto o = administration::ouvre_base_entraide(m_, codecommune.text()); o.base)
    ajoute_ligne(Listentraide, nbaent, *o.base, QStringLiteral("lieueven"), clef);
  montre_boutons(false, false);
}

void Fentraide::btnbebc_Click() {
  QString clef;
  const auto r = administration::reprend_acte(m_, codecommune.text(), Listentraide.text(), &clef);
  if (!r.message.isEmpty()) app().MsgBox(r.message, vbInformation);
  if (!r.faite()) return;
  retire_ligne(Listentraide, nbaent);
  ajoute_ligne(Listencours, nbaeco, *m_.base_en_cours, QStringLiteral("comacte"), clef);
  montre_boutons(false, false);
}

void Fentraide::Btnsupent_Click() {
  const auto r = administration::supprime_acte_entraide(
      m_, codecommune.text(), Listentraide.text(), [this](const administration::Pertes& p, bool tenue) {
        // The base named by its file: each département has its own.
        const auto quoi = administration::base_entraide_de(codecommune.text());
        const QString ou = S("la base entraide ") + (quoi ? m_.chemin(quoi->fichier) : QString());
        return tenue ? demarrage::confirme_perte_tenue(app(), m_, p, ou, S("la base générale"),
                                                       S("le bouton « Sup ---> »"))
                     : administration::confirme_perte(app(), m_, p, ou, S("la base générale"),
                                                      S("le bouton « Sup ---> »"));
      });
  // Not deleted ("Non" to the question, or refused): the window stays as it was, its line chosen and its buttons
  // shown.
  if (!r.message.isEmpty()) app().MsgBox(r.message, vbInformation);
  if (!r.faite()) return;
  retire_ligne(Listentraide, nbaent);
  montre_boutons(false, false);
}

namespace administration {
void enregistre_fentraide(Application& app, ModulePartage& m) {
  Application* pa = &app;
  ModulePartage* pm = &m;
  app.registerForm<Fentraide>([pa, pm] { return std::make_unique<Fentraide>(*pa, *pm); });
  m.liaisons.montre_entraide = [pa] { pa->form<Fentraide>().Show(); };
}
}  // namespace administration
