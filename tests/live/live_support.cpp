#include "live_support.h"

#include "engine/core/qt_strings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QKeyEvent>
#include <QProcess>
#include <QFile>
#include <QScreen>
#include <QTextDocument>
#include <QMenu>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QDir>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QWebEngineLoadingInfo>
#include <cstdio>

#include "shell/main_window.h"

namespace live {

namespace {
// CTest stops a live test at 180 s; its waits give up 10 s before, leaving time to say which one failed.
constexpr qint64 kTestTimeMs = 170000;
QElapsedTimer testClock;

// Restarted as each test starts: run by hand, one process runs many.
class TestClock : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { testClock.start(); }
};
}  // namespace

void StartTestClock() { ::testing::UnitTest::GetInstance()->listeners().Append(new TestClock); }

qint64 TestTimeLeftMs() { return testClock.isValid() ? kTestTimeMs - testClock.elapsed() : kTestTimeMs; }

bool WaitFor(const std::function<bool()>& condition, int timeoutMs) {
  QElapsedTimer clock;
  clock.start();
  while (!condition()) {
    if (clock.elapsed() > timeoutMs) return false;
    if (TestTimeLeftMs() <= 0) {
      std::fprintf(stderr, "live tests: the test's %lld s are over; this wait gives up\n", kTestTimeMs / 1000);
      return false;
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  return true;
}

// Compares the whole line, so "/ping?page=login" matches "GET /ping?page=login" but not a POST or
// a longer query. The list covers every request since the process started.
bool WasRequested(const QString& pathAndQuery) {
  for (const QString& r : Requests())
    if (r == QStringLiteral("GET ") + pathAndQuery) return true;
  return false;
}

// Gives null for an empty reference or for a browser of another class.
engine::BrowserImpl* Impl(const CefRefPtr<CefBrowser>& browser) {
  return dynamic_cast<engine::BrowserImpl*>(browser.get());
}

engine::BrowserImpl* MainImpl() { return mainClient ? Impl(mainClient->MainBrowser()) : nullptr; }

// A failed ASSERT leaves only this helper, and the calling test runs on. The class is registered
// first because creating the window needs it.
void OpenMainWindow() {
  RegisterFrameClass(LiveModule());
  ASSERT_TRUE(CreateFrameWindow(LiveModule(), SW_SHOWDEFAULT));
  ASSERT_TRUE(WaitFor([] { return WasRequested("/ping?page=login"); })) << "start page never loaded";
  ASSERT_NE(MainImpl(), nullptr);
  // A navigation asked for while the first page is still finishing can be lost.
  ASSERT_TRUE(WaitFor([] { return Js(MainImpl(), "document.readyState").toString() == "complete"; }));
  bool settled = false;
  const auto connection = QObject::connect(MainImpl()->Page(), &QWebEnginePage::loadProgress,
                                           [&](int p) { settled = settled || p == 100; });
  // The title covers a load that reached 100 before the connection was made, when no further
  // signal would come.
  const bool ok = WaitFor([&] { return settled || MainImpl()->Page()->title() == "商家登录"; });
  // The handler writes to a local variable by reference, so it is disconnected before the function
  // can return, also on failure.
  QObject::disconnect(connection);
  ASSERT_TRUE(ok);
}

engine::BrowserImpl* MainPageRunning(const QString& path, const QString& script) {
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  Load(main, path);
  Js(main, script);
  return main;
}

void Load(engine::BrowserImpl* browser, const QString& path) {
  auto* page = browser->Page();
  const QUrl target(Origin() + path);
  page->load(target);
  // Asked of the document itself: the page's address and title change before the old document goes, and
  // a script run meanwhile runs in the old one.
  ASSERT_TRUE(WaitFor([&] {
    return page->url() == target && !page->title().isEmpty() &&
           Js(browser, "location.href + ' ' + document.readyState").toString() == target.toString() + " complete";
  })) << path.toStdString() << " now at " << page->url().toString().toStdString();
}

// Turns the asynchronous call into a blocking one by running the event loop until the callback has
// come. After a timeout the result is an invalid QVariant, which reads as 0, false or an empty
// string.
QVariant Js(engine::BrowserImpl* browser, const QString& script) {
  QVariant result;
  bool done = false;
  browser->Page()->runJavaScript(script, [&](const QVariant& v) {
    result = v;
    done = true;
  });
  EXPECT_TRUE(WaitFor([&] { return done; })) << script.toStdString();
  return result;
}

void WaitUntilThePageTakesInput(engine::BrowserImpl* browser) {
  Js(browser, "window.pointerSeen = false;"
              "addEventListener('mousemove', function () { window.pointerSeen = true; }, {once: true});");
  QWidget* proxy = browser->View()->focusProxy();
  int step = 0;
  ASSERT_TRUE(WaitFor([&] {
    // The position has to change for the page to see movement: x runs through 5 to 11, then 4, and
    // starts over, while y stays at 4.
    QTest::mouseMove(proxy, QPoint(4 + ++step % 8, 4));
    return Js(browser, "window.pointerSeen").toBool();
  })) << "the page never saw the pointer";
}

QPoint CentreOf(engine::BrowserImpl* browser, const QString& selector) {
  // Where the element is once the page has the view's final size: a window manager maximises the window
  // after it shows, and the page lays out again.
  WaitFor([&] {
    // A window can be flagged as maximised before it has its new size, so its width is compared
    // with the screen's usable width.
    QWidget* window = browser->View()->window();
    if (window->isMaximized() && window->screen() &&
        window->width() != window->screen()->availableGeometry().width())
      return false;
    const QSize view = browser->View()->size();
    // Compares texts such as "1280x720". If they never agree the wait ends and the position is
    // computed anyway.
    return Js(browser, "window.innerWidth + 'x' + window.innerHeight").toString() ==
           QStringLiteral("%1x%2").arg(view.width()).arg(view.height());
  });
  // The rectangle is relative to the visible page, which matches the view's coordinates. The
  // selector is placed between single quotes, so it cannot contain one.
  const QVariantList xy =
      Js(browser, QStringLiteral("(function(){var r=document.querySelector('%1').getBoundingClientRect();"
                                 "return [r.left+r.width/2, r.top+r.height/2];})()")
                      .arg(selector))
          .toList();
  // A left edge of 100 and a width of 51 give 125.5, rounded to 126. If nothing matches the
  // selector, the script yields no pair and the result is the point (0, 0).
  return xy.size() == 2 ? QPoint(qRound(xy[0].toDouble()), qRound(xy[1].toDouble())) : QPoint();
}

// Returns an empty string for a file that is not ready, so a caller can poll it while a print job
// is still writing.
QString PdfText(const QString& path) {
  QFile file(path);
  // A finished file: it starts as a PDF and its text reads to the end (a file still being written does not).
  if (!file.open(QIODevice::ReadOnly) || file.size() <= 500 || file.read(4) != "%PDF") return QString();
  QProcess reader;
  reader.start("pdftotext", {"-layout", path, "-"});
  reader.waitForFinished(60000);
  return reader.exitCode() == 0 ? QString::fromUtf8(reader.readAllStandardOutput()) : QString();
}

// Gives the paper size in whole points and the page count: "595.276 x 841.89" becomes "595x842".
// What pdfinfo does not report comes back as an empty string or 0.
QPair<QString, int> PdfPages(const QString& path) {
  QProcess info;
  info.start("pdfinfo", {path});
  info.waitForFinished(60000);
  const QString out = QString::fromUtf8(info.readAllStandardOutput());
  const auto size = QRegularExpression(R"(Page size:\s+([\d.]+) x ([\d.]+))").match(out);
  const auto pages = QRegularExpression(R"(Pages:\s+(\d+))").match(out);
  return {size.hasMatch() ? QString("%1x%2").arg(qRound(size.captured(1).toDouble())).arg(qRound(size.captured(2).toDouble()))
                          : QString(),
          pages.hasMatch() ? pages.captured(1).toInt() : 0};
}

QStringList PdfPictures(const QString& path) {
  QProcess list;
  list.start("pdfimages", {"-list", path});
  list.waitForFinished(60000);
  QStringList pictures;
  // Two heading lines, then: page num type width height color comp bpc enc interp object ID x-ppi y-ppi size ratio
  const QStringList lines = QString::fromUtf8(list.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts).mid(2);
  for (const QString& line : lines) {
    const QStringList f = line.simplified().split(' ');
    // Keeps rows of type "image", which leaves out masks. Width 600, height 200 and an x-ppi of
    // 300 give "600x200@300".
    if (f.size() > 12 && f[2] == "image") pictures << QString("%1x%2@%3").arg(f[3], f[4], f[12]);
  }
  return pictures;
}

// Reads the codes on the first page only, rendered at 300 dpi, one entry for each line the scanner
// prints.
QStringList PdfBarcodes(const QString& path) {
  QTemporaryDir dir;
  QProcess render;
  render.start("pdftoppm", {"-r", "300", "-f", "1", "-l", "1", "-png", path, dir.filePath("page")});
  render.waitForFinished(120000);
  // pdftoppm appends a page number whose digits depend on the page count, so the name is matched
  // by pattern.
  const QStringList pages = QDir(dir.path()).entryList({"page*.png"});
  if (pages.isEmpty()) return {};
  QProcess scan;
  // Everything is disabled first and three code types are then enabled; the options apply in
  // order, so disabling last would undo them.
  scan.start("zbarimg", {"-q", "--raw", "-Sdisable", "-Scode39.enable", "-Sqrcode.enable", "-Scode128.enable",
                         dir.filePath(pages.first())});
  scan.waitForFinished(60000);
  return QString::fromUtf8(scan.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

void RightClick(engine::BrowserImpl* browser, const QPoint& at) {
  WaitUntilThePageTakesInput(browser);
  QTest::mouseClick(browser->View()->focusProxy(), Qt::RightButton, Qt::NoModifier, at);
}

namespace {
int clicksSentAgain = 0;  // one test per process: the test's own count
}  // namespace

void Click(engine::BrowserImpl* browser, const QString& selector) {
  Js(browser, QStringLiteral("window.pointerOnIt = false; window.clicksOnIt = 0; (function () {"
                             "  function on(e) { var it = document.querySelector('%1'); return !!it && it.contains(e.target); }"
                             "  addEventListener('mousemove', function (e) { pointerOnIt = on(e); }, true);"
                             "  addEventListener('click', function (e) { if (on(e)) ++clicksOnIt; }, true);"
                             "})(); 1")
                  .arg(selector));
  // A person's click on a window behind another (a popup the page opened) first brings it forward: the
  // page of a window left behind was seen taking no pointer moves.
  QWidget* window = browser->View()->window();
  if (!window->isActiveWindow()) {
    window->raise();
    window->activateWindow();
    WaitFor([&] { return window->isActiveWindow(); }, 10000);
  }
  // The pointer goes onto the element first, as a person's does, where the element now is: a page still
  // laying out moves its buttons from under a press, and the engine drops a press that comes before the
  // page has taken any pointer input. Some pages (one that showed a PDF in a frame) take no pointer moves
  // until a click, so the move is tried for a moment only.
  QWidget* proxy = browser->View()->focusProxy();
  QPoint at;
  int step = 0;
  const bool pointerTaken = WaitFor([&] {
    at = CentreOf(browser, selector);
    QTest::mouseMove(proxy, at + QPoint(++step % 2, 0));
    return Js(browser, "window.pointerOnIt").toBool();
  }, 3000);
  QTest::mouseClick(proxy, Qt::LeftButton, Qt::NoModifier, at);
  if (WaitFor([&] { return Js(browser, "window.clicksOnIt").toInt() > 0; }, 10000)) return;
  // Sent again for one reason only: the page took no pointer move before the press, which the engine then
  // drops. Only once the element has gone a long while without it, since a click sent again too soon can
  // land twice (a second print, a second download); and counted, so that a run shows how often it was.
  if (!pointerTaken) {
    ++clicksSentAgain;
    ::testing::Test::RecordProperty("clicks_sent_again", clicksSentAgain);
    std::fprintf(stderr, "live: the click on %s sent again (%d in this test): the page took no pointer move\n",
                 selector.toUtf8().constData(), clicksSentAgain);
    at = CentreOf(browser, selector);
    QTest::mouseClick(proxy, Qt::LeftButton, Qt::NoModifier, at);
    if (WaitFor([&] { return Js(browser, "window.clicksOnIt").toInt() > 0; }, 10000)) return;
  }
  ADD_FAILURE() << "the page never had the click on " << selector.toStdString();
}

// The timer belongs to the watcher, so polling ends with it and its handler never outlives the
// object it captures.
DialogWatcher::DialogWatcher(QStringList answers)
    : answers_(std::move(answers)), timer_(std::make_unique<QTimer>()) {
  QObject::connect(timer_.get(), &QTimer::timeout, [this] { Poll(); });
  timer_->start(50);
}

DialogWatcher::~DialogWatcher() = default;

// Answers starting with "box:" are kept for message boxes. With {"pdf:/a.pdf", "box:Yes"} a box
// gets "Yes" even though it is second, and the path stays for the print dialog. The list must not
// be empty, which Poll checks.
QString DialogWatcher::TakeAnswer(bool forBox) {
  for (int i = 0; i < answers_.size(); ++i) {
    if (answers_[i].startsWith("box:") == forBox) return answers_.takeAt(i).mid(forBox ? 4 : 0);
  }
  // No answer of the wanted kind is left, so the next one serves: a plain "Yes" also answers a
  // box.
  const QString answer = answers_.takeFirst();
  return answer.startsWith("box:") ? answer.mid(4) : answer;
}

void DialogWatcher::Poll() {
  if (answers_.isEmpty()) return;
  if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
    QStringList labels;
    for (QAction* a : menu->actions()) labels << (a->isSeparator() ? QStringLiteral("-") : a->text());
    seen_.push_back({"menu", labels.join('|'), QString(), false, QString(), QString()});
    const QString answer = answers_.takeFirst();
    for (QAction* a : menu->actions()) {
      if (!a->isSeparator() && a->text() == answer) {
        menu->setActiveAction(a);
        QTimer::singleShot(0, menu, [menu] {
          QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
          QApplication::sendEvent(menu, &press);
        });
        return;
      }
    }
    menu->close();
    return;
  }
  // The dialog on top first, as a person answers them.
  QWidgetList dialogs = QApplication::topLevelWidgets();
  if (QWidget* top = QApplication::activeModalWidget()) dialogs.prepend(top);
  for (QWidget* w : dialogs) {
    if (!w->isVisible()) continue;
    if (auto* box = qobject_cast<QMessageBox*>(w)) {
      const bool asMarkup = box->textFormat() == Qt::RichText ||
                            (box->textFormat() == Qt::AutoText && Qt::mightBeRichText(box->text()));
      seen_.push_back({"box", box->text(), box->windowTitle(), asMarkup, QString(), QString()});
      const QString answer = TakeAnswer(true);
      for (QAbstractButton* b : box->buttons()) {
        if (b->text().remove('&').contains(answer, Qt::CaseInsensitive)) {
          QTimer::singleShot(0, b, [b] { b->click(); });
          return;
        }
      }
      QTimer::singleShot(0, box, [box] { box->reject(); });
      return;
    }
    if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->objectName() == "print-dialog") {
      // Answered once it has heard from the print service (or given up on it), as a person reads the list.
      if (dialog->property("looking").toBool()) return;
      auto* printers = dialog->findChild<QComboBox*>("printers");
      // A printer is chosen first, and the dialog read once it has said what it knows of that printer.
      QString next;
      for (const QString& answer : answers_)
        if (next.isEmpty() && !answer.startsWith("box:")) next = answer;
      if ((next.startsWith("printer:") || next.startsWith("always:")) && printers &&
          printers->currentText() != next.mid(next.indexOf(':') + 1)) {
        const int at = printers->findText(next.mid(next.indexOf(':') + 1));
        if (at >= 0) printers->setCurrentIndex(at);
        return;
      }
      auto* file = dialog->findChild<QLineEdit*>("filename");
      auto* paper = dialog->findChild<QLabel*>("paper");
      auto* status = dialog->findChild<QLabel*>("status");
      auto* paperNote = dialog->findChild<QLabel*>("paper-note");
      auto* offer = dialog->findChild<QCheckBox*>("from-now-on");
      auto* note = dialog->findChild<QLabel*>("direct-note");
      seen_.push_back({"print", w->windowTitle(),
                       (printers ? printers->currentText() : QString()) + " | " + (file ? file->text() : QString()) +
                           " | " + (paper ? paper->text() : QString()),
                       false, status && status->isVisible() ? status->text() : QString(),
                       paperNote && paperNote->isVisible() ? paperNote->text() : QString(),
                       offer && offer->isVisible() ? offer->text() : QString(),
                       note && note->isVisible() ? note->text() : QString()});
      const QString answer = TakeAnswer(false);
      QTimer::singleShot(0, dialog, [dialog, answer] {
        auto* printers = dialog->findChild<QComboBox*>("printers");
        if (answer.startsWith("pdf:")) {
          if (printers) printers->setCurrentIndex(printers->findText("PDF", Qt::MatchContains));
          if (auto* file = dialog->findChild<QLineEdit*>("filename")) file->setText(answer.mid(4));
        } else if (answer.startsWith("printer:")) {
          if (printers) printers->setCurrentIndex(printers->findText(answer.mid(8)));
        } else if (answer.startsWith("always:")) {
          if (printers) printers->setCurrentIndex(printers->findText(answer.mid(7)));
          auto* offer = dialog->findChild<QCheckBox*>("from-now-on");
          if (!offer || !offer->isVisible()) return dialog->reject();
          offer->setChecked(true);
        } else if (answer == "enter") {
          // Enter, where the dialog put the keys.
          QWidget* focused = dialog->focusWidget();
          QTest::keyClick(focused ? focused : dialog, Qt::Key_Return);
          return;
        } else if (answer != "print") {
          return dialog->reject();
        }
        dialog->accept();
      });
      return;
    }
    if (auto* dialog = qobject_cast<QFileDialog*>(w)) {
      const QStringList files = dialog->selectedFiles();
      seen_.push_back({"file", files.isEmpty() ? QString() : files.first(),
                       dialog->nameFilters().join(";;") + " @ " + dialog->directory().absolutePath(), false,
                       QString(), QString()});
      const QString answer = TakeAnswer(false);
      QTimer::singleShot(0, dialog, [dialog, answer] {
        if (answer.startsWith("accept:")) {
          // Typed, as a person types a path, and taken as typed: the dialog's own check reads a folder
          // it may not have listed yet.
          if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit")) name->setText(answer.mid(7));
          static_cast<QDialog*>(dialog)->done(QDialog::Accepted);
        } else if (answer == "accept") {
          QMetaObject::invokeMethod(dialog, "accept");
        } else {
          dialog->reject();
        }
      });
      return;
    }
  }
}

namespace {
LRESULT OwnHostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}
}  // namespace

// Builds a browser in a plain host window, outside the main window's code, with whatever client
// the caller passes.
OwnBrowserWindow::OwnBrowserWindow(CefRefPtr<CefClient> client, const QString& path) {
  WNDCLASSEXW cls;
  cls.lpfnWndProc = OwnHostProc;
  cls.lpszClassName = L"OWNBROWSERHOST";
  RegisterClassExW(&cls);
  host_ = CreateWindowExW(0, L"OWNBROWSERHOST", L"own browser", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 400, 300,
                          nullptr, nullptr, LiveModule(), nullptr);
  // Without a host no browser is asked for, and created_ is left as it was.
  if (!host_) return;
  CefWindowInfo info;
  info.SetAsChild(host_, RECT{0, 0, 400, 300});
  created_ = CefBrowserHost::CreateBrowser(info, client, engine::FromQString(Origin() + path), CefBrowserSettings(),
                                           nullptr);
}

// The view and its browser may turn up some events after creation, so both are waited for. Returns
// null if no view appeared in time.
engine::BrowserImpl* OwnBrowserWindow::Browser() const {
  QWidget* host = WidgetOf(host_);
  engine::BrowserView* view = nullptr;
  WaitFor([&] { return host && (view = host->findChild<engine::BrowserView*>()) && view->Browser(); });
  return view ? view->Browser() : nullptr;
}

// The host was created here and is destroyed here, if it was ever made.
OwnBrowserWindow::~OwnBrowserWindow() {
  if (host_) DestroyWindow(host_);
}

}  // namespace live
