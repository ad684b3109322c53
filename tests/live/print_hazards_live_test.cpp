// Printing against hostile pages: a printed copy obeys the page's rules, page data stays text in it, an ad
// cannot disturb the merchant's print or trap the merchant in dialogs.
#include <QDesktopServices>
#include <algorithm>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QWebEngineScriptCollection>

#include "../../demo/site.h"
#include "engine/qt/printing/print_service.h"
#include "engine/qt/testing.h"
#include "live_support.h"

using namespace live;

namespace {

// Counts what reaches the desktop's handler of the made-up scheme the hostile pages use.
class DesktopHandOvers : public QObject {
  Q_OBJECT

 public:
  DesktopHandOvers() { QDesktopServices::setUrlHandler("merchtest", this, "Open"); }
  ~DesktopHandOvers() override { QDesktopServices::unsetUrlHandler("merchtest"); }
  QStringList opened;

 public slots:
  void Open(const QUrl& url) { opened << url.toString(); }
};

// Clicks |selector| as the merchant does, and prints what it asks for to a file; the PDF's text.
QString ClickAndPrint(engine::BrowserImpl* browser, const QString& selector, const QString& name, QPoint nudge = {}) {
  const QString pdf = WorkDir() + "/" + name + ".pdf";
  DialogWatcher watcher({"pdf:" + pdf});
  if (nudge.isNull())
    Click(browser, selector);
  else
    QTest::mouseClick(browser->View()->focusProxy(), Qt::LeftButton, Qt::NoModifier, CentreOf(browser, selector) + nudge);
  EXPECT_TRUE(WaitFor([&] { return watcher.AllAnswered(); })) << "no print dialog for " << name.toStdString();
  QString text;
  EXPECT_TRUE(WaitFor([&] { return !(text = PdfText(pdf)).isEmpty(); })) << "no readable PDF for " << name.toStdString();
  return text;
}

// The page's print token, as an ad that had it would.
QString TokenOf(engine::BrowserImpl* main) {
  for (const QWebEngineScript& hook : main->Page()->scripts().find("engine-print")) {
    const QString token = QRegularExpression("TOKEN = '([0-9a-f]+)'").match(hook.sourceCode()).captured(1);
    if (!token.isEmpty()) return token;
  }
  return {};
}

QString AdSaid(engine::BrowserImpl* main) { return Js(main, "(window.adSaid || []).join()").toString(); }

// The page's data in the printed copy stays text: a customer's note holding a closing style tag, a comment
// holding markup, a noscript the live page never showed. Nothing of them loads, and nothing of the copy
// reaches the desktop.
TEST(PrintHazardsLive, PageDataInTheCopyStaysText) {
  DesktopHandOvers desktop;
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  Load(main, "/demo/print-note.html");
  const QString text = ClickAndPrint(main, "#print", "note");
  EXPECT_TRUE(text.contains("ORDER-0042")) << text.toStdString();
  EXPECT_TRUE(text.contains("</style>")) << text.toStdString();
  EXPECT_EQ(Requests().filter("injected").join(", ").toStdString(), "");
  EXPECT_EQ(desktop.opened.join(", ").toStdString(), "");
}

// An ad's printed copy hands nothing to the desktop that the ad itself could not.
TEST(PrintHazardsLive, AnAdsCopyHandsNothingToTheDesktop) {
  DesktopHandOvers desktop;
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  Load(main, "/demo/print-note.html?ad=plain");
  ASSERT_TRUE(WaitFor([&] { return Requests().contains("GET /demo/print-ad.html?plain"); }));
  ASSERT_TRUE(WaitFor([&] { return Js(main, "document.querySelector('#ad iframe').getBoundingClientRect().width").toInt() > 0; }));
  const int before = desktop.opened.size();
  // The ad's own print button, at the frame's left edge.
  const QString text = ClickAndPrint(main, "#ad iframe", "ad", QPoint(-180, -20));
  EXPECT_TRUE(text.contains("AD-COUPON-0099")) << text.toStdString();
  EXPECT_EQ(desktop.opened.mid(before).join(", ").toStdString(), "");
}

// An ad flooding the print hook's address with junk, the page's token in hand, leaves the merchant's own
// prints alone: each click shows its dialog and prints the merchant's sheet.
TEST(PrintHazardsLive, JunkFromAnAdLeavesTheMerchantsPrintsAlone) {
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  Load(main, "/demo/print-note.html");
  const QString token = TokenOf(main);
  ASSERT_FALSE(token.isEmpty());
  Load(main, "/demo/print-note.html?ad=junk%3D" + token);
  ASSERT_TRUE(WaitFor([&] { return AdSaid(main).contains("junk flowing"); }));
  for (int i = 0; i < 3; ++i) {
    const QString text = ClickAndPrint(main, "#print", QString("merchant-%1").arg(i));
    EXPECT_TRUE(text.contains("ORDER-0042")) << text.toStdString();
  }
}

// A frame that prints again from every afterprint gets two dialogs, then nothing; the merchant's own print
// still shows its dialog.
TEST(PrintHazardsLive, APrintLoopEndsAfterTwoDialogs) {
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  DialogWatcher loop({"cancel", "cancel"});
  Load(main, "/demo/print-note.html?ad=loop");
  ASSERT_TRUE(WaitFor([&] { return loop.AllAnswered() && AdSaid(main).contains("print 3"); })) << AdSaid(main).toStdString();
  // The third print() has been called; the merchant's print comes after it and is the next dialog.
  const QString text = ClickAndPrint(main, "#print", "after-the-loop");
  EXPECT_TRUE(text.contains("ORDER-0042")) << text.toStdString();
  EXPECT_EQ(loop.SeenDialogs().size(), 2u);
}

// An ad reaches nothing of the print channel: it finds no sender to call, and print() called again and again
// with the person's activation faked gets two dialogs, however often the merchant clicks in his own page.
// Its dialogs propose a file named after the ad's site, never the merchant's page.
TEST(PrintHazardsLive, AnAdReachesNothingOfThePrintChannel) {
  struct Case {
    const char* ad;
    size_t mostDialogs;
  };
  const Case cases[] = {{"send", 0}, {"spoof", 2}};
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ad);
    DialogWatcher watcher(QStringList(8, "cancel"));
    Load(main, QString("/demo/print-note.html?ad=") + c.ad);
    auto tried = [&](int n) { return AdSaid(main).contains(QString("tried %1 ").arg(n)); };
    ASSERT_TRUE(WaitFor([&] { return tried(5); })) << AdSaid(main).toStdString();
    Click(main, "h1");
    const int now = Js(main, "adSaid.length").toInt();
    ASSERT_TRUE(WaitFor([&] { return tried(now + 5); })) << AdSaid(main).toStdString();
    Click(main, "h1");
    ASSERT_TRUE(WaitFor([&] { return tried(now + 10); })) << AdSaid(main).toStdString();
    EXPECT_FALSE(AdSaid(main).contains("enginePrint")) << AdSaid(main).toStdString();
    EXPECT_LE(watcher.SeenDialogs().size(), c.mostDialogs);
    for (const auto& seen : watcher.SeenDialogs()) {
      EXPECT_TRUE(seen.detail.contains("/localhost")) << seen.detail.toStdString();
      EXPECT_FALSE(seen.detail.contains(QString::fromUtf8("商家"))) << seen.detail.toStdString();
    }
    Load(main, "/demo/print-note.html");  // the ad goes before its watcher
  }
}

// Documents an ad starts and never finishes, from two sites at once with the page's token in hand, are
// held only up to a total and go within seconds; the merchant's own print goes on.
TEST(PrintHazardsLive, UnfinishedDocumentsAreCappedAndGoWithinSeconds) {
  constexpr quint16 kSecondSite = 47614;
  DemoSite second;
  ASSERT_EQ(second.Listen(kSecondSite), kSecondSite);
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  Load(main, "/demo/print-note.html");
  const QString token = TokenOf(main);
  ASSERT_FALSE(token.isEmpty());
  Load(main, QString("/demo/print-note.html?ad2=%1&ad=park%3D").arg(kSecondSite) + token);
  qsizetype most = 0;
  auto parked = [&] {
    const qsizetype now = engine::testing::Printing()->ParkedChars();
    most = std::max(most, now);
    return now;
  };
  ASSERT_TRUE(WaitFor([&] { parked(); return AdSaid(main).count("parked") == 8; }, 120000)) << AdSaid(main).toStdString();
  EXPECT_LE(most, engine::PrintService::kMaxParkedChars);
  EXPECT_GT(most, 0);
  EXPECT_TRUE(WaitFor([&] { return parked() == 0; })) << parked();
  const QString text = ClickAndPrint(main, "#print", "after-parking");
  EXPECT_TRUE(text.contains("ORDER-0042")) << text.toStdString();
}

// A page printed whole shows its frames as they are shown, another site's too: a frame's document is in
// the copy however late it loads after the page's own. A frame of another site showing a PDF leaves the
// rest of the page to print.
TEST(PrintHazardsLive, APagePrintedWholeShowsItsFramesAsShown) {
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  Load(main, "/demo/print-note.html?ad=plain");
  ASSERT_TRUE(WaitFor([&] { return Requests().contains("GET /demo/print-ad.html?plain"); }));
  for (int i = 0; i < 3; ++i) {
    const QString text = ClickAndPrint(main, "#print", QString("whole-%1").arg(i));
    EXPECT_TRUE(text.contains("ORDER-0042")) << text.toStdString();
    EXPECT_TRUE(text.contains("AD-COUPON-0099")) << text.toStdString();
  }
  Load(main, "/demo/print-note.html?ad=pdf");
  ASSERT_TRUE(WaitFor([&] { return Requests().contains("GET /demo/label.pdf"); }));
  const QString text = ClickAndPrint(main, "#print", "whole-with-pdf");
  EXPECT_TRUE(text.contains("ORDER-0042")) << text.toStdString();
}

// The print key with the focus in a frame of another site showing a PDF prints the page, as Chromium does.
TEST(PrintHazardsLive, ThePrintKeyInAnotherSitesPdfFramePrintsThePage) {
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  Load(main, "/demo/print-note.html?ad=pdf");
  ASSERT_TRUE(WaitFor([&] { return Requests().contains("GET /demo/label.pdf"); }));
  ASSERT_TRUE(WaitFor([&] {
    return Js(main, "var f = document.querySelector('#ad iframe'); f.focus(); document.activeElement === f").toBool();
  }));
  const QString pdf = WorkDir() + "/key-in-pdf-frame.pdf";
  DialogWatcher watcher({"pdf:" + pdf});
  QTest::keyClick(main->View()->focusProxy(), Qt::Key_P, Qt::ControlModifier);
  ASSERT_TRUE(WaitFor([&] { return watcher.AllAnswered(); }));
  QString text;
  ASSERT_TRUE(WaitFor([&] { return !(text = PdfText(pdf)).isEmpty(); }));
  EXPECT_TRUE(text.contains("ORDER-0042")) << text.toStdString();
}

// A page's frames print as they are shown, at once: the copy asks the network for none of them again (a
// second impression of the ad, the receipt's address with the merchant's cookies, a timed refresh) and
// shows what their scripts wrote.
TEST(PrintHazardsLive, FramesPrintAsShownWithoutLoadingAgain) {
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  Load(main, "/demo/print-note.html?ad=plain&frames=1");
  const QStringList frames = {"GET /demo/print-ad.html?plain", "GET /demo/print-sheet.html?sheet=receipt&id=77",
                              "GET /ping?refresh=data"};
  ASSERT_TRUE(WaitFor([&] { return std::all_of(frames.begin(), frames.end(), [](const QString& f) { return Requests().contains(f); }); }));
  ASSERT_TRUE(WaitFor([&] {
    return Js(main, "document.querySelector('iframe[src*=sheet]').contentDocument.body.innerText").toString().contains("RECEIPT-0042");
  }));
  for (int i = 0; i < 2; ++i) {
    const QString text = ClickAndPrint(main, "#print", QString("frames-%1").arg(i));
    EXPECT_TRUE(text.contains("ORDER-0042")) << text.toStdString();
    EXPECT_TRUE(text.contains("RECEIPT-0042")) << text.toStdString();
    EXPECT_TRUE(text.contains("AD-COUPON-0099")) << text.toStdString();
  }
  for (const QString& frame : frames) EXPECT_EQ(Requests().count(frame), 1) << frame.toStdString();
}

// A PDF frame whose site makes a new document at every request prints the document shown, from what the
// engine kept of it; one the site did not let the engine keep is never printed as if it were the one shown:
// the merchant is told why nothing printed.
TEST(PrintHazardsLive, APdfFramePrintsTheDocumentShownOrSaysWhyNot) {
  struct Case {
    const char* query;
    bool prints;
  };
  const Case cases[] = {{"pdf=dyn&keep=1", true}, {"pdf=dyn", false}};
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    const int shown = Requests().filter("GET /demo/dyn.pdf").size() + 1;
    Load(main, QString("/demo/print-note.html?") + c.query);
    // The frame shows the first; a look at whether it asks to print itself may fetch it once more.
    ASSERT_TRUE(WaitFor([&] { return Requests().filter("GET /demo/dyn.pdf").size() >= shown; }));
    ASSERT_TRUE(WaitFor([&] {
      return Js(main, "var f = document.querySelector('iframe[src*=dyn]'); f.focus(); "
                      "document.activeElement === f && f.contentDocument.readyState === 'complete'").toBool();
    }));
    const QString pdf = WorkDir() + QString("/dyn-%1.pdf").arg(shown);
    DialogWatcher watcher({c.prints ? "pdf:" + pdf : "OK"});
    QTest::keyClick(main->View()->focusProxy(), Qt::Key_P, Qt::ControlModifier);
    ASSERT_TRUE(WaitFor([&] { return watcher.AllAnswered(); }));
    const auto& seen = watcher.SeenDialogs().at(0);
    if (c.prints) {
      EXPECT_EQ(seen.kind.toStdString(), "print");
      QString text;
      ASSERT_TRUE(WaitFor([&] { return !(text = PdfText(pdf)).isEmpty(); }));
      EXPECT_TRUE(text.contains(QString("LABEL ORDER %1").arg(shown))) << text.toStdString();
    } else {
      EXPECT_EQ(seen.kind.toStdString(), "box");
      EXPECT_TRUE(seen.text.contains("different each time")) << seen.text.toStdString();
    }
  }
}

// A document larger than the browser prints (an order list of 80,000 rows, some 2,000 pages) is not printed:
// the merchant is told at once that it is too large and about how long it is, with no dialog, and the page
// hears afterprint.
TEST(PrintHazardsLive, ADocumentTooLargeIsToldAndNotPrinted) {
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  Load(main, "/demo/order-list.html?n=80000");
  DialogWatcher watcher({"OK"});
  Js(main, "window.after = 0; addEventListener('afterprint', function () { ++after; }); 1");
  Click(main, "#print");
  ASSERT_TRUE(WaitFor([&] { return watcher.AllAnswered(); }, 120000));
  ASSERT_EQ(watcher.SeenDialogs().size(), 1u);
  EXPECT_EQ(watcher.SeenDialogs()[0].kind.toStdString(), "box");
  const QString told = watcher.SeenDialogs()[0].text;
  const QRegularExpressionMatch pages =
      QRegularExpression("^The document is too large to print \\(about (\\d+) pages\\)").match(told);
  ASSERT_TRUE(pages.hasMatch()) << told.toStdString();
  EXPECT_GT(pages.captured(1).toInt(), 1000);
  EXPECT_LT(pages.captured(1).toInt(), 4000);
  EXPECT_TRUE(WaitFor([&] { return Js(main, "after").toInt() == 1; }));
}

}  // namespace

#include "print_hazards_live_test.moc"
