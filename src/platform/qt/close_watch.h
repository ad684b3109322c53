// The window manager's close of a window a dialog is modal over.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <QWidget>
#include <functional>

// The toolkit drops a window manager's close of a window while a dialog is modal over it, so the window's
// close button does nothing then. While this lives, such a close of |window| runs |onClose| once the
// toolkit's event has been handled, and the toolkit drops it as before.
class CloseWatch : public QAbstractNativeEventFilter {
 public:
  CloseWatch(QWidget* window, std::function<void()> onClose);
  ~CloseWatch() override;
  CloseWatch(const CloseWatch&) = delete;
  CloseWatch& operator=(const CloseWatch&) = delete;

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  QPointer<QWidget> window_;
  std::function<void()> onClose_;
  unsigned deleteWindowAtom_ = 0;
};
