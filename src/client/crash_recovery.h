// How often a browser whose renderer died goes back to the start page by itself.
#pragma once

#include <chrono>
#include <deque>
#include <map>

class CrashRecovery {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr int kMaxReloads = 3;
  static constexpr std::chrono::seconds kWindow{60};

  // True when an automatic reload may go ahead at |now|; that reload is counted.
  bool MayReload(int browserId, Clock::time_point now);
  // The person asked to try again: the browser starts a fresh window.
  void Forget(int browserId) { reloads_.erase(browserId); }

 private:
  std::map<int, std::deque<Clock::time_point>> reloads_;
};
