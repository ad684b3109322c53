#include "engine/qt/permissions/page_answers.h"

#include "engine/cef_geolocation_handler.h"
#include "engine/cef_request_handler.h"
#include "engine/qt/browser/main_frame.h"

namespace engine {

namespace {

// Each callback answers once; an unanswered request is refused when the callback goes.
class QuotaCallback : public CefQuotaCallback {
 public:
  explicit QuotaCallback(QWebEngineQuotaRequest request) : request_(std::move(request)) {}
  ~QuotaCallback() override { Answer(false); }
  void Continue(bool allow) override { Answer(allow); }
  void Cancel() override { Answer(false); }

 private:
  void Answer(bool allow) {
    if (answered_) return;
    answered_ = true;
    if (allow)
      request_.accept();
    else
      request_.reject();
  }
  QWebEngineQuotaRequest request_;
  bool answered_ = false;
  IMPLEMENT_REFCOUNTING(QuotaCallback);
};

class GeolocationCallback : public CefGeolocationCallback {
 public:
  GeolocationCallback(QWebEnginePage* page, const QUrl& origin)
      : once_(page, FeatureAnswer(origin, QWebEnginePage::Geolocation)) {}
  void Continue(bool allow) override { once_.Answer(allow); }

 private:
  PageAnswerOnce once_;
  IMPLEMENT_REFCOUNTING(GeolocationCallback);
};

int NextGeolocationRequestId() {
  static int next = 0;
  return ++next;
}

}  // namespace

PageAnswerOnce::Apply FeatureAnswer(const QUrl& origin, QWebEnginePage::Feature feature) {
  return [origin, feature](QWebEnginePage* page, bool allowed) {
    page->setFeaturePermission(origin, feature,
                               allowed ? QWebEnginePage::PermissionGrantedByUser : QWebEnginePage::PermissionDeniedByUser);
  };
}

void AnswerQuotaRequest(CefRefPtr<BrowserImpl> browser, QWebEngineQuotaRequest request) {
  CefRefPtr<CefRequestHandler> handler = browser->HandlerOf(&CefClient::GetRequestHandler);
  const CefString origin = FromQString(request.origin().toString());
  const int64_t size = request.requestedSize();
  CefRefPtr<CefQuotaCallback> callback(new QuotaCallback(std::move(request)));
  if (!handler || !handler->OnQuotaRequest(browser.get(), origin, size, callback)) callback->Cancel();
}

void AnswerGeolocationRequest(CefRefPtr<BrowserImpl> browser, QWebEnginePage* page, const QUrl& origin) {
  CefRefPtr<CefGeolocationHandler> handler = browser->HandlerOf(&CefClient::GetGeolocationHandler);
  CefRefPtr<CefGeolocationCallback> callback(new GeolocationCallback(page, origin));
  if (!handler || !handler->OnRequestGeolocationPermission(browser.get(), FromQString(origin.toString()),
                                                           NextGeolocationRequestId(), callback))
    callback->Continue(false);
}

}  // namespace engine
