// A page printed through the standard print dialog: from the menu or the page's own print().
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <memory>

#include "engine/qt/browser_view.h"
#include "engine/qt/dialog_over.h"

namespace engine {

void BrowserView::PrintPage() {
  // One print at a time: a second request while one runs is ignored.
  if (printing_) return;
  printing_ = true;
  QPointer<BrowserView> alive(this);
  BrowserImpl::ModalScope modal(browser_);
  auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
  QPrintDialog dialog(printer.get());
  const bool accepted = ExecOver(dialog, this) == QDialog::Accepted;
  if (!alive) return;  // the window closed under the dialog
  if (!accepted) {
    printing_ = false;
    return;
  }
  // Printing goes on after this call; the printer lives until it has finished.
  connect(this, &QWebEngineView::printFinished, this, [this, printer](bool) { printing_ = false; },
          Qt::SingleShotConnection);
  print(printer.get());
}

}  // namespace engine
