// Cost of one keystroke in the person fields of the entry window (surname and first-name
// completion, trade matching) on a base of 10^5 persons, against a plain SQLite look-up of the
// same prefix in the same base.
// Usage: bench_saisie_frappe [persons]
#include <sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <exception>

#include "commun/generateur.h"
#include "demarrage/enregistrement.h"
#include "demarrage/fmenu.h"
#include "demarrage/fprinc.h"
#include "demarrage/modele_base.h"
#include "demarrage/module.h"
#include "plateforme/ihm/forms.h"
#include "saisie/enregistrement.h"
#include "saisie/fsaisie.h"

namespace {

// Every box answered at once: OK, No, Cancel.
class SansDialogue : public DialogService {
 public:
  int message(const MessageBox& b) override { return b.buttons == vbYesNo ? vbNo : vbOK; }
  std::optional<QString> input(const InputBox&) override { return std::nullopt; }
  std::optional<QString> saveFile(const QString&, const QString&) override { return std::nullopt; }
};

// Returns the index of the first entry whose text ends with `fin`, or -1 when none does.
int item(const ListControl& l, const QString& fin) {
  for (int i = 0; i < l.listCount(); ++i)
    if (l.list(i).endsWith(fin)) return i;
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication qapp(argc, argv);
  // Without an argument the base gets 100000 persons; text that is not a number converts to 0.
  const qint64 personnes = argc > 1 ? QString::fromLocal8Bit(argv[1]).toLongLong() : 100000;
  // Declared outside the try block so that the folder is removed only after the application and
  // its module, which work in it, are destroyed.
  QTemporaryDir dossier;
  try {
    QString erreur;
    if (!demarrage::prepare_dossier_programme(fichiers::DossierProgramme(dossier.path()), &erreur))
      throw std::runtime_error(erreur.toStdString());
    generateur::ParametresBase p;
    p.nb_individus = personnes;
    p.graine = 7;
    p.modele = dossier.filePath(QStringLiteral("basevide/releves.mdb"));
    const QString base = dossier.filePath(QStringLiteral("bdd/releves.mdb"));
    const generateur::BilanBase bilan = generateur::genere_base(base, p);

    Application app;
    SansDialogue dialogues;
    app.setDialogs(&dialogues);
    ModulePartage m(dossier.path() + QLatin1Char('/'));
    demarrage::enregistre_fenetres(app, m);
    saisie::enregistre_fenetres(app, m);
    app.action([&] { app.form<Fprinc>().Show(); });
    // Covers the menu click up to the entry window being obtained; the base was generated before,
    // so its cost is left out.
    QElapsedTimer ouverture;
    ouverture.start();
    app.form<Fmenu>().Btnsaisie.userClick();
    Fsaisie& f = app.form<Fsaisie>();
    const double s_ouverture = ouverture.nsecsElapsed() / 1e9;
    // The two leading spaces make the whole commune name match: searching for "  Martin" does not
    // stop at an entry ending in "Saint-Martin".
    const int i = item(f.entete().listecom, QStringLiteral("  ") + bilan.communes.first());
    f.entete().listecom.userChoose(i);
    for (int k = 0; k < f.entete().listeacte.listCount(); ++k)
      if (f.entete().listeacte.list(k) == QLatin1String("Mariage")) f.entete().listeacte.userChoose(k);
    f.entete().dateacte.userFocus();
    f.entete().dateacte.userType(QStringLiteral("12051780"));
    f.entete().heureacte.userFocus();
    f.individu().Pepoux.userClick();

    // Keystrokes in the person fields.
    const QStringList mots = {QStringLiteral("martinez"), QStringLiteral("dupuytren"), QStringLiteral("zz")};
    const int tours = 50;
    qint64 frappes = 0;
    QElapsedTimer t;
    t.start();
    for (int n = 0; n < tours; ++n) {
      for (const QString& mot : mots) {
        // Each field is emptied before its word is typed, so every word starts from its first
        // letter. The emptying falls within the timed span but is not counted as a keystroke.
        f.individu().nom.setText(QString());
        f.individu().nom.userType(mot);
        f.individu().Prenom.setText(QString());
        f.individu().Prenom.userType(QStringLiteral("jean-bapt"));
        f.individu().metier.setText(QString());
        f.individu().metier.userType(QStringLiteral("laboureur"));
        // The two 9s are the lengths of "jean-bapt" and "laboureur" and must follow those words if
        // they change. A round counts (8+18) + (9+18) + (2+18) = 73 keystrokes, so 50 rounds give
        // 3650.
        frappes += mot.size() + 9 + 9;
      }
    }
    // Nanoseconds divided by 1e3 give microseconds, averaged over the three fields together.
    const double par_frappe = t.nsecsElapsed() / 1e3 / frappes;

    // Baseline: one prepared prefix look-up per keystroke in plain SQLite, on an index of its own
    // (the schema has none on `nom`, and a full scan per keystroke would flatter the window).
    sqlite3* db = nullptr;
    sqlite3_open_v2(base.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // Creating the index needs the read-write opening above, and is done before `tb` starts so
    // that its cost stays out of the baseline.
    sqlite3_exec(db, "CREATE INDEX IF NOT EXISTS banc_nom ON individus(nom)", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    // Finds the first surname at or after the prefix in index order, without checking that it
    // begins with it; a prefix beyond the last surname gives no row.
    sqlite3_prepare_v2(db, "SELECT nom FROM individus WHERE nom >= ? ORDER BY nom LIMIT 1", -1, &st, nullptr);
    qint64 recherches = 0;
    QElapsedTimer tb;
    tb.start();
    for (int n = 0; n < tours; ++n)
      for (const QString& mot : mots)
        for (int k = 1; k <= mot.size() + 18; ++k) {
          const QByteArray prefixe = mot.left(k).toUpper().toUtf8();
          // SQLITE_TRANSIENT makes SQLite copy the bytes, since `prefixe` lives for one pass only.
          sqlite3_bind_text(st, 1, prefixe.constData(), prefixe.size(), SQLITE_TRANSIENT);
          while (sqlite3_step(st) == SQLITE_ROW) {
          }
          // A statement must be reset before it can be bound again; otherwise the next bind fails
          // with SQLITE_MISUSE.
          sqlite3_reset(st);
          ++recherches;
        }
    const double base_par_frappe = tb.nsecsElapsed() / 1e3 / recherches;
    // Finalized before the close, because sqlite3_close refuses a connection that still has
    // statements.
    sqlite3_finalize(st);
    sqlite3_close(db);

    std::printf("%lld persons, %d distinct surnames listed, %d first names\n", static_cast<long long>(bilan.individus),
                f.individu().nom.listCount(), f.individu().Prenom.listCount());
    std::printf("opening of the entry window: %.2f s\n", s_ouverture);
    // A ratio below 1 means that a keystroke in the window costs less than the indexed look-up.
    std::printf(
        "one keystroke (surname, first name, trade): %.1f us; plain SQLite prefix look-up: %.1f us; ratio %.3f\n",
        par_frappe, base_par_frappe, par_frappe / base_par_frappe);
    // The windows are unloaded here, after their list counts were printed and while the module and
    // the dialogs still exist.
    for (Form* fenetre : app.forms()) fenetre->Unload();
    app.collect();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_saisie_frappe: %s\n", e.what());
    return 1;
  }
  return 0;
}
