#pragma once

#include <QWidget>
#include <optional>

#include "platform/win_types.h"

// A class window: real window events become messages for its procedure.
class FrameWidget : public QWidget {
 public:
  FrameWidget(QWidget* parent, WNDPROC proc);
  void SetHandle(HWND hwnd) { hwnd_ = hwnd; }
  HWND Handle() const { return hwnd_; }
  void SendSize();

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
  std::optional<Qt::WindowStates> stateToRestore_;
};
