#include "plateforme/donnees/inspection_servie.h"

#include <chrono>
#include <future>

#include "plateforme/fichiers/fichiers.h"

DatabaseInspection inspectDatabaseFileServed(const QString& path, bool whole) {
  if (!whole) return inspectDatabaseFile(path, false);
  // The worker's connection tells nothing: the work in progress belongs to this thread's windows.
  std::future<DatabaseInspection> verdict =
      std::async(std::launch::async, [path] { return inspectDatabaseFile(path, true); });
  // Woken when the check ends; in between, the windows are told often enough to keep their own pace.
  while (verdict.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) fichiers::travail_en_cours();
  return verdict.get();
}
