#pragma once
// How queries compare texts, for lists kept in memory in the order a query gives them:
// ORDER BY sorts in French order; GROUP BY and = compare without regard to letter case.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <vector>

#include "plateforme/donnees/value.h"

int compareOrderBy(const QString& a, const QString& b);
// The same for texts in UTF-8, as a query hands them.
int compareOrderBy(QByteArrayView a, QByteArrayView b);
// Values as ORDER BY orders them: none first, then numbers by value, then texts in French order.
int compareOrderBy(const Value& a, const Value& b);
int compareNoCase(const QString& a, const QString& b);
// The engine's own NOCASE, as a query written "COLLATE NOCASE" orders (and the unique indexes are built):
// UTF-8 bytes compared with ASCII capitals folded only, a text before the longer ones that begin with it.
int compareEngineNoCase(QByteArrayView a, QByteArrayView b);

// A key whose byte order is ORDER BY's order: equal keys for texts that GROUP BY puts together.
QByteArray cleOrderBy(const QString& s);

// A text and the number of rows that bear it.
struct TexteCompte {
  QString texte;  // null for the rows without one
  qint64 nombre = 0;
};
// Texts with the number of rows that bear each, gathered in UTF-8 as a query hands them (a null
// view for the rows without one), then made into the groups of regroupeCommeGroupBy: the texts
// and their keys one after another in two buffers, as such lists run to tens of thousands.
// Texts handed in the engine's NOCASE order (ORDER BY … COLLATE NOCASE), told with `ordreNoCase`,
// cost less: there, those of ASCII characters alone (no nul among them) already stand in French order, each group in
// one run that no other text comes inside, and they are grouped as they come, without a key nor a
// sort; the others alone are sorted, then both merged.
class TextesLus {
 public:
  explicit TextesLus(bool ordreNoCase = false) : ordreNoCase_(ordreNoCase) {}
  void reserve(size_t n);
  void ajoute(QByteArrayView utf8, qint64 nombre);
  std::vector<TexteCompte> regroupe();

 private:
  struct Texte {
    quint64 tete;  // the first eight bytes of the key's first part
    quint32 debut, fin, cle_debut, cle_fin;
    qint64 nombre;
    bool nul;
  };
  // A group: its text (the first spelling in binary order) in `textes_`, its rows.
  struct Groupe {
    quint32 debut, fin;
    qint64 nombre;
    bool nul;
  };
  bool ordreNoCase_;
  QByteArray textes_, cles_;
  std::vector<Texte> liste_;
  std::vector<Groupe> ascii_;  // with ordreNoCase_, the groups of ASCII texts, in order
};

// Texts put in ORDER BY's order (none first, then French order), those it does not tell apart in the
// order they came: as the engine sorts rows read in that order, without a call into the program for
// each comparison (their keys made once).
class TextesEnOrdre {
 public:
  void reserve(size_t n);
  void ajoute(QByteArrayView utf8);  // a null view for none
  // The positions of the texts added, in that order.
  std::vector<quint32> ordre() const;

 private:
  struct Texte {
    quint64 tete;  // the first eight bytes of the key
    quint32 debut, fin, cle_debut, cle_fin;
    bool nul;
  };
  QByteArray textes_, cles_;
  std::vector<Texte> liste_;
};

// Groups read in an index's order, letter case folded for ASCII letters only (a column's NOCASE),
// made into the groups of "GROUP BY col ORDER BY col": other letters' case folded too, the first
// spelling in binary order kept, the counts added, in French order (the null group first).
void regroupeCommeGroupBy(std::vector<TexteCompte>& groupes);
