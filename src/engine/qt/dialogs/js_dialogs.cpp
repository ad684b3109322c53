// Alerts, confirms and prompts: the handler may answer them, otherwise the standard ones run.
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>

#include "engine/cef_jsdialog_handler.h"
#include "engine/core/dialog_texts.h"
#include "engine/core/qt_strings.h"
#include "engine/qt/browser/browser_page.h"
#include "engine/qt/browser/browser_view.h"
#include "engine/qt/callbacks/once_reply.h"
#include "engine/qt/dialogs/dialog_over.h"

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
    CefRefPtr<DialogAnswer> answer(new DialogAnswer(awaited.Reply("the page's dialog", DialogReply{})));
    handled = handler->OnJSDialog(browser.get(), FromQString(origin.toString()), CefString(), type,
                                  FromQString(message), FromQString(defaultText), answer, suppress);
    if (suppress) answer->Continue(false, CefString());
  }
  if (!handled && !suppress) return std::nullopt;
  return awaited.Wait();
}

// The standard page dialogs, as the toolkit draws them, but no child of the page's window. The page's
// text is shown as written: plain, every line kept.
bool StandardMessage(BrowserImpl* browser, const QUrl& origin, const QString& text, bool withCancel) {
  QMessageBox box(QMessageBox::Information, PageDialogTitle(origin, QLocale()), QString(),
                  withCancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok);
  box.setTextFormat(Qt::PlainText);
  box.setText(text);
  return ExecOver(box, browser->View()) == QMessageBox::Ok;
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

}  // namespace engine
