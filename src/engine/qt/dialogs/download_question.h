// The question before a page's further downloads that nobody asked for.
#pragma once

#include <QUrl>
#include <functional>

#include "engine/qt/dialogs/dialog_host.h"

namespace engine {

// Asks, over |host|'s window, whether the page of |origin| may download multiple files. Closing the question blocks.
bool AskMultipleDownloads(const CefRefPtr<DialogHost>& host, const QUrl& origin);

// The same question in turn with the other questions over |host|'s window, once the engine's call has
// returned; |answer| hears it (no, when the window goes first). A block is told once, in turn too.
void AskMultipleDownloadsInTurn(const CefRefPtr<DialogHost>& host, const QUrl& origin,
                                std::function<void(bool)> answer);

}  // namespace engine
