#include "pilote/balayage.h"

#include <sqlite3.h>

#include <QElapsedTimer>
#include <QSet>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <set>

#include "demarrage/fmenu.h"
#include "demarrage/fmess.h"
#include "demarrage/fprinc.h"
#include "pilote/session.h"
#include "plateforme/donnees/database.h"

namespace pilote {

namespace {

const char* const kRangs[] = {"premier", "milieu", "dernier"};

// Windows are nested at most this deep from the menu: the menu, the correction window, the review
// window, the entry window opened from it.
constexpr int kProfondeur = 4;

QString legende(const Control* c) {
  switch (c->kind()) {
    case ControlKind::Label:
      return static_cast<const Label*>(c)->caption();
    case ControlKind::CommandButton:
      return static_cast<const CommandButton*>(c)->caption();
    case ControlKind::CheckBox:
      return static_cast<const CheckBox*>(c)->caption();
    case ControlKind::OptionButton:
      return static_cast<const OptionButton*>(c)->caption();
    case ControlKind::Menu:
      return static_cast<const MenuItem*>(c)->caption();
    case ControlKind::TextBox:
      return static_cast<const TextBox*>(c)->text();
    default:
      return QString();
  }
}

bool est_liste(const Control* c) { return c->kind() == ControlKind::ComboBox || c->kind() == ControlKind::ListBox; }

// The item a choice of rank `rang` takes in a list of `n` items; -1 when it would repeat a lower rank.
int item(int rang, int n) {
  if (n <= 0 || (rang == 1 && n < 3) || (rang == 2 && n < 2)) return -1;
  return rang == 0 ? 0 : rang == 1 ? n / 2 : n - 1;
}

// One line, at most `n` characters, for the table.
QString court(QString t, int n = 48) {
  t = t.simplified();
  return t.size() > n ? t.left(n - 1) + QChar(0x2026) : t;
}

bool echec(const QString& texte) {
  return texte.startsWith(Application::actionFailedText()) || texte.startsWith(Application::actionFailedAfterBoxText());
}

// The gestures a window offers, in the order of its binding table.
std::vector<Pas> gestes(Form& f) {
  std::vector<Pas> r;
  std::set<std::tuple<QString, int, int>> vus;
  for (const BoundHandler& b : f.bindings()) {
    for (Control* c : b.targets) {
      Pas p{typeid(f), f.name(), c->name(), c->index()};
      auto ajoute = [&](Pas::Geste g, int rangs) {
        if (!vus.insert({c->name(), c->index(), g}).second) return;
        p.geste = g;
        for (p.rang = 0; p.rang < rangs; ++p.rang) r.push_back(p);
      };
      if (est_liste(c) && (b.event == Event::Click || b.event == Event::Change))
        ajoute(Pas::Choix, 3);
      else if (b.event == Event::Click && !est_liste(c))
        ajoute(Pas::Clic, c->kind() == ControlKind::CheckBox ? 2 : 1);
      else if (b.event == Event::DblClick)
        ajoute(Pas::DoubleClic, 1);
    }
  }
  return r;
}

QString cle(const Pas& p) { return p.nom(); }

class Balayeur {
 public:
  Balayeur(const QString& base, const QString& filtre, const std::function<void(const Mesure&)>& chaque)
      : base_(base), filtre_(filtre), chaque_(chaque) {}

  int lance() {
    file_.push_back({{}, QString(), typeid(Fmenu)});
    file_.push_back({{}, QString(), typeid(Fprinc)});
    int fenetres = 0;
    bool directes = false;
    while (!file_.empty()) {
      Chemin ch = file_.front();
      file_.pop_front();
      if (balaye(ch)) ++fenetres;
      // Then the registered windows no click reached, each shown directly.
      if (file_.empty() && !directes && filtre_.isEmpty()) {
        directes = true;
        for (const std::type_index& t : enregistrees_)
          if (!balayees_.count(t)) file_.push_back({{Pas{t, QString(), QString(), -1, Pas::Ouvre}}, QString(), t});
      }
    }
    s_.reset();
    return fenetres;
  }

 private:
  struct Chemin {
    std::vector<Pas> pas;  // the gestures that bring the program from its start to the window
    QString nom;           // as shown: the gestures that opened each window and made its opener reachable
    std::type_index cible;
    // Every gesture made before the window opened, when `pas` alone does not open it (an earlier
    // gesture set what the opener needs).
    std::vector<Pas> secours = {};
  };
  struct Element {
    Pas pas;
    std::vector<Pas> prefixe;  // the gestures in the window that made it reachable
  };

  static QString suite(const QString& avant, const QString& pas) {
    return avant.isEmpty() ? pas : avant + QStringLiteral(" > ") + pas;
  }

  void nouvelle_session() {
    s_.reset();
    s_ = std::make_unique<Session>(base_);
    s_->dialogues.repond(banc::DialoguesMuets::kSansChoix);
    s_->marque_verifiee();
    s_->app.onFormShown = [this](Form* f) {
      if (mesure_ && attente_ < 0 && dynamic_cast<Fmess*>(f)) attente_ = banc::secondes(horloge_);
    };
    s_->app.onMousePointer = [this](int p) {
      if (mesure_ && sablier_ < 0 && p == 11) sablier_ = banc::secondes(horloge_);
    };
    s_->demarre();
    actes_ = compte_actes();
    sale_ = false;
    if (enregistrees_.empty()) enregistrees_ = s_->app.registeredForms();
  }

  qint64 compte_actes() {
    if (!s_->m.base_ouverte()) return -1;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(s_->m.base_en_cours->handle(), "SELECT count(*) FROM actes", -1, &st, nullptr) != SQLITE_OK)
      return -1;
    const qint64 n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
    sqlite3_finalize(st);
    return n;
  }

  // After a gesture: a program ended, a base closed or emptied stops the sweep of this session.
  void verifie_session() {
    if (s_->app.ended() || !s_->m.base_ouverte() || compte_actes() < actes_ * 9 / 10) sale_ = true;
  }

  // Every window but those of `gardees`, the main window and the menu unloaded; false when one stays.
  bool ferme_autres(const std::set<std::type_index>& gardees) {
    Application& app = s_->app;
    auto autre = [&](Form* f) {
      return f->loaded() && f != app.mainWindow() && !dynamic_cast<Fmenu*>(f) && !gardees.count(typeid(*f));
    };
    for (Form* f : app.forms())
      if (autre(f)) app.action([f] { f->Unload(); });
    app.collect();
    for (Form* f : app.forms())
      if (autre(f)) return false;
    return true;
  }

  // The session brought to the end of `pas` from the menu: on the session as it is, unless `fraiche`
  // or spoilt, or when the gestures fail on it.
  bool prepare(const std::vector<Pas>& pas, bool fraiche) {
    for (int essai = 0; essai < 2; ++essai) {
      if (fraiche || sale_ || essai > 0) nouvelle_session();
      if (!ferme_autres({})) continue;
      if (!s_->app.isLoaded<Fmenu>()) s_->app.action([this] { s_->menu().Show(); });
      bool ok = true;
      for (const Pas& p : pas) {
        ok = fais(p);
        verifie_session();
        if (!ok || sale_) break;
      }
      if (ok && !sale_) return true;
    }
    return false;
  }

  Control* controle(const Pas& p) {
    Form* f = s_->app.loadedByType(p.fenetre);
    if (!f || !f->visible()) return nullptr;
    Control* c = f->find(p.controle, p.indice);
    return c && c->usable() && item_de(p, c) != -2 ? c : nullptr;
  }

  // The item a choice takes; -1 for other gestures; -2 when the list has none for its rank.
  static int item_de(const Pas& p, Control* c) {
    if (p.geste != Pas::Choix) return -1;
    const int i = item(p.rang, static_cast<ListControl*>(c)->listCount());
    return i < 0 ? -2 : i;
  }

  // One gesture as the user makes it; false when its control is not there to use.
  bool fais(const Pas& p) {
    Application& app = s_->app;
    if (p.geste == Pas::Ouvre) {
      app.action([&app, &p] { app.formByType(p.fenetre).Show(); });
      return app.loadedByType(p.fenetre) != nullptr;
    }
    Control* c = controle(p);
    if (!c) return false;
    switch (p.geste) {
      case Pas::Clic:
        c->userClick();
        break;
      case Pas::DoubleClic:
        c->userDblClick();
        break;
      case Pas::Choix:
        static_cast<ListControl*>(c)->userChoose(item_de(p, c));
        break;
      case Pas::Ouvre:
        break;
    }
    return true;
  }

  // The windows loaded, and whether each is shown.
  std::map<Form*, bool> montrees() const {
    std::map<Form*, bool> r;
    for (Form* f : s_->app.forms())
      if (f->loaded()) r[f] = f->visible();
    return r;
  }

  // One gesture timed; the windows it opens are queued to be swept.
  void mesure(const Chemin& ch, const Element& e) {
    Pas p = e.pas;
    Mesure r;
    Control* c = p.geste == Pas::Ouvre ? nullptr : controle(p);
    if (c) {
      r.fenetre = c->form()->caption();
      r.legende = p.geste == Pas::Choix ? static_cast<ListControl*>(c)->list(item_de(p, c)) : legende(c);
    }
    const std::vector<Pas> avant_lui = historique_;
    const std::map<Form*, bool> avant = montrees();
    s_->dialogues.textes.clear();
    const long long boites = s_->dialogues.messages;
    banc::remet_pic_memoire();
    attente_ = sablier_ = -1;
    mesure_ = true;
    horloge_.start();
    fais(p);
    r.secondes = banc::secondes(horloge_);
    mesure_ = false;
    r.pic_mo = banc::pic_memoire_ko() / 1024.0;
    r.attente = attente_;
    r.sablier = sablier_;
    r.boites = static_cast<int>(s_->dialogues.messages - boites);
    for (const QString& t : s_->dialogues.textes) r.echec = r.echec || echec(t);
    historique_.push_back(p);
    if (p.geste == Pas::Ouvre) {
      Form* f = s_->app.loadedByType(p.fenetre);
      p.nom_fenetre = f ? f->name() : QString::fromLatin1(p.fenetre.name());
      if (f) r.fenetre = f->caption();
    }
    QString nom = ch.nom;
    for (const Pas& x : e.prefixe) nom = suite(nom, x.nom());
    r.chemin = suite(nom, p.nom());
    r.legende = court(r.legende);
    std::set<std::type_index> chaine;
    for (const Pas& x : ch.pas) chaine.insert(x.fenetre);
    chaine.insert(p.fenetre);
    if (!s_->app.ended())
      for (const auto& [f, visible] : montrees()) {
        const auto a = avant.find(f);
        if (!visible || dynamic_cast<Fmess*>(f) || (a != avant.end() && a->second)) continue;
        r.ouvre += (r.ouvre.isEmpty() ? QString() : QStringLiteral(",")) + f->name();
        const std::type_index t(typeid(*f));
        if (p.geste == Pas::Ouvre || static_cast<int>(chaine.size()) >= kProfondeur || chaine.count(t)) continue;
        const QString ouverture = f->name() + QLatin1Char('<') + p.nom_fenetre + QLatin1Char('.') + p.controle;
        if (ouvertures_.contains(ouverture)) continue;
        ouvertures_.insert(ouverture);
        Chemin suivant{ch.pas, r.chemin, t, ch.pas};
        suivant.pas.insert(suivant.pas.end(), e.prefixe.begin(), e.prefixe.end());
        suivant.pas.push_back(p);
        suivant.secours.insert(suivant.secours.end(), avant_lui.begin(), avant_lui.end());
        suivant.secours.push_back(p);
        file_.push_back(std::move(suivant));
      }
    verifie_session();
    chaque_(r);
  }

  // Whether the gesture is on the way to the paths asked, or under them.
  bool retenu(const Chemin& ch, const Element& e) const {
    if (filtre_.isEmpty()) return true;
    QString c = ch.nom;
    for (const Pas& x : e.prefixe) c = suite(c, x.nom());
    c = suite(c, e.pas.nom());
    return c.startsWith(filtre_) || filtre_.startsWith(c);
  }

  // Every gesture of the window `ch` leads to; false when the window could not be reached.
  bool balaye(Chemin& ch) {
    const bool directe = !ch.pas.empty() && ch.pas.back().geste == Pas::Ouvre;
    std::vector<Pas> vers = ch.pas;
    if (directe) vers.pop_back();
    const bool atteinte = prepare(vers, true) && (directe || s_->app.loadedByType(ch.cible));
    if (!atteinte && !(!ch.secours.empty() && prepare(ch.secours, true) && s_->app.loadedByType(ch.cible))) {
      std::fprintf(stderr, "sweep: %s not reached\n", qPrintable(ch.nom));
      return false;
    }
    if (!atteinte) ch.pas = ch.secours;
    historique_.clear();
    if (directe) mesure({vers, QString(), ch.cible}, {ch.pas.back(), {}});
    Form* f = s_->app.loadedByType(ch.cible);
    if (!f || sale_) {
      std::fprintf(stderr, "sweep: %s did not open\n", qPrintable(ch.nom));
      return false;
    }
    if (directe) {
      ch.pas.back().nom_fenetre = f->name();
      ch.nom = ch.pas.back().nom();
    }
    historique_.clear();
    balayees_.insert(ch.cible);
    std::set<std::type_index> chaine;
    for (const Pas& p : ch.pas) chaine.insert(p.fenetre);
    chaine.insert(ch.cible);

    const std::vector<Pas> tous = gestes(*f);
    std::deque<Element> a_faire;
    QSet<QString> initiaux;  // usable in the window as it opens
    for (const Pas& p : tous) {
      a_faire.push_back({p, {}});
      if (controle(p)) initiaux.insert(cle(p));
    }
    QSet<QString> faits;
    std::vector<Element> choix;  // the last item chosen in each list, in the order chosen
    while (!a_faire.empty()) {
      const Element e = a_faire.front();
      a_faire.pop_front();
      if (faits.contains(cle(e.pas)) || !retenu(ch, e)) continue;
      // A gesture out of reach as the window opens waits for one that makes it reachable.
      if (e.prefixe.empty() && !initiaux.contains(cle(e.pas))) continue;
      const bool pret = !sale_ && ferme_autres(chaine) && controle(e.pas);
      if (!pret) {
        // The window as the user left it (the items chosen in its lists), else as it opens; then
        // what makes the gesture reachable.
        std::vector<Pas> dedans;
        for (const Element& c : choix) {
          dedans.insert(dedans.end(), c.prefixe.begin(), c.prefixe.end());
          dedans.push_back(c.pas);
        }
        bool ok = false;
        for (int essai = dedans.empty() ? 1 : 0; essai < 2 && !ok; ++essai) {
          historique_ = essai == 0 ? dedans : std::vector<Pas>();
          historique_.insert(historique_.end(), e.prefixe.begin(), e.prefixe.end());
          std::vector<Pas> etat = ch.pas;
          etat.insert(etat.end(), historique_.begin(), historique_.end());
          ok = prepare(etat, false) && controle(e.pas);
        }
        if (!ok) continue;
      }
      Form* forme = s_->app.loadedByType(ch.cible);
      QSet<QString> utilisables;
      for (const Pas& p : tous)
        if (!faits.contains(cle(p)) && controle(p)) utilisables.insert(cle(p));
      faits.insert(cle(e.pas));
      mesure(ch, e);
      if (e.pas.geste == Pas::Choix) {
        std::erase_if(
            choix, [&e](const Element& c) { return c.pas.controle == e.pas.controle && c.pas.indice == e.pas.indice; });
        choix.push_back(e);
      }
      if (sale_ || s_->app.loadedByType(ch.cible) != forme || !forme->visible() || e.prefixe.size() >= 3) continue;
      // What this gesture made reachable comes next, in the table's order.
      std::vector<Pas> prefixe = e.prefixe;
      prefixe.push_back(e.pas);
      for (auto it = tous.rbegin(); it != tous.rend(); ++it)
        if (!faits.contains(cle(*it)) && !utilisables.contains(cle(*it)) && controle(*it))
          a_faire.push_front({*it, prefixe});
    }
    return true;
  }

  QString base_, filtre_;
  std::function<void(const Mesure&)> chaque_;
  std::unique_ptr<Session> s_;
  bool sale_ = true;
  qint64 actes_ = 0;
  QElapsedTimer horloge_;
  bool mesure_ = false;
  double attente_ = -1, sablier_ = -1;
  std::vector<Pas> historique_;  // the gestures made in the window swept since it was brought to its state
  std::deque<Chemin> file_;
  QSet<QString> ouvertures_;  // window < control that opened it
  std::set<std::type_index> balayees_;
  std::vector<std::type_index> enregistrees_;
};

}  // namespace

QString Pas::nom() const {
  if (geste == Ouvre) return (nom_fenetre.isEmpty() ? QString::fromLatin1(fenetre.name()) : nom_fenetre) + " (ouverte)";
  QString n = nom_fenetre + QLatin1Char('.') + controle;
  if (indice >= 0) n += QStringLiteral("(%1)").arg(indice);
  if (geste == Choix) n += QStringLiteral("[%1]").arg(QString::fromLatin1(kRangs[rang]));
  if (geste == DoubleClic) n += QStringLiteral("[double]");
  if (geste == Clic && rang == 1) n += QStringLiteral("[encore]");
  return n;
}

int balaye(const QString& base, const QString& filtre, const std::function<void(const Mesure&)>& chaque) {
  return Balayeur(base, filtre, chaque).lance();
}

}  // namespace pilote
