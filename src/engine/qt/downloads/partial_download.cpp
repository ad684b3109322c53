#include "engine/qt/downloads/partial_download.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <optional>

#include "engine/qt/callbacks/once_reply.h"
#include "engine/qt/dialogs/save_dialog.h"

namespace engine {

namespace {

// A name in |folder| that nothing has, hidden from the folder's listing.
QString PartialPath(const QDir& folder, const QString& name) {
  for (int n = 0;; ++n) {
    const QString candidate = folder.filePath(QStringLiteral(".%1%2.part").arg(name, n ? QString::number(n) : QString()));
    if (!QFileInfo::exists(candidate) && !QFileInfo::exists(candidate + ".crdownload")) return candidate;
  }
}

// Moves a finished file to its chosen place; the dialog has already asked before replacing one. Whether
// the file is there.
bool MoveInto(const QString& from, const QString& to) {
  if (from == to) return true;
  QFile::remove(to);
  if (QFile::rename(from, to)) return true;
  // Another file system: copied, then the partial file goes.
  if (!QFile::copy(from, to)) return false;
  QFile::remove(from);
  return true;
}

}  // namespace

// One download waiting for its answer. Dropped unanswered it cancels: the safe answer.
class PendingSave {
 public:
  PendingSave(QWebEngineDownloadRequest* request, CefRefPtr<BrowserImpl> browser, QString proposal, QString partial,
              SaveOutcome outcome)
      : request_(request),
        browser_(std::move(browser)),
        proposal_(std::move(proposal)),
        partial_(std::move(partial)),
        outcome_(std::move(outcome)),
        reply_(QString(), [this](const QString& chosen) { Answer(chosen); }) {}
  PendingSave(const PendingSave&) = delete;
  PendingSave& operator=(const PendingSave&) = delete;

  void Ask() { reply_.Give(AskSavePath(proposal_, browser_)); }

 private:
  void Answer(const QString& chosen) {
    const QString partial = partial_;
    QPointer<QWebEngineDownloadRequest> request = request_;
    SaveOutcome outcome = outcome_;
    outcome.chosen(chosen);
    if (chosen.isEmpty()) {
      if (request && !request->isFinished()) request->cancel();
      QFile::remove(partial);
      outcome.settled(false);
      return;
    }
    // The file goes where it was chosen once the download has ended, now or later; a failed one leaves nothing.
    const auto settle = [request, partial, chosen, outcome] {
      if (!request || request->state() == QWebEngineDownloadRequest::DownloadCompleted) {
        outcome.settled(MoveInto(partial, chosen));
        return;
      }
      QFile::remove(partial);
      outcome.settled(false);
    };
    if (!request || request->isFinished()) return settle();
    QObject::connect(request, &QWebEngineDownloadRequest::isFinishedChanged, request, [request, settle] {
      if (request->isFinished()) settle();
    });
  }

  QPointer<QWebEngineDownloadRequest> request_;
  CefRefPtr<BrowserImpl> browser_;
  QString proposal_;
  QString partial_;
  SaveOutcome outcome_;
  // Last, so that an answer never given (the program ending) is applied while the rest is still here.
  OnceReply<QString> reply_;
};

PartialDownloads::PartialDownloads() = default;
PartialDownloads::~PartialDownloads() = default;

bool PartialDownloads::SaveAfterAsking(QWebEngineDownloadRequest* request, CefRefPtr<BrowserImpl> browser,
                                       const QString& proposal, SaveOutcome outcome) {
  const QFileInfo proposed(proposal);
  const QDir folder = proposed.absoluteDir();
  if (!folder.exists() || proposed.fileName().isEmpty()) return false;
  const QString partial = PartialPath(folder, proposed.fileName());
  request->setDownloadDirectory(folder.absolutePath());
  request->setDownloadFileName(QFileInfo(partial).fileName());
  request->accept();
  waiting_.push_back(std::make_unique<PendingSave>(request, std::move(browser), proposal, partial, std::move(outcome)));
  // In the order the downloads began, once the engine's call has returned.
  if (!asking_) QTimer::singleShot(0, &turns_, [this] { AskNext(); });
  return true;
}

void PartialDownloads::AskNext() {
  if (asking_ || waiting_.empty()) return;
  asking_ = true;
  std::unique_ptr<PendingSave> save = std::move(waiting_.front());
  waiting_.pop_front();
  save->Ask();
  asking_ = false;
  if (!waiting_.empty()) QTimer::singleShot(0, &turns_, [this] { AskNext(); });
}

}  // namespace engine
