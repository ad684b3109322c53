#include "engine/qt/accessibility/drawing_window.h"

#include <QQuickWidget>
#include <QQuickWindow>

namespace engine {

void HideDrawingWindowFromScreenReaders(QWidget* proxy) {
  auto* drawing = qobject_cast<QQuickWidget*>(proxy);
  QQuickWindow* window = drawing ? drawing->quickWindow() : nullptr;
  if (window && window->type() != Qt::Popup) window->setFlags((window->flags() & ~Qt::WindowType_Mask) | Qt::Popup);
}

}  // namespace engine
