// The file name a server suggests for a download, made safe before anyone sees it.
#pragma once

#include <QString>

namespace engine {

// Control and format characters and path separators become '_'; leading dots
// and trailing dots and spaces go; at most 255 UTF-8 bytes, the extension
// kept; an empty result is "download".
QString SafeSuggestedName(const QString& suggested);

// |text| cut to at most |bytes| UTF-8 bytes without splitting a character.
QString FitBytes(const QString& text, int bytes);
// |name| cut to the 255 UTF-8 bytes a file system takes for one name, its extension kept.
QString FitFileName(const QString& name);

}  // namespace engine
