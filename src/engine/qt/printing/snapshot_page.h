// The page a handed-over document is printed from.
#pragma once

#include <QWebEnginePage>
#include <QWebEngineProfile>

namespace engine {

// Shows the copy it is given and nothing else: its scripts are off, it goes nowhere (its frames show only
// what is written into them), hands nothing to the desktop and opens no window. A printed copy
// has no reason to leave its page, and a page's data in it must not act for the page.
class SnapshotPage : public QWebEnginePage {
 public:
  explicit SnapshotPage(QWebEngineProfile* profile, QObject* parent);

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
  QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }

 private:
  bool started_ = false;
};

}  // namespace engine
