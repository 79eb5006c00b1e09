// The scope of each handler, beside its name: what it may write.
#include <QDate>
#include <QDir>
#include <QStringList>
#include <array>

#include "administration/fentraide.h"
#include "controles/fapercu.h"
#include "demarrage/domaine.h"
#include "demarrage/frestaur.h"
#include "demarrage/module.h"
#include "demarrage/tables_actes.h"
#include "programme/sans_perte/portees.h"
#include "programme/sans_perte/releve.h"
#include "revision/fmisajou.h"
#include "saisie/fmajtext.h"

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
Portee avec(Portee p, std::map<QString, EcritTable> tables) {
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
    if (suffixe.isEmpty()) p = avec(entiers(p), {{"*", tout()}});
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
  return [](const QString& c, const QString& avant, const QString& apres) {
    const QString net = sans_guillemets(avant);
    if (apres == net) return true;
    // The first names as their rules leave them: judged whole by prenoms_faux.
    if (c == QLatin1String("prenom") || c == QLatin1String("prenom1") || c == QLatin1String("prenom2") ||
        c == QLatin1String("qualite") || c == QLatin1String("datenais") || c == QLatin1String("datedeces"))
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

// The rows of a table whose column `colonne` holds one of `valeurs` (compared as the engine's keys: without regard
// to case).
std::function<bool(const Ligne&)> ou(const QString& colonne, const QStringList& valeurs) {
  return [colonne, valeurs](const Ligne& l) { return valeurs.contains(valeur(l, colonne), Qt::CaseInsensitive); };
}

// The communes of the local base's acts.
QStringList communes_de_la_base(const Depart& d) {
  std::set<QString> c;
  if (const auto b = d.etat.find(kReleves); b != d.etat.end())
    for (const auto& [clef, a] : b->second.actes) c.insert(clef.left(5));
  return QStringList(c.begin(), c.end());
}

// The type an act takes from its date: burials and baptisms dated after 22/09/1792 become deaths and births,
// deaths and births dated before 23/09/1792 burials and baptisms; any other act keeps its own.
QString type_selon_date(const QString& type, const QString& date) {
  const QDate d = QDate::fromString(date, QStringLiteral("dd/MM/yyyy"));
  if (!d.isValid()) return type;
  const bool apres = d > QDate(1792, 9, 22);
  if (type == QLatin1String("S") && apres) return QStringLiteral("D");
  if (type == QLatin1String("D") && !apres) return QStringLiteral("S");
  if (type == QLatin1String("N") && !apres) return QStringLiteral("B");
  if (type == QLatin1String("B") && apres) return QStringLiteral("N");
  return type;
}

// The acts of the local base whose type their date contradicts, and every witness (renumbered at the end).
Selection a_retyper(const Depart& d) {
  Selection s;
  const auto b = d.etat.find(kReleves);
  if (b == d.etat.end()) return s;
  for (const auto& [clef, a] : b->second.actes)
    if (type_selon_date(valeur(a, "typeacte"), valeur(a, "dateacte")) != valeur(a, "typeacte")) s.actes.insert(clef);
  for (const auto& [ref, p] : b->second.personnes)
    if (const int r = valeur(p, "typindiv").toInt(); r >= 12 && r <= 31) s.personnes.insert(ref);
  return s;
}

// The retyping: each act whose type its date contradicts goes under a key of its new type (same commune and year),
// with the same date; no other act comes; none is left of a type its date contradicts.
QStringList retypes_faux(const Etat& avant, const Etat& apres) {
  QStringList r;
  const auto a = avant.find(kReleves), n = apres.find(kReleves);
  if (a == avant.end() || n == apres.end()) return r;
  std::vector<QString> venus;
  for (const auto& [clef, x] : n->second.actes)
    if (!a->second.actes.count(clef)) venus.push_back(clef);
  for (const auto& [clef, x] : a->second.actes) {
    const QString type = type_selon_date(valeur(x, "typeacte"), valeur(x, "dateacte"));
    if (type == valeur(x, "typeacte")) continue;
    const auto v = std::find_if(venus.begin(), venus.end(), [&](const QString& k) {
      const Ligne& y = n->second.actes.at(k);
      return k.left(6) == clef.left(6) && k.mid(6, 5) == type + clef.mid(7, 4) && valeur(y, "typeacte") == type &&
             valeur(y, "dateacte") == valeur(x, "dateacte");
    });
    if (v == venus.end())
      r << kReleves + QStringLiteral(": act ") + clef + QStringLiteral(" not retyped to ") + type;
    else
      venus.erase(v);
  }
  for (const QString& k : venus) r << kReleves + QStringLiteral(": act ") + k + QStringLiteral(" came retyping none");
  for (const auto& [clef, x] : n->second.actes)
    if (type_selon_date(valeur(x, "typeacte"), valeur(x, "dateacte")) != valeur(x, "typeacte"))
      r << kReleves + QStringLiteral(": act ") + clef + QStringLiteral(" left of a type its date contradicts");
  return r;
}

// The persons of the local base (their rows only).
Selection personnes_locales(const Depart& d) {
  Selection s;
  if (const auto b = d.etat.find(kReleves); b != d.etat.end())
    for (const auto& [ref, p] : b->second.personnes) s.personnes.insert(ref);
  return s;
}

// A text as the engine's ordinary equality sees it: without regard to the case of the ASCII letters.
QString sans_casse(const QString& t) {
  QString r = t;
  for (QChar& c : r)
    if (c.unicode() < 128) c = c.toLower();
  return r;
}

// "Veuvages Décès": the comments equal to one text emptied, only where their act has a deceased (role 4), whose
// widowhood takes one value typed; every person of such an act bearing that comment has it emptied.
QStringList veuvages_faux(const Etat& avant, const Etat& apres) {
  QStringList r;
  const auto a = avant.find(kReleves), n = apres.find(kReleves);
  if (a == avant.end() || n == apres.end()) return r;
  const auto& pa = a->second.personnes;
  const auto& pn = n->second.personnes;
  const auto defunt = [&](const Ligne& p) { return pa.count(valeur(p, "codacte") + QLatin1Char('4')) != 0; };
  std::set<QString> textes, valeurs, actes;
  for (const auto& [ref, p] : pa) {
    const auto m = pn.find(ref);
    if (m == pn.end() || vide(valeur(p, "comment")) || !vide(valeur(m->second, "comment"))) continue;
    textes.insert(sans_casse(valeur(p, "comment")));
    actes.insert(valeur(p, "codacte"));
    if (!defunt(p)) r << kReleves + QStringLiteral(": person ") + ref + QStringLiteral(" comment emptied, no deceased");
  }
  if (textes.size() > 1) r << kReleves + QStringLiteral(": comments of several texts emptied");
  for (const auto& [ref, p] : pa) {
    const auto m = pn.find(ref);
    if (m == pn.end()) continue;
    if (valeur(p, "veuvage") != valeur(m->second, "veuvage")) {
      valeurs.insert(valeur(m->second, "veuvage"));
      if (ref != valeur(p, "codacte") + QLatin1Char('4') || !actes.count(valeur(p, "codacte")))
        r << kReleves + QStringLiteral(": person ") + ref + QStringLiteral(" widowhood written, not the deceased ") +
                 QStringLiteral("of an act whose comment went");
    }
    if (textes.size() == 1 && defunt(p) && sans_casse(valeur(p, "comment")) == *textes.begin() &&
        !vide(valeur(m->second, "comment")))
      r << kReleves + QStringLiteral(": person ") + ref + QStringLiteral(" still bears comment '") +
               valeur(m->second, "comment") + QLatin1Char('\'');
  }
  if (valeurs.size() > 1) r << kReleves + QStringLiteral(": widowhoods of several values written");
  return r;
}

// "Associer les photos": an act's photo numbers, of 1 to 5 digits, each written as one prefix (the same for all),
// the number on five digits and ".jpg"; other items dropped; an empty value or one already holding ".jpg" kept.
bool photo_associee(const QString& c, const QString& avant, const QString& apres) {
  if (c != QLatin1String("photo") || avant.trimmed().isEmpty() || vide(avant) ||
      avant.contains(QLatin1String(".jpg"), Qt::CaseInsensitive))
    return false;
  QStringList numeros;
  for (const QString& i : avant.split(QLatin1Char(','))) {
    const QString t = i.trimmed();
    bool chiffres = !t.isEmpty() && t.size() <= 5;
    for (const QChar x : t) chiffres = chiffres && x >= QLatin1Char('0') && x <= QLatin1Char('9');
    if (chiffres) numeros << t.rightJustified(5, QLatin1Char('0')) + QStringLiteral(".jpg");
  }
  if (numeros.isEmpty()) return apres.isEmpty();
  const QStringList items = apres.split(QLatin1Char(','));
  if (items.size() != numeros.size() || !items[0].endsWith(numeros[0])) return false;
  const QString prefixe = items[0].chopped(numeros[0].size());
  for (qsizetype i = 0; i < items.size(); ++i)
    if (items[i] != prefixe + numeros[i]) return false;
  return true;
}

// The persons of the local base whose first names "Moulinettes diverses" did not leave in their cleaned form.
QStringList prenoms_faux(const Etat& avant, const Etat& apres) {
  QStringList r;
  const auto a = avant.find(kReleves), n = apres.find(kReleves);
  if (a == avant.end() || n == apres.end()) return r;
  static const char* const colonnes[] = {"prenom", "prenom1", "prenom2"};
  for (const auto& [ref, p] : a->second.personnes) {
    const auto m = n->second.personnes.find(ref);
    if (m == n->second.personnes.end()) continue;
    std::array<QString, 3> avant_p, apres_p;
    for (size_t i = 0; i < 3; ++i) {
      avant_p[i] = valeur(p, colonnes[i]);
      apres_p[i] = valeur(m->second, colonnes[i]);
    }
    const std::array<QString, 3> net = prenoms_nets(avant_p);
    bool juste = true;
    for (size_t i = 0; i < 3; ++i) juste = juste && (net[i] == apres_p[i] || (vide(net[i]) && vide(apres_p[i])));
    if (!juste)
      r << kReleves + QStringLiteral(": person ") + ref + QStringLiteral(" first names '") +
               QStringList(avant_p.begin(), avant_p.end()).join(QLatin1Char('|')) + QStringLiteral("' -> '") +
               QStringList(apres_p.begin(), apres_p.end()).join(QLatin1Char('|')) +
               QStringLiteral("', not their cleaned form '") +
               QStringList(net.begin(), net.end()).join(QLatin1Char('|')) + QLatin1Char('\'');
  }
  return r;
}

// The text of the observations the window shows (by its code).
std::function<bool(const Ligne&)> texte_montre(const Depart& d) {
  const QString code = texte_de(d.app, typeid(Fmajtext), "code");
  return [code](const Ligne& l) { return !code.isEmpty() && valeur(l, "code").toLongLong() == code.toLongLong(); };
}

// The first name picked in the check window, added to the list of first names.
EcritTable prenom_choisi() {
  return {true, false, {}, [](const Depart& d) {
            return ou(QStringLiteral("prenom"), {texte_de(d.app, typeid(Fapercu), "Nverif")});
          }};
}

// The local base emptied: its transcribers go, its last witnesses are cleared.
std::map<QString, EcritTable> vidage() {
  return {{"releveurs", {false, true}}, {"dertem", {true, true, {"reft", "nom", "prenom"}}}};
}

// The general base's transcribers of the local base's communes, put in place of theirs.
std::map<QString, EcritTable> releveurs_de_la_commune() {
  return {{"releveurs",
           {true, true, {"*"}, [](const Depart& d) { return ou(QStringLiteral("commune"), communes_de_la_base(d)); }}}};
}

// What must hold once a pass is over, whatever the window shows.
std::function<std::function<QStringList(const Etat&, const Etat&)>(Application&)> apres_coup(
    QStringList (*f)(const Etat&, const Etat&)) {
  return [f](Application&) -> std::function<QStringList(const Etat&, const Etat&)> { return f; };
}

// A scope that must hold `f` once over.
Portee tenant(Portee p, QStringList (*f)(const Etat&, const Etat&)) {
  p.controle = apres_coup(f);
  return p;
}

// A handler ("Window.handler"; "Window.*": every handler of the window without a line of its own) and its scopes.
struct Geste {
  QString gestionnaire;
  std::vector<Portee> portees;
  QString parcours = {};  // the line holds only for the openings of the window whose name holds this
};

// A restore or a change of commune: once a file is put in place of the local base, it is the file picked
// (`fichier`, named as the window stands before the gesture), row for row but what the program's start-up writes.
std::vector<Portee> restauration(std::function<QString(Frestaur&)> fichier) {
  Portee p = avec(entiers(remplacees(toutes(kReleves, {}, true))), {{"*", tout()}});
  p.controle = [fichier](Application& app) -> std::function<QStringList(const Etat&, const Etat&)> {
    auto* f = static_cast<Frestaur*>(app.loadedByType(typeid(Frestaur)));
    if (!f || f->ficsel.text().isEmpty()) return nullptr;
    const QString dossier = app.service<ModulePartage>().dossier_programme;
    const QString source = QDir(dossier).relativeFilePath(fichier(*f));
    return [source, dossier, avant = identites(dossier)](const Etat& a, const Etat& n) {
      const Identites apres = identites(dossier);
      const auto x = avant.find(kReleves), y = apres.find(kReleves);
      if (x != avant.end() && y != apres.end() && x->second == y->second) return QStringList();
      return copie_differente(a, source, n, kReleves, true);
    };
  };
  return {p, toutes(kReleves + QStringLiteral("#travail"), {}, true)};
}

std::vector<Geste> gestes() {
  const std::vector<Portee> restaure =
      restauration([](Frestaur& f) { return QDir(f.Dirgene.path()).absoluteFilePath(f.ficsel.text()); });
  std::vector<Portee> change_de_commune = restauration(
      [](Frestaur& f) { return f.app().service<ModulePartage>().chemin(QStringLiteral("sauve/")) + f.ficsel.text(); });
  for (const Portee& p : sauvegarde(sauvegarde_de_la_commune)) change_de_commune.push_back(p);
  const std::set<QString> prenoms = {"prenom", "prenom1", "prenom2"};
  const auto rogne = [](const QString&, const QString& avant, const QString& apres) {
    return apres == avant.trimmed();
  };
  return {
      // ---- The entry window and what puts an act in it: the act shown and the working tables' act.
      // The last witnesses and the last type of act are remembered for the next act.
      // (A witness added to the twenty last, or each of them moved up a row; the type of the act left, the acts
      // marked for verification.)
      {"Fsaisie.*",
       [] {
         std::vector<Portee> t = travail();
         t[0].tables = {{"dertem", {true, false, {"reft", "nom", "prenom"}}},
                        {"technique", {true, false, {"libelle"}, [](const Depart&) {
                                         return ou(QStringLiteral("code"), {"dertype", "verifacte"});
                                       }}}};
         return t;
       }()},
      // The text of the observations shown rewritten or deleted, or one added.
      {"Fmajtext.Btnvalider_Click",
       {avec(toutes(kReleves, kAucune), {{"texteobs", {true}}}),
        avec(toutes(kReleves, kAucune), {{"texteobs", {false, false, {"libelle", "ajout"}, texte_montre}}})}},
      {"Fmajtext.Btnsupprimer_Click",
       {avec(toutes(kReleves, kAucune), {{"texteobs", {false, true, {}, texte_montre}}})}},
      // The assistance ticked or not, remembered.
      {"Fmenu.Cassist_Click",
       {avec(
           toutes(kReleves, kAucune),
           {{"technique",
             {false, false, {"libelle"}, [](const Depart&) { return ou(QStringLiteral("code"), {"Assistance"}); }}}})}},
      // The compaction first copies the base whole to a backup of the day.
      {"Fmenu.Btncompact_Click", {avec(entiers(toutes(QStringLiteral("sauve/*"), kAucune)), {{"*", tout()}})}},
      {"Fmisajou.Btnaffiche_Click", travail()},
      {"Fapercu.Btnvoiracte_Click", travail()},
      // The first name chosen, added to the list of first names when it lacks it.
      {"Fapercu.Nverif_DblClick",
       [] {
         std::vector<Portee> t = travail();
         t[0].tables = {{"prenom", prenom_choisi()}};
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
      {"Fapercu.Btnvalides_Click", {avec(toutes(kReleves, kAucune), {{"prenom", prenom_choisi()}})}},
      // A reference name renamed: its row of the list of first names, under its key, gone for the new one; no person.
      {"Fapercu.btninvalides_Click",
       {avec(toutes(kReleves, kAucune), {{"prenom",
                                          {true,
                                           true,
                                           {"prenom"},
                                           [](const Depart& d) {
                                             return ou(QStringLiteral("prenom"),
                                                       {texte_de(d.app, typeid(Fapercu), "prenomold"),
                                                        texte_de(d.app, typeid(Fapercu), "prenom")});
                                           }}}})}},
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
      // The deceased's widowhood from the comments of one text, which go.
      {"Fcorrect.Btnveuvage_Click",
       {tenant(Portee{kReleves,
                      personnes_locales,
                      {"veuvage", "comment"},
                      false,
                      false,
                      [](const QString& c, const QString&, const QString& apres) {
                        return c == QLatin1String("veuvage") || vide(apres);
                      }},
               veuvages_faux)}},
      {"Fcorrect.Btndivers_Click", {tenant(toutes(kReleves, {}, true, divers()), prenoms_faux)}},
      // Retyped: the acts whose type their date contradicts, with their persons, go to keys of their new type; the
      // witnesses renumbered.
      {"Fcorrect.Btnchange_Click",
       {tenant(selon(kReleves, a_retyper, {"typeacte", "numero", "typindiv"}, true), retypes_faux)}},
      // Moved whole to the mutual-help bases.
      {"Fcorrect.Btn87000_Click",
       {toutes(kReleves, kAucune, true), entiers(toutes(QStringLiteral("bdd/87000.mdb"), kAucune))}},
      {"Fcorrect.Btn19000_Click",
       {toutes(kReleves, kAucune, true), entiers(toutes(QStringLiteral("bdd/19000.mdb"), kAucune))}},
      // ---- The administration window.
      // The base emptied: its acts, its transcribers, its last witnesses.
      {"Fmanip.Btnvider_Click",
       {avec(toutes(kReleves, {}, true), vidage()), toutes(QStringLiteral("export/*"), {}, true)}},
      {"Fmanip.Btnbasemere_Click",
       {avec(toutes(kReleves, {}, true), vidage()),
        avec(toutes(QStringLiteral("export/*"), {}, true), {{"*", tout()}})}},
      // The files waiting in import are consumed.
      {"Fmanip.Btnimportint_Click", {entiers(remplacees(toutes(kReleves, {}, true))), toutes(kImport, {}, true)}},
      // The commune goes to the general base, whole or in part, and leaves the local base.
      {"Fmanip.Btnremplacer_Click",
       {avec(entiers(remplacees(selon(kGenerale, communes_locales, {}, true))), releveurs_de_la_commune()),
        selon(kReleves, communes_locales, kAucune, true)}},
      {"Fmanip.Btnrempart_Click",
       {entiers(remplacees(selon(kGenerale, communes_locales, {}, true))),
        selon(kReleves, communes_locales, kAucune, true)}},
      // The commune added to the general base, with its transcribers; the local base put back as the template,
      // every table of it rewritten.
      {"Fmanip.Btnajout_Click",
       {avec(entiers(remplacees(selon(kGenerale, communes_locales, {}))), releveurs_de_la_commune()),
        avec(selon(kReleves, communes_locales, kAucune, true), {{"*", tout()}})}},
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
      {"Fmanip.Btnphotos_Click", {toutes(kReleves, {"photo"}, false, photo_associee)}},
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

// A first name in its written form: a capital first and after each blank or hyphen, the rest in lower case, the
// first " et " and the first " ou " in lower case. Empty: unchanged.
static QString prenom_ecrit(const QString& v) {
  if (v.isEmpty()) return v;
  QString t = v.left(1).toUpper() + v.mid(1).toLower();
  for (qsizetype i = 0; i + 1 < t.size(); ++i)
    if (t[i] == QLatin1Char(' ') || t[i] == QLatin1Char('-')) t[i + 1] = t[i + 1].toUpper();
  for (const QLatin1String mot : {QLatin1String(" et "), QLatin1String(" ou ")})
    if (const qsizetype p = t.toLower().indexOf(mot); p >= 0) t.replace(p, 4, QString(mot));
  return t;
}

// A person's three first names as "Moulinettes diverses" leaves them: the title rules on the first name (a prefix
// taken away, or a whole-field title shifting the first names), then each written out, then the quotes removed.
std::array<QString, 3> prenoms_nets(std::array<QString, 3> p) {
  struct Regle {
    QStringList abreviations;
    int n, k;  // a prefix: longer than n once trimmed, k characters taken away; -1: the whole field
  };
  static const std::vector<Regle> regles = {
      {{"sr "}, 2, -2},  // anywhere: what follows it
      {{"sieur "}, 5, 6},
      {{"sr", "sieur"}, -1, -1},
      {{"dame "}, 4, 4},
      {{"dame"}, -1, -1},
      {{"delle."}, 6, 6},
      {{"dlle"}, 4, 4},
      {{"demoiselle"}, 10, 10},
      {{"delle"}, 5, 5},
      {{"delle", "dlle.", "dlle", "demoiselle", "damoiselle"}, -1, -1},
      {{"mr"}, 2, 3},
      {{"mr", "m.", "monsieur"}, -1, -1},
      {{"messire "}, 7, 7},
      {{"ms"}, 2, 3},
      {{"m°"}, 3, 3},
      {{"messire", "ms", "mre"}, -1, -1},
      {{"mme "}, 3, 4},
      {{"mme"}, -1, -1},
      {{"melle", "mlle", "mademoiselle"}, -1, -1},
      {{"maître "}, 6, 6},
      {{"me."}, 3, 3},
      {{"maître", "m°", "me.", "maitre"}, -1, -1},
      {{"sgr "}, 4, 4},
      {{"sgr", "seigneur"}, -1, -1},
      {{"autre "}, 6, 6},
      {{"autre"}, -1, -1},
  };
  for (const Regle& r : regles) {
    if (p[0] == kNul) break;
    const QString bas = p[0].toLower();
    for (const QString& a : r.abreviations) {
      if (r.n == -1) {
        if (bas.trimmed() == a) {
          p = {p[1], p[2], QString()};
          break;
        }
      } else if (r.k == -2) {
        if (const qsizetype i = bas.indexOf(a); i >= 0 && p[0].trimmed().size() > r.n) p[0] = p[0].mid(i + 3).trimmed();
      } else if (bas.startsWith(a) && p[0].trimmed().size() > r.n) {
        p[0] = p[0].mid(r.k).trimmed();
      }
    }
  }
  const auto ecrit = [](const QString& v, bool virgule) {
    if (v == kNul || v.startsWith(QLatin1String("...")) || (virgule && v.startsWith(QLatin1Char(',')))) return v;
    return prenom_ecrit(v);
  };
  p = {p[0] == kNul ? QStringLiteral("...") : ecrit(p[0], false), ecrit(p[1], true), ecrit(p[2], false)};
  for (QString& v : p)
    if (v != kNul) v = sans_guillemets(v);
  return p;
}

}  // namespace sans_perte
