#include "engine/qt/browser_impl.h"

#include <QTimer>

#include "engine/cef_life_span_handler.h"
#include "engine/cef_task.h"
#include "engine/qt/browser_page.h"
#include "engine/qt/browser_view.h"
#include "engine/qt/main_frame.h"
#include "engine/qt/popup_window.h"
#include "platform/qt/platform_window.h"
#include "platform/win_api.h"

namespace engine {

namespace {
int NextBrowserId() {
  static int next = 0;
  return ++next;
}
}  // namespace

BrowserImpl::BrowserImpl(CefRefPtr<CefClient> client, bool popup)
    : client_(std::move(client)), id_(NextBrowserId()), popup_(popup) {}

void BrowserImpl::Attach(BrowserView* view, BrowserPage* page, PopupWindow* popupWindow) {
  view_ = view;
  page_ = page;
  popupWindow_ = popupWindow;
  viewHandle_ = AdoptWidget(view);
  CefRefPtr<BrowserImpl> self(this);
  QObject::connect(view, &QObject::destroyed, [self] { self->OnViewDestroyed(); });
}

BrowserPage* BrowserImpl::Page() const { return static_cast<BrowserPage*>(page_.data()); }

BrowserView* BrowserImpl::View() const { return static_cast<BrowserView*>(view_.data()); }

QUrl BrowserImpl::CurrentUrl() const {
  if (urlOverride_) return *urlOverride_;
  return page_ ? page_->url() : QUrl();
}

CefRefPtr<CefFrame> BrowserImpl::GetMainFrame() {
  if (closed_ || !page_) return nullptr;
  return new MainFrame(this);
}

void BrowserImpl::CloseBrowser(bool forceClose) {
  if (closed_) return;
  if (forceClose || !page_) {
    CloseTopLevelWindow();
    return;
  }
  // The page's unload handling runs first; windowCloseRequested follows if it lets go.
  page_->triggerAction(QWebEnginePage::RequestClose);
}

void BrowserImpl::OnCloseRequested() {
  if (closed_) return;
  CefRefPtr<BrowserImpl> self(this);
  CefRefPtr<CefLifeSpanHandler> handler = HandlerOf(&CefClient::GetLifeSpanHandler);
  if (handler && handler->DoClose(self)) return;
  CloseTopLevelWindow();
}

void BrowserImpl::CloseTopLevelWindow() {
  if (popupWindow_) {
    popupWindow_->CloseForGood();
    return;
  }
  if (!view_) return;
  if (HWND topLevel = HandleOf(view_->window())) SendMessageW(topLevel, WM_CLOSE, 0, 0);
}

void BrowserImpl::OnViewDestroyed() {
  if (closed_) return;
  closed_ = true;
  CefRefPtr<BrowserImpl> self(this);
  CefRefPtr<CefLifeSpanHandler> handler = HandlerOf(&CefClient::GetLifeSpanHandler);
  if (handler && announced_) handler->OnBeforeClose(self);
  if (page_) page_->deleteLater();
}

void BrowserImpl::SetFocus(bool focus) {
  if (!view_ || !focus) return;
  view_->activateWindow();
  view_->setFocus(Qt::OtherFocusReason);
}

HWND BrowserImpl::GetWindowHandle() { return IsWindow(viewHandle_) ? viewHandle_ : nullptr; }

void AnnounceCreated(CefRefPtr<BrowserImpl> browser) {
  CefPostTask(TID_UI, CefCreateClosureTask([browser] {
                if (browser->IsClosed()) return;
                browser->MarkAnnounced();
                if (CefRefPtr<CefLifeSpanHandler> handler = browser->HandlerOf(&CefClient::GetLifeSpanHandler))
                  handler->OnAfterCreated(browser.get());
              }));
}

}  // namespace engine
