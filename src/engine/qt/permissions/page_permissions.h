// What a page gets of the features it asks the person for.
#pragma once

#include <QUrl>
#include <QWebEnginePage>
#include <functional>

#include "engine/qt/browser/browser_impl.h"

namespace engine {

// Answers |page|'s request for |feature| without a prompt: geolocation as the client's geolocation handler
// decides, notifications as its permission handler decides (|browser|'s client), nothing else.
void AnswerFeatureRequest(QWebEnginePage* page, CefRefPtr<BrowserImpl> browser, const QUrl& origin,
                          QWebEnginePage::Feature feature);

// Whether |page| may start sound without a click first while it shows |url|, as |browser|'s client's
// permission handler decides; otherwise Chromium's rule.
void DecideAutoplay(QWebEnginePage* page, CefRefPtr<BrowserImpl> browser, const QUrl& url);

}  // namespace engine
