/*
 * Passes the main frame's calls on to the browser's page. The page is fetched anew for each load
 * or script, and the call does nothing when there is none.
 */
#include "engine/qt/main_frame.h"

#include "engine/qt/browser_page.h"

namespace engine {

namespace {
// Larger documents do not fit the data URL that setHtml uses.
constexpr qsizetype kSetHtmlLimit = 2 * 1024 * 1024 - 1024;
}

CefString MainFrame::GetURL() { return FromQString(browser_->CurrentUrl().toString(QUrl::FullyEncoded)); }

void MainFrame::LoadURL(const CefString& url) {
  if (BrowserPage* page = browser_->Page()) page->load(QUrl(ToQString(url)));
}

void MainFrame::LoadString(const CefString& html, const CefString& url) {
  BrowserPage* page = browser_->Page();
  if (!page) return;
  const QByteArray content = ToQString(html).toUtf8();
  const QUrl base(ToQString(url));
  // The limit counts UTF-8 bytes, not characters: 700,000 three-byte characters make 2,100,000
  // bytes, above the 2,096,128 allowed, and go to setContent.
  if (content.size() < kSetHtmlLimit)
    page->setHtml(QString::fromUtf8(content), base);
  else
    page->setContent(content, QStringLiteral("text/html;charset=UTF-8"), base);
}

void MainFrame::ExecuteJavaScript(const CefString& code, const CefString&, int) {
  if (BrowserPage* page = browser_->Page()) page->runJavaScript(ToQString(code));
}

}  // namespace engine
