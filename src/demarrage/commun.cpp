#include "demarrage/commun.h"

#include <QFileInfo>
#include <QtGlobal>
#include <exception>

#include "demarrage/fmess.h"
#include "demarrage/module.h"
#include "demarrage/verification.h"
#include "plateforme/donnees/couche_moteur.h"
#include "plateforme/donnees/entete_fichier.h"
#include "plateforme/fichiers/archive_zip.h"
#include "plateforme/fichiers/fichiers.h"
#include "plateforme/ihm/forms.h"

namespace demarrage {

namespace {

// Shows Fmess with a caption and a message, lets the screen paint once, hourglass pointer.
void affiche_message(Application& app, const QString& titre, const QString& message) {
  Fmess& f = app.form<Fmess>();
  f.Show();
  f.setCaption(titre);
  f.message.setText(message);
  app.doEvents();
  app.setMousePointer(11);
}

// Arrow pointer, Fmess unloaded (nothing more when it is not loaded: an inner wait window closed it).
void ferme_message(Application& app) {
  app.setMousePointer(1);
  if (!app.isLoaded<Fmess>()) return;
  // What the work changed on screen is painted while the window still says to wait: once it goes, the
  // windows answer at once.
  app.doEvents();
  if (app.isLoaded<Fmess>()) app.form<Fmess>().Unload();
}

}  // namespace

MessageAttente::MessageAttente(Application& app, const QString& titre, const QString& message) : app_(app) {
  ouvre(titre, message);
}

MessageAttente::~MessageAttente() {
  try {
    ferme();
  } catch (const std::exception& e) {
    qWarning("wait window: %s", e.what());
  }
}

void MessageAttente::ouvre(const QString& titre, const QString& message) {
  ouvert_ = true;
  affiche_message(app_, titre, message);
  depuis_.start();
}

void MessageAttente::message(const QString& texte) {
  if (!ouvert_ || !app_.isLoaded<Fmess>()) return;
  app_.form<Fmess>().message.setText(texte);
  app_.doEvents();
  depuis_.start();
}

void MessageAttente::ferme() {
  if (!ouvert_) return;
  ouvert_ = false;
  ferme_message(app_);
}

void centre_fenetre(Form& fenetre, int hauteur, int largeur) {
  const Form* principale = fenetre.app().mainWindow();
  const float h_princ = principale ? static_cast<float>(principale->height()) : 0.0f;
  const float l_princ = principale ? static_cast<float>(principale->width()) : 0.0f;
  fenetre.setTop(hauteur < 9501 ? (h_princ - hauteur - 600) / 2.0f : 0.0f);
  fenetre.setLeft(largeur < 15001 ? (l_princ - largeur) / 2.0f : 0.0f);
  fenetre.setHeight(hauteur);
  fenetre.setWidth(largeur);
}

QString refus_sans_base(const ModulePartage& m) {
  if (m.base_ouverte()) return {};
  QString pourquoi = m.probleme_base;
  if (pourquoi.isEmpty())
    pourquoi = QStringLiteral("La base ") + m.chemin_base_releves() + QStringLiteral(" n'est pas ouverte.");
  return DbError::beforeDetail(pourquoi,
                               QStringLiteral("\r\n") + (m.conseil_base.isEmpty() ? kSansBase : m.conseil_base));
}

namespace {

// The header of `fichier` says the write-ahead log (WAL) mode: its read and write versions are 2.
bool en_mode_wal(const QString& fichier) {
  const QByteArray entete = donnees::debutFichier(fichier, 20);
  return entete.size() == 20 && entete[18] == 2 && entete[19] == 2;
}

}  // namespace

BaseFermee base_fermee(const ModulePartage& m, const QString& probleme, DbError::Kind genre) {
  const QString base = fichiers::chemin(m.chemin_base_releves());
  BaseFermee f{probleme, kSansBase, QStringLiteral("Base locale inutilisable"), false};
  if (genre == DbError::Kind::Busy) {
    f.reprise = true;
    f.etat = QStringLiteral("Base locale occupée par un autre programme");
    // The program writes through a rollback journal: a base another program keeps open in WAL mode, even without
    // a transaction, cannot be put back to it.
    f.conseil = en_mode_wal(base)
                    ? QStringLiteral(
                          "Un autre programme garde cette base ouverte en mode WAL (avec le journal %1-wal à côté "
                          "d'elle), que Lorvane n'emploie pas : fermez cet autre programme, ou la base dans ce "
                          "programme, et Lorvane ouvrira la base à votre prochaine action, sans avoir à être relancé.")
                          .arg(QFileInfo(base).fileName())
                    : kBaseOccupee;
  } else if (genre == DbError::Kind::DiskFull) {
    f.reprise = true;
    f.etat = QStringLiteral("Disque plein : base locale fermée");
    // The engine's journal keeps a copy of each page the start-up changes, the pages it adds go to the base: as much
    // room as the base itself (the template's, while the base is still to be made from it).
    const QString dossier =
        donnees::pleinTemporaire() ? donnees::dossierTemporaireMoteur().dossier : QFileInfo(base).absolutePath();
    qint64 besoin = fichiers::taille(base);
    if (besoin <= 0) besoin = fichiers::taille(m.chemin_base_vide());
    f.conseil = QStringLiteral(
                    "Le disque du dossier %1 est plein. Libérez-y au moins autant de place que la base en occupe %2 : "
                    "Lorvane ouvrira la base à votre prochaine action, sans avoir à être relancé. La base n'a pas "
                    "été modifiée et n'est pas à restaurer.")
                    .arg(dossier, place_manquante(besoin, fichiers::freeSpace(dossier)));
  }
  return f;
}

bool reprend_base(ModulePartage& m) {
  if (m.base_ouverte()) return true;
  // A copy: the start-up tried again sets or clears it.
  const std::function<bool()> reprise = m.reprise_base;
  return reprise && reprise();
}

bool exige_base(Application& app, ModulePartage& m) {
  reprend_base(m);
  const QString refus = refus_sans_base(m);
  if (refus.isEmpty()) return true;
  app.MsgBox(refus, vbInformation);
  return false;
}

}  // namespace demarrage
