#include "administration/transferts.h"

#include <QDate>
#include <map>
#include <memory>

#include "administration/partiel.h"
#include "administration/releveurs.h"
#include "demarrage/base_vide.h"
#include "demarrage/changement_base.h"
#include "demarrage/commun.h"
#include "demarrage/domaine.h"
#include "demarrage/module.h"
#include "demarrage/noms_portes.h"
#include "demarrage/tables_actes.h"
#include "demarrage/verification.h"
#include "plateforme/donnees/chargement.h"
#include "plateforme/donnees/recordset.h"
#include "plateforme/donnees/unit_of_work.h"
#include "plateforme/fichiers/fichiers.h"
#include "plateforme/texte/litteral.h"
#include "plateforme/texte/vb.h"
#include "revision/passe.h"

using namespace vb;

namespace administration {

using demarrage::IssuePasse;

namespace {

// A transfer stopped by an error: both bases as they were.
IssuePasse echec_transfert(const QString& pourquoi) {
  return IssuePasse::echouee(S("Le transfert a échoué, aucune base n'a été modifiée : ") + pourquoi);
}

// A date as CDate reads the stored dd/mm/yyyy; invalid when it cannot. The usual form is read by hand:
// a base's every act goes through here when the administration window opens.
QDate lit_date(QByteArrayView t) {
  t = t.trimmed();
  auto chiffres = [&t](qsizetype de, qsizetype n, int& v) {
    v = 0;
    for (qsizetype i = de; i < de + n; ++i) {
      if (t[i] < '0' || t[i] > '9') return false;
      v = v * 10 + (t[i] - '0');
    }
    return true;
  };
  int j = 0, mois = 0, an = 0;
  if (t.size() == 10 && t[2] == '/' && t[5] == '/' && chiffres(0, 2, j) && chiffres(3, 2, mois) && chiffres(6, 4, an))
    return QDate(an, mois, j);
  const QString s = QString::fromUtf8(t);
  for (const char* f : {"dd/MM/yyyy", "d/M/yyyy"}) {
    const QDate d = QDate::fromString(s, QString::fromLatin1(f));
    if (d.isValid()) return d;
  }
  return {};
}

struct Groupe {
  qint64 n = 0;
  QDate min, max;
};

// Group lines "libellé   n actes du d1 au d2" from the rows of `sql` (the group's commune, the type,
// the date and the year of each act), grouped by commune when `par_commune`, and by type; with a span
// (`de`, `a`), the acts of its years only. The rows as the engine holds them, read once.
QString lignes(ModulePartage& m, Database& b, const QString& sql, const Params& params, bool par_commune,
               const QString& vide, int de = 0, int a = 0) {
  std::map<std::pair<QString, QString>, Groupe> groupes;
  b.forEachRawRow(sql, params, [&](const Database::RawRow& r) {
    if (de || a) {
      const double an = Val(QString::fromUtf8(r.utf8(3)));
      if (an < de || an > a) return;
    }
    Groupe& g = groupes[{par_commune ? QString::fromUtf8(r.utf8(0)) : QString(), QString::fromUtf8(r.utf8(1))}];
    ++g.n;
    // A date that cannot be read is left out of the span.
    const QDate d = lit_date(r.utf8(2));
    if (!d.isValid()) return;
    if (!g.min.isValid() || d < g.min) g.min = d;
    if (!g.max.isValid() || d > g.max) g.max = d;
  });
  QString texte = vbCrLf();
  if (groupes.empty()) return texte + vide;
  for (const auto& [cle, g] : groupes) {
    m.table_typacte->seek(QStringLiteral("="), {Value(cle.second)});
    const QString libelle = m.table_typacte->noMatch() ? QString() : m.table_typacte->text(QStringLiteral("libelle"));
    auto date = [](const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); };
    texte += libelle + QStringLiteral("   ") + QString::number(g.n) + QStringLiteral(" actes du ") + date(g.min) +
             QStringLiteral(" au ") + date(g.max) + vbCrLf();
  }
  return texte;
}

const QStringList kPseudoCommunes = {QStringLiteral("19000"), QStringLiteral("87000"), QStringLiteral("23000")};

// Every table of the local base given the rows of the template, in the unit of work of the move: a
// stop just after the commit finds the local base already as the template makes it.
void remet_au_modele(Database& local, Database& modele) {
  for (const QString& t : modele.tables()) {
    if (!local.hasTable(t)) continue;
    local.deleteRows(t);
    modele.copyRows(t, local);
  }
}

// The commune of the local base: that of its first act in key order ("" when it holds none).
QString commune_locale(ModulePartage& m) {
  return domaine::CleActe{m.base_en_cours->scalar(QStringLiteral("SELECT Min(clef) FROM actes")).toString()}.commune();
}
}  // namespace

bool generale_ouverte(ModulePartage& m) { return m.base_generale && m.base_generale->isOpen(); }

QString motif_de_commune(const QString& code) { return domaine::CleActe::commune_ecrite(code) + QStringLiteral("*"); }

Situation situation_bases(ModulePartage& m, const QString& andebut, const QString& anfin) {
  Situation s;
  const double n = m.compte_actes();
  const auto premier = demarrage::premier_acte(*m.base_en_cours);
  if (n == 0 || !premier) {
    s.situbase = vbCrLf() + QStringLiteral("Aucun acte en base");
    s.situtotal = vbCrLf() + S("En attente d'une commune à traiter");
    return s;
  }
  s.actes = true;
  const QString code = domaine::CleActe{premier->clef}.commune();
  // Read on a recordset of its own: the situation follows every commit, and may run while another reader
  // walks the communes. A commune missing from the table is named by its code.
  auto commune =
      m.base_en_cours->openQuery(QStringLiteral("SELECT code, libelle FROM commune WHERE code = ?"), {Value(code)});
  const bool trouvee = !commune->eof();
  const QString libelle = trouvee ? commune->text(QStringLiteral("libelle")) : code;
  const QString code_commune = trouvee ? commune->text(QStringLiteral("code")) : code;
  s.lcom = libelle + QStringLiteral(" - ") + code_commune + QStringLiteral(" - ") + Str(n) + QStringLiteral(" actes");
  m.commune_choisie = code_commune;

  const bool span = annee_en_chiffres(andebut) && annee_en_chiffres(anfin);
  s.situbase = lignes(m, *m.base_en_cours, QStringLiteral("SELECT comacte, typeacte, dateacte, annee FROM actes"), {},
                      true, QStringLiteral("Aucun acte en base"), span ? andebut.toInt() : 0, span ? anfin.toInt() : 0);

  if (!generale_ouverte(m)) return s;
  s.situtotal = lignes(
      m, *m.base_generale, QStringLiteral("SELECT comacte, typeacte, dateacte, annee FROM actes WHERE clef LIKE ?"),
      {Value(motif_de_commune(m.commune_choisie))}, false, QStringLiteral("Aucun acte en base totale"));
  return s;
}

QStringList communes_generales(ModulePartage& m) {
  QStringList items;
  if (!generale_ouverte(m)) return items;
  auto rs = m.base_generale->openQuery(QStringLiteral("SELECT comacte FROM actes GROUP BY comacte"));
  for (; !rs->eof(); rs->moveNext()) {
    const QString code = rs->text(QStringLiteral("comacte"));
    m.table_commune->seek(QStringLiteral("="), {Value(code)});
    // A commune missing from the local table is offered by its code alone.
    if (m.table_commune->noMatch())
      items << QStringLiteral("  ") + code;
    else
      items << m.table_commune->text(QStringLiteral("libelle")) + QStringLiteral("  ") +
                   m.table_commune->text(QStringLiteral("code"));
  }
  return items;
}

QStringList types_locaux(ModulePartage& m) {
  QStringList items;
  // Each type of the table looked for among the acts by the index of their types, not every act read.
  m.base_en_cours->forEachRawRow(
      QStringLiteral("SELECT typacte.code, typacte.libelle FROM typacte WHERE EXISTS (SELECT 1 FROM actes WHERE "
                     "actes.typeacte = typacte.code) ORDER BY typacte.code, typacte.libelle"),
      {}, [&items](const Database::RawRow& r) {
        items << QString::fromUtf8(r.utf8(0)) + QStringLiteral("-") + QString::fromUtf8(r.utf8(1));
      });
  return items;
}

std::pair<QString, QString> annees_du_type(ModulePartage& m, const QString& type) {
  auto rs = m.base_en_cours->openQuery(
      QStringLiteral("SELECT min(annee) as adeb, max(annee) As afin FROM actes WHERE typeacte = ?"), {Value(type)});
  if (rs->eof()) return {};
  return {rs->text(QStringLiteral("adeb")), rs->text(QStringLiteral("afin"))};
}

QString message_collision(const QString& clef) {
  return S("La clé ") + clef +
         S(" existe déjà dans la base de destination : le transfert est refusé et aucune base n'a été modifiée.");
}

QString sans_collision(Database& base, const std::function<void()>& ecritures,
                       const std::function<QString()>& collision) {
  try {
    base.runAtomically(ecritures);
    return {};
  } catch (const DbError& e) {
    if (e.kind() != DbError::Kind::DuplicateKey) throw;
    const QString c = collision();
    if (c.isEmpty()) throw;
    return message_collision(c);
  }
}

QString premiere_collision(Database& source, Database& cible, const QString& where_actes,
                           const QString& where_individus, const Params& params, const QString& sauf) {
  struct Table {
    QString lecture, test, col;
  };
  const Table tables[] = {
      {QStringLiteral("SELECT clef FROM actes") +
           (where_actes.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where_actes) +
           QStringLiteral(" ORDER BY clef"),
       sauf.isEmpty() ? QStringLiteral("SELECT count(*) FROM actes WHERE clef = ?")
                      : QStringLiteral("SELECT count(*) FROM actes WHERE clef = ? AND NOT (clef LIKE ?)"),
       QStringLiteral("clef")},
      {QStringLiteral("SELECT ref FROM individus") +
           (where_individus.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where_individus) +
           QStringLiteral(" ORDER BY ref"),
       sauf.isEmpty() ? QStringLiteral("SELECT count(*) FROM individus WHERE ref = ?")
                      : QStringLiteral("SELECT count(*) FROM individus WHERE ref = ? AND NOT (ref LIKE ?)"),
       QStringLiteral("ref")},
  };
  for (const Table& t : tables) {
    auto rs = source.openQuery(t.lecture, params);
    for (; !rs->eof(); rs->moveNext()) {
      const Value k = rs->field(t.col);
      Params p{k};
      if (!sauf.isEmpty()) p.push_back(Value(sauf));
      if (cible.scalar(t.test, p).toDouble() > 0) return k.toString();
    }
  }
  return {};
}

// The last step of a whole-commune move: the surnames and the situation counted again.
constexpr const char* kComptage = "comptage des actes pour affichage de la situation de la commune en cours!!!";

QString extrait_commune(Database& local, Database& generale, const QString& code, revision::Progression& p) {
  const QString motif = motif_de_commune(code);
  const auto dit = [&p](const char* texte) { p.etape(S(texte)); };
  return sans_collision(
      local,
      [&] {
        dit("Extraction des releveurs en cours!!!");
        local.execute(QStringLiteral("DELETE * FROM releveurs"));
        generale.copyRows(QStringLiteral("releveurs"), local);
        dit("Extraction des actes en cours!!!");
        generale.copyRows(QStringLiteral("actes"), local, QStringLiteral("clef LIKE ?"), {Value(motif)});
        dit("Extraction des individus en cours!!!");
        generale.copyRows(QStringLiteral("individus"), local, QStringLiteral("ref LIKE ?"), {Value(motif)});
        dit(kComptage);
      },
      [&] {
        return premiere_collision(generale, local, QStringLiteral("clef LIKE ?"), QStringLiteral("ref LIKE ?"),
                                  {Value(motif)});
      });
}

QString ajoute_commune(Database& local, Database& generale, revision::Progression& p) {
  const auto dit = [&p](const char* texte) { p.etape(S(texte)); };
  return sans_collision(
      local,
      [&] {
        dit("Ajout des actes en cours!!!");
        local.moveRows(QStringLiteral("actes"), generale);
        dit("Ajout des individus en cours!!!");
        local.moveRows(QStringLiteral("individus"), generale);
        dit(kComptage);
      },
      [&] { return premiere_collision(local, generale, QString(), QString(), {}); });
}

QString remplace_commune(Database& local, Database& generale, const QString& code, revision::Progression& p) {
  const QString motif = motif_de_commune(code);
  const auto dit = [&p](const char* texte) { p.etape(S(texte)); };
  return sans_collision(
      local,
      [&] {
        dit("Effacement des actes de la commune en cours dans la base générale!!!");
        demarrage::supprime_actes(generale, demarrage::ActesChoisis::motif(motif));
        dit("Remplacement des actes en cours!!!");
        local.moveRows(QStringLiteral("actes"), generale);
        dit("Remplacement des individus en cours!!!");
        local.moveRows(QStringLiteral("individus"), generale);
        dit(kComptage);
      },
      // The commune's keys in the general base go first: only the others can collide.
      [&] { return premiere_collision(local, generale, QString(), QString(), {}, motif); });
}

QString refus_transfert(ModulePartage& m) {
  if (const QString r = demarrage::refus_sans_base(m); !r.isEmpty()) return r;
  const auto premier = demarrage::premier_acte(*m.base_en_cours);
  if (!premier) return {};
  // The département pseudo-communes may hold several communes.
  if (kPseudoCommunes.contains(Trim(premier->comacte.toString()))) return {};
  const QString deux = refus_deux_communes(m);
  if (!deux.isEmpty()) return deux;
  m.table_technique->seek(QStringLiteral("="), {Value(QStringLiteral("verifacte"))});
  const QString v = m.table_technique->noMatch() ? QString() : Trim(m.table_technique->text(QStringLiteral("libelle")));
  if (v.size() == 9)
    return S("Votre base en cours est une extraction partielle de cette commune de ") + Mid(v, 1, 4) + S(" à ") +
           Mid(v, 6, 4) + S(". Vous ne pouvez pas passer par ce menu. Désolé!!!");
  return {};
}

IssuePasse sur_les_deux_bases(ModulePartage& m, const QString& nom,
                              const std::function<QString(Database& local, Database& generale)>& f,
                              const std::function<bool(Database& local, Database& generale)>& avant) {
  if (const QString r = demarrage::refus_sans_base(m); !r.isEmpty()) return IssuePasse::refusee(r);
  if (!generale_ouverte(m)) return IssuePasse::refusee(S("La base générale du département n'est pas ouverte."));
  // Rows go either way, column by column by name: a file that would lose a value, or refuse a row, is
  // told before anything is written.
  for (const QString& table : {QStringLiteral("actes"), QStringLiteral("individus"), QStringLiteral("releveurs")})
    for (const auto& [de, vers] : {std::pair{m.base_en_cours.get(), m.base_generale.get()},
                                   std::pair{m.base_generale.get(), m.base_en_cours.get()}})
      if (const QString r = demarrage::refus_copie(*de, *vers, table); !r.isEmpty())
        return IssuePasse::refusee(r + S(" Aucune base n'a été modifiée."));
  std::shared_ptr<Database> generale;
  IssuePasse issue;
  try {
    // Before the first write of the action (an attach never commits behind it).
    generale = m.base_en_cours->attach(m.base_generale->path());
  } catch (const std::runtime_error& e) {
    issue = echec_transfert(QString::fromUtf8(e.what()));
  }
  if (generale) {
    issue = revision::execute_passe(m, nom, [&] {
      // Both files held by the pass before anything is read: from here to the unit's end no other program
      // commits to them, a question asked meanwhile included.
      if (avant && !avant(*m.base_en_cours, *generale)) throw revision::Refus(QString());
      // The local base's persons come or go by whole communes: counted again once moved.
      demarrage::sans_comptes_noms(*m.base_en_cours, [&] {
        const QString r = f(*m.base_en_cours, *generale);
        if (!r.isEmpty()) throw revision::Refus(r);
      });
    });
    if (issue.genre == IssuePasse::Genre::Echouee) issue = echec_transfert(issue.message);
    generale->close();
  }
  return issue;
}

IssuePasse extraction(ModulePartage& m, const QString& item_listecom, revision::Progression& p) {
  if (const QString r = demarrage::refus_sans_base(m); !r.isEmpty()) return IssuePasse::refusee(r);
  QString code;
  if (!item_listecom.isEmpty())
    for (m.table_commune->moveFirst(); !m.table_commune->eof(); m.table_commune->moveNext())
      if (m.table_commune->text(QStringLiteral("libelle")) + QStringLiteral("  ") +
              m.table_commune->text(QStringLiteral("code")) ==
          item_listecom) {
        code = m.table_commune->text(QStringLiteral("code"));
        break;
      }
  if (code.isEmpty()) return IssuePasse::refusee(S("Sélectionner une commune à extraire!!!"));
  // The commune chosen while it is extracted; once its acts are in, the situation shown names the local
  // base's first commune. Nothing extracted, nothing changed.
  const QString avant = m.commune_choisie;
  m.commune_choisie = code;
  const IssuePasse issue = sur_les_deux_bases(m, QStringLiteral("Btnextraire_Click"),
                                              [&](Database& l, Database& g) { return extrait_commune(l, g, code, p); });
  if (!issue.faite()) m.commune_choisie = avant;
  return issue;
}

IssuePasse ajout(ModulePartage& m, revision::Progression& p) {
  if (const QString refus = refus_transfert(m); !refus.isEmpty()) return IssuePasse::refusee(refus);
  if (!generale_ouverte(m)) return IssuePasse::refusee(S("La base générale du département n'est pas ouverte."));
  // The local base becomes the template: only a sound one.
  if (const QString refus =
          demarrage::refus_base_posee(m.chemin_base_vide(), demarrage::kBaseVide, demarrage::kBaseVideInutilisable,
                                      S("\r\nAucune base n'a été modifiée."));
      !refus.isEmpty())
    return IssuePasse::refusee(refus);
  // Attached before the unit of work begins (attaching ends a transaction).
  std::shared_ptr<Database> modele;
  try {
    // Only read: the engine refuses any write to the template.
    modele = m.base_en_cours->attach(m.chemin_base_vide(), Database::Access::ReadOnly);
  } catch (const std::exception& e) {
    return echec_transfert(QString::fromUtf8(e.what()));
  }
  const IssuePasse issue = sur_les_deux_bases(m, QStringLiteral("Btnajout_Click"), [&](Database& l, Database& g) {
    maj_lieux(l, g, p);
    QString r = ajoute_commune(l, g, p);
    if (r.isEmpty()) remet_au_modele(l, *modele);
    return r;
  });
  modele->close();
  if (!issue.faite()) return issue;
  // The committed base already holds the template's rows; the file becomes the template itself, replaced
  // whole (a copy that fails leaves the base as committed). Held from the look that finds it still without
  // acts to the copy: acts another program committed since the unit keep the base as it is.
  {
    demarrage::GesteTenu geste(m);
    try {
      Database& b = geste.hold(fichiers::chemin(m.chemin_base_releves()), FileHold::Mode::Write).base();
      if (!demarrage::premier_acte(b) && b.scalar(QStringLiteral("SELECT count(*) FROM individus")).toLong() == 0)
        demarrage::copie_base_vide(m);
    } catch (const DbError&) {
      // Another program writing it past the busy timeout: the base stays as committed.
    }
    geste.release();
  }
  m.commune_choisie.clear();
  return issue;
}

IssuePasse remplacement(ModulePartage& m, revision::Progression& p, QuestionPerte* question) {
  if (const QString refus = refus_transfert(m); !refus.isEmpty()) return IssuePasse::refusee(refus);
  // The commune replaced is the one the local base holds, whatever another window has left in the
  // shared variable: an empty or foreign code would delete other communes of the general base.
  const QString code = commune_locale(m);
  if (code.isEmpty())
    return IssuePasse::refusee(S("Votre base en cours ne contient aucun acte : il n'y a rien à remplacer."));
  const IssuePasse issue = sur_les_deux_bases(
      m, QStringLiteral("Btnremplacer_Click"),
      [&](Database& l, Database& g) {
        maj_lieux(l, g, p);
        return remplace_commune(l, g, code, p);
      },
      [&](Database& l, Database& g) {
        return !question || question->reconfirme([&] { return perdus_au_remplacement(m, l, g); });
      });
  if (issue.faite()) m.commune_choisie.clear();
  return issue;
}

void reinitialise_base_locale(ModulePartage& m) {
  // Only a sound template replaces the base, and whole: a copy that fails leaves the base as it was.
  demarrage::remet_base_vide(m);
}

ActesParCommune perdus_au_remplacement(ModulePartage& m) {
  if (!m.base_ouverte() || !generale_ouverte(m)) return {};
  return perdus_au_remplacement(m, *m.base_en_cours, *m.base_generale);
}

ActesParCommune perdus_au_remplacement(ModulePartage& m, Database& locale, Database& generale) {
  const QString code = commune_locale(m);
  if (code.isEmpty()) return {};
  // The commune's acts of the general base go (as remplace_commune deletes them), the local ones take their place.
  ActesParCommune p = demarrage::remplacees_par(
      demarrage::contenus_choisis(generale, QStringLiteral("clef LIKE ?"), {Value(motif_de_commune(code))}),
      demarrage::contenus_actes(locale), S("la base en cours"));
  p.fichier = m.base_generale->path();
  return p;
}

ActesParCommune perdus_au_remplacement_par_type(ModulePartage& m, const QString& type, const QString& debut,
                                                const QString& fin) {
  if (!m.base_ouverte() || !generale_ouverte(m)) return {};
  return perdus_au_remplacement_par_type(m, *m.base_en_cours, *m.base_generale, type, debut, fin);
}

ActesParCommune perdus_au_remplacement_par_type(ModulePartage& m, Database& locale, Database& generale,
                                                const QString& type, const QString& debut, const QString& fin) {
  if (Trim(m.commune_choisie).isEmpty()) return {};
  // The same selection in both bases, as transfert_par_type deletes and copies it.
  const QString condition = QStringLiteral("comacte = ? AND typeacte = ? AND annee >= ? AND annee <= ?");
  const Params selection{Value(m.commune_choisie), Value(type), Value(debut), Value(fin)};
  ActesParCommune p =
      demarrage::remplacees_par(demarrage::contenus_choisis(generale, condition, selection),
                                demarrage::contenus_choisis(locale, condition, selection), S("la base en cours"));
  p.fichier = m.base_generale->path();
  return p;
}

}  // namespace administration
