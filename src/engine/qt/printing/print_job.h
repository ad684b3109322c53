// One print: the document made, the person asked over its window with a preview, and the answer written to
// a file or handed to a print queue.
#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QObject>
#include <QPageLayout>
#include <QPageRanges>
#include <QPointer>
#include <QUrl>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <functional>
#include <memory>

#include "engine/cef_print_policy_handler.h"
#include "engine/qt/callbacks/once_reply.h"
#include "engine/qt/printing/direct_batch.h"
#include "engine/qt/printing/pdf_look.h"
#include "engine/qt/printing/print_dialog.h"
#include "engine/qt/printing/job_follower.h"
#include "engine/qt/printing/print_errands.h"
#include "engine/qt/printing/print_host.h"

namespace engine {

class PrintJob : public QObject {
  Q_OBJECT  // found among its owner's children by type

 public:
  // A document a frame handed over, printed in a page of its own with scripts off.
  struct Snapshot {
    QString html;
    QUrl baseUrl;
  };

  // Each runs once the caller has returned (so pages keep running under the dialog), makes the document,
  // then sends it where the asker's client says it goes without asking, or opens the print dialog over
  // |asker|'s window. |answered| runs when the dialog is answered, either way, when the print is on its
  // way without one, or when the print cannot be asked. The job belongs to |owner| and may outlive the
  // browser that asked; it deletes itself when done.
  struct Start {
    QObject* owner;
    CefRefPtr<PrintHost> asker;
    std::function<void()> answered;
    JobFollower* follower = nullptr;  // follows what reached a queue to the paper; outlives the job
    CefPrintRequest request{};        // who asked, as the browser process saw it; empty for its own prints
    // Asked just before a dialog opens, where the print loop's limit was left until the paper was known:
    // false drops the print as the limit does. Empty where the limit was applied already.
    std::function<bool()> mayAsk{};
    DirectBatches* batches = nullptr;  // sends what goes without the dialog; outlives the job
  };
  // |view|'s page as it is now.
  static PrintJob* PrintLive(Start start, QPointer<QWebEngineView> view);
  static void PrintSnapshot(Start start, QWebEngineProfile& profile, Snapshot snapshot, QString title);
  // A PDF printed as it is: its own pages at their own size.
  static void PrintPdf(Start start, QByteArray pdf, QString title);

  ~PrintJob() override;

  // Tells the person, over |asker|'s window while it is open, that a print could not be made, written or sent.
  static void TellFailed(CefRefPtr<PrintHost> asker);

 private:
  explicit PrintJob(Start start);
  void LoadSnapshot();
  void WhenSnapshotSettled(QDeadlineTimer settleBy);
  // Makes the document from |page| with |layout| and |ranges|, then goes on with |then|.
  void Render(QWebEnginePage* page, const QPageLayout& layout, const QPageRanges& ranges, void (PrintJob::*then)());
  QWebEnginePage* SourcePage() const;
  // Reads the made document for the dialog away from the windows, then asks.
  void Look();
  // Sends the print where the client says it goes without asking, else asks.
  void Decide();
  // After every print asked for before it, so a batch reaches its queue in order.
  void SendDirect();
  PrintProposal Proposal() const;
  void Ask();
  void AfterAnswer();
  void Output();
  // The print service's answer for what was sent to |job|'s queue.
  void Sent(const QueueJob& job, const QueueSent& sent);
  // Proposes this print's printer or folder for the next print of its paper.
  void Remember();
  // Ends the job once; a print that was asked for but not made or written is reported over the asking window.
  void Finish(bool printed = true);

  JobFollower* follower_;
  DirectBatches* batches_;
  CefRefPtr<PrintHost> asker_;
  CefRefPtr<CefPrintPolicyHandler> policy_;  // null: the dialog proposes nothing and always asks
  CefPrintRequest request_;
  std::function<bool()> mayAsk_;
  QString directQueue_;  // where the print goes without the dialog; empty once it asks
  QString note_;         // why it asks after all
  OnceReply<bool> answered_;  // the person's answer to the dialog, told to the page once
  PrintChoices choices_;  // the person's answer
  QPageLayout layout_;    // the paper the document is made on
  QPointer<QWebEngineView> liveView_;
  Snapshot snapshot_;
  QString title_;
  QWebEngineProfile* profile_ = nullptr;          // where a snapshot is loaded
  std::unique_ptr<QWebEnginePage> snapshotPage_;  // has no view; seen only while its document is made
  QByteArray document_;                           // the PDF as it prints
  PdfLook look_;                                  // the document's first page and preview, until asked
  QSizeF pagePoints_;                             // its first page, as proposed to the person
  bool fromPdf_ = false;
  bool asked_ = false;  // the dialog has been answered
  int waitedMs_ = 0;    // for prints asked for before this one
  bool finished_ = false;
  PrintErrands errands_{this};  // hands the document to the print service; last, so its answer stops first
};

}  // namespace engine
