// The buttons of the correction and review windows that rewrite the whole base, and the checks that write,
// are one step each: killed or failed at any point, the base is as before; the failure says so.
#include <QFile>

#include "commun/panne_disque.h"
#include "controles/integrite.h"
#include "controles/prenoms.h"
#include "corrections/extractions.h"
#include "corrections/moulinette.h"
#include "corrections/outils.h"
#include "corrections/retypage.h"
#include "revision/banc_revision.h"

namespace {

// Acts to retype and renumber, persons to clean: every pass of the buttons has work.
void remplit(Database& base) {
  for (int i = 1; i <= 12; ++i) {
    const QString n = QStringLiteral("%1").arg(i * 3, 4, 10, QLatin1Char('0'));
    const QString s = QStringLiteral("87085 S1800") + n, bap = QStringLiteral("87085 B1795") + n;
    acte(base, s, {{"dateacte", Value("12/05/1800")}, {"lieueven", Value()}, {"notes", Value("vu; \"le curé\"")}});
    acte(base, bap, {{"dateacte", Value("02/03/1795")}, {"lieueven", Value("87001")}});
    for (const QString& c : {s, bap}) {
      personne(base, c, domaine::pere_enfant, QStringLiteral(" dupont "),
               {{"prenom", Value("Sr jean")}, {"qualite", Value()}, {"comment", Value(", fils du sgr de Laval ")}});
      personne(base, c, domaine::role_temoin(3), QStringLiteral("MARTIN"),
               {{"prenom", Value("mme")}, {"prenom1", Value("marie")}, {"age", Value("5h")}});
      personne(base, c, domaine::role_temoin(6), QStringLiteral("DURAND"), {{"prenom", Value("pierre,")}});
      personne(base, c, domaine::role_temoin(7), QStringLiteral("durand...(paul)"), {{"prenom", Value(" Paul ")}});
    }
  }
}

QStringList contenu(const QString& fichier) {
  auto b = Database::open(fichier);
  QStringList r;
  r << b->scalar(QStringLiteral("PRAGMA integrity_check")).toString();
  for (const char* sql : {"SELECT * FROM actes ORDER BY clef", "SELECT * FROM individus ORDER BY ref"}) {
    auto q = b->openQuery(QString::fromLatin1(sql));
    for (; !q->eof(); q->moveNext()) {
      QStringList l;
      for (int i = 0; i < q->fieldCount(); ++i)
        l << (q->field(i).isNull() ? QStringLiteral("<Null>") : q->field(i).toString());
      r << l.join(QLatin1Char('|'));
    }
  }
  b->close();
  return r;
}

struct Bouton {
  const char* nom;
  std::function<bool(BancRevision&, revision::Progression&, QString*)> lance;  // done; the failure's text
};

// A check that writes: done, or its box.
bool issue(const demarrage::IssuePasse& i, const char* nom, QString* e) {
  *e = demarrage::message_echec(QString::fromUtf8(nom), i);
  return i.faite();
}

// A pass of the frame: its box is already composed.
bool bilan(const revision::Bilan& r, QString* e) {
  *e = r.message;
  return r.faite();
}

const Bouton boutons[] = {
    {"Moulinettes diverses", [](BancRevision& b, revision::Progression& p,
                                QString* e) { return bilan(corrections::moulinettes_diverses(b.m, p), e); }},
    {"Extractions diverses", [](BancRevision& b, revision::Progression& p,
                                QString* e) { return bilan(corrections::extractions_diverses(b.m, p), e); }},
    {"D <--> S et B <--> N", [](BancRevision& b, revision::Progression& p,
                                QString* e) { return bilan(corrections::retypage_par_date(b.m, p), e); }},
    {"Mise en majuscule des noms", [](BancRevision& b, revision::Progression& p,
                                      QString* e) { return bilan(corrections::majuscules_noms(b.m, p), e); }},
    {"Mise en forme des âges", [](BancRevision& b, revision::Progression& p,
                                  QString* e) { return bilan(corrections::formatage_ages(b.m, p), e); }},
    // The review window's replacement of a text everywhere: the path of the correction tools' passes.
    {"Remplacer un texte",
     [](BancRevision& b, revision::Progression& p, QString* e) {
       return bilan(revision::remplace_texte(b.m, p, QStringLiteral("DURAND"), QStringLiteral("DURANT")), e);
     }},
};

// The checks that write: the names re-cased by the integrity check, the first names trimmed and split.
const Bouton controles_qui_ecrivent[] = {
    {"Contrôles d'intégrité (noms remis en capitales)",
     [](BancRevision& b, revision::Progression& p, QString* e) {
       Form fenetre(b.app, QStringLiteral("F"));
       PrintArea zone(&fenetre, QStringLiteral("Zone"));
       long long n = 0;
       return issue(controles::ControleIntegrite(b.m, zone, p).execute_en_une_passe(n), "Contrôles d'intégrité", e);
     }},
    {"Vérification des prénoms (blancs retirés)",
     [](BancRevision& b, revision::Progression&, QString* e) {
       QStringList gardes;
       return issue(controles::retire_blancs(b.m, gardes), "Vérification des prénoms", e);
     }},
    {"Dédoubler les prénoms",
     [](BancRevision& b, revision::Progression&, QString* e) {
       return issue(controles::dedouble_prenoms(b.m), "Dédoubler les prénoms", e);
     }},
};

// Killed at four points spread over its operations on disk, and failed there for want of room.
void verifie_entier(const Bouton& bouton) {
  SCOPED_TRACE(bouton.nom);
  BancRevision b;
  remplit(*b.base());
  b.base()->close();
  const QString fichier = b.dossier(QStringLiteral("bdd/releves.mdb"));
  const QString sauve = b.dossier(QStringLiteral("avant.mdb"));
  ASSERT_TRUE(QFile::copy(fichier, sauve));
  const QStringList avant = contenu(fichier);
  auto remet = [&] {
    QFile::remove(fichier);
    QFile::copy(sauve, fichier);
  };
  auto travail = [&](const panne_disque::Annonce&) {
    b.ouvre_module();
    ProgressionJournal p;
    QString erreur;
    if (!bouton.lance(b, p, &erreur)) ::_exit(3);
    b.m.ferme_base_releves();
  };
  // A first run counts the operations on disk; it changes the base.
  const auto entier = panne_disque::dans_un_enfant(0, travail);
  ASSERT_EQ(entier.statut, 0);
  ASSERT_GT(entier.operations, 8);
  EXPECT_NE(contenu(fichier), avant) << "the button has work to do";
  for (int cinquieme = 1; cinquieme <= 4; ++cinquieme) {
    remet();
    const long k = entier.operations * cinquieme / 5;
    const auto fin = panne_disque::dans_un_enfant(k, travail);
    ASSERT_TRUE(fin.tue) << k;
    EXPECT_EQ(contenu(fichier), avant) << "killed at operation " << k << " of " << entier.operations;
  }
  // A disk that fills up: refused whole, and said.
  for (int cinquieme = 1; cinquieme <= 4; ++cinquieme) {
    remet();
    b.ouvre_module();
    panne_disque::remise_a_zero();
    panne_disque::plein_a(entier.operations * cinquieme / 5);
    ProgressionJournal p;
    QString erreur;
    const bool fait = bouton.lance(b, p, &erreur);
    panne_disque::remise_a_zero();
    b.m.ferme_base_releves();
    if (fait) continue;
    // The closing words end the French part; the engine's own, when there are some, come last on their line.
    const QString francais = erreur.left(erreur.indexOf(QStringLiteral("\nDétail : ")));
    EXPECT_TRUE(francais.endsWith(QStringLiteral("La base est restée telle qu'elle était."))) << erreur.toStdString();
    EXPECT_EQ(contenu(fichier), avant) << erreur.toStdString();
  }
}

TEST(BoutonsEntiers, TuesOuEnEchecAuMilieuLaBaseResteCommeAvant) {
  for (const Bouton& bouton : boutons) verifie_entier(bouton);
}

TEST(BoutonsEntiers, ControlesQuiEcriventTuesOuEnEchecLaBaseResteCommeAvant) {
  for (const Bouton& bouton : controles_qui_ecrivent) verifie_entier(bouton);
}

}  // namespace
