#include "ecran/application_qt.h"

#include <QApplication>

namespace ecran {

ApplicationQt::ApplicationQt(int& argc, char** argv) : qapp_(std::make_unique<QApplication>(argc, argv)) {}

ApplicationQt::~ApplicationQt() = default;

}  // namespace ecran
