// Extension points for process-level behaviour; the program registers none.
#pragma once

#include "engine/cef_app.h"
#include "engine/cef_load_handler.h"

class ShellApp;
class CefLoadHandler;

class BrowserProcessHook : public virtual CefBase {
 public:
  virtual void OnContextInitialized(CefRefPtr<ShellApp>) {}
  virtual void OnBeforeChildProcessLaunch(CefRefPtr<ShellApp>, CefRefPtr<CefCommandLine>) {}
  virtual void OnRenderProcessThreadCreated(CefRefPtr<ShellApp>, CefRefPtr<CefListValue>) {}
};

class RenderProcessHook : public virtual CefBase {
 public:
  virtual void OnRenderThreadCreated(CefRefPtr<ShellApp>, CefRefPtr<CefListValue>) {}
  virtual void OnWebKitInitialized(CefRefPtr<ShellApp>) {}
  virtual void OnBrowserCreated(CefRefPtr<ShellApp>, CefRefPtr<CefBrowser>) {}
  virtual void OnBrowserDestroyed(CefRefPtr<ShellApp>, CefRefPtr<CefBrowser>) {}
  virtual CefRefPtr<CefLoadHandler> GetLoadHandler(CefRefPtr<ShellApp>) { return nullptr; }
  virtual bool OnBeforeNavigation(CefRefPtr<ShellApp>, CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>,
                                  CefRefPtr<CefRequest>, cef_navigation_type_t, bool) {
    return false;
  }
  virtual void OnContextCreated(CefRefPtr<ShellApp>, CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>,
                                CefRefPtr<CefV8Context>) {}
  virtual void OnContextReleased(CefRefPtr<ShellApp>, CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>,
                                 CefRefPtr<CefV8Context>) {}
  virtual void OnUncaughtException(CefRefPtr<ShellApp>, CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>,
                                   CefRefPtr<CefV8Context>, CefRefPtr<CefV8Exception>,
                                   CefRefPtr<CefV8StackTrace>) {}
  virtual void OnFocusedNodeChanged(CefRefPtr<ShellApp>, CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>,
                                    CefRefPtr<CefDOMNode>) {}
  virtual bool OnProcessMessageReceived(CefRefPtr<ShellApp>, CefRefPtr<CefBrowser>, CefProcessId,
                                        CefRefPtr<CefProcessMessage>) {
    return false;
  }
};
