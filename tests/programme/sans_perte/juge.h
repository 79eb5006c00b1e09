#pragma once
// The faults of one gesture.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

#include "demarrage/module.h"
#include "programme/sans_perte/releve.h"
#include "programme/sans_perte/repondeur.h"
#include "programme/sans_perte/vue_saisie.h"

namespace sans_perte {

// The faults of one gesture: files changed after a refusal, rows changed outside the gesture's scope, acts
// lost that no question forgave, rows added unlike their source (the acts imported unlike their records; `ranges`:
// the acts as the entry window showed them when the program wrote them), what a scope says must hold once it is
// over.
QStringList juge(const QString& qui, const Repondeur& r, const QString& dossier,
                 const std::map<QString, QByteArray>& avant, const std::map<QString, QByteArray>& apres,
                 const Etat& etat_avant, const Etat& etat_apres, const std::vector<PorteeVue>& portees,
                 const std::vector<ModulePartage::PerteAcceptee>& acceptees, const Changes& releve,
                 const Identites& identites_avant, const Identites& identites_apres,
                 const std::vector<Montree>& ranges = {});

}  // namespace sans_perte
