/*
 * Decides a page's feature requests from a small table that pairs a feature with the function
 * answering it. Geolocation is passed on to the client with the page's own browser, while
 * notifications are settled on the spot by the origin. A feature without a row is denied, so each
 * request ends either in setFeaturePermission here or in the geolocation callback's hands.
 */
#include "engine/qt/page_permissions.h"

#include "engine/qt/browser_page.h"
#include "engine/qt/home_host.h"
#include "engine/qt/page_callbacks.h"

namespace engine {

namespace {

using Feature = QWebEnginePage::Feature;
using Decide = void (*)(BrowserPage* page, const QUrl& origin, Feature feature);

void AskTheClient(BrowserPage* page, const QUrl& origin, Feature) {
  AnswerGeolocationRequest(page->Browser(), page, origin);
}

// Grants by origin alone: where IsHome(origin) holds the page gets the feature, elsewhere it is
// denied, and the client is not asked.
void HomeOnly(BrowserPage* page, const QUrl& origin, Feature feature) {
  page->setFeaturePermission(origin, feature,
                             IsHome(origin) ? QWebEnginePage::PermissionGrantedByUser
                                            : QWebEnginePage::PermissionDeniedByUser);
}

// A feature has to have a row here to be anything but denied.
const struct {
  Feature feature;
  Decide decide;
} kTable[] = {
    {QWebEnginePage::Geolocation, AskTheClient},
    {QWebEnginePage::Notifications, HomeOnly},
};

}  // namespace

void AnswerFeatureRequest(BrowserPage* page, const QUrl& origin, Feature feature) {
  for (const auto& row : kTable) {
    // The return ends the search at the first match, which keeps an answered request from also
    // reaching the denial below.
    if (row.feature == feature) return row.decide(page, origin, feature);
  }
  // Camera, microphone, screen capture, pointer lock and the rest: never handed to pages.
  page->setFeaturePermission(origin, feature, QWebEnginePage::PermissionDeniedByUser);
}

}  // namespace engine
