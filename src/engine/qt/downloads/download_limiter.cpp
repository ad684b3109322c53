#include "engine/qt/downloads/download_limiter.h"

namespace engine {

DownloadLimiter::DownloadLimiter(Ask ask) : ask_(std::move(ask)) {}

bool DownloadLimiter::MayDownload(const CefRefPtr<BrowserImpl>& browser) {
  // Browsers that have gone leave their entries behind; they are few, and dropped here.
  for (auto it = pages_.begin(); it != pages_.end();) it = it->second.page ? std::next(it) : pages_.erase(it);
  QWebEnginePage* page = browser->WebPage();
  if (!page) return false;
  PageState& entry = pages_[browser.get()];
  const QUrl url = page->url();
  if (entry.page != page || entry.url != url) {
    entry = PageState{page, url, browser->InputCount(), State::AllowOne};
  } else if (entry.inputs != browser->InputCount()) {
    // A click or key lets one through again. Unlike Chromium, it also lifts a refusal: this window has no
    // address bar to lift it from, and an ad's refused flood must not block the person's own download.
    entry.inputs = browser->InputCount();
    if (entry.state != State::AllowAll) entry.state = State::AllowOne;
  }
  switch (entry.state) {
    case State::AllowOne:
      entry.state = State::Prompt;
      return true;
    case State::AllowAll:
      return true;
    case State::Refused:
      return false;
    case State::Prompt:
      break;
  }
  const bool allowed = ask_(browser, url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment));
  // The entry may have gone while the question was up.
  auto it = pages_.find(browser.get());
  if (it != pages_.end()) it->second.state = allowed ? State::AllowAll : State::Refused;
  return allowed;
}

}  // namespace engine
