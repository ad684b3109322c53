#include "system_test.h"

namespace {

class Answer : public CefGeolocationCallback {
 public:
  void Continue(bool allow) override { answers.push_back(allow); }
  std::vector<bool> answers;
  IMPLEMENT_REFCOUNTING(Answer);
};

CefKeyEvent Key(cef_key_event_type_t type, int key, uint32_t modifiers, int editable = 0) {
  CefKeyEvent event;
  event.type = type;
  event.windows_key_code = key;
  event.modifiers = modifiers;
  event.focus_on_editable_field = editable;
  return event;
}

TEST(SpaceBar, IsTakenFromThePageOutsideTextFieldsWithOneAlertPerPress) {
  struct Case {
    cef_key_event_type_t type;
    int key;
    int editable;
    bool consumed;
    bool alert;
  } cases[] = {
      {KEYEVENT_RAWKEYDOWN, 32, 0, true, true}, {KEYEVENT_KEYDOWN, 32, 0, true, false},
      {KEYEVENT_KEYUP, 32, 0, true, false},     {KEYEVENT_CHAR, 32, 0, true, false},
      {KEYEVENT_RAWKEYDOWN, 32, 1, false, false}, {KEYEVENT_CHAR, 32, 1, false, false},
      {KEYEVENT_RAWKEYDOWN, 13, 0, false, false}, {KEYEVENT_RAWKEYDOWN, 0x41, 0, false, false},
      {KEYEVENT_RAWKEYDOWN, 0x28, 0, false, false},
  };
  CefRefPtr<ShellClient> client(new ShellClient(kStartUrl));
  for (const Case& c : cases) {
    CefRefPtr<FakeBrowser> browser(new FakeBrowser(1, false));
    const CefKeyEvent event = Key(c.type, c.key, EVENTFLAG_CONTROL_DOWN, c.editable);  // Ctrl does not matter
    bool shortcut = false;
    EXPECT_EQ(client->OnPreKeyEvent(browser.get(), event, nullptr, &shortcut), c.consumed) << c.type << "/" << c.key;
    EXPECT_FALSE(shortcut);
    if (c.alert) {
      EXPECT_EQ(browser->frame->scripts, std::vector<std::string>{"alert('You pressed the space bar!');"});
      EXPECT_EQ(browser->frame->scriptUrls, std::vector<std::string>{""});
      EXPECT_EQ(browser->frame->startLines, std::vector<int>{0});
    } else {
      EXPECT_TRUE(browser->frame->scripts.empty());
    }
  }
}

TEST(SpaceBar, IsStillConsumedWhenTheBrowserHasNoMainFrame) {
  CefRefPtr<ShellClient> client(new ShellClient(kStartUrl));
  CefRefPtr<FakeBrowser> browser(new FakeBrowser(1, false));
  browser->hasFrame = false;
  CefKeyEvent event;
  event.windows_key_code = 32;
  EXPECT_TRUE(client->OnPreKeyEvent(browser.get(), event, nullptr, nullptr));
}

// The page left the key alone: F5 and Ctrl+R load the address again; Ctrl+F5, Alt, key-ups and other keys do not.
TEST(ReloadKeys, ReloadThePageThatLeftThemAlone) {
  const struct {
    cef_key_event_type_t type;
    int key;
    uint32_t modifiers;
    bool reload;
  } cases[] = {
      {KEYEVENT_RAWKEYDOWN, 0x74, 0, true},
      {KEYEVENT_RAWKEYDOWN, 0x74, EVENTFLAG_SHIFT_DOWN, true},
      {KEYEVENT_RAWKEYDOWN, 'R', EVENTFLAG_CONTROL_DOWN, true},
      {KEYEVENT_RAWKEYDOWN, 'R', EVENTFLAG_CONTROL_DOWN | EVENTFLAG_SHIFT_DOWN, true},
      {KEYEVENT_RAWKEYDOWN, 0x74, EVENTFLAG_CONTROL_DOWN, false},
      {KEYEVENT_RAWKEYDOWN, 0x74, EVENTFLAG_ALT_DOWN, false},
      {KEYEVENT_RAWKEYDOWN, 'R', EVENTFLAG_CONTROL_DOWN | EVENTFLAG_ALT_DOWN, false},
      {KEYEVENT_RAWKEYDOWN, 'R', 0, false},
      {KEYEVENT_KEYUP, 0x74, 0, false},
      {KEYEVENT_RAWKEYDOWN, 0x75, 0, false},
  };
  CefRefPtr<ShellClient> client(new ShellClient(kStartUrl));
  for (const auto& c : cases) {
    CefRefPtr<FakeBrowser> browser(new FakeBrowser(1, false));
    EXPECT_EQ(client->OnKeyEvent(browser.get(), Key(c.type, c.key, c.modifiers), nullptr), c.reload) << c.key << "/" << c.modifiers;
    EXPECT_EQ(browser->reloads, c.reload ? 1 : 0) << c.key << "/" << c.modifiers;
  }
}

TEST(DragPolicy, RefusesExternalDragsThatOfferLink) {
  CefRefPtr<ShellClient> client(new ShellClient(kStartUrl));
  struct Case {
    unsigned mask;
    bool refused;
  } cases[] = {{0, false}, {1, false}, {2, true}, {3, true}, {17, false}, {63, true}};
  for (const Case& c : cases) EXPECT_EQ(client->OnDragEnter(nullptr, nullptr, c.mask), c.refused) << c.mask;
}

TEST(Geolocation, OnlyTheMerchantsOwnHostIsGrantedWithoutAPrompt) {
  CefRefPtr<ShellClient> client(new ShellClient(kStartUrl));  // host merchant.test
  struct Case {
    std::string url;
    bool granted;
  } cases[] = {
      {"http://merchant.test:8080/orders", true},
      {"https://MERCHANT.Test/x", true},
      {"http://merchant.test.evil.example/", false},
      {"http://evil.example/merchant.test", false},
      {"http://merchant.test@evil.example/", false},
      {"http://evil.example/?h=merchant.test", false},
      {"file:///merchant.test/x", false},
      {"", false},
      {"not a url", false},
      {"data:text/html,merchant.test", false},
  };
  for (const Case& c : cases) {
    CefRefPtr<Answer> answer(new Answer);
    EXPECT_TRUE(client->OnRequestGeolocationPermission(nullptr, c.url, 7, answer.get()));
    EXPECT_EQ(answer->answers, std::vector<bool>{c.granted}) << c.url;
  }
}

class PromptAnswer : public CefPermissionPromptCallback {
 public:
  void Continue(cef_permission_request_result_t result) override { answers.push_back(result); }
  std::vector<cef_permission_request_result_t> answers;
  IMPLEMENT_REFCOUNTING(PromptAnswer);
};

// Notifications and sound without a click: the merchant's own host by the geolocation rule, nothing else.
TEST(Permissions, NotificationsAndTheChimeAreForTheMerchantsOwnHostOnly) {
  CefRefPtr<ShellClient> client(new ShellClient(kStartUrl));  // host merchant.test
  const uint32_t both = CEF_PERMISSION_TYPE_NOTIFICATIONS | CEF_PERMISSION_TYPE_AUTOPLAY;
  struct Case {
    std::string origin;
    uint32_t asked;
    cef_permission_request_result_t answer;
  } cases[] = {
      {"http://merchant.test:8080", CEF_PERMISSION_TYPE_NOTIFICATIONS, CEF_PERMISSION_RESULT_ACCEPT},
      {"https://MERCHANT.test", CEF_PERMISSION_TYPE_AUTOPLAY, CEF_PERMISSION_RESULT_ACCEPT},
      {"http://merchant.test", both, CEF_PERMISSION_RESULT_ACCEPT},
      {"http://merchant.test.evil.example", CEF_PERMISSION_TYPE_NOTIFICATIONS, CEF_PERMISSION_RESULT_DENY},
      {"http://evil.example", CEF_PERMISSION_TYPE_AUTOPLAY, CEF_PERMISSION_RESULT_DENY},
      {"data:text/html,x", CEF_PERMISSION_TYPE_NOTIFICATIONS, CEF_PERMISSION_RESULT_DENY},
      {"http://merchant.test", 1u << 20, CEF_PERMISSION_RESULT_DENY},  // anything else, even from home
      {"http://merchant.test", CEF_PERMISSION_TYPE_NONE, CEF_PERMISSION_RESULT_DENY},
  };
  for (const Case& c : cases) {
    CefRefPtr<PromptAnswer> answer(new PromptAnswer);
    EXPECT_TRUE(client->OnShowPermissionPrompt(nullptr, 1, c.origin, c.asked, answer.get()));
    EXPECT_EQ(answer->answers, std::vector<cef_permission_request_result_t>{c.answer}) << c.origin;
  }
}

}  // namespace
