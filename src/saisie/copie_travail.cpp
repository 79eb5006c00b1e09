#include "saisie/copie_travail.h"

#include <tuple>
#include <utility>
#include <vector>

#include "demarrage/dates.h"
#include "demarrage/tables_actes.h"
#include "plateforme/donnees/database.h"
#include "plateforme/donnees/recordset.h"
#include "plateforme/texte/vb.h"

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

}  // namespace

void CopieTravail::ecrit_acte(const ActeTravail& x) {
  Recordset& a = *s_.transactes;
  a.moveFirst();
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
      {QStringLiteral("datecomp"), Value(Left(dates::compose_date_complete(s_.base.get(), nullptr, x.dateacte), 100))},
      {QStringLiteral("lieueven"), Value(x.lieueven)},
      {QStringLiteral("notaire"), Value(x.notaire)},
      {QStringLiteral("notes"), Value(x.notes)},
      {QStringLiteral("comment"), Value(x.comment)},
      {QStringLiteral("photo"), Value(x.photo)},
  };
  if (x.actif == QLatin1String("P")) l.emplace_back(QStringLiteral("actif"), Value(x.actif));
  // The working tables hold one act: its row is written over.
  ecrit_ligne(a, a.eof(), l);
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
  ecrit_ligne(p, p.noMatch(), l);
}

bool CopieTravail::personne_existe(const QString& ref) {
  s_.transindividus->seek(QStringLiteral("="), {Value(ref)});
  return !s_.transindividus->noMatch();
}

void CopieTravail::efface_personne(const QString& ref) {
  s_.base->execute(QStringLiteral("DELETE * FROM transindividus WHERE ref = ?"), {Value(ref)});
  s_.base->execute(QStringLiteral("DELETE * FROM individus WHERE ref = ?"), {Value(ref)});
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

}  // namespace saisie
