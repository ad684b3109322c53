// What the print dialog says of a document's paper, and the file it proposes: pure, so tested here.
#include <gtest/gtest.h>

#include "engine/core/print_batch_texts.h"
#include "engine/core/print_dialog_texts.h"
#include "engine/core/print_paper.h"

namespace {

constexpr double kMm = 72.0 / 25.4;

TEST(PrintPaper, ThePaperIsNamedAsPeopleKnowIt) {
  const QLocale english(QLocale::English), chinese(QLocale::Chinese, QLocale::China);
  struct Case {
    QSizeF points;
    QString english, chinese;
  } cases[] = {
      {{595, 842}, "A4", "A4"},
      {{842, 595}, "A4 landscape", "A4 横向"},
      {{612, 792}, "Letter / ANSI A", "Letter / ANSI A"},  // the toolkit's own name
      {{100 * kMm, 150 * kMm}, "100 × 150 mm", "100 × 150 mm"},  // a label
      {{80 * kMm, 200 * kMm}, "80 × 200 mm", "80 × 200 mm"},     // a receipt roll
      {{282.96, 425.04}, "100 × 150 mm", "100 × 150 mm"},        // as the engine writes it
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::PaperText(c.points, english), c.english);
    EXPECT_EQ(engine::PaperText(c.points, chinese), c.chinese);
  }
}

TEST(PrintPaper, OnePaperOneKeyEitherWayRound) {
  EXPECT_EQ(engine::PaperKey({100 * kMm, 150 * kMm}), engine::PaperKey({282.96, 425.04}));
  EXPECT_EQ(engine::PaperKey({595, 842}), engine::PaperKey({842, 595}));
  EXPECT_NE(engine::PaperKey({595, 842}), engine::PaperKey({100 * kMm, 150 * kMm}));
}

TEST(PrintPaper, TheProposedFileIsNamedForThePage) {
  struct Case {
    QString title, name;
  } cases[] = {
      {"发货单 20261215-0042", "发货单 20261215-0042.pdf"},
      {"", "print.pdf"},
      {"   ", "print.pdf"},
      {"../../etc/passwd", "etcpasswd.pdf"},  // no folders, not hidden
      {"a\\b/c", "abc.pdf"},
      {QString("tab\there\nnew"), "tab here new.pdf"},
      {QString(300, u'订'), QString(66, u'订') + ".pdf"},  // at most 200 bytes, whole characters
  };
  for (const Case& c : cases) EXPECT_EQ(engine::PrintFileName(c.title), c.name) << c.title.toStdString();
}

// A paper the printer cannot take: what it goes on instead, and whether it is made smaller there.
TEST(PrintPaper, APaperThePrinterCannotTakeIsSaidWithWhatItGoesOn) {
  const QLocale english(QLocale::English), chinese(QLocale::Chinese, QLocale::China);
  struct Case {
    QString used;
    bool shrunk;
    QString english, chinese;
  } cases[] = {
      {"A4", true, "This printer has no 2 × 3 m paper: printed on A4, shrunk to fit.",
       "此打印机没有 2 × 3 m 的纸，将打印在 A4 上，并缩小以适合。"},
      {"A4", false, "This printer has no 2 × 3 m paper: printed on A4.", "此打印机没有 2 × 3 m 的纸，将打印在 A4 上。"},
      {"", false, "This printer has no 2 × 3 m paper.", "此打印机没有 2 × 3 m 的纸。"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::OtherPaperText("2 × 3 m", c.used, c.shrunk, english).toStdString(), c.english.toStdString());
    EXPECT_EQ(engine::OtherPaperText("2 × 3 m", c.used, c.shrunk, chinese).toStdString(), c.chinese.toStdString());
  }
}

// The dialog's offer and its word on a rule that could not be followed name the paper and the queue, in
// the desktop's language.
TEST(DirectPrintTexts, NameThePaperAndTheQueue) {
  const QLocale english(QLocale::English), chinese(QLocale::Chinese, QLocale::China);
  // The paper as the dialog reads it from the document, in the words the issue gives.
  EXPECT_EQ(engine::DirectOfferText(engine::PaperText({100 * kMm, 150 * kMm}, chinese), "LABEL", chinese).toStdString(),
            "以后 100 × 150 mm 直接打印到 LABEL，不再询问");
  EXPECT_EQ(engine::DirectOfferText("100 × 150 mm", "LABEL", english).toStdString(),
            "From now on print 100 × 150 mm straight to LABEL without asking");
  EXPECT_EQ(engine::DirectFailedText("100 × 150 mm", "LABEL", true, "", chinese).toStdString(),
            "100 × 150 mm 应直接打印到 LABEL，但该打印机已不存在，请选择。");
  EXPECT_EQ(engine::DirectFailedText("A4", "office", false, "Printer not accepting jobs.", english).toStdString(),
            "A4 prints straight to office, but that printer reports an error (Printer not accepting jobs.): choose one.");
}

}  // namespace

// The batch's status says how far the labels are and why they wait, in the desktop's language, the queue as
// it is named.
TEST(DirectPrintTexts, TheBatchStatusSaysHowFarAndWhyItWaits) {
  const QLocale english(QLocale::English), chinese(QLocale::Chinese, QLocale::China);
  struct Case {
    int sent, total;
    engine::BatchHold hold;
    const char* english;
    const char* chinese;
  } cases[] = {
      {37, 200, engine::BatchHold::None, "Printing labels 37/200 → LABEL", "正在打印面单 37/200 → LABEL"},
      {200, 200, engine::BatchHold::None, "Printed 200 labels → LABEL", "已打印 200 张面单 → LABEL"},
      {1, 1, engine::BatchHold::None, "Printed 1 label → LABEL", "已打印 1 张面单 → LABEL"},
      {37, 200, engine::BatchHold::Merchant, "Paused printing labels 37/200 → LABEL", "已暂停打印面单 37/200 → LABEL"},
      {1, 50, engine::BatchHold::Trouble, "The printer has a problem: paused printing labels 1/50 → LABEL",
       "打印机有问题，已暂停打印面单 1/50 → LABEL"},
      {10, 12, engine::BatchHold::Bound, "Over 10 in a minute: paused printing labels 10/12 → LABEL",
       "一分钟内已超过 10 张，已暂停打印面单 10/12 → LABEL"},
      {0, 3, engine::BatchHold::NoAnswer, "The print service does not answer: paused printing labels 0/3 → LABEL",
       "打印服务没有响应，已暂停打印面单 0/3 → LABEL"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::BatchStatusText(c.sent, c.total, "LABEL", c.hold, english, 10).toStdString(), c.english);
    EXPECT_EQ(engine::BatchStatusText(c.sent, c.total, "LABEL", c.hold, chinese, 10).toStdString(), c.chinese);
  }
  EXPECT_EQ(engine::BatchProgressText(200, 200, "LABEL", chinese).toStdString(), "正在打印面单 200/200 → LABEL");
  const engine::BatchButtons buttons = engine::BatchButtonTexts(chinese);
  EXPECT_EQ(QStringList({buttons.pause, buttons.resume, buttons.cancel}), QStringList({"暂停", "继续", "取消"}));
}
