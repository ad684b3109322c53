// Whoever waits for a save's download to end hears how it ended, once, however many wait.
#include <gtest/gtest.h>

#include <QStringList>

#include "engine/qt/downloads/partial_download.h"

namespace {

using engine::DownloadEnding;
using engine::SaveTicket;

// What each waiter heard, in the order told.
struct Heard {
  QStringList said;
  std::function<void(const DownloadEnding&)> Waiter(const QString& who) {
    return [this, who](const DownloadEnding& ending) {
      said << who + (ending.completed ? QStringLiteral(":completed") : QStringLiteral(":") + ending.failure);
    };
  }
};

TEST(SaveTicket, EveryWaiterIsToldOnceOfTheFirstEnding) {
  SaveTicket ticket;
  Heard heard;
  ticket.WhenEnded(heard.Waiter("first"));
  ticket.WhenEnded(heard.Waiter("second"));
  EXPECT_TRUE(heard.said.isEmpty());
  ticket.Ended({false, QStringLiteral("disk full")});
  ticket.Ended({true, QString()});
  EXPECT_EQ(heard.said.join(", ").toStdString(), "first:disk full, second:disk full");
}

TEST(SaveTicket, AWaiterAfterTheEndIsToldAtOnce) {
  SaveTicket ticket;
  Heard heard;
  ticket.Ended({true, QString()});
  ticket.WhenEnded(heard.Waiter("late"));
  EXPECT_EQ(heard.said.join(", ").toStdString(), "late:completed");
}

// A waiter that waits again, from inside its telling, is told too.
TEST(SaveTicket, AWaiterAddedWhileTellingIsTold) {
  SaveTicket ticket;
  Heard heard;
  ticket.WhenEnded([&](const DownloadEnding&) { ticket.WhenEnded(heard.Waiter("inner")); });
  ticket.Ended({true, QString()});
  EXPECT_EQ(heard.said.join(", ").toStdString(), "inner:completed");
}

}  // namespace
