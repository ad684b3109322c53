// Where a download goes: the standard save dialog.
#pragma once

#include <QString>

#include "engine/qt/dialogs/dialog_host.h"

namespace engine {

// The standard save dialog, preselected on |proposal|, over |host|'s window while it is open (the
// browser counts as under a dialog meanwhile). The chosen path; empty when the person cancels.
QString AskSavePath(const QString& proposal, const CefRefPtr<DialogHost>& host);

}  // namespace engine
