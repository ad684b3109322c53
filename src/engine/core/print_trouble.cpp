/*
 * Reduces a print job's state, the queue's state and the queue's reasons to at most one trouble,
 * and words that trouble in Chinese or English. TroubleOf settles ended jobs first, then weighs
 * the reasons through FromReason, and falls back to a plain stop.
 */
#include "engine/core/print_trouble.h"

#include <utility>

namespace engine {

namespace {

// The service's reasons name a condition and add "-error", "-warning" or "-report"; warnings (paper
// running low) do not hold a job.
std::optional<PrintTrouble> FromReason(const QString& reason) {
  if (reason.endsWith(QLatin1String("-warning"))) return std::nullopt;
  // Matched as prefixes, so "media-empty" also covers "media-empty-error" and
  // "media-empty-report"; a reason without an entry here counts as no trouble.
  static const std::pair<const char*, PrintTrouble> kReasons[] = {
      {"media-empty", PrintTrouble::NoPaper},    {"media-needed", PrintTrouble::NoPaper},
      {"input-tray-missing", PrintTrouble::NoPaper}, {"media-jam", PrintTrouble::Jam},
      {"cover-open", PrintTrouble::CoverOpen},   {"door-open", PrintTrouble::CoverOpen},
      {"toner-empty", PrintTrouble::NoToner},    {"marker-supply-empty", PrintTrouble::NoToner},
      {"offline", PrintTrouble::Offline},        {"shutdown", PrintTrouble::Offline},
      {"paused", PrintTrouble::Paused},
  };
  for (const auto& [name, trouble] : kReasons)
    if (reason.startsWith(QLatin1String(name))) return trouble;
  return std::nullopt;
}

}  // namespace

std::optional<PrintTrouble> TroubleOf(int jobState, int printerState, const QStringList& printerReasons) {
  using namespace ipp_state;
  if (jobState == kJobCompleted || jobState == kJobCanceled) return std::nullopt;
  if (jobState == kJobAborted) return PrintTrouble::Failed;
  // The smaller enum value wins, so the order of PrintTrouble is a ranking: with "paused" and then
  // "media-empty-error", Paused is found first and NoPaper replaces it.
  std::optional<PrintTrouble> found;
  for (const QString& reason : printerReasons) {
    const std::optional<PrintTrouble> trouble = FromReason(reason);
    // The most telling reason wins: no paper says more than a queue that stopped because of it.
    if (trouble && (!found || *trouble < *found)) found = trouble;
  }
  if (found) return found;
  // Reached when no reason named a trouble, as with a stopped printer that lists only warnings.
  if (jobState == kJobStopped || printerState == kPrinterStopped) return PrintTrouble::Stopped;
  return std::nullopt;
}

QString PrintTroubleText(PrintTrouble trouble, const QString& printer, const QString& document, const QLocale& locale) {
  const bool chinese = locale.language() == QLocale::Chinese;
  struct Words {
    const char* zh;
    const char* en;
  };
  // Indexed by the enum's value, so the rows must follow PrintTrouble's order: Jam is 1 and reads
  // "paper jam".
  static const Words kWhy[] = {
      {"缺纸", "out of paper"},     {"卡纸", "paper jam"},     {"机盖打开", "cover open"},
      {"缺墨粉", "out of toner"},   {"脱机", "offline"},       {"已暂停", "paused"},
      {"已停止", "stopped"},        {"打印失败", "the job failed"},
  };
  const Words& why = kWhy[static_cast<int>(trouble)];
  if (trouble == PrintTrouble::Failed) {
    // One arg() call fills all three places in a single pass, so a "%1" inside a document's title
    // stays as it is.
    return chinese ? QStringLiteral("%1：%2，%3 未能打印").arg(printer, QString::fromUtf8(why.zh), document)
                   : QStringLiteral("%1: %2; \u201c%3\u201d was not printed").arg(printer, QString::fromUtf8(why.en), document);
  }
  return chinese ? QStringLiteral("%1：%2，%3 等待打印").arg(printer, QString::fromUtf8(why.zh), document)
                 : QStringLiteral("%1: %2; \u201c%3\u201d is waiting to print").arg(printer, QString::fromUtf8(why.en), document);
}

}  // namespace engine
