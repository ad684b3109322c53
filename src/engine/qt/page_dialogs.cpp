// Page dialogs: the handler may answer them, otherwise the standard ones run.
#include <QEventLoop>

#include "engine/cef_dialog_handler.h"
#include "engine/cef_jsdialog_handler.h"
#include "engine/qt/browser_page.h"
#include "engine/qt/main_frame.h"

namespace engine {

namespace {

class DialogAnswer : public CefJSDialogCallback {
 public:
  void Continue(bool success, const CefString& userInput) override {
    if (answered) return;
    answered = true;
    accepted = success;
    input = ToQString(userInput);
    loop.quit();
  }
  bool Wait() {
    if (!answered) loop.exec();
    return accepted;
  }
  bool answered = false;
  bool accepted = false;
  QString input;
  QEventLoop loop;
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
    if (answered_) return;
    for (const CefString& path : filePaths) paths_ << ToQString(path);
    Finish();
  }
  void Cancel() override {
    if (!answered_) Finish();
  }
  QStringList Wait() {
    if (!answered_) loop_.exec();
    return paths_;
  }

 private:
  void Finish() {
    answered_ = true;
    loop_.quit();
  }
  bool answered_ = false;
  QStringList paths_;
  QEventLoop loop_;
  IMPLEMENT_REFCOUNTING(FileChoice);
};

}  // namespace

void BrowserPage::javaScriptAlert(const QUrl& origin, const QString& msg) {
  if (CefRefPtr<DialogAnswer> answer = AskHandler(browser_, origin, JSDIALOGTYPE_ALERT, msg, QString())) {
    answer->Wait();
    return;
  }
  QWebEnginePage::javaScriptAlert(origin, msg);
}

bool BrowserPage::javaScriptConfirm(const QUrl& origin, const QString& msg) {
  if (CefRefPtr<DialogAnswer> answer = AskHandler(browser_, origin, JSDIALOGTYPE_CONFIRM, msg, QString()))
    return answer->Wait();
  return QWebEnginePage::javaScriptConfirm(origin, msg);
}

bool BrowserPage::javaScriptPrompt(const QUrl& origin, const QString& msg, const QString& defaultValue,
                                   QString* result) {
  if (CefRefPtr<DialogAnswer> answer = AskHandler(browser_, origin, JSDIALOGTYPE_PROMPT, msg, defaultValue)) {
    const bool accepted = answer->Wait();
    if (accepted && result) *result = answer->input;
    return accepted;
  }
  return QWebEnginePage::javaScriptPrompt(origin, msg, defaultValue, result);
}

QStringList BrowserPage::chooseFiles(FileSelectionMode mode, const QStringList& oldFiles,
                                     const QStringList& acceptedMimeTypes) {
  if (CefRefPtr<CefDialogHandler> handler = browser_->HandlerOf(&CefClient::GetDialogHandler)) {
    std::vector<CefString> accept;
    for (const QString& type : acceptedMimeTypes) accept.push_back(FromQString(type));
    const cef_file_dialog_mode_t cefMode = mode == FileSelectOpenMultiple ? FILE_DIALOG_OPEN_MULTIPLE
                                                                           : FILE_DIALOG_OPEN;
    CefRefPtr<FileChoice> choice(new FileChoice);
    if (handler->OnFileDialog(browser_.get(), cefMode, CefString(), CefString(), accept, choice.get()))
      return choice->Wait();
  }
  return QWebEnginePage::chooseFiles(mode, oldFiles, acceptedMimeTypes);
}

}  // namespace engine
