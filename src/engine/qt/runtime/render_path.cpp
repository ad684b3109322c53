#include "engine/qt/runtime/render_path.h"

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

void ChooseRenderPath() {
  if (!PersonChose(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS")) && !HardwareRenderingAvailable())
    qputenv("QT_QUICK_BACKEND", "software");
}

}  // namespace engine
