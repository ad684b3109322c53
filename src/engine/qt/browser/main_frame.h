/*
 * Passes the client's frame calls on to the browser's page, which is looked up on each load or
 * script call, so those do nothing once the page is gone.
 */
#pragma once

#include "engine/core/qt_strings.h"
#include "engine/qt/browser/browser_impl.h"

namespace engine {

// Qt reaches only a page's main frame.
class MainFrame : public CefFrame {
 public:
  explicit MainFrame(CefRefPtr<BrowserImpl> browser) : browser_(std::move(browser)) {}

  bool IsMain() override { return true; }
  CefString GetURL() override;
  void LoadURL(const CefString& url) override;
  void LoadString(const CefString& html, const CefString& url) override;
  void ExecuteJavaScript(const CefString& code, const CefString& scriptUrl, int startLine) override;

 private:
  // A frame the client holds on to keeps the browser object alive, but not its page.
  CefRefPtr<BrowserImpl> browser_;
  IMPLEMENT_REFCOUNTING(MainFrame);
};

}  // namespace engine
