// What keeps a job from the paper, read from the print service's states, and how the merchant hears it.
#include <gtest/gtest.h>

#include "engine/core/print_trouble.h"

namespace {

using engine::PrintTrouble;
using namespace engine::ipp_state;

// Checks two steps apart from each other: engine::TroubleOf picks a kind of trouble from the job's
// state, the printer's state and the reasons, and engine::PrintTroubleText words such a kind for
// the merchant. A completed or cancelled job has no trouble, whatever the printer reports. For a
// job still waiting, a telling reason decides, and a stopped printer without one gives the general
// Stopped.
TEST(PrintTrouble, TheServicesStatesSayWhatHoldsTheJob) {
  struct Case {
    const char* name;
    // Either state can be enough: a stopped or aborted job is trouble even on an idle printer, and
    // a pending job is trouble on a stopped printer.
    int job, printer;
    // The place in the list does not rank the reasons: "paused" before "media-empty-error" still
    // gives NoPaper. The word "none" counts as no reason, and "media-low-warning" holds nothing
    // up.
    QStringList reasons;
    std::optional<PrintTrouble> expected;
  } cases[] = {
      {"printing", kJobProcessing, kPrinterProcessing, {"none"}, std::nullopt},
      {"waiting its turn", kJobPending, kPrinterProcessing, {}, std::nullopt},
      {"printed", kJobCompleted, kPrinterIdle, {"media-empty-error"}, std::nullopt},
      {"cancelled by a person", kJobCanceled, kPrinterIdle, {}, std::nullopt},
      {"out of paper", kJobProcessing, kPrinterStopped, {"media-empty-error"}, PrintTrouble::NoPaper},
      {"paper asked for", kJobPending, kPrinterStopped, {"media-needed"}, PrintTrouble::NoPaper},
      {"paper low is no trouble", kJobProcessing, kPrinterProcessing, {"media-low-warning"}, std::nullopt},
      {"jammed", kJobProcessing, kPrinterStopped, {"media-jam-error"}, PrintTrouble::Jam},
      {"offline", kJobPending, kPrinterProcessing, {"offline-report"}, PrintTrouble::Offline},
      {"paused queue", kJobPending, kPrinterStopped, {"paused"}, PrintTrouble::Paused},
      {"the telling reason first", kJobPending, kPrinterStopped, {"paused", "media-empty-error"}, PrintTrouble::NoPaper},
      {"stopped for no reason given", kJobStopped, kPrinterIdle, {"none"}, PrintTrouble::Stopped},
      {"queue stopped", kJobPending, kPrinterStopped, {}, PrintTrouble::Stopped},
      {"aborted", kJobAborted, kPrinterIdle, {}, PrintTrouble::Failed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(engine::TroubleOf(c.job, c.printer, c.reasons), c.expected);
  }
}

TEST(PrintTrouble, TheMerchantIsToldWhichPrinterWhyAndWhichDocument) {
  const QLocale chinese(QLocale::Chinese, QLocale::China), english(QLocale::English);
  // The ending follows the kind of trouble: NoPaper and Jam say the document is waiting, while
  // Failed says it was not printed, as nothing will come of waiting.
  EXPECT_EQ(engine::PrintTroubleText(PrintTrouble::NoPaper, "LABEL", "面单 LABEL-7788", chinese),
            QStringLiteral("LABEL：缺纸，面单 LABEL-7788 等待打印"));
  EXPECT_EQ(engine::PrintTroubleText(PrintTrouble::Jam, "office", "Orders", english),
            QStringLiteral("office: paper jam; \u201cOrders\u201d is waiting to print"));
  EXPECT_EQ(engine::PrintTroubleText(PrintTrouble::Failed, "LABEL", "面单", chinese),
            QStringLiteral("LABEL：打印失败，面单 未能打印"));
}

}  // namespace
