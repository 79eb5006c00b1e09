#pragma once
// Registers the act-entry windows and opens them from the main menu.
class Application;
class ModulePartage;

namespace saisie {
void enregistre_fenetres(Application& app, ModulePartage& m);
}
