#include "programme/sans_perte/juge.h"

#include <QDir>
#include <algorithm>
#include <limits>

namespace sans_perte {
namespace {

// What a question answered "Oui" forgives: the acts of a file and a commune ("*": any), up to a number, only
// those named when some are.
struct Pardon {
  QString base, commune;
  qint64 nombre;
  std::set<QString> clefs = {};  // when named: only these
};

// What the entry window's deletion forgives: the act it shows, which the working tables hold. (The loss
// questions give theirs through the module's journal.)
std::vector<Pardon> pardons(const QString& texte, const Etat& avant) {
  if (texte != QLatin1String("Vous voulez vraiment supprimer cet acte???")) return {};
  std::set<QString> montre;
  if (const auto t = avant.find(QStringLiteral("bdd/releves.mdb#travail")); t != avant.end())
    for (const auto& [clef, a] : t->second.actes) montre.insert(clef);
  return {{QStringLiteral("bdd/releves.mdb"), QStringLiteral("*"), 1, montre},
          {QStringLiteral("bdd/releves.mdb#travail"), QStringLiteral("*"), 1, montre}};
}

// The files of the program folder that a gesture changed (or removed).
QStringList changes(const QString& dossier, const std::map<QString, QByteArray>& avant,
                    const std::map<QString, QByteArray>& apres) {
  QStringList r;
  for (const auto& [f, o] : apres)
    if (!avant.count(f) || avant.at(f) != o) r << f.mid(dossier.size());
  for (const auto& [f, o] : avant)
    if (!apres.count(f)) r << f.mid(dossier.size());
  return r;
}

}  // namespace

QStringList juge(const QString& qui, const Repondeur& r, const QString& dossier,
                 const std::map<QString, QByteArray>& avant, const std::map<QString, QByteArray>& apres,
                 const Etat& etat_avant, const Etat& etat_apres, const std::vector<PorteeVue>& portees,
                 const std::vector<ModulePartage::PerteAcceptee>& acceptees, const Changes& releve,
                 const Identites& identites_avant, const Identites& identites_apres,
                 const std::vector<Montree>& ranges) {
  QStringList fautes;
  // What must hold holds also when nothing was written (a replacement that replaced nothing).
  QStringList ajouts;
  for (const PorteeVue& p : portees)
    if (p.controle) ajouts << p.controle(etat_avant, etat_apres);
  const auto dit_ajouts = [&] {
    if (!ajouts.isEmpty())
      fautes << qui + QStringLiteral(": rows added or left unlike what they should be: ") +
                    ajouts.join(QStringLiteral("; "));
  };
  if (apres == avant) {
    dit_ajouts();
    return fautes;
  }
  for (const Repondeur::Vue& v : r.vues)
    if (v.refus) {
      fautes << qui + QStringLiteral(": a refusal (\"") + v.texte.left(80) + QStringLiteral("\") changed ") +
                    changes(dossier, avant, apres).join(QStringLiteral(", "));
      break;
    }
  QStringList hors;
  const std::vector<Changement> vus = changements(etat_avant, etat_apres);
  for (const Changement& c : vus)
    if (const std::set<QString> h = hors_portee(c, portees, etat_apres); !h.empty()) hors << c.dit(h);
  if (!hors.isEmpty())
    fautes << qui + QStringLiteral(": changed outside its scope: ") + hors.join(QStringLiteral("; "));
  if (const QStringList h = comptes_faux(etat_avant, etat_apres); !h.isEmpty())
    fautes << qui + QStringLiteral(": counts unlike the persons: ") + h.join(QStringLiteral("; "));
  if (const QStringList h = hors_releve(vus, releve, dossier, identites_avant, identites_apres); !h.isEmpty())
    fautes << qui + QStringLiteral(": changed behind the program's record: ") + h.join(QStringLiteral("; "));
  if (const QStringList h = releve_hors_portee(releve, dossier, portees, etat_avant, etat_apres); !h.isEmpty())
    fautes << qui + QStringLiteral(": recorded outside its scope: ") + h.join(QStringLiteral("; "));
  ajouts << arrives_partiels(etat_avant, etat_apres, [&](const QString& base) -> std::optional<Arrivee> {
    for (const PorteeVue& p : portees)
      if (p.portee.entier && base_tient(p.portee.base, base)) return p.portee.arrivee;
    return std::nullopt;
  });
  // The acts taken from the mother base's files, as their records give them.
  ajouts << importes_differents(etat_avant, etat_apres);
  // The entry window's act, stored as the window showed it.
  if (std::any_of(portees.begin(), portees.end(), [](const PorteeVue& p) {
        return p.portee.travail && p.portee.base == QLatin1String("bdd/releves.mdb");
      }))
    for (const Montree& t : ranges) ajouts << range_different(t, etat_avant, etat_apres);
  dit_ajouts();
  std::vector<Pardon> permis;
  for (const Repondeur::Vue& v : r.vues)
    if (question(v) && v.reponse == vbYes)
      for (const Pardon& p : pardons(v.texte, etat_avant)) permis.push_back(p);
  // Each loss question answered "Oui" forgives the keys it meant, in the file it named (its working tables too:
  // the act being typed saved there).
  for (const ModulePartage::PerteAcceptee& a : acceptees) {
    const QString racine = QDir::cleanPath(dossier) + QLatin1Char('/');
    const QString f = QDir::cleanPath(a.fichier);
    const QString base = f.startsWith(racine) ? f.mid(racine.size()) : f;
    const std::set<QString> clefs(a.clefs.begin(), a.clefs.end());
    // A file that could not be read was counted whole.
    const qint64 n = clefs.empty() ? std::numeric_limits<qint64>::max() : qint64(clefs.size());
    for (const QString& b : {base, base + QStringLiteral("#travail")})
      permis.push_back({b, QStringLiteral("*"), n, clefs});
  }
  QStringList perdus_ici;
  const auto remplace = [&](const QString& base, const QString& clef) {
    const Changement c{base, false, clef, clef, false, {}};
    return std::any_of(portees.begin(), portees.end(), [&](const PorteeVue& p) {
      return p.portee.remplace && base_tient(p.portee.base, base) && p.selection.tient(c);
    });
  };
  const auto deplace = [&](const QString& base, const QString& clef) {
    for (const PorteeVue& p : portees)
      if (p.deplace && base_tient(p.portee.base, base))
        if (const QString k = p.deplace(clef, etat_apres); !k.isEmpty()) return k;
    return QString();
  };
  for (const Perte& p : perdus(etat_avant, etat_apres, remplace, deplace)) {
    bool pardonne = false;
    for (Pardon& x : permis)
      if (x.base == p.base && (x.commune == QLatin1String("*") || x.commune == p.commune) && x.nombre > 0 &&
          (x.clefs.empty() || x.clefs.count(p.clef))) {
        --x.nombre;
        pardonne = true;
        break;
      }
    if (!pardonne) perdus_ici << p.dit();
  }
  if (!perdus_ici.isEmpty()) {
    QStringList questions;
    for (const Repondeur::Vue& v : r.vues)
      if (question(v) && v.reponse == vbYes) questions << v.texte;
    fautes << qui + QStringLiteral(": lost without a question naming them: ") + perdus_ici.join(QStringLiteral(", ")) +
                  (questions.isEmpty()
                       ? QString()
                       : QStringLiteral(" (asked: ") + questions.join(QStringLiteral(" / ")) + QLatin1Char(')'));
  }
  return fautes;
}

}  // namespace sans_perte
