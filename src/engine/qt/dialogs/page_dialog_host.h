// What the dialogs a page's own call waits for (alert, confirm, prompt, sign-in, file chooser) need of the
// page's browser, which implements it.
#pragma once

#include "engine/cef_dialog_handler.h"
#include "engine/cef_jsdialog_handler.h"
#include "engine/cef_request_handler.h"
#include "engine/qt/callbacks/handler_host.h"
#include "engine/qt/dialogs/dialog_host.h"

namespace engine {

class PageDialogHost : public virtual DialogHost, public virtual HandlerHost {
 public:
  // The client's handlers that may answer in the standard dialog's place; null when there is none.
  virtual CefRefPtr<CefJSDialogHandler> JSDialogHandler() = 0;
  virtual CefRefPtr<CefDialogHandler> FileDialogHandler() = 0;
  virtual CefRefPtr<CefRequestHandler> RequestHandler() = 0;  // sign-in
};

}  // namespace engine
