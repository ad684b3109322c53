// For the live tests only, which look at the running engine's services from outside; defined beside the
// engine's entry points, and no part of the engine calls them: parts are handed their services where made. Each is null
// while the engine is not running.
#pragma once

#include <QWebEngineProfile>

#include "engine/qt/notifications/desktop_notifications.h"
#include "engine/qt/printing/print_service.h"

namespace engine::testing {

QWebEngineProfile* Profile();
PrintService* Printing();
DesktopNotifications* Notifications();

}  // namespace engine::testing
