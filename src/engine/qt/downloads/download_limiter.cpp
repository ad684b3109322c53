#include "engine/qt/downloads/download_limiter.h"

namespace engine {

DownloadLimiter::DownloadLimiter() : self_(std::make_shared<DownloadLimiter*>(this)) {}

DownloadLimiter::Verdict DownloadLimiter::Consider(Source& source, const QUrl& url) {
  // Pages that have gone leave their entries behind; they are few, and dropped here.
  for (auto it = pages_.begin(); it != pages_.end();) it = it->second.page ? std::next(it) : pages_.erase(it);
  QObject* page = source.Page();
  if (!page) return Verdict::Refused;
  PageState& entry = pages_[page];
  const QUrl pageUrl = source.PageUrl();
  const unsigned inputs = source.InputCount();
  if (entry.page != page || entry.url != pageUrl) {
    entry = PageState{page, pageUrl, inputs, State::AllowOne, {}, source.Refetcher()};
  } else if (entry.inputs != inputs) {
    entry.inputs = inputs;
    // The person's own click while the question waits: theirs goes, the page's wait for the answer.
    if (entry.state == State::Asking) return Verdict::Go;
    // A click or key lets one through again. Unlike Chromium, it also lifts a refusal: this window has no
    // address bar to lift it from, and an ad's refused flood must not block the person's own download.
    if (entry.state != State::AllowAll) entry.state = State::AllowOne;
  }
  switch (entry.state) {
    case State::AllowOne:
      entry.state = State::Prompt;
      return Verdict::Go;
    case State::AllowAll:
      return Verdict::Go;
    case State::Refused:
      return Verdict::Refused;
    case State::Asking:
      entry.held.push_back(url);
      return Verdict::Held;
    case State::Prompt:
      break;
  }
  entry.state = State::Asking;
  entry.held.push_back(url);
  std::weak_ptr<DownloadLimiter*> limiter = self_;
  QPointer<QObject> watched(page);
  source.AskLeave(pageUrl.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment),
                  [limiter, watched, pageUrl](bool allowed) {
                    if (std::shared_ptr<DownloadLimiter*> alive = limiter.lock(); alive && watched)
                      (*alive)->Answered(watched, pageUrl, allowed);
                  });
  return Verdict::Held;
}

void DownloadLimiter::Answered(const QObject* page, const QUrl& pageUrl, bool allowed) {
  auto it = pages_.find(page);
  // The page went on elsewhere meanwhile: its held downloads go with it.
  if (it == pages_.end() || it->second.page != page || it->second.url != pageUrl) return;
  PageState& entry = it->second;
  if (entry.state != State::Asking) return;
  entry.state = allowed ? State::AllowAll : State::Refused;
  std::vector<QUrl> held = std::move(entry.held);
  entry.held.clear();
  // Asked for again, now that they may go: the engine fetches them afresh and they come back through here.
  if (allowed)
    for (const QUrl& url : held) entry.refetch(url);
}

}  // namespace engine
