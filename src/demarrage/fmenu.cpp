#include "demarrage/fmenu.h"

#include <QDate>
#include <QFileInfo>

#include "demarrage/acte_en_cours.h"
#include "demarrage/base_vide.h"
#include "demarrage/changement_base.h"
#include "demarrage/commun.h"
#include "demarrage/domaine.h"
#include "demarrage/frestaur.h"
#include "demarrage/fsauve.h"
#include "demarrage/index_base.h"
#include "demarrage/module.h"
#include "demarrage/noms_portes.h"
#include "demarrage/notice_actes.h"
#include "demarrage/tables_actes.h"
#include "demarrage/verification.h"
#include "plateforme/fichiers/fichiers.h"
#include "plateforme/ihm/navigateur.h"
#include "plateforme/imprimante/printer.h"
#include "plateforme/texte/vb.h"

using namespace vb;

namespace {

Font police_bouton(double taille = 12) { return Font{QStringLiteral("Times New Roman"), taille, true, true}; }

void bouton(CommandButton& b, const QString& titre, int left, int top, int width, int height) {
  b.setCaption(titre);
  b.move(left, top, width, height);
  b.setFont(police_bouton());
}

void ligne(Line& l, int x1, int y1, int x2, int y2) {
  l.x1 = x1;
  l.y1 = y1;
  l.x2 = x2;
  l.y2 = y2;
  l.borderWidth = 5;
  l.setForeColor(0x000080FF);  // orange
  l.setBackColor(0x00004080);
  l.move(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) + 1, std::abs(y2 - y1) + 1);
}

}  // namespace

Fmenu::Fmenu(Application& app, ModulePartage& m) : Form(app, QStringLiteral("Fmenu")), m_(m) {
  setCaption(QStringLiteral("Relevés des actes pour le compte du TAVORN"));
  controlBox = false;
  setBackColor(0x00004080);  // dark brown
  setWidth(16095);
  setHeight(10005);
  const Color blanc = 0x00FFFFFF;

  // Top row.
  Picture1.move(120, 120, 1800, 1500);
  for (PictureBox* p : {&Picture1, &Picture2, &Picture3, &Picture4, &Picture5}) p->setBackColor(0x0060A0E0);
  Autorisation.move(2100, 240, 3600, 495);
  Autorisation.setFont(Font{QStringLiteral("Times New Roman"), 12, true, true});
  Autorisation.setForeColor(blanc);
  Autorisation.setBackColor(0x00004080);
  bouton(Btnsaisie, QStringLiteral("Saisie des actes"), 6000, 120, 4100, 1500);
  Btnsaisie.setFont(police_bouton(15.75));
  Btnsaisie.setToolTipText(QStringLiteral("En cliquant sur ce bouton, vous atteindrez la saisie des actes"));
  version.move(10400, 240, 3300, 400);
  version.setLocked(true);
  Picture2.move(14100, 120, 1800, 1500);

  // Boxes, titles, statistics and coherence.
  C19.setCaption(QStringLiteral("19"));
  C19.move(2100, 1800, 700, 300);
  C23.setCaption(QStringLiteral("23"));
  C23.move(2900, 1800, 700, 300);
  C87.setCaption(QStringLiteral("87"));
  C87.move(3700, 1800, 700, 300);
  for (CheckBox* c : {&C19, &C23, &C87, &Cassist}) {
    c->setForeColor(0x00000000);
    c->setBackColor(0x00C0E0FF);
    c->setFont(Font{QStringLiteral("Times New Roman"), 10, true});
  }
  Cassist.setCaption(QStringLiteral("Assistance à la saisie activer/désactiver"));
  // The box and the title end before the buttons beside them: nothing of their text goes under.
  Cassist.move(2100, 2250, 3100, 300);
  Ltitre.setCaption(QStringLiteral("LORVANE\r\nSaisie des actes des registres paroissiaux et d'état-civil pour les "
                                   "publications et le site Internet du TAVORN\r\n") +
                    m_.adresse_site);
  Ltitre.move(120, 2700, 5100, 1300);
  Ltitre.setAlignment(2);
  Ltitre.setForeColor(blanc);
  Ltitre.setBackColor(0x00004080);
  Ltitre.setFont(Font{QStringLiteral("Times New Roman"), 10, true});
  Tsociete.setText(
      QStringLiteral("TAVORN - Société de généalogie\r\n1 rue de l'Exemple, 87000 Limoges\r\n"
                     "Tél. : 01 99 00 00 00"));
  Tsociete.setMultiLine(true);
  Tsociete.setLocked(true);
  Tsociete.move(11000, 1800, 4900, 1300);
  bouton(Btncommencer, QStringLiteral("Statistiques de saisie"), 5300, 2400, 2600, 800);
  bouton(Btntests, QStringLiteral("Cohérence de vos saisies"), 8200, 2400, 2600, 800);
  Btncommencer.setFont(police_bouton(10));
  Btntests.setFont(police_bouton(10));
  Lcomencours.move(11000, 3300, 4900, 500);
  Lcomencours.setForeColor(blanc);
  Lcomencours.setBackColor(0x00004080);
  Lcomencours.setFont(Font{QStringLiteral("Times New Roman"), 12, true, true});

  // The row of five.
  Picture3.move(0, 4200, 16095, 400);
  bouton(Btnsauve, QStringLiteral("Sauvegarde"), 300, 4800, 2900, 900);
  bouton(btnchcom, QStringLiteral("Changer de commune"), 3450, 4800, 2900, 900);
  bouton(Btnrestaure, QStringLiteral("Restauration"), 6600, 4800, 2900, 900);
  bouton(Btnmajtext, QStringLiteral("Maj des textes préenregistrés"), 9750, 4800, 2900, 900);
  bouton(Btncompact, QStringLiteral("Compacter la base de données"), 12900, 4800, 2900, 900);
  for (CommandButton* c : {&Btnsauve, &btnchcom, &Btnrestaure, &Btnmajtext, &Btncompact}) c->setFont(police_bouton(11));

  // The administrators' panel (positions inside the frame).
  Frameadm.setCaption(QStringLiteral("Fonctions dédiées aux administrateurs de département"));
  Frameadm.move(120, 6200, 15855, 1500);
  Frameadm.setForeColor(blanc);
  Frameadm.setBackColor(0x00004080);
  Frameadm.setFont(Font{QStringLiteral("Times New Roman"), 10, true});
  CommandButton* admin[] = {&Btnlecture, &Btnimpression, &Btnmajbase,  &btnadminbm,  &Btnadminsite,
                            &Btnsite,    &Btnentraide,   &Btnenvoisib, &Btnretoursib};
  const char* titres[] = {
      "Manipulation des relevés", "Impression PDF", "Correction  des bases", "Suivi et Maj Basemère",
      "Admin du site du TAVORN",  "Site du TAVORN", "Gérer bases entraide",  "Lorvane-->Miravel-Ostelin",
      "Miravel-Ostelin-->Lorvane"};
  for (int i = 0; i < 9; ++i) {
    bouton(*admin[i], QString::fromUtf8(titres[i]), 120 + i * 1740, 360, 1660, 1000);
    admin[i]->setFont(police_bouton(8));
  }
  Picture4.move(0, 7800, 16095, 600);

  // Foot.
  Picture5.move(0, 7900, 16095, 400);
  Lcredit.setCaption(QStringLiteral("Lorvane - saisie des relevés par les bénévoles du TAVORN"));
  Lcredit.move(300, 8500, 10000, 600);
  Lcredit.setForeColor(blanc);
  Lcredit.setBackColor(0x00004080);
  bouton(Btnfermer, QStringLiteral("Fermer"), 14000, 8500, 1800, 700);

  ligne(Line1, 8050, 1640, 6600, 2380);
  ligne(Line2, 8050, 1640, 9500, 2380);
  ligne(Line3, 6600, 3220, 6475, 6180);
  ligne(Line4, 9500, 3220, 9625, 6180);

  // Handlers.
  static const BindingTable<Fmenu> liaisons = {
      BIND(Fmenu, C19, Click, C19_Click),
      BIND(Fmenu, C23, Click, C23_Click),
      BIND(Fmenu, C87, Click, C87_Click),
      BIND(Fmenu, Cassist, Click, Cassist_Click),
      BIND(Fmenu, Btnsaisie, Click, Btnsaisie_Click),
      BIND(Fmenu, Btncommencer, Click, Btncommencer_Click),
      BIND(Fmenu, Btntests, Click, Btntests_Click),
      BIND(Fmenu, Btnsauve, Click, Btnsauve_Click),
      BIND(Fmenu, btnchcom, Click, btnchcom_Click),
      BIND(Fmenu, Btnrestaure, Click, Btnrestaure_Click),
      BIND(Fmenu, Btnmajtext, Click, Btnmajtext_Click),
      BIND(Fmenu, Btncompact, Click, Btncompact_Click),
      BIND(Fmenu, Btnfermer, Click, Btnfermer_Click),
      BIND(Fmenu, Btnlecture, Click, Btnlecture_Click),
      BIND(Fmenu, Btnimpression, Click, Btnimpression_Click),
      BIND(Fmenu, Btnmajbase, Click, Btnmajbase_Click),
      BIND(Fmenu, btnadminbm, Click, btnadminbm_Click),
      BIND(Fmenu, Btnadminsite, Click, Btnadminsite_Click),
      BIND(Fmenu, Btnsite, Click, Btnsite_Click),
      BIND(Fmenu, Btnentraide, Click, Btnentraide_Click),
      BIND(Fmenu, Btnenvoisib, Click, Btnenvoisib_Click),
      BIND(Fmenu, Btnretoursib, Click, Btnretoursib_Click),
  };
  bind(liaisons);

  // Windows of later subsystems stay out of reach until they are wired.
  const LiaisonsMenu& l = m_.liaisons;
  Btnsaisie.setEnabled(static_cast<bool>(l.montre_saisie));
  Btntests.setEnabled(static_cast<bool>(l.coherence));
  Btnmajtext.setEnabled(static_cast<bool>(l.montre_majtext));
  Btnlecture.setEnabled(static_cast<bool>(l.montre_manip));
  Btnimpression.setEnabled(static_cast<bool>(l.montre_imprime));
  Btnmajbase.setEnabled(static_cast<bool>(l.montre_correct));
  Btnentraide.setEnabled(static_cast<bool>(l.montre_entraide));
  Btnenvoisib.setEnabled(static_cast<bool>(l.envoi_sib));
  Btnretoursib.setEnabled(static_cast<bool>(l.retour_sib));

  // The boxes start hidden and unticked at every load.
  C19.setVisible(false);
  C23.setVisible(false);
  C87.setVisible(false);
}

// ---------------------------------------------------------------------------------------------
// The start-up sequence.

void Fmenu::Form_Load() {
  demarrage::centre_fenetre(*this, 10005, 16095);
  demarrage::BaseFermee fermee;
  if (demarre_sur_la_base(fermee)) return;
  sans_base(fermee);
}

bool Fmenu::demarre_sur_la_base(demarrage::BaseFermee& fermee) {
  // The program folder is fixed when the module is made: the program reads it once at start.
  m_.probleme_base.clear();
  m_.conseil_base.clear();
  m_.reprise_base = nullptr;
  Cassist.setEnabled(true);
  Lcomencours.setCaption(QString());
  const QString locale = m_.chemin_base_releves();
  // A base that is not a sound Lorvane base, or that cannot be written, is left as it is:
  // nothing of the start-up may write into it.
  QString probleme;
  bool occupee = false;
  DbError::Kind genre = DbError::Kind::NotADatabase;
  bool complete = false;
  // The start-up's long steps show the wait window from their first one on; a usual start shows none.
  demarrage::MessageAttente attente(app());
  if (fichiers::existe(locale)) {
    // Every page is read where it protects (after an unclean end, once a day), not at every menu:
    // a second or more on a big base.
    complete = m_.verification_complete_due();
    if (complete)
      attente.ouvre(QStringLiteral("Vérification de votre base"),
                    QStringLiteral("Patience!! Lecture de toute la base, au premier démarrage du jour ou après un "
                                   "arrêt imprévu!!!"));
    probleme = demarrage::probleme_base(locale, complete, &occupee);
    // A check that another program's lock stopped has judged nothing: it stays due.
    if (complete && !occupee) m_.note_verification_complete(probleme.isEmpty());
    if (occupee) genre = DbError::Kind::Busy;
    if (probleme.isEmpty()) probleme = demarrage::probleme_ecriture(locale);
  }
  if (probleme.isEmpty()) {
    try {
      sequence_demarrage(complete, attente);
      // The start-up's writes made durable here, where a base another program reads is told as busy (its
      // commit waits for that program's read), not as a failure of the action that loaded the menu.
      if (UnitOfWork* u = m_.espace_travail.unitOfWork()) u->commitSoFar();
      if (!abonnement_)
        abonnement_ = m_.abonne([this, vivante = std::weak_ptr<bool>(vivante_)](const demarrage::NoticeActes& n) {
          if (vivante.lock()) suit_actes(n);
        });
      return true;
    } catch (const DbError& e) {
      probleme = e.message();
      genre = e.kind();
    } catch (const std::exception& e) {
      probleme = QString::fromUtf8(e.what());
    }
    // The file is named, whatever failed.
    if (!probleme.contains(fichiers::chemin(locale)))
      probleme = QStringLiteral("La base ") + locale + QStringLiteral(" n'a pas pu être ouverte : ") + probleme;
    // Whatever the start-up wrote before it failed is undone, not kept half done.
    try {
      if (m_.base_en_cours && m_.base_en_cours->isOpen() && m_.base_en_cours->inTransaction())
        m_.base_en_cours->rollback();
    } catch (...) {
    }
  }
  attente.ferme();
  fermee = demarrage::base_fermee(m_, probleme, genre);
  return false;
}

void Fmenu::sans_base(const demarrage::BaseFermee& fermee) {
  menu_sans_base(fermee);
  // A base another program holds, or that a full disk kept closed, is neither damaged nor lost: nothing to restore,
  // only to wait for.
  app().MsgBox(DbError::beforeDetail(fermee.probleme, QStringLiteral("\r\n") + fermee.conseil),
               fermee.reprise ? vbExclamation : vbCritical);
}

void Fmenu::menu_sans_base(const demarrage::BaseFermee& fermee) {
  try {
    m_.ferme_base_releves();
  } catch (...) {
  }
  if (m_.base_generale && m_.base_generale->isOpen()) {
    try {
      m_.base_generale->close();
    } catch (...) {
    }
  }
  m_.base_generale.reset();
  m_.probleme_base = fermee.probleme;
  m_.conseil_base = fermee.conseil;
  // Tried again at the user's next gesture: once the other program is done, or room made, every function works.
  m_.reprise_base = nullptr;
  if (fermee.reprise)
    m_.reprise_base = [this, vivante = std::weak_ptr<bool>(vivante_)] {
      if (!vivante.lock() || !loaded()) return false;
      demarrage::BaseFermee encore;
      if (demarre_sur_la_base(encore)) return true;
      menu_sans_base(encore);
      return false;
    };
  // The program still starts: the menu shows, without a base, in user mode; only what needs
  // no base (restore, web pages, quit) stays usable.
  m_.mode_admin = QStringLiteral("U");
  for (CheckBox* c : {&C19, &C23, &C87}) {
    c->setVisible(false);
    c->setValue(0);  // its click does nothing on an unticked box
  }
  Cassist.setEnabled(false);
  version.setText(QString());
  Lcomencours.setCaption(fermee.etat);
  Autorisation.setCaption(QStringLiteral("Version Utilisateur"));
  Picture4.setVisible(true);
  Picture4.setTop(6200);
  Picture4.setLeft(0);
  Picture4.setHeight(1500);
  Frameadm.setVisible(false);
}

void Fmenu::sequence_demarrage(bool complete, demarrage::MessageAttente& attente) {
  // The upgrade of an older base takes seconds on a big one: the wait window says what it does from
  // its first step on. A usual start has nothing to do and shows none.
  const demarrage::EtapeMiseANiveau etape = [&attente](const QString& message) {
    attente.ouvre(QStringLiteral("Mise à niveau de votre base"), message);
  };
  m_.ouvre_base_releves(etape);
  // An export stopped after writing its file, the local base not emptied: told before anything else.
  if (demarrage::export_interrompu(m_)) {
    attente.ferme();
    demarrage::propose_fin_export(app(), m_);
  }
  // The settings rows below are read, then written: held first, the writes wait for another program's commit
  // instead of meeting it half-way, each waiting for the other.
  m_.base_en_cours->holdForWriting();
  verifie_comptes_noms(complete, etape);
  RecordsetPtr& tech = m_.table_technique;

  // Entry assistance.
  tech->seek(QStringLiteral("="), {Value(QStringLiteral("assistance"))});
  if (tech->noMatch()) {
    tech->addNew();
    tech->setField(QStringLiteral("code"), Value(QStringLiteral("assistance")));
    tech->setField(QStringLiteral("libelle"), Value(QStringLiteral("O")));
    tech->update();
    m_.table_technique->seek(QStringLiteral("="), {Value(QStringLiteral("assistance"))});
  }
  const QString assistance = tech->noMatch() ? QString() : tech->text(QStringLiteral("libelle"));
  if (assistance == QLatin1String("O")) {
    Cassist.setCaption(QStringLiteral("Assistance à la saisie activée"));
    m_.assistance_saisie = QStringLiteral("O");
    Cassist.setValue(1);
  } else {
    Cassist.setCaption(QStringLiteral("Assistance à la saisie désactivée"));
    m_.assistance_saisie = QStringLiteral("N");
    Cassist.setValue(0);
  }

  // Schema version: a base without the row counts as an old one.
  tech->seek(QStringLiteral("="), {Value(QStringLiteral("Version"))});
  if (tech->noMatch() || tech->text(QStringLiteral("libelle")) != QLatin1String("6.00")) mise_a_niveau_schema(etape);

  const QString prenoms = m_.charge_table_prenom();
  if (!prenoms.isEmpty()) {
    attente.ferme();
    app().MsgBox(prenoms, vbInformation);
  }
  remplit_sexes(etape);
  attente.ferme();
  maj_categories_typacte();

  // Settings rows. A row that already says what it would be given is left unwritten: a usual start writes
  // nothing, and goes through beside another program reading the base.
  tech->seek(QStringLiteral("="), {Value(QStringLiteral("Version"))});
  if (tech->noMatch()) {
    tech->addNew();
    tech->setField(QStringLiteral("code"), Value(QStringLiteral("Version")));
    tech->setField(QStringLiteral("libelle"), Value(QStringLiteral("6.00")));
    tech->update();
  } else if (tech->field(QStringLiteral("libelle")).toString() != QLatin1String("6.00")) {
    tech->edit();
    tech->setField(QStringLiteral("libelle"), Value(QStringLiteral("6.00")));
    tech->update();
  }
  struct Ligne {
    const char* code;
    const char* obs;
  };
  for (const Ligne& r : {Ligne{"verifacte", "O = Il existe des actes pointés pour vérification"},
                         Ligne{"dertype", "dernier type d'acte consulté"}}) {
    tech->seek(QStringLiteral("="), {Value(QString::fromLatin1(r.code))});
    if (tech->noMatch()) {
      tech->addNew();
      tech->setField(QStringLiteral("code"), Value(QString::fromLatin1(r.code)));
      tech->setField(QStringLiteral("obs"), Value(QString::fromUtf8(r.obs)));
      tech->update();
    }
  }
  tech->seek(QStringLiteral("="), {Value(QStringLiteral("version"))});
  version.setText(QStringLiteral("Version ") + (tech->noMatch() ? QString() : tech->text(QStringLiteral("libelle"))));

  // Mode.
  m_.mode_admin = QStringLiteral("U");
  if (fichiers::existe(m_.chemin(QStringLiteral("bdd-gen/Correze.mdb")))) {
    C19.setVisible(true);
    m_.mode_admin = QStringLiteral("A");
  }
  if (fichiers::existe(m_.chemin(QStringLiteral("bdd-gen/Hvienne.mdb")))) {
    C87.setVisible(true);
    m_.mode_admin = QStringLiteral("A");
  }
  if (fichiers::existe(m_.chemin(QStringLiteral("bdd-gen/Creuse.mdb")))) {
    C23.setVisible(true);
    m_.mode_admin = QStringLiteral("A");
  }

  if (m_.mode_admin == QLatin1String("A")) {
    Autorisation.setCaption(QStringLiteral("Version Administrateur"));
    Picture4.setVisible(false);
    Frameadm.setVisible(true);
    if (const auto premier = demarrage::premier_acte(*m_.base_en_cours)) coche_premier_acte(premier->clef);
  } else {
    Autorisation.setCaption(QStringLiteral("Version Utilisateur"));
    Picture4.setVisible(true);
    Picture4.setTop(6200);
    Picture4.setLeft(0);
    Picture4.setHeight(1500);
    Frameadm.setVisible(false);
  }

  const bool vide = !m_.a_des_actes();
  Btnretoursib.setEnabled(vide && static_cast<bool>(m_.liaisons.retour_sib));
  Btnenvoisib.setEnabled(vide && static_cast<bool>(m_.liaisons.envoi_sib));
}

void Fmenu::verifie_comptes_noms(bool complete, const demarrage::EtapeMiseANiveau& etape) {
  Database& base = *m_.base_en_cours;
  // Back to the menu on a file that only this program has written since: its counts are right still.
  demarrage::ComptesNomsVus& vus = m_.etat<demarrage::ComptesNomsVus>();
  if ((complete || !vus.inchanges(m_.chemin_base_releves())) && !demarrage::comptes_noms_justes(base, complete)) {
    // Nothing the user did wrong: the lists of surnames are only made right again.
    etape(QStringLiteral("Comptage des noms de famille en cours"));
    demarrage::refait_comptes_noms(base);
  }
  vus.justes(base);
}

void Fmenu::coche_premier_acte(const QString& clef) {
  C23.setVisible(false);
  C87.setVisible(false);
  C19.setVisible(false);
  const QString dep = domaine::CleActe{clef}.departement();
  coche_par_le_menu_ = true;
  if (dep == QLatin1String("87"))
    C87.setValue(1);
  else if (dep == QLatin1String("23"))
    C23.setValue(1);
  else if (dep == QLatin1String("19"))
    C19.setValue(1);
  coche_par_le_menu_ = false;
  // The département choice may have reopened the base: read the first act again.
  affiche_commune_en_cours();
}

void Fmenu::affiche_commune_en_cours() {
  const auto premier = m_.base_ouverte() ? demarrage::premier_acte(*m_.base_en_cours) : std::nullopt;
  // Read on a recordset of its own: told of a commit, it may run while another reader walks the communes.
  RecordsetPtr commune;
  if (premier)
    commune = m_.base_en_cours->openQuery(QStringLiteral("SELECT libelle FROM commune WHERE code = ?"),
                                          {Value(domaine::CleActe{premier->clef}.commune())});
  if (!commune || commune->eof())
    Lcomencours.setCaption(QStringLiteral("Aucune commune en cours"));
  else
    Lcomencours.setCaption(QStringLiteral("En cours: ") + commune->text(QStringLiteral("libelle")));
}

void Fmenu::suit_actes(const demarrage::NoticeActes& n) {
  // The administrator's menu names the commune of the local base's first act (an empty base once loaded, or a
  // user's menu, names none): it follows the acts and the communes, whatever window wrote them.
  if (!loaded() || m_.mode_admin != QLatin1String("A") || !m_.base_ouverte() || m_.chemin_base_en_cours.isEmpty())
    return;
  const QString fichier = m_.base_en_cours->path();
  if (n.actes_changes(fichier, {"actes.clef"}) || n.tables.table(fichier, QStringLiteral("commune")))
    affiche_commune_en_cours();
}

void Fmenu::Form_Unload(int&) {
  m_.desabonne(abonnement_);
  abonnement_ = 0;
  m_.reprise_base = nullptr;
}

void Fmenu::mise_a_niveau_schema(const demarrage::EtapeMiseANiveau& etape) {
  etape(QStringLiteral("Ajout des colonnes des nouvelles versions en cours"));
  // Nothing may stay open on a table whose columns change; everything is reopened after.
  m_.ferme_recordsets();
  Database& base = *m_.base_en_cours;

  auto a_colonne = [&base](const QString& table, const QString& colonne) {
    for (const FieldDef& f : base.fields(table))
      if (f.name.toLower() == colonne.toLower()) return true;
    return false;
  };
  auto ajoute = [&base, &a_colonne](const QString& table, const QString& nom, FieldType type, int taille) {
    if (a_colonne(table, nom)) return;
    FieldDef f;
    f.name = nom;
    f.type = type;
    f.size = taille;
    base.addField(table, f);
  };
  // A photo column narrower than 250 is widened where it stands: every file keeps the schema's column order.
  auto elargit_photo = [&base](const QString& table) {
    for (const FieldDef& f : base.fields(table))
      if (f.name.toLower() == QLatin1String("photo") && f.type == FieldType::Text && f.size > 0 && f.size < 250)
        base.widenText(table, f.name, 250);
  };

  for (const char* t : {"actes", "transactes"}) {
    const QString table = QString::fromLatin1(t);
    ajoute(table, QStringLiteral("Actif"), FieldType::Text, 1);
    ajoute(table, QStringLiteral("Releveurs"), FieldType::Text, 17);
    ajoute(table, QStringLiteral("Valeuradh"), FieldType::Text, 6);
    ajoute(table, QStringLiteral("Libacte"), FieldType::Memo, 0);
    elargit_photo(table);
  }
  for (const char* t : {"individus", "transindividus"})
    if (a_colonne(QString::fromLatin1(t), QStringLiteral("paroisse")))
      base.dropField(QString::fromLatin1(t), QStringLiteral("paroisse"));

  const std::vector<FieldDef> typacte = base.fields(QStringLiteral("typacte"));
  if (typacte.size() >= 3 && typacte[2].type == FieldType::Text && typacte[2].size == 1) {
    if (typacte[2].name.toLower() == QLatin1String("categorie")) {
      base.widenText(QStringLiteral("typacte"), typacte[2].name, 2);
    } else {
      if (a_colonne(QStringLiteral("typacte"), QStringLiteral("categorie")))
        base.dropField(QStringLiteral("typacte"), QStringLiteral("categorie"));
      ajoute(QStringLiteral("typacte"), QStringLiteral("categorie"), FieldType::Text, 2);
    }
  } else if (!a_colonne(QStringLiteral("typacte"), QStringLiteral("categorie"))) {
    // A table too short to hold its category gets one, so that the categories can be written.
    ajoute(QStringLiteral("typacte"), QStringLiteral("categorie"), FieldType::Text, 2);
  }
  ajoute(QStringLiteral("prenom"), QStringLiteral("sexe"), FieldType::Text, 1);
  // The indexes that waited for the columns added.
  demarrage::tient_index_base(base, etape);

  // Reopen everything on the upgraded schema.
  m_.ouvre_recordsets();
}

void Fmenu::remplit_sexes(const demarrage::EtapeMiseANiveau& etape) {
  const RecordsetPtr rs =
      m_.base_en_cours->openQuery(QStringLiteral("SELECT prenom, sexe FROM individus WHERE sexe = '' or sexe is null"));
  if (rs->count() > 0) {
    etape(QStringLiteral("Sexe des individus qui n'en ont pas en cours"));
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
      const QString prenom = rs->text(QStringLiteral("prenom"));
      m_.table_prenom->seek(QStringLiteral("="), {Value(prenom)});
      rs->edit();
      if (!m_.table_prenom->noMatch())
        rs->setField(QStringLiteral("sexe"), m_.table_prenom->field(QStringLiteral("sexe")));
      else if (Left(prenom, 3) == QLatin1String("..."))
        rs->setField(QStringLiteral("sexe"), Value(QStringLiteral("?")));
      else
        rs->setField(QStringLiteral("sexe"), Value(QStringLiteral("M")));
      rs->update();
    }
  }
  rs->close();
}

void Fmenu::maj_categories_typacte() {
  RecordsetPtr& t = m_.table_typacte;
  if (!(t->bof() && t->eof())) {
    for (t->moveFirst(); !t->eof(); t->moveNext()) {
      const QString code = t->text(QStringLiteral("code"));
      const QString cat = domaine::famille_type_acte(code);
      if (cat.isEmpty() || t->field(QStringLiteral("categorie")).toString() == cat) continue;
      t->edit();
      t->setField(QStringLiteral("categorie"), Value(cat));
      t->update();
    }
  }
}

void Fmenu::Cassist_Click() {
  if (Cassist.value() == 1) {
    Cassist.setCaption(QStringLiteral("Assistance à la saisie activée"));
    m_.assistance_saisie = QStringLiteral("O");
  } else {
    Cassist.setCaption(QStringLiteral("Assistance à la saisie désactivée"));
    m_.assistance_saisie = QStringLiteral("N");
  }
  if (!m_.base_ouverte() || !m_.table_technique) return;
  RecordsetPtr& tech = m_.table_technique;
  tech->seek(QStringLiteral("="), {Value(QStringLiteral("Assistance"))});
  if (tech->noMatch()) return;
  if (tech->text(QStringLiteral("libelle")) == m_.assistance_saisie) return;
  tech->edit();
  tech->setField(QStringLiteral("libelle"), Value(m_.assistance_saisie));
  tech->update();
}

// ---------------------------------------------------------------------------------------------
// Département choice.

void Fmenu::C19_Click() { clic_departement(C19, QStringLiteral("bdd-gen/Correze.mdb"), QStringLiteral("Corrèze")); }
void Fmenu::C23_Click() { clic_departement(C23, QStringLiteral("bdd-gen/Creuse.mdb"), QStringLiteral("Creuse")); }
void Fmenu::C87_Click() {
  clic_departement(C87, QStringLiteral("bdd-gen/Hvienne.mdb"), QStringLiteral("Haute-Vienne"));
}

namespace {
// The general bases whose every page was read in this run of the program.
struct GeneralesLues {
  QStringList chemins;
};
}  // namespace

void Fmenu::clic_departement(CheckBox& box, const QString& fichier, const QString& nom) {
  if (box.value() != 1) return;
  // A general base that is missing or unreadable is told before anything is replaced.
  const QString chemin = m_.chemin(fichier);
  // The user's click reads every page of the file; the menu's own tick at each return reads them
  // once a run, since a département's base can be large and the return must stay quick.
  QStringList& lues = m_.etat<GeneralesLues>().chemins;
  const bool complete = !coche_par_le_menu_ || !lues.contains(chemin);
  std::shared_ptr<Database> generale;
  QString erreur;
  if (!fichiers::existe(chemin)) {
    erreur = QStringLiteral("La base départementale ") + chemin + QStringLiteral(" est introuvable!!");
  } else if (const QString probleme = demarrage::probleme_base(chemin, complete); !probleme.isEmpty()) {
    // A damaged or foreign file is told as itself now, not when the administration window loads.
    erreur = QStringLiteral("La base départementale ne peut pas être ouverte : ") + probleme;
  } else {
    if (complete && !lues.contains(chemin)) lues << chemin;
    try {
      // Only read on its own connection: the moves write it through the local base's.
      generale = m_.espace_travail.open(fichiers::chemin(chemin), Database::Access::ReadOnly);
    } catch (const DbError& e) {
      erreur = e.message();
    }
  }
  if (!erreur.isEmpty()) {
    app().MsgBox(erreur, vbInformation);
    box.setValue(0);
    return;
  }
  if (!choix_departement()) {
    generale->close();
    box.setValue(0);
    return;
  }
  if (m_.base_generale && m_.base_generale->isOpen()) m_.base_generale->close();
  m_.base_generale = generale;
  C19.setVisible(false);
  C23.setVisible(false);
  C87.setVisible(false);
  Autorisation.setCaption(QStringLiteral("Administrateur - ") + nom);
}

bool Fmenu::choix_departement() {
  auto premier = demarrage::premier_acte(*m_.base_en_cours);
  if (!premier) {
    // The template replaces the base: the windows settled first; emptying it would throw away the act
    // being typed.
    if (!app().settleForms()) return false;
    if (!demarrage::refus_acte_en_cours(m_, demarrage::RefusActeEnCours::base_totale, &app()).isEmpty()) return false;
    // A template that is not a sound base never replaces the local base.
    if (const QString refus =
            demarrage::refus_base_posee(m_.chemin_base_vide(), demarrage::kBaseVide, demarrage::kBaseVideInutilisable,
                                        QStringLiteral("\r\nLa base en cours n'a pas été changée."));
        !refus.isEmpty()) {
      app().MsgBox(refus, vbInformation);
      return false;
    }
    demarrage::ferme_fenetres_sur_base(app(), this);
    // Held against other programs from the look that finds it empty to its replacement: an act another
    // program commits meanwhile keeps the base, and the commune it brings decides as below.
    QString erreur;
    demarrage::GesteTenu geste(m_);
    try {
      premier =
          demarrage::premier_acte(geste.hold(fichiers::chemin(m_.chemin_base_releves()), FileHold::Mode::Write).base());
      if (!premier && !demarrage::copie_base_vide(m_))
        erreur = QStringLiteral("Impossible de copier la base vide ") + m_.chemin_base_vide() +
                 QStringLiteral(" sur la base en cours!!");
    } catch (const DbError& e) {
      erreur = DbError::beforeDetail(e.message(), QStringLiteral("\r\nLa base en cours n'a pas été changée."));
    }
    try {
      geste.release();
    } catch (const DbError& e) {
      // The file may be replaced already: say what is wrong with it, never that nothing changed.
      sans_base(demarrage::base_fermee(m_, e.message(), e.kind()));
      return false;
    }
    if (!erreur.isEmpty()) {
      app().MsgBox(erreur, vbInformation);
      return false;
    }
    if (!premier) return true;
  }
  QString dep_case;
  if (C19.value() == 1)
    dep_case = QStringLiteral("19");
  else if (C23.value() == 1)
    dep_case = QStringLiteral("23");
  else if (C87.value() == 1)
    dep_case = QStringLiteral("87");
  const QString dep_acte = domaine::CleActe{premier->clef}.departement();
  if (dep_acte == dep_case) return true;
  app().MsgBox(QStringLiteral("vous ne pouvez pas sélectionner le département ") + dep_case +
                   QStringLiteral(" en ayant en cours une commune du départemnet ") + dep_acte,
               vbInformation);
  return false;
}

bool Fmenu::verif_base_departementale() {
  if (C19.value() == 1 || C23.value() == 1 || C87.value() == 1) return true;
  app().MsgBox(QStringLiteral("Vous devez sélectionner une base départementale pour utiliser cette option du menu!! "
                              "Sinon on manipule quoi!!"),
               vbInformation);
  return false;
}

// ---------------------------------------------------------------------------------------------
// Buttons.

void Fmenu::Btnsaisie_Click() {
  if (!demarrage::exige_base(app(), m_)) return;
  if (m_.liaisons.montre_saisie) m_.liaisons.montre_saisie();
}

void Fmenu::Btncommencer_Click() {
  if (!demarrage::exige_base(app(), m_)) return;
  Fsauve& f = app().form<Fsauve>();
  f.Show();
  // Every act read for the counts and dates of each type: a second on big bases.
  demarrage::MessageAttente attente(app(), QStringLiteral("Message d'attente"),
                                    QStringLiteral("Patience!! Chargement en cours!!!"));
  demarrage::affiche_situation(m_, app(), f.Lcom, QStringLiteral("U"));
}

void Fmenu::Btntests_Click() { coherence(LanceurCoherence::menu); }

void Fmenu::coherence(LanceurCoherence lanceur) {
  if (!demarrage::exige_base(app(), m_)) return;
  if (m_.liaisons.coherence) m_.liaisons.coherence(lanceur);
}

void Fmenu::montre_restaur(ModeRestaur mode) {
  // A base another program held at start is opened first, if it can be now: the restore counts what it overwrites.
  demarrage::reprend_base(m_);
  // A restore is how a user recovers from a base that cannot be used.
  if (mode != ModeRestaur::Restauration && !demarrage::exige_base(app(), m_)) return;
  Frestaur::montre(app(), mode);
}

void Fmenu::Btnsauve_Click() { montre_restaur(ModeRestaur::Sauvegarde); }
void Fmenu::btnchcom_Click() { montre_restaur(ModeRestaur::Changer); }
void Fmenu::Btnrestaure_Click() { montre_restaur(ModeRestaur::Restauration); }

void Fmenu::Btnmajtext_Click() {
  if (!demarrage::exige_base(app(), m_)) return;
  if (m_.liaisons.montre_majtext) m_.liaisons.montre_majtext();
}

void Fmenu::Btncompact_Click() {
  if (!demarrage::exige_base(app(), m_)) return;
  // The program ends after the compaction: every window is settled first, as every way of quitting
  // settles them (a save refused keeps the program open, the base not compacted).
  if (!demarrage::prepare_changement_base(app(), m_, demarrage::TablesDeTravail::suivent)) return;
  const QString cle = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
  const QString copie = m_.chemin(QStringLiteral("sauve/LO") + cle + QStringLiteral(".mdb"));
  // Written before the copy and removed once the copy has replaced the base: a compaction stopped half
  // way (the program killed, the machine off) leaves it, and its copy is not taken for the day's.
  const QString inachevee = m_.chemin(QStringLiteral("sauve/.LO") + cle + QStringLiteral(".mdb.inachevee"));
  if (!fichiers::existe(copie) || fichiers::existe(inachevee)) {
    app().MsgBox(QStringLiteral("Cette opération va sauvegarder votre base sous ") + copie +
                     QStringLiteral(" et diminuer substanciellement son poids en octets. Vous pourrez ainsi mieux la "
                                    "manipuler et son envoi par Internet deviendra possible dans la majorité des cas."),
                 vbOKOnly | vbInformation);
    demarrage::MessageAttente attente(app(), QStringLiteral("Compactage et sauvegarde de votre base!!"),
                                      QStringLiteral(" Compactage et sauvegarde en cours sous ") + copie);
    app().doEvents();
    QString erreur;
    {
      fichiers::FichierAtomique marque(fichiers::chemin(inachevee));
      if (!marque.ouvert() || !marque.ecrit(QByteArrayLiteral("compactage commencé\n")) || !marque.termine())
        erreur = QStringLiteral("La compaction n'a pas pu commencer dans le dossier ") +
                 QFileInfo(marque.nom()).absolutePath() + QStringLiteral(".\r\nRaison : ") + marque.raison() +
                 QStringLiteral(".");
    }
    if (erreur.isEmpty()) {
      try {
        const QString locale = fichiers::chemin(m_.chemin_base_releves());
        // Held against other programs from the compaction's read to its replacement: what another program
        // would commit in between would be in neither the copy nor the base it replaces. The program ends after:
        // the base is not opened again.
        HeldGesture geste([this] { m_.ferme_base_releves(); }, {});
        geste.hold(locale, FileHold::Mode::Write);
        auto base = Database::open(locale, Database::Access::ReadOnly);
        base->compactTo(fichiers::chemin(copie));
        base->close();
        app().doEvents();
        // Through the engine and the hold, as the copy was written: a failure is told in its words, the base
        // left whole.
        auto compactee = Database::open(fichiers::chemin(copie), Database::Access::ReadOnly);
        try {
          compactee->copyTo(locale);
        } catch (const DbError& e) {
          erreur = QStringLiteral("La base compactée n'a pas pu remplacer la base en cours ") +
                   m_.chemin_base_releves() + QStringLiteral(".\r\n") + e.message();
        }
        compactee->close();
      } catch (const DbError& e) {
        erreur = e.message();
      } catch (const std::exception& e) {
        erreur = QString::fromUtf8(e.what());
      }
      // A compaction that did not end keeps no copy: it may be done again the same day.
      if (!erreur.isEmpty()) fichiers::supprime(copie);
      fichiers::supprime(inachevee);
    }
    app().doEvents();
    attente.ferme();
    app().doEvents();
    // The program ends all the same: the box says so.
    if (!erreur.isEmpty())
      app().MsgBox(DbError::beforeDetail(erreur, QStringLiteral("\r\nRien n'a été compacté : la base en cours est "
                                                                "restée telle qu'elle était. Lorvane va se fermer.")),
                   vbInformation);
  } else {
    app().MsgBox(QStringLiteral("Opération déjà réalisée ce jour. Si vous désirez la recommencer, il vous faut effacer "
                                "manuellement le fichier ") +
                     m_.chemin(QStringLiteral("sauve/LO") + cle) +
                     QStringLiteral(".mdb. Cette opération n'est pas à répéter à loisir !!!"),
                 vbInformation);
  }
  quitte();
}

void Fmenu::Btnfermer_Click() { quitte_a_la_demande(); }

void Fmenu::quitte_a_la_demande() {
  if (!app().settleForms()) return;
  quitte();
}

void Fmenu::quitte() {
  Application& a = app();
  Form* principale = a.mainWindow();
  const std::vector<Form*> fenetres = a.forms();
  if (fenetres.size() > 1)
    for (Form* f : fenetres)
      if (f != principale && f->loaded()) f->Unload();
  if (principale && principale->loaded()) principale->Unload();
  a.end();
}

void Fmenu::Btnlecture_Click() {
  if (!demarrage::exige_base(app(), m_)) return;
  if (!demarrage::refus_acte_en_cours(m_, demarrage::RefusActeEnCours::base_totale, &app()).isEmpty()) return;
  RecordsetPtr& tech = m_.table_technique;
  tech->seek(QStringLiteral("="), {Value(QStringLiteral("verifacte"))});
  if (!tech->noMatch() && tech->text(QStringLiteral("libelle")) == QLatin1String("O")) {
    const int r = app().MsgBox(
        QStringLiteral(
            "Vous avez un ou plusieurs actes sélectionnés pour impression à des fins de vérification!!! Vous "
            "ne pouvez pas réaliser cette opération avant de les avoir désélectionnés ou imprimés. Risques de "
            "mauvaise intégration dans Internet!!! désolé!!!    Voulez vous les désélectionner ??"),
        vbYesNo | vbDefaultButton2);
    if (r != vbYes) return;
    if (m_.liaisons.raz_verification) m_.liaisons.raz_verification();
  }
  if (!verif_base_departementale()) return;
  if (m_.liaisons.montre_manip) m_.liaisons.montre_manip();
}

void Fmenu::Btnimpression_Click() {
  if (!demarrage::exige_base(app(), m_)) return;
  if (m_.liaisons.montre_imprime) m_.liaisons.montre_imprime();
}

void Fmenu::Btnmajbase_Click() {
  if (!demarrage::exige_base(app(), m_)) return;
  const bool n = m_.a_des_actes();
  if (n) {
    if (demarrage::communes_multiples(*m_.base_en_cours)) {
      app().MsgBox(demarrage::message_deux_communes, vbInformation);
      return;
    }
  }
  if (!demarrage::refus_acte_en_cours(m_, demarrage::RefusActeEnCours::base_totale, &app()).isEmpty()) return;
  if (!n) {
    app().MsgBox(QStringLiteral("Aucun acte en base. Il faut une base pour la corriger !!! non!!!!"), vbInformation);
    return;
  }
  if (!verif_base_departementale()) return;
  if (m_.liaisons.montre_correct) m_.liaisons.montre_correct();
}

void Fmenu::StartProcess(const QString& adresse, const QString& parametres) {
  (void)parametres;
  // The opener may say only later that no browser took the page: the menu may be gone by then.
  Application* a = &app();
  const auto echec = [a, adresse] {
    a->MsgBox(QStringLiteral("Aucun navigateur Internet n'a pu être lancé pour ouvrir la page. Ouvrez-la "
                             "vous-même à l'adresse :\r\n") +
                  adresse,
              vbInformation);
  };
  if (!openUrl(app(), adresse, echec)) echec();
}

void Fmenu::btnadminbm_Click() { StartProcess(m_.adresse_site + QStringLiteral("/admin_tavorn"), QString()); }
void Fmenu::Btnadminsite_Click() { StartProcess(m_.adresse_site + QStringLiteral("/admin"), QString()); }
void Fmenu::Btnsite_Click() { StartProcess(m_.adresse_site, QString()); }

void Fmenu::Btnentraide_Click() {
  if (!demarrage::exige_base(app(), m_)) return;
  if (m_.liaisons.montre_entraide) m_.liaisons.montre_entraide();
}
void Fmenu::Btnenvoisib_Click() {
  if (!demarrage::exige_base(app(), m_)) return;
  if (m_.liaisons.envoi_sib) m_.liaisons.envoi_sib();
}
void Fmenu::Btnretoursib_Click() {
  if (!demarrage::exige_base(app(), m_)) return;
  if (m_.liaisons.retour_sib) m_.liaisons.retour_sib();
}
