#include "engine/qt/dialogs/js_dialogs.h"

#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>

#include "engine/cef_jsdialog_handler.h"
#include "engine/core/dialog_texts.h"
#include "engine/core/qt_strings.h"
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
std::optional<DialogReply> AskHandler(const CefRefPtr<PageDialogHost>& host, const QUrl& origin,
                                      cef_jsdialog_type_t type, const QString& message, const QString& defaultText) {
  CefRefPtr<CefJSDialogHandler> handler = host->JSDialogHandler();
  if (!handler) return std::nullopt;
  AwaitedReply<DialogReply> awaited;
  bool suppress = false;
  bool handled = false;
  {
    CefRefPtr<DialogAnswer> answer(new DialogAnswer(awaited.Reply("the page's dialog", DialogReply{})));
    handled = handler->OnJSDialog(host->ClientBrowser(), FromQString(origin.toString()), CefString(), type,
                                  FromQString(message), FromQString(defaultText), answer, suppress);
    if (suppress) answer->Continue(false, CefString());
  }
  if (!handled && !suppress) return std::nullopt;
  return awaited.Wait();
}

// The standard page dialogs, as the toolkit draws them, but no child of the page's window. The page's
// text is shown as written: plain, every line kept.
bool StandardMessage(const DialogScope& scope, const QUrl& origin, const QString& text, bool withCancel) {
  QMessageBox box(QMessageBox::Information, PageDialogTitle(origin, QLocale()), QString(),
                  withCancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok);
  box.setTextFormat(Qt::PlainText);
  box.setText(text);
  return ExecOver(box, scope.Over()) == QMessageBox::Ok;
}

}  // namespace

void PageAlert(const CefRefPtr<PageDialogHost>& host, const QUrl& origin, const QString& msg) {
  DialogScope scope(host);
  if (AskHandler(host, origin, JSDIALOGTYPE_ALERT, msg, QString())) return;
  StandardMessage(scope, origin, msg, false);
}

bool PageConfirm(const CefRefPtr<PageDialogHost>& host, const QUrl& origin, const QString& msg) {
  DialogScope scope(host);
  if (const auto reply = AskHandler(host, origin, JSDIALOGTYPE_CONFIRM, msg, QString())) return reply->accepted;
  return StandardMessage(scope, origin, msg, true);
}

bool PagePrompt(const CefRefPtr<PageDialogHost>& host, const QUrl& origin, const QString& msg,
                const QString& defaultValue, QString* result) {
  DialogScope scope(host);
  if (const auto reply = AskHandler(host, origin, JSDIALOGTYPE_PROMPT, msg, defaultValue)) {
    if (reply->accepted && result) *result = reply->input;
    return reply->accepted;
  }
  QInputDialog dialog;
  dialog.setWindowTitle(PageDialogTitle(origin, QLocale()));
  dialog.setLabelText(msg);
  for (QLabel* label : dialog.findChildren<QLabel*>()) label->setTextFormat(Qt::PlainText);
  dialog.setTextValue(defaultValue);
  const bool accepted = ExecOver(dialog, scope.Over()) == QDialog::Accepted;
  if (accepted && result) *result = dialog.textValue();
  return accepted;
}

}  // namespace engine
