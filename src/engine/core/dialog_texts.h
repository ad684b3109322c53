// What the standard dialogs say for a page, as Chromium says it, in the desktop's language.
#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace engine {

// The title of a page's alert, confirm or prompt: "HOST[:PORT] 显示" ("… says"), the port only where it
// is not the scheme's own; "此网页显示" ("This page says") for a page without a host. Chinese for a
// Chinese locale, English otherwise.
QString PageDialogTitle(const QUrl& origin, const QLocale& locale);

// The file chooser's filters for a file input's accept list (".xlsx", "text/csv", "image/*"): one per
// kind, named as the desktop names it, with all of them together first when there are several, and all
// files last. Only "all files" for an empty list.
QStringList FileDialogFilters(const QStringList& accept, const QLocale& locale);

// What the person is told when a print could not be written or sent: Chinese for a Chinese locale, English
// otherwise.
QString PrintFailedText(const QLocale& locale);
// What the person is told when a document is larger than the browser prints, with about how many pages it
// would have made (none when not known, as for a PDF).
QString DocumentTooLargeText(int pages, const QLocale& locale);
// A PDF that comes back different each time it is fetched: the copy shown cannot be printed.
QString PdfChangedText(const QLocale& locale);

// What the person is told when a download could not be finished or put in its place: the file's name and
// the reason, and where the finished file was kept when it is whole but could not go where it was meant to.
QString DownloadFailedText(const QString& name, const QString& reason, const QString& keptAt, const QLocale& locale);

// Why a download stopped, from Chromium's interrupt reason (its numbers), as a download list says it.
QString DownloadInterruptText(int reason, const QLocale& locale);

// The question before a page's further downloads that no click or key asked for, and its two answers.
struct MultipleDownloadsTexts {
  QString question;
  QString allow;
  QString block;
};
MultipleDownloadsTexts MultipleDownloadsText(const QUrl& origin, const QLocale& locale);
// What the person is told once when the page of |origin| was blocked from downloading multiple files.
QString MultipleDownloadsBlockedText(const QUrl& origin, const QLocale& locale);

}  // namespace engine
