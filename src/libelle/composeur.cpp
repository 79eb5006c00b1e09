#include "libelle/composeur.h"

#include "demarrage/dates.h"
#include "demarrage/domaine.h"
#include "demarrage/module.h"
#include "libelle/impression_acte.h"
#include "libelle/phrases.h"
#include "libelle/temoins.h"
#include "plateforme/ihm/dialogues.h"
#include "plateforme/ihm/forms.h"
#include "plateforme/imprimante/printer.h"
#include "plateforme/texte/litteral.h"
#include "plateforme/texte/vb.h"

namespace libelle {

using namespace vb;
using domaine::Role;

namespace {

const QString crlf = QStringLiteral("\r\n");

// The first character of `s` is one of `lettres` (an empty text begins with none).
bool commence_par(const QString& s, const char* lettres) {
  return !s.isEmpty() && QString::fromLatin1(lettres).contains(s.at(0));
}

QString jour_republicain(const dates::JourRepublicain& r, bool jour_nu) {
  return (jour_nu ? Trim(r.jrep) : r.jrep) + QStringLiteral(" ") + r.Mrep + QStringLiteral(" An ") + r.Arep +
         QStringLiteral(" (") + r.gregorien_en_lettres() + QStringLiteral(")");
}

bool parmi(const QString& v, std::initializer_list<const char*> l) {
  for (const char* x : l)
    if (v == QString::fromUtf8(x)) return true;
  return false;
}

struct MotsStatut {
  const char* code;
  const char* parents_f;
  const char* parents_m;
  const char* seul_f;
  const char* seul_m;
};

const MotsStatut mots_majeur[] = {
    {"O", ", fille majeure", ", fils majeur", ", majeure", ", majeur"},
    {"N", ", fille mineure", ", fils mineur", ", mineure", ", mineur"},
    {"A", ", fille aînée", ", fils aîné", ", aînée", ", aîné"},
    {"C", ", fille cadette", ", fils cadet", ", cadette", ", cadet"},
    {"P", ", fille puinée", ", fils puiné", ", puinée", ", puiné"},
    {"I", ", fille illégitime", ", fils illégitime", ", illégitime", ", illégitime"},
    {"T", ", fille naturelle", ", fils naturel", ", naturelle", ", naturel"},
    {"L", ", fille légitime", ", fils légitime", ", légitime", ", légitime"},
    {"U", ", fille naturelle et majeure", ", fils naturel et majeur", ", naturelle et majeure", ", naturel et majeur"},
    {"V", ", fille naturelle et mineure", ", fils naturel et mineur", ", naturelle et mineure", ", naturel et mineur"},
};

struct MotsVeuvage {
  const char* code;
  const char* m;
  const char* f;
};

const MotsVeuvage mots_veuvage[] = {
    {"V", ", veuf", ", veuve"},
    {"V1", ", veuf en premières noces", ", veuve en premières noces"},
    {"V2", ", veuf en secondes noces", ", veuve en secondes noces"},
    {"V3", ", veuf en troisièmes noces", ", veuve en troisièmes noces"},
    {"VD", ", veuf en dernières noces", ", veuve en dernières noces"},
    {"E", ", époux", ", épouse"},
    {"E1", ", époux en premières noces", ", épouse en premières noces"},
    {"E2", ", époux en secondes noces", ", épouse en secondes noces"},
    {"E3", ", époux en troisièmes noces", ", épouse en troisièmes noces"},
    {"ED", ", époux en dernières noces", ", épouse en dernières noces"},
};

struct AncienConjoint {
  int role;
  const char* mots;
  bool epouse;  // joined to the bride's paragraph
};

const AncienConjoint anciens_conjoints[] = {
    {Role::veuf, ", veuf", false},
    {Role::veuf1, ", veuf en premières noces", false},
    {Role::veuf2, ", veuf en secondes noces", false},
    {Role::veuf3, ", veuf en troisièmes noces", false},
    {Role::veuf_dernieres, ", veuf en dernières noces", false},
    {Role::divorcee, ", divorcé", false},
    {Role::veuve, ", veuve", true},
    {Role::veuve1, ", veuve en premières noces", true},
    {Role::veuve2, ", veuve en secondes noces", true},
    {Role::veuve3, ", veuve en troisièmes noces", true},
    {Role::veuve_dernieres, ", veuve en dernières noces", true},
    {Role::divorce, ", divorcée", true},
};

}  // namespace

namespace {

// The columns of an act and of a person that the composer reads, in the order of their rows.
const char* const kColonnesActe[] = {"clef",     "comacte", "typeacte", "dateacte", "heureacte",
                                     "jev",      "cejour",  "dateven",  "heureven", "datecomp",
                                     "lieueven", "notaire", "notes",    "comment",  "photo"};
const char* const kColonnesPersonne[] = {
    "ref",       "typindiv",  "qualite",  "nom",     "prenom",   "prenom1",  "prenom2",  "surnom",     "sexe",
    "age",       "majeur",    "defunt",   "metier",  "domicile", "libredom", "datenais", "lieunais",   "librenais",
    "datedeces", "lieudeces", "libredcd", "origine", "libreori", "parente",  "veuvage",  "signatures", "comment"};

QString liste(const char* const* colonnes, size_t n) {
  QStringList l;
  for (size_t i = 0; i < n; ++i) l << QString::fromLatin1(colonnes[i]);
  return l.join(QStringLiteral(", "));
}

// An act from its columns as `champ(i)` gives the i-th of kColonnesActe.
template <class Champ>
Acte acte_de(const Champ& champ) {
  Acte a;
  QString* textes[] = {&a.clef,     &a.comacte, &a.typeacte, &a.dateacte, &a.heureacte,
                       nullptr,     &a.cejour,  &a.dateven,  &a.heureven, &a.datecomp,
                       &a.lieueven, &a.notaire, &a.notes,    &a.comment,  &a.photo};
  for (size_t i = 0; i < std::size(textes); ++i)
    if (textes[i]) *textes[i] = champ(i).toString();
  a.jev = champ(5);
  return a;
}

// A person from its columns as `champ(i)` gives the i-th of kColonnesPersonne.
template <class Champ>
Personne personne_de(const Champ& champ) {
  Personne p;
  p.ref = champ(0).toString();
  p.Typindiv = champ(1).toLong();
  p.qualite = champ(2).toString();
  p.Nom = champ(3);
  QString* textes[] = {&p.Prenom, &p.Prenom1, &p.Prenom2, &p.surnom, &p.Sexe, &p.age, &p.majeur, &p.defunt};
  for (size_t i = 0; i < std::size(textes); ++i) *textes[i] = champ(4 + i).toString();
  p.metier = champ(12).toLong();
  p.domicile = champ(13).toLong();
  p.libredom = champ(14).toString();
  p.datenais = champ(15).toString();
  p.lieunais = champ(16).toLong();
  p.librenais = champ(17).toString();
  p.datedeces = champ(18).toString();
  p.lieudeces = champ(19).toLong();
  p.libredcd = champ(20).toString();
  p.origine = champ(21).toLong();
  p.libreori = champ(22).toString();
  p.parente = champ(23).toLong();
  p.veuvage = champ(24).toString();
  p.signatures = champ(25).toString();
  p.comment = champ(26).toString();
  return p;
}

// A person's key is its act's key followed by its role number: the range on the key finds the
// act's persons through the key index instead of reading the whole table.
const QString kPersonnesDeLActe = QStringLiteral(" WHERE codacte = ? AND ref BETWEEN ? AND ?");
const QString kPersonnesActe = kPersonnesDeLActe + QStringLiteral(" ORDER BY typindiv");
Params cle_personnes(const QString& codacte) {
  return {Value(codacte), Value(codacte + QStringLiteral("0")), Value(codacte + QStringLiteral("99"))};
}

}  // namespace

RecordsetPtr ouvre_personnes(Database& base, const QString& table, const QString& codacte) {
  return base.openQuery(QStringLiteral("SELECT * FROM ") + table + kPersonnesActe, cle_personnes(codacte));
}

namespace {

// The order of two ranks as the engine's ORDER BY gives it: Null first, then numbers by value, then texts.
bool rang_avant(const Value& a, const Value& b) {
  auto classe = [](const Value& v) { return v.isNull() ? 0 : v.type() == Value::Type::Text ? 2 : 1; };
  const int ca = classe(a), cb = classe(b);
  if (ca != cb) return ca < cb;
  if (ca == 1) return a.toDouble() < b.toDouble();
  return ca == 2 && a.toString() < b.toString();
}

}  // namespace

std::vector<Personne> lit_personnes(Database& base, const QString& table, const QString& codacte) {
  // A pass reads every act's persons: the statement's text is made once for each table, each row's values
  // go into the person without a row of values between, and the few persons of the act are put in role
  // order here rather than through the engine's sorter.
  static const QString colonnes = liste(kColonnesPersonne, std::size(kColonnesPersonne));
  static QHash<QString, QString> textes;  // the statement of each table read
  QString& sql = textes[table];
  if (sql.isEmpty()) sql = QStringLiteral("SELECT ") + colonnes + QStringLiteral(" FROM ") + table + kPersonnesDeLActe;
  std::vector<std::pair<Value, Personne>> lues;
  base.forEachRawRow(sql, cle_personnes(codacte), [&lues](const Database::RawRow& l) {
    lues.emplace_back(l.value(1), personne_de([&l](size_t i) { return l.value(static_cast<int>(i)); }));
  });
  std::stable_sort(lues.begin(), lues.end(), [](const auto& a, const auto& b) { return rang_avant(a.first, b.first); });
  std::vector<Personne> r;
  r.reserve(lues.size());
  for (auto& [rang, p] : lues) r.push_back(std::move(p));
  return r;
}

Acte Acte::lit(const Recordset& rs) {
  return acte_de([&rs](size_t i) { return rs.field(QString::fromLatin1(kColonnesActe[i])); });
}

const QString& Acte::colonnes() {
  static const QString c = liste(kColonnesActe, std::size(kColonnesActe));
  return c;
}

Acte Acte::de(const std::vector<Value>& ligne) {
  return acte_de([&ligne](size_t i) -> const Value& { return ligne[i]; });
}

Personne Personne::lit(const Recordset& rs) {
  return personne_de([&rs](size_t i) { return rs.field(QString::fromLatin1(kColonnesPersonne[i])); });
}

ComposeurLibelle::ComposeurLibelle(ModulePartage& m, DialogService* dialogues, SortieLibelle* sortie)
    : m_(m),
      dialogues_(dialogues),
      sortie_(sortie),
      etat_(m.etat<EtatComposition>()),
      impression_(m.etat<EtatImpression>()) {}

// ---------------------------------------------------------------------------------------------
// Look-ups. A code missing from its table is reported as not found: nothing is read from, or
// written to, the row the table happened to stand on.

void ComposeurLibelle::oublie_references() {
  ordres_.clear();
  communes_.clear();
  departements_.clear();
  lieux_.clear();
  metiers_.clear();
  parentes_.clear();
  jours_gregoriens_.clear();
  jours_calendrier_.clear();
}

ComposeurLibelle::Commune ComposeurLibelle::cherche_commune(const QString& code) {
  auto it = communes_.constFind(code);
  if (it != communes_.constEnd()) return *it;
  Commune c;
  if (m_.table_commune && !code.isEmpty()) {
    m_.table_commune->seek(QStringLiteral("="), {Value(code)});
    if (!m_.table_commune->noMatch()) {
      c.trouve = true;
      c.libelle = m_.table_commune->text(QStringLiteral("libelle"));
      c.codedep = m_.table_commune->text(QStringLiteral("codedep"));
    }
  }
  communes_.insert(code, c);
  return c;
}

QString ComposeurLibelle::libelle_table(const RecordsetPtr& table, QHash<qint64, std::optional<QString>>& memoire,
                                        qint64 code, bool* trouve) {
  auto it = memoire.constFind(code);
  if (it == memoire.constEnd()) {
    std::optional<QString> l;
    if (table) {
      table->seek(QStringLiteral("="), {Value(code)});
      if (!table->noMatch()) l = table->text(QStringLiteral("libelle"));
    }
    it = memoire.insert(code, l);
  }
  *trouve = it->has_value();
  return it->value_or(QString());
}

std::optional<QString> ComposeurLibelle::cherche_departement(const QString& code) {
  auto it = departements_.constFind(code);
  if (it != departements_.constEnd()) return *it;
  std::optional<QString> l;
  if (m_.table_dep) {
    m_.table_dep->seek(QStringLiteral("="), {Value(code)});
    if (!m_.table_dep->noMatch()) l = m_.table_dep->text(QStringLiteral("libelle"));
  }
  departements_.insert(code, l);
  return l;
}

// A place of lieux; its label is stored back without outer blanks the first time it is read.
// The label given is the one read, so a short label keeps its blanks in the first phrase only,
// as a second read would find it trimmed.
ComposeurLibelle::Lieu ComposeurLibelle::cherche_lieu(qint64 code) {
  auto it = lieux_.constFind(code);
  if (it != lieux_.constEnd()) return *it;
  Lieu l;
  auto& lieux = m_.table_lieux;
  if (lieux) {
    lieux->seek(QStringLiteral("="), {Value(code)});
    if (!lieux->noMatch()) {
      l.trouve = true;
      l.libelle = lieux->text(QStringLiteral("libelle"));
      l.codecom = lieux->text(QStringLiteral("codecom"));
      const QString net = Trim(l.libelle);
      Lieu memoire = l;
      if (net != l.libelle) {
        // A refused write leaves the row as it was.
        try {
          lieux->edit();
          lieux->setField(QStringLiteral("libelle"), Value(net));
          lieux->update();
          memoire.libelle = net;
        } catch (const DbError&) {
          lieux->cancelUpdate();
        }
      }
      lieux_.insert(code, memoire);
      return l;
    }
  }
  lieux_.insert(code, l);
  return l;
}

// The days converted are kept for the next acts, up to a bound: a whole département's dates would
// make the memory grow with the base.
constexpr qsizetype kJoursGardes = 4096;

std::optional<dates::JourRepublicain> ComposeurLibelle::jour_gregorien(const QString& datgreg) {
  auto it = jours_gregoriens_.constFind(datgreg);
  if (it != jours_gregoriens_.constEnd()) return *it;
  if (jours_gregoriens_.size() >= kJoursGardes) jours_gregoriens_.clear();
  return *jours_gregoriens_.insert(datgreg, dates::republicain_de(m_, datgreg));
}

std::optional<dates::JourRepublicain> ComposeurLibelle::jour_calendrier(const QString& datrep) {
  auto it = jours_calendrier_.constFind(datrep);
  if (it != jours_calendrier_.constEnd()) return *it;
  if (jours_calendrier_.size() >= kJoursGardes) jours_calendrier_.clear();
  return *jours_calendrier_.insert(datrep, dates::gregorien_de(m_.base_en_cours.get(), datrep));
}

const std::vector<int>& ComposeurLibelle::ordre_famille(QChar type) {
  static const std::vector<int> aucun;
  QString colonne;
  if (QStringLiteral("MTCPARFV").contains(type))
    colonne = QStringLiteral("m");
  else if (type == QLatin1Char('N'))
    colonne = QStringLiteral("n");
  else if (type == QLatin1Char('B'))
    colonne = QStringLiteral("b");
  else if (type == QLatin1Char('D') || type == QLatin1Char('S'))
    colonne = QStringLiteral("d");
  else
    return aucun;
  const QChar cle = colonne.at(0);
  auto it = ordres_.find(cle);
  if (it != ordres_.end()) return it->second;
  auto rs = m_.base_en_cours->openQuery(QStringLiteral("SELECT * FROM typindiv WHERE ") + colonne +
                                        QStringLiteral(" <> 0 ORDER BY ") + colonne);
  std::vector<int> codes;
  for (; !rs->eof(); rs->moveNext()) codes.push_back(static_cast<int>(rs->field(QStringLiteral("code")).toLong()));
  return ordres_.emplace(cle, std::move(codes)).first->second;
}

// ---------------------------------------------------------------------------------------------
// Places.

void ComposeurLibelle::memorise_lieu_cite(qint64 code) {
  for (int& s : etat_.lieux_cites)
    if (s == 0) {
      s = static_cast<int>(code);
      return;
    }
}

void ComposeurLibelle::memorise_libelle_cite(const QString& code_commune) {
  for (QString& s : etat_.communes_citees)
    if (s.isEmpty()) {
      s = code_commune;
      return;
    }
}

void ComposeurLibelle::construction_phrase_lieu(qint64 code, const QString& libre, const QString& genre) {
  EtatComposition& e = etat_;
  const QString texte_libre = Trim(libre).isEmpty() ? QString() : QStringLiteral(" ") + libre;
  if (code == 0) {
    e.phrase_lieu = texte_libre;
    return;
  }
  const Lieu lieu = cherche_lieu(code);
  if (!lieu.trouve) {
    e.phrase_lieu = texte_libre;
    return;
  }
  const QString& K = lieu.codecom;
  e.phrase_lieu_en_cours = lieu.libelle;
  const QString L = Trim(lieu.libelle);
  const QString P = article_lieu(L, genre, e.phrase_lieu_en_cours);
  e.phrase_lieu_en_cours = P;

  bool lieu_cite = false;
  for (int s : e.lieux_cites)
    if (s == code) lieu_cite = true;

  QString W;
  if (genre == QLatin1String("D") || genre == QLatin1String("O")) {
    W = paroisse_ou_commune(e.date_acte_courante);
  } else if (genre == QLatin1String("N") || genre == QLatin1String("S")) {
    const QString& reference = genre == QLatin1String("N") ? e.date_naissance_courante : e.date_deces_courante;
    W = paroisse_ou_commune(dates::date_valide(reference) ? reference : e.date_acte_courante);
  }
  const QString l = LCase(L);
  if (l == QLatin1String("la ville") || l == QLatin1String("au chef lieu") || l == QLatin1String("le bourg")) W.clear();

  bool commune_citee = false;
  for (const QString& s : e.communes_citees)
    if (s == K) commune_citee = true;

  const Commune commune = cherche_commune(K);
  QString A, M;
  if (commune.trouve) {
    const QString N = commune.libelle;
    const QString U = UCase(N);
    if (commence_par(N, "AEIOUYH")) {
      A = QStringLiteral("d'");
      M = N;
    } else if (U.startsWith(QLatin1String("LES "))) {
      A = QStringLiteral("des ");
      M = Mid(N, 5);
    } else if (U.startsWith(QLatin1String("LE "))) {
      A = QStringLiteral("du ");
      M = Mid(N, 4);
    } else if (U.startsWith(QLatin1String("LA PAROISSE "))) {
      M = N;
    } else {
      A = QStringLiteral("de ");
      M = N;
    }
    if (Left(K, 2) != Left(e.code_commune_courante, 2) && !commune_citee) {
      QString D = commune.codedep;
      if (Left(e.code_commune_courante, 2) == QLatin1String("23")) {
        D = cherche_departement(Left(K, 2)).value_or(QString());
      }
      if (!D.isEmpty()) M += QStringLiteral(" (") + D + QStringLiteral(")");
    }
  }

  const bool en_la = P == QLatin1String(" en la") || P == QLatin1String(" de la");
  const bool lieu_commune =
      l == QLatin1String("la ville") || l == QLatin1String("le bourg") || l == QLatin1String("le chef-lieu");
  QString r;
  if (Trim(K) == Trim(e.code_commune_courante)) {
    if (P == QLatin1String(" en la"))
      r = S(" en la présente ") + W;
    else if (P == QLatin1String(" de la"))
      r = S(" de la présente ") + W;
    else if (l == QLatin1String("la ville"))
      r = S(" en la présente ville");
    else if (l == QLatin1String("le bourg"))
      r = S(" au présent bourg");
    else
      r = P;
  } else if (!commune.trouve) {
    r = P;  // a commune missing from its table is left out
  } else if (en_la) {
    r = P + QStringLiteral(" ") + W + QStringLiteral(" ") + A + M;
  } else if (lieu_commune) {
    r = P + QStringLiteral(" ") + A + M;
  } else if (lieu_cite) {
    r = P;
  } else {
    r = P + QStringLiteral(", ") + W + QStringLiteral(" ") + A + M;
  }
  memorise_lieu_cite(code);
  memorise_libelle_cite(K);
  e.phrase_lieu = r;
}

QString ComposeurLibelle::construction_libelle_lieu(const QString& lieu, const QString& commune,
                                                    const QString& departement, const QString& date_acte,
                                                    const QString& code_commune) {
  const QString& courante = etat_.code_commune_courante;
  const QString l = LCase(lieu);
  QString partie_lieu;
  if (l.startsWith(QLatin1String("le ")))
    partie_lieu = QStringLiteral("au ") + Mid(lieu, 4);
  else if (l.startsWith(QLatin1String("les ")))
    partie_lieu = QStringLiteral("aux ") + Mid(lieu, 5);
  else
    partie_lieu = S("à ") + lieu;
  const QString n = LCase(commune);
  QString partie_commune;
  if (n.startsWith(QLatin1String("le ")))
    partie_commune = QStringLiteral("u ") + Mid(commune, 4);
  else if (n.startsWith(QLatin1String("les ")))
    partie_commune = QStringLiteral("es ") + Mid(commune, 5);
  else if (commence_par(LCase(Trim(commune)), "aeiouyh"))
    partie_commune = QStringLiteral("'") + commune;
  else
    partie_commune = QStringLiteral("e ") + commune;
  const QString mot = paroisse_ou_commune(date_acte) == QLatin1String("paroisse") ? QStringLiteral(", paroisse d")
                                                                                  : QStringLiteral(", commune d");
  QString phrase = code_commune != courante ? partie_lieu + mot + partie_commune : partie_lieu;
  if (Left(courante, 2) != departement) phrase += QStringLiteral(" (") + departement + QStringLiteral(")");
  return phrase;
}

void ComposeurLibelle::construction_libelle_lieu(const QString& lieu, const QString& commune,
                                                 const QString& departement, const QString& date_acte,
                                                 const QString& code_commune, TextBox& cible) {
  cible.setText(construction_libelle_lieu(lieu, commune, departement, date_acte, code_commune));
}

// ---------------------------------------------------------------------------------------------
// One person.

void ComposeurLibelle::mots_date(const QString& date, QString& piece, QString& reference) {
  if (Trim(date).isEmpty()) return;
  if (IsNumeric(Mid(date, 4, 2))) {
    if (auto r = jour_gregorien(date))
      piece += QStringLiteral("le ") + jour_republicain(*r, true) + QStringLiteral(" ");
    else
      piece += QStringLiteral("le ") + date;
    return;
  }
  const QString code = code_calendrier(date);
  reference = code;
  if (auto r = jour_calendrier(code))
    piece += QStringLiteral("le ") + jour_republicain(*r, false);
  else
    piece += QStringLiteral("le ") + date;
}

void ComposeurLibelle::mots_lieu(QString& piece, qint64 code, const QString& libre, const QString& genre,
                                 const QString& nu_m, const QString& nu_f) {
  construction_phrase_lieu(code, libre, genre);
  if (etat_.phrase_lieu.isEmpty() && (piece == nu_m || piece == nu_f))
    piece.clear();
  else
    piece = Trim(piece) + etat_.phrase_lieu;
}

void ComposeurLibelle::compose_libelle_individu(const Acte& a, const Personne& p) {
  EtatComposition& e = etat_;
  const int role = static_cast<int>(p.Typindiv);
  const QString& type = a.typeacte;

  // Word pieces.
  e.sexe_courant = p.Sexe;
  const bool feminin = e.sexe_courant == QLatin1String("F");
  QString naissance = feminin ? S(", née ") : S(", né ");
  QString deces = feminin ? S(", décédée ") : S(", décédé ");
  const QString conjoint = feminin ? S(", épouse de ") : S(", époux de ");
  const QString ouverture_age = feminin ? S(", âgée de ") : S(", âgé de ");
  QString filiation;
  if (e.sexe_courant == QLatin1String("?"))
    filiation = QStringLiteral(", enfant ");
  else if (feminin)
    filiation = QStringLiteral(", fille ");
  else if (e.sexe_courant == QLatin1String("M"))
    filiation = QStringLiteral(", fils ");
  else
    filiation = QStringLiteral(", ");

  e.libelle_heure = a.heureven.isEmpty() ? QString() : compose_heure(a.heureven);

  const bool jour_naissance = (type == QLatin1String("N") || type == QLatin1String("B")) && role == Role::enfant;
  const bool jour_deces = (type == QLatin1String("D") || type == QLatin1String("S")) && role == Role::decede;
  if ((jour_naissance || jour_deces) && !a.jev.isEmpty()) {
    const double jev = a.jev.toDouble();
    QString mots;
    if (jev == 0) {
      mots = a.cejour == QLatin1String("O") ? QStringLiteral("ce jour") + e.libelle_heure : Trim(e.libelle_heure);
    } else if (jev == 1) {
      mots = QStringLiteral("hier") + e.libelle_heure;
    } else if (jev == 2) {
      mots = QStringLiteral("avant hier") + e.libelle_heure;
    } else {
      QString texte_date = a.dateven;
      if (auto r = jour_gregorien(a.dateven)) texte_date = jour_republicain(*r, false) + QStringLiteral(" ");
      mots = QStringLiteral("le ") + Trim(texte_date) + e.libelle_heure;
    }
    (jour_naissance ? naissance : deces) += mots;
  }

  QString prenoms = Trim(p.Prenom) + QStringLiteral(" ");
  if (!p.Prenom1.isEmpty()) prenoms += p.Prenom1 + QStringLiteral(" ");
  if (!p.Prenom2.isEmpty()) prenoms += p.Prenom2 + QStringLiteral(" ");

  const QString surnom =
      p.surnom.isEmpty() ? QString() : (p.Sexe == QLatin1String("F") ? S(" dite ") : S(" dit ")) + Trim(p.surnom);

  e.texte_majuscule = p.qualite.isEmpty() ? QString() : p.qualite + QStringLiteral(" ");
  QString qualite_apres;
  const QString qualite = Trim(p.qualite);
  if (Len(qualite) > 3 && Left(qualite, 1) == QLatin1String(".")) {
    qualite_apres = QStringLiteral(" ") + Mid(qualite, 2);
    e.texte_majuscule.clear();
  }

  const QString defunt = p.defunt == QLatin1String("O") ? (feminin ? S(" défunte ") : S(" feu ")) : QString();

  if (domaine::est_parent(role)) {
    const bool elision =
        defunt.isEmpty() && e.texte_majuscule.isEmpty() && commence_par(LCase(Left(prenoms, 1)), "aeiouyh");
    e.prefixe_filiation = Trim(e.prefixe_filiation) + (elision ? QStringLiteral(" d'") : QStringLiteral(" de "));
  }

  QString age;
  if (!p.age.isEmpty() && !(IsNumeric(p.age) && Val(p.age) == 0)) {
    if (IsNumeric(p.age)) {
      const double v = Val(p.age);
      if (v == 1) {
        age = ouverture_age + Trim(p.age + QStringLiteral(" an"));
      } else {
        if (v > 120 && dialogues_) {
          MessageBox boite;
          boite.text = p.ref + S(" âge trop élévé me semble t'il!!!");
          boite.buttons = vbOKOnly;
          boite.icon = vbInformation;
          dialogues_->message(boite);
        }
        age = ouverture_age + Trim(p.age + QStringLiteral(" ans"));
      }
    } else {
      age = ouverture_age + p.age;
    }
  }

  bool parents_presents = false;
  for (int r : e.individus_principaux)
    if (domaine::est_parent(r) && domaine::enfant_de(r) == role) parents_presents = true;

  QString majeur;
  for (const MotsStatut& m : mots_majeur) {
    if (p.majeur != QLatin1String(m.code)) continue;
    if (parents_presents)
      filiation = S(feminin ? m.parents_f : m.parents_m);
    else
      majeur = S(feminin ? m.seul_f : m.seul_m);
  }

  QString veuvage;
  for (const MotsVeuvage& v : mots_veuvage) {
    if (p.veuvage != QLatin1String(v.code)) continue;
    if (p.Sexe == QLatin1String("M"))
      veuvage = S(v.m);
    else if (p.Sexe == QLatin1String("F"))
      veuvage = S(v.f);
  }

  // Dates, places, trade and the whole phrase.
  mots_date(p.datenais, naissance, e.date_naissance_courante);
  mots_lieu(naissance, p.lieunais, p.librenais, QStringLiteral("N"), S(", né "), S(", née "));
  mots_date(p.datedeces, deces, e.date_deces_courante);
  mots_lieu(deces, p.lieudeces, p.libredcd, QStringLiteral("S"), S(", décédé "), S(", décédée "));

  QString metier;
  if (p.metier != 0) {
    bool trouve = false;
    const QString l = libelle_table(m_.table_metier, metiers_, p.metier, &trouve);
    if (trouve) metier = QStringLiteral(", ") + l;
  }

  const QString nom_stocke = p.Nom.toString();
  if (role == Role::epoux)
    e.nom_epoux = nom_stocke;
  else if (role == Role::epouse)
    e.nom_epouse = nom_stocke;
  else if (role == Role::enfant) {
    e.nom_enfant = nom_stocke;
    e.sexe_enfant = p.Sexe;
  } else if (role == Role::decede)
    e.nom_defunt = nom_stocke;

  const QString nom = Trim(nom_stocke);
  enum class Cas { Pere, Defunt, Enfant, Partie, SansNom, Autre };
  Cas cas;
  const bool pere_meme_nom = !p.Nom.isNull() && ((role == Role::pere_epouse && nom_stocke == e.nom_epouse) ||
                                                 (role == Role::pere_epoux && nom_stocke == e.nom_epoux) ||
                                                 (role == Role::pere_enfant && nom_stocke == e.nom_enfant) ||
                                                 (role == Role::pere_decede && nom_stocke == e.nom_defunt));
  if (pere_meme_nom)
    cas = Cas::Pere;
  else if (role == Role::decede)
    cas = Cas::Defunt;
  else if (role == Role::enfant)
    cas = Cas::Enfant;
  else if (role == Role::epoux || role == Role::epouse)
    cas = Cas::Partie;
  else if (nom.isEmpty())
    cas = Cas::SansNom;
  else
    cas = Cas::Autre;

  QString partie_nom;
  if (cas == Cas::Pere || cas == Cas::SansNom || cas == Cas::Autre) partie_nom += defunt;
  partie_nom += e.texte_majuscule;
  partie_nom += cas == Cas::Pere ? Trim(prenoms) : prenoms;
  if (cas != Cas::Pere) partie_nom += nom;
  partie_nom += cas == Cas::SansNom ? Trim(qualite_apres) : qualite_apres;
  partie_nom += surnom + metier;
  if (cas != Cas::Defunt && cas != Cas::Enfant) partie_nom += majeur;
  partie_nom += age + naissance + deces;

  QString qualite1, qualite2;
  if (role == Role::enfant || role == Role::decede || role == Role::epoux) {
    qualite1 = e.texte_majuscule;
    e.nom_premiere_partie = prenoms + nom;
    e.suite_premiere_partie = qualite_apres + surnom + metier + (role == Role::epoux ? majeur : QString()) +
                              (role != Role::enfant ? age : QString()) + naissance + deces;
  } else if (role == Role::epouse) {
    qualite2 = e.texte_majuscule;
    e.nom_seconde_partie = prenoms + nom;
    e.suite_seconde_partie = qualite_apres + surnom + metier + majeur + age + naissance + deces;
  }

  QString commentaire;
  if (!Trim(p.comment).isEmpty())
    commentaire = Left(p.comment, 1) == QLatin1String(" ") ? p.comment : QStringLiteral(", ") + p.comment;
  const QString signature = p.signatures == QLatin1String("O") ? S(", qui a signé") : QString();

  construction_phrase_lieu(p.domicile, p.libredom, QStringLiteral("D"));
  const QString domicile = e.phrase_lieu.isEmpty() ? QString() : QStringLiteral(", demeurant") + e.phrase_lieu;
  construction_phrase_lieu(p.origine, p.libreori, QStringLiteral("O"));
  const QString origine = e.phrase_lieu.isEmpty() ? QString() : QStringLiteral(", originaire") + e.phrase_lieu;

  QString parente;
  if (p.parente != 0) {
    bool trouve = false;
    const QString L = libelle_table(m_.table_parente, parentes_, p.parente, &trouve);
    if (trouve) {
      const bool famille_bn_ds = parmi(type, {"S", "D", "B", "N"});
      const bool enfant = Len(L) > 6 && LCase(Right(L, 6)) == QLatin1String("enfant");
      const QString tronque = Left(L, qMax(0, Len(L) - 10));
      if (famille_bn_ds) {
        if (parmi(L, {"oncle", "frère", "fils", "père", "neveu", "ami", "gendre", "beau-père", "beau-frère", "époux"}))
          parente = QStringLiteral(", son ") + L;
        else if (parmi(L, {"tante", "Soeur", "fille", "mère", "nièce", "amie", "belle-mère", "épouse"}))
          parente = QStringLiteral(", sa ") + L;
        else
          parente = QStringLiteral(", ") + L;
      }
      if (type == QLatin1String("B") && Len(L) > 6) {
        if (enfant && e.sexe_enfant == QLatin1String("F"))
          parente = QStringLiteral(", ") + tronque + S("e la baptisée");
        else if (enfant && e.sexe_enfant == QLatin1String("M"))
          parente = QStringLiteral(", ") + tronque + S("u baptisé");
        else
          parente = QStringLiteral(", ") + L;
      }
      if (type == QLatin1String("N") && Len(L) > 6)
        parente = enfant ? QStringLiteral(", ") + tronque + S("u nouveau-né") : QStringLiteral(", ") + L;
      if (!famille_bn_ds) parente = QStringLiteral(", ") + L;
    }
  }

  const QString complement = domicile + origine + parente + commentaire + signature + veuvage;

  if (domaine::est_temoin(role)) {
    const QString W = Trim(partie_nom + complement);
    bool seul;
    if (parmi(type, {"S", "D", "B", "N"}))
      seul = W == Trim(e.texte_majuscule + Trim(prenoms) + QStringLiteral(" ") + nom) + qualite_apres + surnom +
                      metier + parente + signature;
    else
      seul = W == Trim(e.texte_majuscule + Trim(prenoms) + QStringLiteral(" ") + nom + surnom);
    const QString w = LCase(W);
    if (w.contains(QLatin1String("tous ")) || w.contains(QLatin1String("toutes "))) seul = true;
    if (seul) e.temoins_nom_seul[domaine::numero_temoin(role) - 1] = 1;
  }

  QString phrase = Trim(partie_nom) + (Left(complement, 1) == QLatin1String(" ") ? complement : Trim(complement));
  if (role == Role::enfant || role == Role::decede || role == Role::epoux)
    e.suite_premiere_partie += complement;
  else if (role == Role::epouse)
    e.suite_seconde_partie += complement;

  const QString liaison =
      commence_par(LCase(Left(phrase, 1)), "aeiouy") ? QStringLiteral(" d'") : QStringLiteral(" de ");
  if (LCase(Left(phrase, 3)) == QLatin1String("le ") && !e.prefixe_filiation.isEmpty()) {
    e.prefixe_filiation = Left(e.prefixe_filiation, Len(e.prefixe_filiation) - 3) + QStringLiteral("du ");
    phrase = Mid(phrase, 4);
  }

  place_personne(a, p, phrase, liaison, filiation, conjoint, qualite1, qualite2);
}

// ---------------------------------------------------------------------------------------------
// Placing a person in the act text and the print pieces.

void ComposeurLibelle::place_personne(const Acte& a, const Personne& p, const QString& phrase, const QString& C,
                                      const QString& filiation, const QString& conjoint, const QString& Q1,
                                      const QString& Q2) {
  EtatComposition& e = etat_;
  const int role = static_cast<int>(p.Typindiv);
  const QString& type = a.typeacte;
  QString P = phrase;
  auto titre1 = [&](const QString& titre, bool liaison) {
    e.libelle_en_cours += titre + (liaison ? C : QString()) + P;
    e.titre_premiere_partie += titre + (liaison ? C : QString()) + Q1;
  };
  auto suite1 = [&](const QString& s) {
    e.libelle_en_cours += s;
    e.suite_premiere_partie += s;
  };
  auto suite2 = [&](const QString& s) {
    e.libelle_en_cours += s;
    e.suite_seconde_partie += s;
  };
  // The mother after the father: joined with " et" once he is named, else opened like him.
  auto apres_pere = [&](const QString& pere_cite) -> QString {
    return pere_cite == QLatin1String("O") ? QStringLiteral(" et") + C + P : e.prefixe_filiation + P;
  };

  switch (role) {
    case Role::enfant:
      if (type == QLatin1String("N")) {
        titre1(S("Déclaration de naissance"), true);
        e.prefixe_filiation = filiation;
      } else if (type == QLatin1String("B")) {
        titre1(S("Baptême"), true);
        e.prefixe_filiation = filiation;
      }
      break;
    case Role::decede:
      if (type == QLatin1String("D") || type == QLatin1String("S")) {
        titre1(type == QLatin1String("D") ? S("Déclaration de décès") : S("Sépulture"), true);
        e.prefixe_filiation = filiation;
        e.lien_conjoint_defunt = conjoint;
      }
      e.veuvage_defunt = p.veuvage;
      break;
    case Role::epoux:
      if (type == QLatin1String("M")) {
        if (!e.lieu_evenement.isEmpty())
          titre1(QStringLiteral("Mariage ") + e.lieu_evenement, true);
        else
          titre1(QStringLiteral("Mariage"), true);
      } else if (type == QLatin1String("C")) {
        if (!e.lieu_evenement.isEmpty()) {
          e.libelle_en_cours += S("Congé pour ") + e.lieu_evenement + QStringLiteral(" pour le mariage") + C + P;
          e.titre_premiere_partie += S("Congé pour  ") + e.lieu_evenement + QStringLiteral(" pour le mariage") + C + Q1;
        } else {
          titre1(S("Congé pour le mariage"), true);
        }
      } else if (type == QLatin1String("R")) {
        titre1(S("Réhabilitation du mariage"), true);
      } else if (type == QLatin1String("T")) {
        titre1(QStringLiteral("Contrat de mariage entre "), false);
      } else if (type == QLatin1String("A")) {
        titre1(QStringLiteral("Bans de mariage entre "), false);
      } else if (type == QLatin1String("P")) {
        titre1(QStringLiteral("Publication de mariage entre "), false);
      } else if (type == QLatin1String("F")) {
        titre1(S("Fiançailles entre "), false);
      } else if (type == QLatin1String("V")) {
        titre1(QStringLiteral("Divorce entre "), false);
      }
      e.prefixe_filiation = filiation;
      break;
    case Role::epouse: {
      const QString mot = parmi(type, {"T", "A", "P", "F", "V"}) ? QStringLiteral("et ") : QStringLiteral("avec ");
      e.libelle_en_cours += crlf + mot + P;
      e.titre_seconde_partie += mot + Q2;
      e.prefixe_filiation = filiation;
      break;
    }
    case Role::parrain:
      e.libelle_en_cours += crlf + QStringLiteral("Parrain : ") + P;
      e.ligne_parrains += QStringLiteral("Parrain : ") + P;
      break;
    case Role::marraine:
      e.libelle_en_cours += QStringLiteral(" - Marraine : ") + P;
      e.ligne_parrains += QStringLiteral(" - Marraine : ") + P;
      break;
    case Role::pere_enfant:
      suite1(e.prefixe_filiation + P);
      e.pere_cite = QStringLiteral("O");
      break;
    case Role::mere_enfant:
      suite1(apres_pere(e.pere_cite));
      break;
    case Role::pere_epoux:
      suite1(e.prefixe_filiation + P);
      e.pere_epoux_cite = QStringLiteral("O");
      break;
    case Role::mere_epoux:
      if (!P.isEmpty()) suite1(apres_pere(e.pere_epoux_cite));
      break;
    case Role::pere_epouse:
      suite2(e.prefixe_filiation + P);
      e.pere_epouse_cite = QStringLiteral("O");
      break;
    case Role::mere_epouse:
      if (!P.isEmpty()) suite2(apres_pere(e.pere_epouse_cite));
      break;
    case Role::pere_decede:
      suite1(e.prefixe_filiation + P);
      e.pere_defunt_cite = QStringLiteral("O");
      break;
    case Role::mere_decede:
      suite1(apres_pere(e.pere_defunt_cite));
      break;
    case Role::conjoint_decede: {
      const QString& lien = e.lien_conjoint_defunt;
      const bool voyelle5 = commence_par(LCase(Mid(P, 5, 1)), "aeiuoy");
      QString joint;
      if (parmi(e.veuvage_defunt, {"V1", "V", "V2", "V3", "VD", "E", "E1", "E2", "E3", "ED"}))
        joint = C + P;
      else if (lien == S(", épouse de ") && P.startsWith(QLatin1String("feu")))
        joint = (voyelle5 ? QStringLiteral(", veuve d'") : QStringLiteral(", veuve de ")) + Mid(P, 5);
      else if (lien == S(", époux de ") && P.startsWith(QLatin1String("feu")))
        joint = (voyelle5 ? QStringLiteral(", veuf d'") : QStringLiteral(", veuf de ")) + Mid(P, 5);
      else if (lien.isEmpty())
        joint = QStringLiteral(", ") + P;  // no deceased placed in this act: no link to take
      else if (commence_par(LCase(Left(P, 1)), "aeiuoy"))
        joint = Left(lien, Len(lien) - 2) + QStringLiteral("'") + P;
      else
        joint = lien + P;
      suite1(joint);
      break;
    }
    default:
      for (const AncienConjoint& c : anciens_conjoints) {
        if (c.role != role) continue;
        const QString s = S(c.mots) + C + P;
        if (c.epouse)
          suite2(s);
        else
          suite1(s);
      }
      break;
  }

  if (type == QLatin1String("Z")) return;
  if (Left(P, 5) == QLatin1String("... ,")) P = Trim(Mid(P, 6));
  if (role == Role::premier_temoin) {
    if (domaine::est_union(type)) {
      e.libelle_en_cours += crlf + S(" En présence de :");
      e.ligne_parrains += S("En présence de:");
    } else if (type == QLatin1String("B") || type == QLatin1String("N")) {
      e.libelle_en_cours += crlf + S("Témoins :");
      e.entete_temoins += S("Témoins :");
    } else if (type == QLatin1String("D") || type == QLatin1String("S")) {
      e.libelle_en_cours += crlf + S("En présence de :");
      e.ligne_parrains += S("En présence de :");
    }
  }
  if (domaine::est_temoin(role)) e.lignes_temoins[domaine::numero_temoin(role) - 1] += P;
}

// ---------------------------------------------------------------------------------------------
// The act.

void ComposeurLibelle::compose_libelle_acte(Recordset& rs, Printer* imprimante) {
  compose_libelle_acte(Acte::lit(rs), imprimante);
}

void ComposeurLibelle::compose_libelle_acte(const Acte& a, Printer* imprimante) {
  std::vector<Personne> personnes;
  if (a.typeacte != QLatin1String("Z") && m_.base_en_cours)
    personnes = lit_personnes(
        *m_.base_en_cours,
        etat_.mode_libelle == mode_saisie ? QStringLiteral("transindividus") : QStringLiteral("individus"),
        Left(a.clef, 15));
  compose_libelle_acte(a, std::move(personnes), imprimante);
}

void ComposeurLibelle::compose_libelle_acte(const Acte& a, std::vector<Personne> lues, Printer* imprimante) {
  EtatComposition& e = etat_;
  e.reinitialise();
  const bool saisie = e.mode_libelle == mode_saisie;
  const bool chaine = e.mode_libelle == mode_chaine;
  const bool impression = e.mode_libelle == mode_impression;
  const QString& type = a.typeacte;
  const bool commune_pseudo =
      domaine::est_pseudo_commune(a.comacte) || Left(a.comacte, 5) == domaine::commune_evenement_nommee;
  const QString debut_clef = Left(a.clef, 5);
  const bool clef_pseudo = domaine::est_pseudo_commune(debut_clef) || debut_clef == domaine::commune_evenement_nommee;

  // The act's persons, in role order; the principal roles come from the same rows.
  std::vector<Personne>& personnes = personnes_;
  personnes = std::move(lues);
  if (type == QLatin1String("Z")) personnes.clear();
  int slot = 0;
  for (const Personne& p : personnes)
    if (slot < 8 && domaine::est_parent(static_cast<int>(p.Typindiv)))
      e.individus_principaux[slot++] = static_cast<int>(p.Typindiv);

  // Commune of the act: a pseudo-commune names the commune of its event, when it has one.
  Commune commune;
  if (commune_pseudo) {
    if (!a.lieueven.isEmpty() && a.lieueven != a.comacte) commune = cherche_commune(a.lieueven);
  } else {
    commune = cherche_commune(a.comacte);
  }

  if (!a.photo.isEmpty()) e.texte_photo = libelle_photos(a.photo);
  const QString& P = e.texte_photo;

  e.date_acte_courante = a.dateacte;
  QString libelle_date = a.datecomp;
  if (auto r = jour_gregorien(a.dateacte)) libelle_date = jour_republicain(*r, false) + QStringLiteral(" ");
  if (a.jev.equalsNumber(999999) && a.dateven.contains(QLatin1Char('.'))) libelle_date = a.dateven;

  e.libelle_heure.clear();
  if (!a.heureacte.isEmpty()) e.libelle_heure = compose_heure(a.heureacte);
  const QString H = e.libelle_heure.isEmpty() ? QString() : QStringLiteral(" ") + e.libelle_heure;

  const QString& D = libelle_date;
  const QString T = Trim(D);
  const bool conge_pseudo = type == QLatin1String("C") && commune_pseudo;
  const QString huit = Space(8), onze = Space(11);
  auto avec_commune = [&](const QString& date) {
    return commune.trouve ? huit + commune.libelle + QStringLiteral(" le ") + date
                          : huit + QStringLiteral("Le ") + date;
  };
  if (conge_pseudo)
    e.libelle_en_cours = huit + QStringLiteral("Le ") + T + QStringLiteral(",") + P + crlf;
  else if (saisie || chaine || clef_pseudo)
    e.libelle_en_cours = avec_commune(T) + H + QStringLiteral(",") + P + crlf;
  else
    e.libelle_en_cours = onze + QStringLiteral("Le ") + T + H + QStringLiteral(",") + P + crlf;
  e.photo_impression = P;
  if (conge_pseudo)
    e.entete_acte = huit + QStringLiteral("Le ") + D;
  else if (clef_pseudo)
    e.entete_acte = avec_commune(D) + H;
  else if (a.jev.equalsNumber(999999))
    e.entete_acte = onze + QStringLiteral("Le ") + D + H;
  else
    e.entete_acte = huit + D + H;

  QString mentions_finales;
  if (type == QLatin1String("Z")) {
    if (!a.notes.isEmpty() || !a.comment.isEmpty()) {
      mentions_finales = Trim(a.notes + QStringLiteral("  ") + a.comment);
      e.ligne_notaire = QStringLiteral("  ") + mentions_finales;
    }
  } else {
    // Event place.
    const QString& lieu = a.lieueven;
    if (!(lieu.isEmpty() || lieu == QLatin1String("0") || lieu == e.code_commune_courante)) {
      if (Left(a.comacte, 5) == domaine::commune_evenement_nommee ||
          (type == QLatin1String("M") && !domaine::est_pseudo_commune(a.comacte))) {
        const Commune c = cherche_commune(lieu);
        if (c.trouve) {
          const QString E = Trim(c.libelle), l = LCase(E);
          if (l.startsWith(QLatin1String("la ")))
            e.lieu_evenement = S("à La ") + Mid(E, 4);
          else if (l.startsWith(QLatin1String("le ")))
            e.lieu_evenement = QStringLiteral("au ") + Mid(E, 4);
          else if (l.startsWith(QLatin1String("les ")))
            e.lieu_evenement = QStringLiteral("aux ") + Mid(E, 5);
          else
            e.lieu_evenement = S("à ") + E;
        }
      } else if (type == QLatin1String("C")) {
        const Commune c = cherche_commune(lieu);
        if (c.trouve) {
          const QString E = Trim(c.libelle);
          e.lieu_evenement = Left(lieu, 2) == Left(e.code_commune_courante, 2)
                                 ? E
                                 : E + QStringLiteral(" (") + Left(lieu, 2) + QStringLiteral(")");
        }
      }
    }

    if (!personnes.empty()) {
      const QString lettre = Mid(personnes.front().ref, 7, 1);
      const std::vector<int>& ordre = ordre_famille(lettre.isEmpty() ? QChar() : lettre.at(0));
      for (int code : ordre)
        for (const Personne& p : personnes) {
          if (p.Typindiv != code) continue;
          e.date_naissance_courante = p.datenais;
          e.date_deces_courante = p.datedeces;
          compose_libelle_individu(a, p);
        }
    }

    if (!a.notes.isEmpty()) {
      mentions_finales += crlf + Trim(a.notes);
      e.ligne_notes = Trim(a.notes);
    }
    if (!Trim(a.comment).isEmpty()) {
      e.ligne_commentaires = QStringLiteral("  Commentaires : ") + Trim(a.comment);
      mentions_finales += crlf + e.ligne_commentaires;
    }
    const QString N = a.notaire.isEmpty() ? QString() : QStringLiteral("  Notaire: ") + a.notaire;
    QString Q;
    if (type == QLatin1String("T") && !a.lieueven.isEmpty() && a.lieueven != QLatin1String("0") &&
        a.lieueven != a.comacte) {
      const Commune c = cherche_commune(a.lieueven);
      if (c.trouve) Q = S(" - Lieu de l'acte : ") + c.libelle;
    }
    if (!Trim(N).isEmpty() || !Q.isEmpty()) {
      mentions_finales += crlf + N + Q;
      e.ligne_notaire = N + Q;
    }
  }

  construction_temoins(e, impression_.ligne_impression, type);

  if (saisie) {
    if (sortie_) {
      sortie_->ecrit_libelle(e.libelle_en_cours + mentions_finales);
      sortie_->affiche_titre_saisie();
    }
  } else if (chaine) {
    e.libelle_internet = e.libelle_en_cours + mentions_finales;
  } else if (impression && imprimante) {
    e.coupure_page.clear();
    if (e.fin_premiere_partie > 27.3) {
      imprime_pied_page(*imprimante, impression_);
      imprimante->newPage();
      imprime_entete_page(*imprimante, impression_, impression_.titre_edition, impression_.tabulation_titre);
    } else if (e.fin_seconde_partie > 27.3) {
      e.coupure_page = QStringLiteral("C1");
    } else if (e.fin_acte > 27.3) {
      e.coupure_page = QStringLiteral("C2");
    }
    imprime_acte(*imprimante, impression_, e, type);
  }
}

}  // namespace libelle
