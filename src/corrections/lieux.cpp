/*
 * Brings the words "paroisse" and "commune" in the free texts into line with the dates, and
 * composes the phrase that names a place. vericom loads the act days and the republican calendar
 * into a DatesBase, then runs through the persons and after them the acts. Each person goes
 * through termes_personne, which picks the day that governs each text and leaves the wording to
 * termes_selon_date; the acts call the latter directly. Ecriture collects the columns that changed
 * and writes them row by row, all within one step on the base. misenforme_lieu stands apart and
 * leaves its phrase in the shared EtatComposition.
 */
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
#include "revision/passe.h"
#include "revision/progression.h"

using namespace vb;

namespace corrections {

namespace {

// Keys are compared by the engine without regard to case.
QString pli(const QString& cle) { return UCase(cle); }

// The changes of one row, written together by its rowid; a text too long for its column stays as it was.
class Ecriture {
 public:
  // The list and the counter belong to the caller and must outlive this object. vericom passes the
  // same two to its writer for persons and its writer for acts, so the totals cover both tables.
  Ecriture(Database& base, const QString& table, QStringList& trop_longs, qint64& modifications)
      : base_(base), table_(table), trop_longs_(trop_longs), modifications_(modifications) {}
  // False when the text would not fit.
  bool change(const char* nom, int taille, const QString& cle, const QString& texte) {
    // A size of 0 switches the check off. With a size of 50, a text of 50 characters passes and
    // one of 51 is listed with its key and column, neither written nor counted.
    if (taille > 0 && texte.size() > taille) {
      trop_longs_ << cle + QStringLiteral(" ") + QString::fromLatin1(nom) + QStringLiteral(" : ") + texte;
      return false;
    }
    // Only queued: nothing reaches the base before termine. The counter therefore counts columns,
    // not rows.
    colonnes_.emplace_back(QString::fromLatin1(nom), Value(texte));
    ++modifications_;
    return true;
  }
  // Ends a row. Without the clear, the next row would also receive the columns of this one. It is
  // called for rows with nothing queued too, so ecrit_colonnes has to accept an empty list.
  void termine(const Value& rowid) {
    revision::ecrit_colonnes(base_, table_, rowid, colonnes_);
    colonnes_.clear();
  }

 private:
  Database& base_;
  QString table_;
  QStringList& trop_longs_;
  qint64& modifications_;
  revision::Colonnes colonnes_;
};

// A place name with its article: "à l'Isle", "au Mas", "aux Bordes", "à La Roche" where one is,
// " d'Isle", " du Mas", " des Bordes", " de La Roche" of which one is.
QString avec_article(const QString& nom, bool locatif) {
  // The tests use the capitals, but the result is cut from nom and keeps its own case. An accented
  // first letter is not in the list: "Évaux" gives "à Évaux".
  const QString majuscules = UCase(nom);
  if (!majuscules.isEmpty() && QStringLiteral("AEIOUY").contains(majuscules.at(0)))
    return (locatif ? QStringLiteral("à l'") : QStringLiteral(" d'")) + nom;
  // The blank is part of the test, so "Lepaud" stays whole. Mid counts from 1: in "Le Mas" the
  // name proper starts at 4, in "Les Bordes" at 5.
  if (majuscules.startsWith(QLatin1String("LE ")))
    return (locatif ? QStringLiteral("au ") : QStringLiteral(" du ")) + Mid(nom, 4);
  if (majuscules.startsWith(QLatin1String("LES ")))
    return (locatif ? QStringLiteral("aux ") : QStringLiteral(" des ")) + Mid(nom, 5);
  return (locatif ? QStringLiteral("à ") : QStringLiteral(" de ")) + nom;
}

}  // namespace

// Changes at most the first occurrence of each word. The word is found in a lower-case copy and
// cut out of the text itself, so capitals elsewhere survive but the new word is in lower case:
// "Paroisse de Limoges" becomes "commune de Limoges" for a late enough day.
QString termes_selon_date(const QString& texte, const Jour& jour, Borne borne) {
  QString t = texte;
  if (const int p = InStr(LCase(t), QStringLiteral("paroisse")); p > 0 && jour > dernier_jour_paroisses)
    t = Left(t, p - 1) + QStringLiteral("commune") + Mid(t, p + 8);
  // For a person's own date both tests use dernier_jour_paroisses, one strictly after and one
  // strictly before. That day itself changes nothing, and the second test can't undo the first.
  const Jour limite = borne == Borne::date_acte ? premier_jour_republique : dernier_jour_paroisses;
  if (const int p = InStr(LCase(t), QStringLiteral("commune")); p > 0 && jour < limite)
    t = Left(t, p - 1) + QStringLiteral("paroisse") + Mid(t, p + 7);
  return t;
}

// Reads both tables once, so that the pass over the persons needs no query per row. Keys are
// folded on the way in and must be folded again at each look-up.
DatesBase::DatesBase(Database& base) {
  base.forEachRow(QStringLiteral("SELECT clef, dateacte FROM actes"), {}, [this](const std::vector<Value>& l) {
    jours_actes_.insert(pli(l[0].toString()), lit_jour(l[1].toString()));
  });
  base.forEachRow(QStringLiteral("SELECT datrep, datgreg FROM calrep"), {}, [this](const std::vector<Value>& l) {
    const QString code = pli(l[0].toString());
    // The first row of a code wins; a plain insert would let a later duplicate replace it.
    if (!republicain_.contains(code)) republicain_.insert(code, l[1].toString());
  });
}

// An unknown act and an act whose date can't be read both give nothing, and the texts that depend
// on it are then left alone.
std::optional<Jour> DatesBase::jour_acte(const QString& codacte) const {
  const auto a = jours_actes_.constFind(pli(codacte));
  return a == jours_actes_.constEnd() ? std::nullopt : *a;
}

// Points into the hash, so it is valid only as long as this DatesBase lives; null for an unknown
// code.
const QString* DatesBase::gregorien(const QString& code) const {
  const auto g = republicain_.constFind(pli(code));
  return g == republicain_.constEnd() ? nullptr : &*g;
}

// The act's day governs libredom, libreori and comment; librenais follows the birth date and
// libredcd the death date. Each of these dates is converted before its text is judged, since the
// day comes from the converted value. A Null text stays Null.
void termes_personne(TextesDates& t, const std::optional<Jour>& jour_acte, const DatesBase& d) {
  auto mots = [](Texte& texte, const std::optional<Jour>& jour, Borne borne) {
    if (texte && jour) texte = termes_selon_date(*texte, *jour, borne);
  };
  // A birth or death date: a republican one becomes Gregorian; the day it gives, if any.
  auto date = [&](Texte& texte) -> std::optional<Jour> {
    if (!texte || texte->isEmpty() || !dates::date_valide(*texte)) return std::nullopt;
    const QString& s = *texte;
    // Republican when neither characters 4-5 nor 7-8 are numeric. The code drops the separators at
    // 3 and 6: "03/AB/CDEF" is looked up as "03ABCDEF". A code missing from the calendar leaves
    // the date as it was.
    if (!IsNumeric(Mid(s, 4, 2)) && !IsNumeric(Mid(s, 7, 2)))
      if (const QString* g = d.gregorien(Mid(s, 1, 2) + Mid(s, 4, 2) + Mid(s, 7, 4))) texte = *g;
    // Reads texte again, not an earlier copy, so that a date just converted gives its Gregorian
    // day.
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

// With individus false only the acts are checked; they are checked in both cases.
BilanTermes vericom(ModulePartage& m, revision::Progression& p, bool individus) {
  BilanTermes b;
  Database& base = *m.base_en_cours;
  if (individus)
    p.ouvre(QStringLiteral("Vérification des termes paroisse et commune en fonction des dates dans individus"),
            QString());
  const std::vector<FieldDef> ci = base.fields(QStringLiteral("individus"));
  const std::vector<FieldDef> ca = base.fields(QStringLiteral("actes"));
  QStringList trop_longs;
  // Persons and acts share this one step, so the failure text stands for both.
  revision::etape(
      *m.base_en_cours, QStringLiteral("La vérification des termes paroisse et commune n'a pas été faite"), [&] {
        if (individus) {
          // Needed for the persons only: an act has its date in its own row.
          const DatesBase dates_base(base);
          // These numbers index noms, tailles and the columns of the SELECT alike, so the three
          // orders must agree. COMMENT is 8 and must stay last: the rowid is read at COMMENT + 1,
          // that is 9.
          enum : int { REF, CODACTE, LIBREDOM, DATENAIS, LIBRENAIS, DATEDECES, LIBREDCD, LIBREORI, COMMENT };
          static const char* const noms[] = {"ref",       "codacte",  "libredom", "datenais", "librenais",
                                             "datedeces", "libredcd", "libreori", "comment"};
          int tailles[COMMENT + 1];
          for (int i = 0; i <= COMMENT; ++i) tailles[i] = taille_colonne(ci, noms[i]);
          const qint64 total = base.scalar(QStringLiteral("SELECT Count(*) FROM individus")).toLong();
          const QString sur = QStringLiteral(" enregistrements vérifiés sur ") + Str(total);
          Ecriture e(base, QStringLiteral("individus"), trop_longs, b.modifications);
          qint64 compteur = 0;
          base.forEachRow(
              QStringLiteral(
                  "SELECT ref, codacte, libredom, datenais, librenais, datedeces, libredcd, libreori, comment, "
                  "rowid FROM individus"),
              {}, [&](const std::vector<Value>& q) {
                const auto lu = [&](int i) { return texte_lu(q[i]); };
                // Filled by position: the order must be that of the members of TextesDates.
                const TextesDates avant{lu(LIBREDOM), lu(DATENAIS), lu(LIBRENAIS), lu(DATEDECES),
                                        lu(LIBREDCD), lu(LIBREORI), lu(COMMENT)};
                TextesDates apres = avant;
                termes_personne(apres, dates_base.jour_acte(q[CODACTE].toString()), dates_base);
                const std::pair<int, const Texte TextesDates::*> champs[] = {
                    {LIBREDOM, &TextesDates::libredom},   {DATENAIS, &TextesDates::datenais},
                    {LIBRENAIS, &TextesDates::librenais}, {DATEDECES, &TextesDates::datedeces},
                    {LIBREDCD, &TextesDates::libredcd},   {LIBREORI, &TextesDates::libreori},
                    {COMMENT, &TextesDates::comment}};
                const QString ref = q[REF].toString();
                // Dereferencing is sound here because termes_personne never sets or clears a field
                // that was Null: one that differs holds a text.
                for (const auto& [i, champ] : champs)
                  if (apres.*champ != avant.*champ) e.change(noms[i], tailles[i], ref, *(apres.*champ));
                e.termine(q[COMMENT + 1]);
                ++compteur;
                // The last row is reported whatever message_voulu says, so the count shown ends on
                // the total.
                if (compteur == total || p.message_voulu()) p.message(Str(compteur) + sur);
              });
        }

        p.ouvre(QStringLiteral("Vérification des termes paroisse et commune en fonction des dates dans les actes"),
                QString());
        const qint64 total_actes = base.scalar(QStringLiteral("SELECT Count(*) FROM actes")).toLong();
        const QString sur_actes = QStringLiteral(" enregistrements vérifiés sur ") + Str(total_actes);
        const int t_notes = taille_colonne(ca, "notes"), t_comment_acte = taille_colonne(ca, "comment");
        Ecriture e(base, QStringLiteral("actes"), trop_longs, b.modifications);
        qint64 compteur = 0;
        base.forEachRow(QStringLiteral("SELECT clef, dateacte, notes, comment, rowid FROM actes"), {},
                        [&](const std::vector<Value>& r) {
                          const std::optional<Jour> jour = lit_jour(r[1].toString());
                          // An act without a readable day is left as it is, but still counted
                          // below so that the count reaches the total.
                          if (jour) {
                            const QString clef = r[0].toString();
                            // 2 and 3 are the places of notes and comment in the SELECT above; the
                            // rowid follows at 4.
                            for (const auto& [position, nom, t] :
                                 {std::tuple{2, "notes", t_notes}, std::tuple{3, "comment", t_comment_acte}}) {
                              const Value& v = r[position];
                              if (v.isNull()) continue;
                              const QString avant = v.toString();
                              const QString apres = termes_selon_date(avant, *jour, Borne::date_acte);
                              if (apres != avant) e.change(nom, t, clef, apres);
                            }
                            e.termine(r[4]);
                          }
                          ++compteur;
                          if (compteur == total_actes || p.message_voulu()) p.message(Str(compteur) + sur_actes);
                        });
      });
  b.trop_longs = trop_longs;
  p.ferme();
  return b;
}

// phrase is a reference into the shared state: each call replaces the phrase of the one before,
// and each early return leaves there what has been built so far. "Le Mas" in Limoges, for an act
// before the Republic, gives "au Mas, paroisse de Limoges"; with no act found it gives "au Mas de
// Limoges".
QString misenforme_lieu(ModulePartage& m, const QString& lieu, const QString& code_commune, const QString& clef) {
  QString& phrase = m.etat<libelle::EtatComposition>().phrase_lieu_en_cours;
  phrase = avec_article(Trim(lieu), true);
  if (Trim(code_commune).isEmpty()) return phrase;

  Database& base = *m.base_en_cours;
  {
    // The inner block releases this query before the next one is opened. An unreadable date adds
    // neither word.
    auto a = base.openQuery(QStringLiteral("SELECT dateacte FROM actes WHERE clef = ?"), {Value(clef)});
    if (!a->eof())
      if (const std::optional<bool> avant = avant_republique(a->field(0).toString()))
        phrase += *avant ? QStringLiteral(", paroisse") : QStringLiteral(", commune");
  }
  auto c = base.openQuery(QStringLiteral("SELECT libelle FROM commune WHERE code = ?"), {Value(code_commune)});
  if (c->eof()) return phrase;
  // This form begins with its own blank, so it is joined on directly.
  phrase += avec_article(Trim(c->field(0).toString()), false);
  return phrase;
}

}  // namespace corrections
