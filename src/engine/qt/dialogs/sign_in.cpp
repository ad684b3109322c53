/*
 * Passes an HTTP or proxy sign-in challenge to the client's request handler and waits for the
 * answer. Credentials carries that answer into an awaited reply, and AnswerSignIn copies it into
 * the authenticator. With no handler, a declined question or a cancelled one, control falls
 * through to the end, where the authenticator is reset.
 */
#include "engine/qt/dialogs/sign_in.h"

#include <QAuthenticator>

#include "engine/cef_request_handler.h"
#include "engine/core/qt_strings.h"
#include "engine/qt/callbacks/once_reply.h"

namespace engine {

namespace {

using Login = std::optional<std::pair<QString, QString>>;

class Credentials : public CefAuthCallback {
 public:
  explicit Credentials(std::unique_ptr<OnceReply<Login>> reply) : reply_(std::move(reply)) {}
  void Continue(const CefString& username, const CefString& password) override {
    // Empty strings still count as an answer; only a missing pair means cancelled.
    reply_->Give(std::make_pair(ToQString(username), ToQString(password)));
  }
  void Cancel() override { reply_->Give(std::nullopt); }

 private:
  std::unique_ptr<OnceReply<Login>> reply_;
  IMPLEMENT_REFCOUNTING(Credentials);
};

}  // namespace

void AnswerSignIn(const CefRefPtr<PageDialogHost>& host, const QUrl& url, QAuthenticator* authenticator,
                  bool isProxy, const QString& server) {
  CefRefPtr<CefRequestHandler> handler = host->RequestHandler();
  if (handler) {
    // Opened only with a handler, as no standard dialog is shown here.
    DialogScope scope(host);
    CefRefPtr<CefBrowser> browser = host->ClientBrowser();
    AwaitedReply<Login> awaited;
    CefRefPtr<Credentials> credentials(new Credentials(awaited.Reply("the sign-in question", std::nullopt)));
    // A port named in the URL wins: 8443 stays 8443, while https without one gives 443 and other
    // schemes give 80.
    const int port = url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
    const bool handled = handler->GetAuthCredentials(browser, browser->GetMainFrame(), isProxy,
                                                     FromQString(server), port, FromQString(authenticator->realm()),
                                                     CefString(), credentials.get());
    credentials = nullptr;  // credentials the handler did not keep settle now, as cancelled
    if (handled) {
      if (const Login login = awaited.Wait()) {
        authenticator->setUser(login->first);
        authenticator->setPassword(login->second);
        return;
      }
    }
  }
  // A null authenticator cancels: no retries with empty credentials that could lock the account.
  *authenticator = QAuthenticator();
}

}  // namespace engine
