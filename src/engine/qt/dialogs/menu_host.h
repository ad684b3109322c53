// What a page's context menu needs of its browser, which implements it.
#pragma once

#include "engine/cef_context_menu_handler.h"
#include "engine/cef_browser.h"
#include "engine/qt/callbacks/handler_host.h"
#include "engine/qt/dialogs/dialog_host.h"

namespace engine {

// The menu's loop counts as a dialog over the browser's window (DialogHost): a close asked meanwhile waits.
class MenuHost : public virtual DialogHost, public virtual HandlerHost {
 public:
  // The client's handler that may change the menu or run its commands; null when there is none.
  virtual CefRefPtr<CefContextMenuHandler> ContextMenuHandler() = 0;
  // The frame the menu is for, as the client's handler is told of it; null once the browser has closed.
  virtual CefRefPtr<CefFrame> MenuFrame() = 0;
};

}  // namespace engine
