// The coherence report on screen (the main menu's "Contrôles de cohérence", answered "A") and the
// integrity checks (the administration window's button) on the one-commune base of the given
// number of persons, in administrator mode, each against plain SQLite reading the rows and columns
// the checks read, in the same order, and writing the rows the checks changed (pilote/passes.h),
// best of interleaved runs.
// Usage: bench_controles [persons, default 1000000]
#include <cstdio>
#include <exception>

#include "administration/fmanip.h"
#include "commun/banc.h"
#include "controles/fapercu.h"
#include "demarrage/fmenu.h"
#include "ecran/application_qt.h"
#include "pilote/passes.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ecran::ApplicationQt qt(argc, argv);
  try {
    const qint64 personnes = banc::personnes_demandees(argc, argv);
    const QString source = banc::base_commune(personnes);
    const QStringList tables = {QStringLiteral("actes"), QStringLiteral("individus")};
    pilote::mesure_passe(source, personnes,
                         {"coherence",
                          tables,
                          [](pilote::Session& s) {
                            s.dialogues.saisie = QStringLiteral("A");
                            const banc::Temps t = s.clic(s.menu().Btntests);
                            if (!s.app.isLoaded<Fapercu>() || s.app.form<Fapercu>().Surface.lines().isEmpty())
                              throw std::runtime_error("no coherence report shown");
                            return t;
                          },
                          {"SELECT clef, typeacte, dateacte, jev, dateven FROM actes",
                           "SELECT codacte, datenais, datedeces, Typindiv, Prenom, Nom, ref FROM individus"}});
    pilote::mesure_passe(source, personnes,
                         {"integrite",
                          tables,
                          [](pilote::Session& s) {
                            s.clic(s.menu().Btnlecture);
                            if (!s.app.isLoaded<Fmanip>())
                              throw std::runtime_error("the administration window did not open");
                            const banc::Temps t = s.clic(s.app.form<Fmanip>().Btnintegrite);
                            if (!s.app.isLoaded<Fapercu>()) throw std::runtime_error("no integrity report shown");
                            return t;
                          },
                          {"SELECT rowid, ref, Nom, Prenom, metier, parente, codacte, Typindiv, "
                           "Sexe, domicile, lieunais, lieudeces, origine FROM individus ORDER BY "
                           "ref COLLATE NOCASE",
                           "SELECT clef, comacte, lieueven, typeacte, notaire FROM actes ORDER BY "
                           "clef COLLATE NOCASE"}});
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_controles: %s\n", e.what());
    return 1;
  }
  return 0;
}
