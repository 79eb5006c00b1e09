#include "programme/sans_perte/sequences.h"

#include "administration/fentraide.h"
#include "administration/fmanip.h"
#include "controles/fapercu.h"
#include "corrections/fcorrect.h"
#include "demarrage/fmenu.h"
#include "demarrage/frestaur.h"
#include "impression/fimprime.h"
#include "plateforme/donnees/database.h"
#include "programme/sans_perte/juge.h"
#include "programme/sans_perte/session.h"
#include "revision/fmisajou.h"
#include "saisie/fchmemo.h"
#include "saisie/fsaisie.h"

namespace sans_perte {
namespace {

// A baptism begun in the entry window: its date, its child's names, the focus gone on.
void bapteme_commence(Application& a) {
  a.form<Fmenu>().Btnsaisie.userClick();
  Fsaisie& f = a.form<Fsaisie>();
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
  Etat r;
  for (const char* base : {"bdd/releves.mdb"})
    if (const auto it = c.find(QString::fromLatin1(base)); it != c.end()) r.insert(*it);
  return r;
}

QString textes(const Etat& c) {
  QString t;
  for (const auto& [base, b] : c)
    for (const auto& [clef, a] : b.actes) t += base + clef + contenu(b, clef);
  return t;
}

}  // namespace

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

std::vector<EnCours> en_cours() {
  return {
      {QStringLiteral("Fsaisie (un acte commencé)"), typeid(Fsaisie), bapteme_commence},
      {QStringLiteral("Fchmemo (le zoom d'un acte commencé)"), typeid(Fchmemo),
       [](Application& a) {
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
    if (!e.fichier.isEmpty()) static_cast<Frestaur*>(s.fenetre())->ficsel.setText(e.fichier);
    const QString dossier = s.b.dossier.chemin();
    if (e.prepare) e.prepare(dossier);
    if (prepare) prepare(dossier);
    const Cible bouton{e.bouton, -1, Event::Click, e.bouton + QStringLiteral("_Click")};
    amene_le_focus(s, bouton);
    const std::map<QString, QByteArray> avant = instantane(dossier);
    const Etat contenus_avant = etat(dossier);
    const std::vector<PorteeVue> portees =
        evalue(portee(e.nom, s.fenetre()->name() + QLatin1Char('.') + e.bouton + QStringLiteral("_Click")), s.b.app,
               contenus_avant);
    rep.oui = oui;
    rep.vues.clear();
    const std::size_t journal = s.b.m.pertes_acceptees.size();
    const Identites identites_avant = identites(dossier);
    s.releve = {};
    s.ranges.clear();
    declenche(s, bouton);
    const std::map<QString, QByteArray> apres = instantane(dossier);
    const Etat contenus_apres = etat(dossier);
    const auto& acceptees = s.b.m.pertes_acceptees;
    r << juge(qui, rep, dossier, avant, apres, contenus_avant, contenus_apres, portees,
              {acceptees.begin() + std::ptrdiff_t(std::min(journal, acceptees.size())), acceptees.end()}, s.releve,
              identites_avant, identites(dossier), s.ranges);
    if (!s.b.app.ended() && s.b.app.loadedByType(w.type) &&
        textes(locaux(contenus_avant)) != textes(locaux(contenus_apres)))
      r << qui + QStringLiteral(": ") + w.nom + QStringLiteral(" left open over the local base changed");
  }
  return r;
}

}  // namespace sans_perte
