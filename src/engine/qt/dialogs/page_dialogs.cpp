// Page dialogs: the handler may answer them, otherwise the standard ones run.
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QStandardPaths>

#include "engine/cef_dialog_handler.h"
#include "engine/cef_jsdialog_handler.h"
#include "engine/core/dialog_texts.h"
#include "engine/qt/browser/browser_page.h"
#include "engine/qt/browser/browser_view.h"
#include "engine/qt/dialogs/dialog_over.h"
#include "engine/qt/browser/main_frame.h"
#include "engine/qt/callbacks/pending_answer.h"
#include "engine/qt/runtime/runtime.h"

namespace engine {

namespace {

class DialogAnswer : public CefJSDialogCallback {
 public:
  void Continue(bool success, const CefString& userInput) override {
    if (!pending_.Settle()) return;
    accepted_ = success;
    input_ = ToQString(userInput);
  }
  bool Wait() {
    pending_.Wait();
    return accepted_;
  }
  const QString& Input() const { return input_; }

 private:
  PendingAnswer pending_;
  bool accepted_ = false;
  QString input_;
  IMPLEMENT_REFCOUNTING(DialogAnswer);
};

// Null when the standard dialog should run.
CefRefPtr<DialogAnswer> AskHandler(const CefRefPtr<BrowserImpl>& browser, const QUrl& origin,
                                   cef_jsdialog_type_t type, const QString& message, const QString& defaultText) {
  CefRefPtr<CefJSDialogHandler> handler = browser->HandlerOf(&CefClient::GetJSDialogHandler);
  if (!handler) return nullptr;
  CefRefPtr<DialogAnswer> answer(new DialogAnswer);
  bool suppress = false;
  const bool handled = handler->OnJSDialog(browser.get(), FromQString(origin.toString()), CefString(), type,
                                           FromQString(message), FromQString(defaultText), answer, suppress);
  if (suppress) {
    answer->Continue(false, CefString());
    return answer;
  }
  return handled ? answer : nullptr;
}

class FileChoice : public CefFileDialogCallback {
 public:
  void Continue(const std::vector<CefString>& filePaths) override {
    if (!pending_.Settle()) return;
    for (const CefString& path : filePaths) paths_ << ToQString(path);
  }
  void Cancel() override { pending_.Settle(); }
  QStringList Wait() {
    pending_.Wait();
    return paths_;
  }

 private:
  PendingAnswer pending_;
  QStringList paths_;
  IMPLEMENT_REFCOUNTING(FileChoice);
};

// The standard page dialogs, as the toolkit draws them, but no child of the page's window. The page's
// text is shown as written: plain, every line kept.
bool StandardMessage(BrowserImpl* browser, const QUrl& origin, const QString& text, bool withCancel) {
  QMessageBox box(QMessageBox::Information, PageDialogTitle(origin, QLocale()), QString(),
                  withCancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok);
  box.setTextFormat(Qt::PlainText);
  box.setText(text);
  return ExecOver(box, browser->View()) == QMessageBox::Ok;
}

// Where the file chooser opens: the folder last chosen in this run, else Documents, where downloads go.
QString ChooserFolder() {
  const QString& last = TheRuntime().lastChosenFolder;
  return last.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) : last;
}

}  // namespace

void BrowserPage::javaScriptAlert(const QUrl& origin, const QString& msg) {
  BrowserImpl::ModalScope modal(browser_.get());
  if (CefRefPtr<DialogAnswer> answer = AskHandler(browser_, origin, JSDIALOGTYPE_ALERT, msg, QString())) {
    answer->Wait();
    return;
  }
  StandardMessage(browser_.get(), origin, msg, false);
}

bool BrowserPage::javaScriptConfirm(const QUrl& origin, const QString& msg) {
  BrowserImpl::ModalScope modal(browser_.get());
  if (CefRefPtr<DialogAnswer> answer = AskHandler(browser_, origin, JSDIALOGTYPE_CONFIRM, msg, QString()))
    return answer->Wait();
  return StandardMessage(browser_.get(), origin, msg, true);
}

bool BrowserPage::javaScriptPrompt(const QUrl& origin, const QString& msg, const QString& defaultValue,
                                   QString* result) {
  BrowserImpl::ModalScope modal(browser_.get());
  if (CefRefPtr<DialogAnswer> answer = AskHandler(browser_, origin, JSDIALOGTYPE_PROMPT, msg, defaultValue)) {
    const bool accepted = answer->Wait();
    if (accepted && result) *result = answer->Input();
    return accepted;
  }
  QInputDialog dialog;
  dialog.setWindowTitle(PageDialogTitle(origin, QLocale()));
  dialog.setLabelText(msg);
  for (QLabel* label : dialog.findChildren<QLabel*>()) label->setTextFormat(Qt::PlainText);
  dialog.setTextValue(defaultValue);
  const bool accepted = ExecOver(dialog, browser_->View()) == QDialog::Accepted;
  if (accepted && result) *result = dialog.textValue();
  return accepted;
}

QStringList BrowserPage::chooseFiles(FileSelectionMode mode, const QStringList& oldFiles,
                                     const QStringList& acceptedMimeTypes) {
  BrowserImpl::ModalScope modal(browser_.get());
  if (CefRefPtr<CefDialogHandler> handler = browser_->HandlerOf(&CefClient::GetDialogHandler)) {
    std::vector<CefString> accept;
    for (const QString& type : acceptedMimeTypes) accept.push_back(FromQString(type));
    const cef_file_dialog_mode_t cefMode = mode == FileSelectOpenMultiple ? FILE_DIALOG_OPEN_MULTIPLE
                                                                           : FILE_DIALOG_OPEN;
    CefRefPtr<FileChoice> choice(new FileChoice);
    if (handler->OnFileDialog(browser_.get(), cefMode, CefString(), CefString(), accept, choice.get()))
      return choice->Wait();
  }
  QFileDialog dialog(nullptr, QString(), ChooserFolder());
  if (mode == FileSelectUploadFolder) {
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
  } else {
    dialog.setFileMode(mode == FileSelectOpenMultiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialog.setNameFilters(FileDialogFilters(acceptedMimeTypes, QLocale()));
  }
  if (!oldFiles.isEmpty()) dialog.selectFile(oldFiles.first());
  if (ExecOver(dialog, browser_->View()) != QDialog::Accepted) return {};
  const QStringList chosen = dialog.selectedFiles();
  if (!chosen.isEmpty())
    TheRuntime().lastChosenFolder = mode == FileSelectUploadFolder ? chosen.first() : QFileInfo(chosen.first()).absolutePath();
  return chosen;
}

}  // namespace engine
