// The widget a browser is shown in; right-clicks, drags and keys pass through it.
#pragma once

#include <QPointer>
#include <QWebEngineView>

#include "engine/qt/browser_impl.h"

namespace engine {

class BrowserView : public QWebEngineView {
 public:
  explicit BrowserView(QWidget* parent);
  void SetBrowser(BrowserImpl* browser) { browser_ = browser; }
  BrowserImpl* Browser() const { return browser_; }

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void WatchFocusProxy();

  BrowserImpl* browser_ = nullptr;  // the browser owns the page that outlives this view
  QPointer<QWidget> watchedProxy_;
};

}  // namespace engine
