#include "shell/engine_settings.h"

CefSettings EngineSettings() {
  CefSettings settings;
  settings.no_sandbox = true;
  // The desktop entry and icon are installed under the program's id; people read the window's title.
  settings.application_id = "merchpane";
  settings.application_name = L"商家客户端";
  settings.notification_action_label = L"查看";
  // What a burst past the limit is: new orders, as the service's notifications are.
  settings.notification_overflow_text = L"还有 %d 条新订单通知";
  return settings;
}
