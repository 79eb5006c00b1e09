#include "saisie/copie_travail.h"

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

}  // namespace

void CopieTravail::ecrit_acte(const ActeTravail& x) {
  Recordset& a = *s_.transactes;
  a.moveFirst();
  if (!a.eof())
    a.edit();
  else
    a.addNew();
  const int j = static_cast<int>(nombre(x.jev).toLong());
  a.setField(QStringLiteral("clef"), Value(x.clef));
  a.setField(QStringLiteral("comacte"), Value(x.comacte));
  a.setField(QStringLiteral("typeacte"), Value(x.typeacte));
  a.setField(QStringLiteral("annee"), Value(x.annee));
  a.setField(QStringLiteral("numero"), nombre(x.numero));
  a.setField(QStringLiteral("dateacte"), Value(x.dateacte));
  a.setField(QStringLiteral("heureacte"), Value(x.heureacte));
  a.setField(QStringLiteral("jev"), nombre(x.jev));
  a.setField(QStringLiteral("cejour"),
             Value(x.cejour && (j == 0 || j == 999999) ? QStringLiteral("O") : QStringLiteral("N")));
  a.setField(QStringLiteral("dateven"), Value(x.dateven));
  a.setField(QStringLiteral("heureven"), Value(x.heureven));
  a.setField(QStringLiteral("datecomp"), Value(Left(dates::compose_date_complete(s_.base.get(), &a, x.dateacte), 100)));
  a.setField(QStringLiteral("lieueven"), Value(x.lieueven));
  a.setField(QStringLiteral("notaire"), Value(x.notaire));
  a.setField(QStringLiteral("notes"), Value(x.notes));
  a.setField(QStringLiteral("comment"), Value(x.comment));
  a.setField(QStringLiteral("photo"), Value(x.photo));
  if (x.actif == QLatin1String("P")) a.setField(QStringLiteral("actif"), Value(x.actif));
  a.update();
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
  if (p.noMatch())
    p.addNew();
  else
    p.edit();
  p.setField(QStringLiteral("ref"), Value(x.ref));
  p.setField(QStringLiteral("codacte"), Value(x.clef));
  p.setField(QStringLiteral("typindiv"), nombre(x.role));
  auto lieu = [&p](const QString& code_col, const QString& libre_col, const LieuTravail& l) {
    if (!Trim(l.libre).isEmpty()) {
      p.setField(code_col, Value(qint64(0)));
      p.setField(libre_col, Value(l.libre));
    } else {
      p.setField(code_col, nombre(l.code));
      p.setField(libre_col, Value(QString()));
    }
  };
  p.setField(QStringLiteral("qualite"), Value(x.qualite));
  p.setField(QStringLiteral("nom"), Value(x.nom));
  p.setField(QStringLiteral("prenom"), Value(x.prenom));
  p.setField(QStringLiteral("prenom1"), Value(x.prenom1));
  p.setField(QStringLiteral("prenom2"), Value(x.prenom2));
  p.setField(QStringLiteral("surnom"), Value(x.surnom));
  p.setField(QStringLiteral("sexe"), Value(x.sexe));
  p.setField(QStringLiteral("age"), Value(x.age));
  p.setField(QStringLiteral("majeur"), Value(x.majeur));
  p.setField(QStringLiteral("defunt"), Value(x.defunt));
  p.setField(QStringLiteral("metier"), nombre(x.metier));
  lieu(QStringLiteral("domicile"), QStringLiteral("libredom"), x.domicile);
  p.setField(QStringLiteral("datenais"), Value(x.datenais));
  lieu(QStringLiteral("lieunais"), QStringLiteral("librenais"), x.naissance);
  p.setField(QStringLiteral("datedeces"), Value(x.datedeces));
  lieu(QStringLiteral("lieudeces"), QStringLiteral("libredcd"), x.deces);
  lieu(QStringLiteral("origine"), QStringLiteral("libreori"), x.origine);
  p.setField(QStringLiteral("parente"), nombre(x.parente));
  p.setField(QStringLiteral("veuvage"), Value(x.veuvage));
  p.setField(QStringLiteral("signatures"), Value(x.signatures));
  p.setField(QStringLiteral("comment"), Value(x.comment));
  p.update();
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

namespace {

// The current row of `de` into the row being written of `vers`, column by column by name; a column
// `vers` lacks is left out.
void copie_par_nom(const Recordset& de, Recordset& vers) {
  for (int c = 0; c < de.fieldCount(); ++c)
    if (const QString nom = de.fieldName(c); vers.hasField(nom)) vers.setField(nom, de.field(c));
}

}  // namespace

bool CopieTravail::range(QStringList* anciens, QStringList* nouveaux, bool* nouvel_acte) {
  Recordset& t = *s_.transactes;
  t.moveFirst();
  if (t.eof()) return false;
  const QString clef = t.text(QStringLiteral("clef"));
  Recordset& a = *s_.actes;
  a.seek(QStringLiteral("="), {Value(clef)});
  if (nouvel_acte) *nouvel_acte = a.noMatch();
  if (a.noMatch())
    a.addNew();
  else
    a.edit();
  // Every column as the working row holds it, by its name (another program may have rebuilt either
  // table in another order, or added a column): the text of the act is composed for the mother base by
  // its export, never stored from the window.
  copie_par_nom(t, a);
  a.update();
  auto p = s_.base->openQuery(QStringLiteral("SELECT * FROM transindividus"));
  Recordset& i = *s_.individus;
  for (; !p->eof(); p->moveNext()) {
    i.seek(QStringLiteral("="), {p->field(QStringLiteral("ref"))});
    if (nouveaux) *nouveaux << p->text(QStringLiteral("nom"));
    if (i.noMatch()) {
      i.addNew();
    } else {
      if (anciens) *anciens << i.text(QStringLiteral("nom"));
      i.edit();
    }
    copie_par_nom(*p, i);
    i.update();
  }
  return true;
}

void CopieTravail::vide() { demarrage::vide_tables_travail(*s_.base); }

}  // namespace saisie
