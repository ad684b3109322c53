// The one owner of the questions over a window.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <deque>
#include <functional>

#include "engine/qt/dialogs/dialog_host.h"

namespace engine {

// Questions that open after the engine's call has returned (save dialogs, the downloads question, notices)
// come one at a time over their window, in the order they were asked, and only while no other modal dialog
// is on screen: what the person types goes into the one they see. A question whose window goes before its
// turn is settled with its default, unseen. Questions a page's call waits for (alert, confirm, prompt) are
// answered inside that call and never queue.
class QuestionQueue : public QObject {
  Q_OBJECT  // found among its window's children by its type

 public:
  struct Question {
    std::function<void()> ask;       // shows the question and applies the answer
    std::function<void()> fallback;  // applies the default answer without showing anything
  };

  // Queues |question| over |host|'s window. With no window left, it is settled with its default.
  static void Ask(const CefRefPtr<DialogHost>& host, Question question);

  // Those still waiting are settled with their defaults.
  ~QuestionQueue() override;

 private:
  struct Waiting {
    CefRefPtr<DialogHost> host;
    Question question;
  };
  explicit QuestionQueue(QWidget* window);
  void Next();
  void Later(int afterMs);

  std::deque<Waiting> waiting_;
  bool asking_ = false;
  bool scheduled_ = false;
};

}  // namespace engine
