// A D-Bus session bus of the test process's own: the desktop's services are the test's to play.
#pragma once

#include <QProcess>

namespace live {

class PrivateBus {
 public:
  // Starts the bus and points DBUS_SESSION_BUS_ADDRESS at it; without dbus-daemon there is no bus.
  PrivateBus();
  ~PrivateBus() { Stop(); }
  PrivateBus(const PrivateBus&) = delete;
  PrivateBus& operator=(const PrivateBus&) = delete;
  // The process ends with _Exit, past every destructor: the bus goes first.
  void Stop();

 private:
  QProcess daemon_;
};

}  // namespace live
