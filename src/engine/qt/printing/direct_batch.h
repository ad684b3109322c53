// Prints that go straight to a queue without the dialog: sent one at a time, in the order they came, a
// window's prints together as one batch. While a batch of more than one runs, a status over its window
// shows how far it is and lets the merchant pause or cancel it. A queue that reports a trouble (stopped, out
// of paper) holds the batch and the merchant is told once; the batch goes on once the job that waited is
// printed, or when he says so. More than kMostPerMinute in a minute hold it too, for the stock's sake.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "engine/core/print_batch_texts.h"
#include "engine/qt/printing/batch_status.h"
#include "engine/qt/printing/job_follower.h"
#include "engine/qt/printing/print_host.h"
#include "engine/qt/printing/print_errands.h"
#include "engine/qt/printing/print_queue.h"

namespace engine {

class DirectBatches : public QObject {
 public:
  static constexpr int kMostPerMinute = 500;

  // |follower| follows what was sent; it outlives the batches. |mostPerMinute| is the stock's bound.
  DirectBatches(JobFollower* follower, QObject* parent, int mostPerMinute = kMostPerMinute);

  // |sent| runs once: with the service's job, its refusal, or |cancelled| when the merchant cancelled it.
  using Sent = std::function<void(const QueueSent&)>;
  void Send(CefRefPtr<PrintHost> asker, const QueueJob& job, const QByteArray& pdf, Sent sent);

  // What the status over |asker|'s window says, empty where it shows none; for whoever reads it for the person.
  QString StatusOf(const PrintHost* asker) const;

 private:
  struct Item {
    QueueJob job;
    QByteArray pdf;
    Sent sent;
  };
  struct Batch {
    CefRefPtr<PrintHost> asker;
    QString printer;
    std::deque<Item> waiting;
    bool sending = false;
    unsigned sends = 0;  // sends begun: a late word of the service's is matched to the one it answers
    BatchHold hold = BatchHold::None;
    int sent = 0;
    int total = 0;
    std::set<int> followed;       // the service's jobs of this batch not yet ended
    int troubledJob = 0;          // the job whose trouble holds the batch
    bool overruled = false;       // the merchant said go on despite it: not held or told again for it
    std::deque<qint64> sentTimes;  // on the batches' clock, the last minute's
    std::optional<qint64> doneAt;  // when all was last sent, on the batches' clock
    std::optional<qint64> droppedAt;  // when the last print of a cancelled batch was dropped
    bool endTold = false;             // its end has been said on the desktop
    QPointer<BatchStatus> status;
  };
  struct Sending;
  void Next(const PrintHost* key);
  void Hold(const PrintHost* key, BatchHold hold);
  // The service has not answered send |send| of the batch: the batch waits, and the merchant is told once.
  void NoAnswer(const PrintHost* key, unsigned send);
  void Cancel(const PrintHost* key);
  void ShowStatus(Batch& batch);
  void Troubled(const FollowedJob& job, PrintTrouble trouble);
  void Ended(const FollowedJob& job);
  void DropIfIdle(const PrintHost* key);
  // Says |text| on the desktop too while |batch|'s window is minimised or behind another.
  void TellIfAway(const Batch& batch, const QString& text);

  JobFollower* follower_;
  const int mostPerMinute_;
  std::map<const PrintHost*, Batch> batches_;
  QElapsedTimer clock_;
  PrintErrands errands_{this};  // last: its answers stop before the batches go
};

}  // namespace engine
