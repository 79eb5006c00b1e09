#pragma once
// What a pass or a check showed in its wait window and its boxes.
#include <QStringList>

#include "demarrage/progression.h"

class ProgressionJournal : public demarrage::Progression {
 public:
  void ouvre(const QString& titre, const QString& message) override {
    titres << titre;
    messages << message;
    ouverte = true;
  }
  void message(const QString& texte) override { messages << texte; }
  void ferme() override {
    ouverte = false;
    ++fermetures;
  }
  void information(const QString& texte) override { informations << texte; }
  QStringList titres, messages, informations;
  bool ouverte = false;
  int fermetures = 0;
};
