#pragma once
// The automatic number of an act, without the window.
#include <QString>

class Database;

namespace saisie {

// The numbers of the stored acts of a key prefix.
class NumerotationActes {
 public:
  explicit NumerotationActes(Database& base) : base_(base) {}
  // First free number of the prefix; 0 when 1 to 9999 are all taken. An act numbered 0 first
  // takes the number after the highest (with its persons); `numero_formate` then receives it.
  int numero_libre(const QString& prefixe, QString* numero_formate = nullptr);

 private:
  Database& base_;
};

}  // namespace saisie
