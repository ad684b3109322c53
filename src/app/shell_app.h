// The process-wide application object, consulted in every process.
#pragma once

#include <set>
#include <vector>

#include "app/process_hooks.h"
#include "engine/cef_app.h"

class ShellApp : public CefApp, public CefBrowserProcessHandler, public CefRenderProcessHandler {
 public:
  using BrowserHookSet = std::set<CefRefPtr<BrowserProcessHook>>;
  using RenderHookSet = std::set<CefRefPtr<RenderProcessHook>>;

  ShellApp() = default;
  // The hook sets are fixed for the object's life.
  ShellApp(BrowserHookSet browserHooks, RenderHookSet renderHooks);

  const std::vector<CefString>& CookieSchemes() const { return cookieSchemes; }

  // CefApp
  void OnBeforeCommandLineProcessing(const CefString& processType, CefRefPtr<CefCommandLine> commandLine) override;
  void OnRegisterCustomSchemes(CefRefPtr<CefSchemeRegistrar> registrar) override;
  CefRefPtr<CefBrowserProcessHandler> GetBrowserProcessHandler() override { return this; }
  CefRefPtr<CefRenderProcessHandler> GetRenderProcessHandler() override { return this; }

  // CefBrowserProcessHandler
  void OnContextInitialized() override;
  void OnBeforeChildProcessLaunch(CefRefPtr<CefCommandLine> commandLine) override;
  void OnRenderProcessThreadCreated(CefRefPtr<CefListValue> extraInfo) override;
  CefRefPtr<CefPrintHandler> GetPrintHandler() override { return printingHandler; }

  // CefRenderProcessHandler
  void OnRenderThreadCreated(CefRefPtr<CefListValue> extraInfo) override;
  void OnWebKitInitialized() override;
  void OnBrowserCreated(CefRefPtr<CefBrowser> browser) override;
  void OnBrowserDestroyed(CefRefPtr<CefBrowser> browser) override;
  CefRefPtr<CefLoadHandler> GetLoadHandler() override;
  bool OnBeforeNavigation(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, CefRefPtr<CefRequest> request,
                          cef_navigation_type_t navigationType, bool isRedirect) override;
  void OnContextCreated(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                        CefRefPtr<CefV8Context> context) override;
  void OnContextReleased(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                         CefRefPtr<CefV8Context> context) override;
  void OnUncaughtException(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                           CefRefPtr<CefV8Context> context, CefRefPtr<CefV8Exception> exception,
                           CefRefPtr<CefV8StackTrace> stackTrace) override;
  void OnFocusedNodeChanged(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                            CefRefPtr<CefDOMNode> node) override;
  bool OnProcessMessageReceived(CefRefPtr<CefBrowser> browser, CefProcessId sourceProcess,
                                CefRefPtr<CefProcessMessage> message) override;

 private:
  const BrowserHookSet browserHooks;
  const RenderHookSet renderHooks;
  std::vector<CefString> cookieSchemes;
  CefRefPtr<CefPrintHandler> printingHandler;

  IMPLEMENT_REFCOUNTING(ShellApp);
};
