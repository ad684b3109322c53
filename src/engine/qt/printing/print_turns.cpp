#include "engine/qt/printing/print_turns.h"

namespace engine {

PrintTurns::Ticket PrintTurns::Enter() {
  const Ticket ticket = ++next_;
  held_.insert(ticket);
  return ticket;
}

void PrintTurns::Leave(Ticket ticket) {
  held_.erase(ticket);
  waiting_.erase(ticket);
  Release();
}

bool PrintTurns::EarlierHeld(Ticket ticket) const { return !held_.empty() && *held_.begin() < ticket; }

void PrintTurns::WhenTurn(Ticket ticket, QObject* context, int patienceMs, std::function<void()> go) {
  if (!held_.count(ticket) || !EarlierHeld(ticket)) {
    if (context) go();
    return;
  }
  Waiter& waiter = waiting_[ticket];
  waiter.context = context;
  waiter.go = std::move(go);
  waiter.patience.reset();
  if (patienceMs >= 0) {
    waiter.patience = std::make_unique<QTimer>();
    waiter.patience->setSingleShot(true);
    QObject::connect(waiter.patience.get(), &QTimer::timeout, context, [this, ticket] { Go(ticket); });
    waiter.patience->start(patienceMs);
  }
}

// Only prints still holding their place wait, so only the first of them can be free to go.
void PrintTurns::Release() {
  if (!held_.empty()) Go(*held_.begin());
}

void PrintTurns::Go(Ticket ticket) {
  auto found = waiting_.find(ticket);
  if (found == waiting_.end()) return;
  Waiter waiter = std::move(found->second);
  waiting_.erase(found);
  // Perhaps inside the timer's own signal.
  if (waiter.patience) waiter.patience.release()->deleteLater();
  // Out of the caller: the print behind goes on once the one before it has finished with its turn.
  if (waiter.context) QTimer::singleShot(0, waiter.context, std::move(waiter.go));
}

}  // namespace engine
