// Text between the engine's strings and Qt's, for the engine's own Qt code.
#pragma once

#include <QString>

#include "engine/cef_string.h"

namespace engine {

QString ToQString(const CefString& s);
CefString FromQString(const QString& s);

}  // namespace engine
