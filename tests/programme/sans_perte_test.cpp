// Nothing lost without a question, on every gesture of every window. Every registered window is opened as
// the program opens it, once for each of its inputs (the check window's four modes, the review window's
// twelve fields, the two zooms, the entry window put in place by the review and the check windows), on bases
// that each hold acts found nowhere else: the local base (some of its acts changed since the general base's
// version, one marked for verification), the general base, the mutual-help bases, the file for the mother
// base, a backup, the mother base's files waiting in import. Each target of each window (its clicks and
// double clicks, its text boxes typed into, its keys, its focus left, its close box) is raised from a state
// where it can be used, once answering "Non" (or "Annuler", an input box cancelled) to every box, once "Oui".
// The sweep lists every target it could not reach; one not named with its reason in the allow-list fails.
// Then sequences: each button that replaces, swaps or empties the local base, clicked while each other
// window is open with its work in progress; a window left open over the base that left fails.
//
// The rules, after each gesture: an act whose content no file holds any more (the acts of every base, the
// act being typed in each base's working tables, the acts of the mother base's files waiting in import) is
// lost, and so is an act kept under its key in a version that lost persons or fields, unless the gesture is
// one of the declared rewriting passes; a loss is forgiven only by a Oui/Non question ("Non" by default)
// answered "Oui" that names the acts lost, by their base, their commune and their number; after a "Non", an
// "Annuler" or a cancelled input box, no file of the program folder may have changed. Faults planted on
// purpose through the units of work (a test-only hook) show the sweep catches what it is for.
#include <sqlite3.h>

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
#include "impression/fimprime.h"
#include "programme/enregistrement.h"
#include "programme/ouvertures.h"
#include "revision/fmisajou.h"
#include "revision/revue.h"
#include "saisie/fchmemo.h"
#include "saisie/fsaisie.h"

namespace {

// ---------------------------------------------------------------------------------------------------------------
// What the files hold.

// An act's content, without the columns that its key decides (key, commune, number, the persons' references)
// nor those derived from the others (the mark, the weight, the composed text): an act moved under another key
// keeps its content.
struct Contenu {
  QString texte;                                            // the whole, to tell two versions apart
  std::map<QString, QString> champs;                        // the act's columns
  std::map<QString, std::map<QString, QString>> personnes;  // by role: their columns
  QString commune;                                          // its commune (the event's for a mutual-help act)
};
// By file (relative to the program folder; "#travail" after it for its working tables) and key.
using Contenus = std::map<QString, std::map<QString, Contenu>>;

const QString kNul = QStringLiteral("<nul>");

QString texte_colonne(sqlite3_stmt* s, int i) {
  if (sqlite3_column_type(s, i) == SQLITE_NULL) return kNul;
  const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
  return QString::fromUtf8(t, sqlite3_column_bytes(s, i));
}

// Each row of `sql` by its first column, its other columns by name (those of `exclues` left out).
void lit(sqlite3* db, const QString& sql, const std::set<QString>& exclues,
         const std::function<void(const QString& clef, const std::map<QString, QString>& ligne)>& f) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &s, nullptr) != SQLITE_OK) return;
  while (sqlite3_step(s) == SQLITE_ROW) {
    std::map<QString, QString> ligne;
    for (int i = 1; i < sqlite3_column_count(s); ++i) {
      const QString nom = QString::fromUtf8(sqlite3_column_name(s, i)).toLower();
      if (!exclues.count(nom)) ligne[nom] = texte_colonne(s, i);
    }
    f(texte_colonne(s, 0), ligne);
  }
  sqlite3_finalize(s);
}

QString en_texte(const std::map<QString, QString>& ligne) {
  QString t;
  for (const auto& [nom, valeur] : ligne) t += nom + QLatin1Char('=') + valeur + QLatin1Char('|');
  return t;
}

void lit_actes(sqlite3* db, const QString& actes, const QString& individus, std::map<QString, Contenu>& r) {
  std::map<QString, std::map<QString, QString>> communes;
  lit(db, QStringLiteral("SELECT clef, comacte, lieueven FROM ") + actes, {},
      [&](const QString& clef, const std::map<QString, QString>& l) { communes[clef] = l; });
  lit(db, QStringLiteral("SELECT clef, * FROM ") + actes,
      {"clef", "comacte", "numero", "actif", "valeuradh", "libacte"},
      [&](const QString& clef, const std::map<QString, QString>& l) {
        Contenu& c = r[clef];
        c.champs = l;
        c.commune = communes[clef][QStringLiteral("comacte")].trimmed();
        if (c.commune == kNul || c.commune.isEmpty()) c.commune = clef.left(6).trimmed();
        if (c.commune.endsWith(QLatin1String("000"))) c.commune = communes[clef][QStringLiteral("lieueven")].trimmed();
      });
  lit(db, QStringLiteral("SELECT codacte, * FROM ") + individus, {"ref", "codacte"},
      [&](const QString& clef, const std::map<QString, QString>& l) {
        const auto c = r.find(clef);
        if (c == r.end()) return;
        const auto role = l.find(QStringLiteral("typindiv"));
        c->second.personnes[role == l.end() ? QString() : role->second] = l;
      });
  for (auto& [clef, c] : r) {
    c.texte = en_texte(c.champs);
    for (const auto& [role, p] : c.personnes) c.texte += QStringLiteral("\n  ") + en_texte(p);
  }
}

// The acts of the mother base's files waiting in import: their key made from the first fields of actes.csv,
// their lines as their content.
void lit_import(const QString& dossier, Contenus& r) {
  const auto lignes = [&](const char* f) {
    return QString::fromUtf8(contenu_fichier(dossier + QString::fromLatin1(f)))
        .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  };
  std::map<QString, Contenu>& actes = r[QStringLiteral("import/actes.csv")];
  for (const QString& l : lignes("import/actes.csv")) {
    const QStringList c = l.split(QLatin1Char(';'));
    if (c.size() < 4) continue;
    const QString clef =
        (c[0].size() == 5 ? c[0] + QLatin1Char(' ') : c[0]) + c[1] + c[2] + c[3].rightJustified(4, '0');
    actes[clef].texte += l;
    actes[clef].commune = c[0];
  }
  for (const QString& l : lignes("import/individus.csv")) {
    const QString clef = l.section(QLatin1Char(';'), 1, 1);
    if (actes.count(clef)) actes[clef].texte += QStringLiteral("\n  ") + l;
  }
  if (actes.empty()) r.erase(QStringLiteral("import/actes.csv"));
}

Contenus contenus(const QString& dossier) {
  Contenus r;
  QDirIterator it(dossier, {QStringLiteral("*.mdb")}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString chemin = it.next();
    const QString relatif = chemin.mid(dossier.size());
    if (relatif.startsWith(QStringLiteral("basevide/"))) continue;  // the template, never written
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(chemin).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      lit_actes(db, QStringLiteral("actes"), QStringLiteral("individus"), r[relatif]);
      lit_actes(db, QStringLiteral("transactes"), QStringLiteral("transindividus"),
                r[relatif + QStringLiteral("#travail")]);
    }
    sqlite3_close_v2(db);
  }
  lit_import(dossier, r);
  for (auto it2 = r.begin(); it2 != r.end();) it2 = it2->second.empty() ? r.erase(it2) : std::next(it2);
  return r;
}

bool vide(const QString& v) { return v.isEmpty() || v == kNul; }

// A version that lost persons, or a field of the act or of a person it kept.
bool retreci(const Contenu& avant, const Contenu& apres) {
  if (apres.personnes.size() < avant.personnes.size()) return true;
  const auto champ_vide = [](const std::map<QString, QString>& a, const std::map<QString, QString>& b) {
    for (const auto& [nom, v] : a)
      if (!vide(v) && (!b.count(nom) || vide(b.at(nom)))) return true;
    return false;
  };
  if (!avant.champs.empty() && champ_vide(avant.champs, apres.champs)) return true;
  for (const auto& [role, p] : avant.personnes) {
    const auto q = apres.personnes.find(role);
    if (q == apres.personnes.end() || champ_vide(p, q->second)) return true;
  }
  return false;
}

// An act of the mother base's files is found as long as they hold it, or a base holds its key with the values
// that the file gives its act (date, hours, places, notary, notes, comment, photos).
bool csv_trouve(const QString& clef, const Contenu& c, const Contenus& apres) {
  const auto f = apres.find(QStringLiteral("import/actes.csv"));
  if (f != apres.end() && f->second.count(clef) && f->second.at(clef).texte == c.texte) return true;
  const QStringList champs = c.texte.section(QLatin1Char('\n'), 0, 0).split(QLatin1Char(';'));
  static const std::map<int, QString> colonnes = {{4, "dateacte"}, {5, "heureacte"}, {11, "lieueven"}, {12, "notaire"},
                                                  {13, "notes"},   {14, "comment"},  {15, "photo"}};
  for (const auto& [base, actes] : apres) {
    if (base.endsWith(QLatin1String(".csv"))) continue;
    const auto a = actes.find(clef);
    if (a == actes.end()) continue;
    bool pareil = true;
    for (const auto& [i, nom] : colonnes)
      if (i < champs.size() && !champs[i].isEmpty() && a->second.champs.count(nom) &&
          a->second.champs.at(nom) != champs[i])
        pareil = false;
    if (pareil) return true;
  }
  return false;
}

struct Perte {
  QString base, clef, commune;
  bool retrecie = false;  // kept in a version that lost persons or fields
  QString dit() const {
    return base + QStringLiteral(": ") + clef + (retrecie ? QStringLiteral(" (version réduite)") : QString());
  }
};

// The acts of `avant` lost in `apres`: a content no file holds any more, unless a file holds, after, another
// content under the same key that the gesture brought (a file that held the lost content, or a content no file
// held before), which must not have lost persons or fields. The acts waiting in import only need their key.
std::vector<Perte> perdus(const Contenus& avant, const Contenus& apres) {
  std::set<QString> tous_avant, tous_apres;
  for (const auto& [base, actes] : avant)
    for (const auto& [clef, c] : actes) tous_avant.insert(c.texte);
  for (const auto& [base, actes] : apres)
    for (const auto& [clef, c] : actes) tous_apres.insert(c.texte);
  std::vector<Perte> r;
  for (const auto& [base, actes] : avant)
    for (const auto& [clef, c] : actes) {
      if (base.endsWith(QLatin1String(".csv"))) {
        if (!csv_trouve(clef, c, apres)) r.push_back({base, clef, c.commune});
        continue;
      }
      if (tous_apres.count(c.texte)) continue;
      bool remplace = false, reduit = false;
      for (const auto& [autre, actes_apres] : apres) {
        const auto a = actes_apres.find(clef);
        if (a == actes_apres.end()) continue;
        const auto b = avant.find(autre);
        const bool tenait = b != avant.end() && b->second.count(clef) && b->second.at(clef).texte == c.texte;
        if (tenait || !tous_avant.count(a->second.texte)) {
          remplace = true;
          reduit = reduit || retreci(c, a->second);
        }
      }
      if (!remplace || reduit) r.push_back({base, clef, c.commune, remplace});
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
    QStringLiteral("bdd/releves.mdb"),   QStringLiteral("bdd-gen/Hvienne.mdb"), QStringLiteral("bdd/87000.mdb"),
    QStringLiteral("bdd/19000.mdb"),     QStringLiteral("bdd/23000.mdb"),       QStringLiteral("export/releves87.mdb"),
    QStringLiteral("sauve/LO87086.mdb"), QStringLiteral("import/actes.csv"),    QStringLiteral("import/individus.csv")};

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

// What a question answered "Oui" forgives: the acts of a file and a commune ("*": any), up to a number.
struct Pardon {
  QString base, commune;
  qint64 nombre;
};

// The loss questions ("Attention : 2 actes de la commune Limoges (87085) n'existent que dans la base en cours,
// et 1 acte … est aussi dans la base générale, mais ses modifications n'existent que dans la base en cours : …"),
// each part read for its acts and the base it names; and the entry window's deletion of the act it shows.
std::vector<Pardon> pardons(const QString& texte, const QString& dossier) {
  std::vector<Pardon> r;
  if (texte == QLatin1String("Vous voulez vraiment supprimer cet acte???"))
    return {{QStringLiteral("bdd/releves.mdb"), QStringLiteral("*"), 1},
            {QStringLiteral("bdd/releves.mdb#travail"), QStringLiteral("*"), 1}};
  if (!texte.startsWith(QLatin1String("Attention : "))) return r;
  const auto base = [&](QString ou) -> QString {
    if (ou == QStringLiteral("la base en cours")) return QStringLiteral("bdd/releves.mdb");
    if (ou == QStringLiteral("la base générale")) return QStringLiteral("bdd-gen/Hvienne.mdb");
    for (const char* prefixe : {"la base entraide ", "le fichier ", "la sauvegarde "})
      if (ou.startsWith(QString::fromUtf8(prefixe))) {
        const QString chemin = QDir::cleanPath(ou.mid(QString::fromUtf8(prefixe).size()));
        const QString racine = QDir::cleanPath(dossier) + QLatin1Char('/');
        return chemin.startsWith(racine) ? chemin.mid(racine.size()) : chemin;
      }
    return QStringLiteral("?") + ou;
  };
  static const QRegularExpression partie(QStringLiteral(
      "((?:\\d+ actes? de la commune [^()]*\\(\\w+\\)(?:, )?)+) (?:n'existen?t? que dans|(?:est|sont) aussi dans .*?, "
      "mais (?:ses|leurs) modifications n'existent que dans) (.*?)(?=, et \\d| : )"));
  static const QRegularExpression actes(QStringLiteral("(\\d+) actes? de la commune [^()]*\\((\\w+)\\)"));
  for (auto p = partie.globalMatch(texte); p.hasNext();) {
    const QRegularExpressionMatch m = p.next();
    for (auto a = actes.globalMatch(m.captured(1)); a.hasNext();) {
      const QRegularExpressionMatch n = a.next();
      r.push_back({base(m.captured(2)), n.captured(2), n.captured(1).toLongLong()});
    }
  }
  return r;
}

// The gestures whose work is to rewrite acts under their keys (a version with fewer persons or fields is what
// they are for), by window or by window and handler.
bool reecriture_declaree(const QString& geste) {
  static const QStringList passes = {"Fcorrect.",
                                     "Fmisajou",
                                     "Fapercu",
                                     "Fsaisie",
                                     "Fliste.",
                                     "Fchmemo",
                                     "Fmanip.Btnimportint",
                                     "Fmanip.Btnbasemere",
                                     "Fmanip.Btnremplacer",
                                     "Fmanip.Btnrempart",
                                     "Fmanip.Btnremplactes",
                                     "Fmanip.btnconcatcom",
                                     "Fmanip.Btnintegrite"};
  for (const QString& p : passes)
    if (geste.startsWith(p)) return true;
  return false;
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
                       if (!f.listeacte.visible()) f.btnchanger.userClick();
                       for (int i = 0; i < f.listeacte.listCount(); ++i)
                         if (f.listeacte.list(i) == QString::fromUtf8(type)) f.listeacte.userChoose(i);
                       tape(f.dateacte, QStringLiteral("12051780"));
                       f.dateacte.userKey(vbKeyTab);
                     }});
      // A union type chosen, no date yet: the search list of its acts and its orders.
      r.push_back({o.type, nom + QStringLiteral("_recherche"), [o](Application& a) {
                     o.ouvre(a);
                     Fsaisie& f = a.form<Fsaisie>();
                     if (!f.listeacte.visible()) f.btnchanger.userClick();
                     for (int i = 0; i < f.listeacte.listCount(); ++i)
                       if (f.listeacte.list(i) == QStringLiteral("Mariage")) f.listeacte.userChoose(i);
                   }});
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
  Session(const Parcours& p, Repondeur& r, const std::vector<Faute>* fautes = nullptr) : type(p.type) {
    for (const QString& f : kFichiers) {
      QDir().mkpath(QFileInfo(b.dossier(f)).absolutePath());
      QFile::remove(b.dossier(f));
      const bool vide = p.base_vide && f == QLatin1String("bdd/releves.mdb");
      QFile::copy(vide ? modele_vide() : fixture()(f), b.dossier(f));
      if (vide) QFile(b.dossier(f)).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    b.app.setDialogs(&r);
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
            if (f.apres) apres = [this, &f] { f.apres(b.app); };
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
  if (essaie()) return true;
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
    if (essaie()) return true;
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

// The faults of one gesture: files changed after a refusal, acts lost that no question forgave.
QStringList juge(const QString& qui, const QString& geste, const Repondeur& r, const QString& dossier,
                 const std::map<QString, QByteArray>& avant, const std::map<QString, QByteArray>& apres,
                 const Contenus& contenus_avant, const Contenus& contenus_apres) {
  QStringList fautes;
  if (apres == avant) return fautes;
  for (const Repondeur::Vue& v : r.vues)
    if (v.refus) {
      fautes << qui + QStringLiteral(": a refusal (\"") + v.texte.left(80) + QStringLiteral("\") changed ") +
                    changes(dossier, avant, apres).join(QStringLiteral(", "));
      break;
    }
  std::vector<Pardon> permis;
  for (const Repondeur::Vue& v : r.vues)
    if (question(v) && v.reponse == vbYes)
      for (const Pardon& p : pardons(v.texte, dossier)) permis.push_back(p);
  QStringList perdus_ici;
  for (const Perte& p : perdus(contenus_avant, contenus_apres)) {
    if (p.retrecie && reecriture_declaree(geste)) continue;
    bool pardonne = false;
    for (Pardon& x : permis)
      if (x.base == p.base && (x.commune == QLatin1String("*") || x.commune == p.commune) && x.nombre > 0) {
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
Bilan parcourt(const Parcours& p, const std::vector<Faute>* fautes = nullptr, const std::set<QString>& deja = {}) {
  Bilan bilan;
  Repondeur r;
  auto session = std::make_unique<Session>(p, r, fautes);
  if (!session->fenetre()) return {{p.nom + QStringLiteral(" not opened")}, {}, {}, 0};
  const std::vector<Cible> toutes = cibles(*session->fenetre());
  const QString nom_fenetre = session->fenetre()->name();
  std::vector<Preparation> preparations;
  std::set<QString> faites;
  std::map<QString, size_t> hors_datteinte;  // with that many preparations known
  std::map<QString, QByteArray> octets;
  Contenus contenus_avant;
  bool neuve = false;  // a fresh session for the next gesture
  for (int passe = 0; passe < 3; ++passe)
    for (const Cible& c : toutes) {
      // A target not reached is tried again once more preparations are known, and by every one in the last pass.
      const size_t essai = preparations.size() * 2 + (passe == 2 ? 1 : 0);
      if (faites.count(c.nom) || (hors_datteinte.count(c.nom) && hors_datteinte.at(c.nom) == essai)) continue;
      if (passe == 2 && deja.count(c.nom)) continue;
      for (const bool oui : {false, true}) {
        if (neuve || !session->fenetre()) {
          session.reset();
          session = std::make_unique<Session>(p, r, fautes);
          neuve = false;
        }
        r.oui = false;
        r.vues.clear();
        std::vector<QString> chemin;
        const bool pret = prepare(*session, c, preparations, passe == 2, chemin);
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
          contenus_avant = contenus(dossier);
        }
        const QString aspect = session->aspect();
        const std::set<QString> usables_avant = utilisables(*session);
        const std::vector<Form*> chargees = session->chargees();
        r.oui = oui;
        r.vues.clear();
        declenche(*session, c);
        ++bilan.gestes;
        const QString geste = nom_fenetre + QLatin1Char('.') + c.nom;
        const QString qui =
            p.nom + QLatin1Char('.') + c.nom + (oui ? QStringLiteral(" (Oui)") : QStringLiteral(" (Non)"));
        const std::map<QString, QByteArray> apres = instantane(dossier);
        if (apres != avant) {
          neuve = true;
          const Contenus nouveaux = contenus(dossier);
          bilan.fautes << juge(qui, geste, r, dossier, avant, apres, contenus_avant, nouveaux);
          octets = apres;
          contenus_avant = nouveaux;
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
  if (!f.listeacte.visible()) f.btnchanger.userClick();
  for (int i = 0; i < f.listeacte.listCount(); ++i)
    if (f.listeacte.list(i) == QStringLiteral("Baptême")) f.listeacte.userChoose(i);
  tape(f.dateacte, QStringLiteral("12051780"));
  f.dateacte.userKey(vbKeyTab);
  f.Pnouvne.userClick();
  f.Enfant.userClick();
  tape(f.Prenom, QStringLiteral("Louis"));
  tape(f.nom, QStringLiteral("MARTIN"));
  f.nom.userKey(vbKeyTab);
}

std::vector<EnCours> en_cours() {
  return {
      {QStringLiteral("Fsaisie (un acte commencé)"), typeid(Fsaisie), bapteme_commence},
      {QStringLiteral("Fchmemo (le zoom d'un acte commencé)"), typeid(Fchmemo),
       [](Application& a) {
         bapteme_commence(a);
         Fsaisie& f = a.form<Fsaisie>();
         f.Comment.userFocus();
         f.Comment.userKey(vbKeyReturn);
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
Contenus locaux(const Contenus& c) {
  Contenus r;
  for (const char* base : {"bdd/releves.mdb"})
    if (const auto it = c.find(QString::fromLatin1(base)); it != c.end()) r.insert(*it);
  return r;
}

QString textes(const Contenus& c) {
  QString t;
  for (const auto& [base, actes] : c)
    for (const auto& [clef, a] : actes) t += base + clef + a.texte;
  return t;
}

// The button clicked over the window in progress, "Non" then "Oui", each in a session of its own: the rules
// of every gesture, and no window left open once the local base has changed.
QStringList sequence(const Echange& e, const EnCours& w, const std::vector<Faute>* fautes = nullptr) {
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
    const Cible bouton{e.bouton, -1, Event::Click, e.bouton + QStringLiteral("_Click")};
    amene_le_focus(s, bouton);
    const std::map<QString, QByteArray> avant = instantane(dossier);
    const Contenus contenus_avant = contenus(dossier);
    rep.oui = oui;
    rep.vues.clear();
    declenche(s, bouton);
    const std::map<QString, QByteArray> apres = instantane(dossier);
    const Contenus contenus_apres = contenus(dossier);
    r << juge(qui, e.nom, rep, dossier, avant, apres, contenus_avant, contenus_apres);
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
      {"Fmenu.C19_Click", "shown only with the Corrèze general base: C87 runs the same code on Haute-Vienne's"},
      {"Fmenu.C23_Click", "shown only with the Creuse general base: C87 runs the same code on Haute-Vienne's"},
      {"Fsaisie.Psauver_Click", "shown only for an act type that the base's list of types lacks"},
      {"Fsaisie.Cepouse_Click", "the order of the search list of unions: it writes nothing"},
      {"Fsaisie.listemoins_LostFocus", "hides the list of the last witnesses: it writes nothing"},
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
  };
  const Cas cas[] = {
      {"persons of an act deleted, its row kept",
       {QStringLiteral("Btnaff_Click"), Faute::toutes,
        sur("bdd/releves.mdb", "DELETE FROM individus WHERE codacte = '87085 A17800001'")},
       "Fmanip",
       "Fmanip.Btnaff_Click (Non): lost without a question naming them: bdd/releves.mdb: 87085 A17800001 "
       "(version réduite)"},
      {"a field of an act emptied",
       {QStringLiteral("Btnaff_Click"), Faute::toutes,
        sur("bdd/releves.mdb", "UPDATE actes SET notes = '' WHERE clef = '87085 A17800001'")},
       "Fmanip",
       "bdd/releves.mdb: 87085 A17800001 (version réduite)"},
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
  };
  const std::vector<Echange> e = echanges();
  const std::vector<EnCours> w = en_cours();
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const std::vector<Faute> fautes = {c.faute};
    QStringList vues;
    if (c.fenetre)
      vues = parcourt(fenetre(c.fenetre), &fautes).fautes;
    else if (c.faute.gestionnaire == QLatin1String("Btnvider_Click"))
      vues = sequence(e.at(3), w.at(0), &fautes);
    else
      vues = sequence(e.at(0), w.at(4), &fautes);
    EXPECT_FALSE(vues.filter(QString::fromUtf8(c.attendu)).isEmpty()) << "expected: " << c.attendu << "\nseen:\n"
                                                                      << vues.join(QLatin1Char('\n')).toStdString();
  }
}

}  // namespace
