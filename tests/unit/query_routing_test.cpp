#include "engine/cef_values.h"
#include "system_test.h"

namespace {

class Message : public CefProcessMessage {
 public:
  explicit Message(std::string name) : name_(std::move(name)) {}
  CefString GetName() override { return name_; }

 private:
  std::string name_;
  IMPLEMENT_REFCOUNTING(Message);
};

using Log = std::vector<std::string>;

class QueryRoutingTest : public SystemTest {
 protected:
  void SetUp() override {
    SystemTest::SetUp();
    client = new ShellClient(kStartUrl);
  }
  CefRefPtr<ShellClient> client;
};

TEST_F(QueryRoutingTest, RouterLivesFromTheFirstBrowserToTheLastClose) {
  EXPECT_FALSE(client->OnProcessMessageReceived(nullptr, PID_RENDERER, new Message("cefQueryMsg")));
  EXPECT_EQ(client->QueryRouter(), nullptr);

  auto main = Browser(1, false), popup = Browser(2, true);
  client->OnAfterCreated(main.get());
  client->OnAfterCreated(popup.get());
  EXPECT_EQ(World().log, (Log{"router.Create(cefQuery,cefQueryCancel)"}));  // once, no handler added

  World().log.clear();
  client->OnBeforeClose(main.get());
  client->OnBeforeClose(popup.get());
  EXPECT_EQ(World().log, (Log{"router.OnBeforeClose#1", "router.OnBeforeClose#2", "router.destroyed",
                              "CefQuitMessageLoop"}));
  EXPECT_EQ(client->QueryRouter(), nullptr);

  // A browser after the teardown finds no router and makes a new one.
  client->OnAfterCreated(Browser(3, true).get());
  EXPECT_NE(client->QueryRouter(), nullptr);
}

TEST_F(QueryRoutingTest, RouterHearsOfEachEventBeforeTheClientActs) {
  auto main = Browser(1, false);
  client->OnAfterCreated(main.get());
  World().log.clear();

  EXPECT_FALSE(client->OnBeforeBrowse(main.get(), main->GetMainFrame(), nullptr, false));
  main->frame->url = "http://merchant.test:8080/other";
  client->OnRenderProcessTerminated(main.get(), TS_PROCESS_CRASHED);
  EXPECT_EQ(World().log, (Log{"router.OnBeforeBrowse#1", "router.OnRenderProcessTerminated#1"}));
  EXPECT_EQ(main->frame->loadedUrls, (std::vector<std::string>{kStartUrl}));
}

TEST_F(QueryRoutingTest, OnlyTheRoutersOwnMessagesAreHandled) {
  client->OnAfterCreated(Browser(1, false).get());
  EXPECT_TRUE(client->OnProcessMessageReceived(nullptr, PID_RENDERER, new Message("cefQueryMsg")));
  EXPECT_FALSE(client->OnProcessMessageReceived(nullptr, PID_RENDERER, new Message("anything")));
}

TEST_F(QueryRoutingTest, AFailedRouterCreationLeavesEveryForwardingSkipped) {
  World().routerCreateFails = true;
  auto main = Browser(1, false);
  client->OnAfterCreated(main.get());
  EXPECT_FALSE(client->OnProcessMessageReceived(main.get(), PID_RENDERER, new Message("cefQueryMsg")));
  client->OnBeforeClose(main.get());
  EXPECT_EQ(World().quitCalls, 1);
}

}  // namespace
