/*
 * Opens a zip archive through libzip and inflates single entries to disk under size limits. The
 * constructor reads the entry names once, so a position in names_ is also the library's entry
 * index for every later call. extract() first judges the sizes declared in the archive, then
 * counts the bytes that really come out, because the two may differ. Opening and each extraction
 * report through the same status_ and detail_, so a new extraction replaces the former result.
 */
#include "plateforme/fichiers/archive_zip.h"

#include <zip.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include <sys/statvfs.h>

namespace fichiers {

namespace {

zip_t* archive(void* z) { return static_cast<zip_t*>(z); }

QString words(zip_error_t* e) { return QString::fromUtf8(zip_error_strerror(e)); }

}  // namespace

ZipReader::ZipReader(const QString& path) {
  if (!QFileInfo(path).isFile()) {
    status_ = Status::Missing;
    return;
  }
  int code = 0;
  zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
  if (!z) {
    // A failed open gives no zip_t to question, only a code. The error built from it owns memory,
    // so its words are copied out before zip_error_fini.
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    detail_ = words(&e);
    zip_error_fini(&e);
    // A cut archive has lost its central directory: the library sees no archive at all.
    status_ = code == ZIP_ER_NOZIP ? Status::NotAnArchive : Status::Damaged;
    return;
  }
  zip_ = z;
  const zip_int64_t n = zip_get_num_entries(z, 0);
  for (zip_int64_t i = 0; i < n; ++i) {
    const char* name = zip_get_name(z, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
    // An entry whose name cannot be read still takes its place as an empty string; skipping it
    // would shift the index of those after it.
    names_ << (name ? QString::fromUtf8(name) : QString());
  }
}

ZipReader::~ZipReader() {
  if (zip_) zip_discard(archive(zip_));
}

ZipReader::Sizes ZipReader::sizes(int index) const {
  Sizes r;
  if (!zip_ || index < 0 || index >= names_.size()) return r;
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(archive(zip_), zip_uint64_t(index), 0, &st) != 0) return r;
  if (st.valid & ZIP_STAT_SIZE) r.size = qint64(st.size);
  if (st.valid & ZIP_STAT_COMP_SIZE) r.compressed = qint64(st.comp_size);
  return r;
}

bool ZipReader::withinRatio(int index) const {
  const Sizes s = sizes(index);
  if (s.size < 0 || s.compressed < 0) return false;
  // With 1000 compressed bytes, up to 200000 pass. An empty entry passes as 0 <= 0, while an
  // unknown size was refused above.
  return s.size <= s.compressed * kMaxRatio;
}

bool ZipReader::extract(int index, const QString& destination) {
  status_ = Status::Ok;
  detail_.clear();
  if (!zip_ || index < 0 || index >= names_.size()) {
    status_ = Status::Damaged;
    return false;
  }
  const Sizes declared = sizes(index);
  if (!withinRatio(index)) {
    status_ = Status::TooLarge;
    return false;
  }
  // An unknown free space (-1) skips this test, and the ratio alone then bounds the write.
  const qint64 libre = freeSpace(QFileInfo(destination).absolutePath());
  if (libre >= 0 && declared.size > libre) {
    status_ = Status::NoRoom;
    return false;
  }
  // What the entry may really inflate to, whatever its header says.
  const qint64 limite = std::min(declared.compressed * kMaxRatio, libre >= 0 ? libre : declared.compressed * kMaxRatio);
  qint64 ecrit = 0;
  zip_file_t* f = zip_fopen_index(archive(zip_), zip_uint64_t(index), 0);
  if (!f) {
    status_ = Status::Damaged;
    detail_ = words(zip_get_error(archive(zip_)));
    return false;
  }
  QFile out(destination);
  bool ok = out.open(QIODevice::WriteOnly | QIODevice::Truncate);
  if (!ok) {
    status_ = Status::WriteFailed;
    detail_ = out.errorString();
  }
  char buffer[1 << 16];
  while (ok) {
    // The library checks the CRC once the whole entry is read: a mismatch is a read error.
    const zip_int64_t n = zip_fread(f, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      status_ = Status::Damaged;
      detail_ = words(zip_file_get_error(f));
      ok = false;
    } else if ((ecrit += n) > limite) {
      // The piece is counted before it is written, so nothing past the limit reaches the file.
      // With 1000 compressed bytes and 50000 free, the limit is 50000: reaching 60000 means
      // NoRoom, since the ratio would allow 200000.
      status_ = ecrit > declared.compressed * kMaxRatio ? Status::TooLarge : Status::NoRoom;
      ok = false;
    } else if (out.write(buffer, n) != n) {
      status_ = Status::WriteFailed;
      detail_ = out.errorString();
      ok = false;
    }
  }
  zip_fclose(f);
  // QFile buffers its writes, so a full disk may show only here.
  if (ok && !out.flush()) {
    status_ = Status::WriteFailed;
    detail_ = out.errorString();
    ok = false;
  }
  out.close();
  if (!ok) QFile::remove(destination);
  return ok;
}

qint64 freeSpace(const QString& path) {
  struct statvfs v;
  if (::statvfs(QFile::encodeName(path).constData(), &v) != 0) return -1;
  return qint64(v.f_bavail) * qint64(v.f_frsize);
}

bool isPlainEntryName(const QString& name) {
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
  for (QChar c : name)
    if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 32) return false;
  return true;
}

}  // namespace fichiers
