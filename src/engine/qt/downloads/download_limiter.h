// Chromium's rule for downloads nobody asked for: a page's first is let through; a further one with no
// click or key in its browser since the one before waits for the person's leave, which holds for the
// rest of the page. A click or key, or a new page, starts the count again.
#pragma once

#include <QPointer>
#include <QUrl>
#include <QWebEnginePage>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/qt/browser/browser_impl.h"

namespace engine {

class DownloadLimiter {
 public:
  // Asks the person, after the engine's call has returned; |answer| hears whether the downloads may go
  // (the default, when the question is never seen, is no). Replaceable for tests of the rule.
  using Ask = std::function<void(const CefRefPtr<BrowserImpl>&, const QUrl& origin, std::function<void(bool)> answer)>;
  explicit DownloadLimiter(Ask ask);

  enum class Verdict {
    Go,       // the download goes ahead now
    Refused,  // it never goes
    Held,     // it is stopped now, before anything of it is kept, and asked for again if the person allows
  };
  // What becomes of the download of |url| that |browser|'s page just started. The caller stops a download
  // that does not go inside the engine's call: nothing of it is written while the question waits.
  Verdict Consider(const CefRefPtr<BrowserImpl>& browser, const QUrl& url);

 private:
  enum class State { AllowOne, Prompt, Asking, AllowAll, Refused };
  struct PageState {
    QPointer<QWebEnginePage> page;
    QUrl url;  // the page the state is for
    unsigned inputs = 0;
    State state = State::AllowOne;
    std::vector<QUrl> held;  // downloads stopped while the question waits, in the order they came
  };
  void Answered(const BrowserImpl* browser, QWebEnginePage* page, const QUrl& pageUrl, bool allowed);

  Ask ask_;
  std::map<const BrowserImpl*, PageState> pages_;
  std::shared_ptr<DownloadLimiter*> self_;  // answers that come after the limiter went find it gone
};

}  // namespace engine
