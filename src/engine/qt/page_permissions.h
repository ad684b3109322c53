// What a page gets of the features it asks the person for.
#pragma once

#include <QUrl>
#include <QWebEnginePage>

namespace engine {

class BrowserPage;

// Answers |page|'s request for |feature| at once, without a prompt: geolocation as the client's handler
// decides, notifications for the merchant service's own pages, nothing else.
void AnswerFeatureRequest(BrowserPage* page, const QUrl& origin, QWebEnginePage::Feature feature);

}  // namespace engine
