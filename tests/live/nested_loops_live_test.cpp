#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>

#include "live_support.h"
#include "shell/main_window.h"

using namespace live;

namespace {

int Beats() {
  int beats = 0;
  for (const QString& r : Requests()) beats += r.startsWith("GET /ping?beat=") ? 1 : 0;
  return beats;
}

// Watches from inside whatever loop runs: counts the page's heartbeats while a
// popup widget of kind |Loop| is open, then closes it.
template <class Loop>
class UnderLoop {
 public:
  UnderLoop() {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start(50);
  }
  bool Done() const { return done_; }
  int BeatsWhileOpen() const { return beats_; }

 private:
  void Poll() {
    Loop* open = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* candidate = qobject_cast<Loop*>(w); candidate && candidate->isVisible()) open = candidate;
    if (!open || done_) return;
    if (!clock_.isValid()) {
      clock_.start();
      first_ = Beats();
    }
    beats_ = Beats() - first_;
    if (beats_ >= 5 || clock_.elapsed() > 10000) {
      done_ = true;
      open->close();
    }
  }
  QTimer timer_;
  QElapsedTimer clock_;
  int first_ = 0;
  int beats_ = 0;
  bool done_ = false;
};

// Pages keep running while one of the program's own loops waits for the person.
TEST(NestedLoopsLive, PagesKeepRunningUnderTheMenuAndTheExitQuestion) {
  OpenMainWindow();
  engine::BrowserImpl* main = MainImpl();
  Load(main, "/demo/heartbeat.html");
  WaitUntilThePageTakesInput(main);

  {
    UnderLoop<QMenu> menu;
    QTest::mouseClick(main->View()->focusProxy(), Qt::RightButton, Qt::NoModifier, CentreOf(main, "p"));
    ASSERT_TRUE(WaitFor([&] { return menu.Done(); }));
    EXPECT_GE(menu.BeatsWhileOpen(), 5) << "the page stalled under the menu";
  }
  {
    UnderLoop<QMessageBox> question;
    SendMessageW(HandleOf(main->View()->window()), WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return question.Done(); }));
    EXPECT_GE(question.BeatsWhileOpen(), 5) << "the page stalled under the exit question";
  }
  EXPECT_FALSE(mainClient->IsExitConfirmed());
}

}  // namespace
