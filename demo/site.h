// The demo merchant service: the login page and pages that exercise the client.
#pragma once

#include <QElapsedTimer>
#include <QHttpServer>
#include <QString>
#include <functional>
#include <list>

class DemoSite {
 public:
  DemoSite();
  // 0 when the port cannot be bound on 127.0.0.1.
  quint16 Listen(quint16 port);
  // Called with "METHOD path?query" for every request.
  void OnRequest(std::function<void(const QString&)> observer) { observer_ = std::move(observer); }
  // Serves another demo page at the login path (end-to-end scenarios start there).
  void SetLoginPage(const QString& page) { loginPage_ = page; }
  // The one account the login form accepts, as "user:password"; unset, any
  // non-empty user name and password sign in.
  void SetAccount(const QString& account) { account_ = account; }

 private:
  void Serve(const QHttpServerRequest& request, QHttpServerResponder&& responder);
  bool SignsIn(const QByteArray& formBody) const;

  QHttpServer server_;
  std::function<void(const QString&)> observer_;
  QString loginPage_ = QStringLiteral("login.html");
  QString account_;
  QElapsedTimer running_;  // a new order comes in every so often
  int labelsMade_ = 0;      // /demo/dyn.pdf makes a new label at every request
  std::list<QHttpServerResponder> held_;  // /demo/hold never answers
};
