#include "revision/passe.h"

#include "demarrage/module.h"
#include "plateforme/donnees/database.h"
#include "plateforme/donnees/unit_of_work.h"

namespace revision {

namespace {

// The progress goes on as it comes; the boxes wait for the commit (a box would commit what precedes it).
class Differee : public Progression {
 public:
  explicit Differee(Progression& p) : p_(p) {}
  void ouvre(const QString& titre, const QString& message) override { p_.ouvre(titre, message); }
  void message(const QString& texte) override { p_.message(texte); }
  bool message_voulu() const override { return p_.message_voulu(); }
  void etape(const QString& texte) override { p_.etape(texte); }
  // A step's end closes nothing: the wait window stays up until the pass is committed.
  void ferme() override {}
  void information(const QString& texte) override { boites_ << texte; }
  const QStringList& boites() const { return boites_; }

 private:
  Progression& p_;
  QStringList boites_;
};

}  // namespace

IssuePasse passe(ModulePartage& m, Progression& p, const QString& nom, const std::function<void(Progression&)>& f) {
  Differee d(p);
  IssuePasse r = execute_passe(m, nom, [&] { f(d); });
  p.ferme();
  if (!r.faite()) {
    r.message = message_echec(nom, r);
    p.information(r.message);
    return r;
  }
  for (const QString& t : d.boites()) p.information(t);
  return r;
}

void etape(Database& base, const QString& refus, const std::function<void()>& f) {
  // Told as a failure of the step: its name before the why.
  const auto refuse = [&](const QString& pourquoi) {
    throw Refus(message_echec(refus, IssuePasse::echouee(pourquoi)));
  };
  try {
    base.runAtomically(f);
  } catch (const Refus& r) {
    refuse(r.texte());
  } catch (const DbError& e) {
    refuse(e.message());
  }
}

void ecrit_colonnes(Database& base, const QString& table, const Value& rowid, const Colonnes& colonnes) {
  if (colonnes.empty()) return;
  QString sql = QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ");
  Params valeurs;
  valeurs.reserve(colonnes.size() + 1);
  for (const auto& [nom, valeur] : colonnes) {
    if (!valeurs.empty()) sql += QStringLiteral(", ");
    sql += QLatin1Char('[') + nom + QStringLiteral("] = ?");
    valeurs.push_back(valeur);
  }
  sql += QStringLiteral(" WHERE rowid = ?");
  valeurs.push_back(rowid);
  base.execute(sql, valeurs);
}

}  // namespace revision
