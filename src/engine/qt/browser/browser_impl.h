// A browser: the engine's object behind CefBrowser and CefBrowserHost.
#pragma once

#include <QPointer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWidget>
#include <functional>
#include <optional>

#include "engine/cef_browser.h"
#include "engine/cef_client.h"
#include "engine/qt/dialogs/menu_host.h"
#include "engine/qt/dialogs/page_dialog_host.h"
#include "engine/qt/downloads/download_host.h"
#include "engine/qt/notifications/notification_host.h"
#include "engine/qt/permissions/permission_host.h"
#include "engine/qt/printing/print_host.h"

namespace engine {

class BrowserPage;
class BrowserView;
class PopupWindow;

class BrowserImpl : public CefBrowser, public CefBrowserHost, public PageDialogHost,
                    public DownloadHost, public PermissionHost, public NotificationHost, public PrintHost,
                    public MenuHost {
 public:
  BrowserImpl(CefRefPtr<CefClient> client, bool popup);

  // |popupWindow| is null for a browser that lives in a platform window. Done where the parts are made.
  void Attach(BrowserView* view, BrowserPage* page, PopupWindow* popupWindow);
  CefRefPtr<CefClient> Client() const { return client_; }
  // The client's handler of one kind; null when there is none.
  template <class Handler>
  CefRefPtr<Handler> HandlerOf(CefRefPtr<Handler> (CefClient::*getter)()) const {
    return client_ ? (client_.get()->*getter)() : nullptr;
  }
  BrowserPage* Page() const { return page_ ? pagePart_ : nullptr; }
  // The page as the engine's web page, for what any page does (load, run a script).
  QWebEnginePage* WebPage() const override { return page_; }
  BrowserView* View() const { return view_ ? viewPart_ : nullptr; }

  // The page asked to close and its unload handling let it.
  void OnCloseRequested();
  // The browser's window is gone: the browser closes with it.
  void OnViewDestroyed();
  bool IsClosed() const { return life_ == Life::Closed; }
  // The client has been told of this browser; only then is it told of the close.
  void MarkAnnounced() { announced_ = true; }

  // Hand-overs to the desktop: one without a person's input, further ones
  // only after the next click or key in this browser.
  bool MayHandOver() {
    if (handedOverSinceInput_) return false;
    handedOverSinceInput_ = true;
    return true;
  }
  void NoteUserInput() {
    handedOverSinceInput_ = false;
    ++inputs_;
  }
  // Clicks and keys in this browser so far: what a page did since the last one, nobody asked for.
  unsigned InputCount() const override { return inputs_; }

  // While set, the main frame's URL reads this (an attempted navigation).
  void SetUrlOverride(std::optional<QUrl> url) { urlOverride_ = std::move(url); }
  QUrl CurrentUrl() const;

  // CefBrowser
  CefRefPtr<CefBrowserHost> GetHost() override { return this; }
  CefRefPtr<CefFrame> GetMainFrame() override;
  int GetIdentifier() override { return id_; }
  bool IsPopup() override { return popup_; }
  bool IsSame(CefRefPtr<CefBrowser> that) override { return that && that->GetIdentifier() == id_; }
  void Reload() override;

  // CefBrowserHost
  CefRefPtr<CefBrowser> GetBrowser() override { return this; }
  void CloseBrowser(bool forceClose) override;
  void SetFocus(bool focus) override;
  HWND GetWindowHandle() override;
  bool IsWindowRenderingDisabled() override { return false; }
  void NotifyMoveOrResizeStarted() override {}

  // DialogHost
  QWidget* QuestionParent() override;
  bool HasClosed() override { return IsClosed(); }
  void DialogOpened() override { ++modalDepth_; }
  void DialogClosed() override { EndModal(); }

  // NotificationHost
  QWidget* NotifyingWindow() override;

  // HandlerHost, and the handlers of PageDialogHost, DownloadHost and PermissionHost
  CefRefPtr<CefBrowser> ClientBrowser() override { return this; }
  CefRefPtr<CefJSDialogHandler> JSDialogHandler() override;
  CefRefPtr<CefDialogHandler> FileDialogHandler() override;
  CefRefPtr<CefRequestHandler> RequestHandler() override;
  CefRefPtr<CefPermissionHandler> PermissionHandler() override;
  CefRefPtr<CefGeolocationHandler> GeolocationHandler() override;
  CefRefPtr<CefDownloadHandler> DownloadHandler() override;

  // PrintHost
  CefRefPtr<CefPrintPolicyHandler> PrintPolicyHandler() override;
  QWebEngineView* PrintedView() override;
  void HoldPageFor(QObject* holder) override;
  CefRefPtr<PrintHost> NewestOpened() override;

  // MenuHost
  CefRefPtr<CefContextMenuHandler> ContextMenuHandler() override;
  CefRefPtr<CefFrame> MenuFrame() override { return GetMainFrame(); }

 private:
  void CloseTopLevelWindow();
  void EndModal();

  CefRefPtr<CefClient> client_;
  const int id_;
  const bool popup_;
  // The parts, watched as what the toolkit knows them as and kept as what they are.
  QPointer<QWidget> view_;
  BrowserView* viewPart_ = nullptr;
  QPointer<QWebEnginePage> page_;
  BrowserPage* pagePart_ = nullptr;
  std::function<void()> closePopupWindow_;  // empty for a browser in a platform window
  HWND viewHandle_ = nullptr;
  // Where the browser is on its way to closing.
  enum class Life {
    Open,
    AskingToClose,  // the client's question about the close is on screen
    CloseWaiting,   // a close came while one of the browser's own dialogs runs: asked once it returns
    Closed,         // the window has gone; the page follows once no dialog of it runs
  };
  Life life_ = Life::Open;
  int modalDepth_ = 0;  // nested loops (dialogs, menus) running for this browser
  bool announced_ = false;  // the client has been told of the browser
  bool handedOverSinceInput_ = false;
  unsigned inputs_ = 0;
  std::optional<QUrl> urlOverride_;

  IMPLEMENT_REFCOUNTING(BrowserImpl);
};

// The browser's main frame as the client reaches it.
CefRefPtr<CefFrame> MainFrameOf(CefRefPtr<BrowserImpl> browser);

// Calls OnAfterCreated once the current callback has returned.
void AnnounceCreated(CefRefPtr<BrowserImpl> browser);

}  // namespace engine
