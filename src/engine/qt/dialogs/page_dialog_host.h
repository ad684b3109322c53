// What the dialogs a page's own call waits for (alert, confirm, prompt, sign-in, file chooser) need of the
// page's browser, which implements it.
#pragma once

#include "engine/cef_browser.h"
#include "engine/qt/dialogs/dialog_host.h"

class CefDialogHandler;
class CefJSDialogHandler;
class CefRequestHandler;

namespace engine {

class PageDialogHost : public virtual DialogHost {
 public:
  // The browser as the client's handlers are told of it.
  virtual CefRefPtr<CefBrowser> ClientBrowser() = 0;
  // The client's handlers that may answer in the standard dialog's place; null when there is none.
  virtual CefRefPtr<CefJSDialogHandler> JSDialogHandler() = 0;
  virtual CefRefPtr<CefDialogHandler> FileDialogHandler() = 0;
  virtual CefRefPtr<CefRequestHandler> RequestHandler() = 0;
};

}  // namespace engine
