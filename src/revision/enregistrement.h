#pragma once
// Registers the review window and hands the maintenance passes to the windows that call them.
class Application;
class ModulePartage;

namespace revision {
void enregistre_fenetres(Application& app, ModulePartage& m);
}
