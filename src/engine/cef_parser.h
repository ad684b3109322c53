// URL parsing as the engine understands URLs.
#pragma once

#include "engine/cef_string.h"

struct CefURLParts {
  CefString spec;
  CefString scheme;
  CefString username;
  CefString password;
  CefString host;
  CefString port;
  CefString origin;
  CefString path;
  CefString query;
};

// False when |url| is not a valid absolute URL.
bool CefParseURL(const CefString& url, CefURLParts& parts);
