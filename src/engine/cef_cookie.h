#pragma once

#include <vector>

#include "engine/cef_base.h"
#include "engine/cef_string.h"

class CefCookieManager : public virtual CefBase {
 public:
  static CefRefPtr<CefCookieManager> GetGlobalManager();
  virtual void SetSupportedSchemes(const std::vector<CefString>& schemes) = 0;
  virtual std::vector<CefString> GetSupportedSchemes() = 0;
};
