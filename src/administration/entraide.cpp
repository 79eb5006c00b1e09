#include "administration/entraide.h"

#include <QFile>
#include <algorithm>
#include <vector>

#include "demarrage/acte_en_cours.h"
#include "demarrage/commun.h"
#include "demarrage/domaine.h"
#include "demarrage/module.h"
#include "demarrage/tables_actes.h"
#include "demarrage/verification.h"
#include "plateforme/donnees/ordre_textes.h"
#include "plateforme/donnees/recordset.h"
#include "plateforme/donnees/unit_of_work.h"
#include "plateforme/texte/litteral.h"
#include "plateforme/texte/vb.h"
#include "revision/passe.h"

using namespace vb;

namespace administration {

std::optional<BaseEntraide> base_entraide_de(const QString& code_commune) {
  const QString dep = Left(code_commune, 2);
  for (const char* d : {"87", "19", "23"})
    if (dep == QLatin1String(d))
      return BaseEntraide{QStringLiteral("bdd/") + dep + QStringLiteral("000.mdb"), dep + QStringLiteral("000")};
  return std::nullopt;
}

namespace {

// The first text after every key that begins with `prefixe`, keys compared without regard to
// ASCII case (the key's index); empty when the prefix does not end in a digit, letter or space.
QString apres_prefixe(const QString& prefixe) {
  if (prefixe.isEmpty()) return QString();
  const char16_t c = prefixe.back().unicode();
  QString r = prefixe;
  if (c == u' ' || (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z'))
    r.back() = QChar(char16_t(c + 1));
  else if (c >= u'A' && c <= u'Z')
    r.back() = QChar(char16_t(c - u'A' + u'a' + 1));
  else
    return QString();
  return r;
}

Value dernier_numero(Database& b, const QString& prefixe) {
  // The keys of the prefix as a range of the key's index, not a LIKE that reads every key.
  const QString fin = apres_prefixe(prefixe);
  return fin.isEmpty() ? b.scalar(QStringLiteral("SELECT Max(numero) FROM actes WHERE clef LIKE ?"),
                                  {Value(prefixe + QStringLiteral("*"))})
                       : b.scalar(QStringLiteral("SELECT Max(numero) FROM actes WHERE clef >= ? AND clef < ?"),
                                  {Value(prefixe), Value(fin)});
}

int numero_apres(const Value& dernier) {
  if (dernier.isNull()) return 1;
  return static_cast<int>(dernier.toDouble()) + 1;
}

// A key as the key's index compares it: ASCII letters folded.
QString pli_ascii(const QString& s) {
  QString r = s;
  for (QChar& c : r)
    if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) c = QChar(c.unicode() + 32);
  return r;
}

}  // namespace

int numero_suivant(Database& b, const QString& prefixe) { return numero_apres(dernier_numero(b, prefixe)); }

int NumerosSuivants::suivant(const QString& prefixe) {
  // A prefix read as a LIKE pattern is not followed.
  if (apres_prefixe(prefixe).isEmpty()) return numero_suivant(base_, prefixe);
  const QString cle = pli_ascii(prefixe);
  auto d = derniers_.find(cle);
  if (d == derniers_.end() || d->second.prefixe != prefixe)
    d = derniers_.insert_or_assign(cle, Dernier{prefixe, dernier_numero(base_, prefixe)}).first;
  return numero_apres(d->second.numero);
}

void NumerosSuivants::ecrit(const QString& clef, int numero) {
  // Every prefix followed that the key begins with: its highest number is now this one, unless a text
  // (which the engine puts above every number) stays the highest; a prefix not asked as spelt, read again.
  const QString pliee = pli_ascii(clef);
  for (qsizetype n = 1; n <= pliee.size(); ++n) {
    const auto d = derniers_.find(pliee.left(n));
    if (d == derniers_.end()) continue;
    if (d->second.prefixe != clef.left(n))
      derniers_.erase(d);
    else if (d->second.numero.isNull())
      d->second.numero = Value(numero);
    else if (d->second.numero.type() != Value::Type::Text)
      d->second.numero = Value(std::max(numero, numero_apres(d->second.numero) - 1));
  }
}

void NumerosSuivants::retire(const QString& clef) {
  // Its number may have been the highest of a prefix: read again.
  const QString pliee = pli_ascii(clef);
  for (qsizetype n = 1; n <= pliee.size(); ++n) derniers_.erase(pliee.left(n));
}

namespace {

// The key a line of the lists names (its first characters: type, year, number) in a commune; or with
// `longueur` 5, the prefix of its type and year.
QString clef_de_ligne(const QString& commune, const QString& ligne, int longueur = 9) {
  return domaine::CleActe::commune_ecrite(Trim(commune)) + Left(ligne, longueur);
}

// A person of a line: its role and "first name surname".
struct PersonneListee {
  int role;
  QString nom;
};

// What goes before a person of the role in a line; null: the role is not shown.
QLatin1String avant_personne(int role) {
  switch (role) {
    case 1:
    case 4:
    case 5:
      return QLatin1String("");
    case 2:
      return QLatin1String(" et ");
    case 3:
      return QLatin1String(" parents de ");
    case 6:
    case 44:
      return QLatin1String("--");
    case 43:
      return QLatin1String(" Parents ");
    case 45:
      return QLatin1String(" Conjoint ");
    default:
      return QLatin1String();
  }
}

// One line of the lists: characters 7 to 15 of the key, "---", the date, one blank, then the main
// persons in role order. Its exact length taken at once: a list of every act of a big base holds
// each line as composed, with no room spare.
QString compose_ligne(const QString& clef, const QString& dateacte, std::vector<PersonneListee>& personnes) {
  // Few persons an act: put in order here rather than by the engine's sorter over the whole list.
  std::stable_sort(personnes.begin(), personnes.end(),
                   [](const PersonneListee& a, const PersonneListee& b) { return a.role < b.role; });
  const QString tete = domaine::CleActe{clef}.sans_commune();
  qsizetype longueur = tete.size() + 3 + dateacte.size() + 1;
  for (const PersonneListee& p : personnes)
    if (const QLatin1String avant = avant_personne(p.role); !avant.isNull()) longueur += avant.size() + p.nom.size();
  QString ligne;
  ligne.reserve(longueur);
  ligne += tete;
  ligne += QLatin1String("---");
  ligne += dateacte;
  ligne += QLatin1Char(' ');
  for (const PersonneListee& p : personnes)
    if (const QLatin1String avant = avant_personne(p.role); !avant.isNull()) {
      ligne += avant;
      ligne += p.nom;
    }
  return ligne;
}

// The lines of the acts `sql` reads in one statement: each row an act's key and date, then the role,
// first name and surname of one of its persons (Null without any), the rows of an act together (the
// acts the outer side of the join). In the order of their keys as ORDER BY puts them, sorted here: the
// engine reads the acts as the table holds them rather than a row at a time through the key's index.
// A list may hold every act of a big base: the sort keys go into one buffer, the lines are moved.
std::vector<QString> lignes_lues(Database& b, const QString& sql, const Params& params) {
  std::vector<QString> lues;
  QByteArray cles;                   // the sort keys one after another
  std::vector<qsizetype> fins_cles;  // where each ends
  QByteArray clef_lue;
  QString clef, date;
  std::vector<PersonneListee> personnes;
  auto termine = [&] {
    if (clef.isNull()) return;
    lues.push_back(compose_ligne(clef, date, personnes));
    cles += cleOrderBy(clef);
    fins_cles.push_back(cles.size());
  };
  b.forEachRawRow(sql, params, [&](const Database::RawRow& r) {
    if (clef.isNull() || r.utf8(0) != QByteArrayView(clef_lue)) {
      termine();
      clef_lue = r.utf8(0).toByteArray();
      clef = QString::fromUtf8(clef_lue);
      date = QString::fromUtf8(r.utf8(1));
      personnes.clear();
    }
    if (!r.isNull(2))
      personnes.push_back({static_cast<int>(r.value(2).toDouble()),
                           QString::fromUtf8(r.utf8(3)) + QLatin1Char(' ') + QString::fromUtf8(r.utf8(4))});
  });
  termine();
  auto cle = [&](size_t i) {
    const qsizetype debut = i == 0 ? 0 : fins_cles[i - 1];
    return QByteArrayView(cles).sliced(debut, fins_cles[i] - debut);
  };
  std::vector<quint32> ordre(lues.size());
  for (size_t i = 0; i < ordre.size(); ++i) ordre[i] = static_cast<quint32>(i);
  std::stable_sort(ordre.begin(), ordre.end(), [&](quint32 a, quint32 c) { return cle(a) < cle(c); });
  std::vector<QString> lignes;
  lignes.reserve(lues.size());
  for (const quint32 i : ordre) lignes.push_back(std::move(lues[i]));
  return lignes;
}

}  // namespace

QString ligne_situation(Database& b, const QString& clef, const QString& dateacte) {
  // The act's own key and date as given, its persons read.
  const std::vector<QString> l =
      lignes_lues(b, QStringLiteral("SELECT ?, ?, Typindiv, Prenom, Nom FROM individus WHERE codacte = ?"),
                  {Value(clef), Value(dateacte), Value(clef)});
  return l.empty() ? domaine::CleActe{clef}.sans_commune() + QStringLiteral("---") + dateacte + QLatin1Char(' ')
                   : l.front();
}

namespace {

// The acts of `b` that a list of the window shows ("comacte" or "lieueven" equal to `commune`, of type
// `type` when it is not empty), in key order, each with its persons, in one statement; with `clef`,
// that act alone.
std::vector<QString> situation(Database& b, const QString& colonne, const QString& commune, const QString& type,
                               const QString& clef) {
  const bool lieu = colonne == QLatin1String("lieueven");
  Params params{Value(commune), Value(type), Value(type)};
  if (!clef.isEmpty()) params.insert(params.begin(), Value(clef));
  // Whole statements, each checked against the schema with the others of the sources. The acts the
  // outer side of the join, each with its persons.
  const QString sql =
      clef.isEmpty()
          ? (lieu ? QStringLiteral("SELECT actes.clef, actes.dateacte, individus.Typindiv, individus.Prenom, "
                                   "individus.Nom FROM actes LEFT JOIN individus ON individus.codacte = actes.clef "
                                   "WHERE actes.lieueven = ? AND (? = '' OR actes.typeacte = ?)")
                  : QStringLiteral("SELECT actes.clef, actes.dateacte, individus.Typindiv, individus.Prenom, "
                                   "individus.Nom FROM actes LEFT JOIN individus ON individus.codacte = actes.clef "
                                   "WHERE actes.comacte = ? AND (? = '' OR actes.typeacte = ?)"))
          : (lieu ? QStringLiteral("SELECT actes.clef, actes.dateacte, individus.Typindiv, individus.Prenom, "
                                   "individus.Nom FROM actes LEFT JOIN individus ON individus.codacte = actes.clef "
                                   "WHERE actes.clef = ? AND actes.lieueven = ? AND (? = '' OR actes.typeacte = ?)")
                  : QStringLiteral("SELECT actes.clef, actes.dateacte, individus.Typindiv, individus.Prenom, "
                                   "individus.Nom FROM actes LEFT JOIN individus ON individus.codacte = actes.clef "
                                   "WHERE actes.clef = ? AND actes.comacte = ? AND (? = '' OR actes.typeacte = ?)"));
  return lignes_lues(b, sql, params);
}

}  // namespace

std::vector<QString> lignes_situation(Database& b, const QString& colonne, const QString& commune,
                                      const QString& type) {
  // An empty type lists every type.
  return situation(b, colonne, commune, type, QString());
}

QString ligne_situation_de(Database& b, const QString& colonne, const QString& commune, const QString& type,
                           const QString& clef) {
  const std::vector<QString> l = situation(b, colonne, commune, type, clef);
  return l.empty() ? QString() : l.front();
}

namespace {

// The mutual-help base last found sound (its header, its tables and the index of its persons), as
// it stood then, and the file attached to the local base since: other administrators write the same
// file, so it is looked at again, and attached anew, once it changes, and only then. The moves of one
// window go through one attachment, its statements prepared once.
struct EntraideVerifiee {
  QString chemin;
  FileStamp empreinte;
  std::weak_ptr<Database> local;
  std::shared_ptr<Database> base;
  // The attachment, when still attached to the local base as it is open now.
  std::shared_ptr<Database> attachee(const ModulePartage& m) const {
    if (!base || !base->isOpen() || !m.base_en_cours || local.lock() != m.base_en_cours) return nullptr;
    return base;
  }
  void oublie() {
    if (base && base->isOpen()) base->close();
    *this = {};
  }
};

// After a move of this program has written the file, it is as sound as before.
void verifiee_apres_ecriture(ModulePartage& m, const QString& chemin) {
  EntraideVerifiee& v = m.etat<EntraideVerifiee>();
  if (v.chemin == chemin) v.empreinte = Database::fileStamp(chemin);
}

}  // namespace

OuvertureEntraide ouvre_base_entraide(ModulePartage& m, const QString& code_commune) {
  OuvertureEntraide o;
  // The mutual-help base joins the local base's connection.
  if (o.erreur = demarrage::refus_sans_base(m); !o.erreur.isEmpty()) return o;
  const auto quoi = base_entraide_de(code_commune);
  if (!quoi) {
    o.erreur = QStringLiteral("La commune ") + code_commune +
               QStringLiteral(" n'appartient à aucun des départements 19, 23 et 87 : pas de base entraide.");
    return o;
  }
  o.quoi = *quoi;
  const QString chemin = m.chemin(quoi->fichier);
  if (!QFile::exists(chemin)) {
    o.erreur = QStringLiteral("La base entraide ") + chemin + QStringLiteral(" est introuvable.");
    return o;
  }
  EntraideVerifiee& verifiee = m.etat<EntraideVerifiee>();
  if (verifiee.chemin == chemin && verifiee.empreinte == Database::fileStamp(chemin))
    if (auto base = verifiee.attachee(m)) {
      o.base = std::move(base);
      return o;
    }
  verifiee.oublie();
  // A damaged or foreign file is named as itself, before the engine meets it on the local base's
  // connection. Its header, length and schema: reading every page would cost more than a move.
  const QString probleme = demarrage::probleme_base(chemin, false);
  if (!probleme.isEmpty()) {
    o.erreur = QStringLiteral("La base entraide ne peut pas être ouverte : ") + probleme;
    return o;
  }
  // An older file finds the persons of an act by reading them all: its index is made, on a
  // connection of its own, before the file joins the action's unit of work.
  try {
    auto propre = Database::open(chemin);
    bool index = false;
    for (const IndexDef& i : propre->indexes(QStringLiteral("individus")))
      index = index ||
              (i.fields.size() == 1 && i.fields.front().compare(QLatin1String("codacte"), Qt::CaseInsensitive) == 0);
    if (!index)
      propre->createIndex(QStringLiteral("individus"),
                          IndexDef{QStringLiteral("codacte"), {QStringLiteral("codacte")}, false});
    propre->close();
  } catch (const DbError&) {
    // A file that cannot be written (or is in use) is read as it stands.
  }
  try {
    // On the local base's connection: a move commits both files at once.
    o.base = m.base_en_cours->attach(chemin);
    if (!o.base->hasTable(QStringLiteral("actes")) || !o.base->hasTable(QStringLiteral("individus"))) {
      o.base->close();
      o.base.reset();
      o.erreur = QStringLiteral("La base entraide ") + chemin + QStringLiteral(" n'est pas une base lorvane.");
      return o;
    }
  } catch (const DbError& e) {
    o.base.reset();
    o.erreur =
        QStringLiteral("La base entraide ") + chemin + QStringLiteral(" ne peut pas être ouverte : ") + e.message();
    return o;
  }
  verifiee = {chemin, Database::fileStamp(chemin), m.base_en_cours, o.base};
  return o;
}

void ferme_base_entraide(ModulePartage& m) { m.etat<EntraideVerifiee>().oublie(); }

void supprime_acte(Database& b, const QString& clef) {
  demarrage::supprime_actes(b, demarrage::ActesChoisis::cle(clef));
}

}  // namespace administration

namespace administration {

namespace {

const QString kSelection = QStringLiteral("Sélectionnez un acte c'est mieux!!!");

}  // namespace

QString refus_deplacement(Database& source, Database& cible) {
  QString r = demarrage::refus_copie(source, cible, QStringLiteral("actes"));
  if (r.isEmpty()) r = demarrage::refus_copie(source, cible, QStringLiteral("individus"));
  return r;
}

bool deplace_acte(Database& source, Database& cible, const QString& clef_source, const Destination& dest) {
  if (source.scalar(QStringLiteral("SELECT clef FROM actes WHERE clef = ?"), {Value(clef_source)}).isNull())
    return false;
  // The key decides the type, year and number; every other column goes over by its name, its value as
  // stored.
  const Value clef(dest.clef);
  const domaine::CleActe cle{dest.clef};
  const QString commune = dest.comacte.isEmpty() ? cle.commune() : dest.comacte;
  std::vector<Database::ColumnValue> acte = {
      {QStringLiteral("clef"), QStringLiteral("?"), {clef}},
      {QStringLiteral("comacte"), QStringLiteral("?"), {Value(commune)}},
      {QStringLiteral("typeacte"), QStringLiteral("?"), {Value(cle.type())}},
      {QStringLiteral("annee"), QStringLiteral("?"), {Value(cle.annee())}},
      {QStringLiteral("numero"), QStringLiteral("?"), {Value(cle.numero())}},
  };
  if (dest.vider_actif) acte.push_back({QStringLiteral("actif"), QStringLiteral("?"), {Value(QString())}});
  source.copyRows(QStringLiteral("actes"), cible, QStringLiteral("clef = ?"), {Value(clef_source)}, acte);
  source.copyRows(QStringLiteral("individus"), cible, QStringLiteral("codacte = ?"), {Value(clef_source)},
                  {{QStringLiteral("ref"), QStringLiteral("? & [typindiv]"), {clef}},
                   {QStringLiteral("codacte"), QStringLiteral("?"), {clef}}});
  supprime_acte(source, clef_source);
  return true;
}

namespace {

// Why the act of a list's line is not in `b` (the file `fichier`) under the key the line makes: a key of
// another length, written by another program (the line shows the nine characters after the commune, fewer
// for a shorter key, the first nine of a longer one), or a list older than the base. Empty when it is there.
QString acte_introuvable(Database& b, const QString& fichier, const QString& clef, const QString& ligne,
                         bool suppression = false) {
  const QString quoi = suppression ? S("L'acte n'a pas été supprimé") : S("L'acte n'a pas été déplacé");
  if (!b.scalar(QStringLiteral("SELECT clef FROM actes WHERE clef = ?"), {Value(clef)}).isNull()) return QString();
  QString autre;
  b.forEachRow(QStringLiteral("SELECT clef FROM actes WHERE clef LIKE ?"),
               {Value(domaine::CleActe{clef}.partie_commune() + ligne.section(QStringLiteral("---"), 0, 0) +
                      QStringLiteral("*"))},
               [&](const std::vector<Value>& l) {
                 if (autre.isEmpty() && l[0].toString().size() != clef.size()) autre = l[0].toString();
               });
  if (!autre.isEmpty())
    return quoi + S(" : sa clé « ") + autre + S(" » dans la base ") + fichier + S(" a ") +
           QString::number(autre.size()) +
           S(" caractères au lieu de 15 (commune, type, année et numéro sur quatre chiffres), sans doute parce "
             "qu'un autre programme l'a écrite. Corrigez cette clé pour pouvoir ") +
           (suppression ? S("supprimer") : S("déplacer")) + S(" l'acte.");
  return quoi + S(" : la base ") + fichier + S(" n'a pas d'acte de clé « ") + clef +
         S(" ». Cliquez sur « Voir la situation » pour relire les listes.");
}

// The move is the whole of the button's work, one pass over both files (attached: committed at once),
// durable before the lists are read again, which attaches the mutual-help base anew.
revision::IssuePasse en_une_passe(ModulePartage& m, const QString& nom, const QString& echec,
                                  const std::function<bool()>& f) {
  bool fait = false;
  revision::IssuePasse issue = revision::execute_passe(
      m, nom, [&] { fait = f(); }, revision::Etendue::acte);
  if (!issue.faite()) {
    issue.message = DbError::beforeDetail(echec + S(" : ") + issue.message, S(" ") + revision::base_telle_quelle());
    return issue;
  }
  return fait ? issue : revision::IssuePasse::refusee({});
}

// One act moved between the local base and a mutual-help base attached to it, under the next free
// number of `prefixe` in the base it goes to; the mutual-help file checked again once written.
revision::IssuePasse transfere(ModulePartage& m, Database& entraide, const QString& fichier, bool vers_entraide,
                               const QString& clef_source, const QString& prefixe, QString* clef_deplacee) {
  Database& local = *m.base_en_cours;
  const int numero = numero_suivant(vers_entraide ? entraide : local, prefixe);
  if (numero > kNumeroMaximum)
    return revision::IssuePasse::refusee(
        QStringLiteral("Plus aucun numéro libre pour ") + prefixe +
        (vers_entraide ? QStringLiteral(" dans la base entraide.") : QStringLiteral(" dans la base en cours.")));
  if (const QString r = vers_entraide ? refus_deplacement(local, entraide) : refus_deplacement(entraide, local);
      !r.isEmpty())
    return revision::IssuePasse::refusee(S("L'acte n'a pas été déplacé : ") + r);
  const Destination dest{domaine::CleActe::de(prefixe, numero).clef, {}};
  const revision::IssuePasse r = en_une_passe(m, QStringLiteral("deplace_acte"), S("L'acte n'a pas été déplacé"), [&] {
    return vers_entraide ? deplace_acte(local, entraide, clef_source, dest)
                         : deplace_acte(entraide, local, clef_source, dest);
  });
  if (r.faite()) {
    verifiee_apres_ecriture(m, fichier);
    if (clef_deplacee) *clef_deplacee = dest.clef;
  }
  return r;
}
}  // namespace

revision::IssuePasse depose_acte(ModulePartage& m, const QString& commune, const QString& ligne, QString* clef) {
  if (ligne.isEmpty()) return revision::IssuePasse::refusee(kSelection);
  if (const QString r = demarrage::refus_sans_base(m); !r.isEmpty()) return revision::IssuePasse::refusee(r);
  if (const QString refus = demarrage::refus_acte_en_cours(m, demarrage::RefusActeEnCours::autre_chose);
      !refus.isEmpty())
    return revision::IssuePasse::refusee(refus);
  auto o = ouvre_base_entraide(m, commune);
  if (!o.base) return revision::IssuePasse::refusee(o.erreur);
  const QString clef_source = clef_de_ligne(commune, ligne);
  if (const QString absent = acte_introuvable(*m.base_en_cours, m.chemin_base_releves(), clef_source, ligne);
      !absent.isEmpty())
    return revision::IssuePasse::refusee(absent);
  const QString lieu =
      Trim(m.base_en_cours->scalar(QStringLiteral("SELECT lieueven FROM actes WHERE clef = ?"), {Value(clef_source)})
               .toString());
  // Listed by its event commune only: without one the act could never be found again.
  if (lieu.isEmpty() || lieu == QLatin1String("0"))
    return revision::IssuePasse::refusee(
        S("Cet acte n'a pas de lieu d'événement : il ne pourrait plus être retrouvé dans la base "
          "entraide. Indiquez le lieu de l'événement avant de le déposer."));
  return transfere(m, *o.base, m.chemin(o.quoi.fichier), true, clef_source,
                   clef_de_ligne(o.quoi.pseudo_commune, ligne, 5), clef);
}

revision::IssuePasse reprend_acte(ModulePartage& m, const QString& commune, const QString& ligne, QString* clef) {
  if (ligne.isEmpty()) return revision::IssuePasse::refusee(kSelection);
  auto o = ouvre_base_entraide(m, commune);
  if (!o.base) return revision::IssuePasse::refusee(o.erreur);
  const QString clef_source = clef_de_ligne(o.quoi.pseudo_commune, ligne);
  if (const QString absent = acte_introuvable(*o.base, m.chemin(o.quoi.fichier), clef_source, ligne); !absent.isEmpty())
    return revision::IssuePasse::refusee(absent);
  return transfere(m, *o.base, m.chemin(o.quoi.fichier), false, clef_source, clef_de_ligne(commune, ligne, 5), clef);
}

revision::IssuePasse supprime_acte_entraide(ModulePartage& m, const QString& commune, const QString& ligne,
                                            const std::function<bool(const Pertes&, bool tenue)>& confirme) {
  if (ligne.isEmpty()) return revision::IssuePasse::refusee(S("Sélectionnez un lieu c'est mieux!!!"));
  auto o = ouvre_base_entraide(m, commune);
  if (!o.base) return revision::IssuePasse::refusee(o.erreur);
  const QString clef = clef_de_ligne(o.quoi.pseudo_commune, ligne);
  // The act of the line, gone since the list was read, is said gone rather than deleted under another key.
  if (const QString absent = acte_introuvable(*o.base, m.chemin(o.quoi.fichier), clef, ligne, true); !absent.isEmpty())
    return revision::IssuePasse::refusee(absent);
  // The only copy of an act is not deleted without a question.
  QuestionPerte question;
  if (confirme) {
    question.acceptees = pertes_hors_de(m, *o.base, clef);
    if (!confirme(question.acceptees, false)) return revision::IssuePasse::refusee({});
    question.confirme = [&](const Pertes& p) { return confirme(p, true); };
  }
  const revision::IssuePasse r =
      en_une_passe(m, QStringLiteral("Btnsupent_Click"), S("L'acte n'a pas été supprimé"), [&] {
        // Counted again in the unit that deletes it, which holds the files up to the write: a change another
        // program made to the act while the question was up is asked about first, the files still held.
        if (!question.reconfirme([&] { return pertes_hors_de(m, *o.base, clef); })) return false;
        supprime_acte(*o.base, clef);
        return true;
      });
  if (r.faite()) verifiee_apres_ecriture(m, m.chemin(o.quoi.fichier));
  return r;
}

}  // namespace administration
