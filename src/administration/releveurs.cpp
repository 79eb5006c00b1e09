/*
 * Keeps the records of a commune's transcribers, one for a category of acts and a span of years,
 * and stamps the record's key, `Ref`, into the `releveurs` field of the acts it covers. The
 * panel's handlers share two values: motif_commune_, set when the panel opens and used to select
 * the commune's acts, and clef_releveurs, built from the fields on screen. Creation follows a
 * fixed order: check the fields, build the key, store the record, stamp the acts, then remove the
 * commune's records that no act names. Apart from the panel, maj_lieux carries the local records
 * into the general base.
 */
#include "administration/releveurs.h"

#include "controles/fapercu.h"
#include "controles/integrite.h"
#include "demarrage/acte_en_cours.h"
#include "demarrage/commun.h"
#include "demarrage/domaine.h"
#include "demarrage/index_base.h"
#include "demarrage/module.h"
#include "plateforme/donnees/recordset.h"
#include "plateforme/texte/litteral.h"
#include "plateforme/texte/vb.h"
#include "revision/progression.h"

using namespace vb;

namespace administration {

// The comparison is exact, so a lower-case letter gives an empty category.
QString categorie_du_type(const QString& type) {
  if (type == QLatin1String("B") || type == QLatin1String("N")) return QStringLiteral("BN");
  if (type == QLatin1String("D") || type == QLatin1String("S")) return QStringLiteral("DS");
  // The size test is needed because `contains` also accepts an empty string and runs of letters
  // such as "MC".
  if (type.size() == 1 && QStringLiteral("MCVFPRAT").contains(type)) return QStringLiteral("UN");
  return {};
}

// A key of type D gives "DS" whatever `notaire` holds; that field is read for type Z alone. When
// it holds several codes, the order of the loop decides: "BN DS" gives "DS".
QString categorie_releveurs(const QString& clef, const QString& notaire) {
  const QString type = domaine::CleActe{clef}.type();
  if (type == QLatin1String("Z")) {
    for (const char* c : {"DS", "BN", "UN"})
      if (notaire.contains(QLatin1String(c))) return QString::fromLatin1(c);
    return {};
  }
  const QString c = categorie_du_type(type);
  // A letter that categorie_du_type does not know counts as "UN" when acts are stamped, but adds
  // nothing to the panel's list of categories, which calls that function directly.
  return c.isEmpty() ? QStringLiteral("UN") : c;
}

QStringList categories_presentes(Database& b, const QString& motif) {
  QStringList r;
  auto rs =
      // Type letters are ASCII: the engine's own NOCASE groups them through the index on the type.
      b.openQuery(QStringLiteral("SELECT typeacte FROM actes WHERE clef LIKE ? GROUP BY typeacte COLLATE NOCASE"),
                  {Value(motif)});
  for (; !rs->eof(); rs->moveNext()) {
    const QString c = categorie_du_type(rs->text(QStringLiteral("typeacte")));
    // Several types share a category, hence the test for one already listed: types read as B, D, N
    // give "BN", "DS".
    if (!c.isEmpty() && !r.contains(c)) r << c;
  }
  return r;
}

// The first reason found is the one returned. The panel takes its commune from the first act
// alone, which can stand for the whole base only if there is an act and no second commune.
QString refus_outil_commune(ModulePartage& m) {
  if (controles::deux_communes(m)) return demarrage::message_deux_communes;
  if (const QString refus = demarrage::refus_acte_en_cours(m, demarrage::RefusActeEnCours::base_totale);
      !refus.isEmpty())
    return refus;
  if (m.compte_actes() == 0)
    return S(
        "Vous n'avez pas de base en cours de travail. Comment voulez vous lui attribuer des releveurs!! "
        "Franchement c'est n'importe quoi!!!");
  return {};
}

QString motif_commune(ModulePartage& m) {
  // The first key through its index: in French order the engine would sort every key to take one.
  const Value c =
      m.base_en_cours->scalar(QStringLiteral("SELECT TOP 1 comacte FROM actes ORDER BY clef COLLATE NOCASE"));
  // A code stored with a trailing space, "12345 ", gives "12345*".
  return Trim(c.toString()) + QStringLiteral("*");
}

// The commune and the category are left alone: actesrel_Click reads the chosen category just after
// this call.
void PanneauReleveurs::efface_saisie() {
  for (TextBox* t : {&c_.Rel1, &c_.Rel2, &c_.Rel3, &c_.debutrel, &c_.finrel}) t->setText(QString());
}

// The list holds the record keys themselves, so Creleve_Click and Btnsupprimer_Click can use its
// text directly as `Ref`.
void PanneauReleveurs::remplit_creleve() {
  c_.Creleve.clearList();
  auto rs = m_.base_en_cours->openQuery(QStringLiteral("SELECT Ref FROM releveurs WHERE commune = ?"),
                                        {Value(m_.commune_choisie)});
  for (; !rs->eof(); rs->moveNext()) c_.Creleve.addItem(rs->text(QStringLiteral("Ref")));
}

void PanneauReleveurs::Btnreleveurs_Click() {
  const QString refus = refus_outil_commune(m_);
  if (!refus.isEmpty()) {
    app_.MsgBox(refus, vbInformation);
    return;
  }
  // The commune's categories read every act: seconds on a big base.
  demarrage::MessageAttente attente(app_, S("Gérer releveurs"), S("Patience!! Chargement en cours!!!"));
  efface_saisie();
  c_.Framereleveurs.setVisible(true);
  motif_commune_ = motif_commune(m_);
  remplit_creleve();
  const QString premiere =
      m_.base_en_cours->scalar(QStringLiteral("SELECT TOP 1 clef FROM actes ORDER BY clef COLLATE NOCASE")).toString();
  // Taken from the key and not from `comacte`, because enregistre_actes_releveurs compares this
  // field with the commune read from each act's key: the two must have the same form.
  c_.Communerel.setText(domaine::CleActe{premiere}.commune());
  c_.actesrel.clearList();
  for (const QString& c : categories_presentes(*m_.base_en_cours, motif_commune_)) c_.actesrel.addItem(c);
  // Hidden while the panel is open; Btnfermerel_Click brings it back.
  c_.Btnreleveurs.setVisible(false);
  if (c_.Framereleveurs.visible()) c_.Fbig.setVisible(false);
}

// Proposes the full span of years of the chosen category, loads the names of the record that has
// exactly this span, then offers those of the commune's records in the same category.
void PanneauReleveurs::actesrel_Click() {
  efface_saisie();
  const QString categorie = c_.actesrel.text();
  // The span of the category's types among the commune's acts.
  QString debut, fin;
  auto rs = m_.base_en_cours->openQuery(QStringLiteral("SELECT typeacte, min(annee) AS adeb, max(annee) AS afin FROM "
                                                       "actes WHERE clef LIKE ? GROUP BY typeacte"),
                                        {Value(motif_commune_)});
  for (; !rs->eof(); rs->moveNext()) {
    // The query gives one row per type and a category can cover two, so the spans are merged: B
    // from 1700 to 1750 and N from 1690 to 1720 give 1690 to 1750. Comment acts (Z) have no
    // category here and do not widen the span.
    if (categorie_du_type(rs->text(QStringLiteral("typeacte"))) != categorie) continue;
    const QString a = rs->text(QStringLiteral("adeb")), b = rs->text(QStringLiteral("afin"));
    // Years are compared as text, which orders them correctly as long as they have four digits.
    if (debut.isEmpty() || a < debut) debut = a;
    if (fin.isEmpty() || b > fin) fin = b;
  }
  if (debut.isEmpty()) return;
  c_.debutrel.setText(debut);
  c_.finrel.setText(fin);
  // Has to follow the setting of the two years, which are part of the key looked up next.
  construction_cle_releveurs();
  auto trouve =
      m_.base_en_cours->openQuery(QStringLiteral("SELECT * FROM releveurs WHERE Ref = ?"), {Value(clef_releveurs)});
  auto noms = [this](Recordset& r) {
    c_.Rel1.setText(r.text(QStringLiteral("libelle1")));
    c_.Rel2.setText(r.text(QStringLiteral("libelle2")));
    c_.Rel3.setText(r.text(QStringLiteral("libelle3")));
  };
  if (!trouve->eof()) noms(*trouve);
  auto memes = m_.base_en_cours->openQuery(
      QStringLiteral("SELECT * FROM releveurs WHERE commune = ? AND catacte = ? ORDER BY Ref"),
      {Value(c_.Communerel.text()), Value(categorie)});
  // Accepting a record replaces the three names but not the years, so the span proposed above
  // stays. When several are accepted, the last one's names remain.
  for (; !memes->eof(); memes->moveNext()) {
    // `Date` holds both years, as "1700-1750": the first starts at position 1, the second at
    // position 6, after the dash.
    const QString date = memes->text(QStringLiteral("Date"));
    if (app_.MsgBox(S("Des releveurs sont déjà saisis pour des actes de même catégorie sur cette commune et pour une "
                      "période allant de ") +
                        Mid(date, 1, 4) + QStringLiteral(" à ") + Mid(date, 6, 4) + S(" Voulez vous les afficher ?"),
                    vbYesNo) == vbYes)
      noms(*memes);
  }
}

// The checks go on after a refusal, so one call can show several messages and the user learns of
// the different faults together.
bool PanneauReleveurs::tests_de_validite() {
  bool valide = true;
  auto refuse = [this, &valide](const char* message) {
    app_.MsgBox(S(message), vbInformation);
    valide = false;
  };
  if (Trim(c_.Communerel.text()).size() < 5)
    refuse("Le code commune doit-être saisi et comporter au minimum 5 caractères!!");
  if (c_.actesrel.text().isEmpty()) refuse("Une catégorie d'actes doit-être sélectionnée!!");
  if (Trim(c_.debutrel.text()).size() < 4)
    refuse("L'année de début de relevé doit-être saisie et comporter au minimum 4 caractères!!");
  if (Trim(c_.finrel.text()).size() < 4)
    refuse("L'année de fin de relevé doit-être saisie et comporter au minimum 4 caractères!!");
  // Four digits each, the first not later than the last: the key and the stamping read them so.
  const QString debut = Trim(c_.debutrel.text()), fin = Trim(c_.finrel.text());
  auto annee = [](const QString& a) {
    if (a.size() != 4) return false;
    for (QChar c : a)
      if (!c.isDigit()) return false;
    return true;
  };
  // Passed over when a year was already refused as too short, to avoid a second message about it.
  // "1700" and "1750" pass; "17500", "17a0" or a span from 1750 to 1700 are refused here.
  if (debut.size() >= 4 && fin.size() >= 4 && (!annee(debut) || !annee(fin) || debut.toInt() > fin.toInt()))
    refuse("Les années de relevé doivent avoir 4 chiffres et l'année de début ne pas dépasser l'année de fin!!");
  if (c_.Rel1.text().isEmpty() && c_.Rel2.text().isEmpty() && c_.Rel3.text().isEmpty())
    refuse("Au minimum un releveur doit-être saisi!!");
  return valide;
}

// Commune "12345", category "BN" and years 1700 and 1750 give "12345 BN1700-1750". A bare
// five-character code gets a space to fill six places; the test on the untrimmed size keeps a code
// that already ends with its space from getting another.
void PanneauReleveurs::construction_cle_releveurs() {
  const QString commune = c_.Communerel.text();
  clef_releveurs = (Trim(commune).size() == 5 && commune.size() == 5 ? commune + QLatin1Char(' ') : commune) +
                   c_.actesrel.text() + c_.debutrel.text() + QLatin1Char('-') + c_.finrel.text();
}

// Relies on clef_releveurs having just been built from the same fields. An act in the span is
// stamped even if it bore another key: after a record for 1700-1750, creating one for 1740-1760
// takes over the acts of 1740 to 1750, while the earlier ones keep their stamp.
void PanneauReleveurs::enregistre_actes_releveurs() {
  const double debut = Val(c_.debutrel.text()), fin = Val(c_.finrel.text());
  auto rs = m_.base_en_cours->openQuery(QStringLiteral("SELECT clef, notaire FROM actes ORDER BY clef"));
  for (; !rs->eof(); rs->moveNext()) {
    const QString clef = rs->text(QStringLiteral("clef"));
    const QString categorie = categorie_releveurs(clef, rs->text(QStringLiteral("notaire")));
    // Only a comment act can come out without a category. It is reported whatever category is
    // being stamped, one message per act, and the walk goes on with the next.
    if (categorie.isEmpty()) {
      app_.MsgBox(
          S("ATTENTION, un acte commentaire n'est pas affecté à une catégorie d'actes dans le champ notaire!!!Il "
            "faut y remédier pour un affichage correct des releveurs et recommencer l'opération!"),
          vbInformation);
      continue;
    }
    const domaine::CleActe cle{clef};
    const double annee = Val(cle.annee());
    // Both end years are included: for 1700-1750, an act of 1750 is stamped and one of 1751 is
    // not.
    if (categorie != c_.actesrel.text() || cle.commune() != c_.Communerel.text() || annee < debut || annee > fin)
      continue;
    m_.base_en_cours->execute(QStringLiteral("UPDATE actes SET releveurs = ? WHERE clef = ?"),
                              {Value(clef_releveurs), Value(clef)});
  }
}

void PanneauReleveurs::Btncreer_Click() {
  if (!tests_de_validite()) return;
  construction_cle_releveurs();
  // Every act of the category is written: seconds on a big base.
  demarrage::MessageAttente attente(app_, S("Mise à jour des releveurs"), S("Patience!! Traitement en cours!!!"));
  Database& b = *m_.base_en_cours;
  // One list serves both statements below: `Ref` comes last because it is the condition of the
  // UPDATE and the last column of the INSERT.
  const Params valeurs{Value(c_.Communerel.text()),
                       Value(c_.actesrel.text()),
                       Value(c_.debutrel.text() + QLatin1Char('-') + c_.finrel.text()),
                       Value(c_.Rel1.text()),
                       Value(c_.Rel2.text()),
                       Value(c_.Rel3.text()),
                       Value(clef_releveurs)};
  // The update is tried first; zero rows changed means that the key is new and the record has to
  // be inserted. Creating the same key again thus changes its names without adding a second
  // record.
  if (b.execute(QStringLiteral("UPDATE releveurs SET commune = ?, catacte = ?, Date = ?, libelle1 = ?, libelle2 = ?, "
                               "libelle3 = ? WHERE Ref = ?"),
                valeurs) == 0)
    b.execute(QStringLiteral("INSERT INTO releveurs (commune, catacte, Date, libelle1, libelle2, libelle3, Ref) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?)"),
              valeurs);
  // Must come before the deletion below, which would otherwise remove the new record while no act
  // names it yet. In that deletion, the IS NOT NULL matters: a single null in the subquery would
  // keep NOT IN from being true, and nothing would be deleted.
  enregistre_actes_releveurs();
  // The commune's records that no act names any more go, the one just stored included.
  b.execute(
      QStringLiteral("DELETE * FROM releveurs WHERE commune = ? AND Ref NOT IN (SELECT releveurs FROM actes WHERE "
                     "releveurs IS NOT NULL)"),
      {Value(m_.commune_choisie)});
  // Filled again after the deletion, so that the list offers the records that remain.
  remplit_creleve();
  // Made durable while the wait window is up, as the box would before it shows.
  if (ActionUnit* u = app_.unitOfWork()) u->commitSoFar();
  attente.ferme();
  app_.MsgBox(S("Terminé!!!"), vbInformation);
}

// Deletes the record whose key stands in the Creleve list, not the one that the fields describe.
// The fields must still pass the checks; choosing a record in the list fills them through
// Creleve_Click.
void PanneauReleveurs::Btnsupprimer_Click() {
  if (!tests_de_validite()) return;
  Database& b = *m_.base_en_cours;
  const Value cle(c_.Creleve.text());
  // Deleting a record still named would leave acts whose key leads nowhere, which Btnvoir_Click
  // prints as "releveur inexistant".
  if (b.scalar(QStringLiteral("SELECT count(*) FROM actes WHERE comacte = ? AND releveurs = ?"),
               {Value(m_.commune_choisie), cle})
          .toDouble() > 0) {
    app_.MsgBox(
        S("Il existe un ou plusieurs actes affectés à ces releveurs, vous ne pouvez pas les supprimer. Mettez à "
          "jour vos actes et recommencez!!"),
        vbInformation);
    return;
  }
  if (b.scalar(QStringLiteral("SELECT count(*) FROM releveurs WHERE Ref = ?"), {cle}).toDouble() == 0) {
    app_.MsgBox(S("Releveurs introuvable, désolé!!"), vbInformation);
    return;
  }
  // vbDefaultButton2 makes "Non" the default answer, so pressing Enter at once deletes nothing.
  if (app_.MsgBox(S("Etes vous sûrs de bien vouloir supprimer ces pauvres releveurs!!!"), vbYesNo | vbDefaultButton2) ==
      vbYes)
    b.execute(QStringLiteral("DELETE * FROM releveurs WHERE Ref = ?"), {cle});
  remplit_creleve();
  c_.Creleve.setText(QString());
}

// Clears the three names on screen and writes nothing to the base; the years, the category and the
// key stay.
void PanneauReleveurs::Btneffacer_Click() {
  for (TextBox* t : {&c_.Rel1, &c_.Rel2, &c_.Rel3}) t->setText(QString());
}

// Hides the panel without emptying it: the names and years stay until Btnreleveurs_Click clears
// them at the next opening.
void PanneauReleveurs::Btnfermerel_Click() {
  c_.Framereleveurs.setVisible(false);
  c_.Btnreleveurs.setVisible(true);
}

// Loads the chosen record into the fields for editing. clef_releveurs is not rebuilt here;
// Btncreer_Click does it from the fields before storing anything.
void PanneauReleveurs::Creleve_Click() {
  auto rs =
      m_.base_en_cours->openQuery(QStringLiteral("SELECT * FROM releveurs WHERE Ref = ?"), {Value(c_.Creleve.text())});
  if (rs->eof()) {
    app_.MsgBox(S("Releveurs introuvable, désolé!!"), vbInformation);
    return;
  }
  const QString date = rs->text(QStringLiteral("Date"));
  c_.actesrel.setText(rs->text(QStringLiteral("catacte")));
  c_.Communerel.setText(rs->text(QStringLiteral("commune")));
  c_.debutrel.setText(Left(date, 4));
  c_.finrel.setText(Mid(date, 6, 4));
  c_.Rel1.setText(rs->text(QStringLiteral("libelle1")));
  c_.Rel2.setText(rs->text(QStringLiteral("libelle2")));
  c_.Rel3.setText(rs->text(QStringLiteral("libelle3")));
}

// Starts from the keys stamped in the acts, not from the table of records: a record that no act
// names is not listed, and a key without a record still gets its line.
void PanneauReleveurs::Btnvoir_Click() {
  Database& b = *m_.base_en_cours;
  auto rs = b.openQuery(QStringLiteral("SELECT releveurs FROM actes WHERE clef LIKE ? GROUP BY releveurs"),
                        {Value(motif_commune_)});
  // Tested before the window is opened, so nothing shows when no act matches the pattern.
  if (rs->eof()) return;
  Fapercu& f = Fapercu::montre(app_, ModeVerification::Surface);
  f.Frameapercu.setVisible(false);
  f.libacte.setVisible(false);
  f.Surface.print(QStringLiteral("     LISTE des RELEVEURS (ayant travaillés sur cette commune)"));
  f.Surface.print(QString());
  const QString blancs = QStringLiteral("   ");
  for (; !rs->eof(); rs->moveNext()) {
    const Value cle = rs->field(0);
    auto r = b.openQuery(QStringLiteral("SELECT * FROM releveurs WHERE Ref = ?"), {cle});
    if (r->eof())
      f.Surface.print(S("    Un ou des actes sont enregistrés avec un releveur inexistant ") + cle.toString());
    else
      f.Surface.print(blancs + r->text(QStringLiteral("catacte")) + blancs + r->text(QStringLiteral("Date")) + blancs +
                      r->text(QStringLiteral("libelle1")) + blancs + r->text(QStringLiteral("libelle2")) + blancs +
                      r->text(QStringLiteral("libelle3")));
  }
}

// Records with a local key are deleted from the general base, then the local ones are copied in;
// the others stay. With A and B in the local base and B and C in the general one, the latter ends
// with A, local B and C. Between the two steps B is absent, so both belong in the same unit of
// work.
void maj_lieux(Database& local, Database& generale, revision::Progression& p) {
  p.ouvre(QStringLiteral("Mise à jour diverses"), QStringLiteral("Mise à jour en cours!!!"));
  auto r = local.openQuery(QStringLiteral("SELECT Ref FROM releveurs ORDER BY Ref"));
  for (; !r->eof(); r->moveNext())
    generale.execute(QStringLiteral("DELETE * FROM releveurs WHERE Ref = ?"), {r->field(QStringLiteral("Ref"))});
  r->close();
  // The seven fields by name, whatever the order of the columns in either file.
  local.copyRows(QStringLiteral("releveurs"), generale);
}

}  // namespace administration
