// Chromium's rule for downloads nobody asked for: a page's first is let through; a further one with no
// click or key in its browser since the one before waits for the person's leave, which holds for the
// rest of the page. A click or key, or a new page, starts the count again.
#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace engine {

class DownloadLimiter {
 public:
  // What the rule knows of the browser whose page started a download, and how it asks there; the
  // browser's own, or a test's.
  class Source {
   public:
    virtual ~Source() = default;
    // The page shown now, null when there is none: another page object, or another address, is a new page.
    virtual QObject* Page() const = 0;
    virtual QUrl PageUrl() const = 0;
    // How many clicks and keys the browser has had.
    virtual unsigned InputCount() const = 0;
    // Asks the person, after the engine's call has returned, whether |origin|'s downloads may go; |answer|
    // hears it (no, when the question is never seen).
    virtual void AskLeave(const QUrl& origin, std::function<void(bool)> answer) = 0;
    // What has the page ask for a download again, while the page lasts.
    virtual std::function<void(const QUrl&)> Refetcher() const = 0;
  };

  DownloadLimiter();

  enum class Verdict {
    Go,       // the download goes ahead now
    Refused,  // it never goes
    Held,     // it is stopped now, before anything of it is kept, and asked for again if the person allows
  };
  // What becomes of the download of |url| that |source|'s page just started. The caller stops a download
  // that does not go inside the engine's call: nothing of it is written while the question waits.
  Verdict Consider(Source& source, const QUrl& url);

 private:
  enum class State { AllowOne, Prompt, Asking, AllowAll, Refused };
  struct PageState {
    QPointer<QObject> page;
    QUrl url;  // the page the state is for
    unsigned inputs = 0;
    State state = State::AllowOne;
    std::vector<QUrl> held;  // downloads stopped while the question waits, in the order they came
    std::function<void(const QUrl&)> refetch;
  };
  void Answered(const QObject* page, const QUrl& pageUrl, bool allowed);

  std::map<const QObject*, PageState> pages_;  // by the page; a page that has gone is dropped first
  std::shared_ptr<DownloadLimiter*> self_;  // answers that come after the limiter went find it gone
};

}  // namespace engine
