// A batch the page starts all at once is made a few copies at a time, and the heap its prints freed goes back
// once they are over.
#include <QDir>
#include <QSettings>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "engine/qt/printing/copy_gate.h"
#include "engine/qt/printing/heap_return.h"
#include "engine/qt/testing.h"
#include "live_support.h"
#include "private_print_service.h"

using namespace live;

namespace {

TEST(PrintPaceLive, ABatchOfFiftyIsMadeAFewCopiesAtATimeAndItsHeapGoesBack) {
  constexpr int kLabels = 50;
  PrivatePrintService service;
  ASSERT_TRUE(service.Ready()) << service.Why().toStdString();
  // The merchant's label rule, as his dialog writes it.
  const QString config = qEnvironmentVariable("XDG_CONFIG_HOME") + "/merchpane";
  QDir().mkpath(config);
  QSettings(config + "/print-rules.ini", QSettings::IniFormat).setValue("direct/100x150", "label");
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  Load(main, "/demo/print-labels.html");
  const int returnedBefore = engine::HeapReturn::Returned();

  DialogWatcher watcher({});
  Click(main, "#batch");
  ASSERT_FALSE(NthPrinted(service, kLabels, 600000).isEmpty()) << service.Printed().size();
  EXPECT_EQ(service.Printed().size(), kLabels);
  EXPECT_TRUE(watcher.SeenDialogs().empty());
  // The page started fifty prints at once; their copies were made a few at a time, and more than one at a time.
  const engine::CopyGate& gate = engine::CopyGate::Of(*main->View()->page()->profile());
  EXPECT_LE(gate.MostInside(), engine::CopyGate::kAtOnce);
  EXPECT_GE(gate.MostInside(), 2);
  EXPECT_TRUE(WaitFor([&] { return gate.Inside() == 0; }));
  // Once the prints are over, the heap they freed goes back to the system.
  EXPECT_TRUE(WaitFor([&] { return engine::HeapReturn::Returned() > returnedBefore; }, 60000));
}

}  // namespace
