#pragma once
// What a killed program leaves beside its bases: journals and super-journals of transactions that
// never ended.
#include <QString>
#include <QStringList>

// In `dossier`: every journal whose base no other process is writing (its write lock taken without waiting)
// is played back or removed (a hot one puts its base back as it was, one that is not hot goes), and
// super-journals whose commit is proved over and that name no journal left are removed. A base another
// program is writing keeps its journal, and so does the super-journal of a commit in progress: the engine
// ignores a journal that is not hot, and its next writer takes it over. The files removed by this
// function itself.
QStringList removeJournalLitter(const QString& dossier);
