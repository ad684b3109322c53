// Keys that arrive while the engine cannot yet tell whether the focus is in a
// text field wait for the page's answer, then go on in their order.
#pragma once

#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWebEnginePage>
#include <deque>
#include <functional>
#include <memory>

namespace engine {

class KeyGate : public QObject {
 public:
  // Offers a key to the client; true when the client consumed it.
  using Offer = std::function<bool(const QKeyEvent& key, bool focusAcceptsText)>;
  explicit KeyGate(Offer offer);

  // A key press or release on |proxy|, the widget that feeds |page|: true when
  // the gate took it (held, or consumed by the client).
  bool Filter(QWidget* proxy, QWebEnginePage* page, QKeyEvent& key);

 private:
  struct Held {
    std::unique_ptr<QKeyEvent> key;
    QPointer<QWidget> proxy;
  };
  void AskPage();
  void Release(bool focusAcceptsText);

  Offer offer_;
  std::deque<Held> held_;
  QPointer<QWebEnginePage> page_;
  QTimer patience_;
  int question_ = 0;
  bool replaying_ = false;
};

// What the engine's own widget says of the focused element: it lags behind a
// focusing click and leaves password fields out.
bool ProxySaysTextField(const QWidget& proxy);

}  // namespace engine
