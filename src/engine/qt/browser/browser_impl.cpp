#include "engine/qt/browser/browser_impl.h"

#include <QApplication>

#include "engine/cef_context_menu_handler.h"
#include "engine/cef_dialog_handler.h"
#include "engine/cef_download_handler.h"
#include "engine/cef_geolocation_handler.h"
#include "engine/cef_jsdialog_handler.h"
#include "engine/cef_life_span_handler.h"
#include "engine/cef_permission_handler.h"
#include "engine/cef_request_handler.h"
#include "engine/cef_task.h"
#include "engine/qt/browser/browser_page.h"
#include "engine/qt/browser/browser_view.h"
#include "engine/qt/dialogs/question_queue.h"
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

QUrl BrowserImpl::CurrentUrl() const {
  if (urlOverride_) return *urlOverride_;
  return page_ ? page_->url() : QUrl();
}

void BrowserImpl::Reload() {
  if (!IsClosed() && page_) page_->load(page_->url());
}

CefRefPtr<CefFrame> BrowserImpl::GetMainFrame() {
  if (IsClosed() || !page_) return nullptr;
  return MainFrameOf(this);
}

void BrowserImpl::CloseBrowser(bool forceClose) {
  if (IsClosed()) return;
  if (forceClose || !page_) {
    CloseTopLevelWindow();
    return;
  }
  // The page's unload handling runs first; windowCloseRequested follows if it lets go.
  page_->triggerAction(QWebEnginePage::RequestClose);
}

void BrowserImpl::OnCloseRequested() {
  // Closed already, or the question for this browser is on screen already.
  if (life_ == Life::Closed || life_ == Life::AskingToClose) return;
  // Never a question on top of this browser's own dialog: it waits its turn.
  if (modalDepth_ > 0) {
    life_ = Life::CloseWaiting;
    return;
  }
  CefRefPtr<BrowserImpl> self(this);
  // Nor on top of another window's: the question goes in turn with this window's others, asked once the
  // screen is free. A window that goes meanwhile has nothing left to ask.
  if (QApplication::activeModalWidget()) {
    QuestionQueue::Ask(self, {[self] { self->OnCloseRequested(); }, [] {}});
    return;
  }
  CefRefPtr<CefLifeSpanHandler> handler = HandlerOf(&CefClient::GetLifeSpanHandler);
  life_ = Life::AskingToClose;
  const bool handled = handler && handler->DoClose(self);
  // The window may have gone under the question.
  if (life_ == Life::AskingToClose) life_ = Life::Open;
  if (!handled) CloseTopLevelWindow();
}

QWidget* BrowserImpl::QuestionParent() { return IsClosed() ? nullptr : view_.data(); }

QWidget* BrowserImpl::NotifyingWindow() { return IsClosed() || !view_ ? nullptr : view_->window(); }

CefRefPtr<CefJSDialogHandler> BrowserImpl::JSDialogHandler() { return HandlerOf(&CefClient::GetJSDialogHandler); }
CefRefPtr<CefDialogHandler> BrowserImpl::FileDialogHandler() { return HandlerOf(&CefClient::GetDialogHandler); }
CefRefPtr<CefRequestHandler> BrowserImpl::RequestHandler() { return HandlerOf(&CefClient::GetRequestHandler); }
CefRefPtr<CefPermissionHandler> BrowserImpl::PermissionHandler() {
  return HandlerOf(&CefClient::GetPermissionHandler);
}
CefRefPtr<CefGeolocationHandler> BrowserImpl::GeolocationHandler() {
  return HandlerOf(&CefClient::GetGeolocationHandler);
}
CefRefPtr<CefDownloadHandler> BrowserImpl::DownloadHandler() { return HandlerOf(&CefClient::GetDownloadHandler); }
CefRefPtr<CefPrintPolicyHandler> BrowserImpl::PrintPolicyHandler() {
  return HandlerOf(&CefClient::GetPrintPolicyHandler);
}
CefRefPtr<CefContextMenuHandler> BrowserImpl::ContextMenuHandler() {
  return HandlerOf(&CefClient::GetContextMenuHandler);
}

QWebEngineView* BrowserImpl::PrintedView() { return IsClosed() ? nullptr : View(); }

void BrowserImpl::HoldPageFor(QObject* holder) {
  if (BrowserPage* page = Page()) page->HoldFor(holder);
}

CefRefPtr<PrintHost> BrowserImpl::NewestOpened() {
  BrowserPage* page = Page();
  BrowserPage* opened = page ? page->NewestPopup() : nullptr;
  return opened ? opened->Browser() : nullptr;
}

void BrowserImpl::EndModal() {
  if (--modalDepth_ > 0) return;
  // A page whose window went while its dialog ran goes now.
  if (life_ == Life::Closed && page_) page_->deleteLater();
  if (life_ == Life::CloseWaiting) {
    life_ = Life::Open;
    // Asked once the dialog's own call has unwound.
    CefRefPtr<BrowserImpl> self(this);
    CefPostTask(TID_UI, CefCreateClosureTask([self] { self->OnCloseRequested(); }));
  }
}

void BrowserImpl::CloseTopLevelWindow() {
  if (closePopupWindow_) {
    closePopupWindow_();
    return;
  }
  if (!view_) return;
  if (HWND topLevel = HandleOf(view_->window())) SendMessageW(topLevel, WM_CLOSE, 0, 0);
}

void BrowserImpl::OnViewDestroyed() {
  if (life_ == Life::Closed) return;
  life_ = Life::Closed;
  CefRefPtr<BrowserImpl> self(this);
  CefRefPtr<CefLifeSpanHandler> handler = HandlerOf(&CefClient::GetLifeSpanHandler);
  if (handler && announced_) handler->OnBeforeClose(self);
  // A page still inside one of its dialogs goes once the dialog has returned.
  if (page_ && modalDepth_ == 0) page_->deleteLater();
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
