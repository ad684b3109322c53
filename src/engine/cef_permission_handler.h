#pragma once

#include <cstdint>

#include "engine/cef_browser.h"

// What a page asks to be allowed; a request may name several.
enum cef_permission_request_types_t : uint32_t {
  CEF_PERMISSION_TYPE_NONE = 0,
  CEF_PERMISSION_TYPE_AUTOPLAY = 1 << 0,  // sound without a click first, asked as a page begins to load
  CEF_PERMISSION_TYPE_NOTIFICATIONS = 1 << 1,
};

enum cef_permission_request_result_t {
  CEF_PERMISSION_RESULT_ACCEPT,
  CEF_PERMISSION_RESULT_DENY,
  CEF_PERMISSION_RESULT_DISMISS,  // the person closed the prompt: as denied, asked again next time
};

class CefPermissionPromptCallback : public virtual CefBase {
 public:
  virtual void Continue(cef_permission_request_result_t result) = 0;
};

class CefPermissionHandler : public virtual CefBase {
 public:
  // True when the system answers through |callback| (at once or later); false leaves the engine's own
  // answer, which is no. A callback dropped unanswered answers no.
  virtual bool OnShowPermissionPrompt(CefRefPtr<CefBrowser>, uint64_t /*promptId*/,
                                      const CefString& /*requestingOrigin*/, uint32_t /*requestedPermissions*/,
                                      CefRefPtr<CefPermissionPromptCallback>) {
    return false;
  }
};
