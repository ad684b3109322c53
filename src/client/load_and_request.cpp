// Load errors, external protocols, storage quota and renderer-crash recovery.
#include "client/error_page.h"
#include "client/shell_client.h"

namespace {

// 20,971,520 bytes; a request for exactly this much is still granted.
constexpr int64_t kQuotaLimit = 20 * 1024 * 1024;
constexpr char kExternalProtocol[] = "spotify:";

bool StartsWith(const std::string& text, const std::string& prefix) {
  // A text shorter than the prefix compares unequal instead of failing, and case counts.
  return text.compare(0, prefix.size(), prefix) == 0;
}

// Touches A to Z alone, so the UTF-8 bytes of other characters stay as they are.
std::string LowerAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

}  // namespace

void ShellClient::OnLoadingStateChange(CefRefPtr<CefBrowser>, bool, bool, bool) {}

void ShellClient::OnLoadError(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame> frame, cef_errorcode_t errorCode,
                              const CefString& errorText, const CefString& failedUrl) {
  // An aborted load, such as a navigation the person stopped, leaves the present page in place.
  if (errorCode == ERR_ABORTED) return;
  if (errorCode == ERR_UNKNOWN_URL_SCHEME && StartsWith(frame->GetURL().ToString(), kExternalProtocol)) return;
  // Loading under failedUrl keeps the address, so Reload tries the failed page again.
  frame->LoadString(MakeErrorPage(failedUrl.ToString(), errorText.ToString(), errorCode), failedUrl);
}

bool ShellClient::OnBeforeBrowse(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                 CefRefPtr<CefRequest> request, bool) {
  // Pending queries of the page being left are cancelled here; the false at the end lets the
  // navigation go on.
  if (queryRouter) queryRouter->OnBeforeBrowse(browser, frame);
  // The stopped page runs no script: going to the start page from it is the person's own click.
  if (request && stoppedBrowsers.count(browser->GetIdentifier()) &&
      StartsWith(request->GetURL().ToString(), startUrl)) {
    // Dropping both the mark and the crash record lets automatic reloads start afresh for this
    // browser.
    stoppedBrowsers.erase(browser->GetIdentifier());
    crashRecovery.Forget(browser->GetIdentifier());
  }
  return false;
}

CefRefPtr<CefResourceHandler> ShellClient::GetResourceHandler(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>,
                                                              CefRefPtr<CefRequest>) {
  return nullptr;
}

bool ShellClient::OnQuotaRequest(CefRefPtr<CefBrowser>, const CefString&, int64_t newSize,
                                 CefRefPtr<CefQuotaCallback> callback) {
  callback->Continue(newSize <= kQuotaLimit);
  return true;
}

void ShellClient::OnProtocolExecution(CefRefPtr<CefBrowser>, const CefString& url, bool& allowOsExecution) {
  // Other schemes keep the value the engine passed in.
  if (StartsWith(url.ToString(), kExternalProtocol)) allowOsExecution = true;
}

void ShellClient::OnRenderProcessTerminated(CefRefPtr<CefBrowser> browser, cef_termination_status_t) {
  if (queryRouter) queryRouter->OnRenderProcessTerminated(browser);

  CefRefPtr<CefFrame> frame = browser->GetMainFrame();
  if (!frame) return;
  const std::string crashedUrl = frame->GetURL().ToString();
  const std::string url = LowerAscii(crashedUrl);
  // A crash of the start page itself is left alone, since loading it again could crash it again at
  // once.
  if (url.empty() || StartsWith(url, startUrl)) return;
  // A page that crashes every time it is reached would bring the start page back forever.
  if (crashRecovery.MayReload(browser->GetIdentifier(), CrashRecovery::Clock::now())) {
    frame->LoadURL(startUrl);
    return;
  }
  stoppedBrowsers.insert(browser->GetIdentifier());
  // crashedUrl, not the lower-cased copy, keeps the address as it was, path case included.
  frame->LoadString(MakeStoppedPage(startUrl), crashedUrl);
}
