#include "app/shell_app.h"

#include "engine/cef_cookie.h"

ShellApp::ShellApp(BrowserHookSet browserHooks, RenderHookSet renderHooks)
    : browserHooks(std::move(browserHooks)), renderHooks(std::move(renderHooks)) {}

void ShellApp::OnRegisterCustomSchemes(CefRefPtr<CefSchemeRegistrar>) {
  cookieSchemes.push_back("http");
  cookieSchemes.push_back("https");
}

void ShellApp::OnContextInitialized() {
  CefRefPtr<CefCookieManager> manager = CefCookieManager::GetGlobalManager();
  // The engine always supplies the browser process's manager.
  manager->SetSupportedSchemes(cookieSchemes);
  for (const auto& hook : browserHooks) hook->OnContextInitialized(this);
}

void ShellApp::OnBeforeChildProcessLaunch(CefRefPtr<CefCommandLine> commandLine) {
  for (const auto& hook : browserHooks) hook->OnBeforeChildProcessLaunch(this, commandLine);
}

void ShellApp::OnRenderProcessThreadCreated(CefRefPtr<CefListValue> extraInfo) {
  for (const auto& hook : browserHooks) hook->OnRenderProcessThreadCreated(this, extraInfo);
}
