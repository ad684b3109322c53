#include "system_test.h"

namespace {

TEST(CenteredFrameOrigin, TruncatesTowardsZeroAndGoesNegativeOnSmallScreens) {
  struct Case {
    int w, h, x, y;
  } cases[] = {{1920, 1080, 431, 84}, {1024, 768, -16, -71}, {1057, 911, 0, 0}, {1058, 912, 0, 0}, {1000, 900, -28, -5}};
  for (const Case& c : cases) {
    const FrameOrigin o = CenteredFrameOrigin(c.w, c.h);
    EXPECT_EQ(o.x, c.x) << c.w;
    EXPECT_EQ(o.y, c.y) << c.h;
  }
}

class MainWindowTest : public SystemTest {
 protected:
  void SetUp() override {
    SystemTest::SetUp();
    RegisterFrameClass(nullptr);
  }
  HWND frame = FakeWindow(1);
  HWND browserWindow = FakeWindow(2);

  LRESULT Send(UINT msg, WPARAM w = 0, LPARAM l = 0) { return MainWndProc(frame, msg, w, l); }
  bool Defaulted(UINT msg) const {
    for (UINT m : World().defaultProcessed)
      if (m == msg) return true;
    return false;
  }
  CefRefPtr<FakeBrowser> CreateWithBrowser(HWND window) {
    World().clientRects[frame] = RECT{0, 0, 1041, 872};
    EXPECT_TRUE(CreateFrameWindow(nullptr, SW_SHOWDEFAULT));
    auto browser = Browser(1, false, window);
    mainClient->OnAfterCreated(browser.get());
    World().windowCalls.clear();
    World().defaultProcessed.clear();
    return browser;
  }
};

TEST_F(MainWindowTest, CreatingTheFrameMakesTheClientAndAChildBrowserOnTheStartPage) {
  World().screenWidth = 1024;
  World().screenHeight = 768;
  RegisterFrameClass(nullptr);
  EXPECT_STREQ(FrameClassName(), L"MERCHPANE");
  ASSERT_TRUE(CreateFrameWindow(nullptr, SW_SHOWDEFAULT));

  const WindowCall created = CallsNamed("CreateWindowExW").at(0);
  EXPECT_EQ(std::vector<int>({created.x, created.y, created.cx, created.cy}), std::vector<int>({-16, -71, 1057, 911}));
  EXPECT_EQ(CallsNamed("ShowWindow").at(0).flags, static_cast<unsigned>(SW_SHOWMAXIMIZED));

  ASSERT_NE(mainClient, nullptr);
  ASSERT_EQ(World().createdBrowserUrls.size(), 1u);
  EXPECT_EQ(World().createdBrowserUrls[0], mainClient->StartUrl());
  const CefWindowInfo& info = World().createdBrowserInfos[0];
  EXPECT_EQ(info.parent_window, frame);
  EXPECT_EQ(info.style, static_cast<DWORD>(WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_TABSTOP | WS_VISIBLE));
  EXPECT_EQ(std::vector<int>({info.x, info.y, info.width, info.height}), std::vector<int>({0, 0, 1041, 872}));
}

TEST_F(MainWindowTest, AFailedWindowCreationIsReported) {
  World().createWindowFails = true;
  EXPECT_FALSE(CreateFrameWindow(nullptr, SW_SHOWMAXIMIZED));
}

TEST_F(MainWindowTest, WithoutABrowserMessagesFallToTheDefaultProcessing) {
  ASSERT_TRUE(CreateFrameWindow(nullptr, SW_SHOWDEFAULT));
  World().defaultProcessed.clear();
  struct Case {
    UINT msg;
    WPARAM wParam;
    bool defaulted;
    LRESULT result;
  } cases[] = {
      {WM_SIZE, SIZE_RESTORED, true, 12345}, {WM_MOVE, 0, false, 0},      {WM_MOVING, 0, false, 0},
      {WM_ERASEBKGND, 0, true, 12345},       {WM_SETFOCUS, 0, false, 0},   {WM_PAINT, 0, false, 0},
      {WM_COMMAND, 40001, true, 12345},      {WM_DESTROY, 0, false, 0},
  };
  for (const Case& c : cases) {
    World().defaultProcessed.clear();
    EXPECT_EQ(Send(c.msg, c.wParam), c.result) << c.msg;
    EXPECT_EQ(Defaulted(c.msg), c.defaulted) << c.msg;
  }
  EXPECT_TRUE(CallsNamed("SetWindowPos").empty());
  EXPECT_TRUE(CallsNamed("DeferWindowPos").empty());
  // With no browser the close is not held back.
  EXPECT_EQ(Send(WM_CLOSE), 12345);
}

TEST_F(MainWindowTest, WithoutAClientTheCloseGoesThroughAndMovesAreAnswered) {
  ASSERT_EQ(mainClient, nullptr);
  EXPECT_EQ(Send(WM_CLOSE), 12345);
  EXPECT_EQ(Send(WM_MOVE), 0);
  EXPECT_EQ(Send(WM_MOVING), 0);
  EXPECT_EQ(Send(WM_SETFOCUS), 0);
}

TEST_F(MainWindowTest, MenuLoopsTouchTheModalStateOnlyForTheFramesOwnMenu) {
  Send(WM_ENTERMENULOOP, 0);
  Send(WM_EXITMENULOOP, 0);
  Send(WM_ENTERMENULOOP, 1);
  Send(WM_EXITMENULOOP, 1);
  EXPECT_EQ(World().modalLoop, (std::vector<bool>{true, false}));
  EXPECT_EQ(World().defaultProcessed.size(), 4u);
}

TEST_F(MainWindowTest, SizeFitsTheBrowserAndMinimiseHidesItAtItsSize) {
  auto browser = CreateWithBrowser(browserWindow);
  Send(WM_SIZE, SIZE_MINIMIZED);
  EXPECT_TRUE(CallsNamed("SetWindowPos").empty());
  EXPECT_TRUE(CallsNamed("DeferWindowPos").empty());
  const WindowCall hide = CallsNamed("ShowWindow").at(0);
  EXPECT_EQ(hide.hwnd, browserWindow);
  EXPECT_EQ(hide.flags, static_cast<unsigned>(SW_HIDE));

  World().clientRects[frame] = RECT{0, 0, 1280, 1000};
  Send(WM_SIZE, SIZE_RESTORED);
  EXPECT_EQ(CallsNamed("ShowWindow").at(1).flags, static_cast<unsigned>(SW_SHOWNA));
  const WindowCall fit = CallsNamed("DeferWindowPos").at(0);
  EXPECT_EQ(fit.hwnd, browserWindow);
  EXPECT_EQ(std::vector<int>({fit.x, fit.y, fit.cx, fit.cy}), std::vector<int>({0, 0, 1280, 1000}));
  EXPECT_EQ(fit.flags, SWP_NOZORDER);
  EXPECT_TRUE(Defaulted(WM_SIZE));

  EXPECT_EQ(Send(WM_ERASEBKGND), 0);
  EXPECT_FALSE(Defaulted(WM_ERASEBKGND));
  EXPECT_EQ(Send(WM_MOVE), 0);
  EXPECT_EQ(browser->moveNotifications, 1);
  Send(WM_SETFOCUS);
  EXPECT_EQ(browser->focusCalls, std::vector<bool>{true});
}

TEST_F(MainWindowTest, ABrowserWithoutAWindowLeavesSizeAndEraseToTheDefault) {
  CreateWithBrowser(nullptr);
  Send(WM_SIZE, SIZE_RESTORED);
  EXPECT_NE(Send(WM_ERASEBKGND), 0);
  EXPECT_TRUE(CallsNamed("DeferWindowPos").empty());
}

TEST_F(MainWindowTest, CloseGoesToTheBrowserFirstAndThroughOnlyAfterConfirmation) {
  auto browser = CreateWithBrowser(browserWindow);
  EXPECT_EQ(Send(WM_CLOSE), 0);
  EXPECT_EQ(Send(WM_CLOSE), 0);  // still pending: asked again
  EXPECT_EQ(browser->closeCalls, (std::vector<bool>{false, false}));
  EXPECT_FALSE(Defaulted(WM_CLOSE));

  World().messageBoxAnswer = IDNO;
  EXPECT_TRUE(mainClient->DoClose(browser.get()));
  Send(WM_CLOSE);
  EXPECT_FALSE(Defaulted(WM_CLOSE));

  World().messageBoxAnswer = IDYES;
  EXPECT_FALSE(mainClient->DoClose(browser.get()));
  EXPECT_EQ(Send(WM_CLOSE), 12345);
  EXPECT_EQ(browser->closeCalls.size(), 3u);
}

TEST_F(MainWindowTest, DestroyingTheFrameEndsTheLoopOnlyWhenNoBrowserIsLeft) {
  CreateWithBrowser(browserWindow);
  Send(WM_DESTROY);
  EXPECT_EQ(World().quitCalls, 0);

  // Browser creation failed: nothing else would ever end the loop.
  ResetWorld();
  browsersAlive = 0;
  ASSERT_TRUE(CreateFrameWindow(nullptr, SW_SHOWDEFAULT));
  Send(WM_DESTROY);
  EXPECT_EQ(World().quitCalls, 1);
}

TEST_F(MainWindowTest, ASubProcessEndsAtOnceWithTheEnginesCode) {
  ResetWorld();
  World().executeProcessResult = 3;
  EXPECT_EQ(wWinMain(nullptr, nullptr, nullptr, SW_SHOWDEFAULT), 3);
  EXPECT_EQ(World().cwdReads, 0);
  EXPECT_EQ(World().stringLoads, 0);
  EXPECT_EQ(World().initializeCalls, 0);
  EXPECT_TRUE(World().windowCalls.empty());
}

TEST_F(MainWindowTest, TheBrowserProcessRunsTheLoopAndAlwaysExitsWithZero) {
  ResetWorld();
  World().cwd = "/srv/merchant";
  EXPECT_EQ(wWinMain(nullptr, nullptr, nullptr, SW_SHOWDEFAULT), 0);
  EXPECT_EQ(World().cwdReads, 1);
  EXPECT_EQ(World().log, (std::vector<std::string>{"CefInitialize(no_sandbox)", "CefRunMessageLoop", "CefShutdown"}));

  ResetWorld();
  World().createWindowFails = true;
  EXPECT_EQ(wWinMain(nullptr, nullptr, nullptr, SW_SHOWDEFAULT), 0);
  EXPECT_EQ(World().runLoopCalls, 0);
  EXPECT_EQ(World().shutdownCalls, 0);
}

}  // namespace
