// The order prints take their turns in: prints asked for together (two frames, one click; a batch of labels)
// are asked and sent in the order they were asked for, the first frame's first, whichever document is
// made first.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <set>

namespace engine {

class PrintTurns {
 public:
  using Ticket = unsigned long long;

  // A print takes its place behind every print still holding one.
  Ticket Enter();
  // The print's turn is over (asked, on its way, or ended): the prints behind it may go. Once per ticket.
  void Leave(Ticket ticket);

  // Runs |go| once no print that entered before |ticket| still holds its place, or once |patienceMs| has
  // passed (-1: no limit): a print whose document is slow to make holds the next one up for a while, not
  // for ever. Nothing runs once |context| has gone.
  void WhenTurn(Ticket ticket, QObject* context, int patienceMs, std::function<void()> go);

 private:
  struct Waiter {
    QPointer<QObject> context;
    std::function<void()> go;
    std::unique_ptr<QTimer> patience;
  };
  bool EarlierHeld(Ticket ticket) const;
  void Release();
  void Go(Ticket ticket);

  Ticket next_ = 0;
  std::set<Ticket> held_;  // every ticket still in its place
  std::map<Ticket, Waiter> waiting_;
};

}  // namespace engine
