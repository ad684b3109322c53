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
  for (const Case& c : cases) {
    for (bool popup : {false, true}) {
      CefRefPtr<FakeBrowser> browser(new FakeBrowser(1, popup));
      browser->frame->url = c.url;
      client->OnRenderProcessTerminated(browser.get(), TS_PROCESS_CRASHED);
      EXPECT_EQ(browser->frame->loadedUrls,
                c.reloads ? std::vector<std::string>{kStartUrl} : std::vector<std::string>{})
          << c.url;
    }
  }
}

}  // namespace
