// The export of the local base for the mother base: the file written into `export`, its acts and
// persons, its emptied tables, its name, the local base emptied after it, and each refusal.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QProcess>
#include <optional>

#include "administration/banc_administration.h"
#include "administration/enregistrement.h"
#include "administration/export_mere.h"
#include "administration/fmanip.h"
#include "commun/autre_programme.h"
#include "commun/ecrivains_etrangers.h"
#include "commun/rangees.h"
#include "commun/sans_droits.h"
#include "controles/lanceurs.h"
#include "demarrage/banc.h"
#include "demarrage/modele_base.h"
#include "libelle/composeur.h"
#include "revision/progression.h"

using namespace administration;

inline void PrintTo(const QStringList& l, std::ostream* os) {
  for (const QString& s : l) *os << "\n  \"" << s.toStdString() << '"';
}

namespace {

// An act dated in the year of its key; a person of it, Jean unless told otherwise.
void acte(Database& b, const QString& clef, const Colonnes& autres = {}) {
  ActeEssai(clef, fusion({{"dateacte", Value(QStringLiteral("12/05/") + clef.mid(7, 4))}, {"jev", Value(0)}}, autres))
      .ecris(b);
}

void personne(Database& b, const QString& clef, int role, const char* nom, const Colonnes& autres = {}) {
  ActeEssai(clef)
      .personne(role, fusion({{"nom", Value(S(nom))}, {"prenom", Value("Jean")}, {"sexe", Value("M")}}, autres))
      .ecris_personnes(b);
}

double compte(Database& b, const QString& table) {
  return b.scalar(QStringLiteral("SELECT count(*) FROM ") + table).toDouble();
}

// What the export showed in its wait window and boxes.
class Journal : public revision::Progression {
 public:
  void ouvre(const QString& titre, const QString& message) override {
    titres << titre;
    messages << message;
  }
  void message(const QString& texte) override { messages << texte; }
  void ferme() override {}
  void information(const QString& texte) override { informations << texte; }
  QStringList titres, messages, informations;
};

const QStringList kTablesVidees = {"lieux",     "metier", "parente",  "aide",    "calrep",    "Dep",
                                   "dertem",    "prenom", "qualite",  "rempl",   "Technique", "texteobs",
                                   "releveurs", "suivi",  "typindiv", "typacte", "idindiv"};

// A program folder with the Haute-Vienne general base and a local base of the commune 87085.
class BancExport : public Banc {
 public:
  BancExport() {
    base_locale();
    copie_modele(QStringLiteral("bdd-gen/Hvienne.mdb"));
    b = ouvre(QStringLiteral("bdd/releves.mdb"));
  }
  // The program started (the département of the local acts ticked) and the administration window.
  Fmanip& fenetre() {
    b->close();
    controles::enregistre_fenetres(app, m);
    administration::enregistre_fenetres(app, m);
    demarre();
    app.action([this] { m.liaisons.montre_manip(); });
    return app.form<Fmanip>();
  }
  void clic(CommandButton& bouton) {
    app.action([&bouton] { bouton.userClick(); });
  }
  // The module's own local base, for the export called without the window.
  Database& base_du_module() {
    b->close();
    m.ouvre_base_releves();
    return *m.base_en_cours;
  }
  // The local base untouched, the export file absent.
  void verifie_rien_change(const QStringList& avant, const QString& fichier = S("export/releves87.mdb")) {
    auto l = ouvre(QStringLiteral("bdd/releves.mdb"));
    EXPECT_EQ(lignes_nul(*l, QStringLiteral("SELECT * FROM actes ORDER BY clef")) +
                  lignes_nul(*l, QStringLiteral("SELECT * FROM individus ORDER BY ref")),
              avant);
    EXPECT_FALSE(QFile::exists(dossier(fichier)));
    // No working folder is left behind.
    EXPECT_TRUE(QDir(dossier(QStringLiteral("export")))
                    .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                    .filter(QStringLiteral("basemere"))
                    .isEmpty());
  }
  QStringList contenu() {
    auto l = ouvre(QStringLiteral("bdd/releves.mdb"));
    return lignes_nul(*l, QStringLiteral("SELECT * FROM actes ORDER BY clef")) +
           lignes_nul(*l, QStringLiteral("SELECT * FROM individus ORDER BY ref"));
  }
  std::shared_ptr<Database> b;
};

}  // namespace

TEST(ExportMere, ValeurDeLActe) {
  struct Cas {
    const char* quoi;
    std::vector<int> roles;
    int notes;        // characters of the act's notes
    int commentaire;  // characters of each person's comment
    int attendu;
  };
  const Cas cas[] = {
      {"two spouses, three witnesses, 60 characters of notes", {5, 6, 12, 13, 14}, 60, 0, 4},
      {"spouses, their parents, three witnesses, 51 characters", {5, 6, 38, 39, 40, 41, 12, 13, 14}, 51, 0, 8},
      {"one witness", {12}, 0, 0, 0},
      {"two witnesses", {12, 13}, 0, 0, 1},
      {"three witnesses", {12, 13, 14}, 0, 0, 1},
      {"twenty witnesses", {12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31}, 0, 0, 10},
      {"texts of exactly 50", {1, 2, 3}, 50, 0, 3},
      {"texts of 51", {1, 2, 3}, 51, 0, 4},
      {"witness comments count towards the texts", {3, 12}, 40, 6, 2},
      {"roles 0 and 48 count nothing, nor their comments", {0, 48, 4}, 45, 3, 1},
      {"roles 11, 32, 47 count", {11, 32, 47}, 0, 0, 3},
  };
  for (const Cas& c : cas) {
    std::vector<PersonnePesee> p;
    for (int r : c.roles) p.push_back({r, Value(QString(c.commentaire, QLatin1Char('c')))});
    EXPECT_EQ(valeur_acte(Value(QString(c.notes, QLatin1Char('n'))), Value(), p), c.attendu) << c.quoi;
  }
  // Empty and missing texts count 0; notes and comment add up.
  EXPECT_EQ(valeur_acte(Value(QString(30, QLatin1Char('n'))), Value(QString(21, QLatin1Char('c'))),
                        {{5, Value()}, {6, Value(QString())}}),
            3);
  EXPECT_EQ(texte_valeur(4), QStringLiteral(" 4"));
  EXPECT_EQ(texte_valeur(12), QStringLiteral(" 12"));
}

TEST(ExportMere, NomDuFichier) {
  BancExport t;
  struct Cas {
    bool creuse, hvienne, correze, c19, c23, c87;
    const char* fichier;
    const char* suffixe;
  };
  const Cas cas[] = {
      {true, true, true, false, true, false, "export\\releves.mdb", ""},
      {true, true, true, false, false, false, "export\\releves.mdb", ""},
      {true, false, false, false, true, false, "export\\releves23.mdb", "23"},
      {false, true, false, true, false, true, "export\\releves19.mdb", "19"},
      {false, true, false, false, true, true, "export\\releves23.mdb", "23"},
      {false, true, false, false, false, true, "export\\releves87.mdb", "87"},
      {true, true, false, false, false, false, "", ""},
  };
  for (const Cas& c : cas) {
    for (const auto& [present, nom] :
         {std::pair{c.creuse, "bdd-gen/Creuse.mdb"}, std::pair{c.hvienne, "bdd-gen/Hvienne.mdb"},
          std::pair{c.correze, "bdd-gen/Correze.mdb"}}) {
      if (present)
        t.copie_modele(QString::fromLatin1(nom));
      else
        QFile::remove(t.dossier(QString::fromLatin1(nom)));
    }
    const DestinationExport d = destination_export(t.m, c.c19, c.c23, c.c87);
    EXPECT_EQ(d.fichier, QString::fromLatin1(c.fichier)) << c.fichier;
    EXPECT_EQ(d.suffixe, QString::fromLatin1(c.suffixe)) << c.fichier;
  }
}

// The whole export through the window: keys, texts, weights, marks, tables, file name, local base.
TEST(ExportMere, ExportComplet) {
  BancExport t;
  Database& b = *t.b;
  // Numbers with gaps, renumbered within type and year.
  acte(b, QStringLiteral("87085 B17800005"),
       {{"notes", Value(S("note; \"citée\"\r\nsuite"))}, {"actif", Value(QStringLiteral("P"))}});
  personne(b, QStringLiteral("87085 B17800005"), domaine::pere_enfant, "Dupont;",
           {{"comment", Value(S("parrain\nabsent"))}});
  personne(b, QStringLiteral("87085 B17800005"), domaine::mere_enfant, "Émile", {{"prenom", Value(S("Marie,"))}});
  personne(b, QStringLiteral("87085 B17800005"), domaine::enfant, "Dupont", {{"age", Value(S(" 3 jours, "))}});
  for (int n = 1; n <= 3; ++n) personne(b, QStringLiteral("87085 B17800005"), domaine::role_temoin(n), "Martin");
  acte(b, QStringLiteral("87085 B17800009"), {{"actif", Value(QStringLiteral("B"))}});
  personne(b, QStringLiteral("87085 B17800009"), domaine::enfant, "Bernard");
  acte(b, QStringLiteral("87085 S17810003"), {{"actif", Value(QString())}});
  personne(b, QStringLiteral("87085 S17810003"), domaine::decede, "Leroux");
  acte(b, QStringLiteral("87085 S17810007"));  // actif missing
  personne(b, QStringLiteral("87085 S17810007"), domaine::decede, "Leroux");
  // A comment act without persons keeps its weight, text and mark.
  acte(b, QStringLiteral("87085 Z17820004"),
       {{"valeuradh", Value(QStringLiteral("x"))},
        {"libacte", Value(S("ancien"))},
        {"actif", Value(S("P"))},
        {"releveurs", Value(S("87085 BN1780-1790"))}});
  ligne(b, QStringLiteral("releveurs"), {{"Ref", Value(S("87085 BN1780-1790"))}, {"commune", Value(S("87085"))}});
  const double communes = compte(b, QStringLiteral("commune"));
  ASSERT_GT(communes, 1);
  // What other programs did to the local base goes no further than it: the acts' table rebuilt with its
  // columns in another order, a column added (one that demands a value among them), a table of their own.
  b.close();
  const QString locale = t.dossier(QStringLiteral("bdd/releves.mdb"));
  etranger::refait(locale, QStringLiteral("actes"), true);
  etranger::refait(locale, QStringLiteral("individus"), false, true);
  etranger::execute(locale, QStringLiteral("ALTER TABLE actes ADD COLUMN note_perso TEXT; UPDATE actes SET "
                                           "note_perso = 'à moi'; CREATE TABLE mes_notes (x TEXT);"));
  t.b = t.ouvre(QStringLiteral("bdd/releves.mdb"));
  // An older export of the same name is replaced.
  QDir().mkpath(t.dossier(QStringLiteral("export")));
  {
    QFile ancien(t.dossier(QStringLiteral("export/releves87.mdb")));
    ASSERT_TRUE(ancien.open(QIODevice::WriteOnly));
    ancien.write("ancien export");
  }

  Fmanip& f = t.fenetre();
  ASSERT_EQ(t.menu().C87.value(), 1);
  EXPECT_EQ(f.Btnbasemere.caption(), S("Mise en forme pour envoi vers base-mère"));
  f.Rel1.setText(QStringLiteral("Quelqu'un"));
  t.dialogues.attend_message(
      S("Export de cette commune terminée, 5 actes exportés. Le fichier de sortie se trouve sur ") +
      t.dossier(QStringLiteral("export")) + S(" et se nomme releves87.mdb"));
  t.clic(f.Btnbasemere);
  t.dialogues.verifie_tout_montre();
  EXPECT_EQ(f.Rel1.text(), QString());

  // The local base is the template again and the window waits for a commune.
  EXPECT_EQ(compte(*t.m.base_en_cours, QStringLiteral("actes")), 0);
  EXPECT_EQ(compte(*t.m.base_en_cours, QStringLiteral("individus")), 0);
  EXPECT_EQ(compte(*t.m.base_en_cours, QStringLiteral("releveurs")), 0);
  EXPECT_EQ(compte(*t.m.base_en_cours, QStringLiteral("commune")), communes);
  EXPECT_EQ(t.m.commune_choisie, QString());
  EXPECT_TRUE(f.Listecom.visible());
  EXPECT_EQ(f.Situbase.text(), QStringLiteral("\r\nAucun acte en base"));

  auto e = t.ouvre(QStringLiteral("export/releves87.mdb"));
  EXPECT_EQ(lignes_nul(*e, QStringLiteral("SELECT clef, numero, actif, valeuradh FROM actes ORDER BY clef")),
            (QStringList{"87085 B17800001|1|O| 4", "87085 B17800002|2|B| 1", "87085 S17810001|1|O| 1",
                         "87085 S17810002|2|<nul>| 1", "87085 Z17820001|1|P|x"}));
  // Notes: the semicolon a comma, line breaks blanks, quotes gone.
  EXPECT_EQ(e->scalar(QStringLiteral("SELECT notes FROM actes WHERE clef = '87085 B17800001'")).toString(),
            S("note, citée  suite"));
  EXPECT_EQ(lignes_nul(*e, QStringLiteral("SELECT ref, codacte, nom, prenom, age, comment FROM individus WHERE codacte "
                                          "= '87085 B17800001' AND typindiv < 4 ORDER BY ref"))
                .join(QLatin1Char('\n'))
                .toStdString(),
            std::string("87085 B178000011|87085 B17800001|Dupont|Jean|<nul>|parrain absent\n"
                        "87085 B178000012|87085 B17800001|Emile|Marie|<nul>|<nul>\n"
                        "87085 B178000013|87085 B17800001|Dupont|Jean|3 jours|<nul>"));
  const QStringList cles = lignes_nul(*e, QStringLiteral("SELECT ref, codacte FROM individus"));
  EXPECT_EQ(cles.size(), 9);
  for (const QString& c : cles) EXPECT_EQ(c.left(15), c.section(QLatin1Char('|'), 1)) << c.toStdString();
  // The act's text for the web site, composed from its persons; the comment act's stays.
  const QString texte =
      e->scalar(QStringLiteral("SELECT libacte FROM actes WHERE clef = '87085 B17800001'")).toString();
  EXPECT_TRUE(texte.contains(QStringLiteral("Martin"))) << texte.toStdString();
  EXPECT_TRUE(texte.contains(QStringLiteral("Emile"))) << texte.toStdString();
  EXPECT_EQ(e->scalar(QStringLiteral("SELECT libacte FROM actes WHERE clef = '87085 Z17820001'")).toString(),
            S("ancien"));
  EXPECT_EQ(e->scalar(QStringLiteral("SELECT releveurs FROM actes WHERE clef = '87085 Z17820001'")).toString(),
            S("87085 BN1780-1790"));
  for (const QString& table : kTablesVidees) EXPECT_EQ(compte(*e, table), 0) << table.toStdString();
  EXPECT_EQ(lignes_nul(*e, QStringLiteral("SELECT code FROM commune")), QStringList{"87085"});
  EXPECT_EQ(compte(*e, QStringLiteral("transactes")), 0);
  // The society's schema and nothing else: its tables with their columns in order, each table's key index
  // ("codelib" besides for lieux), no table of counts, no trigger, no index of the program's own.
  QStringList tables_attendues;
  for (const demarrage::TableSchema& table : demarrage::lit_schema()) {
    tables_attendues << table.nom;
    QStringList colonnes, attendues;
    for (const FieldDef& f : e->fields(table.nom)) colonnes << f.name;
    for (const FieldDef& f : table.colonnes) attendues << f.name;
    EXPECT_EQ(colonnes, attendues) << table.nom.toStdString();
    QStringList index;
    for (const IndexDef& i : e->indexes(table.nom)) index << i.name;
    EXPECT_EQ(index,
              table.nom == QLatin1String("lieux") ? QStringList({"PrimaryKey", "codelib"}) : QStringList{"PrimaryKey"})
        << table.nom.toStdString();
  }
  // A table another program made again comes later in the file: the order of the tables is not the schema's.
  QStringList tables = e->tables();
  tables.sort();
  tables_attendues.sort();
  EXPECT_EQ(tables, tables_attendues);
  sqlite3_stmt* s = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(e->handle(),
                               "SELECT type || ' ' || name FROM sqlite_master WHERE type NOT IN ('table', 'index')", -1,
                               &s, nullptr),
            SQLITE_OK);
  QStringList autres;
  while (sqlite3_step(s) == SQLITE_ROW)
    autres << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
  sqlite3_finalize(s);
  EXPECT_EQ(autres, QStringList());
  e->close();

  // The sqlite3 shell reads it, the schema's columns in order.
  QProcess shell;
  shell.start(QStringLiteral("sqlite3"), {t.dossier(QStringLiteral("export/releves87.mdb")),
                                          QStringLiteral("SELECT name FROM pragma_table_info('actes');"
                                                         "SELECT count(*) FROM actes;")});
  ASSERT_TRUE(shell.waitForFinished(30000));
  EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
  EXPECT_EQ(QString::fromUtf8(shell.readAllStandardOutput()).trimmed().split(QLatin1Char('\n')),
            (QStringList{"clef",   "comacte",   "typeacte", "annee",     "numero",   "dateacte", "heureacte", "jev",
                         "cejour", "dateven",   "heureven", "datecomp",  "lieueven", "notaire",  "notes",     "comment",
                         "photo",  "releveurs", "actif",    "valeuradh", "libacte",  "5"}));
  shell.start(QStringLiteral("sqlite3"), {t.dossier(QStringLiteral("export/releves87.mdb")),
                                          QStringLiteral("SELECT name FROM pragma_table_info('individus');")});
  ASSERT_TRUE(shell.waitForFinished(30000));
  const QStringList colonnes = QString::fromUtf8(shell.readAllStandardOutput()).trimmed().split(QLatin1Char('\n'));
  ASSERT_EQ(colonnes.size(), 28);
  EXPECT_EQ(colonnes.front(), QStringLiteral("ref"));
  EXPECT_EQ(colonnes.back(), QStringLiteral("comment"));
  // Nothing of the work is left in export.
  EXPECT_EQ(QDir(t.dossier(QStringLiteral("export"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList{"releves87.mdb"});
}

// An older export file holding acts that the new one does not bring (a commune exported before, not yet
// sent) is replaced only after a question; "Non" leaves every file as it was. Its act of the commune
// exported again that the new file brings in another version is named too: its older version goes.
TEST(ExportMere, RemplacerUnAncienExportDemande) {
  BancExport t;
  acte(*t.b, QStringLiteral("87085 B17800001"));
  personne(*t.b, QStringLiteral("87085 B17800001"), domaine::enfant, "Dupont");
  t.copie_modele(QStringLiteral("export/releves87.mdb"));
  {
    auto ancien = t.ouvre(QStringLiteral("export/releves87.mdb"));
    for (const char* clef : {"87085 B17800001", "87086 S17900001"}) {
      acte(*ancien, QString::fromLatin1(clef));
      personne(*ancien, QString::fromLatin1(clef), domaine::enfant, "Ancien");
    }
    ancien->close();
  }
  Fmanip& f = t.fenetre();
  std::map<QString, QByteArray> avant;
  for (const char* fichier : {"bdd/releves.mdb", "export/releves87.mdb"})
    avant[QString::fromLatin1(fichier)] = contenu_fichier(t.dossier(QString::fromLatin1(fichier)));
  const QString ancien = t.dossier(QStringLiteral("export/releves87.mdb"));
  const QString question = S("Attention : 1 acte de la commune Linards (87086) n'existe que dans le fichier ") +
                           ancien +
                           S(", et 1 acte de la commune Limoges (87085) est aussi dans la base en cours, mais ses "
                             "modifications n'existent que dans le fichier ") +
                           ancien + S(" : l'export les supprimera définitivement.\r\nVoulez-vous continuer ?");
  t.dialogues.attend_message(question, vbNo);
  t.clic(f.Btnbasemere);
  t.dialogues.verifie_tout_montre();
  EXPECT_EQ(t.dialogues.boites().back().boutonDefaut, 2);
  for (const auto& [fichier, octets] : avant)
    EXPECT_EQ(contenu_fichier(t.dossier(fichier)), octets) << fichier.toStdString();
  EXPECT_EQ(QDir(t.dossier(QStringLiteral("export"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList{"releves87.mdb"});

  t.dialogues.attend_message(question, vbYes);
  t.dialogues.attend_message(S("Export de cette commune terminée, 1 actes exportés."));
  t.clic(f.Btnbasemere);
  t.dialogues.verifie_tout_montre();
  auto e = t.ouvre(QStringLiteral("export/releves87.mdb"));
  EXPECT_EQ(lignes(*e, QStringLiteral("SELECT nom FROM individus")), QStringList{"Dupont"});
}

// The older export file is held from its count to its replacement, the question asked meanwhile: another program
// cannot add an act to it while the question is up, so the question names every act that goes. "Non" leaves
// every file as it was, "Oui" replaces the file.
TEST(ExportMere, LeFichierEstTenuPendantLaQuestion) {
  for (const int reponse : {vbNo, vbYes}) {
    SCOPED_TRACE(reponse == vbYes ? "Oui" : "Non");
    BancExport t;
    acte(*t.b, QStringLiteral("87085 B17800001"));
    personne(*t.b, QStringLiteral("87085 B17800001"), domaine::enfant, "Dupont");
    t.copie_modele(QStringLiteral("export/releves87.mdb"));
    const auto ecrit = [&t](const char* clef) {
      auto ancien = t.ouvre(QStringLiteral("export/releves87.mdb"));
      acte(*ancien, QString::fromLatin1(clef));
      personne(*ancien, QString::fromLatin1(clef), domaine::enfant, "Ancien");
      ancien->close();
    };
    ecrit("87086 S17900001");
    Fmanip& f = t.fenetre();
    const QString ancien = t.dossier(QStringLiteral("export/releves87.mdb"));
    std::map<QString, QByteArray> avant;
    const auto question = [&](const char* combien) {
      const bool un = combien[0] == '1';
      return S("Attention : ") + S(combien) + S(" de la commune Linards (87086) ") +
             (un ? S("n'existe") : S("n'existent")) + S(" que dans le fichier ") + ancien + S(" : l'export ") +
             (un ? S("le") : S("les")) + S(" supprimera définitivement.\r\nVoulez-vous continuer ?");
    };
    t.dialogues.attend_message(question("1 acte"), reponse, [&] {
      EXPECT_TRUE(AutreProgramme(ancien).ecriture_refusee());
      for (const char* fichier : {"bdd/releves.mdb", "export/releves87.mdb"})
        avant[QString::fromLatin1(fichier)] = contenu_fichier(t.dossier(QString::fromLatin1(fichier)));
    });
    if (reponse == vbYes) t.dialogues.attend_message(S("Export de cette commune terminée, 1 actes exportés."));
    t.clic(f.Btnbasemere);
    t.dialogues.verifie_tout_montre();
    if (reponse == vbNo) {
      for (const auto& [fichier, octets] : avant)
        EXPECT_EQ(contenu_fichier(t.dossier(fichier)), octets) << fichier.toStdString();
    } else {
      auto e = t.ouvre(QStringLiteral("export/releves87.mdb"));
      EXPECT_EQ(lignes(*e, QStringLiteral("SELECT nom FROM individus")), QStringList{"Dupont"});
      ASSERT_EQ(t.m.pertes_acceptees.size(), 1u);
      EXPECT_EQ(t.m.pertes_acceptees[0].clefs, QStringList{"87086 S17900001"});
    }
    EXPECT_EQ(
        QDir(t.dossier(QStringLiteral("export"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
        QStringList{"releves87.mdb"});
  }
}

// Each refusal leaves the local base as it was and writes no export file.
TEST(ExportMere, Refus) {
  BancExport t;
  Database& b = *t.b;
  (void)b;
  Fmanip& f = t.fenetre();
  // No act: the start-up ticked no box, the empty base is told first.
  t.dialogues.attend_message(S("Aucun acte en base. Il n'y a rien à exporter vers la base mère!!"));
  t.clic(f.Btnbasemere);
  t.dialogues.verifie_tout_montre();

  Database& l = *t.m.base_en_cours;
  acte(l, QStringLiteral("87085 B17800005"));
  personne(l, QStringLiteral("87085 B17800005"), domaine::enfant, "Dupont");
  // No département box ticked while the three general bases are not all there.
  t.dialogues.attend_message(
      S("Vous devez sélectionner une base départementale pour utiliser cette option du menu!! "
        "Sinon on manipule quoi!!"));
  t.clic(f.Btnbasemere);
  t.dialogues.verifie_tout_montre();
  t.verifie_rien_change(t.contenu());
}

TEST(ExportMere, RefusAvantToutChangement) {
  BancExport t;
  ModulePartage& m = t.m;
  Database& l = t.base_du_module();
  acte(l, QStringLiteral("87085 B17800005"));
  personne(l, QStringLiteral("87085 B17800005"), domaine::enfant, "Dupont");
  const DestinationExport d{QStringLiteral("export\\releves87.mdb"), QStringLiteral("87")};
  Journal j;
  auto exporte = [&] { return exporte_base_mere(m, j, &t.dialogues, d); };

  // An act in edition.
  acte(l, QStringLiteral("87085 B17800006"));
  l.execute(QStringLiteral("INSERT INTO transactes SELECT * FROM actes WHERE clef = '87085 B17800006'"));
  l.execute(QStringLiteral("DELETE * FROM actes WHERE clef = '87085 B17800006'"));
  const QStringList avant = t.contenu();
  ResultatExport r = exporte();
  EXPECT_FALSE(r.faite());
  EXPECT_EQ(r.message,
            S("Vous avez un acte en cours d'édition. Sauvegardez le avant de vouloir déverser vos actes dans "
              "la base totale!!!\r\nL'acte en cours d'édition : Baptême du 12/05/1780, commune Limoges (87085). Il "
              "est repris dans « Saisie des actes » : terminez-le puis « Ranger l'acte »."));
  t.verifie_rien_change(avant);
  l.execute(QStringLiteral("DELETE * FROM transactes"));

  // Two communes.
  acte(l, QStringLiteral("87001 B17800001"));
  r = exporte();
  EXPECT_TRUE(r.message.startsWith(S("Votre base en cours contient deux communes"))) << r.message.toStdString();
  t.verifie_rien_change(t.contenu());
  l.execute(QStringLiteral("DELETE * FROM actes WHERE comacte = '87001'"));

  // The export file cannot take its name (a folder holds it): the local base is not emptied.
  const QStringList garde = t.contenu();
  QDir().mkpath(t.dossier(QStringLiteral("export/releves87.mdb/occupe")));
  r = exporte();
  EXPECT_FALSE(r.faite());
  EXPECT_TRUE(r.message.contains(S("la base en cours n'a pas été modifiée"))) << r.message.toStdString();
  EXPECT_EQ(t.contenu(), garde);
  EXPECT_EQ(QDir(t.dossier(QStringLiteral("export"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList{"releves87.mdb"});
  QDir(t.dossier(QStringLiteral("export/releves87.mdb"))).removeRecursively();

  // Then it goes through; the progress counts the acts with a leading blank.
  r = exporte();
  EXPECT_TRUE(r.faite()) << r.message.toStdString();
  EXPECT_EQ(r.actes, 1);
  EXPECT_TRUE(j.messages.contains(S(" 1 actes exportés vers Internet")));
  EXPECT_TRUE(j.titres.contains(S("Extraction de la commune")));
  EXPECT_EQ(compte(*m.base_en_cours, QStringLiteral("actes")), 0);
  EXPECT_TRUE(QFile::exists(t.dossier(QStringLiteral("export/releves87.mdb"))));
}

// An export folder that cannot be written is named as read-only, and nothing changes.
TEST(ExportMere, DossierEnLectureSeule) {
  BancExport t;
  t.b->close();
  sans_droits::droits_arbre(t.dossier.chemin(), 0777, 0666);
  const QString dossier = t.dossier(QStringLiteral("export"));
  QDir().mkpath(dossier);
  sans_droits::droits(dossier, 0555);
  const QString ecart = sans_droits::dans_un_enfant([&] {
    acte(t.base_du_module(), QStringLiteral("87085 B17800005"));
    Journal j;
    const ResultatExport r =
        exporte_base_mere(t.m, j, &t.dialogues, {QStringLiteral("export\\releves87.mdb"), QStringLiteral("87")});
    return r.message.contains(S("le dossier ") + dossier + S(" est en lecture seule.")) ? QString() : r.message;
  });
  sans_droits::droits_arbre(t.dossier.chemin(), 0755, 0644);
  EXPECT_TRUE(ecart.isEmpty()) << ecart.toStdString();
}

// A local base with acts but no persons: the clean-up says so and the export goes on.
TEST(ExportMere, SansPersonnes) {
  BancExport t;
  ModulePartage& m = t.m;
  acte(t.base_du_module(), QStringLiteral("87085 Z17820004"), {{"actif", Value(S("P"))}});
  Journal j;
  const ResultatExport r =
      exporte_base_mere(m, j, &t.dialogues, {QStringLiteral("export\\releves87.mdb"), QStringLiteral("87")});
  EXPECT_TRUE(r.faite()) << r.message.toStdString();
  EXPECT_EQ(j.informations, QStringList{S("Aucun enregistrement dans votre base!!")});
  auto e = t.ouvre(QStringLiteral("export/releves87.mdb"));
  EXPECT_EQ(lignes_nul(*e, QStringLiteral("SELECT clef, actif FROM actes")), QStringList{"87085 Z17820001|P"});
}

// The acts' texts written by the export, which reads each act's persons once for its weight and its text,
// are those the composer makes reading them itself: persons stored out of role order, quotes, accents,
// missing values, a comment act with persons, an act without persons, and a key that only differs by case
// from its persons' act key.
TEST(ExportMere, TextesCommeLesLitLeComposeur) {
  BancExport t;
  ModulePartage& m = t.m;
  Database& b = t.base_du_module();
  const QString bapteme = S("87085 B17800005"), mariage = S("87085 M17810002"), deces = S("87085 S17820001"),
                commentaire = S("87085 Z17830001"), seul = S("87085 N17840001");
  acte(b, bapteme, {{"notes", Value(S("dit \"le Grand\"; né à l'Âge"))}, {"heureacte", Value(S("10"))}});
  for (int n = 3; n >= 1; --n) personne(b, bapteme, domaine::role_temoin(n), "Martin");
  personne(b, bapteme, domaine::enfant, "D'Aubigné", {{"prenom", Value()}, {"age", Value(S("3 jours"))}});
  personne(b, bapteme, domaine::mere_enfant, "Émile", {{"comment", Value(S("« absente »"))}, {"sexe", Value(S("F"))}});
  personne(b, bapteme, domaine::pere_enfant, "Dupont", {{"metier", Value()}, {"qualite", Value(S("sieur"))}});
  acte(b, mariage);
  for (int role : {domaine::mere_epouse, domaine::epouse, domaine::pere_epoux, domaine::epoux})
    personne(b, mariage, role, "Leroux", {{"veuvage", Value(role == domaine::epoux ? S("V1") : QString())}});
  acte(b, deces, {{"comment", Value(QString(60, QLatin1Char('c')))}});
  personne(b, deces, domaine::decede, "Bernard", {{"age", Value(S("80 ans"))}, {"defunt", Value(S("O"))}});
  acte(b, commentaire, {{"notes", Value(S("Registre abîmé"))}});
  personne(b, commentaire, domaine::role_temoin(1), "Martin");
  acte(b, seul);
  b.execute(QStringLiteral("UPDATE actes SET clef = ? WHERE clef = ?"), {Value(S("87085 m17810002")), Value(mariage)});

  libelle::ComposeurLibelle composeur(m, QStringLiteral("87085"), &t.dialogues);
  int preparees = 0;
  b.begin();
  prepare_actes_internet(b, composeur, [&] { ++preparees; });
  b.commit();
  EXPECT_EQ(preparees, 5);

  libelle::ComposeurLibelle temoin(m, QStringLiteral("87085"), &t.dialogues);
  int comparees = 0;
  b.forEachRow(QStringLiteral("SELECT ") + libelle::Acte::colonnes() + QStringLiteral(", libacte FROM actes"), {},
               [&](const std::vector<Value>& l) {
                 const libelle::Acte a = libelle::Acte::de(l);
                 if (a.clef == seul) {
                   EXPECT_TRUE(l.back().isNull());
                   return;
                 }
                 temoin.compose_libelle_acte(libelle::ModeLibelle::chaine, a);
                 EXPECT_FALSE(temoin.etat().libelle_internet.isEmpty()) << a.clef.toStdString();
                 EXPECT_EQ(l.back().toString().toStdString(), temoin.etat().libelle_internet.toStdString());
                 ++comparees;
               });
  EXPECT_EQ(comparees, 4);
}

// A comment act that has persons is weighed and marked like any other.
TEST(ExportMere, ActeCommentaireAvecPersonnes) {
  BancExport t;
  ModulePartage& m = t.m;
  acte(t.base_du_module(), QStringLiteral("87085 Z17820004"),
       {{"notes", Value(QString(60, QLatin1Char('n')))}, {"libacte", Value(S("ancien"))}, {"actif", Value(QString())}});
  personne(*m.base_en_cours, QStringLiteral("87085 Z17820004"), domaine::role_temoin(1), "Martin");
  personne(*m.base_en_cours, QStringLiteral("87085 Z17820004"), domaine::role_temoin(2), "Martin");
  Journal j;
  const ResultatExport r =
      exporte_base_mere(m, j, &t.dialogues, {QStringLiteral("export\\releves87.mdb"), QStringLiteral("87")});
  ASSERT_TRUE(r.faite()) << r.message.toStdString();
  auto e = t.ouvre(QStringLiteral("export/releves87.mdb"));
  EXPECT_EQ(
      lignes_nul(*e, QStringLiteral("SELECT clef, actif, valeuradh FROM actes")).join(QLatin1Char(';')).toStdString(),
      "87085 Z17820001|O| 2");
  EXPECT_NE(e->scalar(QStringLiteral("SELECT libacte FROM actes")).toString(), S("ancien"));
}

// A pass that refuses stops the export: the local base as it was, no export file, no working folder.
TEST(ExportMere, PasseRefusee) {
  BancExport t;
  ModulePartage& m = t.m;
  Database& l = t.base_du_module();
  acte(l, QStringLiteral("87085 B17800005"));
  personne(l, QStringLiteral("87085 B17800005"), domaine::enfant, "Dupont");
  // A person of no act already holds the key the renumbered child would take.
  ligne(l, QStringLiteral("individus"),
        {{"ref", Value(S("87085 B178000013"))},
         {"codacte", Value(S("87085 B17800099"))},
         {"typindiv", Value(domaine::enfant)}});
  // The leftover of an export that a crash stopped is cleared.
  QDir().mkpath(t.dossier(QStringLiteral("export/.basemere-ancien/bdd")));
  const QStringList avant = t.contenu();
  Journal j;
  const ResultatExport r =
      exporte_base_mere(m, j, &t.dialogues, {QStringLiteral("export\\releves87.mdb"), QStringLiteral("87")});
  EXPECT_FALSE(r.faite());
  EXPECT_EQ(r.message, S("L'export vers la base mère est abandonné : la base en cours n'a pas été modifiée."));
  ASSERT_EQ(j.informations.size(), 1);
  EXPECT_TRUE(j.informations[0].startsWith(S("La renumérotation des actes n'a pas été faite")));
  t.verifie_rien_change(avant);
}

// A local base another program is writing (its transaction open), or still reading once the file is prepared (its
// read would keep the base from being emptied, the acts left in both files), is not exported: refused before the
// file is written, in the words of the other gestures, no mark left, and the other program's transaction goes
// through.
TEST(ExportMere, BaseLocaleTenueParUnAutreProgramme) {
  for (const TransactionAutre& c : kTransactionsAutres) {
    SCOPED_TRACE(c.tient);
    BancExport t;
    Database& l = t.base_du_module();
    acte(l, QStringLiteral("87085 B17800001"));
    personne(l, QStringLiteral("87085 B17800001"), domaine::enfant, "Dupont");
    const QStringList avant = t.contenu();
    AutreProgramme autre(t.dossier(QStringLiteral("bdd/releves.mdb")));
    EXPECT_EQ(autre.execute(QString::fromLatin1(c.tient)), QString::fromLatin1(c.lu));
    Journal j;
    const ResultatExport r =
        exporte_base_mere(t.m, j, &t.dialogues, {QStringLiteral("export\\releves87.mdb"), QStringLiteral("87")});
    EXPECT_FALSE(r.faite());
    EXPECT_TRUE(r.message.contains(S("la base est occupée par un autre programme"))) << r.message.toStdString();
    EXPECT_TRUE(r.message.contains(S("la base en cours n'a pas été modifiée.\nDétail : "))) << r.message.toStdString();
    EXPECT_TRUE(t.m.base_ouverte());
    t.verifie_rien_change(avant);
    EXPECT_FALSE(QFile::exists(t.dossier(QStringLiteral("bdd/releves.exportee"))));
    EXPECT_EQ(autre.execute(QStringLiteral("COMMIT; SELECT notes FROM actes;")), QString::fromLatin1(c.notes));
  }
}

namespace {

// Two acts of 87085, each with its child, in the module's local base.
void deux_actes(BancExport& t) {
  Database& l = t.base_du_module();
  for (const char* clef : {"87085 B17800001", "87085 B17800002"}) {
    acte(l, QString::fromLatin1(clef));
    personne(l, QString::fromLatin1(clef), domaine::enfant, "Dupont");
  }
}

}  // namespace

// From the copy for the file to the emptying, no other program commits to the local base; one that opened it
// before goes on in the emptied base (the file replaced in place, not renamed over).
TEST(ExportMere, AucunAutreProgrammeNEcritPendantLExport) {
  BancExport t;
  deux_actes(t);
  AutreProgramme autre(t.dossier(QStringLiteral("bdd/releves.mdb")));
  EXPECT_EQ(autre.execute(QStringLiteral("SELECT count(*) FROM actes;")), QStringLiteral("2"));
  class Pendant : public Journal {
   public:
    explicit Pendant(AutreProgramme& a) : autre(a) {}
    void ouvre(const QString& titre, const QString& message) override {
      Journal::ouvre(titre, message);
      if (titre == S("Suppression du contenu des tables inutiles")) refusee = autre.ecriture_refusee();
    }
    AutreProgramme& autre;
    std::optional<bool> refusee;
  } p(autre);
  const ResultatExport r =
      exporte_base_mere(t.m, p, &t.dialogues, {QStringLiteral("export\\releves87.mdb"), QStringLiteral("87")});
  ASSERT_TRUE(r.faite()) << r.message.toStdString();
  EXPECT_EQ(p.refusee, std::optional<bool>(true));
  auto e = t.ouvre(QStringLiteral("export/releves87.mdb"));
  EXPECT_EQ(compte(*e, QStringLiteral("actes")), 2);
  EXPECT_EQ(autre.execute(QStringLiteral("SELECT count(*) FROM actes; INSERT INTO actes (clef, comacte) VALUES "
                                         "('87085 B17900001', '87085'); SELECT count(*) FROM actes;")),
            QStringLiteral("0\n1"));
  EXPECT_EQ(compte(*t.m.base_en_cours, QStringLiteral("actes")), 1);
}

// Another program commits acts to the local base once the export has emptied it and before the export counts what it
// holds: the export is done and says so, and says that the acts another program added since are still there. The
// moment is the local base opened again over the template, which the module tells whoever follows it.
TEST(ExportMere, LesActesAjoutesApresLeVidageSontDitsAjoutes) {
  for (const int ajoutes : {1, 2}) {
    SCOPED_TRACE(ajoutes);
    BancExport t;
    deux_actes(t);
    AutreProgramme autre(t.dossier(QStringLiteral("bdd/releves.mdb")));
    EXPECT_EQ(autre.execute(QStringLiteral("SELECT count(*) FROM actes;")), QStringLiteral("2"));
    std::optional<QString> ecrit;
    const int suivi = t.m.abonne([&](const demarrage::NoticeActes& n) {
      if (ecrit || !n.remplaces.contains(t.m.base_en_cours->path())) return;
      QString sql = QStringLiteral("SELECT count(*) FROM actes;");
      for (int i = 1; i <= ajoutes; ++i)
        sql += QStringLiteral(" INSERT INTO actes (clef, comacte) VALUES ('87085 B1790000%1', '87085');").arg(i);
      ecrit = autre.execute(sql);
    });
    Journal j;
    const ResultatExport r =
        exporte_base_mere(t.m, j, &t.dialogues, {QStringLiteral("export\\releves87.mdb"), QStringLiteral("87")});
    t.m.desabonne(suivi);
    EXPECT_EQ(ecrit, std::optional<QString>(QStringLiteral("0")));  // emptied, then written without a refusal
    ASSERT_TRUE(r.faite()) << r.message.toStdString();
    EXPECT_TRUE(r.message.startsWith(S("Export de cette commune terminée, 2 actes exportés.")))
        << r.message.toStdString();
    EXPECT_TRUE(r.message.endsWith(
        ajoutes == 1
            ? S("\r\nLa base en cours a été vidée ; l'acte qu'un autre programme y a ajouté depuis y est toujours.")
            : S("\r\nLa base en cours a été vidée ; les 2 actes qu'un autre programme y a ajoutés depuis y sont "
                "toujours.")))
        << r.message.toStdString();
    EXPECT_FALSE(r.message.contains(S("n'a pas été vidée"))) << r.message.toStdString();
    EXPECT_EQ(compte(*t.m.base_en_cours, QStringLiteral("actes")), ajoutes);
    EXPECT_EQ(compte(*t.ouvre(QStringLiteral("export/releves87.mdb")), QStringLiteral("actes")), 2);
    EXPECT_FALSE(QFile::exists(t.dossier(QStringLiteral("bdd/releves.exportee"))));
  }
}
