// Bases as another program leaves them, against every operation that reads or writes them. For each fault
// another program may leave (a table rebuilt with its columns in another order, a column added, an index
// dropped, a REPLACE, values stored as bytes that are not text, a BLOB), in the base where it may be, each
// operation on that base either gives the same result, value for value by column name, as on the sound
// base, or is refused naming the file and the cause, with nothing written.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDirIterator>
#include <functional>

#include "administration/entraide.h"
#include "administration/export_mere.h"
#include "administration/import_mere.h"
#include "administration/transferts.h"
#include "commun/ecrivains_etrangers.h"
#include "controles/coherence.h"
#include "corrections/deplacements.h"
#include "corrections/moulinette.h"
#include "corrections/retypage.h"
#include "demarrage/banc.h"
#include "demarrage/progression_journal.h"
#include "impression/tirage.h"
#include "plateforme/imprimante/printer.h"
#include "plateforme/texte/litteral.h"
#include "revision/maintenance.h"
#include "revision/passe.h"
#include "revision/revue.h"
#include "saisie/copie_travail.h"

namespace {

// Builds one sound program folder per fault, then runs each operation that touches the faulty base
// twice on fresh copies of it: once with the sound twin of the fault, once with the fault itself.
// `operations()` and `fautes()` are the two tables, and the parameterised test crosses them
// through the `Bases` bits. `lance` makes a copy, changes one file, runs the operation and reads
// the bases before and after with `contenu`. The twin's run gives the expected words and values,
// so no expected result is written by hand. These paths are relative to the folder, and serve both
// to reach a file and to look for its name in a refusal.
const QString kLocale = QStringLiteral("bdd/releves.mdb");
const QString kGenerale = QStringLiteral("bdd-gen/Hvienne.mdb");
const QString kEntraide = QStringLiteral("bdd/87000.mdb");
const QString kExport = QStringLiteral("export/releves87.mdb");

// ---------------------------------------------------------------------------------------------------------------
// The sound folder every run starts from.

void acte(Database& b, const char* clef, const char* date, std::initializer_list<std::pair<int, const char*>> personnes,
          const Colonnes& autres = {}) {
  const QString c = QString::fromLatin1(clef);
  // An act of 87000 is held for another commune, so its lieueven is 87085 and not the start of its
  // own key; the act 87001 B17700001 simply gets 87001.
  ActeEssai a(c,
              fusion({{"dateacte", Value(QString::fromLatin1(date))},
                      {"jev", Value(0)},
                      {"lieueven", Value(c.startsWith(QLatin1String("87000")) ? QStringLiteral("87085") : c.left(5))},
                      {"notes", Value(QStringLiteral("Notes de ") + c)},
                      {"releveurs", Value(QStringLiteral("87085 BN1780-1790"))}},
                     autres));
  // The role's parity settles first name and sex: role 1 is Jean, M, and role 36 is Marie, F.
  // Hence the buried person of role 4 is a Marie here, while the import file and the REPLACE fault
  // bring a Jean under the same ref.
  for (const auto& [role, nom] : personnes)
    a.personne(role, fusion(ActeEssai::codes_nuls(), {{"nom", Value(S(nom))},
                                                      {"prenom", Value(role % 2 ? S("Jean") : S("Marie"))},
                                                      {"sexe", Value(role % 2 ? S("M") : S("F"))},
                                                      {"comment", Value(S("vu à l'église"))}}));
  a.ecris(b);
}

// The local base of commune 87085 (an act marked for verification, a baptism and a burial after 1792 for the
// retyping), the Haute-Vienne general base holding commune 87001, the mutual-help base 87000 holding two acts
// of 87085, and the mother base's files of commune 87085 waiting in import/.
void construit(const QString& dossier) {
  // The empty base goes into basevide/ before the folder is prepared. `QFile::copy` neither
  // creates a directory nor overwrites a file, so after the preparation bdd/ and bdd-gen/ must
  // exist and must not yet hold the three bases copied below.
  QDir().mkpath(dossier + QStringLiteral("basevide"));
  ASSERT_TRUE(QFile::copy(modele_vide(), dossier + QStringLiteral("basevide/releves.mdb")));
  QString erreur;
  ASSERT_TRUE(demarrage::prepare_dossier_programme(fichiers::DossierProgramme(dossier), &erreur));
  for (const QString& f : {kLocale, kGenerale, kEntraide}) {
    ASSERT_TRUE(QFile::copy(modele_vide(), dossier + f));
    // `QFile::copy` carries the permissions of its source over to the copy, so a read-only model
    // would give bases that cannot be filled.
    QFile(dossier + f).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  }
  {
    auto b = Database::open(dossier + kLocale);
    acte(*b, "87085 B17800001", "12/05/1780", {{1, "MARTIN"}, {2, "LEROUX"}, {3, "MARTIN"}, {36, "BERNARD"}},
         {{"actif", Value(QStringLiteral("P"))}});
    acte(*b, "87085 B17950001", "03/02/1795", {{1, "DUPONT"}, {3, "DUPONT"}});
    acte(*b, "87085 M17810001", "14/05/1781", {{5, "MARTIN"}, {6, "LEROUX"}, {12, "BERNARD"}, {13, "FAURE"}});
    acte(*b, "87085 S17810001", "10/10/1781", {{4, "BERNARD"}});
    acte(*b, "87085 S17960001", "04/03/1796", {{4, "FAURE"}});
    // Ref is the very value that `acte` writes in the releveurs column of the acts, and that the
    // lines of actes.csv carry.
    ligne(*b, QStringLiteral("releveurs"),
          {{"Ref", Value(QStringLiteral("87085 BN1780-1790"))}, {"commune", Value(QStringLiteral("87085"))}});
    b->close();
  }
  {
    auto g = Database::open(dossier + kGenerale);
    acte(*g, "87001 B17700001", "02/02/1770", {{1, "MARTIN"}, {3, "MARTIN"}});
    acte(*g, "87001 S17700001", "03/03/1770", {{4, "MARTIN"}});
    g->close();
  }
  {
    auto e = Database::open(dossier + kEntraide);
    acte(*e, "87000 B17890001", "05/05/1789", {{1, "PEYRAT"}, {3, "PEYRAT"}});
    acte(*e, "87000 M17890001", "06/06/1789", {{5, "PEYRAT"}, {6, "MARTIN"}});
    e->close();
  }
  QDir().mkpath(dossier + QStringLiteral("import"));
  // Both lines name acts the local base already holds, B17800001 and S17810001, so the import
  // meets existing keys. The second field of individus.csv ties a person to the act, and the first
  // is that key followed by the role: 87085 B17800001 and 3 give 87085 B178000013.
  for (const auto& [nom, texte] :
       {std::pair{"actes.csv",
                  "87085;B;1780;1;12/05/1780;;0;N;;;;87085;;Notes;vu;;87085 BN1780-1790;\r\n"
                  "87085;S;1781;1;10/10/1781;;0;N;;;;87085;;;;;87085 BN1780-1790;O\r\n"},
        std::pair{"individus.csv",
                  "87085 B178000013;87085 B17800001;3;;MARTIN;Jean;;;;M;;;;0;0;;;0;;;0;;0;;0;;;\"\"\r\n"
                  "87085 S178100014;87085 S17810001;4;;BERNARD;Jean;;;;M;;;;0;0;;;0;;;0;;0;;0;;;\"vu\"\r\n"}}) {
    QFile f(dossier + QStringLiteral("import/") + QString::fromLatin1(nom));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texte);
  }
}

// ---------------------------------------------------------------------------------------------------------------
// What a run leaves.

// Every act and person of each base and of the file for the mother base, as the program reads them: each
// value named by its column (the schema's columns only, whatever their order in the file), in key order.
QStringList contenu(const QString& dossier) {
  QStringList r;
  for (const QString& f : {kLocale, kGenerale, kEntraide, kExport}) {
    // A file that is not there leaves no "==" line, so a base or an export that appears or
    // vanishes during an operation shows as a difference between two lists.
    if (!QFile::exists(dossier + f)) continue;
    r << QStringLiteral("== ") + f;
    sqlite3* db = nullptr;
    // Read through sqlite3 itself and not through `Database`, so that the check does not depend on
    // the layer under test, and read-only, so that looking changes nothing.
    sqlite3_open_v2(QFile::encodeName(dossier + f).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    for (const QString& table : {QStringLiteral("actes"), QStringLiteral("individus")}) {
      QStringList colonnes;
      for (const FieldDef& c : demarrage::table_du_schema(table)->colonnes) colonnes << c.name;
      // The file for the mother base holds the schema's columns, in its order, and nothing else.
      if (f == kExport)
        r << etranger::lit(dossier + f, QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(table))
                 .join(QLatin1Char(','));
      // The columns are asked for by name and the sort is on the first one asked for, not the
      // first one in the file: a table rebuilt in another order therefore gives the same lines as
      // the sound one.
      const QByteArray sql =
          ("SELECT \"" + colonnes.join(QStringLiteral("\", \"")) + "\" FROM " + table + " ORDER BY 1").toUtf8();
      // When the statement cannot be prepared, `s` stays null: the failure is recorded, the loop
      // is passed over and `sqlite3_finalize` accepts the null.
      sqlite3_stmt* s = nullptr;
      EXPECT_EQ(sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr), SQLITE_OK)
          << f.toStdString() << " " << sql.toStdString();
      while (s && sqlite3_step(s) == SQLITE_ROW) {
        QString l;
        for (int i = 0; i < colonnes.size(); ++i) {
          // The text is asked for before its length, so that the length is that of the converted
          // text. SQLite hands a BLOB's bytes over as they are, so a BLOB and a text with the same
          // bytes read alike; a number reads as its digits. The storage class is thus not
          // compared, only the value.
          const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
          // Bytes that are not UTF-8 become U+FFFD here, which lets the faulty base and its twin
          // be compared. A NULL is written "<nul>" to keep it apart from an empty text.
          l += colonnes[i] + QLatin1Char('=') +
               (t ? QString::fromUtf8(t, sqlite3_column_bytes(s, i)) : QStringLiteral("<nul>")) + QLatin1Char('|');
        }
        r << l;
      }
      sqlite3_finalize(s);
    }
    sqlite3_close_v2(db);
  }
  return r;
}

// What an operation said: refused (or failed, nothing kept) and its words, the program folder written
// "<dossier>"; for a report, what it wrote.
struct Issue {
  bool refusee = false;
  QString texte;
};

// The program on a bench folder of its own, with a printer that records. A fresh one is made for
// each run, so that no open base, window or printed item passes from one run to the next.
struct Programme : Banc {
  Programme() : Banc(false), imprimantes(nullptr, dossier(QStringLiteral("export"))) {
    // Each backend made for a print run shares the one list `imprime`, so the printed items can
    // still be read once the backend is gone.
    imprimantes.add(impression::kImprimantePdf, [this] {
      auto r = std::make_unique<RecordingBackend>();
      r->items = imprime;
      return r;
    });
    app.setService<Printers>(&imprimantes);
    demarrage::enregistre_fenetres(app, m);
  }
  // The program's bases as the administration window has them.
  void ouvre() {
    m.ouvre_base_releves();
    m.base_generale = Database::open(m.chemin(kGenerale), Database::Access::ReadOnly);
  }
  // An operation as the program runs a user action; an error that leaves it is a failure.
  Issue action(const std::function<Issue()>& f) {
    // The exception is caught inside the callback, so its words reach the `Issue` before
    // `app.action` could deal with it. `r` is captured by reference and read right after, which
    // needs the callback to have run by the time `app.action` returns.
    Issue r;
    app.action([&] {
      try {
        r = f();
      } catch (const std::exception& e) {
        r = {true, QString::fromUtf8(e.what())};
      }
    });
    return r;
  }
  // The message is kept on success too, so the test also compares what an operation says when it
  // has done its work.
  static Issue de(const demarrage::IssuePasse& i) { return {!i.faite(), i.message}; }

  Printers imprimantes;
  std::shared_ptr<std::vector<RecordingBackend::Item>> imprime =
      std::make_shared<std::vector<RecordingBackend::Item>>();
  revision::ProgressionMuette p;
};

// ---------------------------------------------------------------------------------------------------------------
// The operations, on the bases they read or write.

enum Bases { locale = 1, generale = 2, entraide = 4 };

// `nom` appears in the trace of a failure. `fait` receives a program whose folder already carries
// the change, and opens the bases itself; `lance` closes them afterwards.
struct Operation {
  const char* nom;
  int bases;  // those it reads or writes
  std::function<Issue(Programme&)> fait;
};

// `depose_acte` and `reprend_acte` take a line of a list and not a key. The line is made by the
// administration's own `ligne_situation` from the key and the date stored in that base.
QString ligne_de(Database& b, const QString& clef) {
  return administration::ligne_situation(
      b, clef, b.scalar(QStringLiteral("SELECT dateacte FROM actes WHERE clef = ?"), {Value(clef)}).toString());
}

// Built once and shared by every fault. The lambdas capture nothing: all that a run changes lives
// in the `Programme` it is given.
const std::vector<Operation>& operations() {
  using namespace administration;
  static const std::vector<Operation> o = {
      {"start", locale | generale,
       [](Programme& x) {
         // The main window opens the bases here, so `ouvre` is not called, and a refusal is read
         // from `probleme_base` instead of coming from an exception.
         x.app.action([&] { x.app.form<Fprinc>().Show(); });
         return Issue{!x.m.probleme_base.isEmpty(), x.m.probleme_base};
       }},
      {"entry: an act resumed and stored", locale,
       [](Programme& x) {
         x.ouvre();
         return x.action([&] {
           saisie::CopieTravail t(saisie::SourcesSaisie::du_module(x.m));
           t.charge(QStringLiteral("87085 M17810001"));
           // Alters the work copy between loading and storing, in place of typing in the entry
           // window, so that `range` has a changed value to carry back.
           x.m.base_en_cours->execute(QStringLiteral("UPDATE transactes SET notes = 'corrigées'"));
           const bool range = t.range();
           t.vide();
           return Issue{!range, QString()};
         });
       }},
      {"extraction from the general base", locale | generale,
       [](Programme& x) {
         x.ouvre();
         return x.action([&] { return Programme::de(extraction(x.m, S("Aixe-sur-Vienne  87001"), x.p)); });
       }},
      {"addition to the general base", locale | generale,
       [](Programme& x) {
         x.ouvre();
         return x.action([&] { return Programme::de(ajout(x.m, x.p)); });
       }},
      {"\"--->\"", locale | entraide,
       [](Programme& x) {
         x.ouvre();
         return x.action([&] {
           return Programme::de(depose_acte(x.m, QStringLiteral("87085"),
                                            ligne_de(*x.m.base_en_cours, QStringLiteral("87085 M17810001"))));
         });
       }},
      {"\"<---\"", locale | entraide,
       [](Programme& x) {
         x.ouvre();
         return x.action([&] {
           // The line is read through a connection of its own, closed before the act is taken
           // back, so that this reading does not hold the mutual-help base open during the move.
           auto e = Database::open(x.m.chemin(kEntraide), Database::Access::ReadOnly);
           const QString ligne = ligne_de(*e, QStringLiteral("87000 M17890001"));
           e->close();
           return Programme::de(reprend_acte(x.m, QStringLiteral("87085"), ligne));
         });
       }},
      {"marked acts to 87000", locale | entraide,
       [](Programme& x) {
         x.ouvre();
         return x.action([&] { return Programme::de(corrections::deplace_actes_marques(x.m, QStringLiteral("87"))); });
       }},
      {"retyping", locale,
       [](Programme& x) {
         x.ouvre();
         return x.action([&] { return Programme::de(corrections::retypage_par_date(x.m, x.p)); });
       }},
      {"renumbering", locale,
       [](Programme& x) {
         x.ouvre();
         // Opens a gap for the pass to close: number 1 becomes 7 in both the key and numero. The
         // persons must follow in the next statement, in codacte and in ref, or they would belong
         // to no act; the father of role 3 is not special, his ref too is the key followed by the
         // role.
         x.m.base_en_cours->execute(
             QStringLiteral("UPDATE actes SET clef = '87085 B17800007', numero = 7 WHERE clef "
                            "= '87085 B17800001'"));
         x.m.base_en_cours->execute(
             QStringLiteral("UPDATE individus SET codacte = '87085 B17800007', ref = "
                            "'87085 B17800007' & typindiv WHERE codacte = '87085 B17800001'"));
         return x.action([&] {
           return Programme::de(revision::execute_passe(x.m, QStringLiteral("renumerotation"),
                                                        [&] { revision::renumerotation_actes(x.m, x.p); }));
         });
       }},
      {"moulinettes", locale,
       [](Programme& x) {
         x.ouvre();
         return x.action([&] { return Programme::de(corrections::moulinettes_diverses(x.m, x.p)); });
       }},
      {"review replacement", locale,
       [](Programme& x) {
         x.ouvre();
         return x.action([&] {
           // Three persons of the local base bear the name: roles 1 and 3 of B17800001 and role 5
           // of M17810001. The number returned becomes the text compared, so a miscount shows even
           // before the bases are read.
           const qint64 n = revision::remplace_valeur(x.m, revision::ColonneRemplacee::Nom, QStringLiteral("MARTIN"),
                                                      QStringLiteral("MARTINEAU"));
           return Issue{false, QString::number(n)};
         });
       }},
      {"export", locale,
       [](Programme& x) {
         x.ouvre();
         return x.action([&] {
           // The path is given with a backslash, while `contenu` looks for the same file as
           // `kExport`, with a slash.
           return Programme::de(exporte_base_mere(x.m, x.p, &x.dialogues,
                                                  {QStringLiteral("export\\releves87.mdb"), QStringLiteral("87")}));
         });
       }},
      {"import", locale | generale,
       [](Programme& x) {
         x.ouvre();
         // The callback answers true whatever losses it is shown, so no run stops to ask.
         return x.action(
             [&] { return Programme::de(importe_base_mere(x.m, x.p, [](const Pertes&, bool) { return true; })); });
       }},
      {"publication", locale,
       [](Programme& x) {
         x.ouvre();
         return x.action([&] {
           impression::TiragePublication t(x.app, x.m, x.imprimantes);
           // The dates take in both baptisms of the local base, those of 1780 and 1795.
           const impression::Issue i =
               t.lance({impression::kBaptemes, QStringLiteral("01/01/1700"), QStringLiteral("31/12/1799"),
                        QStringLiteral("1"), S("Essai"), impression::Option::Totale});
           QString texte;
           // Only the text items are kept, in the order printed: the words of the publication are
           // compared, not their place on the page.
           for (const RecordingBackend::Item& it : *x.imprime)
             if (it.kind == RecordingBackend::Item::Text) texte += it.text + QLatin1Char('\n');
           return Issue{i != impression::Issue::Imprime, texte};
         });
       }},
      {"coherence", locale,
       [](Programme& x) {
         x.ouvre();
         return x.action([&] {
           Form fenetre(x.app, QStringLiteral("F"));
           PrintArea zone(&fenetre, QStringLiteral("Zone"));
           ProgressionJournal journal;
           controles::ControleCoherence c(x.m, zone, QStringLiteral("A"), journal);
           return Issue{false, c.execute() + QLatin1Char('\n') + zone.lines().join(QLatin1Char('\n'))};
         });
       }},
  };
  return o;
}

// ---------------------------------------------------------------------------------------------------------------
// The faults, each with the sound change it stands for (none for a change of shape).

struct Faute {
  // Also the name of the test, so it must be unique and hold only ASCII letters, digits and
  // underscores, as GoogleTest requires.
  const char* nom;
  int base;
  QString fichier;                              // relative to the program folder
  QString cause;                                // what a refusal names besides the file; empty: none expected
  std::function<void(const QString&)> plante;   // on the file
  std::function<void(const QString&)> jumelle;  // the same values written soundly
};

// GoogleTest prints a parameter through this operator; without it a failure would show the raw
// bytes of the structure.
std::ostream& operator<<(std::ostream& os, const Faute& f) { return os << f.nom; }

// The twin of a change of shape: no value differs, so the expected result is that of the untouched
// folder.
void rien(const QString&) {}

// One value written as the sqlite3 shell would: `expression` is SQL.
std::function<void(const QString&)> valeur(const char* table, const char* colonne, const char* cle,
                                           const QString& expression) {
  // The names are captured as pointers, so they must be literals or outlive the closure.
  // `expression` enters the SQL unquoted, as a literal or a CAST, while the key is quoted. A key
  // that matches no row changes nothing and raises no error, so the keys used must be among those
  // `construit` writes.
  return [=](const QString& f) {
    const char* k = QLatin1String(table) == QLatin1String("actes") ? "clef" : "ref";
    etranger::execute(
        f, QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %4 = '%5'")
               .arg(QLatin1String(table), QLatin1String(colonne), expression, QLatin1String(k), QLatin1String(cle)));
  };
}

std::vector<Faute> fautes() {
  // Nothing is touched here: each entry only holds closures, which `lance` calls on the file of
  // its own copy.
  std::vector<Faute> f;
  // A table rebuilt by a database browser, its columns in another order, in each base.
  for (const auto& [nom, base, fichier, table] :
       {std::tuple{"actes_ordre_locale", locale, kLocale, "actes"},
        std::tuple{"individus_ordre_locale", locale, kLocale, "individus"},
        std::tuple{"actes_ordre_generale", generale, kGenerale, "actes"},
        std::tuple{"individus_ordre_generale", generale, kGenerale, "individus"},
        std::tuple{"actes_ordre_entraide", entraide, kEntraide, "actes"},
        std::tuple{"individus_ordre_entraide", entraide, kEntraide, "individus"}})
    f.push_back({nom, base, fichier, QString(),
                 [t = QString::fromLatin1(table)](const QString& x) { etranger::refait(x, t, true); }, rien});
  // The second column is NOT NULL but has a default, so an INSERT that names its columns still
  // succeeds, and no refusal is accepted. An INSERT without column names would fail on the number
  // of values.
  f.push_back({"colonne_ajoutee_locale", locale, kLocale, QString(),
               [](const QString& x) {
                 etranger::execute(x, QStringLiteral("ALTER TABLE actes ADD COLUMN ajout TEXT; ALTER TABLE individus "
                                                     "ADD COLUMN ajout TEXT NOT NULL DEFAULT 'x';"));
               },
               rien});
  // Here a refusal is allowed, and must name the column ajout. An operation that manages without
  // writing to the table may also succeed, and must then give the expected result.
  for (const auto& [base, fichier, nom] : {std::tuple{locale, kLocale, "colonne_exigee_locale"},
                                           std::tuple{entraide, kEntraide, "colonne_exigee_entraide"}})
    f.push_back({nom, base, fichier, QStringLiteral("ajout"),
                 [](const QString& x) { etranger::refait(x, QStringLiteral("individus"), false, true); }, rien});
  // The dot is part of the index name, hence the quotes: bare, it would be read as a schema
  // followed by a name. Without the index SQLite may visit the rows in another order, which shows
  // up any result that leans on an unstated order.
  f.push_back({"index_retire_locale", locale, kLocale, QString(),
               [](const QString& x) { etranger::execute(x, QStringLiteral("DROP INDEX \"individus.codacte\"")); },
               rien});
  // The ref is already in the base, so REPLACE removes the old row and inserts a new one; the
  // columns not listed, such as comment, fall back to their defaults. The twin does the same with
  // a DELETE and an INSERT.
  f.push_back(
      {"replace_locale", locale, kLocale, QString(),
       [](const QString& x) {
         etranger::execute(x, QStringLiteral("REPLACE INTO individus (ref, codacte, typindiv, nom, prenom, sexe) "
                                             "VALUES ('87085 S178100014', '87085 S17810001', 4, 'BERNARDIN', "
                                             "'Jean', 'M')"));
       },
       [](const QString& x) {
         etranger::execute(x, QStringLiteral("DELETE FROM individus WHERE ref = '87085 S178100014'; INSERT INTO "
                                             "individus (ref, codacte, typindiv, nom, prenom, sexe) VALUES "
                                             "('87085 S178100014', '87085 S17810001', 4, 'BERNARDIN', 'Jean', "
                                             "'M')"));
       }});
  // "Mé" then a byte that begins a character and ends the text; the program reads U+FFFD for it.
  f.push_back({"octets_locale", locale, kLocale, QString(),
               [](const QString& x) {
                 // The CAST keeps the bytes unchecked: 4d is "M", c3a9 is "é", and the last c3
                 // stands alone.
                 valeur("actes", "notes", "87085 M17810001", QStringLiteral("CAST(x'4dc3a9c3' AS TEXT)"))(x);
                 valeur("individus", "prenom", "87085 M178100015", QStringLiteral("CAST(x'4dc3a9c3' AS TEXT)"))(x);
               },
               [](const QString& x) {
                 // The twin stores a true U+FFFD, the character that reading the lone byte yields,
                 // so both runs should end with the same values.
                 valeur("actes", "notes", "87085 M17810001", QStringLiteral("'Mé\uFFFD'"))(x);
                 valeur("individus", "prenom", "87085 M178100015", QStringLiteral("'Mé\uFFFD'"))(x);
               }});
  // The bytes are the same on both sides and only the storage class differs. SQLite never finds a
  // BLOB equal to a text, so a comparison made in SQL can part the two where a reading does not.
  f.push_back({"blob_locale", locale, kLocale, QString(),
               valeur("individus", "comment", "87085 B178000011", QStringLiteral("CAST('né à Aixe' AS BLOB)")),
               valeur("individus", "comment", "87085 B178000011", QStringLiteral("'né à Aixe'"))});
  return f;
}

// What one operation gives on the folder `modele` changed by `change`: its words and what the bases hold
// after it, and before it.
struct Resultat {
  Issue issue;
  QStringList avant, apres;
};

Resultat lance(const QString& modele, const Operation& o, const std::function<void(const QString&)>& change,
               const QString& fichier) {
  Programme x;
  const QString d = x.dossier.chemin();
  // `modele` is stripped from the front of each path and the run's own folder put in its place.
  // The value "<dossier>" marks a directory, which must come before the files it holds, since
  // opening a file does not create its directory.
  for (const auto& [p, octets] : instantane(modele)) {
    const QString cible = d + p.mid(modele.size());
    if (octets == "<dossier>") {
      QDir().mkpath(cible);
      continue;
    }
    QFile f(cible);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << cible.toStdString();
    f.write(octets);
  }
  // Done before any base is opened and before `avant` is read: `avant` thus includes the fault,
  // and a refusal is judged against the file as the other program left it.
  change(d + fichier);
  Resultat r;
  r.avant = contenu(d);
  r.issue = o.fait(x);
  x.dialogues.verifie_tout_montre();
  // The windows go first, while the bases they may use are still open; then the bases are closed,
  // so that `apres` reads files the program has finished with. The general base may be null or
  // already closed, according to the operation.
  for (Form* f : x.app.forms()) f->Unload();
  x.m.ferme_base_releves();
  if (x.m.base_generale && x.m.base_generale->isOpen()) x.m.base_generale->close();
  r.apres = contenu(d);
  // Each run has its own temporary folder, so its path would make equal messages differ. Only the
  // folder is replaced: bdd/releves.mdb remains in the text for the test to find.
  r.issue.texte.replace(QDir::cleanPath(d), QStringLiteral("<dossier>"));
  return r;
}

class EcrivainsEtrangers : public ::testing::TestWithParam<Faute> {};

}  // namespace

TEST_P(EcrivainsEtrangers, ChaqueOperationDonneLeMemeResultatOuRefuseEnNommantLaCause) {
  const Faute& faute = GetParam();
  DossierTemporaire sain;
  // Built once for each fault: `lance` copies the folder and never works in it, so the operations
  // do not see one another's writes.
  construit(sain.chemin());
  for (const Operation& o : operations()) {
    // Extraction has the bits 1 and 2, that is 3: with a fault in the mutual-help base, 4, the
    // result is 0 and the pair is skipped.
    if (!(o.bases & faute.base)) continue;
    SCOPED_TRACE(o.nom);
    const Resultat attendu = lance(sain.chemin(), o, faute.jumelle, faute.fichier);
    // A refusal on the sound twin leaves nothing to compare with, so the test for this fault stops
    // here, without the operations that follow.
    ASSERT_FALSE(attendu.issue.refusee) << attendu.issue.texte.toStdString();
    const Resultat r = lance(sain.chemin(), o, faute.plante, faute.fichier);
    // Only a fault with a cause may be refused. With an empty cause a refusal falls through to the
    // checks below and fails there.
    if (r.issue.refusee && !faute.cause.isEmpty()) {
      EXPECT_TRUE(r.issue.texte.contains(faute.fichier) && r.issue.texte.contains(faute.cause))
          << r.issue.texte.toStdString();
      EXPECT_EQ(r.apres, r.avant) << "refused, yet written";
      continue;
    }
    EXPECT_FALSE(r.issue.refusee) << r.issue.texte.toStdString();
    EXPECT_EQ(r.issue.texte, attendu.issue.texte);
    EXPECT_EQ(r.apres, attendu.apres);
  }
}

INSTANTIATE_TEST_SUITE_P(Fautes, EcrivainsEtrangers, ::testing::ValuesIn(fautes()),
                         [](const ::testing::TestParamInfo<Faute>& i) { return std::string(i.param.nom); });
