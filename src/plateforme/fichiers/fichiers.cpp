/*
 * Turns paths written with either slash and in any letter case into real local ones, and reads,
 * lists, copies and replaces files through them. Most free functions pass their path to chemin(),
 * which ends in resout(). A file is replaced by writing a temporary beside it, syncing it,
 * renaming it over the old name and syncing the folder, so a reader meets the old contents or the
 * new. Two callbacks are shared by the whole process: one keeps the caller served during long
 * work, the other hears of each file changed. Text is decoded line by line so that one bad line
 * does not lose the rest.
 */
#include "fichiers.h"

#include "plateforme/fichiers/texte_entrant.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringDecoder>
#include <stdexcept>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

namespace fichiers {

namespace {

const QLatin1Char barre('/');

// Bytes 0x80..0x9F of windows-1252; the five unassigned ones map to the C1 control of the same value.
constexpr char16_t cp1252_haut[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Gives one byte per UTF-16 unit. U+20AC stands at index 0 of the table and becomes 0x80; a
// character with no place in windows-1252 becomes '?', and one outside the BMP becomes two of
// them, one per surrogate.
QByteArray encode_cp1252(const QString& texte) {
  QByteArray r(texte.size(), Qt::Uninitialized);
  for (qsizetype i = 0; i < texte.size(); ++i) {
    const char16_t u = texte[i].unicode();
    char b = '?';
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
      b = static_cast<char>(u);
    } else {
      for (int k = 0; k < 32; ++k)
        if (cp1252_haut[k] == u) {
          b = static_cast<char>(0x80 + k);
          break;
        }
    }
    r[i] = b;
  }
  return r;
}

// "c:\lorvane\..." as the program has always written its folder, in any letter case.
bool ecrit_dossier_historique(const QString& p, qsizetype* longueur) {
  // Expects slashes already turned. The closing group keeps "c:/lorvane2" out, and it counts in
  // the length: "c:/lorvane/sauve" gives 11, which leaves "sauve" to append to a root that ends in
  // '/'.
  static const QRegularExpression re(QStringLiteral("^[A-Za-z]:/lorvane(/|$)"),
                                     QRegularExpression::CaseInsensitiveOption);
  const auto m = re.match(p);
  if (!m.hasMatch()) return false;
  *longueur = m.capturedLength();
  return true;
}

// The entry of `dossier` whose name equals `nom` without regard to case; the exact name wins,
// then the first in sorted order, so the answer never depends on the directory's order.
QString trouve_sans_casse(const QString& dossier, const QString& nom) {
  QStringList trouves;
  // Hidden and System are needed to see names that begin with a dot and links whose target is
  // gone.
  QDirIterator it(dossier, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  while (it.hasNext()) {
    it.next();
    const QString n = it.fileName();
    if (n.compare(nom, Qt::CaseInsensitive) == 0) trouves << n;
  }
  if (trouves.isEmpty()) return QString();
  std::sort(trouves.begin(), trouves.end());
  return trouves.first();
}

// A read-only descriptor is enough for fsync and is the only kind a folder can be opened with.
// Syncing a folder makes a rename inside it last through a power cut.
bool synchronise(const QString& p) {
  const int fd = ::open(QFile::encodeName(p).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

QString compose(const QString& dossier, const QString& nom) {
  return dossier.endsWith(barre) ? dossier + nom : dossier + barre + nom;
}

// A folder as an absolute path with its closing separator.
QString absolu(QString d) {
  d.replace(QLatin1Char('\\'), barre);
  if (QDir::isRelativePath(d)) d = QDir::current().absoluteFilePath(d);
  if (!d.endsWith(barre)) d.append(barre);
  return d;
}

// `racine` is the program folder, or empty for a path outside it.
QString resout(const QString& racine, const QString& p) {
  QString t = p;
  t.replace(QLatin1Char('\\'), barre);
  // cleanPath below drops the closing separator, so its presence is noted first and given back on
  // both ways out.
  const bool dossier_final = t.endsWith(barre);
  qsizetype lg = 0;
  // The historical form is tested before the absolute one because a path that begins with a drive
  // letter is not absolute on this system and would be appended to the root whole.
  if (!racine.isEmpty() && ecrit_dossier_historique(t, &lg))
    t = racine + t.mid(lg);
  else if (!QDir::isAbsolutePath(t))
    t = (racine.isEmpty() ? absolu(QDir::currentPath()) : racine) + t;
  t = QDir::cleanPath(t);
  // The usual case, a name written exactly, ends here without listing any folder.
  if (QFileInfo::exists(t)) return dossier_final && !t.endsWith(barre) ? t + barre : t;

  // Walk down from the root, keeping each component that exists as written and
  // looking the others up without regard to case.
  const QStringList parties = t.split(barre, Qt::SkipEmptyParts);
  // For "/data/BDD/New.mdb" where only "/data/bdd" exists, the walk gives "/data/bdd/New.mdb".
  // Once a component has no match, present turns false and the rest stays as written, so a file
  // about to be created keeps the letter case the caller chose.
  QString courant = QStringLiteral("/");
  bool present = true;  // the folder `courant` exists, so its entries can be searched
  for (const QString& partie : parties) {
    QString suivant = compose(courant, partie);
    if (present && !QFileInfo::exists(suivant)) {
      const QString trouve = trouve_sans_casse(courant, partie);
      if (!trouve.isEmpty())
        suivant = compose(courant, trouve);
      else
        present = false;
    }
    courant = suivant;
  }
  if (dossier_final && !courant.endsWith(barre)) courant.append(barre);
  return courant;
}

}  // namespace

QString decode_cp1252(QByteArrayView octets) {
  // Each byte gives exactly one character, so decoding cannot fail and the size is known
  // beforehand.
  QString r(octets.size(), Qt::Uninitialized);
  QChar* d = r.data();
  for (qsizetype i = 0; i < octets.size(); ++i) {
    const auto b = static_cast<unsigned char>(octets[i]);
    d[i] = (b >= 0x80 && b < 0xA0) ? QChar(cp1252_haut[b - 0x80]) : QChar(b);
  }
  return r;
}

QString chemin(const QString& p) {
  // An empty path comes back empty instead of being refused as relative.
  if (p.isEmpty()) return p;
  QString t = p;
  t.replace(QLatin1Char('\\'), barre);
  // Taken from the current folder, a relative path would look beside the program folder, not in it.
  if (!QDir::isAbsolutePath(t))
    throw std::logic_error("fichiers: a relative path, to resolve through DossierProgramme::chemin: " +
                           p.toStdString());
  // With no root, the historical folder is not recognized here: "c:\lorvane\x" counts as relative
  // on this system and has already thrown above. Such paths go through DossierProgramme.
  return resout(QString(), p);
}

DossierProgramme::DossierProgramme(const QString& dossier) : racine_(absolu(dossier)) {}

DossierProgramme DossierProgramme::depuis_variable(const QString& valeur) {
  return DossierProgramme(valeur.isEmpty() ? QDir::homePath() + QStringLiteral("/lorvane/") : valeur);
}

DossierProgramme DossierProgramme::depuis_environnement() {
  return depuis_variable(qEnvironmentVariable("LORVANE_DOSSIER"));
}

QString DossierProgramme::chemin(const QString& p) const { return resout(racine_, p); }

bool existe(const QString& p) { return QFileInfo(chemin(p)).isFile(); }
bool dossier_existe(const QString& p) { return QFileInfo(chemin(p)).isDir(); }

// The number must be taken from errno right after the failing call, since a later close or remove
// may overwrite it.
QString raison_systeme(int e) {
  switch (e) {
    case ENOSPC:
    case EDQUOT:
      return QStringLiteral("le disque est plein");
    case EROFS:
      return QStringLiteral("le disque est en lecture seule");
    case EACCES:
    case EPERM:
      return QStringLiteral("le dossier est en lecture seule ou son accès est refusé");
    case ENOENT:
    case ENOTDIR:
      return QStringLiteral("le dossier n'existe pas");
    case EFBIG:
      return QStringLiteral("le fichier dépasse la taille que le disque accepte");
    case EISDIR:
      return QStringLiteral("c'est un dossier");
    case EIO:
      return QStringLiteral("le disque ne répond pas (erreur d'entrée-sortie)");
    default:
      return QString::fromLocal8Bit(std::strerror(e));
  }
}

namespace {
std::function<void()>& travail() {
  static std::function<void()> f;
  return f;
}
// The thread that set it: a worker thread's statement must not run the windows' events.
std::atomic<std::thread::id>& fil_du_travail() {
  static std::atomic<std::thread::id> id;
  return id;
}
}  // namespace

std::function<void()> pendant_le_travail(std::function<void()> f) {
  // After the swap f holds the former function, which the caller can pass back to restore it.
  std::swap(travail(), f);
  fil_du_travail().store(std::this_thread::get_id());
  return f;
}

void travail_en_cours() {
  if (travail_suivi()) travail()();
}

// The thread is compared first: on any thread but the setter's, the test ends before it reads the
// function object, which no lock guards. An empty function also answers false.
bool travail_suivi() { return fil_du_travail().load() == std::this_thread::get_id() && travail(); }

namespace {
std::function<void(const QString&)>& etape() {
  static std::function<void(const QString&)> f;
  return f;
}
// Unlike travail_en_cours, this has no thread test: the function runs on whichever thread changed
// the file.
void etape_faite(const QString& p) {
  if (const std::function<void(const QString&)>& f = etape()) f(p);
}
}  // namespace

std::function<void(const QString&)> apres_chaque_etape(std::function<void(const QString&)> f) {
  std::swap(etape(), f);
  return f;
}

void fichier_remplace(const QString& p) { etape_faite(p); }

namespace {

// Copies the bytes of `src` into the new file `tmp`, made durable; errno tells why it failed.
bool copie_octets(const QString& src, const QString& tmp) {
  const int in = ::open(QFile::encodeName(src).constData(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  // O_EXCL refuses a name that already exists, so a file that appeared since the name was chosen
  // is not overwritten.
  const int out = ::open(QFile::encodeName(tmp).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (out < 0) {
    // The close may change errno, which the caller reads to explain the failure.
    const int e = errno;
    ::close(in);
    errno = e;
    return false;
  }
  static constexpr size_t kBloc = 1 << 20;
  std::unique_ptr<char[]> tampon(new char[kBloc]);
  bool ok = true;
  for (;;) {
    // Called once per block of at most 1 MiB, and again around the fsync, which can take long on a
    // slow disk.
    travail_en_cours();
    const ssize_t n = ::read(in, tampon.get(), kBloc);
    // A signal that interrupts the read is not a failure; the same read is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    // write may take less than it is given. If 1048576 bytes were read and 600000 written, the
    // next turn writes the remaining 448576 from that offset.
    for (ssize_t fait = 0; ok && fait < n;) {
      const ssize_t w = ::write(out, tampon.get() + fait, n - fait);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        // A write of zero bytes sets no errno, so a reason is supplied for raison_systeme.
        if (w == 0) errno = ENOSPC;
        ok = false;
      } else {
        fait += w;
      }
    }
    if (!ok) break;
  }
  travail_en_cours();
  if (ok && ::fsync(out) != 0) ok = false;
  travail_en_cours();
  // Kept before the two closes, which may overwrite it, and put back into errno at the end.
  int e = ok ? 0 : errno;
  if (::close(out) != 0 && ok) {
    ok = false;
    e = errno;  // a delayed write refused at the close
  }
  ::close(in);
  errno = e;
  return ok;
}

}  // namespace

bool copie(const QString& source, const QString& destination, QString* raison) {
  const QString src = chemin(source);
  if (!QFileInfo(src).isFile()) {
    if (raison) *raison = QStringLiteral("le fichier à copier est introuvable");
    return false;
  }
  QString dst = chemin(destination);
  // Given a folder, the copy goes inside it under the source's own name.
  if (QFileInfo(dst).isDir()) dst = compose(dst, QFileInfo(src).fileName());
  int e = 0;
  const bool ok = remplace_atomique(dst, [&](const QString& tmp) {
    errno = 0;
    const bool fait = copie_octets(src, tmp);
    // Saved inside the callback because remplace_atomique removes the temporary after a failure,
    // and that may change errno.
    e = errno;
    return fait;
  });
  if (!ok && raison) *raison = raison_systeme(e != 0 ? e : errno);
  return ok;
}

bool supprime(const QString& p) {
  const QString c = chemin(p);
  // A folder or a missing file gives false and tells the callback nothing. remplace_atomique also
  // removes its failed temporary through here, so the callback can receive a temporary's path.
  if (!QFileInfo(c).isFile()) return false;
  if (!QFile::remove(c)) return false;
  etape_faite(c);
  return true;
}

qint64 taille(const QString& p) {
  const QFileInfo fi(chemin(p));
  return fi.isFile() ? fi.size() : -1;
}

QStringList liste(const QString& dossier, const QString& motif) {
  QList<QRegularExpression> motifs;
  for (QString m : motif.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    m = m.trimmed();
    if (m == QLatin1String("*.*")) m = QStringLiteral("*");  // the platform's "every file"
    // An unanchored pattern can match just part of a name, so the test below asks that the match
    // cover it all: "*.txt" finds 5 characters in "a.txt.bak", which has 9, and the name is
    // refused.
    motifs << QRegularExpression(
        QRegularExpression::wildcardToRegularExpression(m, QRegularExpression::UnanchoredWildcardConversion),
        QRegularExpression::CaseInsensitiveOption);
  }
  QStringList r;
  QDirIterator it(chemin(dossier), QDir::Files | QDir::NoDotAndDotDot);
  while (it.hasNext()) {
    it.next();
    const QString n = it.fileName();
    for (const auto& re : motifs) {
      const auto mt = re.match(n);
      if (mt.hasMatch() && mt.capturedStart() == 0 && mt.capturedLength() == n.size()) {
        r << n;
        // A name that fits two patterns, as with "*.txt;a*", is listed once.
        break;
      }
    }
  }
  // Names that differ only in letter case compare equal at first; the exact comparison then
  // settles them, so the order is the same on each call.
  std::sort(r.begin(), r.end(), [](const QString& a, const QString& b) {
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
  });
  return r;
}

bool cree_dossier(const QString& p) { return QDir().mkpath(chemin(p)); }

bool ecriture_possible(const QString& p) { return ::access(QFile::encodeName(chemin(p)).constData(), W_OK) == 0; }

bool ecrit_atomique(const QString& p, const QByteArray& contenu) {
  return remplace_atomique(p, [&](const QString& tmp) {
    QFile f(tmp);
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return false;
    if (f.write(contenu) != contenu.size() || !f.flush()) return false;
    // flush only hands Qt's buffer to the system; fsync puts the bytes on the disk, and must come
    // before the rename that makes them the current file.
    const bool ok = ::fsync(f.handle()) == 0;
    f.close();
    return ok;
  });
}

QString temporaire_a_cote(const QString& p) {
  // The temporary stays in the destination's folder because rename is atomic only within one file
  // system.
  const QFileInfo fi(chemin(p));
  const QString dossier = fi.absolutePath();
  for (;;) {
    // For notes.txt and process 1234 this gives a name such as
    // ".notes.txt.1234.00000000000000ff.tmp". nettoie_temporaires parses this form, so the two
    // must change together. The process id lets it tell a write in progress from one cut short.
    const QString nom = QStringLiteral(".%1.%2.%3.tmp")
                            .arg(fi.fileName())
                            .arg(static_cast<qint64>(::getpid()))
                            .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
    const QString t = compose(dossier, nom);
    // The name is free but not reserved: the writer must create it exclusively, as the ones here
    // do with O_EXCL or NewOnly.
    if (!QFileInfo::exists(t)) return t;
  }
}

bool renomme_sur(const QString& temporaire, const QString& destination) {
  const QString src = chemin(temporaire);
  // Resolving the destination finds an existing file whose letter case differs, so saving
  // "NOTES.TXT" replaces "notes.txt" instead of adding a second file.
  const QString dst = chemin(destination);
  if (!QFileInfo(src).isFile()) return false;
  if (::rename(QFile::encodeName(src).constData(), QFile::encodeName(dst).constData()) != 0) {
    // The temporary is consumed either way: renamed, or removed when the rename is refused.
    QFile::remove(src);
    return false;
  }
  // Makes the new name durable as well as the contents.
  synchronise(QFileInfo(dst).absolutePath());
  etape_faite(dst);
  return true;
}

FichierAtomique::FichierAtomique(const QString& p) : nom_(QFileInfo(p).absoluteFilePath()) {
  // The result is not tested: without its folder, the open below fails and gives the reason.
  QDir().mkpath(QFileInfo(nom_).absolutePath());
  temporaire_ = temporaire_a_cote(nom_);
  fd_ = ::open(QFile::encodeName(temporaire_).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd_ < 0) raison_ = raison_systeme(errno);
}

FichierAtomique::~FichierAtomique() { abandonne(); }

// Closes the writing for good: abandonne resets fd_, so later calls to ecrit or termine return
// false at once and the first reason stays readable.
bool FichierAtomique::echoue(int e) {
  raison_ = raison_systeme(e);
  abandonne();
  return false;
}

// Writes until all n bytes are taken, since one call may accept only some of them. Zero bytes
// succeed while the file is open.
bool FichierAtomique::ecrit(const char* donnees, qint64 n) {
  if (fd_ < 0) return false;
  while (n > 0) {
    const ssize_t w = ::write(fd_, donnees, static_cast<size_t>(n));
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return echoue(w == 0 ? ENOSPC : errno);
    donnees += w;
    n -= w;
  }
  return true;
}

bool FichierAtomique::termine() {
  if (fd_ < 0) return false;
  // The contents reach the disk before the rename; in the other order a power cut could leave the
  // final name on an incomplete file.
  if (::fsync(fd_) != 0) return echoue(errno);
  const int fd = fd_;
  // Cleared before the close so that the destructor's abandonne does nothing: the descriptor must
  // not be closed twice, nor a finished file's temporary looked for.
  fd_ = -1;
  // A delayed write may be refused at the close.
  if (::close(fd) != 0 ||
      ::rename(QFile::encodeName(temporaire_).constData(), QFile::encodeName(nom_).constData()) != 0) {
    raison_ = raison_systeme(errno);
    ::unlink(QFile::encodeName(temporaire_).constData());
    return false;
  }
  synchronise(QFileInfo(nom_).absolutePath());
  etape_faite(nom_);
  return true;
}

void FichierAtomique::abandonne() {
  // Does nothing once the file is ended or dropped, which lets the destructor call it in every
  // case.
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  ::unlink(QFile::encodeName(temporaire_).constData());
}

namespace {

// A process that still runs (or that this process may not signal, so exists).
bool processus_vivant(qint64 pid) {
  // kill gives zero and negative numbers a special meaning (groups of processes), so they are
  // never passed on.
  if (pid <= 0) return false;
  // Signal 0 delivers nothing and only tests for the process. ESRCH alone means it is gone; a
  // refusal for lack of rights proves that it exists.
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

}  // namespace

QStringList nettoie_temporaires(const QString& dossier) {
  // Names of temporaire_a_cote; the older form without a process id has no owner to ask.
  static const QRegularExpression re(QStringLiteral("^\\..+?(?:\\.([0-9]+))?\\.[0-9a-f]{16}\\.tmp(?:-journal)?$"));
  QStringList supprimes;
  const QString racine = chemin(dossier);
  QStringList dossiers{racine};
  // Without the Subdirectories flag the iterator stays at this level, so the search covers the
  // root and its direct folders, no deeper.
  QDirIterator sous(racine, QDir::Dirs | QDir::NoDotAndDotDot);
  while (sous.hasNext()) dossiers << sous.next();
  for (const QString& d : dossiers) {
    QDirIterator it(d, QDir::Files | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
      it.next();
      const auto m = re.match(it.fileName());
      if (!m.hasMatch()) continue;
      // ".notes.txt.1234.00000000000000ff.tmp" is kept while process 1234 runs, which also spares
      // this process's own files. A name without a process id is removed without asking.
      if (!m.captured(1).isEmpty() && processus_vivant(m.captured(1).toLongLong())) continue;
      if (QFile::remove(it.filePath())) supprimes << it.filePath();
    }
  }
  return supprimes;
}

VerrouDossier::VerrouDossier(const QString& dossier) {
  // Close-on-exec matters here: a child program that inherited the descriptor would keep the lock
  // after this process ended.
  fd_ = ::open(QFile::encodeName(chemin(dossier)).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) return;
  // LOCK_NB answers at once instead of waiting. The lock belongs to this opening of the folder, so
  // a second object in the same process finds it taken too.
  if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
    pris_ = true;
  } else {
    // Set only when another holder is the cause. After any other failure, such as a missing
    // folder, both pris_ and occupe_ stay false, so callers can tell the two apart.
    occupe_ = errno == EWOULDBLOCK;
    ::close(fd_);
    fd_ = -1;
  }
}

VerrouDossier::~VerrouDossier() {
  if (fd_ >= 0) ::close(fd_);  // closing drops the lock
}

FichierTexte::FichierTexte(const QString& p) {
  bool ok = false;
  // The whole file is read here; the other methods only move pos_ through the text in memory.
  texte_ = lit_texte(p, &ok);
  ouvert_ = ok;
}

bool FichierTexte::ouvert() const { return ouvert_; }
bool FichierTexte::fin() const { return pos_ >= texte_.size(); }

// CR LF, a lone LF and a lone CR each end a line. "a\r\nb" gives "a" and moves pos_ to 3, then
// gives "b", then nullopt. An empty line gives an empty string, so only nullopt means the end.
std::optional<QString> FichierTexte::ligne() {
  if (fin()) return std::nullopt;
  const qsizetype debut = pos_;
  qsizetype i = pos_;
  while (i < texte_.size() && texte_[i] != QLatin1Char('\r') && texte_[i] != QLatin1Char('\n')) ++i;
  QString r = texte_.mid(debut, i - debut);
  if (i < texte_.size()) {
    if (texte_[i] == QLatin1Char('\r') && i + 1 < texte_.size() && texte_[i + 1] == QLatin1Char('\n'))
      i += 2;
    else
      ++i;
  }
  pos_ = i;
  return r;
}

std::optional<QChar> FichierTexte::caractere() {
  // Shares pos_ with ligne, so the two can be mixed. Line ends are returned as they stand, CR and
  // LF separately.
  if (fin()) return std::nullopt;
  return texte_[pos_++];
}

namespace {

// A line holds a control character that no text line holds (a tab is text).
bool controle(const QString& l) {
  for (const QChar c : l) {
    const char16_t u = c.unicode();
    // U+FFFD counts because decoders put it where bytes could not be read.
    if ((u < 0x20 && u != '\t') || u == 0x7F || (u >= 0x80 && u < 0xA0) || u == 0xFFFD) return true;
  }
  return false;
}

// Lines of raw bytes, split on LF, a CR before it removed.
QList<QByteArray> lignes_brutes(const QByteArray& octets) {
  QList<QByteArray> l = octets.split('\n');
  // A final LF ends the last line and opens no new one: "a\n" splits into "a" and an empty piece,
  // dropped here. An empty file likewise gives no line.
  if (!l.isEmpty() && l.back().isEmpty()) l.removeLast();
  for (QByteArray& b : l)
    if (b.endsWith('\r')) b.chop(1);
  return l;
}

bool utf8_valide(const QByteArray& b, QString* texte) {
  // Stateless makes a sequence cut at the end of the line an error, instead of bytes held for a
  // next call.
  QStringDecoder d(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  *texte = d.decode(b);
  return !d.hasError();
}

// UTF-16 without a mark: most characters of names are Latin, so one byte of each pair is zero.
QString utf16_sans_marque(const QByteArray& o) {
  // Samples at most 4096 bytes, rounded down to whole pairs; under two pairs there is too little
  // to judge.
  const qsizetype n = std::min<qsizetype>(o.size(), 4096) & ~qsizetype(1);
  if (n < 4) return QString();
  qsizetype pairs_zero = 0, impairs_zero = 0;
  for (qsizetype i = 0; i < n; i += 2) {
    pairs_zero += o[i] == 0;
    impairs_zero += o[i + 1] == 0;
  }
  const qsizetype moitie = n / 2;
  // One side must be zero in at least 60% of the pairs and the other in at most 5%. "Anna" in
  // little endian has 4 pairs with 4 zeros in second place and none in first: 40 >= 24 and 0 <= 4,
  // so UTF-16LE.
  if (impairs_zero * 10 >= moitie * 6 && pairs_zero * 20 <= moitie) return QStringLiteral("UTF-16LE");
  if (pairs_zero * 10 >= moitie * 6 && impairs_zero * 20 <= moitie) return QStringLiteral("UTF-16BE");
  return QString();
}

}  // namespace

LignesTexte lit_lignes_texte(const QString& p) {
  LignesTexte r;
  QFile f(chemin(p));
  if (!QFileInfo(f.fileName()).isFile() || !f.open(QIODevice::ReadOnly)) return r;
  r.ouvert = true;
  QByteArray o = f.readAll();
  auto ajoute = [&r](const QString& ligne) {
    if (controle(ligne))
      ++r.illisibles;
    else
      r.lignes << ligne;
  };
  // Must come before the NUL test below, since Latin text in UTF-16 is full of zero bytes and
  // would pass for a binary file.
  if (o.startsWith("\xFF\xFE") || o.startsWith("\xFE\xFF") || !utf16_sans_marque(o).isEmpty()) {
    const bool marque = o.startsWith("\xFF\xFE") || o.startsWith("\xFE\xFF");
    const bool le = marque ? o.startsWith("\xFF\xFE") : utf16_sans_marque(o) == QLatin1String("UTF-16LE");
    r.encodage = le ? QStringLiteral("UTF-16LE") : QStringLiteral("UTF-16BE");
    if (marque) o.remove(0, 2);
    // Undecodable units (a lone surrogate, an odd last byte) become U+FFFD, and their line is skipped.
    QStringDecoder d(le ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
    QString texte = d.decode(o);
    // The decoder holds an odd last byte while waiting for its pair and reports nothing, so the
    // replacement character is added by hand to have that line counted as unreadable.
    if (o.size() % 2) texte += QChar(0xFFFD);
    QStringList lignes = texte.split(QLatin1Char('\n'));
    if (!lignes.isEmpty() && lignes.back().isEmpty()) lignes.removeLast();
    for (QString l : lignes) {
      if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
      ajoute(l);
    }
  } else {
    // The result then has ouvert true, texte false and no encoding.
    if (o.contains('\0')) return r;  // a binary file
    // The rule of every text file taken in; with a mark, lines that do not read as UTF-8 are skipped.
    const bool utf8 = encodage_de(o) == Encodage::Utf8;
    // Removed only after encodage_de has seen it; left in, it would become part of the first line.
    if (o.startsWith("\xEF\xBB\xBF")) o.remove(0, 3);
    const QList<QByteArray> brutes = lignes_brutes(o);
    r.encodage = utf8 ? QStringLiteral("UTF-8") : QStringLiteral("windows-1252");
    for (const QByteArray& b : brutes) {
      if (utf8) {
        QString t;
        // Each line is checked on its own, so a bad byte costs one line. Splitting before decoding
        // is sound because the LF byte never occurs inside a longer UTF-8 sequence.
        if (!utf8_valide(b, &t)) {
          ++r.illisibles;
          continue;
        }
        ajoute(t);
      } else {
        // The five bytes that windows-1252 leaves unassigned read as controls, and are refused.
        ajoute(decode_cp1252(b));
      }
    }
  }
  // A tie still counts as text: 3 readable lines against 3 skipped pass, and so does an empty file
  // with 0 against 0.
  r.texte = r.lignes.size() >= r.illisibles;
  return r;
}

bool ecrit_cp1252(const QString& p, const QString& texte) { return ecrit_atomique(p, encode_cp1252(texte)); }

}  // namespace fichiers
