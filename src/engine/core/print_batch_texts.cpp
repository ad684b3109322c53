#include "engine/core/print_batch_texts.h"

namespace engine {

QString BatchStatusText(int sent, int total, const QString& queue, BatchHold hold, const QLocale& locale) {
  const bool chinese = locale.language() == QLocale::Chinese;
  const QString where = QStringLiteral("%1/%2 → %3").arg(sent).arg(total).arg(queue);
  if (sent >= total && hold == BatchHold::None)
    return chinese ? QStringLiteral("已打印 %1 张 → %2").arg(total).arg(queue)
                   : QStringLiteral("Printed %1 → %2").arg(total).arg(queue);
  switch (hold) {
    case BatchHold::Merchant:
      return chinese ? QStringLiteral("已暂停 ") + where : QStringLiteral("Paused ") + where;
    case BatchHold::Trouble:
      return chinese ? QStringLiteral("打印机有问题，已暂停 ") + where
                     : QStringLiteral("The printer has a problem: paused ") + where;
    case BatchHold::Bound:
      return chinese ? QStringLiteral("一分钟内已超过 500 张，已暂停 ") + where
                     : QStringLiteral("Over 500 in a minute: paused ") + where;
    case BatchHold::None:
      break;
  }
  return chinese ? QStringLiteral("正在打印 ") + where : QStringLiteral("Printing ") + where;
}

BatchButtons BatchButtonTexts(const QLocale& locale) {
  if (locale.language() == QLocale::Chinese) return {QStringLiteral("暂停"), QStringLiteral("继续"), QStringLiteral("取消")};
  return {QStringLiteral("Pause"), QStringLiteral("Resume"), QStringLiteral("Cancel")};
}

}  // namespace engine
