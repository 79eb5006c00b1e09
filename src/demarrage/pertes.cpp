#include "demarrage/pertes.h"

#include <QFileInfo>
#include <QtEndian>
#include <charconv>
#include <set>

#include "demarrage/domaine.h"
#include "demarrage/module.h"
#include "demarrage/tables_actes.h"
#include "plateforme/fichiers/fichiers.h"
#include "plateforme/ihm/forms.h"
#include "plateforme/texte/litteral.h"
#include "plateforme/texte/vb.h"

using namespace vb;

namespace demarrage {

namespace {

quint64 melange(quint64 x) {
  x ^= x >> 30;
  x *= 0xbf58476d1ce4e5b9ULL;
  x ^= x >> 27;
  x *= 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

// A digest of bytes, eight at a time in a fixed byte order, with fixed constants: the same in every process, on
// every machine and with every version of Qt, since the mark of an export keeps it for the next start.
quint64 hache(QByteArrayView octets, quint64 graine) {
  const char* p = octets.data();
  qsizetype n = octets.size();
  quint64 h = melange(graine ^ (quint64(n) * 0x9e3779b97f4a7c15ULL));
  for (; n >= 8; p += 8, n -= 8) h = melange(h ^ qFromLittleEndian<quint64>(p));
  quint64 reste = 0;
  for (qsizetype i = 0; i < n; ++i) reste |= quint64(quint8(p[i])) << (8 * i);
  return melange(h ^ reste);
}

// The columns of a table by name, those that the act's key decides marked (left out of the content).
struct Colonnes {
  Colonnes(Database& b, const QString& table, const QStringList& cle) {
    for (const FieldDef& f : b.fields(table)) {
      const QString nom = f.name.toLower();
      if (nom == cle.front()) clef = int(noms.size());
      if (nom == QLatin1String("comacte")) commune = int(noms.size());
      if (nom == QLatin1String("lieueven")) lieu = int(noms.size());
      de_la_cle.push_back(cle.contains(nom));
      nombre.push_back(f.type == FieldType::Long || f.type == FieldType::Double || f.type == FieldType::Boolean);
      noms.push_back(hache(nom.toUtf8(), 0x4c6f72));
    }
  }
  int clef = -1, commune = -1, lieu = -1;  // the act's key (its clef, a person's codacte), its commune and event's
  std::vector<bool> de_la_cle, nombre;
  std::vector<quint64> noms;
};

const QStringList kCleActe = {QStringLiteral("clef"), QStringLiteral("comacte"), QStringLiteral("numero")};
const QStringList kCleIndividu = {QStringLiteral("codacte"), QStringLiteral("ref")};

// A value's share of its row's digest: its text in UTF-8 hashed with its column's name.
quint64 part(QByteArrayView utf8, quint64 nom) { return hache(utf8, nom); }

// The digest of the values of a row but those the key decides, each with its column's name, in any order of
// the columns; an empty value adds nothing, as a column the base lacks: a Null, an empty text, a zero in a
// column of numbers (the program reads a Null there as 0, and an import writes 0 for an empty field).
// A value counts as the text the program reads (Value::toString), taken straight from the row for whole
// numbers and texts in UTF-8: making a Value of every field of a whole base costs more than reading it.
quint64 empreinte(const Database::RawRow& l, const Colonnes& c) {
  quint64 h = 0;
  for (size_t i = 0; i < c.noms.size(); ++i) {
    if (c.de_la_cle[i]) continue;
    const int col = int(i);
    const Value::Type type = l.type(col);
    if (type == Value::Type::Null) continue;
    if (type == Value::Type::Integer) {
      const qint64 n = l.toLong(col);
      if (n == 0 && c.nombre[i]) continue;
      char t[24];
      const char* fin = std::to_chars(t, t + sizeof t, n).ptr;
      h += part(QByteArrayView(t, fin - t), c.noms[i]);
      continue;
    }
    if (type == Value::Type::Text && !c.nombre[i]) {
      const QByteArrayView u = l.utf8(col);
      if (u.isEmpty()) continue;
      // The program reads a text without its leading byte order mark, and what is not UTF-8 replaced: such
      // a text goes the way below, as read.
      if (u.isValidUtf8() && !u.startsWith("\xEF\xBB\xBF")) {
        h += part(u, c.noms[i]);
        continue;
      }
    }
    const Value v = l.value(col);
    const QString s = v.toString();
    if (s.isEmpty() || (c.nombre[i] && v.toDouble() == 0)) continue;
    h += part(s.toUtf8(), c.noms[i]);
  }
  return h;
}

// The persons that `sql` reads from `individus`, added to their acts in `r` (in any order: their digests are
// added up).
void lit_personnes(Database& b, const QString& individus, const QString& sql, const Params& params,
                   std::map<Clef, ContenuActe>& r) {
  const Colonnes ci(b, individus, kCleIndividu);
  if (ci.clef < 0) return;
  // A person's act is most often the previous one's, or the act after it.
  auto c = r.end();
  b.forEachRawRow(sql, params, [&](const Database::RawRow& l) {
    const QByteArrayView clef = l.utf8(ci.clef);
    if (c != r.end() && c->first != clef && ++c != r.end() && c->first != clef) c = r.end();
    if (c == r.end()) c = r.find(clef.toByteArray());
    if (c == r.end()) return;
    c->second.personnes += empreinte(l, ci);
    ++c->second.nb_personnes;
  });
}

// The acts and persons that the two statements read (every column of `actes`, of `individus` when the base
// has it), by key.
void lit(Database& b, const QString& actes, const QString& individus, const QString& sql_actes,
         const QString& sql_individus, const Params& params, std::map<Clef, ContenuActe>& r) {
  const Colonnes ca(b, actes, kCleActe);
  if (ca.clef < 0)
    throw DbError(DbError::Kind::NotFound, QStringLiteral("La table %1 n'a pas de colonne clef.").arg(actes));
  // The acts of one commune share its name, read once.
  QByteArray octets_commune;
  QString commune;
  b.forEachRawRow(sql_actes, params, [&](const Database::RawRow& l) {
    const quint64 acte = empreinte(l, ca);
    const Clef clef = l.utf8(ca.clef).toByteArray();
    // The acts come most often in the order of their keys: each goes after the last without a search.
    ContenuActe& c =
        !r.empty() && std::prev(r.end())->first < clef ? r.emplace_hint(r.end(), clef, ContenuActe{})->second : r[clef];
    if (ca.commune < 0) {
      c.commune.clear();
    } else if (l.type(ca.commune) == Value::Type::Text) {
      const QByteArrayView u = l.utf8(ca.commune);
      if (u != octets_commune || octets_commune.isNull()) {
        octets_commune = u.toByteArray();
        commune = Trim(QString::fromUtf8(u));
      }
      c.commune = commune;
    } else {
      c.commune = Trim(l.value(ca.commune).toString());
    }
    if (c.commune.isEmpty()) c.commune = domaine::CleActe{texte_de_clef(clef)}.commune();
    // An act of a mutual-help base belongs to the commune of its event.
    if (domaine::est_pseudo_commune(c.commune) && ca.lieu >= 0 && !Trim(l.value(ca.lieu).toString()).isEmpty())
      c.commune = Trim(l.value(ca.lieu).toString());
    c.acte = acte;
  });
  if (b.hasTable(individus)) lit_personnes(b, individus, sql_individus, params, r);
}

// The stored acts, or those of the working tables, whose key begins with one of `prefixes` (every one without).
void lit_tables(Database& b, bool travail, const QStringList& prefixes, std::map<Clef, ContenuActe>& r) {
  const QString actes = travail ? QStringLiteral("transactes") : QStringLiteral("actes");
  const QString individus = travail ? QStringLiteral("transindividus") : QStringLiteral("individus");
  if (prefixes.isEmpty())
    return lit(b, actes, individus,
               travail ? QStringLiteral("SELECT * FROM transactes") : QStringLiteral("SELECT * FROM actes"),
               travail ? QStringLiteral("SELECT * FROM transindividus") : QStringLiteral("SELECT * FROM individus"), {},
               r);
  for (const QString& p : prefixes)
    lit(b, actes, individus,
        travail ? QStringLiteral("SELECT * FROM transactes WHERE clef LIKE ?")
                : QStringLiteral("SELECT * FROM actes WHERE clef LIKE ?"),
        travail ? QStringLiteral("SELECT * FROM transindividus WHERE codacte LIKE ?")
                : QStringLiteral("SELECT * FROM individus WHERE codacte LIKE ?"),
        {Value(p + QStringLiteral("*"))}, r);
}

// The communes' names that `b` gives the codes of `actes`; a base without them names none.
void lit_noms(Database& b, ContenusActes& c) {
  std::set<QString> codes;
  for (const auto* a : {&c.actes, &c.en_saisie})
    for (const auto& [clef, x] : *a) codes.insert(x.commune);
  try {
    for (const QString& code : codes) {
      const Value nom = b.scalar(QStringLiteral("SELECT libelle FROM commune WHERE code = ?"), {Value(code)});
      if (!nom.isNull() && !Trim(nom.toString()).isEmpty()) c.noms[code] = Trim(nom.toString());
    }
  } catch (const DbError&) {
  }
}

// "3 actes de la commune Saint-Léonard (87085), 1 acte de la commune 87086": the names from the local
// base's communes when it is open, else from the bases compared.
QString actes_des_communes(ModulePartage& m, const Pertes& p, const std::map<QString, qint64>& a,
                           bool en_saisie = false) {
  QStringList parties;
  for (const auto& [code, n] : a) {
    QString nom;
    if (m.base_ouverte()) {
      const Value v =
          m.base_en_cours->scalar(QStringLiteral("SELECT libelle FROM commune WHERE code = ?"), {Value(code)});
      if (!v.isNull()) nom = Trim(v.toString());
    }
    if (nom.isEmpty())
      if (const auto i = p.noms.find(code); i != p.noms.end()) nom = i->second;
    const QString commune = nom.isEmpty() ? code : nom + QStringLiteral(" (") + code + QStringLiteral(")");
    const QString quoi = en_saisie
                             ? (n == 1 ? S("un acte en cours de saisie") : CStr(n) + S(" actes en cours de saisie"))
                             : CStr(n) + (n == 1 ? S(" acte") : S(" actes"));
    parties << quoi + S(" de la commune ") + commune;
  }
  return parties.join(QStringLiteral(", "));
}

qint64 total(const std::map<QString, qint64>& a) {
  qint64 n = 0;
  for (const auto& [code, k] : a) n += k;
  return n;
}

void note(ModulePartage& m, const QString& fichier, const QStringList& clefs) {
  m.pertes_acceptees.push_back({fichier, clefs});
}

}  // namespace

ContenusActes contenus_actes(Database& b, const QStringList& prefixes) {
  ContenusActes r;
  lit_tables(b, false, prefixes, r.actes);
  if (b.hasTable(QStringLiteral("transactes"))) lit_tables(b, true, prefixes, r.en_saisie);
  lit_noms(b, r);
  return r;
}

ContenusActes contenus_choisis(Database& b, const QString& condition, const Params& params) {
  ContenusActes r;
  const ActesChoisis choisis = ActesChoisis::ou(condition, params);
  const QString ou = QStringLiteral(" WHERE ");
  lit(b, QStringLiteral("actes"), QStringLiteral("individus"),
      QStringLiteral("SELECT * FROM actes") + ou + choisis.actes,
      QStringLiteral("SELECT * FROM individus") + ou + choisis.individus, choisis.params, r.actes);
  lit_noms(b, r);
  return r;
}

ContenusActes contenus_du_fichier(const QString& fichier) {
  auto b = Database::open(fichiers::chemin(fichier), Database::Access::ReadOnly);
  ContenusActes c = contenus_actes(*b);
  b->close();
  return c;
}

void ajoute_personnes(Database& b, std::map<Clef, ContenuActe>& actes) {
  lit_personnes(b, QStringLiteral("individus"), QStringLiteral("SELECT * FROM individus"), {}, actes);
}

std::optional<ContenuActe> contenu_acte(Database& b, const QString& clef) {
  std::map<Clef, ContenuActe> r;
  lit(b, QStringLiteral("actes"), QStringLiteral("individus"), QStringLiteral("SELECT * FROM actes WHERE clef = ?"),
      QStringLiteral("SELECT * FROM individus WHERE codacte = ?"), {Value(clef)}, r);
  if (r.empty()) return std::nullopt;
  return r.begin()->second;
}

namespace {

// pertes_face_a; with `cles_seules`, a stored act of `source` that `autre` stores under its key is kept whatever its
// version there. Both bases' acts are walked side by side in the order of their keys (a few hundred thousand
// each), the windows served as it goes.
Pertes compare(const ContenusActes& source, const ContenusActes* autre,
               const std::function<bool(const Clef& clef)>& retenu, bool cles_seules) {
  Pertes p;
  p.noms = source.noms;
  if (autre) p.noms.insert(autre->noms.begin(), autre->noms.end());
  // In the order of their keys: each act lost goes after the last.
  const auto perd = [&p](std::map<QString, qint64>& comptes, const Clef& clef, const ContenuActe& c) {
    ++comptes[c.commune];
    p.clefs << texte_de_clef(clef);
    p.perdus.emplace_hint(p.perdus.end(), clef, c);
  };
  auto a = autre ? autre->actes.begin() : source.actes.end();
  size_t n = 0;
  for (const auto& [clef, c] : source.actes) {
    if (++n % 4096 == 0) fichiers::travail_en_cours();
    if (retenu && !retenu(clef)) continue;
    if (!autre) {
      perd(p.absents, clef, c);
      continue;
    }
    while (a != autre->actes.end() && a->first < clef) ++a;
    if (a == autre->actes.end() || a->first != clef)
      perd(p.absents, clef, c);
    else if (!cles_seules && !a->second.meme_contenu(c))
      perd(p.modifies, clef, c);
  }
  // An act being typed is kept when the other base holds it as it is, typed or stored (stored in any version with
  // `cles_seules`: then as `source` stores it).
  const auto garde = [&](const std::map<Clef, ContenuActe>& t, const Clef& clef, const ContenuActe& c) {
    const auto a = t.find(clef);
    if (a == t.end()) return false;
    if (cles_seules && &t == &autre->actes)
      if (const auto s = source.actes.find(clef); s != source.actes.end()) return s->second.meme_contenu(c);
    return a->second.meme_contenu(c);
  };
  for (const auto& [clef, c] : source.en_saisie)
    if (!autre || (!garde(autre->actes, clef, c) && !garde(autre->en_saisie, clef, c))) {
      ++p.en_saisie[c.commune];
      if (!p.perdus.count(clef)) p.clefs << texte_de_clef(clef);
      p.perdus.emplace(clef, c);
    }
  return p;
}

}  // namespace

Pertes pertes_face_a(const ContenusActes& source, const ContenusActes* autre,
                     const std::function<bool(const Clef& clef)>& retenu) {
  return compare(source, autre, retenu, false);
}

Pertes absents_de(const ContenusActes& source, const ContenusActes& autre) { return compare(source, &autre, {}, true); }

Pertes remplacees_par(const ContenusActes& ecrasees, const ContenusActes& remplacantes, const QString& remplacante) {
  ContenusActes stockes = ecrasees;
  stockes.en_saisie.clear();
  Pertes p = pertes_face_a(stockes, &remplacantes);
  p.remplaces = std::move(p.modifies);
  p.modifies.clear();
  p.remplacante = remplacante;
  return p;
}

bool deja_acceptees(const Pertes& p, const Pertes& acceptees) {
  for (const auto& [clef, c] : p.perdus) {
    const auto a = acceptees.perdus.find(clef);
    if (a == acceptees.perdus.end() || !a->second.meme_contenu(c)) return false;
  }
  return true;
}

QString question_perte(ModulePartage& m, const Pertes& p, const QString& ou, const QString& autre,
                       const QString& action, const QString& fin) {
  QStringList parties;
  const qint64 absents = total(p.absents), modifies = total(p.modifies) + total(p.remplaces),
               en_saisie = total(p.en_saisie);
  if (absents > 0)
    parties << actes_des_communes(m, p, p.absents) +
                   (absents == 1 ? S(" n'existe que dans ") : S(" n'existent que dans ")) + ou;
  const auto modifications = [&](const std::map<QString, qint64>& a, const QString& ailleurs) {
    const qint64 n = total(a);
    if (n > 0)
      parties << actes_des_communes(m, p, a) + (n == 1 ? S(" est aussi dans ") : S(" sont aussi dans ")) + ailleurs +
                     (n == 1 ? S(", mais ses modifications n'existent que dans ")
                             : S(", mais leurs modifications n'existent que dans ")) +
                     ou;
  };
  modifications(p.modifies, autre);
  modifications(p.remplaces, p.remplacante);
  if (en_saisie > 0)
    parties << actes_des_communes(m, p, p.en_saisie, true) +
                   (en_saisie == 1 ? S(" n'existe que dans ") : S(" n'existent que dans ")) + ou;
  return S("Attention : ") + parties.join(S(", et ")) + S(" : ") + action +
         (absents + modifies + en_saisie == 1 && modifies == 0 ? S(" le supprimera définitivement.")
                                                               : S(" les supprimera définitivement.")) +
         vbCrLf() + (fin.isEmpty() ? S("Voulez-vous continuer ?") : fin);
}

namespace {

bool demande_perte(Application& app, ModulePartage& m, const Pertes& p, const QString& ou, const QString& autre,
                   const QString& action, const QString& fin, bool tenue) {
  if (p.vide()) return true;
  const QString question = question_perte(m, p, ou, autre, action, fin);
  const int flags = vbYesNo + vbQuestion + vbDefaultButton2;
  if ((tenue ? app.MsgBoxHeld(question, flags) : app.MsgBox(question, flags)) != vbYes) return false;
  note(m, p.fichier.isEmpty() ? ou : p.fichier, p.clefs);
  return true;
}

}  // namespace

bool confirme_perte(Application& app, ModulePartage& m, const Pertes& p, const QString& ou, const QString& autre,
                    const QString& action, const QString& fin) {
  return demande_perte(app, m, p, ou, autre, action, fin, false);
}

bool confirme_perte_tenue(Application& app, ModulePartage& m, const Pertes& p, const QString& ou, const QString& autre,
                          const QString& action, const QString& fin) {
  return demande_perte(app, m, p, ou, autre, action, fin, true);
}

bool confirme_perte_illisible(Application& app, ModulePartage& m, const QString& fichier, const QString& ou,
                              const QString& action) {
  if (app.MsgBox(S("Attention : ") + ou + S(" ne peut pas être lue, ses actes ne peuvent pas être comptés : ") +
                     action + S(" la remplacera définitivement.") + vbCrLf() + S("Voulez-vous continuer ?"),
                 vbYesNo + vbQuestion + vbDefaultButton2) != vbYes)
    return false;
  note(m, fichier, {});
  return true;
}

}  // namespace demarrage
