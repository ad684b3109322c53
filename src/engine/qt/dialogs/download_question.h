// The question before a page's further downloads that nobody asked for.
#pragma once

#include <QUrl>
#include <functional>

#include "engine/qt/browser/browser_impl.h"

namespace engine {

// Asks, over |browser|'s window, whether the page of |origin| may download multiple files. Closing the question blocks.
bool AskMultipleDownloads(const CefRefPtr<BrowserImpl>& browser, const QUrl& origin);

// The same question in turn with the other questions over |browser|'s window, once the engine's call has
// returned; |answer| hears it (no, when the window goes first). A block is told once, in turn too.
void AskMultipleDownloadsInTurn(const CefRefPtr<BrowserImpl>& browser, const QUrl& origin,
                                std::function<void(bool)> answer);

}  // namespace engine
