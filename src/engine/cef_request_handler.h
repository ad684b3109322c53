#pragma once

#include "engine/cef_browser.h"
#include "engine/cef_values.h"

class CefQuotaCallback : public virtual CefBase {
 public:
  virtual void Continue(bool allow) = 0;
  virtual void Cancel() = 0;
};

class CefAuthCallback : public virtual CefBase {
 public:
  virtual void Continue(const CefString& username, const CefString& password) = 0;
  virtual void Cancel() = 0;
};
class CefAllowCertificateErrorCallback : public virtual CefBase {};

enum cef_plugin_policy_t { PLUGIN_POLICY_ALLOW };

class CefRequestHandler : public virtual CefBase {
 public:
  // True cancels the navigation.
  virtual bool OnBeforeBrowse(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, CefRefPtr<CefRequest>,
                              bool /*isRedirect*/) {
    return false;
  }
  virtual bool OnBeforeResourceLoad(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, CefRefPtr<CefRequest>) {
    return false;
  }
  virtual CefRefPtr<CefResourceHandler> GetResourceHandler(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>,
                                                           CefRefPtr<CefRequest>) {
    return nullptr;
  }
  virtual void OnResourceRedirect(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, const CefString&, CefString&) {}
  virtual bool GetAuthCredentials(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, bool, const CefString&, int,
                                  const CefString&, const CefString&, CefRefPtr<CefAuthCallback>) {
    return false;
  }
  // True when the system answers through |callback|.
  virtual bool OnQuotaRequest(CefRefPtr<CefBrowser>, const CefString& /*originUrl*/, int64_t /*newSize*/,
                              CefRefPtr<CefQuotaCallback>) {
    return false;
  }
  virtual void OnProtocolExecution(CefRefPtr<CefBrowser>, const CefString& /*url*/, bool& /*allowOsExecution*/) {}
  virtual bool OnCertificateError(int, const CefString&, CefRefPtr<CefAllowCertificateErrorCallback>) {
    return false;
  }
  virtual bool OnBeforePluginLoad(CefRefPtr<CefBrowser>, const CefString&, const CefString&,
                                  CefRefPtr<CefWebPluginInfo>) {
    return false;
  }
  virtual void OnPluginCrashed(CefRefPtr<CefBrowser>, const CefString&) {}
  virtual void OnRenderProcessTerminated(CefRefPtr<CefBrowser>, cef_termination_status_t) {}
};
