#include "engine/qt/printing/print_job.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <utility>

#include "engine/core/dialog_texts.h"
#include "engine/qt/browser/browser_page.h"
#include "engine/qt/browser/browser_view.h"
#include "engine/qt/dialogs/dialog_over.h"
#include "engine/qt/dialogs/notice.h"
#include "engine/qt/printing/pdf_look.h"
#include "engine/qt/printing/print_dialog.h"
#include "engine/qt/printing/print_hook_script.h"
#include "engine/qt/printing/print_memory.h"
#include "engine/qt/printing/print_queue.h"
#include "engine/qt/printing/snapshot_page.h"
#include "platform/qt/close_watch.h"

namespace engine {

namespace {

// How long a handed-over document may take to fetch its pictures and fonts before it prints as it is: by the
// clock, since a copy busy with thousands of pictures takes seconds to answer each look at it.
constexpr int kSettleMs = 10000;
constexpr int kSettleStepMs = 50;
constexpr int kWaitForDialogMs = 100;
constexpr int kWaitForEarlierMs = 30000;

// The document as a script literal: JSON's string escapes are the script's own.
QString ScriptLiteral(const QString& text) {
  const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
  return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// "1-3,5" as the engine takes it; empty for all pages.
QPageRanges RangesOf(const QString& text) {
  QPageRanges ranges;
  for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    const QStringList ends = part.split(QLatin1Char('-'));
    const int from = ends.first().toInt();
    const int to = ends.last().toInt();
    if (from > 0 && to > 0) ranges.addRange(std::min(from, to), std::max(from, to));
  }
  return ranges;
}

// The paper a page without a size of its own is made on before the person has chosen: A4, as Print to
// File has always made it.
QPageLayout FirstLayout() {
  return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10));
}

// The document's own paper, for making it again with some of its pages.
QPageLayout LayoutFor(const QSizeF& points) {
  const bool landscape = points.width() > points.height();
  const QPageSize size(landscape ? points.transposed() : points, QPageSize::Point, QString(), QPageSize::FuzzyMatch);
  return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, FirstLayout().margins());
}

// The page's title where it has one: the engine calls an untitled page by its address.
QString ReadableTitle(const QWebEnginePage& page) {
  const QString title = page.title().trimmed();
  const QUrl asAddress(title);
  if (title.isEmpty() || title == page.url().toString() || title == page.url().toDisplayString() ||
      (asAddress.isValid() && !asAddress.scheme().isEmpty() && !title.contains(QLatin1Char(' '))))
    return QString();
  return title;
}

}  // namespace

PrintJob::PrintJob(Start start)
    : QObject(start.owner),
      memory_(start.memory),
      follower_(start.follower),
      asker_(std::move(start.asker)),
      // A job dropped before the dialog was answered still lets the page go on.
      answered_(true, [answered = std::move(start.answered)](bool) {
        if (answered) answered();
      }),
      layout_(FirstLayout()) {}

// Nothing waits for the print service here: a document on its way when the program closes is the
// service's to finish or drop.
PrintJob::~PrintJob() = default;

PrintJob* PrintJob::PrintLive(Start start, QPointer<QWebEngineView> view) {
  auto* job = new PrintJob(std::move(start));
  job->liveView_ = std::move(view);
  QTimer::singleShot(0, job, [job] {
    if (!job->liveView_) return job->Finish();
    job->title_ = job->liveView_->page()->title();
    job->Render(job->liveView_, job->layout_, {}, &PrintJob::Look);
  });
  return job;
}

void PrintJob::PrintSnapshot(Start start, QWebEngineProfile& profile, Snapshot snapshot, QString title) {
  auto* job = new PrintJob(std::move(start));
  job->snapshot_ = std::move(snapshot);
  job->title_ = std::move(title);
  job->profile_ = &profile;
  QTimer::singleShot(0, job, &PrintJob::LoadSnapshot);
}

void PrintJob::PrintPdf(Start start, QByteArray pdf, QString title) {
  auto* job = new PrintJob(std::move(start));
  job->document_ = std::move(pdf);
  job->title_ = std::move(title);
  job->fromPdf_ = true;
  QTimer::singleShot(0, job, &PrintJob::Look);
}

void PrintJob::LoadSnapshot() {
  snapshotView_ = std::make_unique<QWebEngineView>();
  auto* page = new SnapshotPage(profile_, snapshotView_.get());
  snapshotView_->setPage(page);
  connect(page, &QWebEnginePage::loadFinished, this, [this, page](bool) {
    disconnect(page, &QWebEnginePage::loadFinished, this, nullptr);
    // Written from the job's own script world: the document may be larger than a loaded address can be.
    static const QString settle = PrintScriptResource(QStringLiteral("copy_settle.js"));
    page->runJavaScript(QStringLiteral("document.open();document.write(%1);document.close();%2")
                            .arg(ScriptLiteral(snapshot_.html), settle),
                        QWebEngineScript::ApplicationWorld,
                        [this](const QVariant&) { WhenSnapshotSettled(QDeadlineTimer(kSettleMs)); });
  });
  page->setHtml(QStringLiteral("<!DOCTYPE html><html><head></head><body></body></html>"), snapshot_.baseUrl);
}

void PrintJob::WhenSnapshotSettled(QDeadlineTimer settleBy) {
  if (!snapshotView_) return;
  snapshotView_->page()->runJavaScript(
      QStringLiteral("document.readyState === 'complete' && document.fonts.status === 'loaded' && "
                     "!window.copyLoading"),
      QWebEngineScript::ApplicationWorld, [this, settleBy](const QVariant& settled) {
        if (settled.toBool() || settleBy.hasExpired()) {
          snapshot_.html.clear();
          return Render(snapshotView_.get(), layout_, {}, &PrintJob::Look);
        }
        QTimer::singleShot(kSettleStepMs, this, [this, settleBy] { WhenSnapshotSettled(settleBy); });
      });
}

QWebEngineView* PrintJob::SourceView() const { return snapshotView_ ? snapshotView_.get() : liveView_.data(); }

void PrintJob::Render(QWebEngineView* view, const QPageLayout& layout, const QPageRanges& ranges,
                      void (PrintJob::*then)()) {
  // The page stays until its document is made, even if its window closes meanwhile: the engine does not
  // survive a page deleted under its own print.
  if (auto* page = dynamic_cast<BrowserPage*>(view->page())) page->HoldFor(this);
  // The engine's own document keeps the text and drawing; a page's @page size wins over the layout's paper.
  view->page()->printToPdf(
      [self = QPointer<PrintJob>(this), then](const QByteArray& pdf) {
        if (!self) return;
        if (pdf.isEmpty()) return self->Finish(false);
        self->document_ = pdf;
        // Out of the engine's call: a dialog opened inside it would stop every page until answered.
        QTimer::singleShot(0, self.data(), [self, then] { (self.data()->*then)(); });
      },
      layout, ranges);
}

void PrintJob::Look() {
  // Parsed and drawn on a thread of its own: a document of hundreds of pages takes seconds.
  errands_.Run<PdfLook>([pdf = document_] { return LookAt(pdf, PrintDialog::kPreviewPages, PrintDialog::PreviewBox()); },
                        [this](PdfLook look) {
                          look_ = std::move(look);
                          Ask();
                        });
}

void PrintJob::Ask() {
  // One question at a time: a print asked for while another dialog is up (the exit question, another
  // print) waits for it, and a window that closed meanwhile takes its print with it.
  // Prints asked for together are asked in the order they were asked for, the first frame's first.
  // A print whose document is slow to make holds the next one up for a while, not for ever.
  bool earlierWaiting = false;
  for (PrintJob* job : parent()->findChildren<PrintJob*>(Qt::FindDirectChildrenOnly)) {
    if (job == this) break;
    earlierWaiting = earlierWaiting || (!job->asked_ && !job->finished_);
  }
  waitedMs_ += kWaitForDialogMs;
  if ((earlierWaiting && waitedMs_ < kWaitForEarlierMs) || QApplication::activeModalWidget()) {
    QTimer::singleShot(kWaitForDialogMs, this, &PrintJob::Ask);
    return;
  }
  if (!asker_ || asker_->IsClosed()) return Finish();
  pagePoints_ = look_.firstPagePoints;
  if (pagePoints_.isEmpty()) return Finish(false);  // nothing that prints: the person hears so
  // A frame or PDF without a title of its own (a print library's frame, a generated PDF) is named after
  // the page of the window it prints from, which says what it is.
  if (title_.trimmed().isEmpty() && asker_->WebPage()) title_ = ReadableTitle(*asker_->WebPage());
  QWidget* over = asker_->View();
  bool accepted = false;
  {
    BrowserImpl::ModalScope modal(asker_.get());
    PrintDialog dialog(look_.pages, memory_->Propose(pagePoints_, title_));
    look_.pages.clear();
    // The window's close goes ahead under the dialog: the print is cancelled and the window then asks as
    // it always does. A page printing again and again cannot hold the person in it.
    QPointer<QWidget> window = over ? over->window() : nullptr;
    bool closeAsked = false;
    CloseWatch watch(window, [&dialog, &closeAsked] {
      closeAsked = true;
      dialog.reject();
    });
    accepted = ExecOver(dialog, over) == QDialog::Accepted;
    if (accepted) choices_ = dialog.Choices();
    if (closeAsked && window) QTimer::singleShot(0, window, [window] { window->close(); });
  }
  asked_ = true;
  answered_.Give(accepted);
  if (!accepted) return Finish();
  AfterAnswer();
}

void PrintJob::AfterAnswer() {
  // A page's document is made again for some of its pages, on its own paper; a PDF keeps its own pages.
  QWebEngineView* view = SourceView();
  const QPageRanges ranges = RangesOf(choices_.pages);
  if (!fromPdf_ && view && !ranges.isEmpty()) return Render(view, LayoutFor(pagePoints_), ranges, &PrintJob::Output);
  Output();
}

void PrintJob::Output() {
  snapshotView_.reset();
  if (choices_.printer.isEmpty()) {
    QSaveFile file(choices_.filePath);
    const bool written = file.open(QIODevice::WriteOnly) && file.write(document_) == document_.size() && file.commit();
    if (written) Remember();
    return Finish(written);
  }
  QueueJob job;
  job.printer = choices_.printer;
  job.title = title_.isEmpty() ? QStringLiteral("print") : title_;
  job.copies = choices_.copies;
  job.collate = choices_.collate;
  job.sides = choices_.sides;
  job.colour = choices_.colour;
  job.pagePoints = pagePoints_;
  if (fromPdf_) job.pageRanges = choices_.pages;
  // The print service may take a while, or never answer; pages go on meanwhile, and the job ends when
  // the service has the document or has been given up on.
  errands_.Run<QueueSent>([job, pdf = document_] { return SendToQueue(job, pdf); },
                          [this, job](QueueSent sent) {
                            if (!sent.failure.isEmpty()) qWarning("print queue: %s", qPrintable(sent.failure));
                            if (sent.failure.isEmpty()) {
                              Remember();
                              // Taken is not printed: the job is followed to the paper.
                              if (follower_) follower_->Follow({job.printer, sent.job, job.title}, asker_);
                            }
                            Finish(sent.failure.isEmpty());
                          });
}

void PrintJob::Remember() {
  // Only where the print went: a folder that could not be written or a printer that refused is not proposed.
  memory_->Printed(pagePoints_, choices_.printer, choices_.filePath);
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
