// The rows the composer reads, its look-ups of reference tables, and the act as a whole.
#include "libelle/composeur.h"

#include "demarrage/dates.h"
#include "demarrage/domaine.h"
#include "demarrage/module.h"
#include "libelle/composeur_commun.h"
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
using namespace composition;
using domaine::Role;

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

ComposeurLibelle::ComposeurLibelle(ModulePartage& m, const QString& commune, DialogService* dialogues,
                                   SortieLibelle* sortie)
    : m_(m),
      commune_(commune),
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

// Past this many days looked up, the calendar's years are read: a day of another year is none of its days,
// known without a look-up (most acts of a base fall outside them).
constexpr int kJoursAvantAnnees = 64;

std::optional<dates::JourRepublicain> ComposeurLibelle::jour_gregorien(const QString& datgreg) {
  auto it = jours_gregoriens_.constFind(datgreg);
  if (it != jours_gregoriens_.constEnd()) return *it;
  // Characters 7 to 10 of a day as written, in capitals: two days the seek finds equal have the same.
  const auto annee = [](const QString& jour) { return UCase(Mid(jour, 7, 4)); };
  if (++jours_cherches_ == kJoursAvantAnnees && m_.table_calrep && m_.table_calrep->isOpen()) {
    QSet<QString> annees;
    Recordset& c = *m_.table_calrep;
    for (c.moveFirst(); !c.eof(); c.moveNext()) annees.insert(annee(c.text(QStringLiteral("datgreg"))));
    annees_calendrier_ = std::move(annees);
  }
  if (annees_calendrier_ && !annees_calendrier_->contains(annee(datgreg))) return std::nullopt;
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
// The act.

void ComposeurLibelle::compose_libelle_acte(ModeLibelle mode, Recordset& rs, Printer* imprimante) {
  compose_libelle_acte(mode, Acte::lit(rs), imprimante);
}

void ComposeurLibelle::compose_libelle_acte(ModeLibelle mode, const Acte& a, Printer* imprimante) {
  std::vector<Personne> personnes;
  if (a.typeacte != QLatin1String("Z") && m_.base_en_cours)
    personnes = lit_personnes(
        *m_.base_en_cours, mode == ModeLibelle::saisie ? QStringLiteral("transindividus") : QStringLiteral("individus"),
        domaine::CleActe{a.clef}.debut_references());
  compose_libelle_acte(mode, a, std::move(personnes), imprimante);
}

void ComposeurLibelle::compose_libelle_acte(ModeLibelle mode, const Acte& a, std::vector<Personne> lues,
                                            Printer* imprimante) {
  EtatComposition& e = etat_;
  e.reinitialise();
  const bool saisie = mode == ModeLibelle::saisie;
  const bool chaine = mode == ModeLibelle::chaine;
  const bool impression = mode == ModeLibelle::impression;
  const QString& type = a.typeacte;
  const bool commune_pseudo =
      domaine::est_pseudo_commune(a.comacte) || Left(a.comacte, 5) == domaine::commune_evenement_nommee;
  const QString debut_clef = domaine::CleActe{a.clef}.commune().left(5);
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
    if (!(lieu.isEmpty() || lieu == QLatin1String("0") || lieu == commune_)) {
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
          e.lieu_evenement =
              Left(lieu, 2) == Left(commune_, 2) ? E : E + QStringLiteral(" (") + Left(lieu, 2) + QStringLiteral(")");
        }
      }
    }

    if (!personnes.empty()) {
      const QString lettre = domaine::CleActe::de_reference(personnes.front().ref).type();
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
