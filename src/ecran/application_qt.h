#pragma once
// The process's Qt application. The screen library owns it, so that nothing outside the screen
// includes Qt Widgets: the program, the test binaries and the benchmarks make one first thing.
#include <memory>

class QApplication;

namespace ecran {

class ApplicationQt {
 public:
  // Made before any window, font or printer, with main's own argc and argv.
  ApplicationQt(int& argc, char** argv);
  ~ApplicationQt();
  ApplicationQt(const ApplicationQt&) = delete;
  ApplicationQt& operator=(const ApplicationQt&) = delete;

 private:
  std::unique_ptr<QApplication> qapp_;
};

}  // namespace ecran
