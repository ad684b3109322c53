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
#include "engine/qt/callbacks/once_reply.h"
#include "engine/qt/runtime/runtime.h"

namespace engine {

namespace {

struct DialogReply {
  bool accepted = false;
  QString input;
};

class DialogAnswer : public CefJSDialogCallback {
 public:
  explicit DialogAnswer(std::unique_ptr<OnceReply<DialogReply>> reply) : reply_(std::move(reply)) {}
  void Continue(bool success, const CefString& userInput) override { reply_->Give({success, ToQString(userInput)}); }

 private:
  std::unique_ptr<OnceReply<DialogReply>> reply_;
  IMPLEMENT_REFCOUNTING(DialogAnswer);
};

// The handler's answer, once it has come; none when the standard dialog should run.
std::optional<DialogReply> AskHandler(const CefRefPtr<BrowserImpl>& browser, const QUrl& origin,
                                      cef_jsdialog_type_t type, const QString& message, const QString& defaultText) {
  CefRefPtr<CefJSDialogHandler> handler = browser->HandlerOf(&CefClient::GetJSDialogHandler);
  if (!handler) return std::nullopt;
  AwaitedReply<DialogReply> awaited;
  bool suppress = false;
  bool handled = false;
  {
    CefRefPtr<DialogAnswer> answer(new DialogAnswer(awaited.Reply(DialogReply{})));
    handled = handler->OnJSDialog(browser.get(), FromQString(origin.toString()), CefString(), type,
                                  FromQString(message), FromQString(defaultText), answer, suppress);
    if (suppress) answer->Continue(false, CefString());
  }
  if (!handled && !suppress) return std::nullopt;
  return awaited.Wait();
}

class FileChoice : public CefFileDialogCallback {
 public:
  explicit FileChoice(std::unique_ptr<OnceReply<QStringList>> reply) : reply_(std::move(reply)) {}
  void Continue(const std::vector<CefString>& filePaths) override {
    QStringList paths;
    for (const CefString& path : filePaths) paths << ToQString(path);
    reply_->Give(paths);
  }
  void Cancel() override { reply_->Give({}); }

 private:
  std::unique_ptr<OnceReply<QStringList>> reply_;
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
  if (AskHandler(browser_, origin, JSDIALOGTYPE_ALERT, msg, QString())) return;
  StandardMessage(browser_.get(), origin, msg, false);
}

bool BrowserPage::javaScriptConfirm(const QUrl& origin, const QString& msg) {
  BrowserImpl::ModalScope modal(browser_.get());
  if (const auto reply = AskHandler(browser_, origin, JSDIALOGTYPE_CONFIRM, msg, QString())) return reply->accepted;
  return StandardMessage(browser_.get(), origin, msg, true);
}

bool BrowserPage::javaScriptPrompt(const QUrl& origin, const QString& msg, const QString& defaultValue,
                                   QString* result) {
  BrowserImpl::ModalScope modal(browser_.get());
  if (const auto reply = AskHandler(browser_, origin, JSDIALOGTYPE_PROMPT, msg, defaultValue)) {
    if (reply->accepted && result) *result = reply->input;
    return reply->accepted;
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
    AwaitedReply<QStringList> awaited;
    CefRefPtr<FileChoice> choice(new FileChoice(awaited.Reply({})));
    const bool handled = handler->OnFileDialog(browser_.get(), cefMode, CefString(), CefString(), accept, choice.get());
    choice = nullptr;  // a choice the handler did not keep settles now, as cancelled
    if (handled) return awaited.Wait();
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
