#include "engine/core/dialog_texts.h"

#include <QMimeDatabase>

namespace engine {

namespace {

bool Chinese(const QLocale& locale) { return locale.language() == QLocale::Chinese; }

int DefaultPort(const QString& scheme) {
  if (scheme == QLatin1String("http") || scheme == QLatin1String("ws")) return 80;
  if (scheme == QLatin1String("https") || scheme == QLatin1String("wss")) return 443;
  return -1;
}

// The glob patterns and readable name of one accepted kind; no patterns for a kind nothing knows.
struct Kind {
  QStringList globs;
  QString name;
};

Kind KindOf(const QString& accepted, const QLocale& locale) {
  const QString item = accepted.trimmed().toLower();
  QMimeDatabase mimes;
  if (item.startsWith('.') && item.size() > 1) {
    const QMimeType type = mimes.mimeTypeForFile(QStringLiteral("x") + item, QMimeDatabase::MatchExtension);
    const QString name = type.isDefault() ? item.mid(1).toUpper() + (Chinese(locale) ? " 文件" : " file")
                                          : type.comment();
    return {{QStringLiteral("*") + item}, name};
  }
  if (item.endsWith(QLatin1String("/*"))) {
    const QString family = item.left(item.size() - 1);
    QStringList globs;
    for (const QMimeType& type : mimes.allMimeTypes())
      if (type.name().startsWith(family)) globs += type.globPatterns();
    globs.removeDuplicates();
    static const struct {
      const char* family;
      const char* zh;
      const char* en;
    } kFamilies[] = {{"image/", "图片", "Images"}, {"audio/", "音频", "Audio"}, {"video/", "视频", "Videos"},
                     {"text/", "文本文件", "Text files"}};
    QString name = family;
    for (const auto& f : kFamilies)
      if (family == QLatin1String(f.family)) name = QString::fromUtf8(Chinese(locale) ? f.zh : f.en);
    return {globs, name};
  }
  const QMimeType type = mimes.mimeTypeForName(item);
  if (!type.isValid()) return {};
  return {type.globPatterns(), type.comment()};
}

QString Filter(const QString& name, const QStringList& globs) {
  return QStringLiteral("%1 (%2)").arg(name, globs.join(' '));
}

}  // namespace

QString PageDialogTitle(const QUrl& origin, const QLocale& locale) {
  const bool zh = Chinese(locale);
  if (origin.host().isEmpty()) return zh ? QStringLiteral("此网页显示") : QStringLiteral("This page says");
  QString shown = origin.host();
  if (origin.port() != -1 && origin.port() != DefaultPort(origin.scheme()))
    shown += QLatin1Char(':') + QString::number(origin.port());
  return zh ? QStringLiteral("%1 显示").arg(shown) : QStringLiteral("%1 says").arg(shown);
}

QStringList FileDialogFilters(const QStringList& accept, const QLocale& locale) {
  const bool zh = Chinese(locale);
  QStringList filters, everyGlob;
  for (const QString& accepted : accept) {
    const Kind kind = KindOf(accepted, locale);
    if (kind.globs.isEmpty()) continue;
    const QString filter = Filter(kind.name, kind.globs);
    if (filters.contains(filter)) continue;
    filters << filter;
    everyGlob << kind.globs;
  }
  everyGlob.removeDuplicates();
  if (filters.size() > 1) filters.prepend(Filter(zh ? QStringLiteral("所有支持的文件") : QStringLiteral("All supported files"), everyGlob));
  filters << (zh ? QStringLiteral("所有文件 (*)") : QStringLiteral("All files (*)"));
  return filters;
}

QString PrintFailedText(const QLocale& locale) {
  return locale.language() == QLocale::Chinese ? QStringLiteral("打印失败：文档未能写入或发送到打印机。")
                                               : QStringLiteral("Printing failed: the document could not be written or sent to the printer.");
}

QString DocumentTooLargeText(int pages, const QLocale& locale) {
  if (locale.language() == QLocale::Chinese)
    return pages > 0 ? QStringLiteral("文档太大，无法打印（约 %1 页）").arg(pages) : QStringLiteral("文档太大，无法打印");
  return pages > 0 ? QStringLiteral("The document is too large to print (about %1 pages)").arg(pages)
                   : QStringLiteral("The document is too large to print");
}

QString PdfChangedText(const QLocale& locale) {
  return locale.language() == QLocale::Chinese
             ? QStringLiteral("未打印：此 PDF 每次从网站取来都不同，无法打印屏幕上显示的那一份。请保存该 PDF 后再打印。")
             : QStringLiteral("Not printed: this PDF is different each time it is fetched from the site, so the copy "
                              "shown cannot be printed. Save the PDF, then print the saved file.");
}

QString DownloadFailedText(const QString& name, const QString& reason, const QString& keptAt, const QLocale& locale) {
  const bool chinese = locale.language() == QLocale::Chinese;
  QString text = chinese ? QStringLiteral("下载失败：“%1”未能保存（%2）。").arg(name, reason)
                         : QStringLiteral("The download of “%1” failed (%2).").arg(name, reason);
  if (!keptAt.isEmpty())
    text += chinese ? QStringLiteral("\n已下载的文件保留为 %1。").arg(keptAt)
                    : QStringLiteral("\nThe downloaded file was kept as %1.").arg(keptAt);
  return text;
}

QString DownloadInterruptText(int reason, const QLocale& locale) {
  struct Text {
    int reason;
    const char* english;
    const char* chinese;
  };
  static const Text kTexts[] = {
      {2, "Insufficient permissions", "权限不足"},  {3, "Disk full", "磁盘已满"},
      {5, "Path too long", "路径过长"},             {6, "File too large", "文件过大"},
      {7, "Virus detected", "检测到病毒"},          {11, "Blocked", "已被阻止"},
      {21, "Network timeout", "网络超时"},          {22, "Network disconnected", "网络已断开"},
      {23, "Server down", "服务器已关闭"},          {31, "Server problem", "服务器出现问题"},
      {34, "Needs authorisation", "需要授权"},      {35, "Bad certificate", "证书有误"},
      {36, "Forbidden", "禁止访问"},                {37, "Server unreachable", "无法访问服务器"},
      {38, "Incomplete download", "下载不完整"},    {40, "Cancelled", "已取消"},
      {41, "Shut down", "已关闭"},                  {50, "Crashed", "已崩溃"},
  };
  const bool chinese = locale.language() == QLocale::Chinese;
  for (const Text& text : kTexts)
    if (text.reason == reason) return QString::fromUtf8(chinese ? text.chinese : text.english);
  // By family, as Chromium groups them: the file, the network, the server.
  if (reason >= 20 && reason < 30) return chinese ? QStringLiteral("网络错误") : QStringLiteral("Network error");
  if (reason >= 30 && reason < 40) return chinese ? QStringLiteral("服务器出现问题") : QStringLiteral("Server problem");
  return chinese ? QStringLiteral("文件错误") : QStringLiteral("File error");
}

MultipleDownloadsTexts MultipleDownloadsText(const QUrl& origin, const QLocale& locale) {
  const QString host = origin.host().isEmpty() ? origin.toString() : origin.host();
  if (locale.language() == QLocale::Chinese)
    return {QStringLiteral("%1 想要自动下载多个文件。").arg(host), QStringLiteral("允许"), QStringLiteral("阻止")};
  return {QStringLiteral("%1 wants to download multiple files automatically.").arg(host), QStringLiteral("Allow"),
          QStringLiteral("Block")};
}

QString MultipleDownloadsBlockedText(const QUrl& origin, const QLocale& locale) {
  const QString host = origin.host().isEmpty() ? origin.toString() : origin.host();
  if (locale.language() == QLocale::Chinese) return QStringLiteral("已阻止 %1 下载多个文件").arg(host);
  return QStringLiteral("Blocked %1 from downloading multiple files").arg(host);
}

}  // namespace engine
