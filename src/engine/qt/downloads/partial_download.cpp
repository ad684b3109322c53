#include "engine/qt/downloads/partial_download.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <optional>
#include <utility>

#include "engine/core/dialog_texts.h"
#include "engine/core/suggested_name.h"
#include "engine/qt/callbacks/once_reply.h"
#include "engine/qt/dialogs/notice.h"
#include "engine/qt/dialogs/question_queue.h"
#include "engine/qt/dialogs/save_dialog.h"
#include "engine/qt/downloads/file_placement.h"
#include "engine/qt/downloads/partial_folder.h"

namespace engine {


void SaveTicket::Ended(const DownloadEnding& ending) {
  if (ending_) return;
  ending_ = ending;
  for (auto& then : std::exchange(waiting_, {})) then(*ending_);
}

void SaveTicket::WhenEnded(std::function<void(const DownloadEnding&)> then) {
  if (ending_) return then(*ending_);
  waiting_.push_back(std::move(then));
}

// One download waiting for its answer. Dropped unanswered it cancels: the safe answer.
class PendingSave {
 public:
  PendingSave(std::shared_ptr<SaveTicket> ticket, CefRefPtr<DialogHost> host, QString proposal,
              std::unique_ptr<PartialFolder> partial, SaveOutcome outcome)
      : ticket_(std::move(ticket)),
        host_(std::move(host)),
        proposal_(std::move(proposal)),
        partial_(std::move(partial)),
        outcome_(std::move(outcome)),
        reply_("the save dialog of a download", QString(), [this](const QString& chosen) { Answer(chosen); }) {}
  PendingSave(const PendingSave&) = delete;
  PendingSave& operator=(const PendingSave&) = delete;

  void Ask() { reply_.Give(AskSavePath(proposal_, host_)); }
  // The window went before the dialog's turn: cancelled, unseen.
  void Drop() { reply_.Give(QString()); }

 private:
  void Answer(const QString& answer) {
    std::shared_ptr<PartialFolder> partial(std::move(partial_));
    SaveOutcome outcome = outcome_;
    // A name longer than the file system takes is shortened, its extension kept.
    const QFileInfo answered(answer);
    const QString chosen = answer.isEmpty() ? QString() : answered.absoluteDir().filePath(FitFileName(answered.fileName()));
    outcome.chosen(chosen);
    if (chosen.isEmpty()) {
      // The engine may still be making the partial file as it is told to stop, and makes its folder again
      // for it: the folder goes once the download has ended.
      ticket_->WhenEnded([partial, outcome](const DownloadEnding&) mutable {
        partial.reset();
        outcome.settled(false);
      });
      return;
    }
    // The file goes where it was chosen once the download has ended, now or later. A failed one leaves
    // nothing and is told; a finished one that cannot go there stays where the person can find it.
    ticket_->WhenEnded([partial, chosen, outcome, host = host_](const DownloadEnding& ending) mutable {
      const QString name = QFileInfo(chosen).fileName();
      bool placed = false;
      if (ending.completed) {
        const Placement placement = PlaceFile(partial->FilePath(), chosen);
        placed = placement.placed;
        if (!placed)
          TellOver(host, DownloadFailedText(name, placement.error,
                                               KeepVisible(partial->FilePath(), partial->Beside(), name), QLocale()));
      } else if (!ending.failure.isEmpty()) {
        TellOver(host, DownloadFailedText(name, ending.failure, QString(), QLocale()));
      }
      partial.reset();
      outcome.settled(placed);
    });
  }

  std::shared_ptr<SaveTicket> ticket_;
  CefRefPtr<DialogHost> host_;
  QString proposal_;
  std::unique_ptr<PartialFolder> partial_;
  SaveOutcome outcome_;
  // Last, so that an answer never given (the program ending) is applied while the rest is still here.
  OnceReply<QString> reply_;
};

PartialDownloads::PartialDownloads() { RemoveLeftoverPartials(); }
PartialDownloads::~PartialDownloads() = default;

std::shared_ptr<SaveTicket> PartialDownloads::SaveAfterAsking(QWebEngineDownloadRequest* request,
                                                              CefRefPtr<DialogHost> host, const QString& proposal,
                                                              SaveOutcome outcome) {
  const QFileInfo proposed(proposal);
  const QDir folder = proposed.absoluteDir();
  if (!folder.exists() || proposed.fileName().isEmpty()) return nullptr;
  std::unique_ptr<PartialFolder> partial = PartialFolder::MakeIn(folder, remade_);
  if (!partial) return nullptr;
  const QFileInfo file(partial->FilePath());
  request->setDownloadDirectory(file.absolutePath());
  request->setDownloadFileName(file.fileName());
  request->accept();
  auto ticket = std::make_shared<SaveTicket>();
  auto save = std::make_shared<PendingSave>(ticket, host, proposal, std::move(partial), std::move(outcome));
  // In the order the downloads began, each in turn with the other questions over its window.
  QuestionQueue::Ask(host, {[save] { save->Ask(); }, [save] { save->Drop(); }});
  return ticket;
}

}  // namespace engine
