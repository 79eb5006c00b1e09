#include "ecran/application_qt.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace ecran {

ApplicationQt::ApplicationQt(int& argc, char** argv)
    : qapp_(std::make_unique<QApplication>(argc, argv)), traduction_(std::make_unique<QTranslator>()) {
  // Qt's own dialogs (the file dialog of the PDF printer) speak French, whatever the system's
  // language; without the catalogue installed they stay in English.
  if (traduction_->load(QLocale(QLocale::French, QLocale::France), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(traduction_.get());
}

ApplicationQt::~ApplicationQt() { QCoreApplication::removeTranslator(traduction_.get()); }

bool ApplicationQt::francais() const { return !traduction_->isEmpty(); }

}  // namespace ecran
