#include "engine/qt/browser/main_frame.h"


namespace engine {

CefRefPtr<CefFrame> MainFrameOf(CefRefPtr<BrowserImpl> browser) { return new MainFrame(std::move(browser)); }

CefString MainFrame::GetURL() { return FromQString(browser_->CurrentUrl().toString(QUrl::FullyEncoded)); }

void MainFrame::LoadURL(const CefString& url) {
  if (QWebEnginePage* page = browser_->WebPage()) page->load(QUrl(ToQString(url)));
}

void MainFrame::LoadString(const CefString& html, const CefString& url) {
  QWebEnginePage* page = browser_->WebPage();
  if (!page) return;
  // The engine carries the document in a data address, so it shows at most 2 MB; the client's error page
  // shortens what it quotes to stay well under that.
  page->setHtml(ToQString(html), QUrl(ToQString(url)));
}

void MainFrame::ExecuteJavaScript(const CefString& code, const CefString&, int) {
  if (QWebEnginePage* page = browser_->WebPage()) page->runJavaScript(ToQString(code));
}

}  // namespace engine
