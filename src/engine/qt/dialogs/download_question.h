// The question before a page's further downloads that nobody asked for.
#pragma once

#include <QUrl>

#include "engine/qt/browser/browser_impl.h"

namespace engine {

// Asks, over |browser|'s window, whether the page of |origin| may download multiple files. Answered inside
// the caller (nothing is written meanwhile); closing the question blocks.
bool AskMultipleDownloads(const CefRefPtr<BrowserImpl>& browser, const QUrl& origin);

}  // namespace engine
