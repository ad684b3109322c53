// A print service that takes every connection and never says a word: a hung cupsd, or an office print
// server that stopped answering. The process's print support is pointed at it while it lives.
#pragma once

#include <QByteArray>
#include <QTemporaryDir>
#include <atomic>
#include <thread>

namespace live {

class SilentPrintService {
 public:
  SilentPrintService();
  ~SilentPrintService();
  SilentPrintService(const SilentPrintService&) = delete;
  SilentPrintService& operator=(const SilentPrintService&) = delete;

  bool Ready() const { return listening_ >= 0; }
  // How many connections it has taken so far.
  int Connections() const { return taken_; }

 private:
  QTemporaryDir dir_;
  QByteArray before_;  // the print service the process used before
  int listening_ = -1;
  std::atomic<bool> stop_{false};
  std::atomic<int> taken_{0};
  std::thread taking_;
};

}  // namespace live
