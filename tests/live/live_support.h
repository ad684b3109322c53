// The real engine and a real window, in this process, against the demo site on 127.0.0.1.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <string>

#include "client/shell_client.h"
#include "engine/qt/browser/browser_impl.h"
#include "engine/qt/browser/browser_page.h"
#include "engine/qt/browser/browser_view.h"
#include "platform/qt/platform_window.h"
#include "platform/win_api.h"

#include <QtTest/QTest>

namespace live {

// Polls the event loop until |condition| holds; false after |timeoutMs|, or sooner once the test's own time
// (TestTimeLeftMs) has run out, so waits that add up past CTest's limit fail with their message.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 30000);
// Gives each test, as it starts, the time it has for all its waits: a little under CTest's limit for a live test.
void StartTestClock();
qint64 TestTimeLeftMs();

// The page origin every test build serves and starts on.
QString Origin();
// Every request the demo site has answered, as "GET path?query".
const QStringList& Requests();
bool WasRequested(const QString& pathAndQuery);

// Registers the frame class and opens the main window; waits for the start page.
void OpenMainWindow();
engine::BrowserImpl* Impl(const CefRefPtr<CefBrowser>& browser);
engine::BrowserImpl* MainImpl();
// Loads |path| of the demo site in |browser| and waits until it has loaded.
void Load(engine::BrowserImpl* browser, const QString& path);
// Opens the main window, loads |path| in it and runs |script| there; the main browser.
engine::BrowserImpl* MainPageRunning(const QString& path, const QString& script);
// Runs |script| in the page and waits for its result.
QVariant Js(engine::BrowserImpl* browser, const QString& script);
// Waits until the page sees the pointer: a click sent before then is lost.
void WaitUntilThePageTakesInput(engine::BrowserImpl* browser);
// Where an element's centre is, in the view's coordinates.
QPoint CentreOf(engine::BrowserImpl* browser, const QString& selector);
// The text of a finished PDF file; empty while it is missing or still being written.
QString PdfText(const QString& path);
// "WIDTHxHEIGHT" of the first page in points, rounded, and the page count.
QPair<QString, int> PdfPages(const QString& path);
// The pictures in the PDF, one line each as `pdfimages -list` gives them (width, height, x-ppi).
QStringList PdfPictures(const QString& path);
// What zbarimg reads from the first page rendered at 300 dpi ("CODE-39:SF7788").
QStringList PdfBarcodes(const QString& path);
// Clicks the element of the page's own document as a person does, pointer onto it first, and waits until
// the element has had the click.
void Click(engine::BrowserImpl* browser, const QString& selector);
// A right-click at |at| in the view, once the page takes input.
void RightClick(engine::BrowserImpl* browser, const QPoint& at);
// The temporary working directory and home of this test process.
QString WorkDir();
QString HomeDir();
// The module the live process was started as.
HINSTANCE LiveModule();

// A window of the test's own holding a browser of |client| on |path| of the demo site, beside the main
// window; the window goes with this object. The client hears of the browser as any client does.
class OwnBrowserWindow {
 public:
  OwnBrowserWindow(CefRefPtr<CefClient> client, const QString& path);
  ~OwnBrowserWindow();
  OwnBrowserWindow(const OwnBrowserWindow&) = delete;
  OwnBrowserWindow& operator=(const OwnBrowserWindow&) = delete;
  // False when the window or the browser could not be made.
  bool Created() const { return created_; }
  // The browser in the window, once the engine has made it; null if it never comes.
  engine::BrowserImpl* Browser() const;

 private:
  HWND host_ = nullptr;
  bool created_ = false;
};

// Answers dialogs (message boxes, file dialogs, menus) as they appear.
class DialogWatcher {
 public:
  struct Seen {
    QString kind;  // "box", "file", "menu", "print"
    QString text;  // message, preselected path, or the menu's labels joined by '|'
    QString detail;  // boxes: the title; file dialogs: "FILTER;;FILTER @ FOLDER"; print: "PRINTER | FILE | PAPER"
    bool asMarkup = false;  // boxes: the text is read as markup
    QString status;     // print: what the dialog says of the print service, when it says anything
    QString paperNote;  // print: what it says of a paper the printer cannot take
    QString offer;      // print: its offer to print this paper to the queue without asking, when it makes one
    QString note;       // print: why it asks where the print was to go without it
  };
  // Each answer is taken by the next dialog: for boxes a button text
  // fragment ("Yes", "No", "OK", "Cancel", "Leave", "Stay"); for file dialogs
  // "accept", "accept:PATH" (that file chosen) or "cancel"; for menus "close" or an item's label; for print
  // dialogs "pdf:PATH" (print to that file), "printer:QUEUE" (print there as proposed), "always:QUEUE" (print there
// and from now on without asking), "print" (as proposed), "enter" (Enter pressed)
  // or "cancel". An answer written "box:ANSWER" is kept for the
  // next message box, whenever it comes; the others go to the dialogs in turn.
  explicit DialogWatcher(QStringList answers);
  ~DialogWatcher();
  const std::vector<Seen>& SeenDialogs() const { return seen_; }
  bool AllAnswered() const { return answers_.isEmpty(); }

 private:
  void Poll();
  // The next answer for a message box (|forBox|) or for any other dialog.
  QString TakeAnswer(bool forBox);
  QStringList answers_;
  std::vector<Seen> seen_;
  std::unique_ptr<class QTimer> timer_;
};

}  // namespace live
