/*
 * Lets the user add, change or delete rows of texteobs. Form_Load fills the list from the table,
 * and Litext_Click copies the chosen row into the editor along with its key. The hidden code field
 * carries that key to the save and delete handlers: filled, it points to an existing row; empty,
 * the text is new. After writing, both handlers reload the list and clear the editor.
 */
#include "saisie/fmajtext.h"

#include <QDate>

#include "demarrage/commun.h"
#include "demarrage/module.h"
#include "plateforme/donnees/recordset.h"
#include "plateforme/texte/litteral.h"

namespace {
QString aujourdhui() { return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")); }
}  // namespace

Fmajtext::Fmajtext(Application& app, ModulePartage& m) : Form(app, QStringLiteral("Fmajtext")), m_(m) {
  setCaption(S("Mise à jour des textes préenregistrés"));
  controlBox = false;
  setWidth(10650);
  setHeight(4785);
  Label1.move(120, 120, 2400, 255);
  Label1.setCaption(S("Quel texte voulez-vous modifier?"));
  Litext.move(2640, 120, 7932, 315);
  Label2.move(120, 2520, 2400, 255);
  Label2.setCaption(S("Texte à modifier ou à saisir"));
  Textencours.move(2640, 2520, 7932, 1815);
  Textencours.setMultiLine(true);
  code.setVisible(false);
  Datemaj.setVisible(false);
  Btnsupprimer.move(120, 4440, 975, 315);
  Btnsupprimer.setCaption(QStringLiteral("Supprimer"));
  Btnvalider.move(8880, 4440, 855, 315);
  Btnvalider.setCaption(QStringLiteral("Valider"));
  Btnfermer.move(9840, 4440, 735, 315);
  Btnfermer.setCaption(QStringLiteral("Fermer"));
  static const BindingTable<Fmajtext> liaisons = {
      BIND(Fmajtext, Litext, Click, Litext_Click),
      BIND(Fmajtext, Btnvalider, Click, Btnvalider_Click),
      BIND(Fmajtext, Btnsupprimer, Click, Btnsupprimer_Click),
      BIND(Fmajtext, Btnfermer, Click, Btnfermer_Click),
  };
  bind(liaisons);
}

void Fmajtext::Form_Load() {
  demarrage::centre_fenetre(*this, 5355, 10890);
  // Emptied first because Form_Load runs again after a save or a delete; the lines would otherwise
  // be added twice.
  Litext.clearList();
  Recordset& t = *m_.table_texteobs;
  // An empty recordset is at both ends at once, and there is then no first row to move to.
  if (!(t.bof() && t.eof()))
    for (t.moveFirst(); !t.eof(); t.moveNext()) Litext.addItem(t.text(QStringLiteral("libelle")));
  Datemaj.setText(aujourdhui());
}

void Fmajtext::Litext_Click() {
  Recordset& t = *m_.table_texteobs;
  if (t.bof() && t.eof()) return;
  for (t.moveFirst(); !t.eof(); t.moveNext()) {
    // The list holds only the texts, so the row is found by comparing libelle. The scan goes on to
    // the end: among equal texts, the last one sets the fields.
    if (t.text(QStringLiteral("libelle")) != Litext.text()) continue;
    code.setText(t.field(QStringLiteral("code")).toString());
    Textencours.setText(t.text(QStringLiteral("libelle")));
    Datemaj.setText(aujourdhui());
  }
}

void Fmajtext::efface_editeur() {
  Textencours.setText(QString());
  // Without a key, the next save adds a row instead of overwriting the one edited before.
  code.setText(QString());
  Datemaj.setText(aujourdhui());
}

void Fmajtext::Btnvalider_Click() {
  // An empty preset text would only add an empty line to the entry window's list.
  if (Textencours.text().trimmed().isEmpty()) return;
  Recordset& t = *m_.table_texteobs;
  bool modifie = false;
  if (!code.text().isEmpty()) {
    // When the key is no longer found, modifie stays false and the text is stored as a new row.
    t.seek(QStringLiteral("="), {Value(code.text().toLongLong())});
    if (!t.noMatch()) {
      t.edit();
      modifie = true;
    }
  }
  if (!modifie) {
    // The highest code plus one (1 for the first text).
    qint64 nouveau = 1;
    if (!(t.bof() && t.eof())) {
      // Relies on the recordset being ordered by code: a last code of 7 gives 8.
      t.moveLast();
      nouveau = t.field(QStringLiteral("code")).toLong() + 1;
    }
    t.addNew();
    t.setField(QStringLiteral("code"), Value(nouveau));
  }
  // Shared by both paths: edit or addNew has opened the row, and update writes it.
  t.setField(QStringLiteral("libelle"), Value(Textencours.text()));
  t.setField(QStringLiteral("ajout"), Value(Datemaj.text()));
  t.update();
  Form_Load();
  efface_editeur();
  Textencours.setFocus();
}

void Fmajtext::Btnsupprimer_Click() {
  // "No" is the default button. A text typed without picking a row has no code, so nothing is
  // removed.
  if (app().MsgBox(S("Etes vous sûr de vouloir suprimer ce texte"), vbYesNo | vbDefaultButton2) == vbYes &&
      !code.text().isEmpty()) {
    Recordset& t = *m_.table_texteobs;
    t.seek(QStringLiteral("="), {Value(code.text().toLongLong())});
    if (!t.noMatch()) t.remove();
  }
  Form_Load();
  efface_editeur();
}

void Fmajtext::Btnfermer_Click() { Unload(); }

namespace saisie {
void enregistre_fmajtext(Application& app, ModulePartage& m) {
  // The lambdas below outlive this call, so app and m must live as long as they may run.
  Application* pa = &app;
  ModulePartage* pm = &m;
  app.registerForm<Fmajtext>([pa, pm] { return std::make_unique<Fmajtext>(*pa, *pm); });
  // A link already set (by a test's journal) is kept.
  if (!m.liaisons.montre_majtext) m.liaisons.montre_majtext = [pa] { pa->form<Fmajtext>().Show(); };
}
}  // namespace saisie
