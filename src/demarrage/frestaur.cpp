#include "demarrage/frestaur.h"

#include <QFileInfo>
#include <cerrno>
#include <utility>

#include "demarrage/acte_en_cours.h"
#include "demarrage/changement_base.h"
#include "demarrage/commun.h"
#include "demarrage/domaine.h"
#include "demarrage/fmenu.h"
#include "demarrage/module.h"
#include "demarrage/pertes.h"
#include "demarrage/tables_actes.h"
#include "demarrage/verification.h"
#include "plateforme/fichiers/fichiers.h"
#include "plateforme/texte/vb.h"

using namespace vb;

namespace {

const QString kPasLorvane = QStringLiteral("Ce type de fichier n'est pas une sauvegarde lorvane!!");

// Two names of the same file (a backup chosen over the local base itself).
bool meme_fichier(const QString& a, const QString& b) {
  const QFileInfo fa(fichiers::chemin(a)), fb(fichiers::chemin(b));
  if (fa.exists() && fb.exists()) return fa.canonicalFilePath() == fb.canonicalFilePath();
  return fa.absoluteFilePath() == fb.absoluteFilePath();
}

// "le fichier X du dossier Y": a file that could not be written, named with where it is.
QString nom_et_dossier(const QString& fichier) {
  const QFileInfo f(fichiers::chemin(fichier));
  return QStringLiteral("le fichier ") + f.fileName() + QStringLiteral(" du dossier ") + f.absolutePath();
}

// Only a sound Lorvane base may replace the local base: otherwise the refusal, with the file and the cause.
// A backup another program holds is only busy.
QString refus_sauvegarde(const QString& fichier) {
  return demarrage::refus_base_posee(fichier, QStringLiteral("La sauvegarde"), kPasLorvane + vbCrLf());
}

// The name proposed for a backup in `dossier`: `base` and ".mdb" when free, else the first of `base`_2.mdb,
// `base`_3.mdb ... that overwrites nothing (the commune's backup is the one "Changer de commune" keeps).
QString nom_libre(const QString& dossier, const QString& base) {
  const QString d = dossier.endsWith(QLatin1Char('/')) ? dossier : dossier + QLatin1Char('/');
  QString nom = base + QStringLiteral(".mdb");
  for (int i = 2; fichiers::existe(d + nom); ++i)
    nom = base + QLatin1Char('_') + QString::number(i) + QStringLiteral(".mdb");
  return nom;
}

// What the base `ecrasee` loses to `remplacante` (by key alone with `cles_seules`); every act when
// `remplacante` cannot be read.
demarrage::Pertes compte_pertes(const demarrage::ContenusActes& perdus,
                                const std::function<demarrage::ContenusActes()>& remplacante, bool cles_seules) {
  try {
    const demarrage::ContenusActes gardes = remplacante();
    return cles_seules ? demarrage::absents_de(perdus, gardes) : demarrage::pertes_face_a(perdus, &gardes);
  } catch (const DbError&) {
    return demarrage::pertes_face_a(perdus, nullptr);
  }
}

}  // namespace

Frestaur::Frestaur(Application& app, ModulePartage& m) : Form(app, QStringLiteral("Frestaur")), m_(m) {
  setCaption(QStringLiteral("Sauvegarde et restauration"));
  controlBox = false;
  minButton = false;
  maxButton = false;
  setWidth(10185);
  setHeight(7200);
  Frame1.setCaption(QStringLiteral("Rechercher un fichier"));
  Frame1.move(240, 240, 6255, 5895);
  Drigene.move(240, 480, 2895, 315);
  Dirgene.move(240, 960, 2895, 3690);
  Filgene.move(3240, 480, 2775, 4170);
  Lnom.setCaption(QStringLiteral("Nom"));
  Lnom.move(240, 4800, 615, 255);
  ficsel.move(960, 4800, 5055, 315);
  Ltype.setCaption(QStringLiteral("Type"));
  Ltype.move(240, 5280, 615, 255);
  typfic.move(960, 5280, 2295, 315);
  typfic.setLocked(true);
  Btnouvrir.setCaption(QStringLiteral("Ouvrir"));
  Btnouvrir.move(3840, 5280, 2175, 435);
  Btnfermer.setCaption(QStringLiteral("Fermer"));
  Btnfermer.move(8040, 6240, 1815, 435);
  Lgrr.setCaption(
      QStringLiteral("Grrrrrrrr la technique quel horreur. Dire qu'il en a fallu un qui s'y attelle. Allez "
                     "Courage ça va bien se passer"));
  Lgrr.move(6720, 2400, 3255, 1575);
  Picture1.move(7200, 360, 1455, 1815);
  Picture2.move(7200, 4080, 1455, 1815);

  static const BindingTable<Frestaur> liaisons = {
      BIND(Frestaur, Drigene, Change, Drigene_Change),   BIND(Frestaur, Dirgene, Change, Dirgene_Change),
      BIND(Frestaur, typfic, Change, typfic_Change),     BIND(Frestaur, Filgene, Click, Filgene_Click),
      BIND(Frestaur, Btnouvrir, Click, Btnouvrir_Click), BIND(Frestaur, Btnfermer, Click, Btnfermer_Click),
      BIND(Frestaur, Wtimer, Timer, Wtimer_Timer),

  };

  bind(liaisons);
  Wtimer.setEnabled(false);
}

int Frestaur::estimation(qint64 octets) {
  if (octets < 0) octets = 0;
  const qint64 s = Round(static_cast<double>(octets) / 800000.0);
  return static_cast<int>(std::min<qint64>(s, 65));
}

QString Frestaur::dossier_liste() const {
  QString d = Dirgene.path();
  if (!d.endsWith(QLatin1Char('/')) && !d.endsWith(QLatin1Char('\\'))) d += QLatin1Char('/');
  return d;
}

void Frestaur::montre(Application& app, ModeRestaur mode) {
  // One operation at a time: a dialog waiting for its copy to end only comes to the front.
  if (Form* f = app.loadedByType(typeid(Frestaur)); f && static_cast<Frestaur*>(f)->attente_en_cours()) {
    f->Show();
    return;
  }
  Form* origine = app.activeForm();
  if (Frestaur* f = app.formFor<Frestaur>([mode](const Frestaur& f) { return f.mode_ != mode; },
                                          [mode](Frestaur& f) { f.mode_ = mode; })) {
    if (origine != f) f->origine_ = origine;
    f->Show();
  }
}

QString Frestaur::texte(ModeRestaur mode) {
  switch (mode) {
    case ModeRestaur::Sauvegarde:
      return QStringLiteral("Sauvegarde");
    case ModeRestaur::Restauration:
      return QStringLiteral("Restauration");
    case ModeRestaur::Changer:
      return QStringLiteral("Changer");
  }
  return QString();
}

void Frestaur::Form_Load() {
  demarrage::centre_fenetre(*this, 7200, 10185);
  typfic.addItem(QStringLiteral("*.mdb"));
  typfic.setText(QStringLiteral("*.mdb"));
  Drigene.setDrive(Left(m_.dossier_programme, 1));
  const QString sauve = m_.chemin(QStringLiteral("sauve"));
  switch (mode_) {
    case ModeRestaur::Sauvegarde: {
      if (!demarrage::exige_base(app(), m_)) {
        Unload();
        return;
      }
      const auto premier = demarrage::premier_acte(*m_.base_en_cours);
      if (!premier) {
        app().MsgBox(QStringLiteral("Il est inutile de sauvegarder une base vide??  C'est logique non!!!"),
                     vbInformation);
        // Closed at once: a dialog without its mode would come back as it is for the next mode asked.
        Unload();
        return;
      }
      Dirgene.setPath(sauve);
      setCaption(QStringLiteral("Recherche du dossier de sauvegarde"));
      ficsel.setText(nom_libre(sauve, QStringLiteral("LO") + domaine::CleActe{premier->clef}.commune()));
      break;
    }
    case ModeRestaur::Restauration:
      Dirgene.setPath(sauve);
      setCaption(QStringLiteral("Recherche du fichier à restaurer"));
      ficsel.setText(QString());
      break;
    case ModeRestaur::Changer:
      Dirgene.setPath(sauve);
      setCaption(QStringLiteral("Recherche du fichier de remplacement"));
      ficsel.setText(QString());
      break;
  }
  Filgene.setPath(Dirgene.path());
  Filgene.setPattern(QStringLiteral("*.mdb"));
  Btnouvrir.setCaption(texte(mode_));
  Filgene.refresh();
}

void Frestaur::Form_Unload(int& cancel) {
  (void)cancel;
  Wtimer.setEnabled(false);
  // Closed during the wait: the copy is done and the base already open again; finish the
  // operation so that the menu shows the new base.
  if (attente_) fin_attente(false, true);
}

void Frestaur::Drigene_Change() { Dirgene.setPath(Drigene.drive()); }

void Frestaur::Dirgene_Change() {
  Filgene.setPath(Dirgene.path());
  Filgene.setPattern(typfic.text());
}

void Frestaur::typfic_Change() {
  Filgene.setPattern(typfic.text());
  Filgene.refresh();
}

void Frestaur::Filgene_Click() { ficsel.setText(Filgene.fileName()); }

void Frestaur::Btnfermer_Click() { Unload(); }

void Frestaur::Btnouvrir_Click() {
  const QString mode = Btnouvrir.caption();
  if (mode != QLatin1String("Sauvegarde") && mode != QLatin1String("Restauration") && mode != QLatin1String("Changer"))
    return;
  if (attente_) return;  // one operation at a time
  comptes_ = {};         // each operation counts its files anew
  // The windows whose work a question may speak of stand in front of the menu while it is up.
  demarrage::devant_le_menu(app(), this);
  if (ficsel.text().isEmpty()) {
    app().MsgBox(QStringLiteral("Vous devez sélectionner un fichier pour réaliser l'opération de ") + mode,
                 vbInformation);
    return;
  }
  // Only a restore replaces a base that could not be opened.
  if (mode != QLatin1String("Restauration") && !demarrage::exige_base(app(), m_)) return;
  try {
    if (mode == QLatin1String("Sauvegarde"))
      sauvegarde(dossier_liste() + ficsel.text());
    else if (mode == QLatin1String("Restauration"))
      restauration(dossier_liste() + ficsel.text());
    else
      changement(ficsel.text());
  } catch (...) {
    // A copy that failed on an error ends its wait with it.
    Wtimer.setEnabled(false);
    attente_.reset();
    throw;
  }
}

void Frestaur::sauvegarde(const QString&) {
  const QString nom = ficsel.text();
  const QString sans_blancs = Replace(nom, QStringLiteral(" "), QString());
  if (Len(sans_blancs) <= 4 || !nom.toLower().endsWith(QLatin1String(".mdb")))
    ficsel.setText(nom + QStringLiteral(".mdb"));
  const QString fichier = dossier_liste() + ficsel.text();
  const QString locale = m_.chemin_base_releves();
  if (meme_fichier(fichier, locale)) {
    app().MsgBox(QStringLiteral("Vous ne pouvez pas sauvegarder la base en cours sur elle-même!!"), vbInformation);
    return;
  }
  const int secondes = estimation(fichiers::taille(locale));
  const QString titre = QStringLiteral("Sauvegarde de la base de données ");
  const QString message = QStringLiteral("Sauvegarde en cours!!! Durée estimée en secondes: ") + CStr(secondes);
  acceptees_ = demarrage::Pertes{};
  if (fichiers::existe(fichier)) {
    // The backup overwritten may hold acts, or versions of them, that the base saved lacks: both read whole
    // under the wait window, before anything is written (nothing closed yet on "Non").
    attente_ = std::make_unique<demarrage::MessageAttente>(app(), titre, message);
    if (!confirme_ecrasement(fichier, locale, QStringLiteral("la sauvegarde ") + fichiers::chemin(fichier),
                             QStringLiteral("la base en cours"), QStringLiteral("la sauvegarde"), false,
                             fichiers::chemin(fichier) + QStringLiteral(" existe déjà, voulez vous l'écraser ?"))) {
      attente_.reset();
      return;
    }
  }
  // What the screen shows goes into the base first, as quitting and "Compacter" write it.
  if (!demarrage::prepare_changement_base(app(), m_, demarrage::TablesDeTravail::suivent)) {
    attente_.reset();
    return;
  }
  lance_attente(titre, message, secondes);
  const QString echec = QStringLiteral("La sauvegarde vers ") + fichier + QStringLiteral(" a échoué!!");
  std::optional<HeldGesture> geste;
  if (!tiens_fichiers(geste, fichier, locale, QStringLiteral("la sauvegarde ") + fichiers::chemin(fichier),
                      QStringLiteral("la base en cours"), QStringLiteral("la sauvegarde"), false, titre, message,
                      secondes, echec))
    return;
  QString raison;
  const bool ok = copie_base(geste->holds(), locale, fichier, raison);
  geste->release();
  termine_copie(ok, secondes, echec, raison);
}

void Frestaur::restauration(const QString& fichier) {
  // An act the entry window shows is being typed: the user finishes or stores it first. One left in the working
  // tables with no window on it is the base's like its stored acts: counted by the question below, it goes with
  // the base overwritten (a backup holds it, and brings it back when restored).
  const bool a_l_ecran = m_.liaisons.saisie_ouverte && m_.liaisons.saisie_ouverte();
  if (a_l_ecran && !demarrage::refus_acte_en_cours(m_, demarrage::RefusActeEnCours::autre_chose, &app()).isEmpty())
    return;
  const int r =
      app().MsgBox(QStringLiteral("La restauration va irrémèdiablement écraser la base existante. Etes vous sur "
                                  "de vouloir continuer ??"),
                   vbYesNo | vbDefaultButton2);
  if (r != vbYes) return;
  const QString nom = ficsel.text();
  if (Len(Replace(nom, QStringLiteral(" "), QString())) > 4 && !nom.toLower().endsWith(QLatin1String(".mdb"))) {
    app().MsgBox(kPasLorvane + vbCrLf() + QStringLiteral("Le nom du fichier ") + fichier +
                     QStringLiteral(" ne finit pas par .mdb."),
                 vbInformation);
    return;
  }
  const QString locale = m_.chemin_base_releves();
  if (!fichiers::existe(fichier)) {
    app().MsgBox(QStringLiteral("Le fichier ") + fichier + QStringLiteral(" n'existe pas!!"), vbInformation);
    return;
  }
  if (meme_fichier(fichier, locale)) {
    app().MsgBox(QStringLiteral("Vous ne pouvez pas restaurer la base en cours sur elle-même!!"), vbInformation);
    return;
  }
  const int secondes = estimation(fichiers::taille(fichier));
  const QString titre = QStringLiteral("Restauration de la base de données ");
  const QString message =
      QStringLiteral("Restauration en cours en cours!!! Durée estimée en secondes: ") + CStr(secondes);
  acceptees_ = demarrage::Pertes{};
  // The backup checked whole, then the acts that only the base overwritten holds named before they go: every
  // file read whole, under the wait window from the start.
  attente_ = std::make_unique<demarrage::MessageAttente>(app(), titre, message);
  if (const QString refus = refus_sauvegarde(fichier); !refus.isEmpty()) {
    attente_.reset();
    app().MsgBox(refus, vbInformation);
    return;
  }
  if (!confirme_ecrasement(locale, fichier, QStringLiteral("la base en cours"),
                           QStringLiteral("la sauvegarde ") + fichier, QStringLiteral("la restauration"), false)) {
    attente_.reset();
    return;
  }
  // Once the user has said yes: every window settled (an act the entry window put in the working tables was not
  // counted: refused), then closed.
  if (!demarrage::prepare_changement_base(
          app(), m_, a_l_ecran ? demarrage::TablesDeTravail::perdues : demarrage::TablesDeTravail::suivent)) {
    attente_.reset();
    return;
  }
  demarrage::ferme_fenetres_sur_base(app(), this);
  lance_attente(titre, message, secondes);
  const QString echec = QStringLiteral("La restauration de ") + fichier + QStringLiteral(" a échoué!!");
  std::optional<HeldGesture> geste;
  if (!tiens_fichiers(geste, locale, fichier, QStringLiteral("la base en cours"),
                      QStringLiteral("la sauvegarde ") + fichier, QStringLiteral("la restauration"), false, titre,
                      message, secondes, echec))
    return;
  QString raison;
  const bool ok = copie_base(geste->holds(), fichier, locale, raison);
  geste->release();
  app().doEvents();
  termine_copie(ok, secondes, echec, raison);
}

void Frestaur::changement(const QString& nom) {
  const QString sauve = m_.chemin(QStringLiteral("sauve/"));
  const QString fichier = sauve + nom;
  const QString locale = m_.chemin_base_releves();
  const auto premier = demarrage::premier_acte(*m_.base_en_cours);
  if (!premier) {
    app().MsgBox(
        QStringLiteral("Votre base en cours ne contient aucun acte: il n'y a pas de commune à sauvegarder avant "
                       "le changement!! Pour reprendre une commune sauvegardée, passez par « Restauration »."),
        vbInformation);
    return;
  }
  const QString code = domaine::CleActe{premier->clef}.commune();
  if (!fichiers::existe(fichier)) {
    app().MsgBox(QStringLiteral("Le fichier ") + fichier + QStringLiteral(" n'existe pas!!"), vbInformation);
    return;
  }
  if (meme_fichier(fichier, locale)) {
    app().MsgBox(kPasLorvane + vbCrLf() + QStringLiteral("Le fichier ") + fichier +
                     QStringLiteral(" est la base en cours elle-même."),
                 vbInformation);
    return;
  }
  const int secondes = estimation(fichiers::taille(locale));
  const QString titre = QStringLiteral("Changement de commune");
  const QString message = QStringLiteral("Changement en cours!!! Durée estimée en secondes: ") + CStr(secondes);
  // The file chosen is checked whole under the wait window.
  attente_ = std::make_unique<demarrage::MessageAttente>(app(), titre, message);
  if (const QString refus = refus_sauvegarde(fichier); !refus.isEmpty()) {
    attente_.reset();
    app().MsgBox(refus, vbInformation);
    return;
  }
  const QString ancienne = sauve + QStringLiteral("LO") + code + QStringLiteral(".mdb");
  // The base left is saved over its commune's backup before the file chosen is loaded: that backup itself
  // would be gone before it is read.
  if (meme_fichier(fichier, ancienne)) {
    attente_.reset();
    app().MsgBox(QStringLiteral("Le fichier ") + QFileInfo(fichiers::chemin(fichier)).absoluteFilePath() +
                     QStringLiteral(" est la sauvegarde où le changement de commune enregistre la base en cours : il "
                                    "l'écraserait avant de la charger.") +
                     vbCrLf() +
                     QStringLiteral("Pour la reprendre, faites d'abord une « Sauvegarde » de la base en cours sous un "
                                    "autre nom, puis une « Restauration » de ce fichier."),
                 vbInformation);
    return;
  }
  acceptees_ = demarrage::Pertes{};
  // The commune's backup is replaced by the base left: its acts that this base lacks are named first,
  // both bases read whole under the wait window still up.
  if (!fichiers::existe(ancienne)) {
    attente_.reset();
  } else {
    if (!confirme_ecrasement(ancienne, locale, QStringLiteral("la sauvegarde ") + ancienne,
                             QStringLiteral("la base en cours"), QStringLiteral("le changement de commune"), true)) {
      attente_.reset();
      return;
    }
  }
  // Every window settled into the base left (its act in progress saved with it), then closed.
  if (!demarrage::prepare_changement_base(app(), m_, demarrage::TablesDeTravail::suivent)) {
    attente_.reset();
    return;
  }
  demarrage::ferme_fenetres_sur_base(app(), this);
  m_.ferme_base_releves();
  Dirgene.setPath(m_.chemin(QStringLiteral("sauve")));
  lance_attente(titre, message, secondes);
  const QString echec_tenue = QStringLiteral("Le changement de commune a échoué!!");
  // Both files held from the last count to the copies: the base left too (no other program commits to it
  // while its read lock is held), so that nothing it gets goes unsaved.
  // The base left held for writing: it is saved through its hold, then replaced through it.
  std::optional<HeldGesture> geste;
  if (!tiens_fichiers(geste, ancienne, locale, QStringLiteral("la sauvegarde ") + ancienne,
                      QStringLiteral("la base en cours"), QStringLiteral("le changement de commune"), true, titre,
                      message, secondes, echec_tenue, FileHold::Mode::Write))
    return;
  // The commune left is saved first, through its hold; the new one replaces the base only once it is safe.
  QString raison;
  QString echec = QStringLiteral("Le changement de commune a échoué!! ");
  bool ok = copie_base(geste->holds(), locale, ancienne, raison);
  if (!ok) {
    echec += QStringLiteral("La base en cours n'a pas pu être enregistrée dans ") + nom_et_dossier(ancienne) +
             QStringLiteral(" ; elle reste la base en cours.");
  } else if (ok = copie_base({}, fichier, locale, raison); !ok) {
    echec += QStringLiteral("La base en cours n'a pas pu être remplacée par ") +
             QFileInfo(fichiers::chemin(fichier)).absoluteFilePath() + QStringLiteral(" : ") + nom_et_dossier(locale) +
             QStringLiteral(
                 " n'a pas pu être écrit ; elle reste la base en cours, et elle "
                 "est aussi enregistrée dans ") +
             QFileInfo(fichiers::chemin(ancienne)).absoluteFilePath() + QStringLiteral(".");
  }
  geste->release();
  app().doEvents();
  termine_copie(ok, secondes, echec, raison);
}

bool Frestaur::confirme_ecrasement(const QString& ecrasee, const QString& remplacante, const QString& ou,
                                   const QString& autre, const QString& action, bool cles_seules,
                                   const QString& sinon) {
  // Each read from its own file, but the local base while the program has it open; a base refused at start
  // is read from its file too.
  const auto lit = [this](const QString& fichier) {
    if (meme_fichier(fichier, m_.chemin_base_releves()) && m_.base_ouverte())
      return demarrage::contenus_actes(*m_.base_en_cours);
    return demarrage::contenus_du_fichier(fichier);
  };
  const QString nom = QFileInfo(fichiers::chemin(ecrasee)).absoluteFilePath();
  if (!fichiers::existe(ecrasee)) return true;
  acceptees_ = demarrage::Pertes{};
  // Before the reads: a commit after it, made while they ran included, changes the files' stamps.
  comptes_ = CountedFiles({fichiers::chemin(ecrasee), fichiers::chemin(remplacante)});
  demarrage::ContenusActes perdus;
  try {
    perdus = lit(ecrasee);
  } catch (const DbError&) {
    if (attente_) attente_->ferme();
    acceptees_.reset();
    return demarrage::confirme_perte_illisible(app(), m_, nom, ou, action);
  }
  demarrage::Pertes pertes = compte_pertes(
      perdus, [&] { return lit(remplacante); }, cles_seules);
  pertes.fichier = nom;
  // The question is asked over no wait window.
  if (attente_) attente_->ferme();
  if (pertes.vide() && !sinon.isEmpty()) return app().MsgBox(sinon, vbYesNo | vbDefaultButton2) == vbYes;
  if (!demarrage::confirme_perte(app(), m_, pertes, ou, autre, action)) return false;
  acceptees_ = std::move(pertes);
  return true;
}

bool Frestaur::tiens_fichiers(std::optional<HeldGesture>& geste, const QString& ecrasee, const QString& remplacante,
                              const QString& ou, const QString& autre, const QString& action, bool cles_seules,
                              const QString& titre, const QString& message, int secondes, const QString& echec,
                              FileHold::Mode mode_remplacante) {
  const QString nom = QFileInfo(fichiers::chemin(ecrasee)).absoluteFilePath();
  geste.reset();
  geste.emplace(
      [this] {
        if (m_.base_ouverte()) m_.ferme_base_releves();
      },
      [this] { rouvre(); });
  // A file that could not be read was accepted whatever it holds: only what replaces it is held.
  const bool compte = acceptees_ && fichiers::existe(ecrasee);
  try {
    geste->hold(fichiers::chemin(remplacante), mode_remplacante);
    if (compte) geste->hold(fichiers::chemin(ecrasee), FileHold::Mode::Write);
  } catch (const DbError& e) {
    // A file the engine does not open as a base: the copy says why.
    if (e.kind() != DbError::Kind::Busy) return true;
    geste->release();
    Wtimer.setEnabled(false);
    attente_.reset();
    app().MsgBox(echec + vbCrLf() + e.message(), vbInformation);
    return false;
  }
  if (!compte) return true;
  // Counted again only when another program wrote meanwhile (neither file written since the question's count, what
  // it named is what goes). When more goes than was accepted, nothing is written, the question is asked again with
  // what goes now, the files still held, so that its count is final.
  const bool oui = geste->confirmAgain(std::exchange(comptes_, {}), [&] {
    std::optional<demarrage::Pertes> pertes;
    try {
      pertes = compte_pertes(
          demarrage::contenus_actes(geste->holds().back()->base()),
          [&] { return demarrage::contenus_actes(geste->holds().front()->base()); }, cles_seules);
      if (demarrage::deja_acceptees(*pertes, *acceptees_)) return true;
      pertes->fichier = nom;
    } catch (const DbError&) {
      pertes.reset();  // another program left it unreadable
    }
    Wtimer.setEnabled(false);
    attente_.reset();
    if (!(pertes ? demarrage::confirme_perte(app(), m_, *pertes, ou, autre, action)
                 : demarrage::confirme_perte_illisible(app(), m_, nom, ou, action)))
      return false;
    acceptees_ = std::move(pertes);
    lance_attente(titre, message, secondes);
    return true;
  });
  if (!oui) geste->release();
  return oui;
}

bool Frestaur::copie_base(const std::vector<std::unique_ptr<FileHold>>& tenues, const QString& source,
                          const QString& cible, QString& raison) {
  // A folder that is not there is told in the system's words, before the engine is asked.
  if (const QFileInfo c(fichiers::chemin(cible)); !c.exists() && !QFileInfo(c.absolutePath()).isDir()) {
    raison = fichiers::raison_systeme(ENOENT);
    return false;
  }
  // Through the engine: from the hold on the source when there is one, onto the hold on the target when this
  // process has one (a base is replaced in place, never renamed over).
  try {
    if (!tenues.empty() && meme_fichier(tenues.front()->base().path(), source)) {
      tenues.front()->copyTo(fichiers::chemin(cible));
    } else {
      auto s = Database::open(fichiers::chemin(source), Database::Access::ReadOnly);
      s->copyTo(fichiers::chemin(cible));
      s->close();
    }
  } catch (const DbError& e) {
    raison = e.message();
    if (raison.endsWith(QLatin1Char('.'))) raison.chop(1);
    return false;
  }
  return true;
}

void Frestaur::rouvre() {
  // A base that cannot be opened is reported by the menu's start-up, which follows.
  try {
    m_.ouvre_base_releves();
  } catch (const DbError&) {
  }
}

void Frestaur::lance_attente(const QString& titre, const QString& message, int secondes) {
  attente_.reset();  // the one of the check before, whose closing would take the new one's window
  attente_ = std::make_unique<demarrage::MessageAttente>(app(), titre, message);
  Wtimer.setInterval(secondes * 1000);
  Wtimer.setEnabled(secondes > 0);
}

void Frestaur::termine_copie(bool ok, int secondes, const QString& echec, const QString& raison) {
  if (!ok) {
    Wtimer.setEnabled(false);
    attente_.reset();
    app().MsgBox(
        raison.isEmpty() ? echec : echec + vbCrLf() + QStringLiteral("Raison : ") + raison + QStringLiteral("."),
        vbInformation);
    return;
  }
  if (secondes == 0) fin_attente(true);  // an interval of 0 would never fire
}

void Frestaur::Wtimer_Timer() { fin_attente(true); }

void Frestaur::fin_attente(bool avec_message, bool en_dechargement) {
  std::unique_ptr<demarrage::MessageAttente> attente = std::move(attente_);
  Application& a = app();
  if (!m_.base_ouverte()) rouvre();
  Wtimer.setEnabled(false);
  attente.reset();
  if (avec_message) a.MsgBox(QStringLiteral("Opération terminée!! A bientôt!!"), vbInformation);
  Form* origine = origine_;
  if (!en_dechargement && loaded()) Unload();
  if (a.isLoaded<Fmenu>()) a.form<Fmenu>().Unload();
  a.form<Fmenu>().Show();
  // The user goes on in the window they worked in, when the operation left it open.
  const std::vector<Form*> ouvertes = a.forms();
  if (origine && origine != a.mainWindow() && std::find(ouvertes.begin(), ouvertes.end(), origine) != ouvertes.end() &&
      origine->visible() && !dynamic_cast<Fmenu*>(origine))
    origine->Show();
}
