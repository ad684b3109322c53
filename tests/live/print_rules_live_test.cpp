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
#include "label_rule_fixture.h"

using namespace live;

namespace {

constexpr int kQueueMs = 240000;

using PrintRulesLive = LabelRule;

TEST_F(PrintRulesLive, ALabelRuleSendsTheNextLabelStraightToItsQueueWhileOtherPrintsAsk) {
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

// A rule whose queue has gone, or refuses jobs: the label asks, and the dialog says why; the rule stays.
TEST_F(PrintRulesLive, ARuleWhoseQueueIsGoneOrRefusesFallsBackToTheDialogSayingWhy) {
  struct Case {
    const char* tool;
    QStringList arguments;  // what befalls the rule's queue
    const char* note;
  } cases[] = {
      {"cupsreject", {"label"},
       "100 × 150 mm prints straight to label, but that printer reports an error (Destination \"label\" is not "
       "accepting jobs.): choose one."},
      {"lpadmin", {"-x", "label"}, "100 × 150 mm prints straight to label, but that printer is gone: choose one."},
  };
  int printed = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool);
    ASSERT_TRUE(RunTool(c.tool, c.arguments));
    DialogWatcher watcher({"printer:office"});
    Click(main, "#frame-removed");
    ASSERT_TRUE(WaitFor([&] { return watcher.AllAnswered(); }));
    ASSERT_EQ(watcher.SeenDialogs().size(), 1u);
    EXPECT_EQ(watcher.SeenDialogs()[0].note, c.note);
    EXPECT_FALSE(NthPrinted(service, ++printed).isEmpty());
    EXPECT_EQ(RuleInFile("100x150"), "label");
  }
}

TEST_F(PrintRulesLive, ABatchOfFiftyLabelsReachesItsQueueCompleteAndInOrder) {
  constexpr int kLabels = 50;
  DialogWatcher watcher({});
  Click(main, "#batch");
  // Looked at once the whole batch is counted, or at its end where it went faster than that.
  ASSERT_TRUE(WaitFor([&] {
    const QString status = BatchStatusOf(main);
    return status.contains("/50 ") || status.startsWith("Printed") || status.startsWith(QString::fromUtf8("已打印"));
  })) << BatchStatusOf(main).toStdString();
  Shot(main, "batch-status");
  // All handed to the service, the status says so for a moment.
  EXPECT_TRUE(WaitFor([&] { return BatchStatusOf(main) == "Printed 50 labels → label"; }, 300000))
      << BatchStatusOf(main).toStdString();
  ExpectBatch(service, 1, kLabels);
  EXPECT_TRUE(watcher.SeenDialogs().empty());
}

// The label queue stopped: the batch waits with the first label in the queue, the merchant is told once, and
// the rest goes once the queue is back.
TEST_F(PrintRulesLive, AStoppedQueueHoldsTheBatchUntilItIsBack) {
  ASSERT_TRUE(RunTool("cupsdisable", {"label"}));
  DialogWatcher watcher({"box:OK"});
  Click(main, "#batch");
  ASSERT_TRUE(WaitFor([&] { return watcher.AllAnswered(); }));
  EXPECT_EQ(watcher.SeenDialogs()[0].text.toStdString(), "label: paused; \u201c面单 B-0001\u201d is waiting to print");
  ASSERT_TRUE(WaitFor([&] {
    return BatchStatusOf(main) == "The printer has a problem: paused printing labels 1/50 → label";
  })) << BatchStatusOf(main).toStdString();
  Shot(main, "batch-held");
  ASSERT_TRUE(RunTool("cupsenable", {"label"}));
  ExpectBatch(service, 1, 50);
  EXPECT_EQ(watcher.SeenDialogs().size(), 1u);
}

// The merchant's own say over a held batch: Cancel drops what was not sent yet, Resume sends the rest into
// the queue, to print once it is back.
TEST_F(PrintRulesLive, TheMerchantCancelsAHeldBatchOrLetsItGoOn) {
  auto status = [&] { return BatchStatusOf(main).toStdString(); };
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
  } ways[] = {{"batch-cancel", "Printed 1 label → label", 1}, {"batch-pause", "Printed 50 labels → label", 50}};
  int before = 1;
  for (const Way& way : ways) {
    SCOPED_TRACE(way.button);
    ASSERT_TRUE(RunTool("cupsdisable", {"label"}));
    Click(main, "#batch");
    ASSERT_TRUE(WaitFor([&] { return status() == "The printer has a problem: paused printing labels 1/50 → label"; })) << status();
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
TEST_F(PrintRulesLive, ThePrintSettingsListTheRulesPrintATestLabelAndRemoveThem) {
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
      Shot(settings, "settings-dialog");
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
