// The mother base's files: the archive unpacked into import\, and the CSV files that replace the
// tables of the local base.
#include <gtest/gtest.h>

#include <QDir>
#include <tuple>

#include "administration/banc_administration.h"
#include "administration/enregistrement.h"
#include "administration/fmanip.h"
#include "administration/import_mere.h"
#include "commun/dossier_temp.h"
#include "commun/ecrivains_etrangers.h"
#include "commun/qstring_gtest.h"
#include "commun/sans_droits.h"
#include "commun/zip_essai.h"
#include "controles/lanceurs.h"
#include "demarrage/banc.h"
#include "demarrage/fmess.h"
#include "demarrage/modele_base.h"
#include "demarrage/verification.h"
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
  r << QStringLiteral("== comptes_noms");
  r += lignes_nul(b, QStringLiteral("SELECT * FROM comptes_noms ORDER BY 1"));
  return r;
}

// The same, each table's columns named as the schema names them, in its order, whatever the table's own.
QStringList tout_par_nom(Database& b) {
  QStringList r;
  for (const FichierMere& f : fichiers_mere()) {
    QStringList colonnes;
    for (const FieldDef& c : demarrage::table_du_schema(f.table)->colonnes) colonnes << c.name;
    r << QStringLiteral("== ") + f.table;
    r += lignes_nul(b, QStringLiteral("SELECT ") + colonnes.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                           f.table + QStringLiteral(" ORDER BY 1"));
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
    ajoute_personne(*b, QStringLiteral("19001 B17000001"), domaine::enfant, QStringLiteral("Ancien"),
                    Value(QStringLiteral("M")));
    b->close();
  }
  // Bytes as the mother base writes them (windows-1252).
  void pose(const QString& nom, const QByteArray& octets) {
    QFile f(dossier(QStringLiteral("import/") + nom));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(octets);
  }
  // A message as written here ("import\\x.csv") with the real folder of this program folder.
  QString reel(const char* texte) {
    return QString::fromUtf8(texte)
        .replace(QStringLiteral("import\\"), dossier(QStringLiteral("import/")))
        .replace(QStringLiteral("bdd\\releves.mdb"), dossier(QStringLiteral("bdd/releves.mdb")))
        .replace(QStringLiteral(" dossier import "),
                 QStringLiteral(" dossier ") + dossier(QStringLiteral("import")) + QStringLiteral(" "));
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

// Three acts of 87085: the first with an empty actif (its tail is the commune itself), the second
// marked "O", the last one's actif running to the end of the file. Notes keep their line break.
const QByteArray kActes =
    "87085;B;1780;7;12/05/1780;;0;N;;;douze mai;87085;;\"Note \xe9t\xe9\r\nsuite \x80\";\"Dit le jeune \x92\";p1;"
    "87085 BN1780-1790;\r\n"
    "87085;M;1781;42;03/02/1781;10;;N;;;;87085;Ma\xeetre X;;;;87085 UN1780-1790;O\r\n"
    "87085;S;1782;1000;04/03/1782;;1;O;;;;87085;;;;p2;;\r\n";

const QByteArray kIndividus =
    "87085 B178000073;87085 B17800007;3;;D'AUBIGN\xc9;Jean;;;;M;;;;12;;;;;;;;;;;;;;\"deux\r\nlignes\"\r\n"
    "87085 B178000071;87085 B17800007;1;;D'AUBIGN\xc9;Pierre;;;;M;30;;;;;;;;;;;;;;;;;\"\"\r\n";

// An act of 87085 as the mother base writes it: fields 1 to 17 (B, 1780 and `numero` unless given), each
// followed by ";", then its actif and nothing after it.
QByteArray acte(int numero, std::map<int, QByteArray> champs = {}, const QByteArray& actif = {}) {
  champs.try_emplace(1, "87085");
  champs.try_emplace(2, "B");
  champs.try_emplace(3, "1780");
  champs.try_emplace(4, QByteArray::number(numero));
  QByteArray r;
  for (int i = 1; i <= 17; ++i) r += champs[i] + ';';
  return r + actif;
}

// The row that act makes in actes (every column, "<nul>" for a Null), its key built.
QString rangee(int numero, std::map<int, QString> champs = {}) {
  champs.try_emplace(7, QStringLiteral("0"));
  QStringList r{QStringLiteral("87085 B1780") + QString::number(numero).rightJustified(4, u'0'),
                QStringLiteral("87085"), QStringLiteral("B"), QStringLiteral("1780"), QString::number(numero)};
  for (int i = 5; i <= 18; ++i) r << champs[i];
  return (r << QStringLiteral("<nul>") << QStringLiteral("<nul>")).join(u'|');
}

// Makes the archive declare `taille` bytes once inflated for its entry `nom`, in its local header
// and in its central directory alike.
void declare_taille(const QString& chemin, const QByteArray& nom, quint32 taille) {
  QFile f(chemin);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  QByteArray o = f.readAll();
  auto ecrit = [&](qsizetype at) {
    for (int i = 0; i < 4; ++i) o[at + i] = char((taille >> (8 * i)) & 0xFF);
  };
  for (const auto& [signature, decalage, nom_a] :
       {std::tuple{QByteArray("PK\x03\x04"), 22, 30}, std::tuple{QByteArray("PK\x01\x02"), 24, 46}})
    for (qsizetype p = o.indexOf(signature); p >= 0; p = o.indexOf(signature, p + 1))
      if (o.mid(p + nom_a, nom.size()) == nom) ecrit(p + decalage);
  f.seek(0);
  ASSERT_EQ(f.write(o), o.size());
}

}  // namespace

TEST(LecteursMere, TableFormat) {
  struct Cas {
    const char* texte;
    std::vector<QStringList> attendus;
    const char* faute;  // why reading stopped before the end ("" : none)
    int ligne;
  };
  const Cas cas[] = {
      {"a;b;\"c\"\r\nd;e;\"f\"\r\n", {{"a", "b", "c"}, {"d", "e", "f"}}, "", 0},
      // A line break inside the quoted last value stays whole; the quotes around a value are dropped.
      {"\"a\"\r;b;\"c\r\nd\"\r\n", {{"a", "b", "c\r\nd"}}, "", 0},
      // A quote inside a value, a third one, or a NUL character is refused at its line.
      {"a;b;\"c\"\r\nd;D\"UN;\"f\"\r\n", {{"a", "b", "c"}}, "guillemet isolé dans le champ 2", 2},
      {"a;\"b\"x;\"c\"\r\n", {}, "guillemet isolé dans le champ 2", 1},
      {"a;b;\"c\"\r\n\"d\"\";e;\"f\"\r\n", {{"a", "b", "c"}}, "guillemet isolé dans le champ 1", 2},
      {"a;b;\"c\"\r\nd;D@UN;\"f\"\r\n", {{"a", "b", "c"}}, "caractère nul (code 0) dans le champ 2", 2},
      {"", {}, "", 0},
      {"\r\n\r\n", {}, "", 0},
      // The last record never closed is not a record.
      {"a;b;\"c\"\r\nd;e;\"f", {{"a", "b", "c"}}, "enregistrement inachevé à la fin du fichier", 2},
      // A line holds the fields of one record: more or fewer are counted.
      {"a;b;\"c\"\r\na;\"b\"\r\nd;e;\"f\"\r\n", {{"a", "b", "c"}}, "2 champs au lieu de 3", 2},
      {"a;b;c;d\r\n", {}, "4 champs au lieu de 3", 1},
      {"a;b;\"c\";\"d\";e\r\nf;g;\"h\"\r\n", {{"a", "b", "c"}}, "5 champs au lieu de 3", 1},
      // A ";" inside a quoted value, the last or another, is a field more.
      {"a;b;\"c\"\r\nd;e;\"f;g\"\r\n", {{"a", "b", "c"}}, "4 champs au lieu de 3", 2},
      {"\"a\";\"b;x\";\"c\"\r\n", {}, "4 champs au lieu de 3", 1},
      // A quote left open is told at its own line, not where the records it swallowed end.
      {"a;b;\"c\r\nd;e;f\"\r\n", {}, "guillemet non fermé dans le champ 3", 1},
      {"a;b;\"c\"\r\nd;e;\"f\r\ng;h;\"i\"\r\n", {{"a", "b", "c"}}, "guillemet non fermé dans le champ 3", 2},
      {"a;b;\"c\"\r\nd;e;\"f\r\ng\r\n", {{"a", "b", "c"}}, "guillemet non fermé dans le champ 3", 2},
      {"a;b;\"c\"x\r\n", {{"a", "b", "c"}}, "texte après le dernier champ de l'enregistrement", 1},
      {"a;b;c\r\nd;e;\"f\"", {}, "le dernier champ n'est pas entre guillemets", 1},
      {"a;b;\"c\"\r\nd;e", {{"a", "b", "c"}}, "2 champs au lieu de 3", 2},
  };
  for (const Cas& c : cas) {
    // "@" stands for a NUL character.
    const QString t = QString::fromLatin1(QByteArray(c.texte).replace('@', '\0'));
    LecteurTableMere l(t, 2);
    std::vector<QStringList> lus;
    while (l.suivant()) lus.push_back(QStringList(l.champs().begin(), l.champs().end()));
    EXPECT_EQ(lus, c.attendus) << c.texte;
    EXPECT_EQ(l.faute(), S(c.faute)) << c.texte;
    if (*c.faute) {
      EXPECT_EQ(l.ligne_faute(), c.ligne) << c.texte;
    }
  }
}

// The act file read as the mother base writes it: acts one a line or run on, the tail of each split into its
// actif and the next act's commune, line ends kept in notes and comment only.
TEST(ImportMere, FichiersDActes) {
  struct Cas {
    const char* nom;
    QByteArray fichier;
    QStringList rangees;
  };
  const Cas cas[] = {
      {"un acte par ligne, marques vide, 1 et 0",
       acte(1) + "\r\n" + acte(2, {}, "1") + "\r\n" + acte(3, {}, "0") + "\r\n" + acte(4) + "\r\n",
       {rangee(1), rangee(2, {{18, "1"}}), rangee(3, {{18, "0"}}), rangee(4)}},
      {"à la suite, sans fin de ligne",
       acte(1) + acte(2, {}, "O") + acte(3, {{17, "87085 BN1780-1790"}}),
       {rangee(1), rangee(2, {{18, "O"}}), rangee(3, {{17, "87085 BN1780-1790"}})}},
      {"fins de ligne",
       acte(1, {{11, "douze\r\nmai"}, {14, "Note \xe9t\xe9\r\nsuite"}, {15, "vu\r\n"}, {16, "p\r\n1"}}, "O") + "\r\n" +
           acte(2, {{5, "12/05/1780"}}, "P") + "\r\n",
       {rangee(1, {{11, "douzemai"}, {14, S("Note été\r\nsuite")}, {15, "vu\r\n"}, {16, "p1"}, {18, "O"}}),
        rangee(2, {{5, "12/05/1780"}, {18, "P"}})}},
      {"guillemets, blancs et lignes vides après le dernier acte",
       acte(1, {{13, "\"Ma\xeetre X\""}, {12, "D\"UN"}}, "\"B\"") + "\r\n" + acte(2, {}, "O") + "  \r\n\r\n\t\r\n",
       {rangee(1, {{12, "DUN"}, {13, S("Maître X")}, {18, "B"}}), rangee(2, {{18, "O"}})}},
      {"un \";\" après le dernier actif", acte(1, {}, "B") + ";\r\n", {rangee(1, {{18, "B"}})}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    BancImport t;
    t.pose("actes.csv", c.fichier);
    t.m.ouvre_base_releves();
    revision::ProgressionMuette p;
    const BilanImport r = importe_base_mere(t.m, p);
    EXPECT_TRUE(r.faite()) << r.message.toStdString();
    EXPECT_EQ(r.reference, QStringLiteral("87085"));
    EXPECT_EQ(lignes_nul(*t.base(), QStringLiteral("SELECT * FROM actes ORDER BY clef")), c.rangees);
  }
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
  t.dialogues.attend_message(S("Attention : 1 acte de la commune Affieux (19001) n'existe que dans la base en cours "
                               ": l'import le supprimera définitivement."),
                             vbYes);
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
                         S("87085 B178000073|3|D'AUBIGNÉ|Jean|12|0||deux\r\nlignes")}));
  EXPECT_EQ(lignes_nul(*b, QStringLiteral("SELECT * FROM commune")), QStringList({S("87085|Saint-Léonard|87|<nul>")}));
  EXPECT_EQ(lignes_nul(*b, QStringLiteral("SELECT * FROM Technique ORDER BY code")),
            QStringList({"verifacte||", "Version|6.00|"}));
  EXPECT_EQ(lignes_nul(*b, QStringLiteral("SELECT * FROM Dep")), QStringList({"87|Haute-Vienne|O"}));
  EXPECT_EQ(lignes_nul(*b, QStringLiteral("SELECT * FROM qualite")), QStringList({"3|Sieur|<nul>"}));
  EXPECT_EQ(lignes_nul(*b, QStringLiteral("SELECT * FROM texteobs ORDER BY code")),
            QStringList({S("1|Texte à voir|<nul>"), S("2||<nul>")}));
  // The surnames are counted again, and kept from then on.
  EXPECT_EQ(lignes_nul(*b, QStringLiteral("SELECT * FROM comptes_noms")), QStringList({S("D'AUBIGNÉ|2")}));
  b->execute(QStringLiteral("DELETE FROM individus WHERE ref = '87085 B178000071'"));
  EXPECT_EQ(lignes_nul(*b, QStringLiteral("SELECT * FROM comptes_noms")), QStringList({S("D'AUBIGNÉ|1")}));
  // A table whose file is absent keeps its rows.
  EXPECT_EQ(lignes_nul(*b, QStringLiteral("SELECT * FROM metier ORDER BY code")), metiers);
  // The files read are gone, whatever the case of their names; the archive stays.
  EXPECT_EQ(t.dossier_import(), QStringList({"archiveExport.zip"}));
  EXPECT_EQ(f.Lcom.caption(), S("Saint-Léonard - 87085 -  3 actes"));
  EXPECT_FALSE(t.app.isLoaded<Fmess>());
  // The shared recordsets see the new rows.
  EXPECT_EQ(t.m.compte_actes(), 3);
}

// Each field goes into its column by name: a local base whose tables another program rebuilt with their
// columns in another order, or with a column more, receives each value in its place. A column added that
// demands a value is refused before anything is read, naming it and the base; nothing changes.
TEST(ImportMere, ColonnesParLeurNom) {
  auto importe = [](BancImport& t) {
    t.pose("actes.csv", kActes);
    t.pose("individus.csv", kIndividus);
    t.m.ouvre_base_releves();
    revision::ProgressionMuette p;
    const BilanImport b = importe_base_mere(t.m, p, [](const Pertes&, bool) { return true; });
    t.m.ferme_base_releves();
    return b;
  };
  BancImport saine;
  ASSERT_TRUE(importe(saine).faite());
  const QStringList attendu = tout_par_nom(*saine.base());

  BancImport t;
  const QString locale = t.dossier(QStringLiteral("bdd/releves.mdb"));
  etranger::refait(locale, QStringLiteral("actes"), true);
  etranger::refait(locale, QStringLiteral("individus"), true);
  etranger::execute(locale, QStringLiteral("ALTER TABLE individus ADD COLUMN note_perso TEXT"));
  const BilanImport b = importe(t);
  EXPECT_TRUE(b.faite()) << b.message.toStdString();
  EXPECT_EQ(tout_par_nom(*t.base()), attendu);

  BancImport exigee;
  etranger::refait(exigee.dossier(QStringLiteral("bdd/releves.mdb")), QStringLiteral("individus"), false, true);
  const QStringList avant = tout(*exigee.base());
  const BilanImport refus = importe(exigee);
  EXPECT_EQ(refus.genre, BilanImport::Genre::Refusee);
  EXPECT_TRUE(refus.message.startsWith(S("La colonne ajout de la table individus de la base ") +
                                       exigee.dossier(QStringLiteral("bdd/releves.mdb")) +
                                       S(" n'est pas une colonne de Lorvane")))
      << refus.message.toStdString();
  EXPECT_EQ(tout(*exigee.base()), avant);
}

// What the unpacking needs and what the disk has left never read as the same figure.
TEST(ArchiveMere, PlaceManquante) {
  using demarrage::place_manquante;
  EXPECT_EQ(place_manquante(4'000'001, 4'000'000), S("(4.1 Mo nécessaires, 4.0 Mo libres)"));
  EXPECT_EQ(place_manquante(4'099'999, 4'000'000), S("(4.1 Mo nécessaires, 4.0 Mo libres)"));
  EXPECT_EQ(place_manquante(12'300'000, 1'250'000), S("(12.3 Mo nécessaires, 1.2 Mo libres)"));
  EXPECT_EQ(place_manquante(12'300'000, -1), S("(12.3 Mo nécessaires)"));  // the room unknown
}

// Every bad file is refused before any table changes, named with the line where its faulty act or person
// begins and the field; every file of the program folder stays as it was, byte for byte.
TEST(ImportMere, FichierFautifRienNeChange) {
  struct Cas {
    const char* fichier;
    QByteArray contenu;
    const char* attendu;
  };
  const QByteArray deux = acte(1) + "\r\n";  // the act before a faulty one
  const auto utf16 = [](const QByteArray& o, bool marque) {
    QByteArray r = marque ? QByteArray("\xFF\xFE") : QByteArray();
    for (const char c : o) r += QByteArray(1, c) + QByteArray(1, '\0');
    return r;
  };
  const Cas cas[] = {
      // The commune after each act's actif is the file's.
      {"actes.csv", deux + acte(2, {{1, "87086"}}),
       "Fichier import\\actes.csv, ligne 2 : « 87086 » n'est pas la commune 87085 du fichier, seule ou après la "
       "marque actif de l'acte de la ligne 1 (colonne comacte)"},
      {"actes.csv", acte(1, {}, "O") + acte(2, {{1, "87086"}}),
       "Fichier import\\actes.csv, ligne 1 : « O87086 » n'est pas la commune 87085 du fichier, seule ou après la "
       "marque actif de l'acte de la ligne 1 (colonne comacte)"},
      {"actes.csv", deux + acte(2, {{1, "8708"}}),
       "Fichier import\\actes.csv, ligne 2 : « 8708 » n'est pas la commune 87085 du fichier, seule ou après la "
       "marque actif de l'acte de la ligne 1 (colonne comacte)"},
      // An act of a field too many, or too few, shifts the next act's commune.
      {"actes.csv", deux + acte(2, {}, "O;X") + "\r\n" + acte(3),
       "Fichier import\\actes.csv, ligne 2 : « O » n'est pas la commune 87085 du fichier, seule ou après la marque "
       "actif de l'acte de la ligne 2 (colonne comacte)"},
      {"actes.csv", deux + "87085;B;1780;2;;;;;;;;;;;;;\r\n" + acte(3),
       "Fichier import\\actes.csv, ligne 3 : « B » n'est pas la commune 87085 du fichier, seule ou après la marque "
       "actif de l'acte de la ligne 2 (colonne comacte)"},
      // Values from which no key can be built.
      {"actes.csv", deux + acte(2, {{3, "17AB"}}),
       "Fichier import\\actes.csv, ligne 2 : « 17AB » n'est pas une année de 4 chiffres (colonne annee)"},
      {"actes.csv", deux + acte(2, {{3, "178"}}),
       "Fichier import\\actes.csv, ligne 2 : « 178 » n'est pas une année de 4 chiffres (colonne annee)"},
      {"actes.csv", deux + acte(2, {{2, "Q"}}),
       "Fichier import\\actes.csv, ligne 2 : « Q » n'est pas un type d'acte (colonne typeacte)"},
      {"actes.csv", deux + acte(2, {{4, "0"}}),
       "Fichier import\\actes.csv, ligne 2 : « 0 » n'est pas un numéro d'acte entier supérieur à 0 (colonne numero)"},
      {"actes.csv", deux + acte(2, {{4, "abc"}}),
       "Fichier import\\actes.csv, ligne 2 : « abc » n'est pas un numéro d'acte entier supérieur à 0 (colonne "
       "numero)"},
      {"actes.csv", deux + acte(2, {{4, ""}}),
       "Fichier import\\actes.csv, ligne 2 : «  » n'est pas un numéro d'acte entier supérieur à 0 (colonne numero)"},
      {"actes.csv", acte(1, {{1, "8708"}}),
       "Fichier import\\actes.csv, ligne 1 : « 8708 » n'est pas un code de commune de 5 caractères (colonne "
       "comacte)"},
      {"actes.csv", "\r\n" + acte(1, {{1, ""}}),
       "Fichier import\\actes.csv, ligne 2 : «  » n'est pas un code de commune de 5 caractères (colonne comacte)"},
      // A fault of a field is told at the line where its act begins, even when its notes run on.
      {"actes.csv", deux + acte(2, {{14, "a\r\nb"}, {17, QByteArray(18, 'x')}}),
       "Fichier import\\actes.csv, ligne 2 : « xxxxxxxxxxxxxxxxxx » dépasse les 17 caractères de la colonne "
       "releveurs"},
      {"actes.csv", deux + acte(2, {{7, "un"}}),
       "Fichier import\\actes.csv, ligne 2 : « un » n'est pas un nombre entier (colonne jev)"},
      {"actes.csv", deux + acte(2, {}, "\r\n") + acte(1),
       "Fichier import\\actes.csv, ligne 3 : Les modifications n'ont pas été effectuées car elles créeraient des "
       "doublons dans l'index ou la clé primaire : la table actes de la base « bdd\\releves.mdb » a déjà une ligne "
       "de même clef (index « PrimaryKey »).\nDétail : UNIQUE constraint failed: actes.clef"},
      {"actes.csv", QByteArray(deux + acte(2, {{13, "DU@PONT"}})).replace('@', '\0'),
       "Fichier import\\actes.csv, ligne 2 : caractère nul (code 0) dans le champ 13"},
      // The end of the file inside an act, or after the next act's commune.
      {"actes.csv", deux + "87085;B;17", "Fichier import\\actes.csv, ligne 2 : acte inachevé à la fin du fichier"},
      {"actes.csv", acte(1, {}, "O") + "\r\n87085\r\n",
       "Fichier import\\actes.csv, ligne 2 : acte inachevé à la fin du fichier"},
      {"actes.csv", kActes + "87085;B;1783;1;;;;",
       "Fichier import\\actes.csv, ligne 5 : acte inachevé à la fin du fichier"},
      // Another encoding, with its mark or without.
      {"actes.csv", utf16(kActes, true),
       "Le fichier import\\actes.csv est encodé en UTF-16 : seuls les fichiers en windows-1252 ou en UTF-8 peuvent "
       "être importés."},
      {"individus.csv", utf16(kIndividus, false),
       "Le fichier import\\individus.csv est encodé en UTF-16 : seuls les fichiers en windows-1252 ou en UTF-8 "
       "peuvent être importés."},
      // The persons' file.
      {"individus.csv", kIndividus + "87085 B178000075;87085 B17800007;x;;N;P;;;;M;;;;;;;;;;;;;;;;;;\"\"\r\n",
       "Fichier import\\individus.csv, ligne 4 : « x » n'est pas un nombre entier (colonne typindiv)"},
      // The same key twice: refused by the base after the act file was already replaced.
      {"individus.csv", kIndividus + kIndividus,
       "Fichier import\\individus.csv, ligne 4 : Les modifications n'ont pas été effectuées car elles créeraient des "
       "doublons dans l'index ou la clé primaire : la table individus de la base « bdd\\releves.mdb » a déjà une ligne "
       "de même ref (index « PrimaryKey »).\nDétail : UNIQUE constraint failed: individus.ref"},
      {"individus.csv", kIndividus + "87085 B178000075;87085 B17800007;5;;N;P;;;;M;;;;;;;;;;;;;;;;;;\"sans fin",
       "Fichier import\\individus.csv, ligne 4 : enregistrement inachevé à la fin du fichier"},
      {"individus.csv",
       kIndividus + "87085 B178000075;87085 B17800007;5;;N;P;;;;M;;;;;;;;;;;;;;;;;;\"sans fin\r\n" + kIndividus,
       "Fichier import\\individus.csv, ligne 4 : guillemet non fermé dans le champ 28"},
      {"commune.csv", "87085;" + QByteArray(101, 'a') + ";\"87\"\r\n",
       "Fichier import\\commune.csv, ligne 1 : « aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa… » dépasse les 100 "
       "caractères de la colonne libelle"},
      {"individus.csv",
       QByteArray(kIndividus + "87085 B178000075;87085 B17800007;5;;DU@PONT;P;;;;M;;;;;;;;;;;;;;;;;;\"\"\r\n")
           .replace('@', '\0'),
       "Fichier import\\individus.csv, ligne 4 : caractère nul (code 0) dans le champ 5"},
      {"individus.csv", kIndividus + "87085 B178000075;87085 B17800007;5;;N;P;;;;M;;;;;;;;;;;;;;;;;\"\"\r\n",
       "Fichier import\\individus.csv, ligne 4 : 27 champs au lieu de 28"},
      // What an interrupted copy leaves: no record at all.
      {"actes.csv", "", "Le fichier import\\actes.csv ne contient aucun enregistrement."},
      {"actes.csv", " \r\n\r\n", "Le fichier import\\actes.csv ne contient aucun enregistrement."},
      {"individus.csv", "", "Le fichier import\\individus.csv ne contient aucun enregistrement."},
      // An act file cut at a line end: the persons of the acts lost are refused.
      {"individus.csv", kIndividus + "87085 S178210001;87085 S17821000;1;;N;P;;;;M;;;;;;;;;;;;;;;;;;\"\"\r\n",
       "Fichier import\\individus.csv, ligne 4 : l'acte « 87085 S17821000 » de la personne « 87085 S178210001 » "
       "n'est pas dans import\\actes.csv"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.attendu);
    BancImport t;
    // The act file of the last case, cut after its second act.
    t.pose("actes.csv", kActes.left(kActes.indexOf("87085;S;")));
    t.pose("commune.csv", "87085;Saint-L\xe9onard;\"87\"\r\n");
    t.pose(c.fichier, c.contenu);
    auto b = t.base();
    const QStringList avant = tout(*b);
    t.m.ouvre_base_releves();
    const auto fichiers = instantane(t.dossier.chemin());
    revision::ProgressionMuette p;
    const BilanImport r = importe_base_mere(t.m, p);
    EXPECT_EQ(r.message.toStdString(), t.reel(c.attendu).toStdString());
    EXPECT_TRUE(message_import(r).startsWith(S("Import refusé : aucune table n'a été modifiée.\r\n")));
    EXPECT_TRUE(r.recus.empty());
    EXPECT_EQ(tout(*b), avant);
    EXPECT_TRUE(instantane(t.dossier.chemin()) == fichiers);
  }
}

// Through the window every file is read and checked before the question about the local acts: a bad
// record is refused without a question, and nothing changes.
TEST(ImportMere, RefusParLaFenetreAvantLaQuestion) {
  const std::pair<QByteArray, const char*> cas[] = {
      {kIndividus + kIndividus, "Fichier import\\individus.csv, ligne 4 : "},
      {kIndividus,
       "Fichier import\\actes.csv, ligne 3 : « xx » n'est pas un numéro d'acte entier supérieur à 0 (colonne numero)"},
  };
  for (const auto& [individus, refus] : cas) {
    SCOPED_TRACE(refus);
    BancImport t;
    t.pose("actes.csv", individus == kIndividus
                            ? kActes.left(kActes.indexOf("87085;M;")) + "87085;M;1781;xx;;;;;;;;;;;;;;"
                            : kActes);
    t.pose("individus.csv", individus);
    auto b = t.base();
    const QStringList avant = tout(*b);
    Fmanip& f = t.fenetre();
    t.dialogues.attend_message(t.reel("Import refusé : aucune table n'a été modifiée.\r\n") + t.reel(refus));
    t.clic(f.Btnimportint);
    t.dialogues.verifie_tout_montre();
    EXPECT_EQ(t.dialogues.messages().size(), 1);
    EXPECT_EQ(tout(*b), avant);
    EXPECT_EQ(t.dossier_import(), QStringList({"actes.csv", "individus.csv"}));
    EXPECT_EQ(t.m.compte_actes(), 1);
    EXPECT_FALSE(t.app.isLoaded<Fmess>());
  }
}

// An empty table file empties its table and goes with the others; an empty persons' file is refused only
// beside acts (above).
TEST(ImportMere, FichierVideVideSaTable) {
  BancImport t;
  auto b = t.base();
  b->execute(QStringLiteral("DELETE FROM actes"));
  b->execute(QStringLiteral("DELETE FROM individus"));
  b->execute(QStringLiteral("INSERT INTO aide (code, libelle) VALUES ('1', 'ancienne aide')"));
  t.pose("aide.csv", "");
  t.pose("suivi.csv", "\r\n");
  t.pose("individus.csv", "");
  t.pose("dep.csv", "87;Haute-Vienne;\"O\"\r\n");
  t.m.ouvre_base_releves();
  revision::ProgressionMuette p;
  const BilanImport r = importe_base_mere(t.m, p);
  EXPECT_EQ(message_import(r), S("Import de la base mère terminé :\r\nindividus : 0 enregistrements\r\nsuivi : 0 "
                                 "enregistrements\r\ndep : 1 enregistrements\r\naide : 0 enregistrements"));
  for (const char* table : {"aide", "suivi", "individus"})
    EXPECT_EQ(b->scalar(QStringLiteral("SELECT Count(*) FROM ") + QLatin1String(table)).toLong(), 0) << table;
  EXPECT_TRUE(t.dossier_import().isEmpty());
}

TEST(ImportMere, SansFichier) {
  BancImport t;
  auto b = t.base();
  const QStringList avant = tout(*b);
  t.m.ouvre_base_releves();
  revision::ProgressionMuette p;
  const BilanImport r = importe_base_mere(t.m, p);
  EXPECT_EQ(message_import(r),
            t.reel("Aucun fichier de la base mère dans le dossier import : aucune table n'a été modifiée."));
  EXPECT_EQ(tout(*b), avant);
}

// Without an act file the persons belong to the acts of the local base.
TEST(ImportMere, PersonnesDesActesDeLaBase) {
  BancImport t;
  t.pose("individus.csv",
         "19001 B170000012;19001 B17000001;1;;N;P;;;;M;;;;;;;;;;;;;;;;;;\"\"\r\n"
         "87085 B178000073;87085 B17800007;3;;N;P;;;;M;;;;;;;;;;;;;;;;;;\"\"\r\n");
  auto b = t.base();
  const QStringList avant = tout(*b);
  t.m.ouvre_base_releves();
  revision::ProgressionMuette p;
  const BilanImport r = importe_base_mere(t.m, p);
  EXPECT_EQ(r.message, t.reel("Fichier import\\individus.csv, ligne 2 : l'acte « 87085 B17800007 » de la personne « "
                              "87085 B178000073 » n'est pas dans la base"));
  EXPECT_EQ(tout(*b), avant);
  t.pose("individus.csv", "19001 B170000012;19001 B17000001;1;;N;P;;;;M;;;;;;;;;;;;;;;;;;\"\"\r\n");
  EXPECT_TRUE(importe_base_mere(t.m, p).faite());
  EXPECT_EQ(lignes_nul(*b, QStringLiteral("SELECT ref FROM individus")), QStringList({"19001 B170000012"}));
}

// The persons' file in UTF-8, with or without its mark, reads as such; windows-1252 otherwise.
TEST(ImportMere, EncodageDesFichiers) {
  const QByteArray utf8 = QString::fromLatin1(kIndividus).toUtf8();
  const QByteArray cas[] = {kIndividus, utf8, "\xEF\xBB\xBF" + utf8};
  for (const QByteArray& individus : cas) {
    BancImport t;
    t.pose("actes.csv", kActes);
    t.pose("individus.csv", individus);
    t.m.ouvre_base_releves();
    revision::ProgressionMuette p;
    const BilanImport r = importe_base_mere(t.m, p);
    EXPECT_TRUE(r.faite()) << r.message.toStdString();
    auto b = t.base();
    EXPECT_EQ(lignes_nul(*b, QStringLiteral("SELECT ref, nom FROM individus ORDER BY ref")),
              QStringList({S("87085 B178000071|D'AUBIGNÉ"), S("87085 B178000073|D'AUBIGNÉ")}));
  }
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
      t.reel("Fichiers extraits dans le dossier import :\r\nactes.csv, individus.csv, TECHNIQUE.CSV"));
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
      // A small archive whose file inflates a thousandfold: refused on what it declares, or, when it
      // declares less, as soon as it inflates past the bound.
      {"bombe",
       [&](const QString& z) {
         ecrit_zip(z, {{"individus.csv", bon}, {"actes.csv", QByteArray(20 << 20, ';')}});
       },
       "L'archive import\\archiveExport.zip contient actes.csv, qui se décompresserait en plus de 200 fois sa "
       "taille compressée"},
      {"bombe masquée",
       [&](const QString& z) {
         ecrit_zip(z, {{"individus.csv", bon}, {"actes.csv", QByteArray(20 << 20, ';')}});
         declare_taille(z, "actes.csv", 1000);
       },
       "L'archive import\\archiveExport.zip contient actes.csv, qui se décompresserait en plus de 200 fois sa "
       "taille compressée"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    BancImport t;
    t.pose("actes.csv", "ancien");
    c.prepare(t.dossier("import/archiveExport.zip"));
    const QStringList avant = t.dossier_import();
    const BilanArchive b = decompresse_archive_mere(t.m);
    EXPECT_FALSE(b.faite());
    EXPECT_TRUE(b.message.startsWith(t.reel(c.attendu))) << b.message.toStdString();
    EXPECT_TRUE(b.message.endsWith(S(" : aucun fichier n'a été extrait."))) << b.message.toStdString();
    EXPECT_EQ(t.dossier_import(), avant);
    QFile a(t.dossier("import/actes.csv"));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), QByteArray("ancien"));
  }
}

// A read-only import folder is named as such when the archive cannot be unpacked into it.
TEST(ArchiveMere, DossierEnLectureSeule) {
  BancImport t;
  ASSERT_TRUE(ecrit_zip(t.dossier("import/archiveExport.zip"), {{"actes.csv", kActes}}));
  sans_droits::droits_arbre(t.dossier.chemin(), 0777, 0666);
  sans_droits::droits(t.dossier("import"), 0555);
  const QString ecart = sans_droits::dans_un_enfant([&] {
    const BilanArchive b = decompresse_archive_mere(t.m);
    return b.message == S("Le fichier actes.csv ne peut pas être écrit dans le dossier ") + t.dossier("import") +
                            S(", qui est en lecture seule : aucun fichier n'a été extrait.")
               ? QString()
               : b.message;
  });
  sans_droits::droits_arbre(t.dossier.chemin(), 0755, 0644);
  EXPECT_TRUE(ecart.isEmpty()) << ecart.toStdString();
}

// Into an empty local base, the import leaves the window as for a commune it holds: its transfers shown,
// the extraction of a commune hidden.
TEST(ImportMere, DansUneBaseVideLaFenetreOffreLesTransferts) {
  BancImport t;
  {
    auto b = t.base();
    b->execute(QStringLiteral("DELETE FROM individus"));
    b->execute(QStringLiteral("DELETE FROM actes"));
    b->close();
  }
  t.pose("actes.csv", "19001;B;1700;1;;;;;;;;;;;;;;O\r\n");
  Fmanip& f = t.fenetre();
  EXPECT_TRUE(f.Btnextraire.visible());
  EXPECT_FALSE(f.Btnajout.visible());
  t.dialogues.attend_message(S("Import de la base mère terminé :\r\nactes : 1 enregistrements"));
  t.clic(f.Btnimportint);
  t.dialogues.verifie_tout_montre();
  for (const Control* c : std::initializer_list<const Control*>{&f.Listecom, &f.Btnextraire, &f.Btnextractpartiel})
    EXPECT_FALSE(c->visible()) << c->name().toStdString();
  for (const Control* c : std::initializer_list<const Control*>{&f.Btnajout, &f.Btnremplacer})
    EXPECT_TRUE(c->visible()) << c->name().toStdString();
}

// An import that would replace local acts the act file lacks asks first: "Non" changes nothing.
TEST(ImportMere, QuestionAvantDeRemplacerLesActesLocaux) {
  BancImport t;
  t.pose("actes.csv", kActes);
  Fmanip& f = t.fenetre();
  const QByteArray avant = [&] {
    QFile l(t.dossier(QStringLiteral("bdd/releves.mdb")));
    return l.open(QIODevice::ReadOnly) ? l.readAll() : QByteArray();
  }();
  t.dialogues.attend_message(S("Attention : 1 acte de la commune Affieux (19001) n'existe que dans la base en cours : "
                               "l'import le supprimera définitivement.\r\nVoulez-vous continuer ?"),
                             vbNo);
  t.clic(f.Btnimportint);
  t.dialogues.verifie_tout_montre();
  EXPECT_EQ(t.dialogues.boites().back().boutonDefaut, 2);
  EXPECT_EQ(t.dossier_import(), QStringList({"actes.csv"}));
  QFile apres(t.dossier(QStringLiteral("bdd/releves.mdb")));
  ASSERT_TRUE(apres.open(QIODevice::ReadOnly));
  EXPECT_EQ(apres.readAll(), avant);
  // An act file that holds the local act loses nothing: no question.
  t.pose("actes.csv", "19001;B;1700;1;12/05/1780;;;;;;;;;;;;;\r\n");
  t.dialogues.attend_message(S("Import de la base mère terminé :\r\nactes : 1 enregistrements"));
  t.clic(f.Btnimportint);
  t.dialogues.verifie_tout_montre();
  EXPECT_TRUE(t.dossier_import().isEmpty());
}

// The question names where an act it would lose exists: only in the local base (above), or also in the
// general base without the changes made since; an act that the general base holds as it is asks nothing.
TEST(ImportMere, QuestionNommeOuSontLesActes) {
  const std::pair<const char*, const char*> cas[] = {
      {"Antoine",
       "Attention : 1 acte de la commune Affieux (19001) est aussi dans la base générale, mais ses modifications "
       "n'existent que dans la base en cours : l'import les supprimera définitivement.\r\nVoulez-vous continuer ?"},
      {"Ancien", nullptr},
  };
  for (const auto& [prenom, question] : cas) {
    SCOPED_TRACE(prenom);
    BancImport t;
    t.copie_modele(QStringLiteral("bdd-gen/Correze.mdb"));
    {
      auto g = t.ouvre(QStringLiteral("bdd-gen/Correze.mdb"));
      ajoute_acte(*g, QStringLiteral("19001 B17000001"));
      ajoute_personne(*g, QStringLiteral("19001 B17000001"), domaine::enfant, S(prenom), Value(QStringLiteral("M")));
      g->close();
    }
    t.pose("actes.csv", kActes);
    Fmanip& f = t.fenetre();
    t.m.base_generale = Database::open(t.dossier(QStringLiteral("bdd-gen/Correze.mdb")));
    if (question) t.dialogues.attend_message(S(question), vbYes);
    t.dialogues.attend_message(S("Import de la base mère terminé :\r\nactes : 3 enregistrements"));
    t.clic(f.Btnimportint);
    t.dialogues.verifie_tout_montre();
    EXPECT_EQ(t.dialogues.messages().size(), question ? 2 : 1);
  }
}

// An act the act file brings in another version loses the changes made in the local base: the question names
// it with the acts the file lacks; one it brings as it is, an empty text for a Null, loses nothing. "Oui" notes
// the keys. The acts of the file run on, as the mother base may write them.
TEST(ImportMere, ModificationsLocalesRemplaceesNommees) {
  BancImport t;
  {
    auto b = t.base();
    b->execute(QStringLiteral("UPDATE actes SET comment = ?, notaire = ? WHERE clef = ?"),
               {Value(S("acte abîmé")), Value(S("Maître Lafon")), Value(QStringLiteral("19001 B17000001"))});
    ajoute_acte(*b, QStringLiteral("19001 B17000002"));
    ajoute_acte(*b, QStringLiteral("19001 B17000003"));
  }
  t.pose("actes.csv", "19001;B;1700;1;12/05/1780;;;;;;;;;;;;;19001;B;1700;2;12/05/1780;;;;;;;;;;;;;");
  Fmanip& f = t.fenetre();
  t.dialogues.attend_message(
      S("Attention : 1 acte de la commune Affieux (19001) n'existe que dans la base en cours, et 1 acte de la commune "
        "Affieux (19001) est aussi dans les fichiers à importer, mais ses modifications n'existent que dans la base "
        "en cours : l'import les supprimera définitivement.\r\nVoulez-vous continuer ?"),
      vbYes);
  t.dialogues.attend_message(S("Import de la base mère terminé :\r\nactes : 2 enregistrements"));
  t.clic(f.Btnimportint);
  t.dialogues.verifie_tout_montre();
  ASSERT_EQ(t.m.pertes_acceptees.size(), 1u);
  EXPECT_EQ(t.m.pertes_acceptees[0].fichier, t.dossier(QStringLiteral("bdd/releves.mdb")));
  EXPECT_EQ(t.m.pertes_acceptees[0].clefs, QStringList({"19001 B17000001", "19001 B17000003"}));
}

// An act another program adds to the local base while the import's question is up is counted again in the
// unit that writes: the question comes again naming it, and "Non" writes nothing.
TEST(ImportMere, UnActeEcritPendantLaQuestionEstNomme) {
  for (const int reponse : {vbNo, vbYes}) {
    BancImport t;
    t.pose("actes.csv", kActes);
    Fmanip& f = t.fenetre();
    t.dialogues.attend_message(S("Attention : 1 acte de la commune Affieux (19001) n'existe que dans la base en "
                                 "cours : l'import le supprimera définitivement.\r\nVoulez-vous continuer ?"),
                               vbYes, [&t] {
                                 auto b = t.base();
                                 ajoute_acte(*b, QStringLiteral("19001 B17000002"));
                                 b->close();
                               });
    t.dialogues.attend_message(S("Attention : 2 actes de la commune Affieux (19001) n'existent que dans la base en "
                                 "cours : l'import les supprimera définitivement.\r\nVoulez-vous continuer ?"),
                               reponse);
    if (reponse == vbYes) t.dialogues.attend_message(S("Import de la base mère terminé :"));
    t.clic(f.Btnimportint);
    t.dialogues.verifie_tout_montre();
    auto b = t.base();
    EXPECT_EQ(b->scalar(QStringLiteral("SELECT Count(*) FROM actes WHERE clef LIKE '19001 *'")).toLong(),
              reponse == vbNo ? 2 : 0);
    b->close();
    EXPECT_EQ(t.dossier_import(), reponse == vbNo ? QStringList({"actes.csv"}) : QStringList());
  }
}
