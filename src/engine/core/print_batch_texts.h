// What the status over the window says while prints go straight to a queue one after another.
#pragma once

#include <QLocale>
#include <QString>

namespace engine {

// Why a batch waits, if it does.
// NoAnswer: the print service has not answered the batch's send for a while.
enum class BatchHold { None, Merchant, Trouble, Bound, NoAnswer };

// "正在打印面单 37/200 → label", or why it waits there; "已打印 200 张面单 → label" once all are sent.
// |mostPerMinute| is the bound that holds a batch printing faster.
QString BatchStatusText(int sent, int total, const QString& queue, BatchHold hold, const QLocale& locale,
                        int mostPerMinute = 500);

// "正在打印面单 37/200 → label", however far it is.
QString BatchProgressText(int sent, int total, const QString& queue, const QLocale& locale);

struct BatchButtons {
  QString pause;
  QString resume;
  QString cancel;
};
BatchButtons BatchButtonTexts(const QLocale& locale);

}  // namespace engine
