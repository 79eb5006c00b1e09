#include "revision/maintenance.h"

#include <QHash>
#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include "demarrage/domaine.h"
#include "demarrage/module.h"
#include "plateforme/donnees/database.h"
#include "plateforme/donnees/recordset.h"
#include "plateforme/texte/numeros_textes.h"
#include "plateforme/texte/vb.h"
#include "revision/passe.h"
#include "revision/progression.h"

using namespace vb;

namespace revision {

namespace {

// Keys are compared by the engine without regard to case.
QString pli(const QString& cle) { return UCase(cle); }

// Closes and opens again the module's recordsets on actes and individus.
void ferme_recordsets_actes_individus(ModulePartage& m) { m.ferme_recordsets({"actes", "individus"}); }

void rouvre_recordsets_actes_individus(ModulePartage& m) { m.ouvre_recordsets({"actes", "individus"}); }

// The end of a pass: its wait window closed (the windows follow what it wrote from the bases' notice).
Bilan fin_de_passe(Progression& p, const Bilan& b) {
  p.ferme();
  return b;
}

// Drops every index of the table named "PrimaryKey" (whatever the case of its name).
void supprime_index_cle(Database& base, const QString& table) {
  for (const IndexDef& i : base.indexes(table))
    if (i.name.compare(QLatin1String("PrimaryKey"), Qt::CaseInsensitive) == 0) base.dropIndex(table, i.name);
}

// True when the table has its unique index "PrimaryKey" on `champ` alone.
bool index_cle_present(Database& base, const QString& table, const QString& champ) {
  for (const IndexDef& i : base.indexes(table))
    if (i.name.compare(QLatin1String("PrimaryKey"), Qt::CaseInsensitive) == 0 && i.unique && i.fields.size() == 1 &&
        i.fields[0].compare(champ, Qt::CaseInsensitive) == 0)
      return true;
  return false;
}

void cree_index_cle(Database& base, const QString& table, const QString& champ) {
  IndexDef idx;
  idx.name = QStringLiteral("PrimaryKey");
  idx.fields = {champ};
  idx.unique = true;
  base.createIndex(table, idx);
}

}  // namespace

void Bilan::retient(const IssuePasse& issue) {
  IssuePasse::retient(issue);
  if (!faite()) modifications = 0;
}

// ---------------------------------------------------------------------------------------------
// Renumbering of the acts.

Bilan renumerotation_actes(ModulePartage& m, Progression& p) {
  Bilan b;
  Database& base = *m.base_en_cours;
  p.ouvre(QStringLiteral("Renumérotation des index de la base"), QStringLiteral("Renumérotation en cours !!!"));
  QHash<QString, QString> libelles;
  {
    auto t = base.openQuery(QStringLiteral("SELECT code, libelle FROM typacte"));
    for (; !t->eof(); t->moveNext())
      libelles.insert(t->text(QStringLiteral("code")), t->text(QStringLiteral("libelle")));
  }
  // No recordset may stand on the tables whose indexes are built again: they are opened again on every
  // way out.
  ferme_recordsets_actes_individus(m);
  try {
    etape(*m.base_en_cours, QStringLiteral("La renumérotation des actes n'a pas été faite"), [&] {
      // The acts in key order within their prefix (the folded key decides, then the key as typed), and
      // the number each one receives. Sorted in place, they are also what a person's act is looked up in.
      struct Acte {
        QString clef, cle_pliee;  // the folded key shares the key's text when they are the same
        double numero;            // NaN: no number (empty, or a text that is none), equal to none
        qint64 rowid = 0;
        qint64 nouveau = 0;
        QString nouvelle() const { return domaine::CleActe::de(domaine::CleActe{clef}.prefixe(), nouveau).clef; }
        bool changee() const { return nouvelle() != clef || numero != static_cast<double>(nouveau); }
      };
      // As Value::equalsNumber compares it, read once: the number is all an act keeps of it.
      auto numero_lu = [](const Value& v) {
        const bool nombre = v.type() == Value::Type::Text ? vb::IsNumeric(v.toString()) : !v.isNull();
        return nombre ? (v.type() == Value::Type::Text ? vb::Val(v.toString()) : v.toDouble())
                      : std::numeric_limits<double>::quiet_NaN();
      };
      // Every act at once, in room made once: a large base's acts take as much memory as the pass's cache.
      std::vector<Acte> actes;
      actes.reserve(static_cast<size_t>(base.scalar(QStringLiteral("SELECT Count(*) FROM actes")).toLong()));
      base.forEachRow(QStringLiteral("SELECT clef, numero, rowid FROM actes"), {}, [&](const std::vector<Value>& l) {
        const QString c = l[0].toString();
        QString pliee = pli(c);
        actes.push_back({c, pliee == c ? c : std::move(pliee), numero_lu(l[1]), l[2].toLong()});
      });
      std::sort(actes.begin(), actes.end(), [](const Acte& a, const Acte& c) {
        const int k = QStringView(a.cle_pliee)
                          .left(domaine::CleActe::longueur_prefixe)
                          .compare(QStringView(c.cle_pliee).left(domaine::CleActe::longueur_prefixe));
        if (k != 0) return k < 0;
        if (a.cle_pliee != c.cle_pliee) return a.cle_pliee < c.cle_pliee;
        return a.clef < c.clef;
      });
      qint64 actes_changes = 0;
      {
        QHash<QString, qint64> par_type;
        qint64 numero = 0;
        QString prefixe;
        for (size_t k = 0; k < actes.size(); ++k) {
          Acte& a = actes[k];
          const QString pre = domaine::CleActe{a.cle_pliee}.prefixe();
          if (k == 0 || pre != prefixe) {
            prefixe = pre;
            numero = 1;
          } else {
            ++numero;
          }
          if (numero > 9999)
            throw Refus(QStringLiteral("la clé « ") + domaine::CleActe{a.clef}.prefixe() +
                        QStringLiteral(" » compte plus de 9999 actes, qui ne tiennent pas sur quatre chiffres."));
          a.nouveau = numero;
          if (a.changee()) ++actes_changes;
          const QString type = domaine::CleActe{a.clef}.type();
          const qint64 n = ++par_type[type];
          if (k + 1 == actes.size() || p.message_voulu())
            p.message(Str(n) + QStringLiteral("  ") + libelles.value(type, type) + QStringLiteral(" traités"));
        }
      }
      // The new key of the act a folded key names: of several acts under one folded key, the last in
      // the order above.
      auto nouvelle_cle = [&](const QString& cle_pliee) -> std::optional<QString> {
        const auto it = std::upper_bound(actes.begin(), actes.end(), cle_pliee,
                                         [](const QString& c, const Acte& a) { return c < a.cle_pliee; });
        if (it == actes.begin() || std::prev(it)->cle_pliee != cle_pliee) return std::nullopt;
        return std::prev(it)->nouvelle();
      };

      // A person takes its act's new key in codacte and in the first 15 characters of its ref. The
      // persons of one act follow each other: its key is looked up once for them.
      QString codacte_vu, nouvelle_vue;
      bool vu = false, trouvee = false;
      auto cle_personne = [&](const QString& codacte, const QString& ref, QString& nouveau_codacte,
                              QString& nouvelle_ref) {
        if (!vu || codacte != codacte_vu) {
          vu = true;
          codacte_vu = codacte;
          const std::optional<QString> n = nouvelle_cle(pli(codacte));
          trouvee = n.has_value();
          if (trouvee) nouvelle_vue = *n;
        }
        if (!trouvee) return false;
        nouveau_codacte = nouvelle_vue;
        nouvelle_ref = nouvelle_vue + domaine::CleActe::role_ecrit(ref);
        return nouveau_codacte != codacte || nouvelle_ref != ref;
      };
      const QString personnes = QStringLiteral("SELECT codacte, ref, rowid FROM individus");
      // Most bases are numbered already: one look at the persons tells.
      bool change = actes_changes > 0;
      if (!change) {
        // A person whose act keeps its key of 15 characters, and whose ref begins with it, keeps both:
        // its bytes tell, without making texts of them.
        QByteArray codacte_lu, cle_lue;
        bool garde = false;
        base.forEachRawRow(personnes, {}, [&](const Database::RawRow& l) {
          if (change) return;
          if (garde && !l.isNull(0) && l.utf8(0) == codacte_lu && l.utf8(1).startsWith(cle_lue)) return;
          QString nc, nr;
          change = cle_personne(l.value(0).toString(), l.value(1).toString(), nc, nr);
          garde = !l.isNull(0) && trouvee && nouvelle_vue == codacte_vu &&
                  nouvelle_vue.size() == domaine::CleActe::longueur;
          if (garde) {
            codacte_lu = l.utf8(0).toByteArray();
            cle_lue = nouvelle_vue.toUtf8();
          }
        });
        if (!change && index_cle_present(base, QStringLiteral("actes"), QStringLiteral("clef")) &&
            index_cle_present(base, QStringLiteral("individus"), QStringLiteral("ref")))
          return;
      }

      // Keys are rewritten while no uniqueness is enforced, then the key indexes are built again. Each
      // person's new key is checked against every other as it is written: a refusal undoes the step.
      supprime_index_cle(base, QStringLiteral("actes"));
      supprime_index_cle(base, QStringLiteral("individus"));
      for (const Acte& a : actes) {
        if (!a.changee()) continue;
        ecrit_colonnes(base, QStringLiteral("actes"), Value(a.rowid),
                       {{QStringLiteral("numero"), Value(a.nouveau)}, {QStringLiteral("clef"), Value(a.nouvelle())}});
        ++b.modifications;
      }
      p.etape(QStringLiteral("Renumérotation des individus en cours !!!"));
      base.forEachRow(personnes, {}, [&](const std::vector<Value>& l) {
        QString nc, nr;
        if (cle_personne(l[0].toString(), l[1].toString(), nc, nr))
          ecrit_colonnes(base, QStringLiteral("individus"), l[2],
                         {{QStringLiteral("codacte"), Value(nc)}, {QStringLiteral("ref"), Value(nr)}});
      });
      std::vector<Acte>().swap(actes);
      cree_index_cle(base, QStringLiteral("actes"), QStringLiteral("clef"));
      // The unique index checks the persons' new keys as the engine compares them, without a set of
      // every key in memory; a refusal names one key held twice.
      try {
        cree_index_cle(base, QStringLiteral("individus"), QStringLiteral("ref"));
      } catch (const DbError& e) {
        if (e.kind() != DbError::Kind::DuplicateKey) throw;
        const QString double_ = base.scalar(QStringLiteral("SELECT Min(ref) FROM individus GROUP BY ref HAVING "
                                                           "Count(*) > 1"))
                                    .toString();
        throw Refus(QStringLiteral("deux individus auraient la même référence « ") + double_ + QStringLiteral(" »."));
      }
    });
  } catch (const Refus&) {
    rouvre_recordsets_actes_individus(m);
    throw;
  }
  rouvre_recordsets_actes_individus(m);
  return fin_de_passe(p, b);
}

// ---------------------------------------------------------------------------------------------
// Renumbering of the witnesses.

namespace {

// The role a person's ref ends with when it is its act's key followed by a number written as CStr
// writes it (digits, no leading zero, under 10^9); -1 otherwise. The same on UTF-8 when the key is
// ASCII: a key of ASCII bytes starts the ref's bytes exactly when its text starts the ref's text.
int code(QChar c) { return c.unicode(); }
int code(char c) { return static_cast<unsigned char>(c); }

template <class Vue>
qint32 role_de_ref(Vue ref, Vue codacte) {
  if (!ref.startsWith(codacte)) return -1;
  const Vue fin = ref.sliced(codacte.size());
  if (fin.isEmpty() || fin.size() > 9 || (fin.size() > 1 && code(fin[0]) == '0')) return -1;
  qint32 n = 0;
  for (auto c : fin) {
    if (code(c) < '0' || code(c) > '9') return -1;
    n = n * 10 + (code(c) - '0');
  }
  return n;
}

bool ascii(QByteArrayView t) {
  return std::all_of(t.begin(), t.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

Bilan renumerotation_temoins(ModulePartage& m, Progression& p) {
  Bilan b;
  Database& base = *m.base_en_cours;
  p.ouvre(QStringLiteral("renumérotation des témoins"), QStringLiteral("renumérotation en cours"));
  etape(*m.base_en_cours, QStringLiteral("La renumérotation des témoins n'a pas été faite"), [&] {
    // A witness as read, small: a whole base holds hundreds of thousands. Its act's key as read and folded
    // are numbered (the witnesses of one act follow each other: the key before is tried first); of its ref,
    // only the role it ends with when it is the act's key and a number (-1 otherwise).
    struct Temoin {
      qint64 rowid;
      qint32 codacte, acte, role, role_ref;
    };
    std::vector<Temoin> temoins;
    NumerosTextes codactes;  // the act keys as read, in UTF-8
    NumerosTextes actes;     // the same folded: one number for one act
    QByteArray pliee;
    bool texte_vu = false, ascii_vu = false;
    qint32 codacte_vu = -1, acte_vu = -1;
    // A walk of every person for the witnesses: the engine's small cache, the pass's for the writes after.
    std::optional<demarrage::CacheParcours> parcours(base);
    base.forEachRawRow(
        QStringLiteral("SELECT codacte, Typindiv, ref, rowid FROM individus WHERE Typindiv >= ? AND Typindiv <= ?"),
        {Value(domaine::premier_temoin), Value(domaine::dernier_temoin)}, [&](const Database::RawRow& l) {
          const bool texte = l.type(0) == Value::Type::Text;
          if (!texte || !texte_vu || l.utf8(0) != codactes.texte(codacte_vu)) {
            texte_vu = texte;
            codacte_vu = codactes.numero(texte ? l.utf8(0) : l.value(0).toString().toUtf8());
            const QByteArrayView cle = codactes.texte(codacte_vu);
            // An ASCII key folds byte by byte as UCase folds it.
            ascii_vu = texte && ascii(cle);
            if (ascii_vu) {
              pliee.resize(cle.size());
              std::transform(cle.begin(), cle.end(), pliee.begin(),
                             [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
            } else {
              pliee = pli(QString::fromUtf8(cle)).toUtf8();
            }
            acte_vu = actes.numero(pliee);
          }
          const qint32 role =
              static_cast<qint32>(l.type(1) == Value::Type::Integer ? l.toLong(1) : l.value(1).toLong());
          const qint32 role_ref =
              ascii_vu && l.type(2) == Value::Type::Text
                  ? role_de_ref(l.utf8(2), codactes.texte(codacte_vu))
                  : role_de_ref<QStringView>(l.value(2).toString(), QString::fromUtf8(codactes.texte(codacte_vu)));
          temoins.push_back({l.toLong(3), codacte_vu, acte_vu, role, role_ref});
        });
    parcours.reset();
    // By act, then by role; witnesses of one role stay in the order read.
    std::stable_sort(temoins.begin(), temoins.end(), [](const Temoin& x, const Temoin& y) {
      return x.acte != y.acte ? x.acte < y.acte : x.role < y.role;
    });
    const qint64 total = static_cast<qint64>(temoins.size());
    qint64 faits = 0;
    qint64 role = 0;
    for (size_t i = 0; i < temoins.size(); ++i) {
      const Temoin& w = temoins[i];
      if (i == 0 || w.acte != temoins[i - 1].acte) role = domaine::premier_temoin;
      // In role order each new role is at most the old one, so each new ref is free when written.
      if (w.role != role || w.role_ref != role) {
        ecrit_colonnes(base, QStringLiteral("individus"), Value(w.rowid),
                       {{QStringLiteral("ref"), Value(QString::fromUtf8(codactes.texte(w.codacte)) + CStr(role))},
                        {QStringLiteral("Typindiv"), Value(role)}});
        ++b.modifications;
      }
      ++role;
      ++faits;
      if (faits == total || p.message_voulu())
        p.message(Str(faits) + QStringLiteral(" témoins modifiés sur ") + Str(total));
    }
  });
  return fin_de_passe(p, b);
}

// ---------------------------------------------------------------------------------------------
// Trailing commas.

Bilan suppression_virgules(ModulePartage& m, Progression& p) {
  Bilan b;
  Database& base = *m.base_en_cours;
  p.ouvre(QStringLiteral("Suppression des virgules en fin de champ"), QStringLiteral("Suppression en cours"));
  static const char* const champs[12] = {"Qualite", "Nom",      "Prenom",    "Prenom1",  "Prenom2",  "Surnom",
                                         "Age",     "Libredom", "Librenais", "libredcd", "libreori", "Comment"};
  etape(*m.base_en_cours, QStringLiteral("La suppression des virgules n'a pas été faite"), [&] {
    const qint64 total = base.scalar(QStringLiteral("SELECT Count(*) FROM individus")).toLong();
    // Only the persons with a comma somewhere can change: the engine picks them, the others count
    // as gone over.
    QString colonnes;
    for (const char* c : champs) colonnes += QString::fromLatin1(c) + QStringLiteral(", ");
    qint64 compteur = 0;
    Colonnes ecrites;
    base.forEachRowNative(
        QStringLiteral("SELECT ") + colonnes +
            QStringLiteral("rowid FROM individus WHERE lv_un_de(',', qualite, Nom, Prenom, Prenom1, Prenom2, surnom, "
                           "age, libredom, librenais, libredcd, libreori, comment)"),
        {}, [&](const std::vector<Value>& q) {
          ecrites.clear();
          for (size_t i = 0; i < std::size(champs); ++i) {
            const Value& v = q[i];
            if (v.isNull()) continue;
            const QString t = Trim(v.toString());
            if (t.isEmpty() || !t.endsWith(QLatin1Char(','))) continue;
            ecrites.emplace_back(QString::fromLatin1(champs[i]), Value(t.chopped(1)));
            ++b.modifications;
          }
          ecrit_colonnes(base, QStringLiteral("individus"), q.back(), ecrites);
          ++compteur;
          if (p.message_voulu()) p.message(enregistrements_parcourus(compteur, total, b.modifications));
        });
    p.message(enregistrements_parcourus(total, total, b.modifications));
    b.passages = 1;
  });
  return fin_de_passe(p, b);
}

// ---------------------------------------------------------------------------------------------
// Quotes, semicolons, line breaks and accented capitals.

namespace {

// The first occurrence of `quoi` replaced by `par` (nothing when absent); true when replaced.
bool remplace_premier(QString& t, QChar quoi, const QString& par) {
  const qsizetype i = t.indexOf(quoi);
  if (i < 0) return false;
  t.replace(i, 1, par);
  return true;
}

const QString titre_guillemets =
    QStringLiteral("Elimination des guillemets, des points-virgule et majuscules accentuées");

// One walk over one row's values: in each text value not `figee`, the first semicolon becomes a comma,
// the first line feed and carriage return a blank each, the first double quote goes; and, looked at once
// for every field, the first É and È of the surname (at `nom`, -1 for none) become E. The values changed
// are marked in `change`; the number of characters changed.
qint64 un_passage(std::vector<Value>& v, int nom, std::vector<bool>& change, const std::vector<bool>& figee) {
  static const QString virgule = QStringLiteral(","), blanc = QStringLiteral(" "), rien, e = QStringLiteral("E");
  qint64 changements = 0;
  for (size_t i = 0; i < v.size(); ++i) {
    if (v[i].type() == Value::Type::Text && !figee[i]) {
      QString t = v[i].toString();
      int k = 0;
      k += remplace_premier(t, QLatin1Char(';'), virgule);
      k += remplace_premier(t, QChar(10), blanc);
      k += remplace_premier(t, QChar(13), blanc);
      k += remplace_premier(t, QLatin1Char('"'), rien);
      if (k) {
        v[i] = Value(t);
        change[i] = true;
        changements += k;
      }
    }
    if (nom >= 0 && v[nom].type() == Value::Type::Text) {
      QString t = v[nom].toString();
      int k = 0;
      k += remplace_premier(t, QChar(0x00C9), e);
      k += remplace_premier(t, QChar(0x00C8), e);
      if (k) {
        v[nom] = Value(t);
        change[nom] = true;
        changements += k;
      }
    }
  }
  return changements;
}

// The walks of the pass over every row of `rs`, from its first row; `total` rows are counted in the
// progress.
void elimine(ModulePartage& m, Progression& p, Recordset& rs, qint64 total, Bilan& b) {
  etape(*m.base_en_cours, QStringLiteral("L'élimination des guillemets n'a pas été faite"), [&] {
    const int n = rs.fieldCount();
    int pos_nom = -1;
    for (int i = 0; i < n; ++i)
      if (rs.fieldName(i).compare(QLatin1String("Nom"), Qt::CaseInsensitive) == 0) pos_nom = i;
    const std::vector<bool> aucune(static_cast<size_t>(n), false);
    // Walks while one changes something; a row left unchanged by a walk has nothing more to change,
    // so each later walk goes over the rows the walk before it changed.
    std::vector<QByteArray> a_revoir;
    bool premier = true;
    for (;;) {
      ++b.passages;
      qint64 compteur = 0, changements = 0;
      std::vector<QByteArray> changees;
      std::vector<Value> valeurs(static_cast<size_t>(n));
      auto traite = [&] {
        std::vector<bool> change(static_cast<size_t>(n), false);
        for (int i = 0; i < n; ++i) valeurs[i] = rs.field(i);
        changements += un_passage(valeurs, pos_nom, change, aucune);
        if (std::find(change.begin(), change.end(), true) != change.end()) {
          rs.edit();
          for (int i = 0; i < n; ++i)
            if (change[i]) rs.setField(i, valeurs[i]);
          rs.update();
          changees.push_back(rs.bookmark());
        }
        ++compteur;
        if (p.message_voulu())
          p.message(ligne_progression(compteur, " enregistrements traités sur ", total, changements));
      };
      if (premier) {
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) traite();
      } else {
        for (const QByteArray& s : a_revoir) {
          rs.setBookmark(s);
          traite();
        }
      }
      premier = false;
      b.modifications += changements;
      if (changements == 0) break;
      a_revoir = std::move(changees);
    }
  });
}

}  // namespace

Bilan elimination_guillemets(ModulePartage& m, Progression& p, Recordset& rs) {
  Bilan b;
  p.ouvre(titre_guillemets, QStringLiteral("En cours!!!"));
  const qint64 total = rs.count();
  if (total == 0) {
    p.information(QStringLiteral("Aucun enregistrement dans votre base!!"));
    p.ferme();
    return b;
  }
  elimine(m, p, rs, total, b);
  // Left past its last row.
  if (!(rs.bof() && rs.eof())) {
    rs.moveLast();
    rs.moveNext();
  }
  p.ferme();
  return b;
}

Bilan elimination_guillemets(ModulePartage& m, Progression& p, TableNettoyee table) {
  Bilan b;
  Database& base = *m.base_en_cours;
  const bool individus = table == TableNettoyee::individus;
  const QString nom_table = individus ? QStringLiteral("individus") : QStringLiteral("actes");
  p.ouvre(titre_guillemets, QStringLiteral("En cours!!!"));
  const qint64 total = base.scalar(individus ? QStringLiteral("SELECT Count(*) FROM individus")
                                             : QStringLiteral("SELECT Count(*) FROM actes"))
                           .toLong();
  if (total == 0) {
    p.information(QStringLiteral("Aucun enregistrement dans votre base!!"));
    p.ferme();
    return b;
  }
  const std::vector<FieldDef> champs = base.fields(nom_table);
  const int n = static_cast<int>(champs.size());
  // Only the rows where a value read as a text holds one of the characters removed (numbers are never
  // read as texts), or where Nom holds an accented capital, can change: the engine picks them, scanning
  // the values as it holds them.
  QStringList colonnes;
  std::vector<bool> texte(static_cast<size_t>(n));
  int pos_nom = -1;
  for (int i = 0; i < n; ++i) {
    const FieldDef& f = champs[i];
    colonnes << QLatin1Char('[') + f.name + QLatin1Char(']');
    texte[i] = f.type == FieldType::Text || f.type == FieldType::Memo;
    if (f.name.compare(QLatin1String("Nom"), Qt::CaseInsensitive) == 0) pos_nom = i;
  }
  QString condition = QStringLiteral("lv_un_de(?, ") + colonnes.join(QStringLiteral(", ")) + QLatin1Char(')');
  Params motifs{Value(QStringLiteral(";\"\n\r"))};
  if (pos_nom >= 0) {
    condition += QStringLiteral(" OR lv_un_de(?, ") + colonnes[pos_nom] + QLatin1Char(')');
    motifs.push_back(Value(QString(QChar(0x00C9)) + QChar(0x00C8)));
  }
  etape(*m.base_en_cours, QStringLiteral("L'élimination des guillemets n'a pas été faite"), [&] {
    // The walks are played on each row that may change as the walk over every row plays them: a value
    // that a walk changes is written, and a number column then holds a number (or the write fails), so
    // that the later walks change text columns only. Each row is written once, as the last walk leaves it.
    std::vector<qint64> changements, lignes_changees;  // per walk
    Colonnes ecrites;
    base.forEachRowNative(QStringLiteral("SELECT ") + colonnes.join(QStringLiteral(", ")) +
                              QStringLiteral(", rowid FROM ") + nom_table + QStringLiteral(" WHERE ") + condition,
                          motifs, [&](const std::vector<Value>& lue) {
                            std::vector<Value> v(lue.begin(), lue.begin() + n);
                            std::vector<bool> ecrite(static_cast<size_t>(n), false),
                                figee(static_cast<size_t>(n), false);
                            for (size_t passage = 0;; ++passage) {
                              if (passage == changements.size()) {
                                changements.push_back(0);
                                lignes_changees.push_back(0);
                              }
                              const qint64 k = un_passage(v, pos_nom, ecrite, figee);
                              if (k == 0) break;
                              changements[passage] += k;
                              ++lignes_changees[passage];
                              for (int i = 0; i < n; ++i) figee[i] = ecrite[i] && !texte[i];
                            }
                            ecrites.clear();
                            for (int i = 0; i < n; ++i)
                              if (ecrite[i]) ecrites.emplace_back(champs[i].name, v[i]);
                            ecrit_colonnes(base, nom_table, lue[n], ecrites);
                          });
    // The last walk changes nothing. The words each walk ends on, as the walk over every row shows them.
    if (changements.empty()) changements.push_back(0);
    p.message(ligne_progression(total, " enregistrements traités sur ", total, changements[0]));
    for (size_t passage = 1; passage < changements.size(); ++passage)
      p.message(ligne_progression(lignes_changees[passage - 1], " enregistrements traités sur ", total,
                                  changements[passage]));
    b.passages = static_cast<int>(changements.size());
    for (qint64 c : changements) b.modifications += c;
  });
  p.ferme();
  return b;
}

// ---------------------------------------------------------------------------------------------
// Verification marks.

void raz_verification(ModulePartage& m) {
  Database& base = *m.base_en_cours;
  base.runAtomically([&] {
    // The engine finds "p" too: only the capital mark is cleared.
    auto q = base.openQuery(QStringLiteral("SELECT actif FROM actes WHERE actif = ?"), {Value(QStringLiteral("P"))});
    for (; !q->eof(); q->moveNext()) {
      if (q->text(QStringLiteral("actif")) != QLatin1String("P")) continue;
      q->edit();
      q->setField(QStringLiteral("actif"), Value());
      q->update();
    }
    m.table_technique->seek(QStringLiteral("="), {Value(QStringLiteral("verifacte"))});
    if (!m.table_technique->noMatch()) {
      m.table_technique->edit();
      m.table_technique->setField(QStringLiteral("libelle"), Value());
      m.table_technique->update();
    }
  });
}

// ---------------------------------------------------------------------------------------------
// Replacement of a text everywhere in the persons.

Bilan remplace_texte(ModulePartage& m, Progression& p, const QString& ancien, const QString& nouveau) {
  Bilan b;
  if (ancien.isEmpty() || nouveau.isEmpty() || ancien.contains(nouveau) || nouveau.contains(ancien)) {
    b.retient(IssuePasse::refusee({}));
    return b;
  }
  Database& base = *m.base_en_cours;
  const IssuePasse issue = passe(m, p, QStringLiteral("Le remplacement n'a pas été fait"), [&](Progression& avance) {
    avance.ouvre(QStringLiteral("Modification de ") + ancien + QStringLiteral(" par ") + nouveau,
                 QStringLiteral("Mise à jour en cours"));
    const qint64 total = base.scalar(QStringLiteral("SELECT Count(*) FROM individus")).toLong();
    if (total == 0) {
      avance.information(QStringLiteral("Aucun enregistrement dans votre base!!"));
      return;
    }
    int plafond = 0;
    // Text columns only: the keys tie each person to its act, the numbers are codes.
    std::vector<int> colonnes;
    int longueur = 0;
    const std::vector<FieldDef> champs = base.fields(QStringLiteral("individus"));
    for (size_t i = 0; i < champs.size(); ++i) {
      const FieldDef& f = champs[i];
      if (f.type != FieldType::Text && f.type != FieldType::Memo) continue;
      if (f.name.compare(QLatin1String("ref"), Qt::CaseInsensitive) == 0 ||
          f.name.compare(QLatin1String("codacte"), Qt::CaseInsensitive) == 0)
        continue;
      colonnes.push_back(static_cast<int>(i));
      longueur = std::max(longueur, f.size);
    }
    auto q = base.openQuery(QStringLiteral("SELECT * FROM individus"));
    std::vector<QByteArray> a_revoir;
    bool premier = true;
    for (;;) {
      ++b.passages;
      qint64 compteur = 0, changements = 0;
      std::vector<QByteArray> changees;
      auto traite = [&] {
        bool edite = false;
        for (int c : colonnes) {
          const Value v = q->field(c);
          if (v.isNull()) continue;
          const QString t = v.toString();
          if (premier) longueur = std::max(longueur, static_cast<int>(t.size()));
          const qsizetype i = t.indexOf(ancien);
          if (i < 0) continue;
          if (!edite) q->edit();
          edite = true;
          q->setField(c, Value(t.left(i) + nouveau + t.mid(i + ancien.size())));
          ++changements;
        }
        if (edite) {
          q->update();
          changees.push_back(q->bookmark());
        }
        ++compteur;
        if (avance.message_voulu())
          avance.message(ligne_progression(compteur, " enregistrements traités sur ", total, changements));
      };
      if (premier) {
        for (; !q->eof(); q->moveNext()) traite();
        plafond = longueur + 1;
      } else {
        // Only a row changed by the pass before can hold the text again.
        for (const QByteArray& s : a_revoir) {
          q->setBookmark(s);
          traite();
        }
      }
      premier = false;
      b.modifications += changements;
      if (changements == 0) break;
      if (b.passages >= plafond) {
        b.plafond = true;
        break;
      }
      a_revoir = std::move(changees);
    }
    if (b.plafond)
      avance.information(QStringLiteral("Remplacement arrêté après") + Str(static_cast<qint64>(b.passages)) +
                         QStringLiteral(" passages : le texte « ") + ancien +
                         QStringLiteral(" » se reforme à chaque passage. Les remplacements faits sont gardés."));
  });
  b.retient(issue);
  return b;
}

}  // namespace revision
