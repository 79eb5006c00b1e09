/*
 * Builds the correction window, works out which commune it shows, and sends each button on to a
 * review or a tool. The constructor places the controls and ties the clicks to the methods through
 * one table; Form_Load then reads the ticked boxes of Fmenu and the first act of the base to fill
 * the titles. The review buttons open Fmisajou on one field, while the long tools get the shared
 * ModulePartage and a wait window that lives as long as the handler. The handlers read nothing
 * that Form_Load stored, so they also work when it stopped early.
 */
#include "corrections/fcorrect.h"

#include "controles/lanceurs.h"
#include "corrections/deplacements.h"
#include "corrections/extractions.h"
#include "corrections/lieux.h"
#include "corrections/moulinette.h"
#include "corrections/outils.h"
#include "corrections/retypage.h"
#include "demarrage/commun.h"
#include "demarrage/domaine.h"
#include "demarrage/fmenu.h"
#include "demarrage/frestaur.h"
#include "demarrage/module.h"
#include "demarrage/tables_actes.h"
#include "plateforme/donnees/recordset.h"
#include "plateforme/texte/vb.h"
#include "revision/fmisajou.h"
#include "revision/passe.h"
#include "revision/progression.h"

using namespace vb;

namespace corrections {

// With 19 and 87 both ticked the answer is 19, Corrèze. The default result has an empty code,
// which Form_Load tests to stop before it looks for an act.
Departement departement_coche(bool c23, bool c19, bool c87) {
  if (c23) return {QStringLiteral("23"), QStringLiteral("Creuse")};
  if (c19) return {QStringLiteral("19"), QStringLiteral("Corrèze")};
  if (c87) return {QStringLiteral("87"), QStringLiteral("Haute-Vienne")};
  return {};
}

// The empty name is dealt with first because at(0) needs at least one character. H and Y count as
// vowels here, so "Hautefort" takes "d'", while "Évaux" takes "de ".
QString titre_commune(const QString& libelle, const QString& code) {
  if (libelle.isEmpty()) return QStringLiteral("Correction de la commune ") + code;
  // Exact capitals only: "É" or a lower-case vowel takes "de ".
  if (QStringLiteral("AEIOUYH").contains(libelle.at(0)))
    return QStringLiteral("Correction de la commune d'") + libelle + QStringLiteral(" - ") + code;
  return QStringLiteral("Correction de la commune de ") + libelle + QStringLiteral(" - ") + code;
}

}  // namespace corrections

Fcorrect::Fcorrect(Application& app, ModulePartage& m) : Form(app, QStringLiteral("Fcorrect")), m_(m) {
  setCaption(QStringLiteral("Correction et contrôle des actes"));
  controlBox = false;
  minButton = false;
  maxButton = false;
  // Form_Load passes the same width and height to centre_fenetre, height first; change both places
  // together.
  setWidth(11910);
  setHeight(6420);
  Ltitre.move(120, 120, 7335, 375);
  Ltitre.setAlignment(2);
  Ltitre.setFontBold(true);
  Ldep.move(7560, 120, 2895, 375);
  Ldep.setAlignment(2);
  Ldep.setFontBold(true);
  Lcodep.move(10560, 120, 1095, 375);
  Lcodep.setAlignment(2);
  Lcodep.setFontBold(true);
  Aide.move(120, 600, 11535, 1095);
  // affcom is a child of Aide and is placed from its corner: 60 + 11415 = 11475 stays within the
  // 11535 of Aide.
  affcom.move(60, 60, 11415, 975);
  affcom.setMultiLine(true);
  affcom.setScrollBars(true);

  Fverif.setCaption(QStringLiteral("Vérifications et corrections"));
  Fverif.move(120, 1800, 5775, 3615);
  const int h = 495;
  // Gives a button its caption and place, all at the one height h. The captions hold accents,
  // hence fromUtf8. The positions count from the frame that owns the button: the last of the first
  // row ends at 4620 + 1035 = 5655, inside the 5775 of Fverif.
  auto place = [h](CommandButton& b, const char* texte, int x, int y, int l) {
    b.setCaption(QString::fromUtf8(texte));
    b.move(x, y, l, h);
  };
  place(Btnqualite, "qualités", 120, 360, 1035);
  place(Btnoms, "noms", 1245, 360, 1035);
  place(Btnprenom, "prénoms", 2370, 360, 1035);
  place(Btnsurnom, "surnoms", 3495, 360, 1035);
  place(Btnages, "âges", 4620, 360, 1035);
  place(Btnlibredom, "Libredom", 120, 1080, 1305);
  place(Btnlibrenais, "Librenais", 1530, 1080, 1305);
  place(Btnlibredcd, "Libredcd", 2940, 1080, 1305);
  place(Btnlibreori, "Libreori", 4350, 1080, 1305);
  place(Btncomind, "Commentaires individus", 120, 1800, 2715);
  place(Btnotes, "Notes", 120, 2520, 1755);
  place(Btncomact, "Commentaires actes", 1980, 2520, 1755);
  place(Btnotaire, "Notaire", 3840, 2520, 1815);

  Foutils.setCaption(QStringLiteral("Outils"));
  // The right edge is 6000 + 5655 = 11655, the same as for Lcodep, Aide and Btnfermer; widening
  // one breaks the alignment unless the others follow.
  Foutils.move(6000, 1800, 5655, 3615);
  place(Btnmajuscules, "Mise en majuscule des noms", 120, 360, 1755);
  place(Btnmajages, "Formatage âges", 1980, 360, 1695);
  place(Btnchange, "D <--> S et B <--> N", 3780, 360, 1755);
  place(Btn87000, "Actes-->87000", 120, 1080, 1755);
  place(Btntemauto, "Temoins auto", 1980, 1080, 1695);
  place(Btnveuvage, "Veuvages Décès", 3780, 1080, 1755);
  place(Btn19000, "Actes-->19000", 120, 1800, 1755);
  place(Btndivers, "Moulinettes diverses", 120, 2520, 2655);
  place(Btnexchte, "Extractions diverses", 2880, 2520, 2655);
  Btnfermer.setCaption(QStringLiteral("Fermer"));
  Btnfermer.move(9840, 5520, 1815, 435);

  // Built once, at the first construction, and shared by later windows: the lines name members of
  // the class, not of one object, and bind attaches them to this window. A new button needs its
  // line here for its click to reach a method.
  static const BindingTable<Fcorrect> liaisons = {
      BIND(Fcorrect, Btnqualite, Click, Btnqualite_Click),
      BIND(Fcorrect, Btnoms, Click, Btnoms_Click),
      BIND(Fcorrect, Btnprenom, Click, Btnprenom_Click),
      BIND(Fcorrect, Btnsurnom, Click, Btnsurnom_Click),
      BIND(Fcorrect, Btnages, Click, Btnages_Click),
      BIND(Fcorrect, Btnlibredom, Click, Btnlibredom_Click),
      BIND(Fcorrect, Btnlibrenais, Click, Btnlibrenais_Click),
      BIND(Fcorrect, Btnlibredcd, Click, Btnlibredcd_Click),
      BIND(Fcorrect, Btnlibreori, Click, Btnlibreori_Click),
      BIND(Fcorrect, Btncomind, Click, Btncomind_Click),
      BIND(Fcorrect, Btnotes, Click, Btnotes_Click),
      BIND(Fcorrect, Btncomact, Click, Btncomact_Click),
      BIND(Fcorrect, Btnotaire, Click, Btnotaire_Click),
      BIND(Fcorrect, Btnmajuscules, Click, Btnmajuscules_Click),
      BIND(Fcorrect, Btnmajages, Click, Btnmajages_Click),
      BIND(Fcorrect, Btnchange, Click, Btnchange_Click),
      BIND(Fcorrect, Btn87000, Click, Btn87000_Click),
      BIND(Fcorrect, Btn19000, Click, Btn19000_Click),
      BIND(Fcorrect, Btntemauto, Click, Btntemauto_Click),
      BIND(Fcorrect, Btnveuvage, Click, Btnveuvage_Click),
      BIND(Fcorrect, Btndivers, Click, Btndivers_Click),
      BIND(Fcorrect, Btnexchte, Click, Btnexchte_Click),
      BIND(Fcorrect, Btnfermer, Click, Btnfermer_Click),
  };
  bind(liaisons);
}

void Fcorrect::Form_Load() {
  demarrage::centre_fenetre(*this, 6420, 11910);
  bool c23 = false, c19 = false, c87 = false;
  // Without a loaded Fmenu the three flags stay false and the load ends in the message below. Only
  // the value 1 counts as ticked.
  if (app().isLoaded<Fmenu>()) {
    Fmenu& menu = app().form<Fmenu>();
    c23 = menu.C23.value() == 1;
    c19 = menu.C19.value() == 1;
    c87 = menu.C87.value() == 1;
  }
  const corrections::Departement d = corrections::departement_coche(c23, c19, c87);
  // The load ends here with the titles and both commune fields unset; the window itself is not
  // unloaded.
  if (d.code.isEmpty()) {
    app().MsgBox(QStringLiteral("Vous n'avez pas sélectionné de département!! Tans pis pour vous, je n'afficherais "
                                "aucune commune à récupérer!!! "),
                 vbInformation);
    return;
  }
  Lcodep.setCaption(d.code);
  Ldep.setCaption(d.nom);
  // premier_acte is given the base alone, so the ticked département plays no part in the choice of
  // the act. In a base without acts the département captions are already set and the commune title
  // stays blank.
  const auto premier = demarrage::premier_acte(*m_.base_en_cours);
  if (!premier) return;
  code_commune_courante = domaine::CleActe{premier->clef}.commune();
  // The seek moves the current record of the table shared through m_. noMatch has to be asked
  // before the name is read, since a failed seek leaves no record to read; the empty name then
  // makes titre_commune fall back on the code.
  m_.table_commune->seek(QStringLiteral("="), {Value(code_commune_courante)});
  libelle_commune = m_.table_commune->noMatch() ? QString() : m_.table_commune->text(QStringLiteral("libelle"));
  Ltitre.setCaption(corrections::titre_commune(libelle_commune, code_commune_courante));
}

using revision::ChampRevue;

// The twelve one-field reviews share the Fmisajou window, and the ChampRevue value alone tells
// them apart.
void Fcorrect::Btnqualite_Click() { Fmisajou::montre(app(), ChampRevue::Qualite); }
void Fcorrect::Btnoms_Click() { Fmisajou::montre(app(), ChampRevue::Nom); }
void Fcorrect::Btnsurnom_Click() { Fmisajou::montre(app(), ChampRevue::Surnom); }
void Fcorrect::Btnages_Click() { Fmisajou::montre(app(), ChampRevue::Age); }
void Fcorrect::Btnlibredom_Click() { Fmisajou::montre(app(), ChampRevue::Libredom); }
void Fcorrect::Btnlibrenais_Click() { Fmisajou::montre(app(), ChampRevue::Librenais); }
void Fcorrect::Btnlibredcd_Click() { Fmisajou::montre(app(), ChampRevue::Libredcd); }
void Fcorrect::Btnlibreori_Click() { Fmisajou::montre(app(), ChampRevue::Libreori); }
void Fcorrect::Btncomind_Click() { Fmisajou::montre(app(), ChampRevue::Comind); }
void Fcorrect::Btnotes_Click() { Fmisajou::montre(app(), ChampRevue::Notes); }
void Fcorrect::Btncomact_Click() { Fmisajou::montre(app(), ChampRevue::Comact); }
void Fcorrect::Btnotaire_Click() { Fmisajou::montre(app(), ChampRevue::Notaire); }

// First names do not go through Fmisajou: their check has its own launcher, which also needs the
// shared module.
void Fcorrect::Btnprenom_Click() { controles::verification_prenoms(app(), m_); }

void Fcorrect::Btnmajuscules_Click() {
  // p is local, so the wait window object outlasts the whole run and is destroyed when the handler
  // is left, by an exception too. The other tools below follow the same pattern.
  revision::ProgressionFenetre p(app());
  corrections::majuscules_noms(m_, p);
}

void Fcorrect::Btnmajages_Click() {
  revision::ProgressionFenetre p(app());
  corrections::formatage_ages(m_, p);
}

void Fcorrect::Btnchange_Click() {
  revision::ProgressionFenetre p(app());
  corrections::retypage_par_date(m_, p);
}

void Fcorrect::deplace_vers(const char* departement) {
  // Each act moved is committed on its own: seconds when many are marked. The box follows the wait window.
  corrections::BilanDeplacement b;
  {
    // attente lasts until the closing brace; b is declared outside that block so that its message
    // is still there for the box.
    demarrage::MessageAttente attente(app(), QStringLiteral("Transfert des actes sélectionnés"),
                                      QStringLiteral("Patience!! Transfert en cours!!!"));
    b = corrections::deplace_actes_marques(m_, QString::fromLatin1(departement));
  }
  app().MsgBox(b.message, vbInformation);
}

void Fcorrect::Btn87000_Click() { deplace_vers("87"); }
void Fcorrect::Btn19000_Click() { deplace_vers("19"); }

// Opens Frestaur in its Sauvegarde mode; no pass over the base is started from this handler.
void Fcorrect::Btntemauto_Click() { Frestaur::montre(app(), ModeRestaur::Sauvegarde); }

void Fcorrect::Btnveuvage_Click() {
  revision::ProgressionFenetre p(app());
  Application& a = app();
  // Questions to the user go through this callback, which holds the Application and not the
  // window.
  corrections::veuvages_deces(m_, p,
                              [&a](const QString& invite) { return a.InputBoxOrCancel(invite, QStringLiteral("3")); });
}

void Fcorrect::Btnexchte_Click() {
  // The frames stay out of reach while the wait window lets events through.
  struct HorsDePortee {
    Fcorrect& f;
    explicit HorsDePortee(Fcorrect& fc) : f(fc) { bascule(false); }
    // Runs on every way out of the handler, exceptions included. It enables both frames without
    // recalling their earlier state, which is enough as nothing else in this class disables them.
    ~HorsDePortee() { bascule(true); }
    void bascule(bool v) {
      f.Fverif.setEnabled(v);
      f.Foutils.setEnabled(v);
    }
  } garde(*this);
  // Declared after garde, so destroyed before it: the frames come back only once the wait window
  // object is gone.
  revision::ProgressionFenetre p(app());
  corrections::extractions_diverses(m_, p);
}

void Fcorrect::Btndivers_Click() {
  revision::ProgressionFenetre p(app());
  corrections::moulinettes_diverses(m_, p);
}

void Fcorrect::vericom() {
  revision::ProgressionFenetre p(app());
  const QString nom = QStringLiteral("La vérification des termes paroisse et commune n'a pas été faite");
  // nom is the text for a pass that fails. The work reports through q, the progression that passe
  // hands over, rather than through p.
  revision::passe(m_, p, nom, [&](revision::Progression& q) {
    // The namespace must be written out: inside this class the bare name finds the member vericom,
    // which takes no argument.
    const corrections::BilanTermes b = corrections::vericom(m_, q);
    if (!b.trop_longs.isEmpty()) q.information(corrections::rapport_trop_longs(b.trop_longs));
  });
}

// Works from its arguments only: the commune is the one passed in, not code_commune_courante.
QString Fcorrect::misenforme_lieu(QString lieu, const QString& code_commune, const QString& clef) {
  return corrections::misenforme_lieu(m_, lieu, code_commune, clef);
}

void Fcorrect::Btnfermer_Click() { Unload(); }
