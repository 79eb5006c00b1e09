#pragma once
// The windows and menu links of base administration and exchange.
class Application;
class ModulePartage;

namespace administration {
void enregistre_fenetres(Application& app, ModulePartage& m);
}  // namespace administration
