#include "programme/sans_perte/fixture.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <tuple>

#include "commun/actes_essai.h"
#include "commun/modele.h"
#include "demarrage/domaine.h"
#include "plateforme/donnees/database.h"

namespace sans_perte {
namespace {

void acte(Database& b, const QString& clef, const QString& date, const QString& lieu,
          std::initializer_list<std::tuple<int, const char*, const char*>> personnes, const char* notes = "",
          const char* actif = "O") {
  // Every act with a comment and notes, in every base: a move or a copy has texts to lose.
  ActeEssai a(clef, {{"dateacte", Value(date)},
                     {"lieueven", Value(lieu)},
                     {"notes", Value(*notes ? QString::fromUtf8(notes) : QStringLiteral("relevé sur l'original"))},
                     {"comment", Value(QStringLiteral("registre en bon état"))},
                     {"actif", Value(actif)}});
  for (const auto& [role, prenom, nom] : personnes)
    a.personne(role, {{"nom", Value(QString::fromUtf8(nom))},
                      {"prenom", Value(QString::fromUtf8(prenom))},
                      {"sexe", Value(role == domaine::mere_enfant || role == domaine::epouse ? "F" : "M")}});
  a.ecris(b);
}

}  // namespace

const DossierTemporaire& fixture() {
  static const DossierTemporaire d = [] {
    DossierTemporaire f;
    auto base = [&f](const QString& relatif) {
      QDir().mkpath(QFileInfo(f(relatif)).absolutePath());
      QFile::copy(modele_vide(), f(relatif));
      QFile(f(relatif)).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
      auto b = Database::open(f(relatif));
      // Every base but the local one without the reference rows: the files read before and after each
      // gesture stay small.
      if (relatif != QLatin1String("bdd/releves.mdb")) {
        for (const QString& t : b->tables())
          if (t.compare(QLatin1String("actes"), Qt::CaseInsensitive) != 0 &&
              t.compare(QLatin1String("individus"), Qt::CaseInsensitive) != 0)
            b->deleteRows(t);
        sqlite3_exec(b->handle(), "VACUUM", nullptr, nullptr, nullptr);
      }
      return b;
    };
    // The local base: banns noted since their extraction, a baptism as in the general base, one whose
    // child's surname was corrected since and which is marked for verification.
    auto l = base(QStringLiteral("bdd/releves.mdb"));
    acte(*l, QStringLiteral("87085 A17800001"), QStringLiteral("05/01/1780"), QStringLiteral("87085"),
         {{domaine::epoux, "Jean", "FAURE"}, {domaine::epouse, "Marie", "LAGE"}}, "publiés trois fois");
    acte(*l, QStringLiteral("87085 B17800001"), QStringLiteral("12/05/1780"), QStringLiteral("87085"),
         {{domaine::pere_enfant, "Pierre", "MARTIN"},
          {domaine::mere_enfant, "Anne", "ROUX"},
          {domaine::enfant, "Jean", "MARTIN"}});
    acte(*l, QStringLiteral("87085 B17800002"), QStringLiteral("20/06/1780"), QStringLiteral("87085"),
         {{domaine::pere_enfant, "Léonard", "MAZEAUD"}, {domaine::enfant, "Louis", "MAZEAUD"}}, "", "P");
    // What the review and the check windows list: every free field of a person and of an act filled once, a
    // first name the reference list lacks; a transcriber and a last witness for the entry and administration
    // windows' lists.
    l->execute(
        QStringLiteral("UPDATE individus SET age = '30', libredom = 'au bourg', librenais = 'à Limoges', "
                       "libredcd = 'à l''hôpital', libreori = 'de Guéret', surnom = 'le Petit', comment = "
                       "'présent', qualite = 'sieur', prenom = 'Jeam', domicile = 2, lieunais = 2, lieudeces = 2, "
                       "origine = 2 WHERE ref = '87085 B178000011'"));
    // A baptism dated after the calendar's change, which the retyping pass makes a birth; first names that
    // the split cuts, one whose second first name is already filled.
    acte(*l, QStringLiteral("87085 B18000001"), QStringLiteral("14/03/1800"), QStringLiteral("87085"),
         {{domaine::pere_enfant, "Jean Baptiste", "FAURE"}, {domaine::enfant, "Marie Anne", "FAURE"}});
    l->execute(QStringLiteral("UPDATE individus SET prenom1 = 'Louis' WHERE ref = '87085 B180000011'"));
    // The second bearer of each free field of the person below: a replacement has more than one row to write.
    l->execute(
        QStringLiteral("UPDATE individus SET libredom = 'au bourg', librenais = 'à Limoges', libredcd = "
                       "'à l''hôpital', libreori = 'de Guéret', surnom = 'le Petit', comment = 'présent', "
                       "qualite = 'sieur' WHERE ref = '87085 B178000021'"));
    // A second first name ending in a tab, which a trim of blanks leaves.
    l->execute(QStringLiteral("UPDATE individus SET prenom1 = ? WHERE ref = '87085 B178000012'"),
               {Value(QStringLiteral("Marie\t"))});
    l->execute(
        QStringLiteral("UPDATE actes SET comment = 'acte abîmé', notaire = 'Maître Lafon' WHERE clef = "
                       "'87085 B17800001'"));
    // What the correction passes have to write: a child born on a republican date, in a place named a parish; a
    // burial of 1780 numbered after a gap, its event commune empty, its comment quoted, its notes naming a
    // commune, whose deceased has a title in the first name, a surname with "...(" and an age in hours, and whose
    // witnesses, one of them missing between them, have ages in months and days, a title in a comment; a domicile borne
    // in two letter cases, each in two acts.
    l->execute(
        QStringLiteral("UPDATE individus SET datenais = '23/VT/AN08', librenais = 'en la paroisse de Limoges' "
                       "WHERE ref = '87085 B180000013'"));
    acte(*l, QStringLiteral("87085 S17800003"), QStringLiteral("10/11/1780"), QString(),
         {{domaine::decede, "Sr Pierre", "tixier...(Martin ?)"},
          {domaine::role_temoin(1), "Jean", "FAURE"},
          {domaine::role_temoin(3), "Paul", "LAGE"}},
         "inhumé en la commune");
    l->execute(
        QStringLiteral("UPDATE actes SET comment = 'dit \"le Grand\"; sans suite' WHERE clef = '87085 S17800003'"));
    // A second act with witnesses, the first of them missing: their renumbering has two acts to keep apart.
    acte(*l, QStringLiteral("87085 M17800001"), QStringLiteral("20/07/1780"), QStringLiteral("87085"),
         {{domaine::epoux, "Pierre", "LAGE"},
          {domaine::epouse, "Marie", "FAURE"},
          {domaine::role_temoin(2), "Antoine", "ROUX"},
          {domaine::role_temoin(4), "Jacques", "MARTIN"}});
    for (const auto& [ref, age] : {std::pair{"87085 S178000034", "5h"}, std::pair{"87085 S1780000312", "3 m"},
                                   std::pair{"87085 S1780000314", "10j"}})
      l->execute(QStringLiteral("UPDATE individus SET age = ? WHERE ref = ?"), {Value(age), Value(ref)});
    l->execute(QStringLiteral(
        "UPDATE individus SET libredom = 'Au bourg' WHERE ref IN ('87085 S1780000312', '87085 A178000016')"));
    l->execute(QStringLiteral("UPDATE individus SET comment = 'témoin le sr Paul' WHERE ref = '87085 S1780000314'"));
    l->execute(
        QStringLiteral("INSERT INTO releveurs (Ref, commune, catacte, libelle1) VALUES ('87085B', '87085', "
                       "'BN', 'Jean DUPONT')"));
    l->execute(
        QStringLiteral("UPDATE dertem SET reft = '87085 A178000015', nom = 'FAURE', prenom = 'Jean' WHERE code = 1"));
    l->close();
    // The general base: the banns and the two baptisms as they were extracted, a death of the commune that the
    // local base lacks, and another commune.
    auto g = base(QStringLiteral("bdd-gen/Hvienne.mdb"));
    acte(*g, QStringLiteral("87085 A17800001"), QStringLiteral("05/01/1780"), QStringLiteral("87085"),
         {{domaine::epoux, "Jean", "FAURE"}, {domaine::epouse, "Marie", "LAGE"}});
    acte(*g, QStringLiteral("87085 B17800001"), QStringLiteral("12/05/1780"), QStringLiteral("87085"),
         {{domaine::pere_enfant, "Pierre", "MARTIN"},
          {domaine::mere_enfant, "Anne", "ROUX"},
          {domaine::enfant, "Jean", "MARTIN"}});
    acte(*g, QStringLiteral("87085 B17800002"), QStringLiteral("20/06/1780"), QStringLiteral("87085"),
         {{domaine::pere_enfant, "Léonard", "MAZEAUD"}, {domaine::enfant, "Louis", "MAZAUD"}});
    acte(*g, QStringLiteral("87085 D18000001"), QStringLiteral("07/01/1800"), QStringLiteral("87085"),
         {{domaine::decede, "Paul", "VERGNE"}});
    acte(*g, QStringLiteral("87086 B17800001"), QStringLiteral("02/02/1780"), QStringLiteral("87086"),
         {{domaine::enfant, "Jacques", "BONNET"}});
    g->close();
    // The other départements' general bases, each with an act of its own.
    auto g19 = base(QStringLiteral("bdd-gen/Correze.mdb"));
    acte(*g19, QStringLiteral("19031 B17800001"), QStringLiteral("03/03/1780"), QStringLiteral("19031"),
         {{domaine::enfant, "Martial", "LAVAL"}});
    g19->close();
    auto g23 = base(QStringLiteral("bdd-gen/Creuse.mdb"));
    acte(*g23, QStringLiteral("23096 B17800001"), QStringLiteral("04/04/1780"), QStringLiteral("23096"),
         {{domaine::enfant, "Léon", "AUCLAIR"}});
    g23->close();
    // The mutual-help bases: a marriage held in the commune, deposited from another one.
    auto e = base(QStringLiteral("bdd/87000.mdb"));
    acte(*e, QStringLiteral("87000 M17900001"), QStringLiteral("15/02/1790"), QStringLiteral("87085"),
         {{domaine::epoux, "Jean", "FAURE"}, {domaine::epouse, "Marie", "LAGE"}});
    e->close();
    auto c = base(QStringLiteral("bdd/19000.mdb"));
    acte(*c, QStringLiteral("19000 B17800001"), QStringLiteral("01/04/1780"), QStringLiteral("19031"),
         {{domaine::enfant, "Antoine", "SOULIER"}});
    c->close();
    base(QStringLiteral("bdd/23000.mdb"))->close();
    // The file for the mother base, of a commune exported before, and backups of other communes.
    auto x = base(QStringLiteral("export/releves87.mdb"));
    acte(*x, QStringLiteral("87087 B17800001"), QStringLiteral("09/09/1780"), QStringLiteral("87087"),
         {{domaine::enfant, "Pierre", "CHAUD"}});
    x->close();
    auto s = base(QStringLiteral("sauve/LO87086.mdb"));
    acte(*s, QStringLiteral("87086 B17800001"), QStringLiteral("02/02/1780"), QStringLiteral("87086"),
         {{domaine::enfant, "Jacques", "BONNET"}});
    s->close();
    // A backup first in the list, another commune's: the one picked is not the first.
    auto s2 = base(QStringLiteral("sauve/LO87084.mdb"));
    acte(*s2, QStringLiteral("87084 B17800001"), QStringLiteral("08/08/1780"), QStringLiteral("87084"),
         {{domaine::enfant, "Étienne", "DUMAS"}});
    s2->close();
    // What the mother base sends back: its version of the first baptism only.
    QDir().mkpath(f(QStringLiteral("import")));
    QFile a(f(QStringLiteral("import/actes.csv")));
    a.open(QIODevice::WriteOnly);
    // Its notes and its comment each over two lines.
    a.write("87085;B;1780;1;12/05/1780;;0;N;;;;87085;;vu\r\nen marge;copie\r\nconforme;;;O\r\n");
    a.close();
    QFile i(f(QStringLiteral("import/individus.csv")));
    i.open(QIODevice::WriteOnly);
    i.write(
        "87085 B178000013;87085 B17800001;3;;MARTIN;Jean;;;;M;;;;;;;;;;;;;;;;;;\"\"\r\n"
        "87085 B178000011;87085 B17800001;1;;MARTIN;Pierre;;;;M;;;;;;;;;;;;;;;;;;\"\"\r\n");
    i.close();
    return f;
  }();
  return d;
}

}  // namespace sans_perte
