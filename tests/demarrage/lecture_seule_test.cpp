// A program folder or a base that cannot be written: the start-up says so in French, naming
// it, and leaves a menu from which the user can quit.
//
// The scenario runs in a child process. Under root, file modes stop no write, so the child
// takes the identity of the unprivileged user "nobody" first: the system itself then refuses
// every write, as it would to a volunteer whose folder is read-only.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <functional>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "banc.h"
#include "demarrage/lancement.h"

namespace {

constexpr uid_t kPersonne = 65534;

void droits(const QString& p, mode_t mode) { ::chmod(QFile::encodeName(p).constData(), mode); }

// Every folder under `racine` (itself included) and every file, to the given modes.
void droits_arbre(const QString& racine, mode_t dossiers, mode_t fichiers_) {
  QDirIterator it(racine, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString p = it.next();
    droits(p, QFileInfo(p).isDir() ? dossiers : fichiers_);
  }
  droits(racine, dossiers);
}

// Runs `scenario` in a child process without the rights of root; its answer ("" when all went
// as expected, else what went wrong) comes back through a pipe.
QString dans_un_enfant(const std::function<QString()>& scenario) {
  int tube[2];
  if (::pipe(tube) != 0) return QStringLiteral("pipe");
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(tube[0]);
    QByteArray reponse;
    if (::geteuid() == 0 && (::setgid(kPersonne) != 0 || ::setuid(kPersonne) != 0))
      reponse = "impossible de quitter les droits de root";
    else
      reponse = scenario().toUtf8();
    if (reponse.isEmpty()) reponse = "ok";
    const ssize_t n = ::write(tube[1], reponse.constData(), static_cast<size_t>(reponse.size()));
    ::_exit(n == reponse.size() ? 0 : 1);
  }
  ::close(tube[1]);
  QByteArray lu;
  char tampon[512];
  for (ssize_t n; (n = ::read(tube[0], tampon, sizeof tampon)) > 0;) lu.append(tampon, n);
  ::close(tube[0]);
  int statut = 0;
  ::waitpid(pid, &statut, 0);
  return lu == "ok" ? QString() : QString::fromUtf8(lu);
}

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

}  // namespace
