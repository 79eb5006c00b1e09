// Memory over a whole session, the Qt view attached as the program attaches it: in one run of the
// program on the one-commune base of the given number of persons (and the département's mutual-help
// base), each window the user reaches from the main menu opened, used as the user uses it (its longest
// lists filled: the list of acts shown, the acts searched, every category's dates, the values of a
// review, the first names to check, the situation of both bases, the coherence report) and closed,
// then the same window again, one window at a time, as many rounds as asked. The figures: the peak
// resident memory of the process over the whole run, and for each window the memory in use (freed
// memory given back to the system first) after its first round and after its last: a window closed
// keeps nothing of its own, so the two stay close; and the peak of each window's rounds, to tell which
// one makes the peak. No baseline: plain SQLite holds no windows.
// Usage: bench_memoire [persons, default 1000000 [rounds, default 20]]
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <vector>

#include "commun/banc.h"
#include "demarrage/fmenu.h"
#include "ecran/application_qt.h"
#include "pilote/session.h"

namespace {

// One gesture of a round: a control of a loaded window by their names, clicked, or its item chosen
// (by its text, else by rank: 0 the first, 1 the middle one, 2 the last).
struct Geste {
  const char* fenetre;
  const char* controle;
  int rang = -1;  // -1: a click
  const char* item = nullptr;
};

Control& controle(Application& app, const Geste& g) {
  for (Form* f : app.forms())
    if (f->loaded() && f->name() == QLatin1String(g.fenetre))
      if (Control* c = f->find(QString::fromLatin1(g.controle)); c && c->usable()) return *c;
  throw std::runtime_error(std::string("not there to use: ") + g.fenetre + "." + g.controle);
}

void fais(pilote::Session& s, const Geste& g) {
  Control& c = controle(s.app, g);
  if (g.rang < 0 && !g.item) {
    c.userClick();
    return;
  }
  auto& l = static_cast<ListControl&>(c);
  int i = g.rang == 0 ? 0 : g.rang == 1 ? l.listCount() / 2 : l.listCount() - 1;
  if (g.item)
    for (int k = 0; k < l.listCount(); ++k)
      if (l.list(k) == QString::fromUtf8(g.item)) i = k;
  if (i < 0 || i >= l.listCount()) throw std::runtime_error(std::string("an empty list: ") + g.controle);
  l.userChoose(i);
}

// Each window from the menu, used, then closed by its own button.
const std::vector<std::vector<Geste>> kVisites = {
    {{"Fmenu", "Btnsaisie"},
     {"Fsaisie", "btnchanger"},
     {"Fsaisie", "listeacte", -1, "Baptême"},
     {"Fsaisie", "Btnmodif"},
     {"Fsaisie", "Btnannuler"},
     {"Fsaisie", "Btnvoir"},
     {"Fliste", "Btnafficher"},
     {"Fliste", "Btnfermer"},
     {"Fsaisie", "Btnfermer"}},
    {{"Fmenu", "Btnimpression"},
     {"Fimprime", "Listetypeactes", 2},
     {"Fimprime", "listedebut", 0},
     {"Fimprime", "Btnfermer"}},
    {{"Fmenu", "Btnmajbase"},
     {"Fcorrect", "Btnoms"},
     {"Fmisajou", "Listeverif", 1},
     {"Fmisajou", "Btnfermer"},
     {"Fcorrect", "Btnprenom"},
     {"Fapercu", "Btnfermer"},
     {"Fcorrect", "Btnfermer"}},
    {{"Fmenu", "Btnlecture"}, {"Fmanip", "liac", 0}, {"Fmanip", "Btnfermer"}},
    {{"Fmenu", "Btnentraide"}, {"Fentraide", "btnchercher"}, {"Fentraide", "Btnfermer"}},
    {{"Fmenu", "Btnmajtext"}, {"Fmajtext", "Btnfermer"}},
    {{"Fmenu", "Btnrestaure"}, {"Frestaur", "Btnfermer"}},
    {{"Fmenu", "Btnsauve"}, {"Frestaur", "Btnfermer"}},
    {{"Fmenu", "Btntests"}, {"Fapercu", "Btnfermer"}},
};

// Whether only the main window and the menu are loaded.
bool fermees(Application& app) {
  for (Form* f : app.forms())
    if (f->loaded() && f != app.mainWindow() && f->name() != QLatin1String("Fmenu")) return false;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ecran::ApplicationQt qt(argc, argv);
  try {
    const qint64 personnes = banc::personnes_demandees(argc, argv);
    const int tours = argc > 2 ? std::max(2, std::atoi(argv[2])) : 20;
    QTemporaryDir dossier;
    const QString source = banc::base_commune(personnes);
    const QString base = pilote::base_demarree(source, dossier.path());
    const QString entraide = dossier.filePath(QStringLiteral("entraide.mdb"));
    pilote::fais_base_entraide(source, entraide, 2);

    pilote::Session s(base);
    banc::copie(entraide, s.chemin(QStringLiteral("bdd/87000.mdb")));
    s.marque_verifiee();
    s.dialogues.repond(banc::DialoguesMuets::kSansChoix);
    s.dialogues.saisie = QStringLiteral("A");  // the coherence report shown on the screen
    s.demarre();
    QElapsedTimer t;
    t.start();
    double pic = 0, croissance = -1e9, premier = 0, dernier = 0;
    QString pire;
    banc::remet_pic_memoire();
    for (const std::vector<Geste>& visite : kVisites) {
      const QString fenetre =
          QStringLiteral("%1.%2").arg(QLatin1String(visite[0].fenetre), QLatin1String(visite[0].controle));
      double debut = 0;
      // Each round ends with the freed memory given back: the peak starts again from what is in use.
      pic = std::max(pic, banc::pic_memoire_ko() / 1024.0);
      banc::remet_pic_memoire();
      for (int tour = 1; tour <= tours; ++tour) {
        for (const Geste& g : visite) {
          fais(s, g);
          s.affiche();
        }
        if (!fermees(s.app)) throw std::runtime_error("a window stays open after " + fenetre.toStdString());
        const double mo = banc::memoire_ko() / 1024.0;
        if (tour == 1) debut = mo;
        if (tour == 1 || tour == tours) {
          std::printf("FENETRE %s tour=%d memoire_mo=%.1f\n", qPrintable(fenetre), tour, mo);
          std::fflush(stdout);
        }
        if (tour == tours && mo - debut > croissance) {
          croissance = mo - debut;
          pire = fenetre;
          premier = debut;
          dernier = mo;
        }
      }
      const double pic_fenetre = banc::pic_memoire_ko() / 1024.0;
      std::printf("PIC %s pic_mo=%.1f\n", qPrintable(fenetre), pic_fenetre);
      std::fflush(stdout);
      pic = std::max(pic, pic_fenetre);
    }
    banc::resultat(
        "memoire_session", personnes, banc::secondes(t), 0,
        QStringLiteral("tours=%1 pic_mo=%2 premier_mo=%3 dernier_mo=%4 croissance_mo=%5 fenetre=%6 boites=%7")
            .arg(tours)
            .arg(pic, 0, 'f', 1)
            .arg(premier, 0, 'f', 1)
            .arg(dernier, 0, 'f', 1)
            .arg(croissance, 0, 'f', 1)
            .arg(pire)
            .arg(s.dialogues.messages));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_memoire: %s\n", e.what());
    return 1;
  }
  return 0;
}
