/*
 * Turns a modal save dialog into a single path, with an empty string when nothing was chosen.
 */
#include "engine/qt/dialogs/save_dialog.h"

#include <QFileDialog>
#include <optional>

#include "engine/qt/browser/browser_view.h"
#include "engine/qt/dialogs/dialog_over.h"

namespace engine {

QString AskSavePath(const QString& proposal, const CefRefPtr<BrowserImpl>& browser) {
  // Declared before the dialog so that it is destroyed after it; stays unset when there is no open
  // window to block.
  std::optional<BrowserImpl::ModalScope> modal;
  QWidget* over = browser && !browser->IsClosed() ? static_cast<QWidget*>(browser->View()) : nullptr;
  if (over) modal.emplace(browser.get());
  QFileDialog dialog(nullptr, QString(), proposal);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  if (ExecOver(dialog, over) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().first();
}

}  // namespace engine
