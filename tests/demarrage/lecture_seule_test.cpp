// A program folder or a base that cannot be written: the start-up says so in French, naming
// it, and leaves a menu from which the user can quit.
#include <gtest/gtest.h>

#include "banc.h"
#include "commun/sans_droits.h"
#include "demarrage/lancement.h"

namespace {

using sans_droits::dans_un_enfant;
using sans_droits::droits;
using sans_droits::droits_arbre;

// Boxes are read, not scripted, in the child: the script's own failures could not reach the
// parent.
struct BancLibre : Banc {
  BancLibre() {
    actes_locaux(*this, {"23001 N17950001"});
    m.liaisons.montre_saisie = [] {};
    app.setDialogs(&libres);
  }
  struct : DialogService {
    QStringList vus;
    int message(const MessageBox& box) override {
      vus << box.text;
      return vbOK;
    }
    std::optional<QString> input(const InputBox&) override { return std::nullopt; }
    std::optional<QString> saveFile(const QString&, const QString&) override { return std::nullopt; }
  } libres;
};

// The start on the prepared folder: the message naming `nomme`, then a menu with its way out.
QString demarre_et_quitte(BancLibre& b, const QString& nomme) {
  QStringList ecarts;
  std::unique_ptr<fichiers::VerrouDossier> verrou;
  if (!demarrage::debut_programme(b.app, b.dossier.programme(), verrou)) ecarts << "démarrage refusé";
  b.demarre();
  const QStringList messages = b.libres.vus;
  if (messages.size() != 1 || !messages.front().contains(nomme) || !messages.front().contains("lecture seule"))
    ecarts << "messages : " + messages.join(" | ");
  if (b.m.base_ouverte()) ecarts << "base ouverte";
  if (!b.app.isLoaded<Fmenu>() || !b.menu().visible()) ecarts << "pas de menu";
  if (!b.app.isLoaded<Fprinc>()) ecarts << "pas de fenêtre principale";
  if (ecarts.isEmpty()) {
    b.menu().Btnsaisie.userClick();  // refused with the reason, not a crash
    b.menu().Btnfermer.userClick();
    if (!b.app.ended()) ecarts << "impossible de quitter";
    if (b.libres.vus.size() != 2) ecarts << "entrée sans refus";
  }
  return ecarts.join("; ");
}

QString vus(BancLibre& b) { return b.libres.vus.join(" | "); }

TEST(LectureSeule, DossierDuProgramme) {
  BancLibre b;
  const QByteArray avant = [&] {
    QFile f(b.dossier(QStringLiteral("bdd/releves.mdb")));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();
  droits_arbre(b.dossier.chemin(), 0555, 0444);
  const QString ecart = dans_un_enfant([&] {
    // The system refuses the write indeed.
    if (QFile(b.dossier(QStringLiteral("bdd/essai"))).open(QIODevice::WriteOnly))
      return QStringLiteral("dossier inscriptible");
    QString e = demarre_et_quitte(b, b.dossier(QStringLiteral("bdd")));
    return e.isEmpty() ? QString() : e + " — " + vus(b);
  });
  droits_arbre(b.dossier.chemin(), 0755, 0644);
  EXPECT_TRUE(ecart.isEmpty()) << ecart.toStdString();
  QFile f(b.dossier(QStringLiteral("bdd/releves.mdb")));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), avant);
}

TEST(LectureSeule, BaseSeule) {
  BancLibre b;
  droits_arbre(b.dossier.chemin(), 0777, 0666);
  droits(b.dossier(QStringLiteral("bdd/releves.mdb")), 0444);
  const QString ecart = dans_un_enfant([&] {
    if (QFile(b.dossier(QStringLiteral("bdd/releves.mdb"))).open(QIODevice::ReadWrite))
      return QStringLiteral("base inscriptible");
    QString e = demarre_et_quitte(b, b.dossier(QStringLiteral("bdd/releves.mdb")));
    return e.isEmpty() ? QString() : e + " — " + vus(b);
  });
  droits_arbre(b.dossier.chemin(), 0755, 0644);
  EXPECT_TRUE(ecart.isEmpty()) << ecart.toStdString();
}

// A compaction into a read-only sauve/ says that this folder is read-only before it begins, and leaves the
// base as it was.
TEST(LectureSeule, CompactageDansUnDossierSeul) {
  BancLibre b;
  droits_arbre(b.dossier.chemin(), 0777, 0666);
  const QString sauve = b.dossier(QStringLiteral("sauve"));
  QDir().mkpath(sauve);
  droits(sauve, 0555);
  const QString ecart = dans_un_enfant([&] {
    b.demarre();
    b.menu().Btncompact.userClick();
    const QStringList vus = b.libres.vus;
    if (vus.size() != 2 || vus.back() != QStringLiteral("La compaction n'a pas pu commencer dans le dossier ") + sauve +
                                             QStringLiteral(".\r\nRaison : le dossier est en lecture seule ou son "
                                                            "accès est refusé.\r\nRien n'a été compacté : la base en "
                                                            "cours est restée telle qu'elle était. Lorvane va se "
                                                            "fermer."))
      return QStringLiteral("messages : ") + vus.join(QStringLiteral(" | "));
    if (!QDir(sauve).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
      return QStringLiteral("sauve/ n'est pas vide");
    return QString();
  });
  droits_arbre(b.dossier.chemin(), 0755, 0644);
  EXPECT_TRUE(ecart.isEmpty()) << ecart.toStdString();
}

}  // namespace
