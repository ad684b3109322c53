// For the live tests only, which look at the running engine's services from outside: the program's own
// code never includes this, and its parts are handed their services where they are made. Each is null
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
