// The merchant's print rules: a paper size he chose in the dialog goes straight to its queue from then on, for
// his own pages only; everything else still asks.
#include <QSettings>
#include <algorithm>
#include <cups/cups.h>

#include "client/shell_client.h"
#include "live_support.h"
#include "private_print_service.h"

using namespace live;

namespace {

constexpr int kQueueMs = 240000;

// The queue's |count|th PDF once it is whole; empty when it did not come.
QString NthPrinted(const PrivatePrintService& service, int count, int timeoutMs = kQueueMs) {
  QString pdf;
  WaitFor([&] {
    const QStringList printed = service.Printed();
    return printed.size() >= count && !PdfText(pdf = printed[count - 1]).isEmpty();
  }, timeoutMs);
  return pdf;
}

// The page's size in points within a point: the queue rounds a paper of its own to whole points.
bool PageIs(const QString& pdf, int width, int height) {
  const QStringList size = PdfPages(pdf).first.split('x');
  return size.size() == 2 && qAbs(size[0].toInt() - width) <= 1 && qAbs(size[1].toInt() - height) <= 1 &&
         PdfPages(pdf).second == 1;
}

// What the rules file in the user's configuration folder says prints of |paper| go to.
QString RuleInFile(const QString& paper) {
  return QSettings(qEnvironmentVariable("XDG_CONFIG_HOME") + "/merchpane/print-rules.ini", QSettings::IniFormat)
      .value("direct/" + paper)
      .toString();
}

ShellClient* ClientOf(engine::BrowserImpl* browser) { return dynamic_cast<ShellClient*>(browser->Client().get()); }

// Makes the label rule through the dialog, as the merchant does: the first label asks, offers it, and prints.
void MakeLabelRule(engine::BrowserImpl* main, const PrivatePrintService& service) {
  DialogWatcher watcher({"always:label"});
  Click(main, "#frame-removed");
  ASSERT_TRUE(WaitFor([&] { return watcher.AllAnswered(); }));
  ASSERT_EQ(watcher.SeenDialogs().size(), 1u);
  EXPECT_EQ(watcher.SeenDialogs()[0].offer, "From now on print 100 × 150 mm straight to label without asking");
  ASSERT_FALSE(NthPrinted(service, 1).isEmpty()) << "the label queue wrote nothing";
}

TEST(PrintRulesLive, ALabelRuleSendsTheNextLabelStraightToItsQueueWhileOtherPrintsAsk) {
  PrivatePrintService service;
  ASSERT_TRUE(service.Ready()) << service.Why().toStdString();
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  Load(main, "/demo/print-labels.html");
  MakeLabelRule(main, service);
  EXPECT_EQ(RuleInFile("100x150"), "label");

  // The next label: no dialog, at its own size, in the label queue.
  {
    DialogWatcher watcher({});
    Click(main, "#frame-removed");
    const QString label = NthPrinted(service, 2);
    ASSERT_FALSE(label.isEmpty());
    EXPECT_TRUE(PdfText(label).contains("LABEL-7788"));
    EXPECT_TRUE(PageIs(label, 283, 425)) << PdfPages(label).first.toStdString();
    EXPECT_TRUE(WaitFor([&] { return Js(main, "printEvents.filter(function (e) { return e === 'removed'; }).length").toInt() == 2; }));
    EXPECT_TRUE(watcher.SeenDialogs().empty());
  }

  // An A4 sheet of the merchant's still asks, and may be given a rule of its own; another site's label in a
  // frame asks, and is offered nothing.
  struct Asks {
    const char* page;
    const char* button;
    const char* queue;
    bool offered;
  } asks[] = {{"/demo/print.html", "#swap", "printer:office", true},
              {"/demo/print-labels.html", "#other-site-label", "printer:label", false}};
  for (const Asks& ask : asks) {
    SCOPED_TRACE(ask.button);
    Load(main, ask.page);
    DialogWatcher watcher({ask.queue});
    Click(main, ask.button);
    ASSERT_TRUE(WaitFor([&] { return watcher.AllAnswered(); }));
    ASSERT_EQ(watcher.SeenDialogs().size(), 1u);
    EXPECT_EQ(!watcher.SeenDialogs()[0].offer.isEmpty(), ask.offered) << watcher.SeenDialogs()[0].offer.toStdString();
  }

  // The rule removed, the label asks again, and the file holds no rule.
  ClientOf(main)->Rules().Remove("100x150");
  EXPECT_TRUE(RuleInFile("100x150").isEmpty());
  DialogWatcher watcher({"cancel"});
  Click(main, "#frame-removed");
  ASSERT_TRUE(WaitFor([&] { return watcher.AllAnswered(); }));
  EXPECT_TRUE(WaitFor([&] { return service.Printed().size() == 4; }, kQueueMs));
  EXPECT_EQ(service.Printed().size(), 4);
}

// A rule whose queue has gone: the label asks, and the dialog says why.
TEST(PrintRulesLive, ARuleWhoseQueueIsGoneFallsBackToTheDialogSayingWhy) {
  PrivatePrintService service;
  ASSERT_TRUE(service.Ready()) << service.Why().toStdString();
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  Load(main, "/demo/print-labels.html");
  ClientOf(main)->Rules().Set("100x150", "gone-printer");
  DialogWatcher watcher({"printer:label"});
  Click(main, "#frame-removed");
  ASSERT_TRUE(WaitFor([&] { return watcher.AllAnswered(); }));
  ASSERT_EQ(watcher.SeenDialogs().size(), 1u);
  EXPECT_EQ(watcher.SeenDialogs()[0].note, "100 × 150 mm prints straight to gone-printer, but that printer is gone: choose one.");
  EXPECT_FALSE(NthPrinted(service, 1).isEmpty());
}

TEST(PrintRulesLive, ABatchOfFiftyLabelsReachesItsQueueCompleteAndInOrder) {
  constexpr int kLabels = 50;
  PrivatePrintService service;
  ASSERT_TRUE(service.Ready()) << service.Why().toStdString();
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  Load(main, "/demo/print-labels.html");
  MakeLabelRule(main, service);

  DialogWatcher watcher({});
  Click(main, "#batch");
  ASSERT_FALSE(NthPrinted(service, 1 + kLabels, 600000).isEmpty()) << service.Printed().size();
  EXPECT_TRUE(watcher.SeenDialogs().empty());
  const QStringList printed = service.Printed().mid(1);
  ASSERT_EQ(printed.size(), kLabels);
  // Each label once, in the order the page printed them, each its own job named after its document.
  cups_job_t* jobs = nullptr;
  const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, "label", 0, CUPS_WHICHJOBS_COMPLETED);
  std::vector<std::pair<int, QString>> titles;
  for (int i = 0; i < count; ++i) titles.emplace_back(jobs[i].id, QString::fromUtf8(jobs[i].title));
  cupsFreeJobs(count, jobs);
  std::sort(titles.begin(), titles.end());
  ASSERT_EQ(titles.size(), size_t(1 + kLabels));
  for (int i = 0; i < kLabels; ++i) {
    const QString code = QString("B-%1").arg(i + 1, 4, 10, QChar('0'));
    EXPECT_TRUE(PdfText(printed[i]).contains("LABEL-" + code)) << i << " " << PdfText(printed[i]).toStdString();
    EXPECT_TRUE(PageIs(printed[i], 283, 425)) << i << " " << PdfPages(printed[i]).first.toStdString();
    EXPECT_EQ(titles[1 + i].second, "面单 " + code);
  }
  EXPECT_EQ(PdfBarcodes(printed[36]), QStringList{"B-0037"});
}

}  // namespace
