#include "programme/sans_perte/fenetres.h"

#include "administration/fmanip.h"
#include "commun/ecrivains_etrangers.h"
#include "controles/fapercu.h"
#include "corrections/fcorrect.h"
#include "demarrage/banc.h"
#include "demarrage/fmenu.h"
#include "plateforme/donnees/database.h"
#include "programme/enregistrement.h"
#include "programme/ouvertures.h"
#include "programme/sans_perte/session.h"
#include "revision/fmisajou.h"
#include "revision/revue.h"
#include "saisie/fchmemo.h"
#include "saisie/fsaisie.h"

namespace sans_perte {

std::vector<Parcours> parcours(Application& app) {
  std::vector<Parcours> r;
  for (const Ouverture& o : ouvertures(app)) {
    const QString nom = app.makeForm(o.type)->name();
    if (o.type == typeid(Fmisajou)) {
      for (std::size_t i = 0; i < revision::modes_revue().size(); ++i) {
        const auto champ = static_cast<revision::ChampRevue>(i);
        r.push_back({o.type, nom + QLatin1Char('_') + revision::modes_revue()[i].champ,
                     [champ](Application& a) { Fmisajou::montre(a, champ); }});
      }
    } else if (o.type == typeid(Fchmemo)) {
      for (const auto& [zoom, n] : {std::pair{Zoom::Acte, "acte"}, std::pair{Zoom::Individu, "individu"}})
        r.push_back({o.type, nom + QLatin1Char('_') + QString::fromLatin1(n), [zoom](Application& a) {
                       a.form<Fsaisie>().Show();
                       Fchmemo::montre(a, zoom, QStringLiteral("vu le registre"));
                     }});
    } else if (o.type == typeid(Fsaisie)) {
      r.push_back({o.type, nom, o.ouvre});
      // A new base: the commune asked first.
      r.push_back({o.type, nom + QStringLiteral("_vide"), o.ouvre, true});
      // An act begun in each family of types: its type chosen, its date typed; its persons follow.
      for (const char* type : {"Baptême", "Mariage", "Sépulture"})
        r.push_back({o.type, nom + QLatin1Char('_') + QString::fromUtf8(type).left(1), [o, type](Application& a) {
                       o.ouvre(a);
                       Fsaisie& f = a.form<Fsaisie>();
                       if (!f.entete().listeacte.visible()) f.btnchanger.userClick();
                       for (int i = 0; i < f.entete().listeacte.listCount(); ++i)
                         if (f.entete().listeacte.list(i) == QString::fromUtf8(type))
                           f.entete().listeacte.userChoose(i);
                       tape(f.entete().dateacte, QStringLiteral("12051780"));
                       f.entete().dateacte.userKey(vbKeyTab);
                     }});
      // A union type chosen, no date yet: the search list of its acts and its orders.
      r.push_back({o.type, nom + QStringLiteral("_recherche"), [o](Application& a) {
                     o.ouvre(a);
                     Fsaisie& f = a.form<Fsaisie>();
                     if (!f.entete().listeacte.visible()) f.btnchanger.userClick();
                     for (int i = 0; i < f.entete().listeacte.listCount(); ++i)
                       if (f.entete().listeacte.list(i) == QStringLiteral("Mariage"))
                         f.entete().listeacte.userChoose(i);
                   }});
      // States that a line chosen in a list would undo, their targets raised as they stand: a new base with no
      // type chosen, the search list of unions ("Modifier" on a marriage), the last witnesses' list shown.
      const auto mariage = [o](Application& a) {
        o.ouvre(a);
        Fsaisie& f = a.form<Fsaisie>();
        if (!f.entete().listeacte.visible()) f.btnchanger.userClick();
        for (int i = 0; i < f.entete().listeacte.listCount(); ++i)
          if (f.entete().listeacte.list(i) == QStringLiteral("Mariage")) f.entete().listeacte.userChoose(i);
      };
      r.push_back({o.type, nom + QStringLiteral("_sans_type"), o.ouvre, true, false});
      r.push_back({o.type, nom + QStringLiteral("_modifier"),
                   [mariage](Application& a) {
                     mariage(a);
                     a.form<Fsaisie>().Btnmodif.userClick();
                   },
                   false, false});
      r.push_back({o.type, nom + QStringLiteral("_temoins"),
                   [mariage](Application& a) {
                     mariage(a);
                     Fsaisie& f = a.form<Fsaisie>();
                     tape(f.entete().dateacte, QStringLiteral("12051780"));
                     f.entete().dateacte.userKey(vbKeyTab);
                     f.individu().Ptemoins.userClick();
                     f.individu().Vtem.userClick();
                   },
                   false, false});
      // Put in place by the review window ("Voir l'acte migré") and by the check window ("Voir l'acte").
      r.push_back({o.type, nom + QStringLiteral("_revue"), [](Application& a) {
                     Fmisajou& f = Fmisajou::montre(a, revision::ChampRevue::Nom);
                     f.Listeverif.userChoose(0);
                     f.Btnaffiche.userClick();
                   }});
      const auto verification = [](Application& a) {
        Fapercu& f = Fapercu::montre(a, ModeVerification::Prenoms);
        f.Nverif.userChoose(0);
        f.Btnvoiracte.userClick();
      };
      r.push_back({o.type, nom + QStringLiteral("_verification"), verification});
      // The stored act it shows, a baptism, retyped as it stands (CTRL+B in its type).
      r.push_back({o.type,
                   nom + QStringLiteral("_retype"),
                   verification,
                   false,
                   false,
                   {},
                   {QStringLiteral("Typeacte_KeyPress")}});
    } else {
      r.push_back({o.type, o.mode.isEmpty() ? nom : nom + QLatin1Char('_') + o.mode, o.ouvre});
      // The menu's département boxes and its exchanges with the other program wait for an empty base.
      if (o.type == typeid(Fmenu)) r.push_back({o.type, nom + QStringLiteral("_vide"), o.ouvre, true});
      // A table of the local base rebuilt by another program, its columns in another order, once the window is
      // open: a pass writes it next.
      if (o.type == typeid(Fcorrect))
        r.push_back({o.type,
                     nom + QStringLiteral("_refaite"),
                     o.ouvre,
                     false,
                     true,
                     {},
                     {QStringLiteral("Btnmajages_Click")},
                     [](const QString& dossier) {
                       etranger::refait(dossier + QStringLiteral("bdd/releves.mdb"), QStringLiteral("individus"), true);
                     }});
      // A local base that is a partial extraction of 1780: what replaces its span in the general base.
      if (o.type == typeid(Fmanip))
        r.push_back({o.type,
                     nom + QStringLiteral("_partiel"),
                     o.ouvre,
                     false,
                     true,
                     [](const QString& dossier) {
                       auto b = Database::open(dossier + QStringLiteral("bdd/releves.mdb"));
                       b->execute(
                           QStringLiteral("UPDATE Technique SET libelle = '1780-1780' WHERE code = 'verifacte'"));
                       b->close();
                     },
                     {QStringLiteral("Btnrempart_Click")}});
    }
  }
  return r;
}

std::vector<Parcours> tous_les_parcours() {
  Banc b;
  programme::enregistre_fenetres(b.app, b.m);
  return parcours(b.app);
}

std::vector<Cible> cibles(const Form& f) {
  std::vector<Cible> r;
  for (const BoundHandler& h : f.bindings())
    for (const Control* c : h.targets) {
      const QString evenement = eventName(h.event);
      r.push_back({c->name(), c->index(), h.event, c->handlerName(evenement.toLatin1().constData())});
    }
  if (f.controlBox) r.push_back({QString(), -1, Event::Click, f.name() + QStringLiteral("_QueryUnload"), true});
  return r;
}

QString saisie_de(const QString& fenetre, const QString& controle) {
  static const std::map<QString, QString> textes = {
      {"Fsaisie.dateacte", "12051780"},
      // CTRL+B: the act shown retyped.
      {"Fsaisie.Typeacte", QString(QChar(2))},
      {"Fsaisie.jev", "3"},
      {"Fsaisie.dateven", "12/05/1780"},
      {"Fsaisie.Prenom", "Louis"},
      {"Fsaisie.nom", "MARTIN"},
      {"Fsaisie.prenom1", "Jean"},
      {"Fsaisie.prenom2", "Paul"},
      {"Fsaisie.sexe", "M"},
      {"Fsaisie.age", "30"},
      {"Fsaisie.majeur", "O"},
      {"Fsaisie.defunt", "N"},
      {"Fsaisie.veuvage", "V"},
      {"Fsaisie.Signature", "O"},
      {"Fsaisie.nais", "12051750"},
      {"Fsaisie.deces", "12051790"},
      {"Fsaisie.Comment", "vu"},
      {"Fsaisie.comindiv", "vu"},
      {"Fsaisie.Notes", "registre"},
      {"Fsaisie.Lieudom", "bourg"},
      {"Fsaisie.libredom", "au bourg"},
      {"Fsaisie.metier", "laboureur"},
      {"Fsaisie.parente", "fils"},
      {"Fsaisie.qualite", "sieur"},
      {"Fsaisie.heureacte", "10"},
      {"Fsaisie.surnom", "le Petit"},
      {"Fmanip.Andebut", "1780"},
      {"Fmanip.Anfin", "1800"},
      {"Fmanip.debut", "1780"},
      {"Fmanip.fin", "1780"},
      {"Fmanip.Adeb", "1780"},
      {"Fmanip.Afin", "1800"},
      {"Fmanip.datebig", "1780"},
      {"Fmanip.Rel1", "Jean DUPONT"},
      {"Fmanip.Communerel", "87085"},
      {"Fmanip.debutrel", "1780"},
      {"Fmanip.finrel", "1800"},
      {"Fentraide.typacte", "B"},
      {"Fmisajou.Rplnom", "DUPONT"},
      {"Fmisajou.Arpl", "bourg"},
      {"Fmisajou.Par", "village"},
      {"Fapercu.Datedemande", "12051780"},
      {"Fapercu.prenom", "Jeanot"},
      {"Frestaur.ficsel", "LO87086.mdb"},
      {"Fimprime.Titredition", "Titre"},
  };
  const auto t = textes.find(fenetre + QLatin1Char('.') + controle);
  return t == textes.end() ? QStringLiteral("1") : t->second;
}

std::vector<std::pair<QString, QString>> sources_de(const QString& fenetre, const QString& bouton) {
  static const std::map<QString, std::vector<std::pair<QString, QString>>> sources = {
      {"Fmisajou.Btnrplcom", {{"Copycomment", "absent"}}},
      {"Fmisajou.Btnrplld", {{"copylibredom", "au village"}}},
      {"Fmisajou.Btnrplln", {{"copylibrenais", "à Tulle"}}},
      {"Fmisajou.Btnrpldc", {{"copylibredcd", "au village"}}},
      {"Fmisajou.Btnrpllo", {{"copylibreori", "de Tulle"}}},
      {"Fmisajou.Btnrplqual", {{"copyqualite", "honnête"}}},
      {"Fmisajou.Btnrplsurn", {{"copysurnom", "le Grand"}}},
      {"Fmisajou.Btnrplnom", {{"Rplnom", "DUPONT"}}},
      // The transcribers of the category chosen, for years that leave its last acts out.
      {"Fmanip.Btncreer", {{"actesrel", "BN"}, {"debutrel", "1780"}, {"finrel", "1790"}, {"Rel1", "Jean DUPONT"}}},
      // The reference name chosen in its list is renamed to what is typed over it.
      {"Fapercu.btninvalides", {{"prenom", "Jeanot"}}},
  };
  const auto s = sources.find(fenetre + QLatin1Char('.') + bouton);
  return s == sources.end() ? std::vector<std::pair<QString, QString>>{} : s->second;
}

}  // namespace sans_perte
