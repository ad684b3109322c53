// What a page's requests for features and storage need of its browser, which implements it.
#pragma once

#include "engine/cef_browser.h"

class CefGeolocationHandler;
class CefPermissionHandler;
class CefRequestHandler;

namespace engine {

class PermissionHost : public virtual CefBase {
 public:
  // The browser as the client's handlers are told of it.
  virtual CefRefPtr<CefBrowser> ClientBrowser() = 0;
  // The client's handlers that decide; null when there is none, and the answer is no.
  virtual CefRefPtr<CefPermissionHandler> PermissionHandler() = 0;
  virtual CefRefPtr<CefGeolocationHandler> GeolocationHandler() = 0;
  virtual CefRefPtr<CefRequestHandler> RequestHandler() = 0;  // storage quota
};

}  // namespace engine
