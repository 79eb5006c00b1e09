// Bad files offered as a base: at start-up, to the restore, to the change of commune, and as the
// empty template. None of them replaces a base, none of them crashes the program, and the
// damaged file is left as it is.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>

#include "banc.h"
#include "demarrage/commun.h"
#include "demarrage/frestaur.h"
#include "demarrage/fsauve.h"
#include "demarrage/verification.h"
#include "plateforme/donnees/inspection.h"
#include "plateforme/donnees/inspection_servie.h"

#include <sqlite3.h>

namespace {

const QString kPasLorvane = QStringLiteral("Ce type de fichier n'est pas une sauvegarde lorvane!!");
const QString kConfirmeRestauration = QStringLiteral("La restauration va irrémèdiablement écraser la base existante");

QByteArray lit(const QString& p) {
  QFile f(p);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
void pose(const QString& p, const QByteArray& contenu) {
  QDir().mkpath(QFileInfo(p).absolutePath());
  QFile::remove(p);
  QFile f(p);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(contenu);
}

// A sound base of many pages (acts with their persons and long comments), compacted so that
// every page is in use: whatever part of it is cut or overwritten belongs to a table.
const QByteArray& base_saine() {
  static const QByteArray octets = [] {
    QTemporaryDir d;
    const QString f = d.path() + QStringLiteral("/pleine.mdb");
    QFile::copy(modele_en_cache(), f);
    QFile(f).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    {
      auto b = Database::open(f);
      b->begin();
      for (int i = 1; i <= 400; ++i) {
        const QString clef = QStringLiteral("23001 N1795%1").arg(i, 4, 10, QLatin1Char('0'));
        ajoute_acte(*b, clef);
        b->execute(QStringLiteral("UPDATE actes SET comment = ? WHERE clef = ?"),
                   {Value(QString(300, QLatin1Char('a' + i % 26))), Value(clef)});
        ajoute_personne(*b, clef, domaine::pere_enfant, QStringLiteral("Jean"), Value(QStringLiteral("M")));
        ajoute_personne(*b, clef, domaine::mere_enfant, QStringLiteral("Marie"), Value(QStringLiteral("F")));
      }
      b->commit();
      b->compactTo(d.path() + QStringLiteral("/compacte.mdb"));
      b->close();
    }
    return lit(d.path() + QStringLiteral("/compacte.mdb"));
  }();
  return octets;
}

// A base of its own, made by `fabrique` in an open empty database.
QByteArray base_faite(const std::function<void(Database&)>& fabrique) {
  QTemporaryDir d;
  const QString f = d.path() + QStringLiteral("/faite.mdb");
  {
    auto b = Database::create(f);
    fabrique(*b);
    b->close();
  }
  return lit(f);
}

struct CasAbime {
  const char* nom;
  std::function<QByteArray()> contenu;
};

// The damaged files of each kind.
const std::vector<CasAbime>& cas_abimes() {
  static const std::vector<CasAbime> cas = {
      {"texte", [] { return QByteArray("Ceci est un texte, pas une base de relevés.\r\n"); }},
      {"vide", [] { return QByteArray(); }},
      {"entete_seul", [] { return base_saine().left(100); }},
      {"coupee_40", [] { return base_saine().left(base_saine().size() * 40 / 100); }},
      {"coupee_90", [] { return base_saine().left(base_saine().size() * 90 / 100); }},
      {"pages_abimees",
       [] {
         QByteArray b = base_saine();
         const int page = (static_cast<unsigned char>(b[16]) << 8) | static_cast<unsigned char>(b[17]);
         const int pages = b.size() / page;
         for (int p = pages / 2; p < pages / 2 + 3; ++p)
           for (int i = 0; i < page; ++i) b[p * page + i] = static_cast<char>(0xA5 ^ (i & 0x0F));
         return b;
       }},
      {"schema_etranger",
       [] {
         return base_faite([](Database& b) {
           b.createTable(QStringLiteral("clients"), {FieldDef{QStringLiteral("nom"), FieldType::Text, 50},
                                                     FieldDef{QStringLiteral("adresse"), FieldType::Text, 200}});
           b.execute(QStringLiteral("INSERT INTO clients (nom, adresse) VALUES ('Dupont', 'Limoges')"));
         });
       }},
      // The persons' table rebuilt by a database tool, without its key index.
      {"individus_sans_cle",
       [] {
         QTemporaryDir d;
         const QString f = d.path() + QStringLiteral("/refaite.mdb");
         pose(f, base_saine());
         auto b = Database::open(f);
         b->dropIndex(QStringLiteral("individus"), QStringLiteral("PrimaryKey"));
         b->close();
         return lit(f);
       }},
      // The acts' table rebuilt by a database tool as a table without row numbers, its key index kept.
      {"actes_sans_rowid",
       [] {
         QTemporaryDir d;
         const QString f = d.path() + QStringLiteral("/refaite.mdb");
         pose(f, base_saine());
         sqlite3* db = nullptr;
         sqlite3_open(QFile::encodeName(f).constData(), &db);
         QByteArray refaite;
         sqlite3_exec(
             db,
             "SELECT replace(replace(sql, 'CREATE TABLE \"actes\"', 'CREATE TABLE refaite'), '\"clef\" VARCHAR(15) "
             "COLLATE NOCASE,', '\"clef\" VARCHAR(15) COLLATE NOCASE PRIMARY KEY,') || ' WITHOUT ROWID' FROM "
             "sqlite_master WHERE name = 'actes'",
             [](void* r, int, char** v, char**) {
               *static_cast<QByteArray*>(r) = v[0];
               return 0;
             },
             &refaite, nullptr);
         sqlite3_exec(db,
                      (refaite + "; INSERT INTO refaite SELECT * FROM actes; DROP TABLE actes; ALTER TABLE refaite "
                                 "RENAME TO actes; CREATE UNIQUE INDEX \"actes.PrimaryKey\" ON actes (clef);")
                          .constData(),
                      nullptr, nullptr, nullptr);
         sqlite3_close(db);
         return lit(f);
       }},
      {"actes_et_individus_seuls",
       [] {
         return base_faite([](Database& b) {
           for (const demarrage::TableSchema& t : demarrage::lit_schema())
             if (t.nom == QLatin1String("actes") || t.nom == QLatin1String("individus")) demarrage::cree_schema(b, {t});
           ajoute_acte(b, QStringLiteral("23001 N17950001"));
         });
       }},
  };
  return cas;
}

// The sound base is a Lorvane base; every damaged file is refused with a sentence naming it.
TEST(FichiersAbimes, ReconnusCommeTels) {
  QTemporaryDir d;
  const QString saine = d.path() + QStringLiteral("/saine.mdb");
  pose(saine, base_saine());
  EXPECT_TRUE(demarrage::probleme_base(saine).isEmpty()) << demarrage::probleme_base(saine).toStdString();
  EXPECT_TRUE(demarrage::probleme_base(modele_en_cache()).isEmpty());
  EXPECT_EQ(inspectDatabaseFileServed(saine).indexes, inspectDatabaseFile(saine).indexes);
  for (const CasAbime& c : cas_abimes()) {
    const QString f = d.path() + QStringLiteral("/") + QString::fromLatin1(c.nom) + QStringLiteral(".mdb");
    const QByteArray contenu = c.contenu();
    pose(f, contenu);
    const QString probleme = demarrage::probleme_base(f);
    EXPECT_TRUE(probleme.contains(f)) << c.nom << " : " << probleme.toStdString();
    // Checked on a thread of its own, as it is checked here.
    const DatabaseInspection servie = inspectDatabaseFileServed(f), ici = inspectDatabaseFile(f);
    EXPECT_EQ(servie.state, ici.state) << c.nom;
    EXPECT_EQ(servie.detail, ici.detail) << c.nom;
    EXPECT_EQ(servie.columns, ici.columns) << c.nom;
    EXPECT_EQ(lit(f), contenu) << c.nom;  // looking changes nothing
    // The cause in the sentence itself, the engine's own words on a line of their own.
    if (QByteArray(c.nom) == "actes_sans_rowid") {
      EXPECT_TRUE(probleme.contains(QStringLiteral("table actes a été refaite sans numéros de ligne")))
          << probleme.toStdString();
    }
    if (QByteArray(c.nom) == "pages_abimees") {
      EXPECT_TRUE(probleme.contains(QStringLiteral("est endommagée.\nDétail : "))) << probleme.toStdString();
    }
  }
  EXPECT_TRUE(
      demarrage::probleme_base(d.path() + QStringLiteral("/absente.mdb")).contains(QStringLiteral("introuvable")));
  // A file cut short is told without reading it whole.
  for (const char* c : {"coupee_40", "coupee_90"}) {
    const QString f = d.path() + QStringLiteral("/") + QString::fromLatin1(c) + QStringLiteral(".mdb");
    EXPECT_EQ(inspectDatabaseFile(f, false).state, DatabaseInspection::State::Damaged) << c;
  }
  EXPECT_TRUE(inspectDatabaseFile(saine, false).sound());
}

// A general base is checked when it is opened, as an offered file is: the refusal names it, and
// neither it nor the local base changes.
TEST(FichiersAbimes, BaseGeneraleAbimeeNommee) {
  for (const CasAbime& c : cas_abimes()) {
    SCOPED_TRACE(c.nom);
    Banc b;
    b.copie_modele(QStringLiteral("bdd-gen/Creuse.mdb"));
    b.demarre();
    const QString generale = b.dossier(QStringLiteral("bdd-gen/Creuse.mdb"));
    const QByteArray contenu = c.contenu();
    pose(generale, contenu);
    b.dialogues.attend_message(QStringLiteral("La base départementale ne peut pas être ouverte : "));
    b.menu().C23.userClick();
    b.dialogues.verifie_tout_montre();
    ASSERT_FALSE(b.dialogues.messages().isEmpty());
    EXPECT_TRUE(b.dialogues.messages().last().contains(generale)) << b.dialogues.messages().last().toStdString();
    EXPECT_EQ(b.menu().C23.value(), 0);
    EXPECT_FALSE(b.m.base_generale);
    EXPECT_TRUE(b.m.base_ouverte());
    EXPECT_EQ(lit(generale), contenu);
  }
}

// An older base that the start-up upgrade knows is a Lorvane base.
TEST(FichiersAbimes, AncienneBaseAcceptee) {
  QTemporaryDir d;
  const QString f = d.path() + QStringLiteral("/ancienne.mdb");
  pose(f, base_saine());
  {
    auto b = Database::open(f);
    for (const char* t : {"actes", "transactes"})
      for (const char* c : {"actif", "releveurs", "valeuradh", "libacte"})
        b->dropField(QString::fromLatin1(t), QString::fromLatin1(c));
    b->dropField(QStringLiteral("prenom"), QStringLiteral("sexe"));
    b->addField(QStringLiteral("individus"), FieldDef{QStringLiteral("paroisse"), FieldType::Text, 50});
    // Older bases have no counts of surnames.
    b->pauseValueCounts(QStringLiteral("comptes_noms"));
    b->execute(QStringLiteral("DROP TABLE comptes_noms"));
    b->close();
  }
  EXPECT_TRUE(demarrage::probleme_base(f).isEmpty()) << demarrage::probleme_base(f).toStdString();
  {
    auto b = Database::open(f);
    b->dropIndex(QStringLiteral("individus"), QStringLiteral("nom"));
    b->dropField(QStringLiteral("individus"), QStringLiteral("Nom"));
    b->close();
  }
  EXPECT_TRUE(
      demarrage::probleme_base(f).contains(QStringLiteral("colonne nom de la table individus"), Qt::CaseInsensitive))
      << demarrage::probleme_base(f).toStdString();
}

// A base whose persons' table lost its key index is refused at start with its name, what is wrong and
// what to do, before anything reads or writes it.
TEST(FichiersAbimes, TableSansCleRefuseeAuDemarrage) {
  Banc b;
  const QString locale = b.dossier(QStringLiteral("bdd/releves.mdb"));
  for (const CasAbime& c : cas_abimes())
    if (QByteArray(c.nom) == "individus_sans_cle") pose(locale, c.contenu());
  b.dialogues.attend_message(
      QStringLiteral("La base ") + locale +
      QStringLiteral(
          " ne peut pas servir : la table individus n'a plus son index « PrimaryKey » (unique, sur ref), "
          "sans doute parce qu'un autre programme l'a refaite. Remettez-lui cet index avec ce programme.\r\n") +
      demarrage::kSansBase);
  b.demarre();
  b.dialogues.verifie_tout_montre();
  EXPECT_FALSE(b.m.base_ouverte());
}

// The entries that need the base, each refusing with the reason and the way out.
void attend_refus(Banc& b, const char* entree, const std::function<void()>& clic, const QString& locale) {
  const auto avant = b.dialogues.boites().size();
  clic();
  ASSERT_EQ(b.dialogues.boites().size(), avant + 1) << entree;
  const QString texte = b.dialogues.boites().back().texte;
  EXPECT_TRUE(texte.contains(locale) && texte.contains(demarrage::kSansBase)) << entree << " : " << texte.toStdString();
}

// Started on a damaged local base: the message names the file, every entry that needs the
// base refuses in French, the restore still opens, and the file is left byte for byte.
TEST(FichiersAbimes, DemarrageSurUneBaseAbimeePuisChaqueEntree) {
  for (const CasAbime& c : cas_abimes()) {
    SCOPED_TRACE(c.nom);
    Banc b;
    const QString locale = b.dossier(QStringLiteral("bdd/releves.mdb"));
    const QByteArray contenu = c.contenu();
    pose(locale, contenu);
    b.copie_modele(QStringLiteral("bdd-gen/Creuse.mdb"));  // administrator mode if the base opened
    bool ouvert = false;
    b.dialogues.attend_message(locale, vbOK, [&] { ouvert = b.m.base_ouverte(); });
    int ouvertures = 0;
    LiaisonsMenu& l = b.m.liaisons;
    for (auto* f : {&l.montre_saisie, &l.montre_majtext, &l.montre_manip, &l.montre_imprime, &l.montre_correct,
                    &l.montre_entraide, &l.envoi_sib, &l.retour_sib, &l.raz_verification})
      *f = [&ouvertures] { ++ouvertures; };
    l.coherence = [&ouvertures](LanceurCoherence) { ++ouvertures; };
    b.demarre();
    b.dialogues.verifie_tout_montre();
    ASSERT_EQ(b.dialogues.boites().size(), 1u);
    EXPECT_EQ(b.dialogues.boites().front().icone, vbCritical);
    EXPECT_FALSE(ouvert);
    Fmenu& f = b.menu();
    EXPECT_TRUE(f.visible());
    EXPECT_FALSE(b.m.base_ouverte());
    EXPECT_FALSE(f.Frameadm.visible());
    EXPECT_FALSE(f.C19.visible() || f.C23.visible() || f.C87.visible());
    EXPECT_FALSE(f.Cassist.enabled());
    EXPECT_EQ(f.Autorisation.caption(), QStringLiteral("Version Utilisateur"));

    Fprinc& p = b.app.form<Fprinc>();
    const auto force = [&](const QString& mode) {
      Frestaur::montre(b.app, ModeRestaur::Restauration);
      Frestaur& r = b.app.form<Frestaur>();
      r.ficsel.setText(QStringLiteral("LO23001.mdb"));
      r.Btnouvrir.setCaption(mode);
      r.Btnouvrir.userClick();
      r.Btnfermer.userClick();
    };
    const std::pair<const char*, std::function<void()>> entrees[] = {
        {"Btnsaisie", [&] { f.Btnsaisie.userClick(); }},
        {"Btncommencer", [&] { f.Btncommencer.userClick(); }},
        {"Btntests", [&] { f.Btntests.userClick(); }},
        {"Btnsauve", [&] { f.Btnsauve.userClick(); }},
        {"btnchcom", [&] { f.btnchcom.userClick(); }},
        {"Btnmajtext", [&] { f.Btnmajtext.userClick(); }},
        {"Btncompact", [&] { f.Btncompact.userClick(); }},
        {"saisie", [&] { p.saisie.userClick(); }},
        {"sauv", [&] { p.sauv.userClick(); }},
        {"chcom", [&] { p.chcom.userClick(); }},
        {"coh", [&] { p.coh.userClick(); }},
        {"majt", [&] { p.majt.userClick(); }},
        {"nouv", [&] { p.nouv.userClick(); }},
        // The administrators' panel is hidden; even reached, its buttons refuse.
        {"Btnlecture", [&] { b.app.action([&] { f.Btnlecture_Click(); }); }},
        {"Btnimpression", [&] { b.app.action([&] { f.Btnimpression_Click(); }); }},
        {"Btnmajbase", [&] { b.app.action([&] { f.Btnmajbase_Click(); }); }},
        {"Btnentraide", [&] { b.app.action([&] { f.Btnentraide_Click(); }); }},
        {"Btnenvoisib", [&] { b.app.action([&] { f.Btnenvoisib_Click(); }); }},
        {"Btnretoursib", [&] { b.app.action([&] { f.Btnretoursib_Click(); }); }},
        // The backup dialog reached without the menu, or its button forced to another operation.
        {"Frestaur Sauvegarde", [&] { b.app.action([&] { Frestaur::montre(b.app, ModeRestaur::Sauvegarde); }); }},
        {"Frestaur forcé à Sauvegarde", [&] { force(QStringLiteral("Sauvegarde")); }},
        {"Frestaur forcé à Changer", [&] { force(QStringLiteral("Changer")); }},
    };
    for (const auto& [nom, clic] : entrees) {
      b.dialogues.attend_message(demarrage::kSansBase);
      attend_refus(b, nom, clic, locale);
    }
    b.dialogues.verifie_tout_montre();
    EXPECT_EQ(ouvertures, 0);
    EXPECT_FALSE(b.app.ended());
    EXPECT_FALSE(b.app.isLoaded<Frestaur>());
    EXPECT_FALSE(b.app.isLoaded<Fsauve>());
    // The way out stays open.
    f.Btnrestaure.userClick();
    ASSERT_TRUE(b.app.isLoaded<Frestaur>());
    EXPECT_EQ(b.app.form<Frestaur>().Btnouvrir.caption(), QStringLiteral("Restauration"));
    b.app.form<Frestaur>().Btnfermer.userClick();
    p.rest.userClick();
    EXPECT_TRUE(b.app.isLoaded<Frestaur>());
    EXPECT_EQ(lit(locale), contenu);
    EXPECT_TRUE(f.visible());
  }
}

// A damaged base is mended by restoring a backup from the dialog that stays available.
TEST(FichiersAbimes, LaRestaurationRepareUneBaseAbimee) {
  Banc b;
  const QString locale = b.dossier(QStringLiteral("bdd/releves.mdb"));
  pose(locale, base_saine().left(base_saine().size() / 2));
  pose(b.dossier(QStringLiteral("sauve/LO23001.mdb")), base_saine());
  b.dialogues.attend_message(locale);
  b.demarre();
  b.menu().Btnrestaure.userClick();
  Frestaur& f = b.app.form<Frestaur>();
  f.ficsel.setText(QStringLiteral("LO23001.mdb"));
  b.dialogues.attend_message(kConfirmeRestauration, vbYes);
  // What it would overwrite cannot be counted: said so, and asked.
  b.dialogues.attend_message(
      QStringLiteral("Attention : la base en cours ne peut pas être lue, ses actes ne peuvent pas "
                     "être comptés : la restauration la remplacera définitivement.\r\n"
                     "Voulez-vous continuer ?"),
      vbYes);
  b.dialogues.attend_message(QStringLiteral("Opération terminée!! A bientôt!!"));
  f.Btnouvrir.userClick();
  b.app.advanceClock(65000);
  b.dialogues.verifie_tout_montre();
  EXPECT_TRUE(b.m.base_ouverte());
  EXPECT_TRUE(b.m.probleme_base.isEmpty());
  EXPECT_EQ(b.m.base_en_cours->scalar(QStringLiteral("SELECT Count(*) FROM actes")).toLong(), 400);
  EXPECT_TRUE(b.menu().Cassist.enabled());
}

// Each damaged file offered to the restore and to the change of commune is refused with the
// message of a file that is no backup, and the local base stays byte for byte as it was.
TEST(FichiersAbimes, OffertsALaRestaurationEtAuChangement) {
  for (const CasAbime& c : cas_abimes()) {
    SCOPED_TRACE(c.nom);
    Banc b;
    actes_locaux(b, {"23001 N17950001"});
    b.demarre();
    const QString locale = b.dossier(QStringLiteral("bdd/releves.mdb"));
    // The local base as it stands once the start-up has written its rows.
    b.m.ferme_base_releves();
    const QByteArray avant = lit(locale);
    b.m.ouvre_base_releves();
    pose(b.dossier(QStringLiteral("sauve/abime.mdb")), c.contenu());

    b.menu().Btnrestaure.userClick();
    Frestaur& r = b.app.form<Frestaur>();
    r.ficsel.setText(QStringLiteral("abime.mdb"));
    b.dialogues.attend_message(kConfirmeRestauration, vbYes);
    b.dialogues.attend_message(kPasLorvane);
    r.Btnouvrir.userClick();
    b.dialogues.verifie_tout_montre();
    // The file and what is wrong with it are named under the sentence.
    const QString abime = b.dossier(QStringLiteral("sauve/abime.mdb"));
    EXPECT_EQ(b.dialogues.messages().last(), kPasLorvane + QStringLiteral("\r\n") + demarrage::probleme_base(abime));
    EXPECT_TRUE(b.dialogues.messages().last().contains(abime));
    EXPECT_TRUE(b.m.base_ouverte());
    r.Btnfermer.userClick();

    b.menu().btnchcom.userClick();
    Frestaur& ch = b.app.form<Frestaur>();
    ch.ficsel.setText(QStringLiteral("abime.mdb"));
    b.dialogues.attend_message(kPasLorvane);
    ch.Btnouvrir.userClick();
    b.dialogues.verifie_tout_montre();
    EXPECT_EQ(b.dialogues.messages().last(), kPasLorvane + QStringLiteral("\r\n") + demarrage::probleme_base(abime));
    EXPECT_TRUE(b.m.base_ouverte());
    EXPECT_FALSE(QFile::exists(b.dossier(QStringLiteral("sauve/LO23001.mdb"))));
    b.m.ferme_base_releves();
    EXPECT_EQ(lit(locale), avant);
  }
}

// A base refused at start that the engine still reads (a table without its key index, a column missing): the
// restore reads what it would overwrite from the file itself, names it, and a "Oui" puts the backup back.
TEST(FichiersAbimes, RestaurationDUneBaseRefuseeQuiSeLitEncore) {
  const std::pair<const char*, std::function<void(Database&)>> cas[] = {
      {"sans_cle", [](Database& b) { b.dropIndex(QStringLiteral("individus"), QStringLiteral("PrimaryKey")); }},
      {"sans_colonne", [](Database& b) { b.executeNative(QStringLiteral("ALTER TABLE actes DROP COLUMN notaire")); }},
  };
  for (const auto& [nom, abime] : cas) {
    SCOPED_TRACE(nom);
    Banc b;
    const QString locale = b.dossier(QStringLiteral("bdd/releves.mdb"));
    {
      QTemporaryDir d;
      const QString f = d.path() + QStringLiteral("/refaite.mdb");
      pose(f, base_saine());
      auto x = Database::open(f);
      abime(*x);
      x->close();
      pose(locale, lit(f));
    }
    const QByteArray contenu = lit(locale);
    b.copie_modele(QStringLiteral("sauve/LO23002.mdb"));
    ajoute_acte(*b.ouvre(QStringLiteral("sauve/LO23002.mdb")), QStringLiteral("23002 N17960001"));
    b.dialogues.attend_message(locale);
    b.demarre();
    ASSERT_FALSE(b.m.base_ouverte());
    b.menu().Btnrestaure.userClick();
    Frestaur& f = b.app.form<Frestaur>();
    f.ficsel.setText(QStringLiteral("LO23002.mdb"));
    const QString question = QStringLiteral(
        "Attention : 400 actes de la commune Ahun (23001) n'existent que dans la base en cours : la restauration les "
        "supprimera définitivement.\r\nVoulez-vous continuer ?");
    b.dialogues.attend_message(kConfirmeRestauration, vbYes);
    b.dialogues.attend_message(question, vbNo);
    f.Btnouvrir.userClick();
    b.dialogues.verifie_tout_montre();
    EXPECT_EQ(lit(locale), contenu);
    b.dialogues.attend_message(kConfirmeRestauration, vbYes);
    b.dialogues.attend_message(question, vbYes);
    b.dialogues.attend_message(QStringLiteral("Opération terminée!! A bientôt!!"));
    f.Btnouvrir.userClick();
    b.app.advanceClock(65000);
    b.dialogues.verifie_tout_montre();
    ASSERT_TRUE(b.m.base_ouverte());
    EXPECT_EQ(b.m.base_en_cours->scalar(QStringLiteral("SELECT clef FROM actes")).toString(),
              QStringLiteral("23002 N17960001"));
    ASSERT_EQ(b.m.pertes_acceptees.size(), 1u);
    EXPECT_EQ(b.m.pertes_acceptees[0].fichier, locale);
    EXPECT_EQ(b.m.pertes_acceptees[0].clefs.size(), 400);
  }
}

// A damaged template is built again at start, from the reference data, before it is copied.
TEST(FichiersAbimes, ModeleAbimeAuPremierDemarrage) {
  for (const CasAbime& c : cas_abimes()) {
    SCOPED_TRACE(c.nom);
    Banc b(false);
    const QString modele = b.dossier(QStringLiteral("basevide/releves.mdb"));
    pose(modele, c.contenu());
    QString erreur;
    ASSERT_TRUE(demarrage::prepare_dossier_programme(b.dossier.programme(), &erreur)) << erreur.toStdString();
    EXPECT_TRUE(demarrage::probleme_base(modele).isEmpty());
    EXPECT_EQ(QDir(b.dossier(QStringLiteral("basevide"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{"releves.mdb"});
    b.demarre();
    EXPECT_TRUE(b.m.base_ouverte());
    EXPECT_TRUE(b.dialogues.boites().empty());
  }
}

// A template damaged while the program runs is never copied: neither when the local base is
// missing at start-up, nor at the choice of a département, which empties the local base.
TEST(FichiersAbimes, ModeleAbimeEnCoursDeRoute) {
  for (const CasAbime& c : cas_abimes()) {
    SCOPED_TRACE(c.nom);
    {
      Banc b;
      const QString modele = b.dossier(QStringLiteral("basevide/releves.mdb"));
      pose(modele, c.contenu());
      b.dialogues.attend_message(modele);
      b.demarre();
      b.dialogues.verifie_tout_montre();
      EXPECT_FALSE(QFile::exists(b.dossier(QStringLiteral("bdd/releves.mdb"))));
      EXPECT_FALSE(b.m.base_ouverte());
      EXPECT_EQ(lit(modele), c.contenu());
    }
    {
      Banc b;
      b.copie_modele(QStringLiteral("bdd-gen/Creuse.mdb"));
      b.demarre();
      const QString modele = b.dossier(QStringLiteral("basevide/releves.mdb"));
      const QString locale = b.dossier(QStringLiteral("bdd/releves.mdb"));
      pose(modele, c.contenu());
      b.m.ferme_base_releves();
      const QByteArray avant = lit(locale);
      b.m.ouvre_base_releves();
      b.dialogues.attend_message(modele);
      b.menu().C23.userClick();
      b.dialogues.verifie_tout_montre();
      EXPECT_EQ(b.menu().C23.value(), 0);
      EXPECT_TRUE(b.m.base_ouverte());
      EXPECT_FALSE(b.m.base_generale);
      b.m.ferme_base_releves();
      EXPECT_EQ(lit(locale), avant);
    }
  }
}

}  // namespace
