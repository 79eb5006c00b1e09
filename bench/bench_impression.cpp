// A whole publication (option "Impression totale des publications", all categories) of one
// generated commune printed to a PDF file: pages per second and peak memory, against composing
// the same acts in printing mode on the recording printer; and the peak memory of 10^4 acts
// against 10^3 (pages are written as they are made, not held).
// Usage: bench_impression [acts, default 10000 [small base acts, default 1000]]
//        bench_impression --prepare <folder> <acts>; bench_impression --passe <folder>/ pdf|actes|index|composition
// Each measure runs in a process of its own (the program given --passe), so that its peak
// memory is its own.
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>
#include <exception>

#include "commun/banc.h"
#include "commun/generateur.h"
#include "demarrage/enregistrement.h"
#include "demarrage/modele_base.h"
#include "demarrage/module.h"
#include "ecran/application_qt.h"
#include "impression/categories.h"
#include "impression/tirage.h"
#include "libelle/composeur.h"
#include "libelle/etat_composition.h"
#include "libelle/page_imprimee.h"
#include "plateforme/donnees/database.h"
#include "plateforme/imprimante/printer.h"

namespace {

// Forwards to a back end and counts the pages.
class Compteur : public PrinterBackend {
 public:
  Compteur(std::unique_ptr<PrinterBackend> b, int* pages) : b_(std::move(b)), pages_(pages) {}
  bool startDoc(const QString& t) override { return b_->startDoc(t); }
  void text(int p, double x, double y, const PrinterFont& f, const QString& s) override { b_->text(p, x, y, f, s); }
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

long pic_memoire_ko() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

// The first and last act dates of the base.
std::pair<QString, QString> bornes(Database& base) {
  auto q = base.openQuery(QStringLiteral("SELECT dateacte FROM actes ORDER BY CDate(dateacte)"));
  const QString debut = q->text(QStringLiteral("dateacte"));
  q->moveLast();
  return {debut, q->text(QStringLiteral("dateacte"))};
}

// One measure in this process: "pdf" the whole run to a PDF file, "composition" the acts of the
// same selection composed in printing mode on the recording printer.
int passe(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ecran::ApplicationQt qt(argc, argv);
  const QString racine = QString::fromLocal8Bit(argv[2]);
  const QString mode = QString::fromLocal8Bit(argv[3]);
  ModulePartage m(racine);
  banc::DialoguesMuets dialogues(vbNo);
  Application app;
  app.setDialogs(&dialogues);
  demarrage::relie_unites_de_travail(app);
  demarrage::enregistre_fenetres(app, m);
  m.ouvre_base_releves();
  const auto [debut, fin] = bornes(*m.base_en_cours);
  int pages = 1;
  QElapsedTimer t;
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
    if (issue != impression::Issue::Imprime) {
      std::fprintf(stderr, "bench_impression: the run printed nothing\n");
      return 1;
    }
  } else {
    Printer p(QStringLiteral("enregistrement"), std::make_unique<RecordingBackend>());
    libelle::ComposeurLibelle composeur(m, &dialogues);
    composeur.etat().mode_libelle = libelle::mode_impression;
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
    for (; !actes->eof(); actes->moveNext()) composeur.compose_libelle_acte(*actes, &p);
    m.base_en_cours->commit();
    pages = p.page();
  }
  std::printf("%.4f %d %ld\n", t.nsecsElapsed() / 1e9, pages, pic_memoire_ko());
  return 0;
}

struct Mesure {
  double secondes = 0;
  int pages = 0;
  long ko = 0;
};

Mesure mesure(const QString& programme, const QString& racine, const QString& mode) {
  QProcess p;
  p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  p.start(programme, {QStringLiteral("--passe"), racine, mode});
  if (!p.waitForFinished(-1) || p.exitCode() != 0) throw std::runtime_error("measure failed: " + mode.toStdString());
  const QStringList l = QString::fromUtf8(p.readAllStandardOutput()).trimmed().split(QLatin1Char(' '));
  if (l.size() != 3) throw std::runtime_error("measure gave no figures");
  return {l[0].toDouble(), l[1].toInt(), l[2].toLong()};
}

// A program folder with one generated commune of `actes` acts.
QString prepare(const QString& dossier, int actes) {
  const QString racine = dossier + QLatin1Char('/');
  QDir().mkpath(racine + QStringLiteral("basevide"));
  QDir().mkpath(racine + QStringLiteral("bdd"));
  QDir().mkpath(racine + QStringLiteral("export"));
  QString erreur;
  if (!demarrage::construit_base_vide(racine + QStringLiteral("basevide/releves.mdb"), demarrage::dossier_donnees(),
                                      &erreur))
    throw std::runtime_error(erreur.toStdString());
  generateur::ParametresBase p;
  p.nb_actes = actes;
  p.nb_communes = 1;
  p.graine = 11;
  p.modele = racine + QStringLiteral("basevide/releves.mdb");
  const auto bilan = generateur::genere_base(racine + QStringLiteral("bdd/releves.mdb"), p);
  std::printf("base: %lld acts, %lld persons, commune %s\n", static_cast<long long>(bilan.actes),
              static_cast<long long>(bilan.individus), qPrintable(bilan.communes.join(QLatin1Char(','))));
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
  // A folder kept for measures by hand: --prepare <folder> <acts>, then --passe <folder>/ <mode>.
  if (argc > 3 && QString::fromLocal8Bit(argv[1]) == QLatin1String("--prepare")) {
    prepare(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]).toInt());
    return 0;
  }
  const int grand = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
  const int petit = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 1000;
  const QString programme = QString::fromLocal8Bit(argv[0]);
  try {
    QTemporaryDir d_grand, d_petit;
    const QString r_grand = prepare(d_grand.path(), grand), r_petit = prepare(d_petit.path(), petit);
    const Mesure pdf = mesure(programme, r_grand, QStringLiteral("pdf"));
    const Mesure composition = mesure(programme, r_grand, QStringLiteral("composition"));
    const Mesure pdf_petit = mesure(programme, r_petit, QStringLiteral("pdf"));
    std::printf("full run to PDF, %d acts: %d pages in %.2f s (%.0f pages/s), peak memory %.1f MB\n", grand, pdf.pages,
                pdf.secondes, pdf.pages / pdf.secondes, pdf.ko / 1024.0);
    std::printf("composing the same acts in printing mode, recording printer: %d pages in %.2f s\n", composition.pages,
                composition.secondes);
    std::printf("ratio full run / composing: %.2f (target <= 2)\n", pdf.secondes / composition.secondes);
    std::printf("full run to PDF, %d acts: %d pages in %.2f s, peak memory %.1f MB\n", petit, pdf_petit.pages,
                pdf_petit.secondes, pdf_petit.ko / 1024.0);
    std::printf("ratio of peak memory %d / %d acts: %.2f (target <= 3)\n", grand, petit,
                static_cast<double>(pdf.ko) / pdf_petit.ko);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_impression: %s\n", e.what());
    return 1;
  }
  return 0;
}
