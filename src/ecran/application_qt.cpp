#include "ecran/application_qt.h"

#include <langinfo.h>
#include <strings.h>

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPixmapCache>
#include <QThreadPool>
#include <QTranslator>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

namespace ecran {

namespace {

// The variables Qt reads the system's locale from (dates and sizes of the file dialog among others),
// set to French (France) while the application is made, then given back to the C library as they were.
class LocaleFrancaise {
 public:
  LocaleFrancaise() {
    for (Variable& v : variables_) {
      if (const char* valeur = std::getenv(v.nom)) v.avant = valeur;
      setenv(v.nom, v.francais, 1);
    }
  }
  void rend() {
    for (Variable& v : variables_) {
      if (v.avant)
        setenv(v.nom, v.avant->c_str(), 1);
      else
        unsetenv(v.nom);
    }
    std::setlocale(LC_ALL, "");
    // Text is UTF-8 whatever the system's locale (as Qt itself ensures).
    const char* jeu = nl_langinfo(CODESET);
    if (strcasecmp(jeu, "UTF-8") != 0 && strcasecmp(jeu, "utf8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
  }

 private:
  struct Variable {
    const char* nom;
    const char* francais;
    std::optional<std::string> avant;
  };
  Variable variables_[2] = {{"LC_ALL", "fr_FR.UTF-8", {}}, {"LANGUAGE", "fr_FR:fr", {}}};
};

// What Qt's French catalogue lacks of the file dialog's texts (the type column).
class ComplementFrancais : public QTranslator {
 public:
  bool isEmpty() const override { return false; }
  QString translate(const char* contexte, const char* texte, const char*, int) const override {
    if (std::strcmp(contexte, "QAbstractFileIconProvider") != 0) return {};
    static const std::pair<const char*, const char*> textes[] = {
        {"Folder", "Dossier"}, {"Drive", "Lecteur"}, {"Shortcut", "Raccourci"}, {"Unknown", "Inconnu"}};
    for (const auto& [anglais, francais] : textes)
      if (std::strcmp(texte, anglais) == 0) return QString::fromUtf8(francais);
    return {};
  }
};

}  // namespace

ApplicationQt::ApplicationQt(int& argc, char** argv) {
  LocaleFrancaise francaise;
  qapp_ = std::make_unique<QApplication>(argc, argv);
  francaise.rend();
  // The style keeps the pictures of the controls it draws (bevels, frames, arrows) in Qt's pixmap
  // cache, up to 10 MB by default, filled over a session and kept: 2 MB hold a few windows' worth,
  // and the memory of a session stays that of its windows.
  QPixmapCache::setCacheLimit(2048);
  // Qt fills a large area of a window on its shared thread pool, a task for every 64 lines, and waits for the
  // last one: on a busy machine each task woken waits for a core, and the window for the slowest. One thread
  // of the pool takes the tasks in turn beside the window's thread; the program gives the pool nothing else.
  QThreadPool::globalInstance()->setMaxThreadCount(1);
  // Qt's own texts, dates and units in French (France), whatever the system's locale.
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  // Qt's own dialogs (the file dialog of the PDF printer) speak French; without the catalogue
  // installed they stay in English.
  traduction_ = std::make_unique<QTranslator>();
  if (traduction_->load(QLocale(QLocale::French, QLocale::France), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(traduction_.get());
  complement_ = std::make_unique<ComplementFrancais>();
  QCoreApplication::installTranslator(complement_.get());
}

ApplicationQt::~ApplicationQt() {
  QCoreApplication::removeTranslator(complement_.get());
  QCoreApplication::removeTranslator(traduction_.get());
}

bool ApplicationQt::francais() const { return !traduction_->isEmpty(); }

}  // namespace ecran
