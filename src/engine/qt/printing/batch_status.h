// The small status over a window while its prints go straight to a queue: how far the batch is, where it
// goes, and the merchant's Pause (Resume) and Cancel.
#pragma once

#include <QFrame>
#include <functional>

#include "engine/core/print_batch_texts.h"

class QLabel;
class QPushButton;

namespace engine {

class BatchStatus : public QFrame {
 public:
  // Over |window|, at the top of it; |pause| is told true for Pause, false for Resume.
  BatchStatus(QWidget* window, std::function<void(bool)> pause, std::function<void()> cancel);

  // |text| says how far it is; |done|: all is sent, nothing left to pause or cancel; |holding|: it waits.
  void Show(const QString& text, bool done, bool holding);
  QString Text() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Place();

  QLabel* text_;
  QPushButton* pause_;
  QPushButton* cancel_;
  QLabel* dots_[2];
  const BatchButtons buttons_;
  bool holding_ = false;
};

}  // namespace engine
