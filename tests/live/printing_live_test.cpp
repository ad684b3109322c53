#include <QApplication>
#include <QDateTime>
#include <algorithm>
#include <cstdio>
#include <vector>
#include <QFile>
#include <QDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>

#include "engine/qt/printing/print_job.h"
#include "engine/qt/printing/print_service.h"
#include "engine/qt/testing.h"
#include "live_support.h"
#include "shell/main_window.h"

using namespace live;

namespace {

// Calls |seen| when a widget named |name| is shown.
class ShowSeen : public QObject {
 public:
  ShowSeen(QString name, std::function<void()> seen) : name_(std::move(name)), seen_(std::move(seen)) {
    qApp->installEventFilter(this);
  }
  ~ShowSeen() override { qApp->removeEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched->objectName() == name_) seen_();
    return false;
  }

 private:
  QString name_;
  std::function<void()> seen_;
};

QString PrintToFile(engine::BrowserImpl* main, const QString& button, const QString& name, QStringList after = {}) {
  const QString pdf = WorkDir() + "/" + name + ".pdf";
  DialogWatcher watcher(QStringList{"pdf:" + pdf} + after);
  // Clicked as the merchant clicks: a page printing with nobody's click in between gets two dialogs only.
  Click(main, "#" + button);
  EXPECT_TRUE(WaitFor([&] { return watcher.AllAnswered(); })) << "no print dialog for " << button.toStdString();
  QString text;
  EXPECT_TRUE(WaitFor([&] { return !(text = PdfText(pdf)).isEmpty(); })) << "no readable PDF for " << button.toStdString();
  return pdf;
}

struct Pattern {
  const char* button;
  const char* printed;  // text the sheet has
  const char* absent;   // text of the page around it
  const char* pageSize; // points, empty where the dialog's paper applies
  bool closes;          // the window asks the exit question once printed
};

// Each way a back office prints one sheet out of a busy page, and the page itself.
TEST(PrintingLive, EachPrintPatternPrintsItsOwnDocumentAsText) {
  const Pattern patterns[] = {
      {"print", "20261215-0042", "WORKBENCH ONLY", "", false},        // the page, with its print rules
      {"swap", "SHIP-SHEET-0042", "打印面单", "", false},              // body swapped around print()
      {"label", "LABEL-7788", "打印面单", "283x425", false},           // hidden frame, removed at once; 100 × 150 mm
      {"picking", "PICKING-LIST-12", "打印面单", "842x595", false},    // hidden frame kept; A4 landscape
      {"receipt", "RECEIPT-0042", "打印面单", "", true},               // a window written into, printed, closed
  };
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  Load(main, "/demo/print.html");
  for (const Pattern& p : patterns) {
    SCOPED_TRACE(p.button);
    const QString pdf = PrintToFile(main, p.button, p.button, p.closes ? QStringList{"Yes"} : QStringList{});
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QString::fromUtf8(p.printed))) << text.toStdString();
    EXPECT_FALSE(text.contains(QString::fromUtf8(p.absent))) << text.toStdString();
    // Text, not a picture of it: a page of text is tens of kilobytes.
    EXPECT_LT(QFile(pdf).size(), 300 * 1024);
    if (*p.pageSize) {
      EXPECT_EQ(PdfPages(pdf).first.toStdString(), p.pageSize);
    }
  }
  // The written window closed itself once its dialog was answered.
  EXPECT_TRUE(WaitFor([&] { return mainClient->OpenPopupCount() == 0u; }));
}

// The copy prints with the page's stylesheets: written into its page, it reads complete before they come.
TEST(PrintingLive, ACopyPrintsWithThePagesStylesheets) {
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  Load(main, "/demo/print.html");
  Js(main, "var mark = document.createElement('link'); mark.rel = 'stylesheet'; mark.href = '/demo/print-mark.css';"
           "document.head.appendChild(mark); document.querySelector('section').insertAdjacentHTML('beforeend',"
           "'<p class=\"print-mark\"></p>'); 1");
  ASSERT_TRUE(WaitFor([&] { return Js(main, "!!document.querySelector('link[href*=print-mark]').sheet").toBool(); }));
  for (int print = 0; print < 3; ++print) {
    SCOPED_TRACE(print);
    const QString pdf = PrintToFile(main, "print", QString("styled-%1").arg(print));
    EXPECT_TRUE(PdfText(pdf).contains("STYLED-7788")) << PdfText(pdf).toStdString();
  }
}

// The page hears beforeprint at its call and afterprint only once the person has answered.
TEST(PrintingLive, AfterprintWaitsForTheAnswer) {
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  Load(main, "/demo/print.html");
  QString whileOpen;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<QDialog*>(w);
      if (!dialog || dialog->objectName() != "print-dialog" || !w->isVisible() || !whileOpen.isEmpty()) continue;
      whileOpen = "asking";
      main->Page()->runJavaScript("printEvents.join()", [&, dialog](const QVariant& events) {
        whileOpen = events.toString();
        dialog->reject();
      });
    }
  });
  poll.start(50);
  Js(main, "document.getElementById('swap').click()");
  ASSERT_TRUE(WaitFor([&] { return Js(main, "printEvents.join()").toString().endsWith("afterprint"); }));
  EXPECT_EQ(whileOpen.toStdString(), "print called,beforeprint,print returned");
  EXPECT_EQ(Js(main, "printEvents.join()").toString().toStdString(),
            "print called,beforeprint,print returned,afterprint");
  // The page was put back at once, the dialog did not hold it.
  EXPECT_TRUE(Js(main, "!!document.getElementById('label')").toBool());
}

TEST(PrintingLive, ALongOrderListPrintsEveryPageInOrder) {
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  // The longest list a back office prints: 12,000 orders, 826 K characters, about 300 pages.
  Load(main, "/demo/order-list.html?n=12000");
  // The page's own one-second poll, and when print() was called, on the page's clock.
  Js(main, "window.beats = []; window.printAt = 0; setInterval(function () { beats.push(Date.now()); }, 1000);"
           "addEventListener('beforeprint', function () { printAt = Date.now(); }); true");
  const QString pdf = WorkDir() + "/orders.pdf";
  // When the dialog showed, on the same wall clock as the page's: told by its show itself, since the
  // watcher may answer it before any poll of ours would see it.
  qint64 dialogAt = 0;
  ShowSeen shown("print-dialog", [&] {
    if (!dialogAt) dialogAt = QDateTime::currentMSecsSinceEpoch();
  });
  DialogWatcher watcher({"pdf:" + pdf});
  Click(main, "#print");
  ASSERT_TRUE(WaitFor([&] { return watcher.AllAnswered(); }, 180000)) << "no print dialog";
  QString text;
  ASSERT_TRUE(WaitFor([&] { return !(text = PdfText(pdf)).isEmpty(); }, 120000)) << "no readable PDF";
  ASSERT_GT(dialogAt, 0);
  const qint64 printAt = Js(main, "printAt").toLongLong();
  std::vector<qint64> seen{printAt};
  for (const QVariant& beat : Js(main, "beats").toList())
    if (beat.toLongLong() >= printAt && beat.toLongLong() <= dialogAt) seen.push_back(beat.toLongLong());
  const int beatsWhileMade = int(seen.size()) - 1;
  seen.push_back(dialogAt);
  qint64 gap = 0;
  for (size_t i = 1; i < seen.size(); ++i) gap = std::max(gap, seen[i] - seen[i - 1]);
  // For the record beside the benchmark's figures, not asserted: print() to the dialog, the longest pause.
  std::printf("print() -> dialog %lld ms, %d polls meanwhile, longest poll gap %lld ms\n",
              static_cast<long long>(dialogAt - printAt), beatsWhileMade, static_cast<long long>(gap));
  qsizetype last = -1;
  for (int order : {1, 3000, 6000, 9000, 12000}) {
    const qsizetype at = text.indexOf(QString("ORDER-%1").arg(order, 5, 10, QChar('0')));
    EXPECT_GT(at, last) << "order " << order;
    last = at;
  }
  EXPECT_GE(PdfPages(pdf).second, 250);
  EXPECT_LE(PdfPages(pdf).second, 450);
  // The page went on while its copy was made ready: its poll kept arriving between print() and the dialog.
  EXPECT_GE(beatsWhileMade, 2);
}

}  // namespace

namespace {

// A print that cannot be written is told to the merchant over the window, from a page's print() and from
// the page printed as it stands.
TEST(PrintingLive, APrintThatCannotBeWrittenIsToldToTheMerchant) {
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  Load(main, "/demo/print.html");
  const QString unwritable = WorkDir() + "/no-such-folder/sheet.pdf";
  for (const bool fromPage : {true, false}) {
    SCOPED_TRACE(fromPage ? "the page's print()" : "the page as it stands");
    DialogWatcher watcher({"pdf:" + unwritable, "OK"});
    if (fromPage)
      Js(main, "document.getElementById('swap').click()");
    else
      engine::testing::Printing()->PrintLivePage(main);
    ASSERT_TRUE(WaitFor([&] { return watcher.AllAnswered(); })) << "the merchant was not told";
    ASSERT_EQ(watcher.SeenDialogs().size(), 2u);
    EXPECT_EQ(watcher.SeenDialogs()[1].kind.toStdString(), "box");
    EXPECT_TRUE(watcher.SeenDialogs()[1].text.startsWith("Printing failed")) << watcher.SeenDialogs()[1].text.toStdString();
    EXPECT_FALSE(QFile::exists(unwritable));
    // The folder that could not be written is not proposed again.
    const QStringList proposed = watcher.SeenDialogs()[0].detail.split(" | ");
    ASSERT_EQ(proposed.size(), 3);
    EXPECT_FALSE(proposed[1].contains("no-such-folder")) << proposed[1].toStdString();
  }
}

// A frame without a title of its own, as print libraries make them, is proposed under its window's page title.
TEST(PrintingLive, AnUntitledFrameIsNamedAfterItsWindowsPage) {
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  Load(main, "/demo/print.html");
  DialogWatcher watcher({"cancel"});
  Js(main, "var frame = document.createElement('iframe');"
           "frame.srcdoc = '<!DOCTYPE html><p>UNTITLED-0077</p>';"
           "frame.onload = function () { frame.contentWindow.print(); };"
           "document.body.appendChild(frame); true");
  ASSERT_TRUE(WaitFor([&] { return watcher.AllAnswered(); }));
  ASSERT_EQ(watcher.SeenDialogs().size(), 1u);
  const QStringList proposed = watcher.SeenDialogs()[0].detail.split(" | ");
  ASSERT_EQ(proposed.size(), 3);
  EXPECT_TRUE(proposed[1].endsWith("/打印.pdf")) << proposed[1].toStdString();
}

}  // namespace

namespace {

class PlainClient : public CefClient {
  IMPLEMENT_REFCOUNTING(PlainClient);
};

// A window closed while its sheet is being made: nothing is asked over a window that is gone, and the job
// and the page it held go once the sheet is made, not at the program's exit.
TEST(PrintingLive, AWindowClosedMidPrintLetsItsPrintGo) {
  DialogWatcher watcher({"cancel"});
  {
    CefRefPtr<PlainClient> client(new PlainClient);
    OwnBrowserWindow window(client.get(), "/demo/order-list.html");
    ASSERT_TRUE(window.Created());
    engine::BrowserImpl* browser = window.Browser();
    ASSERT_NE(browser, nullptr);
    Load(browser, "/demo/order-list.html");
    engine::testing::Printing()->PrintLivePage(browser);
    ASSERT_TRUE(WaitFor([&] { return !engine::testing::Printing()->findChildren<engine::PrintJob*>().isEmpty(); }));
  }  // the window closes while the 800 orders are laid out
  EXPECT_TRUE(WaitFor([&] { return engine::testing::Printing()->findChildren<engine::PrintJob*>().isEmpty(); }))
      << "the print outlived its window";
  EXPECT_TRUE(watcher.SeenDialogs().empty()) << "a dialog over a window that is gone";
}

// A print dropped while its copy still waits for a picture that never comes (the program closing, say):
// the copy's page goes with it, and what the engine still owed that page reaches nothing.
TEST(PrintingLive, APrintDroppedWhileItsCopySettlesGoesQuietly) {
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  Load(main, "/demo/print.html");
  DialogWatcher watcher({"cancel"});
  // A lazy picture far below: the page never asks for it, its copy does.
  Js(main, "document.body.innerHTML = '<p>HELD-0001</p>"
           "<img loading=lazy style=\"margin-top: 20000px\" src=\"/demo/hold?copy\">';"
           "setTimeout(function () { print(); }, 0); true");
  ASSERT_TRUE(WaitFor([] { return WasRequested("/demo/hold?copy"); }));
  const QList<engine::PrintJob*> jobs = engine::testing::Printing()->findChildren<engine::PrintJob*>();
  ASSERT_EQ(jobs.size(), 1);
  delete jobs.first();
  // The engine still answers, and nothing was asked for the print that went.
  EXPECT_EQ(Js(main, "6 * 7").toInt(), 42);
  EXPECT_TRUE(watcher.SeenDialogs().empty());
}

}  // namespace

namespace {

// A long list is laid out in a renderer of its own, and still shows what only the signed-in merchant sees.
TEST(PrintingLive, ALongListInItsOwnRendererShowsTheMerchantsPictures) {
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  // Past the length laid out away from the merchant's pages.
  Load(main, "/demo/order-list.html?n=2500");
  Js(main, "document.cookie = 'member=shop01; path=/';"
           "var img = document.createElement('img'); img.src = '/demo/member-picture.svg';"
           "document.body.prepend(img); 1");
  ASSERT_TRUE(WaitFor([] { return Requests().contains("member-picture cookie=yes"); }));
  // The picture pushes the button down once it is drawn: the click goes where the button then is.
  ASSERT_TRUE(WaitFor([&] { return Js(main, "document.images[0].complete").toBool(); }));
  const QString pdf = WorkDir() + "/orders.pdf";
  DialogWatcher watcher({"pdf:" + pdf});
  Click(main, "#print");
  ASSERT_TRUE(WaitFor([&] { return watcher.AllAnswered(); }, 100000))
      << "no print dialog; heard: " << Requests().mid(Requests().size() - 8).join(" | ").toStdString();
  ASSERT_TRUE(WaitFor([&] { return !PdfText(pdf).isEmpty(); }, 60000)) << "no readable PDF";
  EXPECT_FALSE(Requests().contains("member-picture cookie=no")) << "the copy asked for the picture without the cookie";
}

}  // namespace
