/*
 * Asks for one path to save to, starting from the proposal, and returns an empty string if none is
 * chosen.
 */
#include "engine/qt/dialogs/save_dialog.h"

#include <QFileDialog>

#include "engine/qt/dialogs/dialog_over.h"

namespace engine {

QString AskSavePath(const QString& proposal, const CefRefPtr<DialogHost>& host) {
  DialogScope scope(host);
  QFileDialog dialog(nullptr, QString(), proposal);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // AnyFile accepts a name that does not exist yet.
  dialog.setFileMode(QFileDialog::AnyFile);
  if (ExecOver(dialog, scope.Over()) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().first();
}

}  // namespace engine
