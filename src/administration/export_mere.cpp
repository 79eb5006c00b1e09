#include "administration/export_mere.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <future>
#include <memory>
#include <optional>

#include "administration/transferts.h"
#include "demarrage/acte_en_cours.h"
#include "demarrage/base_vide.h"
#include "demarrage/changement_base.h"
#include "demarrage/domaine.h"
#include "demarrage/index_base.h"
#include "demarrage/modele_base.h"
#include "demarrage/module.h"
#include "demarrage/noms_portes.h"
#include "demarrage/verification.h"
#include "libelle/composeur.h"
#include "plateforme/donnees/recordset.h"
#include "plateforme/donnees/unit_of_work.h"
#include "plateforme/fichiers/fichiers.h"
#include "plateforme/texte/litteral.h"
#include "plateforme/texte/vb.h"
#include "revision/maintenance.h"
#include "revision/passe.h"
#include "revision/progression.h"

using namespace vb;

namespace administration {

namespace {

int longueur(const Value& v) { return v.isNull() ? 0 : static_cast<int>(v.toString().size()); }

bool temoin(qint64 role) { return domaine::est_temoin(int(role)); }
bool compte(qint64 role) { return role >= domaine::pere_enfant && role <= domaine::veuve_dernieres && !temoin(role); }

// Tables the mother base does not take, emptied in the export file in this order (commune apart).
const char* const kAvantCommune[] = {"DELETE * FROM lieux", "DELETE * FROM metier", "DELETE * FROM parente",
                                     "DELETE * FROM aide", "DELETE * FROM calrep"};
const char* const kApresCommune[] = {"DELETE * FROM dep",      "DELETE * FROM dertem",    "DELETE * FROM prenom",
                                     "DELETE * FROM qualite",  "DELETE * FROM rempl",     "DELETE * FROM technique",
                                     "DELETE * FROM texteobs", "DELETE * FROM releveurs", "DELETE * FROM suivi",
                                     "DELETE * FROM typindiv", "DELETE * FROM typacte",   "DELETE * FROM idindiv"};

// The commune of the local base's acts, or a refusal.
struct CommuneLocale {
  QString code, refus;
};
CommuneLocale commune_des_actes(ModulePartage& m) {
  CommuneLocale c;
  auto rs = m.base_en_cours->openQuery(QStringLiteral("SELECT clef, comacte FROM actes ORDER BY clef"));
  if (rs->eof()) {
    c.refus = S("Aucun acte en base. Il n'y a rien à exporter vers la base mère!!");
    return c;
  }
  c.code = Trim(rs->text(QStringLiteral("comacte")));
  if (c.code.isEmpty()) c.code = domaine::CleActe{rs->text(QStringLiteral("clef"))}.commune();
  rs->close();
  const double autres =
      m.base_en_cours
          ->scalar(QStringLiteral("SELECT count(*) FROM actes WHERE comacte <> ? OR comacte IS NULL"), {Value(c.code)})
          .toDouble();
  if (autres > 0) c.refus = demarrage::message_deux_communes;
  return c;
}

const QString kAbandon = S("L'export vers la base mère est abandonné : la base en cours n'a pas été modifiée.");

}  // namespace

int valeur_acte(const Value& notes, const Value& comment, const std::vector<PersonnePesee>& personnes) {
  int texte = longueur(notes) + longueur(comment);
  int p = 0, w = 0;
  for (const PersonnePesee& pers : personnes) {
    if (compte(pers.typindiv))
      ++p;
    else if (temoin(pers.typindiv))
      ++w;
    else
      continue;
    texte += longueur(pers.comment);
  }
  return p + w / 2 + (texte > 50 ? 1 : 0);
}

QString texte_valeur(int valeur) { return Str(valeur); }

bool prepare_acte_internet(Database& base, libelle::ComposeurLibelle& composeur, const libelle::Acte& acte,
                           std::vector<libelle::Personne> personnes, const Value& actif, const Value& rowid) {
  // An act without persons is left as it was; a comment act's text names no person, and is composed only
  // when it has some.
  if (personnes.empty()) return false;
  std::vector<PersonnePesee> pesees;
  pesees.reserve(personnes.size());
  for (const libelle::Personne& p : personnes) pesees.push_back({p.Typindiv, Value(p.comment)});
  composeur.compose_libelle_acte(libelle::ModeLibelle::chaine, acte, std::move(personnes));
  const int valeur = valeur_acte(Value(acte.notes), Value(acte.comment), pesees);
  // Statements prepared once for every act; the mark is written only where it changes.
  const Value poids(texte_valeur(valeur)), texte(composeur.etat().libelle_internet);
  if (!actif.isNull() && actif.toString() != QLatin1String("B"))
    base.executeNative(QStringLiteral("UPDATE actes SET valeuradh = ?, libacte = ?, actif = ? WHERE rowid = ?"),
                       {poids, texte, Value(QStringLiteral("O")), rowid});
  else
    base.executeNative(QStringLiteral("UPDATE actes SET valeuradh = ?, libacte = ? WHERE rowid = ?"),
                       {poids, texte, rowid});
  return true;
}

void prepare_actes_internet(Database& base, libelle::ComposeurLibelle& composeur,
                            const std::function<void()>& apres_acte) {
  // The acts in the order of their key's index; each act's persons read once, for its weight and its text.
  base.forEachRow(QStringLiteral("SELECT ") + libelle::Acte::colonnes() +
                      QStringLiteral(", actif, rowid FROM actes ORDER BY clef COLLATE NOCASE"),
                  {}, [&](const std::vector<Value>& l) {
                    const libelle::Acte acte = libelle::Acte::de(l);
                    const size_t n = l.size();
                    prepare_acte_internet(base, composeur, acte,
                                          libelle::lit_personnes(base, QStringLiteral("individus"),
                                                                 domaine::CleActe{acte.clef}.debut_references()),
                                          l[n - 2], l[n - 1]);
                    apres_acte();
                  });
}

DestinationExport destination_export(const ModulePartage& m, bool c19, bool c23, bool c87) {
  bool trois = true;
  for (const char* g : {"bdd-gen\\creuse.mdb", "bdd-gen\\hvienne.mdb", "bdd-gen\\correze.mdb"})
    trois = trois && fichiers::existe(m.dossier.chemin(QString::fromLatin1(g)));
  if (trois) return {QStringLiteral("export\\releves.mdb"), QString()};
  QString suffixe;
  if (c19)
    suffixe = QStringLiteral("19");
  else if (c23)
    suffixe = QStringLiteral("23");
  else if (c87)
    suffixe = QStringLiteral("87");
  if (suffixe.isEmpty()) return {};
  return {QStringLiteral("export\\releves") + suffixe + QStringLiteral(".mdb"), suffixe};
}

ResultatExport exporte_base_mere(ModulePartage& m, revision::Progression& p, DialogService* dialogues,
                                 const DestinationExport& destination, const ConfirmeRemplacement& confirme) {
  ResultatExport r;
  r.genre = ResultatExport::Genre::Refusee;  // until its end
  r.message = demarrage::refus_acte_en_cours(m, demarrage::RefusActeEnCours::base_totale);
  if (!r.message.isEmpty()) return r;
  const CommuneLocale commune = commune_des_actes(m);
  if (!commune.refus.isEmpty()) {
    r.message = commune.refus;
    return r;
  }
  if (destination.fichier.isEmpty()) {
    r.message =
        S("Vous devez sélectionner une base départementale pour utiliser cette option du menu!! Sinon on manipule "
          "quoi!!");
    return r;
  }

  // The copy to prepare, in a folder of its own beside the export file (the same file system, so
  // that the finished file is renamed into place).
  const QString fichier = m.dossier.chemin(destination.fichier);
  const QString dossier_export = QFileInfo(fichier).absolutePath();
  fichiers::cree_dossier(dossier_export);
  // The working folder of an export that a crash stopped goes before a new one is made.
  for (const QString& reste :
       QDir(dossier_export)
           .entryList({QStringLiteral(".basemere-*")}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
    QDir(dossier_export + QLatin1Char('/') + reste).removeRecursively();
  QTemporaryDir travail(dossier_export + QStringLiteral("/.basemere-XXXXXX"));
  auto echec = [&](const QString& raison) {
    r.genre = ResultatExport::Genre::Echouee;
    r.message =
        DbError::beforeDetail(S("Le fichier ") + fichier + S(" n'a pas pu être écrit : ") + raison, S(" ") + kAbandon);
    return r;
  };
  if (!travail.isValid() || !QDir().mkpath(travail.filePath(QStringLiteral("bdd")))) {
    if (const QString seul = demarrage::dossier_en_lecture_seule(dossier_export); !seul.isEmpty())
      return echec(S("le dossier ") + seul + S(" est en lecture seule."));
    return echec(S("dossier de travail impossible à créer dans le dossier ") + dossier_export + S("."));
  }
  const QString copie = travail.filePath(QStringLiteral("bdd/releves.mdb"));

  revision::IssuePasse issue;
  // The copy of a big base takes seconds: the wait window comes first.
  p.ouvre(S("Extraction de la commune"),
          S("Patience j'isole la commune sélectionnée vers Internet!!! et c'est du boulot!!"));
  // The local base held for writing from its reading for the file until it is emptied: no other program commits
  // to it meanwhile, and what the file holds is what goes. Its own connection closed first (what the action wrote
  // committed): the hold's is the program's only one on the file until the end.
  const QString locale = fichiers::chemin(m.chemin_base_releves());
  // Opened again when the export ends, whatever the end.
  std::optional<demarrage::GesteTenu> geste;
  FileHold* tenue_locale = nullptr;
  demarrage::ContenusActes exportes;
  // What goes into the file, as the local base holds it: what a stop before the emptying leaves there is compared
  // with it at the next start. Read on a thread of its own, through a connection of its own opened and closed here,
  // while the copy is made and its passes run: the hold keeps the file as it is meanwhile. Declared before the
  // reading so that every way out waits for it before that connection goes.
  std::shared_ptr<Database> lecture_locale;
  std::future<demarrage::ContenusActes> contenus;
  try {
    geste.emplace(m);
    tenue_locale = &geste->hold(locale, FileHold::Mode::Write);
    lecture_locale = Database::open(locale, Database::Access::ReadOnly);
  } catch (const DbError& e) {
    p.ferme();
    r.message = DbError::beforeDetail(e.message(), QStringLiteral("\r\n") + kAbandon);
    return r;
  }
  try {
    try {
      contenus =
          std::async(std::launch::async, [base = lecture_locale.get()] { return demarrage::contenus_actes(*base); });
    } catch (const std::system_error&) {
      // No thread to be had: read here.
      std::promise<demarrage::ContenusActes> ici;
      ici.set_value(demarrage::contenus_actes(*lecture_locale));
      contenus = ici.get_future();
    }
    tenue_locale->copyTo(copie);
    ModulePartage w(travail.path());
    w.ouvre_base_releves();
    // The copy's passes in one unit of work: a refusal or an error leaves the copy as it was, and it is
    // not used.
    issue = revision::execute_passe(w, QStringLiteral("Btnbasemere_Click"), [&] {
      // The surnames' counts and this program's own indexes do not go to the mother base: dropped before
      // the passes, they are not kept up to date row by row only to be dropped. A step that refuses tells
      // why, then the export is given up.
      demarrage::reduit_au_schema_commun(*w.base_en_cours);
      try {
        revision::renumerotation_actes(w, p);
        p.ouvre(S("Elimination des guillements, des points virgules et des lettres accentuées dans le nom"),
                S("en cours"));
        // The engine picks the rows that hold something to remove: the others are not read.
        for (revision::TableNettoyee t : {revision::TableNettoyee::individus, revision::TableNettoyee::actes})
          revision::elimination_guillemets(w, p, t);
        revision::suppression_virgules(w, p);
      } catch (const revision::Refus& e) {
        p.ferme();
        p.information(e.texte());
        throw revision::Refus(kAbandon);
      }

      p.ouvre(S("Extraction de la commune"),
              S("Patience j'isole la commune sélectionnée vers Internet!!! et c'est du boulot!!"));
      libelle::ComposeurLibelle composeur(w, commune.code, dialogues);
      const qint64 total = w.compte_actes();
      prepare_actes_internet(*w.base_en_cours, composeur, [&] {
        ++r.actes;
        if (r.actes == total || p.message_voulu()) p.message(Str(r.actes) + S(" actes exportés vers Internet"));
      });

      p.ouvre(S("Suppression du contenu des tables inutiles"), S("Patience, suppression en cours!!!"));
      w.ferme_recordsets();
      for (const char* sql : kAvantCommune) w.base_en_cours->execute(QString::fromLatin1(sql));
      w.base_en_cours->execute(QStringLiteral("DELETE * FROM commune WHERE code <> ?"), {Value(commune.code)});
      for (const char* sql : kApresCommune) w.base_en_cours->execute(QString::fromLatin1(sql));
      p.ouvre(S("Préparation du fichier de sortie"), S("Préparation en cours!!!"));
      // The mother base loads the society's schema: nothing of this program's own goes with it.
      demarrage::reduit_au_schema_commun(*w.base_en_cours);
    });
    if (issue.faite()) {
      w.ferme_base_releves();
      exportes = contenus.get();
      lecture_locale->close();
    }
  } catch (const DbError& e) {
    p.ferme();
    return echec(e.message());
  } catch (const std::exception& e) {
    p.ferme();
    return echec(QString::fromUtf8(e.what()));
  }
  if (issue.genre == revision::IssuePasse::Genre::Refusee) {
    r.message = issue.message;
    return r;
  }
  if (issue.genre == revision::IssuePasse::Genre::Echouee) {
    p.ferme();
    return echec(issue.message);
  }
  // An older file of the same name goes: its acts that the new one does not bring are asked about first
  // (a commune exported before and not yet sent exists nowhere else).
  // Counted with that file held against other writers up to its replacement, which goes through the hold, the
  // question asked with it held: nothing another program writes can go unnamed. Held by the gesture, let go with the
  // local base whatever the end.
  FileHold* tenue = nullptr;
  if (fichiers::existe(fichier)) {
    try {
      tenue = &geste->hold(fichier, FileHold::Mode::Write);
    } catch (const DbError& e) {
      // A file the engine does not open as a base holds no act to count, and is renamed over.
      if (e.kind() != DbError::Kind::NotADatabase) {
        p.ferme();
        return echec(e.message());
      }
    }
    if (tenue && confirme) {
      const Pertes pertes = pertes_du_fichier_remplace(m, tenue->base(), copie);
      if (!pertes.vide()) {
        p.ferme();
        if (!confirme(pertes, QDir::cleanPath(fichier))) return r;
      }
    }
  }
  // The local base taken whole before the file is put in place: a program still reading it would keep it from being
  // emptied, and the acts would stay in both files. Refused now, nothing written.
  try {
    tenue_locale->takeWhole();
  } catch (const DbError& e) {
    p.ferme();
    r.message = DbError::beforeDetail(e.message(), QStringLiteral("\r\n") + kAbandon);
    return r;
  }
  // From just before the file is put in place until the local base is emptied, a mark beside the base says which
  // file holds its acts: a stop in between is told at the next start (or export), and the acts are never left in
  // both without a word.
  const auto marque = [&](bool en_place) {
    return demarrage::note_export(m, fichier, Database::fileStamp(fichier), en_place, commune.code, r.actes, exportes);
  };
  if (!marque(false)) {
    p.ferme();
    return echec(S("la marque de l'export en cours n'a pas pu être écrite dans le dossier ") +
                 QDir::cleanPath(m.chemin(QStringLiteral("bdd"))) + S("."));
  }
  QString remplacement;
  if (tenue) {
    try {
      tenue->replaceWith(copie);
    } catch (const DbError& e) {
      remplacement = e.message();
    }
  } else if (!fichiers::renomme_sur(copie, fichier)) {
    remplacement = S("le fichier ne peut pas être remplacé.");
  }
  if (!remplacement.isEmpty()) {
    demarrage::oublie_export(m);
    p.ferme();
    return echec(remplacement);
  }
  // The file as the export left it; a mark not written again tells of it all the same (the file is no longer
  // as it stood).
  marque(true);

  // Only now that the export file is whole is the local base emptied. Emptied, it is another program's to write at
  // once: acts counted there now are acts that program added since.
  QString vidage;
  qint64 ajoutes = 0;
  try {
    reinitialise_base_locale(m);
    ajoutes = m.compte_actes();
  } catch (const DbError& e) {
    vidage = e.message();
  }
  p.ferme();
  if (!vidage.isEmpty()) {
    r.genre = ResultatExport::Genre::Echouee;
    r.message = S("Le fichier ") + fichier + S(" est écrit, mais la base en cours n'a pas été vidée : ") + vidage;
    return r;
  }
  demarrage::oublie_export(m);
  r.genre = ResultatExport::Genre::Faite;
  r.message = S("Export de cette commune terminée, ") + QString::number(r.actes) +
              S(" actes exportés. Le fichier de sortie se trouve sur ") + dossier_export + S(" et se nomme ") +
              QFileInfo(fichier).fileName();
  if (ajoutes > 0)
    r.message +=
        S("\r\nLa base en cours a été vidée ; ") +
        (ajoutes == 1 ? S("l'acte qu'un autre programme y a ajouté depuis y est toujours.")
                      : S("les %1 actes qu'un autre programme y a ajoutés depuis y sont toujours.").arg(ajoutes));
  return r;
}

}  // namespace administration
