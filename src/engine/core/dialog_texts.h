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

// What the merchant is told when a print could not be written or sent: Chinese for a Chinese locale, English
// otherwise.
QString PrintFailedText(const QLocale& locale);

}  // namespace engine
