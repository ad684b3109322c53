/*
 * Opens a connection to the CUPS server, ends stalled waits on it at one deadline, and tells an
 * absent service from a silent one.
 */
#include "engine/qt/printing/service_line.h"

#include <QElapsedTimer>
#include <cerrno>

namespace engine {

namespace {

constexpr int kConnectMs = 3000;
constexpr double kWaitStepSeconds = 0.5;

}  // namespace

ServiceLine::ServiceLine(int budgetMs) : budgetMs_(budgetMs), deadline_(budgetMs) {
  QElapsedTimer connecting;
  connecting.start();
  http_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kConnectMs, nullptr);
  // A failure after 2900 ms or more counts as a timeout, a quicker one, such as a refusal, as no
  // service.
  connectTimedOut_ = !http_ && connecting.elapsed() >= kConnectMs - 100;
  if (http_) httpSetTimeout(http_, kWaitStepSeconds, &ServiceLine::StillTime, this);
}

ServiceLine::~ServiceLine() {
  if (http_) httpClose(http_);
}

ServiceState ServiceLine::State() const {
  if (!http_) return connectTimedOut_ ? ServiceState::kSilent : ServiceState::kNone;
  return deadline_.hasExpired() || httpError(http_) == ETIMEDOUT ? ServiceState::kSilent : ServiceState::kAnswered;
}

// CUPS asks this after each half second without data: non-zero waits on, zero gives up.
int ServiceLine::StillTime(http_t*, void* self) { return !static_cast<ServiceLine*>(self)->deadline_.hasExpired(); }

}  // namespace engine
