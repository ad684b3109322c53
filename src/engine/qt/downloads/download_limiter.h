// Chromium's rule for downloads nobody asked for: a page's first is let through; a further one with no
// click or key in its browser since the one before waits for the person's leave, which holds for the
// rest of the page. A click or key, or a new page, starts the count again.
#pragma once

#include <QPointer>
#include <QWebEnginePage>
#include <functional>
#include <map>

#include "engine/qt/browser/browser_impl.h"

namespace engine {

class DownloadLimiter {
 public:
  // Asks the person; true to let the downloads through. Replaceable for tests of the rule.
  using Ask = std::function<bool(const CefRefPtr<BrowserImpl>&, const QUrl& origin)>;
  explicit DownloadLimiter(Ask ask);

  // Whether the download |browser|'s page just started may go ahead; asks when the rule says so.
  bool MayDownload(const CefRefPtr<BrowserImpl>& browser);

 private:
  enum class State { AllowOne, Prompt, AllowAll, Refused };
  struct PageState {
    QPointer<QWebEnginePage> page;
    QUrl url;  // the page the state is for
    unsigned inputs = 0;
    State state = State::AllowOne;
  };
  Ask ask_;
  std::map<const BrowserImpl*, PageState> pages_;
};

}  // namespace engine
