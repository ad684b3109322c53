// What a print needs of the browser whose page asked for it, which implements it.
#pragma once

#include <QObject>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "engine/cef_print_policy_handler.h"
#include "engine/qt/callbacks/handler_host.h"
#include "engine/qt/dialogs/dialog_host.h"

namespace engine {

// A print's questions go over the browser's window (DialogHost); a host's address is the print's key for the
// batch it belongs to, since one browser's prints that go without the dialog go as one batch.
class PrintHost : public virtual DialogHost, public virtual HandlerHost {
 public:
  // The client's rules for prints: where one goes without asking, what the dialog proposes. Null when
  // there are none: every print asks, and the dialog proposes nothing.
  virtual CefRefPtr<CefPrintPolicyHandler> PrintPolicyHandler() = 0;
  // The page the browser shows; null once it has gone.
  virtual QWebEnginePage* WebPage() const = 0;
  // The view a print of the page as it stands is made from; null once the browser has closed.
  virtual QWebEngineView* PrintedView() = 0;
  // While |holder| lives the page outlives the browser's close: the engine does not survive a page deleted
  // under its own print.
  virtual void HoldPageFor(QObject* holder) = 0;
  // Clicks and keys in the browser so far: a page printing again and again with none between is a loop.
  virtual unsigned InputCount() const = 0;
  // The browser of the window this one's page opened last, while it is open: a page that writes its sheet
  // into a new window prints there, and its dialog belongs over that window. Null when there is none.
  virtual CefRefPtr<PrintHost> NewestOpened() = 0;
};

}  // namespace engine
