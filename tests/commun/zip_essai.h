#pragma once
// Zip archives made by the tests with libzip: entries by name and content, stored uncompressed
// when asked (so that a test can find an entry's bytes in the file and spoil them).
#include <zip.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <utility>
#include <vector>

using EntreesZip = std::vector<std::pair<QString, QByteArray>>;

inline bool ecrit_zip(const QString& chemin, const EntreesZip& entrees, bool sans_compression = false) {
  int erreur = 0;
  zip_t* z = zip_open(QFile::encodeName(chemin).constData(), ZIP_CREATE | ZIP_TRUNCATE, &erreur);
  if (!z) return false;
  for (const auto& [nom, contenu] : entrees) {
    // The archive keeps pointing at the bytes until it is closed: `entrees` outlives it.
    zip_source_t* s = zip_source_buffer(z, contenu.constData(), zip_uint64_t(contenu.size()), 0);
    const zip_int64_t i = zip_file_add(z, nom.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8);
    if (i < 0) {
      zip_source_free(s);
      zip_discard(z);
      return false;
    }
    if (sans_compression) zip_set_file_compression(z, zip_uint64_t(i), ZIP_CM_STORE, 0);
  }
  return zip_close(z) == 0;
}

// Flips one byte of the first place where `motif` stands in the file; false when it is absent.
inline bool abime(const QString& chemin, const QByteArray& motif) {
  QFile f(chemin);
  if (!f.open(QIODevice::ReadWrite)) return false;
  QByteArray octets = f.readAll();
  const qsizetype p = octets.indexOf(motif);
  if (p < 0) return false;
  octets[p] = char(octets[p] ^ 0x20);
  f.seek(0);
  return f.write(octets) == octets.size();
}
