// Batches as pages print them: print() again and again in one frame, or again from every afterprint. Under
// the merchant's label rule each goes to its queue in order; without one the print loop's limit holds. The
// stock's bound pauses a batch printing faster than any real one, and a batch the merchant is away from is
// told on the desktop.
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QTest>
#include <QTemporaryFile>
#include <functional>
#include <memory>
#include <vector>

#include "engine/qt/printing/direct_batch.h"
#include "engine/qt/testing.h"
#include "fake_notification_service.h"
#include "label_rule_fixture.h"
#include "silent_print_service.h"

using namespace live;

namespace {

using PrintBatchesLive = LabelRule;
using PrintLoopsLive = LabelPage;

struct Way {
  const char* button;
  const char* noted;  // what the page notes once it has called its last print()
};
const Way kWays[] = {{"#loop-batch", "loop printed 50"}, {"#afterprint-batch", "afterprint printed 50"}};

// The print jobs the browser has begun and ended, as its print service's children come and go.
class JobCount : public QObject {
 public:
  JobCount() { engine::testing::Printing()->installEventFilter(this); }
  ~JobCount() override { engine::testing::Printing()->removeEventFilter(this); }
  int begun = 0, ended = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::ChildAdded) ++begun;
    if (event->type() == QEvent::ChildRemoved) ++ended;
    return false;
  }
};

// One click on |selector|, never sent again (a second click is a fresh activation, which starts the print
// loop's limit anew), once the page has seen the pointer on it.
void ClickOnce(engine::BrowserImpl* main, const QString& selector) {
  Js(main, QStringLiteral("window.pointerOnIt = false; addEventListener('mousemove', function (e) {"
                          "  var it = document.querySelector('%1'); pointerOnIt = !!it && it.contains(e.target); }, true); 1")
               .arg(selector));
  QWidget* window = main->View()->window();
  window->activateWindow();
  WaitFor([&] { return window->isActiveWindow(); }, 10000);
  QWidget* proxy = main->View()->focusProxy();
  QPoint at;
  int step = 0;
  WaitFor([&] {
    at = CentreOf(main, selector);
    QTest::mouseMove(proxy, at + QPoint(++step % 2, 0));
    return Js(main, "window.pointerOnIt").toBool();
  }, 3000);
  QTest::mouseClick(proxy, Qt::LeftButton, Qt::NoModifier, at);
}

bool Noted(engine::BrowserImpl* main, const QString& what) {
  return Js(main, "printEvents.indexOf('" + what + "') >= 0").toBool();
}

TEST_F(PrintBatchesLive, ALoopAndAnAfterprintBatchReachTheQueueCompleteAndInOrder) {
  int before = 1;
  for (const Way& way : kWays) {
    SCOPED_TRACE(way.button);
    DialogWatcher watcher({});
    Click(main, way.button);
    ExpectBatch(service, before, 50);
    before += 50;
    EXPECT_TRUE(WaitFor([&] { return Noted(main, way.noted); })) << Js(main, "printEvents.join()").toString().toStdString();
    // Every print was heard of as done, as in Chromium's kiosk printing.
    EXPECT_EQ(Js(main, "heard.join()").toString().toStdString(), "50,50");
    EXPECT_TRUE(watcher.SeenDialogs().empty());
    EXPECT_TRUE(WaitFor([&] { return BatchStatusOf(main).isEmpty(); })) << BatchStatusOf(main).toStdString();
  }
}

// Without a rule a frame printing again and again gets two dialogs, then its print() does nothing (no
// afterprint) until the person acts; the merchant's next click prints as ever.
TEST_F(PrintLoopsLive, WithoutARuleAPrintLoopStillStopsAfterTwoDialogs) {
  struct Case {
    Way way;
    int calls;  // the print() calls the frame makes
  } cases[] = {{kWays[0], 50}, {kWays[1], 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.way.button);
    Load(main, "/demo/print-labels.html");
    DialogWatcher watcher({"cancel", "cancel", "cancel"});
    JobCount jobs;
    ClickOnce(main, c.way.button);
    ASSERT_TRUE(WaitFor([&] { return watcher.SeenDialogs().size() == 2; })) << "the click was lost";
    // Every print() the frame made has reached the browser and ended there.
    const QString heard = QString("%1,2").arg(c.calls);
    ASSERT_TRUE(WaitFor([&] {
      return Js(main, "heard.join()").toString() == heard && jobs.begun == c.calls && jobs.ended == c.calls;
    })) << Js(main, "heard.join()").toString().toStdString() << " " << jobs.begun << " " << jobs.ended;
    Click(main, "#canvas");
    ASSERT_TRUE(WaitFor([&] { return watcher.AllAnswered(); }));
    ASSERT_EQ(watcher.SeenDialogs().size(), 3u);
    EXPECT_TRUE(watcher.SeenDialogs()[0].detail.contains("B-0001")) << watcher.SeenDialogs()[0].detail.toStdString();
    EXPECT_TRUE(watcher.SeenDialogs()[1].detail.contains("B-0002")) << watcher.SeenDialogs()[1].detail.toStdString();
    EXPECT_TRUE(watcher.SeenDialogs()[2].detail.contains("面单打印")) << watcher.SeenDialogs()[2].detail.toStdString();
    EXPECT_EQ(Js(main, "heard.join()").toString(), heard);
  }
  EXPECT_TRUE(service.Printed().isEmpty());
}

// Batches sent as the print jobs send them, to the real label queue, under a bound small enough to meet.
class PrintBatchBoundLive : public LabelPage {
 protected:
  static constexpr int kBound = 10;

  void SetUp() override {
    LabelPage::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(pdfFile_.open());
    QPdfWriter writer(pdfFile_.fileName());
    writer.setPageSize(QPageSize(QSizeF(100, 150), QPageSize::Millimeter));
    QPainter painter(&writer);
    painter.drawText(100, 100, QStringLiteral("BOUND LABEL"));
    painter.end();
    pdfFile_.seek(0);
    pdf_ = pdfFile_.readAll();
    ASSERT_FALSE(pdf_.isEmpty());
  }

  // Hands |count| labels to |batches| at once, as a page's batch does; their answers land in |sent|.
  void SendLabels(engine::DirectBatches& batches, int count) {
    for (int i = 1; i <= count; ++i) {
      engine::QueueJob job;
      job.printer = QStringLiteral("label");
      job.title = QStringLiteral("面单 BOUND-%1").arg(i);
      job.pagePoints = QSizeF(283.46, 425.2);
      batches.Send(main, job, pdf_, [this, i](const engine::QueueSent& answer) {
        sent.push_back(answer.failure.isEmpty() && !answer.cancelled ? i : -i);
      });
    }
  }

  void Resume() {
    auto* resume = main->View()->window()->findChild<QPushButton*>("batch-pause");
    ASSERT_TRUE(resume);
    resume->click();
  }

  std::vector<int> sent;

 private:
  QTemporaryFile pdfFile_;
  QByteArray pdf_;
};

// More than the bound in a minute: the rest waits, the status says why, and the merchant's Resume sends it.
TEST_F(PrintBatchBoundLive, MoreThanTheBoundInAMinuteHoldTheRestUntilTheMerchantSaysGoOn) {
  engine::JobFollower follower;
  engine::DirectBatches batches(&follower, nullptr, kBound);
  SendLabels(batches, 12);
  const std::string held = "Over 10 in a minute: paused printing labels 10/12 → label";
  ASSERT_TRUE(WaitFor([&] { return batches.StatusOf(main).toStdString() == held; }, 120000))
      << batches.StatusOf(main).toStdString();
  EXPECT_EQ(sent, std::vector<int>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  ASSERT_FALSE(NthPrinted(service, 10).isEmpty());
  EXPECT_EQ(batches.StatusOf(main).toStdString(), held);
  // The page goes on printing while the batch is held: twice the bound waits, the rest goes unprinted.
  sent.clear();
  SendLabels(batches, 20);
  EXPECT_EQ(sent, std::vector<int>({-19, -20}));
  Resume();
  ASSERT_FALSE(NthPrinted(service, 20).isEmpty());
  EXPECT_TRUE(WaitFor([&] { return batches.StatusOf(main).toStdString() == "Over 10 in a minute: paused printing labels 20/30 → label"; }, 120000))
      << batches.StatusOf(main).toStdString();
  EXPECT_EQ(sent.size(), 12u);  // the two refused and the ten sent
}

// While the window is minimised, the batch says on the desktop that it waits and, once, that it is done;
// in sight it says nothing there.
TEST_F(PrintBatchBoundLive, AwayFromTheWindowTheMerchantIsToldOnTheDesktopWhenTheBatchWaitsAndWhenItEnds) {
  FakeNotificationService desktop;
  engine::JobFollower follower;
  follower.TellAlsoOn(engine::testing::Notifications());
  engine::DirectBatches batches(&follower, nullptr, kBound);
  QWidget* frame = main->View()->window();
  frame->activateWindow();
  ASSERT_TRUE(WaitFor([&] { return frame->isActiveWindow(); }));
  SendLabels(batches, 3);
  ASSERT_FALSE(NthPrinted(service, 3).isEmpty());
  ASSERT_TRUE(WaitFor([&] { return batches.StatusOf(main).startsWith("Printed 3"); })) << batches.StatusOf(main).toStdString();
  EXPECT_EQ(desktop.Count("Notify"), 0);
  // Gone once it has said its end: the next batch counts from its own start.
  ASSERT_TRUE(WaitFor([&] { return batches.StatusOf(main).isEmpty(); }));

  frame->showMinimized();
  ASSERT_TRUE(WaitFor([&] { return frame->isMinimized(); }));
  SendLabels(batches, 12);
  ASSERT_TRUE(WaitFor([&] { return desktop.Count("Notify") == 1; }, 120000)) << "nothing reached the desktop";
  EXPECT_EQ(desktop.Last("Notify")->args.value(3).toString().toStdString(),
            "Over 10 in a minute: paused printing labels 7/12 → label");
  Resume();
  ASSERT_FALSE(NthPrinted(service, 15).isEmpty());
  ASSERT_TRUE(WaitFor([&] { return desktop.Count("Notify") == 2; })) << "the end was not told";
  EXPECT_EQ(desktop.Last("Notify")->args.value(3).toString().toStdString(), "Printed 12 labels → label");
  EXPECT_EQ(desktop.Count("Notify"), 2);
}

}  // namespace

namespace live {
namespace {

class PrintBatchSilenceLive : public LabelRule {};

// A print service that stops answering mid-day: the batch waits and says why, once, instead of each label
// finding out for itself minutes later in a dialog of its own; nothing of it is lost, and Cancel drops it.
TEST_F(PrintBatchSilenceLive, ABatchTheServiceNeverAnswersWaitsSayingSoUntilTheMerchantCancels) {
  auto silent = std::make_unique<SilentPrintService>();
  ASSERT_TRUE(silent->Ready());
  const char* held = "The print service does not answer: paused printing labels 0/3 → label";
  DialogWatcher watcher({"box:OK"});
  Js(main, "printLoopBatch(3); true");
  ASSERT_TRUE(WaitFor([&] { return BatchStatusOf(main) == held; }, 60000)) << BatchStatusOf(main).toStdString();
  ASSERT_TRUE(WaitFor([&] { return watcher.AllAnswered(); }));
  ASSERT_EQ(watcher.SeenDialogs().size(), 1u);
  EXPECT_EQ(watcher.SeenDialogs()[0].text.toStdString(), held);
  auto* cancel = main->View()->window()->findChild<QPushButton*>("batch-cancel");
  ASSERT_TRUE(cancel && cancel->isVisible());
  cancel->click();
  // The two that waited go at once; the one the service holds goes once it lets go, asking nothing.
  EXPECT_TRUE(WaitFor([&] { return BatchStatusOf(main) == "Printing labels 0/1 → label"; }))
      << BatchStatusOf(main).toStdString();
  silent.reset();
  EXPECT_TRUE(WaitFor([&] {
    const QString status = BatchStatusOf(main);
    return status.isEmpty() || status == "Printed 0 labels → label";
  }, 120000)) << BatchStatusOf(main).toStdString();
  EXPECT_EQ(watcher.SeenDialogs().size(), 1u);
}

}  // namespace
}  // namespace live
