/*
 * Clicks buttons that act on the bases while another window has work in progress, or while a
 * second program commits acts, and returns the faults found as lines of text. Two tables drive it:
 * one opens the window that holds the button, the other leaves a window half used. Both runs open
 * a Session, apply any preparation, read the program folder, click, read it again and hand the two
 * readings to juge with the scopes and the program's record. The first reading must come after the
 * preparation and the focus move, so that only the click is judged.
 */
#include "programme/sans_perte/sequences.h"

#include "administration/fentraide.h"
#include "administration/fmanip.h"
#include "controles/fapercu.h"
#include "corrections/fcorrect.h"
#include "demarrage/fmenu.h"
#include "demarrage/frestaur.h"
#include "impression/fimprime.h"
#include "plateforme/donnees/database.h"
#include "programme/ecrivain.h"
#include "programme/sans_perte/juge.h"
#include "programme/sans_perte/session.h"
#include "revision/fmisajou.h"
#include "saisie/fchmemo.h"
#include "saisie/fsaisie.h"

#include <QTemporaryDir>

namespace sans_perte {
namespace {

// A baptism begun in the entry window: its date, its child's names, the focus gone on.
void bapteme_commence(Application& a) {
  a.form<Fmenu>().Btnsaisie.userClick();
  Fsaisie& f = a.form<Fsaisie>();
  // The type can only be chosen while its list is shown; when it is hidden, btnchanger is clicked
  // first.
  if (!f.entete().listeacte.visible()) f.btnchanger.userClick();
  for (int i = 0; i < f.entete().listeacte.listCount(); ++i)
    if (f.entete().listeacte.list(i) == QStringLiteral("Baptême")) f.entete().listeacte.userChoose(i);
  tape(f.entete().dateacte, QStringLiteral("12051780"));
  f.entete().dateacte.userKey(vbKeyTab);
  f.individu().Pnouvne.userClick();
  f.individu().Enfant.userClick();
  tape(f.individu().Prenom, QStringLiteral("Louis"));
  tape(f.individu().nom, QStringLiteral("MARTIN"));
  f.individu().nom.userKey(vbKeyTab);
}

// The local base's acts (a window's act settled into the working tables is no change of base).
Etat locaux(const Etat& c) {
  // A state without the local base gives an empty result, so two such states compare as equal.
  Etat r;
  for (const char* base : {"bdd/releves.mdb"})
    if (const auto it = c.find(QString::fromLatin1(base)); it != c.end()) r.insert(*it);
  return r;
}

// The other program's acts: their notes begin so.
const QString kEcrivain = QStringLiteral("ecrivain");

// A file without the other program's acts, their persons and the count of their surname.
void sans_ecrivain(Base& b) {
  {
    // The keys are gathered while the acts go, because a person is tied to its act only by
    // codacte: once the acts are erased, nothing else tells whose persons to remove.
    std::set<QString> siens;
    for (auto a = b.actes.begin(); a != b.actes.end();)
      if (valeur(a->second, QStringLiteral("notes")).startsWith(kEcrivain)) {
        siens.insert(a->first);
        b.communes.erase(a->first);
        b.par_acte.erase(a->first);
        a = b.actes.erase(a);
      } else {
        ++a;
      }
    for (auto p = b.personnes.begin(); p != b.personnes.end();)
      p = siens.count(valeur(p->second, QStringLiteral("codacte"))) ? b.personnes.erase(p) : std::next(p);
    if (const auto t = b.tables.find(QStringLiteral("comptes_noms")); t != b.tables.end()) {
      // The table is held by a shared pointer, so the rows are erased from a copy that then takes
      // its place; erasing them in the original would change it for every other state that points
      // to it.
      auto sans = std::make_shared<Table>(*t->second);
      for (auto l = sans->lignes.begin(); l != sans->lignes.end();)
        l = valeur(sans->ligne(l->first), QStringLiteral("valeur")) == QLatin1String("ECRIVAIN") ? sans->lignes.erase(l)
                                                                                                 : std::next(l);
      t->second = sans;
    }
  }
}

// Works on its own copy: the caller's state keeps the other program's acts, which
// sequence_ecrivain still has to look for after juge has had the stripped one.
Etat sans_ecrivain(Etat e) {
  for (auto& [nom, b] : e) sans_ecrivain(b);
  return e;
}

// What the sweep reads before the button of an exchange is clicked: the files, the scopes, the program's record
// emptied; the focus brought to the button first.
struct AvantClic {
  Cible bouton;
  std::map<QString, QByteArray> octets;
  Etat contenus;
  std::vector<PorteeVue> portees;
  Identites identites;
};

AvantClic avant_clic(Session& s, const Echange& e) {
  const QString dossier = s.b.dossier.chemin();
  AvantClic a{{e.bouton, -1, Event::Click, e.bouton + QStringLiteral("_Click")}, {}, {}, {}, {}};
  // Comes before any reading, since a focus move can run the handlers of the box being left, and
  // what they write must not be put down to the click.
  amene_le_focus(s, a.bouton);
  a.octets = instantane(dossier);
  a.contenus = etat(dossier);
  // The scope is sought by the exchange's name and the handler's, such as "Fmanip.Btnajout" with
  // the window's name followed by ".Btnajout_Click", and evaluated on the contents before the
  // click, while the rows it may speak of are still there.
  a.portees = evalue(portee(e.nom, s.fenetre()->name() + QLatin1Char('.') + a.bouton.nom), s.b.app, a.contenus);
  a.identites = identites(dossier);
  // Emptied last, so that what the opening, the preparation and the focus move wrote is not in the
  // record compared with the click's changes.
  s.releve = {};
  s.ranges.clear();
  return a;
}

// One text for all the acts of a state, each with its base and key, so that a plain comparison
// shows an act added, removed, rekeyed or altered.
QString textes(const Etat& c) {
  QString t;
  for (const auto& [base, b] : c)
    for (const auto& [clef, a] : b.actes) t += base + clef + contenu(b, clef);
  return t;
}

}  // namespace

// The order counts: the tests pick an exchange by its index, and the preparation below is attached
// by position.
std::vector<Echange> echanges() {
  const auto dialogue = [](ModeRestaur mode) { return [mode](Application& a) { Frestaur::montre(a, mode); }; };
  const auto fenetre = [](std::type_index t) { return [t](Application& a) { a.formByType(t).Show(); }; };
  std::vector<Echange> r = {
      {QStringLiteral("Frestaur_Changer.Btnouvrir"), typeid(Frestaur), dialogue(ModeRestaur::Changer),
       QStringLiteral("Btnouvrir"), QStringLiteral("LO87086.mdb")},
      {QStringLiteral("Frestaur_Restauration.Btnouvrir"), typeid(Frestaur), dialogue(ModeRestaur::Restauration),
       QStringLiteral("Btnouvrir"), QStringLiteral("LO87086.mdb")},
      {QStringLiteral("Fmenu.Btncompact"), typeid(Fmenu), [](Application&) {}, QStringLiteral("Btncompact"), {}},
  };
  // These four follow the three entries above, so Btnvider has index 3 and Btnajout index 4, the
  // one r[4] gives its preparation to. An entry inserted before them would move that preparation
  // to another button.
  for (const char* bouton : {"Btnvider", "Btnajout", "Btnbasemere", "Btnimportint"})
    r.push_back({QStringLiteral("Fmanip.") + QString::fromLatin1(bouton),
                 typeid(Fmanip),
                 fenetre(typeid(Fmanip)),
                 QString::fromLatin1(bouton),
                 {}});
  // An addition to the general base that lacks the local acts' keys (it refuses a key it holds): it writes them
  // beside the commune's other act there.
  r[4].prepare = [](const QString& dossier) {
    auto g = Database::open(dossier + QStringLiteral("bdd-gen/Hvienne.mdb"));
    // The same three keys are removed from both tables, by clef in actes and by codacte in
    // individus, so that no person stays behind without its act.
    for (const char* table : {"individus", "actes"})
      g->execute(
          QStringLiteral("DELETE FROM %1 WHERE %2 IN (?, ?, ?)")
              .arg(QString::fromLatin1(table), QString::fromLatin1(table == QByteArray("actes") ? "clef" : "codacte")),
          {Value(QStringLiteral("87085 A17800001")), Value(QStringLiteral("87085 B17800001")),
           Value(QStringLiteral("87085 B17800002"))});
    g->close();
  };
  return r;
}

// Each entry leaves its window open with something typed or chosen where it can. Where a list may
// be empty, the choice is skipped and the window is merely open.
std::vector<EnCours> en_cours() {
  return {
      {QStringLiteral("Fsaisie (un acte commencé)"), typeid(Fsaisie), bapteme_commence},
      {QStringLiteral("Fchmemo (le zoom d'un acte commencé)"), typeid(Fchmemo),
       [](Application& a) {
         // The zoom is opened from the entry window's comment box by the Return key, so two
         // windows hold unsaved work: the act begun below and the text typed above it.
         bapteme_commence(a);
         Fsaisie& f = a.form<Fsaisie>();
         f.entete().Comment.userFocus();
         f.entete().Comment.userKey(vbKeyReturn);
         tape(a.form<Fchmemo>().contenu, QStringLiteral("vu le registre"));
       }},
      {QStringLiteral("Fmisajou_nom (un individu corrigé)"), typeid(Fmisajou),
       [](Application& a) {
         Fmisajou& f = Fmisajou::montre(a, revision::ChampRevue::Nom);
         f.Listeverif.userChoose(0);
         tape(f.Prenom, QStringLiteral("Jacques"));
       }},
      {QStringLiteral("Fapercu_O (un prénom choisi)"), typeid(Fapercu),
       [](Application& a) { Fapercu::montre(a, ModeVerification::Prenoms).Nverif.userChoose(0); }},
      {QStringLiteral("Fentraide (la situation lue)"), typeid(Fentraide),
       [](Application& a) {
         a.form<Fmenu>().Btnentraide.userClick();
         Fentraide& f = a.form<Fentraide>();
         f.btnchercher.userClick();
         if (f.Listentraide.listCount() > 0) f.Listentraide.userChoose(0);
       }},
      {QStringLiteral("Fimprime (une catégorie choisie)"), typeid(Fimprime),
       [](Application& a) {
         a.form<Fmenu>().Btnimpression.userClick();
         Fimprime& f = a.form<Fimprime>();
         if (f.Listetypeactes.listCount() > 0) f.Listetypeactes.userChoose(0);
       }},
      {QStringLiteral("Fcorrect"), typeid(Fcorrect), [](Application& a) { a.formByType(typeid(Fcorrect)).Show(); }},
      {QStringLiteral("Fmanip"), typeid(Fmanip), [](Application& a) { a.formByType(typeid(Fmanip)).Show(); }},
  };
}

// Each pair is played twice, "Non" then "Oui", on a new Session each time, so the second run does
// not start from what the first wrote. The window in progress opens first and the button's window
// over it. Planted faults, if given, go to the Session.
QStringList sequence(const Echange& e, const EnCours& w, const std::vector<Faute>* fautes,
                     const std::function<void(const QString& dossier)>& prepare) {
  QStringList r;
  const Parcours p{e.type, w.nom + QStringLiteral(" > ") + e.nom, [&](Application& a) {
                     w.ouvre(a);
                     e.ouvre(a);
                   }};
  for (const bool oui : {false, true}) {
    Repondeur rep;
    Session s(p, rep, fautes);
    const QString qui = p.nom + (oui ? QStringLiteral(" (Oui)") : QStringLiteral(" (Non)"));
    if (!s.fenetre() || !s.b.app.loadedByType(w.type)) {
      r << qui + QStringLiteral(": windows not opened");
      continue;
    }
    // The cast holds only because the entries of echanges that name a file are those of type
    // Frestaur; a file given to another window's entry would break it.
    if (!e.fichier.isEmpty()) static_cast<Frestaur*>(s.fenetre())->ficsel.setText(e.fichier);
    const QString dossier = s.b.dossier.chemin();
    if (e.prepare) e.prepare(dossier);
    if (prepare) prepare(dossier);
    const AvantClic a = avant_clic(s, e);
    // Set only now: boxes shown during the opening and the focus move were answered "Non", the
    // default, and their views are dropped so that they cannot pass for the click's questions.
    rep.oui = oui;
    rep.vues.clear();
    const std::size_t journal = s.b.m.pertes_acceptees.size();
    declenche(s, a.bouton);
    const std::map<QString, QByteArray> apres = instantane(dossier);
    const Etat contenus_apres = etat(dossier);
    const auto& acceptees = s.b.m.pertes_acceptees;
    // Only the losses accepted since the click are passed on. The min covers a list that has
    // become shorter: with 3 entries before and 1 after, the range starts at 1, its end, and is
    // empty.
    r << juge(qui, rep, dossier, a.octets, apres, a.contenus, contenus_apres, a.portees,
              {acceptees.begin() + std::ptrdiff_t(std::min(journal, acceptees.size())), acceptees.end()}, s.releve,
              a.identites, identites(dossier), s.ranges);
    // A window may stay open if the local acts are unchanged, and may close if they changed; both
    // together is the fault, as it would go on showing a base that is no longer there.
    if (!s.b.app.ended() && s.b.app.loadedByType(w.type) &&
        textes(locaux(a.contenus)) != textes(locaux(contenus_apres)))
      r << qui + QStringLiteral(": ") + w.nom + QStringLiteral(" left open over the local base changed");
  }
  return r;
}

// Played with "Oui" only, so that the exchange goes through while the other program writes. Its
// acts are taken out of what juge sees, then traced one by one from its own journal.
QStringList sequence_ecrivain(const Echange& e, const std::vector<Faute>* fautes) {
  const Parcours p{e.type, e.nom + QStringLiteral(" (un autre programme écrit)"), e.ouvre};
  Repondeur rep;
  Session s(p, rep, fautes);
  const QString qui = p.nom;
  if (!s.fenetre()) return {qui + QStringLiteral(": window not opened")};
  if (!e.fichier.isEmpty()) static_cast<Frestaur*>(s.fenetre())->ficsel.setText(e.fichier);
  const QString dossier = s.b.dossier.chemin();
  if (e.prepare) e.prepare(dossier);
  QTemporaryDir journal;
  // The journal lies in a temporary folder of its own, so it never shows up as a change in the
  // program folder.
  Ecrivain autre(dossier + QStringLiteral("bdd/releves.mdb"), journal.filePath(QStringLiteral("journal")),
                 {QStringLiteral("--marque"), kEcrivain, QStringLiteral("--numero"), QStringLiteral("5000"),
                  QStringLiteral("--max"), QStringLiteral("2000"), QStringLiteral("--pas"), QStringLiteral("2")});
  if (!autre.pret()) return {qui + QStringLiteral(": the other program did not open the base")};
  // Read once the other program has the base open but before go(), so the state before the click
  // holds none of its acts.
  const AvantClic a = avant_clic(s, e);
  rep.oui = true;
  rep.vues.clear();
  suit_les_sauvegardes();
  const quint64 sauvegardes = sauvegardes_vues();
  autre.go();
  // Its first act committed before the click: the gesture always has one of its acts to take with the base.
  bool premier = false;
  for (int i = 0; i < 120 && !premier; ++i) premier = autre.a_ecrit(1000);
  if (!premier) return {qui + QStringLiteral(": the other program committed nothing")};
  declenche(s, a.bouton);
  // Stopped only after the gesture, so that it can write all through it, and before the readings
  // below, so that the files no longer move and its journal is complete.
  autre.arrete();
  retouche_sauvegardes(sauvegardes, [](Base& b) { sans_ecrivain(b); });
  const Ecrivain::Journal j = autre.journal();
  // What the program's record names of the other program's acts (the gesture takes them with the base's): left out
  // with them.
  std::set<QString> siens;
  for (const auto& [clef, notes] : j.actes) siens.insert(clef);
  for (FileChanges& f : s.releve.files)
    for (TableChanges& t : f.tables) {
      for (auto* cles : {&t.inserted, &t.updated, &t.deleted})
        for (auto k = cles->begin(); k != cles->end();) k = siens.count(*k) ? cles->erase(k) : std::next(k);
      for (auto k = t.rowColumns.begin(); k != t.rowColumns.end();)
        k = siens.count(k->first) ? t.rowColumns.erase(k) : std::next(k);
      // These rows' keys begin with the act's key, 15 characters long as in "87085 A17800001";
      // cutting there gives the key to look up.
      for (auto k = t.ownRows.begin(); k != t.ownRows.end();)
        k = siens.count(k->first.left(15)) ? t.ownRows.erase(k) : std::next(k);
    }
  const std::map<QString, QByteArray> apres = instantane(dossier);
  const Etat contenus_apres = etat(dossier);
  QStringList r = juge(qui, rep, dossier, a.octets, apres, a.contenus, sans_ecrivain(contenus_apres), a.portees,
                       s.b.m.pertes_acceptees, s.releve, a.identites, identites(dossier), s.ranges);
  // Each act the other program committed: in one base, or named by a question answered "Oui".
  std::set<QString> nommes;
  for (const auto& a : s.b.m.pertes_acceptees)
    for (const QString& k : a.clefs) nommes.insert(k);
  QStringList ailleurs;
  for (const auto& [clef, notes] : j.actes) {
    // A backup holds a copy beside the base saved, or the only one once the base it saved is replaced.
    QStringList ou, copies;
    for (const auto& [nom, b] : contenus_apres) {
      if (nom.contains(QLatin1Char('#'))) continue;
      // Matched on the whole notes rather than the key, so an act is still found if it was given
      // another key on its way into a base.
      for (const auto& [k, a] : b.actes)
        if (valeur(a, QStringLiteral("notes")) == notes) (nom.startsWith(QLatin1String("sauve/")) ? copies : ou) << nom;
    }
    // In the local base and in sauve/ is right, and so is sauve/ alone. In two bases outside
    // sauve/ is a fault even if a question named the act; in no file at all is one unless an
    // accepted question did.
    if (ou.size() > 1 || (ou.isEmpty() && copies.isEmpty() && !nommes.count(clef)))
      ailleurs << clef + QStringLiteral(" (") + notes + QStringLiteral(") in ") +
                      (ou.isEmpty() ? QStringLiteral("no file") : ou.join(QStringLiteral(", ")));
  }
  if (!ailleurs.isEmpty())
    r << qui + QStringLiteral(": the other program's acts not in one file: ") + ailleurs.join(QStringLiteral("; "));
  // An error on the other program's side counts as a fault even when all its committed acts are
  // accounted for.
  if (!j.erreurs.isEmpty())
    r << qui + QStringLiteral(": the other program met: ") + j.erreurs.join(QStringLiteral("; "));
  return r;
}

}  // namespace sans_perte
