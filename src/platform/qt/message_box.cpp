#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QWindow>

#include "platform/qt/platform_window.h"
#include "platform/win_api.h"

int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  QMessageBox box(WidgetOf(owner));
  // Without an owner the box still belongs to the window the person is at: on desktops that place
  // dialogs by their window (Wayland), a box of no window would go anywhere.
  QWidget* active = owner ? nullptr : QApplication::activeWindow();
  if (active && active->windowHandle()) {
    box.winId();
    box.windowHandle()->setTransientParent(active->windowHandle());
  }
  box.setWindowTitle(caption ? QString::fromWCharArray(caption) : QString());
  box.setText(text ? QString::fromWCharArray(text) : QString());
  box.setIcon((type & MB_ICONQUESTION) ? QMessageBox::Question : QMessageBox::NoIcon);
  box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
  box.setDefaultButton(QMessageBox::Yes);
  box.setEscapeButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes ? IDYES : IDNO;
}
