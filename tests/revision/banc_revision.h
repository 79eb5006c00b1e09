#pragma once
// The local base of a program folder of its own, filled row by row, with the module opened on
// it; the review window opened as the correction window opens it; a journal of the progress of
// the maintenance passes.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QStringList>
#include <utility>
#include <vector>

#include "commun/actes_essai.h"
#include "demarrage/banc.h"
#include "demarrage/fmess.h"
#include "demarrage/progression_journal.h"
#include "plateforme/texte/litteral.h"
#include "revision/enregistrement.h"
#include "revision/fmisajou.h"
#include "revision/maintenance.h"
#include "revision/passe.h"
#include "revision/progression.h"
#include "revision/revue.h"
#include "saisie/enregistrement.h"
#include "saisie/fsaisie.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// A step of the passes run as a pass of its own: its result, with the pass's outcome.
template <class Etape>
auto en_passe(ModulePartage& m, revision::Progression& p, Etape etape) {
  decltype(etape(p)) r;
  r.retient(revision::passe(m, p, QStringLiteral("Essai"), [&](revision::Progression& q) { r = etape(q); }));
  return r;
}

// An act dated in the year of its key, unless told otherwise.
inline void acte(Database& b, const QString& clef, const Colonnes& autres = {}) {
  ActeEssai(clef, fusion({{"dateacte", Value(QStringLiteral("12/05/") + clef.mid(7, 4))}, {"jev", Value(0)}}, autres))
      .ecris(b);
}

// A person of an act, Jean unless told otherwise, its coded fields at 0.
inline void personne(Database& b, const QString& codacte, int role, const QString& nom, const Colonnes& autres = {}) {
  Colonnes c = fusion(ActeEssai::codes_nuls(), {{"nom", Value(nom)}, {"prenom", Value("Jean")}, {"sexe", Value("M")}});
  ActeEssai(codacte).personne(role, fusion(c, autres)).ecris_personnes(b);
}

class BancRevision : public Banc {
 public:
  BancRevision() { base_locale(); }
  ~BancRevision() {
    for (Form* f : app.forms()) f->Unload();
    app.collect();
    if (m.base_ouverte()) m.ferme_base_releves();
  }
  // The local base, to fill before the module opens it.
  std::shared_ptr<Database> base() {
    if (!base_) base_ = ouvre(QStringLiteral("bdd/releves.mdb"));
    return base_;
  }
  // The module opened on the local base, without windows.
  void ouvre_module() {
    if (base_) base_->close();
    base_.reset();
    m.ouvre_base_releves();
  }
  // The program started, then the review window shown for a field as a review button does.
  Fmisajou& revue(const QString& champ) {
    if (base_) base_->close();
    base_.reset();
    if (!demarre_) {
      saisie::enregistre_fenetres(app, m);
      revision::enregistre_fenetres(app, m);
      demarre();
      demarre_ = true;
    }
    app.action([this, champ] { Fmisajou::montre(app, champ_revue(champ)); });
    return f();
  }
  Fmisajou& f() { return app.form<Fmisajou>(); }
  // The review field named `champ` ("nom" ... "notes").
  static revision::ChampRevue champ_revue(const QString& champ) {
    for (std::size_t i = 0; i < revision::modes_revue().size(); ++i)
      if (revision::modes_revue()[i].champ == champ) return static_cast<revision::ChampRevue>(i);
    ADD_FAILURE() << "no review field " << champ.toStdString();
    return revision::ChampRevue::Nom;
  }

  QString valeur(const QString& sql, const Params& p = {}) { return m.base_en_cours->scalar(sql, p).toString(); }
  // A column of the person `ref`, "<Null>" for Null.
  QString champ_personne(const char* colonne, const QString& ref) {
    const Value v = m.base_en_cours->scalar(
        QStringLiteral("SELECT ") + QString::fromLatin1(colonne) + QStringLiteral(" FROM individus WHERE ref = ?"),
        {Value(ref)});
    return v.isNull() ? QStringLiteral("<Null>") : v.toString();
  }
  qint64 nombre(const QString& sql, const Params& p = {}) { return m.base_en_cours->scalar(sql, p).toLong(); }
  QStringList colonne(const QString& sql, const Params& p = {}) {
    QStringList r;
    auto q = m.base_en_cours->openQuery(sql, p);
    for (; !q->eof(); q->moveNext()) r << q->field(0).toString();
    return r;
  }
  static QStringList items(const ListControl& l) {
    QStringList r;
    for (int i = 0; i < l.listCount(); ++i) r << l.list(i);
    return r;
  }

 private:
  std::shared_ptr<Database> base_;
  bool demarre_ = false;
};

// The engine's own view of a base file: its indexes and its integrity, read with plain SQLite.
struct VueSqlite {
  explicit VueSqlite(const QString& fichier) {
    sqlite3_open_v2(fichier.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  }
  ~VueSqlite() { sqlite3_close_v2(db); }
  // "name unique" of each index of the table.
  QStringList index(const char* table) {
    QStringList r;
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, (QByteArray("PRAGMA index_list('") + table + "')").constData(), -1, &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW)
      r << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 1))) + QStringLiteral(" ") +
               QString::number(sqlite3_column_int(s, 2));
    sqlite3_finalize(s);
    r.sort();
    return r;
  }
  QString integrite() {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr);
    QString r;
    while (sqlite3_step(s) == SQLITE_ROW)
      r += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    return r;
  }
  sqlite3* db = nullptr;
};
