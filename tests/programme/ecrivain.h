#pragma once
// Another program that commits acts into a base of the program folder (tests/ecrivain_concurrent.cpp), run as a
// process of its own: the engine's locks are a process's, and a second connection of this one would not show what
// another program meets.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

class Ecrivain {
 public:
  // `options` as the writer takes them (tests/ecrivain_concurrent.cpp).
  Ecrivain(const QString& base, const QString& journal, const QStringList& options) : journal_(journal) {
    p_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p_.start(QString::fromUtf8(LORVANE_ECRIVAIN), QStringList{base, journal} + options);
  }
  ~Ecrivain() {
    if (p_.state() != QProcess::NotRunning) {
      p_.kill();
      p_.waitForFinished(10000);
    }
  }
  // Its base open.
  bool pret() { return ligne("pret"); }
  // Written at once: the program runs no event loop of the test's while the gesture runs.
  void go() {
    p_.write("go\n");
    p_.waitForBytesWritten(120000);
  }
  // The rows of its held transaction written.
  bool tient() { return ligne("tient"); }
  void arrete() {
    p_.write("stop\n");
    p_.closeWriteChannel();
    if (!p_.waitForFinished(120000)) ADD_FAILURE() << "l'autre programme ne s'arrête pas";
  }

  struct Journal {
    std::vector<std::pair<QString, QString>> actes;  // key and notes, of each act committed
    QStringList erreurs;
    bool complet = false;
  };
  Journal journal() const {
    Journal j;
    QFile f(journal_);
    if (!f.open(QIODevice::ReadOnly)) return j;
    for (const QByteArray& brute : f.readAll().split('\n')) {
      const QString l = QString::fromUtf8(brute);
      if (l.startsWith(QLatin1String("acte "))) {
        const int n = l.lastIndexOf(QLatin1Char(' '));
        j.actes.emplace_back(l.mid(5, n - 5), l.mid(n + 1));
      } else if (l.startsWith(QLatin1String("erreur "))) {
        j.erreurs << l.mid(7);
      } else if (l == QLatin1String("fin")) {
        j.complet = true;
      }
    }
    return j;
  }

  // Whether it committed an act since the last call, waiting up to `ms` for its output to say so: a program
  // that holds the base keeps it from committing.
  bool a_ecrit(int ms) {
    if (lit_ecrits()) return true;
    return ms > 0 && p_.waitForReadyRead(ms) && lit_ecrits();
  }

 private:
  // The lines its output holds read; true when one says an act was committed.
  bool lit_ecrits() {
    bool vu = false;
    while (p_.canReadLine()) vu = p_.readLine().trimmed() == "ecrit" || vu;
    return vu;
  }
  // Waits for a line of its output; a writer that never says it fails the run (no verdict rests on how long).
  bool ligne(const char* attendue) {
    while (!p_.canReadLine())
      if (!p_.waitForReadyRead(120000)) return false;
    return p_.readLine().trimmed() == attendue;
  }
  QProcess p_;
  QString journal_;
};
