#pragma once
// One frame for a long pass over the base: a name, one unit of work, the wait window of its progress,
// and one outcome told after the commit.
//
//   revision::ProgressionFenetre p(app());
//   revision::passe(m_, p, QStringLiteral("Moulinettes diverses"), [&](revision::Progression& q) {
//     q.ouvre(QStringLiteral("Renumérotation des actes"), QStringLiteral("en cours"));
//     ...                                  // writes; q.information(...) is shown after the commit
//     if (rien_a_faire) throw revision::Refus(QStringLiteral("Aucun acte en base"));
//   });
//
// The pass is done when `f` returns and the commit went through: then its messages are shown, in order.
// It is refused when `f` throws Refus, and fails when it throws a DbError (or a step it ran reports one):
// then nothing it wrote stays, its other messages are dropped, and one box says why and that the base
// is as it was. A kill at any moment leaves the base as before the pass.
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

#include "revision/maintenance.h"
#include "revision/progression.h"

class ModulePartage;

namespace revision {

// A pass that refuses before or while it writes: nothing stays, `texte` is shown.
class Refus : public std::runtime_error {
 public:
  explicit Refus(const QString& texte) : std::runtime_error(texte.toStdString()), texte_(texte) {}
  const QString& texte() const { return texte_; }

 private:
  QString texte_;
};

struct IssuePasse {
  enum class Genre { Faite, Refusee, Echouee };
  Genre genre = Genre::Faite;
  QString message;  // the box shown when refused or failed
  bool faite() const { return genre == Genre::Faite; }
};

// The closing words of a refused or failed pass.
QString base_telle_quelle();

IssuePasse passe(ModulePartage& m, Progression& p, const QString& nom, const std::function<void(Progression&)>& f);

// The frame's unit of work alone, for a pass that tells its outcome in words of its own (a transfer, an
// import): `f` runs in one unit of work (the action's part) made durable when it returns. A Refus, a DbError
// or another runtime error leaves nothing of it; the outcome holds the refusal's text or the error's, as is.
// No box, and the wait window is the caller's.
IssuePasse execute_passe(ModulePartage& m, const QString& nom, const std::function<void()>& f);

// One step of a pass, in the unit of work of the action or of the frame around it: on a Refus or a
// DbError nothing it wrote stays, and `b` says so ("<refus> : <why> La base est restée telle qu'elle
// était.").
void en_une_etape(ModulePartage& m, Bilan& b, const QString& refus, const std::function<void()>& f);

}  // namespace revision
