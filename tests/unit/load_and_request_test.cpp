#include "client/crash_recovery.h"
#include "client/error_page.h"
#include "system_test.h"

namespace {

class Quota : public CefQuotaCallback {
 public:
  void Continue(bool allow) override { answers.push_back(allow); }
  void Cancel() override { answers.push_back(false); }
  std::vector<bool> answers;
  IMPLEMENT_REFCOUNTING(Quota);
};

TEST(ErrorPage, IsBuiltByteForByteWithEscapedTexts) {
  EXPECT_EQ(MakeErrorPage("http://a.example/", "net::ERR_NAME_NOT_RESOLVED", -105),
            "<html><body bgcolor=\"white\"><h2>Failed to load URL http://a.example/ with error "
            "net::ERR_NAME_NOT_RESOLVED (-105).</h2></body></html>");
  EXPECT_EQ(MakeErrorPage("http://x/?a=<b>&c=\"d\"'", "<script>", -2),
            "<html><body bgcolor=\"white\"><h2>Failed to load URL http://x/?a=&lt;b&gt;&amp;c=&quot;d&quot;&#39; "
            "with error &lt;script&gt; (-2).</h2></body></html>");
  EXPECT_EQ(MakeErrorPage("u", "", 0), "<html><body bgcolor=\"white\"><h2>Failed to load URL u with error  (0).</h2></body></html>");
}

TEST(ErrorPage, AHugeUrlIsShownShortenedSoThePageAlwaysLoads) {
  const std::string huge = "http://127.0.0.1:1/" + std::string(750000, '/');
  const std::string page = MakeErrorPage(huge, "net::ERR_CONNECTION_REFUSED", -102);
  EXPECT_LT(page.size(), 4096u);
  EXPECT_NE(page.find("http://127.0.0.1:1//"), std::string::npos);
  EXPECT_NE(page.find("…"), std::string::npos);
  // A cut never splits a character.
  EXPECT_EQ(ShortenForDisplay("报报", 4), "报…");
  EXPECT_EQ(ShortenForDisplay("报报", 6), "报报");
}

TEST(LoadError, ShowsTheErrorPageUnderTheFailedUrlExceptForAbortsAndHandedOverLinks) {
  CefRefPtr<ShellClient> client(new ShellClient(kStartUrl));
  struct Case {
    int code;
    std::string frameUrl;
    bool shown;
  } cases[] = {
      {-3, "http://a/", false},          {-105, "http://a/", true},
      {-302, "spotify:track:1", false},  {-302, "Spotify:track:1", true},
      {-302, "weixin://x", true},        {-102, "spotify:track:1", true},
  };
  for (const Case& c : cases) {
    CefRefPtr<FakeFrame> frame(new FakeFrame);
    frame->url = c.frameUrl;
    client->OnLoadError(nullptr, frame.get(), static_cast<cef_errorcode_t>(c.code), "net::ERR_X", "http://failed/");
    ASSERT_EQ(frame->loadedHtml.size(), c.shown ? 1u : 0u) << c.code << " " << c.frameUrl;
    if (c.shown) {
      EXPECT_EQ(frame->loadedHtml[0], MakeErrorPage("http://failed/", "net::ERR_X", c.code));
      EXPECT_EQ(frame->loadedHtmlUrl[0], "http://failed/");
    }
  }
}

TEST(RequestPolicy, QuotaIsGrantedUpToTwentyMebibytes) {
  CefRefPtr<ShellClient> client(new ShellClient(kStartUrl));
  CefRefPtr<Quota> quota(new Quota);
  for (int64_t size : {int64_t{-1}, int64_t{0}, int64_t{20971520}, int64_t{20971521}, INT64_MAX})
    EXPECT_TRUE(client->OnQuotaRequest(nullptr, "http://a/", size, quota.get()));
  EXPECT_EQ(quota->answers, (std::vector<bool>{true, true, true, false, false}));
}

TEST(RequestPolicy, OnlySpotifyLinksGoToTheDesktop) {
  CefRefPtr<ShellClient> client(new ShellClient(kStartUrl));
  struct Case {
    std::string url;
    bool allowed;
  } cases[] = {{"spotify:track:1", true}, {"SPOTIFY:track:1", false}, {"spotify", false},
               {"weixin://x", false},     {"", false},               {" spotify:x", false}};
  for (const Case& c : cases) {
    bool allow = false;
    client->OnProtocolExecution(nullptr, c.url, allow);
    EXPECT_EQ(allow, c.allowed) << c.url;
  }
  bool already = true;  // an earlier permission is never withdrawn
  client->OnProtocolExecution(nullptr, "weixin://x", already);
  EXPECT_TRUE(already);
  EXPECT_FALSE(client->OnBeforeBrowse(nullptr, nullptr, nullptr, true));
  EXPECT_EQ(client->GetResourceHandler(nullptr, nullptr, nullptr), nullptr);
}

TEST(CrashRecovery, ReloadsTheStartPageUnlessAlreadyThere) {
  CefRefPtr<ShellClient> client(new ShellClient(kStartUrl));
  struct Case {
    std::string url;
    bool reloads;
  } cases[] = {
      {"http://merchant.test:8080/orders", true},
      {"", false},
      {kStartUrl, false},
      {std::string(kStartUrl) + "&next=1", false},
      {"HTTP://MERCHANT.TEST:8080/member/login.jhtml?action=client", false},
      {"http://merchant.test:8080/member/login.jhtml?action=CLIENT", false},
      {"about:blank", true},
  };
  int id = 0;
  for (const Case& c : cases) {
    for (bool popup : {false, true}) {
      CefRefPtr<FakeBrowser> browser(new FakeBrowser(++id, popup));
      browser->frame->url = c.url;
      client->OnRenderProcessTerminated(browser.get(), TS_PROCESS_CRASHED);
      EXPECT_EQ(browser->frame->loadedUrls,
                c.reloads ? std::vector<std::string>{kStartUrl} : std::vector<std::string>{})
          << c.url;
    }
  }
}

class Request : public CefRequest {
 public:
  explicit Request(std::string url) : url_(std::move(url)) {}
  CefString GetURL() override { return url_; }

 private:
  std::string url_;
  IMPLEMENT_REFCOUNTING(Request);
};

TEST(CrashRecovery, StopsAfterThreeReloadsAndThePersonsWayBackStartsAfresh) {
  CefRefPtr<ShellClient> client(new ShellClient(kStartUrl));
  CefRefPtr<FakeBrowser> browser(new FakeBrowser(7, false));
  const std::string crashing = "http://merchant.test:8080/orders/crashes";
  browser->frame->url = crashing;
  for (int crash = 0; crash < 4; ++crash) client->OnRenderProcessTerminated(browser.get(), TS_PROCESS_CRASHED);
  EXPECT_EQ(browser->frame->loadedUrls.size(), 3u);
  ASSERT_EQ(browser->frame->loadedHtml.size(), 1u);
  EXPECT_EQ(browser->frame->loadedHtml[0], MakeStoppedPage(kStartUrl));
  EXPECT_NE(browser->frame->loadedHtml[0].find("<a href=\"" + std::string(kStartUrl) + "\">"), std::string::npos);
  EXPECT_EQ(browser->frame->loadedHtmlUrl[0], crashing);

  // Another browser has its own count.
  CefRefPtr<FakeBrowser> other(new FakeBrowser(8, true));
  other->frame->url = crashing;
  client->OnRenderProcessTerminated(other.get(), TS_PROCESS_CRASHED);
  EXPECT_EQ(other->frame->loadedUrls.size(), 1u);

  // Only the way back to the start page from the stopped page gives a fresh start.
  client->OnBeforeBrowse(browser.get(), browser->frame.get(), new Request("http://elsewhere.test/"), false);
  client->OnRenderProcessTerminated(browser.get(), TS_PROCESS_CRASHED);
  EXPECT_EQ(browser->frame->loadedUrls.size(), 3u);
  client->OnBeforeBrowse(browser.get(), browser->frame.get(), new Request(kStartUrl), false);
  client->OnRenderProcessTerminated(browser.get(), TS_PROCESS_CRASHED);
  EXPECT_EQ(browser->frame->loadedUrls.size(), 4u);
}

TEST(CrashRecovery, CountsReloadsInASlidingMinute) {
  using namespace std::chrono_literals;
  CrashRecovery recovery;
  const auto t0 = CrashRecovery::Clock::time_point{} + 1h;
  struct Case {
    int browser;
    std::chrono::seconds at;
    bool allowed;
  } cases[] = {
      {1, 0s, true}, {1, 10s, true}, {1, 20s, true}, {1, 59s, false},  // three a minute
      {2, 30s, true},                                                   // another browser counts alone
      {1, 60s, true},                                                   // the first has left the window
      {1, 61s, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(recovery.MayReload(c.browser, t0 + c.at), c.allowed) << c.browser << " at " << c.at.count();
}

}  // namespace
