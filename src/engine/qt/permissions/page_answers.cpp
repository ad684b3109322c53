#include "engine/qt/permissions/page_answers.h"

#include "engine/cef_geolocation_handler.h"
#include "engine/cef_request_handler.h"
#include "engine/core/qt_strings.h"

namespace engine {

namespace {

class QuotaCallback : public CefQuotaCallback {
 public:
  explicit QuotaCallback(QWebEngineQuotaRequest request)
      : reply_("the storage quota request", false, [request = std::move(request)](bool allow) mutable {
          if (allow)
            request.accept();
          else
            request.reject();
        }) {}
  void Continue(bool allow) override { reply_.Give(allow); }
  void Cancel() override { reply_.Give(false); }

 private:
  OnceReply<bool> reply_;
  IMPLEMENT_REFCOUNTING(QuotaCallback);
};

class GeolocationCallback : public CefGeolocationCallback {
 public:
  GeolocationCallback(QWebEnginePage* page, const QUrl& origin)
      : reply_(PageReply("the location request", page, FeatureAnswer(origin, QWebEnginePage::Geolocation))) {}
  void Continue(bool allow) override { reply_->Give(allow); }

 private:
  std::unique_ptr<OnceReply<bool>> reply_;
  IMPLEMENT_REFCOUNTING(GeolocationCallback);
};

// Ids start at 1 and are shared by all browsers. The counter is a plain static without a lock, so
// calls have to come from one thread.
int NextGeolocationRequestId() {
  static int next = 0;
  return ++next;
}

}  // namespace

std::unique_ptr<OnceReply<bool>> PageReply(const char* what, QWebEnginePage* page, PageAnswer apply) {
  return std::make_unique<OnceReply<bool>>(what, false, [page = QPointer<QWebEnginePage>(page), apply](bool allowed) {
    if (page) apply(page, allowed);
  });
}

PageAnswer FeatureAnswer(const QUrl& origin, QWebEnginePage::Feature feature) {
  // The origin is captured by value: the answer may come long after the caller's reference is
  // gone.
  return [origin, feature](QWebEnginePage* page, bool allowed) {
    page->setFeaturePermission(origin, feature,
                               allowed ? QWebEnginePage::PermissionGrantedByUser : QWebEnginePage::PermissionDeniedByUser);
  };
}

void AnswerQuotaRequest(CefRefPtr<PermissionHost> host, QWebEngineQuotaRequest request) {
  CefRefPtr<CefRequestHandler> handler = host->RequestHandler();
  const CefString origin = FromQString(request.origin().toString());
  const int64_t size = request.requestedSize();
  CefRefPtr<CefQuotaCallback> callback(new QuotaCallback(std::move(request)));
  if (!handler || !handler->OnQuotaRequest(host->ClientBrowser(), origin, size, callback)) callback->Cancel();
}

void AnswerGeolocationRequest(CefRefPtr<PermissionHost> host, QWebEnginePage* page, const QUrl& origin) {
  CefRefPtr<CefGeolocationHandler> handler = host->GeolocationHandler();
  CefRefPtr<CefGeolocationCallback> callback(new GeolocationCallback(page, origin));
  if (!handler || !handler->OnRequestGeolocationPermission(host->ClientBrowser(), FromQString(origin.toString()),
                                                           NextGeolocationRequestId(), callback))
    callback->Continue(false);
}

}  // namespace engine
