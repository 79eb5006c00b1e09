#pragma once
// PDF files read back by the readers a user or a print shop would open them with. Each reader is
// installed with the test tools (scripts/installe.sh): one missing is a failure, never a skip.
#include <QString>
#include <QStringList>

#include "commun/qstring_gtest.h"

// What the readers said against the file, empty when every one read it cleanly: qpdf checks its
// structure and streams, Ghostscript and MuPDF draw every page (an error or a warning counts).
QStringList defauts_pdf(const QString& fichier);

// The file's text as pdftotext gives it, `options` first (-layout, -bbox...).
QString texte_pdf(const QString& fichier, const QStringList& options = {});
