#include <gtest/gtest.h>

#include "app/shell_app.h"
#include "engine/cef_cookie.h"
#include "fake_world.h"

namespace {

class Registrar : public CefSchemeRegistrar {
 public:
  bool AddCustomScheme(const CefString&, bool, bool, bool) override {
    ++calls;
    return true;
  }
  int calls = 0;
  IMPLEMENT_REFCOUNTING(Registrar);
};

class LoadHandler : public CefLoadHandler {
  IMPLEMENT_REFCOUNTING(LoadHandler);
};

// Records its calls in the shared log and answers as told.
class Hook : public RenderProcessHook, public BrowserProcessHook {
 public:
  Hook(std::string name, bool answer, CefRefPtr<CefLoadHandler> handler = nullptr)
      : name_(std::move(name)), answer_(answer), handler_(handler) {}
  bool OnBeforeNavigation(CefRefPtr<ShellApp> app, CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, CefRefPtr<CefRequest>,
                          cef_navigation_type_t, bool) override {
    Note("nav", app);
    return answer_;
  }
  bool OnProcessMessageReceived(CefRefPtr<ShellApp> app, CefRefPtr<CefBrowser>, CefProcessId,
                                CefRefPtr<CefProcessMessage>) override {
    Note("msg", app);
    return answer_;
  }
  CefRefPtr<CefLoadHandler> GetLoadHandler(CefRefPtr<ShellApp> app) override {
    Note("load", app);
    return handler_;
  }
  void OnWebKitInitialized(CefRefPtr<ShellApp> app) override { Note("webkit", app); }
  // Notes the cookie schemes the engine holds by the time the hook hears of the context.
  void OnContextInitialized(CefRefPtr<ShellApp> app) override {
    std::string schemes;
    for (const CefString& scheme : CefCookieManager::GetGlobalManager()->GetSupportedSchemes())
      schemes += " " + scheme.ToString();
    Note("context" + schemes, app);
  }

 private:
  void Note(const std::string& what, const CefRefPtr<ShellApp>& app) {
    World().log.push_back(what + ":" + name_ + (app ? "" : "(no app)"));
  }
  std::string name_;
  bool answer_;
  CefRefPtr<CefLoadHandler> handler_;
  IMPLEMENT_REFCOUNTING(Hook);
};

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetWorld(); }

  // The hooks are walked in an order of the app's own; the tests ask only who was asked and what won.
  CefRefPtr<ShellApp> AppWith(const std::vector<CefRefPtr<Hook>>& hooks) {
    ShellApp::RenderHookSet render;
    ShellApp::BrowserHookSet browser;
    for (const auto& h : hooks) {
      render.insert(CefRefPtr<RenderProcessHook>(h.get()));
      browser.insert(CefRefPtr<BrowserProcessHook>(h.get()));
    }
    return new ShellApp(browser, render);
  }
};

TEST_F(AppTest, SchemesAreRegisteredAsCookieSchemesAndHandedOverBeforeAnyHook) {
  CefRefPtr<ShellApp> app = AppWith({new Hook("a", false)});
  CefRefPtr<Registrar> registrar(new Registrar);
  app->OnRegisterCustomSchemes(registrar.get());
  EXPECT_EQ(registrar->calls, 0);
  ASSERT_EQ(app->CookieSchemes().size(), 2u);
  EXPECT_EQ(app->CookieSchemes()[0].ToString(), "http");
  EXPECT_EQ(app->CookieSchemes()[1].ToString(), "https");

  app->OnContextInitialized();
  EXPECT_EQ(World().log, (std::vector<std::string>{"context http https:a"}));
}

TEST_F(AppTest, WithoutHooksEveryCallbackGivesTheNeutralAnswer) {
  CefRefPtr<ShellApp> app(new ShellApp);
  EXPECT_NE(app->GetBrowserProcessHandler(), nullptr);
  EXPECT_NE(app->GetRenderProcessHandler(), nullptr);
  EXPECT_EQ(app->GetResourceBundleHandler(), nullptr);
  EXPECT_EQ(app->GetPrintHandler(), nullptr);
  EXPECT_EQ(app->GetLoadHandler(), nullptr);
  EXPECT_FALSE(app->OnBeforeNavigation(nullptr, nullptr, nullptr, NAVIGATION_LINK_CLICKED, false));
  EXPECT_FALSE(app->OnProcessMessageReceived(nullptr, PID_RENDERER, nullptr));
}

TEST_F(AppTest, ATrueAnswerEndsTheWalk) {
  CefRefPtr<ShellApp> app = AppWith({new Hook("x", true), new Hook("y", true)});
  EXPECT_TRUE(app->OnBeforeNavigation(nullptr, nullptr, nullptr, NAVIGATION_OTHER, false));
  EXPECT_TRUE(app->OnProcessMessageReceived(nullptr, PID_RENDERER, nullptr));
  EXPECT_EQ(World().log.size(), 2u);  // one hook asked per call: the first to answer true ends it

  World().log.clear();
  CefRefPtr<ShellApp> quiet = AppWith({new Hook("p", false), new Hook("q", false)});
  EXPECT_FALSE(quiet->OnBeforeNavigation(nullptr, nullptr, nullptr, NAVIGATION_OTHER, false));
  quiet->OnWebKitInitialized();
  EXPECT_EQ(World().log.size(), 4u);  // every hook, with the app passed first
  for (const auto& entry : World().log) EXPECT_EQ(entry.find("(no app)"), std::string::npos);
}

TEST_F(AppTest, TheFirstNonNullLoadHandlerWinsAndNullDoesNotStopTheWalk) {
  CefRefPtr<ShellApp> allNull = AppWith({new Hook("a", false), new Hook("b", false)});
  EXPECT_EQ(allNull->GetLoadHandler(), nullptr);
  EXPECT_EQ(World().log.size(), 2u);

  // Whichever comes first, one null answer does not stop the walk, and the first handler ends it.
  World().log.clear();
  CefRefPtr<CefLoadHandler> only(new LoadHandler);
  CefRefPtr<ShellApp> oneNull = AppWith({new Hook("a", false), new Hook("b", false, only)});
  EXPECT_EQ(oneNull->GetLoadHandler(), only);

  World().log.clear();
  CefRefPtr<CefLoadHandler> a(new LoadHandler), b(new LoadHandler);
  CefRefPtr<ShellApp> app = AppWith({new Hook("a", false, a), new Hook("b", false, b)});
  CefRefPtr<CefLoadHandler> got = app->GetLoadHandler();
  ASSERT_EQ(World().log.size(), 1u);
  EXPECT_EQ(got, World().log.front() == "load:a" ? a : b);
}

TEST_F(AppTest, TheApplicationObjectIsDestroyedExactlyAtItsLastRelease) {
  static int destroyed = 0;
  struct Counted : ShellApp {
    ~Counted() override { ++destroyed; }
  };
  destroyed = 0;
  ShellApp* app = new Counted;
  app->AddRef();
  app->AddRef();
  EXPECT_FALSE(app->HasOneRef());
  EXPECT_FALSE(app->Release());
  EXPECT_TRUE(app->HasOneRef());
  EXPECT_EQ(destroyed, 0);
  EXPECT_TRUE(app->Release());
  EXPECT_EQ(destroyed, 1);
}

// Hidden pages are never slowed to one wake-up a minute unless the person's own flags say so; the engine reads
// only the last feature list, so the person's is extended rather than outvoted.
TEST(AppSwitches, TheApplicationAddsTheBackgroundPaceToTheEngineSwitches) {
  const struct {
    const char* given;
    const char* expected;
  } cases[] = {
      {"", "--disable-features=IntensiveWakeUpThrottling"},
      {"--no-zygote", "--no-zygote --disable-features=IntensiveWakeUpThrottling"},
      {"--disable-features=A --x --disable-features=B,C", "--disable-features=A --x --disable-features=B,C,IntensiveWakeUpThrottling"},
      {"--disable-features= --x", "--disable-features=IntensiveWakeUpThrottling --x"},
      {"--enable-features=IntensiveWakeUpThrottling:grace_period_seconds/10",
       "--enable-features=IntensiveWakeUpThrottling:grace_period_seconds/10"},
  };
  CefRefPtr<ShellApp> app(new ShellApp);
  for (const auto& c : cases) {
    CefRefPtr<CefCommandLine> switches = CefCommandLine::CreateCommandLine();
    switches->InitFromString(c.given);
    app->OnBeforeCommandLineProcessing(CefString(), switches);
    EXPECT_EQ(switches->GetCommandLineString().ToString(), c.expected) << c.given;
  }
  // Sub-processes take the browser process's switches as they are.
  CefRefPtr<CefCommandLine> renderer = CefCommandLine::CreateCommandLine();
  app->OnBeforeCommandLineProcessing("renderer", renderer);
  EXPECT_EQ(renderer->GetCommandLineString().ToString(), "");
}

TEST(AppSwitches, SwitchesAreFoundByNameAndTheirLastValue) {
  CefRefPtr<CefCommandLine> switches = CefCommandLine::CreateCommandLine();
  switches->InitFromString("  --lang=zh-CN --no-zygote  --lang=en --renderer-process-limit-x=2 ");
  EXPECT_TRUE(switches->HasSwitch("no-zygote"));
  EXPECT_EQ(switches->GetSwitchValue("lang").ToString(), "en");
  EXPECT_FALSE(switches->HasSwitch("renderer-process-limit"));
  switches->AppendSwitchWithValue("renderer-process-limit", "1");
  EXPECT_EQ(switches->GetCommandLineString().ToString(),
            "--lang=zh-CN --no-zygote --lang=en --renderer-process-limit-x=2 --renderer-process-limit=1");
}

}  // namespace
