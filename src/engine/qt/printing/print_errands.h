// Work that waits on the print service, done on threads of its own so that no window waits with it.
#pragma once

#include <QMetaObject>
#include <QObject>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

namespace engine {

// Runs errands for |receiver| and hands each answer to it on its own thread. An answer that comes after the
// receiver has gone is dropped, and nothing ever waits for an errand to end: the program closes while the
// print service is still thinking, and each errand ends on its own within its time limits.
class PrintErrands {
 public:
  explicit PrintErrands(QObject* receiver) : box_(std::make_shared<Box>()) { box_->receiver = receiver; }
  ~PrintErrands() {
    std::lock_guard<std::mutex> hold(box_->lock);
    box_->receiver = nullptr;
  }
  PrintErrands(const PrintErrands&) = delete;
  PrintErrands& operator=(const PrintErrands&) = delete;

  // |work| runs on a thread of its own; |done| then runs on the receiver's thread, if it is still there.
  // |done| may use the receiver: it runs only while the receiver exists.
  template <typename Result>
  void Run(std::function<Result()> work, std::function<void(Result)> done) {
    std::thread([box = box_, work = std::move(work), done = std::move(done)]() mutable {
      Result result = work();
      std::lock_guard<std::mutex> hold(box->lock);
      // Under the lock: the receiver cannot go between this check and the answer being posted, and an
      // answer posted to it is dropped with it.
      if (!box->receiver) return;
      QMetaObject::invokeMethod(
          box->receiver, [done = std::move(done), result = std::move(result)]() { done(result); },
          Qt::QueuedConnection);
    }).detach();
  }

 private:
  struct Box {
    std::mutex lock;
    QObject* receiver = nullptr;
  };
  std::shared_ptr<Box> box_;
};

}  // namespace engine
