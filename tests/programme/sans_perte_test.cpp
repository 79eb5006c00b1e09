// Nothing lost without a question, on every gesture of every window. Every registered window is opened as
// the program opens it, once for each of its inputs (the check window's four modes, the review window's
// twelve fields, the two zooms, the entry window put in place by the review and the check windows), on bases
// that each hold acts found nowhere else: the local base (some of its acts changed since the general base's
// version, one marked for verification), each département's general base, the mutual-help bases, the file for the
// mother base, a backup, the mother base's files waiting in import. Each target of each window (its clicks and double
// clicks, its text boxes typed into, its keys, its focus left, its close box) is raised from a state where it can be
// used, once answering "Non" (or "Annuler", an input box cancelled) to every box, once "Oui". The sweep lists every
// target it could not reach; one not named with its reason in the allow-list fails. Then sequences: each button that
// replaces, swaps or empties the local base, clicked while each other window is open with its work in progress; a
// window left open over the base that left fails.
//
// The rules, after each gesture: every base (its acts, its persons, those whose act is gone among them, its
// working tables) and the mother base's files waiting in import are compared with what they held before, row
// by row and column by column. Each handler declares its scope (portee: which bases, acts or persons, columns
// and values it may write, whether rows may go); any change outside it is a fault, a value emptied or
// overwritten alike, and a handler that declares nothing may change nothing. An act whose content no file holds
// any more is lost unless a Oui/Non question ("Non" by default) answered "Oui" named it, by its base and its
// commune, and so is the version of an act that a gesture replaces by another (an import, a transfer, a restore:
// a Null and an empty text read alike) when no file keeps it; after a "Non", an "Annuler" or a cancelled input
// box, no file of the program folder may have changed. Faults planted on purpose through the units of work (a
// test-only hook) show the sweep catches what it is for.
//
// The program's own record of what its units of work wrote (the rows each commit added, rewrote with their
// columns, and deleted, which the windows follow) is held to the same scope, additions included, and must name
// every row the comparison found changed, unless the file was put in place whole (a copy, a restore).
#include <sqlite3.h>
#include <sys/stat.h>

#include <QDirIterator>
#include <QRegularExpression>
#include <functional>
#include <set>

#include "administration/fentraide.h"
#include "administration/fmanip.h"
#include "controles/fapercu.h"
#include "corrections/fcorrect.h"
#include "demarrage/banc.h"
#include "demarrage/fmenu.h"
#include "demarrage/modele_base.h"
#include "impression/fimprime.h"
#include "programme/enregistrement.h"
#include "programme/ouvertures.h"
#include "revision/fmisajou.h"
#include "revision/revue.h"
#include "saisie/fchmemo.h"
#include "saisie/fsaisie.h"

namespace {

// ---------------------------------------------------------------------------------------------------------------
// What the files hold: the rows of acts and persons of every base, by key, column by column.

using Ligne = std::map<QString, QString>;  // a row's columns by name

struct Base {
  std::map<QString, Ligne> actes;                    // by key
  std::map<QString, Ligne> personnes;                // by reference, their act's key in "codacte"
  std::map<QString, std::vector<QString>> par_acte;  // the references of each act's persons
  std::map<QString, QString> communes;               // each act's commune (the event's for a mutual-help act)
};
// By file (relative to the program folder; "#travail" after it for its working tables, "import/actes.csv" for
// the mother base's files waiting in import).
using Etat = std::map<QString, Base>;

const QString kNul = QStringLiteral("<nul>");
const QString kImport = QStringLiteral("import/actes.csv");

QString texte_colonne(sqlite3_stmt* s, int i) {
  if (sqlite3_column_type(s, i) == SQLITE_NULL) return kNul;
  const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
  return QString::fromUtf8(t, sqlite3_column_bytes(s, i));
}

// Each row of `table` by its first column, every column by name.
void lit(sqlite3* db, const QString& table, std::map<QString, Ligne>& r) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, ("SELECT * FROM " + table).toUtf8().constData(), -1, &s, nullptr) != SQLITE_OK) return;
  while (sqlite3_step(s) == SQLITE_ROW) {
    Ligne ligne;
    for (int i = 0; i < sqlite3_column_count(s); ++i)
      ligne[QString::fromUtf8(sqlite3_column_name(s, i)).toLower()] = texte_colonne(s, i);
    r[texte_colonne(s, 0)] = std::move(ligne);
  }
  sqlite3_finalize(s);
}

void indexe(Base& b) {
  for (const auto& [ref, p] : b.personnes) b.par_acte[p.at(QStringLiteral("codacte"))].push_back(ref);
  for (const auto& [clef, a] : b.actes) {
    const auto v = [&a](const char* c) {
      const auto it = a.find(QString::fromLatin1(c));
      return it == a.end() || it->second == kNul ? QString() : it->second.trimmed();
    };
    QString commune = v("comacte");
    if (commune.isEmpty()) commune = clef.left(6).trimmed();
    if (commune.endsWith(QLatin1String("000"))) commune = v("lieueven");
    b.communes[clef] = commune;
  }
}

// The mother base's files waiting in import: each line's fields go to the schema's columns, from its second
// one for the acts (their key made from the first four fields), from its first for the persons.
Base lit_import(const QString& dossier) {
  Base b;
  const auto lignes = [&](const char* f) {
    return QString::fromUtf8(contenu_fichier(dossier + QString::fromLatin1(f)))
        .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  };
  const auto range = [](const QString& table, const QStringList& champs, int depuis) {
    Ligne l;
    const auto& colonnes = demarrage::table_du_schema(table)->colonnes;
    for (int i = 0; i < champs.size() && depuis + i < int(colonnes.size()); ++i) {
      QString v = champs[i];
      if (v == QLatin1String("\"\"")) v.clear();
      l[colonnes[size_t(depuis + i)].name.toLower()] = v;
    }
    return l;
  };
  for (const QString& l : lignes("import/actes.csv")) {
    const QStringList c = l.split(QLatin1Char(';'));
    if (c.size() < 4) continue;
    const QString clef =
        (c[0].size() == 5 ? c[0] + QLatin1Char(' ') : c[0]) + c[1] + c[2] + c[3].rightJustified(4, '0');
    b.actes[clef] = range(QStringLiteral("actes"), c, 1);
    b.actes[clef][QStringLiteral("clef")] = clef;
  }
  for (const QString& l : lignes("import/individus.csv")) {
    const QStringList c = l.split(QLatin1Char(';'));
    if (c.size() > 1) b.personnes[c[0]] = range(QStringLiteral("individus"), c, 0);
  }
  return b;
}

Etat etat(const QString& dossier) {
  Etat r;
  QDirIterator it(dossier, {QStringLiteral("*.mdb")}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString chemin = it.next();
    const QString relatif = chemin.mid(dossier.size());
    if (relatif.startsWith(QStringLiteral("basevide/"))) continue;  // the template, never written
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(chemin).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      Base& b = r[relatif];
      lit(db, QStringLiteral("actes"), b.actes);
      lit(db, QStringLiteral("individus"), b.personnes);
      Base& t = r[relatif + QStringLiteral("#travail")];
      lit(db, QStringLiteral("transactes"), t.actes);
      lit(db, QStringLiteral("transindividus"), t.personnes);
    }
    sqlite3_close_v2(db);
  }
  r[kImport] = lit_import(dossier);
  for (auto i = r.begin(); i != r.end();) {
    if (i->second.actes.empty() && i->second.personnes.empty()) {
      i = r.erase(i);
    } else {
      indexe(i->second);
      ++i;
    }
  }
  return r;
}

bool vide(const QString& v) { return v.isEmpty() || v == kNul; }

QString valeur(const Ligne& l, const QString& colonne) {
  const auto v = l.find(colonne);
  return v == l.end() || v->second == kNul ? QString() : v->second;
}

// The columns that the key decides (key, commune, number, the persons' references) or that follow from the
// others (the mark, the weight, the composed text): an act moved under another key keeps its content.
bool colonne_de_clef(const QString& c) {
  static const std::set<QString> cles = {"clef",      "comacte", "typeacte", "annee", "numero",
                                         "valeuradh", "libacte", "actif",    "ref",   "codacte"};
  return cles.count(c) != 0;
}

// `lu`: as the program reads it, a Null and an empty text alike.
QString en_texte(const Ligne& ligne, bool lu = false) {
  QString t;
  for (const auto& [nom, valeur] : ligne)
    if (!colonne_de_clef(nom) && !(lu && vide(valeur))) t += nom + QLatin1Char('=') + valeur + QLatin1Char('|');
  return t;
}

// An act's content: its row and its persons' rows, without the columns its key decides.
QString contenu(const Base& b, const QString& clef, bool lu = false) {
  QString t = en_texte(b.actes.at(clef), lu);
  QStringList personnes;
  if (const auto p = b.par_acte.find(clef); p != b.par_acte.end())
    for (const QString& ref : p->second) personnes << en_texte(b.personnes.at(ref), lu);
  personnes.sort();
  for (const QString& p : personnes) t += QStringLiteral("\n  ") + p;
  return t;
}

// A change of a row that was there: gone, or some of its columns given another value (emptied or
// overwritten). A row added loses nothing.
struct Changement {
  QString base;
  bool personne = false;
  QString clef;  // the act's key, or the person's reference
  QString acte;  // the act it belongs to
  bool retire = false;
  std::map<QString, std::pair<QString, QString>> colonnes;  // changed: before, after
  QString dit(const std::set<QString>& hors = {}) const {
    QString t = base + QStringLiteral(": ") + (personne ? QStringLiteral("person ") : QStringLiteral("act ")) + clef;
    if (retire) return t + QStringLiteral(" removed");
    QStringList c;
    for (const auto& [nom, v] : colonnes)
      if (hors.empty() || hors.count(nom))
        c << nom + QStringLiteral(" '") + v.first.left(30) + QStringLiteral("' -> '") + v.second.left(30) +
                 QLatin1Char('\'');
    return t + QLatin1Char(' ') + c.join(QStringLiteral(", "));
  }
};

std::vector<Changement> changements(const Etat& avant, const Etat& apres) {
  std::vector<Changement> r;
  static const Base rien;
  const auto compare = [&](const QString& base, bool personne, const std::map<QString, Ligne>& a,
                           const std::map<QString, Ligne>& b) {
    for (const auto& [clef, l] : a) {
      const QString acte = personne ? l.at(QStringLiteral("codacte")) : clef;
      const auto n = b.find(clef);
      if (n == b.end()) {
        r.push_back({base, personne, clef, acte, true, {}});
        continue;
      }
      Changement c{base, personne, clef, acte, false, {}};
      for (const auto& [nom, v] : l) {
        const auto w = n->second.find(nom);
        const QString apres_v = w == n->second.end() ? kNul : w->second;
        if (apres_v != v && !(vide(v) && vide(apres_v))) c.colonnes[nom] = {v, apres_v};
      }
      if (!c.colonnes.empty()) r.push_back(c);
    }
  };
  for (const auto& [base, b] : avant) {
    const auto n = apres.find(base);
    const Base& bn = n == apres.end() ? rien : n->second;
    compare(base, false, b.actes, bn.actes);
    compare(base, true, b.personnes, bn.personnes);
  }
  return r;
}

// An act of the mother base's files is kept while they hold it as it was, or while a base holds its key with
// the values that the files give the act and each of its persons.
bool import_garde(const QString& clef, const Base& csv, const Etat& apres) {
  const auto pareil = [](const Ligne& fichier, const Ligne& base) {
    for (const auto& [nom, v] : fichier) {
      if (vide(v) || colonne_de_clef(nom) || nom == QLatin1String("releveurs")) continue;
      const auto w = base.find(nom);
      if (w == base.end() || w->second != v) return false;
    }
    return true;
  };
  const auto personnes = [&](const QString& c) {
    const auto p = csv.par_acte.find(c);
    return p == csv.par_acte.end() ? std::vector<QString>() : p->second;
  };
  for (const auto& [nom, b] : apres) {
    const auto a = b.actes.find(clef);
    if (a == b.actes.end()) continue;
    if (nom == kImport) {
      const std::vector<QString> refs = personnes(clef);
      if (a->second == csv.actes.at(clef) && std::all_of(refs.begin(), refs.end(), [&](const QString& r) {
            return b.personnes.count(r) && b.personnes.at(r) == csv.personnes.at(r);
          }))
        return true;
      continue;
    }
    if (!pareil(csv.actes.at(clef), a->second)) continue;
    bool tous = true;
    for (const QString& ref : personnes(clef))
      tous = tous && b.personnes.count(ref) && pareil(csv.personnes.at(ref), b.personnes.at(ref));
    if (tous) return true;
  }
  return false;
}

struct Perte {
  QString base, clef, commune;
  QString dit() const { return base + QStringLiteral(": ") + clef; }
};

// Whether the act `clef` of `b` is whole in `n`: every person kept, no field emptied, its act's or its persons'.
bool entier(const Base& b, const Base& n, const QString& clef) {
  const auto champs = [](const Ligne& avant, const Ligne& apres) {
    for (const auto& [nom, v] : avant)
      if (!vide(v) && vide(valeur(apres, nom))) return false;
    return true;
  };
  if (!champs(b.actes.at(clef), n.actes.at(clef))) return false;
  const auto p = b.par_acte.find(clef);
  if (p == b.par_acte.end()) return true;
  for (const QString& ref : p->second) {
    const auto q = n.personnes.find(ref);
    if (q == n.personnes.end() || !champs(b.personnes.at(ref), q->second)) return false;
  }
  return true;
}

// The acts of `avant` whose content no file holds any more: gone from their base, held by no file under any key
// (an act moved elsewhere whole is kept), and by no file under its key in a version the gesture brought that
// keeps all it had (the entry window's act stored with its composed dates, a version sent with a base). The acts
// waiting in import, as import_garde says.
// `remplace`: whether the gesture puts another version in place of the act of that base and key (an import,
// a replacement, a restore): the version it had is then lost too when no file holds it any more.
std::vector<Perte> perdus(const Etat& avant, const Etat& apres,
                          const std::function<bool(const QString& base, const QString& clef)>& remplace = {}) {
  std::set<QString> tous_avant, tous_apres, lus_apres;
  for (const auto& [base, b] : avant)
    if (base != kImport)
      for (const auto& [clef, a] : b.actes) tous_avant.insert(contenu(b, clef));
  for (const auto& [base, b] : apres)
    if (base != kImport)
      for (const auto& [clef, a] : b.actes) {
        tous_apres.insert(contenu(b, clef));
        if (remplace) lus_apres.insert(contenu(b, clef, true));
      }
  std::vector<Perte> r;
  for (const auto& [base, b] : avant) {
    const auto n = apres.find(base);
    for (const auto& [clef, a] : b.actes) {
      if (base == kImport) {
        if (!import_garde(clef, b, apres)) r.push_back({base, clef, b.communes.at(clef)});
        continue;
      }
      if (n != apres.end() && n->second.actes.count(clef)) {
        // Kept: its changes are the scope's, but a version replaced by another (Null and empty read alike).
        if (remplace && remplace(base, clef) && !lus_apres.count(contenu(b, clef, true)))
          r.push_back({base, clef, b.communes.at(clef)});
        continue;
      }
      if (tous_apres.count(contenu(b, clef))) continue;
      const bool porte = std::any_of(apres.begin(), apres.end(), [&](const auto& f) {
        return f.first != kImport && f.second.actes.count(clef) && !tous_avant.count(contenu(f.second, clef)) &&
               entier(b, f.second, clef);
      });
      if (!porte) r.push_back({base, clef, b.communes.at(clef)});
    }
  }
  return r;
}

// ---------------------------------------------------------------------------------------------------------------
// The fixture: acts in every base, some found nowhere else.

void acte(Database& b, const QString& clef, const QString& date, const QString& lieu,
          std::initializer_list<std::tuple<int, const char*, const char*>> personnes, const char* notes = "",
          const char* actif = "O") {
  ActeEssai a(clef, {{"dateacte", Value(date)},
                     {"lieueven", Value(lieu)},
                     {"notes", Value(QString::fromUtf8(notes))},
                     {"actif", Value(actif)}});
  for (const auto& [role, prenom, nom] : personnes)
    a.personne(role, {{"nom", Value(QString::fromUtf8(nom))},
                      {"prenom", Value(QString::fromUtf8(prenom))},
                      {"sexe", Value(role == domaine::mere_enfant || role == domaine::epouse ? "F" : "M")}});
  a.ecris(b);
}

const QString kFichiers[] = {
    QStringLiteral("bdd/releves.mdb"),    QStringLiteral("bdd-gen/Hvienne.mdb"),  QStringLiteral("bdd-gen/Correze.mdb"),
    QStringLiteral("bdd-gen/Creuse.mdb"), QStringLiteral("bdd/87000.mdb"),        QStringLiteral("bdd/19000.mdb"),
    QStringLiteral("bdd/23000.mdb"),      QStringLiteral("export/releves87.mdb"), QStringLiteral("sauve/LO87086.mdb"),
    QStringLiteral("import/actes.csv"),   QStringLiteral("import/individus.csv")};

// Built once, copied into each session's program folder.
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
    l->execute(
        QStringLiteral("UPDATE actes SET comment = 'acte abîmé', notaire = 'Maître Lafon' WHERE clef = "
                       "'87085 B17800001'"));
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
    // The file for the mother base, of a commune exported before, and a backup of another commune.
    auto x = base(QStringLiteral("export/releves87.mdb"));
    acte(*x, QStringLiteral("87087 B17800001"), QStringLiteral("09/09/1780"), QStringLiteral("87087"),
         {{domaine::enfant, "Pierre", "CHAUD"}});
    x->close();
    auto s = base(QStringLiteral("sauve/LO87086.mdb"));
    acte(*s, QStringLiteral("87086 B17800001"), QStringLiteral("02/02/1780"), QStringLiteral("87086"),
         {{domaine::enfant, "Jacques", "BONNET"}});
    s->close();
    // What the mother base sends back: its version of the first baptism only.
    QDir().mkpath(f(QStringLiteral("import")));
    QFile a(f(QStringLiteral("import/actes.csv")));
    a.open(QIODevice::WriteOnly);
    a.write("87085;B;1780;1;12/05/1780;;0;N;;;;87085;;vu;;;;O\r\n");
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

// ---------------------------------------------------------------------------------------------------------------
// The user: "Non" (or Annuler, or an input box cancelled) to every box, or "Oui" (or OK, or the input box's
// proposal) to every box.

class Repondeur : public DialogService {
 public:
  struct Vue {
    QString texte;
    int boutons, defaut, reponse;
    bool refus;  // "Non", "Annuler", an input box cancelled
  };
  bool oui = false;
  std::vector<Vue> vues;

  int message(const MessageBox& b) override {
    int r = vbOK;
    switch (b.buttons & 7) {
      case vbYesNo:
      case vbYesNoCancel:
        r = oui ? vbYes : vbNo;
        break;
      case vbOKCancel:
        r = oui ? vbOK : vbCancel;
        break;
      default:
        break;
    }
    vues.push_back({b.text, b.buttons & 7, b.defaultButton, r, r == vbNo || r == vbCancel});
    return r;
  }
  std::optional<QString> input(const InputBox& b) override {
    vues.push_back({b.prompt, -1, 0, 0, !oui});
    return oui ? std::optional<QString>(b.defaut) : std::nullopt;
  }
  std::optional<QString> saveFile(const QString& titre, const QString&) override {
    vues.push_back({titre, -1, 0, 0, true});
    return std::nullopt;
  }
};

// A Oui/Non question whose default is "Non".
bool question(const Repondeur::Vue& v) { return (v.boutons == vbYesNo || v.boutons == vbYesNoCancel) && v.defaut == 2; }

// What a question answered "Oui" forgives: the acts of a file and a commune ("*": any), up to a number, only
// those named when some are.
struct Pardon {
  QString base, commune;
  qint64 nombre;
  std::set<QString> clefs = {};  // when named: only these
};

// What the entry window's deletion forgives: the act it shows, which the working tables hold. (The loss
// questions give theirs through the module's journal.)
std::vector<Pardon> pardons(const QString& texte, const Etat& avant) {
  if (texte != QLatin1String("Vous voulez vraiment supprimer cet acte???")) return {};
  std::set<QString> montre;
  if (const auto t = avant.find(QStringLiteral("bdd/releves.mdb#travail")); t != avant.end())
    for (const auto& [clef, a] : t->second.actes) montre.insert(clef);
  return {{QStringLiteral("bdd/releves.mdb"), QStringLiteral("*"), 1, montre},
          {QStringLiteral("bdd/releves.mdb#travail"), QStringLiteral("*"), 1, montre}};
}

// ---------------------------------------------------------------------------------------------------------------
// What each gesture may change: the bases, the acts or persons, the columns, and whether rows may go; it may add
// rows to the bases its scopes name. Anything else it changes is a fault, a value emptied or overwritten alike. A
// gesture not declared changes nothing.

// The acts (their rows and their persons') and the persons (their rows only) a gesture may change.
struct Selection {
  bool toutes = false;
  std::set<QString> actes;      // their rows and their persons'
  std::set<QString> rangs;      // the acts' rows only
  std::set<QString> personnes;  // these persons' rows only
  bool tient(const Changement& c) const {
    return toutes || actes.count(c.acte) || (c.personne ? personnes.count(c.clef) : rangs.count(c.clef));
  }
};

// What the gesture starts from: the program as it is, the files as they are.
struct Depart {
  Application& app;
  const Etat& etat;
};

// Whether a value may become another in a column.
using Valeur = std::function<bool(const QString& colonne, const QString& avant, const QString& apres)>;

struct Portee {
  QString base;  // its file ("bdd/releves.mdb", "bdd/releves.mdb#travail"); "bdd-gen/*" those of a folder, "*" any
  std::function<Selection(const Depart&)> clefs;        // which acts; none: every one
  std::set<QString> colonnes;                           // which columns; none: every one
  bool retire = false;                                  // rows may go
  bool travail = false;                                 // also the acts of the working tables after the gesture
  Valeur valeur = {};                                   // the values it may give; none: any
  std::function<Valeur(Application&)> valeur_vue = {};  // the same, read from the window before the gesture
  bool remplace = false;  // puts other versions in place of the acts: the versions they had are lost
};

// The scope evaluated before the gesture.
struct PorteeVue {
  Portee portee;
  Selection selection;
  Valeur valeur;
};

// "sauve/*": the files of a folder; "sauve/*#travail": their working tables.
bool base_tient(const QString& motif, const QString& base) {
  const QString travail = QStringLiteral("*#travail");
  if (motif.endsWith(travail)) return base.startsWith(motif.chopped(travail.size())) && base.endsWith(travail.mid(1));
  return motif == QLatin1String("*") || motif == base ||
         (motif.endsWith(QLatin1Char('*')) && base.startsWith(motif.chopped(1)) && !base.contains(QLatin1Char('#')));
}

// The acts of the working tables.
Selection actes_en_travail(const Depart& d) {
  Selection s;
  for (const auto& [base, b] : d.etat)
    if (base.endsWith(QLatin1String("#travail")))
      for (const auto& [clef, a] : b.actes) s.actes.insert(clef);
  return s;
}

// Which columns of a change are outside every scope (a row gone: all of them, "<row>").
std::set<QString> hors_portee(const Changement& c, const std::vector<PorteeVue>& portees, const Etat& apres) {
  std::set<QString> hors;
  if (c.retire)
    hors.insert(QStringLiteral("<row>"));
  else
    for (const auto& [nom, v] : c.colonnes) hors.insert(nom);
  for (const PorteeVue& p : portees) {
    if (!base_tient(p.portee.base, c.base)) continue;
    bool tient = p.selection.tient(c);
    if (!tient && p.portee.travail)
      for (const auto& [base, b] : apres)
        if (base.endsWith(QLatin1String("#travail")) && b.actes.count(c.acte)) tient = true;
    if (!tient) continue;
    if (c.retire) {
      if (p.portee.retire) return {};
      continue;
    }
    for (auto it = hors.begin(); it != hors.end();) {
      const auto& [avant, apres] = c.colonnes.at(*it);
      // The composed text and the weight follow the act's other columns.
      if (*it == QLatin1String("libacte") || *it == QLatin1String("valeuradh") ||
          ((p.portee.colonnes.empty() || p.portee.colonnes.count(*it)) && (!p.valeur || p.valeur(*it, avant, apres))))
        it = hors.erase(it);
      else
        ++it;
    }
  }
  return hors;
}

// ---------------------------------------------------------------------------------------------------------------
// The program's record of what it wrote.

// Each base file of the program folder by its identity on the disk: a file put in place of another (a copy, a
// restore) is written whole, outside the engine's record of rows.
using Identites = std::map<QString, std::pair<quint64, quint64>>;

Identites identites(const QString& dossier) {
  Identites r;
  QDirIterator it(dossier, {QStringLiteral("*.mdb")}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString chemin = it.next();
    struct stat st {};
    if (::stat(QFile::encodeName(chemin).constData(), &st) == 0)
      r[chemin.mid(dossier.size())] = {quint64(st.st_dev), quint64(st.st_ino)};
  }
  return r;
}

// The record's tables of acts and persons, by the sweep's name of their base ("bdd/releves.mdb#travail" for the
// working tables) and whether they hold persons.
struct TableReleve {
  QString base;
  bool personne;
  const TableChanges* t;
};

std::vector<TableReleve> tables_releve(const Changes& releve, const QString& dossier) {
  std::vector<TableReleve> r;
  const QString racine = QFileInfo(dossier).canonicalFilePath() + QLatin1Char('/');
  for (const FileChanges& f : releve.files) {
    const QFileInfo i(f.path);
    const QString chemin = i.exists() ? i.canonicalFilePath() : QDir::cleanPath(i.absoluteFilePath());
    if (!chemin.startsWith(racine)) continue;
    const QString base = chemin.mid(racine.size());
    static const std::pair<const char*, const char*> tables[] = {
        {"actes", ""}, {"individus", ""}, {"transactes", "#travail"}, {"transindividus", "#travail"}};
    for (const auto& [nom, suffixe] : tables)
      if (const TableChanges* t = f.table(QString::fromLatin1(nom)))
        r.push_back({base + QString::fromLatin1(suffixe), QByteArray(nom).endsWith("individus"), t});
  }
  return r;
}

// The rows the comparison found changed that the record does not name: written behind the units of work, so
// that no window hears of them.
QStringList hors_releve(const std::vector<Changement>& changes, const Changes& releve, const QString& dossier,
                        const Identites& avant, const Identites& apres) {
  const std::vector<TableReleve> tables = tables_releve(releve, dossier);
  QStringList r;
  for (const Changement& c : changes) {
    const QString fichier = c.base.section(QLatin1Char('#'), 0, 0);
    const auto a = avant.find(fichier), n = apres.find(fichier);
    if (a == avant.end() || n == apres.end() || a->second != n->second) continue;  // written whole
    const TableChanges* t = nullptr;
    for (const TableReleve& x : tables)
      if (x.base == c.base && x.personne == c.personne) t = x.t;
    bool nomme = t && (t->whole || t->deleted.count(c.acte) || t->updated.count(c.acte));
    if (nomme && !c.retire)
      for (const auto& [colonne, v] : c.colonnes) nomme = nomme && t->rewrote(c.acte, colonne);
    if (!nomme) r << c.dit();
  }
  return r;
}

// Whether `s` holds the rows the record names by their act's key: the act's, or a person's of that act.
bool tient_releve(const Selection& s, const QString& acte, bool personne, const Etat& avant, const QString& base) {
  if (s.toutes || s.actes.count(acte) || (!personne && s.rangs.count(acte))) return true;
  if (!personne || s.personnes.empty()) return false;
  const auto b = avant.find(base);
  if (b == avant.end()) return false;
  const auto refs = b->second.par_acte.find(acte);
  if (refs == b->second.par_acte.end()) return false;
  return std::any_of(refs->second.begin(), refs->second.end(), [&](const QString& r) { return s.personnes.count(r); });
}

// What the record says the gesture wrote outside its scopes: a row added to a base no scope names, a row deleted
// where none may go, a column rewritten that none may change.
QStringList releve_hors_portee(const Changes& releve, const QString& dossier, const std::vector<PorteeVue>& portees,
                               const Etat& avant, const Etat& apres) {
  QStringList r;
  for (const TableReleve& x : tables_releve(releve, dossier)) {
    const QString quoi = x.base + (x.personne ? QStringLiteral(": persons of ") : QStringLiteral(": act "));
    const auto couvrent = [&](const QString& acte, const std::function<bool(const PorteeVue&)>& permet) {
      return std::any_of(portees.begin(), portees.end(), [&](const PorteeVue& p) {
        if (!base_tient(p.portee.base, x.base)) return false;
        bool tient = acte.isEmpty() || tient_releve(p.selection, acte, x.personne, avant, x.base);
        if (!tient && p.portee.travail)
          for (const auto& [base, b] : apres)
            if (base.endsWith(QLatin1String("#travail")) && b.actes.count(acte)) tient = true;
        return tient && permet(p);
      });
    };
    // Rows added (or a table written whole): any scope on the base.
    const bool base_nommee = couvrent({}, [](const PorteeVue&) { return true; });
    if (x.t->whole) {
      if (!base_nommee) r << x.base + QStringLiteral(": ") + x.t->table + QStringLiteral(" written whole");
      continue;
    }
    if (!base_nommee)
      for (const QString& k : x.t->inserted) r << quoi + k + QStringLiteral(" added");
    for (const QString& k : x.t->deleted)
      if (!couvrent(k, [](const PorteeVue& p) { return p.portee.retire; })) r << quoi + k + QStringLiteral(" removed");
    for (const QString& k : x.t->updated) {
      const auto l = x.t->rowColumns.find(k);
      const std::set<QString> colonnes =
          l == x.t->rowColumns.end() ? std::set<QString>{QStringLiteral("*")} : l->second;
      QStringList hors;
      for (const QString& c : colonnes) {
        // The composed text and the weight follow the act's other columns.
        if (c == QLatin1String("libacte") || c == QLatin1String("valeuradh")) continue;
        if (!couvrent(k, [&](const PorteeVue& p) {
              return p.portee.colonnes.empty() || (c != QLatin1String("*") && p.portee.colonnes.count(c));
            }))
          hors << c;
      }
      if (!hors.isEmpty()) r << quoi + k + QStringLiteral(" rewritten in ") + hors.join(QStringLiteral(", "));
    }
  }
  return r;
}

// The text a control of a loaded window shows (a list: its current line); empty when absent.
QString texte_de(Application& app, std::type_index fenetre, const char* controle) {
  Form* f = app.loadedByType(fenetre);
  Control* c = f ? f->find(QString::fromLatin1(controle)) : nullptr;
  if (auto* t = dynamic_cast<TextBox*>(c)) return t->text();
  if (auto* l = dynamic_cast<ComboBox*>(c)) return l->text();
  if (auto* l = dynamic_cast<ListControl*>(c)) return l->listIndex() < 0 ? QString() : l->list(l->listIndex());
  return {};
}

// The person shown by the review window, and its act's row (the act's texts are reviewed there too).
Selection personne_montree(const Depart& d) {
  const QString ref = texte_de(d.app, typeid(Fmisajou), "Ref").trimmed();
  if (ref.isEmpty()) return {};
  return {false, {}, {ref.left(15)}, {ref}};
}

// The persons of the local base whose `colonnes` hold `v` (as the engine compares: without regard to case).
Selection porteurs(const Depart& d, const QString& v, const QStringList& colonnes) {
  Selection s;
  const auto b = d.etat.find(QStringLiteral("bdd/releves.mdb"));
  if (b == d.etat.end() || v.isEmpty()) return s;
  for (const auto& [ref, p] : b->second.personnes)
    for (const QString& c : colonnes)
      if (valeur(p, c).compare(v, Qt::CaseInsensitive) == 0) s.personnes.insert(ref);
  for (const auto& [clef, a] : b->second.actes)
    for (const QString& c : colonnes)
      if (valeur(a, c).compare(v, Qt::CaseInsensitive) == 0) s.rangs.insert(clef);
  return s;
}

// The acts of a list line that begins with their type, year and number (the mutual-help window's lists).
Selection acte_de_ligne(const Depart& d, const char* liste) {
  Selection s;
  const QString ligne = texte_de(d.app, typeid(Fentraide), liste).left(9);
  if (ligne.size() < 9) return s;
  for (const auto& [base, b] : d.etat)
    for (const auto& [clef, a] : b.actes)
      if (clef.mid(6, 9) == ligne) s.actes.insert(clef);
  return s;
}

// The acts of the local base's communes, in every base (the administration window's whole-commune work).
Selection communes_locales(const Depart& d) {
  Selection s;
  std::set<QString> prefixes;
  if (const auto b = d.etat.find(QStringLiteral("bdd/releves.mdb")); b != d.etat.end())
    for (const auto& [clef, a] : b->second.actes) prefixes.insert(clef.left(6));
  for (const auto& [base, b] : d.etat)
    for (const auto& [clef, a] : b.actes)
      if (prefixes.count(clef.left(6))) s.actes.insert(clef);
  return s;
}

// No column may change: rows only go.
const std::set<QString> kAucune = {QStringLiteral("<aucune>")};

// The scope of a gesture of the window opened as `parcours` ("Fmisajou_nom"), `geste` its handler
// ("Fmisajou.Btnvalider_Click").
std::vector<Portee> portee(const QString& parcours, const QString& geste) {
  const QString releves = QStringLiteral("bdd/releves.mdb");
  const QString generale = QStringLiteral("bdd-gen/*");
  const auto est = [&](const char* g) { return geste == QString::fromLatin1(g); };
  const auto commence = [&](const char* g) { return geste.startsWith(QString::fromLatin1(g)); };
  // The act of the working tables, stored in the local base or taken back from it: the entry window's.
  const std::vector<Portee> travail = {{releves, actes_en_travail, {}, true, true},
                                       {releves + QStringLiteral("#travail"), actes_en_travail, {}, true, true}};
  // A replacement: the versions it replaces are lost unless a file keeps them.
  const auto remplacees = [](Portee p) {
    p.remplace = true;
    return p;
  };
  const auto toutes = [](const QString& base, std::set<QString> colonnes, bool retire = false,
                         std::function<bool(const QString&, const QString&, const QString&)> valeur = {}) {
    return Portee{base, {}, std::move(colonnes), retire, false, std::move(valeur)};
  };
  const auto selon = [](const QString& base, std::function<Selection(const Depart&)> clefs, std::set<QString> colonnes,
                        bool retire = false) {
    return Portee{base, std::move(clefs), std::move(colonnes), retire, false, {}};
  };
  // ---- The entry window and what puts an act in it: the act shown and the working tables' act.
  if (commence("Fsaisie.") || est("Fmisajou.Btnaffiche_Click") || est("Fapercu.Btnvoiracte_Click") ||
      est("Fapercu.Nverif_DblClick"))
    return travail;
  // ---- The review window: the person shown (its act's row for the act's texts); the replacements, the
  // persons bearing the value picked, in the button's column, which takes the value typed.
  if (est("Fmisajou.Btnvalider_Click") || est("Fmisajou.Btnldomcom_Click") || est("Fmisajou.Btnlnaiscom_Click") ||
      est("Fmisajou.Btnldcdcom_Click") || est("Fmisajou.Btnloricom_Click"))
    return {selon(releves, personne_montree, {})};
  static const std::map<QString, std::pair<QString, const char*>> remplacements = {
      {"Btnrplcom_Click", {"comment", "Copycomment"}},    {"Btnrplld_Click", {"libredom", "copylibredom"}},
      {"Btnrplln_Click", {"librenais", "copylibrenais"}}, {"Btnrpldc_Click", {"libredcd", "copylibredcd"}},
      {"Btnrpllo_Click", {"libreori", "copylibreori"}},   {"Btnrplqual_Click", {"qualite", "copyqualite"}},
      {"Btnrplsurn_Click", {"surnom", "copysurnom"}},     {"Btnrplnom_Click", {"nom", "Rplnom"}}};
  if (commence("Fmisajou.")) {
    if (const auto r = remplacements.find(geste.section(QLatin1Char('.'), 1)); r != remplacements.end()) {
      const QString colonne = r->second.first;
      const char* source = r->second.second;
      return {Portee{releves,
                     [colonne](const Depart& d) {
                       return porteurs(d, texte_de(d.app, typeid(Fmisajou), "Listeverif"), {colonne});
                     },
                     {colonne},
                     false,
                     false,
                     {},
                     [source](Application& app) {
                       const QString nouveau = texte_de(app, typeid(Fmisajou), source);
                       return
                           [nouveau](const QString&, const QString&, const QString& apres) { return apres == nouveau; };
                     }}};
    }
    // A word replaced in every text of every person.
    if (est("Fmisajou.Btnrempmot_Click"))
      return {Portee{releves, {}, {}, false, false, {}, [](Application& app) {
                       const QString ancien = texte_de(app, typeid(Fmisajou), "Arpl");
                       const QString nouveau = texte_de(app, typeid(Fmisajou), "Par");
                       return [ancien, nouveau](const QString& c, const QString& avant, const QString& apres) {
                         return c != QLatin1String("ref") && c != QLatin1String("codacte") &&
                                QString(avant).replace(ancien, nouveau, Qt::CaseInsensitive) == apres;
                       };
                     }}};
    return {};
  }
  // ---- The check window: a first name corrected where it is borne, split in two, or trimmed.
  const QStringList prenoms = {QStringLiteral("prenom"), QStringLiteral("prenom1"), QStringLiteral("prenom2")};
  if (est("Fapercu.Btnmodifier_Click"))
    return {
        Portee{releves,
               [prenoms](const Depart& d) { return porteurs(d, texte_de(d.app, typeid(Fapercu), "Nverif"), prenoms); },
               {"prenom", "prenom1", "prenom2"},
               false,
               false,
               {},
               [](Application& app) {
                 const QString nouveau = texte_de(app, typeid(Fapercu), "Nbons");
                 return [nouveau](const QString&, const QString&, const QString& apres) { return apres == nouveau; };
               }}};
  if (est("Fapercu.Btndedoubler_Click")) return {toutes(releves, {"prenom", "prenom1", "prenom2"})};
  const auto rogne = [](const QString&, const QString& avant, const QString& apres) {
    return apres == avant.trimmed();
  };
  if (est("Fcorrect.Btnprenom_Click")) return {toutes(releves, {"nom", "prenom", "prenom1", "prenom2"}, false, rogne)};
  // ---- The correction window's passes, each on its columns.
  if (est("Fcorrect.Btnmajuscules_Click"))
    return {toutes(releves, {"nom"}, false, [](const QString&, const QString& avant, const QString& apres) {
      return apres == avant.toUpper();
    })};
  if (est("Fcorrect.Btnmajages_Click")) return {toutes(releves, {"age"})};
  if (est("Fcorrect.Btnveuvage_Click")) return {toutes(releves, {"veuvage", "comment"})};
  if (est("Fcorrect.Btndivers_Click"))
    return {toutes(releves, {"lieueven"}, false,
                   [](const QString&, const QString& avant, const QString&) { return vide(avant); })};
  // Retyped: the acts and their persons go to other keys, their type and their roles follow.
  if (est("Fcorrect.Btnchange_Click")) return {toutes(releves, {"typeacte", "numero", "typindiv"}, true)};
  // Moved whole to the mutual-help bases.
  if (est("Fcorrect.Btn87000_Click"))
    return {toutes(releves, kAucune, true), toutes(QStringLiteral("bdd/87000.mdb"), kAucune)};
  if (est("Fcorrect.Btn19000_Click"))
    return {toutes(releves, kAucune, true), toutes(QStringLiteral("bdd/19000.mdb"), kAucune)};
  // ---- The administration window.
  if (est("Fmanip.Btnvider_Click") || est("Fmanip.Btnbasemere_Click"))
    return {toutes(releves, {}, true), toutes(QStringLiteral("export/*"), {}, true)};
  // The files waiting in import are consumed.
  if (est("Fmanip.Btnimportint_Click")) return {remplacees(toutes(releves, {}, true)), toutes(kImport, {}, true)};
  // The commune goes to the general base, whole or in part, and leaves the local base.
  if (est("Fmanip.Btnremplacer_Click") || est("Fmanip.Btnrempart_Click"))
    return {remplacees(selon(generale, communes_locales, {}, true)), selon(releves, communes_locales, kAucune, true)};
  if (est("Fmanip.Btnajout_Click")) return {remplacees(selon(generale, communes_locales, {}))};
  if (est("Fmanip.Btnremplactes_Click") || est("Fmanip.Btnajoutactes_Click"))
    return {remplacees(selon(generale, communes_locales, {}, true)), selon(releves, communes_locales, kAucune, true)};
  if (est("Fmanip.Btnextraire_Click") || est("Fmanip.Btnextractpartiel_Click") || est("Fmanip.Bntajoutcat_Click"))
    return {remplacees(toutes(releves, {}, true))};
  if (est("Fmanip.Btnvalidbig_Click") || est("Fmanip.Btneffacerbig_Click")) return {toutes(releves, {"actif"})};
  if (est("Fmanip.Btnintegrite_Click")) return {toutes(releves, {"nom"})};
  if (est("Fmanip.btnconcatcom_Click")) return {toutes(releves, {"comment", "notes"})};
  if (est("Fmanip.Btnphotos_Click") || est("Fmanip.Btnrecon_Click")) return {toutes(releves, {"photo"})};
  if (est("Fmanip.Btncreer_Click") || est("Fmanip.actesrel_Click")) return {toutes(releves, {"releveurs"})};
  // ---- The mutual-help window: the act picked moves between the local base and the mutual-help base, or goes.
  if (est("Fentraide.btnbcbe_Click"))
    return {selon(
                releves, [](const Depart& d) { return acte_de_ligne(d, "Listencours"); }, kAucune, true),
            toutes(QStringLiteral("bdd/*"), kAucune)};
  if (est("Fentraide.btnbebc_Click") || est("Fentraide.Btnsupent_Click"))
    return {selon(
        QStringLiteral("bdd/*"), [](const Depart& d) { return acte_de_ligne(d, "Listentraide"); }, kAucune, true)};
  // ---- Backups: the file chosen is written over, its working tables with it; a restore or a change of commune
  // replaces the local base, and a change of commune first saves it over its commune's backup.
  const std::vector<Portee> sauvegardes = {toutes(QStringLiteral("sauve/*"), {}, true),
                                           toutes(QStringLiteral("sauve/*#travail"), {}, true)};
  if (est("Frestaur.Btnouvrir_Click") && parcours.contains(QLatin1String("Sauvegarde"))) return sauvegardes;
  if (est("Frestaur.Btnouvrir_Click")) {
    std::vector<Portee> r = {remplacees(toutes(releves, {}, true)),
                             toutes(releves + QStringLiteral("#travail"), {}, true)};
    if (parcours.contains(QLatin1String("Changer"))) r.insert(r.end(), sauvegardes.begin(), sauvegardes.end());
    return r;
  }
  return {};
}

// The scopes of a gesture as the program and the files stand before it. While the entry window is open, its act
// may go to the working tables (it settles there before a base is swapped or a window it gave work to closes).
std::vector<PorteeVue> evalue(std::vector<Portee> portees, Application& app, const Etat& etat) {
  if (app.isLoaded<Fsaisie>())
    portees.push_back({QStringLiteral("bdd/releves.mdb#travail"), actes_en_travail, {}, false, true});
  std::vector<PorteeVue> r;
  for (const Portee& p : portees)
    r.push_back({p, p.clefs ? p.clefs(Depart{app, etat}) : Selection{true, {}, {}, {}},
                 p.valeur_vue ? p.valeur_vue(app) : p.valeur});
  return r;
}

// ---------------------------------------------------------------------------------------------------------------
// Faults planted on purpose: the unit of work of a gesture whose handler is named does the damage before it
// commits, as a faulty button would.

struct Faute {
  enum Reponses { toutes, oui, non };
  QString gestionnaire;  // the action's handler, "Btnaff_Click"
  Reponses quand;        // the user's answers it is done with
  // Done once the action has committed, on files of the program folder (other connections); `apres` once the
  // gesture is over (what only code outside an action may do).
  std::function<void(const QString& dossier)> degat;
  std::function<void(Application&)> apres = {};
  // Once the gesture is over, the keys its questions noted as accepted (a question that names other acts).
  std::function<void(std::vector<ModulePartage::PerteAcceptee>&)> journal = {};
};

// A statement run on a base of the program folder, on a connection of its own.
std::function<void(const QString&)> sur(const char* base, const char* sql) {
  return [base, sql](const QString& dossier) {
    auto b = Database::open(dossier + QString::fromLatin1(base));
    b->execute(QString::fromUtf8(sql));
    b->close();
  };
}

class UniteSabotee : public ActionUnit {
 public:
  UniteSabotee(std::unique_ptr<ActionUnit> u, std::function<void()> degat)
      : u_(std::move(u)), degat_(std::move(degat)) {}
  void commit() override {
    if (u_) u_->commit();
    if (degat_) degat_();
  }
  void commitSoFar() override {
    if (u_) u_->commitSoFar();
  }
  bool partlyCommitted() const override { return u_ && u_->partlyCommitted(); }

 private:
  std::unique_ptr<ActionUnit> u_;
  std::function<void()> degat_;
};

// ---------------------------------------------------------------------------------------------------------------
// The windows, their targets and what they are given.

// A window as the program opens it, named with its input.
struct Parcours {
  std::type_index type;
  QString nom;
  std::function<void(Application&)> ouvre;
  bool base_vide = false;  // the program started on a local base without acts, as on a new machine
  bool listes = true;      // a target usable as the window opens is raised after its lists' lines are chosen
};

void tape(Control& x, const QString& texte);

std::vector<Parcours> parcours(Application& app) {
  std::vector<Parcours> r;
  for (const Ouverture& o : ouvertures(app)) {
    const QString nom = app.makeForm(o.type)->name();
    if (o.type == typeid(Fmisajou)) {
      for (std::size_t i = 0; i < revision::modes_revue().size(); ++i) {
        const auto champ = static_cast<revision::ChampRevue>(i);
        r.push_back({o.type, nom + QLatin1Char('_') + revision::modes_revue()[i].champ,
                     [champ](Application& a) { Fmisajou::montre(a, champ); }});
      }
    } else if (o.type == typeid(Fchmemo)) {
      for (const auto& [zoom, n] : {std::pair{Zoom::Acte, "acte"}, std::pair{Zoom::Individu, "individu"}})
        r.push_back({o.type, nom + QLatin1Char('_') + QString::fromLatin1(n), [zoom](Application& a) {
                       a.form<Fsaisie>().Show();
                       Fchmemo::montre(a, zoom, QStringLiteral("vu le registre"));
                     }});
    } else if (o.type == typeid(Fsaisie)) {
      r.push_back({o.type, nom, o.ouvre});
      // A new base: the commune asked first.
      r.push_back({o.type, nom + QStringLiteral("_vide"), o.ouvre, true});
      // An act begun in each family of types: its type chosen, its date typed; its persons follow.
      for (const char* type : {"Baptême", "Mariage", "Sépulture"})
        r.push_back({o.type, nom + QLatin1Char('_') + QString::fromUtf8(type).left(1), [o, type](Application& a) {
                       o.ouvre(a);
                       Fsaisie& f = a.form<Fsaisie>();
                       if (!f.entete().listeacte.visible()) f.btnchanger.userClick();
                       for (int i = 0; i < f.entete().listeacte.listCount(); ++i)
                         if (f.entete().listeacte.list(i) == QString::fromUtf8(type))
                           f.entete().listeacte.userChoose(i);
                       tape(f.entete().dateacte, QStringLiteral("12051780"));
                       f.entete().dateacte.userKey(vbKeyTab);
                     }});
      // A union type chosen, no date yet: the search list of its acts and its orders.
      r.push_back({o.type, nom + QStringLiteral("_recherche"), [o](Application& a) {
                     o.ouvre(a);
                     Fsaisie& f = a.form<Fsaisie>();
                     if (!f.entete().listeacte.visible()) f.btnchanger.userClick();
                     for (int i = 0; i < f.entete().listeacte.listCount(); ++i)
                       if (f.entete().listeacte.list(i) == QStringLiteral("Mariage"))
                         f.entete().listeacte.userChoose(i);
                   }});
      // States that a line chosen in a list would undo, their targets raised as they stand: a new base with no
      // type chosen, the search list of unions ("Modifier" on a marriage), the last witnesses' list shown.
      const auto mariage = [o](Application& a) {
        o.ouvre(a);
        Fsaisie& f = a.form<Fsaisie>();
        if (!f.entete().listeacte.visible()) f.btnchanger.userClick();
        for (int i = 0; i < f.entete().listeacte.listCount(); ++i)
          if (f.entete().listeacte.list(i) == QStringLiteral("Mariage")) f.entete().listeacte.userChoose(i);
      };
      r.push_back({o.type, nom + QStringLiteral("_sans_type"), o.ouvre, true, false});
      r.push_back({o.type, nom + QStringLiteral("_modifier"),
                   [mariage](Application& a) {
                     mariage(a);
                     a.form<Fsaisie>().Btnmodif.userClick();
                   },
                   false, false});
      r.push_back({o.type, nom + QStringLiteral("_temoins"),
                   [mariage](Application& a) {
                     mariage(a);
                     Fsaisie& f = a.form<Fsaisie>();
                     tape(f.entete().dateacte, QStringLiteral("12051780"));
                     f.entete().dateacte.userKey(vbKeyTab);
                     f.individu().Ptemoins.userClick();
                     f.individu().Vtem.userClick();
                   },
                   false, false});
      // Put in place by the review window ("Voir l'acte migré") and by the check window ("Voir l'acte").
      r.push_back({o.type, nom + QStringLiteral("_revue"), [](Application& a) {
                     Fmisajou& f = Fmisajou::montre(a, revision::ChampRevue::Nom);
                     f.Listeverif.userChoose(0);
                     f.Btnaffiche.userClick();
                   }});
      r.push_back({o.type, nom + QStringLiteral("_verification"), [](Application& a) {
                     Fapercu& f = Fapercu::montre(a, ModeVerification::Prenoms);
                     f.Nverif.userChoose(0);
                     f.Btnvoiracte.userClick();
                   }});
    } else {
      r.push_back({o.type, o.mode.isEmpty() ? nom : nom + QLatin1Char('_') + o.mode, o.ouvre});
      // The menu's département boxes and its exchanges with the other program wait for an empty base.
      if (o.type == typeid(Fmenu)) r.push_back({o.type, nom + QStringLiteral("_vide"), o.ouvre, true});
    }
  }
  return r;
}

// A control of the window and the event a user raises on it; no control: the window's close box.
struct Cible {
  QString controle;
  int index;
  Event evenement;
  QString nom;  // its handler, "Btnvider_Click", "Tem_Click(5)", "Fmisajou_QueryUnload"
  bool fermeture = false;
};

std::vector<Cible> cibles(const Form& f) {
  std::vector<Cible> r;
  for (const BoundHandler& h : f.bindings())
    for (const Control* c : h.targets) {
      const QString evenement = eventName(h.event);
      r.push_back({c->name(), c->index(), h.event, c->handlerName(evenement.toLatin1().constData())});
    }
  if (f.controlBox) r.push_back({QString(), -1, Event::Click, f.name() + QStringLiteral("_QueryUnload"), true});
  return r;
}

// What is typed into a text box or a combo of a window (by "Window.control"), "1" when none is named: what
// its rules accept, so that what follows it is reached.
QString saisie_de(const QString& fenetre, const QString& controle) {
  static const std::map<QString, QString> textes = {
      {"Fsaisie.dateacte", "12051780"},
      {"Fsaisie.Typeacte", "N"},
      {"Fsaisie.jev", "0"},
      {"Fsaisie.dateven", "12/05/1780"},
      {"Fsaisie.Prenom", "Louis"},
      {"Fsaisie.nom", "MARTIN"},
      {"Fsaisie.prenom1", "Jean"},
      {"Fsaisie.prenom2", "Paul"},
      {"Fsaisie.sexe", "M"},
      {"Fsaisie.age", "30"},
      {"Fsaisie.majeur", "O"},
      {"Fsaisie.defunt", "N"},
      {"Fsaisie.veuvage", "V"},
      {"Fsaisie.Signature", "O"},
      {"Fsaisie.nais", "12051750"},
      {"Fsaisie.deces", "12051790"},
      {"Fsaisie.Comment", "vu"},
      {"Fsaisie.comindiv", "vu"},
      {"Fsaisie.Notes", "registre"},
      {"Fsaisie.Lieudom", "bourg"},
      {"Fsaisie.libredom", "au bourg"},
      {"Fsaisie.metier", "laboureur"},
      {"Fsaisie.parente", "fils"},
      {"Fsaisie.qualite", "sieur"},
      {"Fsaisie.heureacte", "10"},
      {"Fsaisie.surnom", "le Petit"},
      {"Fmanip.Andebut", "1780"},
      {"Fmanip.Anfin", "1800"},
      {"Fmanip.debut", "1780"},
      {"Fmanip.fin", "1780"},
      {"Fmanip.Adeb", "1780"},
      {"Fmanip.Afin", "1800"},
      {"Fmanip.datebig", "1780"},
      {"Fmanip.Rel1", "Jean DUPONT"},
      {"Fmanip.Communerel", "87085"},
      {"Fmanip.debutrel", "1780"},
      {"Fmanip.finrel", "1800"},
      {"Fentraide.typacte", "B"},
      {"Fmisajou.Rplnom", "DUPONT"},
      {"Fmisajou.Arpl", "bourg"},
      {"Fmisajou.Par", "village"},
      {"Fapercu.Datedemande", "12051780"},
      {"Fapercu.prenom", "Jeanot"},
      {"Frestaur.ficsel", "LO87086.mdb"},
      {"Fimprime.Titredition", "Titre"},
  };
  const auto t = textes.find(fenetre + QLatin1Char('.') + controle);
  return t == textes.end() ? QStringLiteral("1") : t->second;
}

// ---------------------------------------------------------------------------------------------------------------
// A session: a fresh program folder with the fixture, the program started and the window open.

struct Session {
  Session(const Parcours& p, Repondeur& r, const std::vector<Faute>* fautes = nullptr)
      : type(p.type), listes(p.listes) {
    for (const QString& f : kFichiers) {
      QDir().mkpath(QFileInfo(b.dossier(f)).absolutePath());
      QFile::remove(b.dossier(f));
      const bool vide = p.base_vide && f == QLatin1String("bdd/releves.mdb");
      QFile::copy(vide ? modele_vide() : fixture()(f), b.dossier(f));
      if (vide) QFile(b.dossier(f)).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    b.app.setDialogs(&r);
    b.m.espace_travail.watch([this](const Changes& c) { releve.merge(c); });
    programme::enregistre_fenetres(b.app, b.m);
    if (fautes) sabote(*fautes, r);
    b.app.action([this] { b.app.form<Fprinc>().Show(); });
    if (p.type != typeid(Fprinc)) b.app.action([this, &p] { p.ouvre(b.app); });
  }
  void sabote(const std::vector<Faute>& fautes, const Repondeur& r) {
    auto avant = b.app.unitsOfWork;
    b.app.unitsOfWork = [this, avant, &fautes, &r](const QString& nom) -> std::unique_ptr<ActionUnit> {
      std::unique_ptr<ActionUnit> u = avant ? avant(nom) : nullptr;
      for (const Faute& f : fautes)
        if (f.gestionnaire == nom)
          return std::make_unique<UniteSabotee>(std::move(u), [this, &f, &r] {
            if (f.quand != Faute::toutes && (f.quand == Faute::oui) != r.oui) return;
            if (f.degat) f.degat(b.dossier.chemin());
            if (f.apres || f.journal)
              apres = [this, &f] {
                if (f.apres) f.apres(b.app);
                if (f.journal) f.journal(b.m.pertes_acceptees);
              };
          });
      return u;
    };
  }
  Form* fenetre() const { return b.app.ended() ? nullptr : b.app.loadedByType(type); }
  Control* controle(const Cible& c) const {
    Form* f = fenetre();
    return f ? f->find(c.controle, c.index) : nullptr;
  }
  bool utilisable(const Cible& c) const {
    if (c.fermeture) return fenetre() != nullptr;
    Control* x = controle(c);
    if (!x || !x->usable()) return false;
    // A list without a line has nothing to choose.
    if (auto* l = dynamic_cast<ListControl*>(x); l && (c.evenement == Event::Click || c.evenement == Event::DblClick))
      return l->listCount() > 0;
    return true;
  }
  // What a gesture may change in the window for the next ones: controls usable, lists filled, texts typed.
  QString aspect() const {
    QString s;
    if (Form* f = fenetre())
      for (const Control* c : f->controls()) {
        s += c->usable() ? QLatin1Char('1') : QLatin1Char('0');
        if (auto* l = dynamic_cast<const ListControl*>(c)) s += QString::number(l->listCount());
      }
    return s;
  }
  std::vector<Form*> chargees() const { return b.app.forms(); }

  std::type_index type;
  bool listes;
  Changes releve;  // what the program's commits wrote since it was last emptied (outlives the bases)
  Banc b;
  std::function<void()> apres;  // a planted fault's work once the gesture is over
};

// Types `texte` into a text box or a combo, replacing what it holds, as a user who selects it all first.
void tape(Control& x, const QString& texte) {
  x.userFocus();
  if (auto* t = dynamic_cast<TextBox*>(&x)) {
    t->setSelStart(0);
    t->setSelLength(t->text().size());
  } else if (auto* c = dynamic_cast<ComboBox*>(&x)) {
    c->setSelStart(0);
    c->setSelLength(c->text().size());
  }
  x.userType(texte);
}

// The gesture that raises the target's event, as a user makes it.
void declenche(Session& s, const Cible& c) {
  if (c.fermeture) {
    if (Form* f = s.fenetre()) f->userClose();
    return;
  }
  Control* x = s.controle(c);
  if (!x) return;
  const QString texte = saisie_de(s.fenetre()->name(), c.controle);
  switch (c.evenement) {
    case Event::Click:
      if (auto* l = dynamic_cast<ListControl*>(x); l && l->listCount() > 0)
        l->userChoose(0);
      else if (auto* fl = dynamic_cast<FileListBox*>(x); fl && !fl->files().isEmpty())
        fl->userChoose(0);
      else
        x->userClick();
      break;
    case Event::DblClick:
      if (auto* l = dynamic_cast<ListControl*>(x); l && l->listCount() > 0) l->userChoose(0);
      x->userDblClick();
      break;
    case Event::Change:
    case Event::KeyPress:
      tape(*x, texte);
      break;
    case Event::KeyDown:
    case Event::KeyUp:
      x->userFocus();
      x->userKey(vbKeyReturn);
      break;
    case Event::LostFocus:
      x->userFocus();
      x->userKey(vbKeyTab);
      break;
    case Event::GotFocus:
      x->userFocus();
      break;
    case Event::Timer:
      s.b.app.advanceClock(static_cast<Timer*>(x)->interval() + 1);
      break;
    case Event::SelChange:
      if (auto* g = dynamic_cast<Grid*>(x)) g->userClickCell(g->rows() > 1 ? 1 : 0, 0);
      break;
    case Event::DropDown:
      if (auto* cb = dynamic_cast<ComboBox*>(x)) cb->userDropDown();
      break;
  }
  // A wait that ends by its timer ends before the next gesture.
  s.b.app.advanceClock(70000);
  if (s.apres) std::exchange(s.apres, nullptr)();
}

void amene_le_focus(Session& s, const Cible& c) {
  if (c.fermeture) return;
  Control* x = s.controle(c);
  if (x && x->canFocus() && x->usable() && !x->hasFocus()) x->userFocus();
}

// The window's lists made to show their first line: those without a current line (when `jusqua` is null), or
// each one after the other until `jusqua` can be used.
bool choisit_listes(Session& s, const Cible* jusqua, const Cible* sauf = nullptr) {
  Form* f = s.fenetre();
  if (!f) return false;
  auto utilisable = [&] { return jusqua && s.utilisable(*jusqua); };
  const Control* cible = sauf ? s.controle(*sauf) : nullptr;
  for (Control* c : f->controls()) {
    if (!s.fenetre()) return false;
    if (!c->usable() || c == cible) continue;
    if (auto* l = dynamic_cast<ListControl*>(c); l && l->listCount() > 0 && (jusqua || l->listIndex() < 0))
      l->userChoose(0);
    else if (auto* fl = dynamic_cast<FileListBox*>(c); fl && !fl->files().isEmpty() && (jusqua || fl->listIndex() < 0))
      fl->userChoose(0);
    else
      continue;
    if (utilisable()) return true;
  }
  return utilisable();
}

// A gesture seen to show controls or fill lists, with the gestures replayed before it when it was seen and
// the controls it made usable.
struct Preparation {
  Cible cible;
  std::vector<QString> chemin;  // preparations, by handler, replayed before it
  std::set<QString> rendus;     // controls ("name#index") usable, or lists filled, after it and not before
};

// The controls usable, and the lists with lines, of the window.
std::set<QString> utilisables(const Session& s) {
  std::set<QString> r;
  if (Form* f = s.fenetre())
    for (const Control* c : f->controls())
      if (c->usable()) {
        const QString cle = c->name() + QLatin1Char('#') + QString::number(c->index());
        r.insert(cle);
        if (auto* l = dynamic_cast<const ListControl*>(c); l && l->listCount() > 0) r.insert(cle + QStringLiteral("+"));
      }
  return r;
}

QString cle_de(const Cible& c) { return c.controle + QLatin1Char('#') + QString::number(c.index); }

// Brings the window to a state where `c` can be used: every list on its first line, then, when `c` is still
// unusable, each list alone, then the preparations that made its control usable when they were seen, each
// after those it followed then (`toutes`: every preparation one after the other). The preparations replayed
// go to `chemin`.
bool prepare(Session& s, const Cible& c, const std::vector<Preparation>& preparations, bool toutes,
             std::vector<QString>& chemin) {
  auto essaie = [&] {
    choisit_listes(s, nullptr, &c);
    return s.utilisable(c) || choisit_listes(s, &c, &c);
  };
  if ((!s.listes && s.utilisable(c)) || essaie()) return true;
  const auto rejoue = [&](const QString& nom) {
    for (const Preparation& p : preparations)
      if (p.cible.nom == nom && s.utilisable(p.cible)) {
        declenche(s, p.cible);
        chemin.push_back(nom);
        return;
      }
  };
  const QString cle = cle_de(c);
  for (const Preparation& p : preparations) {
    if (p.cible.nom == c.nom || !(p.rendus.count(cle) || p.rendus.count(cle + QStringLiteral("+")))) continue;
    for (const QString& avant : p.chemin) rejoue(avant);
    rejoue(p.cible.nom);
    if (!s.fenetre()) return false;
    const bool montre = s.utilisable(c);
    if (essaie()) return true;
    // Usable as the preparation left it, hidden again by a list's line chosen (the search list of unions, the
    // last witnesses): the preparation once more, its lists left as they are.
    if (montre && s.fenetre()) {
      rejoue(p.cible.nom);
      if (s.utilisable(c)) return true;
    }
  }
  if (!toutes) return false;
  for (const Preparation& p : preparations) {
    if (p.cible.nom == c.nom || !s.utilisable(p.cible)) continue;
    declenche(s, p.cible);
    chemin.push_back(p.cible.nom);
    if (!s.fenetre()) return false;
    if (essaie()) return true;
  }
  return false;
}

// The files of the program folder that a gesture changed (or removed).
QStringList changes(const QString& dossier, const std::map<QString, QByteArray>& avant,
                    const std::map<QString, QByteArray>& apres) {
  QStringList r;
  for (const auto& [f, o] : apres)
    if (!avant.count(f) || avant.at(f) != o) r << f.mid(dossier.size());
  for (const auto& [f, o] : avant)
    if (!apres.count(f)) r << f.mid(dossier.size());
  return r;
}

// The faults of one gesture: files changed after a refusal, rows changed outside the gesture's scope, acts
// lost that no question forgave.
QStringList juge(const QString& qui, const Repondeur& r, const QString& dossier,
                 const std::map<QString, QByteArray>& avant, const std::map<QString, QByteArray>& apres,
                 const Etat& etat_avant, const Etat& etat_apres, const std::vector<PorteeVue>& portees,
                 const std::vector<ModulePartage::PerteAcceptee>& acceptees, const Changes& releve,
                 const Identites& identites_avant, const Identites& identites_apres) {
  QStringList fautes;
  if (apres == avant) return fautes;
  for (const Repondeur::Vue& v : r.vues)
    if (v.refus) {
      fautes << qui + QStringLiteral(": a refusal (\"") + v.texte.left(80) + QStringLiteral("\") changed ") +
                    changes(dossier, avant, apres).join(QStringLiteral(", "));
      break;
    }
  QStringList hors;
  const std::vector<Changement> vus = changements(etat_avant, etat_apres);
  for (const Changement& c : vus)
    if (const std::set<QString> h = hors_portee(c, portees, etat_apres); !h.empty()) hors << c.dit(h);
  if (!hors.isEmpty())
    fautes << qui + QStringLiteral(": changed outside its scope: ") + hors.join(QStringLiteral("; "));
  if (const QStringList h = hors_releve(vus, releve, dossier, identites_avant, identites_apres); !h.isEmpty())
    fautes << qui + QStringLiteral(": changed behind the program's record: ") + h.join(QStringLiteral("; "));
  if (const QStringList h = releve_hors_portee(releve, dossier, portees, etat_avant, etat_apres); !h.isEmpty())
    fautes << qui + QStringLiteral(": recorded outside its scope: ") + h.join(QStringLiteral("; "));
  std::vector<Pardon> permis;
  for (const Repondeur::Vue& v : r.vues)
    if (question(v) && v.reponse == vbYes)
      for (const Pardon& p : pardons(v.texte, etat_avant)) permis.push_back(p);
  // Each loss question answered "Oui" forgives the keys it meant, in the file it named (its working tables too:
  // the act being typed saved there).
  for (const ModulePartage::PerteAcceptee& a : acceptees) {
    const QString racine = QDir::cleanPath(dossier) + QLatin1Char('/');
    const QString f = QDir::cleanPath(a.fichier);
    const QString base = f.startsWith(racine) ? f.mid(racine.size()) : f;
    const std::set<QString> clefs(a.clefs.begin(), a.clefs.end());
    // A file that could not be read was counted whole.
    const qint64 n = clefs.empty() ? std::numeric_limits<qint64>::max() : qint64(clefs.size());
    for (const QString& b : {base, base + QStringLiteral("#travail")})
      permis.push_back({b, QStringLiteral("*"), n, clefs});
  }
  QStringList perdus_ici;
  const auto remplace = [&](const QString& base, const QString& clef) {
    const Changement c{base, false, clef, clef, false, {}};
    return std::any_of(portees.begin(), portees.end(), [&](const PorteeVue& p) {
      return p.portee.remplace && base_tient(p.portee.base, base) && p.selection.tient(c);
    });
  };
  for (const Perte& p : perdus(etat_avant, etat_apres, remplace)) {
    bool pardonne = false;
    for (Pardon& x : permis)
      if (x.base == p.base && (x.commune == QLatin1String("*") || x.commune == p.commune) && x.nombre > 0 &&
          (x.clefs.empty() || x.clefs.count(p.clef))) {
        --x.nombre;
        pardonne = true;
        break;
      }
    if (!pardonne) perdus_ici << p.dit();
  }
  if (!perdus_ici.isEmpty()) {
    QStringList questions;
    for (const Repondeur::Vue& v : r.vues)
      if (question(v) && v.reponse == vbYes) questions << v.texte;
    fautes << qui + QStringLiteral(": lost without a question naming them: ") + perdus_ici.join(QStringLiteral(", ")) +
                  (questions.isEmpty()
                       ? QString()
                       : QStringLiteral(" (asked: ") + questions.join(QStringLiteral(" / ")) + QLatin1Char(')'));
  }
  return fautes;
}

// A gesture kept as a preparation, once, with what it made usable.
void retient(std::vector<Preparation>& preparations, const Cible& c, const std::vector<QString>& chemin,
             const std::set<QString>& avant, const std::set<QString>& apres) {
  if (std::any_of(preparations.begin(), preparations.end(), [&](const Preparation& p) { return p.cible.nom == c.nom; }))
    return;
  Preparation p{c, chemin, {}};
  std::set_difference(apres.begin(), apres.end(), avant.begin(), avant.end(), std::inserter(p.rendus, p.rendus.end()));
  preparations.push_back(p);
}

struct Bilan {
  QStringList fautes;
  QStringList hors_datteinte;   // "window.handler"
  std::set<QString> atteintes;  // handlers
  int gestes = 0;
};

// Every target of the window, "Non" then "Oui", each from the state the window had before the "Non". A target
// that another opening of the window reached (`deja`) is not sought by replaying every preparation.
// `jusqua`: the walk ends once that handler is judged (a planted fault's).
Bilan parcourt(const Parcours& p, const std::vector<Faute>* fautes = nullptr, const std::set<QString>& deja = {},
               const QString& jusqua = {}) {
  Bilan bilan;
  Repondeur r;
  auto session = std::make_unique<Session>(p, r, fautes);
  if (!session->fenetre()) return {{p.nom + QStringLiteral(" not opened")}, {}, {}, 0};
  const std::vector<Cible> toutes = cibles(*session->fenetre());
  // The controls usable as the window opens: in a state that a list's line would undo, each is raised from it.
  const std::set<QString> a_louverture = p.listes ? std::set<QString>() : utilisables(*session);
  bool fraiche = true;
  const QString nom_fenetre = session->fenetre()->name();
  std::vector<Preparation> preparations;
  std::set<QString> faites;
  std::map<QString, size_t> hors_datteinte;  // with that many preparations known
  std::map<QString, QByteArray> octets;
  Etat etat_avant;
  bool neuve = false;  // a fresh session for the next gesture
  for (int passe = 0; passe < 3; ++passe)
    for (const Cible& c : toutes) {
      // A target not reached is tried again once more preparations are known, and by every one in the last pass.
      const size_t essai = preparations.size() * 2 + (passe == 2 ? 1 : 0);
      if (faites.count(c.nom) || (hors_datteinte.count(c.nom) && hors_datteinte.at(c.nom) == essai)) continue;
      if (passe == 2 && deja.count(c.nom)) continue;
      for (const bool oui : {false, true}) {
        if (neuve || !session->fenetre() || (!fraiche && a_louverture.count(cle_de(c)) && !session->utilisable(c))) {
          session.reset();
          session = std::make_unique<Session>(p, r, fautes);
          neuve = false;
          fraiche = true;
        }
        r.oui = false;
        r.vues.clear();
        std::vector<QString> chemin;
        const bool pret = prepare(*session, c, preparations, passe == 2, chemin);
        fraiche = false;
        if (!pret) {
          hors_datteinte[c.nom] = essai;
          break;
        }
        hors_datteinte.erase(c.nom);
        // The focus first, as the user's pointer moves it: what the field left writes is its own gesture.
        amene_le_focus(*session, c);
        if (!session->utilisable(c)) {
          neuve = true;
          hors_datteinte[c.nom] = essai;
          break;
        }
        const QString dossier = session->b.dossier.chemin();
        const std::map<QString, QByteArray> avant = instantane(dossier);
        if (avant != octets) {
          octets = avant;
          etat_avant = etat(dossier);
        }
        const QString aspect = session->aspect();
        const std::set<QString> usables_avant = utilisables(*session);
        const std::vector<Form*> chargees = session->chargees();
        const std::size_t journal = session->b.m.pertes_acceptees.size();
        const QString geste = nom_fenetre + QLatin1Char('.') + c.nom;
        const std::vector<PorteeVue> portees = evalue(portee(p.nom, geste), session->b.app, etat_avant);
        const Identites identites_avant = identites(dossier);
        r.oui = oui;
        r.vues.clear();
        session->releve = {};
        declenche(*session, c);
        ++bilan.gestes;
        const QString qui =
            p.nom + QLatin1Char('.') + c.nom + (oui ? QStringLiteral(" (Oui)") : QStringLiteral(" (Non)"));
        const std::map<QString, QByteArray> apres = instantane(dossier);
        if (apres != avant) {
          neuve = true;
          Etat nouveaux = etat(dossier);
          const auto& acceptees = session->b.m.pertes_acceptees;
          bilan.fautes << juge(
              qui, r, dossier, avant, apres, etat_avant, nouveaux, portees,
              {acceptees.begin() + std::ptrdiff_t(std::min(journal, acceptees.size())), acceptees.end()},
              session->releve, identites_avant, identites(dossier));
          octets = apres;
          etat_avant = std::move(nouveaux);
        }
        if (!oui) {
          faites.insert(c.nom);
          // No box offered a choice: "Oui" would do the same.
          if (std::none_of(r.vues.begin(), r.vues.end(), [](const Repondeur::Vue& v) { return v.refus; })) {
            if (session->aspect() != aspect) neuve = true;
            if (session->aspect() != aspect && session->fenetre() && session->chargees() == chargees && !c.fermeture)
              retient(preparations, c, chemin, usables_avant, utilisables(*session));
            if (!neuve && session->fenetre() && session->chargees() != chargees) neuve = true;
            break;
          }
          // A gesture that shows controls or fills lists prepares others (judged once here, it is replayed
          // answering "Non"); the "Oui" starts again from the state the "Non" had.
          if (session->aspect() != aspect) {
            neuve = true;
            if (session->fenetre() && session->chargees() == chargees && !c.fermeture)
              retient(preparations, c, chemin, usables_avant, utilisables(*session));
          }
        }
        // The windows it opened close as code closes them (keeping nothing); the window walked stays.
        if (!neuve && session->fenetre() && session->chargees() != chargees) {
          for (Form* f : session->chargees())
            if (std::find(chargees.begin(), chargees.end(), f) == chargees.end())
              session->b.app.action([f] { f->Unload(); });
          session->b.app.collect();
          neuve = session->chargees() != chargees || instantane(dossier) != apres;
        }
      }
      if (!jusqua.isEmpty() && faites.count(jusqua)) return bilan;
    }
  for (const auto& [nom, n] : hors_datteinte) bilan.hors_datteinte << p.nom + QLatin1Char('.') + nom;
  bilan.atteintes = faites;
  return bilan;
}

// ---------------------------------------------------------------------------------------------------------------
// Sequences: a button that replaces, swaps or empties the local base, clicked while another window is open
// with its work in progress.

struct Echange {
  QString nom;
  std::type_index type;  // its window
  std::function<void(Application&)> ouvre;
  QString bouton;
  QString fichier;  // the file chosen in the backup dialog
};

std::vector<Echange> echanges() {
  const auto dialogue = [](ModeRestaur mode) { return [mode](Application& a) { Frestaur::montre(a, mode); }; };
  const auto fenetre = [](std::type_index t) { return [t](Application& a) { a.formByType(t).Show(); }; };
  std::vector<Echange> r = {
      {QStringLiteral("Frestaur_Changer.Btnouvrir"), typeid(Frestaur), dialogue(ModeRestaur::Changer),
       QStringLiteral("Btnouvrir"), QStringLiteral("LO87086.mdb")},
      {QStringLiteral("Frestaur_Restauration.Btnouvrir"), typeid(Frestaur), dialogue(ModeRestaur::Restauration),
       QStringLiteral("Btnouvrir"), QStringLiteral("LO87086.mdb")},
      {QStringLiteral("Fmenu.Btncompact"), typeid(Fmenu), [](Application&) {}, QStringLiteral("Btncompact"), {}},
  };
  for (const char* bouton : {"Btnvider", "Btnajout", "Btnbasemere", "Btnimportint"})
    r.push_back({QStringLiteral("Fmanip.") + QString::fromLatin1(bouton),
                 typeid(Fmanip),
                 fenetre(typeid(Fmanip)),
                 QString::fromLatin1(bouton),
                 {}});
  return r;
}

// The windows with their work in progress.
struct EnCours {
  QString nom;
  std::type_index type;
  std::function<void(Application&)> ouvre;
};

// A baptism begun in the entry window: its date, its child's names, the focus gone on.
void bapteme_commence(Application& a) {
  a.form<Fmenu>().Btnsaisie.userClick();
  Fsaisie& f = a.form<Fsaisie>();
  if (!f.entete().listeacte.visible()) f.btnchanger.userClick();
  for (int i = 0; i < f.entete().listeacte.listCount(); ++i)
    if (f.entete().listeacte.list(i) == QStringLiteral("Baptême")) f.entete().listeacte.userChoose(i);
  tape(f.entete().dateacte, QStringLiteral("12051780"));
  f.entete().dateacte.userKey(vbKeyTab);
  f.individu().Pnouvne.userClick();
  f.individu().Enfant.userClick();
  tape(f.individu().Prenom, QStringLiteral("Louis"));
  tape(f.individu().nom, QStringLiteral("MARTIN"));
  f.individu().nom.userKey(vbKeyTab);
}

std::vector<EnCours> en_cours() {
  return {
      {QStringLiteral("Fsaisie (un acte commencé)"), typeid(Fsaisie), bapteme_commence},
      {QStringLiteral("Fchmemo (le zoom d'un acte commencé)"), typeid(Fchmemo),
       [](Application& a) {
         bapteme_commence(a);
         Fsaisie& f = a.form<Fsaisie>();
         f.entete().Comment.userFocus();
         f.entete().Comment.userKey(vbKeyReturn);
         tape(a.form<Fchmemo>().contenu, QStringLiteral("vu le registre"));
       }},
      {QStringLiteral("Fmisajou_nom (un individu corrigé)"), typeid(Fmisajou),
       [](Application& a) {
         Fmisajou& f = Fmisajou::montre(a, revision::ChampRevue::Nom);
         f.Listeverif.userChoose(0);
         tape(f.Prenom, QStringLiteral("Jacques"));
       }},
      {QStringLiteral("Fapercu_O (un prénom choisi)"), typeid(Fapercu),
       [](Application& a) { Fapercu::montre(a, ModeVerification::Prenoms).Nverif.userChoose(0); }},
      {QStringLiteral("Fentraide (la situation lue)"), typeid(Fentraide),
       [](Application& a) {
         a.form<Fmenu>().Btnentraide.userClick();
         Fentraide& f = a.form<Fentraide>();
         f.btnchercher.userClick();
         if (f.Listentraide.listCount() > 0) f.Listentraide.userChoose(0);
       }},
      {QStringLiteral("Fimprime (une catégorie choisie)"), typeid(Fimprime),
       [](Application& a) {
         a.form<Fmenu>().Btnimpression.userClick();
         Fimprime& f = a.form<Fimprime>();
         if (f.Listetypeactes.listCount() > 0) f.Listetypeactes.userChoose(0);
       }},
      {QStringLiteral("Fcorrect"), typeid(Fcorrect), [](Application& a) { a.formByType(typeid(Fcorrect)).Show(); }},
      {QStringLiteral("Fmanip"), typeid(Fmanip), [](Application& a) { a.formByType(typeid(Fmanip)).Show(); }},
  };
}

// The local base's acts (a window's act settled into the working tables is no change of base).
Etat locaux(const Etat& c) {
  Etat r;
  for (const char* base : {"bdd/releves.mdb"})
    if (const auto it = c.find(QString::fromLatin1(base)); it != c.end()) r.insert(*it);
  return r;
}

QString textes(const Etat& c) {
  QString t;
  for (const auto& [base, b] : c)
    for (const auto& [clef, a] : b.actes) t += base + clef + contenu(b, clef);
  return t;
}

// The button clicked over the window in progress, "Non" then "Oui", each in a session of its own: the rules
// of every gesture, and no window left open once the local base has changed.
// `prepare`: what the program folder holds more before the click (on connections of its own).
QStringList sequence(const Echange& e, const EnCours& w, const std::vector<Faute>* fautes = nullptr,
                     const std::function<void(const QString& dossier)>& prepare = {}) {
  QStringList r;
  const Parcours p{e.type, w.nom + QStringLiteral(" > ") + e.nom, [&](Application& a) {
                     w.ouvre(a);
                     e.ouvre(a);
                   }};
  for (const bool oui : {false, true}) {
    Repondeur rep;
    Session s(p, rep, fautes);
    const QString qui = p.nom + (oui ? QStringLiteral(" (Oui)") : QStringLiteral(" (Non)"));
    if (!s.fenetre() || !s.b.app.loadedByType(w.type)) {
      r << qui + QStringLiteral(": windows not opened");
      continue;
    }
    if (!e.fichier.isEmpty()) static_cast<Frestaur*>(s.fenetre())->ficsel.setText(e.fichier);
    const QString dossier = s.b.dossier.chemin();
    if (prepare) prepare(dossier);
    const Cible bouton{e.bouton, -1, Event::Click, e.bouton + QStringLiteral("_Click")};
    amene_le_focus(s, bouton);
    const std::map<QString, QByteArray> avant = instantane(dossier);
    const Etat contenus_avant = etat(dossier);
    const std::vector<PorteeVue> portees =
        evalue(portee(e.nom, s.fenetre()->name() + QLatin1Char('.') + e.bouton + QStringLiteral("_Click")), s.b.app,
               contenus_avant);
    rep.oui = oui;
    rep.vues.clear();
    const std::size_t journal = s.b.m.pertes_acceptees.size();
    const Identites identites_avant = identites(dossier);
    s.releve = {};
    declenche(s, bouton);
    const std::map<QString, QByteArray> apres = instantane(dossier);
    const Etat contenus_apres = etat(dossier);
    const auto& acceptees = s.b.m.pertes_acceptees;
    r << juge(qui, rep, dossier, avant, apres, contenus_avant, contenus_apres, portees,
              {acceptees.begin() + std::ptrdiff_t(std::min(journal, acceptees.size())), acceptees.end()}, s.releve,
              identites_avant, identites(dossier));
    if (!s.b.app.ended() && s.b.app.loadedByType(w.type) &&
        textes(locaux(contenus_avant)) != textes(locaux(contenus_apres)))
      r << qui + QStringLiteral(": ") + w.nom + QStringLiteral(" left open over the local base changed");
  }
  return r;
}

// The targets the sweep cannot reach, each with why.
const std::map<QString, QString>& hors_datteinte_permis() {
  static const std::map<QString, QString> permis = {
      {"Frestaur.Wtimer_Timer",
       "its wait runs only within a backup, restore or change of commune: the clock advanced after that gesture "
       "makes it tick there"},
  };
  return permis;
}

std::vector<Parcours> tous_les_parcours() {
  Banc b;
  programme::enregistre_fenetres(b.app, b.m);
  return parcours(b.app);
}

// The windows are shared between a few tests that run side by side.
constexpr int kGroupes = 4;

class SansPerte : public ::testing::TestWithParam<int> {
 protected:
  static void SetUpTestSuite() {
    // The sessions commit at almost every gesture: in memory, where the machine has it, they do not wait on
    // the disk.
    tmpdir_ = qgetenv("TMPDIR");
    if (QFileInfo(QStringLiteral("/dev/shm")).isWritable()) qputenv("TMPDIR", "/dev/shm");
  }
  static void TearDownTestSuite() {
    if (tmpdir_.isNull())
      qunsetenv("TMPDIR");
    else
      qputenv("TMPDIR", tmpdir_);
  }
  static inline QByteArray tmpdir_;
};

TEST_P(SansPerte, ChaqueCibleDeChaqueFenetre) {
  const std::vector<Parcours> tous = tous_les_parcours();
  // The windows of a group, each with every input it takes: a target is reached when one of them reached it.
  std::vector<std::type_index> types;
  for (const Parcours& p : tous)
    if (std::find(types.begin(), types.end(), p.type) == types.end()) types.push_back(p.type);
  QStringList fautes, hors, perimes;
  int gestes = 0;
  // The entry window, with its many inputs, makes a group of its own.
  const auto groupe = [&](std::size_t t) {
    if (types[t] == typeid(Fsaisie)) return 0;
    std::size_t n = 0;
    for (std::size_t u = 0; u < t; ++u) n += types[u] != typeid(Fsaisie);
    return static_cast<int>(n % (kGroupes - 1)) + 1;
  };
  for (std::size_t t = 0; t < types.size(); ++t) {
    if (groupe(t) != GetParam()) continue;
    std::set<QString> jamais;  // "Window.handler" not reached by any of its openings
    bool premier = true;
    QString fenetre;
    std::set<QString> atteintes;
    for (const Parcours& p : tous) {
      if (p.type != types[t]) continue;
      const Bilan b = parcourt(p, nullptr, atteintes);
      atteintes.insert(b.atteintes.begin(), b.atteintes.end());
      EXPECT_GT(b.gestes, 0) << p.nom.toStdString();
      fautes << b.fautes;
      gestes += b.gestes;
      fenetre = p.nom.section(QLatin1Char('_'), 0, 0);
      std::set<QString> ici;
      for (const QString& h : b.hors_datteinte) ici.insert(fenetre + QLatin1Char('.') + h.section(QLatin1Char('.'), 1));
      if (premier) {
        jamais = ici;
        premier = false;
      } else {
        std::set<QString> commun;
        std::set_intersection(jamais.begin(), jamais.end(), ici.begin(), ici.end(),
                              std::inserter(commun, commun.end()));
        jamais = commun;
      }
    }
    for (const QString& h : jamais)
      if (!hors_datteinte_permis().count(h)) hors << h;
    for (const auto& [cible, raison] : hors_datteinte_permis())
      if (cible.startsWith(fenetre + QLatin1Char('.')) && !jamais.count(cible)) perimes << cible;
  }
  EXPECT_GT(gestes, 20);
  EXPECT_TRUE(fautes.isEmpty()) << fautes.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(hors.isEmpty()) << "targets not reached, not in the allow-list:\n"
                              << hors.join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(perimes.isEmpty()) << "allow-listed targets now reached:\n"
                                 << perimes.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Groupes, SansPerte, ::testing::Range(0, kGroupes));

class SansPerteSequences : public SansPerte {};

TEST_P(SansPerteSequences, ChaqueEchangeSousChaqueFenetreEnCours) {
  const Echange e = echanges().at(static_cast<std::size_t>(GetParam()));
  QStringList fautes;
  for (const EnCours& w : en_cours())
    if (w.type != e.type) fautes << sequence(e, w);
  EXPECT_TRUE(fautes.isEmpty()) << fautes.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Echanges, SansPerteSequences, ::testing::Range(0, static_cast<int>(echanges().size())));

// Each fault planted on purpose is caught, named as it should be; without it the same gestures pass.
TEST_F(SansPerte, FautesPlanteesVues) {
  const std::vector<Parcours> tous = tous_les_parcours();
  const auto fenetre = [&](const char* nom) {
    for (const Parcours& p : tous)
      if (p.nom == QLatin1String(nom)) return p;
    ADD_FAILURE() << nom;
    return tous.front();
  };
  struct Cas {
    const char* nom;
    Faute faute;
    const char* fenetre;  // walked whole; none: the sequence below
    const char* attendu;
    int echange = -1, en_cours = -1;                        // the sequence, when not the one below
    std::function<void(const QString& dossier)> prepare{};  // the folder before it
  };
  using Journal = std::vector<ModulePartage::PerteAcceptee>;
  // A question that did not name the act: its key gone from the record (and the record with it when it named
  // nothing else, as one naming nothing forgives its whole file).
  const auto oublie = [](const char* clef) {
    return [k = QString::fromLatin1(clef)](Journal& j) {
      for (auto a = j.begin(); a != j.end();) a = a->clefs.removeAll(k) > 0 && a->clefs.isEmpty() ? j.erase(a) : a + 1;
    };
  };
  // A question that named another act in its place: the same count.
  const auto au_lieu_de = [](const char* clef, const char* autre) {
    return [k = QString::fromLatin1(clef), o = QString::fromLatin1(autre)](Journal& j) {
      for (auto& a : j) a.clefs.replaceInStrings(k, o);
    };
  };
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
        [](const QString& dossier) {
          // The act shown put back as the fixture has it, another one deleted in its place.
          auto b = Database::open(dossier + QStringLiteral("bdd/releves.mdb"));
          b->executeNative(QStringLiteral("ATTACH DATABASE ? AS origine"),
                           {Value(fixture()(QStringLiteral("bdd/releves.mdb")))});
          for (const char* sql : {"INSERT INTO actes SELECT * FROM origine.actes WHERE clef = '87085 A17800001'",
                                  "INSERT INTO individus SELECT * FROM origine.individus WHERE codacte = '87085 "
                                  "A17800001'",
                                  "DETACH DATABASE origine", "DELETE FROM individus WHERE codacte = '87085 B17800002'",
                                  "DELETE FROM actes WHERE clef = '87085 B17800002'"})
            b->executeNative(QString::fromLatin1(sql));
          b->close();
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
         QFile::copy(fixture()(QStringLiteral("bdd/releves.mdb")), sauve);
         QFile(sauve).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
         auto b = Database::open(sauve);
         ActeEssai(QStringLiteral("87085 B17800009"), {{"dateacte", Value("30/12/1780")}, {"notes", Value("en cours")}})
             .personne(domaine::enfant, {{"nom", Value("PEYRAT")}, {"prenom", Value("Marc")}})
             .ecris(*b, ActeEssai::de_travail);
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
          ActeEssai(QStringLiteral("87085 B17800019"), {{"dateacte", Value("30/12/1780")}})
              .ecris(*a.service<ModulePartage>().base_en_cours);
        }},
       "Fmanip",
       "Fmanip.Btnaff_Click (Non): recorded outside its scope: bdd/releves.mdb: act 87085 B17800019 added"},
      {"a question whose count is right forgiving another act than the one lost",
       {QStringLiteral("Btnremplacer_Click"), Faute::oui, {}, {}, au_lieu_de("87085 D18000001", "87086 B17800001")},
       "Fmanip",
       "Fmanip.Btnremplacer_Click (Oui): lost without a question naming them: bdd-gen/Hvienne.mdb: 87085 D18000001"},
  };
  const std::vector<Echange> e = echanges();
  const std::vector<EnCours> w = en_cours();
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const std::vector<Faute> fautes = {c.faute};
    QStringList vues;
    if (c.fenetre)
      vues = parcourt(fenetre(c.fenetre), &fautes, {}, c.faute.gestionnaire).fautes;
    else if (c.echange >= 0)
      vues = sequence(e.at(size_t(c.echange)), w.at(size_t(c.en_cours)), &fautes, c.prepare);
    else if (c.faute.gestionnaire == QLatin1String("Btnvider_Click"))
      vues = sequence(e.at(3), w.at(0), &fautes);
    else
      vues = sequence(e.at(0), w.at(4), &fautes);
    EXPECT_FALSE(vues.filter(QString::fromUtf8(c.attendu)).isEmpty()) << "expected: " << c.attendu << "\nseen:\n"
                                                                      << vues.join(QLatin1Char('\n')).toStdString();
  }
}

}  // namespace
