#pragma once

#include "engine/cef_browser.h"

class CefDisplayHandler : public virtual CefBase {
 public:
  virtual void OnAddressChange(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, const CefString& /*url*/) {}
  virtual void OnTitleChange(CefRefPtr<CefBrowser>, const CefString& /*title*/) {}
  virtual bool OnTooltip(CefRefPtr<CefBrowser>, CefString& /*text*/) { return false; }
  virtual void OnStatusMessage(CefRefPtr<CefBrowser>, const CefString& /*value*/) {}
  // True suppresses the engine's own output of the message.
  virtual bool OnConsoleMessage(CefRefPtr<CefBrowser>, const CefString& /*message*/, const CefString& /*source*/,
                                int /*line*/) {
    return false;
  }
};
