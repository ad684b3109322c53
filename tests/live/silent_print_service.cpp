/*
 * Listens on a Unix socket in a temporary folder and points CUPS_SERVER at it. A thread accepts
 * connections and keeps them open unanswered, so clients connect and then wait. The destructor
 * restores the variable, stops the thread and closes the socket.
 */
#include "silent_print_service.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace live {

SilentPrintService::SilentPrintService() : before_(qgetenv("CUPS_SERVER")) {
  const QByteArray path = dir_.filePath("silent.sock").toLocal8Bit();
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Strictly shorter than sun_path, so the zeroed array still ends the path with a null.
  if (path.size() >= static_cast<qsizetype>(sizeof(address.sun_path))) return;
  std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || listen(fd, 64) != 0) {
    close(fd);
    return;
  }
  listening_ = fd;
  // Taken off the backlog as they come, held open, never read from nor written to.
  taking_ = std::thread([this] {
    std::vector<int> held;
    while (!stop_) {
      pollfd ready{listening_, POLLIN, 0};
      // The 100 ms timeout bounds how long the destructor waits for stop_ to be noticed.
      if (poll(&ready, 1, 100) <= 0) continue;
      const int connection = accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC);
      if (connection < 0) continue;
      held.push_back(connection);
      ++taken_;
    }
    for (int connection : held) close(connection);
  });
  qputenv("CUPS_SERVER", path);
}

SilentPrintService::~SilentPrintService() {
  if (listening_ < 0) return;
  qputenv("CUPS_SERVER", before_);
  stop_ = true;
  // The thread polls listening_, so it must end before the descriptor is closed.
  taking_.join();
  close(listening_);
}

}  // namespace live
