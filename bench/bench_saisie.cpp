// Typing speed of the entry window: the time from a focus change in the act header to the act
// text composed again (the save of the working copy and the composition), on a base of 10^3
// persons and on a base of 10^6 persons, and the store of an act ("Ranger l'acte") on both. Typing
// and storing must not slow down as the base grows.
// Usage: bench_saisie [large base persons, default 1000000 [focus changes, default 200]]
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <exception>

#include "commun/banc.h"
#include "commun/generateur.h"
#include "demarrage/enregistrement.h"
#include "demarrage/fmenu.h"
#include "demarrage/fprinc.h"
#include "demarrage/modele_base.h"
#include "demarrage/module.h"
#include "ecran/application_qt.h"
#include "plateforme/donnees/database.h"
#include "saisie/enregistrement.h"
#include "saisie/fsaisie.h"

namespace {

struct Mesure {
  double ms_par_changement = 0;
  double ms_sqlite = 0;
  double ms_rangement = 0;
  qint64 individus = 0;
  long long messages = 0;
};

// One program folder with a generated base; the window typing a baptism with four persons;
// then `n` focus changes between two header fields, each saving and composing; then `rangements`
// acts stored one after the other.
Mesure mesure(qint64 individus, int n, int rangements) {
  QTemporaryDir dossier;
  const QString racine = dossier.path() + QLatin1Char('/');
  const QString modele = banc::prepare_dossier(racine);
  generateur::ParametresBase p;
  p.nb_individus = individus;
  p.modele = modele;
  const auto bilan = generateur::genere_base(racine + QStringLiteral("bdd/releves.mdb"), p);

  Mesure r;
  r.individus = bilan.individus;
  {
    ModulePartage m(racine);
    banc::DialoguesMuets dialogues(vbYes);
    Application app;
    app.setDialogs(&dialogues);
    demarrage::relie_unites_de_travail(app);
    demarrage::enregistre_fenetres(app, m);
    saisie::enregistre_fenetres(app, m);
    app.action([&app] { app.form<Fprinc>().Show(); });
    app.form<Fmenu>().Btnsaisie.userClick();
    Fsaisie& f = app.form<Fsaisie>();
    f.btnchanger.userClick();
    for (int i = 0; i < f.listeacte.listCount(); ++i)
      if (f.listeacte.list(i) == QStringLiteral("Baptême")) f.listeacte.userChoose(i);
    f.dateacte.userFocus();
    f.dateacte.userType(QStringLiteral("12051780"));
    f.heureacte.userFocus();
    const std::pair<int, const char*> personnes[] = {{3, "Jean"}, {1, "Pierre"}, {2, "Marie"}, {36, "Jacques"}};
    for (const auto& [role, prenom] : personnes) {
      f.Fraindiv.setVisible(true);
      f.codetypeindiv.setText(QString::number(role));
      f.nom.setText(QStringLiteral("Martin"));
      f.Prenom.setText(QString::fromUtf8(prenom));
      f.sexe.setText(QStringLiteral("M"));
      f.Notes.userFocus();
      f.heureacte.userFocus();
    }
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < n; ++i) {
      f.Notes.userFocus();
      f.heureacte.userFocus();
    }
    r.ms_par_changement = t.nsecsElapsed() / 1e6 / (2.0 * n);
    r.messages = dialogues.messages;
    if (f.libacte.text().isEmpty()) throw std::runtime_error("no act text composed");

    // "Ranger l'acte": acts typed one after the other, each with a child of a surname new to the
    // base; only the store is timed.
    f.Btnvalider.userClick();
    double rangement = 0;
    for (int i = 0; i < rangements; ++i) {
      f.dateacte.userFocus();
      f.dateacte.userType(QStringLiteral("%1").arg(1 + i % 28, 2, 10, QLatin1Char('0')) + QStringLiteral("061781"));
      f.heureacte.userFocus();
      f.Fraindiv.setVisible(true);
      f.codetypeindiv.setText(QStringLiteral("3"));
      f.nom.setText(QStringLiteral("RANGÉ%1").arg(i));
      f.Prenom.setText(QStringLiteral("Jean"));
      f.sexe.setText(QStringLiteral("M"));
      f.Notes.userFocus();
      f.heureacte.userFocus();
      t.restart();
      f.Btnvalider.userClick();
      rangement += t.nsecsElapsed() / 1e6;
    }
    r.ms_rangement = rangement / rangements;
    if (m.acte_en_cours()) throw std::runtime_error("an act left unstored");

    // Baseline: one unit of work writing one row, as plain as the layer allows.
    t.restart();
    for (int i = 0; i < 2 * n; ++i)
      app.action([&m, i] {
        m.base_en_cours->execute(QStringLiteral("UPDATE Technique SET obs = ? WHERE code = 'dertype'"), {Value(i)});
      });
    r.ms_sqlite = t.nsecsElapsed() / 1e6 / (2.0 * n);
    for (Form* fo : app.forms()) fo->Unload();
    app.collect();
  }
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  // A benchmark needs no display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ecran::ApplicationQt qt(argc, argv);
  const qint64 grand = argc > 1 ? QString::fromLocal8Bit(argv[1]).toLongLong() : 1000000;
  const int n = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 200;
  try {
    const int rangements = 20;
    const Mesure petit = mesure(1000, n, rangements);
    const Mesure gros = mesure(grand, n, rangements);
    std::printf("focus change -> composed text, %d changes each\n", 2 * n);
    std::printf("  base of %lld persons: %.3f ms (one-row unit of work %.3f ms, x%.1f)\n",
                static_cast<long long>(petit.individus), petit.ms_par_changement, petit.ms_sqlite,
                petit.ms_par_changement / petit.ms_sqlite);
    std::printf("  base of %lld persons: %.3f ms (one-row unit of work %.3f ms, x%.1f)\n",
                static_cast<long long>(gros.individus), gros.ms_par_changement, gros.ms_sqlite,
                gros.ms_par_changement / gros.ms_sqlite);
    const double ratio = gros.ms_par_changement / petit.ms_par_changement;
    std::printf("  ratio large/small: %.2f (target < 2) %s\n", ratio, ratio < 2 ? "OK" : "OVER");
    std::printf("\"Ranger l'acte\", %d stores each\n", rangements);
    std::printf("  base of %lld persons: %.3f ms\n", static_cast<long long>(petit.individus), petit.ms_rangement);
    std::printf("  base of %lld persons: %.3f ms\n", static_cast<long long>(gros.individus), gros.ms_rangement);
    const double ratio_rangement = gros.ms_rangement / petit.ms_rangement;
    std::printf("  ratio large/small: %.2f (target <= 2) %s\n", ratio_rangement, ratio_rangement <= 2 ? "OK" : "OVER");
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_saisie: %s\n", e.what());
    return 1;
  }
}
