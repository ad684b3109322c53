// Why a job handed to a print queue has not reached the paper, as the print service reports it, and what
// the person is told: which printer, why, and which document waits.
#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <optional>

namespace engine {

enum class PrintTrouble { NoPaper, Jam, CoverOpen, NoToner, Offline, Paused, Stopped, Failed };

// IPP's job states and the queue's state, with the queue's reasons ("media-empty-error", "paused", ...):
// the trouble that keeps the job from the paper, if any. A job that was cancelled by a person is none.
std::optional<PrintTrouble> TroubleOf(int jobState, int printerState, const QStringList& printerReasons);

// "LABEL：缺纸，面单 LABEL-7788 等待打印": Chinese for a Chinese locale, English otherwise.
QString PrintTroubleText(PrintTrouble trouble, const QString& printer, const QString& document, const QLocale& locale);

// IPP's numbers for the states the reading above knows.
namespace ipp_state {
constexpr int kJobPending = 3, kJobHeld = 4, kJobProcessing = 5, kJobStopped = 6, kJobCanceled = 7,
              kJobAborted = 8, kJobCompleted = 9;
constexpr int kPrinterIdle = 3, kPrinterProcessing = 4, kPrinterStopped = 5;
}  // namespace ipp_state

}  // namespace engine
