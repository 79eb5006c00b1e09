#include "demarrage/noms_portes.h"

#include <algorithm>

#include "plateforme/donnees/database.h"

namespace demarrage {

namespace {
const QString kTable = QStringLiteral("comptes_noms");
const QString kIndividus = QStringLiteral("individus");
const QString kNom = QStringLiteral("nom");
}  // namespace

bool tient_comptes_noms(Database& base) { return base.keepValueCounts(kIndividus, kNom, kTable); }

namespace {

qint64 version_donnees(Database& base) {
  qint64 v = -1;
  base.forEachRowNative(QStringLiteral("PRAGMA data_version"), {},
                        [&v](const std::vector<Value>& l) { v = l[0].toLong(); });
  return v;
}

}  // namespace

void ComptesNomsVus::justes(Database& base) {
  version_ = version_donnees(base);
  fichier_ = {};
}

void ComptesNomsVus::avant_fermeture(Database& base) {
  if (version_ >= 0 && version_donnees(base) != version_) version_ = -1;
}

void ComptesNomsVus::apres_fermeture(const QString& fichier) {
  fichier_ = version_ >= 0 ? Database::fileStamp(fichier) : FileStamp{};
  version_ = -1;
}

bool ComptesNomsVus::inchanges(const QString& fichier) const {
  return fichier_.known() && Database::fileStamp(fichier) == fichier_;
}

bool comptes_noms_justes(Database& base, bool complete) {
  return base.valueCountsRight(kIndividus, kNom, kTable,
                               complete ? Database::CountsCheck::Rows : Database::CountsCheck::Totals);
}

void refait_comptes_noms(Database& base) { base.rebuildValueCounts(kIndividus, kNom, kTable); }

void retire_comptes_noms(Database& base) {
  if (!base.hasTable(kTable)) return;
  base.runAtomically([&base] {
    base.pauseValueCounts(kTable);
    base.execute(QStringLiteral("DROP TABLE ") + kTable);
  });
}

void sans_comptes_noms(Database& base, const std::function<void()>& f) {
  // A base without them (a département's base) is left without them.
  if (!base.hasTable(kTable)) return f();
  base.pauseValueCounts(kTable);
  try {
    f();
  } catch (...) {
    // Outside a unit of work nothing undoes the pause: the counts are made again as they stand.
    try {
      if (!base.transactionLost()) tient_comptes_noms(base);
    } catch (...) {
    }
    throw;
  }
  tient_comptes_noms(base);
}

std::vector<TexteCompte> noms_groupes(Database& base, const QString& nom) {
  // A base the program has not opened as its own (or older) is read from the persons' index.
  const bool comptes = base.hasTable(kTable);
  const QString colonne = comptes ? QStringLiteral("valeur") : QStringLiteral("nom");
  // The counts hold each spelling once: read as they stand, since the groups made below take in
  // those of the engine's NOCASE (grouping there first costs more than reading every spelling).
  QString sql = comptes
                    ? QStringLiteral("SELECT valeur, nombre FROM comptes_noms WHERE 1")
                    : QStringLiteral("SELECT Min(nom COLLATE BINARY), Count(*) FROM individus WHERE nom IS NOT NULL");
  Params p;
  if (!nom.isNull()) {
    // The whole group: capitals other than ASCII ones folded too; an ASCII name through the index.
    const bool ascii = std::all_of(nom.begin(), nom.end(), [](QChar c) { return c.unicode() < 128; });
    sql += QStringLiteral(" AND %1 = ? COLLATE %2").arg(colonne, ascii ? u"NOCASE" : u"LVNOCASE");
    p.push_back(Value(nom));
  }
  // The counts walked in the order of their index (the rows of equal terms in the order they were written, as the
  // index holds them): most spellings then need no sort.
  sql += comptes ? QStringLiteral(" ORDER BY valeur COLLATE NOCASE, nombre COLLATE BINARY")
                 : QStringLiteral(" GROUP BY nom COLLATE NOCASE");
  // Tens of thousands of spellings on a large base: read straight from the engine's UTF-8, into
  // room made once (fresh memory costs more than counting the rows).
  TextesLus textes(comptes);
  if (comptes && nom.isNull())
    textes.reserve(static_cast<size_t>(base.scalar(QStringLiteral("SELECT Count(*) FROM comptes_noms")).toLong()));
  base.forEachRawRow(sql, p, [&textes](const Database::RawRow& l) {
    const QByteArrayView t = l.utf8(0);
    textes.ajoute(t.isNull() ? QByteArrayView("") : t, l.toLong(1));
  });
  return textes.regroupe();
}

}  // namespace demarrage
