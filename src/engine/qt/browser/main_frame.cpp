#include "engine/qt/browser/main_frame.h"

#include "engine/qt/browser/browser_page.h"

namespace engine {

CefString MainFrame::GetURL() { return FromQString(browser_->CurrentUrl().toString(QUrl::FullyEncoded)); }

void MainFrame::LoadURL(const CefString& url) {
  if (BrowserPage* page = browser_->Page()) page->load(QUrl(ToQString(url)));
}

void MainFrame::LoadString(const CefString& html, const CefString& url) {
  BrowserPage* page = browser_->Page();
  if (!page) return;
  // The engine carries the document in a data address, so it shows at most 2 MB; the client's error page
  // shortens what it quotes to stay well under that.
  page->setHtml(ToQString(html), QUrl(ToQString(url)));
}

void MainFrame::ExecuteJavaScript(const CefString& code, const CefString&, int) {
  if (BrowserPage* page = browser_->Page()) page->runJavaScript(ToQString(code));
}

}  // namespace engine
