#include "pilote/balayage.h"

#include <sqlite3.h>

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <set>

#include "administration/fentraide.h"
#include "administration/fmanip.h"
#include "controles/fapercu.h"
#include "corrections/fcorrect.h"
#include "demarrage/fmenu.h"
#include "demarrage/fmess.h"
#include "demarrage/fprinc.h"
#include "demarrage/frestaur.h"
#include "pilote/session.h"
#include "plateforme/donnees/database.h"
#include "programme/enregistrement.h"
#include "revision/fmisajou.h"
#include "saisie/fsaisie.h"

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

// The controls whose items a choice takes: lists, and the file and folder lists.
bool est_liste(const Control* c) {
  switch (c->kind()) {
    case ControlKind::ComboBox:
    case ControlKind::ListBox:
    case ControlKind::FileListBox:
    case ControlKind::DirListBox:
      return true;
    default:
      return false;
  }
}

// The items of a list as the user sees them (a folder list: the folder above, then those below).
QStringList items(const Control* c) {
  switch (c->kind()) {
    case ControlKind::ComboBox:
    case ControlKind::ListBox: {
      const auto* l = static_cast<const ListControl*>(c);
      QStringList r;
      r.reserve(l->listCount());
      for (int i = 0; i < l->listCount(); ++i) r << l->list(i);
      return r;
    }
    case ControlKind::FileListBox:
      return static_cast<const FileListBox*>(c)->files();
    case ControlKind::DirListBox:
      return QStringList{QStringLiteral("..")} + static_cast<const DirListBox*>(c)->folders();
    default:
      return {};
  }
}

int nombre_items(const Control* c) {
  if (c->kind() == ControlKind::ComboBox || c->kind() == ControlKind::ListBox)
    return static_cast<const ListControl*>(c)->listCount();
  return static_cast<int>(items(c).size());
}

// A box the user types into: a text box, a combo box that takes text.
bool saisissable(const Control* c) {
  return c->kind() == ControlKind::TextBox ||
         (c->kind() == ControlKind::ComboBox && static_cast<const ComboBox*>(c)->style() != ComboBox::DropdownList);
}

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

// What the user types into a box, by the box's name: the same at every size of base. A date as the
// user types it, without its slashes.
QString texte_tape(const QString& controle) {
  static const std::map<QString, QString> textes = {
      {QStringLiteral("dateacte"), QStringLiteral("12061781")},
      {QStringLiteral("dateven"), QStringLiteral("13061781")},
      {QStringLiteral("nais"), QStringLiteral("01011750")},
      {QStringLiteral("deces"), QStringLiteral("01011790")},
      {QStringLiteral("datedemande"), QStringLiteral("12061781")},
      {QStringLiteral("annee"), QStringLiteral("1781")},
      {QStringLiteral("andebut"), QStringLiteral("1700")},
      {QStringLiteral("anfin"), QStringLiteral("1800")},
      {QStringLiteral("jev"), QStringLiteral("1")},
      {QStringLiteral("heureacte"), QStringLiteral("10")},
      {QStringLiteral("heureven"), QStringLiteral("10")},
      {QStringLiteral("age"), QStringLiteral("30")},
      {QStringLiteral("sexe"), QStringLiteral("M")},
      {QStringLiteral("majeur"), QStringLiteral("M")},
      {QStringLiteral("defunt"), QStringLiteral("O")},  // it holds "N" from the start
      {QStringLiteral("signature"), QStringLiteral("O")},
      {QStringLiteral("veuvage"), QStringLiteral("V")},
      {QStringLiteral("typeacte"), QString(QChar(2))},  // Ctrl+B: the change of the act's type
      {QStringLiteral("adeb"), QStringLiteral("1700")},
      {QStringLiteral("afin"), QStringLiteral("1800")},
      {QStringLiteral("typacte"), QStringLiteral("b")},
      {QStringLiteral("prenom"), QStringLiteral("Jean")},
      {QStringLiteral("prenom1"), QStringLiteral("Pierre")},
      {QStringLiteral("prenom2"), QStringLiteral("Louis")},
      {QStringLiteral("metier"), QStringLiteral("labou")},
      {QStringLiteral("parente"), QStringLiteral("frère")},
      {QStringLiteral("lieueven"), QStringLiteral("87085")},
      {QStringLiteral("lieudom"), QStringLiteral("Lim")},
      {QStringLiteral("lieunais"), QStringLiteral("Lim")},
      {QStringLiteral("lieudcd"), QStringLiteral("Lim")},
      {QStringLiteral("lieuori"), QStringLiteral("Lim")},
  };
  const auto t = textes.find(controle.toLower());
  return t != textes.end() ? t->second : QStringLiteral("Martin");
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
        if (g == Pas::Frappe) p.texte = texte_tape(c->name());
        for (p.rang = 0; p.rang < rangs; ++p.rang) r.push_back(p);
      };
      const Event e = b.event;
      if (c->kind() == ControlKind::Timer && e == Event::Timer)
        ajoute(Pas::Minuterie, 1);
      else if (est_liste(c) && (e == Event::Click || e == Event::Change))
        ajoute(Pas::Choix, 3);
      else if (e == Event::Click)
        ajoute(Pas::Clic, c->kind() == ControlKind::CheckBox ? 2 : 1);
      else if (e == Event::DblClick)
        ajoute(Pas::DoubleClic, 1);
      const bool touche = e == Event::KeyPress || e == Event::KeyDown || e == Event::KeyUp || e == Event::GotFocus;
      if ((touche && raises(c->kind(), e)) || (e == Event::Change && saisissable(c))) ajoute(Pas::Frappe, 1);
      if (e == Event::LostFocus) ajoute(Pas::Sortie, 1);
    }
  }
  return r;
}

// Every window input the program gives (the check window's four modes, the three of the backup
// window): each shown directly once the clicks are swept.
struct OuvertureDirecte {
  std::type_index type;
  QString mode;
  std::function<void(Application&)> ouvre;
};
std::vector<OuvertureDirecte> ouvertures_directes() {
  std::vector<OuvertureDirecte> r;
  for (const auto& [mode, nom] :
       {std::pair{ModeVerification::Surface, "N"}, std::pair{ModeVerification::Prenoms, "O"},
        std::pair{ModeVerification::Incoherences, "Z"}, std::pair{ModeVerification::Approche, "P"}})
    r.push_back({typeid(Fapercu), QString::fromLatin1(nom), [mode](Application& a) { Fapercu::montre(a, mode); }});
  for (const ModeRestaur mode : {ModeRestaur::Sauvegarde, ModeRestaur::Restauration, ModeRestaur::Changer})
    r.push_back({typeid(Frestaur), Frestaur::texte(mode), [mode](Application& a) { Frestaur::montre(a, mode); }});
  return r;
}

QString cle(const Pas& p) { return p.nom(); }

// The input boxes a gesture's work needs, by the window, the control and the start of the prompt, answered as the
// user answers them; every other one is cancelled.
struct Reponse {
  const char* fenetre;
  const char* controle;
  const char* invite;
  const char* texte;
};
constexpr Reponse kReponses[] = {
    // "Témoins de l'acte précédent": those of the act before.
    {"Fsaisie", "Temde", "Témoins de quel acte?", "-1"},
};

// What a click's work needs typed first into a box that has no handler of its own (the sweep types only into
// those that have one), as the user types it before clicking: by the window, the control clicked, the box, the text.
constexpr Reponse kAvant[] = {
    // "Mise à jour des releveurs": a surveyor named.
    {"Fmanip", "Btncreer", "Rel1", "Martin"},
};

std::vector<const Reponse*> reponses(const Pas& p) {
  std::vector<const Reponse*> r;
  if (p.geste == Pas::Clic)
    for (const Reponse& x : kReponses)
      if (p.nom_fenetre == QLatin1String(x.fenetre) && p.controle == QLatin1String(x.controle)) r.push_back(&x);
  return r;
}

// The boxes that let the work run: those that tell it done (regular expressions, from the text's start), and the
// notice the compaction shows before its work.
constexpr const char* kTravailFait[] = {
    "^acte rangé et sauvegardé!!$",                                      // "Valider" of the entry window
    "^Export de cette commune terminée, \\d+ actes exportés\\.",         // the export for the mother base
    "^Opération d'ajout terminée!!$",                                    // the transfer of a type of acts, added
    "^Opération de remplacement terminée!!$",                            // the same, replacing
    "^Désolé j'ai effacé +\\d+ marquages pour exclusion de Bigenet\\.",  // the marks taken off
    "^ *\\d+ actes marqués pour exclusion de Bigenet$",                  // the acts marked
    "^Il existe +\\d+ anomalies\\.",                                     // the integrity checks' finding
    "^Terminé!!!$",                                      // "Moulinettes diverses", the surveyors recorded
    "^Terminé!!! \\d+ actes transférés!!",               // a pass into a mutual-help base
    "^Opération terminée!! A bientôt!!$",                // a backup, restore or change of commune
    "^Cette opération va sauvegarder votre base sous ",  // the compaction, before its work
};

// Whether a box lets the handler's work run: a gesture that shows one still times it. Any other box (a guard,
// "nothing to work on", a failure) means the work did not run.
bool travail_fait(const QString& texte) {
  static const std::vector<QRegularExpression> textes = [] {
    std::vector<QRegularExpression> r;
    for (const char* t : kTravailFait) r.emplace_back(QString::fromUtf8(t));
    return r;
  }();
  return std::any_of(textes.begin(), textes.end(),
                     [&texte](const QRegularExpression& e) { return e.match(texte).hasMatch(); });
}

class Balayeur {
 public:
  Balayeur(const Bases& bases, const QString& filtre, const std::function<void(const Mesure&)>& chaque)
      : bases_(bases), filtre_(filtre), chaque_(chaque) {}

  Bilan lance() {
    // Each time the event loop wakes to handle events: the window system answered, the windows repainted.
    const QMetaObject::Connection reveil = QObject::connect(QAbstractEventDispatcher::instance(),
                                                            &QAbstractEventDispatcher::awake, [this] { evenement(); });
    mesure_demarrage_du_jour();
    file_.push_back({{}, QString(), typeid(Fmenu)});
    file_.push_back({{}, QString(), typeid(Fprinc)});
    file_.push_back({{}, QString::fromUtf8(kBaseVide), typeid(Fmenu), {}, true});
    Bilan bilan;
    bool directes = false;
    while (!file_.empty()) {
      Chemin ch = file_.front();
      file_.pop_front();
      if (balaye(ch)) ++bilan.fenetres;
      // Then every window input, and the registered windows no click reached, each shown directly.
      if (file_.empty() && !directes && filtre_.isEmpty()) {
        directes = true;
        std::set<std::type_index> avec_entrees;
        for (const OuvertureDirecte& o : ouvertures_directes()) {
          avec_entrees.insert(o.type);
          file_.push_back({{Pas{o.type, QString(), QString(), -1, Pas::Ouvre, 0, o.mode}}, QString(), o.type});
        }
        for (const std::type_index& t : enregistrees_)
          if (!balayees_.count(t) && !avec_entrees.count(t))
            file_.push_back({{Pas{t, QString(), QString(), -1, Pas::Ouvre}}, QString(), t});
      }
    }
    mesure_acceptes();
    if (filtre_.isEmpty()) {
      bilan.gestionnaires = static_cast<int>(lies_.size());
      for (const QString& h : lies_)
        if (!atteints_.contains(h))
          bilan.non_atteints.push_back({h,
                                        sous_refus_.contains(h)   ? QStringLiteral("refus")
                                        : sous_garde_.contains(h) ? QStringLiteral("garde")
                                        : par_code_.contains(h)   ? QStringLiteral("code")
                                                                  : QStringLiteral("jamais"),
                                        sous_garde_.value(h)});
    }
    s_.reset();
    QObject::disconnect(reveil);
    return bilan;
  }

 private:
  struct Chemin {
    std::vector<Pas> pas;  // the gestures that bring the program from its start to the window
    QString nom;           // as shown: the gestures that opened each window and made its opener reachable
    std::type_index cible;
    // Every gesture made before the window opened, when `pas` alone does not open it (an earlier
    // gesture set what the opener needs).
    std::vector<Pas> secours = {};
    bool vide = false;  // on an empty local base
  };
  // The acts a session may gain or lose, one at a time, and go on.
  static constexpr qint64 kActesTouches = 10;
  // The beginning of the paths swept on an empty local base.
  static constexpr const char* kBaseVide = "(base vide)";
  struct Element {
    Pas pas;
    std::vector<Pas> prefixe;  // the gestures in the window that made it reachable
  };

  // The event loop handles events now: the stretch since the last time counts.
  void evenement() {
    if (!mesure_) return;
    const double t = banc::secondes(horloge_);
    sans_evenement_ = std::max(sans_evenement_, t - dernier_evenement_);
    dernier_evenement_ = t;
    if (fermeture_ >= 0 && reponse_ < 0) reponse_ = t;
  }

  static QString suite(const QString& avant, const QString& pas) {
    return avant.isEmpty() ? pas : avant + QStringLiteral(" > ") + pas;
  }

  // A session on fresh copies of the bases, started (`demarree`) after the record of the day's whole-file
  // check, or not started and without that record: its start is the day's first.
  void nouvelle_session(bool demarree = true) {
    s_.reset();
    s_ = std::make_unique<Session>(vide_ ? QString() : bases_.locale);
    auto copie = [this](const QString& de, const char* vers) {
      if (de.isEmpty()) return;
      const QString f = s_->chemin(QString::fromLatin1(vers));
      banc::copie(de, f);
      QFile(f).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    };
    copie(bases_.generale, "bdd-gen/Hvienne.mdb");
    copie(bases_.sauvegarde, "sauve/LO87001.mdb");
    if (sauvegarde_commune_) copie(bases_.sauvegarde_commune, "sauve/LO87085.mdb");
    // The windows that move acts to the département's mutual-help base find it beside the local one, and that of
    // the other département (the same file) for the pass into it.
    if (entraide_voulue_) {
      copie(bases_.entraide, "bdd/87000.mdb");
      copie(bases_.entraide, "bdd/19000.mdb");
    }
    s_->dialogues.repond(banc::DialoguesMuets::kSansChoix);
    s_->dialogues.montree = [this] { evenement(); };
    if (demarree) s_->marque_verifiee();
    s_->montree = [this](Form* f) {
      if (mesure_ && attente_ < 0 && dynamic_cast<Fmess*>(f)) attente_ = banc::secondes(horloge_);
    };
    s_->dechargee = [this](Form* f) {
      if (mesure_ && dynamic_cast<Fmess*>(f)) {
        fermeture_ = banc::secondes(horloge_);
        reponse_ = -1;
      }
    };
    s_->pointeur = [this](int p) {
      if (mesure_ && sablier_ < 0 && p == 11) sablier_ = banc::secondes(horloge_);
    };
    s_->app.onHandler = [this](Form& f, const BoundHandler& b) {
      if (mesure_) lances_.push_back({f.name(), b.control, f.name() + QLatin1Char('.') + b.handler});
    };
    if (!demarree) return;
    s_->demarre();
    s_->affiche();
    actes_ = compte_actes();
    sale_ = false;
    if (s_->m.base_ouverte())
      dertype_ = s_->m.base_en_cours->scalar(QStringLiteral("SELECT libelle FROM Technique WHERE code = 'dertype'"));
    if (enregistrees_.empty()) {
      enregistrees_ = s_->app.registeredForms();
      // Each window made apart, in a program of its own: a window's making may tie it to its program.
      Application app;
      ModulePartage m(s_->racine);
      programme::enregistre_fenetres(app, m);
      for (const std::type_index& t : app.registeredForms()) {
        const std::unique_ptr<Form> f = app.makeForm(t);
        for (const BoundHandler& b : f->bindings()) lies_.insert(f->name() + QLatin1Char('.') + b.handler);
      }
    }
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

  // After a gesture: a program ended, a base closed, emptied or given other acts (more than the few a
  // user stores or deletes one at a time, whatever the size of the base) stops the sweep of this
  // session.
  void verifie_session() {
    if (s_->app.ended() || !s_->m.base_ouverte() || std::abs(compte_actes() - actes_) > kActesTouches) sale_ = true;
  }

  // Every window but those of `gardees`, the main window and the menu unloaded; false when one stays.
  bool ferme_autres(const std::set<std::type_index>& gardees) {
    Application& app = s_->app;
    auto autre = [&](Form* f) {
      return f->loaded() && f != app.mainWindow() && !dynamic_cast<Fmenu*>(f) && !gardees.count(typeid(*f));
    };
    // In one action: a window closed with another is destroyed only once the list is walked.
    app.action([&] {
      for (Form* f : app.forms())
        if (autre(f)) f->Unload();
    });
    for (Form* f : app.forms())
      if (autre(f)) return false;
    return true;
  }

  // What the windows left in the base for the next time they open, as the session began with it: no
  // act in the working tables, the last act type consulted. The acts stored or changed stay.
  void remet_etat() {
    Database& b = *s_->m.base_en_cours;
    s_->app.action([&b, this] {
      b.execute(QStringLiteral("DELETE FROM transactes"));
      b.execute(QStringLiteral("DELETE FROM transindividus"));
      b.execute(QStringLiteral("UPDATE Technique SET libelle = ? WHERE code = 'dertype'"), {dertype_});
    });
  }

  // The session brought to the end of `pas` from the menu: on the session as it is (the windows
  // closed, what they left for their next opening taken away), unless `fraiche` or spoilt, or when
  // the gestures fail on it.
  bool prepare(const std::vector<Pas>& pas, bool fraiche) {
    derangeants_.clear();
    for (int essai = 0; essai < 2; ++essai) {
      const bool neuve = fraiche || sale_ || essai > 0;
      if (neuve) nouvelle_session();
      if (!ferme_autres({})) continue;
      if (!neuve && s_->m.base_ouverte()) remet_etat();
      // The menu as the program shows it again after each window.
      if (!neuve) s_->app.action([this] { s_->menu().Unload(); });
      if (!s_->app.isLoaded<Fmenu>()) s_->app.action([this] { s_->menu().Show(); });
      bool ok = true;
      for (const Pas& p : pas) {
        ok = fais(p) >= 0;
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
    if (!c) return nullptr;
    if (p.geste == Pas::Minuterie) {
      const auto* t = static_cast<const Timer*>(c);
      return t->timerEnabled() && t->interval() > 0 ? c : nullptr;
    }
    return c->usable() && item_de(p, c) != -2 ? c : nullptr;
  }

  // The item a choice takes; -1 for other gestures; -2 when the list has none for its rank or text.
  static int item_de(const Pas& p, Control* c) {
    if (p.geste != Pas::Choix) return -1;
    if (!p.texte.isEmpty()) {
      const int i = static_cast<int>(items(c).indexOf(p.texte));
      return i < 0 ? -2 : i;
    }
    const int i = item(p.rang, nombre_items(c));
    return i < 0 ? -2 : i;
  }

  static void choisis(Control* c, int i) {
    switch (c->kind()) {
      case ControlKind::FileListBox:
        static_cast<FileListBox*>(c)->userChoose(i);
        break;
      case ControlKind::DirListBox:
        static_cast<DirListBox*>(c)->userOpen(items(c).value(i));
        break;
      default:
        static_cast<ListControl*>(c)->userChoose(i);
    }
  }

  // One gesture as the user makes it; the seconds the user waited for it (a typing gesture: its
  // slowest keystroke, the box entered as the Tab key enters it; leaving a box: the Tab key that
  // leaves it), or -1 when its control is not there to use.
  // The screen's updates applied after a step timed by `t`: the seconds until then; the model's own
  // seconds go to modele_.
  double vu(const QElapsedTimer& t) {
    modele_ = banc::secondes(t);
    s_->affiche();
    return banc::secondes(t);
  }

  double fais(const Pas& p) {
    Application& app = s_->app;
    QElapsedTimer t;
    modele_ = -1;
    if (p.geste == Pas::Ouvre) {
      t.start();
      bool fait = false;
      for (const OuvertureDirecte& o : ouvertures_directes())
        if (o.type == p.fenetre && o.mode == p.texte) {
          app.action([&app, &o] { o.ouvre(app); });
          fait = true;
        }
      if (!fait) app.action([&app, &p] { app.formByType(p.fenetre).Show(); });
      const double sec = vu(t);
      return app.loadedByType(p.fenetre) != nullptr ? sec : -1;
    }
    Control* c = controle(p);
    if (!c) return -1;
    t.start();
    switch (p.geste) {
      case Pas::Clic:
        if (p.oui) s_->dialogues.repond(vbYes);
        c->userClick();
        s_->dialogues.repond(banc::DialoguesMuets::kSansChoix);
        break;
      case Pas::DoubleClic:
        c->userDblClick();
        break;
      case Pas::Choix:
        choisis(c, item_de(p, c));
        break;
      case Pas::Minuterie:
        app.advanceClock(static_cast<Timer*>(c)->interval());
        break;
      case Pas::Frappe: {
        app.action([c] { c->setFocusByKey(); });
        double plus_lente = vu(t), modele = modele_;
        for (const QChar x : p.texte) {
          if (!(c = controle(p))) break;
          t.restart();
          c->userType(QString(x));
          if (const double k = vu(t); k > plus_lente) {
            plus_lente = k;
            modele = modele_;
          }
        }
        modele_ = modele;
        return plus_lente;
      }
      case Pas::Sortie:
        if (!c->hasFocus()) {
          app.action([c] { c->setFocusByKey(); });
          s_->affiche();
          if (!(c = controle(p))) return -1;
        }
        t.restart();
        c->userKey(vbKeyTab);
        break;
      case Pas::Ouvre:
        break;
    }
    return vu(t);
  }

  // What a gesture may change in a window for the next ones: the controls usable, the lists' lengths,
  // the texts typed.
  QString aspect(const std::type_index& fenetre) const {
    Form* f = s_->app.loadedByType(fenetre);
    if (!f || !f->visible()) return {};
    QString r;
    for (const Control* c : f->controls()) {
      r += c->usable() ? QLatin1Char('1') : QLatin1Char('0');
      if (c->kind() == ControlKind::TextBox) r += static_cast<const TextBox*>(c)->text() + QLatin1Char('|');
      if (c->kind() == ControlKind::ComboBox) r += static_cast<const ComboBox*>(c)->text() + QLatin1Char('|');
      if (c->kind() == ControlKind::ComboBox || c->kind() == ControlKind::ListBox)
        r += QString::number(static_cast<const ListControl*>(c)->listCount());
    }
    return r;
  }

  // The windows loaded, and whether each is shown.
  std::map<Form*, bool> montrees() const {
    std::map<Form*, bool> r;
    for (Form* f : s_->app.forms())
      if (f->loaded()) r[f] = f->visible();
    return r;
  }

  // The caption of the control of a gesture, or the item it chooses, or the text it types.
  static QString legende_de(const Pas& p, Control* c) {
    if (p.geste == Pas::Choix) return items(c).value(item_de(p, c));
    if (p.geste == Pas::Frappe)
      return p.texte.size() == 1 && p.texte.at(0).unicode() < 32
                 ? QStringLiteral("Ctrl+") + QChar(p.texte.at(0).unicode() + 64)
                 : p.texte;
    return legende(c);
  }

  // One gesture timed; the windows it opens are queued to be swept.
  void mesure(const Chemin& ch, const Element& e) {
    Pas p = e.pas;
    Mesure r;
    Control* c = p.geste == Pas::Ouvre ? nullptr : controle(p);
    if (c) {
      r.fenetre = c->form()->caption();
      r.legende = legende_de(p, c);
    }
    // What the click needs typed first, typed before it is timed.
    if (p.geste == Pas::Clic)
      for (const Reponse& x : kAvant)
        if (p.nom_fenetre == QLatin1String(x.fenetre) && p.controle == QLatin1String(x.controle))
          if (auto* boite = dynamic_cast<TextBox*>(c ? c->form()->find(QString::fromLatin1(x.invite)) : nullptr);
              boite && boite->usable())
            s_->app.action([boite, &x] { boite->setText(QString::fromUtf8(x.texte)); });
    const std::vector<Pas> avant_lui = historique_;
    const std::map<Form*, bool> avant = montrees();
    s_->dialogues.textes.clear();
    const long long boites = s_->dialogues.messages;
    const long long refus = s_->dialogues.refus;
    banc::remet_pic_memoire();
    attente_ = sablier_ = fermeture_ = reponse_ = -1;
    dernier_evenement_ = sans_evenement_ = 0;
    lances_.clear();
    mesure_ = true;
    const std::vector<const Reponse*> repondues = reponses(p);
    s_->dialogues.saisies.clear();
    for (const Reponse* x : repondues) s_->dialogues.saisies << QString::fromUtf8(x->texte);
    horloge_.start();
    r.secondes = std::max(0.0, fais(p));
    s_->dialogues.saisies.clear();
    r.modele = modele_;
    evenement();  // the gesture's end: the window answers again
    mesure_ = false;
    r.sans_evenement = sans_evenement_;
    if (fermeture_ >= 0) r.apres_attente = reponse_ - fermeture_;
    // Timed: a handler of the gesture's own control whose work ran: no box refused, and no box shown but those
    // that tell the work done (a guard, or "nothing to work on", stops the work before it ran).
    const bool refuse = s_->dialogues.refus != refus;
    QString garde;
    if (!refuse) {
      for (const QString& t : s_->dialogues.textes)
        if (!travail_fait(t) && std::none_of(repondues.begin(), repondues.end(), [&t](const Reponse* x) {
              return t.startsWith(QString::fromUtf8(x->invite));
            })) {
          garde = t;
          break;
        }
      if (garde.isEmpty() && s_->dialogues.messages - boites > s_->dialogues.textes.size())
        garde = QStringLiteral("(boxes beyond the first ones kept)");
    }
    for (const Lance& l : lances_) {
      if (l.fenetre != p.nom_fenetre || l.controle.compare(p.controle, Qt::CaseInsensitive) != 0)
        par_code_.insert(l.gestionnaire);
      else if (refuse)
        sous_refus_.insert(l.gestionnaire);
      else if (!garde.isEmpty())
        sous_garde_.insert(l.gestionnaire, garde);
      else
        atteints_.insert(l.gestionnaire);
    }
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
        if (sans_suite_ || p.geste == Pas::Ouvre || static_cast<int>(chaine.size()) >= kProfondeur || chaine.count(t))
          continue;
        // On an empty base, only the entry window: the others show nothing that the full base hides.
        if (ch.vide && t != typeid(Fsaisie)) continue;
        const QString ouverture = (ch.vide ? QString::fromUtf8(kBaseVide) : QString()) + f->name() + QLatin1Char('<') +
                                  p.nom_fenetre + QLatin1Char('.') + p.controle;
        if (ouvertures_.contains(ouverture)) continue;
        ouvertures_.insert(ouverture);
        Chemin suivant{ch.pas, r.chemin, t, ch.pas, ch.vide};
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
    QString c = ch.nom;
    for (const Pas& x : e.prefixe) c = suite(c, x.nom());
    return retenu(suite(c, e.pas.nom()));
  }
  bool retenu(const QString& chemin) const {
    return filtre_.isEmpty() || chemin.startsWith(filtre_) || filtre_.startsWith(chemin);
  }

  // The start of the day, or after an unclean end: the program started without the record of the day's check,
  // every page of the local base read under the wait window; timed as a gesture, from the start to the screen's
  // updates applied.
  void mesure_demarrage_du_jour() {
    const Pas demarrage{typeid(Fprinc),           QStringLiteral("Fprinc"), QString(), -1, Pas::Ouvre, 0,
                        QStringLiteral("du jour")};
    if (!retenu(demarrage.nom())) return;
    vide_ = entraide_voulue_ = false;
    nouvelle_session(false);
    Mesure r;
    r.chemin = demarrage.nom();
    banc::remet_pic_memoire();
    attente_ = sablier_ = fermeture_ = reponse_ = -1;
    dernier_evenement_ = sans_evenement_ = 0;
    const long long boites = s_->dialogues.messages;
    s_->dialogues.textes.clear();
    mesure_ = true;
    horloge_.start();
    const banc::Temps t = s_->demarre();
    evenement();
    mesure_ = false;
    r.secondes = t.secondes;
    r.modele = t.modele;
    r.sans_evenement = sans_evenement_;
    if (fermeture_ >= 0) r.apres_attente = reponse_ - fermeture_;
    r.pic_mo = banc::pic_memoire_ko() / 1024.0;
    r.attente = attente_;
    r.sablier = sablier_;
    r.boites = static_cast<int>(s_->dialogues.messages - boites);
    for (const QString& x : s_->dialogues.textes) r.echec = r.echec || echec(x);
    if (Form* f = s_->app.mainWindow()) r.fenetre = f->caption();
    r.legende = QStringLiteral("premier démarrage du jour");
    for (Form* f : s_->app.forms())
      if (f->loaded() && f->visible() && !dynamic_cast<Fmess*>(f))
        r.ouvre += (r.ouvre.isEmpty() ? QString() : QStringLiteral(",")) + f->name();
    sale_ = true;
    chaque_(r);
  }

  // The accepted paths that put another file in place of the local base over an existing backup of its commune:
  // "Restauration" of that backup, "Changer de commune" for the backup of another commune (the base saved over its
  // commune's first), each from the window opened with the file chosen, every box answered "Oui"; then the tick
  // of the window's timer that ends the operation. The windows they open are not swept from them.
  void mesure_acceptes() {
    if (bases_.sauvegarde_commune.isEmpty()) return;
    const std::pair<ModeRestaur, QString> chemins[] = {{ModeRestaur::Restauration, QStringLiteral("LO87085.mdb")},
                                                       {ModeRestaur::Changer, QStringLiteral("LO87001.mdb")}};
    for (const auto& [mode, fichier] : chemins) {
      const auto pas = [](const char* controle, Pas::Geste g, const QString& texte = QString()) {
        return Pas{typeid(Frestaur), QStringLiteral("Frestaur"), QString::fromLatin1(controle), -1, g, 0, texte};
      };
      const Pas ouvre = pas("", Pas::Ouvre, Frestaur::texte(mode)), choix = pas("Filgene", Pas::Choix, fichier),
                tic = pas("Wtimer", Pas::Minuterie);
      Pas clic = pas("Btnouvrir", Pas::Clic);
      clic.oui = true;
      const Chemin ch{{ouvre, choix}, suite(ouvre.nom(), choix.nom()), typeid(Frestaur)};
      if (!retenu(suite(ch.nom, clic.nom()))) continue;
      vide_ = entraide_voulue_ = false;
      sauvegarde_commune_ = sans_suite_ = true;
      if (prepare(ch.pas, true) && controle(clic)) {
        historique_.clear();
        mesure(ch, {clic, {}});
        if (controle(tic)) mesure(ch, {tic, {clic}});
      } else {
        std::fprintf(stderr, "sweep: %s not reached\n", qPrintable(suite(ch.nom, clic.nom())));
      }
      sauvegarde_commune_ = sans_suite_ = false;
      sale_ = true;
    }
  }

  // Whether the sweep of the window `ch` leads to needs the mutual-help base: the mutual-help window,
  // and the correction window that moves marked acts into it.
  static bool veut_entraide(const Chemin& ch) { return ch.cible == typeid(Fentraide) || ch.cible == typeid(Fcorrect); }

  // The gestures that bring a window into the states it offers besides the one it opens in, each swept
  // as a window of its own. The entry window: browsing the baptisms, then with the second one shown; each
  // family of acts chosen (a baptism, a marriage, a burial, a comment), then an act of it begun (its date
  // typed), whose persons' frames then open. The administration window: a
  // commune of the general base chosen, then its partial extraction's pane filled; the surveyors' pane filled.
  // The review window: the base's own commune chosen for a place of birth and of death.
  std::vector<std::vector<Pas>> etats(Form& f) const {
    std::vector<std::vector<Pas>> r;
    if (dynamic_cast<Fmanip*>(&f)) {
      // The administration window: a commune of the département's general base chosen, to extract.
      const auto pas = [&f](const char* controle, Pas::Geste g, const QString& texte = QString()) {
        return Pas{typeid(f), f.name(), QString::fromLatin1(controle), -1, g, 0, texte};
      };
      r.push_back({pas("Btnautre", Pas::Clic), pas("Listecom", Pas::Choix)});
      // Its partial extraction's pane with a category and the years chosen, for the extraction to run.
      r.push_back({pas("Btnautre", Pas::Clic), pas("Listecom", Pas::Choix), pas("Btnextractpartiel", Pas::Clic),
                   pas("listecat", Pas::Choix), pas("Adeb", Pas::Frappe, texte_tape(QStringLiteral("adeb"))),
                   pas("Afin", Pas::Frappe, texte_tape(QStringLiteral("afin")))});
      // The surveyors' pane with a category chosen, for their record to be written.
      r.push_back({pas("Btnreleveurs", Pas::Clic), pas("actesrel", Pas::Choix)});
      return r;
    }
    if (dynamic_cast<Fmisajou*>(&f)) {
      // The review window: the commune of the base chosen for a place of birth and of death, whose
      // places then fill their lists (the other communes have none in the table of places).
      const QString commune =
          s_->m.base_en_cours
              ->scalar(QStringLiteral("SELECT libelle FROM commune WHERE code = ?"), {Value(QStringLiteral("87085"))})
              .toString();
      for (const auto& [dep, com] : {std::pair{"depnais", "Comnais"}, std::pair{"depdcd", "Comdcd"}})
        r.push_back({Pas{typeid(f), f.name(), QString::fromLatin1(dep), -1, Pas::Choix, 0, QStringLiteral("87")},
                     Pas{typeid(f), f.name(), QString::fromLatin1(com), -1, Pas::Choix, 0, commune}});
      return r;
    }
    if (!dynamic_cast<Fsaisie*>(&f)) return r;
    Control* liste = f.find(QStringLiteral("listeacte"));
    if (!liste) return r;
    const QStringList types = items(liste);
    auto pas = [&f](const char* controle, Pas::Geste g, const QString& texte = QString()) {
      return Pas{typeid(f), f.name(), QString::fromLatin1(controle), -1, g, 0, texte};
    };
    auto type = [&](const QString& t) {
      return std::vector<Pas>{pas("btnchanger", Pas::Clic), pas("listeacte", Pas::Choix, t)};
    };
    // Of the 18th century, as the date typed: a burial rather than a death.
    for (const char* t : {"Baptême", "Mariage", "Sépulture", "Commentaire"}) {
      const QString nom = QString::fromUtf8(t);
      if (!types.contains(nom)) continue;
      if (r.empty()) {
        std::vector<Pas> lecture = type(nom);
        lecture.push_back(pas("Btnlect", Pas::Clic));
        r.push_back(lecture);
        // Browsing with the second act shown: what moves from the act shown, or changes its type, has one.
        lecture.push_back(pas("Pdebut", Pas::Clic));
        lecture.push_back(pas("Psuivant", Pas::Clic));
        r.push_back(lecture);
      }
      r.push_back(type(nom));
      std::vector<Pas> commence = type(nom);
      commence.push_back(pas("dateacte", Pas::Frappe, texte_tape(QStringLiteral("dateacte"))));
      commence.push_back(pas("dateacte", Pas::Sortie));
      r.push_back(commence);
    }
    return r;
  }

  // Every gesture of the window `ch` leads to; false when the window could not be reached.
  bool balaye(Chemin& ch) {
    entraide_voulue_ = veut_entraide(ch);
    vide_ = ch.vide;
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
    if (directe) mesure({vers, QString(), ch.cible, {}, ch.vide}, {ch.pas.back(), {}});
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
    const bool premiere = !ch.vide && !balayees_.count(ch.cible);
    if (!ch.vide) balayees_.insert(ch.cible);
    std::set<std::type_index> chaine;
    for (const Pas& p : ch.pas) chaine.insert(p.fenetre);
    chaine.insert(ch.cible);

    // The window's other states, each swept in its turn as a window of its own, from the first path
    // that reached it.
    if (premiere)
      for (std::vector<Pas> etat : etats(*f)) {
        Chemin dans{ch.pas, ch.nom, ch.cible};
        for (const Pas& x : etat) dans.nom = suite(dans.nom, x.nom());
        dans.pas.insert(dans.pas.end(), etat.begin(), etat.end());
        file_.push_back(std::move(dans));
      }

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
      // The window as this gesture needs it: nothing changed in it since it was prepared but by the
      // gestures that make this one reachable, or the items chosen in its lists.
      const bool intacte = std::all_of(derangeants_.begin(), derangeants_.end(), [&e](const QString& k) {
        return std::any_of(e.prefixe.begin(), e.prefixe.end(), [&k](const Pas& p) { return cle(p) == k; });
      });
      // What a gesture that changed the base's acts made reachable (the wait of a copy) still follows it.
      const bool suite = sale_ && !e.prefixe.empty() && !historique_.empty() &&
                         cle(e.prefixe.back()) == cle(historique_.back()) && !s_->app.ended() && s_->m.base_ouverte();
      const bool pret = (!sale_ || suite) && intacte && ferme_autres(chaine) && controle(e.pas);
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
      const QString avant = aspect(ch.cible);
      mesure(ch, e);
      if (e.pas.geste != Pas::Choix && aspect(ch.cible) != avant) derangeants_.insert(cle(e.pas));
      // The items chosen in the lists the window offers as it opens stay chosen for the gestures after.
      if (e.pas.geste == Pas::Choix && e.prefixe.empty()) {
        std::erase_if(
            choix, [&e](const Element& c) { return c.pas.controle == e.pas.controle && c.pas.indice == e.pas.indice; });
        choix.push_back(e);
      }
      if (s_->app.ended() || !s_->m.base_ouverte() || s_->app.loadedByType(ch.cible) != forme || !forme->visible() ||
          e.prefixe.size() >= 3)
        continue;
      // What this gesture made reachable comes next, in the table's order; what the window offers as
      // it opens waits for its own turn, from the window as it opens.
      std::vector<Pas> prefixe = e.prefixe;
      prefixe.push_back(e.pas);
      for (auto it = tous.rbegin(); it != tous.rend(); ++it)
        if (!faits.contains(cle(*it)) && !utilisables.contains(cle(*it)) && controle(*it)) {
          if (initiaux.contains(cle(*it)))
            a_faire.push_back({*it, prefixe});  // only when its own turn found it out of reach
          else
            a_faire.push_front({*it, prefixe});
        }
    }
    return true;
  }

  Bases bases_;
  QString filtre_;
  std::function<void(const Mesure&)> chaque_;
  std::unique_ptr<Session> s_;
  bool sale_ = true;
  bool entraide_voulue_ = false, vide_ = false;
  // The commune's own backup put in sauve/ by the sessions made; the windows a gesture opens left unswept.
  bool sauvegarde_commune_ = false, sans_suite_ = false;
  Value dertype_;  // the last act type consulted, as the session began
  qint64 actes_ = 0;
  QElapsedTimer horloge_;
  bool mesure_ = false;
  double attente_ = -1, sablier_ = -1;
  // When the wait window last closed during the gesture timed, and when the event loop first handled
  // events after.
  double fermeture_ = -1, reponse_ = -1;
  // When the event loop last handled events during the gesture timed, and the longest stretch without.
  double dernier_evenement_ = 0, sans_evenement_ = 0;
  double modele_ = -1;             // the model's own seconds in the last step timed, the screen's updates left out
  std::vector<Pas> historique_;    // the gestures made in the window swept since it was brought to its state
  std::set<QString> derangeants_;  // those of them, lists' choices apart, that changed the window
  std::deque<Chemin> file_;
  QSet<QString> ouvertures_;  // window < control that opened it
  std::set<std::type_index> balayees_;
  std::vector<std::type_index> enregistrees_;
  QSet<QString> lies_, atteints_;  // "Fsaisie.Dpere_Click": every bound handler; those timed gestures ran
  // Run during a timed gesture by code (another control's gesture), or by their control's gesture only
  // under a box refused.
  QSet<QString> par_code_, sous_refus_;
  // Run by their control's gesture only when it showed a box that does not tell the work done: the first such
  // box's text.
  QHash<QString, QString> sous_garde_;
  struct Lance {
    QString fenetre, controle, gestionnaire;
  };
  std::vector<Lance> lances_;  // the handlers the gesture being timed ran
};

}  // namespace

QString Pas::nom() const {
  if (geste == Ouvre)
    return (nom_fenetre.isEmpty() ? QString::fromLatin1(fenetre.name()) : nom_fenetre) +
           (texte.isEmpty() ? QString() : QLatin1Char('[') + texte + QLatin1Char(']')) + " (ouverte)";
  QString n = nom_fenetre + QLatin1Char('.') + controle;
  if (indice >= 0) n += QStringLiteral("(%1)").arg(indice);
  if (geste == Choix) n += QStringLiteral("[%1]").arg(texte.isEmpty() ? QString::fromLatin1(kRangs[rang]) : texte);
  if (geste == DoubleClic) n += QStringLiteral("[double]");
  if (geste == Clic && rang == 1) n += QStringLiteral("[encore]");
  if (oui) n += QStringLiteral("[oui]");
  if (geste == Frappe) n += QStringLiteral("[frappe]");
  if (geste == Sortie) n += QStringLiteral("[sortie]");
  if (geste == Minuterie) n += QStringLiteral("[minuterie]");
  return n;
}

Bilan balaye(const Bases& bases, const QString& filtre, const std::function<void(const Mesure&)>& chaque) {
  return Balayeur(bases, filtre, chaque).lance();
}

}  // namespace pilote
