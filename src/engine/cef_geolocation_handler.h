#pragma once

#include "engine/cef_browser.h"

class CefGeolocationCallback : public virtual CefBase {
 public:
  virtual void Continue(bool allow) = 0;
};

class CefGeolocationHandler : public virtual CefBase {
 public:
  // True when the system answers through |callback|; false refuses.
  virtual bool OnRequestGeolocationPermission(CefRefPtr<CefBrowser>, const CefString& /*requestingUrl*/,
                                              int /*requestId*/, CefRefPtr<CefGeolocationCallback>) {
    return false;
  }
  virtual void OnCancelGeolocationPermission(CefRefPtr<CefBrowser>, const CefString& /*requestingUrl*/,
                                             int /*requestId*/) {}
};
