#include "engine/qt/dialogs/question_queue.h"

#include <QApplication>
#include <QTimer>


namespace engine {

namespace {

// How often a queue looks again while another window's dialog (or a page's own) holds the screen.
constexpr int kBusyRetryMs = 100;

}  // namespace

QuestionQueue::QuestionQueue(QWidget* window) : QObject(window) {}

QuestionQueue::~QuestionQueue() {
  std::deque<Waiting> left = std::move(waiting_);
  waiting_.clear();
  for (Waiting& w : left)
    if (w.question.fallback) w.question.fallback();
}

void QuestionQueue::Ask(const CefRefPtr<DialogHost>& host, Question question) {
  QWidget* over = host ? host->QuestionParent() : nullptr;
  QWidget* window = over ? over->window() : nullptr;
  if (!window) {
    if (question.fallback) question.fallback();
    return;
  }
  auto* queue = window->findChild<QuestionQueue*>(QString(), Qt::FindDirectChildrenOnly);
  if (!queue) queue = new QuestionQueue(window);
  queue->waiting_.push_back({host, std::move(question)});
  // Never inside the caller: the engine's call that raised the question returns first, and pages go on.
  queue->Later(0);
}

void QuestionQueue::Later(int afterMs) {
  if (scheduled_) return;
  scheduled_ = true;
  QTimer::singleShot(afterMs, this, [this] {
    scheduled_ = false;
    Next();
  });
}

void QuestionQueue::Next() {
  if (asking_ || waiting_.empty()) return;
  // Two modal questions never share the screen: another dialog's keys stay its own until it is answered.
  if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) return Later(kBusyRetryMs);
  Waiting next = std::move(waiting_.front());
  waiting_.pop_front();
  if (next.host->HasClosed()) {
    if (next.question.fallback) next.question.fallback();
  } else {
    QPointer<QuestionQueue> self(this);
    asking_ = true;
    next.question.ask();
    if (!self) return;  // the window went while the question was up
    asking_ = false;
  }
  if (!waiting_.empty()) Later(0);
}

}  // namespace engine
