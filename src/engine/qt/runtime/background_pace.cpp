#include "engine/qt/runtime/background_pace.h"

#include <QRegularExpression>
#include <QtGlobal>

namespace engine {

namespace {

const char kFeature[] = "IntensiveWakeUpThrottling";

}  // namespace

QByteArray WithBackgroundPace(const QByteArray& flags) {
  if (flags.contains(kFeature)) return flags;
  // The engine reads only the last of several lists, so a person's list is extended, not repeated.
  static const QRegularExpression list(QStringLiteral(R"((^|\s)--disable-features=(\S*))"));
  QString text = QString::fromLocal8Bit(flags);
  QRegularExpressionMatch last;
  for (auto it = list.globalMatch(text); it.hasNext();) last = it.next();
  if (last.hasMatch()) {
    const QString joined = last.captured(2).isEmpty() ? QString(kFeature) : last.captured(2) + ',' + kFeature;
    text.replace(last.capturedStart(2), last.capturedLength(2), joined);
    return text.toLocal8Bit();
  }
  return flags + (flags.isEmpty() ? "" : " ") + "--disable-features=" + kFeature;
}

void KeepBackgroundPace() {
  qputenv("QTWEBENGINE_CHROMIUM_FLAGS", WithBackgroundPace(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS")));
}

}  // namespace engine
