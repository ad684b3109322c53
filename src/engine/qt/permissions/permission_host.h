// What a page's requests for features and storage need of its browser, which implements it.
#pragma once

#include "engine/cef_geolocation_handler.h"
#include "engine/cef_permission_handler.h"
#include "engine/cef_request_handler.h"
#include "engine/qt/callbacks/handler_host.h"

namespace engine {

class PermissionHost : public virtual HandlerHost {
 public:
  // The client's handlers that decide; null when there is none, and the answer is no.
  virtual CefRefPtr<CefPermissionHandler> PermissionHandler() = 0;
  virtual CefRefPtr<CefGeolocationHandler> GeolocationHandler() = 0;
  virtual CefRefPtr<CefRequestHandler> RequestHandler() = 0;  // storage quota
};

}  // namespace engine
