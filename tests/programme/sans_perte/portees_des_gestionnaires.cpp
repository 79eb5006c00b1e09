// The scope of each handler, beside its name: what it may write.
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <array>
#include <optional>

#include "administration/fentraide.h"
#include "administration/fmanip.h"
#include "controles/etat_controles.h"
#include "controles/fapercu.h"
#include "demarrage/domaine.h"
#include "demarrage/fmenu.h"
#include "demarrage/frestaur.h"
#include "demarrage/modele_base.h"
#include "demarrage/module.h"
#include "demarrage/tables_actes.h"
#include "programme/sans_perte/envoi.h"
#include "programme/sans_perte/portees.h"
#include "programme/sans_perte/regles.h"
#include "programme/sans_perte/releve.h"
#include "programme/sans_perte/repondeur.h"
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

// The persons of the local base whose `colonnes` hold `v` (`casse`: exactly; otherwise as the engine compares,
// without regard to case), of the roles `roles` when some are named.
Selection porteurs(const Depart& d, const QString& v, const QStringList& colonnes, bool casse = false,
                   const std::set<int>& roles = {}) {
  Selection s;
  const auto b = d.etat.find(QStringLiteral("bdd/releves.mdb"));
  if (b == d.etat.end() || v.isEmpty()) return s;
  const auto egal = [&](const QString& x) {
    return x.compare(v, casse ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0;
  };
  for (const auto& [ref, p] : b->second.personnes)
    for (const QString& c : colonnes)
      if (egal(valeur(p, c)) && (roles.empty() || roles.count(valeur(p, QStringLiteral("typindiv")).toInt())))
        s.personnes.insert(ref);
  if (roles.empty())
    for (const auto& [clef, a] : b->second.actes)
      for (const QString& c : colonnes)
        if (egal(valeur(a, c))) s.rangs.insert(clef);
  return s;
}

// Whether a check box of a loaded window is ticked.
bool coche(Application& app, std::type_index fenetre, const char* controle) {
  Form* f = app.loadedByType(fenetre);
  auto* c = f ? dynamic_cast<CheckBox*>(f->find(QString::fromLatin1(controle))) : nullptr;
  return c && c->value() == 1;
}

// A text read as a number from its leading digits, trimmed; none: 0.
long long nombre(const QString& t) {
  const QString v = sans_blancs(t);
  qsizetype n = 0;
  while (n < v.size() && v[n].isDigit()) ++n;
  return v.left(n).toLongLong();
}

// The category of transcription of an act: by the type letter of its key; a comment act's by the codes of its
// notary field ("DS" first, then "BN", then "UN"; none: none).
QString categorie(const QString& clef, const Ligne& acte) {
  const QString t = clef.mid(6, 1);
  if (t == QLatin1String("B") || t == QLatin1String("N")) return QStringLiteral("BN");
  if (t == QLatin1String("D") || t == QLatin1String("S")) return QStringLiteral("DS");
  if (t != QLatin1String("Z")) return QStringLiteral("UN");
  const QString n = valeur(acte, QStringLiteral("notaire"));
  for (const char* c : {"DS", "BN", "UN"})
    if (n.contains(QLatin1String(c))) return QString::fromLatin1(c);
  return {};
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

// The columns of texts of a table of the schema (lower-case), but `sauf`.
std::set<QString> colonnes_de_texte(const QString& table, const std::set<QString>& sauf) {
  std::set<QString> r;
  if (const demarrage::TableSchema* t = demarrage::table_du_schema(table))
    for (const FieldDef& f : t->colonnes)
      if ((f.type == FieldType::Text || f.type == FieldType::Memo) && !sauf.count(f.name.toLower()))
        r.insert(f.name.toLower());
  return r;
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

// The act of the working tables, stored in the local base or taken back from it: the entry window's, its columns no
// box shows as the row before held them (cachees_fausses). A stored act retyped there goes under a key of its commune
// and year that the working tables hold after.
std::vector<Portee> travail() {
  Portee locale{kReleves, actes_en_travail, {}, true, true};
  locale.controle = [](const Depart&) -> std::function<QStringList(const Etat&, const Etat&)> {
    return cachees_fausses;
  };
  locale.deplace = [](const Depart& d) -> std::function<QString(const QString&, const Etat&)> {
    const Selection montre = actes_en_travail(d);
    return [montre](const QString& clef, const Etat& apres) {
      const auto t = apres.find(kReleves + QStringLiteral("#travail"));
      if (!montre.actes.count(clef) || t == apres.end()) return QString();
      for (const auto& [k, a] : t->second.actes)
        if (k != clef && k.left(6) == clef.left(6) && k.mid(7, 4) == clef.mid(7, 4)) return k;
      return QString();
    };
  };
  return {locale, {kReleves + QStringLiteral("#travail"), actes_en_travail, {}, true, true}};
}

// The review window's replacement: the persons bearing the value picked, in the button's column, which takes
// the value of the box `source`; once it is over, no person bears the old value (when there was one to replace by
// another).
Portee remplacement(const QString& colonne, const char* source) {
  Portee p{kReleves,
           // Exactly the value picked; the surname, with "Uniquement pour les champs de recherche" ticked, of the
           // child, the deceased, the groom and the bride only.
           [colonne](const Depart& d) {
             const bool principaux = colonne == QLatin1String("nom") && coche(d.app, typeid(Fmisajou), "Crech");
             return porteurs(d, texte_de(d.app, typeid(Fmisajou), "Listeverif"), {colonne}, true,
                             principaux ? std::set<int>{3, 4, 5, 6} : std::set<int>{});
           },
           {colonne},
           false,
           false,
           {},
           [source](Application& app) {
             const QString nouveau = texte_de(app, typeid(Fmisajou), source);
             return [nouveau](const QString&, const QString&, const QString& apres) { return apres == nouveau; };
           }};
  p.controle = [colonne, source](const Depart& d) -> std::function<QStringList(const Etat&, const Etat&)> {
    const QString ancien = texte_de(d.app, typeid(Fmisajou), "Listeverif");
    const QString nouveau = texte_de(d.app, typeid(Fmisajou), source);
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

// Each value as `valeur` allows.
Portee valant(Portee p, Valeur valeur) {
  p.valeur = std::move(valeur);
  return p;
}

// Each row as `r` makes it of the row before.
Portee regle(Portee p, Regle r) {
  p.regle = std::move(r);
  return p;
}

// A surname as its re-casing leaves it.
bool recasse(const QString&, const QString& avant, const QString& apres) { return apres == nom_recasse(avant); }

// The file `nom` of a state, none when it holds nothing.
const Base* base_dans(const Etat& e, const QString& nom) {
  const auto b = e.find(nom);
  return b == e.end() ? nullptr : &b->second;
}

// Whether the file `nom` holds the same rows in both states (its working tables too).
bool inchangee(const Etat& avant, const Etat& apres, const QString& nom) {
  for (const QString& f : {nom, nom + QStringLiteral("#travail")}) {
    const Base *a = base_dans(avant, f), *n = base_dans(apres, f);
    if (!a || !n) {
      if (a != n) return false;
      continue;
    }
    if (a->actes != n->actes || a->personnes != n->personnes || a->tables.size() != n->tables.size()) return false;
    for (const auto& [t, x] : a->tables) {
      const auto y = n->tables.find(t);
      if (y == n->tables.end() ||
          (x != y->second && (x->lignes != y->second->lignes || x->colonnes != y->second->colonnes)))
        return false;
    }
  }
  return true;
}

// Whether a box of the gesture (the user's answers as the sweep gives them) holds one of `textes`.
bool dit(const Depart& d, const QStringList& textes) {
  const auto* r = dynamic_cast<const Repondeur*>(d.app.dialogService());
  if (!r) return false;
  return std::any_of(r->vues.begin(), r->vues.end(), [&](const Repondeur::Vue& v) {
    return std::any_of(textes.begin(), textes.end(), [&](const QString& t) { return v.texte.contains(t); });
  });
}

// A backup written is the local base as it stood when it was taken, row for row, its working tables with it: as it
// stood before the gesture or, where the base saved then takes its place (the compaction's copy put back), as it
// stands after it. Judged once the gesture wrote it or said it done (a box holding `fait` and none holding
// `echec`); `noms`: the files it may be (of sauve/, named before the gesture), the first one written.
std::function<std::function<QStringList(const Etat&, const Etat&)>(const Depart&)> copie_de_la_base(
    std::function<QStringList(const Depart&)> noms, QString fait, QString echec, bool remise) {
  return [noms, fait, echec, remise](const Depart& d) -> std::function<QStringList(const Etat&, const Etat&)> {
    const QStringList fichiers = noms(d);
    Application* app = &d.app;
    suit_les_sauvegardes();
    const quint64 depuis = sauvegardes_vues();
    const QString dossier = d.app.service<ModulePartage>().dossier_programme;
    return [fichiers, fait, echec, remise, app, depuis, dossier](const Etat& avant, const Etat& apres) -> QStringList {
      const Depart ici{*app, avant};
      const bool fini = dit(ici, {fait}) && (echec.isEmpty() || !dit(ici, {echec}));
      for (const QString& f : fichiers) {
        if (!base_dans(apres, f) || (!fini && inchangee(avant, apres, f))) continue;
        // The local base as it stood when the copy was put in place, when the program told it.
        Etat prise;
        const auto s = bases_sauvees().find(QFileInfo(QDir(dossier).absoluteFilePath(f)).absoluteFilePath());
        if (s != bases_sauvees().end() && s->second.rang > depuis) {
          prise[kReleves] = s->second.base;
          prise[kReleves + QStringLiteral("#travail")] = s->second.travail;
        }
        const QStringList e = copie_differente(prise.empty() ? avant : prise, kReleves, apres, f);
        if (e.isEmpty() || (remise && copie_differente(apres, f, apres, kReleves, true).isEmpty())) return {};
        return e;
      }
      if (fini) return {QStringLiteral("no backup written, told done: ") + fichiers.join(QStringLiteral(", "))};
      return {};
    };
  };
}

// A backup: that one file of sauve/ (named as the window stands before the gesture) written over, its working
// tables with it; once over, it is the local base saved.
std::vector<Portee> sauvegarde(std::function<QString(const Depart&)> nom) {
  std::vector<Portee> r;
  for (const QString& suffixe : {QString(), QStringLiteral("#travail")}) {
    Portee p = toutes(QStringLiteral("sauve/") + suffixe, {}, true);
    // The file copied whole: every table, every act as it was.
    if (suffixe.isEmpty()) {
      p = avec(entiers(p), {{"*", tout()}});
      p.controle = copie_de_la_base([nom](const Depart& d) { return QStringList{QStringLiteral("sauve/") + nom(d)}; },
                                    QStringLiteral("Opération terminée"), {}, false);
    }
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

// An act's persons as the retyping leaves them, by role: toward a baptism the first two witnesses become godfather
// and godmother, toward a birth the godparents witnesses 19 and 20; then the witnesses (12 to 31) take 12, 13 and
// so on in their order.
std::map<int, Ligne> roles_retypes(const Base& b, const QString& clef, const QString& de, const QString& vers) {
  std::map<int, Ligne> roles;
  const auto pa = b.par_acte.find(clef);
  if (pa == b.par_acte.end()) return roles;
  std::map<int, Ligne> avant;
  for (const QString& ref : pa->second) {
    const Ligne& p = b.personnes.at(ref);
    int role = valeur(p, "typindiv").toInt();
    if (de == QLatin1String("N") && vers == QLatin1String("B") && (role == 12 || role == 13)) role += 24;
    if (de == QLatin1String("B") && vers == QLatin1String("N") && (role == 36 || role == 37)) role -= 6;
    avant[role] = p;
  }
  int temoin = 12;
  for (const auto& [role, p] : avant) roles[role >= 12 && role <= 31 ? temoin++ : role] = p;
  return roles;
}

// The acts of the local base whose type their date contradicts, with their persons, and the witnesses whose
// number the renumbering at the end changes (by their references before and after).
Selection a_retyper(const Depart& d) {
  Selection s;
  const auto b = d.etat.find(kReleves);
  if (b == d.etat.end()) return s;
  for (const auto& [clef, a] : b->second.actes) {
    const QString type = valeur(a, "typeacte");
    if (type_selon_date(type, valeur(a, "dateacte")) != type) {
      s.actes.insert(clef);
      continue;
    }
    for (const auto& [role, p] : roles_retypes(b->second, clef, type, type))
      if (valeur(p, "typindiv").toInt() != role) {
        s.personnes.insert(valeur(p, "ref"));
        s.personnes.insert(clef + QString::number(role));
      }
  }
  return s;
}

// The retyping: each act whose type its date contradicts goes under a key of its new type (same commune and year),
// with the same date; no other act comes; none is left of a type its date contradicts. Every act keeps each of its
// persons, under the role the retyping gives it.
QStringList retypes_faux(const Etat& avant, const Etat& apres) {
  QStringList r;
  const auto a = avant.find(kReleves), n = apres.find(kReleves);
  if (a == avant.end() || n == apres.end()) return r;
  std::vector<QString> venus;
  for (const auto& [clef, x] : n->second.actes)
    if (!a->second.actes.count(clef)) venus.push_back(clef);
  // Each act before and the key it has after.
  std::map<QString, QString> devenus;
  for (const auto& [clef, x] : a->second.actes) {
    const QString type = type_selon_date(valeur(x, "typeacte"), valeur(x, "dateacte"));
    if (type == valeur(x, "typeacte")) {
      devenus[clef] = clef;
      continue;
    }
    const auto v = std::find_if(venus.begin(), venus.end(), [&](const QString& k) {
      const Ligne& y = n->second.actes.at(k);
      return k.left(6) == clef.left(6) && k.mid(6, 5) == type + clef.mid(7, 4) && valeur(y, "typeacte") == type &&
             valeur(y, "dateacte") == valeur(x, "dateacte");
    });
    if (v == venus.end()) {
      r << kReleves + QStringLiteral(": act ") + clef + QStringLiteral(" not retyped to ") + type;
    } else {
      devenus[clef] = *v;
      venus.erase(v);
    }
  }
  for (const QString& k : venus) r << kReleves + QStringLiteral(": act ") + k + QStringLiteral(" came retyping none");
  for (const auto& [clef, x] : n->second.actes)
    if (type_selon_date(valeur(x, "typeacte"), valeur(x, "dateacte")) != valeur(x, "typeacte"))
      r << kReleves + QStringLiteral(": act ") + clef + QStringLiteral(" left of a type its date contradicts");
  // The persons of each act, as their roles after the retyping and the renumbering of witnesses make them.
  const auto contenu_personne = [](Ligne p) {
    for (const char* c : {"ref", "codacte", "typindiv"}) p.erase(QString::fromLatin1(c));
    return p;
  };
  for (const auto& [clef, nouvelle] : devenus) {
    const auto na = n->second.actes.find(nouvelle);
    if (na == n->second.actes.end()) {
      r << kReleves + QStringLiteral(": act ") + clef + QStringLiteral(" gone");
      continue;
    }
    const QString de = valeur(a->second.actes.at(clef), "typeacte");
    const QString vers = valeur(na->second, "typeacte");
    // Its row as it was, but for its key, type and number (and what follows from them).
    const auto contenu_acte = [](Ligne x) {
      for (const char* c : {"clef", "typeacte", "numero", "libacte", "valeuradh"}) x.erase(QString::fromLatin1(c));
      return x;
    };
    if (contenu_acte(a->second.actes.at(clef)) != contenu_acte(na->second))
      r << kReleves + QStringLiteral(": act ") + nouvelle + QStringLiteral(" holds other values than ") + clef;
    std::map<int, Ligne> ont;
    if (const auto pn = n->second.par_acte.find(nouvelle); pn != n->second.par_acte.end())
      for (const QString& ref : pn->second)
        ont[valeur(n->second.personnes.at(ref), "typindiv").toInt()] = n->second.personnes.at(ref);
    const std::map<int, Ligne> attendus = roles_retypes(a->second, clef, de, vers);
    for (const auto& [role, p] : attendus) {
      const auto o = ont.find(role);
      if (o == ont.end())
        r << kReleves + QStringLiteral(": person ") + valeur(p, "ref") + QStringLiteral(" not found as role ") +
                 QString::number(role) + QStringLiteral(" of ") + nouvelle;
      else if (contenu_personne(o->second) != contenu_personne(p))
        r << kReleves + QStringLiteral(": person ") + valeur(p, "ref") + QStringLiteral(" role ") +
                 QString::number(role) + QStringLiteral(" of ") + nouvelle + QStringLiteral(" holds another person");
      else if (valeur(o->second, "ref") != nouvelle + QString::number(role) || valeur(o->second, "codacte") != nouvelle)
        r << kReleves + QStringLiteral(": person ") + valeur(o->second, "ref") + QStringLiteral(" keyed unlike role ") +
                 QString::number(role) + QStringLiteral(" of ") + nouvelle;
    }
    for (const auto& [role, p] : ont)
      if (!attendus.count(role))
        r << kReleves + QStringLiteral(": person ") + valeur(p, "ref") + QStringLiteral(" came in ") + nouvelle;
  }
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

// "Moulinettes diverses": a person's or an act's row as the pass leaves it. A person: the titles of the first name
// to the qualité, the first names written out, an abbreviated qualité written out, the comment's titles written
// out and a first comma taken away, the comment and the surname trimmed. An act: an empty event commune made the
// act's commune. Then the words "paroisse" and "commune" set by the date the text speaks of (the act's; a
// republican birth or death date first made Gregorian and deciding its place), and the quotes removed from every
// text.
Ligne nettoyee(const Ligne& avant, bool personne, const Base& base) {
  Ligne l = avant;
  const auto brut = [&l](const char* c) {
    const auto i = l.find(QString::fromLatin1(c));
    return i == l.end() ? kNul : i->second;
  };
  const auto ecrit = [&l](const char* c, const QString& v) {
    if (l.count(QString::fromLatin1(c))) l[QString::fromLatin1(c)] = v;
  };
  // "paroisse" becomes "commune" from the commune's first day on, "commune" "paroisse" before it; by a birth or a
  // death date, not on the eve itself.
  const QDate veille(1792, 9, 21), premier(1792, 9, 22);
  if (personne) {
    const Prenoms p = prenoms_nets({brut("prenom"), brut("prenom1"), brut("prenom2")}, brut("qualite"));
    ecrit("prenom", p.prenoms[0]);
    ecrit("prenom1", p.prenoms[1]);
    ecrit("prenom2", p.prenoms[2]);
    ecrit("qualite", p.qualite);
    if (brut("nom") != kNul) ecrit("nom", sans_blancs(brut("nom")));
    ecrit("comment", commentaire_net(brut("comment")));
    const auto acte = base.actes.find(valeur(avant, QStringLiteral("codacte")));
    const QDate date = acte == base.actes.end() ? QDate() : date_de(valeur(acte->second, QStringLiteral("dateacte")));
    for (const char* c : {"libredom", "libreori", "comment"})
      ecrit(c, paroisse_commune(brut(c), date, veille, premier));
    for (const auto& [d, lieu] : {std::pair{"datenais", "librenais"}, std::pair{"datedeces", "libredcd"}}) {
      ecrit(d, date_gregorienne(brut(d), base));
      ecrit(lieu, paroisse_commune(brut(lieu), date_de(brut(d)), veille, veille));
    }
  } else {
    if (vide(brut("lieueven"))) ecrit("lieueven", brut("comacte"));
    const QDate date = date_de(brut("dateacte"));
    for (const char* c : {"notes", "comment"}) ecrit(c, paroisse_commune(brut(c), date, veille, premier));
  }
  for (auto& [c, v] : l) v = sans_guillemets(v, personne && c == QLatin1String("nom"));
  return l;
}

// The acts "Moulinettes diverses" renumbers, with their persons: they may go from under their key.
Selection a_renumeroter(const Depart& d) {
  Selection s;
  if (const auto b = d.etat.find(kReleves); b != d.etat.end())
    for (const auto& [clef, nouvelle] : renumerotes(b->second)) s.actes.insert(clef);
  return s;
}

// Each act renumbered arrives under its new key with its persons, each row as the pass leaves it; no other act
// comes.
QStringList renumerotes_faux(const Etat& avant, const Etat& apres) {
  QStringList r;
  const auto a = avant.find(kReleves), n = apres.find(kReleves);
  if (a == avant.end() || n == apres.end()) return r;
  const std::map<QString, QString> cles = renumerotes(a->second);
  std::set<QString> attendues;
  const auto compare = [&](const QString& quoi, const Ligne& x, bool personne, const Ligne& y) {
    const Ligne net = nettoyee(x, personne, a->second);
    for (const auto& [c, v] : net) {
      if (c == QLatin1String("clef") || c == QLatin1String("numero") || c == QLatin1String("ref") ||
          c == QLatin1String("codacte") || c == QLatin1String("libacte") || c == QLatin1String("valeuradh"))
        continue;
      const QString w = y.count(c) ? y.at(c) : kNul;
      if (w != v && !(vide(w) && vide(v)))
        r << kReleves + QStringLiteral(": ") + quoi + QStringLiteral(" renumbered with ") + c + QStringLiteral(" '") +
                 w + QStringLiteral("', not '") + v + QLatin1Char('\'');
    }
  };
  for (const auto& [clef, nouvelle] : cles) {
    attendues.insert(nouvelle);
    const auto x = n->second.actes.find(nouvelle);
    if (x == n->second.actes.end()) {
      r << kReleves + QStringLiteral(": act ") + clef + QStringLiteral(" not renumbered to ") + nouvelle;
      continue;
    }
    compare(QStringLiteral("act ") + nouvelle, a->second.actes.at(clef), false, x->second);
    const auto pa = a->second.par_acte.find(clef);
    if (pa == a->second.par_acte.end()) continue;
    for (const QString& ref : pa->second) {
      const QString nref = nouvelle + ref.mid(15);
      const auto y = n->second.personnes.find(nref);
      if (y == n->second.personnes.end())
        r << kReleves + QStringLiteral(": person ") + ref + QStringLiteral(" not renumbered to ") + nref;
      else
        compare(QStringLiteral("person ") + nref, a->second.personnes.at(ref), true, y->second);
    }
  }
  for (const auto& [clef, x] : n->second.actes)
    if (!a->second.actes.count(clef) && !attendues.count(clef))
      r << kReleves + QStringLiteral(": act ") + clef + QStringLiteral(" came renumbering none");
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
std::function<std::function<QStringList(const Etat&, const Etat&)>(const Depart&)> apres_coup(
    QStringList (*f)(const Etat&, const Etat&)) {
  return [f](const Depart&) -> std::function<QStringList(const Etat&, const Etat&)> { return f; };
}

// A scope that must hold `f` once over.
Portee tenant(Portee p, QStringList (*f)(const Etat&, const Etat&)) {
  p.controle = apres_coup(f);
  return p;
}

// "Valider" of the marks for Bigenet: the acts the category chosen picks ("Tous": every act but the comment acts;
// "BN", "DS", "UN": by the type letter of the key, of a year above the one typed).
Selection marques_bigenet(const Depart& d) {
  Selection s;
  const QString choix = texte_de(d.app, typeid(Fmanip), "typebig");
  const long long apres = nombre(texte_de(d.app, typeid(Fmanip), "datebig"));
  static const std::map<QString, QString> types = {{"BN", "BN"}, {"DS", "DS"}, {"UN", "MCRFPAVT"}};
  const auto b = d.etat.find(kReleves);
  if (b == d.etat.end()) return s;
  for (const auto& [clef, a] : b->second.actes) {
    const auto t = types.find(choix);
    if (choix == QLatin1String("Tous")
            ? valeur(a, "typeacte") != QLatin1String("Z")
            : t != types.end() && t->second.contains(clef.mid(6, 1)) && nombre(valeur(a, "annee")) > apres)
      s.rangs.insert(clef);
  }
  return s;
}

// The transcribers' key the pane's fields make: the commune (a blank after five characters), the category, the
// first year, "-", the last year.
QString cle_releveurs(Application& app) {
  const QString commune = texte_de(app, typeid(Fmanip), "Communerel");
  return commune + (sans_blancs(commune).size() == 5 ? QStringLiteral(" ") : QString()) +
         texte_de(app, typeid(Fmanip), "actesrel") + texte_de(app, typeid(Fmanip), "debutrel") + QLatin1Char('-') +
         texte_de(app, typeid(Fmanip), "finrel");
}

// "Mise à jour des releveurs": the acts of the commune, the category and the years typed (both ends included),
// none when the fields fail their checks.
Selection releves_par(const Depart& d) {
  Selection s;
  const auto texte = [&](const char* c) { return texte_de(d.app, typeid(Fmanip), c); };
  if (sans_blancs(texte("Communerel")).size() < 5 || texte("actesrel").isEmpty() ||
      sans_blancs(texte("debutrel")).size() < 4 || sans_blancs(texte("finrel")).size() < 4 ||
      (texte("Rel1").isEmpty() && texte("Rel2").isEmpty() && texte("Rel3").isEmpty()))
    return s;
  const auto b = d.etat.find(kReleves);
  if (b == d.etat.end()) return s;
  for (const auto& [clef, a] : b->second.actes) {
    const long long an = clef.mid(7, 4).toLongLong();
    if (sans_blancs(clef.left(6)) == texte("Communerel") && an >= nombre(texte("debutrel")) &&
        an <= nombre(texte("finrel")) && categorie(clef, a) == texte("actesrel"))
      s.rangs.insert(clef);
  }
  return s;
}

// Its records: the one of the key typed, added or rewritten with the fields typed; and the commune's records that
// no act names once the acts are stamped, which go.
std::vector<Portee> releveurs_mis_a_jour() {
  Portee actes{kReleves, releves_par, {"releveurs"}, false, false, {}, [](Application& app) -> Valeur {
                 const QString cle = cle_releveurs(app);
                 return [cle](const QString&, const QString&, const QString& apres) { return apres == cle; };
               }};
  const auto ecrit = [](const Depart& d) -> std::function<bool(const Ligne&)> {
    const QString cle = cle_releveurs(d.app);
    return [cle](const Ligne& l) { return valeur(l, "ref") == cle; };
  };
  const auto oublies = [](const Depart& d) -> std::function<bool(const Ligne&)> {
    const QString cle = cle_releveurs(d.app);
    const Selection s = releves_par(d);
    QString commune;
    std::set<QString> nommes;
    if (const auto b = d.etat.find(kReleves); b != d.etat.end())
      for (const auto& [clef, a] : b->second.actes) {
        if (commune.isEmpty()) commune = sans_blancs(clef.left(6));
        nommes.insert(s.rangs.count(clef) ? cle : valeur(a, "releveurs"));
      }
    return [commune, nommes](const Ligne& l) {
      return valeur(l, "commune") == commune && !nommes.count(valeur(l, "ref"));
    };
  };
  return {avec(actes, {{"releveurs",
                        {true, false, {"commune", "catacte", "date", "libelle1", "libelle2", "libelle3"}, ecrit}}}),
          avec(toutes(kReleves, kAucune), {{"releveurs", {false, true, {}, oublies}}})};
}

// The compaction of the day: the backup named after the day, "LO" and yyyymmdd (the next day's too, for a
// compaction begun at midnight), the local base as it was; the local base put back as it was.
std::vector<Portee> compactage() {
  std::vector<Portee> r;
  const auto du_jour = [](int jour) {
    return QStringLiteral("sauve/LO") + QDate::currentDate().addDays(jour).toString(QStringLiteral("yyyyMMdd")) +
           QStringLiteral(".mdb");
  };
  for (const int jour : {0, 1}) {
    Portee p = avec(entiers(toutes(QStringLiteral("sauve/"), kAucune)), {{"*", tout()}});
    p.base_vue = [jour, du_jour](const Depart&) { return du_jour(jour); };
    r.push_back(p);
  }
  r.front().controle = copie_de_la_base(
      [du_jour](const Depart&) {
        return QStringList{du_jour(0), du_jour(1)};
      },
      QStringLiteral("Cette opération va sauvegarder votre base sous"), QStringLiteral("n'a pas pu"), true);
  return r;
}

// The file for the mother base: "export/releves.mdb" when the three départements' general bases are in bdd-gen/,
// else "export/releves" and the digits of the first département ticked in the menu.
QString fichier_envoi(const Depart& d) {
  const QStringList presentes =
      QDir(d.app.service<ModulePartage>().chemin(QStringLiteral("bdd-gen"))).entryList(QDir::Files);
  const auto presente = [&presentes](const char* f) {
    return presentes.contains(QString::fromLatin1(f), Qt::CaseInsensitive);
  };
  if (presente("creuse.mdb") && presente("hvienne.mdb") && presente("correze.mdb"))
    return QStringLiteral("export/releves.mdb");
  for (const char* c : {"19", "23", "87"})
    if (coche(d.app, typeid(Fmenu), (QByteArray("C") + c).constData()))
      return QStringLiteral("export/releves") + QString::fromLatin1(c) + QStringLiteral(".mdb");
  return {};
}

// The file for the mother base written whole (an older one replaced); once over, the local base it was made of, as
// the export's rules make it (envoi), and its working tables as they were.
Portee envoi_mere() {
  Portee p = avec(toutes(QStringLiteral("export/*"), {}, true), {{"*", tout()}});
  p.controle = [](const Depart& d) -> std::function<QStringList(const Etat&, const Etat&)> {
    const QString nom = fichier_envoi(d);
    if (nom.isEmpty()) return nullptr;
    return [nom](const Etat& avant, const Etat& apres) -> QStringList {
      const Base* x = base_dans(apres, nom);
      if (!x || inchangee(avant, apres, nom)) return {};
      static const Base rien;
      const Base* l = base_dans(avant, kReleves);
      QStringList r = envoi_different(l ? *l : rien, *x, nom);
      const QString travail = QStringLiteral("#travail");
      const Base* lt = base_dans(avant, kReleves + travail);
      const Base* xt = base_dans(apres, nom + travail);
      if ((lt ? lt->actes : rien.actes) != (xt ? xt->actes : rien.actes) ||
          (lt ? lt->personnes : rien.personnes) != (xt ? xt->personnes : rien.personnes))
        r << nom + travail + QStringLiteral(" unlike the local base's working tables");
      return r;
    };
  };
  return p;
}

// A replacement in the general bases: once the local acts `locales` picks have left the local base, the general
// bases hold, of the acts `remplacees` picks there, exactly those local ones (each as it was: arrives_partiels), none
// kept beside them nor left out.
Portee remplacees_par_les_locales(Portee p, std::function<Selection(const Depart&)> remplacees,
                                  std::function<Selection(const Depart&)> locales) {
  p.controle = [remplacees, locales](const Depart& d) -> std::function<QStringList(const Etat&, const Etat&)> {
    std::set<QString> visees = remplacees(d).actes;
    const std::set<QString> venues = locales(d).actes;
    visees.insert(venues.begin(), venues.end());
    return [visees, venues](const Etat&, const Etat& apres) -> QStringList {
      QStringList r;
      const Base* l = base_dans(apres, kReleves);
      if (std::all_of(venues.begin(), venues.end(), [&](const QString& k) { return l && l->actes.count(k); }))
        return r;  // nothing moved: not done
      std::set<QString> tenues;
      for (const auto& [nom, b] : apres)
        if (nom.startsWith(QLatin1String("bdd-gen/")) && !nom.contains(QLatin1Char('#')))
          for (const QString& k : visees)
            if (b.actes.count(k)) tenues.insert(k);
      for (const QString& k : tenues)
        if (!venues.count(k)) r << QStringLiteral("bdd-gen: act ") + k + QStringLiteral(" kept, not replaced");
      for (const QString& k : venues)
        if (!tenues.count(k)) r << QStringLiteral("bdd-gen: act ") + k + QStringLiteral(" not there");
      return r;
    };
  };
  return p;
}

// The local acts of the local base's communes.
Selection actes_locaux(const Depart& d) {
  Selection s;
  if (const Base* l = base_dans(d.etat, kReleves))
    for (const auto& [clef, a] : l->actes) s.actes.insert(clef);
  return s;
}

// The acts marked for verification ("P"), which move to a mutual-help base with their persons.
Selection pointes(const Depart& d) {
  Selection s;
  if (const auto b = d.etat.find(kReleves); b != d.etat.end())
    for (const auto& [clef, a] : b->second.actes)
      if (valeur(a, "actif") == QLatin1String("P")) s.actes.insert(clef);
  return s;
}

// The marked acts moved whole to a mutual-help base, there without their mark; the local base's mark of acts to
// verify emptied.
std::vector<Portee> pointes_vers(const char* base) {
  Portee entraide = entiers(toutes(QString::fromLatin1(base), kAucune));
  entraide.arrivee = [](Ligne l, bool personne) {
    if (!personne) l[QStringLiteral("actif")] = QString();
    return l;
  };
  return {
      avec(selon(kReleves, pointes, kAucune, true),
           {{"technique",
             {false, false, {"libelle"}, [](const Depart&) { return ou(QStringLiteral("code"), {"verifacte"}); }}}}),
      entraide};
}

// The span a partial extraction recorded ("1793-1802"), as its first and last years; none when it holds none.
std::optional<std::pair<QString, QString>> etendue(const Base& b) {
  const auto t = b.tables.find(QStringLiteral("technique"));
  if (t == b.tables.end()) return std::nullopt;
  for (const auto& [clef, x] : t->second->lignes) {
    const Ligne l = t->second->ligne(clef);
    if (valeur(l, "code").compare(QLatin1String("verifacte"), Qt::CaseInsensitive) != 0) continue;
    const QString v = sans_blancs(valeur(l, "libelle"));
    if (v.size() == 9 && v[4] == QLatin1Char('-')) return std::pair{v.left(4), v.mid(5, 4)};
  }
  return std::nullopt;
}

// The partial replacement: in the general base, the acts of the local base's commune part whose keys fall in the
// span recorded, for each type the local base holds (replaced, or gone), and the local acts put beside them.
Selection plages_remplacees(const Depart& d) {
  Selection s;
  const auto l = d.etat.find(kReleves);
  if (l == d.etat.end() || l->second.actes.empty()) return s;
  const auto e = etendue(l->second);
  if (!e) return s;
  const QString commune = l->second.actes.begin()->first.left(6);
  std::set<QString> types;
  for (const auto& [clef, a] : l->second.actes) types.insert(valeur(a, "typeacte"));
  for (const auto& [base, b] : d.etat)
    if (base.startsWith(QLatin1String("bdd-gen/")) && !base.contains(QLatin1Char('#')))
      for (const auto& [clef, a] : b.actes)
        for (const QString& t : types)
          if (clef >= commune + t + e->first + QStringLiteral("0001") &&
              clef <= commune + t + e->second + QStringLiteral("9999"))
            s.actes.insert(clef);
  for (const auto& [clef, a] : l->second.actes) s.actes.insert(clef);
  return s;
}

// The transfers by type and years: the acts of the commune of the local base of the type chosen, of the years
// typed (both ends included), in the local base or in the general ones.
Selection par_type(const Depart& d, bool generale) {
  Selection s;
  const auto l = d.etat.find(kReleves);
  if (l == d.etat.end() || l->second.actes.empty()) return s;
  const QString commune = sans_blancs(l->second.actes.begin()->first.left(6));
  const QString type = texte_de(d.app, typeid(Fmanip), "liac").left(1);
  const QString debut = texte_de(d.app, typeid(Fmanip), "debut"), fin = texte_de(d.app, typeid(Fmanip), "fin");
  for (const auto& [base, b] : d.etat)
    if (generale ? base.startsWith(QLatin1String("bdd-gen/")) && !base.contains(QLatin1Char('#')) : base == kReleves)
      for (const auto& [clef, a] : b.actes)
        if (valeur(a, "comacte") == commune && valeur(a, "typeacte") == type && valeur(a, "annee") >= debut &&
            valeur(a, "annee") <= fin)
          s.actes.insert(clef);
  return s;
}

// The rows of the local base the mother base's files replace: every act when the act file waits in import, every
// person when the persons' file does.
Selection remplaces_par_import(const Depart& d) {
  Selection s;
  const auto l = d.etat.find(kReleves);
  if (l == d.etat.end()) return s;
  const auto attend = [&](const char* f) {
    return QFileInfo::exists(d.app.service<ModulePartage>().chemin(QString::fromLatin1(f)));
  };
  if (attend("import/actes.csv"))
    for (const auto& [clef, a] : l->second.actes) s.rangs.insert(clef);
  if (attend("import/individus.csv"))
    for (const auto& [ref, p] : l->second.personnes) s.personnes.insert(ref);
  return s;
}

// The check window's first names: the column under review ("0", "1", "2": prenom, prenom1, prenom2).
QString colonne_revue(Application& app) {
  const QString c = app.service<ModulePartage>().etat<EtatControles>().colonne_verifiee;
  return c == QLatin1String("1")   ? QStringLiteral("prenom1")
         : c == QLatin1String("2") ? QStringLiteral("prenom2")
                                   : QStringLiteral("prenom");
}

// The acts of the local base go under the keys their renumbering gives them.
Portee deplacees(Portee p) {
  p.deplace = [](const Depart& d) -> std::function<QString(const QString&, const Etat&)> {
    const auto b = d.etat.find(kReleves);
    const std::map<QString, QString> cles = b == d.etat.end() ? std::map<QString, QString>() : renumerotes(b->second);
    return [cles](const QString& clef, const Etat&) {
      const auto c = cles.find(clef);
      return c == cles.end() ? QString() : c->second;
    };
  };
  return p;
}

// The acts renumbered, with their persons: they may go from under their keys, to arrive under their new ones.
Portee renumerotation() { return deplacees(tenant(selon(kReleves, a_renumeroter, {}, true), renumerotes_faux)); }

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
  p.controle = [fichier](const Depart& d) -> std::function<QStringList(const Etat&, const Etat&)> {
    Application& app = d.app;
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
  // Blanks (spaces) taken from both ends; any other whitespace stays.
  const auto rogne = [](const QString&, const QString& avant, const QString& apres) {
    return apres == sans_blancs(avant);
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
      {"Fmenu.Btncompact_Click", compactage()},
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
      // A word replaced in every text column of every person but its keys. (The columns of codes are left to the
      // program by its rule, within the data model: held here to what they were.)
      {"Fmisajou.Btnrempmot_Click",
       {Portee{kReleves,
               {},
               colonnes_de_texte(QStringLiteral("individus"), {"ref", "codacte"}),
               false,
               false,
               {},
               [](Application& app) {
                 const QString ancien = texte_de(app, typeid(Fmisajou), "Arpl");
                 const QString nouveau = texte_de(app, typeid(Fmisajou), "Par");
                 return [ancien, nouveau](const QString&, const QString& avant, const QString& apres) {
                   return remplace_partout(avant, ancien, nouveau) == apres;
                 };
               }}}},
      // ---- The check window: a first name corrected where it is borne, split in two, or trimmed.
      {"Fapercu.Btnmodifier_Click",
       {Portee{kReleves,
               [](const Depart& d) {
                 return porteurs(d, texte_de(d.app, typeid(Fapercu), "Nverif"), {colonne_revue(d.app)});
               },
               prenoms,
               false,
               false,
               {},
               [](Application& app) {
                 const QString nouveau = texte_de(app, typeid(Fapercu), "Nbons");
                 const QString colonne = colonne_revue(app);
                 return [nouveau, colonne](const QString& c, const QString&, const QString& apres) {
                   return c == colonne && apres == nouveau;
                 };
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
       {regle(toutes(kReleves, prenoms),
              [](const Ligne& avant, bool personne, const Base&) {
                Ligne l = avant;
                if (!personne) return l;
                const auto brut = [&](const char* c) { return l.count(c) ? l.at(c) : kNul; };
                const std::array<QString, 3> p = prenoms_dedoubles({brut("prenom"), brut("prenom1"), brut("prenom2")});
                l["prenom"] = p[0];
                l["prenom1"] = p[1];
                l["prenom2"] = p[2];
                return l;
              })}},
      {"Fcorrect.Btnprenom_Click", {toutes(kReleves, {"nom", "prenom", "prenom1", "prenom2"}, false, rogne)}},
      // ---- The correction window's passes, each on its columns.
      // The surnames holding "...(" re-cased; the ages typed as a count and a unit written out.
      {"Fcorrect.Btnmajuscules_Click", {toutes(kReleves, {"nom"}, false, recasse)}},
      {"Fcorrect.Btnmajages_Click",
       {toutes(kReleves, {"age"}, false,
               [](const QString&, const QString& avant, const QString& apres) { return apres == age_ecrit(avant); })}},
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
      // Every act and person as its rules leave them; the acts renumbered go from under their keys, arriving
      // under their new ones.
      {"Fcorrect.Btndivers_Click", {regle(toutes(kReleves, {}), nettoyee), renumerotation()}},
      // Retyped: the acts whose type their date contradicts, with their persons, go to keys of their new type; the
      // witnesses renumbered, none deleted.
      {"Fcorrect.Btnchange_Click", {tenant(selon(kReleves, a_retyper, {}, true), retypes_faux)}},
      // Moved whole to the mutual-help bases.
      {"Fcorrect.Btn87000_Click", pointes_vers("bdd/87000.mdb")},
      {"Fcorrect.Btn19000_Click", pointes_vers("bdd/19000.mdb")},
      // ---- The administration window.
      // The base emptied: its acts, its transcribers, its last witnesses.
      {"Fmanip.Btnvider_Click", {avec(toutes(kReleves, {}, true), vidage())}},
      // The acts renumbered and cleaned into the file for the mother base, the local base emptied.
      {"Fmanip.Btnbasemere_Click", {deplacees(avec(toutes(kReleves, {}, true), vidage())), envoi_mere()}},
      // The files waiting in import are consumed, each replacing its table: the acts when the act file waits, the
      // persons when theirs does.
      {"Fmanip.Btnimportint_Click",
       {entiers(remplacees(selon(kReleves, remplaces_par_import, {}, true))), toutes(kImport, {}, true)}},
      // The commune goes to the general base, whole or in part, and leaves the local base.
      {"Fmanip.Btnremplacer_Click",
       {avec(remplacees_par_les_locales(entiers(remplacees(selon(kGenerale, communes_locales, {}, true))),
                                        communes_locales, actes_locaux),
             releveurs_de_la_commune()),
        selon(kReleves, communes_locales, kAucune, true)}},
      // The general base's acts of the span recorded, of the local types, go or are replaced; every local act goes
      // there; the local base is no partial extraction any more.
      {"Fmanip.Btnrempart_Click",
       {remplacees_par_les_locales(entiers(remplacees(selon(kGenerale, plages_remplacees, {}, true))),
                                   plages_remplacees, actes_locaux),
        avec(
            selon(kReleves, communes_locales, kAucune, true),
            {{"technique",
              {false, false, {"libelle"}, [](const Depart&) { return ou(QStringLiteral("code"), {"verifacte"}); }}}})}},
      // The commune added to the general base beside its acts there, which stay as they were, with its
      // transcribers; the local base put back as the template, every table of it rewritten.
      {"Fmanip.Btnajout_Click",
       {avec(entiers(toutes(kGenerale, kAucune)), releveurs_de_la_commune()),
        avec(selon(kReleves, communes_locales, kAucune, true), {{"*", tout()}})}},
      // The acts of the type and years chosen move from the local base to the general one, those of the general
      // base replaced or kept beside them.
      {"Fmanip.Btnremplactes_Click",
       {remplacees_par_les_locales(
            entiers(remplacees(selon(
                kGenerale, [](const Depart& d) { return par_type(d, true); }, {}, true))),
            [](const Depart& d) { return par_type(d, true); }, [](const Depart& d) { return par_type(d, false); }),
        selon(
            kReleves, [](const Depart& d) { return par_type(d, false); }, kAucune, true)}},
      {"Fmanip.Btnajoutactes_Click",
       {entiers(toutes(kGenerale, kAucune)),
        selon(
            kReleves, [](const Depart& d) { return par_type(d, false); }, kAucune, true)}},
      // The commune's acts added whole to the local base; its transcribers the general base's, all of them.
      {"Fmanip.Btnextraire_Click", {avec(entiers(toutes(kReleves, kAucune)), {{"releveurs", tout()}})}},
      // Acts of a category and span added whole; the span recorded.
      {"Fmanip.Bntajoutcat_Click",
       {avec(
           entiers(toutes(kReleves, kAucune)),
           {{"technique",
             {false, false, {"libelle"}, [](const Depart&) { return ou(QStringLiteral("code"), {"verifacte"}); }}}})}},
      // "B" in the acts the category chosen picks; every mark emptied.
      {"Fmanip.Btnvalidbig_Click",
       {valant(selon(kReleves, marques_bigenet, {"actif"}),
               [](const QString&, const QString&, const QString& apres) { return apres == QLatin1String("B"); })}},
      {"Fmanip.Btneffacerbig_Click",
       {toutes(kReleves, {"actif"}, false,
               [](const QString&, const QString&, const QString& apres) { return vide(apres); })}},
      // The surnames holding "...(" re-cased.
      {"Fmanip.Btnintegrite_Click", {toutes(kReleves, {"nom"}, false, recasse)}},
      {"Fmanip.Btnphotos_Click", {toutes(kReleves, {"photo"}, false, photo_associee)}},
      {"Fmanip.Btncreer_Click", releveurs_mis_a_jour()},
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
