#pragma once
// Another program on a base of this one, in a process of its own: the sqlite3 shell, reading the statements as
// they come, so that its connection stays open between them (its locks, its cache, the file it opened). The
// locks of a process are its own: only another process shows what this program's locks keep out.
#include <gtest/gtest.h>

#include <QProcess>
#include <QString>

class AutreProgramme {
 public:
  // The shell opened on `fichier`; a statement that finds the file locked fails at once (no busy timeout).
  explicit AutreProgramme(const QString& fichier) {
    shell_.setProcessChannelMode(QProcess::MergedChannels);
    shell_.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), fichier});
    EXPECT_TRUE(shell_.waitForStarted(60000)) << "sqlite3 shell";
  }
  ~AutreProgramme() {
    shell_.closeWriteChannel();
    if (!shell_.waitForFinished(60000)) shell_.kill();
  }
  AutreProgramme(const AutreProgramme&) = delete;
  AutreProgramme& operator=(const AutreProgramme&) = delete;

  // Runs `sql` and waits for its end: what the shell printed (rows, one a line, and its errors), trimmed.
  QString execute(const QString& sql) {
    static const QByteArray fin = "--fin-des-instructions--";
    shell_.write(sql.toUtf8() + "\n.print " + fin + "\n");
    QByteArray lu;
    while (!lu.contains(fin + '\n') && shell_.waitForReadyRead(60000)) lu += shell_.readAll();
    lu += shell_.readAll();
    return QString::fromUtf8(lu.left(lu.indexOf(fin))).trimmed();
  }

  // Killed at once, as a crash or the user would end it: its transaction is left as it stands on the disk.
  void tue() {
    shell_.kill();
    shell_.waitForFinished(60000);
  }

  // Whether a write of its own would be refused now: the file's write lock is held by another (this program).
  bool ecriture_refusee() {
    const QString r = execute(QStringLiteral("BEGIN IMMEDIATE; ROLLBACK;"));
    return r.contains(QStringLiteral("database is locked"));
  }

 private:
  QProcess shell_;
};

// What another program holds on a base of one act while a gesture that replaces the base runs, and what follows
// once it ends: a write transaction (its lock taken: the gesture cannot write), and a read transaction (the base
// cannot be replaced under it). `lu` is what its first statements print, `notes` what the act's notes are after
// its COMMIT.
struct TransactionAutre {
  const char* tient;
  const char* lu;
  const char* notes;
};
inline constexpr TransactionAutre kTransactionsAutres[] = {
    {"BEGIN IMMEDIATE; UPDATE actes SET notes = 'autre';", "", "autre"},
    {"BEGIN; SELECT count(*) FROM actes;", "1", ""},
};
