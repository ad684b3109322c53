// Permission and quota requests, answered through the handlers' callbacks.
#pragma once

#include <QWebEnginePage>
#include <QWebEngineQuotaRequest>

#include "engine/qt/browser_impl.h"

namespace engine {

void AnswerQuotaRequest(CefRefPtr<BrowserImpl> browser, QWebEngineQuotaRequest request);
void AnswerGeolocationRequest(CefRefPtr<BrowserImpl> browser, QWebEnginePage* page, const QUrl& origin);

}  // namespace engine
