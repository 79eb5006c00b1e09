#include "ecran/dialogues_qt.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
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

QString guillemetsInsecables(const QString& texte) {
  // A quote longer than this may still wrap at its own spaces: a line's worth unbroken is enough.
  constexpr qsizetype kLongueurInsecable = 60;
  QString r = texte;
  for (qsizetype debut = r.indexOf(u'\u00AB'); debut >= 0; debut = r.indexOf(u'\u00AB', debut + 1)) {
    const qsizetype fin = r.indexOf(u'\u00BB', debut + 1);
    if (fin < 0) break;
    // A quote stays on its line: a « whose » is beyond a line's end, or beyond another «, is left alone.
    const QStringView dedans = QStringView(r).mid(debut + 1, fin - debut - 1);
    if (dedans.contains(u'\n') || dedans.contains(u'\r') || dedans.contains(u'\u00AB')) continue;
    const bool court = fin - debut <= kLongueurInsecable;
    for (qsizetype i = debut + 1; i < fin; ++i)
      if (r[i] == u' ' && (court || i == debut + 1 || i == fin - 1)) r[i] = QChar(0x00A0);
  }
  return r;
}

int largeurPourTitre(const QString& titre) {
  // The title bar's font is the window manager's: a bold application font, with room for the
  // icon and the buttons of the bar.
  QFont police = QApplication::font();
  police.setBold(true);
  return QFontMetrics(police).horizontalAdvance(titre) + 160;
}

namespace {

// The screen a box shows on, less what its task bar takes.
QRect ecranDe(const QWidget& d) {
  if (QScreen* s = d.screen()) return s->availableGeometry();
  return QRect(0, 0, 1024, 728);
}

// The widest a box's content may be: the screen less the box's frame and margins.
int largeurUtile(const QWidget& d) { return ecranDe(d).width() - 80; }

// A prompt wider than this wraps: a line is read at a glance.
constexpr int largeurInvite = 560;

void metEnPage(QFileDialog& d) {
  const QRect ecran = ecranDe(d);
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

// An input box within the screen: its prompt wrapped to a width that fits, its title whole as far as
// the screen allows. The dialog sizes itself from its layout, so the widths go there.
void metEnPage(QInputDialog& d) {
  const int place = largeurUtile(d);
  if (auto* invite = d.findChild<QLabel*>()) {
    invite->setWordWrap(true);
    const QFontMetrics fm(invite->font());
    int naturelle = 0;
    for (const QString& ligne : invite->text().split(QLatin1Char('\n')))
      naturelle = std::max(naturelle, fm.horizontalAdvance(ligne));
    const int largeur = std::min(naturelle + 1, std::min(place, largeurInvite));
    invite->setMinimumWidth(largeur);
    invite->setMinimumHeight(invite->heightForWidth(largeur));
  }
  if (QLayout* l = d.layout())
    l->addItem(new QSpacerItem(std::min(largeurPourTitre(d.windowTitle()), place), 0, QSizePolicy::Minimum,
                               QSizePolicy::Minimum));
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
  m.setText(guillemetsInsecables(box.text));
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
  // A box at least as wide as its title, which the title bar would otherwise elide, as far as the
  // screen allows.
  if (auto* g = qobject_cast<QGridLayout*>(m.layout()))
    g->addItem(new QSpacerItem(std::min(largeurPourTitre(m.windowTitle()), largeurUtile(m)), 0, QSizePolicy::Minimum,
                               QSizePolicy::Minimum),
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

void DialoguesQt::prepare(QInputDialog& d, const InputBox& box) const {
  d.setInputMode(QInputDialog::TextInput);
  d.setWindowTitle(titre(box.title));
  d.setLabelText(box.prompt);
  d.setTextValue(box.defaut);
  d.setOkButtonText(QStringLiteral("OK"));
  d.setCancelButtonText(QStringLiteral("Annuler"));
  metEnPage(d);
}

std::optional<QString> DialoguesQt::input(const InputBox& box) {
  if (avant) avant();
  Fleche fleche;
  QInputDialog d(parentDesBoites());
  prepare(d, box);
  if (d.exec() != QDialog::Accepted) return std::nullopt;
  return d.textValue();
}

QStringList DialoguesQt::defautsDeMiseEnPage(const InputBox& box) const {
  QInputDialog d(parentDesBoites());
  prepare(d, box);
  d.show();
  QStringList r;
  const QRect ecran = ecranDe(d), cadre = d.frameGeometry();
  const QString qui = box.prompt.left(40);
  if (!ecran.contains(cadre))
    r << QStringLiteral("\"%1\": box at %2,%3 %4x%5 outside the screen %6x%7")
             .arg(qui)
             .arg(cadre.x())
             .arg(cadre.y())
             .arg(cadre.width())
             .arg(cadre.height())
             .arg(ecran.width())
             .arg(ecran.height());
  for (QWidget* w : d.findChildren<QWidget*>()) {
    if (!w->isVisible() || w->isWindow()) continue;
    const QRect ici(w->mapTo(&d, QPoint(0, 0)), w->size());
    const QString nom = QString::fromLatin1(w->metaObject()->className());
    if (!d.rect().contains(ici)) r << QStringLiteral("\"%1\": a %2 cut by the box's edge").arg(qui, nom);
    const QFontMetrics fm(w->font());
    if (auto* l = qobject_cast<QLabel*>(w)) {
      if (l->wordWrap() ? l->height() < l->heightForWidth(l->width())
                        : fm.horizontalAdvance(l->text()) > l->contentsRect().width())
        r << QStringLiteral("\"%1\": its prompt cut").arg(qui);
      for (const QString& mot : l->text().split(QRegularExpression(QStringLiteral("\\s+"))))
        if (fm.horizontalAdvance(mot) > l->contentsRect().width())
          r << QStringLiteral("\"%1\": \"%2\" wider than the prompt").arg(qui, mot);
    } else if (auto* b = qobject_cast<QPushButton*>(w)) {
      if (fm.horizontalAdvance(b->text().remove(QLatin1Char('&'))) > b->contentsRect().width())
        r << QStringLiteral("\"%1\": the button \"%2\" cut").arg(qui, b->text());
    }
  }
  d.hide();
  return r;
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
