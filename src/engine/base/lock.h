// The engine's lock types, as the system's code names them.
#pragma once

#include <mutex>

namespace base {

class Lock {
 public:
  void Acquire() { m_.lock(); }
  void Release() { m_.unlock(); }

 private:
  std::mutex m_;
};

class AutoLock {
 public:
  explicit AutoLock(Lock& lock) : lock_(lock) { lock_.Acquire(); }
  ~AutoLock() { lock_.Release(); }
  AutoLock(const AutoLock&) = delete;
  AutoLock& operator=(const AutoLock&) = delete;

 private:
  Lock& lock_;
};

}  // namespace base
