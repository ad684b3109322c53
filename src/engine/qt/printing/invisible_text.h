// The engine draws bold it has to make up (a Chinese font without a bold face) as outlines, and writes the
// same text again under a fully transparent state so that it can still be found and copied. Print services
// turn every page holding transparency into one picture, so a sheet with a bold title reaches the printer
// as pictures. The same hidden text can be written as invisible text instead, which needs no transparency.
#pragma once

#include <QByteArray>

namespace engine {

// |pdf| with text drawn under a fully transparent state written as invisible text, and anything else
// drawn under it left out (it showed nothing). A document it cannot read, or one whose transparency is
// more than that, comes back as it was.
QByteArray WithoutTransparentText(const QByteArray& pdf);

}  // namespace engine
