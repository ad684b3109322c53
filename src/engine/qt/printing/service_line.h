// A connection of the caller's own to the print service on which every wait is bounded: libcups's shared
// connection waits as long as the service takes, and a service that accepts and never answers takes for
// ever. Made and used on one thread, off the window's.
#pragma once

#include <QDeadlineTimer>
#include <cups/cups.h>

namespace engine {

enum class ServiceState { kAnswered, kNone, kSilent };  // kNone: nothing listens; kSilent: it did not answer in time

class ServiceLine {
 public:
  // The exchange is given up once |budgetMs| pass without progress.
  explicit ServiceLine(int budgetMs);
  ~ServiceLine();
  ServiceLine(const ServiceLine&) = delete;
  ServiceLine& operator=(const ServiceLine&) = delete;

  http_t* http() const { return http_; }
  void Progressed() { deadline_.setRemainingTime(budgetMs_); }
  ServiceState State() const;

 private:
  static int StillTime(http_t*, void* self);

  int budgetMs_;
  QDeadlineTimer deadline_;
  http_t* http_ = nullptr;
  bool connectTimedOut_ = false;
};

}  // namespace engine
