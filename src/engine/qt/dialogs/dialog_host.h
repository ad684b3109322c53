// What a question over a browser's window needs of that browser, which implements it.
#pragma once

#include <QPointer>
#include <QWidget>

#include "engine/cef_base.h"

namespace engine {

class DialogHost : public virtual CefBase {
 public:
  // The widget questions are shown over; null once the browser has closed, or while it has no window.
  virtual QWidget* QuestionParent() = 0;
  // A question for a browser that has closed is settled with its default, unseen.
  virtual bool HasClosed() = 0;
  // A dialog's nested loop for the browser begins, or ends: a close asked meanwhile waits for the last.
  virtual void DialogOpened() = 0;
  virtual void DialogClosed() = 0;
};

// While it lasts, a dialog is up over |host|'s window, which counts as under a dialog. With no window to
// show it over, the dialog is shown over nothing and the host is left alone.
class DialogScope {
 public:
  explicit DialogScope(CefRefPtr<DialogHost> host);
  ~DialogScope();
  DialogScope(const DialogScope&) = delete;
  DialogScope& operator=(const DialogScope&) = delete;

  // What the dialog is shown over; null for nothing. It may go while the dialog is up.
  QWidget* Over() const { return over_; }

 private:
  CefRefPtr<DialogHost> host_;  // null with no window
  QPointer<QWidget> over_;
};

}  // namespace engine
