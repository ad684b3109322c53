// How many handed-over documents one profile's renderer makes at once. A batch printed as hundreds of frames
// that each print themselves starts hundreds of copies together; made all at once, their layout and printing
// hold the renderer's main thread, which the merchant's pages share, for seconds at a time. Made a few at a
// time, they leave the merchant's pages their turns, and the batch is no slower: its queue takes its labels
// more slowly than a few copies are made.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWebEngineProfile>
#include <deque>
#include <functional>
#include <memory>

namespace engine {

class CopyGate : public QObject {
 public:
  static constexpr int kAtOnce = 3;

  // The gate of |profile|'s copies, made with the profile's first copy and gone with the profile.
  static CopyGate& Of(QWebEngineProfile& profile);

  // A place among the copies being made; given back when the last holder lets it go.
  using Place = std::shared_ptr<void>;
  // Runs |go| with a place, now or once one is free, in the order asked for. Nothing runs once |context| has
  // gone, and its turn passes to the next.
  void Enter(QObject* context, std::function<void(Place)> go);

  int Inside() const { return inside_; }
  // The most places ever taken at once.
  int MostInside() const { return mostInside_; }

 private:
  explicit CopyGate(QObject* profile);
  Place Take();
  void Next();

  struct Waiter {
    QPointer<QObject> context;
    std::function<void(Place)> go;
  };
  int inside_ = 0;
  int mostInside_ = 0;
  std::deque<Waiter> waiting_;
};

}  // namespace engine
