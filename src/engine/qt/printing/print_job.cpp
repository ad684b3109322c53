#include "engine/qt/printing/print_job.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>
#include <QWebEnginePage>
#include <utility>

#include "engine/core/dialog_texts.h"
#include "engine/core/print_dialog_texts.h"
#include "engine/core/print_paper.h"
#include "engine/core/qt_strings.h"
#include "engine/qt/dialogs/notice.h"

namespace engine {

namespace {

// How long a print whose turn has come after earlier ones waits for one whose document is slow to make.
constexpr int kWaitForEarlierMs = 30000;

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
      turns_(start.turns),
      ticket_(turns_ ? turns_->Enter() : 0),
      asker_(std::move(start.asker)),
      policy_(asker_ ? asker_->PrintPolicyHandler() : nullptr),
      request_(std::move(start.request)),
      mayAsk_(std::move(start.mayAsk)),
      // A job dropped before the dialog was answered still lets the page go on.
      answered_("the page's wait for its print dialog", true,
                [answered = std::move(start.answered)](bool) {
                  if (answered) answered();
                }) {}

// Nothing waits for the print service here: a document on its way when the program closes is the
// service's to finish or drop.
PrintJob::~PrintJob() {
  if (ticket_) turns_->Leave(ticket_);
}

void PrintJob::Become(Stage next) {
  if (stage_ == Stage::Done) return;
  stage_ = next;
  // Past asking: the prints after it may take their turns.
  if (ticket_ && (next == Stage::Remaking || next == Stage::Sending || next == Stage::Done)) {
    turns_->Leave(ticket_);
    ticket_ = 0;
  }
  // After this the printer and the document it printed go.
  if (next == Stage::Done) deleteLater();
}

PrintJob* PrintJob::PrintLive(Start start, QPointer<QWebEngineView> view) {
  auto* job = new PrintJob(std::move(start));
  QTimer::singleShot(0, job, [job, view] {
    if (!view) return job->Finish();
    job->title_ = view->page()->title();
    // The page stays until its document is made, even if its window closes meanwhile: the engine does not
    // survive a page deleted under its own print.
    if (job->asker_ && view->page() == job->asker_->WebPage()) job->asker_->HoldPageFor(job);
    job->document_.MakeFromView(view, FirstLayout(), [job](bool made) { job->Made(made); });
  });
  return job;
}

void PrintJob::PrintSnapshot(Start start, QWebEngineProfile& profile, Snapshot snapshot, QString title) {
  auto* job = new PrintJob(std::move(start));
  job->title_ = std::move(title);
  QTimer::singleShot(0, job, [job, profile = &profile, snapshot = std::move(snapshot)]() mutable {
    job->document_.MakeFromCopy(*profile, std::move(snapshot), FirstLayout(), [job](bool made) { job->Made(made); });
  });
}

void PrintJob::PrintPdf(Start start, QByteArray pdf, QString title) {
  auto* job = new PrintJob(std::move(start));
  job->title_ = std::move(title);
  job->document_.TakePdf(std::move(pdf));
  QTimer::singleShot(0, job, [job] { job->Made(true); });
}

void PrintJob::Made(bool made) {
  if (!made) return Finish(false);
  document_.Look([this](PdfLook look) {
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
  Become(Stage::Waiting);
  if (directQueue_.isEmpty()) {
    // Prints asked for together are asked in the order they were asked for, the first frame's first.
    if (!turns_) return Ask();
    return turns_->WhenTurn(ticket_, this, kWaitForEarlierMs, [this] { Ask(); });
  }
  // As kiosk printing: the page hears its print is done once it is on its way.
  answered_.Give(true);
  choices_ = PrintChoices{};
  choices_.printer = directQueue_;
  // After every print asked for before it, so a batch reaches its queue in order.
  if (!turns_) return Output();
  turns_->WhenTurn(ticket_, this, -1, [this] { Output(); });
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
  proposal.offerDirect = policy_ && !request_.frameOrigin.empty() &&
                         policy_->MayPrintDirectly(asker_->ClientBrowser(), request_);
  proposal.note = note_;
  return proposal;
}

void PrintJob::Ask() {
  Become(Stage::Asking);
  if (!asker_ || asker_->HasClosed()) return Finish();
  // One question at a time over the window: a print asked for while another question is up (the exit
  // question, another print, a download's) waits for it, and a window that closes meanwhile takes its
  // print with it.
  QPointer<PrintJob> self(this);
  PrintQuestion question;
  question.pages = std::move(look_.pages);
  look_.pages.clear();
  // The print loop's limit, where it waited for the paper: a page asking again and again without the
  // person gets no more dialogs.
  question.stillAsks = [self] { return self && (!self->mayAsk_ || self->mayAsk_()); };
  question.proposal = [self] { return self->Proposal(); };
  AskToPrint(asker_, std::move(question), [self](const PrintAnswer& answer) {
    if (self) self->Answered(answer);
  });
}

void PrintJob::Answered(const PrintAnswer& answer) {
  answered_.Give(answer.has_value());
  if (!answer) return Finish();
  choices_ = *answer;
  // A page's document is made again for some of its pages, on its own paper; a PDF keeps its own pages.
  const QPageRanges ranges = RangesOf(choices_.pages);
  if (!document_.CanRemake() || ranges.isEmpty()) return Output();
  Become(Stage::Remaking);
  document_.Remake(LayoutFor(pagePoints_), ranges, [this](bool made) {
    if (!made) return Finish(false);
    Output();
  });
}

void PrintJob::Output() {
  Become(Stage::Sending);
  // A print that goes without asking keeps its page for the dialog it falls back to.
  if (directQueue_.isEmpty()) document_.DropCopy();
  if (choices_.printer.isEmpty()) {
    const bool written = WriteToFile(choices_.filePath, document_.Pdf());
    if (written) Remember();
    return Finish(written);
  }
  const QueueJob job = QueueJobFor(choices_, title_, pagePoints_, document_.FromPdf());
  auto sent = [this, job](const QueueSent& answer) { Sent(job, answer); };
  // Prints that go without the dialog go one after another, a window's as one batch the merchant sees.
  if (!directQueue_.isEmpty() && batches_) return output_.ToBatch(*batches_, asker_, job, document_.Pdf(), sent);
  // The job ends when the service has the document or has been given up on.
  output_.ToQueue(job, document_.Pdf(), sent);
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
  if (policy_ && !policy_->OnPrinted(asker_->ClientBrowser(), request_, FromQString(choices_.printer),
                                     FromQString(choices_.filePath), choices_.fromNowOn))
    TellOver(asker_, RuleNotKeptText(PaperText(pagePoints_, QLocale()), choices_.printer, QLocale()));
}

void PrintJob::Finish(bool printed) {
  if (stage_ == Stage::Done) return;
  Become(Stage::Done);
  if (!printed) TellFailed(asker_);
}

void PrintJob::TellFailed(CefRefPtr<PrintHost> asker) { TellOver(std::move(asker), PrintFailedText(QLocale())); }

}  // namespace engine
