#include "engine/qt/input/key_gate.h"

#include <QCoreApplication>

#include "engine/qt/input/focused_element.h"

namespace engine {

namespace {
// A page too busy to answer must not hold the keyboard for long.
constexpr int kPatienceMs = 300;
}  // namespace

bool ProxySaysTextField(const QWidget& proxy) {
  // Password fields turn input methods off but still mark their text hidden.
  return proxy.testAttribute(Qt::WA_InputMethodEnabled) || (proxy.inputMethodHints() & Qt::ImhHiddenText);
}

KeyGate::KeyGate(Offer offer) : offer_(std::move(offer)) {
  patience_.setSingleShot(true);
  patience_.setInterval(kPatienceMs);
  connect(&patience_, &QTimer::timeout, this, [this] {
    ++question_;  // a late answer is for a question no longer asked
    Release(!held_.empty() && held_.front().proxy && ProxySaysTextField(*held_.front().proxy));
  });
}

bool KeyGate::Filter(QWidget* proxy, QWebEnginePage* page, QKeyEvent& key) {
  if (replaying_) return false;
  if (held_.empty() && (ProxySaysTextField(*proxy) || !page)) return offer_(key, ProxySaysTextField(*proxy));
  held_.push_back({std::unique_ptr<QKeyEvent>(key.clone()), proxy});
  if (held_.size() == 1) {
    page_ = page;
    AskPage();
  }
  return true;
}

void KeyGate::AskPage() {
  const int question = ++question_;
  patience_.start();
  QPointer<KeyGate> self(this);
  page_->runJavaScript(FocusAcceptsTextScript(), kEngineWorld, [self, question](const QVariant& answer) {
    if (!self || question != self->question_) return;
    self->patience_.stop();
    // A frame the script cannot enter leaves the decision to the engine's widget.
    const bool accepts = answer.isNull() || !answer.isValid()
                             ? !self->held_.empty() && self->held_.front().proxy &&
                                   ProxySaysTextField(*self->held_.front().proxy)
                             : answer.toBool();
    self->Release(accepts);
  });
}

void KeyGate::Release(bool focusAcceptsText) {
  if (held_.empty()) return;
  Held next = std::move(held_.front());
  held_.pop_front();
  QPointer<KeyGate> alive(this);  // the client may close the browser over a key
  if (next.proxy && !offer_(*next.key, focusAcceptsText) && alive && next.proxy) {
    replaying_ = true;
    QCoreApplication::sendEvent(next.proxy, next.key.get());
    if (!alive) return;
    replaying_ = false;
  }
  if (!alive) return;
  // Each key may move the focus (Tab), so the next one asks again.
  if (!held_.empty()) {
    if (page_)
      AskPage();
    else
      Release(false);
  }
}

}  // namespace engine
