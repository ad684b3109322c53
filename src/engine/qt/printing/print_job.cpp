#include "engine/qt/printing/print_job.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMessageBox>
#include <QPrintDialog>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <optional>
#include <utility>

#include "engine/core/dialog_texts.h"
#include "engine/qt/browser/browser_page.h"
#include "engine/qt/browser/browser_view.h"
#include "engine/qt/dialogs/dialog_over.h"
#include "engine/qt/dialogs/notice.h"
#include "engine/qt/printing/snapshot_page.h"
#include "platform/qt/close_watch.h"

namespace engine {

namespace {

// How long a handed-over document may take to fetch its pictures and fonts before it prints as it is.
constexpr int kSettleTries = 200;
constexpr int kSettleStepMs = 50;
constexpr int kWaitForDialogMs = 100;

// The document as a script literal: JSON's string escapes are the script's own.
QString ScriptLiteral(const QString& text) {
  const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
  return QString::fromUtf8(array.mid(1, array.size() - 2));
}

}  // namespace

PrintJob::PrintJob(QObject* owner, CefRefPtr<BrowserImpl> asker, std::function<void()> answered)
    : QObject(owner),
      asker_(std::move(asker)),
      // A job dropped before the dialog was answered still lets the page go on.
      answered_(true, [answered = std::move(answered)](bool) {
        if (answered) answered();
      }) {}

PrintJob::~PrintJob() = default;

PrintJob* PrintJob::PrintLive(QObject* owner, CefRefPtr<BrowserImpl> asker, QPointer<QWebEngineView> view,
                              std::function<void()> answered) {
  auto* job = new PrintJob(owner, std::move(asker), std::move(answered));
  job->liveView_ = std::move(view);
  QTimer::singleShot(0, job, &PrintJob::Ask);
  return job;
}

void PrintJob::PrintSnapshot(QObject* owner, QWebEngineProfile& profile, CefRefPtr<BrowserImpl> asker, Snapshot snapshot,
                             std::function<void()> answered) {
  auto* job = new PrintJob(owner, std::move(asker), std::move(answered));
  job->snapshot_ = std::move(snapshot);
  job->profile_ = &profile;
  job->fromSnapshot_ = true;
  QTimer::singleShot(0, job, &PrintJob::Ask);
}

void PrintJob::Ask() {
  // One question at a time: a print asked for while another dialog is up (the exit question, another
  // print) waits for it, and a window that closed meanwhile takes its print with it.
  if (QApplication::activeModalWidget()) {
    QTimer::singleShot(kWaitForDialogMs, this, &PrintJob::Ask);
    return;
  }
  QWidget* over = asker_ && !asker_->IsClosed() ? static_cast<QWidget*>(asker_->View()) : nullptr;
  if (asker_ && asker_->IsClosed()) return Finish();
  if (!fromSnapshot_ && !liveView_) return Finish();
  printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  bool accepted = false;
  {
    std::optional<BrowserImpl::ModalScope> modal;
    if (over) modal.emplace(asker_.get());
    QPrintDialog dialog(printer_.get());
    // The dialog learns its printers only as it shows, after it has taken its size ("Print to Fil"):
    // it grows to fit them, about its centre.
    QTimer::singleShot(0, &dialog, [&dialog] {
      const QSize grown = dialog.size().expandedTo(dialog.sizeHint());
      const QPoint centre = dialog.geometry().center();
      dialog.resize(grown);
      dialog.move(dialog.pos() + centre - dialog.geometry().center());
    });
    // The window's close goes ahead under the dialog: the print is cancelled and the window then asks as
    // it always does. A page printing again and again cannot hold the person in it.
    QPointer<QWidget> window = over ? over->window() : nullptr;
    bool closeAsked = false;
    CloseWatch watch(window, [&dialog, &closeAsked] {
      closeAsked = true;
      dialog.reject();
    });
    accepted = ExecOver(dialog, over) == QDialog::Accepted;
    if (closeAsked && window) QTimer::singleShot(0, window, [window] { window->close(); });
  }
  answered_.Give(accepted);
  if (!accepted) return Finish();
  if (fromSnapshot_) return LoadSnapshot();
  if (!liveView_) return Finish(false);  // the window closed under the dialog
  Output(liveView_);
}

void PrintJob::LoadSnapshot() {
  snapshotView_ = std::make_unique<QWebEngineView>();
  auto* page = new SnapshotPage(profile_, snapshotView_.get());
  snapshotView_->setPage(page);
  connect(page, &QWebEnginePage::loadFinished, this, [this, page](bool) {
    disconnect(page, &QWebEnginePage::loadFinished, this, nullptr);
    // Written from the job's own script world: the document may be larger than a loaded address can be.
    page->runJavaScript(QStringLiteral("document.open();document.write(%1);document.close();")
                            .arg(ScriptLiteral(snapshot_.html)),
                        QWebEngineScript::ApplicationWorld,
                        [this](const QVariant&) { WhenSnapshotSettled(kSettleTries); });
  });
  page->setHtml(QStringLiteral("<!DOCTYPE html><html><head></head><body></body></html>"), snapshot_.baseUrl);
}

void PrintJob::WhenSnapshotSettled(int triesLeft) {
  if (!snapshotView_) return;
  snapshotView_->page()->runJavaScript(
      QStringLiteral("document.readyState === 'complete' && document.fonts.status === 'loaded'"),
      QWebEngineScript::ApplicationWorld, [this, triesLeft](const QVariant& settled) {
        if (settled.toBool() || triesLeft <= 0) return Output(snapshotView_.get());
        QTimer::singleShot(kSettleStepMs, this, [this, triesLeft] { WhenSnapshotSettled(triesLeft - 1); });
      });
}

void PrintJob::Output(QWebEngineView* view) {
  // A print the person has answered goes to its end even if its window closes meanwhile: the page stays
  // until then (the engine does not survive a page deleted under its own print either).
  if (auto* page = dynamic_cast<BrowserPage*>(view->page())) page->HoldFor(this);
  if (printer_->outputFormat() == QPrinter::PdfFormat) {
    // The engine's own document keeps the text and drawing; a page's @page size wins over the dialog's paper.
    connect(view->page(), &QWebEnginePage::pdfPrintingFinished, this,
            [this](const QString&, bool written) { Finish(written); });
    view->page()->printToPdf(printer_->outputFileName(), printer_->pageLayout(), printer_->pageRanges());
    return;
  }
  // A printer is fed through the view: a view that goes before its print is done never says how it went.
  connect(view, &QObject::destroyed, this, [this] { Finish(false); });
  connect(view, &QWebEngineView::printFinished, this, [this](bool sent) { Finish(sent); });
  view->print(printer_.get());
}

void PrintJob::Finish(bool printed) {
  // Once per job: after this the printer and the document it printed go.
  if (finished_) return;
  finished_ = true;
  deleteLater();
  if (!printed) TellFailed(asker_);
}

void PrintJob::TellFailed(CefRefPtr<BrowserImpl> asker) { TellOver(std::move(asker), PrintFailedText(QLocale())); }

}  // namespace engine
