/*
 * Moves acts and their persons between the local base and the general base. The partial extraction
 * and replacement work on key ranges (Plage), while the transfer by type selects on the act's
 * columns. Each move runs through sur_les_deux_bases and hands sans_collision two callables, the
 * writes and a search for a key that the target would then hold twice. The extraction records its
 * span in the verifacte row of Technique; etendue_enregistree reads it back, refus_etendue tests
 * it and remplacement_partiel clears it. The refus_ functions return an empty text when the input
 * passes.
 */
#include "administration/partiel.h"

#include "administration/transferts.h"
#include "demarrage/domaine.h"
#include "demarrage/index_base.h"
#include "demarrage/module.h"
#include "demarrage/tables_actes.h"
#include "plateforme/donnees/recordset.h"
#include "plateforme/texte/litteral.h"
#include "plateforme/texte/vb.h"
#include "revision/progression.h"

using namespace vb;

namespace administration {

using demarrage::IssuePasse;

namespace {

// The keys of one act type between two years, bounds included.
struct Plage {
  // Both bounds are complete act keys. The type is kept beside them because ranges of type Z are
  // handled without persons.
  QString type, bas, haut;
  // Compared as the engine compares the keys (letter case ignored).
  bool contient(const QString& clef) const {
    // This must agree with the SQL test "clef >= ? AND clef <= ?": the replacement uses it to
    // predict which keys of the general base its deletion will remove.
    return QString::compare(clef, bas, Qt::CaseInsensitive) >= 0 &&
           QString::compare(clef, haut, Qt::CaseInsensitive) <= 0;
  }
};
// Builds one range that runs from act 1 of the first year to act 9999 of the last: 1700 to 1709
// covers everything between act 1 of 1700 and act 9999 of 1709. It relies on the keys of one
// commune and type sorting by year, then by number.
Plage plage(const QString& commune, const QString& type, const QString& debut, const QString& fin) {
  using domaine::CleActe;
  return {type, CleActe::de(CleActe::prefixe(commune, type, debut), 1).clef,
          CleActe::de(CleActe::prefixe(commune, type, fin), 9999).clef};
}

// The first key read by `lecture` on `source` that `presente` finds in the target; empty when none.
QString premiere_cle(Database& source, const QString& lecture, const Params& p,
                     const std::function<bool(const Value&)>& presente) {
  auto rs = source.openQuery(lecture, p);
  for (; !rs->eof(); rs->moveNext()) {
    // The query in `lecture` must select the key as its first column, and its ORDER BY decides
    // which key is the one reported.
    const Value k = rs->field(0);
    if (presente(k)) return k.toString();
  }
  return {};
}

double compte(Database& b, const QString& sql, const Params& p) { return b.scalar(sql, p).toDouble(); }

}  // namespace

bool annee_en_chiffres(const QString& t) {
  if (t.size() != 4) return false;
  // The comparison is with the ASCII digits, since QChar::isDigit would also accept the digits of
  // other scripts. Blanks are refused too, so callers that tolerate them trim first.
  for (QChar c : t)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

// Takes the commune of the first act as the reference and counts the acts that differ from it. A
// base without acts has nothing to refuse.
QString refus_deux_communes(ModulePartage& m) {
  const auto premier = demarrage::premier_acte(*m.base_en_cours);
  if (!premier) return {};
  const Value premiere = premier->comacte;
  // In SQL a null comacte satisfies no <> test, so the IS NULL arm is needed for acts without a
  // commune to be counted as foreign.
  const Value autre = m.base_en_cours->scalar(
      QStringLiteral("SELECT count(*) FROM actes WHERE comacte <> ? OR comacte IS NULL"), {premiere});
  return autre.toDouble() > 0 ? demarrage::message_deux_communes : QString();
}

QString code_de_l_item(ModulePartage& m, const QString& item_listecom) {
  if (item_listecom.isEmpty()) return {};
  // Rebuilds each item as libelle, two blanks and code, and compares it whole, so a label that
  // itself contains two blanks causes no wrong split. The walk leaves the shared table_commune on
  // the match, or at its end when there is none.
  for (m.table_commune->moveFirst(); !m.table_commune->eof(); m.table_commune->moveNext())
    if (m.table_commune->text(QStringLiteral("libelle")) + QStringLiteral("  ") +
            m.table_commune->text(QStringLiteral("code")) ==
        item_listecom)
      return m.table_commune->text(QStringLiteral("code"));
  return {};
}

// Maps the act types found under the pattern to their families. With the general base closed the
// list is empty.
QStringList categories_generales(ModulePartage& m, const QString& motif) {
  QStringList categories;
  if (!generale_ouverte(m)) return categories;
  auto rs = m.base_generale->openQuery(QStringLiteral("SELECT typeacte FROM actes WHERE clef LIKE ? GROUP BY typeacte"),
                                       {Value(motif)});
  for (; !rs->eof(); rs->moveNext()) {
    const QString c = domaine::famille_type_acte(rs->text(QStringLiteral("typeacte")));
    // Several types can share one family, so repeats are dropped here; a type without a family is
    // left out.
    if (!c.isEmpty() && !categories.contains(c)) categories << c;
  }
  return categories;
}

QString refus_categorie(const QString& categorie) {
  if (!categorie.isEmpty()) return {};
  return S("Ce serais bien que je connaisse la catégorie. Je pense que vous êtes en mesure de comprendre ça!!!");
}

QString refus_annee_debut(const QString& debut) {
  if (annee_en_chiffres(debut)) return {};
  return S("Une année de début c'est numérique et ça comporte 4 chiffres. C'est quand même élementaire ça!!!");
}

QString refus_annee_fin(const QString& fin) {
  if (annee_en_chiffres(fin)) return {};
  return S(
      "Une année de fin c'est numérique et ça comporte 4 chiffres aussi. C'est quand même élementaire aussi "
      "ça!!!");
}

// Turns the category into one key range per act type, then copies those ranges from the general
// base into the local one. The types come from the local table typacte, and the same ranges serve
// the collision search and the copy, so what is checked is what is written.
IssuePasse extraction_partielle(ModulePartage& m, const QString& code, const QString& categorie, const QString& debut,
                                const QString& fin, revision::Progression& avance) {
  std::vector<Plage> plages;
  {
    auto rs = m.base_en_cours->openQuery(QStringLiteral("SELECT code FROM typacte WHERE categorie = ? ORDER BY code"),
                                         {Value(categorie)});
    for (; !rs->eof(); rs->moveNext()) plages.push_back(plage(code, rs->text(QStringLiteral("code")), debut, fin));
  }
  // Keys the local base already holds stop the copy; the first one is named.
  auto collision = [&](Database& l, Database& g) {
    // Reads keys from the general base and looks each one up in the local base, range by range.
    // Within a range the acts come first, and persons are searched only when no act collides.
    for (const Plage& p : plages) {
      const Params bornes{Value(p.bas), Value(p.haut)};
      QString c = premiere_cle(g, QStringLiteral("SELECT clef FROM actes WHERE clef >= ? AND clef <= ? ORDER BY clef"),
                               bornes, [&](const Value& k) {
                                 return compte(l, QStringLiteral("SELECT count(*) FROM actes WHERE clef = ?"), {k}) > 0;
                               });
      // Persons are picked by the key of their act but compared by their own ref, because the
      // local base may already hold that ref under an act outside the range.
      if (c.isEmpty() && p.type != QLatin1String("Z"))
        c = premiere_cle(g,
                         QStringLiteral("SELECT ref FROM individus WHERE codacte >= ? AND codacte <= ? ORDER BY ref"),
                         bornes, [&](const Value& k) {
                           return compte(l, QStringLiteral("SELECT count(*) FROM individus WHERE ref = ?"), {k}) > 0;
                         });
      if (!c.isEmpty()) return c;
    }
    return QString();
  };
  const IssuePasse issue = sur_les_deux_bases(m, QStringLiteral("Bntajoutcat_Click"), [&](Database& l, Database& g) {
    return sans_collision(
        l,
        [&] {
          // The same bounds apply to clef for acts and to codacte for persons, which is what keeps
          // each person with its act.
          for (const Plage& p : plages) {
            const Params bornes{Value(p.bas), Value(p.haut)};
            g.copyRows(QStringLiteral("actes"), l, QStringLiteral("clef >= ? AND clef <= ?"), bornes);
            // Comment acts have no persons.
            if (p.type == QLatin1String("Z")) continue;
            g.copyRows(QStringLiteral("individus"), l, QStringLiteral("codacte >= ? AND codacte <= ?"), bornes);
            avance.etape(QStringLiteral(" Actes de type    ") + p.type +
                         QStringLiteral("   et les individus correspondants mis en base locale !! "));
          }
          // The span marks the local base as a partial extraction.
          const Value etendue(debut + QStringLiteral("-") + fin);
          const Value verifacte(QStringLiteral("verifacte"));
          // The row is inserted only when the update touched none, so a repeated extraction
          // replaces the earlier span instead of adding a second row.
          if (l.execute(QStringLiteral("UPDATE Technique SET libelle = ? WHERE code = ?"), {etendue, verifacte}) == 0)
            l.execute(QStringLiteral("INSERT INTO Technique (code, libelle) VALUES (?, ?)"), {verifacte, etendue});
        },
        [&] { return collision(l, g); });
  });
  return issue;
}

// Reads back what extraction_partielle wrote: "1700-1709" gives "1700" from positions 1 to 4 and
// "1709" from positions 6 to 9, the hyphen being at 5. Without a verifacte row both texts are
// empty, and refus_etendue then refuses them.
std::pair<QString, QString> etendue_enregistree(ModulePartage& m) {
  m.table_technique->seek(QStringLiteral("="), {Value(QStringLiteral("verifacte"))});
  const QString v = m.table_technique->noMatch() ? QString() : m.table_technique->text(QStringLiteral("libelle"));
  return {Mid(v, 1, 4), Mid(v, 6, 4)};
}

// Trims the years before testing them, unlike the checks of the pane, and reports only the first
// one that fails.
QString refus_etendue(const QString& debut, const QString& fin) {
  if (!annee_en_chiffres(Trim(debut)))
    return S(
        "L'annee de début n'est au format d'une année. Revoyez cela car dans ce cas moi je ne fais rien  BYE "
        "BYE!!");
  if (!annee_en_chiffres(Trim(fin)))
    return S("L'annee de fin n'est au format d'une année. Revoyez cela car dans ce cas moi je ne fais rien  BYE BYE!!");
  return {};
}

namespace {

// The key ranges of the general base that the partial replacement deletes: each local type over the span.
std::vector<Plage> plages_locales(Database& locale, const QString& debut, const QString& fin) {
  // The commune part of every range is taken from the first local act, so the ranges are right
  // only for a local base holding a single commune, the condition that refus_deux_communes tests.
  const auto premier = demarrage::premier_acte(locale);
  const QString partie = premier ? domaine::CleActe{premier->clef}.partie_commune() : QString();
  std::vector<Plage> plages;
  // Only types present in the local base get a range. If it holds types B and M alone, acts of
  // type D in the general base are left in place whatever the span.
  auto rs = locale.openQuery(QStringLiteral("SELECT typeacte From actes GROUP BY typeacte"));
  for (; !rs->eof(); rs->moveNext()) {
    const QString t = rs->text(QStringLiteral("typeacte"));
    if (!t.isEmpty()) plages.push_back(plage(partie, t, debut, fin));
  }
  return plages;
}

}  // namespace

ActesParCommune perdus_au_remplacement_partiel(ModulePartage& m, const QString& debut, const QString& fin) {
  // With either base closed there is nothing to compare and the result is empty. Otherwise the
  // overload does the count on the module's own handles.
  if (!m.base_ouverte() || !generale_ouverte(m)) return {};
  return perdus_au_remplacement_partiel(m, *m.base_en_cours, *m.base_generale, debut, fin);
}

ActesParCommune perdus_au_remplacement_partiel(ModulePartage& m, Database& locale, Database& generale,
                                               const QString& debut, const QString& fin) {
  // The general base's acts of the ranges go, every local act takes its key.
  demarrage::ContenusActes perdues;
  // Gathers the content of all the ranges before comparing, because a deleted act can be replaced
  // by any local act with its key. The ranges come from plages_locales, as they do for the
  // deletion itself, so the count and the deletion cover the same keys.
  for (const Plage& p : plages_locales(locale, debut, fin)) {
    const demarrage::ContenusActes a =
        demarrage::contenus_choisis(generale, QStringLiteral("clef >= ? AND clef <= ?"), {Value(p.bas), Value(p.haut)});
    perdues.actes.insert(a.actes.begin(), a.actes.end());
    perdues.noms.insert(a.noms.begin(), a.noms.end());
  }
  ActesParCommune r = demarrage::remplacees_par(perdues, demarrage::contenus_actes(locale), S("la base en cours"));
  // The path is read from the module rather than from `generale`, so m.base_generale must be open
  // even when another handle is passed in.
  r.fichier = m.base_generale->path();
  return r;
}

// Deletes the ranges from the general base, appends the whole local base and then empties the
// local one. `plages` starts empty and is filled by the last callable given to sur_les_deux_bases;
// the collision search and the deletions capture it by reference, so they depend on that callable
// having run before them.
IssuePasse remplacement_partiel(ModulePartage& m, const QString& debut, const QString& fin,
                                revision::Progression& avance, const std::function<void(const QString&)>& categorie,
                                QuestionPerte* question) {
  std::vector<Plage> plages;
  // A key of the general base is deleted first when it lies in one of the ranges (persons: their act's
  // key, comment acts left out as they have no persons).
  auto acte_efface = [&](const QString& clef) {
    for (const Plage& p : plages)
      if (p.contient(clef)) return true;
    return false;
  };
  auto personne_effacee = [&](const QString& codacte) {
    for (const Plage& p : plages)
      if (p.type != QLatin1String("Z") && p.contient(codacte)) return true;
    return false;
  };
  // A local key that the general base keeps stops the writes; the first one is named.
  auto collision = [&](Database& l, Database& g) {
    // The search goes the other way from the extraction's: local keys are looked up in the general
    // base. With a span of 1700 to 1709, a local act of 1705 already held there is no collision
    // since it is deleted first, but one of 1712 is.
    const QString c = premiere_cle(l, QStringLiteral("SELECT clef FROM actes ORDER BY clef"), {}, [&](const Value& k) {
      return compte(g, QStringLiteral("SELECT count(*) FROM actes WHERE clef = ?"), {k}) > 0 &&
             !acte_efface(k.toString());
    });
    if (!c.isEmpty()) return c;
    return premiere_cle(l, QStringLiteral("SELECT ref FROM individus ORDER BY ref"), {}, [&](const Value& k) {
      // The ref alone does not tell whether a person will be deleted, so the key of the act it
      // belongs to in the general base is fetched and tested against the ranges.
      auto rs = g.openQuery(QStringLiteral("SELECT codacte FROM individus WHERE ref = ?"), {k});
      return !rs->eof() && !personne_effacee(rs->text(QStringLiteral("codacte")));
    });
  };
  const IssuePasse issue = sur_les_deux_bases(
      m, QStringLiteral("Btnrempart_Click"),
      [&](Database& l, Database& g) {
        return sans_collision(
            l,
            [&] {
              for (const Plage& p : plages) {
                if (categorie) {
                  m.table_typacte->seek(QStringLiteral("="), {Value(p.type)});
                  // A type missing from typacte is announced with an empty category, and its range
                  // is still processed.
                  categorie(m.table_typacte->noMatch() ? QString()
                                                       : m.table_typacte->text(QStringLiteral("categorie")));
                }
                if (p.type == QLatin1String("Z")) {
                  // A comment act has no persons: its own rows alone.
                  g.execute(QStringLiteral("DELETE * FROM actes WHERE clef >= ? AND clef <= ?"),
                            {Value(p.bas), Value(p.haut)});
                  continue;
                }
                demarrage::supprime_actes(g, demarrage::ActesChoisis::entre(p.bas, p.haut));
                avance.etape(QStringLiteral(" Actes de type    ") + p.type +
                             S("   et les individus correspondants supprimés !! "));
              }
              avance.etape(S("Intégration des actes modifiés dans la base générale"));
              // No condition is given, so local acts outside the span are copied as well. The
              // deletions of all the ranges must come before this, or the copied keys would meet
              // the old ones.
              l.copyRows(QStringLiteral("actes"), g);
              avance.etape(S("Intégration des individus modifiés dans la base générale"));
              l.copyRows(QStringLiteral("individus"), g);
              avance.etape(QStringLiteral("Remise à niveau des données et des compteurs"));
              // The local rows are removed only after both copies, which read them.
              demarrage::supprime_actes(l, demarrage::ActesChoisis::tous());
              // The local base is no longer a partial extraction.
              l.execute(QStringLiteral("UPDATE Technique SET libelle = Null WHERE code = ?"),
                        {Value(QStringLiteral("verifacte"))});
            },
            [&] { return collision(l, g); });
      },
      // The ranges read in the unit that writes them, as the question counted them.
      [&](Database& l, Database& g) {
        // With no question the recount is skipped. A refusal returns before the ranges are read,
        // so `plages` stays empty.
        if (question && !question->reconfirme([&] { return perdus_au_remplacement_partiel(m, l, g, debut, fin); }))
          return false;
        plages = plages_locales(l, debut, fin);
        return true;
      });
  // The local base has just been emptied, so no commune is current any more; transfert_par_type
  // refuses to run until one is chosen again. After a failure the choice is kept.
  if (issue.faite()) m.commune_choisie.clear();
  return issue;
}

// Collects all the failures instead of stopping at the first, so the pane can show them together.
QStringList controle_type_annees(const QString& liac, const QString& debut, const QString& fin) {
  QStringList messages;
  static const QString types = QStringLiteral("BNSDMCVPFTRAZ");
  // Only the first letter of the item is tested. The empty case must be checked first, because
  // at(0) needs at least one character.
  if (liac.isEmpty() || !types.contains(liac.at(0)))
    messages << S(
        "Si vous ne me dites pas quel type d'acte je doit transférer, comment voulez vous que je sache, je "
        "ne suis qu'un modeste micro!!!");
  if (!annee_en_chiffres(debut)) messages << S("Je fais quoi!! dites moi au moins l'année de début correctement!!!");
  if (!annee_en_chiffres(fin)) messages << S("Je fais quoi!! dites moi au moins l'année de fin correctement!!!");
  return messages;
}

namespace {
// The selection of one type between two years of a commune: acts by their columns, persons by the key
// of their act, so that acts and persons always move together.
QString deplace_type(Database& l, Database& g, bool remplace, const Params& selection, revision::Progression& avance) {
  // A key of the general base counts unless the replacement deletes it first.
  auto present = [&](const QString& tous, const QString& effaces, const Value& k) {
    // `tous` takes the key alone, while `effaces` takes the key followed by the four values of the
    // selection, so its placeholders must come in that order.
    Params p{k};
    const double n = compte(g, tous, p);
    if (n == 0 || !remplace) return n > 0;
    p.insert(p.end(), selection.begin(), selection.end());
    // The key collides if some row holding it survives the deletion. One row inside the selection
    // gives 1 > 1, no collision; one row of another year gives 1 > 0, a collision.
    return n > compte(g, effaces, p);
  };
  auto collision = [&] {
    const QString c = premiere_cle(
        l,
        QStringLiteral(
            "SELECT clef FROM actes WHERE comacte = ? AND typeacte = ? AND annee >= ? AND annee <= ? ORDER BY "
            "clef"),
        selection, [&](const Value& k) {
          return present(
              QStringLiteral("SELECT count(*) FROM actes WHERE clef = ?"),
              QStringLiteral("SELECT count(*) FROM actes WHERE clef = ? AND comacte = ? AND typeacte = ? AND "
                             "annee >= ? AND annee <= ?"),
              k);
        });
    if (!c.isEmpty()) return c;
    // Persons are searched only once no act collides, and again by ref, as a person outside the
    // selection may hold the same one.
    return premiere_cle(
        l,
        QStringLiteral("SELECT ref FROM individus WHERE codacte IN (SELECT clef FROM actes WHERE comacte = "
                       "? AND typeacte = ? AND annee >= ? AND annee <= ?) ORDER BY ref"),
        selection, [&](const Value& k) {
          return present(QStringLiteral("SELECT count(*) FROM individus WHERE ref = ?"),
                         QStringLiteral("SELECT count(*) FROM individus WHERE ref = ? AND codacte IN "
                                        "(SELECT clef FROM actes WHERE comacte = ? AND typeacte = ? AND "
                                        "annee >= ? AND annee <= ?)"),
                         k);
        });
  };

  // One selection drives the deletion in the general base, both copies and the final local
  // deletion, so what leaves the local base is what was copied.
  const demarrage::ActesChoisis choisis = demarrage::ActesChoisis::ou(
      QStringLiteral("comacte = ? AND typeacte = ? AND annee >= ? AND annee <= ?"), selection);
  return sans_collision(
      l,
      [&] {
        if (remplace) {
          demarrage::supprime_actes(g, choisis);
          avance.etape(QStringLiteral("Ajout des actes en cours"));
        }
        l.copyRows(QStringLiteral("actes"), g, choisis.actes, selection);
        avance.etape(QStringLiteral("Ajout des individus en cours"));
        l.copyRows(QStringLiteral("individus"), g, choisis.individus, selection);
        avance.etape(remplace ? S("Effacement des actes et des individus dans la base en cours, en cours")
                              : QStringLiteral("Effacement des individus en cours"));
        // This comes last because the copies above read these rows, and the persons are found
        // through their acts.
        demarrage::supprime_actes(l, choisis);
      },
      collision);
}
}  // namespace

IssuePasse transfert_par_type(ModulePartage& m, bool remplace, const QString& type, const QString& debut,
                              const QString& fin, revision::Progression& avance, QuestionPerte* question) {
  const QString code = m.commune_choisie;
  if (Trim(code).isEmpty())
    return IssuePasse::refusee(S("Aucune commune n'est en cours dans la base locale : aucun acte n'a été transféré."));
  // The order matches the placeholders used throughout deplace_type: comacte, typeacte, then annee
  // twice for the lower and upper bounds.
  const Params selection{Value(code), Value(type), Value(debut), Value(fin)};
  return sur_les_deux_bases(
      m, remplace ? QStringLiteral("Btnremplactes_Click") : QStringLiteral("Btnajoutactes_Click"),
      [&](Database& l, Database& g) { return deplace_type(l, g, remplace, selection, avance); },
      [&](Database& l, Database& g) {
        // A plain addition deletes nothing from the general base, so only a replacement has a loss
        // to confirm again.
        return !remplace || !question ||
               question->reconfirme([&] { return perdus_au_remplacement_par_type(m, l, g, type, debut, fin); });
      });
}

}  // namespace administration
