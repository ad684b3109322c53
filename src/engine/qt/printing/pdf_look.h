// What the print dialog shows of a document, read from its PDF away from the windows: a document of
// hundreds of pages takes seconds to parse and draw, and no window waits for that.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QSizeF>
#include <vector>

namespace engine {

struct PdfLook {
  QSizeF firstPagePoints;      // empty when the PDF is no document that can be read
  std::vector<QImage> pages;   // the first pages as they will print, each whole within the preview's box
};

// Reads |pdf| and draws up to |pages| of its first pages within |box|, the first always and the others while
// |drawMs| has not passed (-1: no limit); safe on any thread.
PdfLook LookAt(const QByteArray& pdf, int pages, const QSize& box, int drawMs = -1);

}  // namespace engine
