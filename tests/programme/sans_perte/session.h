#pragma once
// A session: a fresh program folder with the fixture, the program started and the window open; the gestures a
// user makes in it.
#include <QString>
#include <functional>
#include <typeindex>
#include <vector>

#include "demarrage/banc.h"
#include "demarrage/fprinc.h"
#include "plateforme/donnees/changes.h"
#include "programme/enregistrement.h"
#include "programme/sans_perte/etat.h"
#include "programme/sans_perte/fautes_plantees.h"
#include "programme/sans_perte/fenetres.h"
#include "programme/sans_perte/fixture.h"
#include "programme/sans_perte/repondeur.h"
#include "programme/sans_perte/vue_saisie.h"

namespace sans_perte {

struct Session {
  Session(const Parcours& p, Repondeur& r, const std::vector<Faute>* fautes = nullptr)
      : type(p.type), listes(p.listes) {
    for (const QString& f : kFichiers) {
      QDir().mkpath(QFileInfo(b.dossier(f)).absolutePath());
      QFile::remove(b.dossier(f));
      const bool vide = p.base_vide && f == QLatin1String("bdd/releves.mdb");
      QFile::copy(vide ? modele_vide() : fixture()(f), b.dossier(f));
      if (vide) QFile(b.dossier(f)).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    if (p.prepare) p.prepare(b.dossier.chemin());
    b.app.setDialogs(&r);
    b.m.espace_travail.watch([this](const Changes& c) { releve.merge(c); });
    // The entry window's act as it showed it when the local base's acts or persons are written: what it stores.
    // Its header and its frame's person are read from its boxes then; each other person from its boxes as they
    // were when the last gesture made while it was in the frame began; the persons never shown as the working
    // tables hold them.
    b.m.espace_travail.watchWrites([this](const QString& chemin, const QString& table) {
      if (!b.m.base_ouverte() || QDir::cleanPath(chemin) != QDir::cleanPath(b.m.base_en_cours->path())) return;
      if (table.compare(QLatin1String("actes"), Qt::CaseInsensitive) != 0 &&
          table.compare(QLatin1String("individus"), Qt::CaseInsensitive) != 0)
        return;
      const bool rang = table.compare(QLatin1String("actes"), Qt::CaseInsensitive) == 0;
      const std::optional<VueSaisie> vue = note_la_saisie();
      Base t = travail_de(b.m.base_en_cours->handle());
      if (t.actes.empty()) return;
      if (vue) t = montree(std::move(t), *vue, montrees);
      const QString clef = t.actes.begin()->first;
      // Stored whole, the act leaves the window: its persons shown are forgotten.
      if (rang)
        for (auto m = montrees.begin(); m != montrees.end();) m = m->first.startsWith(clef) ? montrees.erase(m) : ++m;
      for (Montree& r : ranges)
        if (r.vu.actes.begin()->first == clef) {
          r.rang = r.rang || rang;
          return;
        }
      ranges.push_back({std::move(t), rang});
    });
    programme::enregistre_fenetres(b.app, b.m);
    b.app.unitsOfWork = [this, avant = b.app.unitsOfWork](const QString& nom) -> std::unique_ptr<ActionUnit> {
      note_la_saisie();
      return avant ? avant(nom) : nullptr;
    };
    if (fautes) sabote(*fautes, r);
    b.app.action([this] { b.app.form<Fprinc>().Show(); });
    if (p.type != typeid(Fprinc)) b.app.action([this, &p] { p.ouvre(b.app); });
    if (p.ensuite) p.ensuite(b.dossier.chemin());
  }
  // The person in the entry window's frame as its boxes show it now; a frame whose first name is empty keeps
  // nobody.
  std::optional<VueSaisie> note_la_saisie() {
    std::optional<VueSaisie> vue = vue_saisie(b.app);
    if (vue && vue->personne)
      montrees[vue->personne->first] = vue->personne->second;
    else if (vue && !vue->cadre.isEmpty())
      montrees.erase(vue->cadre);
    return vue;
  }
  void sabote(const std::vector<Faute>& fautes, const Repondeur& r) {
    auto avant = b.app.unitsOfWork;
    b.app.unitsOfWork = [this, avant, &fautes, &r](const QString& nom) -> std::unique_ptr<ActionUnit> {
      std::unique_ptr<ActionUnit> u = avant ? avant(nom) : nullptr;
      for (const Faute& f : fautes)
        if (f.gestionnaire == nom)
          return std::make_unique<UniteSabotee>(std::move(u), [this, &f, &r] {
            if (f.quand != Faute::toutes && (f.quand == Faute::oui) != r.oui) return;
            if (f.degat) f.degat(b.dossier.chemin());
            if (f.apres || f.journal)
              apres = [this, &f] {
                if (f.apres) f.apres(b.app);
                if (f.journal) f.journal(b.m.pertes_acceptees);
              };
          });
      return u;
    };
  }
  Form* fenetre() const { return b.app.ended() ? nullptr : b.app.loadedByType(type); }
  Control* controle(const Cible& c) const {
    Form* f = fenetre();
    return f ? f->find(c.controle, c.index) : nullptr;
  }
  bool utilisable(const Cible& c) const {
    if (c.fermeture) return fenetre() != nullptr;
    Control* x = controle(c);
    if (!x || !x->usable()) return false;
    // A list without a line has nothing to choose.
    if (auto* l = dynamic_cast<ListControl*>(x); l && (c.evenement == Event::Click || c.evenement == Event::DblClick))
      return l->listCount() > 0;
    return true;
  }
  // What a gesture may change in the window for the next ones: controls usable, lists filled, texts typed.
  QString aspect() const {
    QString s;
    if (Form* f = fenetre())
      for (const Control* c : f->controls()) {
        s += c->usable() ? QLatin1Char('1') : QLatin1Char('0');
        if (auto* l = dynamic_cast<const ListControl*>(c)) s += QString::number(l->listCount());
      }
    return s;
  }
  std::vector<Form*> chargees() const { return b.app.forms(); }

  std::type_index type;
  bool listes;
  Changes releve;                     // what the program's commits wrote since it was last emptied (outlives the bases)
  std::vector<Montree> ranges;        // the entry window's acts as it showed them when they were written, since emptied
  std::map<QString, Ligne> montrees;  // each person of the entry window as its boxes last showed it, by reference
  Banc b;
  std::function<void()> apres;  // a planted fault's work once the gesture is over
};

// Types `texte` into a text box or a combo, replacing what it holds, as a user who selects it all first.
void tape(Control& x, const QString& texte);

// The line of a list of files a gesture picks: the last, so that a folder of several files has one picked that
// is not the first.
int ligne_choisie(const FileListBox& l);

// The gesture that raises the target's event, as a user makes it.
void declenche(Session& s, const Cible& c);

void amene_le_focus(Session& s, const Cible& c);

}  // namespace sans_perte
