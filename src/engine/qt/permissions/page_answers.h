// Permission and quota requests, answered through the handlers' callbacks.
#pragma once

#include <QWebEnginePage>
#include <QPointer>
#include <QWebEngineQuotaRequest>
#include <functional>

#include "engine/qt/browser/browser_impl.h"

namespace engine {

// A page's request answered once: by its handler's callback, or "no" when the callback goes unanswered.
class PageAnswerOnce {
 public:
  using Apply = std::function<void(QWebEnginePage* page, bool allowed)>;
  PageAnswerOnce(QWebEnginePage* page, Apply apply) : page_(page), apply_(std::move(apply)) {}
  ~PageAnswerOnce() { Answer(false); }
  PageAnswerOnce(const PageAnswerOnce&) = delete;
  PageAnswerOnce& operator=(const PageAnswerOnce&) = delete;
  void Answer(bool allowed) {
    if (answered_ || !page_) return;
    answered_ = true;
    apply_(page_, allowed);
  }

 private:
  QPointer<QWebEnginePage> page_;
  Apply apply_;
  bool answered_ = false;
};

// Grants or refuses |feature| to |origin| on the page the answer is for.
PageAnswerOnce::Apply FeatureAnswer(const QUrl& origin, QWebEnginePage::Feature feature);

void AnswerQuotaRequest(CefRefPtr<BrowserImpl> browser, QWebEngineQuotaRequest request);
void AnswerGeolocationRequest(CefRefPtr<BrowserImpl> browser, QWebEnginePage* page, const QUrl& origin);

}  // namespace engine
