#include "programme/sans_perte/coupures.h"

#include <sqlite3.h>

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <memory>
#include <set>

#include "administration/fentraide.h"
#include "commun/actes_essai.h"
#include "commun/panne_disque.h"
#include "corrections/fcorrect.h"
#include "demarrage/base_vide.h"
#include "demarrage/domaine.h"
#include "demarrage/fmenu.h"
#include "demarrage/fprinc.h"
#include "demarrage/frestaur.h"
#include "demarrage/module.h"
#include "demarrage/pertes.h"
#include "plateforme/donnees/database.h"
#include "plateforme/fichiers/fichiers.h"
#include "programme/sans_perte/comparaison.h"
#include "programme/sans_perte/envoi.h"
#include "programme/sans_perte/session.h"

namespace sans_perte {
namespace {

std::set<QString> perdues(const Etat& avant, const Etat& apres) {
  std::set<QString> r;
  for (const Perte& p : perdus(avant, apres)) r.insert(p.dit());
  return r;
}

// Whether the gesture wrote a row: one that was there changed or gone, or an act or a person added anywhere.
bool ecrit(const Etat& avant, const Etat& apres) {
  if (!changements(avant, apres).empty()) return true;
  static const Base aucune;
  for (const auto& [fichier, b] : apres) {
    const auto a = avant.find(fichier);
    const Base& v = a == avant.end() ? aucune : a->second;
    for (const auto& [clef, l] : b.actes)
      if (!v.actes.count(clef)) return true;
    for (const auto& [ref, l] : b.personnes)
      if (!v.personnes.count(ref)) return true;
  }
  return false;
}

// An act of the local base, with its texts and one person, written on a connection of its own.
void acte_local(const QString& dossier, const QString& clef, const char* date, const char* actif, int role,
                const char* prenom, const char* nom) {
  auto b = Database::open(dossier + QStringLiteral("bdd/releves.mdb"));
  ActeEssai(clef, {{"dateacte", Value(date)},
                   {"lieueven", Value(clef.left(5))},
                   {"notes", Value(QStringLiteral("relevé sur l'original"))},
                   {"comment", Value(QStringLiteral("registre en bon état"))},
                   {"actif", Value(actif)}})
      .personne(
          role,
          {{"nom", Value(QString::fromUtf8(nom))}, {"prenom", Value(QString::fromUtf8(prenom))}, {"sexe", Value("M")}})
      .ecris(*b);
  b->close();
}

// The bases as the program finds them at its next start: the engine rolls back the transaction a stop cut short
// and drops the journals a commit of several files left (a reader that may not write could not read them).
void redemarre(const QString& dossier) {
  QDirIterator it(dossier, {QStringLiteral("*.mdb")}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(it.next()).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
      sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db);
  }
}

// A point where the gesture is stopped: after a commit (the engine's operation that ended it), or after the
// n-th file put in place or removed.
struct Arret {
  long operation = 0;  // the commit's: killed at the operation that follows it
  long fichier = 0;    // the file step's
  QString dit;
};

// The mutual-help window with its lists read and a line of `liste` chosen.
std::function<void(Application&)> entraide(ListBox Fentraide::*liste) {
  return [liste](Application& a) {
    a.form<Fmenu>().Btnentraide.userClick();
    Fentraide& f = a.form<Fentraide>();
    f.btnchercher.userClick();
    if ((f.*liste).listCount() > 0) (f.*liste).userChoose(0);
  };
}

// The folder `source` copied into `cible` (a session's, made before the program starts).
void copie_dossier(const QString& source, const QString& cible) {
  for (const auto& [p, octets] : instantane(source)) {
    const QString c = cible + p.mid(source.size());
    if (octets == "<dossier>") {
      QDir().mkpath(c);
      continue;
    }
    QDir().mkpath(QFileInfo(c).absolutePath());
    QFile::remove(c);
    QFile f(c);
    if (f.open(QIODevice::WriteOnly)) f.write(octets);
  }
}

// The next start on what a stop of the export left (`dossier`; `avant` the files before the gesture, `entier` what
// the whole gesture loses). The export left its mark beside the local base and its file in place, the local base
// not emptied, when the file is no longer as it stood before and the local base still holds acts: then the mark,
// read back by the program, lists exactly the local base's acts as they are (the export does not write it before
// emptying it), and the file is them as the export's rules make them (envoi); the program started there asks
// whether to finish the export: "Oui" empties the local base losing nothing the whole gesture keeps, "Non" keeps
// both and forgets the mark. Either way, no question when the mark tells of nothing.
QStringList reprise(const QString& dossier, const Etat& avant, const std::set<QString>& entier, const QString& qui) {
  const QString marque = dossier + QStringLiteral("bdd/releves.exportee");
  if (!QFileInfo::exists(marque)) return {};
  QStringList fautes;
  const Etat laisse = etat(dossier);
  QString fichier = QString::fromUtf8(contenu_fichier(marque).split('\n').value(0));
  fichier = QDir::cleanPath(QDir::isAbsolutePath(fichier) ? QDir(dossier).relativeFilePath(fichier) : fichier);
  static const Base rien;
  const auto de = [](const Etat& e, const QString& nom) -> const Base& {
    const auto b = e.find(nom);
    return b == e.end() ? rien : b->second;
  };
  const Base& locale = de(laisse, QStringLiteral("bdd/releves.mdb"));
  const Base& ecrit = de(laisse, fichier);
  const Base& ancien = de(avant, fichier);
  const bool en_place = !locale.actes.empty() && (ecrit.actes != ancien.actes || ecrit.personnes != ancien.personnes);
  // The mark as the program reads it back, against the local base as it is.
  {
    ModulePartage m(dossier);
    try {
      m.ouvre_base_releves();
      const std::optional<demarrage::ExportInterrompu> e = demarrage::export_interrompu(m);
      if (en_place && !e) fautes << qui + QStringLiteral(": the mark tells of no export");
      if (e && !e->exportes) fautes << qui + QStringLiteral(": the mark lists no act");
      if (e && e->exportes) {
        const demarrage::ContenusActes tels = demarrage::contenus_actes(*m.base_en_cours);
        QStringList ecarts;
        for (const auto& [clef, c] : tels.actes)
          if (const auto x = e->exportes->actes.find(clef); x == e->exportes->actes.end())
            ecarts << demarrage::texte_de_clef(clef) + QStringLiteral(" missing");
          else if (!x->second.meme_contenu(c))
            ecarts << demarrage::texte_de_clef(clef) + QStringLiteral(" listed unlike it was");
        for (const auto& [clef, c] : e->exportes->actes)
          if (!tels.actes.count(clef)) ecarts << demarrage::texte_de_clef(clef) + QStringLiteral(" more");
        if (!ecarts.isEmpty())
          fautes << qui + QStringLiteral(": the mark unlike the local base's acts: ") +
                        ecarts.join(QStringLiteral(", "));
        fautes << envoi_different(locale, ecrit, fichier);
      }
      m.ferme_base_releves();
    } catch (const DbError& e) {
      fautes << qui + QStringLiteral(": ") + e.message();
    }
  }
  for (const bool oui : {true, false}) {
    const QString ici = qui + (oui ? QStringLiteral(", next start (Oui)") : QStringLiteral(", next start (Non)"));
    Repondeur r;
    r.oui = oui;
    const Parcours p{typeid(Fprinc), ici, {}, false, true, [&dossier](const QString& d) { copie_dossier(dossier, d); }};
    Session s(p, r);
    const bool demande = std::any_of(r.vues.begin(), r.vues.end(), [](const Repondeur::Vue& v) {
      return v.texte.contains(QStringLiteral("Voulez-vous terminer l'export ?"));
    });
    if (demande != en_place)
      fautes << ici + (en_place ? QStringLiteral(": not asked to finish the export")
                                : QStringLiteral(": asked to finish an export that the mark does not tell of"));
    const Etat n = etat(s.b.dossier.chemin());
    QStringList perdues_ici;
    for (const Perte& x : perdus(avant, n))
      if (!entier.count(x.dit())) perdues_ici << x.dit();
    if (!perdues_ici.isEmpty()) fautes << ici + QStringLiteral(": lost ") + perdues_ici.join(QStringLiteral(", "));
    const Base& apres = de(n, QStringLiteral("bdd/releves.mdb"));
    if (en_place && oui && !apres.actes.empty()) fautes << ici + QStringLiteral(": the local base not emptied");
    if (!oui && (apres.actes != locale.actes || apres.personnes != locale.personnes))
      fautes << ici + QStringLiteral(": the local base changed");
    if (QFileInfo::exists(s.b.dossier(QStringLiteral("bdd/releves.exportee"))))
      fautes << ici + QStringLiteral(": the mark left after the question");
  }
  return fautes;
}

}  // namespace

std::vector<Echange> coupees() {
  std::vector<Echange> r = echanges();
  r.push_back({QStringLiteral("Frestaur_Sauvegarde.Btnouvrir"),
               typeid(Frestaur),
               [](Application& a) { Frestaur::montre(a, ModeRestaur::Sauvegarde); },
               QStringLiteral("Btnouvrir"),
               {}});
  r.push_back({QStringLiteral("Fentraide.btnbcbe"),
               typeid(Fentraide),
               entraide(&Fentraide::Listencours),
               QStringLiteral("btnbcbe"),
               {}});
  r.push_back({QStringLiteral("Fentraide.btnbebc"),
               typeid(Fentraide),
               entraide(&Fentraide::Listentraide),
               QStringLiteral("btnbebc"),
               {}});
  // The passes with acts to write: a death dated before the calendar's change (a burial once retyped), beside
  // the fixture's baptism dated after it; a baptism of Corrèze marked for its mutual-help base.
  const std::pair<const char*, std::function<void(const QString&)>> passes[] = {
      {"Btnchange",
       [](const QString& d) {
         acte_local(d, QStringLiteral("87085 D17800001"), "10/10/1780", "O", domaine::decede, "Jean", "LAGE");
       }},
      {"Btn87000", {}},
      {"Btn19000",
       [](const QString& d) {
         acte_local(d, QStringLiteral("19031 B17800002"), "03/05/1780", "P", domaine::enfant, "Martial", "LAVAL");
       }},
  };
  for (const auto& [bouton, prepare] : passes)
    r.push_back({QStringLiteral("Fcorrect.") + QString::fromLatin1(bouton),
                 typeid(Fcorrect),
                 [](Application& a) { a.formByType(typeid(Fcorrect)).Show(); },
                 QString::fromLatin1(bouton),
                 {},
                 prepare});
  return r;
}

QStringList coupe(const Echange& e) {
  // Before any session opens its bases: the engine's operations on disk are counted from then on.
  panne_disque::installe();
  const Parcours p{e.type, e.nom, e.ouvre};
  const Cible bouton{e.bouton, -1, Event::Click, e.bouton + QStringLiteral("_Click")};
  const auto ouvre = [&](Repondeur& r) -> std::unique_ptr<Session> {
    auto s = std::make_unique<Session>(p, r);
    if (!s->fenetre()) return nullptr;
    // The state the gesture is swept in (Ajout with acts to add), as the sweep of whole gestures sets it.
    if (e.prepare) e.prepare(s->b.dossier.chemin());
    if (!e.fichier.isEmpty()) static_cast<Frestaur*>(s->fenetre())->ficsel.setText(e.fichier);
    r.oui = true;
    amene_le_focus(*s, bouton);
    return s;
  };
  // The whole gesture: what it loses (its questions named them), and where its steps end.
  std::vector<Arret> arrets;
  std::set<QString> perdues_entier;
  bool a_ecrit = false;
  {
    Repondeur r;
    const auto s = ouvre(r);
    if (!s) return {e.nom + QStringLiteral(": not opened")};
    const QString dossier = s->b.dossier.chemin();
    const Etat avant = etat(dossier);
    panne_disque::remise_a_zero();
    panne_disque::observe([&arrets](const panne_disque::Operation& o) {
      if (o.genre == panne_disque::Genre::Suppression && !o.base)
        arrets.push_back({o.numero, 0, QStringLiteral("its commit")});
    });
    long fichiers_faits = 0;
    const auto avant_etapes = fichiers::apres_chaque_etape([&](const QString& f) {
      arrets.push_back({0, ++fichiers_faits,
                        QFileInfo(f).fileName() +
                            (QFileInfo::exists(f) ? QStringLiteral(" put in place") : QStringLiteral(" removed"))});
    });
    declenche(*s, bouton);
    fichiers::apres_chaque_etape(avant_etapes);
    panne_disque::observe({});
    const Etat apres = etat(dossier);
    perdues_entier = perdues(avant, apres);
    a_ecrit = ecrit(avant, apres);
  }
  QStringList fautes;
  for (std::size_t i = 0; i < arrets.size(); ++i) {
    const Arret& a = arrets[i];
    Repondeur r;
    const auto s = ouvre(r);
    const QString dossier = s->b.dossier.chemin();
    const Etat avant = etat(dossier);
    // Killed at the operation that follows the commit, before it is done; or as soon as the file step is done.
    long faits = 0;
    const panne_disque::Enfant fin =
        panne_disque::dans_un_enfant(a.operation > 0 ? a.operation + 1 : 0, [&](const panne_disque::Annonce&) {
          if (a.fichier > 0)
            fichiers::apres_chaque_etape([&faits, &a](const QString&) {
              if (++faits == a.fichier) std::raise(SIGKILL);
            });
          declenche(*s, bouton);
        });
    const QString qui =
        e.nom + QStringLiteral(" stopped after its step %1 of %2 (%3)").arg(i + 1).arg(arrets.size()).arg(a.dit);
    if (!fin.tue && fin.statut != 0) {
      fautes << qui + QStringLiteral(": ended with code %1").arg(fin.statut);
      continue;
    }
    redemarre(dossier);
    QStringList ici;
    for (const QString& perte : perdues(avant, etat(dossier)))
      if (!perdues_entier.count(perte)) ici << perte;
    if (!ici.isEmpty()) fautes << qui + QStringLiteral(": lost ") + ici.join(QStringLiteral(", "));
    fautes << reprise(dossier, avant, perdues_entier, qui);
  }
  // A gesture that writes nothing has no step whose stop could lose anything: its stops would prove nothing.
  if (arrets.empty() || !a_ecrit) fautes << e.nom + QStringLiteral(": wrote nothing, no step to stop after");
  return fautes;
}

}  // namespace sans_perte
