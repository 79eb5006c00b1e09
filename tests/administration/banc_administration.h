#pragma once
// What the tests of the administration read back from a base: rows as text, and QString shown
// whole in failures.
#include <gtest/gtest.h>

#include <QStringList>

#include "commun/qstring_gtest.h"
#include "plateforme/donnees/database.h"
#include "plateforme/donnees/recordset.h"

inline QString S(const char* s) { return QString::fromUtf8(s); }

// The rows a query reads, fields joined by "|"; a Null field reads as `nul`.
inline QStringList lignes(Database& b, const QString& sql, const Params& p = {}, const QString& nul = QString()) {
  QStringList r;
  for (auto rs = b.openQuery(sql, p); !rs->eof(); rs->moveNext()) {
    QStringList champs;
    for (int i = 0; i < rs->fieldCount(); ++i) champs << (rs->field(i).isNull() ? nul : rs->field(i).toString());
    r << champs.join(QLatin1Char('|'));
  }
  return r;
}
// The same with a Null field written "<nul>", where it must be told from an empty text.
inline QStringList lignes_nul(Database& b, const QString& sql, const Params& p = {}) {
  return lignes(b, sql, p, QStringLiteral("<nul>"));
}

// Every act and person of a base, whole rows, in key order.
inline QStringList contenu(Database& b) {
  return lignes(b, QStringLiteral("SELECT * FROM actes ORDER BY clef")) +
         lignes(b, QStringLiteral("SELECT * FROM individus ORDER BY ref"));
}
