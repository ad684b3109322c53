// A page's alert, confirm and prompt: the client's handler may answer them, otherwise the standard ones run
// over the browser's window. Each returns once answered, as the page's call waits for it.
#pragma once

#include <QString>
#include <QUrl>

#include "engine/qt/dialogs/page_dialog_host.h"

namespace engine {

void PageAlert(const CefRefPtr<PageDialogHost>& host, const QUrl& origin, const QString& text);
bool PageConfirm(const CefRefPtr<PageDialogHost>& host, const QUrl& origin, const QString& text);
// |result| takes what was typed when accepted.
bool PagePrompt(const CefRefPtr<PageDialogHost>& host, const QUrl& origin, const QString& text,
                const QString& defaultValue, QString* result);

}  // namespace engine
