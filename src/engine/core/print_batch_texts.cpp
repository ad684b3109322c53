/*
 * Words the progress, pause and completion messages of a label batch, and its buttons, in Chinese
 * or English. BatchStatusText handles the finished and held states and leaves a running batch to
 * BatchProgressText.
 */
#include "engine/core/print_batch_texts.h"

namespace engine {

QString BatchStatusText(int sent, int total, const QString& queue, BatchHold hold, const QLocale& locale,
                        int mostPerMinute) {
  const bool chinese = locale.language() == QLocale::Chinese;
  // What goes out in batches is the merchant's labels: the status names them so.
  const QString where = QStringLiteral("%1/%2 → %3").arg(sent).arg(total).arg(queue);
  // Completion needs both conditions: a batch with everything sent but still held reports the hold
  // instead.
  if (sent >= total && hold == BatchHold::None)
    return chinese ? QStringLiteral("已打印 %1 张面单 → %2").arg(total).arg(queue)
                   : QStringLiteral("Printed %1 %2 → %3").arg(total).arg(total == 1 ? "label" : "labels", queue);
  // The English starts in lower case because it follows a reason, as in "The printer has a
  // problem: paused printing labels 37/200 → label". The Merchant case has no reason before it and
  // so writes its own capital.
  const QString paused = chinese ? QStringLiteral("已暂停打印面单 ") + where : QStringLiteral("paused printing labels ") + where;
  switch (hold) {
    case BatchHold::Merchant:
      return chinese ? paused : QStringLiteral("Paused printing labels ") + where;
    case BatchHold::Trouble:
      return chinese ? QStringLiteral("打印机有问题，") + paused : QStringLiteral("The printer has a problem: ") + paused;
    case BatchHold::Bound:
      return chinese ? QStringLiteral("一分钟内已超过 %1 张，").arg(mostPerMinute) + paused
                     : QStringLiteral("Over %1 in a minute: ").arg(mostPerMinute) + paused;
    case BatchHold::NoAnswer:
      return chinese ? QStringLiteral("打印服务没有响应，") + paused : QStringLiteral("The print service does not answer: ") + paused;
    // Breaks out to the progress text. With no default label, a compiler that warns about
    // unhandled enum values can point out a new BatchHold here.
    case BatchHold::None:
      break;
  }
  return BatchProgressText(sent, total, queue, locale);
}

QString BatchProgressText(int sent, int total, const QString& queue, const QLocale& locale) {
  const QString where = QStringLiteral("%1/%2 → %3").arg(sent).arg(total).arg(queue);
  return locale.language() == QLocale::Chinese ? QStringLiteral("正在打印面单 ") + where
                                               : QStringLiteral("Printing labels ") + where;
}

BatchButtons BatchButtonTexts(const QLocale& locale) {
  if (locale.language() == QLocale::Chinese) return {QStringLiteral("暂停"), QStringLiteral("继续"), QStringLiteral("取消")};
  return {QStringLiteral("Pause"), QStringLiteral("Resume"), QStringLiteral("Cancel")};
}

}  // namespace engine
