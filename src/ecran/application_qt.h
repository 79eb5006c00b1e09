#pragma once
// The process's Qt application. The screen library owns it, so that nothing outside the screen
// includes Qt Widgets: the program, the test binaries and the benchmarks make one first thing.
#include <memory>

class QApplication;
class QTranslator;

namespace ecran {

class ApplicationQt {
 public:
  // Made before any window, font or printer, with main's own argc and argv.
  ApplicationQt(int& argc, char** argv);
  ~ApplicationQt();
  ApplicationQt(const ApplicationQt&) = delete;
  ApplicationQt& operator=(const ApplicationQt&) = delete;
  // Qt's French catalogue (qtbase_fr) is loaded.
  bool francais() const;

 private:
  std::unique_ptr<QApplication> qapp_;
  std::unique_ptr<QTranslator> traduction_, complement_;
};

}  // namespace ecran
