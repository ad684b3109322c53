// Page dialogs: the handler may answer them, otherwise the standard ones run.
#include <QEventLoop>

#include "engine/cef_dialog_handler.h"
#include "engine/cef_jsdialog_handler.h"
#include "engine/qt/browser_page.h"
#include "engine/qt/main_frame.h"

namespace engine {

namespace {

// A handler's answer, awaited in a nested loop as the standard dialogs do.
class PendingAnswer {
 public:
  // False when the answer had already come.
  bool Settle() {
    // The first answer wins. Callers store their result only when this returns true, so a later
    // answer cannot change what the dialog has already returned.
    if (answered_) return false;
    answered_ = true;
    loop_.quit();
    return true;
  }
  void Wait() {
    // A handler may answer inside the very call that was given the callback. quit() on a loop that
    // is not running has no effect, so entering the loop then would leave nobody to end it.
    if (!answered_) loop_.exec();
  }

 private:
  bool answered_ = false;
  QEventLoop loop_;
};

// One script dialog's answer, shared by reference count between the handler, which calls Continue,
// and the page method blocked in Wait. Until Continue has run, the result is a refusal with empty
// input.
class DialogAnswer : public CefJSDialogCallback {
 public:
  void Continue(bool success, const CefString& userInput) override {
    // Settling comes first so that a repeated call leaves both fields alone. quit() only tells the
    // loop to end; on the loop's own thread, Wait returns after this method has finished and so
    // reads the values set below.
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
  // Suppression is looked at before the return value, so it holds even if the handler returned
  // false. The answer is settled here as a refusal, so the caller's Wait returns at once and no
  // standard dialog appears; had the handler already answered, that earlier answer stands.
  if (suppress) {
    answer->Continue(false, CefString());
    return answer;
  }
  // True means the handler has answered or will do so later through the callback. On false this
  // function's reference is dropped and the null sends the caller to the standard dialog.
  return handled ? answer : nullptr;
}

// The chosen paths of one file dialog, with the same first-answer rule as DialogAnswer. Cancel
// settles without adding paths, so Wait returns an empty list, the same as a Continue with no
// files.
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

}  // namespace

void BrowserPage::javaScriptAlert(const QUrl& origin, const QString& msg) {
  if (CefRefPtr<DialogAnswer> answer = AskHandler(browser_, origin, JSDIALOGTYPE_ALERT, msg, QString())) {
    // An alert has no result, so the returned bool is dropped; the wait is still needed to hold
    // the page's script until the handler has closed its dialog.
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
    // The caller's string is written only on acceptance, and only when there is one to write to.
    // Accepting with nothing typed gives an empty string and true, which differs from a refusal.
    if (accepted && result) *result = answer->Input();
    return accepted;
  }
  return QWebEnginePage::javaScriptPrompt(origin, msg, defaultValue, result);
}

QStringList BrowserPage::chooseFiles(FileSelectionMode mode, const QStringList& oldFiles,
                                     const QStringList& acceptedMimeTypes) {
  // The handler gets the accepted types but not oldFiles; only the standard dialog below receives
  // those. That dialog runs both when there is no handler and when the handler returns false.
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
