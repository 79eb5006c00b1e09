#pragma once
// The program as a whole: every subsystem registers its windows and fills the main menu's links.
class Application;
class ModulePartage;

namespace programme {
// Before the main menu is first made: its buttons are enabled from the links set here.
void enregistre_fenetres(Application& app, ModulePartage& m);
}  // namespace programme
