#pragma once
// "Extractions diverses": words that transcribers typed inside the names and the comments of the
// persons moved into the fields that hold them (nickname, qualifier, unknown parent, signature,
// kinship and trade codes), then one trailing comma taken from the texts. The whole run is one
// step on the local base: whole, or nothing of it when the base refuses a write.
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "revision/maintenance.h"
#include "revision/progression.h"

class ModulePartage;

namespace corrections {

// The fields of one person that the name rules read and write; nothing stands for Null.
struct NomsPersonne {
  std::optional<QString> nom, prenom, prenom1, prenom2, comment, surnom, qualite, signatures;
};

// How many characters each of these fields holds in the base (0: no bound known).
struct TaillesNoms {
  int nom = 0, prenom = 0, prenom1 = 0, prenom2 = 0, comment = 0, surnom = 0, qualite = 0, signatures = 0;
};

// What the rules did to one person.
struct IssueNoms {
  std::vector<int> regles;    // the rules applied, in the order they ran (1 to 39)
  int modifications = 0;      // rules applied, the whole-comment signature and the leading blank aside
  std::vector<int> refusees;  // rules that would have written a text longer than its field
};

// Runs the 39 name rules on one person, in their order, each on the values the ones before it
// left. A nickname after " dit "/" dite " goes to surnom without that word (the act text writes
// it); a qualifier (l'aîné, le jeune, aîné, jeune, le cadet, fils, père, or in parentheses) goes to
// qualite after a point; "mère inconnue"/"père inconnu" as the whole name becomes "..." with the
// remark in the first name; a comment that is or ends with a signature remark sets signatures to
// "O"; a comment that begins with "et " or "depuis " takes a leading blank. A rule whose result
// would not hold in its field changes nothing and is listed in `refusees`.
IssueNoms extrait_noms(NomsPersonne& p, const TaillesNoms& tailles = {});

// The comment as the kinship and trade passes compare it: lower case, without outer blanks.
QString cle_commentaire(const QString& comment);

// The libellés of a look-up table (kinships, trades) as the comment passes compare a comment with
// them: by their keys (cle_commentaire), the first libellé of a key in the order given winning.
class LibellesCommentaire {
 public:
  // `libelles`: codes and libellés in code order (a table is read into it once for a whole pass).
  LibellesCommentaire(const std::vector<std::pair<int, QString>>& libelles);
  // The code of the libellé that the comment equals, capitals and outer blanks aside; nothing when none.
  std::optional<int> code(const QString& comment) const;

 private:
  QHash<QString, int> codes_;
};

// What one person's comment gives in the trade pass: the trade code written and the comment left.
// A comment beginning "écuyer, " or "chevalier, " (capitals aside) takes that trade's fixed code and
// loses that beginning. A comment that is a trade's libellé takes
// that trade and is emptied (the first match in code order winning). Nothing when neither.
inline constexpr int kMetierEcuyer = 154;
inline constexpr int kMetierChevalier = 77;
struct IssueMetier {
  int metier = 0;
  QString comment;
  int modifications = 0;  // 2 when a prefix is cut and the whole comment is also a libellé
};
std::optional<IssueMetier> metier_du_commentaire(const QString& comment, const LibellesCommentaire& libelles);

// The code of the first libellé (in the order given) that the comment equals, capitals and outer
// blanks aside; nothing when none.
std::optional<int> code_du_commentaire(const QString& comment, const LibellesCommentaire& libelles);

// The changes of each of its passes.
struct BilanExtractions : revision::Bilan {
  qint64 noms = 0, parentes = 0, metiers = 0, virgules = 0;
  QStringList trop_longs;  // the persons' values left as they were, not to be cut
};

// The four passes of the button, each in the wait window: the names of every person, the
// kinships then the trades of the persons that have a comment, then one trailing comma taken from
// the persons' texts. Values that would not hold in their field are shown at the end.
BilanExtractions extractions_diverses(ModulePartage& m, revision::Progression& p);

}  // namespace corrections
