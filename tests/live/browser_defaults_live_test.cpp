// What a page expects of a Chromium browser with default settings.
#include <QApplication>
#include <QClipboard>
#include <QScreen>
#include <QStandardPaths>
#include <csignal>

#include "../../demo/site.h"
#include "live_support.h"
#include "shell/main_window.h"

using namespace live;

namespace {

// Drives a real browser window against the demo site and checks behaviour a page takes for
// granted: sign-in challenges, crash recovery, clipboard rights, PDFs, full screen and reload
// keys. Each test opens the main window, takes its engine browser, then loads pages or sends Qt
// mouse and key events. Page state is read back through script, the title, the request log or the
// dialogs seen. Results arrive asynchronously, so tests wait on a condition before acting on it,
// and pages must be ready for input before they are clicked.
QString BodyText(engine::BrowserImpl* browser) {
  return Js(browser, "document.body ? document.body.innerText : ''").toString();
}

// Events go to the view's focus proxy, the inner widget that takes web input, not to the view
// itself. It is looked up on each call because a new page can bring a new widget.
void Click(engine::BrowserImpl* browser, const QString& selector) {
  QTest::mouseClick(browser->View()->focusProxy(), Qt::LeftButton, Qt::NoModifier, CentreOf(browser, selector));
}

TEST(BrowserDefaultsLive, ASignInChallengeIsAnsweredOnceWithTheServersOwnPage) {
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  main->Page()->load(QUrl(Origin() + "/demo/signin"));
  ASSERT_TRUE(WaitFor([&] { return BodyText(main).contains("需要登录"); }));
  // Answering the challenge with credentials would send the request again, so a count of one shows
  // there was no retry.
  EXPECT_EQ(Requests().count("GET /demo/signin"), 1);
}

TEST(BrowserDefaultsLive, AfterARendererCrashTheKeyboardAndItsPoliciesComeBack) {
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  QWidget* frame = main->View()->window();
  frame->activateWindow();
  ASSERT_TRUE(WaitFor([&] { return frame->isActiveWindow(); }));
  Load(main, "/demo/input.html");
  WaitUntilThePageTakesInput(main);
  Click(main, "#field");
  // Taken before the kill, so that only a login ping sent after the crash can satisfy the wait
  // below.
  const int loginsBefore = Requests().count("GET /ping?page=login");
  ::kill(static_cast<pid_t>(main->Page()->renderProcessPid()), SIGKILL);
  ASSERT_TRUE(WaitFor([&] { return Requests().count("GET /ping?page=login") > loginsBefore; }));

  // Focus is set by script, not by a click, so the window has to regain the keyboard without the
  // mouse's help.
  Js(main, "document.getElementById('remember').focus()");
  ASSERT_TRUE(WaitFor([&] { return QApplication::focusWidget() == main->View()->focusProxy(); }))
      << "the keyboard focus is elsewhere";
  DialogWatcher watcher({"OK"});
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  ASSERT_TRUE(WaitFor([&] { return watcher.AllAnswered(); }));
  EXPECT_EQ(watcher.SeenDialogs().at(0).text, "You pressed the space bar!");
  // Space normally ticks a focused checkbox; it stays clear here, so the key press raised the
  // dialog without also toggling the box.
  EXPECT_FALSE(Js(main, "document.getElementById('remember').checked").toBool());
}

TEST(BrowserDefaultsLive, APageMayWriteTheClipboardOnAClickButNotReadIt) {
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  // A known earlier value, so the text expected later can only have come from the page's copy.
  QGuiApplication::clipboard()->setText("earlier");
  Load(main, "/demo/browser.html");
  WaitUntilThePageTakesInput(main);
  Click(main, "#copy");
  // Waits for any change of title, so a refused copy shows up in the next check with its own text
  // instead of as a timeout.
  ASSERT_TRUE(WaitFor([&] { return main->Page()->title() != "浏览器能力"; }));
  EXPECT_EQ(main->Page()->title(), "copied");
  // The page hears of the copy before the desktop's clipboard has it.
  EXPECT_TRUE(WaitFor([] { return QGuiApplication::clipboard()->text() == "20261215-0042"; }))
      << QGuiApplication::clipboard()->text().toStdString();
  Click(main, "#read");
  ASSERT_TRUE(WaitFor([&] { return main->Page()->title().startsWith("read:"); }));
  EXPECT_EQ(main->Page()->title(), "read:NotAllowedError");
}

TEST(BrowserDefaultsLive, APdfIsShownInPlaceAndAPdfAttachmentStillAsksWhereToSave) {
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  // Holds a single answer: a dialog raised by the inline PDF would use it up and be the first one
  // seen.
  DialogWatcher watcher({"cancel"});
  main->Page()->load(QUrl(Origin() + "/demo/invoice.pdf"));
  ASSERT_TRUE(WaitFor([&] { return main->Page()->title().contains("invoice"); })) << main->Page()->title().toStdString();
  EXPECT_EQ(main->Page()->url().path(), "/demo/invoice.pdf");
  main->Page()->load(QUrl(Origin() + "/downloads/label.pdf"));
  ASSERT_TRUE(WaitFor([&] { return watcher.AllAnswered(); }));
  // The first dialog of the run is the attachment's: the inline PDF asked for none.
  EXPECT_EQ(watcher.SeenDialogs().at(0).text,
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/label-0042.pdf");
}

TEST(BrowserDefaultsLive, AnElementCanFillTheWindowAndEscapeBringsItBack) {
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  QWidget* frame = main->View()->window();
  // Full screen must start from a settled maximized window, since the end of the test expects that
  // state back.
  ASSERT_TRUE(WaitFor([&] { return frame->isMaximized(); }));
  Load(main, "/demo/browser.html");
  WaitUntilThePageTakesInput(main);
  Click(main, "#full");
  // The window manager has put the window over the whole screen before the person presses Escape: a state
  // asked for while it still applies the last one is the manager's race, not the page's.
  ASSERT_TRUE(WaitFor([&] {
    return frame->isFullScreen() && frame->geometry() == frame->screen()->geometry() &&
           main->View()->size() == frame->size();
  }));
  ASSERT_TRUE(WaitFor([&] { return Js(main, "document.fullscreenElement !== null").toBool(); }));
  QTest::keyClick(main->View()->focusProxy(), Qt::Key_Escape);
  EXPECT_TRUE(WaitFor([&] { return !frame->isFullScreen() && frame->isMaximized(); }));
  // The page has to learn of the exit too, not just the window.
  EXPECT_TRUE(WaitFor([&] { return Js(main, "document.fullscreenElement === null").toBool(); }));
}

TEST(BrowserDefaultsLive, ReloadKeysThePageLeavesAloneTryTheFailedAddressAgain) {
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  constexpr quint16 kLatePort = 47614;
  const QString late = QStringLiteral("http://127.0.0.1:%1/member/login.jhtml?action=client").arg(kLatePort);
  main->Page()->load(QUrl(late));
  ASSERT_TRUE(WaitFor([&] { return BodyText(main).startsWith("Failed to load URL"); }));
  DemoSite site;  // the service comes back
  // The service must come up on the very port that failed, or F5 would have nothing to reach.
  ASSERT_EQ(site.Listen(kLatePort), kLatePort);
  WaitUntilThePageTakesInput(main);
  QTest::keyClick(main->View()->focusProxy(), Qt::Key_F5);
  ASSERT_TRUE(WaitFor([&] { return BodyText(main).contains("商家登录"); })) << BodyText(main).toStdString();

  // A page that takes the key for itself keeps it. Keys sent before the new page takes input can go to the
  // widget of the page it replaced.
  WaitUntilThePageTakesInput(main);
  Js(main, "window.keys = [];"
           "addEventListener('keydown', function (e) { keys.push(e.key); if (e.key === 'r') e.preventDefault(); });");
  QTest::keyClick(main->View()->focusProxy(), Qt::Key_R, Qt::ControlModifier);
  QTest::keyClick(main->View()->focusProxy(), Qt::Key_X);
  // x is sent after Ctrl+R as a marker. Had the page reloaded, window.keys would be gone and the
  // script would give -2, so the wait would fail.
  ASSERT_TRUE(WaitFor([&] { return Js(main, "window.keys ? window.keys.indexOf('x') : -2").toInt() >= 0; }))
      << "keys seen: " << Js(main, "JSON.stringify(window.keys)").toString().toStdString()
      << ", at " << main->Page()->url().toString().toStdString();
  EXPECT_TRUE(Js(main, "window.keys.indexOf('r') >= 0").toBool());
}

}  // namespace
