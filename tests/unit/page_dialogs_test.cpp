// A page's alert, confirm, prompt, file chooser and sign-in are the client's handler's to answer, told of the
// browser its host names, while the browser counts as under a dialog; what the handler answers is what the
// page gets.
#include <gtest/gtest.h>

#include <QApplication>
#include <QAuthenticator>
#include <QWidget>
#include <functional>
#include <memory>

#include "engine/core/qt_strings.h"
#include "engine/qt/dialogs/file_chooser.h"
#include "engine/qt/dialogs/js_dialogs.h"
#include "engine/qt/dialogs/sign_in.h"

namespace {

using engine::FromQString;
using engine::ToQString;

// A browser with nothing behind it but the identifier 7, by which AnsweringHost checks that the
// handler was told of the right browser. Its host and main frame are null, so a dialog that asked
// it for either would get nothing.
class NamedBrowser : public CefBrowser {
 public:
  CefRefPtr<CefBrowserHost> GetHost() override { return nullptr; }
  CefRefPtr<CefFrame> GetMainFrame() override { return nullptr; }
  int GetIdentifier() override { return 7; }
  bool IsPopup() override { return false; }
  bool IsSame(CefRefPtr<CefBrowser> that) override { return that && that->GetIdentifier() == 7; }
  void Reload() override {}
  IMPLEMENT_REFCOUNTING(NamedBrowser);
};

// A browser's host, with a window, whose client answers every question at once as it is told to.
class AnsweringHost : public engine::PageDialogHost,
                      public CefJSDialogHandler,
                      public CefDialogHandler,
                      public CefRequestHandler {
 public:
  // A real widget, so a QApplication must exist before a host is made and until the host is gone.
  QWidget* QuestionParent() override { return &window_; }
  bool HasClosed() override { return false; }
  // Opening and closing move one counter: Note reads it while a question is being answered, and
  // the test expects it back at zero afterwards.
  void DialogOpened() override { ++openDialogs; }
  void DialogClosed() override { --openDialogs; }
  CefRefPtr<CefBrowser> ClientBrowser() override { return browser_; }
  // The host is its own handler. These getters hand out counted references to this, so the object
  // must already be held by a CefRefPtr; otherwise releasing the first of them would delete it.
  CefRefPtr<CefJSDialogHandler> JSDialogHandler() override { return this; }
  CefRefPtr<CefDialogHandler> FileDialogHandler() override { return this; }
  CefRefPtr<CefRequestHandler> RequestHandler() override { return this; }

  bool OnJSDialog(CefRefPtr<CefBrowser> browser, const CefString& origin, const CefString&, cef_jsdialog_type_t,
                  const CefString& text, const CefString& defaultText, CefRefPtr<CefJSDialogCallback> callback,
                  bool& suppress) override {
    Note(browser, ToQString(origin) + " " + ToQString(text) + " " + ToQString(defaultText));
    if (suppressing) {
      // Suppressing means returning false with the flag set and the callback unused. The page then
      // gets the refusing answer, so a confirm yields 0.
      suppress = true;
      return false;
    }
    // Answers inside the call, before the handler has returned true, so the dialog code must cope
    // with a reply that comes this early. The typed text goes along for alerts and confirms too.
    callback->Continue(accepting, FromQString(typed));
    return true;
  }
  bool OnFileDialog(CefRefPtr<CefBrowser> browser, cef_file_dialog_mode_t mode, const CefString&, const CefString&,
                    const std::vector<CefString>& accept, CefRefPtr<CefFileDialogCallback> callback) override {
    QStringList types;
    for (const CefString& type : accept) types << ToQString(type);
    // The wording tells the modes apart: several files with two types give "files .pdf,image/png",
    // and a single file without types gives "file " with nothing after it.
    Note(browser, (mode == FILE_DIALOG_OPEN_MULTIPLE ? "files " : "file ") + types.join(","));
    if (accepting)
      callback->Continue({FromQString(typed)});
    else
      callback->Cancel();
    return true;
  }
  bool GetAuthCredentials(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame>, bool isProxy, const CefString& server,
                          int port, const CefString&, const CefString&, CefRefPtr<CefAuthCallback> callback) override {
    // The URLs in the cases name no port, so the number comes from the scheme: 443 for https and
    // 80 for http.
    Note(browser, QStringLiteral("%1%2:%3").arg(isProxy ? "proxy " : "", ToQString(server)).arg(port));
    if (accepting)
      callback->Continue(FromQString(typed), CefString("secret"));
    else
      callback->Cancel();
    return true;
  }

  bool accepting = true;
  bool suppressing = false;
  QString typed;
  QString asked;  // what the handler was asked, by which browser, and how many dialogs counted meanwhile
  int openDialogs = 0;

 private:
  void Note(CefRefPtr<CefBrowser> browser, const QString& what) {
    asked = QStringLiteral("%1 under %2: %3").arg(browser && browser->GetIdentifier() == 7 ? "ours" : "another")
                .arg(openDialogs)
                .arg(what);
  }

  QWidget window_;
  CefRefPtr<CefBrowser> browser_ = new NamedBrowser;
  IMPLEMENT_REFCOUNTING(AnsweringHost);
};

const QUrl kOrigin(QStringLiteral("http://127.0.0.1:47613"));

// Returns what the page's sign-in would receive. The authenticator starts null and stays so when
// the handler cancels, which is how "cancelled" is told from a given name and password, written
// "typed:secret".
QString Signed(AnsweringHost& host, const QUrl& url, bool isProxy) {
  QAuthenticator authenticator;
  engine::AnswerSignIn(&host, url, &authenticator, isProxy, url.host());
  return authenticator.isNull() ? QStringLiteral("cancelled") : authenticator.user() + ":" + authenticator.password();
}

QString Prompted(AnsweringHost& host) {
  // A marker rather than empty text, so that a refused prompt can be seen to leave the caller's
  // string alone: "refused untouched".
  QString result = QStringLiteral("untouched");
  const bool accepted = engine::PagePrompt(&host, kOrigin, QStringLiteral("Note"), QStringLiteral("x"), &result);
  return (accepted ? "accepted " : "refused ") + result;
}

TEST(PageDialogs, TheHandlersAnswerIsThePagesWhileTheBrowserCountsAsUnderADialog) {
  // Must come before the QApplication, which picks its platform plugin when constructed; offscreen
  // lets widgets exist without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // QApplication keeps references to argc and argv, so they are declared first and outlive it.
  int argc = 1;
  char name[] = "page_dialogs_test";
  char* argv[] = {name};
  QApplication app(argc, argv);
  // Shared by both file chooser cases, whose lambdas capture it by reference.
  engine::ChooserFolder folder;
  const struct {
    const char* what;
    // The suppressed confirm has accepting set to true, so its "0" can only come from the
    // suppression and not from an ordinary refusal.
    bool accepting, suppressing;
    std::function<QString(AnsweringHost&)> ask;
    const char* answer;
    const char* asked;
  } kCases[] = {
      {"alert", true, false, [](AnsweringHost& h) { return (engine::PageAlert(&h, kOrigin, "Saved"), QString()); },
       "", "ours under 1: http://127.0.0.1:47613 Saved "},
      {"confirm yes", true, false,
       [](AnsweringHost& h) { return QString::number(engine::PageConfirm(&h, kOrigin, "Ship?")); }, "1",
       "ours under 1: http://127.0.0.1:47613 Ship? "},
      {"confirm no", false, false,
       [](AnsweringHost& h) { return QString::number(engine::PageConfirm(&h, kOrigin, "Ship?")); }, "0",
       "ours under 1: http://127.0.0.1:47613 Ship? "},
      {"confirm suppressed", true, true,
       [](AnsweringHost& h) { return QString::number(engine::PageConfirm(&h, kOrigin, "Ship?")); }, "0",
       "ours under 1: http://127.0.0.1:47613 Ship? "},
      {"prompt typed", true, false, Prompted, "accepted typed", "ours under 1: http://127.0.0.1:47613 Note x"},
      {"prompt refused", false, false, Prompted, "refused untouched", "ours under 1: http://127.0.0.1:47613 Note x"},
      {"file chosen", true, false,
       [&folder](AnsweringHost& h) {
         return engine::ChooseFiles(&h, folder, QWebEnginePage::FileSelectOpenMultiple, {}, {".pdf", "image/png"})
             .join(",");
       },
       "typed", "ours under 1: files .pdf,image/png"},
      {"file chooser cancelled", false, false,
       [&folder](AnsweringHost& h) {
         return engine::ChooseFiles(&h, folder, QWebEnginePage::FileSelectOpen, {}, {}).join(",");
       },
       "", "ours under 1: file "},
      {"sign-in given", true, false,
       [](AnsweringHost& h) { return Signed(h, QUrl("https://127.0.0.1/orders"), false); }, "typed:secret",
       "ours under 1: 127.0.0.1:443"},
      {"proxy sign-in cancelled", false, false,
       [](AnsweringHost& h) { return Signed(h, QUrl("http://127.0.0.1/orders"), true); }, "cancelled",
       "ours under 1: proxy 127.0.0.1:80"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    // A new host for each case, so the noted question and the dialog count start fresh. It is held
    // by reference count because the dialogs take references to it as their handler.
    CefRefPtr<AnsweringHost> host(new AnsweringHost);
    host->accepting = c.accepting;
    host->suppressing = c.suppressing;
    host->typed = QStringLiteral("typed");
    // The question has to be asked before the checks below, since it fills in asked and moves the
    // counter.
    EXPECT_EQ(c.ask(*host).toStdString(), c.answer);
    EXPECT_EQ(host->asked.toStdString(), c.asked);
    // Zero means each dialog that was opened was also closed, whether it was accepted, refused or
    // suppressed.
    EXPECT_EQ(host->openDialogs, 0);
  }
}

}  // namespace
