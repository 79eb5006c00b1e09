#pragma once
// What prints as nothing: the blanks of every kind a pasted or imported text brings.
#include <QStringView>

// `s` holds nothing that prints: only blanks and line ends of any kind (tab, CR, LF, U+2028, NEL,
// no-break and ideographic spaces…), control characters and invisible ones (zero-width space, soft
// hyphen, joiners, direction marks, fillers, variation selectors). An empty text is blank.
bool que_des_blancs(QStringView s);
