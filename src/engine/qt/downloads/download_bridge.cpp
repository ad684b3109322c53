#include "engine/qt/downloads/download_bridge.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QWebEngineDownloadRequest>

#include "engine/cef_download_handler.h"
#include "engine/core/suggested_name.h"
#include "engine/qt/browser/browser_page.h"
#include "engine/qt/browser/browser_view.h"
#include "engine/qt/dialogs/dialog_over.h"
#include "engine/qt/browser/main_frame.h"
#include "engine/qt/runtime/runtime.h"
#include "engine/qt/downloads/partial_download.h"

namespace engine {

namespace {

class DownloadItem : public CefDownloadItem {
 public:
  explicit DownloadItem(QWebEngineDownloadRequest* request) : request_(request) {}
  bool IsInProgress() override { return request_ && request_->state() == QWebEngineDownloadRequest::DownloadInProgress; }
  bool IsComplete() override { return request_ && request_->state() == QWebEngineDownloadRequest::DownloadCompleted; }
  bool IsCanceled() override { return request_ && request_->state() == QWebEngineDownloadRequest::DownloadCancelled; }
  int64_t GetReceivedBytes() override { return request_ ? request_->receivedBytes() : 0; }
  int64_t GetTotalBytes() override { return request_ ? request_->totalBytes() : -1; }
  CefString GetFullPath() override {
    return request_ ? FromQString(QDir(request_->downloadDirectory()).filePath(request_->downloadFileName()))
                    : CefString();
  }
  CefString GetSuggestedFileName() override {
    return request_ ? FromQString(SafeSuggestedName(request_->suggestedFileName())) : CefString();
  }

 private:
  QPointer<QWebEngineDownloadRequest> request_;
  IMPLEMENT_REFCOUNTING(DownloadItem);
};

class BeforeDownloadCallback : public CefBeforeDownloadCallback {
 public:
  BeforeDownloadCallback(QWebEngineDownloadRequest* request, CefRefPtr<BrowserImpl> browser)
      : request_(request), browser_(std::move(browser)) {}

  void Continue(const CefString& downloadPath, bool showDialog) override {
    if (answered_ || !request_) return;
    answered_ = true;
    QString target = ToQString(downloadPath);
    if (target.isEmpty()) target = QDir(request_->downloadDirectory()).filePath(request_->downloadFileName());
    // Pages keep running while the merchant chooses: the file comes in meanwhile.
    if (showDialog && TheRuntime().downloads && TheRuntime().downloads->SaveAfterAsking(request_, browser_, target)) return;
    if (showDialog) target = AskWhere(target);
    if (!request_) return;
    if (target.isEmpty()) {
      request_->cancel();
      return;
    }
    // Directory and bare name are always set: the raw suggestion may climb out.
    const QFileInfo chosen(target);
    request_->setDownloadDirectory(chosen.absolutePath());
    request_->setDownloadFileName(chosen.fileName());
    request_->accept();
  }
  bool Answered() const { return answered_; }

 private:
  // The standard save dialog, inside the engine's call, where no partial file can be placed; empty when
  // the person cancels.
  QString AskWhere(const QString& proposal) {
    BrowserImpl::ModalScope modal(browser_.get());
    QFileDialog dialog(nullptr, QString(), proposal);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (ExecOver(dialog, browser_->View()) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
  }

  QPointer<QWebEngineDownloadRequest> request_;
  CefRefPtr<BrowserImpl> browser_;
  bool answered_ = false;
  IMPLEMENT_REFCOUNTING(BeforeDownloadCallback);
};

class DownloadItemCallback : public CefDownloadItemCallback {
 public:
  explicit DownloadItemCallback(QWebEngineDownloadRequest* request) : request_(request) {}
  void Cancel() override {
    if (request_) request_->cancel();
  }

 private:
  QPointer<QWebEngineDownloadRequest> request_;
  IMPLEMENT_REFCOUNTING(DownloadItemCallback);
};

void ReportUpdates(QWebEngineDownloadRequest* request, CefRefPtr<BrowserImpl> browser,
                   CefRefPtr<CefDownloadHandler> handler, CefRefPtr<CefDownloadItem> item) {
  CefRefPtr<CefDownloadItemCallback> callback(new DownloadItemCallback(request));
  const auto update = [browser, handler, item, callback] {
    handler->OnDownloadUpdated(browser.get(), item, callback);
  };
  QObject::connect(request, &QWebEngineDownloadRequest::receivedBytesChanged, request, update);
  QObject::connect(request, &QWebEngineDownloadRequest::stateChanged, request, update);
}

void OnDownloadRequested(QWebEngineDownloadRequest* request) {
  auto* page = dynamic_cast<BrowserPage*>(request->page());
  CefRefPtr<BrowserImpl> browser = page ? page->Browser() : nullptr;
  CefRefPtr<CefDownloadHandler> handler = browser ? browser->HandlerOf(&CefClient::GetDownloadHandler) : nullptr;
  if (!handler) {
    request->cancel();
    return;
  }
  // Decided inside the signal: an answer given later finds the download cancelled.
  CefRefPtr<BeforeDownloadCallback> callback(new BeforeDownloadCallback(request, browser));
  CefRefPtr<CefDownloadItem> item(new DownloadItem(request));
  // The name Chromium takes from the response (its Content-Disposition, else its address), cleaned here;
  // not the toolkit's download name, which is numbered against the Downloads folder.
  const QString suggested = SafeSuggestedName(request->suggestedFileName());
  handler->OnBeforeDownload(browser.get(), item, FromQString(suggested), callback.get());
  if (!callback->Answered()) {
    request->cancel();
    return;
  }
  if (request->state() != QWebEngineDownloadRequest::DownloadCancelled) ReportUpdates(request, browser, handler, item);
}

}  // namespace

void ConnectDownloads(QWebEngineProfile& profile) {
  QObject::connect(&profile, &QWebEngineProfile::downloadRequested, &profile, &OnDownloadRequested);
}

}  // namespace engine
