#pragma once

#include "engine/cef_browser.h"

class CefKeyboardHandler : public virtual CefBase {
 public:
  // True consumes the event before the page sees it.
  virtual bool OnPreKeyEvent(CefRefPtr<CefBrowser>, const CefKeyEvent&, CefEventHandle, bool* /*isShortcut*/) {
    return false;
  }
  virtual bool OnKeyEvent(CefRefPtr<CefBrowser>, const CefKeyEvent&, CefEventHandle) { return false; }
};
