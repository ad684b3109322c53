// Downloads nobody asked for: a page's first goes, the next waits for the person's leave, and a click, a
// key or a new page starts the count again.
#include <gtest/gtest.h>

#include <QObject>
#include <QStringList>
#include <memory>

#include "engine/qt/downloads/download_limiter.h"

namespace {

using engine::DownloadLimiter;
using Verdict = DownloadLimiter::Verdict;

// A browser's page as the rule sees it, with the question it would ask held here to be answered.
class FakePage : public DownloadLimiter::Source {
 public:
  QObject* Page() const override { return page.get(); }
  QUrl PageUrl() const override { return url; }
  unsigned InputCount() const override { return inputs; }
  void AskLeave(const QUrl& origin, std::function<void(bool)> answer) override {
    asked << origin.toString();
    pending = std::move(answer);
  }
  std::function<void(const QUrl&)> Refetcher() const override {
    return [fetched = fetched](const QUrl& url) { *fetched << url.path(); };
  }
  void Answer(bool allowed) { std::exchange(pending, nullptr)(allowed); }

  std::unique_ptr<QObject> page = std::make_unique<QObject>();
  QUrl url{QStringLiteral("https://shop.example/orders?page=2")};
  unsigned inputs = 0;
  QStringList asked;
  std::function<void(bool)> pending;
  std::shared_ptr<QStringList> fetched = std::make_shared<QStringList>();
};

QUrl File(const char* name) { return QUrl(QStringLiteral("https://shop.example/") + name); }

// The page's first download went; its second, "b", waits for the person's leave.
void Asking(DownloadLimiter& limiter, FakePage& page) {
  EXPECT_EQ(limiter.Consider(page, File("a")), Verdict::Go);
  EXPECT_EQ(limiter.Consider(page, File("b")), Verdict::Held);
}

TEST(DownloadLimiter, TheFirstGoesAndTheNextWaitsForLeaveAskedOnceForTheOrigin) {
  DownloadLimiter limiter;
  FakePage page;
  Asking(limiter, page);
  EXPECT_EQ(limiter.Consider(page, File("c")), Verdict::Held);
  EXPECT_EQ(page.asked, QStringList{"https://shop.example"});
}

// What the person answers holds for the rest of the page, and the held ones are asked for again in order.
TEST(DownloadLimiter, TheAnswerHoldsForTheRestOfThePage) {
  struct Case {
    bool allowed;
    const char* fetched;
    Verdict after;
  } cases[] = {{true, "/b,/c", Verdict::Go}, {false, "", Verdict::Refused}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.allowed);
    DownloadLimiter limiter;
    FakePage page;
    Asking(limiter, page);
    limiter.Consider(page, File("c"));
    page.Answer(c.allowed);
    EXPECT_EQ(page.fetched->join(',').toStdString(), c.fetched);
    EXPECT_EQ(limiter.Consider(page, File("d")), c.after);
    EXPECT_EQ(page.asked.size(), 1);
  }
}

// A click or key lets one through again, a refusal included.
TEST(DownloadLimiter, AClickLetsOneThroughAgain) {
  DownloadLimiter limiter;
  FakePage page;
  Asking(limiter, page);
  page.Answer(false);
  ++page.inputs;
  EXPECT_EQ(limiter.Consider(page, File("mine")), Verdict::Go);
  EXPECT_EQ(limiter.Consider(page, File("theirs")), Verdict::Held);
  EXPECT_EQ(page.asked.size(), 2);
}

// The person's own click while the question waits: theirs goes, the page's still wait.
TEST(DownloadLimiter, APersonsClickWhileAskedGoesAndTheHeldStillWait) {
  DownloadLimiter limiter;
  FakePage page;
  Asking(limiter, page);
  ++page.inputs;
  EXPECT_EQ(limiter.Consider(page, File("mine")), Verdict::Go);
  EXPECT_EQ(limiter.Consider(page, File("c")), Verdict::Held);
  page.Answer(true);
  EXPECT_EQ(page.fetched->join(',').toStdString(), "/b,/c");
}

// A new page, by address or by page object, starts afresh; an answer for the old one does nothing.
TEST(DownloadLimiter, ANewPageStartsAfreshAndTheOldAnswerIsIgnored) {
  const std::function<void(FakePage&)> moves[] = {
      [](FakePage& page) { page.url = QUrl(QStringLiteral("https://shop.example/other")); },
      [](FakePage& page) { page.page = std::make_unique<QObject>(); },
  };
  for (const auto& move : moves) {
    DownloadLimiter limiter;
    FakePage page;
    Asking(limiter, page);
    move(page);
    EXPECT_EQ(limiter.Consider(page, File("c")), Verdict::Go);
    page.Answer(true);
    EXPECT_TRUE(page.fetched->isEmpty());
    EXPECT_EQ(limiter.Consider(page, File("d")), Verdict::Held);
  }
}

TEST(DownloadLimiter, WithoutAPageNothingGoes) {
  DownloadLimiter limiter;
  FakePage page;
  page.page.reset();
  EXPECT_EQ(limiter.Consider(page, File("a")), Verdict::Refused);
}

// An answer that comes after the limiter went finds it gone.
TEST(DownloadLimiter, AnAnswerAfterTheLimiterWentDoesNothing) {
  FakePage page;
  {
    DownloadLimiter limiter;
    Asking(limiter, page);
  }
  page.Answer(true);
  EXPECT_TRUE(page.fetched->isEmpty());
}

}  // namespace
