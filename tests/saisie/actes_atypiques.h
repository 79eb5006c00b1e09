#pragma once
// Baptisms whose dates and numbers are not all written as the entry window writes them (another
// program wrote them): the browse set must follow the dates as dates all the same.
#include <QStringList>

#include "demarrage/banc.h"
#include "saisie/defilement.h"

// Written by plain SQL, as another program would.
inline void actes_atypiques(Database& base) {
  base.executeNative(QStringLiteral(
      "INSERT INTO actes (clef, comacte, typeacte, dateacte, numero, actif) VALUES "
      "('87001 B17800001', '87001', 'B', '12/05/1780', 1, NULL), ('87085 B17800001', '87085', 'B', '12/05/1780', 1, "
      "NULL), ('87001 B17800002', '87001', 'B', '20/01/1780', 2, 'P'), ('87001 B17790001', '87001', 'B', "
      "'01/02/1779', 1, NULL), ('87001 B17790003', '87001', 'B', '1/2/1779', 3, NULL), ('87001 B17800009', '87001', "
      "'B', ' 20/01/1780', 1, NULL), ('87002 B17800001', '87002', 'B', '1780-05-12', 1, NULL), ('87001 B17800005', "
      "'87001', 'B', NULL, 5, NULL), ('87001 B17000002', '87001', 'B', 'vers 1700', 2, NULL), ('87001 B17800006', "
      "'87001', 'B', '31/02/1780', 1, NULL), ('87001 B17810007', '87001', 'B', '03/03/1781', NULL, NULL), "
      "('87001 B17810008', '87001', 'B', '03/03/1781', 'sept', NULL), ('87001 B17810009', '87001', 'B', "
      "'03/03/1781', 2.5, NULL), ('87001 B17810001', '87001', 'b', '03/03/1781', 1, NULL), ('87001 B17810002', "
      "'87001', 'B', '03/03/1781', 1, 'D'), ('87001 B17810003', '87001', 'B', '04/03/1781', 1, 'd'), ('87001 "
      "N17800001', '87001', 'N', '01/01/1780', 1, NULL), ('87001 B17900001', '87001', 'B', '01-02-1790', 1, NULL), "
      "('87001 B17790002', '87001', 'B', '01/02/1779', 2, NULL)"));
}

// The browse set of the baptisms above, worked out by hand: the dates read as days (one or two figures
// for the day and the month, blanks around left out, or year-month-day), those that read as none after
// every day; then the number (none, then numbers by value, then texts); then the order written. The
// acts marked "D" or "d" and the other types are left out; a type written "b" is a baptism.
inline const QStringList kOrdreAtypiques = {"87001 B17790001", "87001 B17790002", "87001 B17790003", "87001 B17800009",
                                            "87001 B17800002", "87001 B17800001", "87085 B17800001", "87002 B17800001",
                                            "87001 B17810007", "87001 B17810001", "87001 B17810009", "87001 B17810008",
                                            "87001 B17800006", "87001 B17900001", "87001 B17000002", "87001 B17800005"};

// The browse set as the query of the window's first version gave it.
inline QStringList ordre_de_la_requete(Database& base) {
  QStringList r;
  auto rs = base.openQuery(QStringLiteral("SELECT * FROM actes WHERE typeacte = ? AND (actif Is Null OR actif <> 'D') "
                                          "ORDER BY CDate([dateacte]) Is Null, CDate([dateacte]), numero"),
                           {Value(QStringLiteral("B"))});
  for (; !rs->eof(); rs->moveNext()) r << rs->text(QStringLiteral("clef"));
  return r;
}
