#include "demarrage/module.h"

#include "plateforme/donnees/unit_of_work.h"

#include "demarrage/index_base.h"
#include "demarrage/noms_portes.h"
#include "demarrage/tables_actes.h"
#include "demarrage/verification.h"

#include <QDateTime>
#include <QFile>
#include <cerrno>

#include "plateforme/fichiers/fichiers.h"
#include "plateforme/texte/vb.h"

using namespace vb;

namespace {

struct Ouverture {
  RecordsetPtr ModulePartage::*membre;
  const char* table;  // the table it reads
  const char* sql;    // a query recordset; none: a table recordset on index primarykey
};

// The order in which ouvre_base_releves opens them.
const Ouverture ouvertures[] = {
    {&ModulePartage::table_actes, "actes", nullptr},
    {&ModulePartage::table_individus, "individus", nullptr},
    {&ModulePartage::table_transactes, "transactes", nullptr},
    {&ModulePartage::table_transindividus, "transindividus", nullptr},
    {&ModulePartage::table_lieux, "lieux", nullptr},
    {&ModulePartage::table_dep, "Dep", nullptr},
    {&ModulePartage::table_commune, "commune", nullptr},
    {&ModulePartage::table_metier, "metier", nullptr},
    {&ModulePartage::metiers_par_libelle, "metier", "SELECT * FROM metier ORDER BY libelle"},
    {&ModulePartage::table_parente, "parente", nullptr},
    {&ModulePartage::parentes_par_libelle, "parente", "SELECT * FROM parente ORDER BY libelle"},
    {&ModulePartage::table_calrep, "calrep", nullptr},
    {&ModulePartage::qualites_par_libelle, "qualite", "SELECT * FROM qualite ORDER BY libelle"},
    {&ModulePartage::table_typacte, "typacte", nullptr},
    {&ModulePartage::table_typindiv, "typindiv", nullptr},
    {&ModulePartage::table_technique, "Technique", nullptr},
    {&ModulePartage::table_prenom, "prenom", nullptr},
    {&ModulePartage::prenoms_par_prenom, "prenom", "SELECT * FROM prenom order by prenom"},
    {&ModulePartage::table_texteobs, "texteobs", nullptr},
    {&ModulePartage::texteobs_par_libelle, "texteobs", "SELECT * FROM texteobs order by libelle"},
    {&ModulePartage::table_dertem, "dertem", nullptr},
    {&ModulePartage::table_suivi, "suivi", nullptr},
    {&ModulePartage::table_releveurs, "releveurs", nullptr},
    {&ModulePartage::table_aide, "aide", nullptr},
};

bool nomme(std::initializer_list<const char*> tables, const Ouverture& o) {
  for (const char* t : tables)
    if (qstricmp(t, o.table) == 0) return true;
  return false;
}

void ferme(RecordsetPtr& rs) {
  if (rs) {
    if (rs->isOpen()) rs->close();
    rs.reset();
  }
}

}  // namespace

ModulePartage::ModulePartage(const fichiers::DossierProgramme& dossier)
    : dossier(dossier), dossier_programme(dossier.racine()) {
  fixe_messages();
  // The rows of acts and persons named by their act's key (the persons by their reference too), in the working
  // tables too.
  espace_travail.recordKeys(QStringLiteral("actes"), QStringLiteral("clef"));
  espace_travail.recordKeys(QStringLiteral("individus"), QStringLiteral("codacte"), QStringLiteral("ref"));
  espace_travail.recordKeys(QStringLiteral("transactes"), QStringLiteral("clef"));
  espace_travail.recordKeys(QStringLiteral("transindividus"), QStringLiteral("codacte"), QStringLiteral("ref"));
  ecoutes_.push_back(espace_travail.watchWrites(
      [this](const QString& chemin, const QString& table) { suit_ecriture(chemin, table); }));
  ecoutes_.push_back(espace_travail.watch([this](const Changes& c) { suit_commit(c); }));
}

ModulePartage::~ModulePartage() {
  for (int id : ecoutes_) espace_travail.unwatch(id);
  try {
    if (base_en_cours) ferme_base_releves();
    if (base_generale && base_generale->isOpen()) base_generale->close();
    // A clean end: the next start need not read the whole base.
    if (marque_posee) fichiers::supprime(chemin(QStringLiteral("bdd/releves.en_cours")));
  } catch (...) {
  }
}

namespace {
const char* const kVerifiee = "bdd/releves.verifiee";  // date and time of the last check passed
}

bool ModulePartage::verification_complete_due() {
  if (!marque_posee) {
    const QString marque = chemin(QStringLiteral("bdd/releves.en_cours"));
    // Left by a run that ended without closing: due until a check has judged the file.
    apres_arret_ = apres_arret_ || fichiers::existe(marque);
    marque_posee = fichiers::ecrit_atomique(marque, QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toUtf8());
  }
  if (apres_arret_) return true;
  QFile f(chemin(QString::fromLatin1(kVerifiee)));
  if (!f.open(QIODevice::ReadOnly)) return true;
  const QDateTime derniere = QDateTime::fromString(QString::fromUtf8(f.readAll()).trimmed(), Qt::ISODate);
  const QDateTime maintenant = QDateTime::currentDateTimeUtc();
  // A date to come (a clock set back) counts as none.
  return !derniere.isValid() || derniere > maintenant || derniere.secsTo(maintenant) >= 24 * 3600;
}

void ModulePartage::note_verification_complete(bool saine) {
  apres_arret_ = false;
  const QString f = chemin(QString::fromLatin1(kVerifiee));
  if (saine)
    fichiers::ecrit_atomique(f, QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toUtf8());
  else
    fichiers::supprime(f);
}

QString ModulePartage::chemin(const QString& relatif) const {
  QString r = relatif;
  r.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return dossier_programme + r;
}

namespace {

void ouvre(ModulePartage& m, const Ouverture& o) {
  RecordsetPtr& rs = m.*o.membre;
  ferme(rs);
  if (o.sql) {
    rs = m.base_en_cours->openQuery(QString::fromLatin1(o.sql));
  } else {
    if (qstrcmp(o.table, "lieux") == 0) m.cree_index_lieux();
    rs = m.base_en_cours->openTable(QString::fromLatin1(o.table));
  }
}

}  // namespace

void ModulePartage::suit_ecriture(const QString& chemin, const QString& table) {
  // The local base only, while open (its close commits too): a recordset closed stays closed.
  if (!base_ouverte() || chemin_base_en_cours.isEmpty() ||
      chemin.compare(base_en_cours->path(), Qt::CaseInsensitive) != 0)
    return;
  for (const auto& o : ouvertures) {
    if (!o.sql || table.compare(QLatin1String(o.table), Qt::CaseInsensitive) != 0) continue;
    if (const RecordsetPtr& rs = this->*o.membre; rs && rs->isOpen()) ouvre(*this, o);
  }
}

void ModulePartage::suit_commit(const Changes& c) {
  // Rows written outside the statements told one by one (whole tables copied) are read again here.
  for (const FileChanges& f : c.files)
    for (const TableChanges& t : f.tables) suit_ecriture(f.path, t.table);
  if (!abonnes_.empty()) annonce(demarrage::notice_actes(c));
}

void ModulePartage::annonce(const demarrage::NoticeActes& n) {
  const auto abonnes = abonnes_;  // one told may leave
  for (const auto& [id, f] : abonnes) f(n);
}

int ModulePartage::abonne(std::function<void(const demarrage::NoticeActes&)> f) {
  abonnes_.emplace_back(++prochain_abonne_, std::move(f));
  return prochain_abonne_;
}

void ModulePartage::desabonne(int id) {
  std::erase_if(abonnes_, [id](const auto& a) { return a.first == id; });
}

void ModulePartage::ouvre_base_releves(const demarrage::EtapeMiseANiveau& etape) {
  const QString chemin_base = chemin_base_releves();
  if (!fichiers::existe(chemin_base)) {
    if (!fichiers::existe(chemin_base_vide()))
      throw DbError(DbError::Kind::NotADatabase, QStringLiteral("La base ") + chemin_base +
                                                     QStringLiteral(" et son modèle ") + chemin_base_vide() +
                                                     QStringLiteral(" sont introuvables."));
    // Only a sound template becomes the local base; one another program holds is tried again later, as it is.
    bool occupee = false;
    const QString probleme = demarrage::probleme_base_posee(chemin_base_vide(), demarrage::kBaseVide,
                                                            demarrage::kBaseVideInutilisable, &occupee);
    if (occupee)
      throw DbError(DbError::Kind::Busy,
                    DbError::beforeDetail(probleme, QStringLiteral(" La base ") + chemin_base +
                                                        QStringLiteral(", qui manque, doit en être faite.")));
    if (!probleme.isEmpty()) throw DbError(DbError::Kind::NotADatabase, probleme);
    if (QString raison; !fichiers::copie(chemin_base_vide(), chemin_base, &raison)) {
      // A full disk is told as one: nothing is wrong with either base.
      const bool plein = raison == fichiers::raison_systeme(ENOSPC);
      const QString ecriture = demarrage::probleme_ecriture(chemin_base);
      throw DbError(plein ? DbError::Kind::DiskFull : DbError::Kind::NotADatabase,
                    QStringLiteral("La base ") + chemin_base + QStringLiteral(" n'a pas pu être faite à partir de ") +
                        chemin_base_vide() + (plein ? QStringLiteral(" : ") + raison : QString()) +
                        QStringLiteral(".") + (ecriture.isEmpty() ? QString() : QStringLiteral(" ") + ecriture));
    }
  }
  // Replacing an open base: everything held is released first.
  if (base_en_cours) ferme_base_releves();
  chemin_base_en_cours = chemin_base;
  base_en_cours = espace_travail.open(fichiers::chemin(chemin_base));
  // The index is made before any recordset stands on the base, so that none sees the schema change.
  cree_index_lieux(etape);
  cree_index_individus(etape);
  demarrage::tient_index_base(*base_en_cours, etape);
  demarrage::tient_table_lue(*base_en_cours);
  ouvre_recordsets();
  twips_cm = 567;
  fixe_messages();
  // No engine saw the file written: whoever shows what it holds reads it again.
  if (!abonnes_.empty()) {
    demarrage::NoticeActes n;
    n.remplaces << base_en_cours->path();
    annonce(n);
  }
}

void ModulePartage::ouvre_recordsets() {
  for (const auto& o : ouvertures) ouvre(*this, o);
}

void ModulePartage::ferme_recordsets() {
  for (const auto& o : ouvertures) ferme(this->*o.membre);
}

void ModulePartage::ferme_recordsets(std::initializer_list<const char*> tables) {
  for (const auto& o : ouvertures)
    if (nomme(tables, o)) ferme(this->*o.membre);
}

void ModulePartage::ouvre_recordsets(std::initializer_list<const char*> tables) {
  for (const auto& o : ouvertures) {
    const RecordsetPtr& rs = this->*o.membre;
    if (nomme(tables, o) && (!rs || !rs->isOpen())) ouvre(*this, o);
  }
}

void ModulePartage::ferme_base_releves() {
  const QString chemin_base = chemin_base_en_cours;
  chemin_base_en_cours.clear();
  ferme_recordsets();
  if (base_en_cours) {
    if (base_en_cours->isOpen()) {
      demarrage::ComptesNomsVus& comptes = etat<demarrage::ComptesNomsVus>();
      comptes.avant_fermeture(*base_en_cours);
      base_en_cours->close();
      comptes.apres_fermeture(chemin_base);
    }
    base_en_cours.reset();
  }
}

qint64 ModulePartage::compte_actes() {
  return base_en_cours->scalar(QStringLiteral("SELECT Count(*) FROM actes")).toLong();
}

qint64 ModulePartage::copie_enregistrements(Recordset& source, Recordset& cible) {
  const qint64 lignes = source.count();
  if (lignes == 0) return 0;
  source.moveFirst();
  const int n = source.fieldCount();
  while (!source.eof()) {
    cible.addNew();
    for (int i = 0; i < n; ++i) {
      const Value v = source.field(i);
      if (const QString nom = source.fieldName(i); !v.isNull() && cible.hasField(nom)) cible.setField(nom, v);
    }
    cible.update();
    source.moveNext();
  }
  return lignes;
}

void ModulePartage::cree_index_lieux(const demarrage::EtapeMiseANiveau& etape) {
  for (const IndexDef& i : base_en_cours->indexes(QStringLiteral("lieux")))
    if (i.name == QLatin1String("codelib")) return;
  if (etape) etape(demarrage::etape_index(QStringLiteral("lieux"), QStringLiteral("codelib")));
  ferme(table_lieux);
  IndexDef idx;
  idx.name = QStringLiteral("codelib");
  idx.fields = {QStringLiteral("codecom"), QStringLiteral("libelle")};
  idx.unique = false;
  base_en_cours->createIndex(QStringLiteral("lieux"), idx);
}

void ModulePartage::cree_index_individus(const demarrage::EtapeMiseANiveau& etape) {
  // An older base lacks them; an index changes nothing for other programs reading the file.
  const std::vector<IndexDef> presents = base_en_cours->indexes(QStringLiteral("individus"));
  for (const char* c : {"sexe", "codacte", "nom", "prenom"}) {
    const QString colonne = QString::fromLatin1(c);
    bool present = false;
    for (const IndexDef& i : presents)
      present = present || (i.fields.size() == 1 && i.fields.front().compare(colonne, Qt::CaseInsensitive) == 0);
    if (present) continue;
    if (etape) etape(demarrage::etape_index(QStringLiteral("individus"), colonne));
    IndexDef idx;
    idx.name = colonne;
    idx.fields = {colonne};
    idx.unique = false;
    base_en_cours->createIndex(QStringLiteral("individus"), idx);
  }
}

bool ModulePartage::a_des_actes() {
  // Asked of the engine (through the key's index), so that acts written by SQL since the
  // recordset opened count too.
  return !base_en_cours->scalar(QStringLiteral("SELECT Min(clef) FROM actes")).isNull();
}

QString ModulePartage::charge_table_prenom() {
  // A table with its sexes needs nothing (its first row tells); an empty one is reloaded as well.
  table_prenom->moveFirst();
  if (!table_prenom->eof() && !table_prenom->field(QStringLiteral("sexe")).isEmpty()) return QString();
  const QString fichier = chemin(QStringLiteral("bdd/Rprenom.csv"));
  // Without the file the table is left as it stands rather than emptied.
  if (!fichiers::existe(fichier)) return QString();
  const fichiers::LignesTexte lecture = fichiers::lit_lignes_texte(fichier);
  if (!lecture.ouvert) return QString();
  // A file that is not text (a base, a picture saved under that name) changes nothing.
  if (!lecture.texte)
    return QStringLiteral(
               "Le fichier des prénoms %1 n'est pas un fichier texte : la table des prénoms n'a pas été "
               "changée.")
        .arg(fichiers::chemin(fichier));
  int illisibles = lecture.illisibles;

  // One unit of work, part of the user action's when one runs.
  UnitOfWork u(QStringLiteral("charge_prenoms"), {base_en_cours});
  try {
    base_en_cours->execute(QStringLiteral("delete * from prenom"));
    for (const QString& l : lecture.lignes) {
      bool refusee = false;
      for (int i = InStr(l, QStringLiteral(";")); i > 0; i = InStr(i + 1, l, QStringLiteral(";"))) {
        if (i <= 3) continue;  // no room for a name before the semicolon
        const QString prenom = Mid(l, 2, i - 3);
        const QString sexe = Mid(l, i + 2, 1);
        table_prenom->seek(QStringLiteral("="), {Value(prenom)});
        if (!table_prenom->noMatch()) continue;  // the first line of a name holds
        table_prenom->addNew();
        table_prenom->setField(QStringLiteral("prenom"), Value(prenom));
        table_prenom->setField(QStringLiteral("sexe"), Value(sexe));
        try {
          table_prenom->update();
        } catch (const DbError&) {
          table_prenom->cancelUpdate();  // a name too long for its column is left out
          refusee = true;
        }
      }
      if (refusee) ++illisibles;
    }
    u.commit();
  } catch (...) {
    u.rollback();
    throw;
  }
  if (illisibles == 0) return QString();
  return QStringLiteral("%1 ligne(s) du fichier des prénoms %2 n'ont pas pu être lues et ont été ignorées.")
      .arg(illisibles)
      .arg(fichiers::chemin(fichier));
}

void ModulePartage::fixe_messages() {
  mess_format_date =
      QStringLiteral("Tapez la date sans les /, le logiciel mettra en forme automatiquement !!, le luxe quoi !!");
  mess_date_calendrier = QStringLiteral(
      "La date saisie est incorrecte!!! ou n'est pas une date du calendrier républicain!!! Veuillez la vérifier!!");
  mess_nouveau_lieu = QStringLiteral(
      "Vous avez saisi un nouveau lieu. Etes vous certain qu'il n'existe pas déjà sous un autre libelle approchant. "
      "'Exemple 'las Vergnas existe peut-être de nos jours sous la forme les Vergnes'. Ce lieux n'existant pas dans la "
      "liste des lieux de l'INSEE 2002 et du CDIP. Il va donc être reporté dans le champ vert à droite. Le TAVORN "
      "verra "
      "à réception de la saisie s'il doit être rajouté à la table des lieux.");
  mess_confirme_suppression = QStringLiteral("Vous voulez vraiment supprimer cet acte???");
  mess_sauvegarder_acte = QStringLiteral("Vous devez sauvegarder l'acte en cours!!!");
  mess_acte_supprime = QStringLiteral("acte supprimé!! tans pis!!");
  mess_acte_range = QStringLiteral("acte rangé et sauvegardé!!");
  mess_date_republicaine =
      QStringLiteral("La date saisie est incorrecte!!! ou n'est pas une date républicaine!!! Veuillez la vérifier!!");
  mess_date_invalide = QStringLiteral("Date invalide!!!");
  mess_lieu_origine = QStringLiteral(
      "Les informations d'origine sont à saisir dans les champs appropriés, soit avec un lieux codifié, soit dans les "
      "informations particulières d'origine (champ vert à droite de la ligne d'origine)!!");
  mess_lieu_domicile = QStringLiteral(
      "Les informations de domicile sont à saisir dans les champs appropriés, soit avec un lieux codifié, soit dans "
      "les "
      "informations particulières de domicile (champ vert à droite de la ligne domicile)!!");
  mess_lieu_deces = QStringLiteral(
      "Les informations de décès sont à saisir dans les champs appropriés, soit avec un lieux codifié, soit dans les "
      "informations particulières de décès (champ vert à droite de la ligne décès)!!");
  mess_natif = QStringLiteral(
      "Les informations relative à natif ou native sont à saisir dans les champs appropriés, soit avec un lieux "
      "codifié, soit dans les informations particulières d'origine ou de naissance(champ vert à droite de la ligne "
      "d'origine ou de naissance)!!");
  mess_lieu_naissance = QStringLiteral(
      "Les informations de naissance sont à saisir dans les champs appropriés, soit avec un lieux codifié, soit dans "
      "les informations particulières de naissance (champ vert à droite de la ligne naissance)!!");
}
