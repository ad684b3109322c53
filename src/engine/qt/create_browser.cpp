// Browsers as children of a platform window, and popups in windows of their own.
#include <QVBoxLayout>

#include "engine/qt/browser_page.h"
#include "engine/qt/browser_view.h"
#include "engine/qt/main_frame.h"
#include "engine/qt/popup_window.h"
#include "engine/qt/runtime.h"
#include "platform/qt/platform_window.h"

namespace engine {

namespace {

BrowserPage* MakePage(const CefRefPtr<BrowserImpl>& browser, BrowserView* view) {
  auto* page = new BrowserPage(Profile(), browser);
  view->SetBrowser(browser.get());
  view->setPage(page);
  return page;
}

}  // namespace

CefRefPtr<BrowserImpl> CreatePopupBrowser(CefRefPtr<CefClient> client, const QSize& size) {
  if (!Profile()) return nullptr;
  CefRefPtr<BrowserImpl> browser(new BrowserImpl(client, true));
  auto* window = new PopupWindow(browser.get());
  window->setWindowTitle(QCoreApplication::applicationName());
  auto* layout = new QVBoxLayout(window);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* view = new BrowserView(window);
  layout->addWidget(view);
  BrowserPage* page = MakePage(browser, view);
  browser->Attach(view, page, window);
  window->resize(size);
  window->show();
  AnnounceCreated(browser);
  return browser;
}

}  // namespace engine

bool CefBrowserHost::CreateBrowser(const CefWindowInfo& info, CefRefPtr<CefClient> client, const CefString& url,
                                   const CefBrowserSettings&, CefRefPtr<CefRequestContext>) {
  QWidget* parent = WidgetOf(info.parent_window);
  if (!engine::Profile() || !parent) return false;
  // The view joins its parent at once: a top-level window that gains it only
  // after being shown has to re-create its native window. The client still
  // hears of the browser only after this call has returned.
  CefRefPtr<engine::BrowserImpl> browser(new engine::BrowserImpl(client, false));
  auto* view = new engine::BrowserView(parent);
  engine::BrowserPage* page = engine::MakePage(browser, view);
  browser->Attach(view, page, nullptr);
  view->setGeometry(info.x, info.y, info.width, info.height);
  view->show();
  page->load(QUrl(engine::ToQString(url)));
  engine::AnnounceCreated(browser);
  return true;
}
