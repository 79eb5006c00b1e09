/*
 * Measures a whole-base pass against plain SQLite doing the same work. The first run of the
 * program leaves a copy of its finished base, which is compared with the source, table by table,
 * to give the rows changed, added and removed. The baseline then makes the pass's reads and writes
 * those changes on a fresh copy, in one transaction. The program must therefore have run once
 * before the first baseline, since the list of changes is filled there and shared by the later
 * turns.
 */
#include "pilote/passes.h"

#include <sqlite3.h>

#include <QElapsedTimer>
#include <QHash>
#include <QTemporaryDir>
#include <cstdio>
#include <stdexcept>

namespace pilote {

namespace {

using banc::Sqlite;

// Fills just the field that matches the type and leaves the others at their defaults, so comparing
// two cells compares type and value alone. A blob is kept as text: the same bytes stored either
// way compare equal. Integer 1 and real 1.0 differ, by their type.
Cellule lit(sqlite3_stmt* s, int i) {
  Cellule c;
  c.type = sqlite3_column_type(s, i);
  if (c.type == SQLITE_INTEGER) c.entier = sqlite3_column_int64(s, i);
  if (c.type == SQLITE_FLOAT) c.reel = sqlite3_column_double(s, i);
  if (c.type == SQLITE_TEXT || c.type == SQLITE_BLOB) {
    c.texte = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(s, i)), sqlite3_column_bytes(s, i));
    c.type = SQLITE_TEXT;
  }
  return c;
}

// SQLITE_STATIC makes SQLite keep a pointer to the text instead of copying it, so the cell must
// stay alive and unchanged until the statement has been stepped.
void lie(sqlite3_stmt* s, int i, const Cellule& c) {
  switch (c.type) {
    case SQLITE_INTEGER:
      sqlite3_bind_int64(s, i, c.entier);
      break;
    case SQLITE_FLOAT:
      sqlite3_bind_double(s, i, c.reel);
      break;
    case SQLITE_TEXT:
      sqlite3_bind_text(s, i, c.texte.constData(), static_cast<int>(c.texte.size()), SQLITE_STATIC);
      break;
    default:
      sqlite3_bind_null(s, i);
  }
}

// Column names in table order, which is also the order of SELECT *: an index in this list is a
// cell's position. A table that does not exist gives an empty list.
QStringList colonnes(Sqlite& b, const char* table) {
  QStringList r;
  sqlite3_stmt* s = b.prepare(QByteArray("PRAGMA table_info(") + table + ")");
  while (sqlite3_step(s) == SQLITE_ROW)
    r << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
  sqlite3_finalize(s);
  return r;
}

// Runs a write statement once and readies it for the next row. The reset keeps the bound values,
// so callers bind each parameter again before every call.
void pas(Sqlite& b, sqlite3_stmt* s) {
  if (sqlite3_step(s) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(b.db));
  sqlite3_reset(s);
}

const char* cle_de(const QString& table) { return table == QLatin1String("actes") ? "clef" : "ref"; }

// The counts of surnames made again as the program makes them after a pass: the table made anew,
// every surname read and counted by its spelling, one row written per spelling, its index made.
void comptes_noms_refaits(Sqlite& b) {
  b.exec(
      "DROP TABLE IF EXISTS comptes_noms; CREATE TABLE comptes_noms (valeur VARCHAR(255) COLLATE BINARY NOT NULL "
      "PRIMARY KEY, nombre LONG NOT NULL)");
  // Keys are raw bytes, so Martin and MARTIN make two rows. That agrees with the BINARY primary
  // key, and no insert can meet a duplicate.
  QHash<QByteArray, qint64> comptes;
  sqlite3_stmt* s = b.prepare("SELECT nom FROM individus WHERE nom IS NOT NULL");
  while (sqlite3_step(s) == SQLITE_ROW)
    ++comptes[QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), sqlite3_column_bytes(s, 0))];
  sqlite3_finalize(s);
  s = b.prepare("INSERT INTO comptes_noms (valeur, nombre) VALUES (?1, ?2)");
  for (auto c = comptes.cbegin(); c != comptes.cend(); ++c) {
    sqlite3_bind_text(s, 1, c.key().constData(), static_cast<int>(c.key().size()), SQLITE_STATIC);
    sqlite3_bind_int64(s, 2, c.value());
    pas(b, s);
  }
  sqlite3_finalize(s);
  // Made after the inserts, so that it is built once from the full table; NOCASE puts spellings
  // that differ by ASCII case side by side.
  b.exec("CREATE INDEX comptes_noms_groupes ON comptes_noms (valeur COLLATE NOCASE, nombre)");
}

}  // namespace

// Walks both files together by ascending rowid and moves on whichever side is behind. With rowids
// 1, 2, 4 before and 1, 3, 4 after, 2 is found removed, 3 added, and 1 and 4 are compared cell by
// cell.
Changements compare(const QString& avant, const QString& apres, const char* table, const char* cle) {
  Changements c;
  c.table = table;
  Sqlite a(avant), b(apres);
  c.colonnes = colonnes(a, table);
  // Cells are matched by position below, which means something only when both files list the same
  // columns in the same order.
  if (colonnes(b, table) != c.colonnes) throw std::runtime_error("the pass changed the columns of a table");
  const QByteArray sql = "SELECT rowid, * FROM " + c.table + " ORDER BY rowid";
  sqlite3_stmt* sa = a.prepare(sql);
  sqlite3_stmt* sb = b.prepare(sql);
  const int n = static_cast<int>(c.colonnes.size());
  auto ligne_entiere = [n](sqlite3_stmt* s) {
    Changements::Ligne l{sqlite3_column_int64(s, 0), {}, {}};
    for (int i = 0; i < n; ++i) {
      l.colonnes.push_back(i);
      // Column 0 of the query is the rowid, so table column i is read at i + 1.
      l.valeurs.push_back(lit(s, i + 1));
    }
    return l;
  };
  bool ra = sqlite3_step(sa) == SQLITE_ROW, rb = sqlite3_step(sb) == SQLITE_ROW;
  while (ra || rb) {
    const qint64 ia = ra ? sqlite3_column_int64(sa, 0) : 0, ib = rb ? sqlite3_column_int64(sb, 0) : 0;
    if (ra && (!rb || ia < ib)) {
      c.supprimees.push_back(ia);
      ra = sqlite3_step(sa) == SQLITE_ROW;
      continue;
    }
    if (rb && (!ra || ib < ia)) {
      c.ajoutees.push_back(ligne_entiere(sb));
      rb = sqlite3_step(sb) == SQLITE_ROW;
      continue;
    }
    Changements::Ligne l{ia, {}, {}};
    for (int i = 0; i < n; ++i) {
      Cellule x = lit(sa, i + 1), y = lit(sb, i + 1);
      if (x == y) continue;
      l.colonnes.push_back(i);
      l.valeurs.push_back(std::move(y));
      if (c.colonnes[i].compare(QLatin1String(cle), Qt::CaseInsensitive) == 0) c.cles = true;
    }
    if (!l.colonnes.empty()) c.modifiees.push_back(std::move(l));
    ra = sqlite3_step(sa) == SQLITE_ROW;
    rb = sqlite3_step(sb) == SQLITE_ROW;
  }
  // Added and removed rows touch the indexes as well, even when no surviving row has a new key.
  if (!c.ajoutees.empty() || !c.supprimees.empty()) c.cles = true;
  sqlite3_finalize(sa);
  sqlite3_finalize(sb);
  return c;
}

double reference_passe(const QString& fichier, const Passe& passe, const std::vector<Changements>& changements) {
  Sqlite b(fichier);
  QElapsedTimer t;
  t.start();
  b.exec("BEGIN");
  qint64 caracteres = 0;
  // The pass's own queries come first; whole tables are read only when it gives neither queries
  // nor a reading function.
  QList<QByteArray> requetes = passe.lectures;
  if (requetes.isEmpty() && !passe.autres_lectures)
    for (const QString& table : passe.tables)
      requetes << "SELECT * FROM " + table.toUtf8() + " ORDER BY " + cle_de(table);
  for (const QByteArray& sql : requetes) {
    sqlite3_stmt* s = b.prepare(sql);
    caracteres += banc::lit_tout(s);
    sqlite3_finalize(s);
  }
  if (passe.autres_lectures) caracteres += passe.autres_lectures(b);
  if (caracteres == 0) throw std::runtime_error("the baseline read nothing");
  for (const Changements& c : changements) {
    // Keys rewritten in bulk (a tenth of the rows or more): the unique indexes are dropped and built
    // again, as plain SQL would; a few keys are rewritten in place.
    QList<QByteArray> index;
    // With 500 rows in the table, 50 changes reach the tenth and the indexes are rebuilt; 49 are
    // written with the indexes in place. The count is taken before this table's own changes.
    if (c.cles && c.lignes() * 10 >= b.compte(QByteArray("SELECT count(*) FROM " + c.table).constData())) {
      // Indexes SQLite makes itself for PRIMARY KEY or UNIQUE have no SQL text and cannot be
      // dropped, hence the last condition.
      sqlite3_stmt* s = b.prepare("SELECT name, sql FROM sqlite_master WHERE type = 'index' AND tbl_name = '" +
                                  c.table + "' AND sql IS NOT NULL");
      QList<QByteArray> noms;
      while (sqlite3_step(s) == SQLITE_ROW) {
        noms << reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        index << reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
      }
      sqlite3_finalize(s);
      // Dropped from the saved list once the query is finalized: SQLite refuses to drop an index
      // while a read is still active on the connection.
      for (const QByteArray& n : noms) b.exec("DROP INDEX \"" + n + "\"");
    }
    // Removals go first, then updates, then additions, so that a key given up by one row is free
    // before another row takes it.
    if (!c.supprimees.empty()) {
      sqlite3_stmt* s = b.prepare("DELETE FROM " + c.table + " WHERE rowid = ?1");
      for (qint64 r : c.supprimees) {
        sqlite3_bind_int64(s, 1, r);
        pas(b, s);
      }
      sqlite3_finalize(s);
    }
    QHash<QByteArray, sqlite3_stmt*> instructions;
    for (const Changements::Ligne& l : c.modifiees) {
      // Rows that changed the same columns share one prepared statement. Columns 2 and 5 give the
      // form "2,5,"; the comma keeps columns 1 and 2 apart from column 12. Their statement binds
      // the two values as ?1 and ?2 and the rowid as ?3.
      QByteArray forme;
      for (int i : l.colonnes) forme += QByteArray::number(i) + ',';
      sqlite3_stmt*& s = instructions[forme];
      if (!s) {
        QByteArray sql = "UPDATE " + c.table + " SET ";
        for (size_t k = 0; k < l.colonnes.size(); ++k)
          sql += (k ? ", \"" : "\"") + c.colonnes[l.colonnes[k]].toUtf8() + "\" = ?" + QByteArray::number(k + 1);
        sql += " WHERE rowid = ?" + QByteArray::number(l.colonnes.size() + 1);
        s = b.prepare(sql);
      }
      for (size_t k = 0; k < l.valeurs.size(); ++k) lie(s, static_cast<int>(k + 1), l.valeurs[k]);
      sqlite3_bind_int64(s, static_cast<int>(l.colonnes.size() + 1), l.rowid);
      pas(b, s);
    }
    for (sqlite3_stmt* s : instructions) sqlite3_finalize(s);
    if (!c.ajoutees.empty()) {
      QByteArray sql = "INSERT INTO " + c.table + " VALUES (";
      for (qsizetype k = 0; k < c.colonnes.size(); ++k) sql += k ? ",?" : "?";
      sqlite3_stmt* s = b.prepare(sql + ")");
      for (const Changements::Ligne& l : c.ajoutees) {
        for (size_t k = 0; k < l.valeurs.size(); ++k) lie(s, static_cast<int>(k + 1), l.valeurs[k]);
        pas(b, s);
      }
      sqlite3_finalize(s);
    }
    for (const QByteArray& sql : index) b.exec(sql);
  }
  if (passe.comptes_noms) comptes_noms_refaits(b);
  // The commit falls inside the measured time, as do the index rebuilds and the surname counts.
  b.exec("COMMIT");
  return banc::secondes(t);
}

banc::Meilleurs mesure_passe(const QString& source, qint64 personnes, const Passe& passe) {
  QTemporaryDir dossier;
  const QString apres = dossier.filePath(QStringLiteral("apres.mdb"));
  const QString temoin = dossier.filePath(QStringLiteral("temoin.mdb"));
  std::vector<Changements> changements;
  qint64 ecrites = 0;
  bool premier = true;
  const QString modele = dossier.filePath(QStringLiteral("modele.mdb"));
  auto programme = [&] {
    banc::Temps s;
    {
      Session session(source);
      session.demarre();
      // The first run tells the statements the click ran: what its baseline is read against.
      Instructions instructions;
      if (premier) session.instructions = &instructions;
      s = passe.lance(session);
      // The counter is destroyed before the session, which must not keep a pointer to it.
      session.instructions = nullptr;
      if (!premier) return s;
      instructions.imprime(passe.operation);
      if (passe.base_remise) banc::copie(session.m.chemin_base_vide(), modele);
      // Windows are unloaded and the base closed before the file is copied, so the copy holds the
      // finished state.
      for (Form* f : session.app.forms()) f->Unload();
      session.app.collect();
      session.m.ferme_base_releves();
      banc::copie(session.base(), apres);
    }
    premier = false;
    for (const QString& t : passe.tables) {
      const QByteArray table = t.toUtf8();
      changements.push_back(compare(source, apres, table.constData(), cle_de(t)));
      ecrites += changements.back().lignes();
    }
    return s;
  };
  auto reference = [&] {
    // Each turn starts from a fresh copy, since the last baseline wrote to it. Copying and
    // removing the counts are not timed.
    banc::copie(source, temoin);
    {
      Sqlite b(temoin);
      banc::sans_comptes_noms(b);
    }
    double s = reference_passe(temoin, passe, changements);
    if (passe.base_remise) {
      QElapsedTimer t;
      t.start();
      banc::copie(modele, temoin);
      s += banc::secondes(t);
    }
    return s;
  };
  const banc::Meilleurs m = banc::en_alternance(programme, reference);
  banc::resultat(passe.operation, personnes, m, QStringLiteral("lignes_ecrites=%1").arg(ecrites));
  return m;
}

}  // namespace pilote
