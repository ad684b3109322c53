#include <algorithm>
#include <memory>

#include "engine/cef_app.h"
#include "engine/cef_cookie.h"
#include "fake_world.h"

namespace {
std::unique_ptr<FakeWorld>& WorldStorage() {
  static std::unique_ptr<FakeWorld> world = std::make_unique<FakeWorld>();
  return world;
}

class FakeRouter : public CefMessageRouterBrowserSide {
 public:
  bool AddHandler(Handler* h, bool) override {
    World().log.push_back("router.AddHandler");
    handlers.push_back(h);
    return true;
  }
  bool RemoveHandler(Handler* h) override {
    World().log.push_back("router.RemoveHandler");
    handlers.erase(std::remove(handlers.begin(), handlers.end(), h), handlers.end());
    return true;
  }
  void CancelPending(CefRefPtr<CefBrowser>, Handler*) override {}
  int GetPendingCount(CefRefPtr<CefBrowser>, Handler*) override { return 0; }
  void OnBeforeClose(CefRefPtr<CefBrowser> b) override { Record("router.OnBeforeClose", b); }
  void OnRenderProcessTerminated(CefRefPtr<CefBrowser> b) override { Record("router.OnRenderProcessTerminated", b); }
  void OnBeforeBrowse(CefRefPtr<CefBrowser> b, CefRefPtr<CefFrame>) override { Record("router.OnBeforeBrowse", b); }
  bool OnProcessMessageReceived(CefRefPtr<CefBrowser>, CefProcessId, CefRefPtr<CefProcessMessage> m) override {
    World().log.push_back("router.OnProcessMessageReceived");
    return m && m->GetName().ToString() == "cefQueryMsg";
  }
  ~FakeRouter() override { World().log.push_back("router.destroyed"); }

  std::vector<Handler*> handlers;

 private:
  void Record(const std::string& what, CefRefPtr<CefBrowser> b) {
    World().log.push_back(what + "#" + std::to_string(b ? b->GetIdentifier() : 0));
  }
  IMPLEMENT_REFCOUNTING(FakeRouter);
};

class FakeCookieManager : public CefCookieManager {
 public:
  // Kept as the engine keeps them, for whoever asks the global manager next.
  void SetSupportedSchemes(const std::vector<CefString>& schemes) override {
    World().cookieSchemes.clear();
    for (const auto& s : schemes) World().cookieSchemes.push_back(s.ToString16());
  }
  std::vector<CefString> GetSupportedSchemes() override {
    return std::vector<CefString>(World().cookieSchemes.begin(), World().cookieSchemes.end());
  }
  IMPLEMENT_REFCOUNTING(FakeCookieManager);
};
}  // namespace

FakeWorld& World() { return *WorldStorage(); }
void ResetWorld() { WorldStorage() = std::make_unique<FakeWorld>(); }

bool CefCurrentlyOn(CefThreadId thread) { return thread == TID_UI && World().onUiThread; }

bool CefPostTask(CefThreadId, CefRefPtr<CefTask> task) {
  World().tasks.push_back(task);
  return true;
}

void CefQuitMessageLoop() {
  ++World().quitCalls;
  World().log.push_back("CefQuitMessageLoop");
}

void CefSetOSModalLoop(bool on) { World().modalLoop.push_back(on); }

int CefExecuteProcess(const CefMainArgs&, CefRefPtr<CefApp>, void*) { return World().executeProcessResult; }
bool CefInitialize(const CefMainArgs&, const CefSettings& settings, CefRefPtr<CefApp>, void*) {
  ++World().initializeCalls;
  World().log.push_back(settings.no_sandbox ? "CefInitialize(no_sandbox)" : "CefInitialize");
  return true;
}
void CefRunMessageLoop() {
  ++World().runLoopCalls;
  World().log.push_back("CefRunMessageLoop");
}
void CefShutdown() {
  ++World().shutdownCalls;
  World().log.push_back("CefShutdown");
}

bool CefBrowserHost::CreateBrowser(const CefWindowInfo& info, CefRefPtr<CefClient>, const CefString& url,
                                   const CefBrowserSettings&, CefRefPtr<CefRequestContext>) {
  World().createdBrowserInfos.push_back(info);
  World().createdBrowserUrls.push_back(url.ToString());
  return true;
}

CefRefPtr<CefCookieManager> CefCookieManager::GetGlobalManager() { return new FakeCookieManager; }

CefRefPtr<CefMessageRouterBrowserSide> CefMessageRouterBrowserSide::Create(const CefMessageRouterConfig& config) {
  World().log.push_back("router.Create(" + config.js_query_function + "," + config.js_cancel_function + ")");
  if (World().routerCreateFails) return nullptr;
  return new FakeRouter;
}

void CefShowPrintRules(CefRefPtr<CefBrowser>, CefRefPtr<CefPrintRulesSource> source) {
  World().printRulesShown.push_back(source);
}
