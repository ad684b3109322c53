// One print, from the page's call to the paper or the file: its document made (PrintDocument), its turn
// after the prints asked for before it (PrintTurns), the person asked over its window (AskToPrint), and the
// answer written or sent (PrintOutput). The job only carries the print from one to the next.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <functional>

#include "engine/cef_print_policy_handler.h"
#include "engine/qt/callbacks/once_reply.h"
#include "engine/qt/printing/direct_batch.h"
#include "engine/qt/printing/heap_return.h"
#include "engine/qt/printing/job_follower.h"
#include "engine/qt/printing/pdf_look.h"
#include "engine/qt/printing/print_dialog.h"
#include "engine/qt/printing/print_document.h"
#include "engine/qt/printing/print_host.h"
#include "engine/qt/printing/print_output.h"
#include "engine/qt/printing/print_question.h"
#include "engine/qt/printing/print_turns.h"

namespace engine {

class PrintJob : public QObject {
  Q_OBJECT  // found among its owner's children by type

 public:
  using Snapshot = PrintDocument::Copy;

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
    PrintTurns* turns = nullptr;       // the order of the owner's prints; outlives the job. Null: no order.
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
  // Where the print is. It changes only in Become.
  enum class Stage {
    Making,    // its document is made, then read for the dialog
    Waiting,   // made: waits for the prints asked for before it
    Asking,    // its dialog waits its turn over the window, or is on screen
    Remaking,  // made again for the pages the person chose
    Sending,   // being written to its file, or on its way to a queue
    Done,      // printed, cancelled or failed; the job goes
  };
  void Become(Stage next);

  explicit PrintJob(Start start);
  void Made(bool made);
  // Sends the print where the client says it goes without asking, else asks.
  void Decide();
  PrintProposal Proposal() const;
  void Ask();
  void Answered(const PrintAnswer& answer);
  void Output();
  // The print service's answer for what was sent to |job|'s queue.
  void Sent(const QueueJob& job, const QueueSent& sent);
  // Proposes this print's printer or folder for the next print of its paper.
  void Remember();
  // Ends the job once; a print that was asked for but not made or written is reported over the asking window.
  void Finish(bool printed = true);

  Stage stage_ = Stage::Making;
  JobFollower* follower_;
  DirectBatches* batches_;
  PrintTurns* turns_;
  PrintTurns::Ticket ticket_ = 0;  // its place in the turns, given up once it is past asking
  CefRefPtr<PrintHost> asker_;
  CefRefPtr<CefPrintPolicyHandler> policy_;  // null: the dialog proposes nothing and always asks
  CefPrintRequest request_;
  std::function<bool()> mayAsk_;
  QString directQueue_;  // where the print goes without the dialog; empty once it asks
  QString note_;         // why it asks after all
  OnceReply<bool> answered_;  // the person's answer to the dialog, told to the page once
  PrintChoices choices_;  // the person's answer
  QString title_;
  PdfLook look_;       // the document's first page and preview, until asked
  QSizeF pagePoints_;  // its first page, as proposed to the person
  HeapReturn::Hold printing_ = HeapReturn::Printing();  // before the document: let go after it has gone
  PrintDocument document_{this};
  PrintOutput output_{this};
};

}  // namespace engine
