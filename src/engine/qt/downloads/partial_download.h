// The save dialog of a download, asked once the engine's call has returned, while the download runs.
#pragma once

#include <QObject>
#include <QString>
#include <QWebEngineDownloadRequest>
#include <deque>
#include <functional>
#include <memory>

#include "engine/qt/browser/browser_impl.h"

namespace engine {

class PendingSave;

// What becomes of a download saved after asking: |chosen| hears where it goes (empty: cancelled), then
// |settled|, once the download has ended and its file was moved into place or removed, whether the file is
// in place.
struct SaveOutcome {
  std::function<void(const QString& target)> chosen;
  std::function<void(bool placed)> settled;
};

class PartialDownloads {
 public:
  PartialDownloads();
  // Downloads still waiting for their answer are cancelled, their partial files removed.
  ~PartialDownloads();
  PartialDownloads(const PartialDownloads&) = delete;
  PartialDownloads& operator=(const PartialDownloads&) = delete;

  // Accepts |request| at once into a hidden partial file beside |proposal| and asks the person where it
  // goes, in the standard save dialog over |browser|'s window, one dialog at a time. The finished file
  // takes the chosen name and folder; Cancel, or a dialog never answered, removes the partial file and
  // stops the download. False when the partial file cannot be placed; the request is then untouched.
  bool SaveAfterAsking(QWebEngineDownloadRequest* request, CefRefPtr<BrowserImpl> browser, const QString& proposal,
                       SaveOutcome outcome);

 private:
  void AskNext();

  std::deque<std::unique_ptr<PendingSave>> waiting_;
  bool asking_ = false;
  QObject turns_;  // the next question's turn goes with this queue
};

}  // namespace engine
