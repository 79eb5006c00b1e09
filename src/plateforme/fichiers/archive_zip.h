#pragma once
// Reading a zip archive: its entries and their contents, checked against their CRC.
#include <QString>
#include <QStringList>

namespace fichiers {

class ZipReader {
 public:
  enum class Status { Ok, Missing, NotAnArchive, Damaged, WriteFailed };

  // Opens the archive read-only with the library's consistency checks.
  explicit ZipReader(const QString& path);
  ~ZipReader();
  ZipReader(const ZipReader&) = delete;
  ZipReader& operator=(const ZipReader&) = delete;

  bool isOpen() const { return zip_ != nullptr; }
  // What the last operation found, and the library's own words for it.
  Status status() const { return status_; }
  const QString& detail() const { return detail_; }

  // The names of the entries as stored (UTF-8, or guessed from the archive's code page), in order.
  QStringList entries() const { return names_; }
  // Writes entry `index` to `destination` (replaced); false when the entry cannot be read whole or
  // its CRC differs (Damaged), or the file cannot be written (WriteFailed). A failed write leaves no
  // file behind.
  bool extract(int index, const QString& destination);

 private:
  void* zip_ = nullptr;
  Status status_ = Status::Ok;
  QString detail_;
  QStringList names_;
};

// True when an entry name is a plain file name: no folder part (either slash), no drive, not "." or "..".
bool isPlainEntryName(const QString& name);

}  // namespace fichiers
