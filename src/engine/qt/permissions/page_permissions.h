// What a page gets of the features it asks the person for.
#pragma once

#include <QUrl>
#include <QWebEnginePage>
#include <functional>

#include "engine/qt/permissions/permission_host.h"

namespace engine {

// Answers |page|'s request for |feature| without a prompt: geolocation as the client's geolocation handler
// decides, notifications as its permission handler decides (|host|'s client), nothing else.
void AnswerFeatureRequest(QWebEnginePage* page, CefRefPtr<PermissionHost> host, const QUrl& origin,
                          QWebEnginePage::Feature feature);

// Whether |page| may start sound without a click first while it shows |url|, as |host|'s client's
// permission handler decides; otherwise Chromium's rule.
void DecideAutoplay(QWebEnginePage* page, CefRefPtr<PermissionHost> host, const QUrl& url);

}  // namespace engine
