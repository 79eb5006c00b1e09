#include "plateforme/texte/blancs.h"

#include <QChar>

namespace {

bool blanc(char32_t u) {
  if (QChar::isSpace(u)) return true;
  switch (QChar::category(u)) {
    case QChar::Other_Control:
    case QChar::Other_Format:  // zero-width space, soft hyphen, joiners, direction marks
      return true;
    default:
      break;
  }
  // The other characters no reader draws: the Hangul fillers, the combining grapheme joiner and
  // the variation selectors.
  return u == 0x034F || u == 0x115F || u == 0x1160 || u == 0x3164 || u == 0xFFA0 || (u >= 0x17B4 && u <= 0x17B5) ||
         (u >= 0x180B && u <= 0x180F) || (u >= 0xFE00 && u <= 0xFE0F) || (u >= 0xE0100 && u <= 0xE01EF);
}

}  // namespace

bool que_des_blancs(QStringView s) {
  for (qsizetype i = 0; i < s.size(); ++i) {
    char32_t u = s[i].unicode();
    if (QChar::isHighSurrogate(u) && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
      u = QChar::surrogateToUcs4(s[i], s[i + 1]);
      ++i;
    }
    if (!blanc(u)) return false;
  }
  return true;
}
