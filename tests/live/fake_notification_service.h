// The desktop's notification service, played by a test on the process's private bus.
#pragma once

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QStringList>
#include <algorithm>
#include <map>
#include <vector>

namespace live {

// Takes the service's name on a bus connection of its own and answers through handleMessage, which
// records each call before replying. It sends no signal by itself: a test plays the person's side
// with Emit. Two alive at once would share the one named connection.
class FakeNotificationService : public QDBusVirtualObject {
 public:
  struct Call {
    QString member;
    QVariantList args;
  };

  // |capabilities| is what the service says it reads and shows.
  explicit FakeNotificationService(QStringList capabilities = {"actions", "body"})
      : bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, "fake-notifications")),
        capabilities_(std::move(capabilities)) {
    EXPECT_TRUE(bus_.registerService("org.freedesktop.Notifications")) << "no private session bus";
    bus_.registerVirtualObject("/org/freedesktop/Notifications", this);
  }
  // Gives up the path and the name before dropping the connection, so that the next test's service
  // can take them afresh.
  ~FakeNotificationService() override {
    bus_.unregisterObject("/org/freedesktop/Notifications");
    bus_.unregisterService("org.freedesktop.Notifications");
    QDBusConnection::disconnectFromBus("fake-notifications");
  }

  const std::vector<Call>& Calls() const { return calls_; }
  // The latest call of that member, or null if there was none. The pointer holds only until the
  // next call is recorded, which may move the vector's contents.
  const Call* Last(const QString& member) const {
    for (auto it = calls_.rbegin(); it != calls_.rend(); ++it)
      if (it->member == member) return &*it;
    return nullptr;
  }
  uint LastId() const { return lastId_; }
  // Leaves open_ alone: a title stays in OpenTitles until CloseNotification is called, whatever
  // signal is sent.
  void Emit(const QString& signal, const QVariantList& args) {
    QDBusMessage message = QDBusMessage::createSignal("/org/freedesktop/Notifications",
                                                      "org.freedesktop.Notifications", signal);
    message.setArguments(args);
    bus_.send(message);
  }

  QString introspect(const QString&) const override { return QString(); }
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    calls_.push_back({message.member(), message.arguments()});
    QDBusMessage reply = message.createReply();
    if (message.member() == "Notify") {
      // One that replaces another keeps its id, as a desktop's service does.
      const uint replaces = message.arguments().value(1).toUInt();
      // The call is already in calls_, so a Notify that comes first gets 42, and one after a
      // GetCapabilities 43. Fresh ids only grow and are never 0, so a replaces of 0, or of a
      // closed id, opens a new one.
      lastId_ = open_.count(replaces) ? replaces : uint(41 + calls_.size());
      open_[lastId_] = message.arguments().value(3).toString();
      reply << lastId_;
    } else if (message.member() == "CloseNotification") {
      open_.erase(message.arguments().value(0).toUInt());
    } else if (message.member() == "GetCapabilities") {
      reply << capabilities_;
    }
    connection.send(reply);
    // True tells Qt the call is answered; members without a branch above get an empty reply.
    return true;
  }
  // The titles of the notifications the desktop shows now.
  QStringList OpenTitles() const {
    QStringList titles;
    // In order of id, so a replaced notification keeps its place.
    for (const auto& [id, title] : open_) titles << title;
    return titles;
  }
  int Count(const QString& member) const {
    return int(std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.member == member; }));
  }

 private:
  QDBusConnection bus_;
  QStringList capabilities_;
  std::vector<Call> calls_;
  std::map<uint, QString> open_;  // by id, the title shown
  uint lastId_ = 0;
};

}  // namespace live
