// The default context menus, offered to the client before they are shown.
#pragma once

#include <QPoint>
#include <QWebEngineContextMenuRequest>
#include <QWebEngineView>

#include "engine/qt/dialogs/menu_host.h"

namespace engine {

// Builds the default menu for |request| in |view| now, and shows it at |at| once the engine's call has
// returned, so that pages keep running while it is open; the client may change it first and run its commands.
void OfferContextMenu(CefRefPtr<MenuHost> host, QWebEngineView* view, const QWebEngineContextMenuRequest& request,
                      const QPoint& at);

}  // namespace engine
