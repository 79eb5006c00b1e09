#include "corrections/extractions.h"

#include "corrections/outils.h"
#include "demarrage/module.h"
#include "plateforme/donnees/database.h"
#include "plateforme/donnees/recordset.h"
#include "plateforme/texte/vb.h"
#include "revision/passe.h"
#include "revision/progression.h"

using namespace vb;

namespace corrections {

namespace {

using Champ = std::optional<QString> NomsPersonne::*;
using Taille = int TaillesNoms::*;

enum class Sorte {
  Coupe,              // the marker and what follows it leave the field
  Parentheses,        // the word between the parentheses leaves the name
  NomEntier,          // the whole name is the marker
  CommentaireEntier,  // the whole comment is the marker
  FinCommentaire,     // the marker ends the comment
  DebutCommentaire,   // the comment begins with "et " or "depuis "
};

struct Regle {
  int numero;
  Champ champ;
  const char* marqueur;  // UTF-8
  Sorte sorte;
  Champ cible;  // surnom or qualite for a cut or parentheses; nothing otherwise
  bool comptee;
};

constexpr Champ kNom = &NomsPersonne::nom;
constexpr Champ kPrenom = &NomsPersonne::prenom;
constexpr Champ kPrenom1 = &NomsPersonne::prenom1;
constexpr Champ kPrenom2 = &NomsPersonne::prenom2;
constexpr Champ kComment = &NomsPersonne::comment;
constexpr Champ kSurnom = &NomsPersonne::surnom;
constexpr Champ kQualite = &NomsPersonne::qualite;

// In the order they run: " le jeune" before " jeune", so that the longer qualifier is taken whole.
const Regle kRegles[] = {
    {1, kNom, " dit ", Sorte::Coupe, kSurnom, true},
    {2, kNom, " dite ", Sorte::Coupe, kSurnom, true},
    {3, kNom, " l'aîné", Sorte::Coupe, kQualite, true},
    {4, kNom, " le jeune", Sorte::Coupe, kQualite, true},
    {5, kPrenom, " l'aîné", Sorte::Coupe, kQualite, true},
    {6, kPrenom, " le jeune", Sorte::Coupe, kQualite, true},
    {7, kPrenom1, " l'aîné", Sorte::Coupe, kQualite, true},
    {8, kPrenom1, " le jeune", Sorte::Coupe, kQualite, true},
    {9, kPrenom2, " l'aîné", Sorte::Coupe, kQualite, true},
    {10, kPrenom2, " le jeune", Sorte::Coupe, kQualite, true},
    {11, kNom, " aîné", Sorte::Coupe, kQualite, true},
    {12, kNom, " jeune", Sorte::Coupe, kQualite, true},
    {13, kNom, " le cadet", Sorte::Coupe, kQualite, true},
    {14, kNom, " fils", Sorte::Coupe, kQualite, true},
    {15, kNom, "(fils)", Sorte::Parentheses, kQualite, true},
    {16, kNom, "(père)", Sorte::Parentheses, kQualite, true},
    {17, kNom, " père", Sorte::Coupe, kQualite, true},
    {18, kNom, "mère inconnue", Sorte::NomEntier, nullptr, true},
    {19, kNom, "père inconnu", Sorte::NomEntier, nullptr, true},
    {20, kPrenom, " aîné", Sorte::Coupe, kQualite, true},
    {21, kPrenom, " jeune", Sorte::Coupe, kQualite, true},
    {22, kPrenom, " le cadet", Sorte::Coupe, kQualite, true},
    {23, kPrenom, " fils", Sorte::Coupe, kQualite, true},
    {24, kPrenom, " père", Sorte::Coupe, kQualite, true},
    {25, kPrenom1, " aîné", Sorte::Coupe, kQualite, true},
    {26, kPrenom1, " jeune", Sorte::Coupe, kQualite, true},
    {27, kPrenom1, " le cadet", Sorte::Coupe, kQualite, true},
    {28, kPrenom1, " fils", Sorte::Coupe, kQualite, true},
    {29, kPrenom1, " père", Sorte::Coupe, kQualite, true},
    {30, kPrenom2, " aîné", Sorte::Coupe, kQualite, true},
    {31, kPrenom2, " jeune", Sorte::Coupe, kQualite, true},
    {32, kPrenom2, " le cadet", Sorte::Coupe, kQualite, true},
    {33, kPrenom2, " fils", Sorte::Coupe, kQualite, true},
    {34, kPrenom2, " père", Sorte::Coupe, kQualite, true},
    {35, kComment, "qui a signé", Sorte::CommentaireEntier, nullptr, false},
    {36, kComment, ", qui a signé", Sorte::FinCommentaire, nullptr, true},
    {37, kComment, "qui a signé", Sorte::FinCommentaire, nullptr, true},
    {38, kComment, ", a signé", Sorte::FinCommentaire, nullptr, true},
    {39, kComment, nullptr, Sorte::DebutCommentaire, nullptr, false},
};

Taille taille_de(Champ c) {
  if (c == kNom) return &TaillesNoms::nom;
  if (c == kPrenom) return &TaillesNoms::prenom;
  if (c == kPrenom1) return &TaillesNoms::prenom1;
  if (c == kPrenom2) return &TaillesNoms::prenom2;
  if (c == kComment) return &TaillesNoms::comment;
  if (c == kSurnom) return &TaillesNoms::surnom;
  if (c == kQualite) return &TaillesNoms::qualite;
  return &TaillesNoms::signatures;
}

using Ecritures = std::vector<std::pair<Champ, QString>>;

// What the rule writes when it applies on the person as it stands; nothing when it does not.
// `bas` is the field's text in lower case, `marqueur` the rule's marker.
std::optional<Ecritures> applique(const Regle& r, const QString& marqueur, const NomsPersonne& p, const QString& bas) {
  const std::optional<QString>& v = p.*r.champ;
  if (!v) return std::nullopt;
  const QString& texte = *v;
  const QString oui = QStringLiteral("O");
  switch (r.sorte) {
    case Sorte::Coupe: {
      const int pos = InStr(bas, marqueur);
      if (pos == 0) return std::nullopt;
      const QString reste = Trim(Left(texte, pos - 1));
      // The act text writes " dit " or " dite " itself before the nickname.
      const QString deplace =
          r.cible == kSurnom ? Trim(Mid(texte, pos + Len(marqueur))) : QStringLiteral(".") + Trim(Mid(texte, pos));
      return Ecritures{{r.cible, deplace}, {r.champ, reste}};
    }
    case Sorte::Parentheses: {
      const int pos = InStr(bas, marqueur);
      if (pos == 0) return std::nullopt;
      const int fin = pos + Len(marqueur) - 1;  // the closing parenthesis
      const QString mot = Trim(Mid(texte, pos + 1, Len(marqueur) - 2));
      // What follows the parentheses stays in the name after what precedes them.
      const QString avant = Trim(Left(texte, pos - 1)), apres = Trim(Mid(texte, fin + 1));
      const QString nom = apres.isEmpty() ? avant : avant.isEmpty() ? apres : avant + QStringLiteral(" ") + apres;
      return Ecritures{{r.cible, QStringLiteral(".") + mot}, {r.champ, nom}};
    }
    case Sorte::NomEntier:
      if (Trim(bas) != marqueur) return std::nullopt;
      return Ecritures{{kPrenom, QStringLiteral("...(") + marqueur + QStringLiteral(")")},
                       {kNom, QStringLiteral("...")}};
    case Sorte::CommentaireEntier:
      if (Trim(bas) != marqueur) return std::nullopt;
      return Ecritures{{&NomsPersonne::signatures, oui}, {kComment, QString()}};
    case Sorte::FinCommentaire: {
      // The position counts the comment's leading blanks, its trimmed length does not.
      const int pos = InStr(bas, marqueur);
      if (pos == 0 || Len(Trim(texte)) != pos + Len(marqueur) - 1) return std::nullopt;
      return Ecritures{{&NomsPersonne::signatures, oui}, {kComment, Trim(Left(texte, pos - 1))}};
    }
    case Sorte::DebutCommentaire:
      if (Left(bas, 3) != QLatin1String("et ") && Left(bas, 7) != QLatin1String("depuis ")) return std::nullopt;
      return Ecritures{{kComment, QStringLiteral(" ") + texte}};
  }
  return std::nullopt;
}

// The markers of the rules, in their order.
const std::vector<QString>& marqueurs() {
  static const std::vector<QString> m = [] {
    std::vector<QString> r;
    for (const Regle& x : kRegles) r.push_back(x.marqueur ? QString::fromUtf8(x.marqueur) : QString());
    return r;
  }();
  return m;
}

}  // namespace

IssueNoms extrait_noms(NomsPersonne& p, const TaillesNoms& tailles) {
  IssueNoms issue;
  // The lower case of the fields the rules read, made when a rule first needs it and again once one
  // writes the field.
  struct Bas {
    Champ champ;
    QString texte;
    bool a_jour;
  };
  Bas bas[] = {
      {kNom, {}, false}, {kPrenom, {}, false}, {kPrenom1, {}, false}, {kPrenom2, {}, false}, {kComment, {}, false}};
  auto minuscules = [&](Champ c) -> const QString& {
    for (Bas& b : bas)
      if (b.champ == c) {
        if (!b.a_jour && p.*c) b.texte = LCase(*(p.*c));
        b.a_jour = true;
        return b.texte;
      }
    static const QString rien;
    return rien;
  };
  for (size_t i = 0; i < std::size(kRegles); ++i) {
    const Regle& r = kRegles[i];
    if (!(p.*r.champ)) continue;
    const std::optional<Ecritures> e = applique(r, marqueurs()[i], p, minuscules(r.champ));
    if (!e) continue;
    bool tient = true;
    for (const auto& [champ, valeur] : *e) {
      const int t = tailles.*taille_de(champ);
      if (t > 0 && Len(valeur) > t) tient = false;
    }
    if (!tient) {
      issue.refusees.push_back(r.numero);
      continue;
    }
    for (const auto& [champ, valeur] : *e) {
      p.*champ = valeur;
      for (Bas& b : bas)
        if (b.champ == champ) b.a_jour = false;
    }
    issue.regles.push_back(r.numero);
    if (r.comptee) ++issue.modifications;
  }
  return issue;
}

QString cle_commentaire(const QString& comment) { return LCase(Trim(comment)); }

LibellesCommentaire::LibellesCommentaire(const std::vector<std::pair<int, QString>>& libelles) {
  for (const auto& [code, libelle] : libelles) {
    const QString cle = cle_commentaire(libelle);
    if (!codes_.contains(cle)) codes_.insert(cle, code);
  }
}

std::optional<int> LibellesCommentaire::code(const QString& comment) const {
  const auto it = codes_.constFind(cle_commentaire(comment));
  if (it == codes_.constEnd()) return std::nullopt;
  return *it;
}

std::optional<int> code_du_commentaire(const QString& comment, const LibellesCommentaire& libelles) {
  return libelles.code(comment);
}

std::optional<IssueMetier> metier_du_commentaire(const QString& comment, const LibellesCommentaire& libelles) {
  const QString cle = cle_commentaire(comment);
  std::optional<IssueMetier> r;
  // The beginning is cut from the comment without its outer blanks, as the key was taken. The codes are
  // the society's own for these two titles, whatever else the table holds.
  struct Titre {
    const char* debut;
    int code;
  };
  static const Titre titres[] = {{"écuyer, ", kMetierEcuyer}, {"chevalier, ", kMetierChevalier}};
  for (const Titre& t : titres) {
    const QString debut = QString::fromUtf8(t.debut);
    if (Left(cle, Len(debut)) != debut) continue;
    r = IssueMetier{t.code, Mid(Trim(comment), Len(debut) + 1), 1};
    break;
  }
  if (const std::optional<int> code = libelles.code(comment)) r = IssueMetier{*code, QString(), r ? 2 : 1};
  return r;
}

namespace {

// The rows of a look-up table in code order: code and libellé.
std::vector<std::pair<int, QString>> libelles(Database& base, const QString& sql) {
  std::vector<std::pair<int, QString>> r;
  auto q = base.openQuery(sql);
  for (; !q->eof(); q->moveNext()) {
    const Value l = q->field(1);
    if (!l.isNull()) r.emplace_back(static_cast<int>(q->field(0).toLong()), l.toString());
  }
  return r;
}

// One value left as it was: the person, the text searched and the field it would not hold in.
QString refus_de_longueur(const QString& ref, int numero, const NomsPersonne& avant) {
  for (const Regle& r : kRegles) {
    if (r.numero != numero) continue;
    const QString cible = r.cible == kSurnom    ? QStringLiteral("surnom")
                          : r.cible == kQualite ? QStringLiteral("qualité")
                          : r.champ == kNom     ? QStringLiteral("prénom")
                                                : QStringLiteral("commentaire");
    const std::optional<QString>& v = avant.*r.champ;
    return ref + QStringLiteral(" : « ") + (v ? *v : QString()) + QStringLiteral(" » (") + cible +
           QStringLiteral(" trop long)");
  }
  return ref;
}

// A person's comment as the passes left it, for the comment passes after the names: only the
// comments that are not empty, in the table's order.
struct Commentaire {
  qint64 rowid;
  QString texte;
};

qint64 passe_noms(ModulePartage& m, revision::Progression& p, BilanExtractions& b,
                  std::vector<Commentaire>& commentaires) {
  Database& base = *m.base_en_cours;
  p.ouvre(QStringLiteral("Extraction des surnoms dans le nom"), QStringLiteral("Extraction en cours"));
  const std::vector<FieldDef> champs = base.fields(QStringLiteral("individus"));
  TaillesNoms t;
  t.nom = taille_colonne(champs, "Nom");
  t.prenom = taille_colonne(champs, "Prenom");
  t.prenom1 = taille_colonne(champs, "Prenom1");
  t.prenom2 = taille_colonne(champs, "Prenom2");
  t.comment = taille_colonne(champs, "comment");
  t.surnom = taille_colonne(champs, "surnom");
  t.qualite = taille_colonne(champs, "qualite");
  t.signatures = taille_colonne(champs, "signatures");
  struct Colonne {
    const char* nom;
    Champ champ;
  };
  static const Colonne colonnes[] = {
      {"Nom", kNom},         {"Prenom", kPrenom}, {"Prenom1", kPrenom1}, {"Prenom2", kPrenom2},
      {"comment", kComment}, {"surnom", kSurnom}, {"qualite", kQualite}, {"signatures", &NomsPersonne::signatures},
  };
  const qint64 total = base.scalar(QStringLiteral("SELECT Count(*) FROM individus")).toLong();
  qint64 compteur = 0, modifications = 0;
  revision::Colonnes ecrites;
  base.forEachRawRow(QStringLiteral("SELECT ref, Nom, Prenom, Prenom1, Prenom2, comment, surnom, qualite, signatures, "
                                    "rowid FROM individus"),
                     {}, [&](const Database::RawRow& q) {
                       // Every marker holds a blank or a parenthesis: a person without one in the fields the rules
                       // read (most of them) is passed over without its texts made.
                       bool lue = false;
                       for (int c = 1; c <= 5 && !lue; ++c) {
                         const QByteArrayView v = q.utf8(c);
                         lue = v.contains(' ') || v.contains('(');
                       }
                       std::optional<QString> comment;
                       if (lue) {
                         NomsPersonne avant;
                         for (size_t c = 0; c < std::size(colonnes); ++c)
                           avant.*colonnes[c].champ = texte_lu(q.value(static_cast<int>(c) + 1));
                         NomsPersonne apres = avant;
                         const IssueNoms issue = extrait_noms(apres, t);
                         if (!issue.regles.empty()) {
                           ecrites.clear();
                           for (const Colonne& c : colonnes)
                             if (apres.*c.champ != avant.*c.champ)
                               ecrites.emplace_back(QString::fromLatin1(c.nom), valeur_ecrite(apres.*c.champ));
                           revision::ecrit_colonnes(base, QStringLiteral("individus"), q.value(9), ecrites);
                           modifications += issue.modifications;
                         }
                         for (int r : issue.refusees)
                           b.trop_longs << refus_de_longueur(q.value(0).toString(), r, avant);
                         comment = std::move(apres.comment);
                       } else if (!q.utf8(5).isEmpty()) {
                         comment = q.value(5).toString();
                       }
                       if (comment && !comment->isEmpty()) commentaires.push_back({q.toLong(9), std::move(*comment)});
                       ++compteur;
                       if (compteur == total || p.message_voulu())
                         p.message(revision::enregistrements_parcourus(compteur, total, modifications));
                     });
  p.ferme();
  return modifications;
}

// One walk over the persons with a comment, against a look-up table: `lit` says what the comment
// names (the code for `champ`, what is left of the comment, the changes counted). The comments are
// those the names pass left, kept as this pass leaves them for the next: the persons are not read
// again.
qint64 passe_commentaires(ModulePartage& m, revision::Progression& p, const QString& titre, const QString& sql_table,
                          const QString& champ, std::vector<Commentaire>& commentaires,
                          std::optional<IssueMetier> (*lit)(const QString&, const LibellesCommentaire&)) {
  Database& base = *m.base_en_cours;
  p.ouvre(titre, QStringLiteral("Extraction en cours"));
  const LibellesCommentaire table = libelles(base, sql_table);
  const qint64 total = static_cast<qint64>(commentaires.size());
  qint64 compteur = 0, modifications = 0;
  for (Commentaire& c : commentaires) {
    if (std::optional<IssueMetier> r = lit(c.texte, table)) {
      revision::ecrit_colonnes(base, QStringLiteral("individus"), Value(c.rowid),
                               {{champ, Value(r->metier)}, {QStringLiteral("comment"), Value(r->comment)}});
      modifications += r->modifications;
      c.texte = std::move(r->comment);
    }
    ++compteur;
    if (compteur == total || p.message_voulu())
      p.message(revision::enregistrements_parcourus(compteur, total, modifications));
  }
  // An emptied comment is no longer one the next pass walks.
  std::erase_if(commentaires, [](const Commentaire& c) { return c.texte.isEmpty(); });
  p.ferme();
  return modifications;
}

qint64 passe_parentes(ModulePartage& m, revision::Progression& p, std::vector<Commentaire>& commentaires) {
  return passe_commentaires(m, p, QStringLiteral("Extraction des parentés"),
                            QStringLiteral("SELECT code, libelle FROM parente ORDER BY code"),
                            QStringLiteral("parente"), commentaires,
                            [](const QString& comment, const LibellesCommentaire& table) -> std::optional<IssueMetier> {
                              if (const std::optional<int> code = table.code(comment))
                                return IssueMetier{*code, QString(), 1};
                              return std::nullopt;
                            });
}

qint64 passe_metiers(ModulePartage& m, revision::Progression& p, std::vector<Commentaire>& commentaires) {
  return passe_commentaires(m, p, QStringLiteral("Extraction des métiers"),
                            QStringLiteral("SELECT code, libelle FROM metier ORDER BY code"), QStringLiteral("metier"),
                            commentaires, metier_du_commentaire);
}

}  // namespace

BilanExtractions extractions_diverses(ModulePartage& m, revision::Progression& p) {
  BilanExtractions b;
  const QString refus = QStringLiteral("Les extractions n'ont pas été faites");
  const revision::IssuePasse issue = revision::passe(m, p, refus, [&](revision::Progression& q) {
    std::vector<Commentaire> commentaires;
    b.noms = passe_noms(m, q, b, commentaires);
    b.parentes = passe_parentes(m, q, commentaires);
    b.metiers = passe_metiers(m, q, commentaires);
    commentaires = {};
    revision::etape(*m.base_en_cours, refus, [&] { b.virgules = revision::suppression_virgules(m, q).modifications; });
    if (!b.trop_longs.isEmpty()) {
      b.message = QStringLiteral("Ces valeurs, trop longues pour leur champ, sont restées telles quelles :\n") +
                  b.trop_longs.join(QLatin1Char('\n'));
      q.information(b.message);
    }
  });
  b.retient(issue);
  if (!issue.faite()) {
    b.noms = b.parentes = b.metiers = b.virgules = 0;
    b.trop_longs.clear();
  }
  return b;
}

}  // namespace corrections
