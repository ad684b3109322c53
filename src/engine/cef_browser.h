// A browser, its host (the window side) and its frames.
#pragma once

#include "engine/cef_base.h"
#include "engine/cef_string.h"
#include "engine/cef_types.h"

class CefClient;
class CefBrowserHost;
class CefRequestContext;

class CefFrame : public virtual CefBase {
 public:
  virtual bool IsMain() = 0;
  virtual CefString GetURL() = 0;
  virtual void LoadURL(const CefString& url) = 0;
  // Shows |html| while the frame's URL reads |url|.
  virtual void LoadString(const CefString& html, const CefString& url) = 0;
  virtual void ExecuteJavaScript(const CefString& code, const CefString& scriptUrl, int startLine) = 0;
};

class CefBrowser : public virtual CefBase {
 public:
  virtual CefRefPtr<CefBrowserHost> GetHost() = 0;
  virtual CefRefPtr<CefFrame> GetMainFrame() = 0;
  virtual int GetIdentifier() = 0;
  virtual bool IsPopup() = 0;
  virtual bool IsSame(CefRefPtr<CefBrowser> that) = 0;
  // Loads the main frame's address again: for an error page the address that failed, after a crash the
  // page that died.
  virtual void Reload() = 0;
};

class CefBrowserHost : public virtual CefBase {
 public:
  // Asynchronous; the browser arrives through OnAfterCreated.
  static bool CreateBrowser(const CefWindowInfo& windowInfo, CefRefPtr<CefClient> client,
                            const CefString& url, const CefBrowserSettings& settings,
                            CefRefPtr<CefRequestContext> requestContext);

  virtual CefRefPtr<CefBrowser> GetBrowser() = 0;
  // force=false runs the page's unload handling and then asks DoClose.
  virtual void CloseBrowser(bool forceClose) = 0;
  virtual void SetFocus(bool focus) = 0;
  virtual HWND GetWindowHandle() = 0;
  virtual bool IsWindowRenderingDisabled() = 0;
  virtual void NotifyMoveOrResizeStarted() = 0;
};
