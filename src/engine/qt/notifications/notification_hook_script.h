// What the engine keeps in a page to learn which of its windows showed a notification.
#pragma once

#include <QString>

namespace engine {

// Notes, in the page's main frame, the title and tag of every notification the page shows; the toolkit
// tells the program only a notification's origin, and several windows may show the same site.
QString NotificationHookSource();

// A script for the page that answers whether it showed a notification of |title| and |tag| lately.
QString ShowedNotificationQuery(const QString& title, const QString& tag);

}  // namespace engine
