// What of a page's notification goes to the desktop's notification service.
#pragma once

#include <QString>

namespace engine {

// The title, cut to what a notification shows.
QString NotificationTitle(const QString& title);

// The body, cut to what a notification shows and, for a service that reads markup in bodies, escaped so
// that the page's text stays text.
QString NotificationBody(const QString& body, bool serviceReadsMarkup);

}  // namespace engine
