#pragma once
// Every text file the program takes in is read by one rule: UTF-8 when it begins with the UTF-8
// byte-order mark, or when it is valid UTF-8 and holds at least one multi-byte sequence; windows-1252
// otherwise. The mark is not part of the text.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringDecoder>

namespace fichiers {

enum class Encodage { Utf8, Windows1252 };

// What the rule says of the whole content `octets` (its mark included, when it has one).
Encodage encodage_de(const QByteArray& octets);
// `octets` decoded by the rule, without the mark.
QString decode_texte(const QByteArray& octets);

// Text handed out piece by piece, for readers that must not hold a whole file.
class SourceTexte {
 public:
  virtual ~SourceTexte() = default;
  // The next piece into `morceau` (replaced); false at the end, or when reading failed.
  virtual bool suivant(QString& morceau) = 0;
};

// Bytes of windows-1252 as text (the five unassigned bytes read as the C1 controls of the same value).
QString decode_cp1252(QByteArrayView octets);

// A text already in memory, as one piece.
class TexteEnMemoire : public SourceTexte {
 public:
  explicit TexteEnMemoire(QString texte) : texte_(std::move(texte)) {}
  bool suivant(QString& morceau) override;

 private:
  QString texte_;
  bool donne_ = false;
};

// A text file read by pieces, in the encoding the rule finds: a first pass over the bytes decides
// (the memory stays that of one piece whatever the file's size).
class FichierEntrant : public SourceTexte {
 public:
  explicit FichierEntrant(const QString& p);
  bool ouvert() const { return ouvert_; }
  Encodage encodage() const { return encodage_; }
  bool suivant(QString& morceau) override;
  // Reading stopped on an error of the system (not at the end of the file).
  bool en_erreur() const { return erreur_; }

 private:
  QFile f_;
  bool ouvert_ = false;
  bool erreur_ = false;
  Encodage encodage_ = Encodage::Windows1252;
  QStringDecoder utf8_;
  QByteArray tampon_;
};

// The whole file decoded by the rule; `ok` false (and an empty text) when it cannot be read.
QString lit_texte(const QString& p, bool* ok = nullptr);

}  // namespace fichiers
