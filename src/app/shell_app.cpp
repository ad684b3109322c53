#include "app/shell_app.h"

#include "engine/cef_cookie.h"

ShellApp::ShellApp(BrowserHookSet browserHooks, RenderHookSet renderHooks)
    : browserHooks(std::move(browserHooks)), renderHooks(std::move(renderHooks)) {}

void ShellApp::OnBeforeCommandLineProcessing(const CefString& processType, CefRefPtr<CefCommandLine> commandLine) {
  // The browser process's switches are the engine's for every process.
  if (!processType.empty() || !commandLine) return;
  // A back office polls for new orders every few seconds, hidden or not; after five minutes hidden,
  // Chromium's intensive wake-up throttling would run its timers once a minute and the merchant would hear
  // of an order a minute late. Hidden pages keep the rest of Chromium's background rules (timers at most
  // once a second). A person's own word on the feature, in the engine's flags, stands.
  const char kFeature[] = "IntensiveWakeUpThrottling";
  if (commandLine->GetCommandLineString().ToString().find(kFeature) != std::string::npos) return;
  commandLine->AppendSwitchWithValue("disable-features", kFeature);
}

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
