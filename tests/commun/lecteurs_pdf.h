#pragma once
// PDF files read back by the readers a user or a print shop would open them with. Each reader is
// installed with the test tools (scripts/installe.sh): one missing is a failure, never a skip.
#include <QString>
#include <QStringList>

#include "commun/qstring_gtest.h"

// What the readers said against the file, empty when every one read it cleanly: qpdf checks its
// structure and streams, Ghostscript and MuPDF draw every page, pdftotext reads its text (an error
// or a warning counts).
QStringList defauts_pdf(const QString& fichier);

// The file's text as pdftotext gives it, `options` first (-layout, -bbox...).
QString texte_pdf(const QString& fichier, const QStringList& options = {});
// The file's text as MuPDF gives it, its pages apart by a form feed. MuPDF reads each glyph by the
// file's Unicode map alone: what marked content says a text reads as, it does not take.
QString texte_mupdf(const QString& fichier);
