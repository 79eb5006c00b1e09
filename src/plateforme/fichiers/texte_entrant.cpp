/*
 * Tells UTF-8 from windows-1252 by looking at the bytes, then turns them into text. Content in
 * memory is judged and decoded in one go. A file is read twice: the constructor runs every piece
 * through the validator and rewinds, then suivant decodes one piece per call into the caller's
 * string. Both ways share the validator and the windows-1252 decoder, so they follow one rule. The
 * encoding must be settled before the first piece is decoded, since a multi-byte sequence may
 * appear only near the end.
 */
#include "plateforme/fichiers/texte_entrant.h"

#include <QFileInfo>
#include <cstring>

#include "plateforme/fichiers/fichiers.h"

namespace fichiers {

namespace {

constexpr qsizetype kMorceau = 1 << 20;  // bytes read at a time

// Into `r`, whose room is kept from piece to piece.
void decode_cp1252_dans(const char* o, qsizetype n, QString& r) {
  // One byte makes one character here, so the final length is known before decoding.
  r.resize(n);
  QChar* d = r.data();
  for (qsizetype i = 0; i < n; ++i) {
    const auto b = static_cast<unsigned char>(o[i]);
    d[i] = b < 0x80 ? QChar(b) : decode_cp1252(QByteArrayView(o + i, 1))[0];
  }
}

bool marque_utf8(const QByteArray& o) { return o.startsWith("\xEF\xBB\xBF"); }

// Checks UTF-8 over successive pieces: a sequence may straddle two of them.
class ValideurUtf8 {
 public:
  void ajoute(const char* o, qsizetype n) {
    qsizetype i = 0;
    while (i < n && valide_) {
      if (attendus_ == 0) {
        // ASCII runs eight bytes at a time.
        while (i + 8 <= n) {
          // Copied rather than cast, as o + i may not be aligned for a quint64. The mask then
          // tests the top bit of all eight bytes at once.
          quint64 m;
          std::memcpy(&m, o + i, 8);
          if (m & 0x8080808080808080ULL) break;
          i += 8;
        }
        if (i >= n) break;
      }
      const auto b = static_cast<unsigned char>(o[i++]);
      if (attendus_ > 0) {
        if (b < min_ || b > max_) {
          valide_ = false;
          break;
        }
        // A narrowed range holds for the first continuation byte only; those after it may be
        // anything from 0x80 to 0xBF.
        min_ = 0x80;
        max_ = 0xBF;
        --attendus_;
        continue;
      }
      if (b < 0x80) continue;
      multi_ = true;
      min_ = 0x80;
      max_ = 0xBF;
      // 0xC0 and 0xC1 could only start overlong forms, and 0xF5 upward would pass U+10FFFF, so
      // they fall to the last branch.
      if (b >= 0xC2 && b <= 0xDF) {
        attendus_ = 1;
      } else if (b >= 0xE0 && b <= 0xEF) {
        attendus_ = 2;
        if (b == 0xE0) min_ = 0xA0;
        if (b == 0xED) max_ = 0x9F;  // no surrogates
      } else if (b >= 0xF0 && b <= 0xF4) {
        attendus_ = 3;
        if (b == 0xF0) min_ = 0x90;
        if (b == 0xF4) max_ = 0x8F;
      } else {
        valide_ = false;
      }
    }
  }
  // Valid to its end and holding at least one multi-byte sequence.
  bool utf8() const { return valide_ && attendus_ == 0 && multi_; }

 private:
  bool valide_ = true;
  bool multi_ = false;
  int attendus_ = 0;
  unsigned char min_ = 0x80, max_ = 0xBF;
};

}  // namespace

Encodage encodage_de(const QByteArray& octets) {
  if (marque_utf8(octets)) return Encodage::Utf8;
  ValideurUtf8 v;
  v.ajoute(octets.constData(), octets.size());
  return v.utf8() ? Encodage::Utf8 : Encodage::Windows1252;
}

QString decode_texte(const QByteArray& octets) {
  if (encodage_de(octets) == Encodage::Utf8) {
    const qsizetype debut = marque_utf8(octets) ? 3 : 0;
    return QString::fromUtf8(octets.constData() + debut, octets.size() - debut);
  }
  QString r;
  decode_cp1252_dans(octets.constData(), octets.size(), r);
  return r;
}

bool TexteEnMemoire::suivant(QString& morceau) {
  if (donne_) return false;
  donne_ = true;
  morceau = std::move(texte_);
  // A moved-from string has no promised content, so it is emptied explicitly.
  texte_ = QString();
  return !morceau.isEmpty();
}

FichierEntrant::FichierEntrant(const QString& p) : f_(chemin(p)), utf8_(QStringDecoder::Utf8) {
  if (!QFileInfo(f_.fileName()).isFile() || !f_.open(QIODevice::ReadOnly)) return;
  ouvert_ = true;
  // The first pass: the encoding of the whole file.
  ValideurUtf8 v;
  QByteArray debut;
  tampon_.resize(kMorceau);
  for (;;) {
    const qint64 n = f_.read(tampon_.data(), kMorceau);
    if (n < 0) {
      erreur_ = true;
      return;
    }
    if (n == 0) break;
    // A read may return fewer than three bytes, so the mark is gathered over as many reads as it
    // takes.
    if (debut.size() < 3) debut += QByteArray(tampon_.constData(), std::min<qint64>(n, 3 - debut.size()));
    v.ajoute(tampon_.constData(), n);
  }
  if (marque_utf8(debut) || v.utf8()) encodage_ = Encodage::Utf8;
  if (!f_.seek(marque_utf8(debut) ? 3 : 0)) erreur_ = true;
}

bool FichierEntrant::suivant(QString& morceau) {
  if (!ouvert_ || erreur_) return false;
  const qint64 n = f_.read(tampon_.data(), kMorceau);
  if (n < 0) erreur_ = true;
  if (n <= 0) return false;
  if (encodage_ == Encodage::Utf8) {
    morceau.resize(n);
    // utf8_ remembers a sequence cut at the end of a piece and completes it with the next, so
    // pieces must go through this one decoder in order.
    QChar* fin = utf8_.appendToBuffer(morceau.data(), QByteArrayView(tampon_.constData(), n));
    morceau.resize(fin - morceau.constData());
  } else
    decode_cp1252_dans(tampon_.constData(), n, morceau);
  return true;
}

QString lit_texte(const QString& p, bool* ok) {
  QFile f(chemin(p));
  const bool ouvert = QFileInfo(f.fileName()).isFile() && f.open(QIODevice::ReadOnly);
  if (ok) *ok = ouvert;
  if (!ouvert) return QString();
  return decode_texte(f.readAll());
}

}  // namespace fichiers
