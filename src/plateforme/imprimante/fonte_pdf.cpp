#include "plateforme/imprimante/fonte_pdf.h"

#include <QCryptographicHash>
#include <QPainterPath>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

quint16 u16(const QByteArray& t, qsizetype i) {
  return i >= 0 && i + 2 <= t.size() ? qFromBigEndian<quint16>(reinterpret_cast<const uchar*>(t.constData()) + i) : 0;
}
qint16 s16(const QByteArray& t, qsizetype i) { return static_cast<qint16>(u16(t, i)); }
quint32 u32(const QByteArray& t, qsizetype i) {
  return i >= 0 && i + 4 <= t.size() ? qFromBigEndian<quint32>(reinterpret_cast<const uchar*>(t.constData()) + i) : 0;
}
void met16(QByteArray& t, qsizetype i, quint16 v) { qToBigEndian<quint16>(v, reinterpret_cast<uchar*>(t.data()) + i); }
void ajoute16(QByteArray& t, int v) {
  t += static_cast<char>((v >> 8) & 0xff);
  t += static_cast<char>(v & 0xff);
}
void ajoute32(QByteArray& t, quint32 v) {
  ajoute16(t, static_cast<int>(v >> 16));
  ajoute16(t, static_cast<int>(v & 0xffff));
}

struct Table {
  const char* tag;
  QByteArray donnees;
};

// A TrueType file of the tables given, in tag order.
QByteArray assemble(const std::vector<Table>& tables) {
  const auto n = static_cast<quint16>(tables.size());
  quint16 puissance = 1, log = 0;
  while (puissance * 2 <= n) {
    puissance *= 2;
    ++log;
  }
  QByteArray fichier;
  ajoute32(fichier, 0x00010000);
  ajoute16(fichier, n);
  ajoute16(fichier, puissance * 16);
  ajoute16(fichier, log);
  ajoute16(fichier, n * 16 - puissance * 16);
  const quint32 decalage = 12 + 16u * n;
  QByteArray corps;
  for (const Table& t : tables) {
    QByteArray d4 = t.donnees;
    while (d4.size() % 4) d4 += '\0';
    quint32 somme = 0;
    for (qsizetype i = 0; i < d4.size(); i += 4) somme += u32(d4, i);
    fichier.append(t.tag, 4);
    ajoute32(fichier, somme);
    ajoute32(fichier, decalage + static_cast<quint32>(corps.size()));
    ajoute32(fichier, static_cast<quint32>(t.donnees.size()));
    corps += d4;
  }
  return fichier + corps;
}

// One outline as a TrueType simple glyph, font units y upwards. Cubic curves become quadratic ones
// within half a unit of them.
struct Contours {
  struct Point {
    int x, y;
    bool sur;  // on the curve
  };
  std::vector<std::vector<Point>> contours;

  explicit Contours(const QPainterPath& chemin) {
    QPointF courant;
    auto ajoute = [&](QPointF p, bool sur) {
      if (contours.empty()) contours.emplace_back();
      contours.back().push_back({qRound(p.x()), qRound(-p.y()), sur});
    };
    for (int i = 0; i < chemin.elementCount(); ++i) {
      const QPainterPath::Element e = chemin.elementAt(i);
      if (e.isMoveTo()) contours.emplace_back();
      if (!e.isCurveTo() || i + 2 >= chemin.elementCount()) {
        ajoute(e, true);
        courant = e;
        continue;
      }
      const QPointF a = courant, b = e, c = chemin.elementAt(i + 1), d = chemin.elementAt(i + 2);
      i += 2;
      // The error of one quadratic for a cubic is √3/36 of its third difference, which splitting
      // into n pieces divides by n³.
      const QPointF t3 = d - 3 * c + 3 * b - a;
      const double erreur = std::sqrt(3.0) / 36 * std::hypot(t3.x(), t3.y());
      const int n = std::clamp(static_cast<int>(std::ceil(std::cbrt(erreur / 0.5))), 1, 16);
      auto point = [&](double t) {
        const double u = 1 - t;
        return u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d;
      };
      auto derivee = [&](double t) {
        const double u = 1 - t;
        return 3 * u * u * (b - a) + 6 * u * t * (c - b) + 3 * t * t * (d - c);
      };
      for (int k = 0; k < n; ++k) {
        const double t0 = static_cast<double>(k) / n, t1 = static_cast<double>(k + 1) / n, h = (t1 - t0) / 3;
        const QPointF p0 = point(t0), p3 = point(t1), p1 = p0 + h * derivee(t0), p2 = p3 - h * derivee(t1);
        ajoute((3 * (p1 + p2) - p0 - p3) / 4, false);
        ajoute(p3, true);
      }
      courant = d;
    }
    // A contour is closed by itself: its last point repeating the first goes.
    for (auto& c : contours)
      if (c.size() > 1 && c.back().sur && c.front().sur && c.back().x == c.front().x && c.back().y == c.front().y)
        c.pop_back();
    contours.erase(std::remove_if(contours.begin(), contours.end(), [](const auto& c) { return c.size() < 2; }),
                   contours.end());
  }

  int points() const {
    int n = 0;
    for (const auto& c : contours) n += static_cast<int>(c.size());
    return n;
  }
  QRect boite() const {
    int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
    for (const auto& c : contours)
      for (const Point& p : c) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
      }
    return contours.empty() ? QRect() : QRect(QPoint(x0, y0), QPoint(x1, y1));
  }

  QByteArray glyphe() const {
    QByteArray o;
    if (contours.empty()) return o;
    const QRect b = boite();
    ajoute16(o, static_cast<int>(contours.size()));
    ajoute16(o, b.left());
    ajoute16(o, b.top());
    ajoute16(o, b.right());
    ajoute16(o, b.bottom());
    int fin = -1;
    for (const auto& c : contours) ajoute16(o, fin += static_cast<int>(c.size()));
    ajoute16(o, 0);  // no instructions
    QByteArray drapeaux, xs, ys;
    int x = 0, y = 0;
    // Each delta as a byte and its sign in the flag when it fits, nothing when it is nought.
    auto delta = [](QByteArray& o, int d, quint8 court, quint8 meme, quint8& drapeau) {
      if (d == 0) {
        drapeau |= meme;
      } else if (std::abs(d) < 256) {
        drapeau |= court;
        if (d > 0) drapeau |= meme;
        o += static_cast<char>(std::abs(d));
      } else {
        ajoute16(o, d);
      }
    };
    for (const auto& c : contours)
      for (const Point& p : c) {
        quint8 drapeau = p.sur ? 1 : 0;
        delta(xs, p.x - x, 0x02, 0x10, drapeau);
        delta(ys, p.y - y, 0x04, 0x20, drapeau);
        drapeaux += static_cast<char>(drapeau);
        x = p.x;
        y = p.y;
      }
    o += drapeaux + xs + ys;
    while (o.size() % 4) o += '\0';
    return o;
  }
};

}  // namespace

FontePdf::FontePdf(const QRawFont& face, int n) : numero(n), brute_(face), directs_(65536, 0) {
  brute_.setPixelSize(1000);
  const QByteArray os2 = brute_.fontTable("OS/2"), head = brute_.fontTable("head");
  if (!head.isEmpty()) {
    contours_ = !brute_.fontTable("glyf").isEmpty() || !brute_.fontTable("CFF ").isEmpty() ||
                !brute_.fontTable("CFF2").isEmpty();
    gras_ = os2.size() >= 6 ? u16(os2, 4) >= 600 : (u16(head, 44) & 1) != 0;
    italique_ = (u16(head, 44) & 2) != 0 || (os2.size() >= 64 && (u16(os2, 62) & 0x201) != 0);
  } else {
    // A Type 1 face has no tables: its outlines and its style are read from the face itself.
    const QList<quint32> a = brute_.glyphIndexesForString(QStringLiteral("A"));
    contours_ = !a.isEmpty() && !brute_.pathForGlyph(a.front()).isEmpty();
    const QString style = brute_.styleName().toLower();
    gras_ = style.contains(QLatin1String("bold")) || style.contains(QLatin1String("demi")) ||
            style.contains(QLatin1String("black")) || style.contains(QLatin1String("heavy"));
    italique_ = style.contains(QLatin1String("italic")) || style.contains(QLatin1String("oblique"));
  }
  zero_vide_ = brute_.pathForGlyph(0).isEmpty();
  // A glyph shared by several characters (the blank and the no-break space) reads as the plain one.
  for (char16_t c = 0x20; c < 0x7f; ++c) {
    const QChar q(c);
    quint32 g = 0;
    int k = 1;
    if (!brute_.glyphIndexesForChars(&q, 1, &g, &k) || k != 1 || g == 0) continue;
    if (g >= textes_.size()) {
      textes_.resize(g + 1);
      utilises_.resize(g + 1, 0);
    }
    if (textes_[g].isEmpty()) textes_[g] = QString(q);
  }
}

QString FontePdf::clef(const QRawFont& face) {
  // Its own tables tell a face's file apart; a Type 1 face, which has none, by its names.
  const QByteArray head = face.fontTable("head");
  if (!head.isEmpty())
    return QString::fromLatin1(
        QCryptographicHash::hash(head + face.fontTable("name") + face.fontTable("OS/2"), QCryptographicHash::Sha1)
            .toHex());
  return face.familyName() + QLatin1Char('|') + face.styleName();
}

bool FontePdf::dessinable(const QRawFont& face) {
  if (!face.isValid()) return false;
  if (!face.fontTable("head").isEmpty())
    return !face.fontTable("glyf").isEmpty() || !face.fontTable("CFF ").isEmpty() || !face.fontTable("CFF2").isEmpty();
  // No tables: a Type 1 face, a bitmap face, or the boxes Qt draws with when no face has a
  // character, which give every letter one glyph (and have no family: nothing else is asked).
  const QList<quint32> g = face.glyphIndexesForString(QStringLiteral("AB"));
  return g.size() == 2 && g[0] != 0 && g[1] != 0 && g[0] != g[1] && !face.pathForGlyph(g[0]).isEmpty();
}

namespace {

// A character map subtable of the symbol encoding (Microsoft's 3, 0): the face maps the codes of
// letters to pictures of its own.
bool carte_de_symboles(const QByteArray& cmap) {
  const int n = u16(cmap, 2);
  for (int i = 0; i < n; ++i)
    if (u16(cmap, 4 + 8 * i) == 3 && u16(cmap, 6 + 8 * i) == 0) return true;
  return false;
}

}  // namespace

FontePdf::Sorte FontePdf::sorte(const QRawFont& face) {
  if (!face.isValid()) return Sorte::Aucune;
  if (!dessinable(face)) {
    // Qt's boxes, with which it draws when it has no face (the families it lists with no font
    // installed reach them), give every character one glyph; a bitmap face has glyphs of its own.
    const QList<quint32> g = face.glyphIndexesForString(QStringLiteral("AB"));
    const bool boites = face.fontTable("head").isEmpty() && (g.size() != 2 || g[0] == g[1]);
    return boites ? Sorte::Aucune : Sorte::Bitmap;
  }
  if (carte_de_symboles(face.fontTable("cmap"))) return Sorte::Symboles;
  static const QString lettres = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
  const QList<quint32> g = face.glyphIndexesForString(lettres);
  if (g.size() != lettres.size()) return Sorte::SansLatin;
  std::vector<QRectF> boites;
  boites.reserve(static_cast<size_t>(g.size()));
  for (quint32 i : g) {
    const QPainterPath chemin = face.pathForGlyph(i);
    if (i == 0 || chemin.isEmpty()) return Sorte::SansLatin;
    boites.push_back(chemin.boundingRect());
  }
  // Each letter its own glyph, and shaped as a letter: the lower case lower than the capitals, the
  // ascenders above it, the descenders below the baseline (y down). A symbol face whose Unicode map
  // gives its pictures the codes of the letters (the OpenType copies of Dingbats and Standard Symbols)
  // fails this.
  QList<quint32> tries = g;
  std::sort(tries.begin(), tries.end());
  if (std::adjacent_find(tries.begin(), tries.end()) != tries.end()) return Sorte::Symboles;
  auto boite = [&](QChar c) { return boites[static_cast<size_t>(lettres.indexOf(c))]; };
  const double capitales = -boite(QLatin1Char('H')).top();
  double minuscules = 0;
  for (QChar c : QStringLiteral("acemnorsuvwxz")) minuscules = std::max(minuscules, -boite(c).top());
  bool forme = capitales > 0 && minuscules < 0.85 * capitales;
  for (QChar c : QStringLiteral("bdhkl")) forme = forme && -boite(c).top() > 1.1 * minuscules;
  for (QChar c : QStringLiteral("gpqy")) forme = forme && boite(c).bottom() > 0.1 * capitales;
  return forme ? Sorte::Texte : Sorte::Symboles;
}

QByteArray FontePdf::etiquette(int numero) {
  QByteArray e(6, 'A');
  for (int i = 5, n = numero; i >= 0; --i, n /= 26) e[i] = static_cast<char>('A' + n % 26);
  return e;
}

qint32 FontePdf::cherche(QChar c) {
  if (c.isSurrogate()) return -1;
  switch (c.category()) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
      return -1;
    default:
      break;
  }
  switch (c.script()) {
    case QChar::Script_Common:
    case QChar::Script_Latin:
    case QChar::Script_Greek:
    case QChar::Script_Cyrillic:
      break;
    default:
      return -1;
  }
  quint32 g = 0;
  int n = 1;
  if (!brute_.glyphIndexesForChars(&c, 1, &g, &n) || n != 1 || g == 0 || g > 0xffff) return -1;
  return utilise(static_cast<quint16>(g), QString(c)) ? static_cast<qint32>(g) + 1 : -1;
}

bool FontePdf::utilise(quint16 g, const QString& texte) {
  if (g >= utilises_.size()) {
    utilises_.resize(g + 1, 0);
    textes_.resize(g + 1);
  }
  utilises_[g] = 1;
  // Glyph 0 stands for no character.
  if (g == 0 || texte.isEmpty() || texte.size() > kTexteLuMax) return false;
  QString& t = textes_[g];
  if (t.isEmpty()) t = texte;
  return t == texte;
}

quint32 FontePdf::glyphe(char32_t u) const {
  const QList<quint32> g = brute_.glyphIndexesForString(QString::fromUcs4(&u, 1));
  return g.size() == 1 ? g.front() : 0;
}

double FontePdf::cherche_avance(quint16 g) const {
  const quint32 i = g;
  QPointF a;
  if (!brute_.advancesForGlyphIndexes(&i, &a, 1, QRawFont::UseDesignMetrics)) return 0;
  return a.x();
}

QRectF FontePdf::boite() const {
  QRectF b;
  for (quint16 g = 0; g < glyphes(); ++g)
    if (utilises_[g]) {
      const QRectF r = brute_.boundingRect(g);
      if (!r.isEmpty()) b |= QRectF(r.left(), -r.bottom(), r.width(), r.height());
    }
  return b;
}

double FontePdf::angle() const {
  const QByteArray post = brute_.fontTable("post");
  if (post.size() >= 8) return static_cast<qint32>(u32(post, 4)) / 65536.0;
  return brute_.style() == QFont::StyleNormal ? 0 : -12;
}

QByteArray FontePdf::nom() const {
  QByteArray nom;
  const QByteArray noms = brute_.fontTable("name");
  const int nb = u16(noms, 2), chaines = u16(noms, 4);
  for (int i = 0; i < nb && nom.isEmpty(); ++i) {
    const int r = 6 + 12 * i;
    if (u16(noms, r + 6) != 6) continue;
    const int plateforme = u16(noms, r), longueur = u16(noms, r + 8), depart = chaines + u16(noms, r + 10);
    const QByteArray brut = noms.mid(depart, longueur);
    if (plateforme == 3 || plateforme == 0) {
      for (qsizetype k = 0; k + 1 < brut.size(); k += 2) nom += brut[k + 1];
    } else {
      nom = brut;
    }
  }
  if (nom.isEmpty()) nom = (brute_.familyName() + QLatin1Char('-') + brute_.styleName()).toLatin1();
  QByteArray propre;
  for (char c : nom)
    if (c > 32 && c < 127 && !std::strchr("()<>[]{}/%#", c)) propre += c;
  return propre.isEmpty() ? QByteArrayLiteral("Police") : propre;
}

QByteArray FontePdf::programme() const {
  return brute_.fontTable("glyf").isEmpty() ? depuis_contours() : sous_ensemble();
}

// The face's own program with the glyphs used and the parts of the composite ones; the others empty,
// so that glyph numbers stay.
QByteArray FontePdf::sous_ensemble() const {
  const QByteArray head0 = brute_.fontTable("head");
  const QByteArray loca0 = brute_.fontTable("loca");
  const QByteArray glyf0 = brute_.fontTable("glyf");
  const bool longue = s16(head0, 50) == 1;
  const int nombre_glyphes = u16(brute_.fontTable("maxp"), 4);
  auto debut = [&](int g) -> quint32 { return longue ? u32(loca0, 4 * g) : 2u * u16(loca0, 2 * g); };
  std::vector<char> garde(static_cast<size_t>(nombre_glyphes) + 1, 0);
  std::vector<int> a_voir;
  auto prend = [&](int g) {
    if (g < 0 || g >= nombre_glyphes || garde[static_cast<size_t>(g)]) return;
    garde[static_cast<size_t>(g)] = 1;
    a_voir.push_back(g);
  };
  prend(0);
  for (quint16 g = 0; g < glyphes(); ++g)
    if (utilises_[g]) prend(g);
  while (!a_voir.empty()) {
    const int g = a_voir.back();
    a_voir.pop_back();
    const quint32 a = debut(g), b = debut(g + 1);
    if (b <= a + 10 || s16(glyf0, a) >= 0) continue;
    qsizetype i = a + 10;
    for (;;) {
      const quint16 drapeaux = u16(glyf0, i);
      prend(u16(glyf0, i + 2));
      i += 4 + ((drapeaux & 0x0001) ? 4 : 2);
      if (drapeaux & 0x0008)
        i += 2;
      else if (drapeaux & 0x0040)
        i += 4;
      else if (drapeaux & 0x0080)
        i += 8;
      if (!(drapeaux & 0x0020) || i >= b) break;
    }
  }
  QByteArray glyf, loca;
  for (int g = 0; g < nombre_glyphes; ++g) {
    ajoute32(loca, static_cast<quint32>(glyf.size()));
    if (!garde[static_cast<size_t>(g)]) continue;
    const quint32 a = debut(g), b = debut(g + 1);
    if (b > a && b <= static_cast<quint32>(glyf0.size())) glyf += glyf0.mid(a, b - a);
    while (glyf.size() % 4) glyf += '\0';
  }
  ajoute32(loca, static_cast<quint32>(glyf.size()));
  QByteArray head = head0;
  if (head.size() >= 52) met16(head, 50, 1);  // long offsets

  std::vector<Table> tables;
  for (const char* tag : {"cvt ", "fpgm", "glyf", "head", "hhea", "hmtx", "loca", "maxp", "prep"}) {
    QByteArray t = !std::strcmp(tag, "glyf")   ? glyf
                   : !std::strcmp(tag, "loca") ? loca
                   : !std::strcmp(tag, "head") ? head
                                               : brute_.fontTable(tag);
    if (!t.isEmpty()) tables.push_back({tag, t});
  }
  return assemble(tables);
}

// A TrueType program of the glyphs used, from their outlines as the system draws them, at a
// thousand units an em.
QByteArray FontePdf::depuis_contours() const {
  const int n = glyphes();
  QByteArray glyf, loca, hmtx;
  int points = 0, contours = 0, avance_max = 0, gauche_min = 0, droite_min = 0, etendue_max = 0;
  QRect boite;
  for (int g = 0; g < n; ++g) {
    ajoute32(loca, static_cast<quint32>(glyf.size()));
    const int avance = qRound(this->avance(static_cast<quint16>(g)));
    int gauche = 0;
    if (utilises_[static_cast<size_t>(g)]) {
      const Contours c(brute_.pathForGlyph(static_cast<quint32>(g)));
      glyf += c.glyphe();
      if (!c.contours.empty()) {
        const QRect b = c.boite();
        gauche = b.left();
        boite |= b;
        points = std::max(points, c.points());
        contours = std::max(contours, static_cast<int>(c.contours.size()));
        gauche_min = std::min(gauche_min, b.left());
        droite_min = std::min(droite_min, avance - b.right());
        etendue_max = std::max(etendue_max, b.right());
      }
    }
    avance_max = std::max(avance_max, avance);
    ajoute16(hmtx, std::max(avance, 0));
    ajoute16(hmtx, gauche);
  }
  ajoute32(loca, static_cast<quint32>(glyf.size()));

  QByteArray head;
  ajoute32(head, 0x00010000);    // version
  ajoute32(head, 0x00010000);    // font revision
  ajoute32(head, 0);             // checksum adjustment
  ajoute32(head, 0x5F0F3CF5);    // magic number
  ajoute16(head, 0x0001);        // baseline at y = 0
  ajoute16(head, 1000);          // units an em
  head += QByteArray(16, '\0');  // created, modified
  ajoute16(head, boite.left());
  ajoute16(head, boite.top());
  ajoute16(head, boite.right());
  ajoute16(head, boite.bottom());
  ajoute16(head, (brute_.weight() >= QFont::Bold ? 1 : 0) | (brute_.style() != QFont::StyleNormal ? 2 : 0));
  ajoute16(head, 8);  // smallest readable size
  ajoute16(head, 2);  // direction hint
  ajoute16(head, 1);  // long offsets
  ajoute16(head, 0);

  QByteArray hhea;
  ajoute32(hhea, 0x00010000);
  ajoute16(hhea, qRound(brute_.ascent()));
  ajoute16(hhea, -qRound(brute_.descent()));
  ajoute16(hhea, qRound(brute_.leading()));
  ajoute16(hhea, avance_max);
  ajoute16(hhea, gauche_min);
  ajoute16(hhea, droite_min);
  ajoute16(hhea, etendue_max);
  ajoute16(hhea, 1);  // caret upright
  ajoute16(hhea, 0);
  ajoute16(hhea, 0);
  hhea += QByteArray(8, '\0');
  ajoute16(hhea, 0);
  ajoute16(hhea, n);

  QByteArray maxp;
  ajoute32(maxp, 0x00010000);
  ajoute16(maxp, n);
  ajoute16(maxp, points);
  ajoute16(maxp, contours);
  ajoute16(maxp, 0);
  ajoute16(maxp, 0);
  ajoute16(maxp, 2);  // zones
  maxp += QByteArray(16, '\0');

  return assemble({{"glyf", glyf}, {"head", head}, {"hhea", hhea}, {"hmtx", hmtx}, {"loca", loca}, {"maxp", maxp}});
}
