#pragma once
// The whole-file check of a base run while the windows stay served. The engine's quick check walks
// every page inside one step of its statement, which no progress handler breaks: on a large base the
// screen would answer nothing for seconds. It runs on a thread of its own, on a read-only connection of
// its own, while the calling thread tells the work in progress (fichiers::travail_en_cours) until the
// check ends.
#include "plateforme/donnees/inspection.h"

// As inspectDatabaseFile, the same result and the same errors; with `whole` the check runs on a
// worker thread while this one keeps telling the work in progress. Without it (the header and the
// schema, a cost that does not grow with the base) it runs here.
DatabaseInspection inspectDatabaseFileServed(const QString& path, bool whole = true);
