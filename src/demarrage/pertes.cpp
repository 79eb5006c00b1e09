#include "demarrage/pertes.h"

#include "demarrage/domaine.h"
#include "demarrage/module.h"
#include "plateforme/ihm/forms.h"
#include "plateforme/texte/litteral.h"
#include "plateforme/texte/vb.h"

using namespace vb;

namespace demarrage {

namespace {

// Where the columns of a table stand in its rows, and which of them the act's key decides (left out of
// the content).
struct Colonnes {
  Colonnes(Database& b, const QString& table, const QStringList& cle) {
    for (const FieldDef& f : b.fields(table)) {
      if (f.name.compare(cle.front(), Qt::CaseInsensitive) == 0) clef = int(de_la_cle.size());
      if (f.name.compare(QLatin1String("comacte"), Qt::CaseInsensitive) == 0) commune = int(de_la_cle.size());
      if (f.name.compare(QLatin1String("lieueven"), Qt::CaseInsensitive) == 0) lieu = int(de_la_cle.size());
      de_la_cle.push_back(cle.contains(f.name, Qt::CaseInsensitive));
    }
  }
  int clef = 0, commune = -1, lieu = -1;  // the act's key (its clef, a person's codacte), its commune and event's
  std::vector<bool> de_la_cle;
};

const QStringList kCleActe = {QStringLiteral("clef"), QStringLiteral("comacte"), QStringLiteral("numero")};
const QStringList kCleIndividu = {QStringLiteral("codacte"), QStringLiteral("ref")};

// The digest of the values of a row but those the key decides, Null told apart from an empty text.
quint64 empreinte(const std::vector<Value>& ligne, const Colonnes& c) {
  size_t h = 0x4c6f7276616e65ULL;
  for (size_t i = 0; i < ligne.size(); ++i)
    if (i >= c.de_la_cle.size() || !c.de_la_cle[i])
      h = qHash(ligne[i].toString(), h ^ (size_t(ligne[i].type()) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2)));
  return h;
}

// The acts and persons that the two statements read (every column of actes, of individus), by key.
ContenusActes lit(Database& b, const QString& actes, const QString& individus, const Params& params) {
  const Colonnes ca(b, QStringLiteral("actes"), kCleActe), ci(b, QStringLiteral("individus"), kCleIndividu);
  ContenusActes r;
  b.forEachRow(actes, params, [&](const std::vector<Value>& l) {
    const QString clef = l[ca.clef].toString();
    ContenuActe& c = r[clef];
    c.commune = ca.commune < 0 ? QString() : Trim(l[ca.commune].toString());
    if (c.commune.isEmpty()) c.commune = Trim(Left(clef, 6));
    // An act of a mutual-help base belongs to the commune of its event.
    if (domaine::est_pseudo_commune(c.commune) && ca.lieu >= 0 && !Trim(l[ca.lieu].toString()).isEmpty())
      c.commune = Trim(l[ca.lieu].toString());
    c.acte = empreinte(l, ca);
  });
  // The persons of an act in any order: their digests are added up.
  b.forEachRow(individus, params, [&](const std::vector<Value>& l) {
    const auto c = r.find(l[ci.clef].toString());
    if (c == r.end()) return;
    c->second.personnes += empreinte(l, ci);
    ++c->second.nb_personnes;
  });
  return r;
}

// "3 actes de la commune Saint-Léonard (87085), 1 acte de la commune 87086": the names from the local
// base's communes.
QString actes_des_communes(ModulePartage& m, const std::map<QString, qint64>& a) {
  QStringList parties;
  for (const auto& [code, n] : a) {
    const Value nom =
        m.base_en_cours->scalar(QStringLiteral("SELECT libelle FROM commune WHERE code = ?"), {Value(code)});
    const QString commune = nom.isNull() || Trim(nom.toString()).isEmpty()
                                ? code
                                : Trim(nom.toString()) + QStringLiteral(" (") + code + QStringLiteral(")");
    parties << QString::number(n) + (n == 1 ? S(" acte") : S(" actes")) + S(" de la commune ") + commune;
  }
  return parties.join(QStringLiteral(", "));
}

qint64 total(const std::map<QString, qint64>& a) {
  qint64 n = 0;
  for (const auto& [code, k] : a) n += k;
  return n;
}

}  // namespace

ContenusActes contenus_actes(Database& b, const QStringList& prefixes) {
  if (prefixes.isEmpty())
    return lit(b, QStringLiteral("SELECT * FROM actes"), QStringLiteral("SELECT * FROM individus"), {});
  ContenusActes r;
  for (const QString& p : prefixes)
    r.merge(lit(b, QStringLiteral("SELECT * FROM actes WHERE clef LIKE ?"),
                QStringLiteral("SELECT * FROM individus WHERE codacte LIKE ?"), {Value(p + QStringLiteral("*"))}));
  return r;
}

std::optional<ContenuActe> contenu_acte(Database& b, const QString& clef) {
  ContenusActes r = lit(b, QStringLiteral("SELECT * FROM actes WHERE clef = ?"),
                        QStringLiteral("SELECT * FROM individus WHERE codacte = ?"), {Value(clef)});
  if (r.empty()) return std::nullopt;
  return r.begin()->second;
}

Pertes pertes_face_a(const ContenusActes& source, const ContenusActes* autre,
                     const std::function<bool(const QString& clef)>& retenu) {
  Pertes p;
  for (const auto& [clef, c] : source) {
    if (retenu && !retenu(clef)) continue;
    const auto a = autre ? autre->find(clef) : ContenusActes::const_iterator();
    if (!autre || a == autre->end())
      ++p.absents[c.commune];
    else if (!a->second.meme_contenu(c))
      ++p.modifies[c.commune];
  }
  return p;
}

Pertes absents_de(const ContenusActes& source, const ContenusActes& autre) {
  Pertes p;
  for (const auto& [clef, c] : source)
    if (!autre.count(clef)) ++p.absents[c.commune];
  return p;
}

QString question_perte(ModulePartage& m, const Pertes& p, const QString& ou, const QString& autre,
                       const QString& action) {
  QStringList parties;
  const qint64 absents = total(p.absents), modifies = total(p.modifies);
  if (absents > 0)
    parties << actes_des_communes(m, p.absents) +
                   (absents == 1 ? S(" n'existe que dans ") : S(" n'existent que dans ")) + ou;
  if (modifies > 0)
    parties << actes_des_communes(m, p.modifies) + (modifies == 1 ? S(" est aussi dans ") : S(" sont aussi dans ")) +
                   autre +
                   (modifies == 1 ? S(", mais ses modifications n'existent que dans ")
                                  : S(", mais leurs modifications n'existent que dans ")) +
                   ou;
  return S("Attention : ") + parties.join(S(", et ")) + S(" : ") + action +
         (absents == 1 && modifies == 0 ? S(" le supprimera définitivement.") : S(" les supprimera définitivement.")) +
         vbCrLf() + S("Voulez-vous continuer ?");
}

bool confirme_perte(Application& app, ModulePartage& m, const Pertes& p, const QString& ou, const QString& autre,
                    const QString& action) {
  if (p.vide()) return true;
  return app.MsgBox(question_perte(m, p, ou, autre, action), vbYesNo + vbQuestion + vbDefaultButton2) == vbYes;
}

}  // namespace demarrage
