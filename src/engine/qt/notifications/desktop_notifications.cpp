#include "engine/qt/notifications/desktop_notifications.h"

#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDateTime>
#include <QImage>
#include <QTimer>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <vector>

#include "engine/core/notification_text.h"
#include "engine/core/origins.h"
#include "engine/qt/browser/browser_view.h"
#include "engine/qt/notifications/notification_hook_script.h"

namespace {

const char kService[] = "org.freedesktop.Notifications";
const char kPath[] = "/org/freedesktop/Notifications";
const char kInterface[] = "org.freedesktop.Notifications";
const char kDefaultAction[] = "default";

// The notification's picture as the desktop's notification service takes it (image-data): width,
// height, row stride, alpha, bits per sample, channels, bytes.
struct ImageData {
  QImage image;
};

}  // namespace

Q_DECLARE_METATYPE(ImageData)

namespace {

QDBusArgument& operator<<(QDBusArgument& out, const ImageData& data) {
  const QImage image = data.image.convertToFormat(QImage::Format_RGBA8888);
  out.beginStructure();
  out << image.width() << image.height() << int(image.bytesPerLine()) << true << 8 << 4
      << QByteArray(reinterpret_cast<const char*>(image.constBits()), int(image.sizeInBytes()));
  out.endStructure();
  return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, ImageData&) { return in; }

// The pages showing |origin|, each with its window.
std::vector<engine::BrowserView*> ViewsOf(const QUrl& origin) {
  std::vector<engine::BrowserView*> views;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    for (auto* view : top->findChildren<engine::BrowserView*>())
      if (view->page() && engine::SameOrigin(view->page()->url(), origin)) views.push_back(view);
  }
  return views;
}

// Where the page that showed a notification is, until it says so itself: the active window of the same
// origin, else the first.
QWidget* WindowOf(const QUrl& origin) {
  QWidget* found = nullptr;
  for (engine::BrowserView* view : ViewsOf(origin)) {
    if (view->window()->isActiveWindow()) return view->window();
    if (!found) found = view->window();
  }
  return found;
}

// Takes a notification off the desktop.
void CloseOnDesktop(uint id) {
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("CloseNotification"));
  call << id;
  QDBusConnection::sessionBus().asyncCall(call);
}

// What makes two notifications one on the desktop: the same tag from the same site. Empty without a tag.
QString TagOf(const QWebEngineNotification& notification) {
  if (notification.tag().isEmpty()) return QString();
  return notification.origin().toString(QUrl::FullyEncoded) + QLatin1Char(' ') + notification.tag();
}

// Far more than a back office shows: a page past these is refused, and the oldest leave the desktop.
constexpr int kPerSecond = 10;
constexpr size_t kOnTheDesktop = 50;

void Raise(QWidget* window) {
  if (!window) return;
  if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
  window->show();
  window->raise();
  window->activateWindow();
}

}  // namespace

namespace engine {

DesktopNotifications::DesktopNotifications(QWebEngineProfile& profile, Names names)
    : profile_(profile), names_(std::move(names)) {
  qDBusRegisterMetaType<ImageData>();
  profile_.setNotificationPresenter(
      [this](std::unique_ptr<QWebEngineNotification> notification) { Present(std::move(notification)); });
}

void DesktopNotifications::Equip(QWebEnginePage* page) {
  QWebEngineScript hook;
  hook.setName(QStringLiteral("notification-hook"));
  hook.setInjectionPoint(QWebEngineScript::DocumentCreation);
  hook.setWorldId(QWebEngineScript::MainWorld);  // the page's own Notification is what it calls
  hook.setRunsOnSubFrames(false);
  hook.setSourceCode(NotificationHookSource());
  page->scripts().insert(hook);
}

DesktopNotifications::~DesktopNotifications() {
  profile_.setNotificationPresenter(nullptr);
  // The desktop keeps no notification of a program that has gone.
  for (const auto& entry : shown_) CloseOnDesktop(entry.first);
  for (const auto& entry : summaries_) CloseOnDesktop(entry.first);
}

bool DesktopNotifications::Listening() {
  if (listening_) return true;
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return false;
  listening_ = bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                           SLOT(OnActionInvoked(uint, QString))) &&
               bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                           SLOT(OnClosed(uint, uint)));
  return listening_;
}

bool DesktopNotifications::TooMany(const QUrl& origin) {
  const qint64 now = QDateTime::currentMSecsSinceEpoch();
  std::deque<qint64>& recent = recent_[origin.toString(QUrl::FullyEncoded)];
  while (!recent.empty() && now - recent.front() >= 1000) recent.pop_front();
  if (recent.size() >= kPerSecond) return true;
  recent.push_back(now);
  return false;
}

void DesktopNotifications::Present(std::unique_ptr<QWebEngineNotification> notification) {
  QWebEngineNotification* raw = notification.get();
  const QString tag = TagOf(*raw);
  bool takesAPlace = !tag.isEmpty() && tagsOnTheirWay_.count(tag);
  for (const auto& entry : shown_) takesAPlace = takesAPlace || (!tag.isEmpty() && TagOf(*entry.second.notification) == tag);
  // One that takes the place of another adds nothing to the desktop, and the newest of a burst must win.
  if (!takesAPlace && TooMany(raw->origin())) {
    raw->close();  // the page hears it went; the desktop hears of it with the rest of its burst
    Gather(raw->origin());
    return;
  }
  QWidget* window = WindowOf(raw->origin());
  // The page hears its notification was shown, whether or not the desktop has a service to show it.
  raw->show();
  // Until the window is activated its taskbar entry asks for the person.
  if (window && !window->isActiveWindow()) QApplication::alert(window, 0);
  // A notification with the tag of one still shown takes its place.
  uint replaces = 0;
  for (auto it = shown_.begin(); it != shown_.end(); ++it) {
    // Only a tag makes two one: the engine's own matching also pairs any two without a tag.
    if (!tag.isEmpty() && TagOf(*it->second.notification) == tag) {
      replaces = it->first;
      shown_.erase(it);
      break;
    }
  }
  connect(raw, &QWebEngineNotification::closed, this, [this, raw] { Withdraw(raw); });
  if (!replaces && tagsOnTheirWay_.count(tag)) {
    // One of its tag is still on its way: this one waits for that one's id and takes its place then; one
    // waiting already is taken over.
    Shown& held = held_[tag];
    if (held.notification) held.notification.release()->deleteLater();
    held = Shown{std::move(notification), window};
    FindShowingWindow(raw);
    return;
  }
  waiting_[raw] = Shown{std::move(notification), window};
  FindShowingWindow(raw);
  Send(raw, replaces);
}

void DesktopNotifications::SendHeld(const QString& tag, uint replaces) {
  auto held = held_.find(tag);
  if (held == held_.end()) return;
  Shown shown = std::move(held->second);
  held_.erase(held);
  QWebEngineNotification* raw = shown.notification.get();
  waiting_[raw] = std::move(shown);
  Send(raw, replaces);
}

void DesktopNotifications::KeepFew() {
  while (shown_.size() > kOnTheDesktop) {
    auto oldest = shown_.begin();  // the desktop's ids grow
    std::unique_ptr<QWebEngineNotification> notification = std::move(oldest->second.notification);
    CloseOnDesktop(oldest->first);
    shown_.erase(oldest);
    notification->close();
  }
}

DesktopNotifications::Shown* DesktopNotifications::Find(QWebEngineNotification* notification) {
  if (auto waiting = waiting_.find(notification); waiting != waiting_.end()) return &waiting->second;
  for (auto& entry : held_)
    if (entry.second.notification.get() == notification) return &entry.second;
  for (auto& entry : shown_)
    if (entry.second.notification.get() == notification) return &entry.second;
  return nullptr;
}

void DesktopNotifications::FindShowingWindow(QWebEngineNotification* notification) {
  const std::vector<BrowserView*> views = ViewsOf(notification->origin());
  if (views.size() < 2) return;  // one page of the site: the guess is the page
  const QString query = ShowedNotificationQuery(notification->title(), notification->tag());
  for (BrowserView* view : views) {
    QPointer<QWidget> window = view->window();
    view->page()->runJavaScript(query, QWebEngineScript::MainWorld,
                                [this, guard = QPointer<DesktopNotifications>(this), notification, window](
                                    const QVariant& showed) {
                                  if (!guard || !window || !showed.toBool()) return;
                                  Shown* entry = Find(notification);
                                  if (!entry || entry->window == window) return;
                                  entry->window = window;
                                  if (!window->isActiveWindow()) QApplication::alert(window, 0);
                                });
  }
}

void DesktopNotifications::Send(QWebEngineNotification* notification, uint replaces) {
  if (!Listening()) {
    waiting_.erase(notification);
    return;
  }
  if (readsMarkup_) return SendNow(notification, replaces);
  beforeCapabilities_.emplace_back(notification, replaces);
  if (beforeCapabilities_.size() > 1) return;  // asked already
  // Asked once, without waiting: whether the service reads markup in bodies decides how a body is written.
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("GetCapabilities"));
  auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
    watcher->deleteLater();
    const QDBusPendingReply<QStringList> reply = *watcher;
    readsMarkup_ = !reply.isError() && reply.value().contains(QStringLiteral("body-markup"));
    for (const auto& [notification, replaces] : std::exchange(beforeCapabilities_, {}))
      if (notification && waiting_.count(notification.data())) SendNow(notification.data(), replaces);
  });
}

void DesktopNotifications::Gather(const QUrl& origin) {
  const QString key = origin.toString(QUrl::FullyEncoded);
  if (gathered_[key]++ > 0) return;
  // Once the limit lets one through again, the burst is over: what went past it is told in one.
  QTimer::singleShot(1000, this, [this, origin, key] {
    const int count = gathered_[key];
    gathered_.erase(key);
    SendSummary(origin, count);
  });
}

void DesktopNotifications::SendSummary(const QUrl& origin, int count) {
  if (count <= 0 || !Listening()) return;
  QPointer<QWidget> window = WindowOf(origin);
  if (window && !window->isActiveWindow()) QApplication::alert(window, 0);
  QString title = names_.overflowTitle;
  title.replace(QStringLiteral("%d"), QString::number(count));
  Tell(title, window);
}

void DesktopNotifications::Tell(const QString& title, QWidget* target) {
  if (!Listening()) return;
  QPointer<QWidget> window = target;
  QVariantMap hints;
  hints.insert(QStringLiteral("desktop-entry"), names_.applicationId);
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
  call << names_.applicationName << uint(0) << names_.applicationId << NotificationTitle(title) << QString()
       << QStringList{kDefaultAction, names_.actionLabel} << hints << -1;
  auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, window] {
    watcher->deleteLater();
    const QDBusPendingReply<uint> reply = *watcher;
    if (!reply.isError() && reply.value()) summaries_[reply.value()] = window;
  });
}

void DesktopNotifications::SendNow(QWebEngineNotification* notification, uint replaces) {
  const QString tag = TagOf(*notification);
  if (!tag.isEmpty()) tagsOnTheirWay_.insert(tag);
  QVariantMap hints;
  hints.insert(QStringLiteral("desktop-entry"), names_.applicationId);
  if (!notification->icon().isNull())
    hints.insert(QStringLiteral("image-data"), QVariant::fromValue(ImageData{notification->icon()}));
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
  call << names_.applicationName << replaces << names_.applicationId << NotificationTitle(notification->title())
       << NotificationBody(notification->message(), *readsMarkup_) << QStringList{kDefaultAction, names_.actionLabel}
       << hints << -1;
  // Asked without waiting: the desktop's answer must not hold the pages up.
  auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this,
          [this, watcher, tag, notification = QPointer<QWebEngineNotification>(notification)] {
            watcher->deleteLater();
            const QDBusPendingReply<uint> reply = *watcher;
            const uint id = reply.isError() ? 0 : reply.value();
            if (!tag.isEmpty()) tagsOnTheirWay_.erase(tag);
            const bool taken = !tag.isEmpty() && held_.count(tag);
            auto waiting = notification ? waiting_.find(notification.data()) : waiting_.end();
            if (waiting != waiting_.end() && taken) {
              // Its place on the desktop goes to the newest of its tag.
              waiting->second.notification.release()->deleteLater();
              waiting_.erase(waiting);
            } else if (waiting != waiting_.end()) {
              Shown shown = std::move(waiting->second);
              waiting_.erase(waiting);
              // No service: the taskbar's call for attention is what the person sees.
              if (id) shown_[id] = std::move(shown);
              KeepFew();
            } else if (id && !taken) {
              // The page (or the engine, for one of the same tag) closed it before the desktop told its id:
              // it leaves the desktop now instead of staying there for good.
              CloseOnDesktop(id);
            }
            if (taken) SendHeld(tag, id);
          });
}

void DesktopNotifications::Withdraw(QWebEngineNotification* notification) {
  // The page's own call may still be on the stack: the notification goes once it has returned.
  for (auto held = held_.begin(); held != held_.end(); ++held) {
    if (held->second.notification.get() != notification) continue;
    held->second.notification.release()->deleteLater();
    held_.erase(held);
    return;
  }
  if (auto waiting = waiting_.find(notification); waiting != waiting_.end()) {
    waiting->second.notification.release()->deleteLater();
    waiting_.erase(waiting);
    return;
  }
  for (auto it = shown_.begin(); it != shown_.end(); ++it) {
    if (it->second.notification.get() != notification) continue;
    const uint id = it->first;
    it->second.notification.release()->deleteLater();
    shown_.erase(it);
    CloseOnDesktop(id);
    return;
  }
}

void DesktopNotifications::OnActionInvoked(uint id, const QString& action) {
  // A burst's summary brings back the window, as each of the burst would have.
  if (auto summary = summaries_.find(id); summary != summaries_.end()) {
    if (action == QLatin1String(kDefaultAction)) Raise(summary->second);
    return;
  }
  auto it = shown_.find(id);
  if (it == shown_.end() || action != QLatin1String(kDefaultAction)) return;
  Raise(it->second.window);
  it->second.notification->click();
}

void DesktopNotifications::OnClosed(uint id, uint) {
  summaries_.erase(id);
  auto it = shown_.find(id);
  if (it == shown_.end()) return;
  std::unique_ptr<QWebEngineNotification> notification = std::move(it->second.notification);
  shown_.erase(it);
  notification->close();
}

}  // namespace engine
