#pragma once

#include <QWidget>

class CefBrowserHost;

namespace engine {

// A top-level window of the engine's own, holding one popup browser.
class PopupWindow : public QWidget {
 public:
  explicit PopupWindow(CefBrowserHost* browser);
  // The browser has agreed to close: the next close goes through.
  void CloseForGood();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  CefBrowserHost* browser_;  // lives as long as its view, a child of this window
  bool closeAllowed_ = false;
};

}  // namespace engine
