#include "administration/import_mere.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "administration/partiel.h"
#include "administration/transferts.h"
#include "demarrage/domaine.h"
#include "demarrage/modele_base.h"
#include "demarrage/module.h"
#include "demarrage/noms_portes.h"
#include "demarrage/verification.h"
#include "plateforme/donnees/chargement.h"
#include "plateforme/donnees/recordset.h"
#include "plateforme/donnees/unit_of_work.h"
#include "plateforme/fichiers/archive_zip.h"
#include "plateforme/fichiers/fichiers.h"
#include "plateforme/texte/litteral.h"
#include "plateforme/texte/vb.h"
#include "revision/passe.h"

using namespace vb;

namespace administration {

namespace {

const std::map<QString, QString>& vidages() {
  static const std::map<QString, QString> v = {
      {QStringLiteral("actes"), QStringLiteral("DELETE * FROM actes")},
      {QStringLiteral("individus"), QStringLiteral("DELETE * FROM individus")},
      {QStringLiteral("releveurs"), QStringLiteral("DELETE * FROM releveurs")},
      {QStringLiteral("suivi"), QStringLiteral("DELETE * FROM suivi")},
      {QStringLiteral("lieux"), QStringLiteral("DELETE * FROM lieux")},
      {QStringLiteral("metier"), QStringLiteral("DELETE * FROM metier")},
      {QStringLiteral("parente"), QStringLiteral("DELETE * FROM parente")},
      {QStringLiteral("typindiv"), QStringLiteral("DELETE * FROM typindiv")},
      {QStringLiteral("typacte"), QStringLiteral("DELETE * FROM typacte")},
      {QStringLiteral("calrep"), QStringLiteral("DELETE * FROM calrep")},
      {QStringLiteral("dep"), QStringLiteral("DELETE * FROM dep")},
      {QStringLiteral("commune"), QStringLiteral("DELETE * FROM commune")},
      {QStringLiteral("prenom"), QStringLiteral("DELETE * FROM prenom")},
      {QStringLiteral("Technique"), QStringLiteral("DELETE * FROM Technique")},
      {QStringLiteral("qualite"), QStringLiteral("DELETE * FROM qualite")},
      {QStringLiteral("texteobs"), QStringLiteral("DELETE * FROM texteobs")},
      {QStringLiteral("aide"), QStringLiteral("DELETE * FROM aide")},
  };
  return v;
}

// A bad record or an unreadable file: the import stops and nothing is changed.
using revision::Refus;

QString cite(const QString& s) {
  const QString court = s.size() > 40 ? s.left(40) + QStringLiteral("…") : s;
  return S("« ") + court + S(" »");
}

// The value a field gives its column, as the mother base's readers store it; a refusal otherwise.
Value valeur(const FieldDef& f, const QString& s) {
  switch (f.type) {
    case FieldType::Long: {
      if (s.isEmpty()) return Value(qint64(0));
      bool ok = false;
      const qint64 n = s.trimmed().toLongLong(&ok);
      if (!ok || n < -2147483648LL || n > 2147483647LL)
        throw Refus{cite(s) + S(" n'est pas un nombre entier (colonne ") + f.name + QStringLiteral(")")};
      return Value(n);
    }
    case FieldType::Double:
      if (s.isEmpty()) return Value(qint64(0));
      if (!IsNumeric(s)) throw Refus{cite(s) + S(" n'est pas un nombre (colonne ") + f.name + QStringLiteral(")")};
      return Value(s.trimmed().toDouble());
    case FieldType::Text:
      if (f.size > 0 && s.size() > f.size)
        throw Refus{cite(s) + S(" dépasse les") + Str(f.size) + S(" caractères de la colonne ") + f.name};
      return Value(s);
    default:
      return Value(s);
  }
}

// A field into column `i` of the row to come, with the value `valeur` gives it.
void lie(InsertionMassive& ins, int i, const FieldDef& f, const QString& s) {
  switch (f.type) {
    case FieldType::Long: {
      qint64 n = 0;
      if (!s.isEmpty()) {
        bool ok = false;
        n = QStringView(s).trimmed().toLongLong(&ok);
        if (!ok || n < -2147483648LL || n > 2147483647LL)
          throw Refus{cite(s) + S(" n'est pas un nombre entier (colonne ") + f.name + QStringLiteral(")")};
      }
      ins.entier(i, n);
      return;
    }
    case FieldType::Text:
    case FieldType::Memo:
      if (f.type == FieldType::Text && f.size > 0 && s.size() > f.size)
        throw Refus{cite(s) + S(" dépasse les") + Str(f.size) + S(" caractères de la colonne ") + f.name};
      ins.texte(i, s);
      return;
    default:
      ins.valeur(i, valeur(f, s));
  }
}

// The file as it stands on disk, under the program folder.
QString affiche(const QString& chemin) { return QDir::cleanPath(chemin); }

QString en_ligne(const QString& chemin, int ligne, const QString& pourquoi) {
  return S("Fichier ") + affiche(chemin) + S(", ligne") + Str(ligne) + S(" : ") + pourquoi;
}

// What is done with each record before it is added (its fields, its line), and after (the count).
using Avant = std::function<void(const std::vector<QString>& champs, int ligne)>;
using Apres = std::function<void()>;

// A file that could not be read to its end.
void verifie_lecture(const fichiers::FichierEntrant& t, const QString& chemin) {
  if (!t.ouvert() || t.en_erreur()) throw Refus{S("Le fichier ") + affiche(chemin) + S(" ne peut pas être lu.")};
}

// A file in UTF-16 (its mark, or a zero byte beside each character of the Latin alphabet) is named as
// such, rather than refused at its first zero byte; the mother base writes windows-1252.
void verifie_encodage(const QString& chemin) {
  QFile f(fichiers::chemin(chemin));
  if (!f.open(QIODevice::ReadOnly)) return;
  const QByteArray o = f.read(4096);
  bool utf16 = o.startsWith("\xFF\xFE") || o.startsWith("\xFE\xFF");
  if (!utf16 && o.size() >= 2) {
    qsizetype nuls[2] = {0, 0};
    for (qsizetype i = 0; i + 1 < o.size(); i += 2) {
      nuls[0] += o[i] == 0;
      nuls[1] += o[i + 1] == 0;
    }
    const qsizetype paires = o.size() / 2;
    utf16 = (nuls[0] == 0) != (nuls[1] == 0) && 2 * std::max(nuls[0], nuls[1]) >= paires;
  }
  if (utf16)
    throw Refus{S("Le fichier ") + affiche(chemin) +
                S(" est encodé en UTF-16 : seuls les fichiers en windows-1252 ou en UTF-8 peuvent être importés.")};
}

// The row of the record into the table; a refusal of the base (a key twice) names the record.
void ajoute(InsertionMassive& ins, const QString& chemin, int ligne) {
  try {
    ins.ajoute();
  } catch (const DbError& e) {
    throw Refus{en_ligne(chemin, ligne, e.message())};
  }
}

// Every record of a table file into its table, read a piece at a time; the records added.
qint64 charge_table(const FichierMere& f, const QString& chemin, const std::vector<FieldDef>& colonnes,
                    InsertionMassive& ins, const Avant& avant, const Apres& apres) {
  verifie_encodage(chemin);
  fichiers::FichierEntrant texte(chemin);
  verifie_lecture(texte, chemin);
  LecteurTableMere l(texte, f.dernier);
  qint64 n = 0;
  while (l.suivant()) {
    const auto& c = l.champs();
    if (avant) avant(c, l.debut());
    for (int i = 0; i <= f.dernier; ++i) {
      try {
        lie(ins, i, colonnes[i], c[i]);
      } catch (const Refus& r) {
        throw Refus{en_ligne(chemin, l.debut(), r.texte())};
      }
    }
    ajoute(ins, chemin, l.debut());
    ++n;
    apres();
  }
  verifie_lecture(texte, chemin);
  if (!l.faute().isEmpty()) throw Refus{en_ligne(chemin, l.ligne_faute(), l.faute())};
  return n;
}

// Why no key can be built from an act's commune, type, year and number (fields 1 to 4); empty when one can.
QString refus_clef(const std::vector<QString>& c) {
  const auto chiffres = [](const QString& s) {
    return !s.isEmpty() && std::all_of(s.begin(), s.end(), [](QChar x) { return x >= u'0' && x <= u'9'; });
  };
  if (c[1].size() != 5 || std::any_of(c[1].begin(), c[1].end(), [](QChar x) { return x.isSpace(); }))
    return cite(c[1]) + S(" n'est pas un code de commune de 5 caractères (colonne comacte)");
  if (domaine::famille_type_acte(c[2]).isEmpty()) return cite(c[2]) + S(" n'est pas un type d'acte (colonne typeacte)");
  if (!annee_en_chiffres(c[3])) return cite(c[3]) + S(" n'est pas une année de 4 chiffres (colonne annee)");
  const QString numero = c[4].trimmed();
  if (!chiffres(numero) || numero.toLongLong() < 1 || numero.toLongLong() > 2147483647LL)
    return cite(c[4]) + S(" n'est pas un numéro d'acte entier supérieur à 0 (colonne numero)");
  return {};
}

// Every act of the act file into actes, its key built; the acts added. A fault is told at the line where
// its act begins.
qint64 charge_actes(const QString& chemin, const std::vector<FieldDef>& colonnes, InsertionMassive& ins,
                    const Apres& apres, QString& reference) {
  verifie_encodage(chemin);
  fichiers::FichierEntrant texte(chemin);
  verifie_lecture(texte, chemin);
  LecteurActesMere l(texte);
  qint64 n = 0;
  while (l.suivant()) {
    const auto& c = l.champs();
    if (const QString r = refus_clef(c); !r.isEmpty()) throw Refus{en_ligne(chemin, l.debut(), r)};
    for (int i = 1; i <= 18; ++i) {
      try {
        lie(ins, i, colonnes[i], c[i]);
      } catch (const Refus& r) {
        throw Refus{en_ligne(chemin, l.debut(), r.texte())};
      }
    }
    try {
      lie(ins, 0, colonnes[0], clef_importee(c[1], c[2], c[3], c[4].trimmed().toLongLong()));
    } catch (const Refus& r) {
      throw Refus{en_ligne(chemin, l.debut(), S("clé de l'acte : ") + r.texte())};
    }
    ajoute(ins, chemin, l.debut());
    ++n;
    apres();
  }
  verifie_lecture(texte, chemin);
  if (!l.faute().isEmpty()) throw Refus{en_ligne(chemin, l.ligne_faute(), l.faute())};
  reference = l.reference();
  return n;
}

struct Present {
  const FichierMere* f;
  QString chemin;
};

// The columns a file fills, by their names in the society's schema: its fields, from the first, go to
// these columns (the act file: the key, then its 18 fields).
QStringList colonnes_du_fichier(const FichierMere& f) {
  const demarrage::TableSchema* t = demarrage::table_du_schema(f.table);
  const int dernier = f.dernier < 0 ? 18 : f.dernier;
  if (!t || int(t->colonnes.size()) <= dernier)
    throw Refus{S("Le schéma des bases de Lorvane (") + affiche(demarrage::dossier_donnees()) +
                S("/schema.txt) ne décrit pas la table ") + f.table + S(".")};
  QStringList noms;
  for (int i = 0; i <= dernier; ++i) noms << t->colonnes[size_t(i)].name;
  return noms;
}

// The columns of `base` named `noms`, in that order (each as the base defines it).
std::vector<FieldDef> champs_nommes(Database& base, const QString& table, const QStringList& noms) {
  const std::vector<FieldDef> tous = base.fields(table);
  std::vector<FieldDef> r;
  for (const QString& n : noms)
    for (const FieldDef& f : tous)
      if (f.name.compare(n, Qt::CaseInsensitive) == 0) r.push_back(f);
  return r;
}

// Why the files' rows cannot go into the local base by column name (a column of the schema it lacks, one
// another program added that demands a value): a refusal before anything is read or written.
QString refus_colonnes(Database& base, const std::vector<Present>& presents) {
  for (const Present& pr : presents)
    if (const QString r = demarrage::refus_chargement(base, pr.f->table, colonnes_du_fichier(*pr.f)); !r.isEmpty())
      return r;
  return {};
}

}  // namespace

const std::vector<FichierMere>& fichiers_mere() {
  static const std::vector<FichierMere> f = {
      {QStringLiteral("actes.csv"), S("Import base-mère!!! Import des actes en cours!!!"), QStringLiteral("actes"), -1},
      {QStringLiteral("individus.csv"), S("Import base-mère!!! Import des individus en cours!!!"),
       QStringLiteral("individus"), 27},
      {QStringLiteral("releveurs.csv"), S("Import base-mère!!! Import des releveurs en cours!!!"),
       QStringLiteral("releveurs"), 6},
      {QStringLiteral("suivi.csv"), S("Import base-mère!!! Import du suivi en cours!!!"), QStringLiteral("suivi"), 39},
      {QStringLiteral("lieux.csv"), S("Import base-mère!!! Import des lieux en cours!!!"), QStringLiteral("lieux"), 2},
      {QStringLiteral("metier.csv"), S("Import base-mère!!! Import des métiers en cours!!!"), QStringLiteral("metier"),
       1},
      {QStringLiteral("parente.csv"), S("Import base-mère!!! Import des parentés en cours!!!"),
       QStringLiteral("parente"), 1},
      {QStringLiteral("typindiv.csv"), S("Import base-mère!!! Import de typindiv en cours!!!"),
       QStringLiteral("typindiv"), 14},
      {QStringLiteral("typacte.csv"), S("Import base-mère!!! Import de typacte en cours!!!"), QStringLiteral("typacte"),
       2},
      {QStringLiteral("calrep.csv"), S("Import base-mère!!! Import du calendrier républicain en cours!!!"),
       QStringLiteral("calrep"), 8},
      {QStringLiteral("dep.csv"), S("Import base-mère!!! Import des départements en cours!!!"), QStringLiteral("dep"),
       2},
      {QStringLiteral("commune.csv"), S("Import base-mère!!! Import des communes en cours!!!"),
       QStringLiteral("commune"), 2},
      {QStringLiteral("prenom.csv"), S("Import base-mère!!! Import des prénoms en cours!!!"), QStringLiteral("prenom"),
       1},
      {QStringLiteral("Technique.csv"), S("Import base-mère!!! Import de Technique en cours!!!"),
       QStringLiteral("Technique"), 2},
      {QStringLiteral("qualite.csv"), S("Import base-mère!!! Import des qualités en cours!!!"),
       QStringLiteral("qualite"), 1},
      {QStringLiteral("textobs.csv"), S("Import base-mère!!! Import de textobs en cours!!!"),
       QStringLiteral("texteobs"), 1},
      {QStringLiteral("aide.csv"), S("Import base-mère!!! Import de l'aide en cours!!!"), QStringLiteral("aide"), 2},
  };
  return f;
}

// ---------------------------------------------------------------------------------------------------------------

FluxMere::FluxMere(const QString& texte)
    : propre_(std::make_unique<fichiers::TexteEnMemoire>(texte)), source_(propre_.get()) {}

bool FluxMere::remplit() {
  pos_ = 0;
  morceau_.resize(0);  // keeps its room for the next piece
  while (morceau_.isEmpty())
    if (!source_->suivant(morceau_)) return false;
  return true;
}

namespace {

QString champs_au_lieu_de(int n, int attendus) {
  return QStringLiteral("%1 champs au lieu de %2").arg(n).arg(attendus);
}

// Field `champ` counted from 1 on its line.
QString caractere_nul(int champ) { return QStringLiteral("caractère nul (code 0) dans le champ %1").arg(champ); }
QString guillemet_isole(int champ) { return QStringLiteral("guillemet isolé dans le champ %1").arg(champ); }
QString guillemet_ouvert(int champ) { return QStringLiteral("guillemet non fermé dans le champ %1").arg(champ); }

bool blanc(char16_t u) { return u == u' ' || u == u'\t' || u == u'\r' || u == u'\n'; }

}  // namespace

bool PlaceGuillemets::lit(char16_t u) {
  switch (etat_) {
    case Etat::Rien:
      if (u == u'"')
        etat_ = Etat::Ouvert;
      else if (!blanc(u))
        etat_ = Etat::Texte;
      return true;
    case Etat::Texte:
      return u != u'"';
    case Etat::Ouvert:
      if (u == u'"') etat_ = Etat::Ferme;
      return true;
    case Etat::Ferme:
      return blanc(u);
  }
  return true;
}

LecteurTableMere::LecteurTableMere(fichiers::SourceTexte& source, int dernier)
    : flux_(source), dernier_(dernier), champs_(dernier + 1) {}

LecteurTableMere::LecteurTableMere(const QString& texte, int dernier)
    : flux_(texte), dernier_(dernier), champs_(dernier + 1) {}

bool LecteurTableMere::fautif(const QString& pourquoi, int ligne) {
  faute_ = pourquoi;
  ligne_faute_ = ligne;
  return false;
}

bool LecteurTableMere::trop_de_champs(int deja) {
  const int ligne = ligne_;
  int n = deja;
  char16_t c;
  while (flux_.lit(c) && c != u'\n') n += c == u';';
  if (n == dernier_ + 1) return fautif(S("texte après le dernier champ de l'enregistrement"), ligne);
  return fautif(champs_au_lieu_de(n, dernier_ + 1), ligne);
}

bool LecteurTableMere::suivant() {
  if (!faute_.isEmpty()) return false;
  for (int i = 0; i <= dernier_; ++i) champs_[i].resize(0);
  char16_t u;
  while (flux_.lit(u)) {
    if (u == 0) return fautif(caractere_nul(col_ + 1), ligne_);
    if (guillemet_) {
      // Inside the last value: its line breaks stay whole.
      if (u == u'\n') {
        ++ligne_;
        champs_[col_] += QChar(u);
      } else if (u == u';') {
        // A ";" ends a field wherever it stands: on the quote's own line, the record has more fields than
        // its table; on a later one, the quote was never closed and the records after it were read into it.
        if (ligne_ > ligne_guillemet_) return fautif(guillemet_ouvert(col_ + 1), ligne_guillemet_);
        return trop_de_champs(dernier_ + 2);
      } else if (u == u'"') {
        guillemet_ = false;
        col_ = 0;
        guillemets_.debut();
        apres_ = true;
        return true;
      } else {
        champs_[col_] += QChar(u);
      }
      continue;
    }
    if (u == u'\n') {
      const bool commence = col_ > 0 || !champs_[0].trimmed().isEmpty();
      if (commence && !apres_) {
        if (col_ < dernier_) return fautif(champs_au_lieu_de(col_ + 1, dernier_ + 1), ligne_);
        return fautif(S("le dernier champ n'est pas entre guillemets"), ligne_);
      }
      apres_ = false;
      ++ligne_;
      continue;
    }
    if (apres_) {
      if (u == u'\r' || u == u' ' || u == u'\t') continue;
      return trop_de_champs(dernier_ + 1 + (u == u';'));
    }
    if (col_ == dernier_) {
      if (u == u';') {
        // A last value ended by ";" leaves more fields on its line.
        return trop_de_champs(dernier_ + 2);
      }
      if (u == u'"') {
        guillemet_ = true;
        ligne_guillemet_ = ligne_;
      } else {
        champs_[col_] += QChar(u);
      }
      continue;
    }
    if (u == u';') {
      if (col_ == 0) debut_ = ligne_;
      ++col_;
      guillemets_.debut();
    } else if (!guillemets_.lit(u)) {
      return fautif(guillemet_isole(col_ + 1), ligne_);
    } else if (u != u'\r' && u != u'"') {
      champs_[col_] += QChar(u);
    }
  }
  if (guillemet_) {
    if (ligne_ > ligne_guillemet_) return fautif(guillemet_ouvert(col_ + 1), ligne_guillemet_);
    return fautif(S("enregistrement inachevé à la fin du fichier"), ligne_);
  }
  if (col_ > 0 || !champs_[0].trimmed().isEmpty()) {
    if (col_ < dernier_) return fautif(champs_au_lieu_de(col_ + 1, dernier_ + 1), ligne_);
    return fautif(S("le dernier champ n'est pas entre guillemets"), ligne_);
  }
  return false;
}

// ---------------------------------------------------------------------------------------------------------------

LecteurActesMere::LecteurActesMere(fichiers::SourceTexte& source) : flux_(source), champs_(19) {}

LecteurActesMere::LecteurActesMere(const QString& texte) : flux_(texte), champs_(19) {}

bool LecteurActesMere::fautif(const QString& pourquoi, int ligne) {
  faute_ = pourquoi;
  ligne_faute_ = ligne;
  return false;
}

bool LecteurActesMere::reste_blanc() {
  char16_t c;
  while (flux_.lit(c))
    if (!blanc(c)) return false;
  return true;
}

bool LecteurActesMere::suivant() {
  if (fini_ || !faute_.isEmpty()) return false;
  // The buffers keep their room from act to act.
  for (QString& c : champs_) c.resize(0);
  queue_.resize(0);
  col_ = 1;
  if (en_attente_) {
    // The commune read in the previous act's tail begins this act.
    champs_[1].append(suivante_);
    debut_ = ligne_suivante_;
    col_ = 2;
    en_attente_ = false;
  }
  char16_t u;
  while (flux_.lit(u)) {
    if (u == u'\n') ++ligne_;
    if (u == 0) return fautif(caractere_nul(col_ == 18 && !queue_.isEmpty() ? 1 : col_), ligne_);
    // Notes and comment keep their line breaks; the other fields, the tail included, lose them.
    if (u == u'"' || ((u == u'\r' || u == u'\n') && col_ != 14 && col_ != 15)) continue;
    if (u == u';') {
      if (col_ == 18) return coupe_queue();
      if (col_ == 1) {
        if (champs_[1].isEmpty()) debut_ = ligne_;
        if (premier_) {
          reference_ = champs_[1];
          premier_ = false;
        }
      }
      ++col_;
    } else if (col_ < 18) {
      if (col_ == 1 && champs_[1].isEmpty()) debut_ = ligne_;
      champs_[col_] += QChar(u);
    } else {
      if (queue_.size() < 2) lignes_queue_[queue_.size()] = ligne_;
      queue_ += QChar(u);
    }
  }
  fini_ = true;
  return fin_du_fichier();
}

bool LecteurActesMere::coupe_queue() {
  const bool sans_actif = queue_ == reference_;
  const QStringView suivante = sans_actif ? QStringView(queue_) : QStringView(queue_).mid(1);
  if (!sans_actif && !queue_.isEmpty()) champs_[18].append(queue_.front());
  const int ligne = suivante.isEmpty() ? ligne_ : lignes_queue_[sans_actif ? 0 : 1];
  if (suivante != reference_) {
    // A ";" after the last actif, with nothing after it, begins no act.
    if (suivante.isEmpty() && reste_blanc()) {
      fini_ = true;
      return true;
    }
    // Another commune, or the fields of the act shifted by a ";" too many or too few.
    return fautif(cite(queue_) + S(" n'est pas la commune ") + reference_ +
                      S(" du fichier, seule ou après la marque actif de l'acte de la ligne") + Str(debut_) +
                      S(" (colonne comacte)"),
                  ligne);
  }
  suivante_.resize(0);
  suivante_.append(suivante);
  ligne_suivante_ = ligne;
  en_attente_ = true;
  return true;
}

bool LecteurActesMere::fin_du_fichier() {
  if (col_ == 18) {
    // The last act's actif runs to the end of the file; the blanks that end the file are none of it.
    champs_[18] = queue_;
    while (!champs_[18].isEmpty() && blanc(champs_[18].back().unicode())) champs_[18].chop(1);
    // A tail that ends with the commune: the next act begun, and cut short.
    const bool sans_actif = champs_[18] == reference_;
    if (!reference_.isEmpty() && (sans_actif || QStringView(champs_[18]).mid(1) == reference_))
      return fautif(S("acte inachevé à la fin du fichier"), lignes_queue_[sans_actif ? 0 : 1]);
    return true;
  }
  // Nothing begun: an empty file, or only blanks in it.
  if (col_ == 1 && champs_[1].trimmed().isEmpty()) return false;
  return fautif(S("acte inachevé à la fin du fichier"), debut_);
}

QString clef_importee(const QString& comacte, const QString& typeacte, const QString& annee, qint64 numero) {
  return domaine::CleActe::de(domaine::CleActe::prefixe(comacte, typeacte, annee), numero).clef;
}

// ---------------------------------------------------------------------------------------------------------------

namespace {

// Every file present into its table of `base`, each table emptied first, the acts first; the persons'
// acts are looked up in `actes` (the base itself, or the local base when the files are only read). An
// empty table file leaves its table empty; an empty act file, or an empty persons' file beside acts,
// is a copy cut short. A bad record throws the refusal.
void charge_fichiers(Database& base, Database& actes, const std::vector<Present>& presents, revision::Progression& p,
                     BilanImport& b) {
  bool actes_importes = false;
  for (const Present& pr : presents) actes_importes = actes_importes || pr.f->dernier < 0;
  for (const Present& pr : presents) {
    p.ouvre(pr.f->legende, QString());
    base.execute(vidages().at(pr.f->table));
    // Each field into its column by name: a table another program rebuilt in another order, or with a
    // column more, receives every value in its place.
    const QStringList noms = colonnes_du_fichier(*pr.f);
    InsertionMassive ins(base, pr.f->table, noms);
    qint64 n = 0;
    const Apres compte = [&] {
      if (++n % 4096 == 0 && p.message_voulu()) p.message(Str(n) + S(" enregistrements récupérés"));
    };
    const std::vector<FieldDef> colonnes = champs_nommes(base, pr.f->table, noms);
    const bool individus = pr.f->table == QLatin1String("individus");
    if (pr.f->dernier < 0) {
      charge_actes(pr.chemin, colonnes, ins, compte, b.reference);
    } else if (individus) {
      // A person belongs to an act the base holds once the import is done (the acts come first);
      // the persons of one act follow each other.
      PresenceCle connus(actes, QStringLiteral("actes"), QStringLiteral("clef"));
      QString acte_vu;
      const Avant verifie = [&](const std::vector<QString>& c, int ligne) {
        if (c[1] == acte_vu) return;
        if (!connus.contient(c[1]))
          throw Refus{en_ligne(
              pr.chemin, ligne,
              S("l'acte ") + cite(c[1]) + S(" de la personne ") + cite(c[0]) + S(" n'est pas dans ") +
                  (actes_importes ? affiche(QFileInfo(pr.chemin).absolutePath() + S("/actes.csv")) : S("la base")))};
        acte_vu = c[1];
      };
      charge_table(*pr.f, pr.chemin, colonnes, ins, verifie, compte);
    } else {
      charge_table(*pr.f, pr.chemin, colonnes, ins, Avant(), compte);
    }
    if (n == 0 &&
        (pr.f->dernier < 0 || (individus && actes.scalar(QStringLiteral("SELECT Count(*) FROM actes")).toLong() > 0)))
      throw Refus{S("Le fichier ") + affiche(pr.chemin) + S(" ne contient aucun enregistrement.")};
    b.recus.push_back({pr.f->table, n});
  }
}

// What the import would give, found by reading every file into tables of the same shape in a scratch base
// outside the program folder: nothing there is written. `refus`: empty when every file would be imported (or
// when the scratch base cannot be made: the import itself checks them then). `importes`: the acts as the
// local base would hold them once imported, when the files bring acts or persons.
struct Examen {
  QString refus;
  std::optional<ContenusActes> importes;
};

Examen examine_fichiers(ModulePartage& m, const std::vector<Present>& presents, revision::Progression& p) {
  Examen e;
  QTemporaryDir dossier;
  if (!dossier.isValid()) return e;
  Database& locale = *m.base_en_cours;
  bool actes = false, individus = false;
  try {
    auto brouillon = Database::create(dossier.filePath(QStringLiteral("verification.mdb")));
    for (const Present& pr : presents) {
      actes = actes || pr.f->dernier < 0;
      individus = individus || pr.f->table == QLatin1String("individus");
      brouillon->createTable(pr.f->table, locale.fields(pr.f->table));
      for (const IndexDef& i : locale.indexes(pr.f->table))
        if (i.unique) brouillon->createIndex(pr.f->table, i);
    }
    BilanImport b;
    brouillon->begin();
    try {
      charge_fichiers(*brouillon, actes ? *brouillon : locale, presents, p, b);
    } catch (const Refus& r) {
      brouillon->rollback();
      brouillon->close();
      e.refus = r.texte();
      return e;
    }
    if (actes || individus) {
      // An act takes its row from the acts' file, else keeps its own; its persons from the persons' file,
      // else its own.
      ContenusActes c;
      if (actes) {
        c = contenus_actes(*brouillon);
        if (!individus) {
          const ContenusActes locales = contenus_actes(locale);
          for (auto& [clef, x] : c.actes)
            if (const auto l = locales.actes.find(clef); l != locales.actes.end()) {
              x.personnes = l->second.personnes;
              x.nb_personnes = l->second.nb_personnes;
            }
        }
      } else {
        c = contenus_actes(locale);
        for (auto& [clef, x] : c.actes) x.personnes = 0, x.nb_personnes = 0;
        demarrage::ajoute_personnes(*brouillon, c.actes);
      }
      e.importes = std::move(c);
    }
    brouillon->rollback();
    brouillon->close();
  } catch (const DbError&) {
  }
  return e;
}

// The local acts that the import would lose or replace by another version, compared with `importes`: those
// whose key the act file lacks, those whose row or persons the files change. An act the general base holds
// as it is loses nothing; one it holds in another version is counted as such. The working tables stay.
Pertes pertes_a_l_import(ModulePartage& m, const ContenusActes& importes) {
  const ContenusActes locales = contenus_actes(*m.base_en_cours);
  std::set<QString> communes;
  for (const auto& [clef, c] : locales.actes)
    communes.insert(domaine::CleActe{demarrage::texte_de_clef(clef)}.partie_commune());
  const ContenusActes generale = generale_ouverte(m) && !communes.empty()
                                     ? contenus_actes(*m.base_generale, QStringList(communes.begin(), communes.end()))
                                     : ContenusActes{};
  Pertes p;
  p.noms = locales.noms;
  p.fichier = m.chemin_base_releves();
  p.remplacante = S("les fichiers à importer");
  for (const auto& [clef, c] : locales.actes) {
    const auto g = generale.actes.find(clef);
    const auto i = importes.actes.find(clef);
    if ((g != generale.actes.end() && g->second.meme_contenu(c)) ||
        (i != importes.actes.end() && i->second.meme_contenu(c)))
      continue;
    if (g != generale.actes.end())
      ++p.modifies[c.commune];
    else if (i != importes.actes.end())
      ++p.remplaces[c.commune];
    else
      ++p.absents[c.commune];
    p.clefs << demarrage::texte_de_clef(clef);
    p.perdus[clef] = c;
  }
  return p;
}

}  // namespace

BilanImport importe_base_mere(ModulePartage& m, revision::Progression& p, const ConfirmePerte& confirme,
                              const std::function<bool()>& pret) {
  BilanImport b;
  b.dossier = QDir::cleanPath(m.dossier.chemin(QStringLiteral("import")));
  p.ouvre(S("Import base-mère"), QString());
  std::vector<Present> presents;
  for (const FichierMere& f : fichiers_mere()) {
    const QString chemin = m.dossier.chemin(QStringLiteral("import/") + f.nom);
    if (fichiers::existe(chemin)) presents.push_back({&f, chemin});
  }
  if (presents.empty()) return b;
  try {
    if (const QString r = refus_colonnes(*m.base_en_cours, presents); !r.isEmpty()) {
      b.retient(revision::IssuePasse::refusee(r));
      return b;
    }
  } catch (const Refus& r) {
    b.retient(revision::IssuePasse::refusee(r.texte()));
    return b;
  }

  // Every file is read before the question: it is asked only of files that would be imported, and names what
  // they would replace. A local base without acts has nothing to lose.
  std::optional<ContenusActes> importes;
  Pertes acceptees;
  if (confirme && m.compte_actes() > 0) {
    Examen e = examine_fichiers(m, presents, p);
    if (!e.refus.isEmpty()) {
      b.retient(revision::IssuePasse::refusee(e.refus));
      return b;
    }
    importes = std::move(e.importes);
    const Pertes pertes = importes ? pertes_a_l_import(m, *importes) : Pertes{};
    if (!pertes.vide()) {
      if (!confirme(pertes, false)) {
        b.retient(revision::IssuePasse::refusee({}));
        return b;
      }
      acceptees = pertes;
      p.ouvre(S("Import base-mère"), QString());
    }
  }
  if (pret && !pret()) {
    b.retient(revision::IssuePasse::refusee({}));
    return b;
  }

  // Every file is read once, straight into its table: a refusal, the base's included (a key twice in a
  // file), undoes every table replaced before it. Durable before any file goes: a failed commit leaves
  // every file in place.
  const revision::IssuePasse issue = revision::execute_passe(m, QStringLiteral("Btnimportint_Click"), [&] {
    // Counted again in the unit that writes, which holds the local base (its write lock) and the general base
    // (read in it): no other program commits to them before it ends. What another program wrote since the
    // question is named, the bases still held, before anything is written.
    if (importes)
      if (Pertes q = pertes_a_l_import(m, *importes); !demarrage::deja_acceptees(q, acceptees)) {
        if (!confirme(q, true)) throw Refus(QString());
        p.ouvre(S("Import base-mère"), QString());
      }
    Database& base = *m.base_en_cours;
    // The persons come by the hundred thousand: counted once they are all in.
    demarrage::sans_comptes_noms(base, [&] { charge_fichiers(base, base, presents, p, b); });
  });
  b.retient(issue);
  if (!b.faite()) {
    b.recus.clear();
    b.reference.clear();
  } else {
    for (const Present& pr : presents)
      if (!fichiers::supprime(pr.chemin)) b.restes << affiche(pr.chemin);
  }
  // The shared recordsets see the new rows.
  m.ouvre_base_releves();
  return b;
}

QString message_import(const BilanImport& b) {
  if (!b.faite())
    return b.message.isEmpty() ? QString() : S("Import refusé : aucune table n'a été modifiée.") + vbCrLf() + b.message;
  if (b.recus.empty())
    return S("Aucun fichier de la base mère dans le dossier ") + b.dossier + S(" : aucune table n'a été modifiée.");
  QString t = S("Import de la base mère terminé :");
  for (const auto& r : b.recus) t += vbCrLf() + r.table + S(" :") + Str(r.lignes) + S(" enregistrements");
  if (!b.restes.isEmpty())
    t += vbCrLf() + S("Ces fichiers n'ont pas pu être supprimés du dossier ") + b.dossier + S(" : ") +
         b.restes.join(QStringLiteral(", "));
  return t;
}

// ---------------------------------------------------------------------------------------------------------------

namespace {

// ", qui est en lecture seule" when that is why `fichier` cannot be written into its folder.
QString en_lecture_seule(const QString& fichier) {
  return demarrage::dossier_en_lecture_seule(QFileInfo(fichier).absolutePath()).isEmpty()
             ? QString()
             : S(", qui est en lecture seule");
}

}  // namespace

BilanArchive decompresse_archive_mere(ModulePartage& m) {
  BilanArchive b;
  b.dossier = QDir::cleanPath(m.dossier.chemin(QStringLiteral("import")));
  const QString nom = QDir::cleanPath(m.dossier.chemin(QStringLiteral("import/archiveExport.zip")));
  const QString rien = S(" : aucun fichier n'a été extrait.");
  // Nothing extracted: the archive refused, or a file that cannot be written failed.
  using revision::IssuePasse;
  const auto arrete = [&](const IssuePasse& issue) {
    b.retient(issue);
    return b;
  };
  fichiers::ZipReader z(nom);
  if (!z.isOpen()) {
    return arrete(
        IssuePasse::refusee(z.status() == fichiers::ZipReader::Status::Missing
                                ? S("Le fichier ") + nom + S(" est introuvable") + rien
                                : S("L'archive ") + nom + S(" est endommagée ou n'est pas une archive zip") + rien));
  }
  struct Choix {
    int entree;
    QString cible, temporaire;
  };
  std::vector<Choix> choix;
  const QStringList entrees = z.entries();
  for (int i = 0; i < entrees.size(); ++i) {
    const QString& e = entrees[i];
    if (!fichiers::isPlainEntryName(e)) {
      return arrete(IssuePasse::refusee(S("L'archive ") + nom + S(" contient ") + cite(e) +
                                        S(", qui n'est pas un simple nom de fichier") + rien));
    }
    for (const FichierMere& f : fichiers_mere()) {
      if (e.compare(f.nom, Qt::CaseInsensitive) != 0) continue;
      // An earlier file of another case is replaced, not doubled.
      const QString cible = m.dossier.chemin(QStringLiteral("import/") + f.nom);
      for (const Choix& c : choix)
        if (c.cible == cible)
          return arrete(
              IssuePasse::refusee(S("L'archive ") + nom + S(" contient deux fois le fichier ") + f.nom + rien));
      choix.push_back({i, cible, QString()});
    }
  }
  if (choix.empty())
    return arrete(IssuePasse::refusee(S("L'archive ") + nom + S(" ne contient aucun des fichiers attendus") + rien));
  // What the archive declares is checked before anything is written: an entry that would inflate
  // past all reason, or files that would fill the disk.
  const QString dossier_import = m.dossier.chemin(QStringLiteral("import"));
  auto trop_grand = [&](int entree) {
    return S("L'archive ") + nom + S(" contient ") + entrees[entree] + S(", qui se décompresserait en plus de") +
           Str(fichiers::ZipReader::kMaxRatio) + S(" fois sa taille compressée") + rien;
  };
  auto sans_place = [&](qint64 besoin, qint64 libre) {
    return S("Le disque n'a pas la place de décompresser l'archive ") + nom + S(" ") +
           demarrage::place_manquante(besoin, libre) + rien;
  };
  qint64 besoin = 0;
  for (const Choix& c : choix) {
    if (!z.withinRatio(c.entree)) return arrete(IssuePasse::refusee(trop_grand(c.entree)));
    besoin += z.sizes(c.entree).size;
  }
  if (const qint64 libre = fichiers::freeSpace(dossier_import); libre >= 0 && besoin > libre)
    return arrete(IssuePasse::refusee(sans_place(besoin, libre)));
  auto nettoie = [&] {
    for (const Choix& c : choix)
      if (!c.temporaire.isEmpty()) fichiers::supprime(c.temporaire);
  };
  // Every file unpacked beside its place first: a damaged entry leaves import\ as it was.
  for (Choix& c : choix) {
    c.temporaire = fichiers::temporaire_a_cote(c.cible);
    if (!z.extract(c.entree, c.temporaire)) {
      nettoie();
      switch (z.status()) {
        case fichiers::ZipReader::Status::WriteFailed:
          return arrete(IssuePasse::echouee(S("Le fichier ") + QFileInfo(c.cible).fileName() +
                                            S(" ne peut pas être écrit dans le dossier ") +
                                            QFileInfo(c.cible).absolutePath() + en_lecture_seule(c.cible) + rien));
        case fichiers::ZipReader::Status::TooLarge:
          return arrete(IssuePasse::refusee(trop_grand(c.entree)));
        case fichiers::ZipReader::Status::NoRoom:
          return arrete(IssuePasse::echouee(S("Le fichier ") + QFileInfo(c.cible).fileName() +
                                            S(" ne peut pas être écrit dans le dossier ") +
                                            QFileInfo(c.cible).absolutePath() + S(" : le disque est plein") + rien));
        default:
          return arrete(IssuePasse::refusee(S("L'archive ") + nom + S(" est endommagée (fichier ") + entrees[c.entree] +
                                            S(")") + rien));
      }
    }
  }
  for (Choix& c : choix) {
    if (!fichiers::renomme_sur(c.temporaire, c.cible)) {
      nettoie();
      return arrete(IssuePasse::echouee(S("Le fichier ") + QFileInfo(c.cible).fileName() +
                                        S(" ne peut pas être écrit dans le dossier ") +
                                        QFileInfo(c.cible).absolutePath() + en_lecture_seule(c.cible) + S(".")));
    }
    c.temporaire.clear();
    b.fichiers << QFileInfo(c.cible).fileName();
  }
  return b;
}

QString message_archive(const BilanArchive& b) {
  if (!b.faite()) return b.message;
  return S("Fichiers extraits dans le dossier ") + b.dossier + S(" :") + vbCrLf() +
         b.fichiers.join(QStringLiteral(", "));
}

}  // namespace administration
