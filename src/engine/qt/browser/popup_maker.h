// What a page needs to open a window of its own: the maker of browsers it was made by.
#pragma once

#include <QWidget>

#include "engine/cef_client.h"
#include "engine/cef_types.h"

namespace engine {

class BrowserImpl;

class PopupMaker {
 public:
  // A browser whose view fills a new top-level window of its own, placed as |info| says; |opener| is the
  // view of the browser that asked for it. Null when none can be made.
  virtual CefRefPtr<BrowserImpl> CreatePopup(CefRefPtr<CefClient> client, const CefWindowInfo& info,
                                             QWidget* opener) = 0;

 protected:
  ~PopupMaker() = default;
};

}  // namespace engine
