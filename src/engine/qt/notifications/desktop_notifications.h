// Pages' notifications shown by the desktop's notification service (freedesktop notifications over D-Bus).
#pragma once

#include <QObject>
#include <QPointer>
#include <QWebEngineNotification>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWidget>
#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/qt/notifications/notification_host.h"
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

  // Lets |page| say which of its notifications it showed, so that a click brings back the window of
  // |host|, the browser showing it. Only the pages equipped are looked at for the window of a notification.
  void Equip(QWebEnginePage* page, CefRefPtr<NotificationHost> host);
  void Tell(const QString& title, QWidget* window) override;

 private slots:
  // The desktop's word about one of its notifications.
  void OnActionInvoked(uint id, const QString& action);
  void OnClosed(uint id, uint reason);

 private:
  // Where one of the pages' notifications is on its way to the desktop. It changes only in Become.
  enum class Stage {
    Queued,     // waits for the service to say what it reads, then is sent
    Sending,    // asked of the desktop, whose id has not come yet
    Held,       // waits for the one of its tag on its way, whose place it takes once that one's id comes
    Shown,      // on the desktop under its id
    Withdrawn,  // closed by its page while sending: leaves the desktop as soon as its id comes
  };
  struct Entry {
    Stage stage;
    std::unique_ptr<QWebEngineNotification> notification;  // null once withdrawn
    QPointer<QWidget> window;  // the window whose page showed it
    QString tag;               // see TagOf
    uint id = 0;               // Shown: the desktop's id
    uint replaces = 0;         // the desktop's id of the one it takes the place of, or 0
  };
  // In the order they came; a key is never used again, so a late answer cannot reach another.
  using Entries = std::map<quint64, Entry>;

  // A page equipped, while it lasts, and the browser showing it.
  struct Equipped {
    QPointer<QWebEnginePage> page;
    CefRefPtr<NotificationHost> host;
  };
  // The pages equipped that show |origin|, each with its window.
  std::vector<std::pair<QWebEnginePage*, QWidget*>> PagesOf(const QUrl& origin);
  // Where the page that showed a notification is, until it says so itself: the active window of the same
  // origin, else the first.
  QWidget* WindowOf(const QUrl& origin);
  void Present(std::unique_ptr<QWebEngineNotification> notification);
  // Whether |origin| has shown as many as a page may in the last second.
  bool TooMany(const QUrl& origin);
  // One more of |origin| past the rate limit: gathered with the rest of its burst into one notification.
  void Gather(const QUrl& origin);
  void SendSummary(const QUrl& origin, int count);
  // Sends it to the desktop once the service has said what it reads.
  void Send(Entries::iterator entry);
  void SendNow(Entries::iterator entry);
  void OnSent(quint64 key, uint id);
  // The oldest ones leave the desktop while more than a desktop can sensibly show are up.
  void KeepFew();
  void Withdraw(quint64 key);
  // Asks the pages of the notification's site which one showed it, and moves it to that page's window.
  void FindShowingWindow(quint64 key);
  // The one search over all of them: the first, in the order they came, that |which| picks.
  Entries::iterator Find(const std::function<bool(const Entry&)>& which);
  Entries::iterator FindOf(const QString& tag, std::initializer_list<Stage> stages);
  void Become(Entries::iterator entry, Stage stage, uint id = 0);
  // It goes from here, and its notification is let go of.
  void Drop(Entries::iterator entry);
  bool Listening();

  QWebEngineProfile& profile_;
  const Names names_;
  std::vector<Equipped> pages_;
  Entries entries_;
  quint64 nextKey_ = 1;
  std::map<QString, std::deque<qint64>> recent_;  // when each origin's last notifications came, in ms
  std::map<QString, int> gathered_;  // per origin, how many of its burst went past the limit so far
  std::map<uint, QPointer<QWidget>> summaries_;  // by the desktop's id, the window each raises
  std::optional<bool> readsMarkup_;  // what the service said of its bodies; unknown until it answers
  bool listening_ = false;
};

}  // namespace engine
