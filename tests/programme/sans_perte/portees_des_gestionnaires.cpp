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

// The person shown by the review window (its row only), or its act's row (the act's texts are reviewed there too).
Selection personne_montree(const Depart& d) {
  const QString ref = texte_de(d.app, typeid(Fmisajou), "Ref").trimmed();
  if (ref.isEmpty()) return {};
  return {false, {}, {}, {ref}};
}
Selection acte_montre(const Depart& d) {
  const QString ref = texte_de(d.app, typeid(Fmisajou), "Ref").trimmed();
  if (ref.isEmpty()) return {};
  return {false, {}, {ref.left(15)}, {}};
}

// The review window's "Valider": the person shown, each of its 25 columns to what its box shows (a code as a
// number, the death mark "N" for an empty box); its act's comment, notes and notary, each to its box. `libres`:
// the person's columns the button itself fills before it saves (any value).
std::vector<Portee> valider_revue(std::set<QString> libres = {}) {
  static const std::map<QString, const char*> personne = {{"qualite", "Qualite"},
                                                          {"nom", "Nom"},
                                                          {"prenom", "Prenom"},
                                                          {"prenom1", "Prenom1"},
                                                          {"prenom2", "Prenom2"},
                                                          {"surnom", "Surnom"},
                                                          {"sexe", "Sexe"},
                                                          {"age", "Age"},
                                                          {"majeur", "Majeur"},
                                                          {"defunt", "Defunt"},
                                                          {"metier", "codeMetier"},
                                                          {"parente", "codeParente"},
                                                          {"domicile", "codelieudom"},
                                                          {"datenais", "datenais"},
                                                          {"datedeces", "datedeces"},
                                                          {"lieunais", "Codelieunais"},
                                                          {"lieudeces", "codelieudcd"},
                                                          {"origine", "Codelieuori"},
                                                          {"libredom", "Libredom"},
                                                          {"librenais", "Librenais"},
                                                          {"libredcd", "libredcd"},
                                                          {"libreori", "libreori"},
                                                          {"comment", "Comindiv"},
                                                          {"veuvage", "Veuf"},
                                                          {"signatures", "Signe"}};
  static const std::map<QString, const char*> acte = {
      {"comment", "Comment"}, {"notes", "Notes"}, {"notaire", "Notaire"}};
  static const std::set<QString> codes = {"metier", "parente", "domicile", "lieunais", "lieudeces", "origine"};
  const auto boites = [](const std::map<QString, const char*>& colonnes, std::set<QString> libres) {
    return [&colonnes, libres](Application& app) -> Valeur {
      std::map<QString, QString> vu;
      for (const auto& [c, boite] : colonnes) vu[c] = texte_de(app, typeid(Fmisajou), boite);
      return [vu, libres](const QString& c, const QString&, const QString& apres) {
        if (libres.count(c)) return true;
        const auto v = vu.find(c);
        if (v == vu.end()) return false;
        if (codes.count(c)) return apres.toLongLong() == v->second.trimmed().toLongLong();
        if (c == QLatin1String("defunt") && v->second.isEmpty()) return apres == QLatin1String("N");
        return apres == v->second || (vide(apres) && v->second.isEmpty());
      };
    };
  };
  std::set<QString> colonnes_p, colonnes_a;
  for (const auto& [c, b] : personne) colonnes_p.insert(c);
  for (const auto& [c, b] : acte) colonnes_a.insert(c);
  return {
      Portee{
          QStringLiteral("bdd/releves.mdb"), personne_montree, colonnes_p, false, false, {}, boites(personne, libres)},
      Portee{QStringLiteral("bdd/releves.mdb"), acte_montre, colonnes_a, false, false, {}, boites(acte, {})}};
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

// With the file's other tables `tables` ("*": every one).
Portee avec(Portee p, std::set<QString> tables) {
  p.tables = std::move(tables);
  return p;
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
// the value of the box `source`; once it is over, no person bears the old value (when there was one to replace by
// another).
Portee remplacement(const QString& colonne, const char* source) {
  Portee p{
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
  p.controle = [colonne, source](Application& app) -> std::function<QStringList(const Etat&, const Etat&)> {
    const QString ancien = texte_de(app, typeid(Fmisajou), "Listeverif");
    const QString nouveau = texte_de(app, typeid(Fmisajou), source);
    if (ancien.isEmpty() || nouveau.isEmpty() || ancien == nouveau) return nullptr;
    return [colonne, ancien](const Etat&, const Etat& apres) {
      QStringList r;
      if (const auto b = apres.find(kReleves); b != apres.end())
        for (const auto& [ref, p] : b->second.personnes)
          if (valeur(p, colonne) == ancien)
            r << kReleves + QStringLiteral(": person ") + ref + QStringLiteral(" still bears ") + colonne +
                     QStringLiteral(" '") + ancien + QLatin1Char('\'');
      return r;
    };
  };
  return p;
}

// Acts brought whole from their source.
Portee entiers(Portee p) {
  p.entier = true;
  return p;
}

// A backup: that one file of sauve/ (named as the window stands before the gesture) written over, its working
// tables with it.
std::vector<Portee> sauvegarde(std::function<QString(const Depart&)> nom) {
  std::vector<Portee> r;
  for (const QString& suffixe : {QString(), QStringLiteral("#travail")}) {
    Portee p = toutes(QStringLiteral("sauve/") + suffixe, {}, true);
    // The file copied whole: every table, every act as it was.
    if (suffixe.isEmpty()) p = avec(entiers(p), {"*"});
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

// A text as the removal of quotes leaves it: ";" a comma, a line break a blank, no double quote.
QString sans_guillemets(QString v) {
  return v.replace(QLatin1Char(';'), QLatin1Char(','))
      .replace(QLatin1Char('\r'), QLatin1Char(' '))
      .replace(QLatin1Char('\n'), QLatin1Char(' '))
      .remove(QLatin1Char('"'));
}

// "Moulinettes diverses": the titles leave the first names for the qualité, the first names formatted (or the
// following ones shifted in place of a title), the qualité and the person's comment written out, the surname and
// the comment trimmed, an empty event commune filled, the words "paroisse" and "commune" set by the date, the
// republican dates written as Gregorian, the acts renumbered (moved under their new key, whole), then the quotes
// removed from every text.
Valeur divers() {
  static const QStringList titres = {"sr",         "sieur", "dame",     "delle",        "dlle.",   "dlle", "demoiselle",
                                     "damoiselle", "mr",    "m.",       "monsieur",     "messire", "ms",   "mre",
                                     "mme",        "melle", "mlle",     "mademoiselle", "maître",  "m°",   "me.",
                                     "maitre",     "sgr",   "seigneur", "autre"};
  return [](const QString& c, const QString& avant, const QString& apres) {
    const QString net = sans_guillemets(avant);
    if (apres == net) return true;
    if (c == QLatin1String("prenom"))
      return (vide(avant) && apres == QLatin1String("...")) ||
             (!apres.trimmed().isEmpty() && net.toLower().contains(apres.trimmed().toLower())) ||
             titres.contains(avant.trimmed().toLower());
    if (c == QLatin1String("prenom1") || c == QLatin1String("prenom2") || c == QLatin1String("qualite") ||
        c == QLatin1String("datenais") || c == QLatin1String("datedeces"))
      return true;
    if (c == QLatin1String("nom"))
      return apres ==
             QString(net).replace(QChar(0xc9), QLatin1Char('E')).replace(QChar(0xc8), QLatin1Char('E')).trimmed();
    if (c == QLatin1String("lieueven")) return vide(avant);
    static const QStringList mots = {"libredom", "librenais", "libredcd", "libreori", "notes", "comment"};
    if (mots.contains(c)) {
      // The person's comment trimmed, its titles written out: never emptied.
      if (c == QLatin1String("comment") && (apres == net.trimmed() || (!vide(apres) && apres.trimmed() == apres)))
        return true;
      const auto paroisse = [](QString t) {
        return t.replace(QLatin1String("commune"), QLatin1String("paroisse"), Qt::CaseInsensitive);
      };
      return paroisse(apres) == paroisse(net);
    }
    return false;
  };
}

// A handler ("Window.handler"; "Window.*": every handler of the window without a line of its own) and its scopes.
struct Geste {
  QString gestionnaire;
  std::vector<Portee> portees;
  QString parcours = {};  // the line holds only for the openings of the window whose name holds this
};

std::vector<Geste> gestes() {
  const std::vector<Portee> restaure = {avec(entiers(remplacees(toutes(kReleves, {}, true))), {"*"}),
                                        toutes(kReleves + QStringLiteral("#travail"), {}, true)};
  std::vector<Portee> change_de_commune = restaure;
  for (const Portee& p : sauvegarde(sauvegarde_de_la_commune)) change_de_commune.push_back(p);
  const std::set<QString> prenoms = {"prenom", "prenom1", "prenom2"};
  const auto rogne = [](const QString&, const QString& avant, const QString& apres) {
    return apres == avant.trimmed();
  };
  return {
      // ---- The entry window and what puts an act in it: the act shown and the working tables' act.
      // The last witnesses and the last type of act are remembered for the next act.
      {"Fsaisie.*",
       [] {
         std::vector<Portee> t = travail();
         t[0].tables = {"dertem", "technique"};
         return t;
       }()},
      // The texts of the observations, added, rewritten, deleted.
      {"Fmajtext.Btnvalider_Click", {avec(toutes(kReleves, kAucune), {"texteobs"})}},
      {"Fmajtext.Btnsupprimer_Click", {avec(toutes(kReleves, kAucune), {"texteobs"})}},
      // The assistance ticked or not, remembered.
      {"Fmenu.Cassist_Click", {avec(toutes(kReleves, kAucune), {"technique"})}},
      // The compaction first copies the base whole to a backup of the day.
      {"Fmenu.Btncompact_Click", {avec(entiers(toutes(QStringLiteral("sauve/*"), kAucune)), {"*"})}},
      {"Fmisajou.Btnaffiche_Click", travail()},
      {"Fapercu.Btnvoiracte_Click", travail()},
      // The first name chosen, added to the list of first names when it lacks it.
      {"Fapercu.Nverif_DblClick",
       [] {
         std::vector<Portee> t = travail();
         t[0].tables = {"prenom"};
         return t;
       }()},
      // ---- The review window: the person shown (its act's row for the act's texts); the replacements, the
      // persons bearing the value picked, in the button's column, which takes the value typed.
      {"Fmisajou.Btnvalider_Click", valider_revue()},
      {"Fmisajou.Btnldomcom_Click", valider_revue({"libredom", "comment"})},
      {"Fmisajou.Btnlnaiscom_Click", valider_revue({"librenais", "comment"})},
      {"Fmisajou.Btnldcdcom_Click", valider_revue({"libredcd", "comment"})},
      {"Fmisajou.Btnloricom_Click", valider_revue({"libreori", "comment"})},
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
      // A first name found right: added to the list of first names.
      {"Fapercu.Btnvalides_Click", {avec(toutes(kReleves, kAucune), {"prenom"})}},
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
      {"Fcorrect.Btndivers_Click", {toutes(kReleves, {}, true, divers())}},
      // Retyped: the acts and their persons go to other keys, their type and their roles follow.
      {"Fcorrect.Btnchange_Click", {toutes(kReleves, {"typeacte", "numero", "typindiv"}, true)}},
      // Moved whole to the mutual-help bases.
      {"Fcorrect.Btn87000_Click",
       {toutes(kReleves, kAucune, true), entiers(toutes(QStringLiteral("bdd/87000.mdb"), kAucune))}},
      {"Fcorrect.Btn19000_Click",
       {toutes(kReleves, kAucune, true), entiers(toutes(QStringLiteral("bdd/19000.mdb"), kAucune))}},
      // ---- The administration window.
      // The base emptied: its acts, its transcribers, its last witnesses.
      {"Fmanip.Btnvider_Click",
       {avec(toutes(kReleves, {}, true), {"releveurs", "dertem"}), toutes(QStringLiteral("export/*"), {}, true)}},
      {"Fmanip.Btnbasemere_Click",
       {avec(toutes(kReleves, {}, true), {"releveurs", "dertem"}),
        avec(toutes(QStringLiteral("export/*"), {}, true), {"*"})}},
      // The files waiting in import are consumed.
      {"Fmanip.Btnimportint_Click", {entiers(remplacees(toutes(kReleves, {}, true))), toutes(kImport, {}, true)}},
      // The commune goes to the general base, whole or in part, and leaves the local base.
      {"Fmanip.Btnremplacer_Click",
       {avec(entiers(remplacees(selon(kGenerale, communes_locales, {}, true))), {"releveurs"}),
        selon(kReleves, communes_locales, kAucune, true)}},
      {"Fmanip.Btnrempart_Click",
       {entiers(remplacees(selon(kGenerale, communes_locales, {}, true))),
        selon(kReleves, communes_locales, kAucune, true)}},
      {"Fmanip.Btnajout_Click", {entiers(remplacees(selon(kGenerale, communes_locales, {})))}},
      {"Fmanip.Btnremplactes_Click",
       {entiers(remplacees(selon(kGenerale, communes_locales, {}, true))),
        selon(kReleves, communes_locales, kAucune, true)}},
      {"Fmanip.Btnajoutactes_Click",
       {entiers(remplacees(selon(kGenerale, communes_locales, {}, true))),
        selon(kReleves, communes_locales, kAucune, true)}},
      {"Fmanip.Btnextraire_Click", {entiers(remplacees(toutes(kReleves, {}, true)))}},
      {"Fmanip.Btnextractpartiel_Click", {entiers(remplacees(toutes(kReleves, {}, true)))}},
      {"Fmanip.Bntajoutcat_Click", {entiers(remplacees(toutes(kReleves, {}, true)))}},
      {"Fmanip.Btnvalidbig_Click", {toutes(kReleves, {"actif"})}},
      {"Fmanip.Btneffacerbig_Click", {toutes(kReleves, {"actif"})}},
      {"Fmanip.Btnintegrite_Click", {toutes(kReleves, {"nom"})}},
      {"Fmanip.Btnphotos_Click", {toutes(kReleves, {"photo"})}},
      {"Fmanip.Btnrecon_Click", {toutes(kReleves, {"photo"})}},
      {"Fmanip.Btncreer_Click", {toutes(kReleves, {"releveurs"})}},
      {"Fmanip.actesrel_Click", {toutes(kReleves, {"releveurs"})}},
      // ---- The mutual-help window: the act picked moves between the local base and the mutual-help base, or
      // goes.
      {"Fentraide.btnbcbe_Click",
       {selon(
            kReleves, [](const Depart& d) { return acte_de_ligne(d, "Listencours"); }, kAucune, true),
        entiers(toutes(QStringLiteral("bdd/*"), kAucune))}},
      {"Fentraide.btnbebc_Click",
       {entiers(selon(
           QStringLiteral("bdd/*"), [](const Depart& d) { return acte_de_ligne(d, "Listentraide"); }, kAucune, true))}},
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
