#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QTimer>
#include <memory>
#include <QWidget>

#include "live_support.h"
#include "shell/main_window.h"

using namespace live;

namespace {

TEST(LifeSpanLive, TheStartPageFillsTheMaximisedFrame) {
  OpenMainWindow();
  engine::BrowserImpl* browser = MainImpl();
  QWidget* frame = browser->View()->window();
  EXPECT_EQ(frame->windowTitle(), QStringLiteral("商家客户端"));
  // The window manager maximises the frame some time after it is shown, so state and geometry are
  // both waited for.
  EXPECT_TRUE(WaitFor([&] { return frame->isMaximized(); }));
  EXPECT_TRUE(WaitFor([&] { return browser->View()->geometry() == frame->rect(); }));
  EXPECT_EQ(browser->Page()->url().toString().toStdString(), mainClient->StartUrl());
  EXPECT_EQ(browsersAlive, 1);
}

TEST(LifeSpanLive, PagePopupsOpenInTopLevelWindowsOfTheirOwnWithTheSameClient) {
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  Load(main, "/demo/popup.html");
  Js(main, "document.getElementById('open').click(); document.getElementById('blank').click();");
  // The main browser plus two popups.
  ASSERT_TRUE(WaitFor([] { return browsersAlive == 3; }));
  ASSERT_EQ(mainClient->OpenPopupCount(), 2u);
  for (const auto& popup : mainClient->OpenPopups()) {
    engine::BrowserImpl* impl = Impl(popup);
    EXPECT_TRUE(impl->IsPopup());
    // Compares addresses: the popup has to share the very same client object, not one like it.
    EXPECT_EQ(impl->Client().get(), static_cast<CefClient*>(mainClient.get()));
    // The popup's view may be a window itself or sit inside a host window, as long as that is not
    // the main one.
    EXPECT_TRUE(impl->View()->isWindow() || impl->View()->window() != main->View()->window());
    EXPECT_TRUE(WaitFor([&] { return impl->Page()->url().path() == "/member/home.jhtml"; }));
  }

  // A popup's console messages go to the same log as the main browser's.
  Js(Impl(mainClient->OpenPopups().back()), "console.log('来自弹出窗口')");
  EXPECT_TRUE(WaitFor([] {
    QFile log(WorkDir() + "/console.log");
    return log.open(QIODevice::ReadOnly) && log.readAll().contains("Message: 来自弹出窗口\r\n");
  }));
}

// Receipts and labels are often written by the opener into a window it has just opened, blank or on an
// address that has not loaded yet.
TEST(LifeSpanLive, AWindowThePageWritesIntoShowsWhatWasWritten) {
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  Load(main, "/demo/popup.html");
  // Each pass closes its popup before the next begins, so a count of 1 always means the window
  // just opened.
  for (const QString& opened : {QStringLiteral("''"), QStringLiteral("'/demo/pay.html'")}) {
    SCOPED_TRACE(opened.toStdString());
    Js(main, "var w = window.open(" + opened + ", '', 'width=420,height=320');"
             "w.document.write('<!DOCTYPE html><meta charset=utf-8><title>收据</title><h1>收据</h1><p>¥ 128.00</p>');"
             "w.document.close();");
    ASSERT_TRUE(WaitFor([] { return mainClient->OpenPopupCount() == 1; }));
    engine::BrowserImpl* popup = Impl(mainClient->OpenPopups().front());
    // Frames are only drawn once the window has been painted.
    Js(popup, "requestAnimationFrame(() => requestAnimationFrame(() => window.drawn = true))");
    EXPECT_TRUE(WaitFor([&] { return Js(popup, "window.drawn === true").toBool(); }));
    // innerText puts a blank line between the heading and the paragraph, hence the two newlines.
    EXPECT_EQ(Js(popup, "document.body.innerText").toString(), QStringLiteral("收据\n\n¥ 128.00"));
    // The opener must still run scripts after writing into the other window.
    EXPECT_EQ(Js(main, "1 + 1").toInt(), 2);
    DialogWatcher watcher({"Yes"});
    popup->View()->window()->close();
    ASSERT_TRUE(WaitFor([] { return mainClient->OpenPopupCount() == 0; }));
  }
}

TEST(LifeSpanLive, ClosingAPopupAsksAndLeavesTheMainBrowserAlone) {
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  Load(main, "/demo/popup.html");
  Js(main, "document.getElementById('open').click();");
  ASSERT_TRUE(WaitFor([] { return mainClient->OpenPopupCount() == 1; }));
  CefRefPtr<CefBrowser> popup = mainClient->OpenPopups().front();

  {
    DialogWatcher watcher({"No"});
    // Passing false asks for an ordinary close, which the question can stop; true would force it.
    popup->GetHost()->CloseBrowser(false);
    ASSERT_TRUE(WaitFor([&] { return watcher.AllAnswered(); }));
    EXPECT_EQ(watcher.SeenDialogs().at(0).text, QStringLiteral("你确定要退出商家客户端吗？"));
  }
  // The main browser and the popup that was told to stay.
  EXPECT_EQ(browsersAlive, 2);

  DialogWatcher watcher({"Yes"});
  Impl(popup)->View()->window()->close();  // as the window manager's close button does
  ASSERT_TRUE(WaitFor([] { return browsersAlive == 1; }));
  EXPECT_EQ(mainClient->OpenPopupCount(), 0u);
  // The popup shows the same question as the application's exit, so a Yes given to it must not
  // count as confirming the exit.
  EXPECT_FALSE(mainClient->IsExitConfirmed());
  EXPECT_NE(mainClient->MainBrowser(), nullptr);
}

// The window manager's close of the main window while a popup's save dialog is up: the exit question waits
// until the dialog is answered, never taking its keys.
TEST(LifeSpanLive, TheExitQuestionWaitsForAnotherWindowsSaveDialog) {
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  Load(main, "/demo/popup.html");
  Js(main, "document.getElementById('open').click();");
  ASSERT_TRUE(WaitFor([] { return mainClient->OpenPopupCount() == 1; }));
  engine::BrowserImpl* popup = Impl(mainClient->OpenPopups().front());
  ASSERT_TRUE(WaitFor([&] { return !popup->WebPage()->url().isEmpty() && !popup->WebPage()->isLoading(); }));
  std::unique_ptr<DialogWatcher> watcher;
  // From within the save dialog's loop, once it is up: the close comes as the merchant's click would.
  QTimer closing;
  QObject::connect(&closing, &QTimer::timeout, [&] {
    if (watcher) return;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (!qobject_cast<QFileDialog*>(w) || !w->isVisible()) continue;
      watcher = std::make_unique<DialogWatcher>(QStringList{"cancel", "box:No"});
      QTimer::singleShot(0, [main] { SendMessageW(HandleOf(main->View()->window()), WM_CLOSE, 0, 0); });
      return;
    }
  });
  closing.start(50);
  Js(popup, "var a = document.createElement('a'); a.href = '/downloads/report'; a.download = '';"
            "document.body.appendChild(a); a.click(); 1");
  ASSERT_TRUE(WaitFor([&] { return watcher && watcher->AllAnswered(); }));
  ASSERT_EQ(watcher->SeenDialogs().size(), 2u);
  EXPECT_EQ(watcher->SeenDialogs()[0].kind.toStdString(), "file");
  EXPECT_EQ(watcher->SeenDialogs()[1].text, QStringLiteral("你确定要退出商家客户端吗？"));
  EXPECT_FALSE(mainClient->IsExitConfirmed());
}

TEST(LifeSpanLive, StayingOnALeavingPageKeepsTheBrowserAndNeverAsksTheExitQuestion) {
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  Load(main, "/demo/leave.html");
  // The leave-page dialog needs a real user gesture on the page first.
  WaitUntilThePageTakesInput(main);
  QWidget* proxy = main->View()->focusProxy();
  ASSERT_TRUE(proxy);
  // One click does two jobs: it ticks the guard box and is the user gesture itself.
  QTest::mouseClick(proxy, Qt::LeftButton, Qt::NoModifier, CentreOf(main, "#guard"));
  ASSERT_TRUE(WaitFor([&] { return Js(main, "document.getElementById('guard').checked").toBool(); }));

  DialogWatcher watcher({"Cancel"});
  // The message goes to the frame's window procedure, as a close from outside would. The watcher
  // exists by now, so a dialog raised while the message is handled is still answered.
  SendMessageW(HandleOf(main->View()->window()), WM_CLOSE, 0, 0);
  ASSERT_TRUE(WaitFor([&] { return watcher.AllAnswered(); }));
  // The page still answers, and no exit question followed the leave-page dialog.
  EXPECT_EQ(Js(main, "1 + 1").toInt(), 2);
  ASSERT_EQ(watcher.SeenDialogs().size(), 1u);
  EXPECT_NE(watcher.SeenDialogs()[0].text, QStringLiteral("你确定要退出商家客户端吗？"));
  EXPECT_EQ(browsersAlive, 1);
  EXPECT_FALSE(mainClient->IsExitConfirmed());
}

}  // namespace
