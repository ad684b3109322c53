#pragma once

#include <vector>

#include "engine/cef_base.h"
#include "engine/cef_string.h"

class CefCookieManager : public virtual CefBase {
 public:
  // The browser process's manager; null while the engine is not running.
  static CefRefPtr<CefCookieManager> GetGlobalManager();
  virtual void SetSupportedSchemes(const std::vector<CefString>& schemes) = 0;
  virtual std::vector<CefString> GetSupportedSchemes() = 0;
};
