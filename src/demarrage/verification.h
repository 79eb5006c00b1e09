#pragma once
// Whether a file may serve as a Lorvane base, before it replaces or becomes the local base.
#include <QString>

namespace demarrage {

// Empty when `fichier` opens, passes the engine's quick check and holds every table and column of
// a Lorvane base (an older base that the start-up upgrade brings to "6.00" counts as one);
// otherwise one French sentence naming the file and what is wrong.
// `complete` false leaves out the quick check (every page read): the file opens and its schema
// is a Lorvane base's.
QString probleme_base(const QString& fichier, bool complete = true);

// Empty when the program may write `fichier` and the folder that holds it (the engine writes its
// journal beside the base); otherwise a French sentence naming what is read-only.
QString probleme_ecriture(const QString& fichier);

}  // namespace demarrage
