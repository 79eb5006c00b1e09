#include "corrections/lieux.h"

#include <QHash>
#include <optional>
#include <vector>

#include "corrections/outils.h"
#include "demarrage/dates.h"
#include "demarrage/module.h"
#include "libelle/etat_composition.h"
#include "plateforme/donnees/database.h"
#include "plateforme/donnees/recordset.h"
#include "plateforme/texte/vb.h"
#include "revision/progression.h"

using namespace vb;

namespace corrections {

namespace {

// Keys are compared by the engine without regard to case.
QString pli(const QString& cle) { return UCase(cle); }

// The changes of one row, written in one edit; a text too long for its column stays as it was.
class Ecriture {
 public:
  Ecriture(Recordset& rs, QStringList& trop_longs, qint64& modifications)
      : rs_(rs), trop_longs_(trop_longs), modifications_(modifications) {}
  // False when the text would not fit.
  bool change(int position, const char* nom, int taille, const QString& cle, const QString& texte) {
    if (taille > 0 && texte.size() > taille) {
      trop_longs_ << cle + QStringLiteral(" ") + QString::fromLatin1(nom) + QStringLiteral(" : ") + texte;
      return false;
    }
    if (!ouverte_) rs_.edit();
    ouverte_ = true;
    rs_.setField(position, Value(texte));
    ++modifications_;
    return true;
  }
  void termine() {
    if (ouverte_) rs_.update();
    ouverte_ = false;
  }

 private:
  Recordset& rs_;
  QStringList& trop_longs_;
  qint64& modifications_;
  bool ouverte_ = false;
};

// A place name with its article: "à l'Isle", "au Mas", "aux Bordes", "à La Roche" where one is,
// " d'Isle", " du Mas", " des Bordes", " de La Roche" of which one is.
QString avec_article(const QString& nom, bool locatif) {
  const QString majuscules = UCase(nom);
  if (!majuscules.isEmpty() && QStringLiteral("AEIOUY").contains(majuscules.at(0)))
    return (locatif ? QStringLiteral("à l'") : QStringLiteral(" d'")) + nom;
  if (majuscules.startsWith(QLatin1String("LE ")))
    return (locatif ? QStringLiteral("au ") : QStringLiteral(" du ")) + Mid(nom, 4);
  if (majuscules.startsWith(QLatin1String("LES ")))
    return (locatif ? QStringLiteral("aux ") : QStringLiteral(" des ")) + Mid(nom, 5);
  return (locatif ? QStringLiteral("à ") : QStringLiteral(" de ")) + nom;
}

}  // namespace

QString termes_selon_date(const QString& texte, const Jour& jour, Borne borne) {
  QString t = texte;
  if (const int p = InStr(LCase(t), QStringLiteral("paroisse")); p > 0 && jour > dernier_jour_paroisses)
    t = Left(t, p - 1) + QStringLiteral("commune") + Mid(t, p + 8);
  const Jour limite = borne == Borne::date_acte ? premier_jour_republique : dernier_jour_paroisses;
  if (const int p = InStr(LCase(t), QStringLiteral("commune")); p > 0 && jour < limite)
    t = Left(t, p - 1) + QStringLiteral("paroisse") + Mid(t, p + 7);
  return t;
}

DatesBase::DatesBase(Database& base) {
  {
    auto q = base.openQuery(QStringLiteral("SELECT clef, dateacte FROM actes"));
    for (; !q->eof(); q->moveNext()) jours_actes_.insert(pli(q->field(0).toString()), lit_jour(q->field(1).toString()));
  }
  auto q = base.openQuery(QStringLiteral("SELECT datrep, datgreg FROM calrep"));
  for (; !q->eof(); q->moveNext()) {
    const QString code = pli(q->field(0).toString());
    if (!republicain_.contains(code)) republicain_.insert(code, q->field(1).toString());
  }
}

std::optional<Jour> DatesBase::jour_acte(const QString& codacte) const {
  const auto a = jours_actes_.constFind(pli(codacte));
  return a == jours_actes_.constEnd() ? std::nullopt : *a;
}

const QString* DatesBase::gregorien(const QString& code) const {
  const auto g = republicain_.constFind(pli(code));
  return g == republicain_.constEnd() ? nullptr : &*g;
}

void termes_personne(TextesDates& t, const std::optional<Jour>& jour_acte, const DatesBase& d) {
  auto mots = [](Texte& texte, const std::optional<Jour>& jour, Borne borne) {
    if (texte && jour) texte = termes_selon_date(*texte, *jour, borne);
  };
  // A birth or death date: a republican one becomes Gregorian; the day it gives, if any.
  auto date = [&](Texte& texte) -> std::optional<Jour> {
    if (!texte || texte->isEmpty() || !dates::date_valide(*texte)) return std::nullopt;
    const QString& s = *texte;
    if (!IsNumeric(Mid(s, 4, 2)) && !IsNumeric(Mid(s, 7, 2)))
      if (const QString* g = d.gregorien(Mid(s, 1, 2) + Mid(s, 4, 2) + Mid(s, 7, 4))) texte = *g;
    return lit_jour(*texte);
  };
  mots(t.libredom, jour_acte, Borne::date_acte);
  const std::optional<Jour> naissance = date(t.datenais);
  mots(t.librenais, naissance, Borne::date_personne);
  const std::optional<Jour> deces = date(t.datedeces);
  mots(t.libredcd, deces, Borne::date_personne);
  mots(t.libreori, jour_acte, Borne::date_acte);
  mots(t.comment, jour_acte, Borne::date_acte);
}

BilanTermes vericom(ModulePartage& m, revision::Progression& p, bool individus) {
  BilanTermes b;
  Database& base = *m.base_en_cours;
  if (individus)
    p.ouvre(QStringLiteral("Vérification des termes paroisse et commune en fonction des dates dans individus"),
            QString());
  const std::vector<FieldDef> ci = base.fields(QStringLiteral("individus"));
  const std::vector<FieldDef> ca = base.fields(QStringLiteral("actes"));
  QStringList trop_longs;
  en_une_etape(m, b, QStringLiteral("La vérification des termes paroisse et commune n'a pas été faite"), [&] {
    if (individus) {
      const DatesBase dates_base(base);
      enum : int { REF, CODACTE, LIBREDOM, DATENAIS, LIBRENAIS, DATEDECES, LIBREDCD, LIBREORI, COMMENT };
      static const char* const noms[] = {"ref",       "codacte",  "libredom", "datenais", "librenais",
                                         "datedeces", "libredcd", "libreori", "comment"};
      int tailles[COMMENT + 1];
      for (int i = 0; i <= COMMENT; ++i) tailles[i] = taille_colonne(ci, noms[i]);
      const qint64 total = base.scalar(QStringLiteral("SELECT Count(*) FROM individus")).toLong();
      const QString sur = QStringLiteral(" enregistrements vérifiés sur ") + Str(total);
      auto q = base.openQuery(
          QStringLiteral("SELECT ref, codacte, libredom, datenais, librenais, datedeces, libredcd, libreori, comment "
                         "FROM individus"));
      qint64 compteur = 0;
      for (; !q->eof(); q->moveNext()) {
        const auto lu = [&](int i) { return texte_lu(q->field(i)); };
        const TextesDates avant{lu(LIBREDOM), lu(DATENAIS), lu(LIBRENAIS), lu(DATEDECES),
                                lu(LIBREDCD), lu(LIBREORI), lu(COMMENT)};
        TextesDates apres = avant;
        termes_personne(apres, dates_base.jour_acte(q->field(CODACTE).toString()), dates_base);
        const std::pair<int, const Texte TextesDates::*> champs[] = {
            {LIBREDOM, &TextesDates::libredom},   {DATENAIS, &TextesDates::datenais},
            {LIBRENAIS, &TextesDates::librenais}, {DATEDECES, &TextesDates::datedeces},
            {LIBREDCD, &TextesDates::libredcd},   {LIBREORI, &TextesDates::libreori},
            {COMMENT, &TextesDates::comment}};
        Ecriture e(*q, trop_longs, b.modifications);
        const QString ref = q->field(REF).toString();
        for (const auto& [i, champ] : champs)
          if (apres.*champ != avant.*champ) e.change(i, noms[i], tailles[i], ref, *(apres.*champ));
        e.termine();
        ++compteur;
        p.message(Str(compteur) + sur);
      }
    }

    p.ouvre(QStringLiteral("Vérification des termes paroisse et commune en fonction des dates dans les actes"),
            QString());
    const qint64 total_actes = base.scalar(QStringLiteral("SELECT Count(*) FROM actes")).toLong();
    const QString sur_actes = QStringLiteral(" enregistrements vérifiés sur ") + Str(total_actes);
    auto r = base.openQuery(QStringLiteral("SELECT clef, dateacte, notes, comment FROM actes"));
    const int t_notes = taille_colonne(ca, "notes"), t_comment_acte = taille_colonne(ca, "comment");
    qint64 compteur = 0;
    for (; !r->eof(); r->moveNext()) {
      const std::optional<Jour> jour = lit_jour(r->field(1).toString());
      if (jour) {
        const QString clef = r->field(0).toString();
        Ecriture e(*r, trop_longs, b.modifications);
        for (const auto& [position, nom, t] :
             {std::tuple{2, "notes", t_notes}, std::tuple{3, "comment", t_comment_acte}}) {
          const Value v = r->field(position);
          if (v.isNull()) continue;
          const QString avant = v.toString();
          const QString apres = termes_selon_date(avant, *jour, Borne::date_acte);
          if (apres != avant) e.change(position, nom, t, clef, apres);
        }
        e.termine();
      }
      ++compteur;
      p.message(Str(compteur) + sur_actes);
    }
  });
  if (b.fait) b.trop_longs = trop_longs;
  for (const char* nom : {"table_individus", "individus_par_nom", "noms_distincts", "table_actes", "actes_par_clef"})
    m.reouvre(QString::fromLatin1(nom));
  p.ferme();
  return b;
}

QString misenforme_lieu(ModulePartage& m, const QString& lieu, const QString& code_commune, const QString& clef) {
  QString& phrase = m.etat<libelle::EtatComposition>().phrase_lieu_en_cours;
  phrase = avec_article(Trim(lieu), true);
  if (Trim(code_commune).isEmpty()) return phrase;

  Database& base = *m.base_en_cours;
  {
    auto a = base.openQuery(QStringLiteral("SELECT dateacte FROM actes WHERE clef = ?"), {Value(clef)});
    if (!a->eof())
      if (const std::optional<bool> avant = avant_republique(a->field(0).toString()))
        phrase += *avant ? QStringLiteral(", paroisse") : QStringLiteral(", commune");
  }
  auto c = base.openQuery(QStringLiteral("SELECT libelle FROM commune WHERE code = ?"), {Value(code_commune)});
  if (c->eof()) return phrase;
  phrase += avec_article(Trim(c->field(0).toString()), false);
  return phrase;
}

}  // namespace corrections
