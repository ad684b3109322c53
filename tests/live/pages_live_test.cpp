#include <signal.h>

#include <QApplication>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QTimer>

#include "engine/core/qt_strings.h"
#include "live_support.h"
#include "shell/main_window.h"

using namespace live;

namespace {

QByteArray ConsoleLog() {
  QFile file(WorkDir() + "/console.log");
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(PagesLive, AConsoleMessageLandsInTheLogByteForByte) {
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  Load(main, "/demo/console.html");
  Js(main, "console.log('订单\\n已同步')");
  const QByteArray record = QByteArray("Message: 订单\r\n已同步\r\nSource: \r\nLine: 1\r\n-----------------------\r\n");
  ASSERT_TRUE(WaitFor([&] { return ConsoleLog().contains(record); })) << ConsoleLog().toStdString();
  // The page's own message on load came first, with its source and line.
  const QByteArray onLoad = "Message: 控制台演示页已加载\r\nSource: " + (Origin() + "/demo/console.html").toUtf8() + "\r\nLine: 12\r\n";
  EXPECT_TRUE(ConsoleLog().contains(onLoad)) << ConsoleLog().toStdString() << "\n-- expected start --\n" << onLoad.toStdString();
}

TEST(PagesLive, AFailedLoadShowsTheEscapedErrorPageUnderTheFailedUrl) {
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  const QString failed = "http://127.0.0.1:47699/orders?a=%3Cb%3E&c=1";
  Js(main, "location.href = '" + failed + "'");
  ASSERT_TRUE(WaitFor([&] { return Js(main, "document.body ? document.body.innerHTML : ''").toString().contains("Failed"); }));
  const QString expected = "<h2>Failed to load URL " + QString(failed).replace("&", "&amp;") +
                           " with error net::ERR_CONNECTION_REFUSED (-102).</h2>";
  EXPECT_EQ(Js(main, "document.body.innerHTML").toString().toStdString(), expected.toStdString());
  EXPECT_EQ(main->Page()->url().toString(QUrl::FullyEncoded), failed);
}

TEST(PagesLive, ASchemeTheEngineCannotLoadShowsTheErrorPage) {
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  Load(main, "/demo/errors.html");
  Js(main, "location.href = 'weixin://dl/chat?x=<1>'");
  ASSERT_TRUE(WaitFor([&] { return Js(main, "document.body ? document.body.innerHTML : ''").toString().contains("Failed"); }));
  EXPECT_EQ(Js(main, "document.body.innerHTML").toString().toStdString(),
            "<h2>Failed to load URL weixin://dl/chat?x=%3C1%3E with error net::ERR_UNKNOWN_URL_SCHEME (-302).</h2>");
}

TEST(PagesLive, AKilledRendererOnTheStartPageIsLeftAlone) {
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  QObject listening;  // the connections end with the test
  bool terminated = false;
  QObject::connect(main->Page(), &QWebEnginePage::renderProcessTerminated, &listening, [&] { terminated = true; });
  const int loginsBefore = Requests().count("GET /member/login.jhtml?action=client");
  ::kill(static_cast<pid_t>(main->Page()->renderProcessPid()), SIGKILL);
  ASSERT_TRUE(WaitFor([&] { return terminated; }));
  // The dead page hears no keys; the person's reload key reaches the client, which brings the page back.
  bool loaded = false;
  QObject::connect(main->Page(), &QWebEnginePage::loadFinished, &listening, [&](bool ok) { loaded = ok; });
  QTest::keyClick(main->View()->focusProxy(), Qt::Key_F5);
  ASSERT_TRUE(WaitFor([&] { return loaded; }));
  // A reload of the engine's own would have been asked at the renderer's death, before the key: by the time
  // the key's load has finished its request would be in too.
  EXPECT_EQ(Requests().count("GET /member/login.jhtml?action=client"), loginsBefore + 1);
}

TEST(PagesLive, StorageQuotaIsGrantedUpToTwentyMebibytes) {
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  Load(main, "/demo/permissions.html");
  Js(main, "quota(20 * 1024 * 1024)");
  ASSERT_TRUE(WaitFor([&] { return main->Page()->title().startsWith("quota:"); }));
  EXPECT_EQ(main->Page()->title(), "quota: granted 20971520");
  Js(main, "quota(20 * 1024 * 1024 + 1)");
  ASSERT_TRUE(WaitFor([&] { return main->Page()->title() != "quota: granted 20971520"; }));
  EXPECT_TRUE(main->Page()->title().startsWith("quota: refused")) << main->Page()->title().toStdString();
}

// Geolocation goes to the merchant's own host without a prompt and to no other; the page gets no query bridge.
TEST(PagesLive, GeolocationIsTheOwnHostsAloneWithoutAPrompt) {
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  const struct {
    QString url;
    bool granted;
  } cases[] = {{Origin() + "/demo/permissions.html", true},
               {QStringLiteral("http://localhost:47613/demo/permissions.html"), false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url.toStdString());
    main->Page()->load(QUrl(c.url));
    ASSERT_TRUE(WaitFor([&] { return main->Page()->url() == QUrl(c.url) && !main->Page()->title().isEmpty(); }));
    ASSERT_TRUE(WaitFor([&] { return Js(main, "typeof locate").toString() == "function"; }));
    Js(main, "locate()");
    ASSERT_TRUE(WaitFor([&] { return main->Page()->title().startsWith("geolocation:"); }));
    // No position source exists here: granted shows as anything but "denied".
    EXPECT_EQ(main->Page()->title() != "geolocation: denied", c.granted) << main->Page()->title().toStdString();
    EXPECT_EQ(Js(main, "typeof window.cefQuery").toString(), "undefined");
  }
}

}  // namespace

namespace {

// A client that only listens to loads, on a browser of its own.
class LoadRecorder : public CefClient, public CefLoadHandler {
 public:
  CefRefPtr<CefLoadHandler> GetLoadHandler() override { return this; }
  void OnLoadStart(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>) override { events.push_back("start"); }
  void OnLoadEnd(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, int status) override {
    events.push_back("end " + std::to_string(status));
  }
  std::vector<std::string> events;
  IMPLEMENT_REFCOUNTING(LoadRecorder);
};

TEST(PagesLive, APageAnsweredWithAnErrorStatusEndsItsLoadWithThatStatus) {
  CefRefPtr<LoadRecorder> recorder(new LoadRecorder);
  OwnBrowserWindow window(recorder.get(), "/no/such/page");
  ASSERT_TRUE(window.Created());
  EXPECT_TRUE(WaitFor([&] { return recorder->events.size() >= 2; }));
  EXPECT_EQ(recorder->events, (std::vector<std::string>{"start", "end 404"}));
}

}  // namespace

namespace {

// The page's own words, as written, under a title naming the page's origin as Chromium names it.
TEST(PagesLive, PageDialogsShowThePagesTextAsWrittenUnderItsOrigin) {
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  Load(main, "/demo/browser.html");
  DialogWatcher watcher({"OK", "Cancel"});
  Js(main, "setTimeout(function () {"
           "  alert('SHIP A & B NOW\\nLINE<2 \"SECOND\"');"
           "  window.confirmed = confirm('<b>bold?</b> &amp; more');"
           "  window.prompted = prompt('A & <B>\\nsecond', 'x');"
           "}, 0)");
  ASSERT_TRUE(WaitFor([&] { return watcher.AllAnswered(); }));
  const auto& seen = watcher.SeenDialogs();
  EXPECT_EQ(seen.at(0).text.toStdString(), "SHIP A & B NOW\nLINE<2 \"SECOND\"");
  EXPECT_EQ(seen.at(0).detail.toStdString(), "127.0.0.1:47613 says");  // the tests run in English
  EXPECT_EQ(seen.at(1).text.toStdString(), "<b>bold?</b> &amp; more");

  // The prompt's loop runs inside the engine's call: it is looked at and answered from within.
  std::string title, text;
  Qt::TextFormat format = Qt::AutoText;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* prompt = qobject_cast<QInputDialog*>(w);
      if (!prompt || !prompt->isVisible()) continue;
      title = prompt->windowTitle().toStdString();
      if (QLabel* label = prompt->findChild<QLabel*>()) {
        text = label->text().toStdString();
        format = label->textFormat();
      }
      prompt->reject();
    }
  });
  poll.start(50);
  ASSERT_TRUE(WaitFor([&] { return !title.empty(); }));
  EXPECT_EQ(title, "127.0.0.1:47613 says");
  EXPECT_EQ(text, "A & <B>\nsecond");
  EXPECT_EQ(format, Qt::PlainText);
  EXPECT_TRUE(WaitFor([&] { return Js(main, "window.prompted === null").toBool(); }));
  EXPECT_FALSE(Js(main, "window.confirmed").toBool());
}

}  // namespace
