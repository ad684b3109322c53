// Where a download goes: the standard save dialog.
#pragma once

#include <QString>

#include "engine/qt/browser/browser_impl.h"

namespace engine {

// The standard save dialog, preselected on |proposal|, over |browser|'s window while it is open (the
// browser counts as under a dialog meanwhile). The chosen path; empty when the person cancels.
QString AskSavePath(const QString& proposal, const CefRefPtr<BrowserImpl>& browser);

}  // namespace engine
