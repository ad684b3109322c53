// The notification hook's own page-side logic, run in a real page against tables of cases: the page's own
// notifications are noted and answered for, and its constructor still looks like the page's own.
#include "engine/qt/notifications/notification_hook_script.h"
#include "fake_notification_service.h"
#include "live_support.h"

using namespace live;

namespace {

struct Asked {
  const char* title;
  const char* tag;
  bool showed;
};

engine::BrowserImpl* PageThatNotified(const QString& script) {
  engine::BrowserImpl* main = MainPageRunning("/demo/browser.html", "window.ran = false;" + script + "; ran = true");
  EXPECT_TRUE(Js(main, "ran").toBool()) << script.toStdString();
  return main;
}

// Which notifications the page says it made: the title and the tag together, as they were written.
TEST(NotificationHookLive, ThePageAnswersForTheNotificationsItMade) {
  FakeNotificationService desktop;
  engine::BrowserImpl* main = PageThatNotified(
      "new Notification('订单 1', {tag: 'orders'});"
      "new Notification('a \"quoted\" \\' title\\n<b>');"
      "new Notification('', {tag: ''});"
      "new Notification(42, {tag: 7})");
  const Asked cases[] = {
      {"订单 1", "orders", true},
      {"订单 1", "", false},
      {"订单 1", "other", false},
      {"a \"quoted\" ' title\n<b>", "", true},
      {"a \"quoted\" ' title", "", false},
      {"", "", true},
      {"42", "7", true},
      {"never made", "", false},
      {"'); window.hurt = true; ('", "", false},
  };
  for (const Asked& c : cases) {
    SCOPED_TRACE(std::string(c.title) + " / " + c.tag);
    const QVariant showed = Js(main, engine::ShowedNotificationQuery(QString::fromUtf8(c.title), QString::fromUtf8(c.tag)));
    EXPECT_EQ(showed.toBool(), c.showed);
  }
  EXPECT_FALSE(Js(main, "window.hurt === true").toBool()) << "a title ran as script";
}

// Only the last few are kept: a page that notifies all day does not grow by it.
TEST(NotificationHookLive, OnlyTheLatestNotificationsAreKept) {
  FakeNotificationService desktop;
  engine::BrowserImpl* main = PageThatNotified("for (var i = 0; i < 40; ++i) new Notification('n' + i)");
  const Asked cases[] = {{"n0", "", false}, {"n7", "", false}, {"n8", "", true}, {"n39", "", true}};
  for (const Asked& c : cases) {
    SCOPED_TRACE(c.title);
    EXPECT_EQ(Js(main, engine::ShowedNotificationQuery(c.title, c.tag)).toBool(), c.showed);
  }
}

// The page's scripts see their own Notification: its name, statics, prototype and what it makes.
TEST(NotificationHookLive, ThePagesConstructorLooksAsItsOwn) {
  FakeNotificationService desktop;
  engine::BrowserImpl* main = PageThatNotified("window.made = new Notification('x', {tag: 't', body: 'b'})");
  const char* truths[] = {
      "Notification.name === 'Notification'",
      "typeof Notification.requestPermission === 'function'",
      "typeof Notification.permission === 'string'",
      "made instanceof Notification",
      "Object.getPrototypeOf(made) === Notification.prototype",
      "made.title === 'x' && made.tag === 't' && made.body === 'b'",
  };
  for (const char* truth : truths) EXPECT_TRUE(Js(main, truth).toBool()) << truth;
}

// The hook is set once: run again in the same page, it neither wraps itself nor forgets what was noted.
TEST(NotificationHookLive, RunAgainTheHookKeepsWhatItNoted) {
  FakeNotificationService desktop;
  engine::BrowserImpl* main = PageThatNotified("window.before = Notification; new Notification('first')");
  Js(main, engine::NotificationHookSource());
  EXPECT_TRUE(Js(main, "Notification === window.before").toBool());
  EXPECT_TRUE(Js(main, engine::ShowedNotificationQuery("first", "")).toBool());
}

}  // namespace
