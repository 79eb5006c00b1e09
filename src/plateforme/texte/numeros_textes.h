#pragma once
// Texts numbered in the order first met (0, 1, …), for walks of hundreds of thousands of rows: the texts
// kept in blocks, found again by open addressing on their hash.
#include <QByteArrayView>
#include <memory>
#include <vector>

// Bytes kept end to end in blocks that never move (a long text gets a block of its own): no allocation for
// each text of a walk.
class BlocsTextes {
 public:
  // Room for `n` bytes, where they stay as long as the blocks.
  char* place(qsizetype n);

 private:
  std::vector<std::unique_ptr<char[]>> blocs_;
  qsizetype libre_ = 0;
};

class NumerosTextes {
 public:
  // The number of `texte`, given to it when it is new.
  qint32 numero(QByteArrayView texte);
  // The number of `texte`; -1 when it was never given one.
  qint32 trouve(QByteArrayView texte) const;
  QByteArrayView texte(qint32 numero) const { return textes_[static_cast<size_t>(numero)]; }
  qsizetype size() const { return static_cast<qsizetype>(textes_.size()); }
  // Room for `n` texts without growing the table.
  void reserve(qsizetype n);

 private:
  struct Case {
    quint32 hash = 0;
    qint32 numero = -1;  // none: an empty slot
  };
  // The slot holding `texte`, else the empty one where it goes.
  size_t place(QByteArrayView texte, quint32 hash) const;

  std::vector<Case> cases_;
  std::vector<QByteArrayView> textes_;
  BlocsTextes blocs_;
};
