#include "ecran/widgets.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHash>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "ecran/conversions.h"

namespace ecran {

QStringList lignes(const QString& texte, const QFont& police, int largeur) {
  QStringList r;
  for (const QString& paragraphe : texte.split(QLatin1Char('\n'))) {
    // An arrow "-->", "--->" is one sign: laid out with non-breaking hyphens, a line may end after
    // it, never inside it. `origine`: where each character laid out stands in the caption.
    QString mise;
    std::vector<qsizetype> origine;
    for (qsizetype i = 0; i < paragraphe.size(); ++i) {
      qsizetype traits = 0;
      while (i + traits < paragraphe.size() && paragraphe[i + traits] == QLatin1Char('-')) ++traits;
      if (traits >= 2 && i + traits < paragraphe.size() && paragraphe[i + traits] == QLatin1Char('>')) {
        for (qsizetype k = 0; k < traits; ++k) {
          mise += QChar(0x2011);
          origine.push_back(i + k);
        }
        mise += QStringLiteral(">\u200B");
        origine.insert(origine.end(), {i + traits, i + traits + 1});
        i += traits;
      } else {
        mise += paragraphe[i];
        origine.push_back(i);
      }
    }
    origine.push_back(paragraphe.size());
    QTextLayout tl(mise, police);
    QTextOption o;
    o.setWrapMode(QTextOption::WordWrap);
    tl.setTextOption(o);
    tl.beginLayout();
    for (QTextLine l = tl.createLine(); l.isValid(); l = tl.createLine()) {
      l.setLineWidth(std::max(1, largeur));
      const qsizetype debut = origine[l.textStart()], fin = origine[l.textStart() + l.textLength()];
      r << paragraphe.mid(debut, fin - debut).trimmed();
    }
    tl.endLayout();
    if (paragraphe.isEmpty()) r << QString();
  }
  return r;
}

namespace {

QString legende(const QWidget* w) {
  if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) return sansMnemonique(b->text());
  return {};
}

}  // namespace

QRect zoneDeTexte(const QWidget* w) {
  if (auto* l = qobject_cast<const QLabel*>(w)) return l->contentsRect();
  auto* b = qobject_cast<const QAbstractButton*>(w);
  if (!b) return w->rect();
  QStyleOptionButton opt;
  opt.initFrom(b);
  opt.text = b->text();
  QStyle::SubElement e = QStyle::SE_PushButtonContents;
  if (qobject_cast<const QCheckBox*>(b))
    e = QStyle::SE_CheckBoxContents;
  else if (qobject_cast<const QRadioButton*>(b))
    e = QStyle::SE_RadioButtonContents;
  QRect r = b->style()->subElementRect(e, &opt, b);
  if (e == QStyle::SE_PushButtonContents) r.adjust(2, 0, -2, 0);  // the label's own margin inside the bevel
  return r;
}

QStringList lignesAffichees(const QWidget* w) {
  const QString t = legende(w);
  const QRect z = zoneDeTexte(w);
  const QFontMetrics fm(w->font());
  if (auto* l = qobject_cast<const QLabel*>(w); l && !l->wordWrap()) return {t};
  if (!qobject_cast<const QLabel*>(w)) {
    // A button or a box wraps only where its caption does not hold on one line and two lines
    // hold in its height; otherwise it keeps the single line Qt draws.
    if (t.contains(QLatin1Char('\n'))) return lignes(t, w->font(), z.width());
    if (fm.horizontalAdvance(t) <= z.width() || z.height() < 2 * fm.lineSpacing()) return {t};
  }
  return lignes(t, w->font(), z.width());
}

void dessineLignes(QPainter& p, const QWidget* w, const QRect& zone, const QStringList& l, Qt::Alignment a,
                   QPalette::ColorRole role) {
  const QFontMetrics fm(w->font());
  const int hauteur = static_cast<int>(l.size()) * fm.lineSpacing();
  int y = zone.top() + (zone.height() - hauteur) / 2;
  p.setFont(w->font());
  for (const QString& ligne : l) {
    w->style()->drawItemText(&p, QRect(zone.left(), y, zone.width(), fm.lineSpacing()), a | Qt::AlignVCenter,
                             w->palette(), w->isEnabled(), ligne, role);
    y += fm.lineSpacing();
  }
}

ComboVue::ComboVue(QWidget* parent) : QComboBox(parent) {
  // The dropped list lays out a whole category's lines without asking each its size.
  if (auto* v = qobject_cast<QListView*>(view())) v->setUniformItemSizes(true);
}

void ComboVue::setModele(QAbstractItemModel* m) {
  setModel(m);
  toutes_ = true;
  connect(model(), &QAbstractItemModel::modelReset, this, [this] {
    toutes_ = true;
    large_ = 0;
  });
  connect(model(), &QAbstractItemModel::rowsInserted, this,
          [this](const QModelIndex&, int debut, int fin) { mesure(debut, fin); });
  connect(model(), &QAbstractItemModel::dataChanged, this,
          [this](const QModelIndex& a, const QModelIndex& b) { mesure(a.row(), b.row()); });
}

void ComboVue::mesure(int debut, int fin) {
  if (toutes_) return;
  const QFontMetrics fm(view()->font());
  // The lines as the list shows them (an editable box's itemText asks for another role, which the
  // model's lists leave empty).
  for (int i = debut; i <= fin; ++i)
    large_ = std::max(large_, fm.horizontalAdvance(model()->index(i, modelColumn()).data().toString()));
}

int ComboVue::largeurLignes() {
  if (toutes_) {
    toutes_ = false;
    large_ = 0;
    mesure(0, count() - 1);
  }
  // What the list's delegate puts around a line's text (a menu-like line's check column and margins),
  // measured on the first line; the frame and a scroll bar besides.
  const QAbstractItemView* v = view();
  int marges = 0;
  if (count() > 0 && v->itemDelegate()) {
    const QModelIndex premiere = model()->index(0, modelColumn());
    QStyleOptionViewItem o;
    o.initFrom(v);
    o.font = v->font();
    o.fontMetrics = QFontMetrics(o.font);
    const int texte = o.fontMetrics.horizontalAdvance(premiere.data().toString());
    o.rect = QRect(0, 0, texte, o.fontMetrics.height());
    marges = std::max(0, v->itemDelegate()->sizeHint(o, premiere).width() - texte);
  }
  return large_ + marges + 2 * v->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

void ComboVue::showPopup() {
  if (avantOuverture && !avantOuverture()) return;
  view()->setMinimumWidth(largeurLignes());
  QComboBox::showPopup();
}

void BoutonVue::paintEvent(QPaintEvent* e) {
  const QStringList l = lignesAffichees(this);
  if (l.size() < 2) {
    QPushButton::paintEvent(e);
    return;
  }
  QStyleOptionButton opt;
  initStyleOption(&opt);
  opt.text.clear();
  QPainter p(this);
  style()->drawControl(QStyle::CE_PushButton, &opt, &p, this);
  dessineLignes(p, this, zoneDeTexte(this), l, Qt::AlignHCenter, QPalette::ButtonText);
}

namespace {

// Controls a column heading stands over.
bool estBoite(const QWidget* w) {
  return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) || qobject_cast<const QCheckBox*>(w) ||
         qobject_cast<const QRadioButton*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
         qobject_cast<const QAbstractItemView*>(w);
}

}  // namespace

std::vector<QWidget*> EtiquetteVue::colonnes() const {
  // Column headings are spaced out with several runs of blanks; one double blank is a typing slip.
  const QString t = text();
  if (!parentWidget() || t.split(QStringLiteral("  "), Qt::SkipEmptyParts).size() < 3) return {};

  // The row of boxes just below: the nearest row whose boxes start within the label's span.
  const QRect g = geometry();
  std::vector<QWidget*> candidats;
  int haut = std::numeric_limits<int>::max();
  for (QObject* o : parentWidget()->children()) {
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || w == this || !estBoite(w) || w->isWindow()) continue;
    const QRect b = w->geometry();
    if (b.left() < g.left() - 2 || b.left() > g.right()) continue;
    if (b.top() <= g.top() + g.height() / 2 || b.top() > g.bottom() + 2 * g.height()) continue;
    candidats.push_back(w);
    haut = std::min(haut, b.top());
  }
  std::vector<QWidget*> boites;
  for (QWidget* w : candidats)
    if (w->geometry().top() <= haut + g.height()) boites.push_back(w);
  if (boites.size() < 2) return {};
  std::stable_sort(boites.begin(), boites.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
  return boites;
}

std::vector<EtiquetteVue::Titre> EtiquetteVue::titres() const {
  const std::vector<QWidget*> boites = colonnes();
  if (boites.empty()) return {};

  // Headings wider than their columns are drawn smaller, until each stands over its box.
  QFont police = font();
  std::vector<Titre> r;
  for (int essai = 0; essai < 12; ++essai) {
    r = disposition(police, boites);
    bool tiennent = true;
    for (const Titre& titre : r) {
      const QRect h = titre.rect.translated(pos());
      auto dessus = [&h](const QWidget* b) {
        return std::min(h.right(), b->geometry().right()) - std::max(h.left(), b->geometry().left()) + 1;
      };
      const int sien = dessus(titre.boite);
      if (sien <= 0) tiennent = false;
      for (QWidget* b : boites)
        if (b != titre.boite && dessus(b) >= sien) tiennent = false;
    }
    if (tiennent) break;
    police.setPointSizeF(police.pointSizeF() * 0.93);
  }
  return r;
}

std::vector<EtiquetteVue::Titre> EtiquetteVue::disposition(const QFont& police,
                                                           const std::vector<QWidget*>& boites) const {
  const QString t = text();
  const QRect g = geometry();
  // The words of the caption, where the font puts them.
  struct Mot {
    int debut, fin;
    double x;
  };
  std::vector<Mot> mots;
  const QFontMetricsF fm(police);
  const QRect cr = contentsRect();
  double x0 = cr.left();
  if (alignment() & Qt::AlignHCenter)
    x0 += (cr.width() - fm.horizontalAdvance(t)) / 2;
  else if (alignment() & Qt::AlignRight)
    x0 += cr.width() - fm.horizontalAdvance(t);
  for (int i = 0; i < t.size();) {
    if (t[i] == QLatin1Char(' ')) {
      ++i;
      continue;
    }
    int j = i;
    while (j < t.size() && t[j] != QLatin1Char(' ')) ++j;
    mots.push_back({i, j, x0 + fm.horizontalAdvance(t.left(i))});
    i = j;
  }

  // Words to boxes, in order: every box takes at least one word when there are enough, and
  // each word goes as near its box as the order allows. Another font spreads the words wider
  // or narrower than the design's: the spread that fits the boxes best is the design's.
  const int M = static_cast<int>(mots.size()), N = static_cast<int>(boites.size());
  const double saut = M >= N ? std::max(1, width()) : 0.0;  // cost of a box left without heading
  const double infini = std::numeric_limits<double>::infinity();
  auto aligne = [&](double echelle, std::vector<int>& boiteDe) {
    auto distance = [&](int i, int j) {
      const double a = boites[j]->x() - g.left(), b = a + boites[j]->width();
      const double x = mots[0].x + (mots[i].x - mots[0].x) * echelle;
      return x < a ? a - x : (x > b ? x - b : 0.0);
    };
    // A heading begins near its box's left edge: between two spreads that both put every word
    // over a box, the one whose headings begin nearer their boxes wins.
    auto debut = [&](int i, int j) {
      const double x = mots[0].x + (mots[i].x - mots[0].x) * echelle;
      return distance(i, j) + 0.01 * std::abs(x - (boites[j]->x() - g.left()));
    };
    std::vector<std::vector<double>> couts(M, std::vector<double>(N, infini));
    std::vector<std::vector<int>> avant(M, std::vector<int>(N, -1));
    for (int j = 0; j < N; ++j) couts[0][j] = debut(0, j) + saut * j;
    for (int i = 1; i < M; ++i)
      for (int j = 0; j < N; ++j) {
        double meilleur = couts[i - 1][j] + distance(i, j);
        int k0 = j;
        for (int k = 0; k < j; ++k)
          if (const double c = couts[i - 1][k] + saut * (j - k - 1) + debut(i, j); c < meilleur) {
            meilleur = c;
            k0 = k;
          }
        couts[i][j] = meilleur;
        avant[i][j] = k0;
      }
    int j = 0;
    for (int k = 1; k < N; ++k)
      if (couts[M - 1][k] + saut * (N - 1 - k) < couts[M - 1][j] + saut * (N - 1 - j)) j = k;
    const double total = couts[M - 1][j] + saut * (N - 1 - j);
    boiteDe.assign(M, 0);
    for (int i = M - 1; i >= 0; --i) {
      boiteDe[i] = j;
      if (i > 0) j = avant[i][j];
    }
    return total;
  };
  std::vector<int> boiteDe, essai;
  double meilleur = infini;
  for (int n = 0; n <= 100; ++n) {
    const int k = n % 2 ? (n + 1) / 2 : -n / 2;  // 0, 1, -1, 2, -2 ...: the nearest spread first
    const double c = aligne(std::pow(2.0, k / 50.0), essai);
    if (c < meilleur - 1e-9) {
      meilleur = c;
      boiteDe = essai;
    }
  }

  // One heading per box, at the box's left; headings never run into each other nor out of the
  // label.
  std::vector<Titre> r;
  const double blanc = fm.horizontalAdvance(QLatin1Char(' '));
  std::vector<double> xs, ls;
  for (int i = 0; i < M;) {
    int k = i;
    while (k + 1 < M && boiteDe[k + 1] == boiteDe[i]) ++k;
    QWidget* b = boites[boiteDe[i]];
    const QString texte = t.mid(mots[i].debut, mots[k].fin - mots[i].debut);
    const double l = fm.horizontalAdvance(texte);
    double x = b->x() - g.left();
    if (!xs.empty()) x = std::max(x, xs.back() + ls.back() + blanc);
    r.push_back({texte, {}, b, police});
    xs.push_back(x);
    ls.push_back(l);
    i = k + 1;
  }
  const double droite = cr.right() + 1;
  for (int n = static_cast<int>(xs.size()) - 1; n >= 0; --n) {
    const double limite = n + 1 < static_cast<int>(xs.size()) ? xs[n + 1] - blanc : droite;
    if (xs[n] + ls[n] > limite) xs[n] = limite - ls[n];
    xs[n] = std::max(xs[n], static_cast<double>(cr.left()));
  }
  for (size_t n = 0; n < r.size(); ++n)
    r[n].rect = QRect(static_cast<int>(std::floor(xs[n])), cr.top(), static_cast<int>(std::ceil(ls[n])) + 1,
                      static_cast<int>(std::ceil(fm.height())));
  return r;
}

void EtiquetteVue::paintEvent(QPaintEvent* e) {
  const std::vector<Titre> t = titres();
  if (t.empty()) {
    QLabel::paintEvent(e);
    return;
  }
  QPainter p(this);
  p.setFont(font());
  for (const Titre& titre : t) {
    p.setFont(titre.police);
    style()->drawItemText(&p, titre.rect, Qt::AlignLeft | Qt::AlignTop, palette(), isEnabled(), titre.texte,
                          foregroundRole());
  }
}

bool selectionPeinte(const QStyleOptionViewItem& option) { return option.widget && option.widget->hasFocus(); }

namespace {

void cadre(QPainter* p, const QStyleOptionViewItem& option) {
  QStyleOptionFocusRect f;
  f.QStyleOption::operator=(option);
  f.backgroundColor = option.palette.color(QPalette::Base);
  const QWidget* w = option.widget;
  (w ? w->style() : QApplication::style())->drawPrimitive(QStyle::PE_FrameFocusRect, &f, p, w);
}

}  // namespace

namespace {

// The first row of dark ink of `texte` drawn in `police`.
int hautDeLEncre(const QFont& police, const QString& texte) {
  const QFontMetrics fm(police);
  QImage image(fm.horizontalAdvance(texte) + 4, 2 * fm.height(), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setFont(police);
  p.setPen(Qt::black);
  p.drawText(2, fm.height(), texte);
  p.end();
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 128) return y;
  return image.height();
}

}  // namespace

QFont accentsVisibles(const QFont& police) {
  // At a few pixels the hinting of some faces melts the accent of a capital into the letter ("NÉGRIER"
  // reads "NEGRIER"): the first hinting that draws it dark above the letter, chosen once per font.
  static QHash<QString, QFont::HintingPreference> choix;
  auto it = choix.constFind(police.key());
  if (it == choix.constEnd()) {
    QFont::HintingPreference retenue = police.hintingPreference();
    for (const QFont::HintingPreference h :
         {police.hintingPreference(), QFont::PreferFullHinting, QFont::PreferNoHinting}) {
      QFont q(police);
      q.setHintingPreference(h);
      if (hautDeLEncre(q, QStringLiteral("É")) < hautDeLEncre(q, QStringLiteral("E"))) {
        retenue = h;
        break;
      }
    }
    it = choix.insert(police.key(), retenue);
  }
  QFont q(police);
  q.setHintingPreference(*it);
  return q;
}

void ElementVue::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem o(option);
  o.font = accentsVisibles(option.font);
  o.fontMetrics = QFontMetrics(o.font);
  if (!(o.state & QStyle::State_Selected) || selectionPeinte(o)) {
    QStyledItemDelegate::paint(p, o, index);
    return;
  }
  o.state &= ~QStyle::State_Selected;
  QStyledItemDelegate::paint(p, o, index);
  // Dotted in the text's colour, whatever the style draws (or not) for a focus frame.
  p->save();
  p->setPen(QPen(o.palette.color(QPalette::Text), 1, Qt::DotLine));
  p->setBrush(Qt::NoBrush);
  p->drawRect(o.rect.adjusted(0, 0, -1, -1));
  p->restore();
}

ElementVue::ElementVue(QAbstractItemView* vue) : QStyledItemDelegate(vue), vue_(vue) {
  const QAbstractItemModel* m = vue->model();
  auto toutes = [this] { toutes_ = true; };
  connect(m, &QAbstractItemModel::modelReset, this, toutes);
  connect(m, &QAbstractItemModel::layoutChanged, this, toutes);
  connect(m, &QAbstractItemModel::rowsInserted, this,
          [this](const QModelIndex&, int debut, int fin) { mesure(debut, fin); });
  connect(m, &QAbstractItemModel::dataChanged, this,
          [this](const QModelIndex& a, const QModelIndex& b) { mesure(a.row(), b.row()); });
}

qreal ElementVue::estime(const QString& texte) const {
  if (latin_.empty()) latin_.assign(256, -1);
  qreal l = 0;
  for (qsizetype i = 0; i < texte.size(); ++i) {
    const char16_t c = texte[i].unicode();
    if (c < 256) {
      if (latin_[c] < 0) latin_[c] = QFontMetricsF(police_).horizontalAdvance(QChar(c));
      l += latin_[c];
      continue;
    }
    const bool paire = texte[i].isHighSurrogate() && i + 1 < texte.size() && texte[i + 1].isLowSurrogate();
    const char32_t point = paire ? QChar::surrogateToUcs4(texte[i], texte[i + 1]) : c;
    auto it = autres_.constFind(point);
    if (it == autres_.constEnd())
      it = autres_.insert(point, QFontMetricsF(police_).horizontalAdvance(texte.mid(i, paire ? 2 : 1)));
    l += *it;
    if (paire) ++i;
  }
  return l;
}

void ElementVue::mesure(int debut, int fin) const {
  if (toutes_) return;
  const QAbstractItemModel* m = vue_->model();
  for (int i = debut; i <= fin; ++i) {
    const QString t = m->index(i, 0).data().toString();
    if (const qreal l = estime(t); l > largeur_) {
      largeur_ = l;
      large_ = t;
    }
  }
}

QSize ElementVue::besoin(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem o(option);
  o.font = accentsVisibles(option.font);
  o.fontMetrics = QFontMetrics(o.font);
  QSize s = QStyledItemDelegate::sizeHint(o, index);
  // The line is centred in its row: what stands above the ascent (the accent of "É") or below the
  // descent needs as much room on each side.
  const QFontMetrics fm(o.font);
  const QRect encre = fm.tightBoundingRect(QStringLiteral("ÉÈÊÀÂÎÔÛÇÅ"));
  const int depasse = std::max({0, -encre.top() - fm.ascent(), encre.bottom() + 1 - fm.descent()});
  s.setHeight(std::max(s.height(), fm.height() + 2 * depasse));
  return s;
}

QSize ElementVue::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QSize s = besoin(option, index);
  auto* liste = qobject_cast<QListView*>(vue_);
  if (!liste || !liste->uniformItemSizes()) return s;
  const QFont police = accentsVisibles(option.font);
  if (toutes_ || police != police_) {
    toutes_ = false;
    police_ = police;
    latin_.clear();
    autres_.clear();
    large_.clear();
    largeur_ = 0;
    mesure(0, vue_->model()->rowCount() - 1);
  }
  if (large_.isEmpty()) return s;
  // The widest line laid out as the view lays one out; another line may want up to its estimate.
  QStyleOptionViewItem o(option);
  o.font = police;
  o.fontMetrics = QFontMetrics(police);
  initStyleOption(&o, index);
  o.text = large_;
  const QWidget* w = option.widget;
  const QStyle* style = w ? w->style() : QApplication::style();
  const int large =
      style->sizeFromContents(QStyle::CT_ItemViewItem, &o, QSize(), w).width() +
      static_cast<int>(std::ceil(std::max(0.0, largeur_ - QFontMetricsF(police).horizontalAdvance(large_))));
  s.setWidth(std::max(s.width(), large));
  return s;
}

void ListeVue::doItemsLayout() {
  const int n = model() ? model()->rowCount(rootIndex()) : 0;
  const QSize taille = n > 0 ? sizeHintForIndex(model()->index(n - 1, 0, rootIndex())) : QSize();
  // Set before the layout, which drops the one the change of grid asks for.
  if (taille != gridSize()) setGridSize(taille);
  QListView::doItemsLayout();
}

void CelluleVue::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const bool choisie = index.data(ModeleGrille::roleChoisie).toBool() && selectionPeinte(option);
  const QVariant fond = index.data(Qt::BackgroundRole);
  p->fillRect(option.rect, choisie                     ? option.palette.highlight()
                           : fond.canConvert<QBrush>() ? fond.value<QBrush>()
                                                       : option.palette.base());
  const QVariant encre = index.data(Qt::ForegroundRole);
  p->save();
  p->setClipRect(option.rect);
  p->setFont(option.font);
  p->setPen(choisie                      ? option.palette.color(QPalette::HighlightedText)
            : encre.canConvert<QBrush>() ? encre.value<QBrush>().color()
                                         : option.palette.color(QPalette::Text));
  p->drawText(option.rect.adjusted(marge, 0, -marge, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
              index.data(Qt::DisplayRole).toString());
  p->restore();
  if (option.state & QStyle::State_HasFocus) cadre(p, option);
}

}  // namespace ecran
