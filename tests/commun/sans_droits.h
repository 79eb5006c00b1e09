#pragma once
// Read-only folders for tests run as root: under root, file modes stop no write, so the scenario runs in a
// child process that takes the identity of the unprivileged user "nobody" first; the system itself then
// refuses the writes, as it would to a volunteer whose folder is read-only.
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <functional>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace sans_droits {

constexpr uid_t kPersonne = 65534;

inline void droits(const QString& p, mode_t mode) { ::chmod(QFile::encodeName(p).constData(), mode); }

// Every folder under `racine` (itself included) and every file, to the given modes.
inline void droits_arbre(const QString& racine, mode_t dossiers, mode_t fichiers_) {
  QDirIterator it(racine, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString p = it.next();
    droits(p, QFileInfo(p).isDir() ? dossiers : fichiers_);
  }
  droits(racine, dossiers);
}

// Runs `scenario` in a child process without the rights of root; its answer ("" when all went as expected,
// else what went wrong) comes back through a pipe.
inline QString dans_un_enfant(const std::function<QString()>& scenario) {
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

}  // namespace sans_droits
