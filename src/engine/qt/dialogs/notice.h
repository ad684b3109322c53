// A message the person must see about something that went wrong away from any page's call.
#pragma once

#include <QString>

#include "engine/qt/dialogs/dialog_host.h"

namespace engine {

// Shows |text| in a warning box over |host|'s window while it is open (else over nothing), once the
// caller has returned, so that pages keep running under it.
void TellOver(CefRefPtr<DialogHost> host, const QString& text);

}  // namespace engine
