#include "engine/qt/printing/snapshot_page.h"

#include <QWebEngineSettings>

namespace engine {

SnapshotPage::SnapshotPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {
  // The page's own scripts do not run again: what is printed is what the frame showed.
  settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
  // A frame showing a PDF stays empty in the copy: the engine prints a page holding the PDF viewer as one
  // blank sheet. The PDF never becomes a download either: the copy is nobody's to download into.
  settings()->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
}

bool SnapshotPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) {
  if (isMainFrame) {
    // The empty document the copy is written into, and nothing after it.
    if (started_) return false;
    started_ = true;
    return true;
  }
  // A frame of the copy shows what it showed in the page, written into it: nothing is loaded again (a
  // second impression, a request with the merchant's cookies, a refresh, a frame that never answers).
  return url.scheme() == QLatin1String("about");
}

}  // namespace engine
