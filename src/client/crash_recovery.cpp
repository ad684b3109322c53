#include "client/crash_recovery.h"

bool CrashRecovery::MayReload(int browserId, Clock::time_point now) {
  std::deque<Clock::time_point>& recent = reloads_[browserId];
  while (!recent.empty() && now - recent.front() >= kWindow) recent.pop_front();
  if (static_cast<int>(recent.size()) >= kMaxReloads) return false;
  recent.push_back(now);
  return true;
}
