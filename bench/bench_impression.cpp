// A whole publication (option "Impression totale des publications", all categories) of the
// one-commune base of the given number of persons printed to a PDF file, the Qt view attached as the
// program attaches it: its time to the screen painted, pages and peak memory, against plain SQLite reading the same
// acts whole in date order, the persons of each act by its key range, then the persons the index lists whole in name
// order. Each measure runs in a process of its own (the program given --passe), so that its peak memory is its own;
// best of interleaved runs.
// Usage: bench_impression [persons, default 1000000]
//        bench_impression --prepare <folder> <persons>; bench_impression --passe <folder>/ MODE
//        with MODE pdf (the whole run), actes or index (one phase), composition (the acts composed
//        for the printer on the recording back end), lecture (the baseline).
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <exception>

#include "commun/banc.h"
#include "commun/generateur.h"
#include "demarrage/enregistrement.h"
#include "demarrage/modele_base.h"
#include "demarrage/module.h"
#include "ecran/application_qt.h"
#include "ecran/ecran.h"
#include "impression/categories.h"
#include "impression/tirage.h"
#include "libelle/composeur.h"
#include "libelle/etat_composition.h"
#include "libelle/page_imprimee.h"
#include "pilote/session.h"
#include "plateforme/donnees/database.h"
#include "plateforme/imprimante/printer.h"

namespace {

// Forwards to a back end and counts the pages.
class Compteur : public PrinterBackend {
 public:
  Compteur(std::unique_ptr<PrinterBackend> b, int* pages) : b_(std::move(b)), pages_(pages) {}
  bool startDoc(const QString& t) override { return b_->startDoc(t); }
  void text(int p, double x, double y, const PrinterFont& f, const QString& s) override { b_->text(p, x, y, f, s); }
  void narrowText(int p, double x, double y, const PrinterFont& f, const QString& s, double w) override {
    b_->narrowText(p, x, y, f, s, w);
  }
  EmptyBoxes emptyBoxes() const override { return b_->emptyBoxes(); }
  void box(int p, double x1, double y1, double x2, double y2) override { b_->box(p, x1, y1, x2, y2); }
  void newPage(int p) override {
    ++*pages_;
    b_->newPage(p);
  }
  void endDoc() override { b_->endDoc(); }
  void abortDoc() override { b_->abortDoc(); }
  bool failed() const override { return b_->failed(); }
  double textWidth(const PrinterFont& f, const QString& s) override { return b_->textWidth(f, s); }
  double lineHeight(const PrinterFont& f) override { return b_->lineHeight(f); }
  double averageCharWidth(const PrinterFont& f) override { return b_->averageCharWidth(f); }
  double pageHeight() const override { return b_->pageHeight(); }
  double pageWidth() const override { return b_->pageWidth(); }

 private:
  std::unique_ptr<PrinterBackend> b_;
  int* pages_;
};

// The first and last act dates of the base.
std::pair<QString, QString> bornes(Database& base) {
  auto q = base.openQuery(QStringLiteral("SELECT dateacte FROM actes ORDER BY CDate(dateacte)"));
  const QString debut = q->text(QStringLiteral("dateacte"));
  q->moveLast();
  return {debut, q->text(QStringLiteral("dateacte"))};
}

// Plain SQLite: the acts whole in date order, the persons of each by its key range, then the
// persons the index lists (child, deceased, groom and bride) whole in name order, each text made a
// string; the number of rows read.
qint64 lecture_sqlite(const QString& fichier) {
  banc::Sqlite b(fichier);
  qint64 lignes = 0, caracteres = 0;
  auto lit = [&](sqlite3_stmt* s) {
    caracteres += banc::lit_ligne(s);
    ++lignes;
  };
  b.exec("BEGIN");
  sqlite3_stmt* actes = b.prepare(
      "SELECT * FROM actes ORDER BY substr(dateacte, 7, 4), substr(dateacte, 4, 2), substr(dateacte, 1, 2), numero");
  sqlite3_stmt* personnes = b.prepare("SELECT * FROM individus WHERE ref >= ?1 AND ref < ?1 || ':' ORDER BY ref");
  while (sqlite3_step(actes) == SQLITE_ROW) {
    lit(actes);
    sqlite3_bind_text(personnes, 1, reinterpret_cast<const char*>(sqlite3_column_text(actes, 0)), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(personnes) == SQLITE_ROW) lit(personnes);
    sqlite3_reset(personnes);
  }
  sqlite3_finalize(actes);
  sqlite3_finalize(personnes);
  sqlite3_stmt* index = b.prepare("SELECT * FROM individus WHERE typindiv IN (3, 4, 5, 6) ORDER BY nom, prenom");
  while (sqlite3_step(index) == SQLITE_ROW) lit(index);
  sqlite3_finalize(index);
  b.exec("COMMIT");
  if (caracteres == 0) throw std::runtime_error("nothing read");
  return lignes;
}

// One measure in this process: "pdf" the whole run to a PDF file, "composition" the acts of the
// same selection composed in printing mode on the recording printer.
int passe(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ecran::ApplicationQt qt(argc, argv);
  const QString racine = QString::fromLocal8Bit(argv[2]);
  const QString mode = QString::fromLocal8Bit(argv[3]);
  if (mode == QLatin1String("lecture")) {
    QElapsedTimer t;
    t.start();
    const qint64 n = lecture_sqlite(racine + QStringLiteral("bdd/releves.mdb"));
    std::printf("%.4f %lld %ld\n", t.nsecsElapsed() / 1e9, static_cast<long long>(n), banc::pic_memoire_ko());
    return 0;
  }
  ModulePartage m(racine);
  banc::DialoguesMuets dialogues(vbNo);
  Application app;
  demarrage::relie_unites_de_travail(app);
  ecran::Ecran ecran;
  ecran.lance(app);
  app.setDialogs(&dialogues);
  demarrage::enregistre_fenetres(app, m);
  m.ouvre_base_releves();
  const auto [debut, fin] = bornes(*m.base_en_cours);
  int pages = 1;
  QElapsedTimer t;
  double modele = -1;  // of the seconds, the model's own
  if (mode != QLatin1String("composition")) {
    // "pdf" the whole publication; "actes" and "index" one phase alone.
    const impression::Option option = mode == QLatin1String("actes")   ? impression::Option::Actes
                                      : mode == QLatin1String("index") ? impression::Option::Alpha
                                                                       : impression::Option::Totale;
    Printers imprimantes(nullptr, racine + QStringLiteral("export/"));
    const QString fichier = racine + QStringLiteral("export/publication.pdf");
    imprimantes.add(impression::kImprimantePdf,
                    [&] { return std::make_unique<Compteur>(makePdfBackend(fichier), &pages); });
    app.setService<Printers>(&imprimantes);
    impression::Issue issue = impression::Issue::Refuse;
    t.start();
    app.action([&] {
      impression::TiragePublication tirage(app, m, imprimantes);
      issue =
          tirage.lance({impression::kToutes, debut, fin, QStringLiteral("1"), QStringLiteral("Publication"), option});
    });
    modele = t.nsecsElapsed() / 1e9;
    pilote::affiche(ecran);
    if (issue != impression::Issue::Imprime) {
      std::fprintf(stderr, "bench_impression: the run printed nothing\n");
      return 1;
    }
  } else {
    Printer p(QStringLiteral("enregistrement"), std::make_unique<RecordingBackend>());
    libelle::ComposeurLibelle composeur(m, QString(), &dialogues);
    libelle::EtatImpression& e = composeur.impression();
    e.titre_edition = QStringLiteral("Publication");
    e.marge_impression = 2;
    Params prm;
    const QString sql = QStringLiteral("SELECT * FROM actes WHERE ") +
                        impression::condition_types(impression::Categorie::Toutes, true, prm) +
                        QStringLiteral(
                            " And CDate(dateacte) >= CDate(?) And CDate(dateacte) <= CDate(?) ORDER BY "
                            "CDate(dateacte), numero");
    prm.push_back(Value(debut));
    prm.push_back(Value(fin));
    t.start();
    m.base_en_cours->begin();
    auto actes = m.base_en_cours->openQuery(sql, prm);
    libelle::imprime_entete_page(p, e, e.titre_edition, e.tabulation_titre);
    for (; !actes->eof(); actes->moveNext())
      composeur.compose_libelle_acte(libelle::ModeLibelle::impression, *actes, &p);
    m.base_en_cours->commit();
    pages = p.page();
  }
  std::printf("%.4f %d %ld %.4f\n", t.nsecsElapsed() / 1e9, pages, banc::pic_memoire_ko(), modele);
  return 0;
}

struct Mesure {
  double secondes = 0;
  long long pages = 0;  // rows read, for the baseline
  long ko = 0;
  double modele = -1;  // the program's: of its seconds, the model's own
};

Mesure mesure(const QString& programme, const QString& racine, const QString& mode) {
  QProcess p;
  p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  p.start(programme, {QStringLiteral("--passe"), racine, mode});
  if (!p.waitForFinished(-1) || p.exitCode() != 0) throw std::runtime_error("measure failed: " + mode.toStdString());
  const QStringList l = QString::fromUtf8(p.readAllStandardOutput()).trimmed().split(QLatin1Char(' '));
  if (l.size() < 3) throw std::runtime_error("measure gave no figures");
  return {l[0].toDouble(), l[1].toLongLong(), l[2].toLong(), l.size() > 3 ? l[3].toDouble() : -1};
}

// A program folder holding the one-commune base of `personnes` persons.
QString prepare(const QString& dossier, qint64 personnes) {
  const QString racine = dossier + QLatin1Char('/');
  banc::prepare_dossier(racine);
  QDir().mkpath(racine + QStringLiteral("export"));
  banc::copie(banc::base_commune(personnes), racine + QStringLiteral("bdd/releves.mdb"));
  return racine;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 3 && QString::fromLocal8Bit(argv[1]) == QLatin1String("--passe")) {
    try {
      return passe(argc, argv);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "bench_impression: %s\n", e.what());
      return 1;
    }
  }
  try {
    // A folder kept for measures by hand: --prepare <folder> <persons>, then --passe <folder>/ <mode>.
    if (argc > 3 && QString::fromLocal8Bit(argv[1]) == QLatin1String("--prepare")) {
      QCoreApplication app(argc, argv);
      char* arguments[] = {argv[0], argv[3]};
      prepare(QString::fromLocal8Bit(argv[2]), banc::personnes_demandees(2, arguments));
      return 0;
    }
    QCoreApplication app(argc, argv);
    const qint64 personnes = banc::personnes_demandees(argc, argv);
    const QString programme = QString::fromLocal8Bit(argv[0]);
    QTemporaryDir dossier;
    const QString racine = prepare(dossier.path(), personnes);
    Mesure pdf{1e300, 0, 0}, lecture{1e300, 0, 0};
    for (int i = 0; i < banc::essais(); ++i) {
      const Mesure p = mesure(programme, racine, QStringLiteral("pdf"));
      if (p.secondes < pdf.secondes) pdf = p;
      const Mesure l = mesure(programme, racine, QStringLiteral("lecture"));
      if (l.secondes < lecture.secondes) lecture = l;
    }
    banc::resultat("publication", personnes, banc::Meilleurs{pdf.secondes, lecture.secondes, pdf.modele},
                   QStringLiteral("pages=%1 pic_mo=%2").arg(pdf.pages).arg(pdf.ko / 1024.0, 0, 'f', 1));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_impression: %s\n", e.what());
    return 1;
  }
  return 0;
}
