// Pages' notifications shown by the desktop's notification service (freedesktop notifications over D-Bus).
#pragma once

#include <QObject>
#include <QPointer>
#include <QWebEngineNotification>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWidget>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>
#include <memory>

#include "engine/qt/notifications/program_notices.h"

namespace engine {

class DesktopNotifications : public QObject, public ProgramNotices {
  Q_OBJECT

 public:
  // Shows the notifications of every page of |profile| from now on.
  // How the program's notifications are signed and what their default action is called.
  struct Names {
    QString applicationId;  // the desktop entry and icon
    QString applicationName;
    QString actionLabel;
    QString overflowTitle;  // "%d": how many went past the rate limit
  };
  DesktopNotifications(QWebEngineProfile& profile, Names names);
  ~DesktopNotifications() override;

  // Lets |page| say which of its notifications it showed, so that a click brings back its own window.
  void Equip(QWebEnginePage* page);
  void Tell(const QString& title, QWidget* window) override;

 private slots:
  // The desktop's word about one of its notifications.
  void OnActionInvoked(uint id, const QString& action);
  void OnClosed(uint id, uint reason);

 private:
  struct Shown {
    std::unique_ptr<QWebEngineNotification> notification;
    QPointer<QWidget> window;  // the window whose page showed it
  };

  void Present(std::unique_ptr<QWebEngineNotification> notification);
  // Whether |origin| has shown as many as a page may in the last second.
  bool TooMany(const QUrl& origin);
  // One more of |origin| past the rate limit: gathered with the rest of its burst into one notification.
  void Gather(const QUrl& origin);
  void SendSummary(const QUrl& origin, int count);
  // Sends it to the desktop once the service has said what it reads; |replaces| is the desktop's id of the
  // one it takes the place of, or 0.
  void Send(QWebEngineNotification* notification, uint replaces);
  void SendNow(QWebEngineNotification* notification, uint replaces);
  // The desktop told the id of a notification of |tag| (0: it could not be shown): the newest of the tag
  // held meanwhile goes now, in its place.
  void SendHeld(const QString& tag, uint replaces);
  // The oldest ones leave the desktop while more than a desktop can sensibly show are up.
  void KeepFew();
  void Withdraw(QWebEngineNotification* notification);
  // Asks the pages of the notification's site which one showed it, and moves it to that page's window.
  void FindShowingWindow(QWebEngineNotification* notification);
  Shown* Find(QWebEngineNotification* notification);
  bool Listening();

  QWebEngineProfile& profile_;
  const Names names_;
  // By the desktop's id; one still waiting for its id, by itself.
  std::map<uint, Shown> shown_;
  std::map<QWebEngineNotification*, Shown> waiting_;
  // Per tag (origin and tag) with one on its way to the desktop: the newest that will take its place there.
  std::set<QString> tagsOnTheirWay_;
  std::map<QString, Shown> held_;
  std::map<QString, std::deque<qint64>> recent_;
  std::map<QString, int> gathered_;  // per origin, how many of its burst went past the limit so far
  std::map<uint, QPointer<QWidget>> summaries_;  // by the desktop's id, the window each raises  // when each origin's last notifications came, in ms
  std::optional<bool> readsMarkup_;  // what the service said of its bodies; unknown until it answers
  std::vector<std::pair<QPointer<QWebEngineNotification>, uint>> beforeCapabilities_;
  bool listening_ = false;
};

}  // namespace engine
