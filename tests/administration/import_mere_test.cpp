// The mother base's files: the archive unpacked into import\, and the CSV files that replace the
// tables of the local base.
#include <gtest/gtest.h>

#include <QDir>

#include "administration/banc_administration.h"
#include "administration/enregistrement.h"
#include "administration/fmanip.h"
#include "administration/import_mere.h"
#include "commun/zip_essai.h"
#include "controles/lanceurs.h"
#include "demarrage/banc.h"
#include "demarrage/fmess.h"
#include "revision/progression.h"

using namespace administration;

namespace {

// Every row of the tables the import may replace.
QStringList tout(Database& b) {
  QStringList r;
  for (const FichierMere& f : fichiers_mere()) {
    r << QStringLiteral("== ") + f.table;
    r += lignes_nul(b, QStringLiteral("SELECT * FROM ") + f.table + QStringLiteral(" ORDER BY 1"));
  }
  return r;
}

class BancImport : public Banc {
 public:
  BancImport() {
    base_locale();
    QDir().mkpath(dossier(QStringLiteral("import")));
    auto b = ouvre(QStringLiteral("bdd/releves.mdb"));
    ajoute_acte(*b, QStringLiteral("19001 B17000001"));
    ajoute_personne(*b, QStringLiteral("19001 B17000001"), 3, QStringLiteral("Ancien"), Value(QStringLiteral("M")));
    b->close();
  }
  // Bytes as the mother base writes them (windows-1252).
  void pose(const QString& nom, const QByteArray& octets) {
    QFile f(dossier(QStringLiteral("import/") + nom));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(octets);
  }
  QStringList dossier_import() {
    return QDir(dossier(QStringLiteral("import"))).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  }
  Fmanip& fenetre() {
    demarrage::enregistre_fenetres(app, m);
    controles::enregistre_fenetres(app, m);
    administration::enregistre_fenetres(app, m);
    m.ouvre_base_releves();
    app.action([this] { m.liaisons.montre_manip(); });
    return app.form<Fmanip>();
  }
  void clic(CommandButton& bouton) {
    app.action([&bouton] { bouton.userClick(); });
  }
  std::shared_ptr<Database> base() { return ouvre(QStringLiteral("bdd/releves.mdb")); }
};

class ProgressionMuette : public revision::Progression {
 public:
  void ouvre(const QString& titre, const QString&) override { legendes << titre; }
  void message(const QString&) override {}
  void ferme() override {}
  void information(const QString&) override {}
  QStringList legendes;
};

// Three acts of 87085: the first with an empty actif (its tail is the commune itself), the second
// marked "O", the last one's actif running to the end of the file. Notes keep their line break.
const QByteArray kActes =
    "87085;B;1780;7;12/05/1780;;0;N;;;douze mai;87085;;\"Note \xe9t\xe9\r\nsuite \x80\";Dit \"le jeune\" \x92;p1;"
    "87085 BN1780-1790;\r\n"
    "87085;M;1781;42;03/02/1781;10;;N;;;;87085;Ma\xeetre X;;;;87085 UN1780-1790;O\r\n"
    "87085;S;1782;1000;04/03/1782;;1;O;;;;87085;;;;p\r\n2;;\r\n";

const QByteArray kIndividus =
    "87085 B178000073;87085 B17800007;3;;D'AUBIGN\xc9;Jean;;;;M;;;;12;;;;;;;;;;;;;;\"deux\r\nlignes\"\r\n"
    "87085 B178000071;87085 B17800007;1;;D'AUBIGN\xc9;Pierre;;;;M;30;;;;;;;;;;;;;;;;;\"\"\r\n";

}  // namespace

TEST(LecteursMere, TableFormat) {
  struct Cas {
    const char* texte;
    std::vector<QStringList> attendus;
    bool inacheve;
  };
  const Cas cas[] = {
      {"a;b;\"c\"\r\nd;e;\"f\"\r\n", {{"a", "b", "c"}, {"d", "e", "f"}}, false},
      // A line break inside the quoted last value stays as a bare CR; quotes before it are dropped.
      {"\"a\"\r;b;\"c\r\nd\"\r\n", {{"a", "b", "c\rd"}}, false},
      // A ";" splits a value; a last field without quotes runs on to the next ";".
      {"a;b;c;d\r\n", {{"a", "b", "c"}}, true},
      {"a;b;c\r\nd;e;\"f\"", {{"a", "b", "c\rd"}}, true},
      // The last record never closed is not a record.
      {"a;b;\"c\"\r\nd;e;\"f", {{"a", "b", "c"}}, true},
      {"", {}, false},
      {"\r\n\r\n", {}, false},
  };
  for (const Cas& c : cas) {
    const QString t = QString::fromLatin1(c.texte);
    LecteurTableMere l(t, 2);
    std::vector<QStringList> lus;
    while (l.suivant()) lus.push_back(QStringList(l.champs().begin(), l.champs().end()));
    EXPECT_EQ(lus, c.attendus) << c.texte;
    EXPECT_EQ(l.inacheve(), c.inacheve) << c.texte;
  }
}

TEST(LecteursMere, ActFormatTails) {
  // An empty actif followed by another commune gives that commune's first character to actif; a ";"
  // after the last actif begins no act.
  const QString t =
      QString::fromLatin1("87085;B;1780;1;;;;;;;;;;;;;;87085;B;1780;2;;;;;;;;;;;;;;87086;B;1780;3;;;;;;;;;;;;;;O;\r\n");
  LecteurActesMere l(t);
  QStringList comactes, actifs;
  while (l.suivant()) {
    comactes << l.champs()[1];
    actifs << l.champs()[18];
  }
  EXPECT_EQ(comactes, QStringList({"87085", "87085", "7086"}));
  EXPECT_EQ(actifs, QStringList({"", "8", "O"}));
  EXPECT_FALSE(l.inacheve());
  EXPECT_EQ(l.reference(), QStringLiteral("87085"));

  const QString coupe = QString::fromLatin1("87085;B;1780;1;;;;;;;;;;;;;;\r\n87085;B;17");
  LecteurActesMere c(coupe);
  EXPECT_TRUE(c.suivant());
  EXPECT_FALSE(c.suivant());
  EXPECT_TRUE(c.inacheve());
}

TEST(LecteursMere, ClefImportee) {
  const std::pair<qint64, const char*> cas[] = {{7, "87085 B17800007"},
                                                {42, "87085 B17800042"},
                                                {999, "87085 B17800999"},
                                                {1000, "87085 B17801000"},
                                                {12345, "87085 B178012345"}};
  for (const auto& [n, clef] : cas) EXPECT_EQ(clef_importee("87085", "B", "1780", n), QString::fromLatin1(clef));
  EXPECT_EQ(clef_importee("870851", "B", "1780", 7), QStringLiteral("870851B17800007"));
}

TEST(ImportMere, DeuxFormatsParLaFenetre) {
  BancImport t;
  t.pose("actes.csv", kActes);
  t.pose("individus.csv", kIndividus);
  t.pose("commune.csv", "87085;Saint-L\xe9onard;\"87\"\r\n");
  t.pose("TECHNIQUE.CSV", "Version;6.00;\"\"\r\nverifacte;;\"\"\r\n");
  t.pose("textobs.csv", "1;\"Texte \xe0 voir\"\r\n2;\"\"\r\n");
  t.pose("dep.csv", "87;Haute-Vienne;\"O\"\r\n");
  t.pose("qualite.csv", "3;\"Sieur\"\r\n");
  t.pose("archiveExport.zip", "pas lu");
  auto avant = t.base();
  const QStringList metiers = lignes_nul(*avant, QStringLiteral("SELECT * FROM metier ORDER BY code"));
  avant->close();

  Fmanip& f = t.fenetre();
  t.dialogues.attend_message(
      S("Import de la base mère terminé :\r\nactes : 3 enregistrements\r\nindividus : 2 enregistrements\r\n"
        "dep : 1 enregistrements\r\ncommune : 1 enregistrements\r\nTechnique : 2 enregistrements\r\n"
        "qualite : 1 enregistrements\r\ntexteobs : 2 enregistrements"));
  t.clic(f.Btnimportint);
  t.dialogues.verifie_tout_montre();

  auto b = t.base();
  EXPECT_EQ(lignes_nul(*b, QStringLiteral("SELECT * FROM actes ORDER BY clef")),
            QStringList({S("87085 B17800007|87085|B|1780|7|12/05/1780||0|N|||douze mai|87085||Note été\r\nsuite "
                           "€|Dit le jeune ’|p1|87085 BN1780-1790||<nul>|<nul>"),
                         S("87085 M17810042|87085|M|1781|42|03/02/1781|10|0|N||||87085|Maître X||||87085 "
                           "UN1780-1790|O|<nul>|<nul>"),
                         S("87085 S17821000|87085|S|1782|1000|04/03/1782||1|O||||87085||||p2|||<nul>|<nul>")}));
  EXPECT_EQ(lignes_nul(*b, QStringLiteral("SELECT ref, typindiv, nom, prenom, metier, domicile, age, comment FROM "
                                          "individus ORDER BY ref")),
            QStringList({S("87085 B178000071|1|D'AUBIGNÉ|Pierre|0|0|30|"),
                         S("87085 B178000073|3|D'AUBIGNÉ|Jean|12|0||deux\rlignes")}));
  EXPECT_EQ(lignes_nul(*b, QStringLiteral("SELECT * FROM commune")), QStringList({S("87085|Saint-Léonard|87|<nul>")}));
  EXPECT_EQ(lignes_nul(*b, QStringLiteral("SELECT * FROM Technique ORDER BY code")),
            QStringList({"verifacte||", "Version|6.00|"}));
  EXPECT_EQ(lignes_nul(*b, QStringLiteral("SELECT * FROM Dep")), QStringList({"87|Haute-Vienne|O"}));
  EXPECT_EQ(lignes_nul(*b, QStringLiteral("SELECT * FROM qualite")), QStringList({"3|Sieur|<nul>"}));
  EXPECT_EQ(lignes_nul(*b, QStringLiteral("SELECT * FROM texteobs ORDER BY code")),
            QStringList({S("1|Texte à voir|<nul>"), S("2||<nul>")}));
  // A table whose file is absent keeps its rows.
  EXPECT_EQ(lignes_nul(*b, QStringLiteral("SELECT * FROM metier ORDER BY code")), metiers);
  // The files read are gone, whatever the case of their names; the archive stays.
  EXPECT_EQ(t.dossier_import(), QStringList({"archiveExport.zip"}));
  EXPECT_EQ(f.Lcom.caption(), S("Saint-Léonard - 87085 -  3 actes"));
  EXPECT_FALSE(t.app.isLoaded<Fmess>());
  // The shared recordsets see the new rows.
  EXPECT_EQ(t.m.compte_actes(), 3);
}

TEST(ImportMere, FichierFautifRienNeChange) {
  struct Cas {
    const char* fichier;
    QByteArray contenu;
    const char* attendu;
  };
  const Cas cas[] = {
      {"individus.csv", kIndividus + "87085 B178000075;87085 B17800007;x;;N;P;;;;M;;;;;;;;;;;;;;;;;;\"\"\r\n",
       "Fichier import\\individus.csv, ligne 4 : « x » n'est pas un nombre entier (colonne typindiv)"},
      // The same key twice: refused by the base after the act file was already replaced.
      {"individus.csv", kIndividus + kIndividus, "Fichier import\\individus.csv, ligne 4 : "},
      {"individus.csv", kIndividus + "87085 B178000075;87085 B17800007;5;;N;P;;;;M;;;;;;;;;;;;;;;;;;\"sans fin",
       "Fichier import\\individus.csv, ligne 4 : enregistrement inachevé à la fin du fichier"},
      {"commune.csv", "87085;" + QByteArray(101, 'a') + ";\"87\"\r\n",
       "Fichier import\\commune.csv, ligne 1 : « aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa… » dépasse les 100 "
       "caractères "
       "de la colonne libelle"},
      {"actes.csv", "87085;B;1780;abc;;;;;;;;;;;;;;\r\n",
       "Fichier import\\actes.csv, ligne 1 : numéro d'acte absent ou non numérique : « abc »"},
      {"actes.csv", kActes + "87085;B;1783;1;;;;",
       "Fichier import\\actes.csv, ligne 6 : acte inachevé à la fin du fichier"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.attendu);
    BancImport t;
    t.pose("actes.csv", kActes);
    t.pose("commune.csv", "87085;Saint-L\xe9onard;\"87\"\r\n");
    t.pose(c.fichier, c.contenu);
    auto b = t.base();
    const QStringList avant = tout(*b);
    const QStringList fichiers = t.dossier_import();
    t.m.ouvre_base_releves();
    ProgressionMuette p;
    const BilanImport r = importe_base_mere(t.m, p);
    EXPECT_TRUE(r.refus.startsWith(S(c.attendu))) << r.refus.toStdString();
    EXPECT_TRUE(message_import(r).startsWith(S("Import refusé : aucune table n'a été modifiée.\r\n")));
    EXPECT_TRUE(r.recus.empty());
    EXPECT_EQ(tout(*b), avant);
    EXPECT_EQ(t.dossier_import(), fichiers);
  }
}

// Through the window the import runs inside the click's own unit of work: a refusal undoes the
// tables already replaced in it, and the click commits nothing.
TEST(ImportMere, RefusParLaFenetre) {
  BancImport t;
  t.pose("actes.csv", kActes);
  t.pose("individus.csv", kIndividus + kIndividus);
  auto b = t.base();
  const QStringList avant = tout(*b);
  Fmanip& f = t.fenetre();
  t.dialogues.attend_message(
      S("Import refusé : aucune table n'a été modifiée.\r\nFichier import\\individus.csv, ligne 4 : "));
  t.clic(f.Btnimportint);
  t.dialogues.verifie_tout_montre();
  EXPECT_EQ(tout(*b), avant);
  EXPECT_EQ(t.dossier_import(), QStringList({"actes.csv", "individus.csv"}));
  EXPECT_EQ(t.m.compte_actes(), 1);
  EXPECT_FALSE(t.app.isLoaded<Fmess>());
}

TEST(ImportMere, SansFichier) {
  BancImport t;
  auto b = t.base();
  const QStringList avant = tout(*b);
  t.m.ouvre_base_releves();
  ProgressionMuette p;
  const BilanImport r = importe_base_mere(t.m, p);
  EXPECT_EQ(message_import(r),
            S("Aucun fichier de la base mère dans le dossier import : aucune table n'a été modifiée."));
  EXPECT_EQ(tout(*b), avant);
  // An empty table file empties its table, and goes.
  t.pose("aide.csv", "");
  const BilanImport vide = importe_base_mere(t.m, p);
  EXPECT_EQ(p.legendes.last(), S("Import base-mère!!! Import de l'aide en cours!!!"));
  ASSERT_EQ(vide.recus.size(), 1u);
  EXPECT_EQ(vide.recus[0].lignes, 0);
  EXPECT_TRUE(lignes_nul(*b, QStringLiteral("SELECT * FROM aide")).isEmpty());
  EXPECT_TRUE(t.dossier_import().isEmpty());
}

TEST(ArchiveMere, FichiersAttendusSeulement) {
  BancImport t;
  // A file already there under other capitals is replaced, not doubled.
  t.pose("TECHNIQUE.CSV", "ancien");
  const EntreesZip entrees = {{"ACTES.CSV", kActes},
                              {"individus.csv", kIndividus},
                              {"Technique.csv", "Version;6.00;\"\"\r\n"},
                              {"lisezmoi.txt", "hors liste"}};
  ASSERT_TRUE(ecrit_zip(t.dossier("import/archiveExport.zip"), entrees));
  Fmanip& f = t.fenetre();
  t.dialogues.attend_message(
      S("Fichiers extraits dans le dossier import :\r\nactes.csv, individus.csv, TECHNIQUE.CSV"));
  t.clic(f.Btndecompresser);
  t.dialogues.verifie_tout_montre();
  EXPECT_EQ(t.dossier_import(), QStringList({"TECHNIQUE.CSV", "actes.csv", "archiveExport.zip", "individus.csv"}));
  QFile a(t.dossier("import/actes.csv"));
  ASSERT_TRUE(a.open(QIODevice::ReadOnly));
  EXPECT_EQ(a.readAll(), kActes);
  QFile tech(t.dossier("import/TECHNIQUE.CSV"));
  ASSERT_TRUE(tech.open(QIODevice::ReadOnly));
  EXPECT_EQ(tech.readAll(), QByteArray("Version;6.00;\"\"\r\n"));
}

TEST(ArchiveMere, RefusSansRienEcrire) {
  struct Cas {
    const char* nom;
    std::function<void(const QString&)> prepare;
    const char* attendu;
  };
  const QByteArray bon = QByteArray("87085;contenu reconnaissable;\"x\"\r\n").repeated(20);
  const Cas cas[] = {
      {"absente", [](const QString&) {}, "Le fichier import\\archiveExport.zip est introuvable"},
      {"remontee",
       [&](const QString& z) {
         ecrit_zip(z, {{"actes.csv", bon}, {"../individus.csv", bon}});
       },
       "L'archive import\\archiveExport.zip contient « ../individus.csv », qui n'est pas un simple nom de fichier"},
      {"dossier",
       [&](const QString& z) {
         ecrit_zip(z, {{"actes.csv", bon}, {"export/commune.csv", bon}});
       },
       "L'archive import\\archiveExport.zip contient « export/commune.csv »"},
      {"absolu",
       [&](const QString& z) {
         ecrit_zip(z, {{"/tmp/actes.csv", bon}});
       },
       "L'archive import\\archiveExport.zip contient « /tmp/actes.csv »"},
      {"crc",
       [&](const QString& z) {
         ecrit_zip(z, {{"actes.csv", bon}, {"individus.csv", bon + "fin unique"}}, true);
         abime(z, "fin unique");
       },
       "L'archive import\\archiveExport.zip est endommagée (fichier individus.csv)"},
      {"coupee",
       [&](const QString& z) {
         ecrit_zip(z, {{"actes.csv", bon}});
         QFile::resize(z, QFile(z).size() - 30);
       },
       "L'archive import\\archiveExport.zip est endommagée ou n'est pas une archive zip"},
      {"sans attendus",
       [&](const QString& z) {
         ecrit_zip(z, {{"autre.csv", bon}});
       },
       "L'archive import\\archiveExport.zip ne contient aucun des fichiers attendus"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    BancImport t;
    t.pose("actes.csv", "ancien");
    c.prepare(t.dossier("import/archiveExport.zip"));
    const QStringList avant = t.dossier_import();
    const BilanArchive b = decompresse_archive_mere(t.m);
    EXPECT_TRUE(b.refus.startsWith(S(c.attendu))) << b.refus.toStdString();
    EXPECT_TRUE(b.refus.endsWith(S(" : aucun fichier n'a été extrait."))) << b.refus.toStdString();
    EXPECT_EQ(t.dossier_import(), avant);
    QFile a(t.dossier("import/actes.csv"));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), QByteArray("ancien"));
  }
}
