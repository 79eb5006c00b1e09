#pragma once
// What a killed program leaves beside its bases: journals and super-journals of transactions that
// never ended.
#include <QString>
#include <QStringList>

// In `dossier`: every journal is played back or removed by the engine (a hot one puts its base back as
// it was, one that is not hot goes), and super-journals that name no journal left are removed. Only
// when no other process can work on these bases (the program folder's lock held). The files removed
// by this function itself.
QStringList removeJournalLitter(const QString& dossier);
