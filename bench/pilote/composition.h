#pragma once
// The acts' texts as the export composes them, and the reading of the same rows through the database
// layer without composing, for the benchmarks that set them apart.
// Each runs inside one unit of work on the open local base, as a user action does.
#include <QString>
#include <functional>

class DialogService;
class ModulePartage;

namespace pilote {

struct Lecture {
  double secondes = 0;
  qint64 actes = 0, personnes = 0;
};

// Every act of the local base in key order and its persons read through the layer, field by field,
// as the composer reads them; nothing composed.
Lecture lecture_couche(ModulePartage& m);

// Every act of the local base in key order composed in string mode (each act its own commune's);
// `chaque` sees each text. Boxes (ages over 120) go to `dialogues`. Its seconds, and those of composing
// alone: the acts and their persons are read through the layer as the composer reads them, and the text
// composed from the rows read is timed apart.
struct Composition {
  double secondes = 0, composer = 0;
};
Composition composition(ModulePartage& m, DialogService* dialogues,
                        const std::function<void(const QString&)>& chaque = nullptr);

}  // namespace pilote
