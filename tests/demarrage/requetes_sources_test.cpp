// Every Jet statement written in the program's sources is translated and prepared against the
// template's schema. The statements are found in the sources themselves (string literals that begin a
// statement, adjacent literals joined), so that the windows of every subsystem are covered as they come.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include "commun/dossier_temp.h"
#include "demarrage/modele_base.h"
#include "demarrage/noms_portes.h"
#include "demarrage/tables_actes.h"
#include "plateforme/donnees/database.h"

namespace {

struct Instruction {
  QString fichier;  // relative to src/
  int ligne = 0;
  QString texte;
};

// The string literals of a C++ source, adjacent ones joined as the compiler joins them; comments and
// character literals skipped.
std::vector<Instruction> litteraux(const QString& fichier, const QString& s) {
  std::vector<Instruction> r;
  const qsizetype n = s.size();
  int ligne = 1;
  bool enCours = false;  // a literal was just read: the next one, with only blanks between, is joined
  Instruction courant;
  auto termine = [&] {
    if (enCours) r.push_back(courant);
    enCours = false;
  };
  qsizetype i = 0;
  while (i < n) {
    const QChar c = s[i];
    if (c == QLatin1Char('\n')) {
      ++ligne;
      ++i;
      continue;
    }
    if (c.isSpace()) {
      ++i;
      continue;
    }
    if (c == QLatin1Char('\\') && i + 1 < n && s[i + 1] == QLatin1Char('\n')) {  // a macro's line goes on
      ++ligne;
      i += 2;
      continue;
    }
    if (c == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('/')) {
      while (i < n && s[i] != QLatin1Char('\n')) ++i;
      continue;
    }
    if (c == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) {
      const qsizetype f = s.indexOf(QLatin1String("*/"), i + 2);
      const qsizetype fin = f < 0 ? n : f + 2;
      ligne += int(s.mid(i, fin - i).count(QLatin1Char('\n')));
      i = fin;
      continue;
    }
    if (c == QLatin1Char('"')) {
      QString texte;
      const bool brut = i > 0 && s[i - 1] == QLatin1Char('R');
      if (brut) {  // R"delim( … )delim"
        const qsizetype p = s.indexOf(QLatin1Char('('), i);
        const QString fin = QLatin1Char(')') + s.mid(i + 1, p - i - 1) + QLatin1Char('"');
        const qsizetype f = s.indexOf(fin, p);
        texte = s.mid(p + 1, f - p - 1);
        i = f + fin.size();
      } else {
        ++i;
        while (i < n && s[i] != QLatin1Char('"')) {
          if (s[i] == QLatin1Char('\\') && i + 1 < n) {
            const QChar e = s[i + 1];
            texte += e == QLatin1Char('n') ? QChar('\n') : e == QLatin1Char('t') ? QChar('\t') : e;
            i += 2;
            continue;
          }
          texte += s[i++];
        }
        ++i;
      }
      if (!enCours) courant = {fichier, ligne, QString()};
      courant.texte += texte;
      ligne += int(texte.count(QLatin1Char('\n')));
      enCours = true;
      continue;
    }
    // Anything else ends a run of adjacent literals; a raw string's R and prefixes (u8, L) are letters.
    if (c == QLatin1Char('\'') && !(i > 0 && s[i - 1].isLetterOrNumber())) {
      termine();
      ++i;
      while (i < n && s[i] != QLatin1Char('\'')) i += s[i] == QLatin1Char('\\') ? 2 : 1;
      ++i;
      continue;
    }
    if (c.isLetterOrNumber() && i + 1 < n && s[i + 1] == QLatin1Char('"') &&
        (c == QLatin1Char('R') || c == QLatin1Char('L') || c == QLatin1Char('8'))) {
      ++i;
      continue;
    }
    termine();
    ++i;
  }
  termine();
  return r;
}

// A literal that begins a Jet statement.
bool commenceUneInstruction(const QString& texte) {
  const QString t = texte.trimmed().toUpper();
  for (const char* debut : {"SELECT ", "INSERT INTO ", "UPDATE ", "DELETE ", "DELETE*"})
    if (t.startsWith(QLatin1String(debut))) return true;
  return false;
}

// Statements completed at run time (a condition or a table name added to a fixed beginning, values
// still bound), known one by one: the file, and the literal's beginning. A statement written whole
// is never listed here: when it fails, it is mended.
struct Fragment {
  const char* fichier;
  const char* debut;
  const char* pourquoi;
};
const Fragment fragments[] = {
    {"demarrage/modele_base.cpp", "INSERT INTO %1 (%2) VALUES (%3)", "the template's rows, table by table"},
    {"libelle/composeur.cpp", "SELECT * FROM ", "the persons of the stored or of the working act"},
    {"libelle/composeur.cpp", "SELECT * FROM typindiv WHERE ", "the role order of one column (m, n, b or d)"},
    {"impression/index_alphabetique.cpp", "SELECT * FROM individus WHERE ", "one `ref = ?` per role printed"},
    {"impression/statistiques.cpp", "SELECT Weekday(dateacte) AS Expr1", "the acts chosen, by type and span"},
    {"impression/statistiques.cpp", "SELECT Month(dateacte) AS Expr1", "the acts chosen, by type and span"},
    {"impression/statistiques.cpp", "SELECT Year(dateacte) AS Expr1", "the acts chosen, by type and span"},
    {"impression/statistiques.cpp", "SELECT individus.Prenom, Count(individus.ref)", "the acts chosen"},
    {"impression/tirage.cpp", "SELECT * FROM actes WHERE ", "the act types of the print run"},
    {"controles/prenoms.cpp", "SELECT nom, codacte FROM individus WHERE ", "the first-name column checked"},
    {"controles/prenoms.cpp", "UPDATE individus SET ", "the first-name column checked"},
    {"controles/prenoms.cpp", "SELECT Min(", "the first-name column checked"},
    {"saisie/fsaisie.cpp", "SELECT CDate([dateacte]) AS dateact, individus.Nom, individus.Prenom, individus.codacte",
     "the persons joined to each entry of the search list, by role"},
    {"saisie/fliste.cpp", "SELECT actes.dateacte, individus.Nom, individus.Prenom, individus.Typindiv",
     "the persons joined to each act of the list, by role"},
    {"revision/revue.cpp", "SELECT TOP 1 ", "the first person of a value: the columns and the mode's condition"},
    {"revision/revue.cpp", "SELECT individus.ref, individus.Nom",
     "the bearers of a value on a field without index: the mode's condition"},
    {"revision/revue.cpp", "UPDATE individus SET %1 = ?", "the column replaced and the value's condition"},
    {"revision/revue.cpp", "SELECT Min(%1 COLLATE BINARY) FROM individus WHERE %1 = ?", "the column reviewed"},
    {"revision/revue.cpp", "SELECT Min(%1 COLLATE BINARY), Count(*) FROM individus WHERE %1 <> ''",
     "the column listed"},
    // The engine's own SQL, not Jet's: each act's persons counted through the index of their act.
    {"revision/revue.cpp", "SELECT %1, (SELECT count(*) FROM individus", "the act's text listed"},
    {"revision/revue.cpp", "SELECT DISTINCT %1 FROM %2 WHERE %1 <> ''", "the stored values of the column listed"},
    // The engine's own SQL, not Jet's: it goes through the index of the acts' order.
    {"saisie/defilement.cpp", "SELECT clef, dateacte, ", "the browse set, a seek at a time"},
};

bool fragmentConnu(const Instruction& i) {
  for (const Fragment& f : fragments)
    if (i.fichier == QLatin1String(f.fichier) && i.texte.startsWith(QString::fromUtf8(f.debut))) return true;
  return false;
}

// The literals of every source of the program, by file, in the order written.
std::vector<Instruction> tous_les_litteraux() {
  const QString racine = QStringLiteral(LORVANE_SOURCES) + QLatin1Char('/');
  std::vector<Instruction> r;
  QDirIterator it(racine, {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.inc")}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString chemin = it.next();
    QFile f(chemin);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << chemin.toStdString();
    for (Instruction& i : litteraux(chemin.mid(racine.size()), QString::fromUtf8(f.readAll()))) r.push_back(i);
  }
  return r;
}

// The statements that copy rows by position: an INSERT (or REPLACE) without the list of the columns it
// fills, whether its table is written in the literal or added at run time (the literal ends with INTO and
// the next one of the same file goes on with VALUES or SELECT), or an INSERT that takes a SELECT *.
std::vector<Instruction> copies_par_position(const std::vector<Instruction>& l) {
  static const QRegularExpression sans_liste(
      QStringLiteral(R"(\b(INSERT(\s+OR\s+\w+)?|REPLACE)\s+INTO\s+("[^"]*"|\[[^\]]*\]|[\w%.]+)\s*(VALUES|SELECT)\b)"),
      QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression table_a_venir(QStringLiteral(R"(\b(INSERT(\s+OR\s+\w+)?|REPLACE)\s+INTO\s*$)"),
                                                QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression suite_sans_liste(QStringLiteral(R"(^\s*(VALUES|SELECT)\b)"),
                                                   QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression selection_entiere(
      QStringLiteral(R"(\bINSERT\b.*\bSELECT\s+(\w+\.)?\*)"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
  std::vector<Instruction> r;
  for (size_t k = 0; k < l.size(); ++k) {
    const Instruction& i = l[k];
    const bool suite = k + 1 < l.size() && l[k + 1].fichier == i.fichier;
    if (i.texte.contains(sans_liste) || i.texte.contains(selection_entiere) ||
        (i.texte.contains(table_a_venir) && suite && l[k + 1].texte.contains(suite_sans_liste)))
      r.push_back(i);
  }
  return r;
}

}  // namespace

// Rows go between tables and bases by the names of their columns, never by position: a table that another
// program rebuilt with its columns in another order, or with one more, would receive values in the wrong
// columns, or refuse them. The database layer's own statements are looked at too.
TEST(RequetesDesSources, AucuneCopieDeLignesParPosition) {
  const std::vector<Instruction> l = tous_les_litteraux();
  ASSERT_GT(l.size(), 1000u) << "the sources hold many literals: the scan missed them";
  for (const Instruction& i : copies_par_position(l))
    ADD_FAILURE() << i.fichier.toStdString() << ":" << i.ligne << ": " << i.texte.toStdString();

  // The shapes it finds, as the sources would write them.
  const QString faux = QStringLiteral(
      "b.execute(QStringLiteral(\"INSERT INTO \") + table + QStringLiteral(\" VALUES (\") + marques);\n"
      "QByteArray sql = \"INSERT INTO \" + info->sql + \" VALUES (\";\n"
      "x(\"INSERT INTO individus SELECT * FROM transindividus\");\n"
      "x(\"INSERT INTO actes (clef) SELECT t.* FROM transactes AS t\");\n"
      "x(\"INSERT OR REPLACE INTO [actes] VALUES (?, ?)\");\n"
      "x(\"REPLACE INTO actes SELECT clef FROM transactes\");\n");
  EXPECT_EQ(copies_par_position(litteraux(QStringLiteral("x.cpp"), faux)).size(), 6u);
  const QString juste = QStringLiteral(
      "x(\"INSERT INTO \" + t + \" (\" + colonnes + \") \" + selection);\n"
      "x(\"INSERT INTO actes (clef, comacte) SELECT clef, comacte FROM transactes\");\n"
      "x(\"INSERT INTO %1 (%2) VALUES (%3)\");\n");
  EXPECT_TRUE(copies_par_position(litteraux(QStringLiteral("x.cpp"), juste)).empty());
}

TEST(RequetesDesSources, ChaqueInstructionJetSePrepareSurLeSchemaDuModele) {
  DossierTemporaire dossier;
  auto base = Database::create(dossier("modele.mdb"));
  demarrage::cree_schema(*base, demarrage::lit_schema());
  demarrage::tient_comptes_noms(*base);
  demarrage::tient_table_lue(*base);

  std::vector<Instruction> instructions;
  for (Instruction& i : tous_les_litteraux())
    // The database layer writes SQLite's own statements, not Jet's.
    if (!i.fichier.startsWith(QLatin1String("plateforme/donnees/")) && commenceUneInstruction(i.texte))
      instructions.push_back(i);
  ASSERT_GT(instructions.size(), 20u) << "the sources hold many statements: the scan missed them";

  int preparees = 0;
  for (const Instruction& i : instructions) {
    if (fragmentConnu(i)) continue;
    try {
      base->prepare(i.texte);
      ++preparees;
    } catch (const DbError& e) {
      ADD_FAILURE() << i.fichier.toStdString() << ":" << i.ligne << ": " << i.texte.toStdString() << "\n  "
                    << e.message().toStdString();
    }
  }
  EXPECT_GT(preparees, 20);
  base->close();
}

TEST(RequetesDesSources, LesLitterauxSontLusCommeLeCompilateurLesLit) {
  const QString source = QStringLiteral(
      "// \"SELECT in a comment\"\n"
      "auto a = QStringLiteral(\"SELECT * FROM actes \"\n"
      "  /* between */ \"WHERE clef = ?\"); char q = '\"'; int n = 1'000;\n"
      "auto b = R\"(DELETE * FROM \"x\")\" \"\";\n"
      "x(\"a\\\"b\");\n"
      "#define M \"SELECT a \" \\\n  \"FROM b\"\n");
  const auto l = litteraux(QStringLiteral("x.cpp"), source);
  ASSERT_EQ(l.size(), 4u);
  EXPECT_EQ(l[0].texte, "SELECT * FROM actes WHERE clef = ?");
  EXPECT_EQ(l[0].ligne, 2);
  EXPECT_EQ(l[1].texte, "DELETE * FROM \"x\"");
  EXPECT_EQ(l[1].ligne, 4);
  EXPECT_EQ(l[2].texte, "a\"b");
  EXPECT_EQ(l[3].texte, "SELECT a FROM b");
}
