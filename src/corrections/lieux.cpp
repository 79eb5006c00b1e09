#include "corrections/lieux.h"

#include <QHash>
#include <algorithm>
#include <optional>
#include <vector>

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

int taille(const std::vector<FieldDef>& champs, const char* nom) {
  for (const FieldDef& f : champs)
    if (f.name.compare(QLatin1String(nom), Qt::CaseInsensitive) == 0) return f.size;
  return 0;
}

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

bool commence_par_voyelle(const QString& majuscules) {
  return !majuscules.isEmpty() && QStringLiteral("AEIOUY").contains(majuscules.at(0));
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

BilanTermes vericom(ModulePartage& m, revision::Progression& p) {
  BilanTermes b;
  Database& base = *m.base_en_cours;
  p.ouvre(QStringLiteral("Vérification des termes paroisse et commune en fonction des dates dans individus"),
          QString());
  const std::vector<FieldDef> ci = base.fields(QStringLiteral("individus"));
  const std::vector<FieldDef> ca = base.fields(QStringLiteral("actes"));
  QStringList trop_longs;
  QString validite = m.validite;
  try {
    base.runAtomically([&] {
      // The acts' days and the republican calendar, read once.
      QHash<QString, std::optional<Jour>> jours_actes;
      {
        auto q = base.openQuery(QStringLiteral("SELECT clef, dateacte FROM actes"));
        for (; !q->eof(); q->moveNext())
          jours_actes.insert(pli(q->field(0).toString()), lit_jour(q->field(1).toString()));
      }
      QHash<QString, QString> calendrier;
      {
        auto q = base.openQuery(QStringLiteral("SELECT datrep, datgreg FROM calrep"));
        for (; !q->eof(); q->moveNext()) {
          const QString code = pli(q->field(0).toString());
          if (!calendrier.contains(code)) calendrier.insert(code, q->field(1).toString());
        }
      }

      enum : int { REF, CODACTE, LIBREDOM, DATENAIS, LIBRENAIS, DATEDECES, LIBREDCD, LIBREORI, COMMENT };
      const qint64 total = base.scalar(QStringLiteral("SELECT Count(*) FROM individus")).toLong();
      const QString sur = QStringLiteral(" enregistrements vérifiés sur ") + Str(total);
      auto q = base.openQuery(
          QStringLiteral("SELECT ref, codacte, libredom, datenais, librenais, datedeces, libredcd, libreori, comment "
                         "FROM individus"));
      const int t_libredom = taille(ci, "libredom"), t_librenais = taille(ci, "librenais"),
                t_libredcd = taille(ci, "libredcd"), t_libreori = taille(ci, "libreori"),
                t_comment = taille(ci, "comment"), t_datenais = taille(ci, "datenais"),
                t_datedeces = taille(ci, "datedeces");
      qint64 compteur = 0;
      for (; !q->eof(); q->moveNext()) {
        const QString ref = q->field(REF).toString();
        Ecriture e(*q, trop_longs, b.modifications);
        // A text judged by a day: changed when the words are out of line with it.
        auto mots = [&](int position, const char* nom, int t, const std::optional<Jour>& jour, Borne borne) {
          const Value v = q->field(position);
          if (v.isNull() || !jour) return;
          const QString avant = v.toString();
          const QString apres = termes_selon_date(avant, *jour, borne);
          if (apres != avant) e.change(position, nom, t, ref, apres);
        };
        // A birth or death date: republican ones become Gregorian; the day it gives, if any.
        auto date_personne = [&](int position, const char* nom, int t) -> std::optional<Jour> {
          const Value v = q->field(position);
          const bool valide = !v.isEmpty() && dates::date_valide(v.toString());
          validite = valide ? QStringLiteral("O") : QStringLiteral("N");
          if (!valide) return std::nullopt;
          QString d = v.toString();
          if (!IsNumeric(Mid(d, 4, 2)) && !IsNumeric(Mid(d, 7, 2))) {
            const auto g = calendrier.constFind(pli(Mid(d, 1, 2) + Mid(d, 4, 2) + Mid(d, 7, 4)));
            if (g != calendrier.constEnd() && e.change(position, nom, t, ref, *g)) d = *g;
          }
          return lit_jour(d);
        };
        const auto a = jours_actes.constFind(pli(q->field(CODACTE).toString()));
        const std::optional<Jour> jour_acte = a == jours_actes.constEnd() ? std::nullopt : *a;
        mots(LIBREDOM, "libredom", t_libredom, jour_acte, Borne::date_acte);
        const std::optional<Jour> naissance = date_personne(DATENAIS, "datenais", t_datenais);
        mots(LIBRENAIS, "librenais", t_librenais, naissance, Borne::date_personne);
        const std::optional<Jour> deces = date_personne(DATEDECES, "datedeces", t_datedeces);
        mots(LIBREDCD, "libredcd", t_libredcd, deces, Borne::date_personne);
        mots(LIBREORI, "libreori", t_libreori, jour_acte, Borne::date_acte);
        mots(COMMENT, "comment", t_comment, jour_acte, Borne::date_acte);
        e.termine();
        ++compteur;
        p.message(Str(compteur) + sur);
      }

      p.ouvre(QStringLiteral("Vérification des termes paroisse et commune en fonction des dates dans les actes"),
              QString());
      const qint64 total_actes = base.scalar(QStringLiteral("SELECT Count(*) FROM actes")).toLong();
      const QString sur_actes = QStringLiteral(" enregistrements vérifiés sur ") + Str(total_actes);
      auto r = base.openQuery(QStringLiteral("SELECT clef, dateacte, notes, comment FROM actes"));
      const int t_notes = taille(ca, "notes"), t_comment_acte = taille(ca, "comment");
      compteur = 0;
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
      m.compteur = static_cast<double>(compteur);
      m.nb_enregistrements = static_cast<double>(total_actes);
    });
    b.trop_longs = trop_longs;
    m.validite = validite;
  } catch (const DbError& e) {
    b.fait = false;
    b.modifications = 0;
    b.erreur = QStringLiteral("La vérification des termes paroisse et commune n'a pas été faite : ") + e.message() +
               QStringLiteral(" La base est restée telle qu'elle était.");
  }
  for (const char* nom : {"table_individus", "individus_par_nom", "noms_distincts", "table_actes", "actes_par_clef"})
    m.reouvre(QString::fromLatin1(nom));
  p.ferme();
  return b;
}

QString misenforme_lieu(ModulePartage& m, const QString& lieu, const QString& code_commune, const QString& clef) {
  QString& phrase = m.etat<libelle::EtatComposition>().phrase_lieu_en_cours;
  const QString N = Trim(lieu);
  const QString U = UCase(N);
  if (commence_par_voyelle(U))
    phrase = QStringLiteral("à l'") + N;
  else if (U.startsWith(QLatin1String("LA ")))
    phrase = QStringLiteral("à ") + N;
  else if (U.startsWith(QLatin1String("LE ")))
    phrase = QStringLiteral("au ") + Mid(N, 4);
  else if (U.startsWith(QLatin1String("LES ")))
    phrase = QStringLiteral("aux ") + Mid(N, 5);
  else
    phrase = QStringLiteral("à ") + N;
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
  const QString L = Trim(c->field(0).toString());
  const QString UL = UCase(L);
  if (commence_par_voyelle(UL))
    phrase += QStringLiteral(" d'") + L;
  else if (UL.startsWith(QLatin1String("LA ")))
    phrase += QStringLiteral(" de ") + L;
  else if (UL.startsWith(QLatin1String("LE ")))
    phrase += QStringLiteral(" du ") + Mid(L, 4);
  else if (UL.startsWith(QLatin1String("LES ")))
    phrase += QStringLiteral(" des ") + Mid(L, 5);
  else
    phrase += QStringLiteral(" de ") + L;
  return phrase;
}

}  // namespace corrections
