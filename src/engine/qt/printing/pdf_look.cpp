#include "engine/qt/printing/pdf_look.h"

#include <QElapsedTimer>
#include <QPdfDocument>
#include <QTemporaryFile>
#include <algorithm>

namespace engine {

PdfLook LookAt(const QByteArray& pdf, int pages, const QSize& box, int drawMs) {
  PdfLook look;
  // The document and its file are gone once its pages are drawn.
  QTemporaryFile file;
  if (!file.open() || file.write(pdf) != pdf.size() || !file.flush()) return look;
  QPdfDocument document;
  if (document.load(file.fileName()) != QPdfDocument::Error::None || document.pageCount() < 1) return look;
  look.firstPagePoints = document.pagePointSize(0);
  QElapsedTimer drawing;
  drawing.start();
  for (int i = 0; i < std::min(document.pageCount(), pages); ++i) {
    if (i > 0 && drawMs >= 0 && drawing.hasExpired(drawMs)) break;
    // Each page whole in the view, as large as it fits.
    const QSize size = document.pagePointSize(i).scaled(box.width(), box.height(), Qt::KeepAspectRatio).toSize();
    look.pages.push_back(document.render(i, size));
  }
  return look;
}

}  // namespace engine
