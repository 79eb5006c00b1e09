#pragma once
// One face of a PDF document: the glyphs its pages use, what each stands for, and the TrueType
// program embedded with only those glyphs. A face without TrueType outlines (CFF, Type 1) gets
// its program made from its outlines: every face the system serves prints.
#include <QByteArray>
#include <QRawFont>
#include <QRectF>
#include <QString>
#include <vector>

class FontePdf {
 public:
  // `face` at any size; `numero` names it in the pages (/F<numero>).
  FontePdf(const QRawFont& face, int numero);
  // The same key for every size of a face, whatever name or style Qt reached it under (the font
  // served, a fallback): one PDF font a face.
  static QString clef(const QRawFont& face);
  // The face has outlines to draw with: not the boxes Qt measures with when no face has a character
  // (or no font is installed), not a bitmap face. It may lack Latin letters.
  static bool dessinable(const QRawFont& face);
  // What a face can serve, judged from its own character map and outlines, never from the writing
  // systems the font database labels its family with (which differ between copies of one face).
  enum class Sorte {
    Aucune,     // no face at all: the boxes Qt draws with when it has none
    Bitmap,     // a face without outlines
    Symboles,   // a symbol character map, or the codes of the letters drawing pictures
    SansLatin,  // outlines, but some Latin letter or digit has no glyph
    Texte,      // draws the Latin letters and the digits: it may serve the body
  };
  static Sorte sorte(const QRawFont& face);
  // A face for body text.
  static bool lettres(const QRawFont& face) { return sorte(face) == Sorte::Texte; }
  // A face with outlines that is no symbol face, whatever letters it lacks: a font asked by name may
  // be drawn by it, the letters it lacks coming from the faces Qt falls back on.
  static bool dessine_du_texte(const QRawFont& face) { return sorte(face) >= Sorte::SansLatin; }
  // The tag before the name of the `numero`-th font of a document: six capitals, its own.
  static QByteArray etiquette(int numero);

  // The face's glyphs have outlines to embed (a bitmap or colour bitmap face has none).
  bool contours() const { return contours_; }
  // Glyph 0, drawn for what no face has, shows nothing of its own (many CFF faces leave it empty).
  bool zero_vide() const { return zero_vide_; }
  // The face itself is bold or italic: a bold or italic font it serves otherwise is synthesised.
  bool gras() const { return gras_; }
  bool italique() const { return italique_; }

  const int numero;
  int objet = 0;  // its Type0 object, from its first use on a page

  // The glyph that draws the UTF-16 unit `c` on its own, without Qt's layout, and that the Unicode
  // map gives back as `c`: a character that the face has, of a script drawn without shaping, that no
  // other character took the glyph of. Negative when `c` needs the layout.
  int direct(QChar c) {
    qint32& d = directs_[c.unicode()];
    if (d == 0) d = cherche(c);
    return d - 1;
  }
  // Marks glyph `g` used, to draw `texte` (empty: a part of a text); true when the Unicode map
  // gives `texte` back for it. The first text a glyph is used for is the one the map keeps; glyph
  // 0, which draws what no face has, stands for nothing, nor does a glyph for a text longer than
  // readers take.
  bool utilise(quint16 g, const QString& texte);
  // The longest text, in UTF-16 units, that readers take for one glyph in the Unicode map: MuPDF
  // ignores a longer one, poppler one of more than 63.
  static constexpr qsizetype kTexteLuMax = 8;
  // The glyph of character `u` in the face, 0 when it has none.
  quint32 glyphe(char32_t u) const;

  // What the document embeds at its end. Sizes in thousandths of an em, y upwards.
  QByteArray programme() const;  // the TrueType font file
  QByteArray nom() const;        // PostScript name
  QRectF boite() const;          // of the glyphs used
  double avance(quint16 g) const {
    if (g >= avances_.size()) avances_.resize(g + 1, -1);
    if (avances_[g] < 0) avances_[g] = cherche_avance(g);
    return avances_[g];
  }
  // The ink of glyph `g`, y downwards from the baseline.
  QRectF encre(quint16 g) const { return brute_.boundingRect(g); }
  double angle() const;  // italic angle, degrees
  double ascendante() const { return brute_.ascent(); }
  double descendante() const { return -brute_.descent(); }
  double capitales() const { return brute_.capHeight(); }
  // Glyphs used, and what the Unicode map gives for each (empty: nothing of its own).
  quint16 glyphes() const { return static_cast<quint16>(utilises_.size()); }
  bool utilise(quint16 g) const { return utilises_[g] != 0; }
  const QString& texte(quint16 g) const { return textes_[g]; }

 private:
  qint32 cherche(QChar c);
  double cherche_avance(quint16 g) const;
  QByteArray sous_ensemble() const;
  QByteArray depuis_contours() const;
  QRawFont brute_;  // at 1000 pixels an em: thousandths of an em
  bool contours_ = true, gras_ = false, italique_ = false, zero_vide_ = true;
  std::vector<qint32> directs_;          // by UTF-16 unit: glyph + 1, -1 none, 0 not looked up yet
  std::vector<char> utilises_;           // by glyph
  std::vector<QString> textes_;          // by glyph: what the Unicode map gives back
  mutable std::vector<double> avances_;  // by glyph, -1 not looked up yet
};
