#pragma once
// The key of an act and its automatic number, without the window.
#include <QString>

class Database;

namespace saisie {

// An act key: the commune code (a five-character code followed by a blank), the type, the year and
// the number on four digits; the number so written comes with it.
struct CleActe {
  QString clef;
  QString numero_formate;
};
CleActe construit_cle_acte(const QString& commune, const QString& type, const QString& annee, const QString& numero);
// The key prefix of a commune, type and year (11 characters for a full key).
QString prefixe_cle(const QString& commune, const QString& type, const QString& annee);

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
