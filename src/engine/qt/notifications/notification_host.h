// What a page's notifications need of the browser showing the page, which implements it.
#pragma once

#include <QWidget>

#include "engine/cef_base.h"

namespace engine {

class NotificationHost : public virtual CefBase {
 public:
  // The window showing the page, which choosing one of its notifications brings back; null once the
  // browser has closed, or while it has no window.
  virtual QWidget* NotifyingWindow() = 0;
};

}  // namespace engine
