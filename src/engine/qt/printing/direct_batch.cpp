#include "engine/qt/printing/direct_batch.h"

#include <QApplication>
#include <QTimer>
#include <memory>
#include <optional>

#include "engine/core/print_trouble.h"
#include "engine/qt/dialogs/notice.h"

namespace engine {

namespace {

constexpr qint64 kMinuteMs = 60000;
// A label reaches a queue that answers in well under a second; a service silent this long has hung, and the
// batch waits rather than let each label find that out for itself (libcups gives up only after minutes).
constexpr int kNoAnswerMs = 15000;

// What a print the batch drops unsent is answered: the page hears it as cancelled, as by the merchant.
QueueSent Cancelled() { return QueueSent{0, QStringLiteral("cancelled"), false, true}; }
// How long a batch that has sent all it had waits for more before it says it is done.
constexpr int kQuietMs = 1500;
// How long the status says the batch is done before it goes.
constexpr int kDoneShownMs = 4000;

}  // namespace

// One send's answer: the service's, and whether the queue keeps it from the paper right now.
struct DirectBatches::Sending {
  QueueSent sent;
  std::optional<PrintTrouble> trouble;
};

DirectBatches::DirectBatches(JobFollower* follower, QObject* parent, int mostPerMinute)
    : QObject(parent), follower_(follower), mostPerMinute_(mostPerMinute) {
  clock_.start();
  connect(follower_, &JobFollower::Troubled, this, &DirectBatches::Troubled);
  connect(follower_, &JobFollower::Ended, this, [this](const FollowedJob& job, bool) { Ended(job); });
}

void DirectBatches::Send(CefRefPtr<PrintHost> asker, const QueueJob& job, const QByteArray& pdf, Sent sent) {
  const PrintHost* key = asker.get();
  Batch& batch = batches_[key];
  batch.asker = std::move(asker);
  // The rest of a cancelled batch, its documents made after the merchant's Cancel, goes with it.
  if (batch.droppedAt && clock_.elapsed() - *batch.droppedAt <= kDoneShownMs) {
    batch.droppedAt = clock_.elapsed();
    return sent(Cancelled());
  }
  batch.droppedAt.reset();
  // A print once the last batch's end has been said starts a new count; one sooner adds to it (the frames of
  // a batch may be made more slowly than they are sent).
  if (batch.waiting.empty() && !batch.sending && batch.hold == BatchHold::None &&
      (!batch.doneAt || clock_.elapsed() - *batch.doneAt > kQuietMs + kDoneShownMs)) {
    batch.sent = batch.total = 0;
    batch.overruled = false;
  }
  // A held batch whose page keeps printing: what waits is kept in memory, so beyond twice the minute's bound
  // the rest is dropped as cancelled, as the page's print loop would be without a rule.
  if (batch.hold != BatchHold::None && batch.waiting.size() >= size_t(2 * mostPerMinute_))
    return sent(Cancelled());
  batch.printer = job.printer;
  batch.endTold = false;
  batch.waiting.push_back(Item{job, pdf, std::move(sent)});
  ++batch.total;
  ShowStatus(batch);
  Next(key);
}

QString DirectBatches::StatusOf(const PrintHost* asker) const {
  const auto found = batches_.find(asker);
  if (found == batches_.end() || !found->second.status || !found->second.status->isVisible()) return QString();
  return found->second.status->Text();
}

void DirectBatches::Next(const PrintHost* key) {
  const auto found = batches_.find(key);
  if (found == batches_.end()) return;
  Batch& batch = found->second;
  if (batch.sending || batch.hold != BatchHold::None) return;
  if (batch.waiting.empty()) return DropIfIdle(key);
  const qint64 now = clock_.elapsed();
  while (!batch.sentTimes.empty() && now - batch.sentTimes.front() > kMinuteMs) batch.sentTimes.pop_front();
  // No real batch prints this fast: a page printing without end would use up the stock.
  if (batch.sentTimes.size() >= size_t(mostPerMinute_)) {
    Hold(key, BatchHold::Bound);
    return TellIfAway(batch, BatchStatusText(batch.sent, batch.total, batch.printer, batch.hold, QLocale(), mostPerMinute_));
  }
  batch.sentTimes.push_back(now);
  batch.sending = true;
  const unsigned send = ++batch.sends;
  Item item = std::move(batch.waiting.front());
  batch.waiting.pop_front();
  QTimer::singleShot(kNoAnswerMs, this, [this, key, send] { NoAnswer(key, send); });
  auto sent = std::make_shared<Sent>(std::move(item.sent));
  errands_.Run<Sending>(
      [job = item.job, pdf = item.pdf] {
        Sending sending{SendToQueue(job, pdf), std::nullopt};
        // A stopped queue takes jobs and holds them: the batch waits with it rather than pile up there.
        if (sending.sent.failure.isEmpty()) sending.trouble = QueueTrouble(job.printer);
        return sending;
      },
      [this, key, job = item.job, pdf = item.pdf, sent](Sending sending) {
        const auto found = batches_.find(key);
        if (found != batches_.end()) {
          Batch& batch = found->second;
          batch.sending = false;
          if (sending.sent.failure.isEmpty()) {
            ++batch.sent;
            batch.followed.insert(sending.sent.job);
            // Followed without a window: the batch tells its troubles, once.
            follower_->Follow({job.printer, sending.sent.job, job.title});
            // The service answered after all: the batch goes on by itself.
            if (batch.hold == BatchHold::NoAnswer) batch.hold = BatchHold::None;
            if (sending.trouble) Troubled({job.printer, sending.sent.job, job.title}, *sending.trouble);
          } else if (batch.hold == BatchHold::NoAnswer) {
            // Not lost: it waits at the head of the batch for the merchant's Resume, or goes with Cancel.
            batch.waiting.push_front(Item{job, pdf, std::move(*sent)});
            return ShowStatus(batch);
          } else if (batch.droppedAt) {
            // Cancelled while the service kept it waiting: it goes with the rest, asking nothing.
            --batch.total;
            ShowStatus(batch);
            return (*sent)(Cancelled());
          } else {
            --batch.total;  // asked in the dialog instead
          }
          ShowStatus(batch);
          Next(key);
        }
        // Last: a print that falls back to the dialog asks from here.
        (*sent)(sending.sent);
      });
}

void DirectBatches::NoAnswer(const PrintHost* key, unsigned send) {
  const auto found = batches_.find(key);
  if (found == batches_.end()) return;
  Batch& batch = found->second;
  if (!batch.sending || batch.sends != send || batch.hold != BatchHold::None) return;
  batch.hold = BatchHold::NoAnswer;
  ShowStatus(batch);
  const QString text = BatchStatusText(batch.sent, batch.total, batch.printer, batch.hold, QLocale(), mostPerMinute_);
  TellOver(batch.asker, text);
  TellIfAway(batch, text);
}

void DirectBatches::Hold(const PrintHost* key, BatchHold hold) {
  const auto found = batches_.find(key);
  if (found == batches_.end()) return;
  Batch& batch = found->second;
  // Going on over a trouble is the merchant's word: the same trouble holds the batch no more.
  if (hold == BatchHold::None && batch.hold == BatchHold::Trouble) batch.overruled = true;
  batch.hold = hold;
  if (hold == BatchHold::None) {
    batch.sentTimes.clear();  // the merchant said go on: the next minute's count starts now
  }
  ShowStatus(batch);
  Next(key);
}

void DirectBatches::Cancel(const PrintHost* key) {
  const auto found = batches_.find(key);
  if (found == batches_.end()) return;
  Batch& batch = found->second;
  std::deque<Item> dropped = std::move(batch.waiting);
  batch.waiting.clear();
  batch.hold = BatchHold::None;
  batch.troubledJob = 0;
  batch.total = batch.sent + (batch.sending ? 1 : 0);
  batch.droppedAt = clock_.elapsed();
  ShowStatus(batch);
  for (Item& item : dropped) item.sent(Cancelled());
}

void DirectBatches::ShowStatus(Batch& batch) {
  const bool done = batch.waiting.empty() && !batch.sending && batch.hold == BatchHold::None;
  if (done) batch.doneAt = clock_.elapsed();
  // One print alone shows nothing; a status once shown stays until it has said the end.
  if (!batch.status && batch.total < 2 && batch.hold == BatchHold::None) return;
  QWidget* window = batch.asker && batch.asker->QuestionParent() ? batch.asker->QuestionParent()->window() : nullptr;
  if (!window) return;
  const PrintHost* key = batch.asker.get();
  if (!batch.status) {
    batch.status = new BatchStatus(
        window, [this, key](bool pause) { Hold(key, pause ? BatchHold::Merchant : BatchHold::None); },
        [this, key] { Cancel(key); });
  }
  if (!done) {
    return batch.status->Show(
        BatchStatusText(batch.sent, batch.total, batch.printer, batch.hold, QLocale(), mostPerMinute_), false,
        batch.hold != BatchHold::None);
  }
  // All sent so far. The frames of a batch may be made more slowly than they are sent: its end is said only
  // once nothing more has come for a moment, on the status and (once) on the desktop, then the status goes.
  batch.status->Show(BatchProgressText(batch.sent, batch.sent, batch.printer, QLocale()), false, false);
  const int shown = batch.sent;
  auto stillDone = [this, key, shown]() -> Batch* {
    const auto found = batches_.find(key);
    if (found == batches_.end() || !found->second.status) return nullptr;
    Batch& batch = found->second;
    const bool done = batch.waiting.empty() && !batch.sending && batch.hold == BatchHold::None;
    return done && batch.sent == shown ? &batch : nullptr;
  };
  QTimer::singleShot(kQuietMs, batch.status, [this, stillDone] {
    Batch* batch = stillDone();
    if (!batch) return;
    const QString end = BatchStatusText(batch->sent, batch->sent, batch->printer, BatchHold::None, QLocale());
    batch->status->Show(end, true, false);
    if (!batch->endTold) {
      batch->endTold = true;
      TellIfAway(*batch, end);
    }
    QTimer::singleShot(kDoneShownMs, batch->status, [stillDone] {
      Batch* batch = stillDone();
      if (!batch) return;
      // The end said and gone: the next print starts a count of its own.
      batch->doneAt.reset();
      batch->status->hide();
      batch->status->deleteLater();
    });
  });
}

void DirectBatches::Troubled(const FollowedJob& job, PrintTrouble trouble) {
  for (auto& [key, batch] : batches_) {
    if (!batch.followed.count(job.id)) continue;
    // Told once for the batch, whatever else of it waits in the same queue.
    if (batch.hold != BatchHold::None || batch.overruled) return;
    batch.troubledJob = job.id;
    const QString text = PrintTroubleText(trouble, job.printer, job.document, QLocale());
    QWidget* over = batch.asker->QuestionParent();
    QWidget* window = over ? over->window() : nullptr;
    TellOver(batch.asker, text);
    if (window) QApplication::alert(window);
    TellIfAway(batch, text);
    return Hold(key, BatchHold::Trouble);
  }
}

void DirectBatches::Ended(const FollowedJob& job) {
  for (auto& [key, batch] : batches_) {
    if (!batch.followed.erase(job.id)) continue;
    // The job that waited is through: the queue is back, and the rest goes.
    if (batch.troubledJob == job.id) {
      batch.troubledJob = 0;
      batch.overruled = false;
      if (batch.hold == BatchHold::Trouble) {
        batch.hold = BatchHold::None;
        ShowStatus(batch);
        Next(key);
        return;
      }
    }
    return DropIfIdle(key);
  }
}

void DirectBatches::TellIfAway(const Batch& batch, const QString& text) {
  QWidget* over = batch.asker && !batch.asker->HasClosed() ? batch.asker->QuestionParent() : nullptr;
  QWidget* window = over ? over->window() : nullptr;
  if (!window || !follower_->Notices()) return;
  if (window->isMinimized() || !window->isActiveWindow()) follower_->Notices()->Tell(text, window);
}

void DirectBatches::DropIfIdle(const PrintHost* key) {
  const auto found = batches_.find(key);
  if (found == batches_.end()) return;
  const Batch& batch = found->second;
  // A window's batch stays while the window does, its status with it; a closed one's goes once all is through.
  if (batch.asker && !batch.asker->HasClosed()) return;
  if (!batch.waiting.empty() || batch.sending || !batch.followed.empty()) return;
  batches_.erase(found);
}

}  // namespace engine
