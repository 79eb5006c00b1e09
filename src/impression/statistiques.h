#pragma once
// The statistics of unions that close a publication of the category "Unions": acts by weekday,
// by month and by year, and the first names of grooms and brides.
namespace impression {

struct Contexte;

// Weekdays, months and the heading of the years.
void imprime_statistiques_jours_mois(Contexte& x);
// Years, first names and the last footer.
void imprime_statistiques_annees_prenoms(Contexte& x);

}  // namespace impression
