/*
 * Keeps the first non-empty host it is given, lower-cased, in the runtime's homeHost, and compares
 * later addresses with it.
 */
#include "engine/qt/home_host.h"

#include "engine/qt/runtime.h"

namespace engine {

void NoteHome(const QUrl& start) {
  QString& home = TheRuntime().homeHost;
  if (home.isEmpty()) home = start.host().toLower();
}

bool IsHome(const QUrl& url) {
  const QString& home = TheRuntime().homeHost;
  return !home.isEmpty() && url.host().toLower() == home;
}

}  // namespace engine
