// Browsers as children of a platform window, and popups in windows of their own.
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

#include "engine/qt/browser/browser_factory.h"

#include "engine/qt/browser/browser_page.h"
#include "engine/qt/browser/browser_view.h"
#include "engine/qt/browser/main_frame.h"
#include "engine/qt/browser/popup_geometry.h"
#include "engine/qt/browser/popup_window.h"
#include "engine/qt/notifications/desktop_notifications.h"
#include "engine/qt/printing/print_service.h"
#include "platform/qt/platform_window.h"

namespace engine {

BrowserPage* BrowserFactory::MakePage(const CefRefPtr<BrowserImpl>& browser, BrowserView* view) {
  auto* page = new BrowserPage(&services_.profile, browser, services_.chooserFolder, *this);
  PrintService* printing = services_.printing;
  // Every frame's print() reaches the print service; the engine's own print request and the context
  // menu's Print print the page as it stands, once the engine's call has returned.
  if (printing) printing->Equip(page, browser);
  if (DesktopNotifications* notifications = services_.notifications) notifications->Equip(page, browser);
  QObject::connect(
      view, &QWebEngineView::printRequested, printing,
      [printing, view] {
        if (view->Browser()) printing->PrintLivePage(view->Browser());
      },
      Qt::QueuedConnection);
  QObject::connect(
      view, &BrowserView::PrintKeyPressed, printing,
      [printing, view] {
        if (view->Browser()) printing->PrintShownPdf(view->Browser());
      },
      Qt::QueuedConnection);
  view->SetBrowser(browser.get());
  view->setPage(page);
  return page;
}

void BrowserImpl::Attach(BrowserView* view, BrowserPage* page, PopupWindow* popupWindow) {
  view_ = view;
  viewPart_ = view;
  page_ = page;
  pagePart_ = page;
  if (popupWindow) {
    closePopupWindow_ = [window = QPointer<PopupWindow>(popupWindow)] {
      if (window) window->CloseForGood();
    };
  }
  viewHandle_ = AdoptWidget(view);
  CefRefPtr<BrowserImpl> self(this);
  QObject::connect(view, &QObject::destroyed, [self] { self->OnViewDestroyed(); });
}

CefRefPtr<BrowserImpl> BrowserFactory::CreatePopup(CefRefPtr<CefClient> client, const CefWindowInfo& info,
                                                   QWidget* opener) {
  CefRefPtr<BrowserImpl> browser(new BrowserImpl(client, true));
  auto* window = new PopupWindow(browser.get());
  auto* layout = new QVBoxLayout(window);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* view = new BrowserView(window);
  layout->addWidget(view);
  BrowserPage* page = MakePage(browser, view);
  browser->Attach(view, page, window);

  QScreen* screen = opener ? opener->screen() : QGuiApplication::primaryScreen();
  const QSize fallback = opener ? opener->window()->size() : QSize(1024, 768);
  const QRect geometry = PopupGeometry(info, fallback, screen ? screen->availableGeometry() : QRect());
  // A popup wears its opener's caption; class and icon are the application's.
  if (opener) window->setWindowTitle(opener->window()->windowTitle());
  window->resize(geometry.size());
  if (geometry.left() != CW_USEDEFAULT) window->move(geometry.topLeft());
  window->show();
  AnnounceCreated(browser);
  return browser;
}

CefRefPtr<BrowserImpl> BrowserFactory::CreateChild(CefRefPtr<CefClient> client, QWidget* parent,
                                                   const QRect& bounds, const QUrl& url) {
  // The view joins its parent at once: a top-level window that gains it only
  // after being shown has to re-create its native window. The client still
  // hears of the browser only after this call has returned.
  CefRefPtr<BrowserImpl> browser(new BrowserImpl(client, false));
  auto* view = new BrowserView(parent);
  BrowserPage* page = MakePage(browser, view);
  browser->Attach(view, page, nullptr);
  view->setGeometry(bounds);
  view->show();
  page->load(url);
  AnnounceCreated(browser);
  return browser;
}

}  // namespace engine
