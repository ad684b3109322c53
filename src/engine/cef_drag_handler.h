#pragma once

#include "engine/cef_browser.h"
#include "engine/cef_values.h"

class CefDragHandler : public virtual CefBase {
 public:
  // True cancels a drag entering from outside the browser.
  virtual bool OnDragEnter(CefRefPtr<CefBrowser>, CefRefPtr<CefDragData>, CefDragOperationsMask) { return false; }
};
