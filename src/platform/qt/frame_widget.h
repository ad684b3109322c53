#pragma once

#include <QWidget>
#include <optional>
#include <string>

#include "platform/win_types.h"

// A class window: real window events become messages for its procedure.
class FrameWidget : public QWidget {
 public:
  FrameWidget(QWidget* parent, WNDPROC proc);
  void SetHandle(HWND hwnd) { hwnd_ = hwnd; }
  HWND Handle() const { return hwnd_; }
  void SendSize();
  // The X11 class survives the native window being re-created.
  void SetWindowClass(std::string instance, std::string cls);

 protected:
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

  WNDPROC proc_;
  HWND hwnd_ = nullptr;
  std::string instanceName_;
  std::string className_;
  std::optional<Qt::WindowStates> stateToRestore_;
};
