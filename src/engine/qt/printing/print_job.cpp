#include "engine/qt/printing/print_job.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <utility>

#include "engine/core/dialog_texts.h"
#include "engine/core/print_paper.h"
#include "engine/core/qt_strings.h"
#include "engine/qt/dialogs/dialog_over.h"
#include "engine/qt/dialogs/notice.h"
#include "engine/qt/printing/pdf_look.h"
#include "engine/qt/printing/print_dialog.h"
#include "engine/qt/printing/print_hook_script.h"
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
// How long the preview's pages after the first are drawn before the dialog opens.
constexpr int kPreviewDrawMs = 250;
constexpr int kWaitForEarlierMs = 30000;

// The copy is laid out for its paper only: printing lays a page out for the screen too, and a long list's
// layout for a screen nobody looks at took about half the time of its print.
constexpr char kForPaperOnly[] = "<style>@media screen { html { display: none !important; } }</style>";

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
      follower_(start.follower),
      batches_(start.batches),
      asker_(std::move(start.asker)),
      policy_(asker_ ? asker_->PrintPolicyHandler() : nullptr),
      request_(std::move(start.request)),
      mayAsk_(std::move(start.mayAsk)),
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
    job->Render(job->liveView_->page(), job->layout_, {}, &PrintJob::Look);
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
  // A page without a view: it is told it is seen only while its document is made (see Render).
  snapshotPage_ = std::make_unique<SnapshotPage>(profile_, nullptr);
  QWebEnginePage* page = snapshotPage_.get();
  connect(page, &QWebEnginePage::loadFinished, this, [this, page](bool) {
    disconnect(page, &QWebEnginePage::loadFinished, this, nullptr);
    // Written from the job's own script world: the document may be larger than a loaded address can be.
    static const QString settle = PrintScriptResource(QStringLiteral("copy_settle.js"));
    page->runJavaScript(QStringLiteral("document.open();document.write(%1);document.close();%2")
                            .arg(ScriptLiteral(snapshot_.html + QLatin1String(kForPaperOnly)), settle),
                        QWebEngineScript::ApplicationWorld,
                        [this](const QVariant&) { WhenSnapshotSettled(QDeadlineTimer(kSettleMs)); });
  });
  page->setHtml(QStringLiteral("<!DOCTYPE html><html><head></head><body></body></html>"), snapshot_.baseUrl);
}

void PrintJob::WhenSnapshotSettled(QDeadlineTimer settleBy) {
  if (!snapshotPage_) return;
  snapshotPage_->runJavaScript(
      QStringLiteral("document.readyState === 'complete' && document.fonts.status === 'loaded' && "
                     "!window.copyLoading"),
      QWebEngineScript::ApplicationWorld, [this, settleBy](const QVariant& settled) {
        if (settled.toBool() || settleBy.hasExpired()) {
          snapshot_.html.clear();
          return Render(snapshotPage_.get(), layout_, {}, &PrintJob::Look);
        }
        QTimer::singleShot(kSettleStepMs, this, [this, settleBy] { WhenSnapshotSettled(settleBy); });
      });
}

QWebEnginePage* PrintJob::SourcePage() const {
  if (snapshotPage_) return snapshotPage_.get();
  return liveView_ ? liveView_->page() : nullptr;
}

void PrintJob::Render(QWebEnginePage* page, const QPageLayout& layout, const QPageRanges& ranges,
                      void (PrintJob::*then)()) {
  // The page stays until its document is made, even if its window closes meanwhile: the engine does not
  // survive a page deleted under its own print.
  if (asker_ && page == asker_->WebPage()) asker_->HoldPageFor(this);
  // The copy is seen while its document is made: the renderer of a page nobody sees runs at a lowered
  // priority, and on a busy machine a long list then takes several times as long as in Chromium.
  const bool copy = page == snapshotPage_.get();
  if (copy) page->setVisible(true);
  // The engine's own document keeps the text and drawing; a page's @page size wins over the layout's paper.
  page->printToPdf(
      [self = QPointer<PrintJob>(this), then, copy](const QByteArray& pdf) {
        if (!self) return;
        if (copy && self->snapshotPage_) self->snapshotPage_->setVisible(false);
        if (pdf.isEmpty()) return self->Finish(false);
        self->document_ = pdf;
        // Out of the engine's call: a dialog opened inside it would stop every page until answered.
        QTimer::singleShot(0, self.data(), [self, then] { (self.data()->*then)(); });
      },
      layout, ranges);
}

void PrintJob::Look() {
  // Parsed and drawn on a thread of its own: a document of hundreds of pages takes seconds. The dialog waits
  // for its preview, so pages as dense as a long list's (some 60 ms each) are drawn only for a moment:
  // the first few show, and a label or a sheet still shows all it has.
  errands_.Run<PdfLook>([pdf = document_] {
                          return LookAt(pdf, PrintDialog::kPreviewPages, PrintDialog::PreviewBox(), kPreviewDrawMs);
                        },
                        [this](PdfLook look) {
                          look_ = std::move(look);
                          Decide();
                        });
}

void PrintJob::Decide() {
  if (!asker_ || asker_->HasClosed()) return Finish();
  pagePoints_ = look_.firstPagePoints;
  if (pagePoints_.isEmpty()) return Finish(false);  // nothing that prints: the person hears so
  // A frame or PDF without a title of its own (a print library's frame, a generated PDF) is named after
  // the page of the window it prints from, which says what it is.
  if (title_.trimmed().isEmpty() && asker_->WebPage()) title_ = ReadableTitle(*asker_->WebPage());
  request_.paperKey = FromQString(PaperKey(pagePoints_));
  request_.paperText = FromQString(PaperText(pagePoints_, QLocale()));
  request_.title = FromQString(title_);
  // Only a print a page asked for goes without asking; the engine's own (the menu's Print) always asks.
  if (policy_ && !request_.frameOrigin.empty())
    directQueue_ = ToQString(policy_->GetDirectQueue(asker_->ClientBrowser(), request_));
  if (directQueue_.isEmpty()) return Ask();
  // As kiosk printing: the page hears its print is done once it is on its way.
  answered_.Give(true);
  choices_ = PrintChoices{};
  choices_.printer = directQueue_;
  SendDirect();
}

void PrintJob::SendDirect() {
  bool earlierWaiting = false;
  for (PrintJob* job : parent()->findChildren<PrintJob*>(Qt::FindDirectChildrenOnly)) {
    if (job == this) break;
    earlierWaiting = earlierWaiting || (!job->asked_ && !job->finished_);
  }
  if (earlierWaiting) {
    QTimer::singleShot(kWaitForDialogMs, this, &PrintJob::SendDirect);
    return;
  }
  // In its batch now: the prints after it may follow.
  asked_ = true;
  Output();
}

PrintProposal PrintJob::Proposal() const {
  CefPrintProposal given;
  if (policy_) policy_->GetProposal(asker_->ClientBrowser(), request_, given);
  PrintProposal proposal;
  proposal.pagePoints = pagePoints_;
  proposal.printer = ToQString(given.printer);
  proposal.toFile = given.toFile;
  // Print to File proposes the folder last printed into, else Documents where there is one, else home; and
  // the document's title as the name.
  QString folder = ToQString(given.folder);
  if (folder.isEmpty()) {
    folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!QFileInfo(folder).isDir()) folder = QDir::homePath();
  }
  proposal.filePath = folder + QLatin1Char('/') + PrintFileName(title_);
  proposal.offerDirect = policy_ && !request_.frameOrigin.empty() && policy_->MayPrintDirectly(asker_->ClientBrowser(), request_);
  proposal.note = note_;
  return proposal;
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
  if (!asker_ || asker_->HasClosed()) return Finish();
  // The print loop's limit, where it waited for the paper: a page asking again and again without the
  // person gets no more dialogs.
  if (mayAsk_ && !mayAsk_()) return Finish();
  bool accepted = false;
  {
    DialogScope scope(asker_);
    QWidget* over = scope.Over();
    PrintDialog dialog(look_.pages, Proposal());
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
  QWebEnginePage* page = SourcePage();
  const QPageRanges ranges = RangesOf(choices_.pages);
  if (!fromPdf_ && page && !ranges.isEmpty()) return Render(page, LayoutFor(pagePoints_), ranges, &PrintJob::Output);
  Output();
}

void PrintJob::Output() {
  // A print that goes without asking keeps its page for the dialog it falls back to.
  if (directQueue_.isEmpty()) snapshotPage_.reset();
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
  // Prints that go without the dialog go one after another, a window's as one batch the merchant sees.
  if (!directQueue_.isEmpty() && batches_) {
    batches_->Send(asker_, job, document_, [self = QPointer<PrintJob>(this), job](const QueueSent& sent) {
      if (self) self->Sent(job, sent);
    });
    return;
  }
  // The print service may take a while, or never answer; pages go on meanwhile, and the job ends when
  // the service has the document or has been given up on.
  errands_.Run<QueueSent>([job, pdf = document_] { return SendToQueue(job, pdf); },
                          [this, job](QueueSent sent) { Sent(job, sent); });
}

void PrintJob::Sent(const QueueJob& job, const QueueSent& sent) {
  if (sent.cancelled) return Finish();
  if (!sent.failure.isEmpty()) qWarning("print queue: %s", qPrintable(sent.failure));
  if (!sent.failure.isEmpty() && !directQueue_.isEmpty()) {
    // The queue a rule names is gone or refuses: the merchant chooses, told why.
    note_ = DirectFailedText(PaperText(pagePoints_, QLocale()), directQueue_, sent.unknownPrinter, sent.failure,
                             QLocale());
    directQueue_.clear();
    // The merchant's own rule asks each of its prints, the loop's limit aside.
    mayAsk_ = nullptr;
    return Ask();
  }
  if (sent.failure.isEmpty()) {
    Remember();
    // Taken is not printed: the job is followed to the paper; a batch's by its batch.
    if (follower_ && (directQueue_.isEmpty() || !batches_)) follower_->Follow({job.printer, sent.job, job.title}, asker_);
  }
  Finish(sent.failure.isEmpty());
}

void PrintJob::Remember() {
  // Only where the print went: a folder that could not be written or a printer that refused is not proposed.
  if (policy_)
    policy_->OnPrinted(asker_->ClientBrowser(), request_, FromQString(choices_.printer), FromQString(choices_.filePath),
                       choices_.fromNowOn);
}

void PrintJob::Finish(bool printed) {
  // Once per job: after this the printer and the document it printed go.
  if (finished_) return;
  finished_ = true;
  deleteLater();
  if (!printed) TellFailed(asker_);
}

void PrintJob::TellFailed(CefRefPtr<PrintHost> asker) { TellOver(std::move(asker), PrintFailedText(QLocale())); }

}  // namespace engine
