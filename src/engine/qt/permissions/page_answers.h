// Permission and quota requests, answered through the handlers' callbacks.
#pragma once

#include <QWebEnginePage>
#include <QPointer>
#include <QWebEngineQuotaRequest>
#include <functional>
#include <memory>

#include "engine/qt/permissions/permission_host.h"
#include "engine/qt/callbacks/once_reply.h"

namespace engine {

// Applies a yes or no to the page a request came from.
using PageAnswer = std::function<void(QWebEnginePage* page, bool allowed)>;

// The reply a request's callback keeps: applied once to |page| if it is still there, and no when the
// callback goes unanswered.
std::unique_ptr<OnceReply<bool>> PageReply(const char* what, QWebEnginePage* page, PageAnswer apply);

// Grants or refuses |feature| to |origin| on the page the answer is for.
PageAnswer FeatureAnswer(const QUrl& origin, QWebEnginePage::Feature feature);

void AnswerQuotaRequest(CefRefPtr<PermissionHost> host, QWebEngineQuotaRequest request);
void AnswerGeolocationRequest(CefRefPtr<PermissionHost> host, QWebEnginePage* page, const QUrl& origin);

}  // namespace engine
