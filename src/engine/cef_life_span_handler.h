#pragma once

#include "engine/cef_browser.h"
#include "engine/cef_client.h"

class CefLifeSpanHandler : public virtual CefBase {
 public:
  // True cancels the popup.
  virtual bool OnBeforePopup(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, const CefString& /*targetUrl*/,
                             const CefString& /*targetFrameName*/, const CefPopupFeatures&,
                             CefWindowInfo&, CefRefPtr<CefClient>&, CefBrowserSettings&,
                             bool* /*noJavascriptAccess*/) {
    return false;
  }
  virtual void OnAfterCreated(CefRefPtr<CefBrowser>) {}
  virtual bool RunModal(CefRefPtr<CefBrowser>) { return false; }
  // False lets the engine send WM_CLOSE to the browser's top-level window.
  virtual bool DoClose(CefRefPtr<CefBrowser>) { return false; }
  virtual void OnBeforeClose(CefRefPtr<CefBrowser>) {}
};
