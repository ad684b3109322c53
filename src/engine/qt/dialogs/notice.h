// A message the person must see about something that went wrong away from any page's call.
#pragma once

#include <QString>

#include "engine/qt/browser/browser_impl.h"

namespace engine {

// Shows |text| in a warning box over |browser|'s window while it is open (else over nothing), once the
// caller has returned, so that pages keep running under it.
void TellOver(CefRefPtr<BrowserImpl> browser, const QString& text);

}  // namespace engine
