#pragma once
// Photo references of the acts: typed photo numbers turned into references to the photo files
// ("Associer les photos"), and the photos that the acts use copied from source/ to destination/
// ("Reconnaître les photos").
#include <QString>
#include <QStringList>

#include "demarrage/issue_passe.h"

class Application;
class ModulePartage;

namespace administration {

// The typed value rewritten with `prefixe`: each item of 1 to 5 digits becomes the prefix, the
// number on five digits and ".jpg"; other items are dropped. Empty when no item qualifies.
QString reference_photo(const QString& valeur, const QString& prefixe);

// Rewrites the photos of every act that holds typed numbers; acts already associated (".jpg") or
// holding no number are left as they are. Returns the acts changed.
int associe_photos(ModulePartage& m, const QString& prefixe);

// Failed (`message` says why) when destination/ cannot be made: nothing copied.
struct Recuperation : demarrage::IssuePasse {
  int photos = 0;  // distinct photo files named by the acts
  int copiees = 0;
  QStringList absentes;  // named by an act but missing from source/, in the order met
  QStringList echecs;    // present in source/ but not copied
};
// The closing message: photos counted, copies, and the missing files named (the first ten).
QString message_recuperation(const Recuperation& r);
// Copies from source/ to destination/ the photos named by the acts and not yet there. Throws
// nothing for a missing source/.
Recuperation recupere_photos(ModulePartage& m);

// The two buttons of the frame "Gèrer les photos", with their questions and messages.
void Btnphotos(Application& app, ModulePartage& m);
void Btnrecon(Application& app, ModulePartage& m);

}  // namespace administration
