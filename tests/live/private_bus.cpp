#include "private_bus.h"

#include <QtGlobal>

namespace live {

PrivateBus::PrivateBus() {
  daemon_.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--nopidfile", "--print-address=1"});
  if (!daemon_.waitForStarted(10000)) {
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    return;
  }
  QByteArray address;
  while (!address.endsWith('\n') && daemon_.waitForReadyRead(10000)) address += daemon_.readAllStandardOutput();
  qputenv("DBUS_SESSION_BUS_ADDRESS", address.trimmed());
}

void PrivateBus::Stop() {
  if (daemon_.state() == QProcess::NotRunning) return;
  daemon_.kill();
  daemon_.waitForFinished(5000);
}

}  // namespace live
