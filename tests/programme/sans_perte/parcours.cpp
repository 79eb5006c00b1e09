#include "programme/sans_perte/parcours.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include "programme/sans_perte/juge.h"
#include "programme/sans_perte/session.h"

namespace sans_perte {
namespace {

// The window's lists made to show their first line (a list of files its last: not the first one): those without a
// current line (when `jusqua` is null), or each one after the other until `jusqua` can be used.
bool choisit_listes(Session& s, const Cible* jusqua, const Cible* sauf = nullptr) {
  Form* f = s.fenetre();
  if (!f) return false;
  auto utilisable = [&] { return jusqua && s.utilisable(*jusqua); };
  const Control* cible = sauf ? s.controle(*sauf) : nullptr;
  for (Control* c : f->controls()) {
    if (!s.fenetre()) return false;
    if (!c->usable() || c == cible) continue;
    if (auto* l = dynamic_cast<ListControl*>(c); l && l->listCount() > 0 && (jusqua || l->listIndex() < 0))
      l->userChoose(0);
    else if (auto* fl = dynamic_cast<FileListBox*>(c); fl && !fl->files().isEmpty() && (jusqua || fl->listIndex() < 0))
      fl->userChoose(ligne_choisie(*fl));
    else
      continue;
    if (utilisable()) return true;
  }
  return utilisable();
}

// A gesture seen to show controls or fill lists, with the gestures replayed before it when it was seen and
// the controls it made usable.
struct Preparation {
  Cible cible;
  std::vector<QString> chemin;  // preparations, by handler, replayed before it
  std::set<QString> rendus;     // controls ("name#index") usable, or lists filled, after it and not before
};

// The controls usable, and the lists with lines, of the window.
std::set<QString> utilisables(const Session& s) {
  std::set<QString> r;
  if (Form* f = s.fenetre())
    for (const Control* c : f->controls())
      if (c->usable()) {
        const QString cle = c->name() + QLatin1Char('#') + QString::number(c->index());
        r.insert(cle);
        if (auto* l = dynamic_cast<const ListControl*>(c); l && l->listCount() > 0) r.insert(cle + QStringLiteral("+"));
      }
  return r;
}

// What a gesture wrote: the rows its record names, and the base files put in place whole, added or removed.
int ecrits(const Changes& releve, const Identites& avant, const Identites& apres) {
  int n = 0;
  for (const FileChanges& f : releve.files)
    for (const TableChanges& t : f.tables) {
      const int lignes = int(t.inserted.size() + t.updated.size() + t.deleted.size());
      // A table whose rows the record does not name (the list of first names) counts once when rewritten.
      n += t.whole ? 1 : lignes > 0 ? lignes : int(!t.columns.empty());
    }
  for (const auto& [fichier, id] : apres)
    if (const auto a = avant.find(fichier); a == avant.end() || a->second != id) ++n;
  for (const auto& [fichier, id] : avant) n += apres.count(fichier) == 0;
  return n;
}

QString cle_de(const Cible& c) { return c.controle + QLatin1Char('#') + QString::number(c.index); }

// Brings the window to a state where `c` can be used: every list on its first line, then, when `c` is still
// unusable, each list alone, then the preparations that made its control usable when they were seen, each
// after those it followed then (`toutes`: every preparation one after the other). The preparations replayed
// go to `chemin`.
bool prepare(Session& s, const Cible& c, const std::vector<Preparation>& preparations, bool toutes,
             std::vector<QString>& chemin) {
  auto essaie = [&] {
    choisit_listes(s, nullptr, &c);
    return s.utilisable(c) || choisit_listes(s, &c, &c);
  };
  if ((!s.listes && s.utilisable(c)) || essaie()) return true;
  const auto rejoue = [&](const QString& nom) {
    for (const Preparation& p : preparations)
      if (p.cible.nom == nom && s.utilisable(p.cible)) {
        declenche(s, p.cible);
        chemin.push_back(nom);
        return;
      }
  };
  const QString cle = cle_de(c);
  for (const Preparation& p : preparations) {
    if (p.cible.nom == c.nom || !(p.rendus.count(cle) || p.rendus.count(cle + QStringLiteral("+")))) continue;
    for (const QString& avant : p.chemin) rejoue(avant);
    rejoue(p.cible.nom);
    if (!s.fenetre()) return false;
    const bool montre = s.utilisable(c);
    if (essaie()) return true;
    // Usable as the preparation left it, hidden again by a list's line chosen (the search list of unions, the
    // last witnesses): the preparation once more, its lists left as they are.
    if (montre && s.fenetre()) {
      rejoue(p.cible.nom);
      if (s.utilisable(c)) return true;
    }
  }
  if (!toutes) return false;
  for (const Preparation& p : preparations) {
    if (p.cible.nom == c.nom || !s.utilisable(p.cible)) continue;
    declenche(s, p.cible);
    chemin.push_back(p.cible.nom);
    if (!s.fenetre()) return false;
    if (essaie()) return true;
  }
  return false;
}

// A gesture kept as a preparation, once, with what it made usable.
void retient(std::vector<Preparation>& preparations, const Cible& c, const std::vector<QString>& chemin,
             const std::set<QString>& avant, const std::set<QString>& apres) {
  if (std::any_of(preparations.begin(), preparations.end(), [&](const Preparation& p) { return p.cible.nom == c.nom; }))
    return;
  Preparation p{c, chemin, {}};
  std::set_difference(apres.begin(), apres.end(), avant.begin(), avant.end(), std::inserter(p.rendus, p.rendus.end()));
  preparations.push_back(p);
}

}  // namespace

Bilan parcourt(const Parcours& p, const std::vector<Faute>* fautes, const std::set<QString>& deja,
               const QString& jusqua) {
  Bilan bilan;
  Repondeur r;
  auto session = std::make_unique<Session>(p, r, fautes);
  if (!session->fenetre()) return {{p.nom + QStringLiteral(" not opened")}, {}, {}, 0};
  std::vector<Cible> toutes = cibles(*session->fenetre());
  // An opening there for some targets only: the others are another opening's to reach.
  std::set<QString> laissees;
  if (!p.seules.empty()) {
    for (auto c = toutes.begin(); c != toutes.end();) {
      if (p.seules.count(c->nom)) {
        ++c;
        continue;
      }
      laissees.insert(c->nom);
      c = toutes.erase(c);
    }
  }
  // The controls usable as the window opens: in a state that a list's line would undo, each is raised from it.
  const std::set<QString> a_louverture = p.listes ? std::set<QString>() : utilisables(*session);
  bool fraiche = true;
  const QString nom_fenetre = session->fenetre()->name();
  std::vector<Preparation> preparations;
  std::set<QString> faites;
  std::map<QString, size_t> hors_datteinte;  // with that many preparations known
  std::map<QString, QByteArray> octets;
  Etat etat_avant;
  bool neuve = false;  // a fresh session for the next gesture
  for (int passe = 0; passe < 3; ++passe)
    for (const Cible& c : toutes) {
      // A target not reached is tried again once more preparations are known, and by every one in the last pass.
      const size_t essai = preparations.size() * 2 + (passe == 2 ? 1 : 0);
      if (faites.count(c.nom) || (hors_datteinte.count(c.nom) && hors_datteinte.at(c.nom) == essai)) continue;
      if (passe == 2 && deja.count(c.nom)) continue;
      for (const bool oui : {false, true}) {
        // A button that takes values from boxes starts from the window as it opens: what the gestures before
        // it left in the window's list (another column's values) is not what the user replaces.
        const bool sources = !sources_de(nom_fenetre, c.controle).empty();
        if (neuve || !session->fenetre() || (!fraiche && sources) ||
            (!fraiche && a_louverture.count(cle_de(c)) && !session->utilisable(c))) {
          session.reset();
          session = std::make_unique<Session>(p, r, fautes);
          neuve = false;
          fraiche = true;
        }
        r.oui = false;
        r.vues.clear();
        std::vector<QString> chemin;
        const bool pret = prepare(*session, c, preparations, passe == 2, chemin);
        fraiche = false;
        if (!pret) {
          hors_datteinte[c.nom] = essai;
          break;
        }
        hors_datteinte.erase(c.nom);
        // The boxes the click takes its values from, typed just before it as a user would.
        for (const auto& [boite, texte] : sources_de(nom_fenetre, c.controle))
          if (Control* x = session->fenetre() ? session->fenetre()->find(boite) : nullptr; x && x->usable())
            tape(*x, texte);

        // The focus first, as the user's pointer moves it: what the field left writes is its own gesture.
        amene_le_focus(*session, c);
        if (!session->utilisable(c)) {
          neuve = true;
          hors_datteinte[c.nom] = essai;
          break;
        }
        const QString dossier = session->b.dossier.chemin();
        const std::map<QString, QByteArray> avant = instantane(dossier);
        if (avant != octets) {
          octets = avant;
          etat_avant = etat(dossier);
        }
        const QString aspect = session->aspect();
        const std::set<QString> usables_avant = utilisables(*session);
        const std::vector<Form*> chargees = session->chargees();
        const std::size_t journal = session->b.m.pertes_acceptees.size();
        const QString geste = nom_fenetre + QLatin1Char('.') + c.nom;
        const std::vector<PorteeVue> portees = evalue(portee(p.nom, geste), session->b.app, etat_avant);
        const Identites identites_avant = identites(dossier);
        r.oui = oui;
        r.vues.clear();
        session->releve = {};
        session->ranges.clear();
        declenche(*session, c);
        ++bilan.gestes;
        const QString qui =
            p.nom + QLatin1Char('.') + c.nom + (oui ? QStringLiteral(" (Oui)") : QStringLiteral(" (Non)"));
        const std::map<QString, QByteArray> apres = instantane(dossier);
        if (apres == avant &&
            std::any_of(portees.begin(), portees.end(), [](const PorteeVue& v) { return v.controle; }))
          bilan.fautes << juge(qui, r, dossier, avant, apres, etat_avant, etat_avant, portees, {}, session->releve,
                               identites_avant, identites_avant);
        if (apres != avant) {
          neuve = true;
          Etat nouveaux = etat(dossier);
          const auto& acceptees = session->b.m.pertes_acceptees;
          const Identites identites_apres = identites(dossier);
          bilan.fautes << juge(
              qui, r, dossier, avant, apres, etat_avant, nouveaux, portees,
              {acceptees.begin() + std::ptrdiff_t(std::min(journal, acceptees.size())), acceptees.end()},
              session->releve, identites_avant, identites_apres, session->ranges);
          if (const int n = ecrits(session->releve, identites_avant, identites_apres); n > 0) bilan.ecrits[c.nom] += n;
          if (c.nom == jusqua) bilan.etats.emplace_back(etat_avant, nouveaux);
          octets = apres;
          etat_avant = std::move(nouveaux);
        }
        if (!oui) {
          faites.insert(c.nom);
          // No box offered a choice: "Oui" would do the same.
          if (std::none_of(r.vues.begin(), r.vues.end(), [](const Repondeur::Vue& v) { return v.refus; })) {
            if (session->aspect() != aspect) neuve = true;
            if (session->aspect() != aspect && session->fenetre() && session->chargees() == chargees && !c.fermeture)
              retient(preparations, c, chemin, usables_avant, utilisables(*session));
            if (!neuve && session->fenetre() && session->chargees() != chargees) neuve = true;
            break;
          }
          // A gesture that shows controls or fills lists prepares others (judged once here, it is replayed
          // answering "Non"); the "Oui" starts again from the state the "Non" had.
          if (session->aspect() != aspect) {
            neuve = true;
            if (session->fenetre() && session->chargees() == chargees && !c.fermeture)
              retient(preparations, c, chemin, usables_avant, utilisables(*session));
          }
        }
        // The windows it opened close as code closes them (keeping nothing); the window walked stays.
        if (!neuve && session->fenetre() && session->chargees() != chargees) {
          for (Form* f : session->chargees())
            if (std::find(chargees.begin(), chargees.end(), f) == chargees.end())
              session->b.app.action([f] { f->Unload(); });
          session->b.app.collect();
          neuve = session->chargees() != chargees || instantane(dossier) != apres;
        }
      }
      if (!jusqua.isEmpty() && faites.count(jusqua)) {
        bilan.atteintes = faites;
        return bilan;
      }
    }
  for (const auto& [nom, n] : hors_datteinte) bilan.hors_datteinte << p.nom + QLatin1Char('.') + nom;
  for (const QString& nom : laissees) bilan.hors_datteinte << p.nom + QLatin1Char('.') + nom;
  bilan.atteintes = faites;
  return bilan;
}

const std::map<QString, QString>& hors_datteinte_permis() {
  static const std::map<QString, QString> permis = {
      {"Frestaur.Wtimer_Timer",
       "its wait runs only within a backup, restore or change of commune: the clock advanced after that gesture "
       "makes it tick there"},
  };
  return permis;
}

}  // namespace sans_perte
