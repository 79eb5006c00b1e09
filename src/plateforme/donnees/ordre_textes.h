#pragma once
// How queries compare texts, for lists kept in memory in the order a query gives them:
// ORDER BY sorts in French order; GROUP BY and = compare without regard to letter case.
#include <QString>

int compareOrderBy(const QString& a, const QString& b);
int compareNoCase(const QString& a, const QString& b);
