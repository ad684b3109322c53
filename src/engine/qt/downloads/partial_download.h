// The save dialog of a download, asked once the engine's call has returned, while the download runs.
#pragma once

#include <QObject>
#include <QString>
#include <QWebEngineDownloadRequest>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/qt/dialogs/dialog_host.h"
#include "engine/qt/downloads/partial_folder.h"

namespace engine {

// How the download behind a save ended.
struct DownloadEnding {
  bool completed = false;
  QString failure;  // why it failed; empty when it completed or was cancelled
};

// Shared by a save's question and whoever follows its download, which may outlive the engine's request
// (the engine makes a new one each time it resumes a broken download).
class SaveTicket {
 public:
  // Told once, when the download has ended; later tellings are ignored.
  void Ended(const DownloadEnding& ending);
  // |then| runs once the download has ended: now, if it has. Each waiter is told, in the order it came.
  void WhenEnded(std::function<void(const DownloadEnding&)> then);

 private:
  std::optional<DownloadEnding> ending_;
  std::vector<std::function<void(const DownloadEnding&)>> waiting_;
};

// What becomes of a download saved after asking: |chosen| hears where it goes (empty: cancelled, and the
// follower stops the download), then |settled|, once the download has ended and its file was moved into
// place or removed, whether the file is in place.
struct SaveOutcome {
  std::function<void(const QString& target)> chosen;
  std::function<void(bool placed)> settled;
};

// Downloads saved after asking, and what a killed run left of them.
class PartialDownloads {
 public:
  // Removes the partial folders a killed run left.
  PartialDownloads();
  ~PartialDownloads();
  PartialDownloads(const PartialDownloads&) = delete;
  PartialDownloads& operator=(const PartialDownloads&) = delete;

  // Accepts |request| at once into a partial folder of its own beside |proposal| and asks the person where
  // it goes, in the standard save dialog over |host|'s window, in turn with the window's other
  // questions. The finished file takes the chosen name and folder; Cancel, or a dialog never answered (its
  // window gone), removes the partial folder. The caller tells the ticket how the download ended. Null when
  // no partial folder can be made there; the request is then untouched.
  std::shared_ptr<SaveTicket> SaveAfterAsking(QWebEngineDownloadRequest* request, CefRefPtr<DialogHost> host,
                                              const QString& proposal, SaveOutcome outcome);

 private:
  RemadeFolders remade_;
};

}  // namespace engine
