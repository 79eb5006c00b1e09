#pragma once
// The wait window and the placing of child windows.
#include <QString>

class Application;
class Form;

namespace demarrage {

// Shows Fmess with a caption and a message, lets the screen paint once, hourglass pointer.
void affiche_message(Application& app, const QString& titre, const QString& message);
// Arrow pointer, Fmess unloaded (nothing more when it is not loaded).
void ferme_message(Application& app);
// Sizes a child window and centres it in the main window: a height of 9501 or more goes to
// the top, a width of 15001 or more to the left.
void centre_fenetre(Form& fenetre, int hauteur, int largeur);

}  // namespace demarrage
