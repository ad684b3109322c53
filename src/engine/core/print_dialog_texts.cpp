/*
 * Supplies the wording of the print dialog, its paper and direct-printing notices, and the print
 * settings dialog. Each function picks Chinese or English from the locale passed in and keeps
 * nothing. Two of them return whole sets of labels as structs, filled by position; the others
 * return a single text with the paper and queue names already put in.
 */
#include "engine/core/print_dialog_texts.h"

namespace engine {

PrintDialogTexts PrintDialogText(const QLocale& locale) {
  if (locale.language() == QLocale::Chinese) {
    // The strings fill PrintDialogTexts in the order its fields are declared. All the fields are
    // QString, so a swapped pair still compiles and shows the wrong label, and one left off the
    // end shows as empty. A new field needs its string at the same place in both languages.
    return {QStringLiteral("打印"),          QStringLiteral("打印机"),     QStringLiteral("打印到文件 (PDF)"),
            QStringLiteral("文件"),          QStringLiteral("浏览…"),      QStringLiteral("份数"),
            QStringLiteral("逐份打印"),      QStringLiteral("页码"),       QStringLiteral("全部（例如 1-3, 5）"),
            QStringLiteral("双面"),          QStringLiteral("关"),         QStringLiteral("长边翻页"),
            QStringLiteral("短边翻页"),      QStringLiteral("颜色"),       QStringLiteral("彩色"),
            QStringLiteral("黑白"),          QStringLiteral("打印"),       QStringLiteral("取消"),
            QStringLiteral("正在查找打印机…"), QStringLiteral("未找到打印机，可以打印到文件。"),
            QStringLiteral("打印服务没有响应，可以打印到文件。")};
  }
  return {QStringLiteral("Print"),     QStringLiteral("Printer"),   QStringLiteral("Print to File (PDF)"),
          QStringLiteral("File"),      QStringLiteral("Browse…"),   QStringLiteral("Copies"),
          QStringLiteral("Collate"),   QStringLiteral("Pages"),     QStringLiteral("All (for example 1-3, 5)"),
          QStringLiteral("Two-sided"), QStringLiteral("Off"),       QStringLiteral("Long edge"),
          QStringLiteral("Short edge"), QStringLiteral("Colour mode"), QStringLiteral("Colour"),
          QStringLiteral("Black and white"), QStringLiteral("Print"), QStringLiteral("Cancel"),
          QStringLiteral("Looking for printers…"), QStringLiteral("No printers found; Print to File works."),
          QStringLiteral("The print service does not answer; Print to File works.")};
}

// Put together from up to three parts, the last of which also closes the sentence. With |own|
// "A5", |used| "A4" and |shrunk| set, it reads "This printer has no A5 paper: printed on A4,
// shrunk to fit."; with |used| empty and |shrunk| false, only "This printer has no A5 paper."
QString OtherPaperText(const QString& own, const QString& used, bool shrunk, const QLocale& locale) {
  if (locale.language() == QLocale::Chinese) {
    QString text = QStringLiteral("此打印机没有 %1 的纸").arg(own);
    if (!used.isEmpty()) text += QStringLiteral("，将打印在 %1 上").arg(used);
    return text + (shrunk ? QStringLiteral("，并缩小以适合。") : QStringLiteral("。"));
  }
  QString text = QStringLiteral("This printer has no %1 paper").arg(own);
  if (!used.isEmpty()) text += QStringLiteral(": printed on %1").arg(used);
  return text + (shrunk ? QStringLiteral(", shrunk to fit.") : QStringLiteral("."));
}

// Paper and queue are filled in by one arg() call, here and in the texts below, so a queue name
// that contains "%1" is shown as it is.
QString DirectOfferText(const QString& paper, const QString& queue, const QLocale& locale) {
  if (locale.language() == QLocale::Chinese) return QStringLiteral("以后 %1 直接打印到 %2，不再询问").arg(paper, queue);
  return QStringLiteral("From now on print %1 straight to %2 without asking").arg(paper, queue);
}

QString DirectFailedText(const QString& paper, const QString& queue, bool gone, const QString& reason,
                         const QLocale& locale) {
  if (locale.language() == QLocale::Chinese) {
    // A queue that is gone has no error to report, so |reason| is ignored here and may be empty.
    if (gone) return QStringLiteral("%1 应直接打印到 %2，但该打印机已不存在，请选择。").arg(paper, queue);
    return QStringLiteral("%1 应直接打印到 %2，但该打印机报告错误（%3），请选择。").arg(paper, queue, reason);
  }
  if (gone) return QStringLiteral("%1 prints straight to %2, but that printer is gone: choose one.").arg(paper, queue);
  return QStringLiteral("%1 prints straight to %2, but that printer reports an error (%3): choose one.")
      .arg(paper, queue, reason);
}

QString RuleNotKeptText(const QString& paper, const QString& queue, const QLocale& locale) {
  if (locale.language() == QLocale::Chinese)
    return QStringLiteral("已打印，但无法保存“%1 直接打印到 %2”的设置（磁盘已满或不可写），下次仍会询问。").arg(paper, queue);
  return QStringLiteral("Printed, but the choice to print %1 straight to %2 could not be saved (the disk is full or "
                        "cannot be written): the next one asks again.")
      .arg(paper, queue);
}

QString UnnamedSiteTitle(const QLocale& locale) {
  return locale.language() == QLocale::Chinese ? QStringLiteral("其他网站") : QStringLiteral("another site");
}

// Filled by position like PrintDialogText. Unlike the notices above, testSent and testFailed go
// out with their placeholders still in them: the caller puts the queue in %1 and, for testFailed,
// the reason in %2. A translation must keep both markers.
PrintRulesTexts PrintRulesText(const QLocale& locale) {
  if (locale.language() == QLocale::Chinese) {
    return {QStringLiteral("打印设置"),
            QStringLiteral("以下纸张不再询问，直接打印到所列打印机："),
            QStringLiteral("还没有直接打印的纸张。在打印对话框中勾选“不再询问”即可添加。"),
            QStringLiteral("删除"),
            QStringLiteral("打印测试面单"),
            QStringLiteral("关闭"),
            QStringLiteral("测试面单已发送到 %1。"),
            QStringLiteral("测试面单未能发送到 %1：%2"),
            QStringLiteral("无法保存更改（磁盘已满或不可写），此设置仍然有效。")};
  }
  return {QStringLiteral("Print settings"),
          QStringLiteral("These paper sizes print straight to their printer, without asking:"),
          QStringLiteral("No paper size prints without asking yet. Tick the choice in the print dialog to add one."),
          QStringLiteral("Remove"),
          QStringLiteral("Print a test label"),
          QStringLiteral("Close"),
          QStringLiteral("The test label was sent to %1."),
          QStringLiteral("The test label could not be sent to %1: %2"),
          QStringLiteral("The change could not be saved (the disk is full or cannot be written): the rule stays.")};
}

}  // namespace engine
