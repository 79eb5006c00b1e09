/*
 * Lists acts in a grid, one row for each person holding the main role of the chosen category, with
 * spouse and parents joined from the same act. "Afficher" hides the entry window, resets the grid
 * to its heading row, then reads, orders by date and adds the rows. The sort button reorders those
 * rows in place without reading the base again, and closing brings the entry window back. Column
 * numbers tie the headings, the filling and both sorts together.
 */
#include "saisie/fliste.h"

#include <algorithm>

#include "demarrage/commun.h"
#include "demarrage/domaine.h"
#include "demarrage/module.h"
#include "plateforme/donnees/dates_triables.h"
#include "plateforme/texte/vb.h"
#include "saisie/personnes_jointes.h"

using namespace vb;
using domaine::Role;
#include "saisie/fsaisie.h"

// Kept apart because the count is appended to it at each display: rebuilding the caption from this
// text stops the counts from piling up.
const QString Fliste::titre_conception = QStringLiteral("Liste des actes classés par date au premier affichage");

namespace {

// The position here is the column number used everywhere below: 2 is the date for sortKey, 3 to 11
// are filled by type of act, and `cles` names columns to sort on. Moving a heading means changing
// all of these, and `largeurs` with them.
const char* const entetes[13] = {"TA",
                                 "Cne",
                                 "Date",
                                 "Nom époux/père",
                                 "Prénom",
                                 "Nom épouse/mère",
                                 "Prénom",
                                 "Enfant",
                                 "Nom défunt",
                                 "Prénom",
                                 "Nom conjoint du def",
                                 "Prénom",
                                 "Photo"};
const int largeurs[13] = {300, 600, 1000, 1600, 1000, 1600, 1000, 1000, 1600, 1000, 1600, 1000, 1000};

}  // namespace

Fliste::Fliste(Application& app, ModulePartage& m) : Form(app, QStringLiteral("Fliste")), m_(m) {
  setCaption(titre_conception);
  controlBox = false;
  mdiChild = false;
  setWidth(14235);
  setHeight(10050);
  listactes.move(120, 120, 13695, 8655);
  Catactes.setCaption(QStringLiteral("Catégorie d'actes à visualiser"));
  Catactes.move(135, 135, 2715, 1785);
  // The order matters: affiche_liste reads Opt1[0], Opt1[1] and Opt1[2] as the spouse, child and
  // deceased roles.
  const char* const categories[3] = {"Unions", "Baptèmes et Naissances", "Décès et Sépultures"};
  for (int i = 0; i < 3; ++i) {
    Opt1[i].setCaption(QString::fromUtf8(categories[i]));
    Opt1[i].move(120, 360 + 420 * i, 2415, 315);
  }
  Btnafficher.setCaption(QStringLiteral("Afficher"));
  Btnafficher.move(135, 2085, 2715, 1935);
  Font grande;
  grande.name = QStringLiteral("Times New Roman");
  grande.size = 27.75;
  grande.bold = true;
  Btnafficher.setFont(grande);
  Frame1.setCaption(QStringLiteral("Critères de tri des actes"));
  Frame1.move(60, 8850, 13185, 720);
  // Same order as the rows of `cles` in tri_donnees, which is read with the same index.
  const char* const criteres[8] = {
      "Nom époux ou père", "Nom épouse ou mère", "Nouveau-né", "Nom défunt", "Nom conjoint du défunt",
      "Commune",           "Type d'acte",        "Photo"};
  for (int i = 0; i < 8; ++i) {
    Opt2[i].setCaption(QString::fromUtf8(criteres[i]));
    Opt2[i].move(120 + 1440 * i, 240, 1395, 420);  // room for a caption on two lines
  }
  Btntri.setCaption(QStringLiteral("Lancer le Tri"));
  Btntri.move(11640, 240, 1455, 375);
  Btnfermer.setCaption(QStringLiteral("Fermer"));
  Btnfermer.move(13305, 8940, 660, 495);
  // Once shown, the grid lies over the category frame and the "Afficher" button.
  listactes.zOrder(0);
  static const BindingTable<Fliste> liaisons = {
      BIND(Fliste, Btnafficher, Click, Btnafficher_Click),
      BIND(Fliste, Btntri, Click, Btntri_Click),
      BIND(Fliste, Btnfermer, Click, Btnfermer_Click),
  };
  bind(liaisons);
  // Dates sort as dates (year, month, day); a text that is no date goes last.
  listactes.sortKey = [this](int r, int c) -> QString {
    // Only the date column gets a key of its own; the others return a null string.
    if (c != 2) return QString();
    const QString t = listactes.textMatrix(r, c);
    // Only the length and the two slashes are tested, not the digits. "25/12/1790" becomes
    // "017901225", while any other text starts with "1" and so sorts after every date.
    if (t.size() == 10 && t[2] == QLatin1Char('/') && t[5] == QLatin1Char('/'))
      return QStringLiteral("0") + t.mid(6, 4) + t.mid(3, 2) + t.mid(0, 2);
    return QStringLiteral("1") + t;
  };
}

void Fliste::Form_Load() {
  demarrage::centre_fenetre(*this, 10050, 14235);
  // Hidden until the first display, since it would cover the category choice and the button that
  // starts it.
  listactes.setVisible(false);
}

void Fliste::Btnafficher_Click() {
  listactes.setVisible(true);
  if (app().isLoaded<Fsaisie>()) app().form<Fsaisie>().Hide();
  affiche_titre();
  affiche_liste();
}

void Fliste::affiche_titre() {
  listactes.setCols(13);
  // Back to the heading row alone, so a second display does not add its rows under those of the
  // first. This must run before affiche_liste.
  listactes.setRows(1);
  for (int c = 0; c < 13; ++c) {
    listactes.setColWidth(c, largeurs[c]);
    listactes.setTextMatrix(0, c, QString::fromUtf8(entetes[c]));
  }
}

void Fliste::affiche_liste() {
  int lignes = 0;
  // Closed before the box that says the list is empty, and whatever a read throws.
  demarrage::MessageAttente attente(app(), QStringLiteral("Message d'attente"),
                                    QStringLiteral("Patience!! Chargement en cours!!!"));
  const auto role_est = [](int role) { return QStringLiteral("individus.Typindiv = %1").arg(role); };
  // Each category selects on one role, so a marriage is found through the husband and the wife
  // comes from the join. With no category chosen, the three roles are taken together.
  QString clause;
  if (Opt1[0].value())
    clause = QStringLiteral("Where ") + role_est(Role::epoux);
  else if (Opt1[1].value())
    clause = QStringLiteral("Where ") + role_est(Role::enfant);
  else if (Opt1[2].value())
    clause = QStringLiteral("Where ") + role_est(Role::decede);
  else
    clause = QStringLiteral("Where ") + role_est(Role::epoux) + QStringLiteral(" OR ") + role_est(Role::enfant) +
             QStringLiteral(" OR ") + role_est(Role::decede);
  // The persons joined to each act found by key in the same read; the act's type says which it names.
  static const std::vector<int> joints = {Role::epouse,      Role::pere_enfant, Role::mere_enfant,
                                          Role::pere_decede, Role::mere_decede, Role::conjoint_decede};
  const saisie::PersonnesJointes p = saisie::personnes_jointes(joints);
  const QString requete =
      QStringLiteral(
          "SELECT actes.dateacte, individus.Nom, individus.Prenom, individus.Typindiv, individus.codacte, "
          "actes.photo, actes.typeacte, actes.lieueven") +
      p.colonnes + QStringLiteral(" FROM ") + p.jointures + QStringLiteral(" ") + clause;
  // The joined person of a role, when the act has it.
  auto cherche = [](const std::vector<Value>& l, int role, QString& nom, QString& prenom) {
    // The eight columns of the SELECT come first, then three for each role in the order of
    // `joints`: a presence test, the name and the first name. For mere_enfant, k is 2, giving
    // columns 14, 15 and 16. The role must be one of `joints`, otherwise the index runs past the
    // row. An absent person leaves both strings as they were.
    const size_t k = std::find(joints.begin(), joints.end(), role) - joints.begin();
    if (l[8 + 3 * k].isNull()) return;
    nom = l[9 + 3 * k].toString();
    prenom = l[10 + 3 * k].toString();
  };
  // Rows put in date order here, texts that are no date last, as "ORDER BY CDate([dateacte]) Is Null,
  // CDate([dateacte])" would, without the engine sorting every column of every row.
  std::vector<Grid::Ligne> rangees;
  // Pairs of date key and index into `rangees`, so the sort moves small pairs instead of whole
  // rows.
  std::vector<std::pair<qint64, size_t>> ordre;
  m_.base_en_cours->forEachRow(requete, {}, [&](const std::vector<Value>& l) {
    std::vector<QString> c(13);
    const QString type = l[6].toString();
    c[0] = type;
    c[1] = l[7].toString();
    c[2] = l[0].toString();
    c[12] = l[5].toString();
    const QString nom = l[1].toString(), prenom = l[2].toString();
    // The type of act decides which columns the person read and the joined ones fill. A type
    // matching none of the branches keeps only its type, place, date and photo.
    if (domaine::est_union(type)) {
      c[3] = nom;
      c[4] = prenom;
      cherche(l, Role::epouse, c[5], c[6]);
    } else if (type == QLatin1String("B") || type == QLatin1String("N")) {
      cherche(l, Role::pere_enfant, c[3], c[4]);
      cherche(l, Role::mere_enfant, c[5], c[6]);
      c[7] = prenom;
      // A father known only by his first name is shown with the child's surname. With no first
      // name either, the cell stays empty, so no father is made up.
      if (!c[4].isEmpty() && c[3].isEmpty()) c[3] = nom;
    } else if (type == QLatin1String("D") || type == QLatin1String("S")) {
      cherche(l, Role::pere_decede, c[3], c[4]);
      cherche(l, Role::mere_decede, c[5], c[6]);
      cherche(l, Role::conjoint_decede, c[10], c[11]);
      c[8] = nom;
      c[9] = prenom;
      // Same rule for the father of the deceased, using the surname of the deceased.
      if (!c[4].isEmpty() && c[3].isEmpty()) c[3] = nom;
    }
    for (QString& x : c) x.replace(QLatin1Char('\t'), QLatin1Char(' '));
    // The size is taken before the row is added, so it is that row's own index.
    ordre.emplace_back(jourTriable(c[2]), rangees.size());
    rangees.emplace_back(c);
  });
  // Only the keys are compared and the sort is stable, so acts of the same day stay in the order
  // they were read.
  std::stable_sort(ordre.begin(), ordre.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Grid::Ligne> triees;
  triees.reserve(rangees.size());
  // Each index occurs once in `ordre`, so no row is moved from twice.
  for (const auto& [date, i] : ordre) triees.push_back(std::move(rangees[i]));
  // Counted before the rows are moved into the grid, as the message and the caption still need the
  // number.
  lignes = static_cast<int>(triees.size());
  listactes.addRows(std::move(triees));
  attente.ferme();
  if (lignes == 0)
    app().MsgBox(QStringLiteral("Pas d'enregistrements pour cette catégorie dans la base en cours!! désolé"),
                 vbInformation);
  setCaption(titre_conception + QStringLiteral(" (") + QString::number(lignes) + QStringLiteral(" actes)"));
  SetFocus();
}

void Fliste::Btntri_Click() { tri_donnees(); }

void Fliste::tri_donnees() {
  // Before a first display the grid has no columns to sort.
  if (listactes.cols() < 13 || listactes.rows() <= 1) return;
  // First and last column of the range to sort on, by criterion: the first one sorts on columns 3
  // to 4, name then first name, and the commune on column 1 alone.
  static const int cles[8][2] = {{3, 4}, {5, 6}, {7, 7}, {8, 8}, {10, 11}, {1, 1}, {0, 0}, {12, 12}};
  // With no criterion chosen the range stays on column 2, and sortKey then puts the rows back in
  // date order.
  int debut = 2, fin = 2;
  for (int i = 0; i < 8; ++i)
    if (Opt2[i].value()) {
      debut = cles[i][0];
      fin = cles[i][1];
    }
  listactes.setCol(debut);
  listactes.setColSel(fin);
  listactes.setSort(Grid::SortStringNoCaseAscending);
}

void Fliste::Btnfermer_Click() {
  Unload();
  // Undoes the Hide of Btnafficher_Click, if the entry window is still loaded.
  if (app().isLoaded<Fsaisie>()) app().form<Fsaisie>().Show();
}
