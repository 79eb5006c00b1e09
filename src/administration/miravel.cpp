/*
 * Rebuilds the tables actes1, rmque, noms and cmpt of the open base from its acts and persons.
 * Once the warning is accepted, envoi_miravel runs a single pass that numbers the acts in key
 * order, writes one actes1 row per act and a rmque row where there are remarks, and hands each
 * spouse to ecrit_noms_cmpt. The running number ties the tables together: it is num_acte in actes1
 * and rmque, and the start of type_indi in noms and cmpt. Labels come from seeks in the shared
 * tables table_lieux and table_metier, whose current row moves. enregistre_miravel binds the two
 * entry points to the links held in ModulePartage.
 */
#include "administration/miravel.h"

#include "demarrage/domaine.h"
#include "demarrage/module.h"
#include "plateforme/ihm/forms.h"
#include "plateforme/texte/litteral.h"
#include "plateforme/texte/vb.h"
#include "revision/passe.h"

using namespace vb;

namespace administration {

namespace {

const char* const kAvertissement =
    "Bon soyons clair, cette partie du logiciel s'adresse à des spécialistes. Bastoul au nom de la ROR "
    "azividuzizud vous demande de vous arrêter avant que le père ne devienne la mère et que le parrain épouse la "
    "marraine. Mais bon libre à vous si vous désirez continuer tapez sur Oui mais ne venez pas vous plaindre après "
    "car je pense que ça chaufferais au Tonkin. Si vous n'êtes pas un casse-cou de la généalogie tapez sur Non";

// A text made of blanks alone counts as filled here, whereas lieu_en_texte trims before it tests.
bool texte_non_vide(const Value& v) { return !v.toString().isEmpty(); }

// Ten characters of a name, filled with blanks.
QString dix(const Value& v) { return Left(v.toString(), 10).leftJustified(10, QLatin1Char(' ')); }

// A place of the persons' table as text: its free text when typed, else the label of its code.
Value lieu_en_texte(ModulePartage& m, const Recordset& p, const char* code, const char* libre) {
  const QString texte = p.text(QString::fromLatin1(libre));
  if (!Trim(texte).isEmpty()) return Value(texte);
  const Value c = p.field(QString::fromLatin1(code));
  if (c.isNull() || c.toDouble() == 0) return Value();
  // The seek moves the current row of the shared table_lieux, so a caller must have read what it
  // needs from an earlier seek before coming here.
  m.table_lieux->seek(QStringLiteral("="), {c});
  if (m.table_lieux->noMatch()) return Value();
  return m.table_lieux->field(QStringLiteral("libelle"));
}

}  // namespace

// Spreads one row of individus over two tables whose rows are paired by type_indi alone, so both
// must receive the same value. The given names shift by one on the way: Prenom, Prenom1 and
// Prenom2 become Prenom1, Prenom2 and prenom3. The noms row is closed by its update before the
// cmpt row is begun.
void ecrit_noms_cmpt(revision::Progression& progression, ModulePartage& m, Recordset& noms, Recordset& cmpt,
                     const Recordset& p, const QString& type_indi) {
  noms.addNew();
  noms.setField(QStringLiteral("type_indi"), Value(type_indi));
  noms.setField(QStringLiteral("Nom"), p.field(QStringLiteral("Nom")));
  noms.setField(QStringLiteral("Prenom1"), p.field(QStringLiteral("Prenom")));
  // This must come before the lookup below: a domicile code found in table_lieux overwrites these
  // empty texts, and without such a code they stay.
  if (texte_non_vide(p.field(QStringLiteral("libredom")))) {
    noms.setField(QStringLiteral("domicile"), Value(QString()));
    noms.setField(QStringLiteral("paroisse"), Value(QString()));
  }
  const Value domicile = p.field(QStringLiteral("domicile"));
  if (!domicile.isNull()) {
    m.table_lieux->seek(QStringLiteral("="), {domicile});
    if (!m.table_lieux->noMatch()) {
      const QString libelle = m.table_lieux->text(QStringLiteral("libelle"));
      // A label that is just "la" is replaced by a phrase introducing the parish; other labels are
      // stored untrimmed.
      noms.setField(QStringLiteral("domicile"),
                    Value(Trim(libelle) == QLatin1String("la") ? QStringLiteral("en la paroisse de ") : libelle));
      // The commune of the place is written only when it differs from the one in the act's key, so
      // a spouse living in the commune of the act gets no paroisse from here.
      const QString commune = m.table_lieux->text(QStringLiteral("codeCom"));
      if (commune != domaine::CleActe{p.text(QStringLiteral("codacte"))}.commune())
        noms.setField(QStringLiteral("paroisse"), Value(commune));
    }
  }
  noms.setField(QStringLiteral("vvage"), p.field(QStringLiteral("veuvage")));
  noms.setField(QStringLiteral("Defunt"), p.field(QStringLiteral("defunt")));
  noms.update();

  cmpt.addNew();
  cmpt.setField(QStringLiteral("type_indi"), Value(type_indi));
  cmpt.setField(QStringLiteral("Qualite"), p.field(QStringLiteral("qualite")));
  cmpt.setField(QStringLiteral("Prenom2"), p.field(QStringLiteral("Prenom1")));
  cmpt.setField(QStringLiteral("prenom3"), p.field(QStringLiteral("Prenom2")));
  cmpt.setField(QStringLiteral("Surnom"), p.field(QStringLiteral("surnom")));
  const QString age = p.text(QStringLiteral("age"));
  QString note_age;
  // Only a numeric age goes into Age, through Val and CStr. Anything else typed there is kept as
  // words: "vingt ans" leaves Age unset and makes Notes begin with "agé(e) de vingt ans".
  if (IsNumeric(age))
    cmpt.setField(QStringLiteral("Age"), Value(CStr(Val(age))));
  else if (!age.isEmpty())
    note_age = S("agé(e) de ") + age;
  cmpt.setField(QStringLiteral("date_naiss"), p.field(QStringLiteral("datenais")));
  cmpt.setField(QStringLiteral("lieu_naiss"), lieu_en_texte(m, p, "lieunais", "librenais"));
  const Value metier = p.field(QStringLiteral("metier"));
  // A null, zero or negative code means no trade and is passed over silently. A positive code
  // unknown to table_metier is reported, and the row is still written without its metier.
  if (!metier.isNull() && metier.toDouble() > 0) {
    m.table_metier->seek(QStringLiteral("="), {metier});
    if (m.table_metier->noMatch())
      progression.information(S("Pas de métier pour ce code ") + metier.toString());
    else
      cmpt.setField(QStringLiteral("metier"), m.table_metier->field(QStringLiteral("libelle")));
  }
  cmpt.setField(QStringLiteral("Majeur"), p.field(QStringLiteral("majeur")));
  cmpt.setField(QStringLiteral("date_deces"), p.field(QStringLiteral("datedeces")));
  cmpt.setField(QStringLiteral("lieu_deces"), lieu_en_texte(m, p, "lieudeces", "libredcd"));
  cmpt.setField(QStringLiteral("Notes"), Value(note_age + p.text(QStringLiteral("comment"))));
  cmpt.setField(QStringLiteral("Signature"), p.field(QStringLiteral("signatures")));
  cmpt.update();
}

void envoi_miravel(Application& app, ModulePartage& m) {
  // The second button, No, is the default, so pressing Enter straight away leaves the four tables
  // untouched.
  if (app.MsgBox(S(kAvertissement), vbYesNo | vbDefaultButton2) != vbYes) return;
  // One pass: a box in the middle would make the tables written so far durable; the unknown trades are
  // told once the four tables are whole.
  revision::ProgressionFenetre fenetre(app);
  revision::passe(m, fenetre, QStringLiteral("Transfert de Lorvane vers Miravel"), [&](revision::Progression& p) {
    p.ouvre(QStringLiteral("Transfert de Lorvane vers Miravel"), QStringLiteral("Transfert en cours"));
    Database& b = *m.base_en_cours;
    // The tables are emptied first because numbering restarts at 1 on each export: rows left from
    // an earlier one would carry the same numbers as new acts.
    b.execute(QStringLiteral("DELETE * FROM actes1"));
    b.execute(QStringLiteral("DELETE * FROM cmpt"));
    b.execute(QStringLiteral("DELETE * FROM noms"));
    b.execute(QStringLiteral("DELETE * FROM rmque"));
    auto actes1 = b.openTable(QStringLiteral("actes1"));
    auto cmpt = b.openTable(QStringLiteral("cmpt"));
    auto noms = b.openTable(QStringLiteral("noms"));
    auto rmque = b.openTable(QStringLiteral("rmque"));
    // In key order, whatever index the shared act table stands on.
    auto actes = b.openQuery(QStringLiteral("SELECT * FROM actes ORDER BY clef"));
    double numero = 1;
    for (; !actes->eof(); actes->moveNext()) {
      const QString date = actes->text(QStringLiteral("dateacte"));
      actes1->addNew();
      actes1->setField(QStringLiteral("num_acte"), Value(numero));
      actes1->setField(QStringLiteral("type_acte"), actes->field(QStringLiteral("typeacte")));
      actes1->setField(QStringLiteral("date_acte"), Value(date));
      // Mid counts from 1, so the separators at positions 3 and 6 are dropped: "14/07/1789"
      // becomes "14071789".
      actes1->setField(QStringLiteral("date_ecran"), Value(Mid(date, 1, 2) + Mid(date, 4, 2) + Mid(date, 7, 4)));
      actes1->setField(QStringLiteral("date_corri"), actes->field(QStringLiteral("datecomp")));

      const Value notes = actes->field(QStringLiteral("notes"));
      const Value commentaire = actes->field(QStringLiteral("comment"));
      // An act with neither notes nor comment gets no rmque row, so the act numbers in that table
      // can have gaps.
      if (texte_non_vide(notes) || texte_non_vide(commentaire)) {
        rmque->addNew();
        rmque->setField(QStringLiteral("num_acte"), Value(numero));
        const Value lieu = actes->field(QStringLiteral("lieueven"));
        // As with paroisse, the place is stored only when it is not the commune of the act's own
        // key.
        if (!lieu.isNull() && lieu.toString() != domaine::CleActe{actes->text(QStringLiteral("clef"))}.commune())
          rmque->setField(QStringLiteral("lieu_acte"), lieu);
        rmque->setField(QStringLiteral("remarque"), notes);
        rmque->setField(QStringLiteral("commentair"), commentaire);
        rmque->update();
      }

      QString clef_epoux;
      // Acts of type Z skip the search for persons, so their clef in actes1 stays empty.
      if (actes->text(QStringLiteral("typeacte")) != QLatin1String("Z")) {
        auto personnes = b.openQuery(QStringLiteral("SELECT * FROM individus WHERE codacte = ? ORDER BY Typindiv"),
                                     {actes->field(QStringLiteral("clef"))});
        for (; !personnes->eof(); personnes->moveNext()) {
          const int role = static_cast<int>(personnes->field(QStringLiteral("Typindiv")).toDouble());
          // Persons in other roles are not exported.
          if (role != domaine::epoux && role != domaine::epouse) continue;
          const QString partie =
              dix(personnes->field(QStringLiteral("Nom"))) + dix(personnes->field(QStringLiteral("Prenom")));
          // A husband's row starts the key afresh and a wife's row appends to it, so the result
          // depends on the ORDER BY Typindiv above. Each part is 10 characters of name and 10 of
          // given name: a couple gives 40 characters, one spouse alone 20.
          clef_epoux = role == domaine::epoux ? partie : clef_epoux + partie;
          ecrit_noms_cmpt(p, m, *noms, *cmpt, *personnes,
                          CStr(numero) + (role == domaine::epoux ? QStringLiteral("A") : QStringLiteral("B")));
        }
      }
      // The actes1 row opened at the top of the loop can be completed only now, since its clef is
      // built from the persons just read.
      actes1->setField(QStringLiteral("clef"), Value(clef_epoux));
      actes1->update();
      numero += 1;
    }
  });
}

void retour_miravel(Application& app) { app.MsgBox(S(kAvertissement), vbYesNo | vbDefaultButton2); }

void enregistre_miravel(Application& app, ModulePartage& m) {
  Application* pa = &app;
  ModulePartage* pm = &m;
  // The links keep bare pointers, so the application and the shared module must outlive any call
  // made through them.
  m.liaisons.envoi_sib = [pa, pm] { envoi_miravel(*pa, *pm); };
  m.liaisons.retour_sib = [pa] { retour_miravel(*pa); };
}

}  // namespace administration
