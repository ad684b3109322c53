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
#include <algorithm>
#include <vector>

#include "engine/core/notification_text.h"
#include "engine/core/origins.h"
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

// The one way a page's notification is deleted: the page's own call may still be on the stack, so it goes
// once that has returned.
void LetGo(std::unique_ptr<QWebEngineNotification> notification) {
  if (notification) notification.release()->deleteLater();
}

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

void DesktopNotifications::Equip(QWebEnginePage* page, CefRefPtr<NotificationHost> host) {
  pages_.push_back({page, std::move(host)});
  // The browser is let go of with its page.
  connect(page, &QObject::destroyed, this, [this] {
    // The page's pointer already reads null here.
    const auto gone = [](const Equipped& e) { return !e.page; };
    pages_.erase(std::remove_if(pages_.begin(), pages_.end(), gone), pages_.end());
  });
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
  for (auto& [key, entry] : entries_) {
    if (entry.stage == Stage::Shown) CloseOnDesktop(entry.id);
    LetGo(std::move(entry.notification));
  }
  for (const auto& entry : summaries_) CloseOnDesktop(entry.first);
}

std::vector<std::pair<QWebEnginePage*, QWidget*>> DesktopNotifications::PagesOf(const QUrl& origin) {
  std::vector<std::pair<QWebEnginePage*, QWidget*>> pages;
  for (const Equipped& equipped : pages_) {
    QWidget* window = equipped.page ? equipped.host->NotifyingWindow() : nullptr;
    if (window && SameOrigin(equipped.page->url(), origin)) pages.emplace_back(equipped.page, window);
  }
  return pages;
}

QWidget* DesktopNotifications::WindowOf(const QUrl& origin) {
  QWidget* found = nullptr;
  for (const auto& [page, window] : PagesOf(origin)) {
    if (window->isActiveWindow()) return window;
    if (!found) found = window;
  }
  return found;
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

DesktopNotifications::Entries::iterator DesktopNotifications::Find(const std::function<bool(const Entry&)>& which) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it)
    if (which(it->second)) return it;
  return entries_.end();
}

DesktopNotifications::Entries::iterator DesktopNotifications::FindOf(const QString& tag,
                                                                     std::initializer_list<Stage> stages) {
  // Only a tag makes two one: the engine's own matching also pairs any two without a tag.
  if (tag.isEmpty()) return entries_.end();
  return Find([&](const Entry& entry) {
    return entry.tag == tag && std::find(stages.begin(), stages.end(), entry.stage) != stages.end();
  });
}

void DesktopNotifications::Become(Entries::iterator entry, Stage stage, uint id) {
  entry->second.stage = stage;
  if (stage == Stage::Shown) entry->second.id = id;
  if (stage == Stage::Withdrawn) LetGo(std::move(entry->second.notification));
}

void DesktopNotifications::Drop(Entries::iterator entry) {
  std::unique_ptr<QWebEngineNotification> notification = std::move(entry->second.notification);
  entries_.erase(entry);
  LetGo(std::move(notification));
}

void DesktopNotifications::Present(std::unique_ptr<QWebEngineNotification> notification) {
  QWebEngineNotification* raw = notification.get();
  const QString tag = TagOf(*raw);
  const auto shownOfTag = FindOf(tag, {Stage::Shown});
  const bool onItsWay = FindOf(tag, {Stage::Queued, Stage::Sending, Stage::Withdrawn, Stage::Held}) != entries_.end();
  // One that takes the place of another adds nothing to the desktop, and the newest of a burst must win.
  if (shownOfTag == entries_.end() && !onItsWay && TooMany(raw->origin())) {
    raw->close();  // the page hears it went; the desktop hears of it with the rest of its burst
    Gather(raw->origin());
    return LetGo(std::move(notification));
  }
  QWidget* window = WindowOf(raw->origin());
  // The page hears its notification was shown, whether or not the desktop has a service to show it.
  raw->show();
  // Until the window is activated its taskbar entry asks for the person.
  if (window && !window->isActiveWindow()) QApplication::alert(window, 0);
  // Found again by its key, never by its address: a notification let go of may be gone.
  const quint64 key = nextKey_++;
  connect(raw, &QWebEngineNotification::closed, this, [this, key] { Withdraw(key); });
  // A notification with the tag of one still shown takes its place.
  uint replaces = 0;
  if (shownOfTag != entries_.end()) {
    replaces = shownOfTag->second.id;
    Drop(shownOfTag);
  }
  if (!replaces && onItsWay) {
    // One of its tag is still on its way: this one waits for that one's id and takes its place then; one
    // waiting already is taken over.
    if (auto held = FindOf(tag, {Stage::Held}); held != entries_.end()) Drop(held);
    entries_.emplace(key, Entry{Stage::Held, std::move(notification), window, tag});
    FindShowingWindow(key);
    return;
  }
  const auto entry = entries_.emplace(key, Entry{Stage::Queued, std::move(notification), window, tag, 0, replaces}).first;
  FindShowingWindow(key);
  Send(entry);
}

void DesktopNotifications::KeepFew() {
  for (;;) {
    size_t shown = 0;
    auto oldest = entries_.end();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->second.stage != Stage::Shown) continue;
      ++shown;
      if (oldest == entries_.end() || it->second.id < oldest->second.id) oldest = it;  // the desktop's ids grow
    }
    if (shown <= kOnTheDesktop) return;
    QWebEngineNotification* notification = oldest->second.notification.get();
    CloseOnDesktop(oldest->second.id);
    Drop(oldest);
    notification->close();
  }
}

void DesktopNotifications::FindShowingWindow(quint64 key) {
  const QWebEngineNotification& notification = *entries_.at(key).notification;
  const auto pages = PagesOf(notification.origin());
  if (pages.size() < 2) return;  // one page of the site: the guess is the page
  const QString query = ShowedNotificationQuery(notification.title(), notification.tag());
  for (const auto& [page, shownIn] : pages) {
    QPointer<QWidget> window = shownIn;
    page->runJavaScript(query, QWebEngineScript::MainWorld,
                        [this, guard = QPointer<DesktopNotifications>(this), key, window](const QVariant& showed) {
                          if (!guard || !window || !showed.toBool()) return;
                          auto entry = entries_.find(key);
                          if (entry == entries_.end() || entry->second.window == window) return;
                          entry->second.window = window;
                          if (!window->isActiveWindow()) QApplication::alert(window, 0);
                        });
  }
}

void DesktopNotifications::Send(Entries::iterator entry) {
  if (!Listening()) return Drop(entry);
  if (readsMarkup_) return SendNow(entry);
  const bool asked = Find([&](const Entry& other) { return other.stage == Stage::Queued && &other != &entry->second; }) !=
                     entries_.end();
  Become(entry, Stage::Queued);
  if (asked) return;
  // Asked once, without waiting: whether the service reads markup in bodies decides how a body is written.
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("GetCapabilities"));
  auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
    watcher->deleteLater();
    const QDBusPendingReply<QStringList> reply = *watcher;
    readsMarkup_ = !reply.isError() && reply.value().contains(QStringLiteral("body-markup"));
    for (auto queued = Find([](const Entry& entry) { return entry.stage == Stage::Queued; }); queued != entries_.end();
         queued = Find([](const Entry& entry) { return entry.stage == Stage::Queued; }))
      SendNow(queued);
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

void DesktopNotifications::SendNow(Entries::iterator entry) {
  const QWebEngineNotification& notification = *entry->second.notification;
  QVariantMap hints;
  hints.insert(QStringLiteral("desktop-entry"), names_.applicationId);
  if (!notification.icon().isNull())
    hints.insert(QStringLiteral("image-data"), QVariant::fromValue(ImageData{notification.icon()}));
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
  call << names_.applicationName << entry->second.replaces << names_.applicationId
       << NotificationTitle(notification.title()) << NotificationBody(notification.message(), *readsMarkup_)
       << QStringList{kDefaultAction, names_.actionLabel} << hints << -1;
  Become(entry, Stage::Sending);
  // Asked without waiting: the desktop's answer must not hold the pages up.
  auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, key = entry->first] {
    watcher->deleteLater();
    const QDBusPendingReply<uint> reply = *watcher;
    OnSent(key, reply.isError() ? 0 : reply.value());
  });
}

void DesktopNotifications::OnSent(quint64 key, uint id) {
  const auto sent = entries_.find(key);
  if (sent == entries_.end()) return;
  const auto held = FindOf(sent->second.tag, {Stage::Held});
  if (held != entries_.end()) {
    // Its place on the desktop goes to the newest of its tag.
    held->second.replaces = id;
    Drop(sent);
    Send(held);
  } else if (sent->second.stage == Stage::Withdrawn) {
    // The page (or the engine, for one of the same tag) closed it before the desktop told its id: it leaves
    // the desktop now instead of staying there for good.
    if (id) CloseOnDesktop(id);
    Drop(sent);
  } else if (id) {
    Become(sent, Stage::Shown, id);
    KeepFew();
  } else {
    Drop(sent);  // no service: the taskbar's call for attention is what the person sees
  }
}

void DesktopNotifications::Withdraw(quint64 key) {
  const auto entry = entries_.find(key);
  if (entry == entries_.end()) return;
  switch (entry->second.stage) {
    case Stage::Sending:
      return Become(entry, Stage::Withdrawn);
    case Stage::Shown:
      CloseOnDesktop(entry->second.id);
      return Drop(entry);
    case Stage::Queued:
    case Stage::Held:
      return Drop(entry);
    case Stage::Withdrawn:
      return;  // leaves once the desktop has told its id
  }
}

void DesktopNotifications::OnActionInvoked(uint id, const QString& action) {
  // A burst's summary brings back the window, as each of the burst would have.
  if (auto summary = summaries_.find(id); summary != summaries_.end()) {
    if (action == QLatin1String(kDefaultAction)) Raise(summary->second);
    return;
  }
  const auto entry = Find([id](const Entry& e) { return e.stage == Stage::Shown && e.id == id; });
  if (entry == entries_.end() || action != QLatin1String(kDefaultAction)) return;
  Raise(entry->second.window);
  entry->second.notification->click();
}

void DesktopNotifications::OnClosed(uint id, uint) {
  summaries_.erase(id);
  const auto entry = Find([id](const Entry& e) { return e.stage == Stage::Shown && e.id == id; });
  if (entry == entries_.end()) return;
  QWebEngineNotification* notification = entry->second.notification.get();
  Drop(entry);
  notification->close();
}

}  // namespace engine
