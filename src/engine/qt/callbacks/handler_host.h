// What a concern that asks the client's handlers needs of its browser, whichever handler it asks.
#pragma once

#include "engine/cef_browser.h"

namespace engine {

class HandlerHost : public virtual CefBase {
 public:
  // The browser as the client's handlers are told of it.
  virtual CefRefPtr<CefBrowser> ClientBrowser() = 0;
};

}  // namespace engine
