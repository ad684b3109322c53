// HTTP sign-in challenges: the client may give credentials; otherwise the challenge is cancelled once and
// the server's own answer is shown.
#pragma once

#include <QString>
#include <QUrl>

#include "engine/qt/dialogs/page_dialog_host.h"

class QAuthenticator;

namespace engine {

// Answers the challenge of |url| (or of the proxy |server|) in |authenticator| before returning.
void AnswerSignIn(const CefRefPtr<PageDialogHost>& host, const QUrl& url, QAuthenticator* authenticator,
                  bool isProxy, const QString& server);

}  // namespace engine
