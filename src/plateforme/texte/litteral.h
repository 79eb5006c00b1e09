#pragma once
// The source is UTF-8: a literal with accents read as such, for texts built at run time.
#include <QString>

inline QString S(const char* s) { return QString::fromUtf8(s); }
