#pragma once
// The dialog service of tests: a script of the boxes expected, in order, with their answers.
// Every box shown is recorded; a box nobody scripted fails the test (and is answered OK,
// No or Cancel); at the end every scripted box must have been shown. A Yes/No question that
// speaks of deleting or overwriting must have "Non" as its default button; no question is asked while
// the wait window is up.
//
//   DialoguesScriptes d;  app.setDialogs(&d);
//   d.attend_message("existe déjà", vbNo);      // text equal to, or containing, the given text
//   d.attend_saisie("Quel texte", "Dupont");    // prompt equal to, or containing, the given text
//   d.attend_saisie("Quel texte", std::nullopt); // cancel
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "plateforme/ihm/dialogues.h"

class DialoguesScriptes : public DialogService {
 public:
  enum class Genre { Message, Saisie, Fichier };

  // One box as it was shown.
  struct Boite {
    Genre genre = Genre::Message;
    QString titre;
    QString texte;           // message text, input prompt or file dialog title
    int boutons = vbOKOnly;  // messages
    int icone = 0;           // messages
    QString defaut;          // input default, or proposed file
    int boutonDefaut = 1;    // messages: 1 the first button (OK, Oui), 2 the second (Annuler, Non)
  };

  DialoguesScriptes() = default;
  ~DialoguesScriptes() override {
    if (!verifie_) verifie_tout_montre();
  }

  // `pendant`, when given, runs while the box is up (to look at the state at that moment).
  void attend_message(const QString& texte, int reponse = vbOK, std::function<void()> pendant = {}) {
    attendus_.push_back({Genre::Message, texte, reponse, std::nullopt, std::move(pendant)});
  }
  void attend_saisie(const QString& invite, std::optional<QString> reponse, std::function<void()> pendant = {}) {
    attendus_.push_back({Genre::Saisie, invite, 0, std::move(reponse), std::move(pendant)});
  }
  // A file to save: `titre` matched against the dialog's title (empty matches any).
  void attend_fichier(const QString& titre, std::optional<QString> reponse, std::function<void()> pendant = {}) {
    attendus_.push_back({Genre::Fichier, titre, 0, std::move(reponse), std::move(pendant)});
  }

  // Every box shown, in order.
  const std::vector<Boite>& boites() const { return boites_; }
  // The texts of the message boxes shown, in order.
  QStringList messages() const {
    QStringList l;
    for (const Boite& b : boites_)
      if (b.genre == Genre::Message) l << b.texte;
    return l;
  }
  int restants() const { return static_cast<int>(attendus_.size()); }

  // Whether the wait window is up: a question (a choice, a text, a file) asked then fails the test,
  // since the user must answer before the work begins.
  std::function<bool()> attente_ouverte;

  // Fails for each scripted box not shown; the destructor runs it when the test did not.
  void verifie_tout_montre() {
    verifie_ = true;
    for (const Attendu& a : attendus_) ADD_FAILURE() << "boîte attendue jamais montrée : " << a.texte.toStdString();
    attendus_.clear();
  }

  int message(const MessageBox& box) override {
    boites_.push_back({Genre::Message, box.title, box.text, box.buttons, box.icon, {}, box.defaultButton});
    const int b = box.buttons & 7;
    if (b != vbOKOnly) verifie_sans_attente(box.text);
    static const QRegularExpression destructeur(QStringLiteral("suppr|supri|effac|écras|remplac"),
                                                QRegularExpression::CaseInsensitiveOption);
    if ((b == vbYesNo || b == vbYesNoCancel) && box.defaultButton != 2 && box.text.contains(destructeur))
      ADD_FAILURE() << "question destructrice avec « Oui » par défaut : " << box.text.toStdString();
    if (auto a = suivant(Genre::Message, box.text)) return a->reponse;
    return reponseSansChoix(box.buttons);
  }

  std::optional<QString> input(const InputBox& box) override {
    boites_.push_back({Genre::Saisie, box.title, box.prompt, vbOKCancel, 0, box.defaut});
    verifie_sans_attente(box.prompt);
    if (auto a = suivant(Genre::Saisie, box.prompt)) return a->saisie;
    return std::nullopt;
  }

  std::optional<QString> saveFile(const QString& title, const QString& proposition) override {
    boites_.push_back({Genre::Fichier, title, title, vbOKCancel, 0, proposition});
    verifie_sans_attente(title);
    if (auto a = suivant(Genre::Fichier, title)) return a->saisie;
    return std::nullopt;
  }

 private:
  struct Attendu {
    Genre genre;
    QString texte;
    int reponse;
    std::optional<QString> saisie;
    std::function<void()> pendant;
  };

  static const char* nom(Genre g) {
    switch (g) {
      case Genre::Message:
        return "message";
      case Genre::Saisie:
        return "saisie";
      default:
        return "fichier";
    }
  }

  void verifie_sans_attente(const QString& question) {
    if (attente_ouverte && attente_ouverte())
      ADD_FAILURE() << "question posée derrière la fenêtre d'attente : " << question.toStdString();
  }

  // Takes the next scripted box when it matches the one shown (and runs its `pendant`);
  // fails the test otherwise.
  std::optional<Attendu> suivant(Genre g, const QString& texte) {
    if (attendus_.empty()) {
      ADD_FAILURE() << "boîte (" << nom(g) << ") que personne n'attendait : " << texte.toStdString();
      return std::nullopt;
    }
    const Attendu& a = attendus_.front();
    if (a.genre != g || !(a.texte.isEmpty() || texte == a.texte || texte.contains(a.texte))) {
      ADD_FAILURE() << "boîte (" << nom(g) << ") montrée : " << texte.toStdString() << "\nattendue (" << nom(a.genre)
                    << ") : " << a.texte.toStdString();
      return std::nullopt;
    }
    Attendu pris = std::move(attendus_.front());
    attendus_.pop_front();
    if (pris.pendant) pris.pendant();
    return pris;
  }

  std::deque<Attendu> attendus_;
  std::vector<Boite> boites_;
  bool verifie_ = false;
};
