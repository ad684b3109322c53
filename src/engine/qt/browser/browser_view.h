// The widget a browser is shown in; right-clicks, drags and keys pass through it.
#pragma once

#include <QPointer>
#include <QWebEngineView>
#include <optional>

#include "engine/qt/accessibility/web_node_sweep.h"
#include "engine/qt/browser/browser_impl.h"
#include "engine/qt/input/key_filter.h"

namespace engine {

class BrowserView : public QWebEngineView, private KeyFilter::Delegate {
  // A type of its own to the toolkit: looking for browser views finds these, not every web view.
  Q_OBJECT

 public:
  explicit BrowserView(QWidget* parent);
  void SetBrowser(BrowserImpl* browser) { browser_ = browser; }
  BrowserImpl* Browser() const { return browser_.get(); }
  // The page's element fills the window, or the window returns to how it was.
  void SetFullScreen(bool on);
  // Takes up the engine's widget for keys and focus; it is replaced after a renderer dies.
  void WatchFocusProxy();

 signals:
  // The print key nobody else took: the PDF shown, if any, prints.
  void PrintKeyPressed();

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  bool event(QEvent* event) override;

 private:
  // KeyFilter::Delegate
  QWebEnginePage* FilteredPage() override { return browser_ ? browser_->WebPage() : nullptr; }
  CefRefPtr<CefBrowser> FilteredBrowser() override { return browser_.get(); }
  CefRefPtr<CefKeyboardHandler> KeyboardHandler() override;
  void NoteUserInput() override {
    if (browser_) browser_->NoteUserInput();
  }
  bool InFullScreen() override { return stateBeforeFullScreen_.has_value(); }
  void PrintKeyLeftAlone() override { emit PrintKeyPressed(); }

  // Held for the view's whole life: whatever the view hears (a key, a drag, a menu) reaches a browser.
  CefRefPtr<BrowserImpl> browser_;
  QPointer<QWidget> watchedProxy_;
  bool hadProxy_ = false;
  std::optional<Qt::WindowStates> stateBeforeFullScreen_;
  WebNodeSweep nodeSweep_{this};
  KeyFilter keys_{this, *this};
};

}  // namespace engine
