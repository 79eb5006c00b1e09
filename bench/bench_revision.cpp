// The correction window, the review and check windows opened from it, and the renumbering of the
// acts, on the one-commune base of the given number of persons, in administrator mode:
// - the correction window opened from the main menu ("Correction des bases");
// - the review window on a surname ("nom"), a place outside the commune ("libredom"), a title
//   ("qualite") and a notary ("notaire"): its opening with its list (its peak memory and its time from a cold
//   allocator taken on an opening of their own), the most given value of the
//   list chosen (the first person that bears it shown, with their number), and "Valider" on that
//   person; the peak memory of the choice and of "Valider";
// - a bulk replacement of a surname in it ("Btnrplnom"), its list filled again after;
// - the first-names check window opened from the correction window (the blanks around the names
//   and first names taken away, then the first names the reference table lacks listed), on a base
//   where one person in a thousand has a blank typed before a first name;
// - the renumbering of the acts where half the acts are numbered out of place.
// Baselines, plain SQLite on one connection on a copy of the same base without the program's
// triggers, reading through the UTF-8 interface the rows the window shows: whether the base holds a
// second commune (the first and last keys); the list of the values (the surnames from their counts;
// the notaries once a person of their acts, in their order, the acts walked first);
// the persons that bear the value counted and the first of them read; the person written, counted
// and read again; the replacement as one UPDATE and the list (alone) read again; the trims writing only the
// rows that change; the renumbering as every whole-base pass (pilote/passes.h).
// Usage: bench_revision [persons, default 1000000]
#include <sqlite3.h>

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <functional>

#include <cstdio>
#include <exception>

#include "commun/banc.h"
#include "controles/fapercu.h"
#include "corrections/fcorrect.h"
#include "demarrage/fmenu.h"
#include "ecran/application_qt.h"
#include "pilote/passes.h"
#include "pilote/session.h"
#include "revision/fmisajou.h"
#include "revision/maintenance.h"
#include "revision/passe.h"
#include "revision/progression.h"

namespace {

using banc::Sqlite;

// Every row of a query read; the number of characters read.
qint64 lit(Sqlite& b, const QByteArray& sql, const QByteArray& valeur = QByteArray()) {
  sqlite3_stmt* s = b.prepare(sql);
  if (!valeur.isNull()) sqlite3_bind_text(s, 1, valeur.constData(), static_cast<int>(valeur.size()), SQLITE_STATIC);
  const qint64 n = banc::lit_tout(s);
  sqlite3_finalize(s);
  return n;
}

// A field of the review window: its button in the correction window, the rows its list shows, and
// the column the detail selects on.
struct Champ {
  const char* nom;
  CommandButton Fcorrect::*bouton;
  const char* liste;
  const char* colonne;
};

const Champ kChamps[] = {
    {"nom", &Fcorrect::Btnoms,
     "SELECT min(valeur COLLATE BINARY), sum(nombre) FROM comptes_noms GROUP BY valeur COLLATE NOCASE",
     "individus.nom"},
    {"libredom", &Fcorrect::Btnlibredom,
     "SELECT libredom FROM individus WHERE libredom <> '' GROUP BY libredom ORDER BY libredom", "individus.libredom"},
    {"qualite", &Fcorrect::Btnqualite,
     "SELECT qualite FROM individus WHERE qualite <> '' GROUP BY qualite ORDER BY qualite", "individus.qualite"},
    {"notaire", &Fcorrect::Btnotaire,
     "SELECT actes.notaire FROM actes CROSS JOIN individus ON individus.codacte = actes.clef WHERE actes.notaire <> '' "
     "ORDER BY actes.notaire",
     "actes.notaire"},
};

// What the review window reads besides its list when it opens.
void lit_revue(Sqlite& b, const Champ& c) {
  lit(b, c.liste);
  lit(b, "SELECT count(*) FROM actes");
  lit(b, "SELECT count(*) FROM individus");
  lit(b, "SELECT code, libelle FROM metier ORDER BY libelle");
  lit(b, "SELECT code, libelle FROM parente ORDER BY libelle");
  lit(b, "SELECT code, util FROM Dep");
}

// The persons that bear the value counted, and the first of them by name read with its act.
void lit_detail(Sqlite& b, const Champ& c, const QByteArray& valeur) {
  const QByteArray ou =
      QByteArray(" FROM individus INNER JOIN actes ON individus.codacte = actes.clef WHERE ") + c.colonne + " = ?1";
  lit(b, "SELECT count(*)" + ou, valeur);
  lit(b,
      "SELECT individus.*, actes.dateacte, actes.comment, actes.jev, actes.notaire, actes.notes" + ou +
          " ORDER BY individus.nom LIMIT 1",
      valeur);
}

double reference_ouverture(Sqlite& b, const Champ& c) {
  QElapsedTimer t;
  t.start();
  lit_revue(b, c);
  return banc::secondes(t);
}

double reference_choix(Sqlite& b, const Champ& c, const QByteArray& valeur) {
  QElapsedTimer t;
  t.start();
  lit_detail(b, c, valeur);
  return banc::secondes(t);
}

// The first person that bears the value written back as it is, then counted and read again.
double reference_validation(Sqlite& b, const Champ& c, const QByteArray& valeur) {
  const QByteArray ref = b.texte(QByteArray("SELECT individus.ref FROM individus INNER JOIN actes ON "
                                            "individus.codacte = actes.clef WHERE ") +
                                     c.colonne + " = ?1 ORDER BY individus.nom LIMIT 1",
                                 valeur);
  QElapsedTimer t;
  t.start();
  b.exec("BEGIN");
  sqlite3_stmt* s = b.prepare(
      "UPDATE individus SET qualite = qualite, nom = nom, prenom = prenom, libredom = libredom, comment = comment "
      "WHERE ref = ?1");
  sqlite3_bind_text(s, 1, ref.constData(), static_cast<int>(ref.size()), SQLITE_STATIC);
  if (sqlite3_step(s) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(b.db));
  sqlite3_finalize(s);
  b.exec("UPDATE actes SET notaire = notaire WHERE clef = '" + ref.left(15) + "'");
  b.exec("COMMIT");
  lit_detail(b, c, valeur);
  return banc::secondes(t);
}

// Plain SQLite: whether the base holds a second commune (its first and last keys), the working act,
// and the commune's name.
double reference_correction(Sqlite& b) {
  QElapsedTimer t;
  t.start();
  lit(b, "SELECT substr(min(clef), 1, 6) <> substr(max(clef), 1, 6) FROM actes");
  lit(b, "SELECT count(*) FROM transactes");
  lit(b, "SELECT clef FROM actes ORDER BY clef LIMIT 1");
  lit(b, "SELECT libelle FROM commune WHERE code = '87085'");
  return banc::secondes(t);
}

double reference_remplacement(Sqlite& b, const QString& ancien, const QString& nouveau) {
  QElapsedTimer t;
  t.start();
  b.exec("BEGIN");
  sqlite3_stmt* s = b.prepare("UPDATE individus SET nom = ?1 WHERE nom = ?2 AND nom = ?2 COLLATE BINARY");
  const QByteArray n = nouveau.toUtf8(), a = ancien.toUtf8();
  sqlite3_bind_text(s, 1, n.constData(), static_cast<int>(n.size()), SQLITE_STATIC);
  sqlite3_bind_text(s, 2, a.constData(), static_cast<int>(a.size()), SQLITE_STATIC);
  if (sqlite3_step(s) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(b.db));
  sqlite3_finalize(s);
  b.exec("COMMIT");
  // The list alone: the window's counts and lookup lists are read when it opens, not again after a
  // replacement.
  lit(b, kChamps[0].liste);
  return banc::secondes(t);
}

// One person in a thousand with a blank typed before the first name, so that the trims have
// rows to change.
constexpr const char* kBlancs = "UPDATE individus SET prenom = ' ' || prenom WHERE rowid % 1000 = 7 AND prenom <> ''";

double reference_prenoms(Sqlite& b) {
  b.exec(kBlancs);
  QElapsedTimer t;
  t.start();
  b.exec("BEGIN");
  b.exec(
      "UPDATE individus SET nom = trim(nom), prenom = trim(prenom), prenom1 = trim(prenom1), prenom2 = trim(prenom2) "
      "WHERE nom <> trim(nom) OR prenom <> trim(prenom) OR prenom1 <> trim(prenom1) OR prenom2 <> trim(prenom2)");
  b.exec("COMMIT");
  QSet<QString> connus;
  sqlite3_stmt* s = b.prepare("SELECT prenom FROM prenom");
  while (sqlite3_step(s) == SQLITE_ROW)
    connus.insert(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))).toLower());
  sqlite3_finalize(s);
  QStringList inconnus;
  s = b.prepare("SELECT prenom FROM individus GROUP BY prenom");
  while (sqlite3_step(s) == SQLITE_ROW) {
    const QString p = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    if (!connus.contains(p.toLower())) inconnus << p;
  }
  sqlite3_finalize(s);
  if (inconnus.isEmpty()) throw std::runtime_error("no first name to check");
  return banc::secondes(t);
}

// The values of a field most given first, as the review window's list spells them.
QStringList plus_frequents(Sqlite& b, const Champ& c, ListBox& liste, int n) {
  QHash<QString, QString> listes;
  for (int i = 0; i < liste.listCount(); ++i) listes.insert(liste.list(i).toUpper(), liste.list(i));
  const QByteArray colonne = QByteArray(c.colonne).mid(QByteArray(c.colonne).indexOf('.') + 1);
  const QByteArray table = QByteArray(c.colonne).left(QByteArray(c.colonne).indexOf('.'));
  sqlite3_stmt* s = b.prepare("SELECT " + colonne + " FROM " + table + " WHERE " + colonne + " <> '' GROUP BY " +
                              colonne + " ORDER BY count(*) DESC");
  QStringList r;
  while (sqlite3_step(s) == SQLITE_ROW && r.size() < n) {
    const QString l =
        listes.value(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))).toUpper());
    if (!l.isEmpty() && !r.contains(l)) r << l;
  }
  sqlite3_finalize(s);
  if (r.size() < n) throw std::runtime_error(std::string("too few values listed for ") + c.nom);
  return r;
}

int indice(ListBox& l, const QString& valeur) {
  for (int i = 0; i < l.listCount(); ++i)
    if (l.list(i) == valeur) return i;
  throw std::runtime_error("value not listed: " + valeur.toStdString());
}

// A gesture timed to the screen painted (the best of its runs, the model's own time beside it), with
// its peak memory in MB.
struct Geste {
  banc::Meilleurs m{1e300, 0};
  double pic_mo = 0;
  void ajoute(pilote::Session& s, const std::function<void()>& f) {
    banc::remet_pic_memoire();
    const banc::Temps t = s.geste(f);
    if (t.secondes < m.programme) {
      m.programme = t.secondes;
      m.modele = t.modele;
    }
    pic_mo = std::max(pic_mo, banc::pic_memoire_ko() / 1024.0);
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ecran::ApplicationQt qt(argc, argv);
  try {
    const qint64 personnes = banc::personnes_demandees(argc, argv);
    const QString source = banc::base_commune(personnes);
    QTemporaryDir dossier;
    const QString base = pilote::base_demarree(source, dossier.path());
    const QString temoin = dossier.filePath(QStringLiteral("temoin.mdb"));
    banc::copie(base, temoin);
    Sqlite b(temoin);
    banc::sans_comptes_noms(b);
    const int tours = banc::essais();

    {
      pilote::Session s(base);
      s.marque_verifiee();
      s.demarre();

      // ---- The correction window, opened from the menu and closed ----
      const banc::Meilleurs correction = banc::en_alternance(
          [&] {
            const banc::Temps t = s.clic(s.menu().Btnmajbase);
            if (!s.app.isLoaded<Fcorrect>()) throw std::runtime_error("the correction window did not open");
            s.clic(s.app.form<Fcorrect>().Btnfermer);
            if (!s.app.isLoaded<Fmenu>()) s.action([&s] { s.menu().Show(); });
            return t;
          },
          [&] { return reference_correction(b); });
      banc::resultat("ouverture_correction", personnes, correction);

      s.clic(s.menu().Btnmajbase);
      if (!s.app.isLoaded<Fcorrect>()) throw std::runtime_error("the correction window did not open");
      Fcorrect& fc = s.app.form<Fcorrect>();

      // ---- The review window on each field: opened, its most given values chosen, "Valider" ----
      for (const Champ& c : kChamps) {
        auto ouvre = [&] {
          const banc::Temps t = s.clic(fc.*c.bouton);
          Fmisajou& f = s.app.form<Fmisajou>();
          if (f.Listeverif.listCount() == 0) throw std::runtime_error(std::string("nothing listed: ") + c.nom);
          s.clic(f.Btnfermer);
          return t;
        };
        // The peak from an opening of its own, the freed memory handed back first. The timed openings
        // find the allocator as the session leaves it: handing memory back is this benchmark's doing
        // (the program keeps what it freed when a window closes), and would time the system's page
        // faults; the cold opening's time is printed beside.
        banc::remet_pic_memoire();
        const double froid = ouvre().secondes;
        const double pic_ouverture = banc::pic_memoire_ko() / 1024.0;
        const banc::Meilleurs ouverture = banc::en_alternance(ouvre, [&] { return reference_ouverture(b, c); });
        banc::resultat(qPrintable(QStringLiteral("ouverture_revue_%1").arg(QLatin1String(c.nom))), personnes, ouverture,
                       QStringLiteral("pic_mo=%1 froid_s=%2").arg(pic_ouverture, 0, 'f', 1).arg(froid, 0, 'f', 6));

        s.clic(fc.*c.bouton);
        Fmisajou& f = s.app.form<Fmisajou>();
        const QString valeur = plus_frequents(b, c, f.Listeverif, 1).front();
        const QByteArray v = valeur.toUtf8();
        Geste choix, validation;
        double ref_choix = 1e300, ref_validation = 1e300;
        for (int i = 0; i < tours; ++i) {
          choix.ajoute(s, [&] { f.Listeverif.userChoose(indice(f.Listeverif, valeur)); });
          if (f.Ref.text().isEmpty()) throw std::runtime_error(std::string("no person shown: ") + c.nom);
          ref_choix = std::min(ref_choix, reference_choix(b, c, v));
          validation.ajoute(s, [&] { f.Btnvalider.userClick(); });
          ref_validation = std::min(ref_validation, reference_validation(b, c, v));
        }
        choix.m.reference = ref_choix;
        validation.m.reference = ref_validation;
        banc::resultat(qPrintable(QStringLiteral("choix_revue_%1").arg(QLatin1String(c.nom))), personnes, choix.m,
                       QStringLiteral("pic_mo=%1").arg(choix.pic_mo, 0, 'f', 1));
        banc::resultat(qPrintable(QStringLiteral("valider_revue_%1").arg(QLatin1String(c.nom))), personnes,
                       validation.m, QStringLiteral("pic_mo=%1").arg(validation.pic_mo, 0, 'f', 1));
        s.clic(f.Btnfermer);
      }

      // ---- Bulk replacements of frequent surnames, one a run ----
      int k = 0, kr = 0;
      s.clic(fc.Btnoms);
      Fmisajou& f = s.app.form<Fmisajou>();
      const QStringList noms = plus_frequents(b, kChamps[0], f.Listeverif, tours);
      const banc::Meilleurs remplacement = banc::en_alternance(
          [&] {
            const QString& nom = noms[k++];
            f.Listeverif.userChoose(indice(f.Listeverif, nom));
            f.Rplnom.setText(nom + QStringLiteral("-Remplacé"));
            return s.clic(f.Btnrplnom);
          },
          [&] {
            const QString& nom = noms[kr++];
            return reference_remplacement(b, nom, nom + QStringLiteral("-Remplacé"));
          });
      banc::resultat("remplacement_revue_nom", personnes, remplacement);
      s.clic(f.Btnfermer);

      // ---- The first-names check window, opened and closed; the blanks typed again before each ----
      qint64 ecrites = 0, a_rogner = 0;
      const banc::Meilleurs prenoms = banc::en_alternance(
          [&] {
            sqlite3* db = s.m.base_en_cours->handle();
            banc::exec(db, kBlancs);
            a_rogner = sqlite3_changes(db);
            const qint64 avant = sqlite3_total_changes64(db);
            const banc::Temps t = s.clic(fc.Btnprenom);
            ecrites = sqlite3_total_changes64(db) - avant;
            if (!s.app.isLoaded<Fapercu>()) throw std::runtime_error("the check window did not open");
            s.app.form<Fapercu>().Unload();
            return t;
          },
          [&] { return reference_prenoms(b); });
      banc::resultat("verification_prenoms", personnes, prenoms,
                     QStringLiteral("lignes_ecrites=%1 lignes_a_rogner=%2").arg(ecrites).arg(a_rogner));
    }

    // ---- Renumbering of the acts, half of them numbered out of place (numbers moved up by 5000) ----
    const QString deplaces = dossier.filePath(QStringLiteral("deplaces.mdb"));
    banc::copie(source, deplaces);
    {
      Sqlite d(deplaces);
      d.exec("BEGIN");
      d.exec("CREATE TEMP TABLE deplaces AS SELECT clef FROM actes WHERE rowid % 2 = 0");
      d.exec(
          "UPDATE individus SET codacte = substr(codacte, 1, 11) || printf('%04d', CAST(substr(codacte, 12, 4) "
          "AS INTEGER) + 5000), ref = substr(codacte, 1, 11) || printf('%04d', CAST(substr(codacte, 12, 4) AS "
          "INTEGER) + 5000) || substr(ref, 16) WHERE codacte IN (SELECT clef FROM deplaces)");
      d.exec(
          "UPDATE actes SET numero = numero + 5000, clef = substr(clef, 1, 11) || printf('%04d', "
          "CAST(substr(clef, 12, 4) AS INTEGER) + 5000) WHERE clef IN (SELECT clef FROM deplaces)");
      d.exec("COMMIT");
    }
    pilote::mesure_passe(
        deplaces, personnes,
        {"renumerotation", {QStringLiteral("actes"), QStringLiteral("individus")}, [](pilote::Session& s) {
           return s.action([&s] {
             revision::ProgressionFenetre p(s.app);
             const auto issue = revision::execute_passe(s.m, QStringLiteral("renumerotation"),
                                                        [&] { revision::renumerotation_actes(s.m, p); });
             if (!issue.faite()) throw std::runtime_error("renumbering refused");
           });
         }});
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_revision: %s\n", e.what());
    return 1;
  }
  return 0;
}
