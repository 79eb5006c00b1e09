// The person block both the entry and the review windows use: a trade or kinship shown from its
// code and its code from the label chosen, under the two ways a window keeps its code box.
#include <gtest/gtest.h>

#include "demarrage/banc.h"
#include "demarrage/module.h"
#include "plateforme/ihm/forms.h"
#include "saisie/controles_personne.h"

using saisie::ControlesPersonne;
using Codes = ControlesPersonne::Codes;

namespace {

// Only the trade is looked at: every text field shares one box, every place row one set of boxes.
class Fbloc : public Form {
 public:
  explicit Fbloc(Application& app) : Form(app, QStringLiteral("Fbloc")) {}
  ControlesPersonne bloc(Codes codes) {
    const saisie::LigneLieu l{dep, com, lieu, libre, codecom, codelieu};
    return {{texte,
             texte,
             texte,
             texte,
             texte,
             texte,
             texte,
             texte,
             texte,
             texte,
             texte,
             texte,
             texte,
             texte,
             texte,
             {metier, codemetier},
             {parente, codeparente},
             {l, l, l, l}},
            codes};
  }
  TextBox texte{this, QStringLiteral("texte")};
  ComboBox metier{this, QStringLiteral("metier")};
  TextBox codemetier{this, QStringLiteral("codemetier")};
  ComboBox parente{this, QStringLiteral("parente")};
  TextBox codeparente{this, QStringLiteral("codeparente")};
  ComboBox dep{this, QStringLiteral("dep")}, com{this, QStringLiteral("com")}, lieu{this, QStringLiteral("lieu")};
  TextBox libre{this, QStringLiteral("libre")}, codecom{this, QStringLiteral("codecom")},
      codelieu{this, QStringLiteral("codelieu")};
};

}  // namespace

TEST(ControlesPersonne, CodeEtLibelleSelonLaFenetre) {
  Banc b;
  b.m.ouvre_base_releves();
  Fbloc f(b.app);

  // A code shown: the hidden box of the entry window names what the label shows, 0 for a code its
  // table lacks; the review window's box keeps what the user typed.
  struct Cas {
    Codes codes;
    qint64 code;
    bool trouve;
    const char *libelle, *boite;
  };
  const Cas cas[] = {
      {Codes::caches, 2, true, "journalier", "2"},  {Codes::tapes, 2, true, "journalier", "tapé"},
      {Codes::caches, 0, true, "avant", "0"},       {Codes::caches, 9999, false, "", "0"},
      {Codes::tapes, 9999, false, "avant", "tapé"},
  };
  for (const Cas& c : cas) {
    const ControlesPersonne bloc = f.bloc(c.codes);
    f.metier.setText(QStringLiteral("avant"));
    f.codemetier.setText(QStringLiteral("tapé"));
    EXPECT_EQ(bloc.montre_code(bloc.c.metier, c.code, *b.m.table_metier), c.trouve) << c.code;
    EXPECT_EQ(f.metier.text(), QString::fromUtf8(c.libelle)) << c.code;
    EXPECT_EQ(f.codemetier.text(), QString::fromUtf8(c.boite)) << c.code;
  }

  // A label chosen: the code of the last row that bears it; an unknown or empty label resets the
  // code only where the window asks it (the entry window while the label is typed).
  const ControlesPersonne bloc = f.bloc(Codes::caches);
  const std::vector<saisie::LibelleCode> liste = {
      {QStringLiteral("laboureur"), QStringLiteral("1")},
      {QStringLiteral("journalier"), QStringLiteral("2")},
      {QStringLiteral("journalier"), QStringLiteral("7")},
  };
  f.metier.setText(QStringLiteral("journalier"));
  bloc.libelle_choisi(bloc.c.metier, liste, false);
  EXPECT_EQ(f.codemetier.text(), QStringLiteral("7"));
  f.metier.setText(QStringLiteral("tisserand"));
  bloc.libelle_choisi(bloc.c.metier, liste, false);
  EXPECT_EQ(f.codemetier.text(), QStringLiteral("7"));
  bloc.libelle_choisi(bloc.c.metier, liste, true);
  EXPECT_EQ(f.codemetier.text(), QStringLiteral("0"));
  f.codemetier.setText(QStringLiteral("7"));
  EXPECT_FALSE(bloc.libelle_vide(bloc.c.metier));
  EXPECT_EQ(f.codemetier.text(), QStringLiteral("7"));
  f.metier.setText(QString());
  EXPECT_TRUE(bloc.libelle_vide(bloc.c.metier));
  EXPECT_EQ(f.codemetier.text(), QStringLiteral("0"));
}
