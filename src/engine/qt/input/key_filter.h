// Keys and clicks on their way to a browser's page.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "engine/cef_browser.h"
#include "engine/qt/input/key_gate.h"

class QKeyEvent;
class QWebEnginePage;
class CefKeyboardHandler;

namespace engine {

// The client hears every key before the page does and every key the page leaves alone after it; a page in
// fullscreen always lets the person out with Escape; a page whose renderer has died hears no keys, so
// they all go to the client; every click or key counts as the person's input to the browser.
class KeyFilter : public QObject {
  Q_OBJECT

 public:
  // What the filter reaches upward for.
  class Delegate {
   public:
    virtual ~Delegate() = default;
    // The page the keys go to; null while there is none.
    virtual QWebEnginePage* FilteredPage() = 0;
    // The browser the client is told the keys are for, and the client's keyboard handler; null when none.
    virtual CefRefPtr<CefBrowser> FilteredBrowser() = 0;
    virtual CefRefPtr<CefKeyboardHandler> KeyboardHandler() = 0;
    // A click or a key in the page: the person's own input.
    virtual void NoteUserInput() = 0;
    virtual bool InFullScreen() = 0;
    // The print key the page and the client left alone: a PDF the browser shows prints, as in its viewer.
    virtual void PrintKeyLeftAlone() = 0;
  };

  // Filters the keys that come back unhandled to |view|'s parent.
  KeyFilter(QWidget* view, Delegate& delegate);
  // The engine's widget that takes the page's keys; it is replaced after a renderer restart.
  void Watch(QWidget* proxy);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool OfferBefore(const QKeyEvent& key, bool focusAcceptsText);
  bool OfferAfter(const QKeyEvent& key);

  QWidget* view_;
  Delegate& delegate_;
  QPointer<QWidget> proxy_;
  KeyGate gate_;
};

}  // namespace engine
