// The listing of the comment acts: pieces, separators, dates and the order of the years.
#include "controles/commentaires.h"
#include "banc_controles.h"
#include "demarrage/fmess.h"
#include "saisie/enregistrement.h"

namespace {

using controles::piece_commentaire;

TEST(Commentaires, PieceDUnActe) {
  // Both texts lose their outer blanks, and the dash is put between them only when neither is
  // empty.
  EXPECT_EQ(piece_commentaire(QStringLiteral("  Baptême sous condition "), QStringLiteral("voir registre")),
            "Baptême sous condition - voir registre");
  EXPECT_EQ(piece_commentaire(QString(), QStringLiteral(" voir registre ")), "voir registre");
  EXPECT_EQ(piece_commentaire(QStringLiteral("notes"), QString()), "notes");
  EXPECT_EQ(piece_commentaire(QString(), QString()), "");
}

class BancCommentaires : public BancControles {
 public:
  // The entry and check windows are registered before the program starts, so that the listing can
  // open the message window.
  BancCommentaires() {
    saisie::enregistre_fenetres(app, m);
    controles::enregistre_fenetres(app, m);
    demarre();
  }
  void z(const QString& clef, const QString& date, const Value& notes, const Value& comment) {
    acte(clef, date, Value(0), QString(), {{"notes", notes}, {"comment", comment}, {"notaire", "BN"}});
  }
  // The answer is queued before the listing runs, because the question is asked during the call.
  // An empty result can mean that no message window opened or that its text is empty, so a test on
  // absence has to look at the window itself.
  QString liste(const std::optional<QString>& reponse) {
    dialogues.attend_saisie(QStringLiteral("Avec Date = O, Sans date = N"), reponse);
    app.action([this] { controles::commentaires_preparation(app, m); });
    dialogues.verifie_tout_montre();
    return app.isLoaded<Fmess>() ? app.form<Fmess>().message.text() : QString();
  }
};

// A separator is added once some text is there, even for an empty piece. The first act adds
// nothing, the second gives "a", the third adds " ==== " with nothing after it, the fourth " ====
// b": hence the two blanks in the middle.
TEST(Commentaires, SansDatesLesPiecesVidesGardentLeurSeparateur) {
  BancCommentaires b;
  b.z("87085 Z17800001", "01/01/1780", Value(), Value());  // a first empty piece: no separator before the next
  b.z("87085 Z17810001", "01/01/1781", " a ", Value());
  b.z("87085 Z17820001", "01/01/1782", Value(), "");
  b.z("87085 Z17830001", "01/01/1783", Value(), "b");
  // Has notes but belongs to a baptism, so its text must stay out of the listing.
  b.acte("87085 B17800001", "01/01/1780", Value(0), QString(), {{"notes", "pas un commentaire"}});
  EXPECT_EQ(b.liste(QStringLiteral("n")), "a ====  ==== b");
  Fmess& f = b.app.form<Fmess>();
  EXPECT_EQ(f.height(), 4530);
  EXPECT_EQ(f.message.height(), 3300);
  EXPECT_EQ(f.caption(), "Message d'attente");
  f.Btnfermer.userClick();
  EXPECT_FALSE(b.app.isLoaded<Fmess>());
}

// Leaving the dates out takes an explicit N: an empty answer, none at all or another letter lists
// them just as O does.
TEST(Commentaires, AvecDatesDansLOrdreDesAnnees) {
  for (const auto& reponse : {std::optional<QString>(QStringLiteral("O")), std::optional<QString>(QString()),
                              std::optional<QString>(), std::optional<QString>(QStringLiteral("x"))}) {
    BancCommentaires b;
    b.z("87085 Z17900001", "05/05/1790", "Mariage secret", "voir registre");
    // Stored second and with a higher number, but its year puts it first. With both texts empty,
    // the date keeps its dash.
    b.z("87085 Z17800009", "01/12/1780", Value(), Value());
    EXPECT_EQ(b.liste(reponse), "01/12/1780 -  ==== 05/05/1790 - Mariage secret - voir registre");
  }
}

TEST(Commentaires, SansActeCommentaireRienNEstDemande) {
  BancCommentaires b;
  b.acte("87085 B17800001", "01/01/1780");
  // No answer is queued: the listing must end before its question.
  b.app.action([&b] { controles::commentaires_preparation(b.app, b.m); });
  EXPECT_FALSE(b.app.isLoaded<Fmess>());
}

}  // namespace
