// What a page gets of the features it asks the person for.
#pragma once

#include <QUrl>
#include <QWebEnginePage>
#include <functional>

namespace engine {

class BrowserPage;

// Answers |page|'s request for |feature| without a prompt: geolocation as the client's geolocation handler
// decides, notifications as its permission handler decides, nothing else.
void AnswerFeatureRequest(BrowserPage* page, const QUrl& origin, QWebEnginePage::Feature feature);

// Whether the page |page| begins to load from |url| may start sound without a click first, as the client's
// permission handler decides; otherwise Chromium's rule.
void DecideAutoplay(BrowserPage* page, const QUrl& url);

}  // namespace engine
