#include <QTimer>

#include "engine/cef_jsdialog_handler.h"
#include "engine/core/qt_strings.h"
#include "live_support.h"

using namespace live;

namespace {

// A client whose page dialogs are "handled" by a handler that never answers: it keeps nothing, or keeps the
// callback a while and then lets it go.
class SilentDialogs : public CefClient, public CefJSDialogHandler {
 public:
  explicit SilentDialogs(int keepMs) : keepMs_(keepMs) {}
  CefRefPtr<CefJSDialogHandler> GetJSDialogHandler() override { return this; }
  bool OnJSDialog(CefRefPtr<CefBrowser>, const CefString&, const CefString&, cef_jsdialog_type_t, const CefString&,
                  const CefString&, CefRefPtr<CefJSDialogCallback> callback, bool&) override {
    ++asked;
    if (keepMs_ > 0) {
      kept = callback;
      QTimer::singleShot(keepMs_, [this] { kept = nullptr; });
    }
    return true;
  }
  CefRefPtr<CefJSDialogCallback> kept;
  int asked = 0;

 private:
  const int keepMs_;
  IMPLEMENT_REFCOUNTING(SilentDialogs);
};

// The page goes on with the safe answer (refused, no text) whether the handler kept the callback or not.
TEST(CallbacksLive, ADialogHandlerThatNeverAnswersLetsThePageGoOnWithTheDefault) {
  for (const int keepMs : {0, 300}) {
    SCOPED_TRACE(keepMs ? "kept, then dropped" : "kept nothing");
    CefRefPtr<SilentDialogs> client(new SilentDialogs(keepMs));
    OwnBrowserWindow window(client.get(), "/demo/browser.html");
    ASSERT_TRUE(window.Created());
    engine::BrowserImpl* browser = window.Browser();
    ASSERT_NE(browser, nullptr);
    Load(browser, "/demo/browser.html");
    Js(browser, "setTimeout(function () {"
                "  var seen = [confirm('ship?'), prompt('note', 'x')]; alert('done'); window.seen = seen;"
                "}, 0); 1");
    ASSERT_TRUE(WaitFor([&] { return Js(browser, "JSON.stringify(window.seen || null)").toString() != "null"; }));
    EXPECT_EQ(Js(browser, "JSON.stringify(window.seen)").toString().toStdString(), "[false,null]");
    EXPECT_EQ(client->asked, 3);
  }
}

}  // namespace
