// What the program itself tells the merchant on the desktop, beside the pages' own notifications.
#pragma once

#include <QString>

class QWidget;

namespace engine {

class ProgramNotices {
 public:
  virtual ~ProgramNotices() = default;
  // Shows |title| as a desktop notification; choosing it brings |window| back.
  virtual void Tell(const QString& title, QWidget* window) = 0;
};

}  // namespace engine
