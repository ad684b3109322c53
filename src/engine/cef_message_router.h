// Browser side of the page query channel.
#pragma once

#include <set>
#include <string>

#include "engine/cef_browser.h"
#include "engine/cef_values.h"

struct CefMessageRouterConfig {
  std::string js_query_function = "cefQuery";
  std::string js_cancel_function = "cefQueryCancel";
};

class CefMessageRouterBrowserSide : public virtual CefBase {
 public:
  class Callback : public virtual CefBase {
   public:
    virtual void Success(const CefString& response) = 0;
    virtual void Failure(int errorCode, const CefString& errorMessage) = 0;
  };

  class Handler {
   public:
    virtual ~Handler() = default;
    virtual bool OnQuery(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, int64_t /*queryId*/,
                         const CefString& /*request*/, bool /*persistent*/, CefRefPtr<Callback>) {
      return false;
    }
    virtual void OnQueryCanceled(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, int64_t /*queryId*/) {}
  };

  // Null when a function name is empty.
  static CefRefPtr<CefMessageRouterBrowserSide> Create(const CefMessageRouterConfig& config);

  virtual bool AddHandler(Handler* handler, bool first) = 0;
  virtual bool RemoveHandler(Handler* handler) = 0;
  virtual void CancelPending(CefRefPtr<CefBrowser> browser, Handler* handler) = 0;
  virtual int GetPendingCount(CefRefPtr<CefBrowser> browser, Handler* handler) = 0;

  virtual void OnBeforeClose(CefRefPtr<CefBrowser> browser) = 0;
  virtual void OnRenderProcessTerminated(CefRefPtr<CefBrowser> browser) = 0;
  virtual void OnBeforeBrowse(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame) = 0;
  // True when |message| is one of the router's own.
  virtual bool OnProcessMessageReceived(CefRefPtr<CefBrowser> browser, CefProcessId sourceProcess,
                                        CefRefPtr<CefProcessMessage> message) = 0;
};
