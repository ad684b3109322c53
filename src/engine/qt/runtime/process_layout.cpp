#include "engine/qt/runtime/process_layout.h"

#include <QByteArray>
#include <QtGlobal>

namespace engine {

void ChooseProcessLayout(bool sandboxOff) {
  QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
  const auto add = [&flags](const char* flag) { flags += (flags.isEmpty() ? QByteArray() : QByteArray(" ")) + flag; };
  if (sandboxOff && !flags.contains("zygote")) add("--no-zygote");
  // A page that may go into any process (a popup's page before it adopts its window) then joins a running
  // one instead of launching its own. This engine does not keep sites apart: a popup on another site
  // shares its opener's renderer with or without the limit (measured).
  if (!flags.contains("--renderer-process-limit")) add("--renderer-process-limit=1");
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
}

}  // namespace engine
