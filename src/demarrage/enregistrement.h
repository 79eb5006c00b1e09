#pragma once
// Registers the windows of the start-up subsystem with the application and the module as its service.
class Application;
class ModulePartage;

namespace demarrage {
void enregistre_fenetres(Application& app, ModulePartage& m);
// Each user action becomes one unit of work on the bases of the module registered as the application's
// service (ModulePartage::espace_travail), named after the control and event that started it.
void relie_unites_de_travail(Application& app);
}  // namespace demarrage
