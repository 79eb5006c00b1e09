#include "ecran/dialogues_qt.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QInputDialog>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTreeView>
#include <algorithm>

namespace ecran {

namespace {

// A box waits for the user: over it the pointer is an arrow, even while the hourglass is on.
struct Fleche {
  const bool sablier = QGuiApplication::overrideCursor() != nullptr;
  Fleche() {
    if (sablier) QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
  }
  ~Fleche() {
    if (sablier) QGuiApplication::restoreOverrideCursor();
  }
};

}  // namespace

int largeurPourTitre(const QString& titre) {
  // The title bar's font is the window manager's: a bold application font, with room for the
  // icon and the buttons of the bar.
  QFont police = QApplication::font();
  police.setBold(true);
  return QFontMetrics(police).horizontalAdvance(titre) + 160;
}

namespace {

void metEnPage(QFileDialog& d) {
  QRect ecran(0, 0, 1024, 728);
  if (QScreen* s = d.screen()) ecran = s->availableGeometry();
  d.resize(std::min(ecran.width() - 40, 960), std::min(ecran.height() - 60, 560));
  if (auto* cotes = d.findChild<QListView*>(QStringLiteral("sidebar"))) {
    // The places on the left with their names whole.
    cotes->setMinimumWidth(cotes->sizeHintForColumn(0) + 2 * cotes->frameWidth() + 8);
  }
  if (auto* arbre = d.findChild<QTreeView*>(QStringLiteral("treeView"))) {
    // The name takes what the size, type and date columns leave, each of them whole.
    QHeaderView* h = arbre->header();
    h->setStretchLastSection(false);
    h->setSectionResizeMode(QHeaderView::ResizeToContents);
    h->setSectionResizeMode(0, QHeaderView::Stretch);
  }
}

}  // namespace

QWidget* parentDesBoites() {
  if (QWidget* w = QApplication::activeModalWidget()) return w;
  if (QWidget* w = QApplication::activeWindow()) return w;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->inherits("QMainWindow")) return w;
  return nullptr;
}

int DialoguesQt::message(const MessageBox& box) {
  if (avant) avant();
  Fleche fleche;
  QMessageBox m(parentDesBoites());
  m.setWindowTitle(titre(box.title));
  m.setText(box.text);
  switch (box.icon) {
    case vbCritical:
      m.setIcon(QMessageBox::Critical);
      break;
    case vbQuestion:
      m.setIcon(QMessageBox::Question);
      break;
    case vbExclamation:
      m.setIcon(QMessageBox::Warning);
      break;
    case vbInformation:
      m.setIcon(QMessageBox::Information);
      break;
    default:
      m.setIcon(QMessageBox::NoIcon);
      break;
  }
  // French labels whatever translations are installed; the first button is the default one unless the
  // box asks for the second (Entrée must not delete).
  const bool second = box.defaultButton == 2;
  auto bouton = [&m](QMessageBox::StandardButton b, const char* texte) {
    m.addButton(b)->setText(QString::fromUtf8(texte));
  };
  switch (box.buttons & 7) {
    case vbOKCancel:
      bouton(QMessageBox::Ok, "OK");
      bouton(QMessageBox::Cancel, "Annuler");
      m.setDefaultButton(second ? QMessageBox::Cancel : QMessageBox::Ok);
      m.setEscapeButton(QMessageBox::Cancel);
      break;
    case vbYesNoCancel:
      bouton(QMessageBox::Yes, "&Oui");
      bouton(QMessageBox::No, "&Non");
      bouton(QMessageBox::Cancel, "Annuler");
      m.setDefaultButton(second ? QMessageBox::No : QMessageBox::Yes);
      m.setEscapeButton(QMessageBox::Cancel);
      break;
    case vbYesNo:
      bouton(QMessageBox::Yes, "&Oui");
      bouton(QMessageBox::No, "&Non");
      m.setDefaultButton(second ? QMessageBox::No : QMessageBox::Yes);
      break;
    default:
      bouton(QMessageBox::Ok, "OK");
      m.setDefaultButton(QMessageBox::Ok);
      m.setEscapeButton(QMessageBox::Ok);
      break;
  }
  // A box at least as wide as its title, which the title bar would otherwise elide.
  if (auto* g = qobject_cast<QGridLayout*>(m.layout()))
    g->addItem(new QSpacerItem(largeurPourTitre(m.windowTitle()), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
               g->rowCount(), 0, 1, g->columnCount());
  m.exec();
  switch (m.standardButton(m.clickedButton())) {
    case QMessageBox::Yes:
      return vbYes;
    case QMessageBox::No:
      return vbNo;
    case QMessageBox::Cancel:
      return vbCancel;
    case QMessageBox::Ok:
      return vbOK;
    default:
      // Closed without a button: the escape answer the box allows.
      if ((box.buttons & 7) == vbYesNo) return vbNo;
      if ((box.buttons & 7) == vbOKOnly) return vbOK;
      return vbCancel;
  }
}

std::optional<QString> DialoguesQt::input(const InputBox& box) {
  if (avant) avant();
  Fleche fleche;
  QInputDialog d(parentDesBoites());
  d.setInputMode(QInputDialog::TextInput);
  d.setWindowTitle(titre(box.title));
  d.setLabelText(box.prompt);
  d.setTextValue(box.defaut);
  d.setOkButtonText(QStringLiteral("OK"));
  d.setCancelButtonText(QStringLiteral("Annuler"));
  // The dialog sizes itself from its layout: the title's width goes there.
  if (QLayout* l = d.layout())
    l->addItem(new QSpacerItem(largeurPourTitre(d.windowTitle()), 0, QSizePolicy::Minimum, QSizePolicy::Minimum));
  if (d.exec() != QDialog::Accepted) return std::nullopt;
  return d.textValue();
}

std::optional<QString> DialoguesQt::saveFile(const QString& title, const QString& proposition) {
  if (avant) avant();
  Fleche fleche;
  const QString ext = QFileInfo(proposition).suffix();
  QString filtre;
  if (!ext.isEmpty()) filtre = QStringLiteral("%1 (*.%2);;").arg(ext.toUpper(), ext);
  filtre += QStringLiteral("Tous les fichiers (*)");
  // Qt's own dialog, in French whatever the desktop's, as large as the screen allows so that its
  // columns show whole.
  QFileDialog d(parentDesBoites(), titre(title), proposition, filtre);
  d.setOption(QFileDialog::DontUseNativeDialog);
  d.setAcceptMode(QFileDialog::AcceptSave);
  d.selectFile(proposition);
  metEnPage(d);
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return std::nullopt;
  return d.selectedFiles().constFirst();
}

}  // namespace ecran
