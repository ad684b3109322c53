#include "platform/qt/reader_focus.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

// How deep under the focused widget the engine's document sits (the view's filler, then the document).
constexpr int kMaxDepth = 6;
// A click gives the engine this long to move its own focus (onto a field, say) before the document is told.
constexpr int kAfterClickMs = 150;

void Announce(QWidget* widget) {
  if (!widget || !QAccessible::isActive()) return;
  QAccessibleInterface* node = QAccessible::queryAccessibleInterface(widget);
  for (int depth = 0; node && depth < kMaxDepth; ++depth) {
    if (node->role() == QAccessible::WebDocument) {
      if (!node->state().focused) return;  // a field of the page has it, and the engine said so
      QAccessibleEvent event(node, QAccessible::Focus);
      QAccessible::updateAccessibility(&event);
      return;
    }
    node = node->childCount() > 0 ? node->child(0) : nullptr;
  }
}

class ClickWatch : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonRelease && watched->isWidgetType() && QAccessible::isActive())
      QTimer::singleShot(kAfterClickMs, this, [] { Announce(QApplication::focusWidget()); });
    return false;
  }
};

}  // namespace

void AnnounceDocumentFocus() {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (!app) return;
  QObject::connect(app, &QApplication::focusChanged, app, [](QWidget*, QWidget* now) { Announce(now); });
  app->installEventFilter(new ClickWatch(app));
}
