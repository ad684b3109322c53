#include "engine/qt/dialogs/notice.h"

#include <QMessageBox>
#include <QTimer>
#include <optional>

#include "engine/qt/browser/browser_view.h"
#include "engine/qt/dialogs/dialog_over.h"

namespace engine {

void TellOver(CefRefPtr<BrowserImpl> browser, const QString& text) {
  QTimer::singleShot(0, [browser, text] {
    QWidget* over = browser && !browser->IsClosed() ? static_cast<QWidget*>(browser->View()) : nullptr;
    QMessageBox box(QMessageBox::Warning, QString(), text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);  // a file's name comes from a server: it is shown, never read as markup
    std::optional<BrowserImpl::ModalScope> modal;
    if (over) modal.emplace(browser.get());
    ExecOver(box, over);
  });
}

}  // namespace engine
