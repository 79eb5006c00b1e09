/*
 * Turns the photo numbers typed in the acts into file references, and gathers the photo files that
 * the acts name into one directory. Btnphotos asks for a prefix, then associe_photos reads the
 * `photo` values, rewrites them through reference_photo and stores them back. Btnrecon runs
 * recupere_photos, which reads the same column and copies the files, then shows what
 * message_recuperation makes of the result. The copy recognises names ending in five digits and
 * ".jpg", the form the association writes, so typed numbers have to be associated before their
 * photos can be copied.
 */
#include "administration/photos.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <utility>
#include <vector>

#include "demarrage/commun.h"
#include "demarrage/frestaur.h"
#include "demarrage/module.h"
#include "plateforme/ihm/forms.h"
#include "plateforme/texte/litteral.h"
#include "plateforme/texte/vb.h"
#include "revision/passe.h"

using namespace vb;

namespace administration {

namespace {
// One reference anywhere marks the whole value as done: "12,Soumans/00015.jpg" is left as it is,
// its 12 included. A second run therefore leaves the references of the first untouched, even under
// another prefix.
bool associee(const QString& valeur) { return valeur.contains(QStringLiteral(".jpg"), Qt::CaseInsensitive); }
}  // namespace

// With the prefix "Soumans/", "15, 7,abc" gives "Soumans/00015.jpg,Soumans/00007.jpg". The prefix
// is joined as typed, so a closing slash has to be part of it.
QString reference_photo(const QString& valeur, const QString& prefixe) {
  QStringList faites;
  for (const QString& brut : valeur.split(QLatin1Char(','))) {
    const QString item = Trim(brut);
    // rightJustified pads but does not cut. If 123456 were kept, recupere_photos would take the
    // last nine characters of its reference, "23456.jpg", for another photo.
    if (item.size() > 5 || !AllDigits(item)) continue;
    faites << prefixe + item.rightJustified(5, QLatin1Char('0')) + QStringLiteral(".jpg");
  }
  return faites.join(QLatin1Char(','));
}

int associe_photos(ModulePartage& m, const QString& prefixe) {
  // Read whole before writing: a write in the table walked makes the walk read its rows again. Each act
  // is rewritten on its own, so the walk takes the rows as they are stored, not sorted by key, and each
  // is written again by its place in the file, found in the same unit of work.
  std::vector<std::pair<qint64, QString>> nouvelles;
  m.base_en_cours->forEachRawRow(QStringLiteral("SELECT rowid, photo FROM actes"), {}, [&](const Database::RawRow& l) {
    // Null and empty values are settled on the raw row, before a QString is built for them.
    if (l.isNull(1) || l.utf8(1).isEmpty()) return;
    const QString valeur = l.value(1).toString();
    if (Trim(valeur).isEmpty() || associee(valeur)) return;
    QString nouvelle = reference_photo(valeur, prefixe);
    // Typed numbers are never replaced by the bare prefix.
    if (nouvelle.isEmpty()) return;
    nouvelles.emplace_back(l.toLong(0), std::move(nouvelle));
  });
  for (const auto& [ligne, nouvelle] : nouvelles)
    m.base_en_cours->execute(QStringLiteral("UPDATE actes SET photo = ? WHERE rowid = ?"),
                             {Value(nouvelle), Value(ligne)});
  return static_cast<int>(nouvelles.size());
}

// A file already in destination/ counts in `photos` but in none of the other results. With ten
// files named, six already there, three copied and one missing, `photos` is 10, `copiees` 3 and
// `absentes` holds one name.
Recuperation recupere_photos(ModulePartage& m) {
  Recuperation r;
  const QString source = m.chemin(QStringLiteral("source/"));
  const QString destination = m.chemin(QStringLiteral("destination/"));
  // mkpath also succeeds when the directory exists, so a later run passes here and completes an
  // earlier copy.
  if (!QDir().mkpath(destination)) {
    r.retient(demarrage::IssuePasse::echouee(QStringLiteral("Le répertoire ") + destination +
                                             QStringLiteral(" ne peut pas être créé.")));
    return r;
  }
  // Only a five-digit name and ".jpg": no stored text can name a file elsewhere.
  static const QRegularExpression nom(QStringLiteral("^[0-9]{5}\\.jpg$"), QRegularExpression::CaseInsensitiveOption);
  const RecordsetPtr photos = m.base_en_cours->openQuery(QStringLiteral("SELECT photo From actes GROUP BY photo"));
  Recordset& rs = *photos;
  // One count per photo file, however many acts name it.
  QSet<QString> vues;
  if (rs.count() > 0) {
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
      const Value v = rs.field(0);
      if (v.isNull()) continue;
      for (const QString& item : v.toString().split(QLatin1Char(','))) {
        // Nine characters are five digits and ".jpg"; a number not yet associated, such as "15",
        // stops here.
        if (item.size() < 9) continue;
        // The prefix is dropped: "Soumans/00015.jpg" is looked for as source/00015.jpg. Two
        // references that differ only by their prefix are thus one file.
        const QString fichier = Right(item, 9);
        if (!nom.match(fichier).hasMatch() || vues.contains(fichier)) continue;
        vues.insert(fichier);
        ++r.photos;
        // QFile::copy does not overwrite: without this test, a photo copied by an earlier run
        // would be listed among the failures.
        if (QFile::exists(destination + fichier)) continue;
        if (!QFile::exists(source + fichier))
          r.absentes << fichier;
        else if (QFile::copy(source + fichier, destination + fichier))
          ++r.copiees;
        else
          r.echecs << fichier;
      }
    }
  }
  return r;
}

namespace {
// The first ten names, then how many more.
QString dix_premiers(const QStringList& noms) {
  // Twelve names give the first ten and " et 2 autres"; ten or fewer are shown whole.
  QString t = noms.mid(0, 10).join(QStringLiteral(", "));
  if (noms.size() > 10) t += S(" et ") + QString::number(noms.size() - 10) + S(" autres");
  return t;
}
}  // namespace

QString message_recuperation(const Recuperation& r) {
  QString texte = S("Il y avait ") + Str(static_cast<qint64>(r.photos)) +
                  S(" photos utilisées dans cette base. J'en ai récupéré ") + Str(static_cast<qint64>(r.copiees));
  if (!r.absentes.isEmpty())
    texte += S(". Photos absentes du répertoire source :") + Str(static_cast<qint64>(r.absentes.size())) + S(" (") +
             dix_premiers(r.absentes) + S(")");
  if (!r.echecs.isEmpty())
    texte += S(". Photos qui n'ont pas pu être copiées :") + Str(static_cast<qint64>(r.echecs.size())) + S(" (") +
             dix_premiers(r.echecs) + S(")");
  return texte;
}

void Btnphotos(Application& app, ModulePartage& m) {
  if (app.MsgBox(S("vous devriez faire une sauvegarde de votre base avant de vous lancer dans un truc pareil. Voulez "
                   "vous sauvegarder!!"),
                 vbYesNo) == vbYes) {
    // Choosing the backup ends the handler: the association starts only when the button is pressed
    // again.
    Frestaur::montre(app, ModeRestaur::Sauvegarde);
    return;
  }
  const QString prefixe =
      app.InputBox(S("Quel chemin pour vos photos"), S("Tapez le chemin pour accèder à la photo!!"));
  if (!prefixe.isEmpty()) {
    revision::ProgressionFenetre fenetre(app);
    const revision::IssuePasse issue = revision::passe(m, fenetre, S("L'association des photos"),
                                                       [&](revision::Progression&) { associe_photos(m, prefixe); });
    // A pass that did not go through ends here, without the closing message.
    if (!issue.faite()) return;
  }
  app.MsgBox(S("Opération terminée. Bon pour Internet!!!"), vbInformation);
}

void Btnrecon(Application& app, ModulePartage& m) {
  if (app.MsgBox(S("pour que cela fonctionne, il vous faut deux répertoires sous Lorvane. Un nommé source dans lequel "
                   "vous aurez mis toutes les photos de la commune concernée et l'autre nommé destination qui recevra "
                   "une copie des seules photos utilisées lors de la saisie. Les photos devrons avoir un nom formaté "
                   "comme pour la mise sur site avec 5 chiffres et .JPG. Dans la base elles seront associées ex: "
                   "Soumans/00015.jpg. Bien compris !!! Sinon relisez le texte, avec le temps rien de ne va plus des "
                   "fois!!!"),
                 vbYesNo) != vbYes)
    return;
  // Declared outside the block to outlive `attente`, which is destroyed before either message box
  // shows.
  Recuperation r;
  {
    demarrage::MessageAttente attente(app, S("Je trie ce fatras de photos, mais j'y arriverais!!!"),
                                      S("trie en cours!!"));
    r = recupere_photos(m);
  }
  // recupere_photos records a failure only when destination/ cannot be made; missing photos and
  // failed copies are told in the closing message.
  if (!r.faite()) {
    app.MsgBox(r.message, vbExclamation);
    return;
  }
  app.MsgBox(message_recuperation(r), vbInformation);
}

}  // namespace administration
