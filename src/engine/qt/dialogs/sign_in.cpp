// HTTP sign-in challenges: the client may give credentials; otherwise the
// challenge is cancelled once and the server's own answer is shown.
#include <QAuthenticator>

#include "engine/cef_request_handler.h"
#include "engine/core/qt_strings.h"
#include "engine/qt/browser/browser_page.h"
#include "engine/qt/callbacks/pending_answer.h"

namespace engine {

namespace {

class Credentials : public CefAuthCallback {
 public:
  void Continue(const CefString& username, const CefString& password) override {
    if (!pending_.Settle()) return;
    given_ = true;
    user_ = ToQString(username);
    password_ = ToQString(password);
  }
  void Cancel() override { pending_.Settle(); }
  // False when the handler cancelled.
  bool Wait(QAuthenticator& authenticator) {
    pending_.Wait();
    if (!given_) return false;
    authenticator.setUser(user_);
    authenticator.setPassword(password_);
    return true;
  }

 private:
  PendingAnswer pending_;
  bool given_ = false;
  QString user_;
  QString password_;
  IMPLEMENT_REFCOUNTING(Credentials);
};

}  // namespace

void BrowserPage::AnswerSignIn(const QUrl& url, QAuthenticator* authenticator, bool isProxy, const QString& host) {
  CefRefPtr<CefRequestHandler> handler = browser_->HandlerOf(&CefClient::GetRequestHandler);
  if (handler) {
    BrowserImpl::ModalScope modal(browser_.get());
    CefRefPtr<Credentials> credentials(new Credentials);
    const int port = url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
    if (handler->GetAuthCredentials(browser_.get(), browser_->GetMainFrame(), isProxy, FromQString(host), port,
                                    FromQString(authenticator->realm()), CefString(), credentials.get()) &&
        credentials->Wait(*authenticator))
      return;
  }
  // A null authenticator cancels: no retries with empty credentials that could lock the account.
  *authenticator = QAuthenticator();
}

}  // namespace engine
