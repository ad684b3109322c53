#include "engine/qt/printing/copy_gate.h"

#include <QTimer>
#include <algorithm>

namespace engine {

CopyGate::CopyGate(QObject* profile) : QObject(profile) {}

CopyGate& CopyGate::Of(QWebEngineProfile& profile) {
  auto* gate = profile.findChild<CopyGate*>(QString(), Qt::FindDirectChildrenOnly);
  return gate ? *gate : *new CopyGate(&profile);
}

CopyGate::Place CopyGate::Take() {
  ++inside_;
  mostInside_ = std::max(mostInside_, inside_);
  return Place(nullptr, [gate = QPointer<CopyGate>(this)](void*) {
    if (!gate) return;
    --gate->inside_;
    // Out of whoever let the place go: perhaps a document on its way out.
    QTimer::singleShot(0, gate, [gate] {
      if (gate) gate->Next();
    });
  });
}

void CopyGate::Enter(QObject* context, std::function<void(Place)> go) {
  waiting_.push_back(Waiter{context, std::move(go)});
  Next();
}

void CopyGate::Next() {
  while (inside_ < kAtOnce && !waiting_.empty()) {
    Waiter waiter = std::move(waiting_.front());
    waiting_.pop_front();
    if (waiter.context) waiter.go(Take());
  }
}

}  // namespace engine
