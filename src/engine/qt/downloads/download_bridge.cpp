#include "engine/qt/downloads/download_bridge.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QWebEngineDownloadRequest>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/cef_download_handler.h"
#include "engine/core/dialog_texts.h"
#include "engine/core/suggested_name.h"
#include "engine/core/qt_strings.h"
#include "engine/qt/dialogs/save_dialog.h"
#include "engine/qt/dialogs/download_question.h"
#include "engine/qt/dialogs/notice.h"
#include "engine/qt/downloads/download_host.h"
#include "engine/qt/downloads/download_limiter.h"
#include "engine/qt/downloads/partial_download.h"

namespace engine {

namespace {

// Where one download is, as the client is told it. It changes only in DownloadRecord::Become.
enum class Stage {
  Deciding,        // the client chooses where it goes
  Receiving,       // the engine writes it where it goes
  ReceivingToAsk,  // the engine writes it into a partial folder while the person is asked where it goes
  Placing,         // whole in its partial folder, being put where the person chose
  Completed,       // whole where the client was told it goes
  Cancelled,
  Failed,          // stopped by the network or the disk, or whole but not put in its place
};

bool HasEnded(Stage stage) { return stage == Stage::Completed || stage == Stage::Cancelled || stage == Stage::Failed; }

// What the client is told of one download. Kept apart from the engine's request, which goes once the
// download has settled, and from the job, which a save after asking may outlive.
struct DownloadRecord {
  QString suggested;
  QString target;  // where the file goes; empty until that is known
  Stage stage = Stage::Deciding;
  qint64 received = 0;
  qint64 total = -1;

  // Whether it moved on: one that has ended stays as it ended.
  bool Become(Stage next) {
    if (HasEnded(stage) || stage == next) return false;
    stage = next;
    return true;
  }
};

class DownloadItem : public CefDownloadItem {
 public:
  explicit DownloadItem(std::shared_ptr<const DownloadRecord> record) : record_(std::move(record)) {}
  bool IsInProgress() override {
    return record_->stage == Stage::Receiving || record_->stage == Stage::ReceivingToAsk ||
           record_->stage == Stage::Placing;
  }
  // Complete only once the file is whole where the client was told it goes.
  bool IsComplete() override { return record_->stage == Stage::Completed; }
  bool IsCanceled() override { return record_->stage == Stage::Cancelled; }
  int64_t GetReceivedBytes() override { return record_->received; }
  int64_t GetTotalBytes() override { return record_->total; }
  CefString GetFullPath() override { return FromQString(record_->target); }
  CefString GetSuggestedFileName() override { return FromQString(record_->suggested); }

 private:
  std::shared_ptr<const DownloadRecord> record_;
  IMPLEMENT_REFCOUNTING(DownloadItem);
};

class DownloadJob;

class DownloadItemCallback : public CefDownloadItemCallback {
 public:
  explicit DownloadItemCallback(DownloadJob* job) : job_(job) {}
  void Cancel() override;

 private:
  QPointer<DownloadJob> job_;
  IMPLEMENT_REFCOUNTING(DownloadItemCallback);
};

// One download from the engine's request until it has settled: the client's decision, its updates, and the
// request given back once nothing more can happen to it. The engine makes a new request each time it
// resumes a broken download; the job follows the newest and gives them all back at the end.
class DownloadJob : public QObject {
  Q_OBJECT  // watched through QPointer by the callbacks that outlive it

 public:
  DownloadJob(QWebEngineDownloadRequest* request, CefRefPtr<DownloadHost> host, CefRefPtr<CefDownloadHandler> handler,
              PartialDownloads& queue)
      : QObject(request),
        queue_(queue),
        request_(request),
        host_(std::move(host)),
        handler_(std::move(handler)),
        record_(std::make_shared<DownloadRecord>()),
        item_(new DownloadItem(record_)),
        callback_(new DownloadItemCallback(this)) {
    // The name Chromium takes from the response (its Content-Disposition, else its address), cleaned here;
    // not the toolkit's download name, which is numbered against the Downloads folder.
    record_->suggested = SafeSuggestedName(request->suggestedFileName());
  }

  CefRefPtr<CefDownloadItem> Item() const { return item_; }
  const QString& Suggested() const { return record_->suggested; }

  void Cancel() {
    if (request_ && !request_->isFinished()) request_->cancel();
  }

  // The engine resumes the download under a new request: it goes on into the same file, asking nobody.
  void Resume(QWebEngineDownloadRequest* request) {
    if (request_) {
      disconnect(request_, nullptr, this, nullptr);
      superseded_.push_back(request_);
    }
    request_ = request;
    request->setDownloadDirectory(directory_);
    request->setDownloadFileName(fileName_);
    request->accept();
    Follow();
  }

  // The client's answer, inside the engine's call: an answer given later finds the download cancelled.
  void Decide(QString target, bool showDialog) {
    if (target.isEmpty()) target = QDir(request_->downloadDirectory()).filePath(request_->downloadFileName());
    // Pages keep running while the person chooses: the file comes in meanwhile.
    if (showDialog && (ticket_ = queue_.SaveAfterAsking(request_, host_, target, Outcome()))) {
      record_->Become(Stage::ReceivingToAsk);
      NoteWhereWritten();
      return Follow();
    }
    if (showDialog) target = AskSavePath(target, host_);
    if (!request_) return;
    if (target.isEmpty()) {
      request_->cancel();
      record_->Become(Stage::Cancelled);
      return Settle();
    }
    // Directory and bare name are always set: the raw suggestion may climb out.
    const QFileInfo chosen(target);
    request_->setDownloadDirectory(chosen.absolutePath());
    request_->setDownloadFileName(chosen.fileName());
    record_->target = chosen.absoluteFilePath();
    request_->accept();
    record_->Become(Stage::Receiving);
    NoteWhereWritten();
    Follow();
  }

 private:
  SaveOutcome Outcome() {
    QPointer<DownloadJob> self(this);
    return SaveOutcome{[self, record = record_](const QString& target) {
                         record->target = target;
                         if (target.isEmpty() && self) self->Cancel();
                       },
                       [self, record = record_](bool placed) {
                         if (record->Become(placed ? Stage::Completed : Stage::Failed) && self) self->Tell();
                       }};
  }

  void NoteWhereWritten() {
    directory_ = request_->downloadDirectory();
    fileName_ = request_->downloadFileName();
  }

  void Follow() {
    if (!request_ || request_->state() == QWebEngineDownloadRequest::DownloadCancelled) {
      record_->Become(Stage::Cancelled);
      return Settle();
    }
    connect(request_, &QWebEngineDownloadRequest::receivedBytesChanged, this, &DownloadJob::Update);
    connect(request_, &QWebEngineDownloadRequest::stateChanged, this, &DownloadJob::Update);
  }

  // The engine's word about its request.
  void Update() {
    if (!request_) return Tell();
    record_->received = request_->receivedBytes();
    record_->total = request_->totalBytes();
    switch (request_->state()) {
      case QWebEngineDownloadRequest::DownloadCompleted:
        return End(Stage::Completed, QString());
      case QWebEngineDownloadRequest::DownloadCancelled:
        return End(Stage::Cancelled, QString());
      case QWebEngineDownloadRequest::DownloadInterrupted:
        return End(Stage::Failed, DownloadInterruptText(request_->interruptReason(), QLocale()));
      case QWebEngineDownloadRequest::DownloadRequested:
      case QWebEngineDownloadRequest::DownloadInProgress:
        return Tell();
    }
  }

  // The engine has ended its part, as |how|.
  void End(Stage how, const QString& failure) {
    if (record_->stage == Stage::Placing) return Tell();  // only the save says how placing ends
    if (record_->stage != Stage::ReceivingToAsk) {
      if (record_->Become(how) && !failure.isEmpty())
        TellOver(host_, DownloadFailedText(record_->suggested, failure, QString(), QLocale()));
      return Tell();
    }
    // The save's own end tells the person of a failure, once the file's fate is known; a save already
    // answered settles inside this call, and tells the client then.
    const bool completed = how == Stage::Completed;
    record_->Become(completed ? Stage::Placing : how);
    std::exchange(ticket_, nullptr)->Ended({completed, failure});
    if (!completed || record_->stage == Stage::Placing) Tell();
  }

  // The client hears where the download is; once it has ended, it is given back.
  void Tell() {
    handler_->OnDownloadUpdated(host_->ClientBrowser(), item_, callback_);
    if (HasEnded(record_->stage)) Settle();
  }

  // Nothing more can happen to the download: the engine's requests, and this job with the first, go.
  void Settle() {
    for (const QPointer<QWebEngineDownloadRequest>& old : superseded_)
      if (old) old->deleteLater();
    if (request_) request_->deleteLater();
  }

  PartialDownloads& queue_;
  QPointer<QWebEngineDownloadRequest> request_;
  // Requests the engine replaced when it resumed: kept until the end, as giving one back stops the download.
  std::vector<QPointer<QWebEngineDownloadRequest>> superseded_;
  QString directory_, fileName_;  // where the engine writes the download
  std::shared_ptr<SaveTicket> ticket_;  // the save that waits for the end, while receiving to ask
  CefRefPtr<DownloadHost> host_;
  CefRefPtr<CefDownloadHandler> handler_;
  std::shared_ptr<DownloadRecord> record_;
  CefRefPtr<CefDownloadItem> item_;
  CefRefPtr<CefDownloadItemCallback> callback_;
};

void DownloadItemCallback::Cancel() {
  if (job_) job_->Cancel();
}

class BeforeDownloadCallback : public CefBeforeDownloadCallback {
 public:
  explicit BeforeDownloadCallback(QPointer<DownloadJob> job) : job_(std::move(job)) {}
  void Continue(const CefString& downloadPath, bool showDialog) override {
    if (answered_ || !job_) return;
    answered_ = true;
    job_->Decide(ToQString(downloadPath), showDialog);
  }
  bool Answered() const { return answered_; }

 private:
  QPointer<DownloadJob> job_;
  bool answered_ = false;
  IMPLEMENT_REFCOUNTING(BeforeDownloadCallback);
};

// What the rule for downloads nobody asked for knows of the browser.
class BrowserDownloads : public DownloadLimiter::Source {
 public:
  explicit BrowserDownloads(CefRefPtr<DownloadHost> host) : host_(std::move(host)) {}
  QObject* Page() const override { return host_->WebPage(); }
  QUrl PageUrl() const override { return host_->WebPage() ? host_->WebPage()->url() : QUrl(); }
  unsigned InputCount() const override { return host_->InputCount(); }
  void AskLeave(const QUrl& origin, std::function<void(bool)> answer) override {
    AskMultipleDownloadsInTurn(host_, origin, std::move(answer));
  }
  std::function<void(const QUrl&)> Refetcher() const override {
    return [page = QPointer<QWebEnginePage>(host_->WebPage())](const QUrl& url) {
      if (page) page->download(url);
    };
  }

 private:
  CefRefPtr<DownloadHost> host_;
};

using Jobs = std::map<quint32, QPointer<DownloadJob>>;

void OnDownloadRequested(QWebEngineDownloadRequest* request, Jobs& jobs, DownloadLimiter& limiter,
                         PartialDownloads& queue) {
  for (auto it = jobs.begin(); it != jobs.end();) it = it->second ? std::next(it) : jobs.erase(it);
  // A download the engine resumes after its connection broke: the same download, nobody asked again.
  if (auto known = jobs.find(request->id()); known != jobs.end()) return known->second->Resume(request);
  auto* page = dynamic_cast<DownloadingPage*>(request->page());
  CefRefPtr<DownloadHost> host = page ? page->DownloadHostOf() : nullptr;
  CefRefPtr<CefDownloadHandler> handler = host ? host->DownloadHandler() : nullptr;
  // Refused, or held until the person answers, before anyone hears of it, as Chromium holds downloads a
  // page was given no leave for. Stopped inside this call, the engine keeps nothing of it meanwhile.
  BrowserDownloads source(host);
  if (!handler || limiter.Consider(source, request->url()) != DownloadLimiter::Verdict::Go) {
    request->cancel();
    request->deleteLater();
    return;
  }
  auto* job = new DownloadJob(request, host, handler, queue);
  jobs[request->id()] = job;
  CefRefPtr<BeforeDownloadCallback> callback(new BeforeDownloadCallback(job));
  handler->OnBeforeDownload(host->ClientBrowser(), job->Item(), FromQString(job->Suggested()), callback.get());
  // Not answered inside the call: cancelled, as the handler's contract says.
  if (!callback->Answered()) {
    request->cancel();
    request->deleteLater();
  }
}

}  // namespace

void ConnectDownloads(QWebEngineProfile& profile, DownloadLimiter& limiter, PartialDownloads& queue) {
  QObject::connect(&profile, &QWebEngineProfile::downloadRequested, &profile,
                   [jobs = std::make_shared<Jobs>(), &limiter, &queue](QWebEngineDownloadRequest* request) {
                     OnDownloadRequested(request, *jobs, limiter, queue);
                   });
}

}  // namespace engine

#include "download_bridge.moc"
