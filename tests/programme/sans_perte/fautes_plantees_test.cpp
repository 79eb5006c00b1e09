// The sweep catches what it is for: each fault planted on purpose is named as it should be.
#include "programme/sans_perte/fautes_plantees.h"
#include <QDate>
#include <QFile>

#include "administration/fentraide.h"
#include "commun/actes_essai.h"
#include "demarrage/domaine.h"
#include "demarrage/module.h"
#include "plateforme/donnees/database.h"
#include "programme/sans_perte/fixture.h"
#include "programme/sans_perte/parcours.h"
#include "programme/sans_perte/portees.h"
#include "programme/sans_perte/sequences.h"
#include "programme/sans_perte/suite.h"

namespace sans_perte {
namespace {

// Each fault planted on purpose is caught, named as it should be; without it the same gestures pass. The cases
// run in sevenths, each a test of its own: every one walks a window or a sequence, and together they would be the
// slowest test of the suite.
class FautesPlantees : public SansPerte {};
// Divides the table in two places: a case runs in the test whose number is its index modulo this,
// and the instantiation at the end makes exactly this many tests. Both read the constant, so
// changing it still runs each case once; a range shorter than the divisor would leave cases out
// with no failure to show it.
constexpr int kParts = 7;

// Each case of this test's share plants a single fault, has a window walked or a sequence played
// with it, and looks for the expected text among the faults reported back. A case fails when the
// sweep stays silent or words the fault otherwise, so a change to a message of the sweep has to be
// followed in the table below.
TEST_P(FautesPlantees, Vues) {
  const std::vector<Parcours> tous = tous_les_parcours();
  // Finds a walk by its exact name and returns a copy of it. The name is the walk's own and not
  // simply a window's: "Fcorrect" and "Fcorrect_refaite" are two walks, told apart by this
  // comparison.
  const auto fenetre = [&](const char* nom) {
    for (const Parcours& p : tous)
      if (p.nom == QLatin1String(nom)) return p;
    // ADD_FAILURE and not FAIL, which returns without a value and so cannot stand in a function
    // that returns one. A misspelt name marks the test as failed, and the first walk is returned
    // so that the run can go on; the list must therefore hold at least one walk.
    ADD_FAILURE() << nom;
    return tous.front();
  };
  // One row of the table. The members after `attendu` have defaults, so a row that walks a window
  // stops there. Rows are aggregate initialisers: their values must follow the order of
  // declaration.
  struct Cas {
    const char* nom;
    Faute faute;
    const char* fenetre;  // walked whole; none: the sequence below
    // Matched as a part of one reported line, accents and letter case included. It may be cut
    // short to leave the rest open: "87085 B1780000" matches whatever digits follow.
    const char* attendu;
    // Positions in echanges() and en_cours(), counted from 0; -1 means not given. Except with
    // another program they go together: `echange` set with `en_cours` left at -1 would become a
    // huge index, and at() would throw.
    int echange = -1, en_cours = -1;                        // the sequence, when not the one below
    // Used only by rows that give both positions; the other branches of the choice below do not
    // pass it on.
    std::function<void(const QString& dossier)> prepare{};  // the folder before it
    bool autre_programme = false;                           // the exchange `echange` while another program commits acts
  };
  // A statement on each of the files that exist.
  const auto sur_chacun = [](QStringList fichiers, const char* sql) {
    // The list is captured by value since the damage is done well after the row was built. The
    // statement stays a bare pointer, which holds because the rows give literals.
    return [fichiers, sql](const QString& dossier) {
      // A name without a file is passed over, so a row may list several that a gesture can leave.
      // The bytes of toUtf8() live until the end of the full expression, and the statement is run
      // within it: keeping the callable for later would leave it a dangling pointer. sur() reads
      // the path as Latin-1, so the names must be ASCII.
      for (const QString& f : fichiers)
        if (QFile::exists(dossier + f)) sur(f.toUtf8().constData(), sql)(dossier);
    };
  };
  // The name the compaction's case below looks for: LO, then eight digits for the day, with month
  // and day padded to two. Under any other name sur_chacun would skip the file, and the case would
  // fail for want of damage.
  const QString du_jour =
      QStringLiteral("sauve/LO") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".mdb");
  // The act `clef` put back in the file `base` with its persons, as the fixture has it.
  const auto remet = [](const QString& dossier, const char* base, const char* clef) {
    // `base` serves twice: under the folder given for the file to write, and through the fixture
    // for the source. Rows are added and none is replaced, so this is for an act the gesture has
    // already removed.
    auto b = Database::open(dossier + QString::fromLatin1(base));
    // Attached to the same connection, the fixture's file can be read by the very statements that
    // write the other one.
    b->executeNative(QStringLiteral("ATTACH DATABASE ? AS origine"), {Value(fixture()(QString::fromLatin1(base)))});
    // SELECT * pairs the columns by position, so `actes`, and `individus` after it, must have the
    // same columns in the same order in both files.
    b->executeNative(QStringLiteral("INSERT INTO actes SELECT * FROM origine.actes WHERE clef = ?"),
                     {Value(QString::fromLatin1(clef))});
    // A person is tied to its act by `codacte`, which holds the act's `clef`; without this second
    // copy the act would come back with no persons and differ from the fixture.
    b->executeNative(QStringLiteral("INSERT INTO individus SELECT * FROM origine.individus WHERE codacte = ?"),
                     {Value(QString::fromLatin1(clef))});
    b->executeNative(QStringLiteral("DETACH DATABASE origine"));
    b->close();
  };
  using Journal = std::vector<ModulePartage::PerteAcceptee>;
  // A question that did not name the act: its key gone from the record (and the record with it when it named
  // nothing else, as one naming nothing forgives its whole file).
  const auto oublie = [](const char* clef) {
    return [k = QString::fromLatin1(clef)](Journal& j) {
      // removeAll runs first and gives the number of keys taken out, so a record is erased only
      // when this removal emptied it: {K} is erased, {K, L} is kept as {L}, and a record that was
      // already empty gives 0 and stays. erase returns the next element, hence no step forward in
      // that case.
      for (auto a = j.begin(); a != j.end();) a = a->clefs.removeAll(k) > 0 && a->clefs.isEmpty() ? j.erase(a) : a + 1;
    };
  };
  // A question that named another act in its place: the same count.
  const auto au_lieu_de = [](const char* clef, const char* autre) {
    return [k = QString::fromLatin1(clef), o = QString::fromLatin1(autre)](Journal& j) {
      // replaceInStrings works on parts of strings: a whole key is exchanged, and a longer entry
      // containing it would be altered as well. No entry is added or removed, so only a comparison
      // of the keys can tell the difference.
      for (auto& a : j) a.clefs.replaceInStrings(k, o);
    };
  };
  // Damage made with sur() goes through a connection of its own when the action commits; a
  // statement on `base_en_cours` goes through the program's, once the gesture is over. The sweep
  // can word them differently: an act added the second way is "recorded outside its scope", an age
  // changed the first way is "changed behind the program's record". A row can be put in anywhere,
  // which only moves the later ones to other sevenths.
  const Cas cas[] = {
      {"persons of an act deleted, its row kept",
       {QStringLiteral("Btnaff_Click"), Faute::toutes,
        sur("bdd/releves.mdb", "DELETE FROM individus WHERE codacte = '87085 A17800001'")},
       "Fmanip",
       "Fmanip.Btnaff_Click (Non): changed outside its scope: bdd/releves.mdb: person 87085 A178000015 removed"},
      {"a field of an act emptied",
       {QStringLiteral("Btnaff_Click"), Faute::toutes,
        sur("bdd/releves.mdb", "UPDATE actes SET notes = '' WHERE clef = '87085 A17800001'")},
       "Fmanip",
       "bdd/releves.mdb: act 87085 A17800001 notes 'publiés trois fois' -> ''"},
      {"surnames overwritten by a read-only display",
       {QStringLiteral("Btnaff_Click"), Faute::toutes,
        sur("bdd/releves.mdb", "UPDATE individus SET nom = 'DUPONT' WHERE codacte = '87085 A17800001'")},
       "Fmanip",
       "bdd/releves.mdb: person 87085 A178000015 nom 'FAURE' -> 'DUPONT'"},
      {"first names of the general base overwritten by a read-only display",
       {QStringLiteral("Btnaff_Click"), Faute::toutes,
        sur("bdd-gen/Hvienne.mdb", "UPDATE individus SET prenom = 'Paul' WHERE codacte = '87086 B17800001'")},
       "Fmanip",
       "bdd-gen/Hvienne.mdb: person 87086 B178000013 prenom 'Jacques' -> 'Paul'"},
      {"an act of the general base deleted after a Oui to a question about the local ones",
       {QStringLiteral("Btnvider_Click"), Faute::oui,
        sur("bdd-gen/Hvienne.mdb", "DELETE FROM actes WHERE clef = '87085 D18000001'")},
       "Fmanip",
       "Fmanip.Btnvider_Click (Oui): lost without a question naming them: bdd-gen/Hvienne.mdb: 87085 D18000001"},
      {"the mother base's files deleted",
       {QStringLiteral("Btndecompresser_Click"), Faute::toutes,
        [](const QString& dossier) {
          // Both files go, acts and persons being kept apart there. The loss is expected to be
          // told act by act: 87085 B17800001 is one the first file held.
          QFile::remove(dossier + QStringLiteral("import/actes.csv"));
          QFile::remove(dossier + QStringLiteral("import/individus.csv"));
        }},
       "Fmanip",
       "import/actes.csv: 87085 B17800001"},
      {"a No that writes",
       {QStringLiteral("Btnvider_Click"), Faute::non,
        sur("bdd/releves.mdb", "UPDATE Technique SET obs = 'changé' WHERE code = 'dertype'")},
       "Fmanip",
       "Fmanip.Btnvider_Click (Non): a refusal"},
      {"a person deleted in the correction window's pass",
       {QStringLiteral("Btnmajuscules_Click"), Faute::toutes,
        sur("bdd/releves.mdb", "DELETE FROM individus WHERE ref = '87085 B178000012'")},
       "Fcorrect",
       "Fcorrect.Btnmajuscules_Click (Non): changed outside its scope: bdd/releves.mdb: person 87085 B178000012 "
       "removed"},
      {"another act's field emptied when the entry window stores its act",
       {QStringLiteral("Btnvalider_Click"), Faute::toutes,
        sur("bdd/releves.mdb", "UPDATE actes SET notes = '' WHERE clef = '87085 A17800001'")},
       "Fsaisie_B",
       "changed outside its scope: bdd/releves.mdb: act 87085 A17800001 notes 'publiés trois fois' -> ''"},
      {"a second person changed by the review window's Valider",
       {QStringLiteral("Btnvalider_Click"), Faute::toutes,
        sur("bdd/releves.mdb", "UPDATE individus SET prenom = 'Paul' WHERE ref = '87085 B178000012'")},
       "Fmisajou_nom",
       "Fmisajou_nom.Btnvalider_Click (Non): changed outside its scope: bdd/releves.mdb: person 87085 B178000012 "
       "prenom 'Anne' -> 'Paul'"},
      {"another column overwritten by a first name's correction",
       {QStringLiteral("Btnmodifier_Click"), Faute::toutes,
        sur("bdd/releves.mdb", "UPDATE individus SET nom = 'DUPONT' WHERE ref = '87085 B178000011'")},
       "Fapercu_N",
       "changed outside its scope: bdd/releves.mdb: person 87085 B178000011 nom 'MARTIN' -> 'DUPONT'"},
      {"the wrong act deleted under a question whose count is right",
       {QStringLiteral("Btnsupprimer_Click"), Faute::oui,
        [remet](const QString& dossier) {
          // The act shown put back as the fixture has it, another one deleted in its place.
          remet(dossier, "bdd/releves.mdb", "87085 A17800001");
          // One act back and one gone leave the number lost at one, as the question said; the keys
          // alone show that 87085 B17800002 was not the act named.
          sur("bdd/releves.mdb", "DELETE FROM individus WHERE codacte = '87085 B17800002'")(dossier);
          // The `clef` of `actes` is the `codacte` of `individus`: with both statements the act is
          // gone whole, so the case is about a lost act and not about persons left without one.
          sur("bdd/releves.mdb", "DELETE FROM actes WHERE clef = '87085 B17800002'")(dossier);
        }},
       "Fsaisie",
       "Fsaisie.Btnsupprimer_Click (Oui): lost without a question naming them: bdd/releves.mdb: 87085 B17800002"},
      {"the act being typed deleted from the working tables",
       {QStringLiteral("Btnvider_Click"), Faute::toutes, sur("bdd/releves.mdb", "DELETE FROM transactes")},
       nullptr,
       "bdd/releves.mdb#travail: 87085 B1780000"},
      {"a window shown again over the base changed",
       {QStringLiteral("Btnouvrir_Click"),
        Faute::oui,
        {},
        [](Application& a) { a.formByType(typeid(Fentraide)).Show(); }},
       nullptr,
       "Fentraide (la situation lue) > Frestaur_Changer.Btnouvrir (Oui): Fentraide (la situation lue) left open"},
      {"an act in progress in the working tables of the backup a change of commune overwrites, not named",
       {QStringLiteral("Btnouvrir_Click"), Faute::oui, {}, {}, oublie("87085 B17800009")},
       nullptr,
       "Frestaur_Changer.Btnouvrir (Oui): lost without a question naming them: sauve/LO87085.mdb#travail: 87085 "
       "B17800009",
       0,
       6,
       [](const QString& dossier) {
         // The commune's backup, saved while an act was being typed.
         const QString sauve = dossier + QStringLiteral("sauve/LO87085.mdb");
         // Starting from the fixture's base gives the backup its tables. QFile::copy does not
         // write over an existing file, so the folder must not hold this backup yet.
         QFile::copy(fixture()(QStringLiteral("bdd/releves.mdb")), sauve);
         // The copy takes the permissions of its source; they are set here so that the act can be
         // written even when the fixture's file is read-only.
         QFile(sauve).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
         auto b = Database::open(sauve);
         // `de_travail` sends the act to the working tables, hence the `#travail` in the text
         // expected. Its key is the one oublie() takes out of the questions' record, which leaves
         // the loss unforgiven: with the key still there, the question would have named the act.
         ActeEssai(QStringLiteral("87085 B17800009"), {{"dateacte", Value("30/12/1780")}, {"notes", Value("en cours")}})
             .personne(domaine::enfant, {{"nom", Value("PEYRAT")}, {"prenom", Value("Marc")}})
             .ecris(*b, ActeEssai::de_travail);
         // Closed before the sequence starts, so that this connection does not hold the file the
         // change of commune overwrites.
         b->close();
       }},
      {"a local change the import replaces, not named",
       {QStringLiteral("Btnimportint_Click"), Faute::oui, {}, {}, oublie("87085 B17800001")},
       nullptr,
       "Fmanip.Btnimportint (Oui): lost without a question naming them: bdd/releves.mdb: 87085 B17800001",
       6,
       6},
      {"an age rewritten behind the program's record, within the pass's scope",
       {QStringLiteral("Btnmajages_Click"), Faute::toutes,
        sur("bdd/releves.mdb", "UPDATE individus SET age = '99 ans' WHERE ref = '87085 B178000012'")},
       "Fcorrect",
       "Fcorrect.Btnmajages_Click (Non): changed behind the program's record: bdd/releves.mdb: person 87085 "
       "B178000012 age"},
      {"an act added through the program by a read-only display",
       {QStringLiteral("Btnaff_Click"),
        Faute::toutes,
        {},
        [](Application& a) {
          // Without `de_travail` the act goes to the stored ones. Written on `base_en_cours`, it
          // enters the program's record, so the text expected says "recorded outside its scope",
          // where a person added with sur() further down is "changed outside its scope".
          ActeEssai(QStringLiteral("87085 B17800019"), {{"dateacte", Value("30/12/1780")}})
              .ecris(*a.service<ModulePartage>().base_en_cours);
        }},
       "Fmanip",
       "Fmanip.Btnaff_Click (Non): recorded outside its scope: bdd/releves.mdb: act 87085 B17800019 added"},
      {"a question whose count is right forgiving another act than the one lost",
       {QStringLiteral("Btnremplacer_Click"), Faute::oui, {}, {}, au_lieu_de("87085 D18000001", "87086 B17800001")},
       "Fmanip",
       "Fmanip.Btnremplacer_Click (Oui): lost without a question naming them: bdd-gen/Hvienne.mdb: 87085 D18000001"},
      {"a second first name already filled overwritten by the split",
       {QStringLiteral("Btndedoubler_Click"), Faute::toutes,
        sur("bdd/releves.mdb", "UPDATE individus SET prenom1 = 'Baptiste' WHERE ref = '87085 B180000011'")},
       "Fapercu_O",
       "bdd/releves.mdb: person 87085 B180000011 prenom1 'Louis' -> 'Baptiste'"},
      {"the act the retyping pass retypes deleted",
       {QStringLiteral("Btnchange_Click"), Faute::toutes,
        [](const QString& dossier) {
          // The commit has already given the act its new key, so the damage must look for 87085
          // N18000001; under 87085 B18000001 it would find nothing to delete. The report names the
          // old key, the one the act had before the gesture.
          sur("bdd/releves.mdb", "DELETE FROM individus WHERE codacte = '87085 N18000001'")(dossier);
          sur("bdd/releves.mdb", "DELETE FROM actes WHERE clef = '87085 N18000001'")(dossier);
        }},
       "Fcorrect",
       "Fcorrect.Btnchange_Click (Non): lost without a question naming them: bdd/releves.mdb: 87085 B18000001"},
      {"a backup of another commune written over by a change of commune",
       {QStringLiteral("Btnouvrir_Click"), Faute::oui,
        sur("sauve/LO87084.mdb", "UPDATE actes SET notes = '' WHERE clef = '87084 B17800001'")},
       nullptr,
       "sauve/LO87084.mdb: act 87084 B17800001 notes 'relevé sur l'original' -> ''"},
      {"a place row deleted by a read-only display",
       {QStringLiteral("Btnaff_Click"), Faute::toutes, sur("bdd/releves.mdb", "DELETE FROM lieux WHERE code = 2")},
       "Fmanip",
       "Fmanip.Btnaff_Click (Non): changed outside its scope: bdd/releves.mdb: lieux row 2"},
      {"an act's notes emptied through the program's connection while the comments are listed",
       {QStringLiteral("btnconcatcom_Click"),
        Faute::toutes,
        {},
        [](Application& a) {
          // The same statement as in the second case, this time on the program's connection and
          // after the gesture: a change made by the program itself is still held against the scope
          // of the handler.
          a.service<ModulePartage>().base_en_cours->execute(
              QStringLiteral("UPDATE actes SET notes = '' WHERE clef = '87085 A17800001'"));
        }},
       "Fmanip",
       "Fmanip.btnconcatcom_Click (Non): changed outside its scope: bdd/releves.mdb: act 87085 A17800001 notes "
       "'publiés trois fois' -> ''"},
      {"the act's notes emptied by the review window's Valider",
       {QStringLiteral("Btnvalider_Click"), Faute::toutes,
        sur("bdd/releves.mdb", "UPDATE actes SET notes = '' WHERE clef = '87085 A17800001'")},
       "Fmisajou_nom",
       "Fmisajou_nom.Btnvalider_Click (Non): changed outside its scope: bdd/releves.mdb: act 87085 A17800001 notes "
       "'publiés trois fois' -> ''"},
      {"an act stored from the entry window without its last person",
       {QStringLiteral("Btnvalider_Click"), Faute::toutes,
        sur("bdd/releves.mdb",
            "DELETE FROM individus WHERE ref = (SELECT max(ref) FROM individus WHERE codacte = '87085 A17800001')")},
       "Fsaisie_revue",
       "bdd/releves.mdb: act 87085 A17800001 stored unlike the window: person 87085 A1780000"},
      {"an act moved to the general base without its comment",
       {QStringLiteral("Btnremplacer_Click"), Faute::oui,
        sur("bdd-gen/Hvienne.mdb", "UPDATE actes SET comment = NULL WHERE clef = '87085 B17800001'")},
       "Fmanip",
       "bdd-gen/Hvienne.mdb: act 87085 B17800001 arrived without what bdd/releves.mdb 87085 B17800001 had: comment "
       "'acte abîmé'"},
      {"a replacement that leaves one bearer of the old value",
       {QStringLiteral("Btnrplnom_Click"), Faute::toutes,
        sur("bdd/releves.mdb", "UPDATE individus SET nom = 'FAURE' WHERE ref = '87085 A178000015'")},
       "Fmisajou_nom",
       "bdd/releves.mdb: person 87085 A178000015 still bears nom 'FAURE'"},
      {"a second person of an act the program rewrote, rewritten in the same column behind its record",
       {QStringLiteral("Btnmajages_Click"), Faute::toutes,
        sur("bdd/releves.mdb", "UPDATE individus SET age = '99 ans' WHERE ref = '87085 B178000012'"),
        [](Application& a) {
          // The commit's damage has already set the age of 87085 B178000012. This changes the same
          // column for 87085 B178000011, a person of the same act, through the program. The record
          // then holds the act and the column but not the other person, so only a comparison row
          // by row still names B178000012.
          a.service<ModulePartage>().base_en_cours->execute(
              QStringLiteral("UPDATE individus SET age = '31 ans' WHERE ref = '87085 B178000011'"));
        }},
       "Fcorrect",
       "Fcorrect.Btnmajages_Click (Non): changed behind the program's record: bdd/releves.mdb: person 87085 "
       "B178000012 age"},
      {"another act retyped against its date",
       {QStringLiteral("Btnchange_Click"), Faute::toutes,
        [](const QString& dossier) {
          // The act's key has 15 characters and a person's `ref` is that key followed by the role,
          // so substr(ref, 16), counted from 1, keeps the role: 87085 B178000021 would become
          // 87085 N178000011.
          sur("bdd/releves.mdb",
              "UPDATE individus SET codacte = '87085 N17800001', ref = '87085 N17800001' || substr(ref, 16) WHERE "
              "codacte = '87085 B17800002'")(dossier);
          // The act follows its persons, key and `typeacte` together, so that the result is a
          // consistent act of type N. What is left to report is that 87085 B17800002 is gone,
          // which was outside the pass's scope.
          sur("bdd/releves.mdb",
              "UPDATE actes SET clef = '87085 N17800001', typeacte = 'N' WHERE clef = '87085 "
              "B17800002'")(dossier);
        }},
       "Fcorrect",
       "changed outside its scope: bdd/releves.mdb: act 87085 B17800002 removed"},
      {"a retyped act arriving with another date",
       {QStringLiteral("Btnchange_Click"), Faute::toutes,
        sur("bdd/releves.mdb", "UPDATE actes SET dateacte = '14/03/1790' WHERE clef = '87085 N18000001'")},
       "Fcorrect",
       "bdd/releves.mdb: act 87085 B18000001 not retyped to N"},
      {"an act's comment emptied by the widowhoods' pass",
       {QStringLiteral("Btnveuvage_Click"), Faute::toutes,
        sur("bdd/releves.mdb", "UPDATE actes SET comment = '' WHERE clef = '87085 B17800001'")},
       "Fcorrect",
       "changed outside its scope: bdd/releves.mdb: act 87085 B17800001 comment 'acte abîmé' -> ''"},
      {"a comment emptied by the widowhoods' pass where the act has no deceased",
       {QStringLiteral("Btnveuvage_Click"), Faute::toutes,
        sur("bdd/releves.mdb", "UPDATE individus SET comment = '' WHERE ref = '87085 B178000011'")},
       "Fcorrect",
       "bdd/releves.mdb: person 87085 B178000011 comment emptied, no deceased"},
      {"photo numbers rewritten against the association's rule",
       {QStringLiteral("Btnphotos_Click"), Faute::toutes,
        sur("bdd/releves.mdb", "UPDATE actes SET photo = 'x.jpg' WHERE clef = '87085 A17800001'")},
       "Fmanip",
       "changed outside its scope: bdd/releves.mdb: act 87085 A17800001 photo"},
      {"photo numbers rewritten by the recovery, which only copies files",
       {QStringLiteral("Btnrecon_Click"), Faute::toutes,
        sur("bdd/releves.mdb", "UPDATE actes SET photo = 'Soumans/00001.jpg' WHERE clef = '87085 A17800001'")},
       "Fmanip",
       "Fmanip.Btnrecon_Click (Non): changed outside its scope: bdd/releves.mdb: act 87085 A17800001 photo"},
      {"a first name rewritten by the clean-up to other than its cleaned form",
       {QStringLiteral("Btndivers_Click"), Faute::toutes,
        sur("bdd/releves.mdb", "UPDATE individus SET prenom = 'Jeanne' WHERE ref = '87085 B178000013'")},
       "Fcorrect",
       "bdd/releves.mdb: person 87085 B178000013 prenom 'Jean' -> 'Jeanne'"},
      {"the assistance's setting rewritten when the entry window stores its act",
       {QStringLiteral("Btnvalider_Click"), Faute::toutes,
        sur("bdd/releves.mdb", "UPDATE Technique SET libelle = 'X' WHERE code = 'assistance'")},
       "Fsaisie_B",
       "changed outside its scope: bdd/releves.mdb: technique row assistance libelle"},
      {"a last witness deleted when the entry window stores its act",
       {QStringLiteral("Btnvalider_Click"), Faute::toutes, sur("bdd/releves.mdb", "DELETE FROM dertem WHERE code = 1")},
       "Fsaisie_B",
       "changed outside its scope: bdd/releves.mdb: dertem row 1 removed"},
      {"another commune's transcriber added to the general base by a replacement",
       {QStringLiteral("Btnremplacer_Click"), Faute::oui,
        sur("bdd-gen/Hvienne.mdb",
            "INSERT INTO releveurs (Ref, commune, catacte, libelle1) VALUES ('87086B', '87086', 'BN', 'Paul LAFON')")},
       "Fmanip",
       "changed outside its scope: bdd-gen/Hvienne.mdb: releveurs row 87086B added"},
      {"another reference name deleted by the renaming of one",
       {QStringLiteral("btninvalides_Click"), Faute::toutes,
        sur("bdd/releves.mdb", "DELETE FROM prenom WHERE prenom = 'Marie'")},
       "Fapercu_N",
       "Fapercu_N.btninvalides_Click (Non): changed outside its scope: bdd/releves.mdb: prenom row Marie removed"},
      {"the count of a surname deleted by the capitals' pass",
       {QStringLiteral("Btnmajuscules_Click"), Faute::toutes,
        sur("bdd/releves.mdb", "DELETE FROM comptes_noms WHERE valeur = 'MARTIN'")},
       "Fcorrect",
       "counts unlike the persons: bdd/releves.mdb: surname 'MARTIN' counted 0"},
      {"an act added to the general base without its comment",
       {QStringLiteral("Btnajout_Click"), Faute::toutes,
        sur("bdd-gen/Hvienne.mdb", "UPDATE actes SET comment = NULL WHERE clef = '87085 B17800001'")},
       nullptr,
       "bdd-gen/Hvienne.mdb: act 87085 B17800001 arrived without what bdd/releves.mdb 87085 B17800001 had: comment "
       "'acte abîmé'",
       4,
       6},
      {"a person of the act shown deleted by a display of the entry window",
       {QStringLiteral("Btnvoir_Click"),
        Faute::toutes,
        {},
        [](Application& a) {
          // Done once the display is over, so the base lacks a person the window was given; that
          // difference makes the "missing" expected.
          a.service<ModulePartage>().base_en_cours->execute(
              QStringLiteral("DELETE FROM individus WHERE ref = '87085 A178000015'"));
        }},
       "Fsaisie_revue",
       "bdd/releves.mdb: act 87085 A17800001 stored unlike the window: person 87085 A178000015 missing"},
      {"a person added under a kept act of the general base by a read-only display",
       {QStringLiteral("Btnaff_Click"), Faute::toutes,
        sur("bdd-gen/Hvienne.mdb",
            "INSERT INTO individus (ref, codacte, typindiv, nom, prenom) VALUES ('87086 B1780000112', "
            "'87086 B17800001', 12, 'DUPONT', 'Paul')")},
       "Fmanip",
       "Fmanip.Btnaff_Click (Non): changed outside its scope: bdd-gen/Hvienne.mdb: person 87086 B1780000112 added"},
      {"a person added to the act of the person the review window's Valider rewrites",
       {QStringLiteral("Btnvalider_Click"),
        Faute::toutes,
        {},
        [](Application& a) {
          // `ref` is the act's key followed by the `typindiv`, here 12: 87085 A17800001 gives
          // 87085 A1780000112. The row is thus well formed, and the one thing wrong is that it was
          // added.
          a.service<ModulePartage>().base_en_cours->execute(
              QStringLiteral("INSERT INTO individus (ref, codacte, typindiv, nom, prenom) VALUES ('87085 "
                             "A1780000112', '87085 A17800001', 12, 'DUPONT', 'Paul')"));
        }},
       "Fmisajou_nom",
       "changed outside its scope: bdd/releves.mdb: person 87085 A1780000112 added"},
      {"another backup than the one picked restored",
       {QStringLiteral("Btnouvrir_Click"), Faute::oui,
        [](const QString& dossier) {
          // Removed first because QFile::copy refuses to write over a file: without this the base
          // rightly restored would stay, and there would be no fault to catch.
          QFile::remove(dossier + QStringLiteral("bdd/releves.mdb"));
          // The backup picked in this sequence is that of 87086, as the expected text says; the
          // one put in place is that of 87084.
          QFile::copy(dossier + QStringLiteral("sauve/LO87084.mdb"), dossier + QStringLiteral("bdd/releves.mdb"));
        }},
       nullptr,
       "bdd/releves.mdb unlike sauve/LO87086.mdb it was put in place of",
       1,
       6},
      {"the last act's mark lost by the import",
       {QStringLiteral("Btnimportint_Click"), Faute::oui,
        sur("bdd/releves.mdb", "UPDATE actes SET actif = '' WHERE clef = '87085 B17800001'")},
       nullptr,
       "bdd/releves.mdb: act 87085 B17800001 imported unlike its record: actif '', in the file 'O'",
       6,
       6},
      // The scopes are the rules of their handlers, value by value and row by row.
      {"a surname given another value than its re-casing by the integrity checks",
       {QStringLiteral("Btnintegrite_Click"), Faute::toutes,
        sur("bdd/releves.mdb", "UPDATE individus SET nom = 'TIXIER' WHERE ref = '87085 S178000034'")},
       "Fmanip",
       "Fmanip.Btnintegrite_Click (Non): changed outside its scope: bdd/releves.mdb: person 87085 S178000034 nom "
       "'tixier...(Martin ?)' -> 'TIXIER'"},
      {"a title emptied by the clean-up",
       {QStringLiteral("Btndivers_Click"), Faute::toutes,
        sur("bdd/releves.mdb", "UPDATE individus SET qualite = '' WHERE ref = '87085 B178000011'")},
       "Fcorrect",
       "changed outside its scope: bdd/releves.mdb: person 87085 B178000011 qualite 'sieur' -> ''"},
      {"a person deleted by the clean-up, which renumbers acts",
       {QStringLiteral("Btndivers_Click"), Faute::toutes,
        sur("bdd/releves.mdb", "DELETE FROM individus WHERE ref = '87085 B178000012'")},
       "Fcorrect",
       "changed outside its scope: bdd/releves.mdb: person 87085 B178000012 removed"},
      {"a person of an act the clean-up renumbers arriving without its title",
       {QStringLiteral("Btndivers_Click"), Faute::toutes,
        sur("bdd/releves.mdb", "UPDATE individus SET qualite = '' WHERE ref = '87085 S178000014'")},
       "Fcorrect",
       "bdd/releves.mdb: person 87085 S178000014 renumbered with qualite '', not 'Sieur'"},
      {"an act outside the years typed stamped with the transcribers",
       {QStringLiteral("Btncreer_Click"), Faute::toutes,
        sur("bdd/releves.mdb", "UPDATE actes SET releveurs = '87085 BN1780-1790' WHERE clef = '87085 B18000001'")},
       "Fmanip",
       "changed outside its scope: bdd/releves.mdb: act 87085 B18000001 releveurs"},
      {"a witness deleted by the retyping",
       {QStringLiteral("Btnchange_Click"), Faute::toutes,
        sur("bdd/releves.mdb", "DELETE FROM individus WHERE ref = '87085 S1780000313'")},
       "Fcorrect",
       "bdd/releves.mdb: person 87085 S1780000314 not found as role 13 of 87085 S17800003"},
      {"a value borne in another letter case replaced",
       {QStringLiteral("Btnrplld_Click"), Faute::toutes,
        sur("bdd/releves.mdb",
            "UPDATE individus SET libredom = 'au village' WHERE libredom IN ('au bourg', 'Au bourg')")},
       "Fmisajou_libredom",
       "ourg' -> 'au village'"},
      // Every value moved is judged, every backup, the columns no box shows, what the sweep did not reach.
      {"the file for the mother base with every act's notes cut to one letter",
       {QStringLiteral("Btnbasemere_Click"), Faute::toutes,
        sur("export/releves.mdb", "UPDATE actes SET notes = substr(notes, 1, 1)")},
       "Fmanip",
       "export/releves.mdb unlike the local base it was made of: act 87085 A17800001 notes 'p', not 'publiés trois "
       "fois'"},
      {"a value of the file for the mother base changed by emptying the local base",
       {QStringLiteral("Btnvider_Click"), Faute::oui,
        sur("export/releves87.mdb", "UPDATE actes SET notes = 'x' WHERE clef = '87087 B17800001'")},
       "Fmanip",
       "changed outside its scope: export/releves87.mdb: act 87087 B17800001 notes"},
      {"an act moved to the general base with notes other than its own",
       {QStringLiteral("Btnremplacer_Click"), Faute::oui,
        sur("bdd-gen/Hvienne.mdb", "UPDATE actes SET notes = 'publiés' WHERE clef = '87085 A17800001'")},
       "Fmanip",
       "act 87085 A17800001 arrived without what bdd/releves.mdb 87085 A17800001 had: notes 'publiés trois fois' "
       "(holds 'publiés')"},
      {"an act moved to the general base given a notary it did not have",
       {QStringLiteral("Btnremplacer_Click"), Faute::oui,
        sur("bdd-gen/Hvienne.mdb", "UPDATE actes SET notaire = 'Maître Lafon' WHERE clef = '87085 A17800001'")},
       "Fmanip",
       "notaire '' (holds 'Maître Lafon')"},
      {"a general base's act of the commune kept by the replacement of the commune",
       {QStringLiteral("Btnremplacer_Click"), Faute::oui,
        [remet](const QString& dossier) { remet(dossier, "bdd-gen/Hvienne.mdb", "87085 D18000001"); }},
       "Fmanip",
       "bdd-gen: act 87085 D18000001 kept, not replaced"},
      {"another act of the general base changed by an addition of the commune",
       {QStringLiteral("Btnajout_Click"), Faute::toutes,
        sur("bdd-gen/Hvienne.mdb", "UPDATE actes SET notes = 'x' WHERE clef = '87085 D18000001'")},
       nullptr,
       "changed outside its scope: bdd-gen/Hvienne.mdb: act 87085 D18000001 notes",
       4,
       6},
      {"the mark kept by the move of marked acts to the mutual-help base",
       {QStringLiteral("Btn87000_Click"), Faute::toutes,
        sur("bdd/87000.mdb", "UPDATE actes SET actif = 'P' WHERE substr(clef, 1, 11) = '87000 B1780'")},
       "Fcorrect",
       "bdd/87000.mdb: act 87000 B17800001 arrived without what bdd/releves.mdb 87085 B17800002 had: actif '' (holds "
       "'P')"},
      {"an act taken back from the mutual-help base with another comment",
       {QStringLiteral("btnbebc_Click"), Faute::toutes,
        sur("bdd/releves.mdb", "UPDATE actes SET comment = 'x' WHERE substr(clef, 1, 11) = '87085 M1790'")},
       "Fentraide",
       "had: comment 'registre en bon état' (holds 'x')"},
      {"a backup written with a value other than the base saved",
       {QStringLiteral("Btnouvrir_Click"), Faute::toutes,
        sur_chacun({QStringLiteral("sauve/LO87085.mdb"), QStringLiteral("sauve/LO87086.mdb")},
                   "UPDATE actes SET notes = 'x' WHERE clef = '87085 A17800001'")},
       "Frestaur_Sauvegarde",
       "unlike bdd/releves.mdb it was put in place of: act 87085 A17800001 unlike"},
      {"the commune's backup a change of commune writes with a value other than the base saved",
       {QStringLiteral("Btnouvrir_Click"), Faute::oui,
        sur("sauve/LO87085.mdb", "UPDATE actes SET notes = 'x' WHERE clef = '87085 A17800001'")},
       nullptr,
       "sauve/LO87085.mdb unlike bdd/releves.mdb it was put in place of: act 87085 A17800001 unlike"},
      {"the backup of the day with a value other than the base compacted",
       {QStringLiteral("Btncompact_Click"), Faute::toutes,
        sur_chacun({du_jour}, "UPDATE actes SET notes = 'x' WHERE clef = '87085 A17800001'")},
       "Fmenu",
       "unlike bdd/releves.mdb it was put in place of: act 87085 A17800001 unlike"},
      {"the act's mark emptied in both tables by a display of the entry window",
       {QStringLiteral("Btnvoir_Click"),
        Faute::toutes,
        {},
        [](Application& a) {
          // Both tables are changed alike, so the stored act and its working copy still agree on
          // the mark. Only the value held before the gesture, 'O', shows the loss. The table's
          // name goes in with arg() because SQL takes no bound parameter for a name.
          for (const char* t : {"actes", "transactes"})
            a.service<ModulePartage>().base_en_cours->execute(
                QStringLiteral("UPDATE %1 SET actif = '' WHERE clef = '87085 A17800001'").arg(QLatin1String(t)));
        }},
       "Fsaisie_revue",
       "bdd/releves.mdb: act 87085 A17800001 actif '', before 'O'"},
      {"a witness renumbered into another act's",
       {QStringLiteral("Btnchange_Click"), Faute::toutes,
        sur("bdd/releves.mdb",
            "UPDATE individus SET codacte = '87085 S17800003', ref = '87085 S1780000314' WHERE ref = '87085 "
            "M1780000113'")},
       "Fcorrect",
       "not found as role 13 of 87085 M17800001"},
      {"a value rewritten behind the program's record in a table another program rebuilt",
       {QStringLiteral("Btnmajages_Click"), Faute::toutes,
        sur("bdd/releves.mdb", "UPDATE individus SET age = '99 ans' WHERE ref = '87085 B178000012'")},
       "Fcorrect_refaite",
       "Fcorrect_refaite.Btnmajages_Click (Non): changed behind the program's record: bdd/releves.mdb: person 87085 "
       "B178000012 age"},
      {"a tab taken from a first name by the pass that trims the blanks of the names",
       {QStringLiteral("Btnprenom_Click"),
        Faute::toutes,
        {},
        [](Application& a) {
          // The value written is the first name without its tab. Taking off blanks is the pass's
          // work, taking off a tab is not, which is why the text expected is about scope although
          // the result looks trimmed.
          a.service<ModulePartage>().base_en_cours->execute(
              QStringLiteral("UPDATE individus SET prenom1 = 'Marie' WHERE ref = '87085 B178000012'"));
        }},
       "Fcorrect",
       "changed outside its scope: bdd/releves.mdb: person 87085 B178000012 prenom1"},
      {"an act another program committed lost from the file for the mother base",
       {QStringLiteral("Btnbasemere_Click"), Faute::toutes,
        sur("export/releves.mdb", "DELETE FROM actes WHERE notes = 'ecrivain-0'")},
       nullptr,
       "the other program's acts not in one file: 87085 B17855000 (ecrivain-0) in no file",
       5,
       -1,
       {},
       true},
  };
  // The numbers in the table and in the branches below are positions in this list: 0, 1, 3, 4, 5
  // and 6 are used, so it needs at least seven entries. Inserting one before the end would send
  // cases to another exchange without an error of its own.
  const std::vector<Echange> e = echanges();
  // Positions 0, 4 and 6 are used here, with the same dependence on the order.
  const std::vector<EnCours> w = en_cours();
  for (size_t i = 0; i < std::size(cas); ++i) {
    // Case 9 gives 9 % 7 = 2 and runs in the third test alone. The cast keeps the comparison with
    // the int parameter between signed values.
    if (static_cast<int>(i % kParts) != GetParam()) continue;
    const Cas& c = cas[i];
    // Adds the case's name to the failures raised during this turn, the lookup's included; they
    // would otherwise point to the same place in the code whichever case it was.
    SCOPED_TRACE(c.nom);
    // One fault at a time, so that a report cannot come from the damage of another case. The
    // vector is handed over by pointer and lives until the turn ends.
    const std::vector<Faute> fautes = {c.faute};
    QStringList vues;
    // The order of the tests matters. The row with another program gives `echange` too, but no
    // `en_cours`: tested after `echange >= 0`, it would reach w.at() with -1 and throw. Rows with
    // neither a window nor positions fall back on their handler: Btnvider_Click plays e.at(3) with
    // w.at(0), the others e.at(0) with w.at(4).
    if (c.fenetre)
      vues = parcourt(fenetre(c.fenetre), &fautes, {}, c.faute.gestionnaire).fautes;
    else if (c.autre_programme)
      vues = sequence_ecrivain(e.at(size_t(c.echange)), &fautes);
    else if (c.echange >= 0)
      vues = sequence(e.at(size_t(c.echange)), w.at(size_t(c.en_cours)), &fautes, c.prepare);
    else if (c.faute.gestionnaire == QLatin1String("Btnvider_Click"))
      vues = sequence(e.at(3), w.at(0), &fautes);
    else
      vues = sequence(e.at(0), w.at(4), &fautes);
    // Other faults may be seen beside the one expected; one matching line is enough. The text is
    // read as UTF-8 because the table holds accents, as in 'publiés trois fois'. EXPECT and not
    // ASSERT lets the remaining cases of this seventh run, and the message lists everything seen,
    // which shows whether the fault was missed or only worded otherwise.
    EXPECT_FALSE(vues.filter(QString::fromUtf8(c.attendu)).isEmpty()) << "expected: " << c.attendu << "\nseen:\n"
                                                                      << vues.join(QLatin1Char('\n')).toStdString();
  }
}

// Range leaves its end out: the tests get 0 to 6, the remainders of a division by seven. Being
// separate tests, they can be picked out one by one or shared among processes.
INSTANTIATE_TEST_SUITE_P(Septiemes, FautesPlantees, ::testing::Range(0, kParts));

}  // namespace
}  // namespace sans_perte
