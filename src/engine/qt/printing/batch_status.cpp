#include "engine/qt/printing/batch_status.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace engine {

BatchStatus::BatchStatus(QWidget* window, std::function<void(bool)> pause, std::function<void()> cancel)
    : QFrame(window), buttons_(BatchButtonTexts(QLocale())) {
  setObjectName(QStringLiteral("print-batch-status"));
  setFrameShape(QFrame::StyledPanel);
  setAutoFillBackground(true);
  text_ = new QLabel(this);
  text_->setObjectName(QStringLiteral("batch-text"));
  pause_ = new QPushButton(buttons_.pause, this);
  pause_->setObjectName(QStringLiteral("batch-pause"));
  cancel_ = new QPushButton(buttons_.cancel, this);
  cancel_->setObjectName(QStringLiteral("batch-cancel"));
  for (QPushButton* button : {pause_, cancel_}) {
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);  // the page keeps the keys
  }
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(10, 4, 6, 4);
  for (QLabel*& dots : dots_) dots = new QLabel(QStringLiteral("·"), this);
  row->addWidget(text_);
  row->addWidget(dots_[0]);
  row->addWidget(pause_);
  row->addWidget(dots_[1]);
  row->addWidget(cancel_);
  connect(pause_, &QPushButton::clicked, this, [this, pause = std::move(pause)] { pause(!holding_); });
  connect(cancel_, &QPushButton::clicked, this, [cancel = std::move(cancel)] { cancel(); });
  window->installEventFilter(this);
}

void BatchStatus::Show(const QString& text, bool done, bool holding) {
  holding_ = holding;
  text_->setText(text);
  pause_->setText(holding_ ? buttons_.resume : buttons_.pause);
  // Once all is sent there is nothing to pause or cancel: the end alone is said.
  for (QWidget* part : {static_cast<QWidget*>(pause_), static_cast<QWidget*>(cancel_), static_cast<QWidget*>(dots_[0]),
                        static_cast<QWidget*>(dots_[1])})
    part->setVisible(!done);
  Place();
  show();
  raise();
}

QString BatchStatus::Text() const { return text_->text(); }

bool BatchStatus::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) Place();
  return false;
}

void BatchStatus::Place() {
  adjustSize();
  const QWidget* window = parentWidget();
  move((window->width() - width()) / 2, 8);
}

}  // namespace engine
