#include "system_test.h"

namespace {

class LifeSpanTest : public SystemTest {
 protected:
  void SetUp() override {
    SystemTest::SetUp();
    World().clientRects[FakeWindow(1)] = RECT{0, 0, 800, 600};
    client = new ShellClient(kStartUrl);
    client->AttachFrameWindow(FakeWindow(1));
  }
  std::vector<int> PopupIds() const {
    std::vector<int> ids;
    for (const auto& b : client->OpenPopups()) ids.push_back(b->GetIdentifier());
    return ids;
  }
  CefRefPtr<ShellClient> client;
};

TEST_F(LifeSpanTest, FirstBrowserIsMainAndPopupsAreKeptInCreationOrder) {
  auto main = Browser(1, false), first = Browser(2, true), second = Browser(3, true);
  client->OnAfterCreated(main.get());
  client->OnAfterCreated(first.get());
  client->OnAfterCreated(second.get());

  EXPECT_EQ(browsersAlive, 3);
  EXPECT_EQ(client->MainBrowserId(), 1);
  EXPECT_TRUE(client->MainBrowser()->IsSame(main.get()));
  EXPECT_EQ(PopupIds(), (std::vector<int>{2, 3}));

  // Every creation re-lays out the frame in a batch of one, at the client rectangle.
  ASSERT_EQ(CallsNamed("DeferWindowPos").size(), 3u);
  for (const auto& call : CallsNamed("DeferWindowPos")) {
    EXPECT_EQ(call.hwnd, FakeWindow(1));
    EXPECT_EQ(std::vector<int>({call.x, call.y, call.cx, call.cy}), std::vector<int>({0, 0, 800, 600}));
    EXPECT_EQ(call.flags, SWP_NOZORDER);
  }
  EXPECT_EQ(CallsNamed("BeginDeferWindowPos")[0].flags, 1u);

  // Popups get the focus only after the callback has returned.
  EXPECT_TRUE(first->focusCalls.empty());
  World().RunTasks();
  EXPECT_EQ(first->focusCalls, std::vector<bool>{true});
  EXPECT_EQ(second->focusCalls, std::vector<bool>{true});
  EXPECT_TRUE(main->focusCalls.empty());
}

TEST_F(LifeSpanTest, ASecondNonPopupBrowserIsCountedButNotRecorded) {
  client->OnAfterCreated(Browser(1, false).get());
  client->OnAfterCreated(Browser(2, false).get());
  EXPECT_EQ(browsersAlive, 2);
  EXPECT_EQ(client->MainBrowserId(), 1);
  EXPECT_EQ(client->OpenPopupCount(), 0u);
}

TEST_F(LifeSpanTest, TheLoopQuitsExactlyWhenTheLastBrowserHasClosed) {
  auto main = Browser(1, false), popup = Browser(2, true);
  client->OnAfterCreated(main.get());
  client->OnAfterCreated(popup.get());

  client->OnBeforeClose(main.get());
  EXPECT_EQ(client->MainBrowser(), nullptr);
  EXPECT_EQ(client->MainBrowserId(), 1);  // kept after the browser has gone
  EXPECT_EQ(World().quitCalls, 0);

  // With the main browser gone, the next browser created becomes the main one.
  auto later = Browser(3, true);
  client->OnAfterCreated(later.get());
  EXPECT_EQ(client->MainBrowserId(), 3);

  client->OnBeforeClose(popup.get());
  EXPECT_EQ(client->OpenPopupCount(), 0u);
  EXPECT_EQ(World().quitCalls, 0);
  client->OnBeforeClose(later.get());
  EXPECT_EQ(browsersAlive, 0);
  EXPECT_EQ(World().quitCalls, 1);
}

TEST_F(LifeSpanTest, ClosingAPopupRemovesOnlyItsFirstEntry) {
  client->OnAfterCreated(Browser(1, false).get());
  auto a = Browser(2, true), b = Browser(3, true);
  client->OnAfterCreated(a.get());
  client->OnAfterCreated(b.get());

  client->OnBeforeClose(Browser(9, true).get());  // unknown: list unchanged, count lowered
  EXPECT_EQ(PopupIds(), (std::vector<int>{2, 3}));
  EXPECT_EQ(browsersAlive, 2);

  client->OnBeforeClose(a.get());
  EXPECT_EQ(PopupIds(), (std::vector<int>{3}));
}

TEST_F(LifeSpanTest, DoCloseAsksForEveryBrowserAndConfirmsOnlyTheMainOne) {
  struct Case {
    bool main;
    int answer;
    bool handled;
    bool confirmed;
  } cases[] = {
      {true, IDNO, true, false},
      {false, IDNO, true, false},
      {false, IDYES, false, false},
      {true, IDYES, false, true},
  };
  auto main = Browser(1, false), popup = Browser(2, true);
  client->OnAfterCreated(main.get());
  client->OnAfterCreated(popup.get());
  for (const Case& c : cases) {
    World().messageBoxAnswer = c.answer;
    EXPECT_EQ(client->DoClose(c.main ? main.get() : popup.get()), c.handled);
    EXPECT_EQ(client->IsExitConfirmed(), c.confirmed);
  }
  ASSERT_EQ(World().boxes.size(), 4u);
  for (const auto& box : World().boxes) {
    EXPECT_EQ(box.text, L"你确定要退出商家客户端吗？");
    EXPECT_EQ(box.caption, L"商家客户端");
    EXPECT_EQ(box.type, static_cast<unsigned>(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(box.owner, nullptr);
  }
}

TEST_F(LifeSpanTest, PopupsAreRefusedOnlyForWindowlessOpeners) {
  auto opener = Browser(1, false);
  CefWindowInfo info;
  CefRefPtr<CefClient> popupClient = client.get();
  CefBrowserSettings settings;
  EXPECT_FALSE(client->OnBeforePopup(opener.get(), nullptr, "", "", {}, info, popupClient, settings, nullptr));
  opener->windowless = true;
  EXPECT_TRUE(client->OnBeforePopup(opener.get(), nullptr, "", "", {}, info, popupClient, settings, nullptr));
  EXPECT_EQ(popupClient.get(), static_cast<CefClient*>(client.get()));
}

TEST_F(LifeSpanTest, AttachFrameWindowOffTheUiThreadPostsItself) {
  CefRefPtr<ShellClient> other(new ShellClient(kStartUrl));
  World().onUiThread = false;
  other->AttachFrameWindow(FakeWindow(1));
  ASSERT_EQ(World().tasks.size(), 1u);
  other->OnAfterCreated(Browser(1, false).get());
  EXPECT_EQ(CallsNamed("DeferWindowPos").at(0).hwnd, nullptr);  // not attached yet

  World().onUiThread = true;
  World().RunTasks();
  World().windowCalls.clear();
  other->OnAfterCreated(Browser(2, true).get());
  EXPECT_EQ(CallsNamed("DeferWindowPos").at(0).hwnd, FakeWindow(1));
}

}  // namespace
