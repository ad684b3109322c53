// The one way the engine takes a handler's answer: once, or its default when the callback goes unanswered.
#pragma once

#include <QEventLoop>
#include <QLoggingCategory>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace engine {

// Off unless asked for (QT_LOGGING_RULES="merchpane.engine.replies.debug=true"): every reply that settled
// with its default because nobody answered it.
Q_DECLARE_LOGGING_CATEGORY(RepliesTrace)

// One answer, applied once: the first given, or the default when the reply is dropped without one. Every
// callback the engine hands a handler keeps its answer in one of these, so a handler that keeps nothing,
// or keeps the callback and lets it go later, still settles the request with the safe answer.
template <typename T>
class OnceReply {
 public:
  using Apply = std::function<void(T)>;
  // |what| names the question in the trace; every reply has a name, so a dropped one says which it was.
  OnceReply(const char* what, T fallback, Apply apply)
      : what_(what), fallback_(std::move(fallback)), apply_(std::move(apply)) {}
  // Dropped unanswered: settled with its default, knowingly.
  ~OnceReply() {
    if (apply_) qCDebug(RepliesTrace, "%s was dropped unanswered: settled with its default", what_);
    Give(std::move(fallback_));
  }
  OnceReply(const OnceReply&) = delete;
  OnceReply& operator=(const OnceReply&) = delete;

  // Later answers are ignored.
  void Give(T value) {
    if (!apply_) return;
    Apply apply = std::move(apply_);
    apply_ = nullptr;
    apply(std::move(value));
  }

 private:
  const char* what_;
  T fallback_;
  Apply apply_;
};

// An answer the engine must have before it returns to the page (page dialogs, sign-in), awaited in a nested
// loop as the standard dialogs are. The waiter keeps only the answer's slot, never the callback: when the
// handler lets the callback go unanswered, its reply settles with the default and the wait ends.
template <typename T>
class AwaitedReply {
 public:
  // The reply to keep in the callback handed to the handler.
  std::unique_ptr<OnceReply<T>> Reply(const char* what, T fallback) {
    std::shared_ptr<Slot> slot = slot_;
    slot->fallback = fallback;
    return std::make_unique<OnceReply<T>>(what, std::move(fallback), [slot](T value) {
      slot->value = std::move(value);
      if (slot->loop) slot->loop->quit();
    });
  }

  // Returns once the reply has settled; drop every reference to the callback of your own first. A program
  // that quits meanwhile ends the wait with the default.
  T Wait() {
    if (!slot_->value) {
      QEventLoop loop;
      slot_->loop = &loop;
      loop.exec();
      slot_->loop = nullptr;
    }
    return slot_->value ? *slot_->value : slot_->fallback;
  }

 private:
  struct Slot {
    std::optional<T> value;
    T fallback{};
    QEventLoop* loop = nullptr;
  };
  std::shared_ptr<Slot> slot_ = std::make_shared<Slot>();
};

}  // namespace engine
