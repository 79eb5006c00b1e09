/*
 * Numbers distinct byte texts through a hash table whose slots hold a number, while textes_ holds,
 * at that number, a view on bytes copied into blocks. Both lookups share one slot search; numero
 * alone adds, after growing the table when needed.
 */
#include "plateforme/texte/numeros_textes.h"

#include <QHashFunctions>
#include <algorithm>

namespace {

// Texts are copied into blocks of this size (a longer one gets a block of its own).
constexpr qsizetype kBloc = 64 * 1024;

quint32 hache(QByteArrayView texte) { return static_cast<quint32>(qHash(texte)); }

}  // namespace

char* BlocsTextes::place(qsizetype n) {
  if (blocs_.empty() || libre_ + n > kBloc) {
    blocs_.push_back(std::make_unique_for_overwrite<char[]>(static_cast<size_t>(std::max(n, kBloc))));
    libre_ = 0;
  }
  char* debut = blocs_.back().get() + libre_;
  libre_ += n;
  return debut;
}

size_t NumerosTextes::place(QByteArrayView texte, quint32 hash) const {
  // The mask works because the slot count is a power of two, and the loop ends because an empty
  // slot is kept.
  const size_t masque = cases_.size() - 1;
  for (size_t i = hash & masque;; i = (i + 1) & masque) {
    const Case& k = cases_[i];
    if (k.numero < 0 || (k.hash == hash && textes_[static_cast<size_t>(k.numero)] == texte)) return i;
  }
}

void NumerosTextes::reserve(qsizetype n) {
  // Slots half empty at least.
  size_t taille = 8;
  while (taille < static_cast<size_t>(2 * n)) taille *= 2;
  if (taille <= cases_.size()) return;
  std::vector<Case> anciennes(taille);
  anciennes.swap(cases_);
  for (const Case& k : anciennes)
    if (k.numero >= 0) cases_[place(textes_[static_cast<size_t>(k.numero)], k.hash)] = k;
  textes_.reserve(static_cast<size_t>(n));
}

qint32 NumerosTextes::trouve(QByteArrayView texte) const {
  if (cases_.empty()) return -1;
  return cases_[place(texte, hache(texte))].numero;
}

qint32 NumerosTextes::numero(QByteArrayView texte) {
  // Grown before the slot is taken, as growing moves the slots: with 8 texts in 16 slots, 2 * 9 >
  // 16 calls reserve(16), which makes 32.
  if (2 * (size() + 1) > static_cast<qsizetype>(cases_.size())) reserve(std::max<qsizetype>(2 * size(), 8));
  const quint32 h = hache(texte);
  Case& k = cases_[place(texte, h)];
  if (k.numero >= 0) return k.numero;
  char* debut = blocs_.place(texte.size());
  std::copy(texte.begin(), texte.end(), debut);
  k = {h, static_cast<qint32>(textes_.size())};
  textes_.emplace_back(debut, texte.size());
  return k.numero;
}
