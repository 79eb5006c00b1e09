#include "revision/revue.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <functional>
#include <optional>

#include "demarrage/domaine.h"
#include "demarrage/issue_passe.h"
#include "demarrage/module.h"
#include "demarrage/noms_portes.h"
#include "plateforme/donnees/database.h"
#include "plateforme/donnees/like_indexe.h"
#include "plateforme/donnees/ordre_textes.h"
#include "plateforme/donnees/recordset.h"
#include "plateforme/texte/vb.h"
#include "revision/progression.h"

using namespace vb;

namespace revision {

namespace {

// The detail query: 33 columns, the person's and its act's; columns 29, 30 and 33 (0-based 28,
// 29, 32) are read by position since two share the name "comment". Each mode adds its condition.
const char* const colonnes_detail =
    "individus.ref, individus.codacte, individus.Typindiv, CDate(actes.dateacte) AS Expr1, individus.qualite, "
    "individus.Nom, individus.Prenom, individus.Prenom1, individus.Prenom2, individus.surnom, individus.Sexe, "
    "individus.age, individus.defunt, individus.majeur, individus.metier, individus.domicile, individus.libredom, "
    "individus.datenais, individus.lieunais, individus.librenais, individus.datedeces, individus.lieudeces, "
    "individus.libredcd, individus.origine, individus.libreori, individus.parente, individus.veuvage, "
    "individus.signatures, individus.comment, actes.comment, actes.jev, actes.notaire, actes.notes";
const char* const jointure_detail = " FROM individus INNER JOIN actes ON individus.codacte = actes.clef WHERE ";

const std::vector<ModeRevue> modes = {
    {QStringLiteral("nom"),
     QStringLiteral("SELECT individus.Nom From individus GROUP BY individus.Nom HAVING individus.nom <> '' ORDER BY "
                    "individus.Nom"),
     0, QStringLiteral("individus.Nom")},
    {QStringLiteral("libredom"),
     QStringLiteral("SELECT individus.libredom From individus GROUP BY individus.libredom HAVING individus.libredom <> "
                    "'' ORDER BY individus.libredom"),
     0, QStringLiteral("individus.libredom")},
    {QStringLiteral("librenais"),
     QStringLiteral("SELECT individus.librenais From individus GROUP BY individus.librenais HAVING "
                    "individus.librenais <> '' ORDER BY individus.librenais"),
     0, QStringLiteral("individus.librenais")},
    {QStringLiteral("libredcd"),
     QStringLiteral("SELECT individus.libredcd From individus GROUP BY individus.libredcd HAVING individus.libredcd <> "
                    "'' ORDER BY individus.libredcd"),
     0, QStringLiteral("individus.libredcd")},
    {QStringLiteral("libreori"),
     QStringLiteral("SELECT individus.libreori From individus GROUP BY individus.libreori HAVING individus.libreori <> "
                    "'' ORDER BY individus.libreori"),
     0, QStringLiteral("individus.libreori")},
    {QStringLiteral("age"),
     QStringLiteral("SELECT individus.age From individus GROUP BY individus.age HAVING individus.age <> ' ' and "
                    "individus.age <> '0' ORDER BY individus.age"),
     0, QStringLiteral("individus.age")},
    {QStringLiteral("surnom"),
     QStringLiteral("SELECT individus.surnom From individus GROUP BY individus.surnom HAVING individus.surnom <> '' "
                    "ORDER BY individus.surnom"),
     0, QStringLiteral("individus.surnom")},
    {QStringLiteral("comind"),
     QStringLiteral("SELECT individus.comment From individus GROUP BY individus.comment HAVING individus.comment <> '' "
                    "ORDER BY individus.comment"),
     0, QStringLiteral("individus.comment")},
    {QStringLiteral("comact"),
     QStringLiteral("SELECT individus.ref, actes.comment FROM individus INNER JOIN actes ON individus.codacte = "
                    "actes.Clef Where actes.comment <>'' ORDER BY individus.ref"),
     1, QStringLiteral("actes.comment")},
    {QStringLiteral("qualite"),
     QStringLiteral("SELECT individus.qualite From individus GROUP BY individus.qualite HAVING individus.qualite <> '' "
                    "ORDER BY individus.qualite"),
     0, QStringLiteral("individus.qualite")},
    {QStringLiteral("notaire"),
     QStringLiteral("SELECT individus.ref, actes.notaire FROM individus INNER JOIN actes ON individus.codacte = "
                    "actes.Clef Where actes.notaire <>'' ORDER BY actes.notaire"),
     1, QStringLiteral("actes.notaire")},
    {QStringLiteral("notes"),
     QStringLiteral("SELECT individus.ref, actes.notes FROM individus INNER JOIN actes ON individus.codacte = "
                    "actes.Clef Where actes.notes <>'' ORDER BY actes.notes"),
     1, QStringLiteral("actes.notes")},
};

void decode_lieu(ModulePartage& m, qint64 code, LieuRevu& l) {
  l.code = code;
  if (code <= 0) return;
  Recordset& lx = *m.table_lieux;
  lx.setIndex(QStringLiteral("primarykey"));
  lx.seek(QStringLiteral("="), {Value(code)});
  if (lx.noMatch()) return;
  l.lieu_trouve = true;
  l.libelle_lieu = lx.text(QStringLiteral("libelle"));
  l.code_commune = lx.text(QStringLiteral("codeCom"));
  Recordset& cm = *m.table_commune;
  cm.seek(QStringLiteral("="), {Value(l.code_commune)});
  if (cm.noMatch()) return;
  l.commune_trouvee = true;
  l.libelle_commune = cm.text(QStringLiteral("libelle"));
  l.codedep = cm.text(QStringLiteral("codedep"));
}

// The libelle of the row of that key, or an empty text when the table lacks it.
QString libelle_de(Recordset& table, const Value& cle) {
  table.seek(QStringLiteral("="), {cle});
  return table.noMatch() ? QString() : table.text(QStringLiteral("libelle"));
}

}  // namespace

const std::vector<ModeRevue>& modes_revue() { return modes; }

const ModeRevue& mode_revue(ChampRevue champ) { return modes.at(static_cast<std::size_t>(champ)); }

const ModeRevue* mode_revue(const QString& champ) {
  for (const ModeRevue& m : modes)
    if (m.champ == champ) return &m;
  return nullptr;
}

namespace {

// The lists of the act's texts hold one item a person of an act, not one a value.
bool liste_par_personne(const ModeRevue& mode) { return mode.colonne_comparee.startsWith(QLatin1String("actes.")); }

// The column a list reads, without its table.
QString colonne_seule(const ModeRevue& mode) {
  return mode.colonne_comparee.mid(mode.colonne_comparee.indexOf(QLatin1Char('.')) + 1);
}

// The grouped lists, as "GROUP BY col HAVING col <> '' ORDER BY col" gives them: the engine groups
// the persons that bear a value with the column's own comparison (the rows without value left out
// before the sort, no call into the program a comparison), and the groups the program's comparison
// puts together are merged and put in French order here.
QStringList valeurs_groupees(Database& base, const ModeRevue& mode, const std::function<void()>& compte) {
  const QString c = colonne_seule(mode);
  QString sql = QStringLiteral("SELECT Min(%1 COLLATE BINARY), Count(*) FROM individus WHERE %1 <> ''");
  // The ages leave out one blank and "0" too.
  if (mode.champ == QLatin1String("age")) sql += QStringLiteral(" AND %1 <> ' ' AND %1 <> '0'");
  std::vector<TexteCompte> groupes;
  base.forEachRow((sql + QStringLiteral(" GROUP BY %1 COLLATE NOCASE")).arg(c), {}, [&](const std::vector<Value>& l) {
    compte();
    groupes.push_back({l[0].toString(), l[1].toLong()});
  });
  regroupeCommeGroupBy(groupes);
  QStringList r;
  r.reserve(static_cast<qsizetype>(groupes.size()));
  for (const TexteCompte& g : groupes) r << g.texte;
  return r;
}

// The lists of an act's text in the order of the text, as "... INNER JOIN actes ... ORDER BY
// actes.col" gives them: the acts that bear a text read with the number of their persons (through
// the persons' index of acts), each spelling put in French order once and listed once a person.
// Spellings that the order does not tell apart follow each other in binary order.
QStringList valeurs_par_personne(Database& base, const ModeRevue& mode, const std::function<void()>& compte) {
  const QString c = colonne_seule(mode);
  QHash<QString, qint64> personnes;
  base.forEachRowNative(
      QStringLiteral(
          "SELECT %1, (SELECT count(*) FROM individus WHERE individus.codacte = actes.clef) FROM actes WHERE %1 <> ''")
          .arg(c),
      {}, [&](const std::vector<Value>& l) {
        compte();
        if (const qint64 n = l[1].toLong(); n > 0) personnes[l[0].toString()] += n;
      });
  struct Texte {
    QByteArray cle, utf8;
    QString texte;
    qint64 nombre;
  };
  std::vector<Texte> textes;
  textes.reserve(static_cast<std::size_t>(personnes.size()));
  qint64 total = 0;
  for (auto it = personnes.cbegin(); it != personnes.cend(); ++it) {
    textes.push_back({cleOrderBy(it.key()), it.key().toUtf8(), it.key(), it.value()});
    total += it.value();
  }
  std::sort(textes.begin(), textes.end(), [](const Texte& a, const Texte& b) {
    if (const int k = a.cle.compare(b.cle); k != 0) return k < 0;
    return a.utf8 < b.utf8;
  });
  QStringList r;
  r.reserve(static_cast<qsizetype>(total));
  for (const Texte& t : textes)
    for (qint64 i = 0; i < t.nombre; ++i) r << t.texte;
  return r;
}

}  // namespace

QStringList valeurs_liste(Database& base, const ModeRevue& mode, Progression* p) {
  qint64 lues = 0;
  const std::function<void()> compte = [&] {
    if (p && ++lues % 1024 == 0 && p->message_voulu())
      p->message(vb::Str(lues) + QStringLiteral(" valeurs de la liste lues"));
  };
  if (mode.champ == QLatin1String("nom")) {
    // The surnames are counted by the base itself: their groups made into the fixed query's
    // groups and order (empty texts left out as its HAVING does).
    std::vector<TexteCompte> groupes = demarrage::noms_groupes(base);
    QStringList r;
    r.reserve(static_cast<qsizetype>(groupes.size()));
    for (TexteCompte& g : groupes)
      if (!g.texte.isEmpty()) r << std::move(g.texte);
    return r;
  }
  if (!liste_par_personne(mode)) return valeurs_groupees(base, mode, compte);
  if (mode.champ != QLatin1String("comact")) return valeurs_par_personne(base, mode, compte);
  // The acts' comments, in the order of their persons' refs: the fixed query.
  QStringList r;
  auto q = base.openQuery(mode.requete_liste);
  for (; !q->eof(); q->moveNext()) {
    compte();
    r << q->field(mode.colonne_listee).toString();
  }
  return r;
}

std::map<int, QByteArray> octets_illisibles(Database& base, const ModeRevue& mode, const QStringList& valeurs) {
  std::map<int, QByteArray> r;
  std::map<QString, std::vector<int>> items;  // by text, in list order
  for (int i = 0; i < valeurs.size(); ++i)
    if (valeurs[i].contains(QChar::ReplacementCharacter)) items[valeurs[i]].push_back(i);
  if (items.empty()) return r;
  // The stored values whose text reads otherwise than their bytes, by the text they show.
  const QString c = colonne_seule(mode);
  const QString table = liste_par_personne(mode) ? QStringLiteral("actes") : QStringLiteral("individus");
  std::map<QString, std::vector<QByteArray>> illisibles;
  base.forEachRawRow(QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %1 <> ''").arg(c, table), {},
                     [&](const Database::RawRow& l) {
                       const QByteArrayView o = l.utf8(0);
                       const QString t = QString::fromUtf8(o);
                       if (items.count(t) && t.toUtf8() != o) illisibles[t].push_back(o.toByteArray());
                     });
  for (auto& [t, octets] : illisibles) {
    std::sort(octets.begin(), octets.end());
    octets.erase(std::unique(octets.begin(), octets.end()), octets.end());
    const std::vector<int>& ou = items[t];
    for (size_t k = 0; k < ou.size() && k < octets.size(); ++k) r[ou[k]] = octets[k];
  }
  return r;
}

std::optional<Value> valeur_revue(Database& base, const ModeRevue& mode, const QString& ref) {
  std::optional<Value> v;
  base.forEachRow(QStringLiteral("SELECT ") + mode.colonne_comparee + QString::fromLatin1(jointure_detail) +
                      QStringLiteral("individus.ref = ?"),
                  {Value(ref)}, [&v](const std::vector<Value>& l) { v = l[0]; });
  return v;
}

QStringList valeurs_apres_changement(Database& base, const ModeRevue& mode, QStringList valeurs, const Value& avant,
                                     const Value& apres) {
  if (liste_par_personne(mode)) return valeurs_liste(base, mode);
  const QString& c = mode.colonne_comparee;
  for (const Value& v : {avant, apres}) {
    if (v.isNull()) continue;  // the persons without value are never listed
    // The group of the value as the list's grouping makes it: its first spelling, none when it is gone. The
    // surnames' from the base's counts, one row a spelling, rather than from every bearer's entry.
    Value premiere;
    if (mode.champ == QLatin1String("nom")) {
      const std::vector<TexteCompte> g = demarrage::noms_groupes(base, v.toString());
      if (!g.empty()) premiere = Value(g.front().texte);
    } else {
      premiere = base.scalar(QStringLiteral("SELECT Min(%1 COLLATE BINARY) FROM individus WHERE %1 = ?").arg(c), {v});
    }
    const QString t = v.toString();
    const auto it = std::lower_bound(valeurs.begin(), valeurs.end(), t,
                                     [](const QString& a, const QString& b) { return compareOrderBy(a, b) < 0; });
    const bool listee = it != valeurs.end() && compareOrderBy(*it, t) == 0;
    // What the list's query leaves out: the empty value, and for the ages one blank and "0".
    const QString p = premiere.toString();
    const bool gardee = !premiere.isNull() && !p.isEmpty() &&
                        !(mode.champ == QLatin1String("age") && (p == QLatin1String(" ") || p == QLatin1String("0")));
    if (listee && gardee)
      *it = p;
    else if (listee)
      valeurs.erase(it);
    else if (gardee)
      valeurs.insert(it, p);
  }
  return valeurs;
}

DetailRevue lit_detail(ModulePartage& m, const ModeRevue& mode, const QString& valeur, const QByteArray& octets) {
  DetailRevue d;
  // Only the first by name is read whole: a value may be borne by a whole parish. A value that is not
  // text is matched by its bytes, written in hexadecimal on both sides.
  const bool brut = !octets.isEmpty();
  // The bearers of one surname all tie in the order by surname, and the engine keeps the first
  // it meets among rows that tie: that row, without sorting every bearer of a common name.
  const bool meme_ordre =
      !brut && mode.colonne_comparee.compare(QLatin1String("individus.nom"), Qt::CaseInsensitive) == 0;
  QString condition = QString::fromLatin1(jointure_detail) +
                      (brut ? QStringLiteral("hex(") + mode.colonne_comparee + QStringLiteral(") = ?")
                            : mode.colonne_comparee + QStringLiteral(" = ?"));
  Params params = {brut ? Value(QString::fromLatin1(octets.toHex().toUpper())) : Value(valeur)};
  // A surname with a letter outside ASCII is compared with our own folding, which the index of
  // surnames cannot serve: its ASCII beginning bounds the index's range, as every spelling that folds
  // alike begins so (ASCII letters fold alike both ways, no other letter folds into ASCII).
  qsizetype ascii = 0;
  while (ascii < valeur.size() && valeur[ascii].unicode() < 0x80) ++ascii;
  if (meme_ordre && ascii > 0 && ascii < valeur.size()) {
    condition += QStringLiteral(" AND %1 >= ? COLLATE NOCASE AND %1 < ? COLLATE NOCASE").arg(mode.colonne_comparee);
    params.push_back(Value(valeur.left(ascii)));
    params.push_back(Value(finDePrefixeAscii(valeur.left(ascii))));
  }
  RecordsetPtr premier;
  if (meme_ordre) {
    d.nombre = m.base_en_cours->scalar(QStringLiteral("SELECT Count(*)") + condition, params).toLong();
    if (d.nombre == 0) return d;
    premier = m.base_en_cours->openQuery(
        QStringLiteral("SELECT TOP 1 ") + QString::fromLatin1(colonnes_detail) + condition, params);
  } else {
    // A field without index is a scan of every person (or act): the bearers are counted and the first by
    // name found in one walk, as ORDER BY would find it (names in French order, none first, the first met
    // among equals), and that person alone read whole.
    QString ref;
    bool nom_texte = false;  // the first's name is a text, in `utf8`; else a value, in `nom`
    QByteArray utf8;
    Value nom;
    m.base_en_cours->forEachRawRow(
        QStringLiteral("SELECT individus.ref, individus.Nom") + condition, params, [&](const Database::RawRow& l) {
          const bool texte = l.type(1) == Value::Type::Text;
          if (d.nombre++ > 0) {
            const int c = texte && nom_texte
                              ? compareOrderBy(l.utf8(1), QByteArrayView(utf8))
                              : compareOrderBy(l.value(1), nom_texte ? Value(QString::fromUtf8(utf8)) : nom);
            if (c >= 0) return;
          }
          ref = QString::fromUtf8(l.utf8(0));
          nom_texte = texte;
          utf8 = texte ? l.utf8(1).toByteArray() : QByteArray();
          nom = texte ? Value() : l.value(1);
        });
    if (d.nombre == 0) return d;
    premier = m.base_en_cours->openQuery(QStringLiteral("SELECT ") + QString::fromLatin1(colonnes_detail) +
                                             QString::fromLatin1(jointure_detail) + QStringLiteral("individus.ref = ?"),
                                         {Value(ref)});
  }
  Recordset& q = *premier;
  if (q.eof()) return DetailRevue{};  // gone between the two reads
  PersonneRevue p;
  auto t = [&q](const char* nom) { return q.text(QString::fromLatin1(nom)); };
  p.ref = t("ref");
  p.typacte = domaine::CleActe::de_reference(p.ref).type();
  p.libelle_typacte = libelle_de(*m.table_typacte, Value(p.typacte));
  const Value role = q.field(QStringLiteral("Typindiv"));
  p.typindiv = role.toString();
  p.libelle_typindiv = role.isNull() ? QString() : libelle_de(*m.table_typindiv, Value(role.toLong()));
  p.dateacte = t("Expr1");
  p.qualite = t("qualite");
  p.nom = t("Nom");
  p.prenom = t("Prenom");
  p.prenom1 = t("Prenom1");
  p.prenom2 = t("Prenom2");
  p.sexe = t("Sexe");
  p.surnom = t("surnom");
  p.defunt = t("defunt");
  p.majeur = t("majeur");
  p.age = t("age");
  p.veuvage = t("veuvage");
  p.metier = q.field(QStringLiteral("metier")).toLong();
  if (p.metier > 0) p.libelle_metier = libelle_de(*m.table_metier, Value(p.metier));
  p.parente = q.field(QStringLiteral("parente")).toLong();
  if (p.parente > 0) p.libelle_parente = libelle_de(*m.table_parente, Value(p.parente));
  const char* const codes[4] = {"domicile", "lieunais", "lieudeces", "origine"};
  const char* const libres[4] = {"libredom", "librenais", "libredcd", "libreori"};
  for (int i = 0; i < 4; ++i) {
    decode_lieu(m, q.field(QString::fromLatin1(codes[i])).toLong(), p.lieux[i]);
    p.libres[i] = t(libres[i]);
  }
  p.datenais = t("datenais");
  p.datedeces = t("datedeces");
  p.signatures = t("signatures");
  p.comment_individu = q.field(28).toString();
  p.comment_acte = q.field(29).toString();
  p.notaire = q.field(31).toString();
  p.notes = q.field(32).toString();
  d.premier = p;
  return d;
}

// ---------------------------------------------------------------------------------------------
// Saving one person.

bool code_valide(const QString& texte) {
  static const QRegularExpression entier(QStringLiteral("^ *-?[0-9]{1,9} *$"));
  return Trim(texte).isEmpty() || entier.match(texte).hasMatch();
}

qint64 code_saisi(const QString& texte) { return Trim(texte).isEmpty() ? 0 : Trim(texte).toLongLong(); }

QString enregistre_personne(ModulePartage& m, const PersonneSaisie& lue) {
  const saisie::PersonneTravail& p = lue.personne;
  const QString rien = QStringLiteral(" : rien n'a été enregistré!!");
  if (Trim(lue.ref).isEmpty()) return QStringLiteral("Aucun individu n'est affiché") + rien;
  const std::pair<const QString*, const char*> codes[] = {{&p.metier, "Métier"},     {&p.parente, "Parenté"},
                                                          {&p.domicile.code, "Dom"}, {&p.naissance.code, "Nais"},
                                                          {&p.deces.code, "Dcd"},    {&p.origine.code, "Ori"}};
  for (const auto& [texte, libelle] : codes)
    if (!code_valide(*texte))
      return QStringLiteral("Le code « ") + *texte + QStringLiteral(" » de la case ") + QString::fromUtf8(libelle) +
             QStringLiteral(" n'est pas un nombre") + rien;
  Recordset& ti = *m.table_individus;
  ti.seek(QStringLiteral("="), {Value(lue.ref)});
  if (ti.noMatch())
    return QStringLiteral("L'individu ") + lue.ref + QStringLiteral(" n'existe plus dans la base") + rien;
  const QString clef = domaine::CleActe::de_reference(lue.ref).clef;
  Recordset& ta = *m.table_actes;
  ta.seek(QStringLiteral("="), {Value(clef)});
  if (ta.noMatch()) return QStringLiteral("L'acte ") + clef + QStringLiteral(" n'existe plus dans la base") + rien;
  try {
    m.base_en_cours->runAtomically([&] {
      ti.seek(QStringLiteral("="), {Value(lue.ref)});
      ti.edit();
      const std::pair<const char*, Value> colonnes[] = {
          {"qualite", Value(p.qualite)},
          {"Nom", Value(p.nom)},
          {"Prenom", Value(p.prenom)},
          {"Prenom1", Value(p.prenom1)},
          {"Prenom2", Value(p.prenom2)},
          {"surnom", Value(p.surnom)},
          {"Sexe", Value(p.sexe)},
          {"age", Value(p.age)},
          {"majeur", Value(p.majeur)},
          {"defunt", Value(p.defunt.isEmpty() ? QStringLiteral("N") : p.defunt)},
          {"metier", Value(code_saisi(p.metier))},
          {"parente", Value(code_saisi(p.parente))},
          {"domicile", Value(code_saisi(p.domicile.code))},
          {"datenais", Value(p.datenais)},
          {"datedeces", Value(p.datedeces)},
          {"lieunais", Value(code_saisi(p.naissance.code))},
          {"lieudeces", Value(code_saisi(p.deces.code))},
          {"origine", Value(code_saisi(p.origine.code))},
          {"libredom", Value(p.domicile.libre)},
          {"librenais", Value(p.naissance.libre)},
          {"libredcd", Value(p.deces.libre)},
          {"libreori", Value(p.origine.libre)},
          {"comment", Value(p.comment)},
          {"veuvage", Value(p.veuvage)},
          {"signatures", Value(p.signatures)},
      };
      for (const auto& [nom, v] : colonnes) ti.setField(QString::fromLatin1(nom), v);
      ti.update();
      ta.seek(QStringLiteral("="), {Value(clef)});
      ta.edit();
      ta.setField(QStringLiteral("comment"), Value(lue.comment_acte));
      ta.setField(QStringLiteral("notes"), Value(lue.notes));
      ta.setField(QStringLiteral("notaire"), Value(lue.notaire));
      ta.update();
    });
  } catch (const DbError& e) {
    ti.cancelUpdate();
    ta.cancelUpdate();
    return DbError::beforeDetail(e.message(), QStringLiteral(" Rien n'a été enregistré!!"));
  }
  return QString();
}

// ---------------------------------------------------------------------------------------------
// Bulk replacement of one column's value.

QString nom_colonne(ColonneRemplacee colonne) {
  static const char* const noms[] = {"comment",  "libredom", "librenais", "libredcd",
                                     "libreori", "qualité",  "surnom",    "nom"};
  return QString::fromUtf8(noms[static_cast<int>(colonne)]);
}

namespace {
// Past this many bearers, a replacement is written with the pass's page cache.
constexpr qint64 kPersonnesPasse = 50000;
}  // namespace

qint64 remplace_valeur(ModulePartage& m, ColonneRemplacee colonne, const QString& valeur, const QString& nouvelle,
                       bool principaux, Progression* p, const QByteArray& octets) {
  static const char* const colonnes[] = {"comment",  "libredom", "librenais", "libredcd",
                                         "libreori", "qualite",  "surnom",    "Nom"};
  const QString nom = QString::fromLatin1(colonnes[static_cast<int>(colonne)]);
  // The persons the engine finds for the value: its comparison ignores case (and takes the index of
  // surnames). A value that is not text: its bytes, in hexadecimal on both sides.
  const bool brut = !octets.isEmpty();
  const Value hex(QString::fromLatin1((brut ? octets : valeur.toUtf8()).toHex().toUpper()));
  const QString trouves = (brut ? QStringLiteral(" WHERE hex(%1) = ?") : QStringLiteral(" WHERE %1 = ?")).arg(nom);
  const Params params = {brut ? hex : Value(valeur)};
  // The principal persons: the child, the deceased, the groom and the bride.
  QString qui;
  Params roles;
  if (principaux && colonne == ColonneRemplacee::Nom) {
    qui = QStringLiteral(" AND Typindiv IN (?, ?, ?, ?)");
    for (int role : {domaine::enfant, domaine::decede, domaine::epoux, domaine::epouse}) roles.push_back(Value(role));
  }
  qint64 n = 0;
  m.base_en_cours->runAtomically([&] {
    Params compte = params;
    compte.insert(compte.end(), roles.begin(), roles.end());
    const qint64 total =
        p ? m.base_en_cours->scalar(QStringLiteral("SELECT Count(*) FROM individus") + trouves + qui, compte).toLong()
          : 0;
    // A value borne by a large part of the base is written as a whole-base pass is, with its page cache;
    // the bearers of most values take fewer pages than giving the cache's memory back costs.
    std::optional<demarrage::CachePasse> cache;
    if (total > kPersonnesPasse) cache.emplace(*m.base_en_cours);
    // Of them, the exact equals (case and accents count; no value never matches), written by one
    // statement: the engine writes the rows, and the counts of surnames follow, without a statement a row.
    Params ecrits = {Value(nouvelle)};
    ecrits.insert(ecrits.end(), params.begin(), params.end());
    if (!brut) ecrits.push_back(hex);
    ecrits.insert(ecrits.end(), roles.begin(), roles.end());
    n = m.base_en_cours->execute(QStringLiteral("UPDATE individus SET %1 = ?").arg(nom) + trouves +
                                     (brut ? QString() : QStringLiteral(" AND hex(%1) = ?").arg(nom)) + qui,
                                 ecrits);
    if (p) p->message(ligne_progression(total, " enregistrements traités sur ", total, n));
  });
  return n;
}

// ---------------------------------------------------------------------------------------------
// Text rules and lookups of the window's controls.

QString jonction_libredom(const QString& commentaire) {
  for (const char* debut : {"diocèse", "commune", "paroisse", "même commune"})
    if (commentaire.startsWith(QString::fromUtf8(debut))) return QStringLiteral(", ");
  for (const char* debut : {"en cette paroisse", "présente paroisse"})
    if (commentaire.startsWith(QString::fromUtf8(debut))) return QStringLiteral(" ");
  return QString();
}

QString minuscules_sauf_quatrieme(const QString& texte) {
  if (texte.size() < 4) return LCase(texte);
  return LCase(Left(texte, 3)) + Mid(texte, 4, 1) + LCase(Mid(texte, 5));
}

}  // namespace revision
