// The print hook a page's frames run before the page's own scripts, in two halves.
#pragma once

#include <QString>
#include <QtGlobal>

namespace engine {

// The page's half, run in the page's world: print() and close() only signal the engine's half.
QString PrintHookPageSource();

// The engine's half, run in a world of the engine's own, for the page known by |token|: a frame's print()
// sends the frame's document as it stands to "|scheme|:/token/..." (a frame showing a PDF sends the PDF),
// every call in the order it was made, then waits for the browser's answer (the dialog's, or the print on its
// way) to fire "afterprint"; a print the browser refused fires none. A document of more than |limit| UTF-16
// units, or a PDF of more than |pdfLimit| base64 characters, is not sent; the print is reported as failed.
QString PrintHookEngineSource(const QString& token, const QString& scheme, qsizetype limit, qsizetype pdfLimit);

// A script of the hook's resources, as written.
QString PrintScriptResource(const QString& name);

}  // namespace engine
