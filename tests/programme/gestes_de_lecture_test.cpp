// The gestures that only read the user's bases, each made while another program (the sqlite3 shell, a process of
// its own) holds a read transaction on the local base across it: the gesture ends as it does alone, without a
// commit the reader could refuse, and the local base's file is as it was.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>

#include "administration/fentraide.h"
#include "administration/fmanip.h"
#include "commun/autre_programme.h"
#include "corrections/fcorrect.h"
#include "demarrage/banc.h"
#include "demarrage/fprinc.h"
#include "demarrage/fsauve.h"
#include "impression/fimprime.h"
#include "plateforme/ihm/dialogues.h"
#include "plateforme/imprimante/printer.h"
#include "plateforme/texte/litteral.h"
#include "programme/baptemes_aixe.h"
#include "programme/enregistrement.h"
#include "revision/fmisajou.h"

namespace {

// The user answers OK, "A" to the report's question (on screen), and `fichier` to the file dialog.
class Utilisateur : public DialogService {
 public:
  QStringList vues;
  QString fichier;
  int message(const MessageBox& b) override {
    vues << b.text;
    return reponseSansChoix(b.buttons);
  }
  std::optional<QString> input(const InputBox& b) override {
    vues << b.prompt;
    return QStringLiteral("A");
  }
  std::optional<QString> saveFile(const QString& titre, const QString&) override {
    vues << titre;
    return fichier;
  }
};

struct Programme {
  Programme() {
    baptemes_aixe(b);
    // Administrator mode, and the département's mutual-help base.
    b.copie_modele(QStringLiteral("bdd-gen/Hvienne.mdb"));
    b.copie_modele(QStringLiteral("bdd/87000.mdb"));
    u.fichier = b.dossier(QStringLiteral("export/publication.pdf"));
    b.app.setDialogs(&u);
    b.app.setService<Printers>(&imprimantes);
    programme::enregistre_fenetres(b.app, b.m);
    b.app.action([this] { b.app.form<Fprinc>().Show(); });
    b.menu().C87.setValue(1);
  }
  Fmenu& menu() { return b.app.form<Fmenu>(); }

  Banc b;
  Utilisateur u;
  Printers imprimantes{&u, b.dossier(QStringLiteral("export"))};
};

struct GesteDeLecture {
  const char* nom;
  std::function<void(Programme&)> ouvre;  // the window, before the other program reads
  std::function<void(Programme&)> fait;
};

int item(const ListControl& l, const QString& t) {
  for (int i = 0; i < l.listCount(); ++i)
    if (l.list(i) == t) return i;
  return -1;
}

std::vector<GesteDeLecture> gestes() {
  const auto rien = [](Programme&) {};
  return {
      {"statistiques_de_saisie", rien, [](Programme& p) { p.menu().Btncommencer.userClick(); }},
      {"coherence", rien, [](Programme& p) { p.menu().Btntests.userClick(); }},
      {"statistiques_entre_deux_annees", [](Programme& p) { p.menu().Btnlecture.userClick(); },
       [](Programme& p) {
         Fmanip& f = p.b.app.form<Fmanip>();
         f.Andebut.userFocus();
         f.Andebut.userType(QStringLiteral("1780"));
         f.Anfin.userFocus();
         f.Anfin.userType(QStringLiteral("1800"));
         f.Btnaff.userClick();
       }},
      {"liste_de_revue", [](Programme& p) { p.menu().Btnmajbase.userClick(); },
       [](Programme& p) {
         p.b.app.form<Fcorrect>().Btnoms.userClick();
         Fmisajou& f = p.b.app.form<Fmisajou>();
         if (f.Listeverif.listCount() > 0) f.Listeverif.userChoose(0);
       }},
      {"voir_la_situation", [](Programme& p) { p.menu().Btnentraide.userClick(); },
       [](Programme& p) { p.b.app.form<Fentraide>().btnchercher.userClick(); }},
      {"impression", [](Programme& p) { p.menu().Btnimpression.userClick(); },
       [](Programme& p) {
         Fimprime& f = p.b.app.form<Fimprime>();
         f.Listetypeactes.userChoose(item(f.Listetypeactes, S("Baptêmes et Naissances")));
         f.listedebut.userChoose(0);
         f.listefin.userChoose(0);
         f.Btnimprime.userClick();
       }},
  };
}

class GesteAcoteDUnLecteur : public ::testing::TestWithParam<GesteDeLecture> {};

}  // namespace

TEST_P(GesteAcoteDUnLecteur, SeTermineSansToucherLaBase) {
  Programme p;
  GetParam().ouvre(p);
  const QString locale = p.b.dossier(QStringLiteral("bdd/releves.mdb"));
  AutreProgramme autre(locale);
  ASSERT_EQ(autre.execute(QStringLiteral("BEGIN; SELECT count(*) FROM actes;")), QStringLiteral("5"));
  // Given up sooner than the usual five seconds: a gesture that waits for the reader fails here at once.
  sqlite3_busy_timeout(p.b.m.base_en_cours->handle(), 100);
  const FileStamp avant = Database::fileStamp(locale);
  const qsizetype vues = p.u.vues.size();
  GetParam().fait(p);
  for (const QString& v : p.u.vues.mid(vues)) {
    EXPECT_FALSE(v.contains(QStringLiteral("occupée par un autre programme"))) << v.toStdString();
    EXPECT_FALSE(v.contains(QStringLiteral("a échoué"))) << v.toStdString();
  }
  EXPECT_EQ(Database::fileStamp(locale), avant);
  EXPECT_EQ(autre.execute(QStringLiteral("COMMIT;")), QString());
  sqlite3_busy_timeout(p.b.m.base_en_cours->handle(), 5000);
}

INSTANTIATE_TEST_SUITE_P(Gestes, GesteAcoteDUnLecteur, ::testing::ValuesIn(gestes()),
                         [](const ::testing::TestParamInfo<GesteDeLecture>& i) { return std::string(i.param.nom); });
