#include "engine/qt/browser/browser_page.h"

#include <QAuthenticator>
#include <QDesktopServices>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineHistory>
#include <QWebEngineSettings>

#include "engine/cef_display_handler.h"
#include "engine/cef_life_span_handler.h"
#include "engine/cef_load_handler.h"
#include "engine/cef_request_handler.h"
#include "engine/core/qt_strings.h"
#include "engine/qt/browser/browser_view.h"
#include "engine/qt/dialogs/js_dialogs.h"
#include "engine/qt/dialogs/sign_in.h"
#include "engine/qt/permissions/page_answers.h"
#include "engine/qt/permissions/page_permissions.h"

namespace engine {

namespace {

class NavigationRequest : public CefRequest {
 public:
  explicit NavigationRequest(const QUrl& url) : url_(url) {}
  CefString GetURL() override { return FromQString(url_.toString(QUrl::FullyEncoded)); }

 private:
  QUrl url_;
  IMPLEMENT_REFCOUNTING(NavigationRequest);
};

}  // namespace

bool EngineLoadsScheme(const QString& scheme) {
  static const QStringList kLoadable = {"http", "https", "file", "data", "about", "blob", "view-source",
                                        "qrc", "javascript", "ws", "wss", "filesystem", "chrome",
                                        "devtools"};
  return kLoadable.contains(scheme.toLower());
}

BrowserPage::BrowserPage(QWebEngineProfile* profile, CefRefPtr<BrowserImpl> browser, ChooserFolder& chooserFolder,
                         PopupMaker& popups)
    : QWebEnginePage(profile), browser_(std::move(browser)), chooserFolder_(chooserFolder), popups_(popups) {
  popupGuard_.Equip(*this);
  connect(this, &QWebEnginePage::loadingChanged, this, &BrowserPage::OnLoadingChanged);
  connect(this, &QWebEnginePage::newWindowRequested, this, &BrowserPage::OnNewWindowRequested);
  connect(this, &QWebEnginePage::fullScreenRequested, this, [this](QWebEngineFullScreenRequest request) {
    BrowserView* view = browser_->View();
    if (!view) return request.reject();
    request.accept();
    view->SetFullScreen(request.toggleOn());
  });
  connect(this, &QWebEnginePage::authenticationRequired, this,
          [this](const QUrl& url, QAuthenticator* authenticator) {
            AnswerSignIn(browser_, url, authenticator, false, url.host());
          });
  connect(this, &QWebEnginePage::proxyAuthenticationRequired, this,
          [this](const QUrl& url, QAuthenticator* authenticator, const QString& proxyHost) {
            AnswerSignIn(browser_, url, authenticator, true, proxyHost);
          });
  connect(this, &QWebEnginePage::featurePermissionRequested, this, &BrowserPage::OnFeaturePermissionRequested);
  connect(this, &QWebEnginePage::renderProcessTerminated, this, &BrowserPage::OnRenderProcessTerminated);
  // The exit question opens once the engine's own task has returned, so that pages keep running under it.
  connect(this, &QWebEnginePage::windowCloseRequested, this, [this] { browser_->OnCloseRequested(); },
          Qt::QueuedConnection);
  connect(this, &QWebEnginePage::titleChanged, this, [this](const QString& title) {
    if (CefRefPtr<CefDisplayHandler> handler = browser_->HandlerOf(&CefClient::GetDisplayHandler))
      handler->OnTitleChange(browser_.get(), FromQString(title));
  });
  connect(this, &QWebEnginePage::urlChanged, this, [this](const QUrl& url) {
    if (CefRefPtr<CefDisplayHandler> handler = browser_->HandlerOf(&CefClient::GetDisplayHandler))
      handler->OnAddressChange(browser_.get(), browser_->GetMainFrame(), FromQString(url.toString()));
  });
  connect(this, &QWebEnginePage::quotaRequested, this, [this](QWebEngineQuotaRequest request) {
    AnswerQuotaRequest(browser_, request);
  });
}

namespace {

// The page's window.open features; Chromium leaves an unset value at 0.
CefPopupFeatures FeaturesOf(const QRect& requested) {
  CefPopupFeatures features;
  if (requested.x() != 0 || requested.y() != 0) {
    features.x = requested.x();
    features.y = requested.y();
    features.xSet = features.ySet = 1;
  }
  if (requested.width() > 0) {
    features.width = requested.width();
    features.widthSet = 1;
  }
  if (requested.height() > 0) {
    features.height = requested.height();
    features.heightSet = 1;
  }
  return features;
}

}  // namespace

void BrowserPage::OnNewWindowRequested(QWebEngineNewWindowRequest& request) {
  // A window for a link the desktop handles would stay empty: hand it over from here instead.
  const QUrl target = request.requestedUrl();
  if (!target.isEmpty() && !EngineLoadsScheme(target.scheme())) {
    OfferToDesktop(target);
    return;
  }
  // Refused as Chromium refuses it; the page's window.open returns a closed window.
  if (!popupGuard_.Allows(request.isUserInitiated())) return;
  CefRefPtr<CefClient> client = browser_->Client();  // the handler may give the popup another
  CefRefPtr<CefLifeSpanHandler> handler = browser_->HandlerOf(&CefClient::GetLifeSpanHandler);
  const CefPopupFeatures features = FeaturesOf(request.requestedGeometry());
  CefWindowInfo windowInfo;
  windowInfo.SetAsPopup(nullptr);
  if (features.xSet) windowInfo.x = features.x;
  if (features.ySet) windowInfo.y = features.y;
  if (features.widthSet) windowInfo.width = features.width;
  if (features.heightSet) windowInfo.height = features.height;
  CefBrowserSettings settings;
  bool noJavascriptAccess = false;
  // The engine does not tell the target frame's name.
  if (handler && handler->OnBeforePopup(browser_.get(), browser_->GetMainFrame(),
                                        FromQString(request.requestedUrl().toString(QUrl::FullyEncoded)), CefString(),
                                        features, windowInfo, client, settings, &noJavascriptAccess))
    return;
  if (CefRefPtr<BrowserImpl> popup = popups_.CreatePopup(client, windowInfo, browser_->View())) {
    popup->Page()->Adopt(request);
    newestPopup_ = popup->Page();
  }
}

// The engine gives a window a page's script opened no web preferences of its own until the window's first
// address loads, and crashes at its first paint if the script has written into it before then. A page that has
// started once keeps the preferences it was given and hands them on to the window it adopts when its settings
// are next applied. The start joins the opener's renderer, so it costs no process launch.
void BrowserPage::Adopt(QWebEngineNewWindowRequest& request) {
  runJavaScript(QString());  // starts the page without loading anything
  request.openIn(this);
  settings()->resetAttribute(QWebEngineSettings::JavascriptEnabled);  // set on the profile: only re-applies
}

void BrowserPage::HoldFor(QObject* holder) {
  holder_ = holder;
  connect(holder, &QObject::destroyed, this, [this] {
    if (deleteAsked_) deleteLater();
  });
}

bool BrowserPage::event(QEvent* event) {
  if (event->type() == QEvent::DeferredDelete && holder_) {
    deleteAsked_ = true;
    return true;
  }
  return QWebEnginePage::event(event);
}

QStringList BrowserPage::chooseFiles(FileSelectionMode mode, const QStringList& oldFiles,
                                     const QStringList& acceptedMimeTypes) {
  return ChooseFiles(browser_, chooserFolder_, mode, oldFiles, acceptedMimeTypes);
}

void BrowserPage::javaScriptAlert(const QUrl& origin, const QString& msg) { PageAlert(browser_, origin, msg); }

bool BrowserPage::javaScriptConfirm(const QUrl& origin, const QString& msg) {
  return PageConfirm(browser_, origin, msg);
}

bool BrowserPage::javaScriptPrompt(const QUrl& origin, const QString& msg, const QString& defaultValue,
                                   QString* result) {
  return PagePrompt(browser_, origin, msg, defaultValue, result);
}

void BrowserPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int lineNumber,
                                           const QString& sourceId) {
  if (popupGuard_.TakeMessage(message)) return;
  if (CefRefPtr<CefDisplayHandler> handler = browser_->HandlerOf(&CefClient::GetDisplayHandler))
    handler->OnConsoleMessage(browser_.get(), FromQString(message), FromQString(sourceId), lineNumber);
}

bool BrowserPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
  CefRefPtr<CefRequestHandler> handler = browser_->HandlerOf(&CefClient::GetRequestHandler);

  if (!EngineLoadsScheme(url.scheme())) {
    OfferToDesktop(url);
    if (isMainFrame) ReportUnknownScheme(url);
    return false;
  }

  if (handler) {
    CefRefPtr<CefRequest> request(new NavigationRequest(url));
    if (handler->OnBeforeBrowse(browser_.get(), browser_->GetMainFrame(), request, type == NavigationTypeRedirect))
      return false;
  }
  if (isMainFrame) DecideAutoplay(this, browser_, url);
  return true;
}

void BrowserPage::OfferToDesktop(const QUrl& url) {
  CefRefPtr<CefRequestHandler> handler = browser_->HandlerOf(&CefClient::GetRequestHandler);
  bool allowOsExecution = false;
  if (handler) handler->OnProtocolExecution(browser_.get(), FromQString(url.toString()), allowOsExecution);
  // A page cannot start the desktop's programs over and over without the person.
  if (allowOsExecution && browser_->MayHandOver()) QDesktopServices::openUrl(url);
}

void BrowserPage::ReportUnknownScheme(const QUrl& url) {
  CefRefPtr<CefLoadHandler> handler = browser_->HandlerOf(&CefClient::GetLoadHandler);
  if (!handler) return;
  // During the report the frame reads the URL it tried to reach.
  browser_->SetUrlOverride(url);
  handler->OnLoadError(browser_.get(), browser_->GetMainFrame(), ERR_UNKNOWN_URL_SCHEME,
                       "net::ERR_UNKNOWN_URL_SCHEME", FromQString(url.toString(QUrl::FullyEncoded)));
  browser_->SetUrlOverride(std::nullopt);
}

void BrowserPage::OnLoadingChanged(const QWebEngineLoadingInfo& info) {
  // Sound without a click was decided for the address a navigation asked for, ahead of its scripts; once
  // the load has ended, the page that stands (the asked-for one, or the old one where the navigation
  // became a download or failed) has its own host's rule.
  if (info.status() != QWebEngineLoadingInfo::LoadStartedStatus) DecideAutoplay(this, browser_, url());
  CefRefPtr<CefLoadHandler> handler = browser_->HandlerOf(&CefClient::GetLoadHandler);
  if (!handler) return;
  const auto stateChanged = [&](bool isLoading) {
    handler->OnLoadingStateChange(browser_.get(), isLoading, history()->canGoBack(), history()->canGoForward());
  };
  switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
      stateChanged(true);
      handler->OnLoadStart(browser_.get(), browser_->GetMainFrame());
      break;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
      // The engine tells a status only when it is an error; a page that loaded had a success status.
      handler->OnLoadEnd(browser_.get(), browser_->GetMainFrame(), 200);
      stateChanged(false);
      break;
    case QWebEngineLoadingInfo::LoadFailedStatus:
      // An HTTP error status is a page that loaded, with that status.
      if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain) {
        handler->OnLoadEnd(browser_.get(), browser_->GetMainFrame(), info.errorCode());
        stateChanged(false);
        break;
      }
      // Code 0 is no network error at all (Qt reports it when a replacement document cuts a load short).
      if (info.errorCode() != 0) {
        handler->OnLoadError(browser_.get(), browser_->GetMainFrame(), static_cast<cef_errorcode_t>(info.errorCode()),
                             FromQString(info.errorString()), FromQString(info.url().toString(QUrl::FullyEncoded)));
      }
      stateChanged(false);
      break;
    case QWebEngineLoadingInfo::LoadStoppedStatus:
      stateChanged(false);
      break;
  }
}

void BrowserPage::OnFeaturePermissionRequested(const QUrl& origin, Feature feature) {
  AnswerFeatureRequest(this, browser_, origin, feature);
}

void BrowserPage::OnRenderProcessTerminated(RenderProcessTerminationStatus status, int) {
  if (status == NormalTerminationStatus) return;
  CefRefPtr<CefRequestHandler> handler = browser_->HandlerOf(&CefClient::GetRequestHandler);
  if (!handler) return;
  const cef_termination_status_t mapped = status == KilledTerminationStatus   ? TS_PROCESS_WAS_KILLED
                                          : status == CrashedTerminationStatus ? TS_PROCESS_CRASHED
                                                                               : TS_ABNORMAL_TERMINATION;
  handler->OnRenderProcessTerminated(browser_.get(), mapped);
}

}  // namespace engine
