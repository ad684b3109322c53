#include "platform/qt/accessible_windows.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace {

QAccessibleInterface* WindowAccessible(const QString& className, QObject* object) {
  // Only plain widgets: dialogs, menus and the toolkit's own windows keep their own presentation.
  if (className != QLatin1String("QWidget") || !object || !object->isWidgetType()) return nullptr;
  auto* widget = static_cast<QWidget*>(object);
  if (!widget->isWindow() || widget->windowType() != Qt::Window) return nullptr;
  return new QAccessibleWidget(widget, QAccessible::Window);
}

}  // namespace

void InstallWindowAccessibility() { QAccessible::installFactory(WindowAccessible); }
