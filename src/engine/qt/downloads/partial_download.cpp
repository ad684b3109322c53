#include "engine/qt/downloads/partial_download.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QTimer>
#include <optional>

#include "engine/qt/browser/browser_view.h"
#include "engine/qt/dialogs/dialog_over.h"
#include "engine/qt/runtime/runtime.h"

namespace engine {

namespace {

// A name in |folder| that nothing has, hidden from the folder's listing.
QString PartialPath(const QDir& folder, const QString& name) {
  for (int n = 0;; ++n) {
    const QString candidate = folder.filePath(QStringLiteral(".%1%2.part").arg(name, n ? QString::number(n) : QString()));
    if (!QFileInfo::exists(candidate) && !QFileInfo::exists(candidate + ".crdownload")) return candidate;
  }
}

// Moves a finished file to its chosen place; the dialog has already asked before replacing one.
void MoveInto(const QString& from, const QString& to) {
  if (from == to) return;
  QFile::remove(to);
  if (QFile::rename(from, to)) return;
  // Another file system: copied, then the partial file goes.
  if (QFile::copy(from, to)) QFile::remove(from);
}

}  // namespace

// One download waiting for its answer. Dropped unanswered it cancels: the safe answer.
class PendingSave {
 public:
  PendingSave(QWebEngineDownloadRequest* request, CefRefPtr<BrowserImpl> browser, QString proposal, QString partial)
      : request_(request), browser_(std::move(browser)), proposal_(std::move(proposal)), partial_(std::move(partial)) {}
  ~PendingSave() {
    if (!answered_) Answer(QString());
  }
  PendingSave(const PendingSave&) = delete;
  PendingSave& operator=(const PendingSave&) = delete;

  void Ask() {
    QString chosen;
    {
      std::optional<BrowserImpl::ModalScope> modal;
      QWidget* over = browser_ && !browser_->IsClosed() ? static_cast<QWidget*>(browser_->View()) : nullptr;
      if (over) modal.emplace(browser_.get());
      QFileDialog dialog(nullptr, QString(), proposal_);
      dialog.setAcceptMode(QFileDialog::AcceptSave);
      dialog.setFileMode(QFileDialog::AnyFile);
      if (ExecOver(dialog, over) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        chosen = dialog.selectedFiles().first();
    }
    Answer(chosen);
  }

 private:
  void Answer(const QString& chosen) {
    answered_ = true;
    const QString partial = partial_;
    QWebEngineDownloadRequest* request = request_;
    if (chosen.isEmpty()) {
      if (request && !request->isFinished()) request->cancel();
      QFile::remove(partial);
      return;
    }
    // The file goes where it was chosen once the download has ended, now or later; a failed one leaves nothing.
    const auto settle = [request, partial, chosen] {
      if (!request || request->state() == QWebEngineDownloadRequest::DownloadCompleted)
        MoveInto(partial, chosen);
      else
        QFile::remove(partial);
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
  bool answered_ = false;
};

PartialDownloads::PartialDownloads() = default;
PartialDownloads::~PartialDownloads() = default;

bool PartialDownloads::SaveAfterAsking(QWebEngineDownloadRequest* request, CefRefPtr<BrowserImpl> browser,
                                  const QString& proposal) {
  const QFileInfo proposed(proposal);
  const QDir folder = proposed.absoluteDir();
  if (!folder.exists() || proposed.fileName().isEmpty()) return false;
  const QString partial = PartialPath(folder, proposed.fileName());
  request->setDownloadDirectory(folder.absolutePath());
  request->setDownloadFileName(QFileInfo(partial).fileName());
  request->accept();
  waiting_.push_back(std::make_unique<PendingSave>(request, std::move(browser), proposal, partial));
  // In the order the downloads began, once the engine's call has returned.
  if (!asking_) QTimer::singleShot(0, Profile(), [this] { AskNext(); });
  return true;
}

void PartialDownloads::AskNext() {
  if (asking_ || waiting_.empty()) return;
  asking_ = true;
  std::unique_ptr<PendingSave> save = std::move(waiting_.front());
  waiting_.pop_front();
  save->Ask();
  asking_ = false;
  if (!waiting_.empty()) QTimer::singleShot(0, Profile(), [this] { AskNext(); });
}

}  // namespace engine
