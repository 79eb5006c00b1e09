#include "corrections/moulinette.h"

#include <algorithm>
#include <vector>

#include "corrections/lieux.h"
#include "corrections/outils.h"
#include "demarrage/module.h"
#include "demarrage/noms_portes.h"
#include "plateforme/donnees/database.h"
#include "plateforme/donnees/recordset.h"
#include "plateforme/texte/vb.h"
#include "revision/passe.h"
#include "revision/progression.h"
#include "saisie/listes_individu.h"

using namespace vb;

namespace corrections {

namespace {

enum class Genre {
  prefixe,        // the first name begins with the abbreviation: K characters go
  partout,        // the abbreviation anywhere: it goes with all that stands before it
  qualite_seule,  // the abbreviation anywhere: only the qualité is written
  champ_entier,   // the whole first name is the abbreviation: the first names shift
};

struct Alternative {
  QString abreviation;  // lower case
  int n = 0;            // the trimmed first name must be longer than n characters
  int k = 0;            // characters removed from the front (prefix rules)
};

struct RegleTitre {
  Genre genre;
  std::vector<Alternative> alternatives;
  QString titre;
};

Alternative alt(const char* a, int n = 0, int k = 0) { return {QString::fromUtf8(a), n, k}; }

const std::vector<RegleTitre>& regles() {
  static const std::vector<RegleTitre> r = {
      {Genre::partout, {alt("sr ", 2)}, QStringLiteral("Sieur")},
      {Genre::prefixe, {alt("sieur ", 5, 6)}, QStringLiteral("Sieur")},
      {Genre::champ_entier, {alt("sr"), alt("sieur")}, QStringLiteral("Sieur")},
      {Genre::prefixe, {alt("dame ", 4, 4)}, QStringLiteral("Dame")},
      {Genre::champ_entier, {alt("dame")}, QStringLiteral("Dame")},
      {Genre::prefixe, {alt("delle.", 6, 6)}, QStringLiteral("Demoiselle")},
      {Genre::prefixe, {alt("dlle", 4, 4)}, QStringLiteral("Demoiselle")},
      {Genre::prefixe, {alt("demoiselle", 10, 10)}, QStringLiteral("Demoiselle")},
      {Genre::prefixe, {alt("delle", 5, 5)}, QStringLiteral("Demoiselle")},
      {Genre::champ_entier,
       {alt("delle"), alt("dlle."), alt("dlle"), alt("demoiselle"), alt("damoiselle")},
       QStringLiteral("Demoiselle")},
      {Genre::prefixe, {alt("mr", 2, 3)}, QStringLiteral("Monsieur")},
      {Genre::champ_entier, {alt("mr"), alt("m."), alt("monsieur")}, QStringLiteral("Monsieur")},
      {Genre::prefixe, {alt("messire ", 7, 7), alt("ms", 2, 3)}, QStringLiteral("Messire")},
      {Genre::prefixe, {alt("m°", 3, 3)}, QStringLiteral("Messire")},
      {Genre::champ_entier, {alt("messire"), alt("ms"), alt("mre")}, QStringLiteral("Messire")},
      {Genre::prefixe, {alt("mme ", 3, 4)}, QStringLiteral("Madame")},
      {Genre::champ_entier, {alt("mme")}, QStringLiteral("Madame")},
      {Genre::qualite_seule, {alt("melle ", 4)}, QStringLiteral("Mademoiselle")},
      {Genre::champ_entier, {alt("melle"), alt("mlle"), alt("mademoiselle")}, QStringLiteral("Mademoiselle")},
      {Genre::prefixe, {alt("maître ", 6, 6)}, QString::fromUtf8("Maître")},
      {Genre::prefixe, {alt("me.", 3, 3)}, QString::fromUtf8("Maître")},
      {Genre::champ_entier, {alt("maître"), alt("m°"), alt("me."), alt("maitre")}, QString::fromUtf8("Maître")},
      {Genre::prefixe, {alt("sgr ", 4, 4)}, QStringLiteral("Seigneur")},
      {Genre::champ_entier, {alt("sgr"), alt("seigneur")}, QStringLiteral("Seigneur")},
      {Genre::prefixe, {alt("autre ", 6, 6)}, QStringLiteral("autre")},
      {Genre::champ_entier, {alt("autre")}, QStringLiteral("autre")},
  };
  return r;
}

void decale_prenoms(Prenoms& p) {
  p.prenom = p.prenom1;
  p.prenom1 = p.prenom2;
  p.prenom2 = QString(QLatin1String(""));
}

bool commence_par_points(const Texte& t) { return t && t->startsWith(QLatin1String("...")); }

// What a title leaves of a first name must still name someone: "mre" is not "Monsieur" followed
// by nothing, nor "dlle." a demoiselle named ".": the rules of the whole field deal with those.
bool reste_un_nom(const QString& reste) {
  return std::any_of(reste.begin(), reste.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

// Keys are compared by the engine without regard to case: reports follow the key order.
QString pli(const QString& cle) { return UCase(cle); }

struct Rapport {
  QString cle, texte;
};

void trie(std::vector<Rapport>& r, QStringList& sortie) {
  std::stable_sort(r.begin(), r.end(), [](const Rapport& a, const Rapport& b) { return a.cle < b.cle; });
  for (Rapport& x : r) sortie << std::move(x.texte);
}

}  // namespace

void regles_titres_prenom(Prenoms& p) {
  // The first name as the rules see it, worked out again only when a rule writes it.
  QString P, l, l_rogne;
  int longueur = 0;
  auto lit = [&] {
    if (!p.prenom) return;
    P = *p.prenom;
    l = LCase(P);
    l_rogne = Trim(l);
    longueur = Len(Trim(P));
  };
  lit();
  for (const RegleTitre& r : regles()) {
    if (!p.prenom) continue;
    bool ecrit = false;
    switch (r.genre) {
      case Genre::prefixe:
        // A first name can begin with one alternative only.
        for (const Alternative& a : r.alternatives) {
          if (!l.startsWith(a.abreviation)) continue;
          if (longueur > a.n && reste_un_nom(Mid(P, a.k + 1))) {
            p.qualite = r.titre;
            p.prenom = Trim(Mid(P, a.k + 1));
            ecrit = true;
          }
          break;
        }
        break;
      case Genre::partout: {
        const Alternative& a = r.alternatives.front();
        const int i = InStr(l, a.abreviation);
        if (i > 0 && longueur > a.n && reste_un_nom(Mid(P, i + Len(a.abreviation)))) {
          p.qualite = r.titre;
          p.prenom = Trim(Mid(P, i + Len(a.abreviation)));
          ecrit = true;
        }
        break;
      }
      case Genre::qualite_seule: {
        const Alternative& a = r.alternatives.front();
        if (InStr(l, a.abreviation) > 0 && longueur > a.n) p.qualite = r.titre;
        break;
      }
      case Genre::champ_entier: {
        for (const Alternative& a : r.alternatives)
          if (l_rogne == a.abreviation) {
            p.qualite = r.titre;
            decale_prenoms(p);
            ecrit = true;
            break;
          }
        break;
      }
    }
    if (ecrit) lit();
  }
}

void forme_prenoms(Prenoms& p) {
  if (!p.prenom)
    p.prenom = QStringLiteral("...");
  else if (!commence_par_points(p.prenom))
    p.prenom = saisie::forme_prenom(*p.prenom);
  if (p.prenom1 && !p.prenom1->startsWith(QLatin1Char(',')) && !commence_par_points(p.prenom1))
    p.prenom1 = saisie::forme_prenom(*p.prenom1);
  if (p.prenom2 && !commence_par_points(p.prenom2)) p.prenom2 = saisie::forme_prenom(*p.prenom2);
}

std::optional<QString> qualite_ecrite(const QString& qualite) {
  static const std::pair<const char*, const char*> abreviations[] = {
      {"sr", "Sieur"},    {"sgr", "Seigneur"}, {"dlle", "Demoiselle"},    {"mr", "Monsieur"},
      {"mre", "Messire"}, {"me", "Maître"},    {"melle", "Mademoiselle"}, {"mme", "Madame"},
  };
  const QString cle = Trim(LCase(qualite));
  if (cle.size() > 5) return std::nullopt;
  for (const auto& [a, titre] : abreviations)
    if (cle == QLatin1String(a)) return QString::fromUtf8(titre);
  return std::nullopt;
}

namespace {

// `cle` (lower case, ending with a blank) where it first stands: at the start its first `n`
// characters become `debut`, further on it becomes `par` unless it ends the word `exclu` that
// begins three characters before it. False when the comment does not hold it.
bool titre_du_commentaire(QString& c, const QString& cle, const QString& debut, int n, const QString& par,
                          const QString& exclu = QString()) {
  const QString bas = LCase(c);
  const int p = InStr(bas, cle);
  if (p == 0) return false;
  if (p == 1)
    c = debut + Mid(c, n + 1);
  else if (exclu.isEmpty() || p < 4 || Mid(bas, p - 3, Len(exclu)) != exclu)
    c = Left(c, p - 1) + par + Mid(c, p + Len(cle));
  return true;
}

}  // namespace

QString titres_commentaire(const QString& commentaire) {
  QString c = commentaire;
  const QString sieur = QStringLiteral("Sieur "), seigneur = QStringLiteral("Seigneur "),
                monsieur = QStringLiteral("Monsieur ");
  // "sieur ", unless it ends a "monsieur " (a later rule deals with that word).
  titre_du_commentaire(c, QStringLiteral("sieur "), QStringLiteral("S"), 1, sieur, QStringLiteral("monsieur "));
  titre_du_commentaire(c, QStringLiteral("sr "), QStringLiteral("Sieur"), 2, sieur);
  titre_du_commentaire(c, QStringLiteral("sgr "), QStringLiteral("Seigneur"), 3, seigneur);
  // Without a "mr ", a second "sgr " left by the rule before is written out (it cannot stand first now).
  if (!titre_du_commentaire(c, QStringLiteral("mr "), QStringLiteral("Monsieur"), 2, monsieur))
    titre_du_commentaire(c, QStringLiteral("sgr "), QStringLiteral("Seigneur"), 3, seigneur);
  titre_du_commentaire(c, QStringLiteral("monsieur "), QStringLiteral("M"), 1, monsieur);
  // "seigneur ", except at the end of a "monseigneur ", which stays as typed.
  titre_du_commentaire(c, QStringLiteral("seigneur "), QStringLiteral("S"), 1, seigneur, QStringLiteral("mon"));
  return c;
}

QString commentaire_rogne(const QString& commentaire) {
  if (commentaire.startsWith(QLatin1Char(','))) return Trim(Mid(commentaire, 2));
  return Trim(commentaire);
}

QStringList conflits_lieux(const Lieux& l, const QString& codacte) {
  struct Place {
    qint64 code;
    const Texte& libre;
    const char* message;
  };
  const Place places[] = {
      {l.domicile, l.libredom, "code lieux Domicile > 0 et libredom avec du texte sur acte N° "},
      {l.lieunais, l.librenais, "code lieux Naissance > 0 et librenais avec du texte sur acte N° "},
      {l.lieudeces, l.libredcd, "code lieux Décès > 0 et libredcd avec du texte sur acte N° "},
      {l.origine, l.libreori, "code lieux Origine > 0 et libreori avec du texte sur acte N° "},
  };
  QStringList r;
  for (const Place& p : places)
    if (p.code > 0 && p.libre && !Trim(*p.libre).isEmpty()) r << QString::fromUtf8(p.message) + codacte;
  return r;
}

QString rapport_trop_longs(const QStringList& trop_longs) {
  if (trop_longs.isEmpty()) return QString();
  constexpr int montres = 50;
  QString r = QStringLiteral("Ces textes, trop longs une fois corrigés pour leur champ, sont restés tels quels :\n") +
              trop_longs.mid(0, montres).join(QLatin1Char('\n'));
  if (trop_longs.size() > montres)
    r += QStringLiteral("\n... et") + Str(static_cast<qint64>(trop_longs.size() - montres)) + QStringLiteral(" autres");
  return r;
}

// ---------------------------------------------------------------------------------------------
// The person walk.

BilanNettoyage nettoyage_individus(ModulePartage& m, revision::Progression& p, bool avec_termes) {
  BilanNettoyage b;
  Database& base = *m.base_en_cours;
  // The positions of the columns read, in this order.
  enum : int {
    REF,
    CODACTE,
    QUALITE,
    NOM,
    PRENOM,
    PRENOM1,
    PRENOM2,
    COMMENT,
    DOMICILE,
    LIBREDOM,
    LIEUNAIS,
    LIBRENAIS,
    LIEUDECES,
    LIBREDCD,
    ORIGINE,
    LIBREORI,
    DATENAIS,
    DATEDECES,
    NB
  };
  static const char* const noms[NB] = {"ref",       "codacte",  "qualite",  "Nom",      "Prenom",   "Prenom1",
                                       "Prenom2",   "comment",  "domicile", "libredom", "lieunais", "librenais",
                                       "lieudeces", "libredcd", "origine",  "libreori", "datenais", "datedeces"};
  int tailles[NB];
  const std::vector<FieldDef> colonnes = base.fields(QStringLiteral("individus"));
  for (int i = 0; i < NB; ++i) tailles[i] = taille_colonne(colonnes, noms[i]);
  std::vector<Rapport> conflits, longs;
  revision::etape(*m.base_en_cours, QStringLiteral("La mise à jour des individus n'a pas été faite"), [&] {
    std::optional<DatesBase> dates_base;
    if (avec_termes) dates_base.emplace(base);
    // The persons of one act follow each other: its day is looked up once for them.
    QString codacte_jour;
    std::optional<Jour> jour;
    bool jour_lu = false;
    const qint64 total = base.scalar(QStringLiteral("SELECT Count(*) FROM individus")).toLong();
    const QString sur = QStringLiteral(" Enregistrements parcourus sur ") + Str(total);
    Value nouvelles[NB];
    bool changees[NB];
    revision::Colonnes ecrites;
    // One walk in the order the rows are stored; a row that changes is written as it is met.
    base.forEachRow(
        QStringLiteral("SELECT ref, codacte, qualite, Nom, Prenom, Prenom1, Prenom2, comment, domicile, libredom, "
                       "lieunais, librenais, lieudeces, libredcd, origine, libreori, datenais, datedeces, rowid FROM "
                       "individus"),
        {}, [&](const std::vector<Value>& q) {
          std::fill(std::begin(changees), std::end(changees), false);
          auto change = [&](int i, const Texte& avant, const Texte& apres) {
            if (avant == apres) return;
            nouvelles[i] = valeur_ecrite(apres);
            changees[i] = true;
          };
          // Titles in the first names, then their capitals.
          const Prenoms avant{texte_lu(q[QUALITE]), texte_lu(q[PRENOM]), texte_lu(q[PRENOM1]), texte_lu(q[PRENOM2])};
          Prenoms pr = avant;
          regles_titres_prenom(pr);
          forme_prenoms(pr);
          // The qualité written out.
          if (pr.qualite)
            if (std::optional<QString> t = qualite_ecrite(*pr.qualite)) pr.qualite = *t;
          change(QUALITE, avant.qualite, pr.qualite);
          change(PRENOM, avant.prenom, pr.prenom);
          change(PRENOM1, avant.prenom1, pr.prenom1);
          change(PRENOM2, avant.prenom2, pr.prenom2);
          const QString ref = q[REF].toString();
          // A rewritten text too long for its column: reported, and the text before it kept.
          auto trop_long = [&](int i, const QString& t) {
            if (tailles[i] <= 0 || t.size() <= tailles[i]) return false;
            longs.push_back(
                {pli(ref), ref + QStringLiteral(" ") + QString::fromLatin1(noms[i]) + QStringLiteral(" : ") + t});
            return true;
          };
          // Titles in the comment, then the trims.
          const Texte commentaire_lu = texte_lu(q[COMMENT]);
          Texte commentaire = commentaire_lu;
          if (commentaire) {
            const QString c = commentaire_rogne(titres_commentaire(*commentaire));
            if (!trop_long(COMMENT, c)) commentaire = c;
          }
          const Texte nom = texte_lu(q[NOM]);
          if (nom) change(NOM, nom, Trim(*nom));
          // "paroisse" and "commune" by the dates, as the wording pass would do after the renumbering
          // (which changes no text and no date).
          if (dates_base) {
            const TextesDates lus{texte_lu(q[LIBREDOM]),
                                  texte_lu(q[DATENAIS]),
                                  texte_lu(q[LIBRENAIS]),
                                  texte_lu(q[DATEDECES]),
                                  texte_lu(q[LIBREDCD]),
                                  texte_lu(q[LIBREORI]),
                                  commentaire};
            TextesDates t = lus;
            const QString codacte = q[CODACTE].toString();
            if (!jour_lu || codacte != codacte_jour) {
              jour = dates_base->jour_acte(codacte);
              codacte_jour = codacte;
              jour_lu = true;
            }
            termes_personne(t, jour, *dates_base);
            if (t.comment != lus.comment && !trop_long(COMMENT, *t.comment)) commentaire = t.comment;
            change(LIBREDOM, lus.libredom, t.libredom);
            change(DATENAIS, lus.datenais, t.datenais);
            change(LIBRENAIS, lus.librenais, t.librenais);
            change(DATEDECES, lus.datedeces, t.datedeces);
            change(LIBREDCD, lus.libredcd, t.libredcd);
            change(LIBREORI, lus.libreori, t.libreori);
          }
          change(COMMENT, commentaire_lu, commentaire);

          // The row as it stands once written: the values written, the others as read.
          auto final = [&](int i) -> const Value& { return changees[i] ? nouvelles[i] : q[i]; };
          ecrites.clear();
          for (int i = 0; i < NB; ++i) {
            if (!changees[i]) continue;
            if (nouvelles[i].type() == Value::Type::Text && trop_long(i, nouvelles[i].toString())) {
              changees[i] = false;
              continue;
            }
            ecrites.emplace_back(QString::fromLatin1(noms[i]), nouvelles[i]);
            ++b.modifications;
          }
          revision::ecrit_colonnes(base, QStringLiteral("individus"), q[NB], ecrites);

          // Places given twice are only reported.
          const Lieux l{final(DOMICILE).toLong(),  final(LIEUNAIS).toLong(),  final(LIEUDECES).toLong(),
                        final(ORIGINE).toLong(),   texte_lu(final(LIBREDOM)), texte_lu(final(LIBRENAIS)),
                        texte_lu(final(LIBREDCD)), texte_lu(final(LIBREORI))};
          if (l.domicile > 0 || l.lieunais > 0 || l.lieudeces > 0 || l.origine > 0) {
            const QStringList c = conflits_lieux(l, q[CODACTE].toString());
            for (const QString& x : c) conflits.push_back({pli(ref), x});
          }
          ++b.personnes;
          if (b.personnes == total || p.message_voulu()) p.message(Str(b.personnes) + sur);
        });
  });
  trie(conflits, b.conflits);
  trie(longs, b.trop_longs);
  return b;
}

qint64 remplit_lieux_evenements(ModulePartage& m) {
  const qint64 n = m.base_en_cours->execute(
      QStringLiteral("UPDATE actes SET lieueven = comacte WHERE lieueven IS NULL OR lieueven = ?"), {Value(QString())});
  return n;
}

// ---------------------------------------------------------------------------------------------
// The whole pass.

revision::Bilan moulinettes_diverses(ModulePartage& m, revision::Progression& fenetre) {
  revision::Bilan b;
  // One unit of work: a step that refuses undoes those before it.
  const revision::IssuePasse issue =
      revision::passe(m, fenetre, QStringLiteral("Moulinettes diverses"), [&](revision::Progression& p) {
        p.ouvre(QStringLiteral("Mises à jour diverses"), QStringLiteral("en cours"));
        p.ouvre(QStringLiteral("Récupération des qualites"), QStringLiteral("en cours"));
        const qint64 personnes = m.base_en_cours->scalar(QStringLiteral("SELECT Count(*) FROM individus")).toLong();
        if (personnes == 0) {
          p.information(QStringLiteral("Aucun individu en base!!désolé!!"));
          p.information(QStringLiteral("Terminé!!!"));
          return;
        }
        // Many surnames may change: counted again once done rather than one by one.
        QStringList trop_longs;
        demarrage::sans_comptes_noms(*m.base_en_cours, [&] {
          // The persons' wording goes with their walk: one read of them fewer.
          BilanNettoyage n = nettoyage_individus(m, p, true);
          for (const QString& c : n.conflits) p.information(c);
          trop_longs = n.trop_longs;
          b.modifications += n.modifications;

          // The acts without an event commune take the act's commune.
          const qint64 actes = m.base_en_cours->scalar(QStringLiteral("SELECT Count(*) FROM actes")).toLong();
          if (actes == 0) {
            p.information(QStringLiteral("Pas d'actes en base!!! Alors on fait quoi!!Hein!!"));
          } else {
            const qint64 remplis = remplit_lieux_evenements(m);
            p.message(revision::enregistrements_parcourus(actes, actes, remplis));
            b.modifications += remplis;
          }

          p.ouvre(QStringLiteral("Renumérotation des actes"), QStringLiteral("en cours"));
          revision::renumerotation_actes(m, p);
          p.ouvre(QStringLiteral("Vérification des termes paroisse et communes"), QStringLiteral("en cours"));
          const BilanTermes t = vericom(m, p, false);
          b.modifications += t.modifications;
          trop_longs << t.trop_longs;
          for (revision::TableNettoyee table : {revision::TableNettoyee::individus, revision::TableNettoyee::actes})
            revision::elimination_guillemets(m, p, table);
        });
        if (!trop_longs.isEmpty()) p.information(rapport_trop_longs(trop_longs));
        p.information(QStringLiteral("Terminé!!!"));
      });
  b.retient(issue);
  return b;
}

}  // namespace corrections
