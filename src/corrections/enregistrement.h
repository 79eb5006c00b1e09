#pragma once
// Registers the correction window and links it to the main menu's "Correction  des bases".
class Application;
class ModulePartage;

namespace corrections {
void enregistre_fenetres(Application& app, ModulePartage& m);
}
