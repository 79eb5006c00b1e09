#include "impression/tirage.h"

#include "demarrage/acte_en_cours.h"
#include "demarrage/dates.h"
#include "demarrage/issue_passe.h"
#include "demarrage/module.h"
#include "demarrage/progression.h"
#include "demarrage/tables_actes.h"
#include "impression/index_alphabetique.h"
#include "impression/statistiques.h"
#include "libelle/composeur.h"
#include "libelle/etat_composition.h"
#include "libelle/page_imprimee.h"
#include "plateforme/donnees/erreur.h"
#include "plateforme/ihm/forms.h"
#include "plateforme/imprimante/printer.h"
#include "plateforme/texte/litteral.h"
#include "plateforme/texte/vb.h"

namespace impression {

namespace {

const QString kPolice = QStringLiteral("Times new roman");

}  // namespace

void Contexte::a_la_ligne() const { p.setCurrentY(e.twips_cm * e.ligne_impression + e.haut_page); }
void Contexte::a_la_marge() const { p.setCurrentX(e.marge_impression * e.twips_cm); }

void imprime_pages_de_titre(Contexte& x) {
  x.e.haut_page = x.p.currentY();
  x.a_la_marge();
  x.p.setFontSize(48);
  const struct {
    double ligne;
    int tab;
    const char* texte;
  } lignes[] = {{11, 11, "RELEVE"}, {13, 6, "CHRONOLOGIQUE"}, {15, 10, "DES ACTES"}};
  // A word too wide for the page in the font of the set-up goes on below and the lines after it
  // move down with it.
  double libre = 0;
  for (const auto& l : lignes) {
    x.e.ligne_impression = std::max(l.ligne, libre);
    x.a_la_marge();
    libelle::imprime_cellules(x.p, x.e, {{l.tab, QString::fromLatin1(l.texte)}}, [&] { x.e.ligne_impression += 2; });
    x.p.endLine();
    libre = x.e.ligne_impression + 2;
  }
  // The title page and its blank back take two numbers, without header or footer.
  x.p.newPage();
  x.e.numero_page += 1;
  x.p.newPage();
  x.e.numero_page += 1;
}

void imprime_actes(Contexte& x, libelle::ComposeurLibelle& composeur,
                   const std::function<void(const QString&)>& date_en_cours) {
  libelle::imprime_entete_page(x.p, x.e, x.e.titre_edition, x.e.tabulation_titre);
  Recordset& actes = *x.actes;
  if (actes.count() > 0) {
    for (actes.moveFirst(); !actes.eof(); actes.moveNext()) {
      if (date_en_cours) date_en_cours(actes.text(QStringLiteral("dateacte")));
      // The composer sets the eight flags of the cited parents to "N" at the start of every act.
      if (actes.text(QStringLiteral("typeacte")) == QLatin1String("Z")) {
        if (commentaire_retenu(actes.text(QStringLiteral("notaire")), x.cat))
          composeur.compose_libelle_acte(libelle::ModeLibelle::impression, actes, &x.p);
        continue;
      }
      composeur.compose_libelle_acte(libelle::ModeLibelle::impression, actes, &x.p);
      if (x.option(Option::Manu)) {
        // Room for handwritten additions.
        for (int i = 0; i < 3; ++i) {
          x.p.endLine();
          x.e.ligne_impression += 0.4;
        }
      }
    }
  }
  libelle::imprime_pied_page(x.p, x.e);
  x.p.newPage();
}

void complete_page_impaire(Contexte& x) {
  // The last page printed bore an odd number: a blank page, so that the index begins on an odd one.
  if (vb::CLng(x.e.numero_page - 1) % 2 == 1) {
    x.p.newPage();
    x.e.numero_page += 1;
  }
}

TiragePublication::TiragePublication(Application& app, ModulePartage& m, Printers& imprimantes)
    : app_(app), m_(m), imprimantes_(imprimantes) {}

Issue TiragePublication::arrete(const QString& message) {
  if (!message.isEmpty()) app_.MsgBox(message, vbOKOnly | vbInformation);
  return Issue::Refuse;
}

QString TiragePublication::titre_document(const Choix& choix) const {
  // The file proposed is named after the commune and the category.
  QString commune;
  const QString code = m_.etat<libelle::EtatComposition>().code_commune_courante;
  if (!code.isEmpty()) {
    m_.table_commune->seek(QStringLiteral("="), {Value(code)});
    if (!m_.table_commune->noMatch()) commune = vb::Trim(m_.table_commune->text(QStringLiteral("libelle")));
  }
  QString categorie = choix.option == Option::Verif ? S("correction partielle") : choix.categorie;
  return vb::Trim(commune + QStringLiteral(" ") + categorie);
}

Database& Contexte::tables_de_brouillon() {
  if (!brouillon) brouillon = demarrage::tables_de_brouillon(*m.base_en_cours);
  return *brouillon;
}

QString TiragePublication::note_la_fin(const Choix& choix) {
  Database& base = *m_.base_en_cours;
  const bool verif = choix.option == Option::Verif;
  const Value marque(QStringLiteral("P"));
  Recordset& t = *m_.table_technique;
  // The verification row says "N" after a print, unless it holds a partial extraction's years or nothing.
  const auto technique_a_noter = [&] {
    t.seek(QStringLiteral("="), {Value(QStringLiteral("verifacte"))});
    if (t.noMatch()) return false;
    const Value v = t.field(QStringLiteral("libelle"));
    return !v.isNull() && vb::Len(v.toString()) < 9 && v.toString() != QLatin1String("N");
  };
  // A run with nothing to note takes no write lock: it waits for no other program's writes.
  if (!technique_a_noter() &&
      !(verif && base.scalar(QStringLiteral("SELECT Count(*) FROM actes WHERE actif = ?"), {marque}).toLong() > 0) &&
      base.scalar(QStringLiteral("SELECT Count(*) FROM transindividus")).toLong() == 0)
    return {};
  const demarrage::IssuePasse issue = demarrage::execute_passe(
      m_, QStringLiteral("Btnimprime_Click"),
      [&] {
        // Rows an older run may have left in the index's former scratch table.
        demarrage::vide_tables_travail(base, demarrage::TablesTravail::individus);
        if (verif) {
          // The engine finds "p" too: only the capital mark is cleared, as the review window's clearing does.
          auto q = base.openQuery(QStringLiteral("SELECT actif FROM actes WHERE actif = ?"), {marque});
          for (; !q->eof(); q->moveNext()) {
            if (q->text(QStringLiteral("actif")) != QLatin1String("P")) continue;
            q->edit();
            q->setField(QStringLiteral("actif"), Value());
            q->update();
          }
        }
        if (technique_a_noter()) {
          t.edit();
          t.setField(QStringLiteral("libelle"), Value(QStringLiteral("N")));
          t.update();
        }
      },
      demarrage::Etendue::acte);
  if (issue.faite()) return {};
  return S("Le fichier PDF est écrit, mais la base n'a pas pu être mise à jour après l'impression : ") +
         (verif ? S("les actes marqués pour vérification le restent.") : S("elle est restée telle qu'elle était.")) +
         QStringLiteral("\n\n") + issue.message;
}

Issue TiragePublication::lance(const Choix& choix) {
  // 1. An act being typed would lose its working rows: the run uses them as scratch tables.
  if (!demarrage::refus_acte_en_cours(m_, demarrage::RefusActeEnCours::impression, &app_).isEmpty())
    return Issue::Refuse;
  // 3. Selection.
  const Categorie cat = categorie(choix.categorie);
  QString sql;
  Params params;
  if (choix.option == Option::Verif) {
    sql = QStringLiteral("SELECT * FROM actes WHERE actif = ? ORDER BY CDate(dateacte), numero");
    params = {Value(QStringLiteral("P"))};
  } else {
    if (choix.categorie.isEmpty())
      return arrete(S("Vous devez sélectionner une catégorie d'actes!!! Je pense que c'est logique non!!!!"));
    if (choix.debut.isEmpty()) return arrete(S("Vous devez sélectionner une date de début!!! ça vous agace non!!!"));
    if (choix.fin.isEmpty())
      return arrete(S("Vous devez sélectionner une date de fin!!! pénible le programmeur non!!!"));
    if (choix.npage.isEmpty())
      return arrete(
          S("Vous devez saisir le numéro de départ de la pagination!!! là il est lourd le programmeur "
            "non!!!"));
    // The dates are values of the query: a text that is no date is refused before anything runs.
    if (!dates::lit_date(vb::Trim(choix.debut)).isValid())
      return arrete(S("La date de début \"") + choix.debut + S("\" n'est pas une date. Choisissez-la dans la liste."));
    if (!dates::lit_date(vb::Trim(choix.fin)).isValid())
      return arrete(S("La date de fin \"") + choix.fin + S("\" n'est pas une date. Choisissez-la dans la liste."));
    sql = QStringLiteral("SELECT * FROM actes WHERE ") + condition_types(cat, true, params) +
          QStringLiteral(
              " And CDate(dateacte) >= CDate(?) And CDate(dateacte) <= CDate(?) ORDER BY CDate(dateacte), "
              "numero");
    params.push_back(Value(vb::Trim(choix.debut)));
    params.push_back(Value(vb::Trim(choix.fin)));
  }

  // 4. Several communes in the base (all of it, not only the selection).
  libelle::EtatComposition& composition = m_.etat<libelle::EtatComposition>();
  QString code_commune;
  {
    Recordset& t = *m_.table_actes;
    t.moveFirst();
    if (!t.eof()) {
      code_commune = t.text(QStringLiteral("comacte"));
      for (; !t.eof(); t.moveNext()) {
        if (t.text(QStringLiteral("comacte")) == code_commune) continue;
        if (app_.MsgBox(S("Votre base en cours contient plusieurs communes. Vous allez les imprimer ensemble. "
                          "Attention au titre de l'impression, vous devez le mettre manuellment. Voulez-vous "
                          "vérifier ce titre ?"),
                        vbYesNo | vbQuestion) == vbYes)
          return arrete(QString());
        code_commune.clear();
        break;
      }
    }
  }
  composition.code_commune_courante = code_commune;

  // 5. The PDF printer: the last of that name in the list wins.
  const QString imprimante_precedente = imprimantes_.currentName();
  for (const QString& nom : imprimantes_.names())
    if (nom == kImprimantePdf || nom == kImprimanteAdobe) imprimantes_.select(nom);
  if (imprimantes_.currentName() != kImprimantePdf && imprimantes_.currentName() != kImprimanteAdobe)
    return arrete(
        S("Vous ne pouvez pas réaliser d'impression PDF car l'imprimante ADOBE PDF d'Acrobat Writer n'est "
          "sans doute pas installé!!"));
  auto remet_imprimante = [&] {
    for (const QString& nom : imprimantes_.names())
      if (nom == imprimante_precedente) imprimantes_.select(nom);
  };

  // 6. Set-up.
  libelle::EtatImpression& e = m_.etat<libelle::EtatImpression>();
  Printer& p = imprimantes_.current();
  Contexte x{m_, p, e, composition, choix, cat, {}, {}, {}};
  e.numero_page = vb::Val(choix.npage);
  p.setFontName(kPolice);
  e.titre_edition = choix.titre;
  e.tabulation_titre = static_cast<double>(vb::Int((120 - vb::Len(e.titre_edition)) / 2.0));
  e.ligne_impression = 1;
  e.marge_impression = 2;
  p.documentTitle = titre_document(choix);
  // The file's Title: the title of its pages, as they print it (a line break as a blank).
  p.documentHeading = libelle::sur_une_ligne(e.titre_edition);

  // The scratch tables go with their base, whatever the end.
  auto ferme_brouillons = [&] {
    x.actes.reset();
    x.index.reset();
    if (x.brouillon) x.brouillon->close();
  };

  // What no installed face could draw, said once everything is done.
  QString cases;
  // Shown once every question (the communes, the file) is answered; closed on every way out.
  demarrage::ProgressionFenetre attente(app_);
  try {
    x.tables_de_brouillon();
    x.actes = m_.base_en_cours->openQuery(sql, params);
    // The PDF printer asks for its file now, before anything is printed.
    if (!p.startDoc()) {
      const bool echec = p.failed();
      p.endDoc();
      ferme_brouillons();
      remet_imprimante();
      return echec ? Issue::Echec : Issue::Annule;
    }
    attente.ouvre(QStringLiteral("Impression des actes"), QStringLiteral("Impression des actes en cours"));
    libelle::ComposeurLibelle composeur(m_, code_commune, &app_.dialogs());
    const bool totale = x.option(Option::Totale);
    if (totale) imprime_pages_de_titre(x);
    if (totale || x.option(Option::Actes) || x.option(Option::Verif) || x.option(Option::Manu)) {
      // The wait window counts the acts, a few times a second: a whole commune takes minutes.
      const qint64 total = x.actes->count();
      qint64 imprimes = 0;
      imprime_actes(x, composeur, [&](const QString& date) {
        ++imprimes;
        if (date_en_cours) date_en_cours(date);
        if (imprimes == total || attente.message_voulu())
          attente.message(vb::Str(imprimes) + S(" actes imprimés sur ") + vb::Str(total));
      });
    }
    if (totale) complete_page_impaire(x);
    if (totale || x.option(Option::Alpha)) {
      prepare_index(x);
      imprime_index(x);
    }
    if ((totale || x.option(Option::Stats)) && choix.categorie == kUnions) {
      imprime_statistiques_jours_mois(x);
      imprime_statistiques_annees_prenoms(x);
    }
    // 12. The end: the document first, so that nothing is marked done before it is written.
    const bool ecrit = p.endDoc();
    cases = emptyBoxesSentence(p.emptyBoxes());
    if (!ecrit) {
      // The printer layer has told the user which file could not be written.
      ferme_brouillons();
      remet_imprimante();
      return Issue::Echec;
    }
  } catch (const std::exception& erreur) {
    p.abortDoc();
    try {
      ferme_brouillons();
    } catch (const std::exception&) {
    }
    remet_imprimante();
    attente.ferme();
    app_.MsgBox(S("L'impression n'a pas pu aller à son terme : ") + QString::fromUtf8(erreur.what()) +
                    S("\nAucun fichier PDF n'a été écrit et les actes marqués pour vérification le restent."),
                vbOKOnly | vbExclamation);
    return Issue::Echec;
  }
  if (x.actes) x.actes->close();
  if (x.index) x.index->close();
  ferme_brouillons();
  remet_imprimante();
  const QString fin = note_la_fin(choix);
  if (!fin.isEmpty()) {
    attente.ferme();
    app_.MsgBox(fin, vbOKOnly | vbExclamation);
  }
  if (!cases.isEmpty()) {
    attente.ferme();
    app_.MsgBox(S("Impression terminée. ") + cases, vbOKOnly | vbInformation);
  }
  return Issue::Imprime;
}

}  // namespace impression
