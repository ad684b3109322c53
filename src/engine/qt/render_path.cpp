#include "engine/qt/render_path.h"

#include <QByteArray>
#include <QDir>
#include <QtGlobal>

namespace engine {

namespace {

bool HardwareRenderingAvailable() {
  if (qgetenv("LIBGL_ALWAYS_SOFTWARE") == "1") return false;
  // Every kernel GPU driver offers a render node; without one, GL is a software rasteriser.
  return !QDir(QStringLiteral("/dev/dri")).entryList({QStringLiteral("renderD*")}, QDir::System).isEmpty();
}

bool PersonChose(const QByteArray& chromiumFlags) {
  return qEnvironmentVariableIsSet("QT_QUICK_BACKEND") || qEnvironmentVariableIsSet("QSG_RHI_BACKEND") ||
         chromiumFlags.contains("--use-gl") || chromiumFlags.contains("--disable-gpu") ||
         chromiumFlags.contains("--enable-gpu");
}

}  // namespace

void ChooseRenderPath(bool sandboxOff) {
  QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
  if (!PersonChose(flags) && !HardwareRenderingAvailable()) qputenv("QT_QUICK_BACKEND", "software");
  const auto add = [&flags](const char* flag) { flags += (flags.isEmpty() ? QByteArray() : QByteArray(" ")) + flag; };
  if (sandboxOff && !flags.contains("zygote")) add("--no-zygote");
  // A page that may go into any process (a popup's page before it adopts its window) then joins a running
  // one instead of launching its own; sites that need a process of their own still get one.
  if (!flags.contains("--renderer-process-limit")) add("--renderer-process-limit=1");
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
}

}  // namespace engine
