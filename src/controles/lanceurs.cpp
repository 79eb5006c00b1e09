/*
 * Starts the checks from their menus and buttons: it asks the opening questions, refuses bases
 * that do not fit, opens the windows, runs the check and tells its result. The coherence report
 * goes either straight to the check window or, for paper, into a RapportRetenu that is replayed on
 * the printer once it is known to hold lines. Wait windows live in short blocks where they must be
 * gone before a dialog or message. enregistre_fenetres() ties these launchers to the application
 * and has to run before the check window is asked for or the stored callbacks are used.
 */
#include "controles/lanceurs.h"

#include <functional>
#include <vector>

#include "controles/coherence.h"
#include "controles/commentaires.h"
#include "controles/fapercu.h"
#include "controles/integrite.h"
#include "controles/prenoms.h"
#include "demarrage/commun.h"
#include "demarrage/fmess.h"
#include "demarrage/index_base.h"
#include "demarrage/issue_passe.h"
#include "demarrage/module.h"
#include "demarrage/progression.h"
#include "plateforme/donnees/recordset.h"
#include "plateforme/imprimante/printer.h"
#include "plateforme/texte/vb.h"
#include "saisie/etat_saisie.h"

using namespace vb;

namespace controles {

namespace {

const QString kReponseRefusee = QStringLiteral("N'avais-je pas précisé A ou I exclusivement?? C'est malheureux!!");

// A report kept as it is written, put on paper once it is known to hold lines: the PDF printer asks
// for no file when there is nothing to print.
class RapportRetenu : public PrintSurface {
 public:
  // The step keeps its own copy of the text, so the caller's string may change or vanish before
  // the replay.
  void print(const QString& item, bool stay) override {
    pas_.push_back([item, stay](PrintSurface& s) { s.print(item, stay); });
  }
  void endLine() override {
    pas_.push_back([](PrintSurface& s) { s.endLine(); });
  }
  void tab(int n) override {
    pas_.push_back([n](PrintSurface& s) { s.tab(n); });
  }
  // Answers the last position set, not where text would have ended, since nothing is laid out
  // while recording: after setCurrentX(500) and a print it still gives 500.
  double currentX() const override { return x_; }
  double currentY() const override { return y_; }
  void setCurrentX(double twips) override {
    // The value is kept twice: in x_ for code that reads it back during the recording, and as a
    // step for the replay.
    x_ = twips;
    pas_.push_back([twips](PrintSurface& s) { s.setCurrentX(twips); });
  }
  void setCurrentY(double twips) override {
    y_ = twips;
    pas_.push_back([twips](PrintSurface& s) { s.setCurrentY(twips); });
  }
  double fontSize() const override { return taille_; }
  void setFontSize(double points) override {
    taille_ = points;
    pas_.push_back([points](PrintSurface& s) { s.setFontSize(points); });
  }
  void setFontBold(bool b) override {
    pas_.push_back([b](PrintSurface& s) { s.setFontBold(b); });
  }
  // Runs the steps in the order they were recorded and leaves them in place, so the same report
  // can be replayed on another surface.
  void rejoue(PrintSurface& s) const {
    for (const auto& p : pas_) p(s);
  }

 private:
  // Text, tabs, positions and fonts share one list because their order matters: a font change has
  // to reach the printer between the same two prints as in the recording.
  std::vector<std::function<void(PrintSurface&)>> pas_;
  // Answers given before anything is set: the origin and a size of 10, whatever the surface of the
  // replay uses.
  double x_ = 0, y_ = 0, taille_ = 10;
};

}  // namespace

namespace {

// The report written on `sortie`, its counts in `attente`; returns its number of lines.
long long rapport_coherence(Application& app, ModulePartage& m, demarrage::Progression& attente, PrintSurface& sortie,
                            const QString& mode) {
  Fmess& fenetre = app.form<Fmess>();
  fenetre.SetFocus();
  fenetre.setTop(8750);
  fenetre.setLeft(10650);
  fenetre.setWidth(3000);
  // Takes the wait window's progress from the caller, which therefore decides when that window
  // closes. The line count is read after execute() and tells the callers whether there is anything
  // to show or print.
  ControleCoherence rapport(m, sortie, mode, attente);
  rapport.execute();
  return rapport.lignes();
}

}  // namespace

// Only the first act in key order names the commune. The seek moves the cursor of the shared
// table_commune.
QString titre_rapport_coherence(ModulePartage& m) {
  QString commune;
  auto q = m.base_en_cours->openQuery(QStringLiteral("SELECT comacte FROM actes ORDER BY clef"));
  if (!q->eof()) {
    m.table_commune->seek(QStringLiteral("="), {q->field(QStringLiteral("comacte"))});
    if (!m.table_commune->noMatch()) commune = Trim(m.table_commune->text(QStringLiteral("libelle")));
  }
  // The outer Trim removes the leading blank when no commune was found: "" gives "Contrôles de
  // cohérence", "Vitré" gives "Vitré Contrôles de cohérence".
  return Trim(commune + QStringLiteral(" Contrôles de cohérence"));
}

const QString message_sans_document = QStringLiteral(
    "Vraisemblablement aucune anomalie!! félicitations!! Rien à imprimer : aucun document n'a été produit.");
const QString message_impression_annulee = QStringLiteral("Impression annulée : aucun fichier n'a été écrit.");

// Writes directly on `sortie`, so lines appear as they are made. The wait window lasts until the
// function returns and is still there while the message is shown.
void controle_coherence(Application& app, ModulePartage& m, PrintSurface& sortie, const QString& mode) {
  demarrage::ProgressionFenetre attente(app, QStringLiteral("Contrôles de cohérence"), QString());
  const long long lignes = rapport_coherence(app, m, attente, sortie, mode);
  app.MsgBox(lignes > 0 ? ControleCoherence::message_anomalies : ControleCoherence::message_sans_anomalie,
             vbInformation);
}

// "A" means the screen; whatever else comes in is treated as paper, so callers must filter the
// answer first, as coherence_preparation() does.
void controle_coherence(Application& app, ModulePartage& m, const QString& mode) {
  if (mode == QLatin1String("A")) {
    Fapercu& f = Fapercu::montre_rapport(app);
    controle_coherence(app, m, f.Surface, mode);
    return;
  }
  // On paper: a document named for the report, whole before its message. The report is made first:
  // with no line, nothing is asked; otherwise the PDF printer asks for its file once the wait window
  // is gone, so that it does not stand behind its dialog.
  RapportRetenu rapport;
  long long lignes = 0;
  {
    demarrage::ProgressionFenetre attente(app, QStringLiteral("Contrôles de cohérence"), QString());
    lignes = rapport_coherence(app, m, attente, rapport, mode);
  }
  if (lignes == 0) {
    app.MsgBox(message_sans_document, vbInformation);
    return;
  }
  Printer& p = app.service<Printers>().current();
  p.documentTitle = titre_rapport_coherence(m);
  if (!p.startDoc()) {
    // A file that could not be written has been told by the printer.
    const bool echec = p.failed();
    p.endDoc();
    if (!echec) app.MsgBox(message_impression_annulee, vbInformation);
    return;
  }
  {
    // A second wait window covers the replay alone; the block closes it before the document is
    // ended and the last message shown.
    demarrage::MessageAttente attente(app, QStringLiteral("Contrôles de cohérence"), QString());
    rapport.rejoue(p);
  }
  // Without a completed document the closing message would be untrue, so the function stops here.
  if (!p.endDoc()) return;
  // Characters no installed face draws came out as empty boxes: said with the end.
  const QString cases = emptyBoxesSentence(p.emptyBoxes());
  app.MsgBox(cases.isEmpty() ? ControleCoherence::message_anomalies
                             : ControleCoherence::message_anomalies + QLatin1Char(' ') + cases,
             vbInformation);
}

// The guard against two communes applies to the administration launcher alone; the others go
// straight to the question.
void coherence_preparation(Application& app, ModulePartage& m, LanceurCoherence lanceur) {
  if (lanceur == LanceurCoherence::administration && deux_communes(m)) {
    app.MsgBox(demarrage::message_deux_communes, vbInformation);
    return;
  }
  const QString question = QStringLiteral(
      " ou impression? Tapez A pour affichage à l'écran ou I pour Impression papier. Pensez à vérifier votre "
      "imprimante. En service avec du papier et de l'encre. Logique non!!");
  // Upper-casing makes "a" and "i" valid answers. An empty one ends quietly, except from the main
  // window, where it earns the same refusal as a wrong letter.
  const QString reponse =
      UCase(app.InputBox(lanceur == LanceurCoherence::menu ? QStringLiteral(" Affichage") + question : question));
  // The report opens its wait window once the question is answered.
  if (reponse == QLatin1String("A") || reponse == QLatin1String("I"))
    controle_coherence(app, m, reponse);
  else if (!reponse.isEmpty() || lanceur == LanceurCoherence::fenetre_principale)
    app.MsgBox(kReponseRefusee, vbInformation);
}

// Both refusals come before the check window is opened or changed. An empty base passes the first
// guard, as deux_communes() gives false without acts, and is caught by the count.
void integrite_preparation(Application& app, ModulePartage& m) {
  if (deux_communes(m)) {
    app.MsgBox(demarrage::message_deux_communes, vbInformation);
    return;
  }
  if (m.compte_actes() == 0) {
    app.MsgBox(QStringLiteral("Contrôle d'intégrité de quoi?\?!! Aucune commune n'est chargé!! Bref je passe!!"),
               vbInformation);
    return;
  }
  Fapercu& f = Fapercu::montre(app, ModeVerification::Surface);
  f.dispose_surface_integrite();
  demarrage::ProgressionFenetre attente(app, QStringLiteral("Controles d'intégrité de la commune en cours!!"),
                                        QStringLiteral("Controle des lieux en cours!!"));
  ControleIntegrite controle(m, f.Surface, attente);
  // Meaningful when the pass succeeded; on failure the message is built from the issue and this
  // number is not shown.
  long long n = 0;
  const demarrage::IssuePasse issue = controle.execute_en_une_passe(n);
  app.MsgBox(issue.faite() ? ControleIntegrite::message_final(n)
                           : demarrage::message_echec(QStringLiteral("Contrôles d'intégrité"), issue),
             vbInformation);
}

void commentaires_preparation(Application& app, ModulePartage& m) {
  // Read once through before the question: a few thousand acts on the largest bases.
  const std::vector<ActeCommentaire> actes = actes_commentaires(*m.base_en_cours);
  if (!actes.empty()) {
    const QString reponse = UCase(app.InputBox(QStringLiteral("Avec Date = O, Sans date = N")));
    // Any answer but N, an empty one included, gives the list with dates; "n" counts as N after
    // UCase.
    const QString liste = liste_commentaires(actes, reponse != QLatin1String("N"));
    Fmess& f = app.form<Fmess>();
    f.message.setText(liste);
    f.Show();
    f.setHeight(4530);
    f.message.setHeight(3300);
  }
}

// Removes blanks from the first names, reports those that had to keep them, then opens the window
// on the result. A failed pass ends here without opening it.
void verification_prenoms(Application& app, ModulePartage& m) {
  QStringList gardes;
  // Declared outside the block so that the result outlives the wait window, which is gone before a
  // message is shown.
  demarrage::IssuePasse issue;
  {
    // One statement over every person: seconds on a big base.
    demarrage::MessageAttente attente(app, QStringLiteral("Vérification des prénoms"),
                                      QStringLiteral("Suppression des blancs en cours"));
    issue = retire_blancs(m, gardes);
  }
  if (!issue.faite()) {
    app.MsgBox(demarrage::message_echec(QStringLiteral("Vérification des prénoms"), issue), vbInformation);
    return;
  }
  if (!gardes.isEmpty()) {
    QStringList noms;
    for (const QString& n : gardes) noms << QStringLiteral("« ") + n + QStringLiteral(" »");
    app.MsgBox(QStringLiteral("Ces prénoms de la table des prénoms gardent leurs blancs, car ils y sont déjà sans "
                              "blancs :\n") +
                   noms.join(QLatin1Char('\n')),
               vbInformation);
  }
  Fapercu::montre(app, ModeVerification::Prenoms);
}

// The stored lambdas outlive this call and hold plain pointers, so `app` and `m` must live as long
// as the callbacks can be called. Nothing is opened here: the form is made by its factory when
// first needed.
void enregistre_fenetres(Application& app, ModulePartage& m) {
  Application* pa = &app;
  ModulePartage* pm = &m;
  app.registerForm<Fapercu>([pa, pm] { return std::make_unique<Fapercu>(*pa, *pm); });
  // Lets other modules start the coherence report through the shared module, without depending on
  // this one.
  m.liaisons.coherence = [pa, pm](LanceurCoherence lanceur) { coherence_preparation(*pa, *pm, lanceur); };
  EtatSaisie& s = m.etat<EtatSaisie>();
  s.montre_approche = [pa] { Fapercu::montre(*pa, ModeVerification::Approche); };
}

}  // namespace controles
