// A handler's answer to a callback, awaited in a nested loop as the standard dialogs do.
#pragma once

#include <QEventLoop>

namespace engine {

class PendingAnswer {
 public:
  // False when the answer had already come.
  bool Settle() {
    if (answered_) return false;
    answered_ = true;
    loop_.quit();
    return true;
  }
  void Wait() {
    if (!answered_) loop_.exec();
  }

 private:
  bool answered_ = false;
  QEventLoop loop_;
};

}  // namespace engine
