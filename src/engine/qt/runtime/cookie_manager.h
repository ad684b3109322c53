// The browser process's cookie store as the client sees it.
#pragma once

#include <vector>

#include "engine/cef_cookie.h"

namespace engine {

// Chromium stores cookies for http and https already; the list is what callers asked for.
class CookieManager : public CefCookieManager {
 public:
  void SetSupportedSchemes(const std::vector<CefString>& schemes) override { schemes_ = schemes; }
  std::vector<CefString> GetSupportedSchemes() override { return schemes_; }

 private:
  std::vector<CefString> schemes_;
  IMPLEMENT_REFCOUNTING(CookieManager);
};

}  // namespace engine
