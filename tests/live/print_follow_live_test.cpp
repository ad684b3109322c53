// Jobs are followed to the paper: a queue that holds a job is told once (on the desktop too while the window is out
// of sight), the job's end is told, and a print service that never answers holds up nothing.
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryFile>
#include <algorithm>
#include <functional>
#include <cups/cups.h>

#include "engine/qt/printing/job_follower.h"
#include "engine/qt/testing.h"
#include "fake_notification_service.h"
#include "live_support.h"
#include "private_print_service.h"

using namespace live;

namespace {

QString SmallPdf(QTemporaryFile& file) {
  file.open();
  QPdfWriter writer(file.fileName());
  QPainter painter(&writer);
  painter.drawText(100, 100, QStringLiteral("LABEL-7788"));
  return file.fileName();
}

bool RunTool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  return process.waitForFinished(30000) && process.exitCode() == 0;
}

TEST(PrintFollowLive, AHeldJobIsToldOnceAndItsEndWhenTheQueueComesBack) {
  PrivatePrintService service;
  ASSERT_TRUE(service.Ready()) << service.Why().toStdString();
  ASSERT_TRUE(RunTool("cupsdisable", {"office"}));
  QTemporaryFile file;
  const int id = cupsPrintFile2(CUPS_HTTP_DEFAULT, "office", SmallPdf(file).toUtf8().constData(), "面单 LABEL-7788", 0, nullptr);
  ASSERT_GT(id, 0) << cupsLastErrorString();

  engine::JobFollower follower;
  QList<engine::PrintTrouble> troubles;
  QList<bool> ends;
  QObject::connect(&follower, &engine::JobFollower::Troubled, [&](const engine::FollowedJob& job, engine::PrintTrouble t) {
    EXPECT_EQ(job.id, id);
    EXPECT_EQ(job.document, QStringLiteral("面单 LABEL-7788"));
    troubles << t;
  });
  QObject::connect(&follower, &engine::JobFollower::Ended, [&](const engine::FollowedJob&, bool printed) { ends << printed; });
  follower.Follow({QStringLiteral("office"), id, QStringLiteral("面单 LABEL-7788")});
  ASSERT_TRUE(WaitFor([&] { return !troubles.isEmpty(); }, 60000));
  EXPECT_EQ(troubles.first(), engine::PrintTrouble::Paused);
  EXPECT_TRUE(ends.isEmpty());

  ASSERT_TRUE(RunTool("cupsenable", {"office"}));
  ASSERT_TRUE(WaitFor([&] { return !ends.isEmpty(); }, 120000));
  EXPECT_EQ(ends, QList<bool>{true});
  // Asked at every turn while the queue was paused, the follower told it once.
  EXPECT_EQ(troubles.size(), 1);
  EXPECT_EQ(service.Printed().size(), 1);
}

// The merchant's print to a paused queue: taken by the service, then told over the window, once.
TEST(PrintFollowLive, APrintToAPausedQueueIsToldToTheMerchant) {
  PrivatePrintService service;
  ASSERT_TRUE(service.Ready()) << service.Why().toStdString();
  ASSERT_TRUE(RunTool("cupsdisable", {"office"}));
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  Load(main, "/demo/browser.html");
  Js(main, "document.title = 'SHIP-SHEET-0042'; 1");
  DialogWatcher watcher({"printer:office", "box:OK"});
  Js(main, "print(); 1");
  ASSERT_TRUE(WaitFor([&] { return watcher.AllAnswered(); }, 120000));
  const auto told = std::find_if(watcher.SeenDialogs().begin(), watcher.SeenDialogs().end(),
                                 [](const DialogWatcher::Seen& seen) { return seen.kind == "box"; });
  ASSERT_NE(told, watcher.SeenDialogs().end());
  EXPECT_EQ(told->text, QStringLiteral("office: paused; \u201cSHIP-SHEET-0042\u201d is waiting to print"));
  // The job waits in the queue for the printer to come back, and then prints.
  EXPECT_TRUE(service.Printed().isEmpty());
  ASSERT_TRUE(RunTool("cupsenable", {"office"}));
  EXPECT_TRUE(WaitFor([&] { return service.Printed().size() == 1; }, 120000));
}

// A trouble is told over the window; while the window is minimised or behind another, the desktop tells it too, and
// choosing that notification brings the window back.
TEST(PrintFollowLive, ATroubleIsADesktopNotificationWhileTheWindowIsOutOfSight) {
  FakeNotificationService desktop;
  PrivatePrintService service;
  ASSERT_TRUE(service.Ready()) << service.Why().toStdString();
  ASSERT_TRUE(RunTool("cupsdisable", {"office"}));
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  Load(main, "/demo/browser.html");
  QWidget* frame = main->View()->window();
  engine::JobFollower follower;
  follower.TellAlsoOn(engine::testing::Notifications());
  QTemporaryFile file;
  const QString pdf = SmallPdf(file);
  struct Case {
    const char* name;
    std::function<void()> away;  // what takes the window out of sight, if anything
    bool onTheDesktop;
  } cases[] = {
      {"in sight", [&] { frame->activateWindow(); }, false},
      {"minimised", [&] { frame->showMinimized(); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.away();
    ASSERT_TRUE(WaitFor([&] { return c.onTheDesktop ? frame->isMinimized() : frame->isActiveWindow(); }));
    const QString document = QStringLiteral("SHIP-SHEET-%1").arg(c.name);
    const QByteArray title = document.toUtf8();
    const int id = cupsPrintFile2(CUPS_HTTP_DEFAULT, "office", pdf.toUtf8().constData(), title.constData(), 0, nullptr);
    ASSERT_GT(id, 0) << cupsLastErrorString();
    const int before = desktop.Count("Notify");
    DialogWatcher watcher({"box:OK"});
    follower.Follow({QStringLiteral("office"), id, document}, main);
    // Told over the window either way.
    ASSERT_TRUE(WaitFor([&] { return watcher.AllAnswered(); }, 60000)) << "nothing told over the window";
    const QString text = QStringLiteral("office: paused; \u201c%1\u201d is waiting to print").arg(document);
    if (!c.onTheDesktop) {
      EXPECT_EQ(desktop.Count("Notify"), before);
      continue;
    }
    ASSERT_TRUE(WaitFor([&] { return desktop.Count("Notify") > before; })) << "nothing reached the desktop";
    const QVariantList args = desktop.Last("Notify")->args;
    ASSERT_EQ(args.size(), 8);
    EXPECT_EQ(args[3].toString(), text);
    EXPECT_TRUE(args[5].toStringList().contains("default"));
    desktop.Emit("ActionInvoked", {desktop.LastId(), QStringLiteral("default")});
    EXPECT_TRUE(WaitFor([&] { return !frame->isMinimized() && frame->isActiveWindow(); })) << "the window stayed away";
  }
  ASSERT_TRUE(RunTool("cupsenable", {"office"}));
}

TEST(PrintFollowLive, AServiceThatNeverAnswersHoldsUpNothing) {
  QTcpServer silent;  // takes connections and never says a word
  ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
  cupsSetServer(QStringLiteral("127.0.0.1:%1").arg(silent.serverPort()).toUtf8().constData());
  QElapsedTimer clock;
  clock.start();
  {
    engine::JobFollower follower;
    follower.Follow({QStringLiteral("office"), 1, QStringLiteral("orders")});
    // The window's thread stays free while the follower waits on the service.
    int turns = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++turns; });
    tick.start(100);
    EXPECT_TRUE(WaitFor([&] { return turns >= 30; }, 60000));
  }
  // Gone at once when let go, though the service still has not answered.
  EXPECT_LT(clock.elapsed(), 30000);
  cupsSetServer(nullptr);
}

}  // namespace
