#pragma once
// The refusal of an action while an act is in the working tables (an act being typed in the entry
// window), each action in its own wording.
#include <QString>

class Application;
class ModulePartage;

namespace demarrage {

// The wordings of the refusal: what the user is told to do first.
enum class RefusActeEnCours {
  autre_chose,  // "... Sauvegardez le avant de vouloir faire autre chose!!!"
  base_totale,  // "... Sauvegardez le avant de vouloir déverser vos actes dans la base totale!!!"
  impression,   // "... terminez l'opération avant d'imprimer. Logique non!!!"
};

QString message_acte_en_cours(RefusActeEnCours formule);

// The act of the working tables of `m`'s open base named, and where it waits: "L'acte en cours d'édition :
// Baptême du 01/06/1761, commune Ambazac (87002). Il est repris dans « Saisie des actes » : terminez-le puis
// « Ranger l'acte »."; empty when there is none.
QString acte_en_cours_nomme(ModulePartage& m);

// The refusal in `formule` when an act is in the working tables of the open base, the act named on a second
// line, else empty. With `app`, shown there in an information box.
QString refus_acte_en_cours(ModulePartage& m, RefusActeEnCours formule, Application* app = nullptr);

}  // namespace demarrage
