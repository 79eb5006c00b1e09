// Stand-ins for the person side of Fsaisie, so that the act side builds and runs on its own.
// Each is a weak definition: the person side's own definitions replace them.
#include "demarrage/module.h"
#include "saisie/fsaisie.h"

// Weak linkage lets a strong definition of the same member win at link time without a
// duplicate-symbol error. The choice is made function by function, so a body here can run beside
// strong versions of the others.
#define EN_ATTENTE __attribute__((weak))

EN_ATTENTE void Fsaisie::conception_individu() {
  Fraindiv.move(1440, 2280, 12135, 4095);
  Fraindiv.setVisible(false);
  for (Frame* f : {&Fraepoux, &Fraepouse, &Fratem1, &Fratem2, &Fratem3, &Fraenf, &Fradeces}) {
    f->move(120, 9600, 1335, 3855);
    f->setVisible(false);
  }
  int y = 240;
  // The first element fixes the pair type, so the others can be plain braces; fromUtf8 keeps the
  // accented captions intact.
  for (auto [b, cap] : {std::pair{&Pepoux, "Epoux"}, {&Pnouvne, "Nouveau né"}, {&Pdecede, "Décédé"},
                        {&Pepouse, "Epouse"}, {&Ptemoins, "Témoins"}}) {
    b->setCaption(QString::fromUtf8(cap));
    b->move(120, y, 1095, 315);
    // Tops run 240, 600, 960, 1320, 1680; affiche_participants reuses the first three as its
    // slots.
    y += 360;
  }
  for (TextBox* t : {&codetypeindiv, &codemetier, &codeparente, &codecomdom, &codecomnais, &codecomdcd, &codecomori,
                     &codelieudom, &codelieunais, &codelieudcd, &codelieuori}) {
    t->move(240, 8400, 375, 315);
    t->setVisible(false);
  }
}

EN_ATTENTE void Fsaisie::relie_individu() {}

// Hides everything first, so each branch only has to show its own buttons. For "N", Pnouvne takes
// the slot at 240 and Ptemoins moves up to 600.
EN_ATTENTE void Fsaisie::affiche_participants() {
  Fraparticipants.setVisible(true);
  for (Frame* f : {&Fraepoux, &Fraepouse, &Fratem1, &Fratem2, &Fratem3, &Fraenf, &Fradeces}) f->setVisible(false);
  Psauver.setVisible(false);
  for (CommandButton* b : {&Pepoux, &Pepouse, &Ptemoins, &Pnouvne, &Pdecede}) b->setVisible(false);
  const QString t = Typeacte.text();
  // The length test matters because contains() matches substrings: an empty text or "MC" would
  // otherwise pass.
  if (t.size() == 1 && QStringLiteral("MCTFVR").contains(t)) {
    Pepoux.setVisible(true);
    Pepoux.setTop(240);
    Pepouse.setVisible(true);
    Pepouse.setTop(600);
    Ptemoins.setVisible(true);
    Ptemoins.setTop(960);
  } else if (t == QLatin1String("A") || t == QLatin1String("P")) {
    // Top is not set here; Pepoux is only ever placed at 240 in this code.
    Pepoux.setVisible(true);
    Pepouse.setVisible(true);
    Pepouse.setTop(600);
  } else if (t == QLatin1String("N") || t == QLatin1String("B")) {
    Pnouvne.setVisible(true);
    Pnouvne.setTop(240);
    Pnouvne.setCaption(t == QLatin1String("N") ? QStringLiteral("Nouveau-né") : QStringLiteral("Baptisé"));
    Ptemoins.setVisible(true);
    Ptemoins.setTop(600);
  } else if (t == QLatin1String("S") || t == QLatin1String("D")) {
    Pdecede.setVisible(true);
    Pdecede.setTop(240);
    Ptemoins.setVisible(true);
    Ptemoins.setTop(600);
  } else if (t != QLatin1String("Z")) {
    // "Z" shows no button at all, while any other unlisted text, even an empty one, leaves only
    // Psauver.
    Psauver.setVisible(true);
  }
}

EN_ATTENTE void Fsaisie::efface_individu() {
  for (ComboBox* c : {&qualite, &nom, &Prenom, &prenom1, &prenom2, &metier, &parente}) c->setText(QString());
  for (TextBox* t : {&surnom, &sexe, &age, &majeur, &defunt, &veuvage, &Signature, &nais, &deces, &comindiv,
                     &libredom, &librenais, &libredcd, &libreori})
    t->setText(QString());
  // Codes reset to "0" rather than empty. The four commune codes are absent because
  // charge_communes_defaut fills them from codeCom.
  for (TextBox* t : {&codetypeindiv, &codemetier, &codeparente, &codelieudom, &codelieunais, &codelieudcd, &codelieuori})
    t->setText(QStringLiteral("0"));
  charge_communes_defaut();
}

EN_ATTENTE void Fsaisie::charge_communes_defaut() {
  for (TextBox* t : {&codecomdom, &codecomnais, &codecomdcd, &codecomori}) t->setText(codeCom.text());
}

EN_ATTENTE void Fsaisie::charge_liste_textes() {}
EN_ATTENTE void Fsaisie::charge_liste_metiers() {}
EN_ATTENTE void Fsaisie::charge_liste_departements() {}
EN_ATTENTE void Fsaisie::charge_liste_qualites() {}
EN_ATTENTE void Fsaisie::charge_liste_parentes() {}
EN_ATTENTE void Fsaisie::ajout_qualite() {}

EN_ATTENTE void Fsaisie::charge_liste_noms() {
  nom.clearList();
  auto rs = m_.base_en_cours->openQuery(QStringLiteral("SELECT nom FROM individus GROUP BY nom"));
  m_.noms_distincts = rs;
  // Blank names are skipped, but the others are added untrimmed, exactly as stored.
  for (; !rs->eof(); rs->moveNext())
    if (!rs->text(QStringLiteral("nom")).trimmed().isEmpty()) nom.addItem(rs->text(QStringLiteral("nom")));
}

EN_ATTENTE void Fsaisie::charge_liste_prenoms() {}

EN_ATTENTE void Fsaisie::aff_autres() {
  // Must come before the hide below, since the test reads Fraindiv's visibility.
  if (!libacte.text().isEmpty() && Fraindiv.visible()) sauve_acte_transit();
  Fraindiv.setVisible(false);
  affiche_participants();
  codetypeindiv.setText(QStringLiteral("0"));
}
