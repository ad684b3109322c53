// Putting a finished download where it was meant to go.
#pragma once

#include <QString>

namespace engine {

struct Placement {
  bool placed = false;
  QString error;  // why not, in the system's words
};

// Puts the finished file |from| at |to|. A file already at |to| stays whole until the new one is: on one
// file system the new file is renamed over it, across file systems it is written whole beside it first.
Placement PlaceFile(const QString& from, const QString& to);

// Moves |from| into |folder| under |name|, or "name (N).ext" when that is taken, never over another file.
// The path it now has; empty when it could not be moved.
QString KeepVisible(const QString& from, const QString& folder, const QString& name);

}  // namespace engine
