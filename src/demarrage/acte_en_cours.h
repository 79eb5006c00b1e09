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

// The refusal in `formule` when an act is in the working tables of the open base, else empty. With
// `app`, shown there in an information box.
QString refus_acte_en_cours(ModulePartage& m, RefusActeEnCours formule, Application* app = nullptr);

}  // namespace demarrage
