// The render-process callbacks, passed on to every render hook.
#include "app/shell_app.h"

void ShellApp::OnRenderThreadCreated(CefRefPtr<CefListValue> extraInfo) {
  for (const auto& hook : renderHooks) hook->OnRenderThreadCreated(this, extraInfo);
}

void ShellApp::OnWebKitInitialized() {
  for (const auto& hook : renderHooks) hook->OnWebKitInitialized(this);
}

void ShellApp::OnBrowserCreated(CefRefPtr<CefBrowser> browser) {
  for (const auto& hook : renderHooks) hook->OnBrowserCreated(this, browser);
}

void ShellApp::OnBrowserDestroyed(CefRefPtr<CefBrowser> browser) {
  for (const auto& hook : renderHooks) hook->OnBrowserDestroyed(this, browser);
}

CefRefPtr<CefLoadHandler> ShellApp::GetLoadHandler() {
  for (const auto& hook : renderHooks) {
    if (CefRefPtr<CefLoadHandler> handler = hook->GetLoadHandler(this)) return handler;
  }
  return nullptr;
}

bool ShellApp::OnBeforeNavigation(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                  CefRefPtr<CefRequest> request, cef_navigation_type_t navigationType,
                                  bool isRedirect) {
  for (const auto& hook : renderHooks) {
    if (hook->OnBeforeNavigation(this, browser, frame, request, navigationType, isRedirect)) return true;
  }
  return false;
}

void ShellApp::OnContextCreated(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                CefRefPtr<CefV8Context> context) {
  for (const auto& hook : renderHooks) hook->OnContextCreated(this, browser, frame, context);
}

void ShellApp::OnContextReleased(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                 CefRefPtr<CefV8Context> context) {
  for (const auto& hook : renderHooks) hook->OnContextReleased(this, browser, frame, context);
}

void ShellApp::OnUncaughtException(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                   CefRefPtr<CefV8Context> context, CefRefPtr<CefV8Exception> exception,
                                   CefRefPtr<CefV8StackTrace> stackTrace) {
  for (const auto& hook : renderHooks)
    hook->OnUncaughtException(this, browser, frame, context, exception, stackTrace);
}

void ShellApp::OnFocusedNodeChanged(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                    CefRefPtr<CefDOMNode> node) {
  for (const auto& hook : renderHooks) hook->OnFocusedNodeChanged(this, browser, frame, node);
}

bool ShellApp::OnProcessMessageReceived(CefRefPtr<CefBrowser> browser, CefProcessId sourceProcess,
                                        CefRefPtr<CefProcessMessage> message) {
  for (const auto& hook : renderHooks) {
    if (hook->OnProcessMessageReceived(this, browser, sourceProcess, message)) return true;
  }
  return false;
}
