// The merchant's print rules: a paper size he chose in the dialog goes straight to its queue from then on, for
// his own pages only; everything else still asks.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QTest>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <algorithm>
#include <cups/cups.h>

#include "client/shell_client.h"
#include "engine/qt/testing.h"
#include "live_support.h"
#include "private_print_service.h"

using namespace live;

namespace {

constexpr int kQueueMs = 240000;

// One page of |width| × |height| points: a label is never split.
bool OnePageIs(const QString& pdf, int width, int height) {
  return PageIs(pdf, width, height) && PdfPages(pdf).second == 1;
}

// What the rules file in the user's configuration folder says prints of |paper| go to.
QString RuleInFile(const QString& paper) {
  return QSettings(qEnvironmentVariable("XDG_CONFIG_HOME") + "/merchpane/print-rules.ini", QSettings::IniFormat)
      .value("direct/" + paper)
      .toString();
}

bool RunTool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  return process.waitForFinished(30000) && process.exitCode() == 0;
}

// Where a person's look at the window is kept, when one is asked for (MERCHPANE_SHOTS=FOLDER).
void Shot(engine::BrowserImpl* browser, const QString& name) {
  const QString folder = qEnvironmentVariable("MERCHPANE_SHOTS");
  if (!folder.isEmpty()) browser->View()->window()->grab().save(folder + "/" + name + ".png");
}

// The batch of |count| labels after the |before| prints: each once, in the order the page printed them,
// each its own job named after its document, its code readable.
void ExpectBatch(const PrivatePrintService& service, int before, int count) {
  ASSERT_FALSE(NthPrinted(service, before + count, 600000).isEmpty()) << service.Printed().size();
  const QStringList printed = service.Printed().mid(before);
  ASSERT_EQ(printed.size(), count);
  cups_job_t* jobs = nullptr;
  const int listed = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, "label", 0, CUPS_WHICHJOBS_COMPLETED);
  std::vector<std::pair<int, QString>> titles;
  for (int i = 0; i < listed; ++i) titles.emplace_back(jobs[i].id, QString::fromUtf8(jobs[i].title));
  cupsFreeJobs(listed, jobs);
  std::sort(titles.begin(), titles.end());
  ASSERT_EQ(titles.size(), size_t(before + count));
  for (int i = 0; i < count; ++i) {
    const QString code = QString("B-%1").arg(i + 1, 4, 10, QChar('0'));
    EXPECT_TRUE(PdfText(printed[i]).contains("LABEL-" + code)) << i << " " << PdfText(printed[i]).toStdString();
    EXPECT_TRUE(OnePageIs(printed[i], 283, 425)) << i << " " << PdfPages(printed[i]).first.toStdString();
    EXPECT_EQ(titles[before + i].second, "面单 " + code);
  }
  EXPECT_EQ(PdfBarcodes(printed[count * 3 / 4]), QStringList{QString("B-%1").arg(count * 3 / 4 + 1, 4, 10, QChar('0'))});
}

ShellClient* ClientOf(engine::BrowserImpl* browser) { return dynamic_cast<ShellClient*>(browser->Client().get()); }

// Makes the label rule through the dialog, as the merchant does: the first label asks, offers it, and prints.
void MakeLabelRule(engine::BrowserImpl* main, const PrivatePrintService& service) {
  // Looked at as the merchant sees it, where a look is asked for.
  QTimer look;
  look.setInterval(20);
  QObject::connect(&look, &QTimer::timeout, [&look] {
    const QString folder = qEnvironmentVariable("MERCHPANE_SHOTS");
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* offer = w->objectName() == "print-dialog" ? w->findChild<QWidget*>("from-now-on") : nullptr;
      if (offer && offer->isVisible() && !folder.isEmpty()) {
        w->grab().save(folder + "/print-dialog.png");
        look.stop();
      }
    }
  });
  look.start();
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
    EXPECT_TRUE(OnePageIs(label, 283, 425)) << PdfPages(label).first.toStdString();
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
  ASSERT_TRUE(WaitFor([&] { return !engine::testing::Printing()->Batches().StatusOf(main).isEmpty(); }));
  Shot(main, "batch-status");
  // All handed to the service, the status says so for a moment.
  EXPECT_TRUE(WaitFor([&] { return engine::testing::Printing()->Batches().StatusOf(main) == "Printed 50 → label"; }, 300000))
      << engine::testing::Printing()->Batches().StatusOf(main).toStdString();
  ExpectBatch(service, 1, kLabels);
  EXPECT_TRUE(watcher.SeenDialogs().empty());
}

// The label queue stopped: the batch waits with the first label in the queue, the merchant is told once, and
// the rest goes once the queue is back.
TEST(PrintRulesLive, AStoppedQueueHoldsTheBatchUntilItIsBack) {
  PrivatePrintService service;
  ASSERT_TRUE(service.Ready()) << service.Why().toStdString();
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  Load(main, "/demo/print-labels.html");
  MakeLabelRule(main, service);
  ASSERT_TRUE(RunTool("cupsdisable", {"label"}));
  DialogWatcher watcher({"box:OK"});
  Click(main, "#batch");
  ASSERT_TRUE(WaitFor([&] { return watcher.AllAnswered(); }));
  EXPECT_EQ(watcher.SeenDialogs()[0].text.toStdString(), "label: paused; \u201c面单 B-0001\u201d is waiting to print");
  ASSERT_TRUE(WaitFor([&] {
    return engine::testing::Printing()->Batches().StatusOf(main) == "The printer has a problem: paused 1/50 → label";
  })) << engine::testing::Printing()->Batches().StatusOf(main).toStdString();
  Shot(main, "batch-held");
  ASSERT_TRUE(RunTool("cupsenable", {"label"}));
  ExpectBatch(service, 1, 50);
  EXPECT_EQ(watcher.SeenDialogs().size(), 1u);
}

// The merchant's own say over a held batch: Cancel drops what was not sent yet, Resume sends the rest into
// the queue, to print once it is back.
TEST(PrintRulesLive, TheMerchantCancelsAHeldBatchOrLetsItGoOn) {
  PrivatePrintService service;
  ASSERT_TRUE(service.Ready()) << service.Why().toStdString();
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  Load(main, "/demo/print-labels.html");
  MakeLabelRule(main, service);
  auto status = [&] { return engine::testing::Printing()->Batches().StatusOf(main).toStdString(); };
  auto press = [&](const char* button) {
    auto* found = main->View()->window()->findChild<QPushButton*>(button);
    ASSERT_TRUE(found);
    found->click();
  };
  DialogWatcher watcher({"box:OK", "box:OK"});
  struct Way {
    const char* button;
    const char* said;  // once pressed
    int printed;       // of the batch
  } ways[] = {{"batch-cancel", "Printed 1 → label", 1}, {"batch-pause", "Printed 50 → label", 50}};
  int before = 1;
  for (const Way& way : ways) {
    SCOPED_TRACE(way.button);
    ASSERT_TRUE(RunTool("cupsdisable", {"label"}));
    Click(main, "#batch");
    ASSERT_TRUE(WaitFor([&] { return status() == "The printer has a problem: paused 1/50 → label"; })) << status();
    press(way.button);
    EXPECT_TRUE(WaitFor([&] { return status() == way.said; })) << status();
    ASSERT_TRUE(RunTool("cupsenable", {"label"}));
    if (way.printed == 50) {
      ExpectBatch(service, before, 50);
    } else {
      ASSERT_FALSE(NthPrinted(service, before + 1).isEmpty());
      EXPECT_TRUE(PdfText(service.Printed().last()).contains("LABEL-B-0001"));
    }
    before += way.printed;
    // Said for a moment, then gone: the next batch counts from its own start.
    EXPECT_TRUE(WaitFor([&] { return status().empty(); })) << status();
  }
  EXPECT_EQ(service.Printed().size(), 52);
  EXPECT_EQ(watcher.SeenDialogs().size(), 2u);
}

// The page menu's print settings list the rules, print a test label at the rule's size to its queue, and
// remove a rule: the next label asks again.
TEST(PrintRulesLive, ThePrintSettingsListTheRulesPrintATestLabelAndRemoveThem) {
  PrivatePrintService service;
  ASSERT_TRUE(service.Ready()) << service.Why().toStdString();
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  Load(main, "/demo/print-labels.html");
  MakeLabelRule(main, service);
  // The dialog runs its own loop, as the merchant's dialogs do: it is read and answered from a timer.
  QStringList listed, said;
  int left = -1;
  bool answered = false;
  QTimer person;
  person.setInterval(100);
  QObject::connect(&person, &QTimer::timeout, [&] {
    QDialog* settings = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "print-rules-dialog" && w->isVisible()) settings = qobject_cast<QDialog*>(w);
    if (!settings || answered) return;
    auto* rules = settings->findChild<QListWidget*>("rules");
    auto* told = settings->findChild<QLabel*>("said");
    if (listed.isEmpty()) {
      for (int i = 0; i < rules->count(); ++i) listed << rules->item(i)->text();
      const QString folder = qEnvironmentVariable("MERCHPANE_SHOTS");
      if (!folder.isEmpty()) settings->grab().save(folder + "/settings-dialog.png");
      settings->findChild<QPushButton*>("test-label")->click();
      return;
    }
    if (told->text().isEmpty()) return;
    said << told->text();
    settings->findChild<QPushButton*>("remove")->click();
    left = rules->count();
    answered = true;
    settings->reject();
  });
  person.start();
  {
    DialogWatcher watcher({"打印设置…"});
    for (int tries = 0; tries < 20 && watcher.SeenDialogs().empty(); ++tries) {
      QTest::mouseClick(main->View()->focusProxy(), Qt::RightButton, Qt::NoModifier, QPoint(600, 500));
      WaitFor([&] { return !watcher.SeenDialogs().empty(); }, 2000);
    }
    ASSERT_FALSE(watcher.SeenDialogs().empty());
    EXPECT_TRUE(watcher.SeenDialogs()[0].text.endsWith("|-|打印设置…")) << watcher.SeenDialogs()[0].text.toStdString();
  }
  ASSERT_TRUE(WaitFor([&] { return answered; }, 120000));
  EXPECT_EQ(listed, QStringList{"100 × 150 mm → label"});
  EXPECT_EQ(said, QStringList{"The test label was sent to label."});
  EXPECT_EQ(left, 0);
  const QString test = NthPrinted(service, 2);
  EXPECT_TRUE(PdfText(test).contains("TEST LABEL"));
  EXPECT_TRUE(OnePageIs(test, 283, 425)) << PdfPages(test).first.toStdString();
  EXPECT_TRUE(RuleInFile("100x150").isEmpty());
  DialogWatcher watcher({"cancel"});
  Click(main, "#frame-removed");
  ASSERT_TRUE(WaitFor([&] { return watcher.AllAnswered(); }));
  EXPECT_EQ(watcher.SeenDialogs().size(), 1u);
}

}  // namespace
