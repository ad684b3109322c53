// Prints take their turns in the order they were asked for, whichever document is made first; one slow to
// make holds the next up only for the patience given, and a print that has gone takes no turn.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QStringList>
#include <functional>
#include <memory>

#include "engine/qt/printing/print_turns.h"

namespace {

using engine::PrintTurns;

class PrintTurnsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "engine_unit_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
  }

  // Runs the event loop until |done| holds, or for a generous while.
  static bool Until(const std::function<bool()>& done) {
    QDeadlineTimer deadline(10000);
    while (!done() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    return done();
  }
  // Lets whatever is due run, without waiting for anything.
  static void Settle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  }

  PrintTurns turns_;
  QObject context_;
  QStringList went_;
};

TEST_F(PrintTurnsTest, PrintsGoInTheOrderTheyWereAskedForWhicheverIsReadyFirst) {
  const auto first = turns_.Enter(), second = turns_.Enter(), third = turns_.Enter();
  turns_.WhenTurn(third, &context_, -1, [&] { went_ << "third"; });
  turns_.WhenTurn(second, &context_, -1, [&] { went_ << "second"; });
  Settle();
  EXPECT_TRUE(went_.isEmpty());
  // The first was asked and answered: the second's turn, not yet the third's.
  turns_.Leave(first);
  ASSERT_TRUE(Until([&] { return !went_.isEmpty(); }));
  Settle();
  EXPECT_EQ(went_, QStringList({"second"}));
  turns_.Leave(second);
  ASSERT_TRUE(Until([&] { return went_.size() == 2; }));
  EXPECT_EQ(went_, QStringList({"second", "third"}));
  // With nobody before it, a print goes at once.
  turns_.Leave(third);
  const auto alone = turns_.Enter();
  turns_.WhenTurn(alone, &context_, -1, [&] { went_ << "alone"; });
  EXPECT_EQ(went_.last(), "alone");
}

TEST_F(PrintTurnsTest, APrintSlowToMakeHoldsTheNextOnlyForItsPatience) {
  const auto slow = turns_.Enter(), next = turns_.Enter();
  turns_.WhenTurn(next, &context_, 50, [&] { went_ << "next"; });
  EXPECT_TRUE(Until([&] { return went_ == QStringList({"next"}); }));
  // Going after all, the slow one sends nobody a second turn.
  turns_.Leave(slow);
  Settle();
  EXPECT_EQ(went_, QStringList({"next"}));
}

TEST_F(PrintTurnsTest, APrintThatHasGoneTakesNoTurn) {
  const auto first = turns_.Enter(), left = turns_.Enter(), dropped = turns_.Enter();
  turns_.WhenTurn(left, &context_, -1, [&] { went_ << "left"; });
  auto gone = std::make_unique<QObject>();
  turns_.WhenTurn(dropped, gone.get(), -1, [&] { went_ << "dropped"; });
  turns_.Leave(left);  // ended before its turn: the cancelled print of a closed window
  gone.reset();        // its job went
  turns_.Leave(first);
  Settle();
  EXPECT_TRUE(went_.isEmpty()) << went_.join(' ').toStdString();
}

}  // namespace
