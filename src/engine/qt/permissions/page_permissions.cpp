#include "engine/qt/permissions/page_permissions.h"

#include <QWebEngineSettings>

#include "engine/cef_permission_handler.h"
#include "engine/core/qt_strings.h"
#include "engine/qt/permissions/page_answers.h"

namespace engine {

namespace {

using Feature = QWebEnginePage::Feature;
using Decide = void (*)(QWebEnginePage* page, CefRefPtr<PermissionHost> host, const QUrl& origin, Feature feature);

// The client's answer to one request, applied when it comes.
class PromptAnswer : public CefPermissionPromptCallback {
 public:
  PromptAnswer(QWebEnginePage* page, PageAnswer apply) : reply_(PageReply("the permission prompt", page, std::move(apply))) {}
  void Continue(cef_permission_request_result_t result) override { reply_->Give(result == CEF_PERMISSION_RESULT_ACCEPT); }

 private:
  std::unique_ptr<OnceReply<bool>> reply_;
  IMPLEMENT_REFCOUNTING(PromptAnswer);
};

// Counts prompts from 1 across all browsers, separately from the geolocation ids. It takes no
// lock, so prompts have to be raised from one thread.
uint64_t NextPromptId() {
  static uint64_t next = 0;
  return ++next;
}

// Asks the client's permission handler; without one, or when it leaves the question, the answer is no.
void AskTheClient(QWebEnginePage* page, CefRefPtr<PermissionHost> host, const QUrl& origin, uint32_t permissions,
                  PageAnswer apply) {
  CefRefPtr<CefPermissionHandler> handler = host->PermissionHandler();
  CefRefPtr<CefPermissionPromptCallback> answer(new PromptAnswer(page, std::move(apply)));
  if (!handler || !handler->OnShowPermissionPrompt(host->ClientBrowser(), NextPromptId(),
                                                   FromQString(origin.toString()), permissions, answer))
    answer->Continue(CEF_PERMISSION_RESULT_DENY);
}

void Geolocation(QWebEnginePage* page, CefRefPtr<PermissionHost> host, const QUrl& origin, Feature) {
  AnswerGeolocationRequest(host, page, origin);
}

void Notifications(QWebEnginePage* page, CefRefPtr<PermissionHost> host, const QUrl& origin, Feature feature) {
  AskTheClient(page, host, origin, CEF_PERMISSION_TYPE_NOTIFICATIONS, FeatureAnswer(origin, feature));
}

// Rows share one signature, so each function gets the feature even where, as for geolocation, it
// does not need it. Adding a feature means adding a row; without one it falls to the denial in
// AnswerFeatureRequest.
const struct {
  Feature feature;
  Decide decide;
} kTable[] = {
    {QWebEnginePage::Geolocation, Geolocation},
    {QWebEnginePage::Notifications, Notifications},
};

}  // namespace

void AnswerFeatureRequest(QWebEnginePage* page, CefRefPtr<PermissionHost> host, const QUrl& origin, Feature feature) {
  for (const auto& row : kTable) {
    if (row.feature == feature) return row.decide(page, host, origin, feature);
  }
  // Camera, microphone, screen capture, pointer lock and the rest: never handed to pages.
  page->setFeaturePermission(origin, feature, QWebEnginePage::PermissionDeniedByUser);
}

void DecideAutoplay(QWebEnginePage* page, CefRefPtr<PermissionHost> host, const QUrl& url) {
  AskTheClient(page, host, url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment),
               CEF_PERMISSION_TYPE_AUTOPLAY, [](QWebEnginePage* asking, bool allowed) {
                 asking->settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, !allowed);
               });
}

}  // namespace engine
