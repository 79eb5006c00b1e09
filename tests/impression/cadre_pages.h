#pragma once
// What every framed page of a printed document must hold, checked on what the printer received:
// each sheet its header and footer boxes and its number, every text inside the frame, every box of a
// table around a text and no text across the edge of one.
#include <QStringList>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "banc_impression.h"
#include "commun/relais_imprimante.h"

// A text with the extent of its visible characters (its outer blanks left out), or a box.
struct Trace {
  Item::Kind kind;
  int page;
  double x0, y0, x1, y1;
  QString text;
};

// The visible extent of a text drawn at (x, y): `largeur` measures in the font it was drawn in.
inline Trace trace_texte(const Item& i, double hauteur, const std::function<double(const QString&)>& largeur) {
  const QString t = i.text;
  qsizetype debut = 0, fin = t.size();
  while (debut < fin && t.at(debut) == QLatin1Char(' ')) ++debut;
  while (fin > debut && t.at(fin - 1) == QLatin1Char(' ')) --fin;
  const double x0 = i.x + largeur(t.left(debut));
  return {Item::Text, i.page, x0, i.y, x0 + largeur(t.mid(debut, fin - debut)), i.y + hauteur, t};
}

// The traces of the recording printer's items, by its fixed metrics.
inline std::vector<Trace> traces(const std::vector<Item>& items) {
  std::vector<Trace> r;
  for (const Item& i : items) {
    if (i.kind == Item::Text)
      r.push_back(
          trace_texte(i, 1.2 * i.font.size * 20, [&](const QString& s) { return s.size() * 0.4 * i.font.size * 20; }));
    else if (i.kind == Item::Box)
      r.push_back({Item::Box, i.page, i.x, i.y, i.x2, i.y2, {}});
  }
  return r;
}

// A back end that draws on another (the PDF writer, measuring with the fonts of the machine) and
// keeps the trace of what it drew, measured as it was drawn.
class BackendTrace : public RelaisImprimante {
 public:
  BackendTrace(std::unique_ptr<PrinterBackend> b, std::shared_ptr<std::vector<Trace>> t)
      : RelaisImprimante(std::move(b)), t_(std::move(t)) {}
  void text(int p, double x, double y, const PrinterFont& f, const QString& s) override {
    t_->push_back(trace_texte({Item::Text, p, x, y, 0, 0, f, s}, lineHeight(f),
                              [&](const QString& m) { return m.isEmpty() ? 0.0 : textWidth(f, m); }));
    RelaisImprimante::text(p, x, y, f, s);
  }
  void box(int p, double x1, double y1, double x2, double y2) override {
    t_->push_back({Item::Box, p, x1, y1, x2, y2, {}});
    RelaisImprimante::box(p, x1, y1, x2, y2);
  }

 private:
  std::shared_ptr<std::vector<Trace>> t_;
};

// The faults of a document whose every sheet is framed, its first footer numbered `premier`; empty
// when there is none. `pages`: the sheets printed.
inline QStringList defauts_de_cadre(const std::vector<Trace>& traces, int pages, int premier) {
  QStringList d;
  const double tol = 0.5;  // twips: the sums of widths are not exact
  auto dans = [&](const Trace& t, const Trace& b) {
    const double milieu = (t.y0 + t.y1) / 2;
    return t.x0 >= b.x0 - tol && t.x1 <= b.x1 + tol && milieu >= b.y0 && milieu <= b.y1;
  };
  for (int page = 1; page <= pages; ++page) {
    const QString ici = QStringLiteral("page %1 : ").arg(page);
    std::vector<const Trace*> textes, tableaux;
    const Trace *entete = nullptr, *pied = nullptr;
    for (const Trace& t : traces) {
      if (t.page != page) continue;
      if (t.kind == Item::Text && !t.text.trimmed().isEmpty()) textes.push_back(&t);
      if (t.kind != Item::Box) continue;
      if (std::abs(t.y0 - cm) < 1 && std::abs(t.x0 - 1.5 * cm) < 1)
        entete = entete ? (d << ici + QStringLiteral("deux en-têtes"), entete) : &t;
      else if (std::abs(t.y0 - 28.5 * cm) < 1)
        pied = pied ? (d << ici + QStringLiteral("deux pieds"), pied) : &t;
      else
        tableaux.push_back(&t);
    }
    if (!entete || !pied) {
      d << ici + QStringLiteral("sans en-tête ou sans pied");
      continue;
    }
    if (entete->x1 > 19.5 * cm + tol || pied->x1 > 19.5 * cm + tol) d << ici + QStringLiteral("cadre trop large");
    bool numero = false;
    for (const Trace* t : textes) {
      if (dans(*t, *entete)) continue;
      if (dans(*t, *pied)) {
        if (t->text == QStringLiteral("Page : %1").arg(premier + page - 1)) numero = true;
        continue;
      }
      // The body: between the margins, below the header's box, above the footer's.
      if (t->x0 < 1.5 * cm - tol || t->x1 > 20 * cm + tol || t->y0 < entete->y1 || t->y1 > pied->y0 + tol)
        d << ici + QStringLiteral("hors du cadre : ") + t->text;
    }
    if (!numero) d << ici + QStringLiteral("sans son numéro %1").arg(premier + page - 1);
    for (const Trace* b : tableaux) {
      if (b->y1 > pied->y0 + tol || b->y0 < entete->y1) d << ici + QStringLiteral("case hors du cadre");
      bool garnie = false;
      for (const Trace* t : textes) {
        if (dans(*t, *b)) {
          garnie = true;
          continue;
        }
        // A text at the height of the box that crosses one of its sides.
        const double milieu = (t->y0 + t->y1) / 2;
        if (milieu >= b->y0 && milieu <= b->y1 && t->x0 < b->x1 - tol && t->x1 > b->x0 + tol)
          d << ici + QStringLiteral("à cheval sur une case : ") + t->text;
      }
      if (!garnie) d << ici + QStringLiteral("case vide à %1 cm, %2 cm").arg(b->x0 / cm).arg(b->y0 / cm);
    }
  }
  return d;
}

// `n` marriages, one a year in turn over `annees` years from `premiere`, each spouse with a first
// name of their own, some long, accented or with a mark of their own.
inline void unions_nombreuses(BancImpression& b, int n, int premiere, int annees) {
  const QString prenoms[] = {QStringLiteral("Jean-Baptiste-Marie-Joseph"), QStringLiteral("Léonard"),
                             QStringLiteral("Zoe\u0308"), QStringLiteral("Ève-Angélique"), QStringLiteral("Pierre")};
  for (int i = 0; i < n; ++i) {
    const QString clef = QStringLiteral("87001 M%1%2").arg(premiere + i % annees).arg(i % 10000, 4, 10, QChar('0'));
    const QString date = QStringLiteral("%1/%2/%3")
                             .arg(i % 28 + 1, 2, 10, QChar('0'))
                             .arg(i % 12 + 1, 2, 10, QChar('0'))
                             .arg(premiere + i % annees);
    const QString p = prenoms[i % 5];
    b.mariage(clef, date, QStringLiteral("N%1").arg(i), QStringLiteral("%1 %2").arg(p).arg(i),
              QStringLiteral("M%1").arg(i), QStringLiteral("Marie %1").arg(i));
  }
}
