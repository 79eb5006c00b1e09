/*
 * Builds the name index of a publication in two passes that share the Contexte and the scratch
 * table transindividus. prepare_index must run first: it prints the title page, empties the table,
 * opens the first index page, then reads the persons of each selected act and writes one row per
 * listed person, with the relatives that identify it. imprime_index reads that table back sorted,
 * has texte_index turn each row into its printed texts, and changes page as the lines run out. The
 * position in ligne_impression passes from one to the other, so nothing may be printed between the
 * two calls.
 */
#include "impression/index_alphabetique.h"

#include <QHash>
#include <array>

#include "demarrage/domaine.h"
#include "demarrage/module.h"
#include "demarrage/tables_actes.h"
#include "impression/tirage.h"
#include "libelle/etat_composition.h"
#include "libelle/page_imprimee.h"
#include "plateforme/donnees/recordset.h"
#include "plateforme/imprimante/printer.h"
#include "plateforme/texte/litteral.h"
#include "plateforme/texte/vb.h"

using domaine::Role;
using vb::Left;
using vb::Len;
using vb::Mid;
using vb::Trim;

namespace impression {

namespace {

// The listed person of a row and the relatives that identify it (Value keeps Null apart from "").
struct Personnes {
  // Keyed by the Typindiv of the person. A role the act does not have reads as an empty string,
  // while a name stored as Null stays Null and is written as Null.
  QHash<int, Value> nom, prenom;
  // An entry left empty means that the act has no such person; prepare_index then writes no row
  // for that role.
  std::array<QString, 7> clef;  // by listed role 3 .. 6
  QString defunt_conjoint = QStringLiteral("N");
  Value n(int role) const { return nom.value(role, Value(QString())); }
  Value pr(int role) const { return prenom.value(role, Value(QString())); }
};

// The roles fetched for each act. Relatives are fetched along with the listed persons because
// their names fill the second column; for a union the two spouses serve each other as relative, so
// no other role is needed.
std::vector<int> roles(Categorie c) {
  switch (c) {
    case Categorie::Unions:
      return {Role::epoux, Role::epouse};
    case Categorie::Baptemes:
      return {Role::enfant, Role::pere_enfant, Role::mere_enfant};
    case Categorie::Sepultures:
      return {Role::decede, Role::pere_decede, Role::mere_decede, Role::conjoint_decede};
    case Categorie::BaptemesSepultures:
      return {Role::decede, Role::pere_decede, Role::mere_decede, Role::conjoint_decede,
              Role::enfant, Role::pere_enfant, Role::mere_enfant};
    case Categorie::Toutes:
      break;
  }
  return {Role::decede,      Role::pere_decede, Role::mere_decede, Role::conjoint_decede, Role::enfant,
          Role::pere_enfant, Role::mere_enfant, Role::epoux,       Role::epouse};
}

struct Entetes {
  QString un, deux;
};
Entetes entetes(Categorie c) {
  switch (c) {
    case Categorie::Unions:
      return {S("Nom prénom époux/épouse"), S("Nom prénom conjoint")};
    case Categorie::Baptemes:
      return {S("Nom prénom Nouveau-né"), S("Parents")};
    case Categorie::Sepultures:
      return {S("Nom prénom décèdé"), S("Conjoint et ou parents")};
    default:
      return {S("Nom prénom"), S("Nom prénom")};
  }
}

// The names' column is the index's left margin: its lines start there, and nothing of a row goes
// left of it.
constexpr int kColonneNoms = 12;
void a_la_colonne_des_noms(Printer& p) { p.setCurrentX(p.columnX(kColonneNoms)); }

// The choice between separate date and act columns and a single combined one depends on
// code_commune_courante, the same test that imprime_index makes for its rows. The two must change
// together, or the headings no longer stand over their cells.
void imprime_entetes_colonnes(Contexte& x) {
  const Entetes t = entetes(x.cat);
  const auto ligne_suivante = [&] { x.e.ligne_impression += 0.4; };
  a_la_colonne_des_noms(x.p);
  if (!x.c.code_commune_courante.isEmpty())
    libelle::imprime_cellules(
        x.p, x.e,
        {{kColonneNoms, t.un}, {68, t.deux}, {123, QStringLiteral("Date acte")}, {133, QStringLiteral("Acte")}},
        ligne_suivante);
  else
    libelle::imprime_cellules(x.p, x.e,
                              {{kColonneNoms, t.un}, {68, t.deux}, {117, QStringLiteral("Date acte-type-paroisse")}},
                              ligne_suivante);
  x.p.endLine();
}

// A text cut to the size of its column in transindividus, so that no name stops the run: between
// whole characters, as the act lines are, or inside a character longer than the column by itself.
class Tailles {
 public:
  // Columns are kept by lower-case name, so "Nom" and "nom" find the same size. A field that
  // reports no positive size is left out, and its values are then never cut.
  explicit Tailles(Database& base) {
    for (const FieldDef& f : base.fields(QStringLiteral("transindividus")))
      if (f.size > 0) tailles_.insert(f.name.toLower(), f.size);
  }
  // Null comes back as Null rather than as an empty text, and a value that fits comes back as it
  // was, with its own type. Only a text longer than its column is rebuilt as a string.
  Value coupe(const QString& colonne, const Value& v) const {
    if (v.isNull()) return v;
    const int t = tailles_.value(colonne.toLower(), 0);
    const QString s = v.toString();
    return t > 0 && s.size() > t ? Value(libelle::gauche_bornee(s, t)) : v;
  }

 private:
  QHash<QString, int> tailles_;
};

QString texte(const Value& v) { return v.isNull() ? QString() : v.toString(); }

}  // namespace

// The longer particle has to be tested first, since "de la " also begins with "de ": in the other
// order "de la Tour" would give "la Tour (de)". The comparison ignores case but the particle is
// copied as typed, and the trailing space in each test keeps a name such as "Dupuy" whole.
QString regle_particule(const QString& nom) {
  const QString debut3 = Left(nom, 3).toLower(), debut6 = Left(nom, 6).toLower();
  if (debut6 == QLatin1String("de la ")) return Mid(nom, 7) + QStringLiteral(" (") + Left(nom, 5) + QStringLiteral(")");
  if (debut3 == QLatin1String("de ") || debut3 == QLatin1String("du "))
    return Mid(nom, 4) + QStringLiteral(" (") + Left(nom, 2) + QStringLiteral(")");
  return nom;
}

Value regle_particule(const Value& nom) { return nom.isNull() ? nom : Value(regle_particule(nom.toString())); }

void prepare_index(Contexte& x) {
  Printer& p = x.p;
  libelle::EtatImpression& e = x.e;
  // 1. Title page.
  p.setFontName(QStringLiteral("Times new roman"));
  // Taken before anything is printed on the page; imprime_index measures the bottom of the body
  // from this height.
  e.haut_page = p.currentY();
  e.marge_impression = 2;
  x.a_la_marge();
  p.setFontSize(48);
  // A word too wide for the page in the font of the set-up goes on below and the lines after it
  // move down with it.
  double libre = 0;
  // Prints one title line at the wanted height, or lower if the line before it ran over.
  // "ALPHABETIQUE" at 13 leaves libre at 15, so the next line stands at 15 as asked; if it wraps
  // once, ligne_impression becomes 15 and libre 17, and the next line moves down to 17.
  auto ligne = [&](double cm, int tab, const QString& t) {
    e.ligne_impression = std::max(cm, libre);
    x.a_la_marge();
    libelle::imprime_cellules(p, e, {{tab, t}}, [&] { e.ligne_impression += 2; });
    p.endLine();
    libre = e.ligne_impression + 2;
  };
  ligne(11, 13, QStringLiteral("LISTE"));
  ligne(13, 7, QStringLiteral("ALPHABETIQUE"));
  switch (x.cat) {
    case Categorie::Unions:
      ligne(15, 7, QStringLiteral("DES CONJOINTS"));
      break;
    case Categorie::Baptemes:
      ligne(15, 4, QStringLiteral("DES NOUVEAUX-NES"));
      break;
    case Categorie::Sepultures:
      ligne(15, 8, QStringLiteral("DES DECEDES"));
      break;
    case Categorie::BaptemesSepultures:
      ligne(15, 4, QStringLiteral("DES NOUVEAUX-NES"));
      ligne(17, 6, QStringLiteral("ET DES DECEDES"));
      break;
    case Categorie::Toutes:
      ligne(15, 7, QStringLiteral("DES CONJOINTS"));
      ligne(17, 4, QStringLiteral("DES NOUVEAUX-NES"));
      ligne(19, 6, QStringLiteral("ET DES DECEDES"));
      break;
  }

  // 2. Commune abbreviations, when the base holds several communes.
  if (x.c.code_commune_courante.isEmpty()) {
    // Grouping gives one row per commune code found in the whole table actes, not just in the acts
    // selected for this run.
    const RecordsetPtr communes_actes =
        x.m.base_en_cours->openQuery(QStringLiteral("SELECT comacte FROM actes GROUP BY comacte"));
    Recordset& q = *communes_actes;
    QString bloc, courante;
    if (q.count() > 1) {
      Recordset& communes = *x.m.table_commune;
      for (; !q.eof(); q.moveNext()) {
        communes.seek(QStringLiteral("="), {q.field(QStringLiteral("comacte"))});
        // A commune missing from the table gives no entry.
        if (!communes.noMatch()) {
          const QString ajout = communes.text(QStringLiteral("ajout"));
          if (!ajout.isEmpty()) {
            if (!courante.isEmpty()) courante += QStringLiteral(" ** ");
            courante += ajout + QStringLiteral(" = ") + communes.text(QStringLiteral("libelle"));
          }
        }
        // Past 100 characters the entries gathered so far become a finished line, and the 28
        // spaces indent the one that follows. Emptying courante also keeps the " ** " separator
        // from opening the new line.
        if (Len(courante) > 100) {
          bloc += courante + QStringLiteral("\r\n") + vb::Space(28);
          courante.clear();
        }
      }
    }
    // The last, shorter line is still in courante. Both parts are empty with a single commune or
    // when no commune has an abbreviation, and the heading is then left out too.
    const QString abreviations = bloc + courante;
    if (!abreviations.isEmpty()) {
      e.ligne_impression = 23;
      p.setFontSize(12);
      x.a_la_marge();
      x.a_la_ligne();
      p.setFontBold(true);
      p.print(S("   Abréviations des communes"));
      p.setFontBold(false);
      e.ligne_impression += 0.8;
      p.setFontSize(8);
      x.a_la_marge();
      x.a_la_ligne();
      p.print(abreviations);
    }
  }

  // 3. Legend of the act types.
  e.ligne_impression = 25.6;
  p.setFontSize(12);
  x.a_la_marge();
  x.a_la_ligne();
  p.setFontBold(true);
  p.print(S("   Types d'actes"));
  p.setFontBold(false);
  e.ligne_impression += 0.8;
  p.setFontSize(8);
  const QString legende[] = {
      S("Catégorie UN (Unions) -----> M = Mariage ** C = Congés pour mariage ** P = Publication de mariage"),
      vb::Space(47) + S("R = Réhabilitation de mariage ** F = Fiançailles ** A = Bans ** V = Divorce ** T = Contrat "
                        "de mariage"),
      S("Catégorie SD (Sépultures - Décès) -----> S = Sépulture (avant le 22/09/1792) ** D = Décès (après)"),
      S("Catégorie BN (Baptêmes - Naissances) -----> B = Baptême (avant le 22/09/1792) ** N = Naissance (après)"),
      S("Catégorie Z (Commentaires) -----> Z= Commentaire"),
  };
  for (const QString& l : legende) {
    x.a_la_marge();
    libelle::imprime_cellules(p, e, {{0, l}}, [&] { e.ligne_impression += 0.4; });
    p.endLine();
    e.ligne_impression += 0.5;
  }

  // 4. Title page and its blank back, numbered without header or footer; the scratch table emptied.
  p.newPage();
  // Counted here because these two pages do not go through imprime_pied_page; the first index page
  // therefore carries the starting number plus two.
  e.numero_page += 1;
  p.newPage();
  e.numero_page += 1;
  Database& brouillon = x.tables_de_brouillon();
  // imprime_index prints the whole table without a filter, so rows left by an earlier run would
  // appear in this index.
  demarrage::vide_tables_travail(brouillon, demarrage::TablesTravail::individus);

  // 5. First index page.
  libelle::imprime_entete_page(p, e, e.titre_edition, e.tabulation_titre);
  x.a_la_ligne();
  imprime_entetes_colonnes(x);
  e.ligne_impression += 0.6;

  // 6. One row per groom, bride, child and deceased of the printed acts.
  const std::vector<int> r = roles(x.cat);
  // One condition per role, in the order of r, which is also the order in which the parameters are
  // pushed for each act. Two roles give "ref = ? Or ref = ?".
  QStringList termes;
  for (size_t i = 0; i < r.size(); ++i) termes << QStringLiteral("ref = ?");
  const QString sql = QStringLiteral("SELECT * FROM individus WHERE ") + termes.join(QStringLiteral(" Or "));
  const Tailles tailles(brouillon);
  const RecordsetPtr ecrites = brouillon.openTable(QStringLiteral("transindividus"), QString());
  Recordset& lignes = *ecrites;
  // The keys and dates a batch at a time: the rows written below make the selection read its rows
  // again once a batch rather than once an act, and the memory is the same whatever the acts.
  std::vector<std::pair<QString, Value>> selection;
  Recordset& actes = *x.actes;
  const bool sans_acte = actes.bof() && actes.eof();
  if (!sans_acte) actes.moveFirst();
  while (!sans_acte && !actes.eof()) {
    selection.clear();
    // The cursor has already moved past the last act taken when the size stops the loop. With 1500
    // acts the first batch takes 1024 and the second starts on the 1025th, so none is skipped or
    // taken twice.
    for (; !actes.eof() && selection.size() < 1024; actes.moveNext())
      selection.push_back({actes.text(QStringLiteral("clef")), actes.field(QStringLiteral("dateacte"))});
    for (const auto& [clef, date] : selection) {
      Params params;
      // A person's ref is the key of its act followed by its role number, so the selection reaches
      // the persons directly by ref.
      for (int role : r) params.push_back(Value(clef + QString::number(role)));
      RecordsetPtr q = x.m.base_en_cours->openQuery(sql, params);
      // Made anew for each act, so that a relative missing here cannot be filled by the one of the
      // act before.
      Personnes pers;
      for (; !q->eof(); q->moveNext()) {
        const int role = static_cast<int>(q->field(QStringLiteral("Typindiv")).toLong());
        // Roles 3 to 6 get a row of their own and so keep a key as well as their names; the others
        // only serve as relatives. The key array has seven places, so a new listed role above 6
        // would need a larger one.
        switch (role) {
          case 3:
          case 4:
          case 5:
          case 6:
            pers.clef[role] = q->text(QStringLiteral("codacte")) + QString::number(role);
            [[fallthrough]];
          case 1:
          case 2:
          case 43:
          case 44:
            pers.nom[role] = q->field(QStringLiteral("Nom"));
            pers.prenom[role] = q->field(QStringLiteral("Prenom"));
            break;
          case 45: {
            pers.nom[role] = q->field(QStringLiteral("Nom"));
            pers.prenom[role] = q->field(QStringLiteral("Prenom"));
            const Value d = q->field(QStringLiteral("defunt"));
            // A spouse with nothing in defunt counts as living, which texte_index prints as "ep.
            // ".
            pers.defunt_conjoint = d.isEmpty() ? QStringLiteral("N") : d.toString();
            break;
          }
          default:
            break;
        }
      }
      q->close();
      // Writes one row for a listed person. The relatives borrow columns of transindividus whose
      // names say nothing of their content here: surnom and libredom hold the first relative's
      // name and first name, librenais and libredcd the second's, libreori and comment the spouse
      // of a deceased. texte_index reads them by the same convention.
      auto ecrit = [&](int role, std::initializer_list<std::pair<const char*, Value>> autres) {
        lignes.addNew();
        auto met = [&](const QString& col, const Value& v) { lignes.setField(col, tailles.coupe(col, v)); };
        met(QStringLiteral("ref"), pers.clef[role]);
        met(QStringLiteral("codacte"), clef);
        met(QStringLiteral("Nom"), regle_particule(pers.n(role)));
        met(QStringLiteral("Prenom"), pers.pr(role));
        for (const auto& [col, v] : autres) met(QString::fromLatin1(col), v);
        met(QStringLiteral("datenais"), date);
        lignes.update();
      };
      if (!pers.clef[5].isEmpty()) {
        // The groom's name keeps its particle rule for the bride's row.
        ecrit(5, {{"surnom", pers.n(6)}, {"libredom", pers.pr(6)}});
        // Done after the groom's own row, since ecrit applies the rule to Nom itself; from here on
        // only the bride's row reads this name.
        pers.nom[5] = regle_particule(pers.n(5));
      }
      if (!pers.clef[6].isEmpty()) ecrit(6, {{"surnom", pers.n(5)}, {"libredom", pers.pr(5)}});
      if (!pers.clef[3].isEmpty())
        ecrit(3, {{"surnom", pers.n(1)}, {"libredom", pers.pr(1)}, {"librenais", pers.n(2)}, {"libredcd", pers.pr(2)}});
      if (!pers.clef[4].isEmpty())
        ecrit(4, {{"surnom", pers.n(43)},
                  {"libredom", pers.pr(43)},
                  {"librenais", pers.n(44)},
                  {"libredcd", pers.pr(44)},
                  {"libreori", pers.n(45)},
                  {"comment", pers.pr(45)},
                  {"defunt", Value(pers.defunt_conjoint)}});
    }
  }
}

// Works on the row alone, without printing. The act type comes from the ref, and it decides both
// the layout and how the borrowed columns are read.
TexteIndex texte_index(const Recordset& l) {
  auto t = [&](const char* col) { return texte(l.field(QString::fromLatin1(col))); };
  TexteIndex r;
  r.type = domaine::CleActe::de_reference(t("ref")).type();
  const QString nom = t("Nom") + QStringLiteral(" ") + t("Prenom");
  const QString surnom = t("surnom"), libredom = t("libredom"), librenais = t("librenais"), libredcd = t("libredcd");
  if (est_union(r.type)) {
    r.imprime = true;
    r.nom = nom;
    r.relations = surnom + QStringLiteral(" ") + libredom;
  } else if (est_naissance(r.type)) {
    r.imprime = true;
    r.nom = libelle::gauche_entiere(nom, 40);
    // With a father's first name "Jean" and a mother "Puy", "Marie", this gives "Jean et Puy
    // Marie"; without the father's first name, "Puy Marie".
    QString parents;
    if (libredcd.isEmpty())
      parents = libredom + QStringLiteral(" ") + librenais + QStringLiteral(" ") + libredcd;
    else if (libredom.isEmpty())
      parents = libredom + librenais + QStringLiteral(" ") + libredcd;
    else
      parents = libredom + QStringLiteral(" et ") + librenais + QStringLiteral(" ") + libredcd;
    r.relations = libelle::gauche_entiere(parents, 40);
  } else if (est_deces(r.type)) {
    r.imprime = true;
    r.nom = libelle::gauche_entiere(nom, 40);
    const QString conjoint = Trim(t("comment") + QStringLiteral(" ") + t("libreori"));
    const QString mere = Trim(libredcd + QStringLiteral(" ") + librenais);
    // One relation is kept, in order of preference: the spouse, then the parents, then the father
    // alone. A spouse "Marie Puy" gives "v. Marie Puy" when defunt is "O" and "ep. Marie Puy"
    // otherwise; without a spouse, "Jean" and that mother give "f. Jean-Marie Puy".
    QString rel;
    if (!conjoint.isEmpty())
      rel = (t("defunt") == QLatin1String("O") ? QStringLiteral("v. ") : QStringLiteral("ep. ")) + conjoint;
    else if (!mere.isEmpty())
      rel = !Trim(libredom).isEmpty()
                ? QStringLiteral("f. ") + libredom + QStringLiteral("-") + libredcd + QStringLiteral(" ") + librenais
                : QStringLiteral("f. ") + libredcd + QStringLiteral(" ") + librenais;
    else if (!Trim(libredom).isEmpty())
      rel = QStringLiteral("f. ") + libredom;
    // 37 characters and the three dots make 40, the limit of the other shortened texts.
    r.relations = Len(rel) > 37 ? libelle::gauche_entiere(rel, 37) + QStringLiteral("...") : rel;
  }
  return r;
}

void imprime_index(Contexte& x) {
  Printer& p = x.p;
  libelle::EtatImpression& e = x.e;
  // Nom was stored with its particle moved to the end, so "de la Tour" is sorted under T.
  x.index = x.tables_de_brouillon().openQuery(QStringLiteral("SELECT * FROM transindividus ORDER BY nom, prenom"));
  Recordset& l = *x.index;
  // The first index page is open: without rows it still closes with its footer and its number.
  if (l.count() == 0) {
    libelle::imprime_pied_page(p, e);
    return;
  }
  const bool une_commune = !x.c.code_commune_courante.isEmpty();
  Recordset& communes = *x.m.table_commune;
  // The footer has to be printed before newPage, while its page is still the current one. On
  // return both the counter and the print position are at the first row below the column headings,
  // so a caller can go on at once.
  auto nouvelle_page = [&] {
    libelle::imprime_pied_page(p, e);
    p.newPage();
    libelle::imprime_entete_page(p, e, e.titre_edition, e.tabulation_titre);
    x.a_la_ligne();
    imprime_entetes_colonnes(x);
    e.ligne_impression += 0.6;
    x.a_la_ligne();
  };
  // The rows follow one another by the font's line, the counter by 0.4 cm: in a font taller than
  // that, the page also changes before a row would reach the footer.
  const auto au_pied = [&] { return p.currentY() + p.textHeight() > e.haut_page + 28.3 * e.twips_cm; };
  for (; !l.eof(); l.moveNext()) {
    // Tested before the row is printed, so a page is opened only when a row remains to be put on
    // it.
    if (e.ligne_impression > 27 || au_pied()) nouvelle_page();
    const TexteIndex t = texte_index(l);
    if (t.imprime) {
      const QString date = texte(l.field(QStringLiteral("datenais")));
      std::vector<libelle::Cellule> cellules{{kColonneNoms, t.nom}, {68, t.relations}};
      if (une_commune) {
        cellules.push_back({123, date});
        cellules.push_back({136, t.type});
      } else {
        // A commune missing from the table leaves its abbreviation empty.
        QString ajout;
        // The commune is taken from the act key inside the row's ref, as the scratch row was given
        // no commune of its own.
        communes.seek(QStringLiteral("="),
                      {Value(domaine::CleActe::de_reference(texte(l.field(QStringLiteral("ref")))).commune())});
        if (!communes.noMatch()) ajout = communes.text(QStringLiteral("ajout"));
        cellules.push_back({119, date + QStringLiteral(" ") + t.type + QStringLiteral("-") + ajout});
      }
      // A row too wide for its line (a long name, a wide font) goes on below, on this page or the next.
      a_la_colonne_des_noms(p);
      libelle::imprime_cellules(
          p, e, cellules,
          [&] {
            // The line is ended before au_pied is asked, so that the test sees the height where
            // the rest of the row will go. The limit is looser than the 27 of a new row, to keep a
            // row together: one begun at 26.8 goes on at 27.2 and 27.6, and changes page only on
            // reaching 28.
            e.ligne_impression += 0.4;
            p.endLine();
            if (e.ligne_impression >= 27.8 || au_pied()) nouvelle_page();
          },
          true);
      p.endLine();
    }
    e.ligne_impression += 0.4;
  }
  // nouvelle_page closes each page but the last, which is closed here.
  libelle::imprime_pied_page(p, e);
}

}  // namespace impression
