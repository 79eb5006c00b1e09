// The scope of each handler, beside its name: what it may write.
#include <QStringList>

#include "administration/fentraide.h"
#include "controles/fapercu.h"
#include "demarrage/domaine.h"
#include "demarrage/frestaur.h"
#include "demarrage/module.h"
#include "demarrage/tables_actes.h"
#include "programme/sans_perte/portees.h"
#include "revision/fmisajou.h"

namespace sans_perte {
namespace {

// The text a control of a loaded window shows (a list: its current line); empty when absent.
QString texte_de(Application& app, std::type_index fenetre, const char* controle) {
  Form* f = app.loadedByType(fenetre);
  Control* c = f ? f->find(QString::fromLatin1(controle)) : nullptr;
  if (auto* t = dynamic_cast<TextBox*>(c)) return t->text();
  if (auto* l = dynamic_cast<ComboBox*>(c)) return l->text();
  if (auto* l = dynamic_cast<ListControl*>(c)) return l->listIndex() < 0 ? QString() : l->list(l->listIndex());
  return {};
}

// The person shown by the review window, and its act's row (the act's texts are reviewed there too).
Selection personne_montree(const Depart& d) {
  const QString ref = texte_de(d.app, typeid(Fmisajou), "Ref").trimmed();
  if (ref.isEmpty()) return {};
  return {false, {}, {ref.left(15)}, {ref}};
}

// The persons of the local base whose `colonnes` hold `v` (as the engine compares: without regard to case).
Selection porteurs(const Depart& d, const QString& v, const QStringList& colonnes) {
  Selection s;
  const auto b = d.etat.find(QStringLiteral("bdd/releves.mdb"));
  if (b == d.etat.end() || v.isEmpty()) return s;
  for (const auto& [ref, p] : b->second.personnes)
    for (const QString& c : colonnes)
      if (valeur(p, c).compare(v, Qt::CaseInsensitive) == 0) s.personnes.insert(ref);
  for (const auto& [clef, a] : b->second.actes)
    for (const QString& c : colonnes)
      if (valeur(a, c).compare(v, Qt::CaseInsensitive) == 0) s.rangs.insert(clef);
  return s;
}

// The acts of a list line that begins with their type, year and number (the mutual-help window's lists).
Selection acte_de_ligne(const Depart& d, const char* liste) {
  Selection s;
  const QString ligne = texte_de(d.app, typeid(Fentraide), liste).left(9);
  if (ligne.size() < 9) return s;
  for (const auto& [base, b] : d.etat)
    for (const auto& [clef, a] : b.actes)
      if (clef.mid(6, 9) == ligne) s.actes.insert(clef);
  return s;
}

// The acts of the local base's communes, in every base (the administration window's whole-commune work).
Selection communes_locales(const Depart& d) {
  Selection s;
  std::set<QString> prefixes;
  if (const auto b = d.etat.find(QStringLiteral("bdd/releves.mdb")); b != d.etat.end())
    for (const auto& [clef, a] : b->second.actes) prefixes.insert(clef.left(6));
  for (const auto& [base, b] : d.etat)
    for (const auto& [clef, a] : b.actes)
      if (prefixes.count(clef.left(6))) s.actes.insert(clef);
  return s;
}

// No column may change: rows only go.
const std::set<QString> kAucune = {QStringLiteral("<aucune>")};

const QString kReleves = QStringLiteral("bdd/releves.mdb");
const QString kGenerale = QStringLiteral("bdd-gen/*");

// Every act of the base, in `colonnes` (none: every one), each value as `valeur` allows (none: any).
Portee toutes(const QString& base, std::set<QString> colonnes, bool retire = false, Valeur valeur = {}) {
  return Portee{base, {}, std::move(colonnes), retire, false, std::move(valeur)};
}

// The acts `clefs` picks, in `colonnes`.
Portee selon(const QString& base, std::function<Selection(const Depart&)> clefs, std::set<QString> colonnes,
             bool retire = false) {
  return Portee{base, std::move(clefs), std::move(colonnes), retire, false, {}};
}

// A replacement: the versions it replaces are lost unless a file keeps them.
Portee remplacees(Portee p) {
  p.remplace = true;
  return p;
}

// The act of the working tables, stored in the local base or taken back from it: the entry window's.
std::vector<Portee> travail() {
  return {{kReleves, actes_en_travail, {}, true, true},
          {kReleves + QStringLiteral("#travail"), actes_en_travail, {}, true, true}};
}

// The review window's replacement: the persons bearing the value picked, in the button's column, which takes
// the value of the box `source`.
Portee remplacement(const QString& colonne, const char* source) {
  return Portee{
      kReleves,
      [colonne](const Depart& d) { return porteurs(d, texte_de(d.app, typeid(Fmisajou), "Listeverif"), {colonne}); },
      {colonne},
      false,
      false,
      {},
      [source](Application& app) {
        const QString nouveau = texte_de(app, typeid(Fmisajou), source);
        return [nouveau](const QString&, const QString&, const QString& apres) { return apres == nouveau; };
      }};
}

// A backup: that one file of sauve/ (named as the window stands before the gesture) written over, its working
// tables with it.
std::vector<Portee> sauvegarde(std::function<QString(const Depart&)> nom) {
  std::vector<Portee> r;
  for (const QString& suffixe : {QString(), QStringLiteral("#travail")}) {
    Portee p = toutes(QStringLiteral("sauve/") + suffixe, {}, true);
    p.base_vue = [nom, suffixe](const Depart& d) { return QStringLiteral("sauve/") + nom(d) + suffixe; };
    r.push_back(p);
  }
  return r;
}

// "Sauvegarde": the file named in the box, ".mdb" added as the window adds it.
QString fichier_choisi(const Depart& d) {
  const QString nom = texte_de(d.app, typeid(Frestaur), "ficsel");
  return QString(nom).remove(QLatin1Char(' ')).size() <= 4 || !nom.toLower().endsWith(QLatin1String(".mdb"))
             ? nom + QStringLiteral(".mdb")
             : nom;
}

// "Changer de commune": the backup of the commune of the local base's first act.
QString sauvegarde_de_la_commune(const Depart& d) {
  ModulePartage& m = d.app.service<ModulePartage>();
  const auto premier = m.base_ouverte() ? demarrage::premier_acte(*m.base_en_cours) : std::nullopt;
  return premier ? QStringLiteral("LO") + domaine::CleActe{premier->clef}.commune() + QStringLiteral(".mdb")
                 : QStringLiteral("<aucune>");
}

// A handler ("Window.handler"; "Window.*": every handler of the window without a line of its own) and its scopes.
struct Geste {
  QString gestionnaire;
  std::vector<Portee> portees;
  QString parcours = {};  // the line holds only for the openings of the window whose name holds this
};

std::vector<Geste> gestes() {
  const std::vector<Portee> restaure = {remplacees(toutes(kReleves, {}, true)),
                                        toutes(kReleves + QStringLiteral("#travail"), {}, true)};
  std::vector<Portee> change_de_commune = restaure;
  for (const Portee& p : sauvegarde(sauvegarde_de_la_commune)) change_de_commune.push_back(p);
  const std::set<QString> prenoms = {"prenom", "prenom1", "prenom2"};
  const auto rogne = [](const QString&, const QString& avant, const QString& apres) {
    return apres == avant.trimmed();
  };
  return {
      // ---- The entry window and what puts an act in it: the act shown and the working tables' act.
      {"Fsaisie.*", travail()},
      {"Fmisajou.Btnaffiche_Click", travail()},
      {"Fapercu.Btnvoiracte_Click", travail()},
      {"Fapercu.Nverif_DblClick", travail()},
      // ---- The review window: the person shown (its act's row for the act's texts); the replacements, the
      // persons bearing the value picked, in the button's column, which takes the value typed.
      {"Fmisajou.Btnvalider_Click", {selon(kReleves, personne_montree, {})}},
      {"Fmisajou.Btnldomcom_Click", {selon(kReleves, personne_montree, {})}},
      {"Fmisajou.Btnlnaiscom_Click", {selon(kReleves, personne_montree, {})}},
      {"Fmisajou.Btnldcdcom_Click", {selon(kReleves, personne_montree, {})}},
      {"Fmisajou.Btnloricom_Click", {selon(kReleves, personne_montree, {})}},
      {"Fmisajou.Btnrplcom_Click", {remplacement("comment", "Copycomment")}},
      {"Fmisajou.Btnrplld_Click", {remplacement("libredom", "copylibredom")}},
      {"Fmisajou.Btnrplln_Click", {remplacement("librenais", "copylibrenais")}},
      {"Fmisajou.Btnrpldc_Click", {remplacement("libredcd", "copylibredcd")}},
      {"Fmisajou.Btnrpllo_Click", {remplacement("libreori", "copylibreori")}},
      {"Fmisajou.Btnrplqual_Click", {remplacement("qualite", "copyqualite")}},
      {"Fmisajou.Btnrplsurn_Click", {remplacement("surnom", "copysurnom")}},
      {"Fmisajou.Btnrplnom_Click", {remplacement("nom", "Rplnom")}},
      // A word replaced in every text of every person.
      {"Fmisajou.Btnrempmot_Click",
       {Portee{kReleves,
               {},
               {},
               false,
               false,
               {},
               [](Application& app) {
                 const QString ancien = texte_de(app, typeid(Fmisajou), "Arpl");
                 const QString nouveau = texte_de(app, typeid(Fmisajou), "Par");
                 return [ancien, nouveau](const QString& c, const QString& avant, const QString& apres) {
                   return c != QLatin1String("ref") && c != QLatin1String("codacte") &&
                          QString(avant).replace(ancien, nouveau, Qt::CaseInsensitive) == apres;
                 };
               }}}},
      // ---- The check window: a first name corrected where it is borne, split in two, or trimmed.
      {"Fapercu.Btnmodifier_Click",
       {Portee{kReleves,
               [](const Depart& d) {
                 return porteurs(d, texte_de(d.app, typeid(Fapercu), "Nverif"),
                                 {QStringLiteral("prenom"), QStringLiteral("prenom1"), QStringLiteral("prenom2")});
               },
               prenoms,
               false,
               false,
               {},
               [](Application& app) {
                 const QString nouveau = texte_de(app, typeid(Fapercu), "Nbons");
                 return [nouveau](const QString&, const QString&, const QString& apres) { return apres == nouveau; };
               }}}},
      // Split: a first name keeps its first word, the rest goes to the next column only where that was empty.
      {"Fapercu.Btndedoubler_Click",
       {toutes(kReleves, prenoms, false,
               [](const QString& c, const QString& avant, const QString& apres) {
                 const bool coupe = !apres.isEmpty() && avant.trimmed().startsWith(apres + QLatin1Char(' '));
                 if (c == QLatin1String("prenom")) return coupe;
                 if (c == QLatin1String("prenom2")) return vide(avant);
                 return vide(avant) || coupe;
               })}},
      {"Fcorrect.Btnprenom_Click", {toutes(kReleves, {"nom", "prenom", "prenom1", "prenom2"}, false, rogne)}},
      // ---- The correction window's passes, each on its columns.
      {"Fcorrect.Btnmajuscules_Click",
       {toutes(kReleves, {"nom"}, false,
               [](const QString&, const QString& avant, const QString& apres) { return apres == avant.toUpper(); })}},
      {"Fcorrect.Btnmajages_Click", {toutes(kReleves, {"age"})}},
      {"Fcorrect.Btnveuvage_Click", {toutes(kReleves, {"veuvage", "comment"})}},
      {"Fcorrect.Btndivers_Click",
       {toutes(kReleves, {"lieueven"}, false,
               [](const QString&, const QString& avant, const QString&) { return vide(avant); })}},
      // Retyped: the acts and their persons go to other keys, their type and their roles follow.
      {"Fcorrect.Btnchange_Click", {toutes(kReleves, {"typeacte", "numero", "typindiv"}, true)}},
      // Moved whole to the mutual-help bases.
      {"Fcorrect.Btn87000_Click", {toutes(kReleves, kAucune, true), toutes(QStringLiteral("bdd/87000.mdb"), kAucune)}},
      {"Fcorrect.Btn19000_Click", {toutes(kReleves, kAucune, true), toutes(QStringLiteral("bdd/19000.mdb"), kAucune)}},
      // ---- The administration window.
      {"Fmanip.Btnvider_Click", {toutes(kReleves, {}, true), toutes(QStringLiteral("export/*"), {}, true)}},
      {"Fmanip.Btnbasemere_Click", {toutes(kReleves, {}, true), toutes(QStringLiteral("export/*"), {}, true)}},
      // The files waiting in import are consumed.
      {"Fmanip.Btnimportint_Click", {remplacees(toutes(kReleves, {}, true)), toutes(kImport, {}, true)}},
      // The commune goes to the general base, whole or in part, and leaves the local base.
      {"Fmanip.Btnremplacer_Click",
       {remplacees(selon(kGenerale, communes_locales, {}, true)), selon(kReleves, communes_locales, kAucune, true)}},
      {"Fmanip.Btnrempart_Click",
       {remplacees(selon(kGenerale, communes_locales, {}, true)), selon(kReleves, communes_locales, kAucune, true)}},
      {"Fmanip.Btnajout_Click", {remplacees(selon(kGenerale, communes_locales, {}))}},
      {"Fmanip.Btnremplactes_Click",
       {remplacees(selon(kGenerale, communes_locales, {}, true)), selon(kReleves, communes_locales, kAucune, true)}},
      {"Fmanip.Btnajoutactes_Click",
       {remplacees(selon(kGenerale, communes_locales, {}, true)), selon(kReleves, communes_locales, kAucune, true)}},
      {"Fmanip.Btnextraire_Click", {remplacees(toutes(kReleves, {}, true))}},
      {"Fmanip.Btnextractpartiel_Click", {remplacees(toutes(kReleves, {}, true))}},
      {"Fmanip.Bntajoutcat_Click", {remplacees(toutes(kReleves, {}, true))}},
      {"Fmanip.Btnvalidbig_Click", {toutes(kReleves, {"actif"})}},
      {"Fmanip.Btneffacerbig_Click", {toutes(kReleves, {"actif"})}},
      {"Fmanip.Btnintegrite_Click", {toutes(kReleves, {"nom"})}},
      {"Fmanip.btnconcatcom_Click", {toutes(kReleves, {"comment", "notes"})}},
      {"Fmanip.Btnphotos_Click", {toutes(kReleves, {"photo"})}},
      {"Fmanip.Btnrecon_Click", {toutes(kReleves, {"photo"})}},
      {"Fmanip.Btncreer_Click", {toutes(kReleves, {"releveurs"})}},
      {"Fmanip.actesrel_Click", {toutes(kReleves, {"releveurs"})}},
      // ---- The mutual-help window: the act picked moves between the local base and the mutual-help base, or
      // goes.
      {"Fentraide.btnbcbe_Click",
       {selon(
            kReleves, [](const Depart& d) { return acte_de_ligne(d, "Listencours"); }, kAucune, true),
        toutes(QStringLiteral("bdd/*"), kAucune)}},
      {"Fentraide.btnbebc_Click",
       {selon(
           QStringLiteral("bdd/*"), [](const Depart& d) { return acte_de_ligne(d, "Listentraide"); }, kAucune, true)}},
      {"Fentraide.Btnsupent_Click",
       {selon(
           QStringLiteral("bdd/*"), [](const Depart& d) { return acte_de_ligne(d, "Listentraide"); }, kAucune, true)}},
      // ---- Backups: a restore or a change of commune replaces the local base, and a change of commune first
      // saves it over its commune's backup.
      {"Frestaur.Btnouvrir_Click", sauvegarde(fichier_choisi), "Sauvegarde"},
      {"Frestaur.Btnouvrir_Click", change_de_commune, "Changer"},
      {"Frestaur.Btnouvrir_Click", restaure},
  };
}

}  // namespace

std::vector<Portee> portee(const QString& parcours, const QString& geste) {
  static const std::vector<Geste> table = gestes();
  const QString fenetre = geste.section(QLatin1Char('.'), 0, 0) + QStringLiteral(".*");
  for (const QString& nom : {geste, fenetre})
    for (const Geste& g : table)
      if (g.gestionnaire == nom && (g.parcours.isEmpty() || parcours.contains(g.parcours))) return g.portees;
  return {};
}

}  // namespace sans_perte
