// The entry window on the one-commune base of the given number of persons, in administrator mode,
// each click as the user makes it, the baptisms shown:
// - its opening from the main menu ("Saisie des actes"), until it is ready to type in;
// - "Lire les actes par défilement", then "Début", "Suivant", "Précédent" and "Fin" (each move
//   stores the act shown back and loads the next one into the working copy);
// - "Rechercher un acte" (the list of the acts), then an act chosen in the middle of the list;
// - "Supprimer l'acte" answered "Oui", on the last act of the type;
// - an act date typed (the year complete, the focus going on: the key and number found);
// - "Ranger l'acte" of a baptism whose surname is typed in other capitals than the base holds it
//   ("Martin" where the base says "MARTIN"), five stores a round;
// - the time from a focus change in the act header to the act text composed again.
// Baselines, plain SQLite on one connection on a copy of the same base without the program's
// triggers, reading through the UTF-8 interface: the opening reads the same lists (the surnames
// from the counts the program reads); a move stores the act shown back and copies the next one by
// key into the working tables, then reads it; the search reads the same persons and acts in one
// statement with the same joins; the
// deletion removes the act and its persons by key; the date reads the last number of the year by
// key range and writes the working row; the store writes the act and its persons into the working
// tables, copies them into the base and empties the working tables, in one transaction; the focus
// change writes one row in one transaction.
// Usage: bench_saisie [persons, default 1000000]
#include <sqlite3.h>

#include <QElapsedTimer>
#include <QHash>
#include <QTemporaryDir>
#include <functional>

#include <cstdio>
#include <exception>

#include "commun/banc.h"
#include "demarrage/fmenu.h"
#include "demarrage/tables_actes.h"
#include "ecran/application_qt.h"
#include "pilote/session.h"
#include "saisie/fsaisie.h"

namespace {

constexpr int kRangementsParTour = 5;
constexpr int kDeplacements = 10;  // moves a round, each way

const char* const kColonnesActe =
    "clef, comacte, typeacte, annee, numero, dateacte, heureacte, jev, cejour, dateven, heureven, datecomp, "
    "lieueven, notaire, notes, releveurs, comment, photo, actif";

// Plain SQLite: the rows the opening of the entry window reads, each text made a string.
double reference_ouverture(banc::Sqlite& b) {
  QElapsedTimer t;
  t.start();
  qint64 n = 0;
  for (const char* sql :
       {"SELECT code, libelle, codedep FROM commune ORDER BY libelle", "SELECT code, libelle FROM typacte",
        "SELECT libelle FROM texteobs ORDER BY libelle", "SELECT code, libelle FROM metier ORDER BY libelle",
        "SELECT code, util FROM Dep", "SELECT libelle FROM qualite ORDER BY libelle", "SELECT count(*) FROM transactes",
        "SELECT clef FROM actes ORDER BY clef LIMIT 1", "SELECT libelle FROM Technique WHERE code = 'dertype'",
        "SELECT libelle FROM commune WHERE codedep = '87' ORDER BY libelle",
        "SELECT code, libelle FROM lieux WHERE codecom = '87085' ORDER BY libelle",
        "SELECT min(valeur COLLATE BINARY), sum(nombre) FROM comptes_noms GROUP BY valeur COLLATE NOCASE",
        "SELECT prenom, sexe FROM prenom ORDER BY prenom"}) {
    sqlite3_stmt* s = b.prepare(sql);
    n += banc::lit_tout(s);
    sqlite3_finalize(s);
  }
  if (n == 0) throw std::runtime_error("the baseline read nothing");
  return banc::secondes(t);
}

// Plain SQLite moving through the baptisms by key: the act in the working tables stored back, the
// next one (or the one before) copied into them and read.
class DefilementSqlite {
 public:
  explicit DefilementSqlite(banc::Sqlite& b) : b_(b) {
    const QByteArray c = kColonnesActe;
    rend_acte_ = b.prepare("INSERT INTO actes (" + c + ") SELECT " + c + " FROM transactes");
    rend_personnes_ = b.prepare("INSERT INTO individus SELECT * FROM transindividus");
    ote_acte_ = b.prepare("DELETE FROM actes WHERE clef = ?1");
    ote_personnes_ = b.prepare("DELETE FROM individus WHERE codacte = ?1");
    suivant_ = b.prepare("SELECT clef FROM actes WHERE clef > ?1 AND clef < '87085 C' ORDER BY clef LIMIT 1");
    precedent_ = b.prepare("SELECT clef FROM actes WHERE clef < ?1 AND clef >= '87085 B' ORDER BY clef DESC LIMIT 1");
    prend_acte_ = b.prepare("INSERT INTO transactes (" + c + ") SELECT " + c + " FROM actes WHERE clef = ?1");
    prend_personnes_ = b.prepare("INSERT INTO transindividus SELECT * FROM individus WHERE codacte = ?1");
    lit_acte_ = b.prepare("SELECT * FROM transactes");
    lit_personnes_ = b.prepare("SELECT * FROM transindividus ORDER BY ref");
    b.exec("DELETE FROM transactes");
    b.exec("DELETE FROM transindividus");
  }
  ~DefilementSqlite() {
    for (sqlite3_stmt* s : {rend_acte_, rend_personnes_, ote_acte_, ote_personnes_, suivant_, precedent_, prend_acte_,
                            prend_personnes_, lit_acte_, lit_personnes_})
      sqlite3_finalize(s);
  }
  // `n` moves one way then `n` back; seconds per move.
  double aller_retour(int n) {
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < 2 * n; ++i) deplace(i < n ? suivant_ : precedent_);
    const double s = banc::secondes(t) / (2 * n);
    termine();
    return s;
  }
  // The first act of the type shown.
  void debut() { deplace(suivant_, "87085 B"); }

 private:
  void pas(sqlite3_stmt* s, const QByteArray& clef) {
    sqlite3_bind_text(s, 1, clef.constData(), static_cast<int>(clef.size()), SQLITE_STATIC);
    const int r = sqlite3_step(s);
    sqlite3_reset(s);
    if (r != SQLITE_DONE && r != SQLITE_ROW) throw std::runtime_error(sqlite3_errmsg(b_.db));
  }
  // The act shown stored back, the working tables emptied.
  void rend() {
    if (clef_.isEmpty()) return;
    pas(ote_acte_, clef_);
    pas(ote_personnes_, clef_);
    pas(rend_acte_, {});
    pas(rend_personnes_, {});
    b_.exec("DELETE FROM transactes");
    b_.exec("DELETE FROM transindividus");
  }
  void termine() {
    b_.exec("BEGIN");
    rend();
    b_.exec("COMMIT");
    clef_.clear();
  }
  void deplace(sqlite3_stmt* vers, const QByteArray& depuis = QByteArray()) {
    b_.exec("BEGIN");
    rend();
    const QByteArray de = depuis.isEmpty() ? clef_ : depuis;
    sqlite3_bind_text(vers, 1, de.constData(), static_cast<int>(de.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(vers) == SQLITE_ROW) clef_ = reinterpret_cast<const char*>(sqlite3_column_text(vers, 0));
    sqlite3_reset(vers);
    pas(prend_acte_, clef_);
    pas(prend_personnes_, clef_);
    banc::lit_tout(lit_acte_);
    sqlite3_reset(lit_acte_);
    banc::lit_tout(lit_personnes_);
    sqlite3_reset(lit_personnes_);
    b_.exec("COMMIT");
  }
  banc::Sqlite& b_;
  QByteArray clef_;
  sqlite3_stmt *rend_acte_, *rend_personnes_, *ote_acte_, *ote_personnes_, *suivant_, *precedent_, *prend_acte_,
      *prend_personnes_, *lit_acte_, *lit_personnes_;
};

// Plain SQLite: the list of "Rechercher un acte" for the baptisms read whole, in one statement as
// the program reads it: each child joined to its act and to its parents by their keys. The engine
// either walks the index of the surnames in order or scans the persons and sorts them: the faster
// of the two plans.
double reference_recherche(banc::Sqlite& b) {
  double meilleur = 1e300;
  for (const char* personnes : {"individus", "individus NOT INDEXED"}) {
    QElapsedTimer t;
    t.start();
    sqlite3_stmt* liste = b.prepare(
        QByteArray("SELECT actes.dateacte, individus.nom, individus.prenom, individus.codacte, j0.ref, j0.nom, "
                   "j0.prenom, j1.ref, j1.nom, j1.prenom FROM ((") +
        personnes +
        " INNER JOIN actes ON individus.codacte = actes.clef) LEFT JOIN individus AS j0 ON j0.ref = "
        "individus.codacte || '1') LEFT JOIN individus AS j1 ON j1.ref = individus.codacte || '2' WHERE "
        "individus.typindiv = 3 AND (actes.actif IS NULL OR actes.actif <> 'D') ORDER BY individus.nom, "
        "individus.prenom");
    const qint64 n = banc::lit_tout(liste);
    sqlite3_finalize(liste);
    if (n == 0) throw std::runtime_error("the baseline read nothing");
    meilleur = std::min(meilleur, banc::secondes(t));
  }
  return meilleur;
}

// Plain SQLite: the last baptism of the base deleted with its persons, in one transaction.
double reference_suppression(banc::Sqlite& b) {
  const QByteArray clef = b.texte("SELECT clef FROM actes WHERE clef < '87085 C' ORDER BY clef DESC LIMIT 1");
  QElapsedTimer t;
  t.start();
  b.exec("BEGIN");
  b.exec("DELETE FROM individus WHERE codacte = '" + clef + "'");
  b.exec("DELETE FROM actes WHERE clef = '" + clef + "'");
  b.exec("COMMIT");
  return banc::secondes(t);
}

// Plain SQLite: the number after the last baptism of 1781 found by key range, and the working row
// written with its key and date, `n` times; seconds per date.
double reference_date(banc::Sqlite& b, int n) {
  sqlite3_stmt* dernier =
      b.prepare("SELECT max(numero) FROM actes WHERE clef >= '87085 B1781' AND clef < '87085 B1782'");
  sqlite3_stmt* ecrit = b.prepare(
      "INSERT OR REPLACE INTO transactes (clef, comacte, typeacte, annee, numero, dateacte) "
      "VALUES ('87085 B1781' || printf('%04d', ?1), '87085', 'B', '1781', ?1, '12/06/1781')");
  QElapsedTimer t;
  t.start();
  for (int i = 0; i < n; ++i) {
    sqlite3_step(dernier);
    const int numero = sqlite3_column_int(dernier, 0) + 1;
    sqlite3_reset(dernier);
    b.exec("BEGIN");
    sqlite3_bind_int(ecrit, 1, numero);
    if (sqlite3_step(ecrit) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(b.db));
    sqlite3_reset(ecrit);
    b.exec("COMMIT");
  }
  const double r = banc::secondes(t) / n;
  sqlite3_finalize(dernier);
  sqlite3_finalize(ecrit);
  b.exec("DELETE FROM transactes");
  return r;
}

// Plain SQLite: `n` baptisms of three persons stored as the window stores them; seconds per store.
double reference_rangements(banc::Sqlite& b, int n, int* suivant) {
  sqlite3_stmt* acte = b.prepare(
      "INSERT INTO transactes (clef, comacte, typeacte, annee, numero, dateacte, jev, cejour, datecomp, lieueven) "
      "VALUES (?1, '87085', 'B', '1781', ?2, '12/06/1781', 0, 'O', 'Mardi 12 Juin 1781', '87085')");
  sqlite3_stmt* personne = b.prepare(
      "INSERT INTO transindividus (ref, codacte, typindiv, nom, prenom, sexe, defunt, signatures) "
      "VALUES (?1 || ?2, ?1, ?2, ?3, ?4, ?5, 'N', 'N')");
  const QByteArray c = kColonnesActe;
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
    b.exec("INSERT INTO actes (" + c + ") SELECT " + c + " FROM transactes");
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
double reference_ecriture(banc::Sqlite& b, int n) {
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

// An act date typed as the user types it, the focus going on to the hour.
void tape_date(Fsaisie& f, int jour) {
  f.entete().dateacte.userFocus();
  f.entete().dateacte.userType(QStringLiteral("%1").arg(1 + jour % 28, 2, 10, QLatin1Char('0')) +
                               QStringLiteral("061781"));
  f.entete().heureacte.userFocus();
}

// A baptism of June 1781 typed into the window, its child and parents of surname `nom`.
void tape_bapteme(Fsaisie& f, int jour, const QString& nom) {
  tape_date(f, jour);
  const std::tuple<int, const char*, const char*> personnes[] = {
      {3, "Jean", "M"}, {1, "Pierre", "M"}, {2, "Marie", "F"}};
  for (const auto& [role, prenom, sexe] : personnes) {
    f.individu().Fraindiv.setVisible(true);
    f.individu().codetypeindiv.setText(QString::number(role));
    f.individu().nom.setText(nom);
    f.individu().Prenom.setText(QString::fromUtf8(prenom));
    f.individu().sexe.setText(QString::fromLatin1(sexe));
    f.entete().Notes.userFocus();
    f.entete().heureacte.userFocus();
  }
}

// The surnames most borne in the base that the entry window's list spells otherwise than in
// capitals (those the capitals pass has not met yet): the window writes a typed surname in
// capitals, so that the stored name is not found spelled so in the list.
QStringList noms_autrement(const QString& fichier, ComboBox& liste, int n) {
  QHash<QString, QString> listes;
  for (int i = 0; i < liste.listCount(); ++i) listes.insert(liste.list(i).toUpper(), liste.list(i));
  banc::Sqlite b(fichier);
  sqlite3_stmt* s = b.prepare("SELECT upper(valeur) FROM comptes_noms ORDER BY nombre DESC");
  QStringList r;
  while (sqlite3_step(s) == SQLITE_ROW && r.size() < n) {
    const QString l =
        listes.value(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))).toUpper());
    if (!l.isEmpty() && l != l.toUpper() && !r.contains(l)) r << l;
  }
  sqlite3_finalize(s);
  if (r.size() < n) throw std::runtime_error("too few surnames listed otherwise than in capitals");
  return r;
}

// A click that must change what the window shows: what the user waited for.
banc::Temps clic(pilote::Session& s, CommandButton& b, const std::function<bool()>& fait) {
  const banc::Temps t = s.clic(b);
  if (!fait()) throw std::runtime_error(("nothing came of " + b.name()).toStdString());
  return t;
}

// The best of the runs so far, kept with its model's time.
void garde(banc::Meilleurs& m, const banc::Temps& t) {
  if (t.secondes < m.programme) {
    m.programme = t.secondes;
    m.modele = t.modele;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ecran::ApplicationQt qt(argc, argv);
  try {
    const qint64 personnes = banc::personnes_demandees(argc, argv);
    QTemporaryDir dossier;
    const QString base = pilote::base_demarree(banc::base_commune(personnes), dossier.path());
    const QString temoin = dossier.filePath(QStringLiteral("temoin.mdb"));
    banc::copie(base, temoin);
    banc::Sqlite b(temoin);
    banc::sans_comptes_noms(b);
    const int tours = banc::essais();

    pilote::Session s(base);
    s.marque_verifiee();
    s.demarre();

    // ---- Opening of the window; it is closed after each (untimed) ----
    const banc::Meilleurs ouverture = banc::en_alternance(
        [&] {
          const banc::Temps t = s.clic(s.menu().Btnsaisie);
          if (!s.app.isLoaded<Fsaisie>()) throw std::runtime_error("the entry window did not open");
          s.clic(s.app.form<Fsaisie>().Btnfermer);
          return t;
        },
        [&] { return reference_ouverture(b); });
    banc::resultat("ouverture_saisie", personnes, ouverture);

    s.clic(s.menu().Btnsaisie);
    Fsaisie& f = s.app.form<Fsaisie>();
    f.btnchanger.userClick();
    for (int i = 0; i < f.entete().listeacte.listCount(); ++i)
      if (f.entete().listeacte.list(i) == QStringLiteral("Baptême")) f.entete().listeacte.userChoose(i);
    auto montre = [&f] { return !f.libacte.text().isEmpty(); };

    // ---- Browsing: "Lire les actes par défilement", the ends, and moves one act on and back ----
    DefilementSqlite defilement(b);
    banc::Meilleurs lecture{1e300, 0}, debut{1e300}, fin{1e300}, suivant{1e300}, precedent{1e300};
    double reference = 1e300;
    for (int i = 0; i < tours; ++i) {
      garde(lecture, clic(s, f.entete().Btnlect, [&] { return f.Pdebut.shown(); }));
      garde(debut, clic(s, f.Pdebut, montre));
      banc::Temps sv, pr;
      for (int k = 0; k < kDeplacements; ++k) sv += clic(s, f.Psuivant, montre);
      for (int k = 0; k < kDeplacements; ++k) pr += clic(s, f.Pprecedent, montre);
      garde(suivant, sv / kDeplacements);
      garde(precedent, pr / kDeplacements);
      garde(fin, clic(s, f.Pfin, montre));
      s.clic(f.Pterminer);
      defilement.debut();
      reference = std::min(reference, defilement.aller_retour(kDeplacements));
    }
    for (banc::Meilleurs* m : {&debut, &suivant, &precedent, &fin}) m->reference = reference;
    banc::resultat("lecture_actes", personnes, lecture);
    banc::resultat("acte_debut", personnes, debut);
    banc::resultat("acte_suivant", personnes, suivant);
    banc::resultat("acte_precedent", personnes, precedent);
    banc::resultat("acte_fin", personnes, fin);

    // ---- "Rechercher un acte", then an act chosen in the middle of its list (stored back after) ----
    banc::Meilleurs recherche{1e300, 1e300}, choix{1e300, 1e300};
    for (int i = 0; i < tours; ++i) {
      garde(recherche, clic(s, f.Btnmodif, [&] { return f.listemodif.listCount() > 0; }));
      garde(choix, s.geste([&] { f.listemodif.userChoose(f.listemodif.listCount() / 2); }));
      if (!montre()) throw std::runtime_error("the act chosen is not shown");
      s.clic(f.Btnvalider);
      recherche.reference = std::min(recherche.reference, reference_recherche(b));
      defilement.debut();
      choix.reference = std::min(choix.reference, defilement.aller_retour(1));
    }
    banc::resultat("recherche_acte", personnes, recherche);
    banc::resultat("choix_acte_recherche", personnes, choix);

    // ---- "Supprimer l'acte" answered "Oui", on the last baptism ----
    const banc::Meilleurs suppression = banc::en_alternance(
        [&] {
          clic(s, f.entete().Btnlect, [&] { return f.Pfin.shown(); });
          clic(s, f.Pfin, montre);
          const qint64 avant = s.m.compte_actes();
          s.dialogues.repond(vbYes);
          const banc::Temps t = s.clic(f.Btnsupprimer);
          s.dialogues.repond(vbOK);
          if (s.m.compte_actes() != avant - 1) throw std::runtime_error("the act was not deleted");
          return t;
        },
        [&] { return reference_suppression(b); });
    banc::resultat("suppression_acte", personnes, suppression);

    // ---- An act date typed; the act dropped after (untimed) ----
    constexpr int kDates = 10;
    const banc::Meilleurs date = banc::en_alternance(
        [&] {
          banc::Temps t;
          for (int i = 0; i < kDates; ++i) {
            t += s.geste([&] { tape_date(f, i); });
            if (f.entete().Numero.text().isEmpty()) throw std::runtime_error("no number given to the act");
            s.action([&s] { s.m.base_en_cours->execute(QStringLiteral("DELETE FROM transactes")); });
          }
          return t / kDates;
        },
        [&] { return reference_date(b, kDates); });
    banc::resultat("frappe_date_acte", personnes, date);
    f.Btnfermer.userClick();
    s.clic(s.menu().Btnsaisie);
    Fsaisie& g = s.app.form<Fsaisie>();
    g.btnchanger.userClick();
    for (int i = 0; i < g.entete().listeacte.listCount(); ++i)
      if (g.entete().listeacte.list(i) == QStringLiteral("Baptême")) g.entete().listeacte.userChoose(i);

    // ---- Focus changes, the act typed but not stored ----
    tape_bapteme(g, 0, QStringLiteral("Martin"));
    if (g.libacte.text().isEmpty()) throw std::runtime_error("no act text composed");
    constexpr int kChangements = 100;
    const banc::Meilleurs frappe = banc::en_alternance(
        [&] {
          banc::Temps t;
          for (int i = 0; i < kChangements; ++i) {
            t += s.geste([&] { g.entete().Notes.userFocus(); });
            t += s.geste([&] { g.entete().heureacte.userFocus(); });
          }
          return t / (2 * kChangements);
        },
        [&] { return reference_ecriture(b, 2 * kChangements); });
    banc::resultat("changement_champ_saisie", personnes, frappe);

    // ---- Stores; the first act (typed above) goes first, untimed ----
    const QStringList noms = noms_autrement(base, g.individu().nom, tours * kRangementsParTour);
    s.dialogues.messages = 0;
    s.clic(g.Btnvalider);
    int tour = 0, numero = 0;
    const banc::Meilleurs rangement = banc::en_alternance(
        [&] {
          banc::Temps total;
          for (int i = 0; i < kRangementsParTour; ++i) {
            tape_bapteme(g, i + 1, noms[tour * kRangementsParTour + i]);
            total += s.clic(g.Btnvalider);
          }
          ++tour;
          if (demarrage::acte_en_cours(*s.m.base_en_cours)) throw std::runtime_error("an act left unstored");
          return total / kRangementsParTour;
        },
        [&] { return reference_rangements(b, kRangementsParTour, &numero); });
    banc::resultat("rangement_acte", personnes, rangement,
                   QStringLiteral("noms=%1").arg(
                       noms.mid(0, 3).join(QLatin1Char(',')).replace(QLatin1Char(' '), QLatin1Char('_'))));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_saisie: %s\n", e.what());
    return 1;
  }
  return 0;
}
