// A back office that waits for orders gets the merchant's attention: notifications and a chime.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QRegularExpression>
#include <QWindow>
#include <algorithm>
#include <map>

#include "engine/cef_permission_handler.h"
#include "fake_notification_service.h"
#include "live_support.h"
#include "shell/main_window.h"

using namespace live;

namespace {

// What the window manager says of the window: whether it asks for the person's attention.
bool AsksForAttention(QWidget* window) {
  QProcess xprop;
  xprop.start("xprop", {"-id", QString::number(window->winId()), "_NET_WM_STATE"});
  xprop.waitForFinished(10000);
  return xprop.readAllStandardOutput().contains("_NET_WM_STATE_DEMANDS_ATTENTION");
}

// Another window takes the focus, as the merchant's other work does.
std::unique_ptr<QWidget> ElsewhereActive() {
  auto other = std::make_unique<QWidget>();
  other->resize(200, 100);
  other->show();
  other->activateWindow();
  EXPECT_TRUE(WaitFor([&] { return other->isActiveWindow(); }));
  return other;
}

const char kNotify[] =
    "window.ev = [];"
    "Notification.requestPermission().then(function (answer) {"
    "  ev.push(answer);"
    "  if (answer !== 'granted') return;"
    "  window.n = new Notification('新订单 A & <B>', {body: '订单 42 待发货\\n第二行'});"
    "  n.onshow = function () { ev.push('show'); };"
    "  n.onclick = function () { ev.push('click'); };"
    "  n.onclose = function () { ev.push('close'); };"
    "});";

// The service's page notifies while the merchant works in another window.
struct Scene {
  engine::BrowserImpl* main;
  QWidget* frame;
  std::unique_ptr<QWidget> other;
};
Scene NotifyBehindAnotherWindow() {
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  Load(main, "/demo/browser.html");
  Scene scene{main, main->View()->window(), ElsewhereActive()};
  Js(main, kNotify);
  return scene;
}

TEST(AlertsLive, TheServicesNotificationReachesTheDesktopAndItsClickRaisesTheWindow) {
  FakeNotificationService desktop;
  const Scene scene = NotifyBehindAnotherWindow();
  engine::BrowserImpl* main = scene.main;
  QWidget* frame = scene.frame;
  ASSERT_TRUE(WaitFor([&] { return desktop.Last("Notify") != nullptr; })) << "nothing reached the desktop";
  const QVariantList args = desktop.Last("Notify")->args;
  ASSERT_EQ(args.size(), 8);
  EXPECT_EQ(args[0].toString(), QStringLiteral("商家客户端"));
  EXPECT_EQ(args[3].toString(), QStringLiteral("新订单 A & <B>"));
  EXPECT_EQ(args[4].toString(), QStringLiteral("订单 42 待发货\n第二行"));
  EXPECT_TRUE(args[5].toStringList().contains("default"));
  EXPECT_TRUE(WaitFor([&] { return Js(main, "ev.join()").toString() == "granted,show"; }));
  EXPECT_TRUE(WaitFor([&] { return AsksForAttention(frame); })) << "the taskbar entry does not ask for attention";

  const uint id = desktop.LastId();
  desktop.Emit("ActionInvoked", {id, QStringLiteral("default")});
  EXPECT_TRUE(WaitFor([&] { return Js(main, "ev.join()").toString() == "granted,show,click"; }));
  EXPECT_TRUE(WaitFor([&] { return frame->isActiveWindow(); })) << "the window was not raised";
  EXPECT_TRUE(WaitFor([&] { return !AsksForAttention(frame); }));

  // The page withdraws it.
  Js(main, "n.close()");
  ASSERT_TRUE(WaitFor([&] { return desktop.Last("CloseNotification") != nullptr; }));
  EXPECT_EQ(desktop.Last("CloseNotification")->args.value(0).toUInt(), id);
}

// The service's page in the main window, running |script| once it may notify; it notes what it hears in ev.
engine::BrowserImpl* PageNotifying(const QString& script) {
  return MainPageRunning("/demo/browser.html",
                         "window.ev = []; Notification.requestPermission().then(function () {" + script + "});");
}

// A notification with the tag of one still shown takes its place: the desktop keeps one, and the page hears the
// old one go.
TEST(AlertsLive, ANotificationWithTheTagOfOneShownTakesItsPlace) {
  FakeNotificationService desktop;
  engine::BrowserImpl* main = PageNotifying(
      "var first = new Notification('订单 1', {tag: 'orders'});"
      "first.onclose = function () { ev.push('first closed'); };"
      "first.onshow = function () { ev.push('first shown'); };");
  ASSERT_TRUE(WaitFor([&] { return desktop.Last("Notify") != nullptr && Js(main, "ev.join()").toString() == "first shown"; }));
  const uint first = desktop.LastId();
  Js(main, "new Notification('订单 2', {tag: 'orders'}).onshow = function () { ev.push('second shown'); }");
  ASSERT_TRUE(WaitFor([&] { return desktop.Count("Notify") == 2; }));
  const QVariantList args = desktop.Last("Notify")->args;
  EXPECT_EQ(args.value(3).toString(), QStringLiteral("订单 2"));
  // The engine closes the old one itself as the new one comes, even before the desktop has told its id: it
  // leaves the desktop, or is replaced there.
  EXPECT_TRUE(WaitFor([&] {
    const FakeNotificationService::Call* closed = desktop.Last("CloseNotification");
    return args.value(1).toUInt() == first || (closed && closed->args.value(0).toUInt() == first);
  })) << "the desktop keeps both";
  EXPECT_TRUE(WaitFor([&] { return Js(main, "ev.indexOf('first closed') >= 0 && ev.indexOf('second shown') >= 0").toBool(); }))
      << Js(main, "ev.join()").toString().toStdString();
}

// Two of one tag at once, before the desktop has said what it reads: the desktop ends with the newest alone,
// and the page hears the first go.
TEST(AlertsLive, TwoOfOneTagBeforeTheDesktopAnswersLeaveTheNewestAlone) {
  FakeNotificationService desktop;
  engine::BrowserImpl* main = PageNotifying(
      "new Notification('订单 1', {tag: 'orders'}).onclose = function () { ev.push('first closed'); };"
      "new Notification('订单 2', {tag: 'orders'});");
  ASSERT_TRUE(WaitFor([&] { return desktop.OpenTitles().contains(QStringLiteral("订单 2")); }))
      << desktop.OpenTitles().join(", ").toStdString();
  EXPECT_TRUE(WaitFor([&] { return Js(main, "ev.indexOf('first closed') >= 0").toBool(); }));
  EXPECT_EQ(desktop.OpenTitles().join(", ").toStdString(), "订单 2");
}

// A client that closes the first notification prompt without an answer and accepts the next.
class DismissingPrompts : public CefClient, public CefPermissionHandler {
 public:
  CefRefPtr<CefPermissionHandler> GetPermissionHandler() override { return this; }
  bool OnShowPermissionPrompt(CefRefPtr<CefBrowser>, uint64_t, const CefString&, uint32_t permissions,
                              CefRefPtr<CefPermissionPromptCallback> callback) override {
    if (!(permissions & CEF_PERMISSION_TYPE_NOTIFICATIONS)) return false;
    callback->Continue(++prompts == 1 ? CEF_PERMISSION_RESULT_DISMISS : CEF_PERMISSION_RESULT_ACCEPT);
    return true;
  }
  int prompts = 0;
  IMPLEMENT_REFCOUNTING(DismissingPrompts);
};

// A prompt the person closed is no answer for good: this request is refused, and the page's next request
// asks again, as Chromium asks.
TEST(AlertsLive, ADismissedPromptLetsThePageAskAgain) {
  CefRefPtr<DismissingPrompts> client(new DismissingPrompts);
  OwnBrowserWindow window(client.get(), "/demo/browser.html");
  ASSERT_TRUE(window.Created());
  engine::BrowserImpl* browser = window.Browser();
  ASSERT_NE(browser, nullptr);
  Load(browser, "/demo/browser.html");
  Js(browser, "window.answers = [];"
              "Notification.requestPermission().then(function (a) { answers.push(a);"
              "  return Notification.requestPermission(); }).then(function (a) { answers.push(a); });");
  ASSERT_TRUE(WaitFor([&] { return Js(browser, "answers.length").toInt() == 2; }, 8000))
      << Js(browser, "answers.join()").toString().toStdString() << " prompts " << client->prompts;
  EXPECT_EQ(Js(browser, "answers.join()").toString().toStdString(), "denied,granted");
  EXPECT_EQ(client->prompts, 2);
}

// A popup's notification, clicked, brings back the popup that showed it, not the main window of the same site.
TEST(AlertsLive, APopupsNotificationClickRaisesThePopup) {
  FakeNotificationService desktop;
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  Load(main, "/demo/browser.html");
  Js(main, "window.open('/demo/browser.html', 'pay', 'width=400,height=300'); 1");
  ASSERT_TRUE(WaitFor([] { return mainClient->OpenPopupCount() == 1; }));
  engine::BrowserImpl* popup = Impl(mainClient->OpenPopups().front());
  ASSERT_TRUE(WaitFor([&] { return Js(popup, "document.readyState").toString() == "complete"; }));
  const std::unique_ptr<QWidget> other = ElsewhereActive();
  Js(popup, kNotify);
  ASSERT_TRUE(WaitFor([&] { return desktop.Last("Notify") != nullptr && Js(popup, "ev.join()").toString() == "granted,show"; }));
  desktop.Emit("ActionInvoked", {desktop.LastId(), QStringLiteral("default")});
  EXPECT_TRUE(WaitFor([&] { return Js(popup, "ev.join()").toString() == "granted,show,click"; }));
  EXPECT_TRUE(WaitFor([&] { return popup->View()->window()->isActiveWindow(); }))
      << "raised instead: " << (main->View()->window()->isActiveWindow() ? "the main window" : "nothing");
}

TEST(AlertsLive, AnotherHostIsRefusedNotificationsWithoutAPrompt) {
  FakeNotificationService desktop;
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  const QUrl other(QStringLiteral("http://localhost:47613/demo/browser.html"));
  main->Page()->load(other);
  ASSERT_TRUE(WaitFor([&] { return main->Page()->url() == other && Js(main, "document.readyState").toString() == "complete"; }));
  Js(main, kNotify);
  EXPECT_TRUE(WaitFor([&] { return Js(main, "ev.join()").toString() == "denied"; }));
  EXPECT_EQ(desktop.Last("Notify"), nullptr);
}

TEST(AlertsLive, WithoutANotificationServiceThePageIsAnsweredAndTheWindowAsksForAttention) {
  const Scene scene = NotifyBehindAnotherWindow();
  EXPECT_TRUE(WaitFor([&] { return Js(scene.main, "ev.join()").toString() == "granted,show"; }));
  EXPECT_TRUE(WaitFor([&] { return AsksForAttention(scene.frame); }));
}

// A chime after a reload, with no click since: the service's pages may sound, another host's may not.
TEST(AlertsLive, TheServicesPagesMayChimeWithoutAClick) {
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  const char* play =
      "window.played = '';"
      "var samples = new Uint8Array(44 + 800).fill(128), v = new DataView(samples.buffer);"
      "[82,73,70,70].forEach(function (c, i) { samples[i] = c; }); v.setUint32(4, 836, true);"
      "'WAVEfmt '.split('').forEach(function (c, i) { samples[8 + i] = c.charCodeAt(0); });"
      "v.setUint32(16, 16, true); v.setUint16(20, 1, true); v.setUint16(22, 1, true); v.setUint32(24, 8000, true);"
      "v.setUint32(28, 8000, true); v.setUint16(32, 1, true); v.setUint16(34, 8, true);"
      "'data'.split('').forEach(function (c, i) { samples[36 + i] = c.charCodeAt(0); }); v.setUint32(40, 800, true);"
      "new Audio(URL.createObjectURL(new Blob([samples], {type: 'audio/wav'}))).play()"
      "  .then(function () { played = 'played'; }, function (e) { played = e.name; });";
  const struct {
    QString url;
    const char* expected;
  } cases[] = {
      {Origin() + "/demo/browser.html", "played"},
      {"http://localhost:47613/demo/browser.html", "NotAllowedError"},
  };
  for (const auto& c : cases) {
    main->Page()->load(QUrl(c.url));
    ASSERT_TRUE(WaitFor([&] { return main->Page()->url() == QUrl(c.url) && Js(main, "document.readyState").toString() == "complete"; }));
    Js(main, play);
    EXPECT_TRUE(WaitFor([&] { return !Js(main, "played").toString().isEmpty(); }));
    EXPECT_EQ(Js(main, "played").toString().toStdString(), c.expected) << c.url.toStdString();
  }
  // A navigation to the service that never commits (it is a download) leaves the other host's page its own rule.
  DialogWatcher watcher({"cancel"});
  Js(main, "location.href = '" + Origin() + "/downloads/report'");
  ASSERT_TRUE(WaitFor([&] { return watcher.AllAnswered(); }));
  ASSERT_EQ(main->Page()->url(), QUrl("http://localhost:47613/demo/browser.html"));
  Js(main, play);
  EXPECT_TRUE(WaitFor([&] { return !Js(main, "played").toString().isEmpty(); }));
  EXPECT_EQ(Js(main, "played").toString().toStdString(), "NotAllowedError");
}

}  // namespace

namespace {

// A page's text reaches the desktop as text, cut to what a bubble shows; a burst of one tag ends as one
// bubble showing the newest; a flood of untagged ones is held to what no back office reaches.
TEST(AlertsLive, APagesNotificationsReachTheDesktopAsTextInMeasure) {
  FakeNotificationService desktop({"actions", "body", "body-markup"});
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  Load(main, "/demo/browser.html");
  Js(main, "window.gone = 0; window.shown = 0;"
           "Notification.requestPermission().then(function () {"
           "  new Notification('T'.repeat(1 << 20), {body: '<b>bold</b> & 5<6' + 'x'.repeat(10 << 20)});"
           "  for (var i = 0; i < 200; ++i) new Notification('订单 ' + i, {tag: 'orders'});"
           "  for (var j = 0; j < 40; ++j) {"
           "    var n = new Notification('提醒 ' + j); n.onclose = function () { ++gone; };"
           "    n.onshow = function () { ++shown; };"
           "  }"
           "  window.done = true;"
           "});");
  ASSERT_TRUE(WaitFor([&] { return Js(main, "window.done === true").toBool() && desktop.Count("Notify") > 0; }));
  EXPECT_EQ(desktop.Calls().at(0).member.toStdString(), "GetCapabilities");
  const QVariantList first = desktop.Calls().at(1).args;
  EXPECT_EQ(first.value(3).toString().size(), 250);
  const QString body = first.value(4).toString();
  EXPECT_LT(body.size(), 2000);
  EXPECT_TRUE(body.startsWith("&lt;b&gt;bold&lt;/b&gt; &amp; 5&lt;6")) << body.left(40).toStdString();
  // The burst: one bubble of its tag, the newest.
  const auto orders = [&] {
    return desktop.OpenTitles().filter(QRegularExpression(QStringLiteral("^订单 "))).join(", ").toStdString();
  };
  EXPECT_TRUE(WaitFor([&] { return orders() == "订单 199"; })) << orders();
  // The flood: no more than ten a second reach the desktop, the rest are told they closed.
  EXPECT_TRUE(WaitFor([&] { return Js(main, "shown + gone").toInt() == 40; }))
      << Js(main, "shown + ' shown, ' + gone + ' gone'").toString().toStdString();
  EXPECT_LE(Js(main, "shown").toInt(), 10);
}

// A poll returns 60 new orders after a network gap, each notified with its own tag in one burst: ten reach the
// desktop as they are, and the rest are gathered into one notification saying how many, whose click
// raises the window as the others' does.
TEST(AlertsLive, ABurstPastTheLimitIsGatheredIntoOneNotification) {
  FakeNotificationService desktop;
  const Scene scene = NotifyBehindAnotherWindow();
  ASSERT_TRUE(WaitFor([&] { return desktop.Count("Notify") == 1; }));
  ASSERT_TRUE(WaitFor([&] { return Js(scene.main, "ev.join()").toString() == "granted,show"; }));
  // A second later, so that the one before counts no more.
  const int before = desktop.Count("Notify");
  Js(scene.main, "window.later = Date.now() + 1100;"
                 "window.burst = function () { if (Date.now() < later) return setTimeout(burst, 50);"
                 "  for (var i = 0; i < 60; ++i) new Notification('订单 ' + (1000 + i), {tag: 'order-' + i});"
                 "  window.burstDone = true; }; burst(); 1");
  const auto titles = [&] {
    QStringList all;
    for (const auto& call : desktop.Calls())
      if (call.member == "Notify") all << call.args.value(3).toString();
    return all.mid(before);
  };
  const QString summary = QStringLiteral("还有 50 条新订单通知");
  ASSERT_TRUE(WaitFor([&] { return titles().contains(summary); })) << titles().join(", ").toStdString();
  const QStringList sent = titles();
  EXPECT_EQ(sent.filter(QRegularExpression(QStringLiteral("^订单 10\\d\\d$"))).size(), 10) << sent.join(", ").toStdString();
  EXPECT_EQ(sent.size(), 11) << sent.join(", ").toStdString();
  // Its click brings the window back from behind the merchant's other work.
  const uint id = desktop.LastId();
  ASSERT_FALSE(scene.frame->isActiveWindow());
  desktop.Emit("ActionInvoked", {id, QStringLiteral("default")});
  EXPECT_TRUE(WaitFor([&] { return scene.frame->isActiveWindow(); })) << "the window was not raised";
}

}  // namespace
