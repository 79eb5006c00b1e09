#pragma once
// Reading a zip archive: its entries and their contents, checked against their CRC.
#include <QString>
#include <QStringList>

namespace fichiers {

class ZipReader {
 public:
  enum class Status { Ok, Missing, NotAnArchive, Damaged, WriteFailed, TooLarge, NoRoom };

  // An entry may inflate to at most this many times its compressed size: more is an archive made to
  // fill the disk, not a file of data.
  static constexpr qint64 kMaxRatio = 200;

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
  // The sizes the archive declares for entry `index` (-1 when unknown).
  struct Sizes {
    qint64 size = -1, compressed = -1;
  };
  Sizes sizes(int index) const;
  // True when the declared sizes of entry `index` keep within kMaxRatio.
  bool withinRatio(int index) const;

  // Writes entry `index` to `destination` (replaced), reading and writing a piece at a time; false
  // when the entry cannot be read whole or its CRC differs (Damaged), when it declares or inflates to
  // more than kMaxRatio times its compressed size (TooLarge: refused before writing when declared),
  // when its declared size would not leave room on the destination's disk (NoRoom, before writing),
  // or when the file cannot be written (WriteFailed). A failed write leaves no file behind.
  bool extract(int index, const QString& destination);

 private:
  void* zip_ = nullptr;
  Status status_ = Status::Ok;
  QString detail_;
  QStringList names_;
};

// Bytes free for this process on the disk that holds `path` (a file or folder); -1 when unknown.
qint64 freeSpace(const QString& path);

// True when an entry name is a plain file name: no folder part (either slash), no drive, not "." or "..".
bool isPlainEntryName(const QString& name);

}  // namespace fichiers
