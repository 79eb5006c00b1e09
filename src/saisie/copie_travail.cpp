#include "saisie/copie_travail.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <algorithm>
#include <limits>
#include <tuple>
#include <utility>
#include <vector>

#include "demarrage/dates.h"
#include "demarrage/domaine.h"
#include "demarrage/tables_actes.h"
#include "plateforme/donnees/database.h"
#include "plateforme/donnees/recordset.h"
#include "plateforme/texte/vb.h"
#include "saisie/numerotation.h"

using namespace vb;

namespace saisie {

bool personne_tapee(PersonneTravail ouverte, PersonneTravail lue) {
  for (PersonneTravail* p : {&ouverte, &lue}) {
    p->ref.clear();
    p->clef.clear();
    p->role.clear();
    p->prenom.clear();
  }
  return ouverte != lue;
}

namespace {

Value nombre(const QString& t) {
  bool ok = false;
  const qint64 n = Trim(t).toLongLong(&ok);
  return ok ? Value(n) : Value(qint64(0));
}

// A row of an act or of a person: its columns by name, with their values.
using Ligne = std::vector<std::pair<QString, Value>>;

// The one way a row of an act or of a person is written, into the working tables as into the stored ones:
// into the current row of `table` or, `nouvelle`, a new one; each column by its name (another program may
// have rebuilt a table in another order, or added a column), one the table lacks left out.
void ecrit_ligne(Recordset& table, bool nouvelle, const Ligne& ligne) {
  if (nouvelle)
    table.addNew();
  else
    table.edit();
  for (const auto& [colonne, valeur] : ligne)
    if (table.hasField(colonne)) table.setField(colonne, valeur);
  table.update();
}

// The current row of `de`, every column.
Ligne ligne_de(const Recordset& de) {
  Ligne l;
  l.reserve(static_cast<size_t>(de.fieldCount()));
  for (int c = 0; c < de.fieldCount(); ++c) l.emplace_back(de.fieldName(c), de.field(c));
  return l;
}

// The header as the window writes it.
Ligne ligne_acte(const SourcesSaisie& s, const ActeTravail& x) {
  const int j = static_cast<int>(nombre(x.jev).toLong());
  Ligne l = {
      {QStringLiteral("clef"), Value(x.clef)},
      {QStringLiteral("comacte"), Value(x.comacte)},
      {QStringLiteral("typeacte"), Value(x.typeacte)},
      {QStringLiteral("annee"), Value(x.annee)},
      {QStringLiteral("numero"), nombre(x.numero)},
      {QStringLiteral("dateacte"), Value(x.dateacte)},
      {QStringLiteral("heureacte"), Value(x.heureacte)},
      {QStringLiteral("jev"), nombre(x.jev)},
      {QStringLiteral("cejour"),
       Value(x.cejour && (j == 0 || j == 999999) ? QStringLiteral("O") : QStringLiteral("N"))},
      {QStringLiteral("dateven"), Value(x.dateven)},
      {QStringLiteral("heureven"), Value(x.heureven)},
      {QStringLiteral("datecomp"), Value(Left(dates::compose_date_complete(s.base.get(), nullptr, x.dateacte), 100))},
      {QStringLiteral("lieueven"), Value(x.lieueven)},
      {QStringLiteral("notaire"), Value(x.notaire)},
      {QStringLiteral("notes"), Value(x.notes)},
      {QStringLiteral("comment"), Value(x.comment)},
      {QStringLiteral("photo"), Value(x.photo)},
  };
  if (x.actif == QLatin1String("P")) l.emplace_back(QStringLiteral("actif"), Value(x.actif));
  return l;
}

// A person as the window writes it.
Ligne ligne_personne(const PersonneTravail& x) {
  Ligne l = {{QStringLiteral("ref"), Value(x.ref)},
             {QStringLiteral("codacte"), Value(x.clef)},
             {QStringLiteral("typindiv"), nombre(x.role)},
             {QStringLiteral("qualite"), Value(x.qualite)},
             {QStringLiteral("nom"), Value(x.nom)},
             {QStringLiteral("prenom"), Value(x.prenom)},
             {QStringLiteral("prenom1"), Value(x.prenom1)},
             {QStringLiteral("prenom2"), Value(x.prenom2)},
             {QStringLiteral("surnom"), Value(x.surnom)},
             {QStringLiteral("sexe"), Value(x.sexe)},
             {QStringLiteral("age"), Value(x.age)},
             {QStringLiteral("majeur"), Value(x.majeur)},
             {QStringLiteral("defunt"), Value(x.defunt)},
             {QStringLiteral("metier"), nombre(x.metier)},
             {QStringLiteral("datenais"), Value(x.datenais)},
             {QStringLiteral("datedeces"), Value(x.datedeces)},
             {QStringLiteral("parente"), nombre(x.parente)},
             {QStringLiteral("veuvage"), Value(x.veuvage)},
             {QStringLiteral("signatures"), Value(x.signatures)},
             {QStringLiteral("comment"), Value(x.comment)}};
  // A place is its code or, when not blank, its free text.
  for (const auto& [code, libre, lieu] :
       {std::tuple{"domicile", "libredom", &x.domicile}, std::tuple{"lieunais", "librenais", &x.naissance},
        std::tuple{"lieudeces", "libredcd", &x.deces}, std::tuple{"origine", "libreori", &x.origine}}) {
    const bool texte = !Trim(lieu->libre).isEmpty();
    l.emplace_back(QString::fromLatin1(code), texte ? Value(qint64(0)) : nombre(lieu->code));
    l.emplace_back(QString::fromLatin1(libre), Value(texte ? lieu->libre : QString()));
  }
  return l;
}

Rangee rangee(const Ligne& l) {
  Rangee r;
  for (const auto& [colonne, valeur] : l) r[colonne.toLower()] = valeur;
  return r;
}

Rangee rangee_de(const Recordset& de) { return rangee(ligne_de(de)); }

Value de(const Rangee& r, const QString& colonne) {
  const auto it = r.find(colonne);
  return it == r.end() ? Value() : it->second;
}

bool numerique(const Value& v) {
  return v.type() == Value::Type::Integer || v.type() == Value::Type::Double || v.type() == Value::Type::Boolean;
}

// Two values the same as the program reads them: a Null and an empty text alike, and beside a number, a
// number's text and an empty value (0) alike.
bool meme(const Value& a, const Value& b) {
  if (numerique(a) || numerique(b)) {
    const auto lu = [](const Value& v) -> std::optional<double> {
      if (v.isEmpty()) return 0.0;
      if (v.isNumeric()) return v.toDouble();
      return std::nullopt;
    };
    const auto x = lu(a), y = lu(b);
    if (x && y) return *x == *y;
  }
  return a.toString() == b.toString();
}

// The columns a key decides.
bool de_la_cle(const QString& colonne) {
  return colonne == QLatin1String("clef") || colonne == QLatin1String("ref") || colonne == QLatin1String("codacte") ||
         colonne == QLatin1String("typindiv");
}

// The act's text and weight, composed for the mother base from the rest: the window never writes them.
bool composee(const QString& colonne) {
  return colonne == QLatin1String("libacte") || colonne == QLatin1String("valeuradh");
}

// Whether the window's `valeur` written over the stored one changes it: an empty text and a Null alike, and where
// the window writes a number, a Null and 0 alike, as `meme` reads them. Otherwise the window's own form counts.
bool ecriture_change(const Value& valeur, const Value& stockee) {
  if (valeur.isEmpty() && stockee.isEmpty()) return false;
  if (numerique(valeur)) return !meme(valeur, stockee);
  return !(valeur == stockee);
}

QString nom_de(const Rangee& personne) {
  return Trim(de(personne, QStringLiteral("prenom")).toString() + QStringLiteral(" ") +
              de(personne, QStringLiteral("nom")).toString());
}

// A person's row under the act `clef`, in the place of `role` (as a reference writes it).
Ligne sous_la_cle(Ligne l, const QString& clef, const QString& role) {
  for (auto& [colonne, valeur] : l) {
    if (colonne.compare(QLatin1String("ref"), Qt::CaseInsensitive) == 0)
      valeur = Value(clef + role);
    else if (colonne.compare(QLatin1String("codacte"), Qt::CaseInsensitive) == 0)
      valeur = Value(clef);
    else if (colonne.compare(QLatin1String("typindiv"), Qt::CaseInsensitive) == 0)
      valeur = Value(role.toLongLong());
  }
  return l;
}

// A role as `typindiv` names it ("Père de l'enfant"); its number when the table lacks it.
QString role_nomme(Database& base, int role) {
  const Value v = base.scalar(QStringLiteral("SELECT libelle FROM typindiv WHERE code = ?"), {Value(role)});
  return v.isEmpty() ? QString::number(role) : Trim(v.toString());
}

// What another program changed in the act `lu` the window read, now `stocke`, each change named.
std::vector<ChangementAutre> changements(const ActeLu& lu, const ActeLu& stocke) {
  std::vector<ChangementAutre> r;
  using Genre = ChangementAutre::Genre;
  const auto valeurs = [&](const Rangee& avant, const Rangee& apres, const QString& ref, const QString& personne) {
    Rangee colonnes = avant;
    colonnes.insert(apres.begin(), apres.end());
    for (const auto& [colonne, v] : colonnes)
      if (!de_la_cle(colonne) && !composee(colonne) && !meme(de(avant, colonne), de(apres, colonne)))
        r.push_back({Genre::valeur, ref, personne, colonne});
  };
  valeurs(lu.acte, stocke.acte, QString(), QString());
  for (const auto& [ref, avant] : lu.personnes) {
    const auto apres = stocke.personnes.find(ref);
    if (apres == stocke.personnes.end())
      r.push_back({Genre::personne_retiree, ref, nom_de(avant), QString()});
    else
      valeurs(avant, apres->second, ref, nom_de(apres->second));
  }
  for (const auto& [ref, apres] : stocke.personnes)
    if (!lu.personnes.count(ref)) r.push_back({Genre::personne_ajoutee, ref, nom_de(apres), QString()});
  return r;
}

// A row as what was read keeps it: its columns and values, of their kinds (text, whole number, number, yes/no).
QString en_texte(const Rangee& r) {
  QJsonObject o;
  for (const auto& [colonne, v] : r) {
    switch (v.type()) {
      case Value::Type::Null:
        o.insert(colonne, QJsonValue(QJsonValue::Null));
        break;
      case Value::Type::Text:
        o.insert(colonne, v.toString());
        break;
      case Value::Type::Integer:
        o.insert(colonne, QJsonValue(v.toLong()));
        break;
      case Value::Type::Double:
        o.insert(colonne, v.toDouble());
        break;
      case Value::Type::Boolean:
        o.insert(colonne, v.toBool());
        break;
    }
  }
  return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

QJsonObject objet_de(const QString& texte) { return QJsonDocument::fromJson(texte.toUtf8()).object(); }

Rangee rangee_de_texte(const QString& texte) {
  Rangee r;
  const QJsonObject o = objet_de(texte);
  for (auto it = o.begin(); it != o.end(); ++it) {
    const QJsonValue v = it.value();
    Value x;
    if (v.isString()) {
      x = Value(v.toString());
    } else if (v.isBool()) {
      x = Value(v.toBool());
    } else if (v.isDouble()) {
      constexpr qint64 aucun = std::numeric_limits<qint64>::min();
      const qint64 n = v.toInteger(aucun);
      x = n != aucun ? Value(n) : Value(v.toDouble());
    }
    r[it.key()] = std::move(x);
  }
  return r;
}

}  // namespace

void CopieTravail::ecrit_acte(const ActeTravail& x) {
  Recordset& a = *s_.transactes;
  a.moveFirst();
  // The working tables hold one act: its row is written over.
  ecrit_ligne(a, a.eof(), ligne_acte(s_, x));
}

bool CopieTravail::extraction_partielle() {
  s_.technique->seek(QStringLiteral("="), {Value(QStringLiteral("verifacte"))});
  return !s_.technique->noMatch() && Len(s_.technique->text(QStringLiteral("libelle"))) == 9;
}

void CopieTravail::note_verification() {
  s_.technique->seek(QStringLiteral("="), {Value(QStringLiteral("verifacte"))});
  if (!s_.technique->noMatch()) {
    s_.technique->edit();
    s_.technique->setField(QStringLiteral("libelle"), Value(QStringLiteral("O")));
    s_.technique->update();
  } else {
    s_.base->execute(QStringLiteral("INSERT INTO Technique (code, libelle, obs) VALUES (?, ?, ?)"),
                     {Value(QStringLiteral("verifacte")), Value(QStringLiteral("O")),
                      Value(QStringLiteral("O = Il existe des actes pointés pour vérification"))});
  }
}

void CopieTravail::ecrit_personne(const PersonneTravail& x) {
  Recordset& p = *s_.transindividus;
  p.seek(QStringLiteral("="), {Value(x.ref)});
  ecrit_ligne(p, p.noMatch(), ligne_personne(x));
}

bool CopieTravail::personne_existe(const QString& ref) {
  s_.transindividus->seek(QStringLiteral("="), {Value(ref)});
  return !s_.transindividus->noMatch();
}

void CopieTravail::efface_personne(const QString& ref, const QString& stockee) {
  s_.base->execute(QStringLiteral("DELETE * FROM transindividus WHERE ref = ?"), {Value(ref)});
  if (!stockee.isEmpty()) s_.base->execute(QStringLiteral("DELETE * FROM individus WHERE ref = ?"), {Value(stockee)});
}

std::optional<ActeTravail> CopieTravail::lit_acte() {
  Recordset& t = *s_.transactes;
  if (t.bof() && t.eof()) return std::nullopt;
  t.moveFirst();
  if (t.eof()) return std::nullopt;
  ActeTravail a;
  a.clef = t.text(QStringLiteral("clef"));
  a.comacte = t.text(QStringLiteral("comacte"));
  a.typeacte = t.text(QStringLiteral("typeacte"));
  a.annee = t.text(QStringLiteral("annee"));
  a.numero = t.text(QStringLiteral("numero"));
  a.dateacte = t.text(QStringLiteral("dateacte"));
  a.heureacte = t.text(QStringLiteral("heureacte"));
  const Value jev = t.field(QStringLiteral("jev"));
  a.jev = jev.isNull() ? QString() : jev.toString();
  a.cejour = t.text(QStringLiteral("cejour")) == QLatin1String("O");
  a.dateven = t.field(QStringLiteral("dateven")).toString();
  a.heureven = t.text(QStringLiteral("heureven"));
  a.datecomp = t.text(QStringLiteral("datecomp"));
  a.lieueven = t.text(QStringLiteral("lieueven"));
  a.notaire = t.text(QStringLiteral("notaire"));
  a.notes = t.text(QStringLiteral("notes"));
  a.comment = t.text(QStringLiteral("comment"));
  a.photo = t.text(QStringLiteral("photo"));
  a.actif = t.text(QStringLiteral("actif"));
  if (Len(a.dateven) == 8) {
    a.dateven =
        Mid(a.dateven, 1, 2) + QStringLiteral("/") + Mid(a.dateven, 3, 2) + QStringLiteral("/") + Mid(a.dateven, 5, 4);
    s_.base->execute(QStringLiteral("UPDATE transactes SET dateven = ? WHERE clef = ?"),
                     {Value(a.dateven), Value(a.clef)});
  }
  return a;
}

void CopieTravail::charge(const QString& clef) {
  Database& base = *s_.base;
  base.execute(
      QStringLiteral("INSERT INTO transactes ( Clef, comacte, typeacte, Annee, Numero, dateacte, heureacte, jev, "
                     "cejour, dateven, heureven, datecomp, lieueven, notaire, Notes, releveurs,comment,photo,Actif ) "
                     "SELECT actes.Clef, actes.comacte, actes.typeacte, actes.Annee, actes.Numero, actes.dateacte, "
                     "actes.heureacte, actes.jev, actes.cejour, actes.dateven, actes.heureven, actes.datecomp, "
                     "actes.lieueven, actes.notaire, actes.Notes, actes.releveurs,actes.comment,actes.photo,"
                     "actes.actif From actes WHERE actes.Clef= ?"),
      {Value(clef)});
  base.execute(
      QStringLiteral("INSERT INTO transindividus (ref, codacte, Typindiv, qualite, Nom, Prenom, Prenom1, Prenom2, "
                     "surnom, Sexe, age, majeur, defunt, metier, domicile, libredom, datenais, lieunais, librenais, "
                     "datedeces, lieudeces, libredcd, origine, libreori, parente, veuvage, signatures, comment) "
                     "SELECT individus.ref, individus.codacte, individus.Typindiv, individus.qualite, individus.Nom, "
                     "individus.Prenom, individus.Prenom1, individus.Prenom2, individus.surnom, individus.Sexe, "
                     "individus.age, individus.majeur, individus.defunt, individus.metier, individus.domicile, "
                     "individus.libredom, individus.datenais, individus.lieunais, individus.librenais, "
                     "individus.datedeces, individus.lieudeces, individus.libredcd, individus.origine, "
                     "individus.libreori, individus.parente, individus.veuvage, individus.signatures, "
                     "individus.comment From individus WHERE individus.codacte= ?"),
      {Value(clef)});
}

bool CopieTravail::range(QStringList* anciens, QStringList* nouveaux) {
  Recordset& t = *s_.transactes;
  t.moveFirst();
  if (t.eof()) return false;
  const QString clef = t.text(QStringLiteral("clef"));
  Recordset& a = *s_.actes;
  a.seek(QStringLiteral("="), {Value(clef)});
  // Every column as the working row holds it: the text of the act is composed for the mother base by its
  // export, never stored from the window.
  ecrit_ligne(a, a.noMatch(), ligne_de(t));
  auto p = s_.base->openQuery(QStringLiteral("SELECT * FROM transindividus"));
  Recordset& i = *s_.individus;
  for (; !p->eof(); p->moveNext()) {
    i.seek(QStringLiteral("="), {p->field(QStringLiteral("ref"))});
    if (nouveaux) *nouveaux << p->text(QStringLiteral("nom"));
    if (anciens && !i.noMatch()) *anciens << i.text(QStringLiteral("nom"));
    ecrit_ligne(i, i.noMatch(), ligne_de(*p));
  }
  return true;
}

void CopieTravail::vide() { demarrage::vide_tables_travail(*s_.base); }

// One row for what was read of the act ("a"), of each person ("p", by reference), for what the window showed of
// them ("m", "n"), and one ("c") naming the act read (none: a new act) and the working copy it goes with.
void CopieTravail::garde_lu(const std::optional<ActeLu>& lu, const QString& travail) {
  Database& base = *s_.base;
  demarrage::tient_table_lue(base);
  base.execute(QStringLiteral("DELETE * FROM translu"));
  const QString sql = QStringLiteral("INSERT INTO translu (quoi, ref, ligne) VALUES (?, ?, ?)");
  QJsonObject etat;
  etat.insert(QStringLiteral("lu"), lu ? QJsonValue(lu->clef) : QJsonValue(QJsonValue::Null));
  etat.insert(QStringLiteral("travail"), travail);
  etat.insert(QStringLiteral("repris"), lu && lu->repris);
  base.execute(sql, {Value(QStringLiteral("c")), Value(QString()),
                     Value(QString::fromUtf8(QJsonDocument(etat).toJson(QJsonDocument::Compact)))});
  if (!lu) return;
  const auto ecrit = [&](const char* quoi, const QString& ref, const Rangee& r) {
    base.execute(sql, {Value(QString::fromLatin1(quoi)), Value(ref), Value(en_texte(r))});
  };
  ecrit("a", QString(), lu->acte);
  for (const auto& [ref, r] : lu->personnes) ecrit("p", ref, r);
  if (lu->entete_montre) ecrit("m", QString(), *lu->entete_montre);
  for (const auto& [ref, r] : lu->personnes_montrees) ecrit("n", ref, r);
}

bool CopieTravail::lit_lu(std::optional<ActeLu>& lu, const QString& travail) {
  Database& base = *s_.base;
  if (!base.hasTable(demarrage::table_lue)) return false;
  std::optional<QJsonObject> etat;
  ActeLu l;
  base.forEachRow(QStringLiteral("SELECT quoi, ref, ligne FROM translu"), {}, [&](const std::vector<Value>& v) {
    const QString quoi = v[0].toString(), ref = v[1].toString(), ligne = v[2].toString();
    if (quoi == QLatin1String("c"))
      etat = objet_de(ligne);
    else if (quoi == QLatin1String("a"))
      l.acte = rangee_de_texte(ligne);
    else if (quoi == QLatin1String("p"))
      l.personnes[ref] = rangee_de_texte(ligne);
    else if (quoi == QLatin1String("m"))
      l.entete_montre = rangee_de_texte(ligne);
    else if (quoi == QLatin1String("n"))
      l.personnes_montrees[ref] = rangee_de_texte(ligne);
  });
  // Kept for another working copy (what an earlier version left beside its own): nothing is known of this one.
  if (!etat || etat->value(QStringLiteral("travail")).toString() != travail) return false;
  if (etat->value(QStringLiteral("lu")).isNull()) {
    lu.reset();
    return true;
  }
  l.clef = etat->value(QStringLiteral("lu")).toString();
  l.repris = etat->value(QStringLiteral("repris")).toBool();
  lu = std::move(l);
  return true;
}

std::optional<ActeLu> CopieTravail::lit_stocke(const QString& clef) {
  Recordset& a = *s_.actes;
  a.seek(QStringLiteral("="), {Value(clef)});
  if (a.noMatch()) return std::nullopt;
  ActeLu lu;
  lu.clef = clef;
  lu.acte = rangee_de(a);
  auto p = s_.base->openQuery(QStringLiteral("SELECT * FROM individus WHERE codacte = ?"), {Value(clef)});
  for (; !p->eof(); p->moveNext()) {
    Rangee r = rangee_de(*p);
    lu.personnes[de(r, QStringLiteral("ref")).toString()] = std::move(r);
  }
  return lu;
}

Rangee CopieTravail::rangee_acte(const ActeTravail& a) { return rangee(ligne_acte(s_, a)); }

Rangee CopieTravail::rangee_personne(const PersonneTravail& p) { return rangee(ligne_personne(p)); }

void CopieTravail::suit_cle(const QString& clef) {
  auto rs = s_.base->openQuery(QStringLiteral("SELECT * FROM transindividus"));
  for (; !rs->eof(); rs->moveNext()) {
    const QString ancien = rs->text(QStringLiteral("ref"));
    rs->edit();
    rs->setField(QStringLiteral("ref"), Value(clef + Mid(ancien, domaine::CleActe::longueur + 1)));
    rs->setField(QStringLiteral("codacte"), Value(clef));
    rs->update();
  }
}

namespace {

// The places the working copy's persons hold, as their references write them.
QStringList roles_de_la_copie(Database& base) {
  QStringList roles;
  base.forEachRow(QStringLiteral("SELECT ref FROM transindividus"), {},
                  [&](const std::vector<Value>& l) { roles << domaine::CleActe::role_ecrit(l[0].toString()); });
  return roles;
}

}  // namespace

struct CopieTravail::Ecritures {
  struct Personne {
    QString ref;  // under the key read
    Ligne ligne;
    bool nouvelle = false;
    bool remplace = false;  // another program's person at that place goes first
  };
  Ligne acte;
  std::vector<Personne> personnes;
  std::vector<TemoinDeplace> temoins;
};

bool CopieTravail::cle_libre(Rangement& r, QStringList roles, bool* numeros_pris) {
  Database& base = *s_.base;
  roles << roles_de_la_copie(base);
  const auto prise = [&](const QString& clef) {
    if (!base.scalar(QStringLiteral("SELECT clef FROM actes WHERE clef = ?"), {Value(clef)}).isNull() ||
        !base.scalar(QStringLiteral("SELECT ref FROM individus WHERE codacte = ?"), {Value(clef)}).isNull())
      return true;
    for (const QString& role : roles)
      if (!base.scalar(QStringLiteral("SELECT ref FROM individus WHERE ref = ?"), {Value(clef + role)}).isNull())
        return true;
    return false;
  };
  if (!prise(r.clef)) return true;
  const QString prefixe = domaine::CleActe{r.clef}.prefixe();
  int n = NumerotationActes(base).numero_libre(prefixe);
  while (n != 0 && prise(domaine::CleActe::de(prefixe, n).clef)) n = n < 9999 ? n + 1 : 0;
  if (n == 0) {
    if (numeros_pris) *numeros_pris = true;
    return false;
  }
  r.clef_prise = r.clef;
  r.clef = domaine::CleActe::de(prefixe, n).clef;
  base.execute(QStringLiteral("UPDATE transactes SET clef = ?, numero = ?"), {Value(r.clef), Value(n)});
  suit_cle(r.clef);
  return true;
}

std::optional<Rangement> CopieTravail::range_nouveau(Rangement r, bool* numeros_pris) {
  if (!cle_libre(r, {}, numeros_pris)) return std::nullopt;
  r.ecrit = range(&r.anciens, &r.nouveaux);
  return r;
}

bool CopieTravail::juge_montre(const ActeLu& lu, const ActeLu& stocke, const QuestionsRangement& q,
                               const std::vector<QString>& a_la_cle, Ecritures& e) {
  Database& base = *s_.base;
  const QString& clef = lu.clef;
  // A value another program did not change since the window read it takes the window's, as the window holds it;
  // one it changed stays, unless the user changed it too (against what the window showed) and keeps theirs.
  const auto changee = [](const QString& colonne, const Value& valeur, const Rangee* montree, const Rangee& lue) {
    return !meme(valeur, montree && montree->count(colonne) ? montree->at(colonne) : de(lue, colonne));
  };
  const auto a_ecrire = [&](const Rangee& fenetre, const Rangee* montree, const Rangee& lue, const Rangee& maintenant,
                            const QString& ref, const QString& personne) {
    Ligne l;
    for (const auto& [colonne, valeur] : fenetre) {
      if (de_la_cle(colonne) || composee(colonne)) continue;
      const Value autre = de(maintenant, colonne);
      if (meme(autre, de(lue, colonne)) || std::find(a_la_cle.begin(), a_la_cle.end(), colonne) != a_la_cle.end()) {
        // The window's forms of what it derives (the event's date, "ce jour", the date in words) are written where
        // the stored act lacks them; nothing is where the stored value reads the same: a look at an act stored as
        // the window stores it writes nothing.
        if (ecriture_change(valeur, autre)) l.emplace_back(colonne, valeur);
      } else if (changee(colonne, valeur, montree, lue) && !meme(valeur, autre) &&
                 q.garde_fenetre({clef, ref, personne, colonne, autre, valeur, {}, {}})) {
        l.emplace_back(colonne, valeur);
      }
    }
    return l;
  };
  const auto tapee = [&](const Rangee& fenetre, const Rangee* montree, const Rangee& lue) {
    for (const auto& [colonne, valeur] : fenetre)
      if (!de_la_cle(colonne) && !composee(colonne) && changee(colonne, valeur, montree, lue)) return true;
    return false;
  };
  Recordset& t = *s_.transactes;
  t.moveFirst();
  e.acte = a_ecrire(rangee_de(t), lu.entete_montre ? &*lu.entete_montre : nullptr, lu.acte, stocke.acte, QString(),
                    QString());

  // The roles of the working copy, and those given here: a witness moves only to a place free of both.
  QStringList roles = roles_de_la_copie(base);
  Recordset& i = *s_.individus;
  const auto place_libre = [&](int n) {
    const QString role = QString::number(domaine::role_temoin(n));
    if (roles.contains(role)) return false;
    i.seek(QStringLiteral("="), {Value(clef + role)});
    return i.noMatch();
  };
  auto p = base.openQuery(QStringLiteral("SELECT * FROM transindividus"));
  for (; !p->eof(); p->moveNext()) {
    const Rangee fenetre = rangee_de(*p);
    const QString role = domaine::CleActe::role_ecrit(de(fenetre, QStringLiteral("ref")).toString());
    const QString ref = clef + role;
    const QString nom = nom_de(fenetre);
    const auto lue = lu.personnes.find(ref);
    const auto vue = lu.personnes_montrees.find(ref);
    const Rangee* montree = vue != lu.personnes_montrees.end() ? &vue->second : nullptr;
    i.seek(QStringLiteral("="), {Value(ref)});
    const std::optional<Rangee> maintenant = i.noMatch() ? std::nullopt : std::optional<Rangee>(rangee_de(i));
    if (lue == lu.personnes.end() && maintenant) {
      // Added by the user where another program put a person of its own since: two persons, never one row of both.
      // A witness goes to the next witness free, after its own number, else before it.
      const int numero = role.toInt();
      if (domaine::est_temoin(numero)) {
        const int sien = domaine::numero_temoin(numero);
        int n = 0;
        for (int k = 1; k < domaine::nombre_temoins && n == 0; ++k)
          if (const int m = (sien - 1 + k) % domaine::nombre_temoins + 1; place_libre(m)) n = m;
        if (n != 0) {
          const QString place = QString::number(domaine::role_temoin(n));
          roles << place;
          e.personnes.push_back({clef + place, sous_la_cle(ligne_de(*p), clef, place), true, false});
          e.temoins.push_back({nom, nom_de(*maintenant), sien, n});
          continue;
        }
      }
      // Any other place holds one person: the user's whole, or the other's kept and the act left unstored.
      if (!q.garde_fenetre(
              {clef, ref, nom, QString(), Value(), Value(), nom_de(*maintenant), role_nomme(base, numero)}))
        return false;
      e.personnes.push_back({ref, sous_la_cle(ligne_de(*p), clef, role), true, true});
      continue;
    }
    if (!maintenant) {
      // New, or removed by another program since it was read: stored again when the user changed it and keeps it.
      if (lue != lu.personnes.end() && (!tapee(fenetre, montree, lue->second) ||
                                        !q.garde_fenetre({clef, ref, nom, QString(), Value(), Value(), {}, {}})))
        continue;
      e.personnes.push_back({ref, sous_la_cle(ligne_de(*p), clef, role), true, false});
      continue;
    }
    Ligne l = a_ecrire(fenetre, montree, lue->second, *maintenant, ref, nom);
    if (!l.empty()) e.personnes.push_back({ref, std::move(l), false, false});
  }
  p->close();
  return true;
}

void CopieTravail::ecrit_montre(const ActeLu& lu, const ActeLu& stocke, const Ecritures& e, Rangement& r) {
  r.temoins_deplaces = e.temoins;
  if (e.acte.empty() && e.personnes.empty()) return;
  // Something changed: the composed text no longer says the act, unless another program wrote it since.
  Ligne entete = e.acte;
  for (const QString& c : {QStringLiteral("libacte"), QStringLiteral("valeuradh")})
    if (const Value v = de(stocke.acte, c); !v.isEmpty() && meme(v, de(lu.acte, c))) entete.emplace_back(c, Value());
  if (!entete.empty()) {
    s_.actes->seek(QStringLiteral("="), {Value(lu.clef)});
    ecrit_ligne(*s_.actes, false, entete);
  }
  Recordset& i = *s_.individus;
  for (const Ecritures::Personne& p : e.personnes) {
    i.seek(QStringLiteral("="), {Value(p.ref)});
    for (const auto& [colonne, valeur] : p.ligne)
      if (colonne.compare(QLatin1String("nom"), Qt::CaseInsensitive) == 0) {
        if (!i.noMatch()) r.anciens << i.text(QStringLiteral("nom"));
        r.nouveaux << valeur.toString();
      }
    // The other program's person leaves the place whole: none of its values stays with the user's.
    if (p.remplace) s_.base->execute(QStringLiteral("DELETE * FROM individus WHERE ref = ?"), {Value(p.ref)});
    ecrit_ligne(i, p.nouvelle, p.ligne);
  }
  r.ecrit = true;
}

std::optional<Rangement> CopieTravail::range_montre(const ActeLu& lu, const ActeLu& stocke, const QuestionsRangement& q,
                                                    Rangement r) {
  Ecritures e;
  if (!juge_montre(lu, stocke, q, {}, e)) return std::nullopt;
  ecrit_montre(lu, stocke, e, r);
  return r;
}

std::optional<Rangement> CopieTravail::range_deplace(const ActeLu& lu, const ActeLu& stocke,
                                                     const QuestionsRangement& q, Rangement r, bool* numeros_pris) {
  // What another program changed since the act was read goes with it: named first.
  if (const std::vector<ChangementAutre> c = changements(lu, stocke); !c.empty() && !q.deplace(lu.clef, r.clef, c))
    return std::nullopt;
  // The new key free of other programs' rows, the persons the act takes along counted.
  QStringList roles;
  for (const auto& [ref, personne] : stocke.personnes) roles << domaine::CleActe::role_ecrit(ref);
  if (!cle_libre(r, roles, numeros_pris)) return std::nullopt;
  // Judged where it was read, the parts of its new key (and the date that gives them) the window's, then moved
  // with every person under it.
  Ecritures e;
  if (!juge_montre(lu, stocke, q,
                   {QStringLiteral("comacte"), QStringLiteral("typeacte"), QStringLiteral("annee"),
                    QStringLiteral("numero"), QStringLiteral("dateacte")},
                   e))
    return std::nullopt;
  ecrit_montre(lu, stocke, e, r);
  Database& base = *s_.base;
  base.execute(QStringLiteral("UPDATE actes SET clef = ? WHERE clef = ?"), {Value(r.clef), Value(lu.clef)});
  QStringList refs;
  base.forEachRow(QStringLiteral("SELECT ref FROM individus WHERE codacte = ?"), {Value(lu.clef)},
                  [&](const std::vector<Value>& l) { refs << l[0].toString(); });
  for (const QString& ref : refs)
    base.execute(QStringLiteral("UPDATE individus SET ref = ?, codacte = ? WHERE ref = ?"),
                 {Value(r.clef + domaine::CleActe::role_ecrit(ref)), Value(r.clef), Value(ref)});
  r.ecrit = true;
  return r;
}

std::optional<Rangement> CopieTravail::range_selon(const ActeLu* lu, const QuestionsRangement& q, bool* numeros_pris) {
  if (numeros_pris) *numeros_pris = false;
  Recordset& t = *s_.transactes;
  t.moveFirst();
  if (t.eof()) return std::nullopt;
  Rangement r;
  r.clef = t.text(QStringLiteral("clef"));
  // A new act: its key, and the references its persons take under it, free of any other program's rows.
  if (!lu) return range_nouveau(std::move(r), numeros_pris);
  const std::optional<ActeLu> stocke = lit_stocke(lu->clef);
  if (!stocke) {
    if (!q.range_absent(lu->clef)) return std::nullopt;
    if (lu->clef != r.clef) return range_nouveau(std::move(r), numeros_pris);
    r.ecrit = range(&r.anciens, &r.nouveaux);
    return r;
  }
  if (lu->clef != r.clef) return range_deplace(*lu, *stocke, q, std::move(r), numeros_pris);
  return range_montre(*lu, *stocke, q, std::move(r));
}

std::vector<ChangementAutre> CopieTravail::changements_depuis(const ActeLu& lu) {
  const std::optional<ActeLu> stocke = lit_stocke(lu.clef);
  return stocke ? changements(lu, *stocke) : std::vector<ChangementAutre>();
}

}  // namespace saisie
