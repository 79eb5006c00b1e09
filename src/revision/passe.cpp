#include "revision/passe.h"

#include "demarrage/module.h"
#include "plateforme/donnees/unit_of_work.h"

namespace revision {

namespace {

// The progress goes on as it comes; the boxes wait for the commit (a box would commit what precedes it).
class Differee : public Progression {
 public:
  explicit Differee(Progression& p) : p_(p) {}
  void ouvre(const QString& titre, const QString& message) override { p_.ouvre(titre, message); }
  void message(const QString& texte) override { p_.message(texte); }
  void etape(const QString& texte) override { p_.etape(texte); }
  void ferme() override { p_.ferme(); }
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

void en_une_etape(ModulePartage& m, Bilan& b, const QString& refus, const std::function<void()>& f) {
  try {
    m.base_en_cours->runAtomically(f);
  } catch (const Refus& r) {
    b.fait = false;
    b.erreur = refus + QStringLiteral(" : ") + r.texte() + QLatin1Char(' ') + base_telle_quelle();
  } catch (const DbError& e) {
    b.fait = false;
    b.erreur = refus + QStringLiteral(" : ") + e.message() + QLatin1Char(' ') + base_telle_quelle();
  }
  if (!b.fait) b.modifications = 0;
}

}  // namespace revision
