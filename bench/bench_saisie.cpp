// The entry window on the one-commune base of the given number of persons, in administrator mode:
// - its opening from the main menu ("Saisie des actes"), until it is ready to type in;
// - "Ranger l'acte" of a baptism whose surname is typed in other capitals than the base holds it
//   ("Martin" where the base says "MARTIN"), five stores a round;
// - the time from a focus change in the act header to the act text composed again.
// Baselines, plain SQLite on one connection: the opening reads the same lists (the surnames and
// their counts read from an index on the surname, on a copy of the base that has one); the store
// writes the act and its persons into the working tables, copies them into the base and empties the
// working tables, in one transaction; the focus change writes one row in one transaction.
// Usage: bench_saisie [persons, default 1000000]
#include <sqlite3.h>

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <exception>

#include "commun/banc.h"
#include "demarrage/fmenu.h"
#include "ecran/application_qt.h"
#include "pilote/session.h"
#include "saisie/fsaisie.h"

namespace {

constexpr int kRangementsParTour = 5;

// Plain SQLite: the rows the opening of the entry window reads, each text made a string.
double reference_ouverture(const QString& fichier) {
  QElapsedTimer t;
  t.start();
  banc::Sqlite b(fichier);
  qint64 n = 0;
  for (const char* sql :
       {"SELECT code, libelle, codedep FROM commune ORDER BY libelle", "SELECT code, libelle FROM typacte",
        "SELECT libelle FROM texteobs ORDER BY libelle", "SELECT code, libelle FROM metier ORDER BY libelle",
        "SELECT code, util FROM Dep", "SELECT libelle FROM qualite ORDER BY libelle", "SELECT count(*) FROM transactes",
        "SELECT clef FROM actes ORDER BY clef LIMIT 1", "SELECT libelle FROM Technique WHERE code = 'dertype'",
        "SELECT libelle FROM commune WHERE codedep = '87' ORDER BY libelle",
        "SELECT code, libelle FROM lieux WHERE codecom = '87085' ORDER BY libelle",
        "SELECT nom, count(*) FROM individus INDEXED BY banc_nom GROUP BY nom",
        "SELECT prenom, sexe FROM prenom ORDER BY prenom"}) {
    sqlite3_stmt* s = b.prepare(sql);
    n += banc::lit_tout(s);
    sqlite3_finalize(s);
  }
  if (n == 0) throw std::runtime_error("the baseline read nothing");
  return banc::secondes(t);
}

// Plain SQLite: `n` baptisms of three persons stored as the window stores them; seconds per store.
double reference_rangements(const QString& fichier, int n, int* suivant) {
  banc::Sqlite b(fichier);
  sqlite3_stmt* acte = b.prepare(
      "INSERT INTO transactes (clef, comacte, typeacte, annee, numero, dateacte, jev, cejour, datecomp, lieueven) "
      "VALUES (?1, '87085', 'B', '1781', ?2, '12/06/1781', 0, 'O', 'Mardi 12 Juin 1781', '87085')");
  sqlite3_stmt* personne = b.prepare(
      "INSERT INTO transindividus (ref, codacte, typindiv, nom, prenom, sexe, defunt, signatures) "
      "VALUES (?1 || ?2, ?1, ?2, ?3, ?4, ?5, 'N', 'N')");
  QElapsedTimer t;
  t.start();
  for (int i = 0; i < n; ++i) {
    const int numero = 9000 + (*suivant)++;
    const QByteArray clef = "87085 B1781" + QByteArray::number(numero);
    b.exec("BEGIN");
    sqlite3_bind_text(acte, 1, clef.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(acte, 2, numero);
    if (sqlite3_step(acte) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(b.db));
    sqlite3_reset(acte);
    const std::tuple<int, const char*, const char*> roles[] = {{3, "Jean", "M"}, {1, "Pierre", "M"}, {2, "Marie", "F"}};
    for (const auto& [role, prenom, sexe] : roles) {
      sqlite3_bind_text(personne, 1, clef.constData(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int(personne, 2, role);
      sqlite3_bind_text(personne, 3, "Martin", -1, SQLITE_STATIC);
      sqlite3_bind_text(personne, 4, prenom, -1, SQLITE_STATIC);
      sqlite3_bind_text(personne, 5, sexe, -1, SQLITE_STATIC);
      if (sqlite3_step(personne) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(b.db));
      sqlite3_reset(personne);
    }
    b.exec("INSERT INTO actes SELECT * FROM transactes");
    b.exec("INSERT INTO individus SELECT * FROM transindividus");
    b.exec("DELETE FROM transactes");
    b.exec("DELETE FROM transindividus");
    b.exec("COMMIT");
  }
  const double s = banc::secondes(t) / n;
  sqlite3_finalize(acte);
  sqlite3_finalize(personne);
  return s;
}

// Plain SQLite: one row written in one transaction, `n` times; seconds per write.
double reference_ecriture(const QString& fichier, int n) {
  banc::Sqlite b(fichier);
  sqlite3_stmt* s = b.prepare("UPDATE Technique SET obs = ?1 WHERE code = 'dertype'");
  QElapsedTimer t;
  t.start();
  for (int i = 0; i < n; ++i) {
    b.exec("BEGIN");
    sqlite3_bind_int(s, 1, i);
    sqlite3_step(s);
    sqlite3_reset(s);
    b.exec("COMMIT");
  }
  sqlite3_finalize(s);
  return banc::secondes(t) / n;
}

// A baptism of 12/06/1781 typed into the window, its child and parents of surname `nom`.
void tape_bapteme(Fsaisie& f, int jour, const QString& nom) {
  f.dateacte.userFocus();
  f.dateacte.userType(QStringLiteral("%1").arg(1 + jour % 28, 2, 10, QLatin1Char('0')) + QStringLiteral("061781"));
  f.heureacte.userFocus();
  const std::tuple<int, const char*, const char*> personnes[] = {
      {3, "Jean", "M"}, {1, "Pierre", "M"}, {2, "Marie", "F"}};
  for (const auto& [role, prenom, sexe] : personnes) {
    f.Fraindiv.setVisible(true);
    f.codetypeindiv.setText(QString::number(role));
    f.nom.setText(nom);
    f.Prenom.setText(QString::fromUtf8(prenom));
    f.sexe.setText(QString::fromLatin1(sexe));
    f.Notes.userFocus();
    f.heureacte.userFocus();
  }
}

// The surnames most borne in the base, each in other capitals than the engine's grouping spells it.
QStringList noms_autrement(const QString& fichier, int n) {
  banc::Sqlite b(fichier);
  sqlite3_stmt* s = b.prepare(QByteArray("SELECT nom FROM individus GROUP BY nom ORDER BY count(*) DESC LIMIT ") +
                              QByteArray::number(n));
  QStringList r;
  while (sqlite3_step(s) == SQLITE_ROW) {
    const QString nom = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    r << (nom == nom.toUpper() ? nom.left(1) + nom.mid(1).toLower() : nom.toUpper());
  }
  sqlite3_finalize(s);
  if (r.size() < n) throw std::runtime_error("too few surnames in the base");
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ecran::ApplicationQt qt(argc, argv);
  try {
    const qint64 personnes = banc::personnes_demandees(argc, argv);
    const QString source = banc::base_commune(personnes);
    QTemporaryDir dossier;
    const QString temoin = dossier.filePath(QStringLiteral("temoin.mdb"));
    banc::copie(source, temoin);
    {
      banc::Sqlite b(temoin);
      b.exec("CREATE INDEX IF NOT EXISTS banc_nom ON individus (nom)");
    }
    const int tours = banc::essais();
    const QStringList noms = noms_autrement(source, tours * kRangementsParTour);

    pilote::Session s(source);
    s.demarre();

    // ---- Opening of the window; it is closed after each (untimed) ----
    const banc::Meilleurs ouverture = banc::en_alternance(
        [&] {
          const double t = s.clic(s.menu().Btnsaisie);
          if (!s.app.isLoaded<Fsaisie>()) throw std::runtime_error("the entry window did not open");
          s.clic(s.app.form<Fsaisie>().Btnfermer);
          return t;
        },
        [&] { return reference_ouverture(temoin); });
    banc::resultat("ouverture_saisie", personnes, ouverture.programme, ouverture.reference);

    s.clic(s.menu().Btnsaisie);
    Fsaisie& f = s.app.form<Fsaisie>();
    f.btnchanger.userClick();
    for (int i = 0; i < f.listeacte.listCount(); ++i)
      if (f.listeacte.list(i) == QStringLiteral("Baptême")) f.listeacte.userChoose(i);

    // ---- Focus changes, the act typed but not stored ----
    tape_bapteme(f, 0, QStringLiteral("Martin"));
    if (f.libacte.text().isEmpty()) throw std::runtime_error("no act text composed");
    constexpr int kChangements = 100;
    const banc::Meilleurs frappe = banc::en_alternance(
        [&] {
          QElapsedTimer t;
          t.start();
          for (int i = 0; i < kChangements; ++i) {
            f.Notes.userFocus();
            f.heureacte.userFocus();
          }
          return banc::secondes(t) / (2 * kChangements);
        },
        [&] { return reference_ecriture(temoin, 2 * kChangements); });
    banc::resultat("changement_champ_saisie", personnes, frappe.programme, frappe.reference);

    // ---- Stores; the first act (typed above) goes first, untimed ----
    s.dialogues.messages = 0;
    s.clic(f.Btnvalider);
    int tour = 0, suivant = 0;
    const banc::Meilleurs rangement = banc::en_alternance(
        [&] {
          double total = 0;
          for (int i = 0; i < kRangementsParTour; ++i) {
            tape_bapteme(f, i + 1, noms[tour * kRangementsParTour + i]);
            total += s.clic(f.Btnvalider);
          }
          ++tour;
          if (s.m.acte_en_cours()) throw std::runtime_error("an act left unstored");
          return total / kRangementsParTour;
        },
        [&] { return reference_rangements(temoin, kRangementsParTour, &suivant); });
    banc::resultat("rangement_acte", personnes, rangement.programme, rangement.reference,
                   QStringLiteral("noms=%1").arg(
                       noms.mid(0, 3).join(QLatin1Char(',')).replace(QLatin1Char(' '), QLatin1Char('_'))));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_saisie: %s\n", e.what());
    return 1;
  }
  return 0;
}
