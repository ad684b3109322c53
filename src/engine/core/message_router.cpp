#include <algorithm>
#include <list>

#include "engine/cef_message_router.h"

namespace {

// No renderer side is ever installed, so no query can be pending; the router
// still claims its own message names so they are never mistaken for others.
class BrowserSideRouter : public CefMessageRouterBrowserSide {
 public:
  explicit BrowserSideRouter(const CefMessageRouterConfig& config)
      : queryMessage_(config.js_query_function + "Msg"), cancelMessage_(config.js_cancel_function + "Msg") {}

  bool AddHandler(Handler* handler, bool first) override {
    if (!handler || std::find(handlers_.begin(), handlers_.end(), handler) != handlers_.end()) return false;
    if (first)
      handlers_.push_front(handler);
    else
      handlers_.push_back(handler);
    return true;
  }

  bool RemoveHandler(Handler* handler) override {
    auto it = std::find(handlers_.begin(), handlers_.end(), handler);
    if (it == handlers_.end()) return false;
    handlers_.erase(it);
    return true;
  }

  void CancelPending(CefRefPtr<CefBrowser>, Handler*) override {}
  int GetPendingCount(CefRefPtr<CefBrowser>, Handler*) override { return 0; }
  void OnBeforeClose(CefRefPtr<CefBrowser>) override {}
  void OnRenderProcessTerminated(CefRefPtr<CefBrowser>) override {}
  void OnBeforeBrowse(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>) override {}

  bool OnProcessMessageReceived(CefRefPtr<CefBrowser>, CefProcessId source,
                                CefRefPtr<CefProcessMessage> message) override {
    if (source != PID_RENDERER || !message) return false;
    const std::string name = message->GetName().ToString();
    return name == queryMessage_ || name == cancelMessage_;
  }

 private:
  const std::string queryMessage_;
  const std::string cancelMessage_;
  std::list<Handler*> handlers_;
  IMPLEMENT_REFCOUNTING(BrowserSideRouter);
};

}  // namespace

CefRefPtr<CefMessageRouterBrowserSide> CefMessageRouterBrowserSide::Create(const CefMessageRouterConfig& config) {
  if (config.js_query_function.empty() || config.js_cancel_function.empty() ||
      config.js_query_function == config.js_cancel_function)
    return nullptr;
  return new BrowserSideRouter(config);
}
